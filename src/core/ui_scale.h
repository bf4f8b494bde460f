#pragma once
// The one typography scale of the whole process: every base font size of the
// screens is multiplied by it. ThemeManager is its only writer (1.0 in the
// normal font-size mode, LARGE_SCALE in the large one); the screens' kit reads
// it and sizes through `scaled`.

#include <cstdint>

namespace xianlu {

class UiScale {
 public:
  static constexpr double LARGE_SCALE = 1.15;

  // The scale in force; 1.0 until ThemeManager starts.
  static double ui_scale();
  static void set_ui_scale(double scale);
  // Whether the large font mode is on (the scale is above 1.0).
  static bool is_large();
  // The whole number nearest to base times the scale, halves going away from zero.
  static std::int64_t scaled(std::int64_t base);

  static void reset_for_tests() { set_ui_scale(1.0); }
};

}  // namespace xianlu
