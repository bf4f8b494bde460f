/*
 * Stateless rules that turn a choice button's flags, size and danger level into its look, hit
 * test, outline and font size.
 */
#include "ui_rules/run/choice_button_rules.h"

#include <algorithm>

namespace xianlu::ChoiceButtonRules {

std::int64_t clamp_danger(std::int64_t level) { return std::clamp<std::int64_t>(level, 0, 2); }

Look look_for(bool disabled, bool pressed, bool hovered) {
  // The order is the priority: a disabled button looks disabled even while pressed, and pressed
  // wins over hovered.
  if (disabled) return Look{"ChoiceButtonDisabled", DISABLED_OPACITY, false};
  if (pressed) return Look{"ChoiceButtonPressed", 1.0, true};
  if (hovered) return Look{"ChoiceButtonHover", 1.0, true};
  return Look{"ChoiceButton", 1.0, true};
}

bool hits(double x, double y, double width, double height, bool enabled) {
  // The bare rectangle hits whether or not the button is enabled; being disabled removes just the
  // slop.
  if (x >= 0.0 && x <= width && y >= 0.0 && y <= height) return true;
  if (!enabled) return false;
  return x >= -HIT_SLOP_H && x <= width + HIT_SLOP_H && y >= 0.0 && y <= height + HIT_SLOP_BOTTOM;
}

int danger_outline_width(std::int64_t level, bool disabled) {
  if (disabled) return 0;
  return static_cast<int>(clamp_danger(level));
}

int fit_font_size(std::string_view text, double available_width, int base, const TextMeasurer& measure) {
  // A base below the floor skips the loop and still returns the floor.
  for (int size = base; size >= CHOICE_FONT_FLOOR; --size)
    if (measure(text, size) <= available_width) return size;
  return CHOICE_FONT_FLOOR;
}

}  // namespace xianlu::ChoiceButtonRules
