// The faction ambience: looks by faction, the same faction left alone, the
// emitters fitted to the layer, and the loose-immortal arcs and bolts.

#include <gtest/gtest.h>

#include "ui_rules/past_lives/faction_fx_rules.h"

namespace xianlu {
namespace {

namespace F = FactionFxRules;

// The rows run in order on one state, so each faction must differ from the row before it, or
// apply_faction returns false. The empty faction is a real look of its own: applying it first
// still counts as a change, although nothing was set before.
TEST(FactionFx, LooksFollowTheFactionAndAnUnknownOneHides) {
  Rng rng(1);
  F::FxState fx;
  EXPECT_FALSE(fx.visible()) << "hidden until the first apply";
  struct Case {
    const char* faction;
    F::Look look;
    std::size_t emitters;
  };
  const Case cases[] = {{"", F::Look::neutral, 1},     {"飞升", F::Look::ascend, 7}, {"堕魔", F::Look::ember, 2},
                        {"散仙", F::Look::sanxian, 1}, {"归墟", F::Look::hidden, 0}, {"", F::Look::neutral, 1}};
  for (const Case& c : cases) {
    EXPECT_TRUE(fx.apply_faction(c.faction, rng)) << c.faction;
    EXPECT_EQ(fx.look(), c.look) << c.faction;
    EXPECT_EQ(fx.visible(), c.look != F::Look::hidden) << c.faction;
    EXPECT_EQ(fx.emitters().size(), c.emitters) << c.faction;
  }
  EXPECT_EQ(fx.emitters()[0].particles.size(), 12u) << "the neutral dust";
  EXPECT_FALSE(fx.apply_faction("", rng)) << "the same faction leaves the look running";
}

// fit_rect places an emitter over the lowest part of the layer, as a share of its height. With
// 0.34 on a height of 1000 the band runs from 660 to 1000, so its centre is 830 and its half
// height 170. The half width is 0.55 of the layer's width, a little past both edges.
TEST(FactionFx, EmittersFitTheLayerEveryFrame) {
  const F::Rect dust = F::fit_rect(720, 1280, 1.0);
  EXPECT_DOUBLE_EQ(dust.half_w, 396);
  EXPECT_DOUBLE_EQ(dust.cy, 640);
  const F::Rect embers = F::fit_rect(1000, 1000, 0.34);
  EXPECT_DOUBLE_EQ(embers.cy, 1000 * (1 - 0.17));
  EXPECT_DOUBLE_EQ(embers.half_h, 170);
  // An unsized layer still gets a half width of 1, so the rectangle never collapses to nothing.
  EXPECT_DOUBLE_EQ(F::fit_rect(0, 0, 1).half_w, 1);

  Rng rng(2);
  F::FxState fx;
  fx.apply_faction("堕魔", rng);
  // The step passes the layer size in, and the emitters are fitted to it again, so a resized layer
  // needs no new apply.
  fx.step(0.016, 1000, 1000, rng);
  EXPECT_DOUBLE_EQ(fx.emitters()[1].rect.half_h, 170);
  EXPECT_EQ(fx.emitters()[0].particles.size(), 42u);
  // Keys are blended linearly. At 0.4 the sample lies 45% of the way between two keys, which takes
  // green from 0.72 towards 0.12 and gives 0.45.
  const F::Key mid = F::sample_keys(fx.emitters()[0].params.keys, 0.4);
  EXPECT_DOUBLE_EQ(mid.alpha, 0.55);
  EXPECT_NEAR(mid.color.g, 0.72 + (0.12 - 0.72) * 0.45, 1e-9);
}

// The pool has ten arc slots. Nine are filled by hand, then the timer is set to run out within the
// next step, so that the step itself has to fire the tenth.
TEST(FactionFx, WithNineSlotsBusyOneArcFires) {
  Rng rng(3);
  F::FxState fx;
  fx.apply_faction("散仙", rng);
  EXPECT_DOUBLE_EQ(fx.arc_timer(), 0.6);
  EXPECT_GE(fx.bolt_timer(), 2);
  EXPECT_LE(fx.bolt_timer(), 4);
  for (int i = 0; i < 9; ++i) ASSERT_TRUE(fx.spawn_arc(720, 1280, rng));
  // Arcs outlive one short step, so the nine stay busy.
  fx.set_arc_timer(0.001);
  fx.step(0.002, 720, 1280, rng);
  EXPECT_EQ(fx.busy_slots(), 10);
  EXPECT_FALSE(fx.spawn_arc(720, 1280, rng)) << "a full pool makes nothing";
  // The timer has been drawn again by now. The limits are the shortest and longest gaps that
  // arc_gap can give.
  EXPECT_GE(fx.arc_timer(), 0.3);
  EXPECT_LE(fx.arc_timer(), 4.5);
}

// Arc widths are scaled from 720 and not from the layer, so on a 2000 wide layer they stay between
// about 71 and 174.
TEST(FactionFx, ArcsFreeTheirSlotAndKeepTheir720Size) {
  Rng rng(4);
  F::FxState fx;
  fx.apply_faction("散仙", rng);
  fx.spawn_arc(2000, 1000, rng);
  const F::Arc arc = fx.arcs().front();
  EXPECT_LE(arc.width, 1.1 * 720 * 0.22 + 1e-9);
  EXPECT_GE(arc.width, 0.45 * 720 * 0.22 - 1e-9);
  // Working on a copy lets the test set the elapsed time without touching the running effect. A
  // quarter of the way through its life the arc is at its peak.
  F::Arc probe = arc;
  probe.elapsed = 0.25 * arc.life;
  EXPECT_NEAR(probe.opacity(), arc.peak, 1e-9);
  // A long timer keeps a new arc from starting during the step, which would fill a slot again and
  // hide the one being freed.
  fx.set_arc_timer(100);
  fx.step(arc.duration() + 0.001, 2000, 1000, rng);
  EXPECT_EQ(fx.busy_slots(), 0);

  fx.play_bolt(2000, 1000, rng);
  EXPECT_GE(fx.bolts().front().width, 0.22 * 2000) << "minor bolts grow with the width";
}

// Arcs belong to the 散仙 look alone, so after the change even a direct spawn is refused.
TEST(FactionFx, LeavingTheLooseImmortalLookDropsArcsAndTimers) {
  Rng rng(5);
  F::FxState fx;
  fx.apply_faction("散仙", rng);
  fx.spawn_arc(720, 1280, rng);
  fx.play_bolt(720, 1280, rng);
  fx.apply_faction("", rng);
  EXPECT_TRUE(fx.arcs().empty());
  EXPECT_TRUE(fx.bolts().empty());
  EXPECT_FALSE(fx.spawn_arc(720, 1280, rng));
  // The hundred steps add up to 10, more than the longest arc gap of 4.5, so a timer left running
  // would have fired by now.
  for (int i = 0; i < 100; ++i) fx.step(0.1, 720, 1280, rng);
  EXPECT_TRUE(fx.arcs().empty());
}

// The roll picks one of three ranges and the generator then picks a gap inside it. A low roll
// gives short gaps and a high one long gaps.
TEST(FactionFx, ArcGapsByRoll) {
  Rng rng(6);
  struct Case {
    double roll, lo, hi;
  };
  for (const Case& c : {Case{0.1, 0.3, 0.9}, Case{0.7, 0.9, 2.2}, Case{0.95, 2.0, 4.5}}) {
    const double gap = F::arc_gap(c.roll, rng);
    EXPECT_GE(gap, c.lo);
    EXPECT_LE(gap, c.hi);
  }
}

}  // namespace
}  // namespace xianlu
