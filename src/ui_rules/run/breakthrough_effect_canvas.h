#pragma once
// The ceremonies' light effect as a list of shapes: the whole picture is
// recomputed from the effect profile and one time value on every redraw, and
// the painter draws every shape additively, so their order does not matter.
// The canvas keeps no clock; its owner pushes the timeline or ready-loop time.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/json.h"
#include "ui_rules/kit/ui_colour.h"

namespace xianlu {

// A string-keyed record; missing keys take the canvas's defaults.
using EffectProfile = Json;

struct EffectPoint {
  double x = 0.0, y = 0.0;
};

struct EffectShape {
  enum class Kind {
    Disc,  // filled circle at `centre` of `radius`
    Ring,  // full circle outline
    Arc,   // outline from `start_angle` over `span` radians
    Line,  // straight strokes through `path`
    Fill,  // the whole canvas
  };
  Kind kind = Kind::Disc;
  EffectPoint centre;
  double radius = 0.0;
  double start_angle = 0.0;
  double span = 0.0;
  std::vector<EffectPoint> path;
  double width = 0.0;  // outline and stroke width
  int points = 0;      // points an outline is made of
  Rgba colour;         // alpha is the shape's opacity
};

class BreakthroughEffectCanvas {
 public:
  static constexpr std::string_view GOLD = "#F0D58C";
  static constexpr std::string_view JADE = "#53C6B8";
  static constexpr std::string_view PALE = "#F1E8D0";

  // Stores a copy of the profile and the settings and leaves the ready loop;
  // `active` and both times stay.
  void configure(const EffectProfile& profile, std::string_view quality, bool reduced_motion);
  void set_timeline_time(double seconds);
  void set_ready_loop_time(double seconds);
  // Deactivating also leaves the ready loop.
  void set_active(bool active);

  // The picture for a canvas of this size (the owner passes the screen size
  // while the canvas has none yet); empty while inactive or unconfigured.
  std::vector<EffectShape> shapes(double width, double height) const;

  // Called by every setter; the painter schedules one redraw per frame.
  std::function<void()> redraw_requested;

  bool active() const { return active_; }
  bool in_ready_loop() const { return ready_loop_; }
  double timeline_time() const { return timeline_time_; }
  double ready_loop_time() const { return ready_loop_time_; }
  bool reduced_motion() const { return reduced_motion_; }
  const std::string& effect_quality() const { return quality_; }
  const EffectProfile& profile() const { return profile_; }

  // The base radius for a canvas size.
  static double base_radius(double width, double height);

 private:
  void request_redraw() const;

  EffectProfile profile_ = EffectProfile::object();
  double timeline_time_ = 0.0;
  double ready_loop_time_ = 0.0;
  bool ready_loop_ = false;
  bool active_ = false;
  bool reduced_motion_ = false;
  std::string quality_ = "normal";
};

}  // namespace xianlu
