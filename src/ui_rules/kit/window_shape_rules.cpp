/*
 * Matches the empty text and the two names before trying WIDTHxHEIGHT, and answers with the
 * default `unknown` kind when a side fails its check.
 */
#include "ui_rules/kit/window_shape_rules.h"

namespace xianlu::WindowShapeRules {

namespace {

// Three or four digits, the whole of `s`.
bool side_of(std::string_view s, int& side) {
  // The length limit also keeps the sum at 9999 or less, so it cannot overflow.
  if (s.size() < 3 || s.size() > 4) return false;
  side = 0;
  for (const char c : s) {
    if (c < '0' || c > '9') return false;
    side = side * 10 + (c - '0');
  }
  return true;
}

}  // namespace

Asked read(std::string_view shape) {
  if (shape.empty()) return {Kind::suit_screen};
  if (shape == PHONE) return {Kind::phone};
  if (shape == DESKTOP) return {Kind::desktop};
  // Splits at the first 'x'; a second one, as in "800x600x2", lands in the height and is refused
  // there.
  const std::size_t x = shape.find('x');
  Asked exact{Kind::exact};
  if (x == std::string_view::npos || !side_of(shape.substr(0, x), exact.width) ||
      !side_of(shape.substr(x + 1), exact.height))
    return {};
  const auto within = [](int side) { return side >= SMALLEST_SIDE && side <= LARGEST_SIDE; };
  if (!within(exact.width) || !within(exact.height)) return {};
  return exact;
}

}  // namespace xianlu::WindowShapeRules
