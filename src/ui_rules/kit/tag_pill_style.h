#pragma once
// The rules of the tag pill, the one-line rarity-tinted label of tags,
// possessions, result chips and counts: its colours, background opacity and
// width from its text and options, and where its tap tooltip opens.

#include <string>

#include "core/json.h"
#include "ui_rules/kit/cjk_text_wrap.h"
#include "ui_rules/kit/ui_colour.h"

namespace xianlu::TagPillStyle {

inline constexpr std::string_view DEFAULT_TEXT_COLOR = "#F1E8D0";
inline constexpr std::string_view NEGATIVE_COLOR = "#D86A5F";
inline constexpr std::string_view POSITIVE_COLOR = "#7BBF7A";
inline constexpr double BG_ALPHA_SCALE = 0.75;
inline constexpr double TEXT_SHADOW_ALPHA = 0.75;  // black
inline constexpr int TEXT_SHADOW_OFFSET_Y = 1;
inline constexpr double TAP_SLOP_PX = 12.0;
inline constexpr double TOOLTIP_GAP = 8.0;
inline constexpr int TOOLTIP_MIN_WIDTH = 180;
inline constexpr double TOOLTIP_DISMISS_SECONDS = 3.0;
inline constexpr std::string_view TOOLTIP_BACKGROUND = "#101820";
inline constexpr double TOOLTIP_BACKGROUND_ALPHA = 0.96;
inline constexpr std::string_view TOOLTIP_BORDER = "#53C6B8";
inline constexpr double TOOLTIP_BORDER_ALPHA = 0.7;

// A pill's settings; a layout may set others.
struct Settings {
  int default_min_height = 32;
  int default_font_size = 20;
  int default_max_width = 220;
  int default_min_width = 54;
  int width_padding = 22;
  int width_per_character = 20;
  double default_bg_alpha = 0.2;
  int touch_tooltip_max_width = 260;
  int touch_tooltip_margin = 16;
};

// What the visual theme's pill variation gives a pill: its base frame (the
// `normal` box) and the defaults its options fall back on. A variation whose
// `font_color` is dark is a light ground: the text is then inked towards that
// colour instead of lightened, and casts no black shadow.
struct ThemeBase {
  int border_width = 1;
  double corner_radius = -1.0;  // below 0: round ends (half the height)
  int margin_left = 10, margin_right = 10, margin_top = 4, margin_bottom = 4;
  int font_size = 0;  // 0: the settings' default
  bool light_ground = false;
  Rgba ink;
  static constexpr double INK_MIX = 0.55;
};
// The base of a variation record (a theme's `TagPill`); the built-in flat base
// for anything that is not a style record.
ThemeBase theme_base(const Json& variation);

// Everything a pill shows, resolved from its text and `TagPillOptions`.
struct Look {
  Rgba colour;
  Rgba text_colour;
  Rgba background;
  Rgba border_colour;
  int border_width = 1;
  double corner_radius = -1.0;
  int margin_left = 10, margin_right = 10, margin_top = 4, margin_bottom = 4;
  bool text_shadow = true;
  int font_size = 20;
  int min_width = 54;
  int min_height = 32;
  std::string tooltip;
  std::string theme_variation = "TagPill";
};

// "tag_removed", "negative" and "negative_stat".
bool is_negative_kind(std::string_view kind);
// The background opacity of the options.
double background_opacity(const Json& options, const Settings& settings = {});
// The width a text asks for, within the cap (none when 0 or less).
int width_estimate(std::string_view text, int cap, int font_size, const TextMeasurer& measure,
                   const Settings& settings = {});
// The pill's look on its theme's base frame.
Look resolve(std::string_view text, const Json& options, const TextMeasurer& measure, const ThemeBase& base = {},
             const Settings& settings = {});
// Where the tooltip of size `size` opens along one axis of a screen of
// `screen` pixels for a tap at `tap`: after the tap, or before it near the edge.
int tooltip_axis(double tap, double size, double screen, const Settings& settings = {});
// The fixed width the tooltip text wraps at on a screen `screen_width` wide.
int tooltip_text_width(double screen_width, const Settings& settings = {});

}  // namespace xianlu::TagPillStyle
