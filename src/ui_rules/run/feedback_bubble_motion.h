#pragma once
// The motion of a feedback bubble: its three phases (a burst out of the
// chosen option, a breathing hold, a curved flight to its target), the speed
// a hurried playback gives them, where each point lies on screen and the
// once-only `arrived` and `finished` signals. The bubble widget ticks a
// `Timeline` and draws the `Frame` it reports.

#include <limits>
#include <string_view>
#include <vector>

namespace xianlu::FeedbackBubbleMotion {

inline constexpr double MIN_SCREEN_MARGIN = 18.0;
inline constexpr double PHASE_BURST_RATIO = 0.32;
inline constexpr double PHASE_FLY_RATIO = 0.29;
inline constexpr double PHASE_HOLD_RATIO = 1.0 - PHASE_BURST_RATIO - PHASE_FLY_RATIO;
inline constexpr double FADE_IN_RATIO = 0.6;  // of the burst
inline constexpr double BURST_RADIUS_MIN = 72.0;
inline constexpr double BURST_RADIUS_MAX = 116.0;
inline constexpr double BURST_DOWNWARD_SIN = 0.35;
inline constexpr double BURST_TURN_JITTER = 0.2;
inline constexpr double CONTROL_DX_MIN = -36.0, CONTROL_DX_MAX = 36.0;
inline constexpr double CONTROL_DY_MIN = -56.0, CONTROL_DY_MAX = -22.0;
inline constexpr double HOLD_FLOAT_AMPLITUDE = 3.0;
inline constexpr double HOLD_BREATHE_AMPLITUDE = 0.03;
inline constexpr double FLY_FADE_PARAM = 0.7;
inline constexpr double FLY_END_SCALE = 0.8;
inline constexpr double FLY_ACCEL_SPEED_CAP = 2.0;
inline constexpr double START_SCALE = 0.6;
inline constexpr double MIN_HEIGHT = 40.0;
inline constexpr double MIN_HEIGHT_LARGE = 50.0;
inline constexpr int DRAW_ORDER = 20;
inline constexpr double NO_ANGLE_HINT = std::numeric_limits<double>::infinity();

struct Point {
  double x = 0.0, y = 0.0;
  bool operator==(const Point&) const = default;
};

// Phase lengths of an item duration at normal speed.
struct Phases {
  double burst = 0.0, fade_in = 0.0, hold = 0.0, flight = 0.0;
};
Phases phases(double duration);
// The wall-clock lengths at a playback speed held from the start: the burst
// and hold run at the speed, the flight at most at twice its own.
Phases phases_at_speed(double duration, double speed);

// The style class of a bubble type.
std::string_view style_class(std::string_view type);

// A top-left point kept `MIN_SCREEN_MARGIN` inside the screen; a screen too
// small for the bubble puts it at the margin.
Point clamp_to_screen(Point top_left, Point bubble_size, Point screen_size);
// The burst direction: an angle pointing downward past the limit is turned
// round (plus a jitter of at most 0.2 rad) so the bubble leaves the option free.
double burst_angle(double angle_hint, double turn_jitter);
// The burst point from the start in a direction and distance (72 to 116 px).
Point burst_offset(double angle, double distance);
// The flight's Bézier control point: the midpoint bowed by an offset.
Point control_point(Point burst, Point end, double dx, double dy);

// The three points of a flight, clamped to the screen.
struct Path {
  Point start, burst, control, end;
};
// The path from a source and target point (the centres the bubble leaves and
// reaches) with the burst offset and the control offset already drawn.
Path make_path(Point source, Point target, Point bubble_size, Point screen_size, Point burst_delta,
               Point control_delta);

// What the bubble shows at one moment.
struct Frame {
  Point position;
  double scale = START_SCALE;
  double opacity = 0.0;
};

enum class Phase { Waiting, Burst, Hold, Flight, Done };
enum class Signal { Arrived, Finished };

// The bubble's clock: wall time in, phase progress and signals out.
class Timeline {
 public:
  explicit Timeline(double duration);

  // Starts the animation; a fast-forwarded bubble never starts.
  void start();
  // Hurries or slows the running phases; a value that is not a positive
  // number is ignored.
  void set_playback_speed(double speed);
  double playback_speed() const { return speed_; }
  // Advances by `dt` seconds of wall time; the signals it emitted.
  std::vector<Signal> advance(double dt);
  // Jumps to the end: `arrived` unless emitted, then `finished`, each once.
  std::vector<Signal> fast_forward();

  Phase phase() const;
  // Progress through the current phase, 0 to 1.
  double phase_progress() const;
  bool arrived() const { return arrived_; }
  bool finished() const { return finished_; }
  // The frame of the path at the current moment, with the phases' easings.
  Frame frame(const Path& path) const;

 private:
  std::vector<Signal> finish();

  Phases phases_;
  double speed_ = 1.0;
  double first_ = 0.0;   // burst-and-hold time, at the animation's own pace
  double flight_ = 0.0;  // flight time, likewise
  bool started_ = false;
  bool arrived_ = false;
  bool finished_ = false;
};

}  // namespace xianlu::FeedbackBubbleMotion
