#pragma once
// Colours of the screens' rules: red, green, blue and alpha fractions, read
// from and written as hex text, lightened toward white.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace xianlu {

struct Rgba {
  double r = 1.0, g = 1.0, b = 1.0, a = 1.0;
  bool operator==(const Rgba&) const = default;

  // 0xRRGGBB, opaque.
  static Rgba from_rgb(std::uint32_t rgb);
  // "#RRGGBB" or Qt's "#AARRGGBB"; nothing for any other text.
  static std::optional<Rgba> parse(std::string_view hex);
  // Each colour channel c becomes c + (1 - c) * f; alpha stays.
  Rgba lightened(double f) const;
  Rgba with_alpha(double alpha) const { return Rgba{r, g, b, alpha}; }
  // Each colour channel moved the fraction f of the way to `to`'s; alpha stays.
  Rgba mixed(const Rgba& to, double f) const {
    return Rgba{r + (to.r - r) * f, g + (to.g - g) * f, b + (to.b - b) * f, a};
  }
  // "#RRGGBB" when opaque, else Qt's "#AARRGGBB" (upper-case hex).
  std::string to_hex() const;
};

}  // namespace xianlu
