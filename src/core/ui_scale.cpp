#include "core/ui_scale.h"

#include <atomic>

#include "core/json.h"

namespace xianlu {

namespace {
std::atomic<double> g_ui_scale{1.0};
}

double UiScale::ui_scale() { return g_ui_scale.load(std::memory_order_relaxed); }

void UiScale::set_ui_scale(double scale) { g_ui_scale.store(scale, std::memory_order_relaxed); }

bool UiScale::is_large() { return ui_scale() > 1.0; }

std::int64_t UiScale::scaled(std::int64_t base) {
  const double v = static_cast<double>(base) * ui_scale();
  // 1.15 is not exact in binary: a product meant to end in .5 may land a hair
  // below it, and it must still go away from zero.
  constexpr double NUDGE = 1e-9;
  return round_half_away(v < 0 ? v - NUDGE : v + NUDGE);
}

}  // namespace xianlu
