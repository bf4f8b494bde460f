// The feedback bubble's phases, speed, screen clamping, path and signals.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "ui_rules/run/feedback_bubble_motion.h"

namespace xianlu {
namespace {

using namespace FeedbackBubbleMotion;

TEST(FeedbackBubbleMotion, PhaseLengthsFollowTheItemDuration) {
  struct Case {
    double duration, burst, fade_in, hold, flight;
  };
  // Burst, hold and flight take 0.32, 0.39 and 0.29 of the duration and add up to all of it. The
  // fade-in, 0.192 of it, runs inside the burst and adds no time: for 1.4 s it ends at 0.2688 s of
  // a 0.448 s burst.
  const Case cases[] = {
      {1.4, 0.448, 0.2688, 0.546, 0.406},
      {1.624, 0.51968, 0.311808, 0.63336, 0.47096},
      {1.7, 0.544, 0.3264, 0.663, 0.493},
      {1.972, 0.63104, 0.378624, 0.76908, 0.57188},
  };
  for (const Case& c : cases) {
    const Phases p = phases(c.duration);
    EXPECT_NEAR(p.burst, c.burst, 1e-9) << c.duration;
    EXPECT_NEAR(p.fade_in, c.fade_in, 1e-9) << c.duration;
    EXPECT_NEAR(p.hold, c.hold, 1e-9) << c.duration;
    EXPECT_NEAR(p.flight, c.flight, 1e-9) << c.duration;
  }
  const Phases hurried = phases_at_speed(1.4, 4.0);
  EXPECT_NEAR(hurried.burst, 0.112, 1e-9);
  EXPECT_NEAR(hurried.hold, 0.1365, 1e-9);
  EXPECT_NEAR(hurried.flight, 0.203, 1e-9);  // the flight at twice its speed, not four times
  // A speed of 0 gives the normal lengths and does not divide by zero.
  EXPECT_NEAR(phases_at_speed(1.4, 0.0).burst, 0.448, 1e-9);
}

// Steps a timeline in small ticks and records when each phase ended.
struct Trace {
  // Stays at -1 for a moment that never came.
  double burst_end = -1, hold_end = -1, arrived_at = -1, finished_at = -1;
  int arrived = 0, finished = 0;
};

// The tick must be shorter than each phase: a tick that jumped from Burst past Hold would leave
// hold_end unset. Times are read after the advance, so each can be up to one tick late.
Trace step(Timeline& timeline, double tick, double limit) {
  Trace run;
  double now = 0.0;
  Phase last = timeline.phase();
  // The limit ends the loop if the timeline never finishes.
  while (now < limit && !timeline.finished()) {
    const auto signals = timeline.advance(tick);
    now += tick;
    if (last == Phase::Burst && timeline.phase() != Phase::Burst) run.burst_end = now;
    if (last == Phase::Hold && timeline.phase() != Phase::Hold) run.hold_end = now;
    // Updated only after both comparisons, which need the phase from before this tick.
    last = timeline.phase();
    for (Signal s : signals) {
      if (s == Signal::Arrived) ++run.arrived, run.arrived_at = now;
      if (s == Signal::Finished) ++run.finished, run.finished_at = now;
    }
  }
  return run;
}

TEST(FeedbackBubbleMotion, ABubbleAcceleratedAtSpawnBurstsHoldsAndFliesFaster) {
  Timeline timeline(1.4);
  // Set before start, so the whole burst runs at the higher speed.
  timeline.set_playback_speed(4.0);
  timeline.start();
  const double tick = 0.0005;
  const Trace run = step(timeline, tick, 5.0);
  EXPECT_NEAR(run.burst_end, 0.112, 2 * tick);
  // Differences of two recorded times, each rounded up to a tick, hence the tolerance of two
  // ticks.
  EXPECT_NEAR(run.hold_end - run.burst_end, 0.1365, 2 * tick);
  EXPECT_NEAR(run.arrived_at - run.hold_end, 0.203, 2 * tick);
  EXPECT_EQ(run.arrived, 1);
  EXPECT_EQ(run.finished, 1);
  // Exact equality holds because both signals come from the same advance.
  EXPECT_EQ(run.arrived_at, run.finished_at);
  EXPECT_TRUE(timeline.advance(1.0).empty());
}

TEST(FeedbackBubbleMotion, AHurryMidwayOnlySpeedsUpWhatIsLeft) {
  Timeline timeline(1.4);
  timeline.start();
  EXPECT_TRUE(timeline.advance(0.224).empty());  // half the burst at normal speed
  timeline.set_playback_speed(4.0);
  timeline.set_playback_speed(-1.0);  // ignored
  EXPECT_EQ(timeline.playback_speed(), 4.0);
  // The rest of the burst and the hold: (0.224 + 0.546) / 4; then the flight at 2.
  EXPECT_TRUE(timeline.advance(0.77 / 4 - 1e-6).empty());
  // The advance stopped 1e-6 s short of the hold's end, so this catches a hurry that shortens the
  // remainder too much.
  EXPECT_EQ(timeline.phase(), Phase::Hold);
  // Crosses the end of the hold and stops about 1 ms before the landing. The next 2 ms pass it and
  // bring both signals at once.
  EXPECT_TRUE(timeline.advance(0.406 / 2 - 1e-3).empty());
  EXPECT_EQ(timeline.phase(), Phase::Flight);
  EXPECT_EQ(timeline.advance(2e-3).size(), 2u);
}

TEST(FeedbackBubbleMotion, FastForwardEmitsEachSignalOnceAndAnUnstartedBubbleNeverStarts) {
  Timeline timeline(1.7);
  timeline.start();
  timeline.advance(0.3);
  // Both signals come in order even though the burst was still running, so whatever waits for the
  // arrival is not left out.
  EXPECT_EQ(timeline.fast_forward(), (std::vector<Signal>{Signal::Arrived, Signal::Finished}));
  EXPECT_TRUE(timeline.fast_forward().empty());
  EXPECT_EQ(timeline.phase(), Phase::Done);

  Timeline early(1.4);
  // A bubble that never started also reports both signals. It is then done for good, and a later
  // start does not revive it.
  EXPECT_EQ(early.fast_forward().size(), 2u);
  early.start();
  EXPECT_TRUE(early.advance(5.0).empty());
  EXPECT_EQ(early.phase(), Phase::Done);

  Timeline idle(1.4);
  // Time does not count before start, however much of it passes.
  EXPECT_TRUE(idle.advance(5.0).empty());  // not started
  EXPECT_EQ(idle.phase(), Phase::Waiting);
}

TEST(FeedbackBubbleMotion, PointsStayInsideTheScreenMargin) {
  const Point bubble{100, 40};
  const Point screen{720, 1280};
  struct Case {
    Point top_left, screen, expected;
  };
  // The top left corner may range from 18 to 602 across and from 18 to 1222 down. On the 120 px
  // screen the right limit would be 120 - 100 - 18 = 2, below the left one, and the left margin
  // wins.
  const Case cases[] = {
      {{300, 1260}, screen, {300, 1280 - 40 - 18}},  // bottom edge: 18 px above the bottom
      {{-50, -50}, screen, {18, 18}},
      {{900, 600}, screen, {720 - 100 - 18, 600}},  // an anchor off screen
      {{60, 600}, {120, 1280}, {18, 600}},          // narrower than the bubble plus both margins
  };
  for (const Case& c : cases) EXPECT_EQ(clamp_to_screen(c.top_left, bubble, c.screen), c.expected);
}

TEST(FeedbackBubbleMotion, ADownwardBurstTurnsUpAndThePathBowsUpward) {
  // With y growing downwards, a positive sine points down. This angle is 30 degrees below the
  // horizontal and is turned by half a circle.
  const double down = std::asin(0.5);
  EXPECT_NEAR(burst_angle(down, 0.0), down + std::numbers::pi, 1e-12);
  // A negative sine means up. The second argument adds a small spread to a turned angle only: 1.0
  // adds 0.2, while the sideways 0.3 below comes back unchanged.
  EXPECT_LT(std::sin(burst_angle(down, 0.2)), 0.0);
  EXPECT_NEAR(burst_angle(down, 1.0), down + std::numbers::pi + 0.2, 1e-12);
  EXPECT_EQ(burst_angle(0.3, 0.1), 0.3);  // sideways stays
  // The distance of 500 is not taken as it stands: along angle 0 the bubble moves 116 px.
  const Point off = burst_offset(0.0, 500.0);
  EXPECT_NEAR(off.x, 116.0, 1e-9);

  // The anchors are centres and the path holds top left corners. The start is 360 - 50 = 310
  // across, and 1280 - 20 = 1260 down is clamped to 1222. The burst adds its offset of -90 and
  // gives 1132. The control point is the middle of burst and end, (180, 606), raised by the last
  // argument.
  const Path path = make_path({360, 1280}, {100, 100}, {100, 40}, {720, 1280}, {0, -90}, {0, -30});
  EXPECT_EQ(path.start, (Point{310, 1222}));
  EXPECT_EQ(path.burst, (Point{310, 1132}));
  EXPECT_EQ(path.end, (Point{50, 80}));
  EXPECT_EQ(path.control, (Point{180, 606 - 30}));
}

TEST(FeedbackBubbleMotion, FramesSpringHoldAndShrinkIntoTheTarget) {
  const Path path = make_path({360, 640}, {100, 100}, {100, 40}, {720, 1280}, {0, -90}, {0, -30});
  Timeline timeline(1.4);
  const Frame waiting = timeline.frame(path);
  // Before start the frame is already valid: at the path's start, invisible and small.
  EXPECT_EQ(waiting.position, path.start);
  EXPECT_EQ(waiting.opacity, 0.0);
  EXPECT_EQ(waiting.scale, 0.6);
  timeline.start();
  // The burst goes on after this, so full opacity comes before the bubble reaches its burst point.
  timeline.advance(0.2688);  // fade-in done
  EXPECT_NEAR(timeline.frame(path).opacity, 1.0, 1e-9);
  // The rest of the burst plus half of the 0.546 s hold, where the bubble has risen 3 px and
  // swollen to 1.03.
  timeline.advance(0.448 - 0.2688 + 0.273);  // middle of the hold
  const Frame mid_hold = timeline.frame(path);
  EXPECT_NEAR(mid_hold.position.y, path.burst.y - 3.0, 1e-6);
  EXPECT_NEAR(mid_hold.scale, 1.03, 1e-6);
  // Stops 1e-6 s before the end, so the frame checked is still one of the flight, almost at the
  // target.
  timeline.advance(0.273 + 0.406 - 1e-6);
  const Frame landing = timeline.frame(path);
  EXPECT_NEAR(landing.position.x, path.end.x, 0.01);
  EXPECT_NEAR(landing.scale, 0.8, 1e-3);
  EXPECT_NEAR(landing.opacity, 0.0, 1e-3);
  EXPECT_EQ(style_class("realm"), "PositiveChip");
  EXPECT_EQ(style_class("inner_demon"), "NegativeChip");
  EXPECT_EQ(style_class("karma"), "NeutralChip");
}

}  // namespace
}  // namespace xianlu
