/*
 * Tracks the settings panel, the first delete dialog and the final confirmation as three flags
 * that can be set together. The actions change flags and then call `update`, which notifies the
 * layout and keeps the modal registration in step. Deletion runs from `open_delete_dialog` through
 * `confirm_delete_dialog` to `run_deletion`, which ends on the start screen or back in the first
 * dialog with a message. Cloud service signals only re-emit `changed`, so the cloud row's text and
 * visibility are read afresh.
 */
#include "settings/audio_settings_overlay_base.h"

#include "services/audio/audio_manager.h"
#include "platform/cloud_save_service.h"
#include "services/services.h"
#include "platform/taptap_service.h"
#include "shell/app_context.h"
#include "shell/input_dispatcher.h"
#include "ui_rules/cloud/cloud_save_panel.h"
#include "ui_rules/settings/settings_rules.h"

namespace xianlu {

namespace {
Services* services() {
  AppContext* ctx = AppContext::instance();
  return ctx ? &ctx->services() : nullptr;
}
void play(const char* id) {
  if (Services* s = services()) s->audio_manager().play_sfx(id);
}
}  // namespace

AudioSettingsOverlayBase::AudioSettingsOverlayBase(QObject* parent) : QObject(parent) {}

AudioSettingsOverlayBase::~AudioSettingsOverlayBase() {
  // An overlay destroyed while open would otherwise leave the dispatcher holding a pointer to a
  // dead object.
  if (AppContext* ctx = AppContext::instance(); ctx && _modal) ctx->input()->close_modal(this);
  if (Services* s = services()) {
    s->cloud_save_service().state_changed.disconnect(_state_link);
    s->cloud_save_service().cloud_summary_updated.disconnect(_summary_link);
  }
}

void AudioSettingsOverlayBase::componentComplete() {
  Services* s = services();
  if (!s) return;
  _state_link = s->cloud_save_service().state_changed.connect([this](const std::string&) { Q_EMIT changed(); });
  _summary_link = s->cloud_save_service().cloud_summary_updated.connect([this] { Q_EMIT changed(); });
}

void AudioSettingsOverlayBase::update() {
  Q_EMIT changed();
  const bool open = _panel || _delete_dialog || _final;
  AppContext* ctx = AppContext::instance();
  // Registers only on a real transition. With the panel open, opening the delete dialog leaves
  // `open` true and equal to `_modal`, so `open_modal` is not called twice; closing just one of
  // them keeps the registration.
  if (!ctx || open == _modal) return;
  _modal = open;
  if (open)
    ctx->input()->open_modal(this);
  else
    ctx->input()->close_modal(this);
}

void AudioSettingsOverlayBase::handle_back(const QString&) {
  // Checked from the top layer down, so one key press closes one layer.
  if (_final)
    final_back();
  else if (_delete_dialog)
    cancel_delete_dialog();
  else if (_panel)
    dismiss_panel();
}

double AudioSettingsOverlayBase::panel_width() const { return SettingsOverlayRules::panel_width(_room_width); }

bool AudioSettingsOverlayBase::cloud_row_visible() const {
  Services* s = services();
  return s && s->taptap_service().is_cloud_save_feature_enabled();
}

QString AudioSettingsOverlayBase::cloud_row_text() const {
  Services* s = services();
  return s ? QString::fromStdString(CloudRowRules::text(s->cloud_save_service())) : QString();
}

void AudioSettingsOverlayBase::toggle_panel() {
  _panel = !_panel;
  if (_panel) play("panel_open");
  update();
}

void AudioSettingsOverlayBase::close_panel() {
  _panel = false;
  update();
}

void AudioSettingsOverlayBase::dismiss_panel() {
  play("touch_feedback");
  close_panel();
}

void AudioSettingsOverlayBase::open_delete_dialog() {
  play("panel_open");
  _delete_dialog = true;
  // Each opening starts with the cloud box unticked and without the message of an earlier attempt.
  _cloud_box_checked = false;
  _wipe_message.clear();
  update();
}

void AudioSettingsOverlayBase::cancel_delete_dialog() {
  _delete_dialog = false;
  update();
}

void AudioSettingsOverlayBase::confirm_delete_dialog() {
  Services* s = services();
  if (!s || _final) return;  // one final dialog at a time
  // The cloud choice is fixed here, before `update` shows the final dialog. A ticked box counts
  // only while the row is visible and the service is enabled; otherwise the result is false.
  _final_cloud = cloud_box_visible() && _cloud_box_checked && s->cloud_save_service().is_enabled();
  _final = true;
  update();
  Q_EMIT final_opened();
}

void AudioSettingsOverlayBase::final_back() {
  // `_delete_dialog` stays set, so the player lands back in the first dialog with the tick kept.
  _final = false;
  update();
}

void AudioSettingsOverlayBase::run_deletion(bool cloud) {
  Services* s = services();
  if (!s) return;
  _final = false;
  _delete_dialog = false;
  // The flags are cleared before the wipe, but the layout is told only afterwards. On failure
  // `_delete_dialog` is set again first, so the dialog reappears with its message.
  const DataWipe::Result result = DataWipe::wipe_all_data(*s, cloud);
  _wipe_message = QString::fromStdString(result.message);
  if (!result.ok) {
    // The player stays, told what did not finish.
    _delete_dialog = true;
    update();
    return;
  }
  // Closing the last layer makes `update` drop the modal before the scene changes.
  _panel = false;
  update();
  if (AppContext* ctx = AppContext::instance()) ctx->router()->change_scene(QStringLiteral("scenes/start_screen"));
}

}  // namespace xianlu
