// The name row's random button, the name and gender editor and its locks.
#include "services/audio/audio_manager.h"
#include "services/services.h"

#include "setup/character_setup.h"
#include "shell/app_context.h"

namespace xianlu {

void CharacterSetup::randomize_name() {
  _session->_on_randomize_name();
  refresh_values();
}

void CharacterSetup::show_name_editor() {
  // The editor needs a candidate to edit; with an empty one it does not open.
  if (_session->candidate().empty()) return;
  _editor_name = QString::fromStdString(_session->_show_name_editor());
  _editor_visible = true;
  AppContext* app = AppContext::instance();
  app->services().audio_manager().play_sfx("panel_open");
  app->input()->open_modal(this);
  // The state is announced first, so the name and visibility are in place when the opened and
  // focus signals arrive.
  Q_EMIT editor_changed();
  Q_EMIT editor_opened();
  Q_EMIT name_focus_requested();
}

void CharacterSetup::set_editor_gender(const QString& gender) {
  _session->_set_editor_gender(gender.toStdString());
  Q_EMIT editor_changed();
}

bool CharacterSetup::confirm_name_editor(const QString& text) {
  // A name the session rejects keeps the editor open and puts the focus back in the field; only an
  // accepted one closes it and refreshes the values.
  if (!_session->_confirm_name_editor(text.toStdString())) {
    Q_EMIT name_focus_requested();
    return false;
  }
  hide_name_editor();
  refresh_values();
  return true;
}

void CharacterSetup::hide_name_editor() {
  // The flag drops before release_modal(), which would otherwise see the editor as open.
  _editor_visible = false;
  release_modal();
  Q_EMIT editor_changed();
}

void CharacterSetup::toggle_identity_lock(const QString& which) {
  _session->_on_toggle_identity_lock(which.toStdString());
  Q_EMIT editor_changed();
}

}  // namespace xianlu
