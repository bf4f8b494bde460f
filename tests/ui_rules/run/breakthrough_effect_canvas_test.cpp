// The ceremony canvas's picture as shapes, from the profile and the time.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "ui_rules/run/breakthrough_effect_canvas.h"

namespace xianlu {
namespace {

using Kind = EffectShape::Kind;

// The shared screen size. The shorter side sets the base radius, 0.22 * 720 = 158.4, and the
// expected radii below are multiples of it.
constexpr double W = 720, H = 1280;  // R = 158.4

// Gives an active canvas standing at time t. No redraw callback is attached, so the setters have
// to work without one. It is returned by value, and tests may go on to switch it to the ready
// loop.
BreakthroughEffectCanvas canvas_at(const EffectProfile& profile, double t, std::string_view quality = "normal",
                                   bool reduced = false) {
  BreakthroughEffectCanvas canvas;
  canvas.configure(profile, quality, reduced);
  canvas.set_active(true);
  canvas.set_timeline_time(t);
  return canvas;
}

// Each call uses a fresh canvas, so pictures at different times can be compared without one
// leaving state for the next. It also means that equal inputs have to give equal shapes.
std::vector<EffectShape> draw(const EffectProfile& profile, double t, std::string_view quality = "normal",
                              bool reduced = false) {
  return canvas_at(profile, t, quality, reduced).shapes(W, H);
}

long count_if(const std::vector<EffectShape>& shapes, Kind kind) {
  return std::count_if(shapes.begin(), shapes.end(), [&](const EffectShape& s) { return s.kind == kind; });
}

// The radii of the formation's main arcs (the ones drawn at a layer's ring radius).
std::vector<int> formation_arc_points(const std::vector<EffectShape>& shapes, double R) {
  std::vector<int> points;
  // Tries more layers than the tests configure. A radius without an arc adds nothing, so the
  // length of the result is the number of layers drawn.
  for (int j = 0; j < 5; ++j) {
    // Layer radii start at 0.72 R and grow by 0.31 R. With R = 158.4 the first three are about
    // 114, 163 and 212.
    const double rho = R * (0.72 + 0.31 * j);
    for (const EffectShape& s : shapes) {
      if (s.kind == Kind::Arc && std::abs(s.radius - rho) < 1e-9) {
        points.push_back(s.points);
        // One arc stands for its layer, and further arcs at the same radius are not counted.
        break;
      }
    }
  }
  return points;
}

// Alpha is left out on purpose of the comparison, so a faded shape still matches its base colour.
bool near(const Rgba& a, const Rgba& b) {
  return std::abs(a.r - b.r) < 1e-9 && std::abs(a.g - b.g) < 1e-9 && std::abs(a.b - b.b) < 1e-9;
}

// Compares two pictures shape by shape in drawing order, by kind, radius and colour including
// alpha. Centres, widths and paths are not compared, so a test about positions has to check those
// itself.
bool same_picture(const std::vector<EffectShape>& a, const std::vector<EffectShape>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i].kind != b[i].kind || std::abs(a[i].radius - b[i].radius) > 1e-9 || !(a[i].colour == b[i].colour))
      return false;
  }
  return true;
}

// Drawing needs two things, an active canvas and a profile with content, and each half of the test
// leaves one of them out. Both clocks are tried on the inactive canvas, since either could
// otherwise start a picture.
TEST(BreakthroughEffectCanvas, DrawsNothingWhileInactiveOrUnconfigured) {
  BreakthroughEffectCanvas idle;
  idle.configure(EffectProfile{{"duration", 3.4}}, "normal", false);
  for (double t : {0.0, 1.0, 2.6, 9.0}) {
    idle.set_timeline_time(t);
    EXPECT_TRUE(idle.shapes(W, H).empty()) << t;
    idle.set_ready_loop_time(t);
    EXPECT_TRUE(idle.shapes(W, H).empty()) << t;
  }
  BreakthroughEffectCanvas unconfigured;
  unconfigured.set_active(true);
  unconfigured.set_timeline_time(1.0);
  EXPECT_TRUE(unconfigured.shapes(W, H).empty());
  // A profile that is no record counts as empty.
  unconfigured.configure(Json::array({1, 2}), "normal", false);
  EXPECT_TRUE(unconfigured.shapes(W, H).empty());
}

// The radius is 0.22 of the shorter side, held between 132 and 310. A side of 400 would give 88
// and is raised to 132, while one of 2000 would give 440 and is lowered to 310.
TEST(BreakthroughEffectCanvas, BaseRadiusFollowsTheShorterSideWithinLimits) {
  struct Case {
    double w, h, R;
  };
  for (const Case c : {Case{400, 900, 132}, Case{2400, 2000, 310}, Case{720, 1280, 158.4}, Case{100, 100, 132}}) {
    EXPECT_NEAR(BreakthroughEffectCanvas::base_radius(c.w, c.h), c.R, 1e-9) << c.w << "x" << c.h;
  }
  // The inner core disc at t = 0 has radius 0.16 R k with k = 0.28.
  const auto shapes = canvas_at(EffectProfile{{"formation_layers", 1}}, 0.0).shapes(400, 900);
  // Guards the reads of the second shape below. Its expected radius is 0.16 * 132 * 0.28, about
  // 5.9, and its centre is the middle of the 400 by 900 area.
  ASSERT_GE(shapes.size(), 2u);
  EXPECT_NEAR(shapes[1].radius, 0.16 * 132 * 0.28, 1e-9);
  EXPECT_NEAR(shapes[1].centre.x, 200, 1e-9);
  EXPECT_NEAR(shapes[1].centre.y, 450, 1e-9);
}

// Both clocks clamp when they are set, so the getters already return 0 and the drawing code never
// meets a negative time.
TEST(BreakthroughEffectCanvas, NegativeTimeCountsAsZero) {
  BreakthroughEffectCanvas canvas = canvas_at(EffectProfile{{"duration", 3.4}}, -5.0);
  EXPECT_EQ(canvas.timeline_time(), 0.0);
  EXPECT_TRUE(same_picture(canvas.shapes(W, H), draw(EffectProfile{{"duration", 3.4}}, 0.0)));
  canvas.set_ready_loop_time(-1.0);
  EXPECT_EQ(canvas.ready_loop_time(), 0.0);
}

// Low quality halves the dots, and reduced motion lowers them on its own scale first: the gather
// goes from 30 to 20, and to 10 with both. Time 1.0 lies in the gather and 2.6 in the burst, so
// the two sets are counted apart.
TEST(BreakthroughEffectCanvas, DotCountsFollowQualityAndReducedMotion) {
  struct Case {
    const char* quality;
    bool reduced;
    long gather, burst;
  };
  const EffectProfile profile{{"formation_layers", 0}};
  for (const Case c : {Case{"normal", false, 30, 16}, Case{"low", false, 15, 8}, Case{"normal", true, 20, 10},
                       Case{"low", true, 10, 5}}) {
    // Two core discs, then the dots of the phase.
    EXPECT_EQ(count_if(draw(profile, 1.0, c.quality, c.reduced), Kind::Disc), 2 + c.gather) << c.quality << c.reduced;
    EXPECT_EQ(count_if(draw(profile, 2.6, c.quality, c.reduced), Kind::Disc), 2 + c.burst) << c.quality << c.reduced;
  }
  // Before the gather and after the burst there are no dots; residual motes come from residual_start.
  EXPECT_EQ(count_if(draw(profile, 0.2), Kind::Disc), 2);
  // The residual motes depend on the profile's own start time, so this profile is made long enough
  // for 8.0 to fall after 7.2 and before the end.
  const EffectProfile residual{{"formation_layers", 0}, {"duration", 9.0}, {"residual_start", 7.2}};
  EXPECT_EQ(count_if(draw(residual, 8.0), Kind::Disc), 2 + 12);
  EXPECT_EQ(count_if(draw(residual, 8.0, "low"), Kind::Disc), 2 + 6);
}

// Low quality cuts twice, to two layers at most and to 30 points instead of 48 for each main arc.
TEST(BreakthroughEffectCanvas, FormationRingsAreCappedAtLowQuality) {
  const EffectProfile profile{{"formation_layers", 3}};
  const double R = BreakthroughEffectCanvas::base_radius(W, H);
  EXPECT_EQ(formation_arc_points(draw(profile, 0.0), R), (std::vector<int>{48, 48, 48}));
  EXPECT_EQ(formation_arc_points(draw(profile, 0.0, "low"), R), (std::vector<int>{30, 30}));
  // Ticks: 6 + 8 + 10 strokes for three layers.
  EXPECT_EQ(count_if(draw(profile, 0.0), Kind::Line), 24);
}

// With reduced motion a thunder profile must look the same as a standard one at every sampled
// time, both during the strike and after it. This keeps flashes away from players who asked for
// less motion.
TEST(BreakthroughEffectCanvas, ThunderShowsNoFlashBoltOrSparksWithReducedMotion) {
  const EffectProfile thunder{{"special", "thunder"}};
  const EffectProfile plain{{"special", "standard"}};
  for (double t : {1.8, 1.85, 2.0, 2.5, 2.6, 3.0, 3.4}) {
    EXPECT_TRUE(same_picture(draw(thunder, t, "normal", true), draw(plain, t, "normal", true))) << t;
  }
  // Without reduced motion the first strike flashes the screen and the bolt with its forks and sparks shows.
  const auto strike = draw(thunder, 1.8);
  EXPECT_EQ(count_if(strike, Kind::Fill), 1);
  // Subtracting the standard picture removes lines that are not part of the strike. The 17 left
  // over are the bolt, its forks and its sparks.
  EXPECT_EQ(count_if(strike, Kind::Line) - count_if(draw(plain, 1.8), Kind::Line), 3 + 6 + 8);
  // Nothing of it before the strike time, and no bolt from threshold_end + 0.85.
  EXPECT_TRUE(same_picture(draw(thunder, 1.79), draw(plain, 1.79)));
  // 1.79 and 3.36 lie just outside the strike's window, one on each side, so a shifted limit shows
  // up here.
  EXPECT_TRUE(same_picture(draw(thunder, 3.36), draw(plain, 3.36)));
}

TEST(BreakthroughEffectCanvas, TheBoltKeepsItsShapeForOneStep) {
  const EffectProfile thunder{{"special", "thunder"}};
  auto bolt = [&](double t) {
    for (const EffectShape& s : draw(thunder, t))
      if (s.kind == Kind::Line && s.path.size() == 10) return s.path;
    return std::vector<EffectPoint>{};
  };
  const auto a = bolt(1.9), b = bolt(1.96), c = bolt(2.0);
  ASSERT_EQ(a.size(), 10u);
  EXPECT_EQ(a[4].x, b[4].x);
  EXPECT_NE(a[4].x, c[4].x);
  // It enters above the top edge and ends 0.55 R above the centre.
  const double R = BreakthroughEffectCanvas::base_radius(W, H);
  // With R = 158.4 the path starts about 19 above the screen and ends at a height of about 553,
  // short of the centre at 640.
  EXPECT_NEAR(a.front().y, -0.12 * R, 1e-9);
  EXPECT_NEAR(a.back().x, W / 2, 1e-9);
  EXPECT_NEAR(a.back().y, H / 2 - 0.55 * R, 1e-9);
}

// Reduced motion replaces the moving arc by a second plain ring, and low quality drops the arc
// without replacement.
TEST(BreakthroughEffectCanvas, ShockwavesFollowImplodeQualityAndMotion) {
  auto waves = [](const std::vector<EffectShape>& shapes) {
    int rings = 0, arcs = 0;
    for (const EffectShape& s : shapes) {
      // The waves are told apart by their exact stroke widths. A changed width in the canvas has
      // to be changed here too, or the wave is no longer counted.
      if (s.kind == Kind::Ring && (s.width == 3.0 || s.width == 1.5)) ++rings;
      if (s.kind == Kind::Arc && s.width == 1.8) ++arcs;
    }
    return std::pair{rings, arcs};
  };
  const EffectProfile out{{"formation_layers", 0}};
  const EffectProfile in{{"formation_layers", 0}, {"implode", true}};
  EXPECT_EQ(waves(draw(out, 2.7)), (std::pair{1, 1}));
  EXPECT_EQ(waves(draw(out, 2.7, "low")), (std::pair{1, 0}));
  EXPECT_EQ(waves(draw(out, 2.7, "normal", true)), (std::pair{2, 0}));
  EXPECT_EQ(waves(draw(in, 2.7)), (std::pair{1, 1}));
  EXPECT_EQ(waves(draw(in, 2.7, "low")), (std::pair{1, 0}));
  // The implode ring collapses from 1.24 R to 0.16 R over the burst.
  const double R = BreakthroughEffectCanvas::base_radius(W, H);
  // The two times are the ends of the burst. The radius shrinks from about 196 to about 25, the
  // reverse of an ordinary shockwave.
  for (const auto& [t, radius] : {std::pair{2.5, 1.24 * R}, std::pair{2.9, 0.16 * R}}) {
    for (const EffectShape& s : draw(in, t)) {
      // Any ring in the picture is held to this radius, so the implode profile may not draw
      // another ring at these two times.
      if (s.kind == Kind::Ring) {
        EXPECT_NEAR(s.radius, radius, 1e-9) << t;
      }
    }
  }
}

// Compares the total number of shapes with the standard picture at one late moment, so what is
// measured is just the special figure's share. "qi" and "foundation" add no shape of their own at
// that time.
TEST(BreakthroughEffectCanvas, SpecialFiguresAddTheirShapes) {
  struct Case {
    const char* special;
    long extra;
  };
  const std::size_t plain = draw(EffectProfile{{"special", "standard"}}, 3.2).size();
  for (const Case c : {Case{"qi", 0}, Case{"foundation", 0}, Case{"pill_core", 2}, Case{"dual_core", 3},
                       Case{"ascension", 2 + 1 + 8}}) {
    EXPECT_EQ(static_cast<long>(draw(EffectProfile{{"special", c.special}}, 3.2).size()),
              static_cast<long>(plain) + c.extra)
        << c.special;
  }
  // Low quality halves the last group of the ascension figure from 8 to 4, while the other three
  // shapes stay.
  EXPECT_EQ(draw(EffectProfile{{"special", "ascension"}}, 3.2, "low").size(),
            draw(EffectProfile{{"special", "standard"}}, 3.2, "low").size() + 2 + 1 + 4);
}

// A breath-only profile draws one shape for the breath and three for the ripples, and either low
// quality or reduced motion takes one ripple away. At time 0 the shapes exist but are fully
// transparent.
TEST(BreakthroughEffectCanvas, BreathFigureFadesInOverHalfASecond) {
  const EffectProfile breath{{"breath_only", true}, {"ripple", true}, {"breath_cycle", 5.4}, {"ripple_cycle", 4.8},
                             {"ripple_max_scale", 1.75}, {"duration", 60}};
  for (const EffectShape& s : draw(breath, 0.0)) EXPECT_EQ(s.colour.a, 0.0);
  const auto quarter = draw(breath, 0.25);
  const double beta = 0.5 - 0.5 * std::cos(2 * std::numbers::pi * 0.25 / 5.4);
  ASSERT_EQ(quarter.size(), 1u + 3u);
  // Halfway through the fade the presence is 1 - 0.5 * 0.5 * 0.5 = 0.875. The breath has barely
  // begun, with beta about 0.021, so the alpha comes to about 0.0357.
  EXPECT_NEAR(quarter[0].colour.a, (0.04 + 0.04 * beta) * 0.875, 1e-12);
  EXPECT_EQ(draw(breath, 0.25, "low").size(), 1u + 2u);
  EXPECT_EQ(draw(breath, 0.25, "normal", true).size(), 1u + 2u);

  // The ready loop shows it at full presence.
  BreakthroughEffectCanvas canvas = canvas_at(breath, 0.0);
  // The loop has no fade-in of its own. At the same 0.25 the factor 0.875 is gone and the alpha is
  // about 0.0408.
  canvas.set_ready_loop_time(0.25);
  const auto loop = canvas.shapes(W, H);
  ASSERT_EQ(loop.size(), 4u);
  EXPECT_NEAR(loop[0].colour.a, 0.04 + 0.04 * beta, 1e-12);
}

// Before the change both profile colours are replaced by the neutral grey, and by 2.5 they are the
// profile's red and blue. At 2.3 the blend is under way, so at least one shape is no longer grey.
TEST(BreakthroughEffectCanvas, NeutralColoursTurnIntoTheProfilesOwn) {
  const EffectProfile profile{{"neutral_color", "#808080"}, {"primary_color", "#FF0000"},
                              {"secondary_color", "#0000FF"}, {"gather_amount", 3}};
  const Rgba grey = *Rgba::parse("#808080"), red = *Rgba::parse("#FF0000"), blue = *Rgba::parse("#0000FF");
  const Rgba pale = *Rgba::parse(BreakthroughEffectCanvas::PALE);
  auto colours_are = [&](double t, const Rgba& p, const Rgba& q) {
    for (const EffectShape& s : draw(profile, t)) {
      // Alpha is set to 1 first, because the shapes fade at their own pace and only the hue
      // matters here.
      const Rgba rgb = s.colour.with_alpha(1.0);
      // The pale highlight colour does not take part in the change, so it is allowed at each of
      // the three times.
      if (near(rgb, pale)) continue;
      if (!near(rgb, p) && !near(rgb, q)) return false;
    }
    return true;
  };
  EXPECT_TRUE(colours_are(2.15, grey, grey));
  EXPECT_TRUE(colours_are(2.5, red, blue));
  EXPECT_FALSE(colours_are(2.3, grey, grey));
}

// The canvas has two clocks and the setter used last decides which one is drawn. Being active is a
// separate state: configure leaves the loop but keeps the canvas active, and deactivating ends the
// loop for good.
TEST(BreakthroughEffectCanvas, TheReadyLoopIsLeftByTimelineConfigureAndDeactivation) {
  BreakthroughEffectCanvas canvas;
  int redraws = 0;
  canvas.redraw_requested = [&] { ++redraws; };
  canvas.configure(EffectProfile{{"duration", 3.4}}, "normal", false);
  canvas.set_active(true);
  EXPECT_FALSE(canvas.in_ready_loop());
  canvas.set_ready_loop_time(1.0);
  EXPECT_TRUE(canvas.in_ready_loop());
  // The ready loop's halo: one ring of width between 1.2 and 2.2 at 56 points.
  EXPECT_EQ(count_if(canvas.shapes(W, H), Kind::Ring), 1);
  canvas.set_timeline_time(2.0);
  EXPECT_FALSE(canvas.in_ready_loop());
  // Nothing of the loop may linger. After the switch back the picture equals that of a canvas
  // which never entered it.
  EXPECT_TRUE(same_picture(canvas.shapes(W, H), draw(EffectProfile{{"duration", 3.4}}, 2.0)));
  canvas.set_ready_loop_time(0.0);
  canvas.configure(EffectProfile{{"duration", 3.4}}, "low", false);
  EXPECT_FALSE(canvas.in_ready_loop());
  EXPECT_TRUE(canvas.active());
  canvas.set_ready_loop_time(0.0);
  canvas.set_active(false);
  EXPECT_FALSE(canvas.in_ready_loop());
  canvas.set_active(true);
  // Activating again does not resume the loop. It has to be entered anew through its own time
  // setter.
  EXPECT_FALSE(canvas.in_ready_loop());
  // Nine setter calls follow the attaching of the callback: two configures, three activity
  // changes, three loop times and one timeline time. Each asks for one redraw, and reading the
  // shapes or the state asks for none.
  EXPECT_EQ(redraws, 9);
}

// The loop has its own mote counts, and low quality does not simply halve them: 14 becomes 8 and 9
// becomes 6. The two core discs are drawn as well, so normal quality shows 16 discs.
TEST(BreakthroughEffectCanvas, ReadyLoopMotesFollowQualityAndMotion) {
  struct Case {
    const char* quality;
    bool reduced;
    long motes;
  };
  for (const Case c : {Case{"normal", false, 14}, Case{"low", false, 8}, Case{"normal", true, 9}, Case{"low", true, 6}}) {
    BreakthroughEffectCanvas canvas = canvas_at(EffectProfile{{"formation_layers", 0}}, 0.0, c.quality, c.reduced);
    canvas.set_ready_loop_time(2.0);
    EXPECT_EQ(count_if(canvas.shapes(W, H), Kind::Disc), 2 + c.motes) << c.quality << c.reduced;
  }
}

}  // namespace
}  // namespace xianlu
