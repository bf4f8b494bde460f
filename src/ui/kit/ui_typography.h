#pragma once
// Base font sizes of the screens, in pixels before scaling, and the font
// scale in force: 1.0, or LARGE_SCALE in the large font mode, which the
// theme's font-size mode sets. Sizes go through `scaled`.

#include <cmath>

namespace xianlu::UiTypography {

inline constexpr int READING_BODY = 26;
inline constexpr int STAT_VALUE = 30;
inline constexpr int BUTTON = 22;
inline constexpr int SECONDARY = 20;
inline constexpr int CHIP = 20;
inline constexpr int BODY = 20;
inline constexpr int META = 16;
inline constexpr double LARGE_SCALE = 1.15;
// The serif font of tags.
inline constexpr const char* TAG_FONT_PATH = "assets/fonts/SourceHanSerifCN-Regular.otf";

double ui_scale();
void set_ui_scale(double scale);
inline bool is_large() { return ui_scale() > 1.0; }
// The base size times the scale, to the nearest whole pixel (halves away from zero).
inline int scaled(int base) { return static_cast<int>(std::lround(base * ui_scale())); }

}  // namespace xianlu::UiTypography
