#pragma once
// The player's display and sound choices as the theme and audio services read
// and write them: a narrow door onto the profile, so those services can be
// tested against a store that fails or counts its saves.

#include <string>
#include <string_view>

#include "core/json.h"

namespace xianlu {

class SaveManager;

class PreferenceStore {
 public:
  virtual ~PreferenceStore() = default;
  virtual std::string get_visual_theme() = 0;
  virtual bool save_visual_theme(std::string_view theme) = 0;
  virtual std::string get_font_size() = 0;
  virtual bool save_font_size(std::string_view mode) = 0;
  // The profile's `audio` record.
  virtual Json get_audio_settings() = 0;
  virtual bool save_audio_settings(const Json& settings) = 0;
};

// The profile of a SaveManager.
class SaveManagerPreferences : public PreferenceStore {
 public:
  explicit SaveManagerPreferences(SaveManager& save_manager) : _save_manager(save_manager) {}
  std::string get_visual_theme() override;
  bool save_visual_theme(std::string_view theme) override;
  std::string get_font_size() override;
  bool save_font_size(std::string_view mode) override;
  Json get_audio_settings() override;
  bool save_audio_settings(const Json& settings) override;

 private:
  SaveManager& _save_manager;
};

}  // namespace xianlu
