// The star field: which lives are stars and how they look, the scattered
// layout that keeps discs and labels apart, the grid when nothing fits, the
// placement on real screens and the drift.

#include <gtest/gtest.h>

#include <cmath>

#include "ui_rules/past_lives/star_field_layout.h"

namespace xianlu {
namespace {

namespace S = StarField;

// Builds a life with just the fields the star rules are tested on. There is no title, so labels
// must come from the realm or the ending type.
Json life(std::int64_t realm, const std::string& type, std::int64_t score, std::int64_t at) {
  return Json{{"completed_at_unix", at},
              {"character", {{"name", "沈微"}, {"realm", realm}}},
              {"ending", {{"type", type}, {"score", score}}}};
}

// Choosing and ordering are separate steps. The six lives scoring 95 to 100 are certain of a
// place, and the two with 20 compete for the seventh, which goes to the one completed later. The
// chosen seven are then sorted by realm, highest first.
TEST(StarFieldLives, BestSevenInRealmOrderTheNewerWinningATie) {
  Json archive = Json::array();
  for (int i = 0; i < 6; ++i) archive.push_back(life(i % 3, "x", 100 - i, i));
  archive.push_back(life(1, "older", 20, 1));
  archive.push_back(life(1, "newer", 20, 9));
  const Json stars = S::star_lives(archive);
  ASSERT_EQ(stars.size(), 7u);
  bool has_newer = false, has_older = false;
  for (const Json& s : stars) {
    has_newer = has_newer || s["ending"]["type"] == "newer";
    has_older = has_older || s["ending"]["type"] == "older";
  }
  EXPECT_TRUE(has_newer);
  EXPECT_FALSE(has_older);
  // Comparing neighbours is enough to prove the whole list descends, and equal realms are allowed.
  for (std::size_t i = 1; i < stars.size(); ++i)
    EXPECT_GE(stars[i - 1]["character"]["realm"].get<int>(), stars[i]["character"]["realm"].get<int>());
}

// The ending's name and the pink colour need both a fitting type and the top realm. The same
// "sanxian_hermit" at realm 4 keeps the realm's own colour and name.
TEST(StarFieldLook, TitledTopRealmLivesArePinkAndNamedByTheirEnding) {
  struct Case {
    std::int64_t realm;
    const char* type;
    bool titled;
    const char* color;
    const char* label;
  };
  const Case cases[] = {
      {5, "sanxian_hermit", true, "#f5a0c0", "散仙"},
      {4, "sanxian_hermit", false, "#e67e22", "元婴"},
      {0, "mortal_old_age", false, "#b0b0b0", "凡人"},
      {12, "mortal_old_age", false, "#d86a5f", "化神"},  // outside the ladder: its nearest end
  };
  for (const Case& c : cases) {
    const S::Look look = S::look(life(c.realm, c.type, 1, 1));
    EXPECT_EQ(look.titled, c.titled) << c.realm << c.type;
    EXPECT_EQ(look.color, c.color) << c.realm << c.type;
    EXPECT_EQ(look.realm_label, c.label) << c.realm << c.type;
  }
  EXPECT_EQ(S::look(life(4, "x", 1, 1)).particles, 12);
  // Halfway from 0 to 255 is 127.5, which rounds up to 128, or 80 in hexadecimal.
  EXPECT_EQ(S::lighten("#000000", 0.5), "#808080");
}

// With one or two stars the score is a constant 0.5 wherever they stand, so no candidate is
// preferred for its spacing.
TEST(StarFieldLayout, OneOrTwoStarsScoreAlikeAndStandInTheTopLayer) {
  EXPECT_DOUBLE_EQ(S::layout_score({{100, 600}}), 0.5);
  EXPECT_DOUBLE_EQ(S::layout_score({{100, 600}, {400, 900}}), 0.5);
  Rng rng(11);
  for (int n = 1; n <= 2; ++n) {
    const std::vector<int> layers = S::deal_layers(static_cast<std::size_t>(n), rng);
    for (int k : layers) EXPECT_EQ(k, 0);
    const S::Layout layout = S::make_layout(std::vector<int>(static_cast<std::size_t>(n), 5), rng);
    ASSERT_EQ(layout.norm.size(), static_cast<std::size_t>(n));
    // The layout is stored as fractions of the band. The reference band is 525 high and has three
    // layers, so the top one ends at 175.
    for (const S::Point& p : layout.norm) EXPECT_LE(p.y * 525, 175 + 1e-9) << "in the top third of the band";
  }
  // Five stars never reach the bottom layer.
  for (int k : S::deal_layers(5, rng)) EXPECT_LT(k, 2);
}

// Checks raw candidates in reference coordinates, before they are turned into fractions. The
// limits 106 and 614 keep the same distance from both sides of a 720 wide screen.
TEST(StarFieldLayout, PlacedStarsNeverOverlapAndStayInTheBand) {
  Rng rng(5);
  const std::vector<int> realms = {5, 5, 4, 3, 2, 1, 0};
  for (int round = 0; round < 20; ++round) {
    const std::vector<int> layers = S::deal_layers(realms.size(), rng);
    const std::vector<S::Point> c = S::candidate(realms, layers, rng);
    // An empty candidate means this attempt found no room for all the stars. That is a normal
    // outcome, so the round is skipped.
    if (c.empty()) continue;
    for (std::size_t i = 0; i < c.size(); ++i) {
      EXPECT_GE(c[i].x, 106);
      EXPECT_LE(c[i].x, 614);
      EXPECT_GE(c[i].y, S::REF_BAND_TOP + S::geometry(realms[i]).half_h() - 1e-9);
      // Each pair is tested once, with a margin of 0, so touching shapes are still allowed.
      for (std::size_t j = 0; j < i; ++j) EXPECT_FALSE(S::conflicts(c[i], realms[i], c[j], realms[j], 0));
    }
  }
}

// Each star is a centre plus its realm, since the realm decides its size. The last argument is a
// margin around the labels.
TEST(StarFieldLayout, ConflictsCoverDiscsLabelsAndDiscsInLabels) {
  // Same spot; far apart; side by side with touching label edges (no conflict).
  EXPECT_TRUE(S::conflicts({300, 700}, 0, {300, 700}, 0, 0));
  EXPECT_FALSE(S::conflicts({150, 600}, 0, {550, 900}, 0, 0));
  // The centres are 140 apart and the label edges just meet. Touching is no conflict, but the
  // margin of 12 in the next check turns the same pair into one.
  EXPECT_FALSE(S::conflicts({200, 700}, 0, {340, 700}, 0, 0));
  EXPECT_TRUE(S::conflicts({200, 700}, 0, {340, 700}, 0, 12)) << "the margin grows the labels";
  // A disc just below another star's label reaches into it.
  EXPECT_TRUE(S::conflicts({300, 700}, 0, {300, 700 + 150 - 20}, 0, 0));
}

// The fallback is for stars that could not be scattered, so it must always return a position for
// each of them.
TEST(StarFieldLayout, TheGridFallbackHasOneRowUpToFourStars) {
  Rng rng(2);
  const std::vector<S::Point> four = S::grid_fallback({5, 4, 3, 2}, rng);
  // One row: the jitter is half of what the cell exceeds the footprint (190 + 36 high) by.
  for (const S::Point& p : four) EXPECT_NEAR(p.y, S::REF_BAND_TOP + 525.0 / 2, (525.0 - 226) / 2);
  const std::vector<S::Point> seven = S::grid_fallback({5, 5, 4, 4, 3, 3, 2}, rng);
  int top = 0;
  // Counts the stars above the middle of the band. With two rows a cell is 262.5 high and still
  // taller than a star's footprint, so the jitter cannot carry a star into the other row.
  for (const S::Point& p : seven) top += p.y < S::REF_BAND_TOP + 525.0 / 2 ? 1 : 0;
  EXPECT_EQ(top, 4) << "the first row takes as many as there are columns";
}

// The result is the corner of the star's box, 105 to the left of its centre, so the checks add 105
// back. The fraction 0.99 of 1280 would put the centre at 1267, but the side margin holds it at
// 1174.
TEST(StarFieldPlacement, FractionsScaleAndSidesKeepTheirMargin) {
  const S::Point wide = S::resting_position({0.99, 0.5}, 5, 1280, 300, 700);
  EXPECT_DOUBLE_EQ(wide.x + 105, 1280 - 24 - 82);
  const S::Point left = S::resting_position({0.0, 0.0}, 0, 720, 508, 1033);
  EXPECT_DOUBLE_EQ(left.x + 105, 106);
  EXPECT_DOUBLE_EQ(left.y, 508 + 84 - 75 - 6) << "centre clamped to the band, glow top on the box top";
  // Away from the edges nothing is clamped: half of 720 is 360, and the box starts at 255.
  const S::Point mid = S::resting_position({0.5, 0.5}, 3, 720, 508, 1033);
  EXPECT_DOUBLE_EQ(mid.x, 360 - 105);
}

// The speeds correspond to periods between 7 and 13. Sampling up to 30 therefore covers at least
// two full turns of even the slowest horizontal drift.
TEST(StarFieldDrift, DriftStaysWithinItsAmplitudes) {
  Rng rng(4);
  const S::Drift d = S::random_drift(rng);
  EXPECT_GE(d.speed_x, 2 * M_PI / 13);
  EXPECT_LE(d.speed_x, 2 * M_PI / 7);
  for (double t = 0; t < 30; t += 0.7) {
    const S::DriftFrame f = S::drift_at(d, t);
    EXPECT_LE(std::abs(f.dx), 12);
    EXPECT_LE(std::abs(f.dy), 9);
    // The glow pulses around fixed middles, its scale between 0.93 and 1.07 and its opacity
    // between 0.8 and 1, so it never fades out.
    EXPECT_NEAR(f.glow_scale, 1, 0.07 + 1e-9);
    EXPECT_NEAR(f.glow_opacity, 0.9, 0.1 + 1e-9);
  }
}

}  // namespace
}  // namespace xianlu
