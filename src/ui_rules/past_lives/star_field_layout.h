#pragma once
// The star field of the past-lives screen without the toolkit: which lives
// are stars and in which order, how each one looks, the scattered layout in
// the 720x1280 reference screen (discs and labels kept apart, five candidate
// layouts, the least even one wins, a jittered grid when none fits), the
// positions on the real screen and the drift.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/json.h"
#include "core/random.h"

namespace xianlu::StarField {

inline constexpr int MAX_STARS = 7;
inline constexpr double STAR_NODE_WIDTH = 210;
inline constexpr double STAR_NODE_HEIGHT = 250;
inline constexpr double STAR_SAFE_MARGIN = 24;
inline constexpr std::array<double, 6> STAR_SIZES = {72, 80, 88, 96, 104, 112};
inline constexpr std::array<int, 6> STAR_PARTICLE_AMOUNTS = {6, 8, 9, 11, 12, 13};
inline constexpr double STAR_VISUAL_MIN_WIDTH = 140;
inline constexpr double STAR_VISUAL_STACK_EXTRA = 78;
inline constexpr double STAR_BAND_GAP = 28;
inline constexpr double REF_WIDTH = 720;
inline constexpr double REF_HEIGHT = 1280;
inline constexpr double REF_STATS_BOTTOM = 480;
inline constexpr double REF_REVIEW_TOP = 1061;
inline constexpr int STAR_LAYOUT_ATTEMPTS = 160;
inline constexpr std::array<double, 5> STAR_LAYOUT_RELAX_STEPS = {1.0, 0.7, 0.45, 0.2, 0.0};
inline constexpr int STAR_LAYOUT_CANDIDATES = 5;
inline constexpr double DRIFT_AMPLITUDE = 12;
inline constexpr double DRIFT_AMPLITUDE_Y = DRIFT_AMPLITUDE * 0.75;
inline constexpr double DRIFT_PERIOD_MIN = 7, DRIFT_PERIOD_MAX = 13;
inline constexpr double BREATH_PERIOD_MIN = 4, BREATH_PERIOD_MAX = 7;
inline constexpr const char* STAR_TOOLTIP = "重温此世";
inline constexpr const char* GLOW_IMAGE = "assets/ui/icons/ui_star_glow.png";
inline constexpr const char* DUST_IMAGE = "assets/ui/icons/ui_star_dust.png";

// The reference band: 508 to 1033.
inline constexpr double REF_BAND_TOP = REF_STATS_BOTTOM + STAR_BAND_GAP;
inline constexpr double REF_BAND_BOTTOM = REF_REVIEW_TOP - STAR_BAND_GAP;

int clamp_realm(std::int64_t realm);

struct Geometry {
  double glow = 0;    // glow diameter s
  double width = 0;   // visual box
  double height = 0;
  // Half extents with the drift allowance for factor f.
  double half_w(double f = 1.0) const { return width / 2 + DRIFT_AMPLITUDE * f; }
  double half_h(double f = 1.0) const { return height / 2 + DRIFT_AMPLITUDE_Y * f; }
};
Geometry geometry(int realm);

// The star lives (best seven) in display order: realm high to low, then newer first.
Json star_lives(const Json& archive);

// How one star looks.
struct Look {
  int realm = 0;
  bool titled = false;
  std::string color;        // "#rrggbb"
  std::string label_color;  // the colour lightened by 12 %
  std::string dust_color;   // lightened by 35 %
  std::string name;
  std::string realm_label;
  int particles = 0;
  double glow = 0;
};
Look look(const Json& entry);
// "#rrggbb" lightened toward white by `amount` (0..1).
std::string lighten(const std::string& hex, double amount);

struct Point {
  double x = 0, y = 0;
};

// Whether a star at `a` (realm ra) conflicts with a placed one at `b`, with margin m.
bool conflicts(Point a, int ra, Point b, int rb, double margin);
// The unevenness score of a layout: the smaller coefficient of variation of
// the sorted x and y gaps; 0.5 with fewer than three stars.
double layout_score(const std::vector<Point>& centres);
// The screen a layout is made in: the 720 by 1280 reference by default.
struct Frame {
  double width = REF_WIDTH;
  double band_top = REF_BAND_TOP;
  double band_bottom = REF_BAND_BOTTOM;
  double band_height() const { return band_bottom - band_top; }
  double x_min() const { return STAR_SAFE_MARGIN + STAR_VISUAL_MIN_WIDTH / 2 + DRIFT_AMPLITUDE; }
  double x_max() const { return width - x_min(); }
};
// The frame for a real screen: the reference, unless the real band is
// shorter than the reference band, where fractions of the reference would
// pile the stars onto each other; then the real screen itself.
Frame frame_for(double width, double band_top, double band_bottom);

// The deal of layers 0/1/2 to n stars (placement order).
std::vector<int> deal_layers(std::size_t n, Rng& rng);
// One candidate (reference centres, placement order), empty when some star found no place.
std::vector<Point> candidate(const std::vector<int>& realms, const std::vector<int>& layers, Rng& rng,
                             const Frame& frame = {});
// The grid fallback's centres, in the given (display) order.
std::vector<Point> grid_fallback(const std::vector<int>& realms, Rng& rng, const Frame& frame = {});

struct Layout {
  std::vector<Point> norm;  // x / 720, (y - 508) / 525
  bool grid = false;
  std::vector<int> layers;  // per star, display order (empty for the grid)
};
// The layout of stars of these realms, given in display order.
Layout make_layout(const std::vector<int>& realms, Rng& rng, const Frame& frame = {});
// Turns centres in the frame (display order) into layout fractions.
std::vector<Point> normalise(const std::vector<Point>& centres, const Frame& frame = {});

// The resting top-left of a star button for its layout position on a screen
// `width` wide with the band from `band_top` to `band_bottom`.
Point resting_position(Point norm, int realm, double width, double band_top, double band_bottom);

// One star's drift: phases, angular speeds and breath speed.
struct Drift {
  double phase_x = 0, phase_y = 0;
  double speed_x = 0, speed_y = 0;
  double breath_speed = 0;
};
Drift random_drift(Rng& rng);
struct DriftFrame {
  double dx = 0, dy = 0;
  double glow_scale = 1, glow_opacity = 1;
};
DriftFrame drift_at(const Drift& d, double t);

}  // namespace xianlu::StarField
