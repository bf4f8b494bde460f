// The run screen's settings panel: the gear, back to the title with a save,
// the delete-save dialog and its final confirmation, and the other controls.

#include <QTimer>

#include "core/log.h"
#include "flow/game_flow_controller.h"
#include "history_panel.h"
#include "main_ui.h"
#include "run_layers.h"
#include "platform/cloud_save_service.h"
#include "services/services.h"
#include "services/theme_manager.h"
#include "shell/app_context.h"
#include "shell/screen_router.h"
#include "state/game_state.h"
#include "store/save_manager.h"
#include "platform/diagnostics_builder.h"
#include "ui_rules/cloud/cloud_save_panel.h"
#include "ui_rules/settings/settings_rules.h"
#include "ui_rules/title/title_screen_model.h"

namespace xianlu {

namespace {
Services& services() { return AppContext::instance()->services(); }
}  // namespace

// The callbacks hold the screen through a QPointer, so a signal that arrives after the screen is
// gone does nothing instead of touching a freed object. The stored connections make a second call
// harmless: what is already connected is not connected again, and one change does not run its
// handler twice.
void MainUI::_connect_settings_signals() {
  QPointer<MainUI> self = this;
  if (!_font_connection) {
    _font_connection = services().theme_manager().font_size_changed.connect([self](const std::string& mode) {
      if (self) self->_on_font_size_changed(QString::fromStdString(mode));
    });
  }
  // Both cloud connections are made together, so testing the first one covers the second. Either
  // signal leads to the same refresh of the cloud row.
  if (!_cloud_state_connection) {
    CloudSaveService& cloud = services().cloud_save_service();
    _cloud_state_connection = cloud.state_changed.connect([self](const std::string&) {
      if (self) Q_EMIT self->cloud_row_changed();
    });
    _cloud_summary_connection = cloud.cloud_summary_updated.connect([self] {
      if (self) Q_EMIT self->cloud_row_changed();
    });
  }
  _build_settings_version_row();
}

void MainUI::_build_settings_version_row() {}

QString MainUI::version_text() { return QString::fromStdString("版本 " + DiagnosticsBuilder::display_version()); }

// The text is worked out anew on each read, so the row changes only when cloud_row_changed tells
// its reader to ask again. Without an application context it is empty.
QString MainUI::cloud_row_text() const {
  AppContext* ctx = AppContext::instance();
  return ctx ? QString::fromStdString(CloudRowRules::text(ctx->services().cloud_save_service())) : QString();
}

void MainUI::_on_cloud_row_pressed() {
  _cloud_overlay_active = true;
  Q_EMIT overlays_changed();
}

void MainUI::_on_cloud_overlay_closed() {
  _cloud_overlay_active = false;
  Q_EMIT overlays_changed();
}

// The gear both opens and closes the panel; the sound belongs to opening alone, so it is tested
// after the flag has flipped.
void MainUI::_on_settings_pressed() {
  _settings_visible = !_settings_visible;
  if (_settings_visible) AppContext::instance()->play_sfx(QStringLiteral("panel_open"));
  Q_EMIT overlays_changed();
}

void MainUI::_hide_settings_panel() {
  _settings_visible = false;
  Q_EMIT overlays_changed();
}

void MainUI::_on_settings_dismiss_pressed() {
  AppContext::instance()->play_sfx(QStringLiteral("touch_feedback"));
  _hide_settings_panel();
}

void MainUI::_on_settings_delete_pressed() {
  _delete_dialog_visible = true;
  Q_EMIT overlays_changed();
}

void MainUI::_hide_delete_dialog() {
  _delete_dialog_visible = false;
  Q_EMIT overlays_changed();
}

// Any save happens before the screen is flagged as leaving and the scene changes.
void MainUI::_on_settings_title_pressed() {
  // A life that has ended is archived already: nothing to save.
  if (services().game_state().is_game_active() && !_ending_presentation_started) _save_current_progress();
  TitleScreenModel::mark_return_entry();
  _leaving = true;
  // Moves the token on, so a value taken before this point no longer equals it.
  ++_choice_transition_token;
  _choice_resolution_in_progress = false;
  AppContext::instance()->router()->change_scene(QStringLiteral("scenes/start_screen"));
}

// Deletes nothing yet: it opens the last confirmation, and a repeated press while that is open
// changes nothing.
void MainUI::_on_settings_delete_confirmed() {
  if (_final_confirm_visible) return;
  // The cloud copy is included only when the box is ticked and the service is enabled; a ticked
  // box with the service off gives false.
  _final_confirm_cloud = _cloud_delete_checked && services().cloud_save_service().is_enabled();
  _final_confirm_visible = true;
  Q_EMIT overlays_changed();
}

void MainUI::_on_final_confirm_back() {
  if (!_final_confirm_visible) return;
  _final_confirm_visible = false;
  Q_EMIT overlays_changed();
}

// The flag is cleared before the wipe starts, so a second accept returns at the first test and
// cannot wipe twice. What is wiped follows the `cloud` argument, not `_final_confirm_cloud`.
void MainUI::_on_final_confirm_accepted(bool cloud) {
  if (!_final_confirm_visible) return;
  _final_confirm_visible = false;
  Q_EMIT overlays_changed();
  // The shared wipe checks its own result; a failed one keeps the player here.
  const DataWipe::Result result = DataWipe::wipe_all_data(services(), cloud);
  if (!result.ok) {
    log_line("MainUI: " + result.message);
    return;
  }
  // Reached only after a successful wipe. Unlike the plain return to the title, nothing is saved
  // on this way out, since a save would write back what was just deleted.
  services().game_state().clear_current_run();
  TitleScreenModel::mark_return_entry();
  _leaving = true;
  ++_choice_transition_token;
  AppContext::instance()->router()->change_scene(QStringLiteral("scenes/start_screen"));
}

// Without a panel from the layout this returns before the settings panel is hidden, so the press
// has no effect at all.
void MainUI::_on_dao_mark_pressed() {
  RunOverlay* panel = _dao_mark_panel;
  if (!panel) return;
  _hide_settings_panel();
  AppContext::instance()->play_sfx(QStringLiteral("panel_open"));
  panel->open();
}

// The kind of pill that overflowed is ignored: tags and possessions open the same inventory.
void MainUI::_on_inventory_overflow_tapped(const QString&) {
  RunOverlay* overlay = _inventory_overlay;
  if (!overlay) return;
  AppContext::instance()->play_sfx(QStringLiteral("touch_feedback"));
  overlay->open();
}

// The new mode is not passed on; the parts are only told to refresh, and one that is absent is
// skipped.
void MainUI::_on_font_size_changed(const QString&) {
  if (RunCharacterPanel* panel = character_panel()) panel->refresh_font_scale();
  if (_history) _history->refresh_font_scale();
}

}  // namespace xianlu
