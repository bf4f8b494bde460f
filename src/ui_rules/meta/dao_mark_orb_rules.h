#pragma once
// The Dao-mark orb without Qt: one axis's lit count over its marks, the
// tier that share gives, the labels, the per-frame pulse and the shapes of
// one frame (discs, arcs and lines in the axis colour), which the orb item
// paints.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace xianlu {

struct LevelParams {
  double pulse_speed;  // radians per second
  double pulse_amp;
  int dots;
  double dot_speed;
  double arc_width;
};

struct OrbShape {
  enum class Kind { disc, arc, line };
  Kind kind = Kind::disc;
  double cx = 0, cy = 0;
  double radius = 0;
  double start = 0, span = 0;  // arcs: screen angles, clockwise from the right
  int segments = 0;
  double width = 0;
  double x2 = 0, y2 = 0;  // lines: the far end (cx, cy the near end)
  double r = 1, g = 1, b = 1, a = 1;
};

class DaoMarkOrbModel {
 public:
  static constexpr double ORB_WIDTH = 170, ORB_HEIGHT = 196;
  static constexpr double ORB_CENTER_Y = 44;
  static constexpr double ORB_BASE_RADIUS = 18;
  static constexpr double LOGO_TOP = 66, LOGO_WIDTH = 166, LOGO_HEIGHT = 62;
  static constexpr double PROGRESS_TOP = 128, PROGRESS_HEIGHT = 30;
  static constexpr double TIER_TOP = 163, TIER_HEIGHT = 33;
  static constexpr int TIER_FONT_SIZE = 24, TIER_OUTLINE = 4;
  static constexpr double TIME_WRAP = 240;
  static constexpr std::array<LevelParams, 5> LEVEL_PARAMS = {{{1.8, 8.0, 4, 1.0, 3.0},
                                                               {2.2, 10.0, 6, 1.15, 4.0},
                                                               {2.4, 11.0, 6, 1.3, 4.0},
                                                               {2.9, 13.0, 8, 1.5, 4.5},
                                                               {3.2, 14.0, 8, 1.7, 5.0}}};

  // The axis colour as "#RRGGBB"; the total is raised to at least 1.
  void setup(std::string axis, std::string label, std::int64_t lit, std::int64_t total, std::string color);
  // Works the tier and the label texts out again.
  void apply_labels();
  // One frame of `delta` seconds.
  void step(double delta);
  // The shapes of this frame, in drawing order, centred on (width / 2, 44).
  std::vector<OrbShape> draw(double width = ORB_WIDTH) const;

  const std::string& axis() const { return _axis; }
  std::int64_t lit() const { return _lit; }
  std::int64_t total() const { return _total; }
  int tier() const { return _tier; }
  double pulse() const { return _pulse; }
  double time() const { return _time; }
  const std::string& count_text() const { return _count_text; }
  const std::string& count_color() const { return _count_color; }
  const std::string& tier_text() const { return _tier_text; }
  std::uint32_t tier_color() const { return _tier_color; }
  const std::string& tooltip() const { return _tooltip; }
  double ratio() const;

 private:
  std::string _axis, _label, _color = "#B9B0A0";
  std::int64_t _lit = 0, _total = 1;
  int _tier = 0;
  double _pulse = 0, _time = 0;
  std::string _count_text = "0/1", _count_color, _tier_text, _tooltip;
  std::uint32_t _tier_color = 0;
};

}  // namespace xianlu
