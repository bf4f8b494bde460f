// The typography scale the screens size their fonts by.

#include <utility>

#include <gtest/gtest.h>

#include "core/ui_scale.h"

namespace xianlu {
namespace {

TEST(UiScaleTest, ScaledRoundsTheLadderHalvesAwayFromZero) {
  // Base size and what the large mode gives, over the whole font ladder.
  const std::pair<int, int> ladder[] = {{13, 15}, {14, 16}, {16, 18}, {20, 23}, {26, 30}, {22, 25},
                                        {24, 28}, {28, 32}, {30, 35}, {36, 41}, {52, 60}, {60, 69}};
  UiScale::set_ui_scale(UiScale::LARGE_SCALE);
  for (auto [base, large] : ladder) EXPECT_EQ(UiScale::scaled(base), large) << base;
  EXPECT_EQ(UiScale::scaled(-30), -35);
  UiScale::set_ui_scale(1.0);
  for (auto [base, large] : ladder) EXPECT_EQ(UiScale::scaled(base), base) << base;
  UiScale::reset_for_tests();
}

}  // namespace
}  // namespace xianlu
