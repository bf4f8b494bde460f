/*
 * Converts colours between hex text, packed integers and the fractional channels of Rgba. parse
 * and to_hex agree on putting alpha first in the eight-digit form, and to_hex leaves it out once
 * it rounds to 255.
 */
#include "ui_rules/kit/ui_colour.h"

#include <algorithm>
#include <cmath>

#include "core/format.h"

namespace xianlu {

namespace {

// Eight digits just fill the 32 bits; parse checks the length before calling.
std::optional<std::uint32_t> hex_value(std::string_view digits) {
  std::uint32_t v = 0;
  for (char c : digits) {
    int d = -1;
    if (c >= '0' && c <= '9') d = c - '0';
    else if (c >= 'a' && c <= 'f') d = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F') d = c - 'A' + 10;
    if (d < 0) return std::nullopt;
    v = v * 16 + static_cast<std::uint32_t>(d);
  }
  return v;
}

// Clamping comes first, so channels outside 0 to 1 still print as two hex digits. 0.5 becomes 128.
int channel(double c) { return static_cast<int>(std::lround(std::clamp(c, 0.0, 1.0) * 255.0)); }

}  // namespace

Rgba Rgba::from_rgb(std::uint32_t rgb) {
  return Rgba{((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0, 1.0};
}

std::optional<Rgba> Rgba::parse(std::string_view hex) {
  if (hex.empty() || hex[0] != '#' || (hex.size() != 7 && hex.size() != 9)) return std::nullopt;
  const std::optional<std::uint32_t> v = hex_value(hex.substr(1));
  if (!v) return std::nullopt;
  if (hex.size() == 7) return from_rgb(*v);
  // Alpha sits in the top byte: "#80FF0000" is red with alpha 128/255, about 0.5.
  return from_rgb(*v & 0xFFFFFF).with_alpha(((*v >> 24) & 0xFF) / 255.0);
}

Rgba Rgba::lightened(double f) const {
  return Rgba{r + (1.0 - r) * f, g + (1.0 - g) * f, b + (1.0 - b) * f, a};
}

std::string Rgba::to_hex() const {
  if (channel(a) == 255) return tfmt("#%02X%02X%02X", channel(r), channel(g), channel(b));
  return tfmt("#%02X%02X%02X%02X", channel(a), channel(r), channel(g), channel(b));
}

}  // namespace xianlu
