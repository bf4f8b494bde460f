/*
 * Computes where a feedback bubble is and how it looks at each moment. make_path fixes the points
 * once, while a Timeline turns wall time into progress through burst, hold and flight; frame
 * combines the two. The Timeline keeps burst and hold in one counter and the flight in another,
 * because the flight's speed is capped separately. It must be started before advance has an
 * effect, and once finished it emits nothing more.
 */
#include "ui_rules/run/feedback_bubble_motion.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace xianlu::FeedbackBubbleMotion {

namespace {

constexpr double kPi = std::numbers::pi;

double cubic_out(double t) { return 1.0 - std::pow(1.0 - t, 3.0); }
// Runs from 0 to 1 but rises above 1 on the way, so the burst's scale briefly passes full size
// before settling.
double back_out(double t) {
  constexpr double c1 = 1.70158, c3 = c1 + 1.0;
  return 1.0 + c3 * std::pow(t - 1.0, 3.0) + c1 * std::pow(t - 1.0, 2.0);
}
double sine_in_out(double t) { return -(std::cos(kPi * t) - 1.0) / 2.0; }
double sine_in(double t) { return 1.0 - std::cos(kPi * t / 2.0); }

Point lerp(Point a, Point b, double t) { return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t}; }

double clamp_axis(double v, double size, double screen) {
  // The upper bound is held at the margin or above, since std::clamp needs low <= high: a 200-wide
  // bubble on a 220-wide screen would otherwise get 2 as its bound.
  const double high = std::max(MIN_SCREEN_MARGIN, screen - size - MIN_SCREEN_MARGIN);
  return std::clamp(v, MIN_SCREEN_MARGIN, high);
}

// A phase of zero length counts as complete, which also avoids dividing by zero.
double ratio(double part, double whole) { return whole > 0.0 ? std::clamp(part / whole, 0.0, 1.0) : 1.0; }

}  // namespace

Phases phases(double duration) {
  const double d = std::max(0.0, duration);
  const double burst = d * PHASE_BURST_RATIO;
  // The fade-in lies within the burst and adds nothing to the total: 10 seconds split into burst
  // 3.2 (fade-in 1.92), hold 3.9 and flight 2.9.
  return {burst, burst * FADE_IN_RATIO, d * PHASE_HOLD_RATIO, d * PHASE_FLY_RATIO};
}

Phases phases_at_speed(double duration, double speed) {
  Phases p = phases(duration);
  if (!std::isfinite(speed) || speed <= 0.0) speed = 1.0;
  // At speed 4, a 10-second item has a burst of 3.2 / 4 = 0.8 seconds but a flight of 2.9 / 2 =
  // 1.45.
  const double flight_speed = std::min(speed, FLY_ACCEL_SPEED_CAP);
  return {p.burst / speed, p.fade_in / speed, p.hold / speed, p.flight / flight_speed};
}

std::string_view style_class(std::string_view type) {
  if (type == "positive_stat" || type == "realm" || type == "item") return "PositiveChip";
  if (type == "negative_stat" || type == "inner_demon") return "NegativeChip";
  return "NeutralChip";
}

Point clamp_to_screen(Point top_left, Point bubble_size, Point screen_size) {
  return {clamp_axis(top_left.x, bubble_size.x, screen_size.x), clamp_axis(top_left.y, bubble_size.y, screen_size.y)};
}

double burst_angle(double angle_hint, double turn_jitter) {
  // Screen y grows downward, so a positive sine points down. An angle of pi/2 has sine 1, over the
  // 0.35 limit, and is turned by pi to point up.
  if (std::sin(angle_hint) <= BURST_DOWNWARD_SIN) return angle_hint;
  return angle_hint + kPi + std::clamp(turn_jitter, -BURST_TURN_JITTER, BURST_TURN_JITTER);
}

Point burst_offset(double angle, double distance) {
  const double r = std::clamp(distance, BURST_RADIUS_MIN, BURST_RADIUS_MAX);
  return {std::cos(angle) * r, std::sin(angle) * r};
}

Point control_point(Point burst, Point end, double dx, double dy) {
  return {(burst.x + end.x) / 2.0 + std::clamp(dx, CONTROL_DX_MIN, CONTROL_DX_MAX),
          (burst.y + end.y) / 2.0 + std::clamp(dy, CONTROL_DY_MIN, CONTROL_DY_MAX)};
}

// Order matters: the burst offset is added to the start after clamping, and the control point is
// derived from the clamped burst and end. The control point itself is not clamped.
Path make_path(Point source, Point target, Point bubble_size, Point screen_size, Point burst_delta,
               Point control_delta) {
  const Point half{bubble_size.x / 2.0, bubble_size.y / 2.0};
  Path path;
  path.start = clamp_to_screen({source.x - half.x, source.y - half.y}, bubble_size, screen_size);
  path.burst = clamp_to_screen({path.start.x + burst_delta.x, path.start.y + burst_delta.y}, bubble_size, screen_size);
  path.end = clamp_to_screen({target.x - half.x, target.y - half.y}, bubble_size, screen_size);
  path.control = control_point(path.burst, path.end, control_delta.x, control_delta.y);
  return path;
}

Timeline::Timeline(double duration) : phases_(phases(duration)) {}

void Timeline::start() {
  if (!finished_) started_ = true;
}

void Timeline::set_playback_speed(double speed) {
  // An unusable value keeps the current speed, whereas phases_at_speed falls back to 1.
  if (std::isfinite(speed) && speed > 0.0) speed_ = speed;
}

std::vector<Signal> Timeline::advance(double dt) {
  // Written as a negation so that a NaN step is rejected along with zero and negative ones.
  if (!started_ || finished_ || !(dt > 0.0)) return {};
  const double first_total = phases_.burst + phases_.hold;
  const double first_left = first_total - first_;
  if (first_left > 0.0) {
    // The counters hold animation time, so a speed change affects only what is left. For a
    // 10-second item at speed 4, burst and hold need 7.1 / 4 = 1.775 wall seconds; a step of 2
    // leaves 0.225, which moves the flight by 0.45 at its capped speed of 2.
    const double wall_needed = first_left / speed_;
    if (dt < wall_needed) {
      first_ += dt * speed_;
      return {};
    }
    first_ = first_total;
    dt -= wall_needed;
  }
  const double flight_speed = std::min(speed_, FLY_ACCEL_SPEED_CAP);
  flight_ = std::min(phases_.flight, flight_ + dt * flight_speed);
  // A float remainder a hair short of the end still ends the flight.
  if (phases_.flight - flight_ > 1e-9) return {};
  flight_ = phases_.flight;
  return finish();
}

// Works on a timeline that was never started too; finish then keeps start from reviving it.
std::vector<Signal> Timeline::fast_forward() {
  if (finished_) return {};
  first_ = phases_.burst + phases_.hold;
  flight_ = phases_.flight;
  return finish();
}

// Both callers return early when finished_ is set, which is what keeps Finished to a single
// emission. Arrived comes first in the list.
std::vector<Signal> Timeline::finish() {
  std::vector<Signal> out;
  if (!arrived_) {
    arrived_ = true;
    out.push_back(Signal::Arrived);
  }
  finished_ = true;
  started_ = false;
  out.push_back(Signal::Finished);
  return out;
}

Phase Timeline::phase() const {
  // Must be tested before started_, which finish clears; otherwise a finished bubble would report
  // Waiting.
  if (finished_) return Phase::Done;
  if (!started_) return Phase::Waiting;
  if (first_ < phases_.burst) return Phase::Burst;
  if (first_ < phases_.burst + phases_.hold) return Phase::Hold;
  return Phase::Flight;
}

double Timeline::phase_progress() const {
  switch (phase()) {
    case Phase::Waiting: return 0.0;
    case Phase::Burst: return ratio(first_, phases_.burst);
    case Phase::Hold: return ratio(first_ - phases_.burst, phases_.hold);
    case Phase::Flight: return ratio(flight_, phases_.flight);
    case Phase::Done: return 1.0;
  }
  return 1.0;
}

Frame Timeline::frame(const Path& path) const {
  const double p = phase_progress();
  switch (phase()) {
    case Phase::Waiting: return {path.start, START_SCALE, 0.0};
    case Phase::Burst:
      return {lerp(path.start, path.burst, cubic_out(p)), START_SCALE + (1.0 - START_SCALE) * back_out(p),
              cubic_out(ratio(first_, phases_.fade_in))};
    case Phase::Hold: {
      // The wave is 0 at both ends of the hold and 1 in the middle, so the bubble rises 3 pixels,
      // swells by 3% and returns to the burst point without a jump into the flight.
      const double wave = std::sin(kPi * sine_in_out(p));
      return {{path.burst.x, path.burst.y - HOLD_FLOAT_AMPLITUDE * wave}, 1.0 + HOLD_BREATHE_AMPLITUDE * wave, 1.0};
    }
    case Phase::Flight:
    case Phase::Done: {
      const double t = phase() == Phase::Done ? 1.0 : sine_in(p);
      const double u = 1.0 - t;
      // A quadratic Bézier curve: it leaves the burst point at t = 0 and reaches the end at t = 1,
      // and the control point only bends it.
      const Point pos{u * u * path.burst.x + 2 * u * t * path.control.x + t * t * path.end.x,
                      u * u * path.burst.y + 2 * u * t * path.control.y + t * t * path.end.y};
      // Shrinking and fading follow the eased t, not elapsed time, and begin past 0.7: at t =
      // 0.85, k is 0.5, giving scale 0.9 and opacity 0.5.
      const double k = t > FLY_FADE_PARAM ? (t - FLY_FADE_PARAM) / (1.0 - FLY_FADE_PARAM) : 0.0;
      return {pos, 1.0 - (1.0 - FLY_END_SCALE) * k, 1.0 - k};
    }
  }
  return {path.end, FLY_END_SCALE, 0.0};
}

}  // namespace xianlu::FeedbackBubbleMotion
