/*
 * Keeps the theme and font-size mode in force, both normalised on the way in, so the lookups only
 * ever deal with known values. Setters save through the PreferenceStore first, then change the
 * member, then signal, and a failed save does not hold the change back. The font-size mode also
 * drives the shared UiScale.
 */
#include "services/theme_manager.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/ui_scale.h"
#include "services/preference_store.h"

namespace xianlu {

namespace {

// Splits 0xRRGGBB into fractions with alpha 1: 0x9B4B34 gives 155/255, 75/255 and 52/255.
constexpr ThemeColor rgb(unsigned hex) {
  return ThemeColor{((hex >> 16) & 0xFF) / 255.0, ((hex >> 8) & 0xFF) / 255.0, (hex & 0xFF) / 255.0, 1.0};
}

struct ColorRow {
  std::string_view token;
  ThemeColor jiaomo_xuanjing, qingluan_jinxi;
};

constexpr std::array<ColorRow, 6> COLORS = {{
    {"primary_text", rgb(0x2E2922), rgb(0xF0E8D0)},
    {"secondary_text", rgb(0x6A6256), rgb(0xB9B0A0)},
    {"accent", rgb(0x9B4B34), rgb(0xD6B56D)},
    {"background", rgb(0xF2EBDD), rgb(0x101722)},
    {"overlay_backdrop", {0.12, 0.1, 0.08, 0.44}, {0.02, 0.03, 0.05, 0.54}},
    {"danger_border", rgb(0xA03A2A), rgb(0xD66553)},
}};

// Clamps before scaling, so out-of-range fractions still fit two hex digits; 0.44 becomes 112,
// printed as 70.
int channel(double v) { return static_cast<int>(std::lround(std::clamp(v, 0.0, 1.0) * 255.0)); }

}  // namespace

// Opacity is judged after rounding: an alpha of 0.999 rounds to 255 and prints without the alpha
// pair.
std::string ThemeColor::to_html() const {
  char buf[16];
  if (channel(a) == 255)
    std::snprintf(buf, sizeof buf, "#%02X%02X%02X", channel(r), channel(g), channel(b));
  else
    std::snprintf(buf, sizeof buf, "#%02X%02X%02X%02X", channel(r), channel(g), channel(b), channel(a));
  return buf;
}

// An unknown saved text falls back in memory only; the store keeps it until the next save.
ThemeManager::ThemeManager(PreferenceStore& store) : _store(store) {
  _theme_id = normalize_theme_id(_store.get_visual_theme());
  _font_size_mode = normalize_font_size_mode(_store.get_font_size());
  apply_ui_scale();
}

std::string ThemeManager::normalize_theme_id(std::string_view id) {
  return id == JIAOMO_XUANJING ? JIAOMO_XUANJING : QINGLUAN_JINXI;
}

std::string ThemeManager::normalize_font_size_mode(std::string_view mode) {
  return mode == FONT_SIZE_LARGE ? FONT_SIZE_LARGE : FONT_SIZE_NORMAL;
}

// Relies on the order of THEMES: the default theme first, jiaomo_xuanjing second.
const ThemeManager::ThemeRow& ThemeManager::row() const {
  return is_jiaomo_xuanjing() ? THEMES[1] : THEMES[0];
}

std::string ThemeManager::get_display_name(std::string_view theme_id) const {
  const std::string id = theme_id.empty() ? _theme_id : normalize_theme_id(theme_id);
  for (const ThemeRow& theme : THEMES)
    if (theme.id == id) return std::string(theme.display_name);
  return std::string(THEMES[0].display_name);
}

std::string ThemeManager::get_theme_resource() const { return std::string(row().theme_resource); }

std::string ThemeManager::get_main_scene_path() const { return std::string(row().main_scene_path); }

ThemeColor ThemeManager::get_color(std::string_view token) const {
  for (const ColorRow& c : COLORS)
    if (c.token == token) return is_jiaomo_xuanjing() ? c.jiaomo_xuanjing : c.qingluan_jinxi;
  return ThemeColor{};
}

bool ThemeManager::set_theme(std::string_view theme_id) {
  const std::string id = normalize_theme_id(theme_id);
  const bool saved = _store.save_visual_theme(id);
  _theme_id = id;
  theme_changed.emit(_theme_id);
  return saved;
}

bool ThemeManager::set_font_size_mode(std::string_view mode) {
  const std::string next = normalize_font_size_mode(mode);
  // Compared after normalising, so an unknown mode asked for while "normal" is in force also
  // counts as unchanged.
  if (next == _font_size_mode) return true;
  const bool saved = _store.save_font_size(next);
  _font_size_mode = next;
  // Needs the new mode already set, since it reads the member, and runs before the signal so that
  // listeners find the new scale.
  apply_ui_scale();
  font_size_changed.emit(_font_size_mode);
  return saved;
}

void ThemeManager::apply_ui_scale() const {
  UiScale::set_ui_scale(_font_size_mode == FONT_SIZE_LARGE ? UiScale::LARGE_SCALE : 1.0);
}

}  // namespace xianlu
