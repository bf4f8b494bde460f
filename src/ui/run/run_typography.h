#pragma once
// Base font sizes of the run screen's widgets and the font-scale in force:
// 1.0, or 1.15 in the large font mode. Sizes go through `scaled`.

#include <cmath>

namespace xianlu::RunTypography {

inline constexpr int READING_BODY = 26;
inline constexpr int META = 16;
inline constexpr int CHIP = 20;
inline constexpr double LARGE_SCALE = 1.15;

// The scale the widgets size by; the theme's font-size mode sets it.
double font_scale();
void set_font_scale(double scale);
inline bool is_large() { return font_scale() > 1.0; }
// The base size times the scale, to the nearest whole pixel.
inline int scaled(int base) { return static_cast<int>(std::lround(base * font_scale())); }

}  // namespace xianlu::RunTypography
