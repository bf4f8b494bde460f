#pragma once
// ThemeManager: the player's visual theme and font-size mode. It reads both
// from the profile when it starts (so it starts after SaveManager), names the
// theme resource and run-screen layout of the theme in force, hands out the
// theme's few colours, and writes the typography scale of the font-size mode.

#include <array>
#include <string>
#include <string_view>

#include "core/signal.h"

namespace xianlu {

class PreferenceStore;

// A colour as red, green, blue and alpha fractions.
struct ThemeColor {
  double r = 1.0, g = 1.0, b = 1.0, a = 1.0;
  // "#RRGGBB" when opaque, else "#RRGGBBAA" (upper-case hex).
  std::string to_html() const;
  bool operator==(const ThemeColor&) const = default;
};

class ThemeManager {
 public:
  static constexpr const char* QINGLUAN_JINXI = "qingluan_jinxi";
  static constexpr const char* JIAOMO_XUANJING = "jiaomo_xuanjing";
  static constexpr const char* DEFAULT_THEME_ID = QINGLUAN_JINXI;
  static constexpr const char* FONT_SIZE_NORMAL = "normal";
  static constexpr const char* FONT_SIZE_LARGE = "large";

  struct ThemeRow {
    std::string_view id, display_name, theme_resource, main_scene_path;
  };
  static constexpr std::array<ThemeRow, 2> THEMES = {{
      {QINGLUAN_JINXI, "青鸾金溪", "themes/cultivation_theme", "scenes/main"},
      {JIAOMO_XUANJING, "焦墨玄境", "themes/jiaomo_xuanjing_theme", "scenes/themes/main_jiaomo"},
  }};

  // Reads the theme and mode from the store and sets the typography scale; saves nothing.
  explicit ThemeManager(PreferenceStore& store);
  ThemeManager(const ThemeManager&) = delete;
  ThemeManager& operator=(const ThemeManager&) = delete;

  Signal<const std::string&> theme_changed;
  Signal<const std::string&> font_size_changed;

  // "jiaomo_xuanjing" for exactly that text, the default theme for anything else.
  static std::string normalize_theme_id(std::string_view id);
  // "large" for exactly that text, "normal" for anything else.
  static std::string normalize_font_size_mode(std::string_view mode);

  std::string get_theme_id() const { return _theme_id; }
  bool is_jiaomo_xuanjing() const { return _theme_id == JIAOMO_XUANJING; }
  // The display name of the normalised id; the empty text names the current theme.
  std::string get_display_name(std::string_view theme_id = "") const;
  // The theme resource of the current theme, which the screens apply to their root.
  std::string get_theme_resource() const;
  // The run-screen layout of the current theme.
  std::string get_main_scene_path() const;
  // The token's colour in the current theme; opaque white for an unknown token.
  ThemeColor get_color(std::string_view token) const;
  // Saves the normalised id, switches to it and signals it, also when unchanged.
  // The answer is the save's; the theme changes either way.
  bool set_theme(std::string_view theme_id);

  std::string get_font_size_mode() const { return _font_size_mode; }
  // An unchanged mode answers true and does nothing; otherwise saves, rescales,
  // switches and signals, answering the save's result.
  bool set_font_size_mode(std::string_view mode);

  // Writes the scale of the mode in force (again): for services that hand the
  // process back to this one after running their own.
  void apply_ui_scale() const;

 private:
  const ThemeRow& row() const;

  PreferenceStore& _store;
  std::string _theme_id = DEFAULT_THEME_ID;
  std::string _font_size_mode = FONT_SIZE_NORMAL;
};

}  // namespace xianlu
