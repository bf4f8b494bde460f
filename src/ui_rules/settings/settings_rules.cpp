/*
 * Works out how the settings overlay looks from the settings record and the viewport, and carries
 * out the deletion of all data. The display functions are plain calculations that hold no state.
 * The deletion goes through the service hub in a fixed order, and its local step decides whether
 * the follow-up work runs.
 */
#include "ui_rules/settings/settings_rules.h"

#include <algorithm>

#include "core/log.h"
#include "services/audio/audio_manager.h"
#include "platform/cloud_save_service.h"
#include "store/save_manager.h"
#include "services/services.h"
#include "services/theme_manager.h"

namespace xianlu {

AudioControlsRules::Row AudioControlsRules::row(const Json& settings, std::string_view key) {
  const bool music = key == "music";
  Row r;
  r.enabled = json::get_bool(settings, music ? "music_enabled" : "sfx_enabled", true);
  // A missing volume reads as 0.65 for music and 0.75 otherwise; the clamp turns a stored 1.4 into
  // 1.0.
  r.volume = std::clamp(json::get_real(settings, music ? "music_volume" : "sfx_volume", music ? 0.65 : 0.75), 0.0, 1.0);
  if (music)
    r.icon = r.enabled ? "assets/ui/icons/ui_icon_audio_music.png" : "assets/ui/icons/ui_icon_audio_music_off.png";
  else
    r.icon = r.enabled ? "assets/ui/icons/ui_icon_audio_sfx.png" : "assets/ui/icons/ui_icon_audio_sfx_off.png";
  r.toggle = r.enabled ? TOGGLE_ON : TOGGLE_OFF;
  r.editable = r.enabled;
  r.opacity = r.enabled ? 1.0 : DISABLED_OPACITY;
  return r;
}

bool AudioControlsRules::is_font_button_disabled(std::string_view button_mode, std::string_view current_mode) {
  return ThemeManager::normalize_font_size_mode(button_mode) == ThemeManager::normalize_font_size_mode(current_mode);
}

double SettingsOverlayRules::panel_width(double viewport_width) {
  // A viewport of 390 gives 358, one of 1000 stops at 420, and one of 320 still gets 328.
  return std::min(SETTINGS_PANEL_WIDTH, std::max(328.0, viewport_width - 32.0));
}

DataWipe::Result DataWipe::wipe_all_data(Services& services, bool cloud) {
  Result result;
  std::string cloud_message;
  if (cloud) {
    const CloudOpResult answer = services.cloud_save_service().delete_cloud_archive();
    // A failed cloud deletion does not stop the local one. Its message is kept for the result, so
    // `ok` can be true with a message set.
    if (!json::get_bool(answer, "ok", false)) {
      cloud_message = json::get_string(answer, "message", "云端存档未能删除。");
      logf("DataWipe: 云端存档未删除：%s", json::get_string(answer, "code"));
    }
  }
  if (!services.save_manager().delete_all_data()) {
    // The wipe did not finish: nothing may be taken as the cloud's fresh baseline.
    logf("DataWipe: 删除本机数据失败：%s", services.save_manager().get_last_error());
    result.message = cloud_message.empty() ? LOCAL_FAILED : cloud_message + "\n" + LOCAL_FAILED;
    return result;
  }
  // Reached only when the local deletion succeeded, so the theme below is read from the wiped
  // profile.
  services.cloud_save_service().on_local_data_wiped();
  services.audio_manager().reload_settings();
  services.theme_manager().set_theme(services.save_manager().profile_store().get_visual_theme());
  result.ok = true;
  result.message = cloud_message;
  return result;
}

}  // namespace xianlu
