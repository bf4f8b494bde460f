#include "settings/audio_settings_overlay_base.h"

#include "services/audio/audio_manager.h"
#include "platform/cloud_save_service.h"
#include "services/services.h"
#include "platform/taptap_service.h"
#include "shell/app_context.h"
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

AudioSettingsOverlayBase::AudioSettingsOverlayBase(QQuickItem* parent) : QQuickItem(parent) {}

AudioSettingsOverlayBase::~AudioSettingsOverlayBase() {
  if (Services* s = services()) {
    s->cloud_save_service().state_changed.disconnect(_state_link);
    s->cloud_save_service().cloud_summary_updated.disconnect(_summary_link);
  }
}

void AudioSettingsOverlayBase::componentComplete() {
  QQuickItem::componentComplete();
  Services* s = services();
  if (!s) return;
  _state_link = s->cloud_save_service().state_changed.connect([this](const std::string&) { Q_EMIT changed(); });
  _summary_link = s->cloud_save_service().cloud_summary_updated.connect([this] { Q_EMIT changed(); });
  if (AppContext* ctx = AppContext::instance()) ctx->bind_tree_ui_sfx(this);
}

void AudioSettingsOverlayBase::geometryChange(const QRectF& new_geometry, const QRectF& old_geometry) {
  QQuickItem::geometryChange(new_geometry, old_geometry);
  if (new_geometry.width() != old_geometry.width()) Q_EMIT changed();
}

double AudioSettingsOverlayBase::panel_width() const { return SettingsOverlayRules::panel_width(width()); }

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
  Q_EMIT changed();
}

void AudioSettingsOverlayBase::close_panel() {
  _panel = false;
  Q_EMIT changed();
}

void AudioSettingsOverlayBase::dismiss_panel() {
  play("touch_feedback");
  close_panel();
}

void AudioSettingsOverlayBase::open_delete_dialog() {
  play("panel_open");
  _delete_dialog = true;
  _cloud_box_checked = false;
  _wipe_message.clear();
  Q_EMIT changed();
}

void AudioSettingsOverlayBase::cancel_delete_dialog() {
  _delete_dialog = false;
  Q_EMIT changed();
}

void AudioSettingsOverlayBase::confirm_delete_dialog() {
  Services* s = services();
  if (!s || _final) return;  // one final dialog at a time
  _final_cloud = cloud_box_visible() && _cloud_box_checked && s->cloud_save_service().is_enabled();
  _final = true;
  Q_EMIT changed();
  Q_EMIT final_opened();
}

void AudioSettingsOverlayBase::final_back() {
  _final = false;
  Q_EMIT changed();
}

void AudioSettingsOverlayBase::run_deletion(bool cloud) {
  Services* s = services();
  if (!s) return;
  _final = false;
  _delete_dialog = false;
  const DataWipe::Result result = DataWipe::wipe_all_data(*s, cloud);
  _wipe_message = QString::fromStdString(result.message);
  if (!result.ok) {
    // The player stays, told what did not finish.
    _delete_dialog = true;
    Q_EMIT changed();
    return;
  }
  _panel = false;
  Q_EMIT changed();
  if (AppContext* ctx = AppContext::instance()) ctx->router()->change_scene(QStringLiteral("scenes/start_screen"));
}

}  // namespace xianlu
