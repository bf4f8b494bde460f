/*
 * Passes each preference call straight on to the profile store of the SaveManager it was built
 * with, asking for that store anew each time; nothing is cached, and the store's verdict on a save
 * goes back to the caller unchanged.
 */
#include "services/preference_store.h"

#include "store/save_manager.h"

namespace xianlu {

std::string SaveManagerPreferences::get_visual_theme() { return _save_manager.profile_store().get_visual_theme(); }
bool SaveManagerPreferences::save_visual_theme(std::string_view theme) {
  return _save_manager.profile_store().save_visual_theme(theme);
}
std::string SaveManagerPreferences::get_font_size() { return _save_manager.profile_store().get_font_size(); }
bool SaveManagerPreferences::save_font_size(std::string_view mode) {
  return _save_manager.profile_store().save_font_size(mode);
}
Json SaveManagerPreferences::get_audio_settings() { return _save_manager.profile_store().get_audio_settings(); }
bool SaveManagerPreferences::save_audio_settings(const Json& settings) {
  return _save_manager.profile_store().save_audio_settings(settings);
}

}  // namespace xianlu
