/*
 * Turns a pill's text and JSON options into a finished Look, on top of frame defaults read from a
 * theme's style record. theme_base reduces that record to a ThemeBase; resolve then picks the
 * pill's colour first, since background, text and border are derived from it. Where an option
 * exists it wins over the theme's value, and the theme's font size wins over the Settings default.
 * The functions keep no state. The two tooltip functions work from tap, size and screen numbers
 * alone.
 */
#include "ui_rules/kit/tag_pill_style.h"

#include <algorithm>
#include <cmath>

#include "core/text.h"
#include "data/rarity_table.h"

namespace xianlu::TagPillStyle {

namespace {

// A missing key, a non-string value and unreadable hex all give nullopt, so callers handle the
// three alike.
std::optional<Rgba> colour_option(const Json& options, std::string_view key) {
  const Json* v = json::find(options, key);
  if (!v || !v->is_string()) return std::nullopt;
  return Rgba::parse(v->get_ref<const std::string&>());
}

std::string option_rarity(const Json& options) {
  const std::string raw = json::get_string(options, "rarity", "white");
  return RarityTable::normalize_rarity(raw.empty() ? "white" : raw);
}

Rgba rarity_colour(const std::string& rarity) {
  return Rgba::from_rgb(RarityTable::table_get(RarityTable::RARITY_COLORS, rarity, std::uint32_t{0xB0B0B0}));
}

int int_option(const Json& options, std::string_view key, int def) {
  return json::has(options, key) ? static_cast<int>(json::get_int(options, key, def)) : def;
}

}  // namespace

ThemeBase theme_base(const Json& variation) {
  ThemeBase base;
  const Json* normal = json::find(variation, "normal");
  // Without a `normal` box the whole record is passed over, its font size and font colour
  // included.
  if (!normal || !normal->is_object()) return base;
  // Zero is a valid margin and is kept; a missing or negative one falls back to the built-in
  // default.
  auto margin = [&](const char* key, int def) {
    const std::int64_t v = json::get_int(*normal, key, -1);
    return v < 0 ? def : static_cast<int>(v);
  };
  base.border_width = std::max(1, static_cast<int>(json::get_int(*normal, "border_width", 1)));
  // An explicit 0 gives square corners, so absence has to be told apart from it and stays at -1.
  base.corner_radius = json::has(*normal, "corner_radius") ? json::get_real(*normal, "corner_radius") : -1.0;
  base.margin_left = margin("content_margin_left", base.margin_left);
  base.margin_right = margin("content_margin_right", base.margin_right);
  base.margin_top = margin("content_margin_top", base.margin_top);
  base.margin_bottom = margin("content_margin_bottom", base.margin_bottom);
  base.font_size = std::max(0, static_cast<int>(json::get_int(variation, "font_size", 0)));
  if (auto font = colour_option(variation, "font_color")) {
    // Weighted brightness from 0 to 1. A font colour of #202020 gives about 0.13, and such dark
    // text implies a light ground.
    const double luminance = 0.299 * font->r + 0.587 * font->g + 0.114 * font->b;
    base.light_ground = luminance < 0.5;
    base.ink = *font;
  }
  return base;
}

bool is_negative_kind(std::string_view kind) {
  return kind == "tag_removed" || kind == "negative" || kind == "negative_stat";
}

double background_opacity(const Json& options, const Settings& settings) {
  // An explicit bg_alpha skips both the scaling and the narrower range below.
  if (json::has(options, "bg_alpha")) return clamp_low_first(json::get_real(options, "bg_alpha"), 0.0, 1.0);
  // With the default 0.2, a negative kind gives (0.2 + 0.06) * 0.75 = 0.195. Otherwise each rarity
  // rank adds 0.015 after scaling, until 0.27 is reached.
  const double raw = is_negative_kind(json::get_string(options, "kind"))
                         ? settings.default_bg_alpha + 0.06
                         : settings.default_bg_alpha + 0.02 * RarityTable::rarity_rank(option_rarity(options));
  return clamp_low_first(raw * BG_ALPHA_SCALE, 0.06, 0.27);
}

int width_estimate(std::string_view text, int cap, int font_size, const TextMeasurer& measure,
                   const Settings& settings) {
  double measured = measure ? measure(text, font_size) : 0.0;
  // Used without a measurer or when it reports nothing: a length of 3 gives 60, and the padding of
  // 22 makes 82.
  if (measured <= 0.0) measured = static_cast<double>(text::length(text)) * settings.width_per_character;
  const int width = static_cast<int>(std::ceil(measured)) + settings.width_padding;
  if (cap <= 0) return std::max(settings.default_min_width, width);
  // The minimum width beats a smaller cap: a cap of 40 still yields 54.
  return clamp_low_first(width, settings.default_min_width, std::max(settings.default_min_width, cap));
}

Look resolve(std::string_view text, const Json& options, const TextMeasurer& measure, const ThemeBase& base,
             const Settings& theme_settings) {
  // A local copy, so the theme's font size can replace the default without touching the caller's
  // settings.
  Settings settings = theme_settings;
  if (base.font_size > 0) settings.default_font_size = base.font_size;
  Look look;
  const std::string kind = json::get_string(options, "kind");
  if (auto given = colour_option(options, "color"))
    look.colour = *given;
  else if (is_negative_kind(kind))
    look.colour = *Rgba::parse(NEGATIVE_COLOR);
  else
    look.colour = rarity_colour(option_rarity(options));
  look.font_size = int_option(options, "font_size", settings.default_font_size);
  look.min_height = int_option(options, "min_height", settings.default_min_height);
  const int cap = int_option(options, "max_width", settings.default_max_width);
  // An explicit min_width is taken as given, outside cap and minimum. The estimate needs
  // look.font_size, so that must be resolved earlier.
  look.min_width = json::has(options, "min_width") ? int_option(options, "min_width", 0)
                                                   : width_estimate(text, cap, look.font_size, measure, settings);
  const std::string variation = json::get_string(options, "theme_variation");
  if (!variation.empty()) look.theme_variation = variation;
  look.tooltip = json::has(options, "tooltip") ? json::loose_text(options["tooltip"]) : "";
  // On a light ground the pill colour is inked down, or pale text would vanish into the paper.
  look.text_colour = base.light_ground && !json::has(options, "text_lighten")
                         ? look.colour.mixed(base.ink, ThemeBase::INK_MIX)
                         : look.colour.lightened(json::get_real(options, "text_lighten", 0.28));
  // Follows the ground alone: an explicit text_lighten changes the text colour but does not bring
  // the shadow back.
  look.text_shadow = !base.light_ground;
  look.corner_radius = base.corner_radius;
  look.margin_left = base.margin_left;
  look.margin_right = base.margin_right;
  look.margin_top = base.margin_top;
  look.margin_bottom = base.margin_bottom;
  // The computed opacity replaces any alpha given in the `color` option, while text and border
  // keep that alpha.
  look.background = look.colour.with_alpha(background_opacity(options, settings));
  look.border_colour = colour_option(options, "border_color")
                           .value_or(look.colour.lightened(json::get_real(options, "border_lighten", 0.15)));
  // An option may set the border to 0; the theme's own width counts as at least 1.
  look.border_width = json::has(options, "border_width") ? int_option(options, "border_width", 1)
                                                         : std::max(1, base.border_width);
  return look;
}

// With the default margin of 16, a size of 50 on a 400 pixel screen opens at 108 for a tap at 100.
// For a tap at 370 the end would be 428, beyond 384, so it opens at 370 - 8 - 50 = 312.
int tooltip_axis(double tap, double size, double screen, const Settings& settings) {
  const double edge = settings.touch_tooltip_margin;
  double at = tap + TOOLTIP_GAP;
  if (at + size > screen - edge) at = tap - TOOLTIP_GAP - size;
  // The upper bound is kept from falling below the margin, so a tooltip too large for the screen
  // starts at the margin.
  at = clamp_low_first(at, edge, std::max(edge, screen - size - edge));
  return static_cast<int>(at);
}

int tooltip_text_width(double screen_width, const Settings& settings) {
  // With the defaults, a screen 400 wide gives 260, one 240 wide gives 208, and one 200 wide gives
  // 180 rather than 168.
  const double room = std::max<double>(TOOLTIP_MIN_WIDTH, screen_width - 2.0 * settings.touch_tooltip_margin);
  return static_cast<int>(std::min<double>(settings.touch_tooltip_max_width, room));
}

}  // namespace xianlu::TagPillStyle
