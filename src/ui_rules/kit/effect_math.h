#pragma once
// The easing and mixing the ceremonies' timelines share.

#include <algorithm>
#include <numbers>
#include <string_view>

#include "ui_rules/kit/ui_colour.h"

namespace xianlu::effect_math {

inline constexpr double TAU = 2.0 * std::numbers::pi;
inline double lerp(double a, double b, double m) { return a + (b - a) * m; }
inline double clamp01(double x) { return std::clamp(x, 0.0, 1.0); }
// Cubic ease-out on x clamped to 0..1.
inline double ease(double x) {
  const double c = clamp01(x);
  return 1.0 - (1.0 - c) * (1.0 - c) * (1.0 - c);
}
// A fixed colour of the code; white for a text that is none.
inline Rgba hex(std::string_view text) { return Rgba::parse(text).value_or(Rgba{}); }

}  // namespace xianlu::effect_math
