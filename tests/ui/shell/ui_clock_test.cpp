/*
 * Drives a UiClock by hand and checks when scheduled callbacks run. Only advance() moves its time,
 * so no test waits and every due time is exact. A callback stays pending until its time is
 * reached, unless cancel(), the loss of its owner or reset() drops it first.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "shell/ui_clock.h"

namespace xianlu {
namespace {

TEST(UiClock, RunsDueCallbacksInOrderEachAtItsOwnTime) {
  UiClock clock;
  std::vector<std::pair<int, double>> seen;
  // Added out of order on purpose: 2 and 3 tie at 0.5 and must keep the order they were added in.
  clock.after(0.5, nullptr, [&] { seen.push_back({2, clock.now()}); });
  clock.after(0.2, nullptr, [&] { seen.push_back({1, clock.now()}); });
  clock.after(0.5, nullptr, [&] { seen.push_back({3, clock.now()}); });
  clock.after(2.0, nullptr, [&] { seen.push_back({4, clock.now()}); });

  clock.advance(0.19);
  EXPECT_TRUE(seen.empty());
  clock.advance(0.4);
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[0], std::make_pair(1, 0.2));
  EXPECT_EQ(seen[1], std::make_pair(2, 0.5));
  EXPECT_EQ(seen[2], std::make_pair(3, 0.5));
  EXPECT_DOUBLE_EQ(clock.now(), 0.59);
}

TEST(UiClock, CallbackAddedWhileAdvancingFallsDueInTheSameStep) {
  UiClock clock;
  double inner_at = -1;
  // Due at 1.0 + 0.5 = 1.5, counted from the outer callback's own time, not the step's end at 2.0.
  clock.after(1.0, nullptr, [&] { clock.after(0.5, nullptr, [&] { inner_at = clock.now(); }); });
  clock.advance(2.0);
  EXPECT_DOUBLE_EQ(inner_at, 1.5);
}

TEST(UiClock, CancelledAndOrphanedCallbacksNeverRun) {
  UiClock clock;
  int runs = 0;
  const auto token = clock.after(0.1, nullptr, [&] { ++runs; });
  auto owner = std::make_unique<QObject>();
  clock.after(0.1, owner.get(), [&] { ++runs; });
  EXPECT_TRUE(clock.is_pending(token));
  clock.cancel(token);
  owner.reset();
  clock.advance(1.0);
  EXPECT_EQ(runs, 0);
  EXPECT_FALSE(clock.is_pending(token));
}

TEST(UiClock, ResetDropsPendingAndRestartsAtZero) {
  UiClock clock;
  int runs = 0;
  clock.after(1.0, nullptr, [&] { ++runs; });
  clock.advance(0.5);
  clock.reset();
  // Reads 5.0 afterwards, not 5.5.
  clock.advance(5.0);
  EXPECT_EQ(runs, 0);
  EXPECT_DOUBLE_EQ(clock.now(), 5.0);
}

}  // namespace
}  // namespace xianlu
