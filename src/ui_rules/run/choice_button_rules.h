#pragma once
// The rules of a choice button: its danger level, the look of each state,
// the hit area with its touch slop and the one-line fit of the option text.

#include <cstdint>
#include <string>
#include <string_view>

#include "ui_rules/kit/cjk_text_wrap.h"

namespace xianlu::ChoiceButtonRules {

inline constexpr int MIN_TOUCH_HEIGHT = 76;
inline constexpr int CHOICE_FONT_FLOOR = 16;
inline constexpr double DANGER_CORNER_RADIUS = 24.0;
inline constexpr double SEAL_POS_X = 11.0;
inline constexpr double SEAL_POS_Y = 11.0;
inline constexpr double SEAL_RADIUS = 4.5;
inline constexpr double HIT_SLOP_H = 8.0;
inline constexpr double HIT_SLOP_BOTTOM = 12.0;
inline constexpr double DISABLED_OPACITY = 0.72;

// 0 none, 1 risky, 2 grave.
std::int64_t clamp_danger(std::int64_t level);

// The theme style, opacity and cursor of the button's state.
struct Look {
  std::string_view style;
  double opacity = 1.0;
  bool pointing_hand = true;
};
Look look_for(bool disabled, bool pressed, bool hovered);

// Whether a point in the button's own coordinates hits it: its rectangle, and
// while enabled the slop beside and below it (never above).
bool hits(double x, double y, double width, double height, bool enabled);

// The outline width of the danger border: 0 (none), 1 or 2 px.
int danger_outline_width(std::int64_t level, bool disabled);

// The largest size from `base` down to the floor at which the text fits the
// width on one line; the floor when none does.
int fit_font_size(std::string_view text, double available_width, int base, const TextMeasurer& measure);

}  // namespace xianlu::ChoiceButtonRules
