/*
 * Caches the audio and font-size preferences as row views that QML reads, and forwards the
 * player's input to the two managers. Signals from either manager lead to `sync`, which re-reads
 * everything and emits `synced`. Volumes and the font mode enter the cache only there; the setters
 * for them just pass the request on.
 */
#include "settings/audio_settings_controls_base.h"

#include "core/log.h"
#include "services/audio/audio_manager.h"
#include "services/services.h"
#include "services/theme_manager.h"
#include "shell/app_context.h"
#include "ui_rules/settings/settings_rules.h"

namespace xianlu {

AudioSettingsControlsBase::AudioSettingsControlsBase(QObject* parent) : QObject(parent) {}

// The connected callbacks capture `this`, so both links have to be cut before the object is gone.
AudioSettingsControlsBase::~AudioSettingsControlsBase() {
  AppContext* ctx = AppContext::instance();
  if (!ctx) return;
  ctx->services().audio_manager().settings_changed.disconnect(_audio_link);
  ctx->services().theme_manager().font_size_changed.disconnect(_font_link);
}

void AudioSettingsControlsBase::componentComplete() {
  AppContext* ctx = AppContext::instance();
  if (!ctx) return;
  _audio_link = ctx->services().audio_manager().settings_changed.connect([this](const Json&) { sync(); });
  _font_link = ctx->services().theme_manager().font_size_changed.connect([this](const std::string&) { sync(); });
  sync();
}

void AudioSettingsControlsBase::sync() {
  AppContext* ctx = AppContext::instance();
  if (!ctx) return;
  // Raised while `synced` moves the bound controls. A slider that reports its new position back
  // during that time hits the `_syncing` check in the setters, so a refresh is not written back as
  // player input.
  _syncing = true;
  const Json settings = ctx->services().audio_manager().get_audio_settings();
  auto view = [&](const char* key) {
    const AudioControlsRules::Row r = AudioControlsRules::row(settings, key);
    return RowView{r.enabled, r.volume, ctx->asset_url(QString::fromStdString(r.icon)),
                   ctx->asset_url(QString::fromStdString(r.toggle)), r.opacity};
  };
  _music = view("music");
  _sfx = view("sfx");
  _font_mode = QString::fromStdString(ctx->services().theme_manager().get_font_size_mode());
  Q_EMIT synced();
  _syncing = false;
  // `syncing` is itself notified by `synced`: bindings read true during the first emission, and
  // this second one lets them see false.
  Q_EMIT synced();
}

void AudioSettingsControlsBase::toggle_music() {
  AppContext* ctx = AppContext::instance();
  if (_syncing || !ctx) return;
  // Flips the cached value and sends the result. Nothing is emitted here, so QML reads the flip at
  // the next `synced`.
  _music.enabled = !_music.enabled;
  ctx->services().audio_manager().set_music_enabled(_music.enabled);
}

void AudioSettingsControlsBase::toggle_sfx() {
  AppContext* ctx = AppContext::instance();
  if (_syncing || !ctx) return;
  _sfx.enabled = !_sfx.enabled;
  ctx->services().audio_manager().set_sfx_enabled(_sfx.enabled);
}

void AudioSettingsControlsBase::set_music_volume(double volume) {
  AppContext* ctx = AppContext::instance();
  // A switched-off row ignores its slider, so the stored volume is not changed from here while
  // music is off.
  if (_syncing || !ctx || !_music.enabled) return;
  ctx->services().audio_manager().set_music_volume(volume);
}

void AudioSettingsControlsBase::set_sfx_volume(double volume) {
  AppContext* ctx = AppContext::instance();
  if (_syncing || !ctx || !_sfx.enabled) return;
  ctx->services().audio_manager().set_sfx_volume(volume);
}

void AudioSettingsControlsBase::set_font_size(const QString& mode) {
  AppContext* ctx = AppContext::instance();
  if (_syncing || !ctx) return;
  if (!ctx->services().theme_manager().set_font_size_mode(mode.toStdString()))
    logf("AudioSettingsControls: 字号偏好保存失败，本次运行内继续使用 %s",
         ThemeManager::normalize_font_size_mode(mode.toStdString()));
}

}  // namespace xianlu
