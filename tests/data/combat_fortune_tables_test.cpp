/*
 * Pins the combat and fortune tables to exact numbers and words, so a moved cut, bound or label
 * fails a named case. Both tables grade a value by its ratio to a reference chosen by realm, and
 * both keep the chances they work out inside fixed bounds. The tests pass literal inputs to free
 * functions and share no fixture or state, so they can run in any order. Many cases come in pairs,
 * one on each side of a cut, and both numbers must move together when the cut does.
 */
#include <gtest/gtest.h>

#include "data/combat_table.h"
#include "data/fortune_table.h"

namespace xianlu {
namespace {

TEST(CombatTable, GradesAtQiRealm) {
  struct Case { std::int64_t power; const char* id; double ratio; };
  // Against the reference of 30, 19 gives 0.633 and is still novice, while 20 gives 0.667 and is
  // trained. In the same way 52 and 53 part elite from apex.
  const Case cases[] = {{13, "novice", 13.0 / 30}, {19, "novice", 19.0 / 30}, {20, "trained", 20.0 / 30},
                        {30, "peer", 1.0},         {52, "elite", 52.0 / 30},   {53, "apex", 53.0 / 30},
                        {-5, "novice", 0.0}};
  for (const auto& c : cases) {
    CombatTable::CombatGrade g = CombatTable::get_combat_grade(c.power, 1);
    EXPECT_EQ(g.id, c.id) << c.power;
    EXPECT_DOUBLE_EQ(g.ratio, c.ratio) << c.power;
    EXPECT_EQ(g.reference, 30);
    // The power comes back as passed: -5 stays -5 although its ratio is floored at 0.
    EXPECT_EQ(g.combat_power, c.power);
  }
  EXPECT_EQ(CombatTable::get_combat_grade_label(53, 1), "绝顶");
  // Strong starts between 40/30 = 1.333 and 41/30 = 1.367, above peer but well short of apex.
  EXPECT_TRUE(CombatTable::is_combat_strong_in_realm(41, 1));
  EXPECT_FALSE(CombatTable::is_combat_strong_in_realm(40, 1));
}

// A realm outside the table reads its nearest end instead of failing: -3 takes the first
// reference, 10, and 8 the last, 6100.
TEST(CombatTable, RealmIndexesClamp) {
  EXPECT_EQ(CombatTable::get_combat_reference(-3), 10);
  EXPECT_EQ(CombatTable::get_combat_reference(8), 6100);
  EXPECT_EQ(CombatTable::get_realm_combat_requirement_range(9), (std::pair<std::int64_t, std::int64_t>{765, 1220}));
  EXPECT_EQ(CombatTable::combat_failure_lifespan_loss(-1), 1);
  EXPECT_EQ(CombatTable::combat_failure_cultivation_loss(3), 35);
  EXPECT_EQ(CombatTable::combat_failure_cultivation_loss(7), 90);
}

TEST(CombatTable, OddsWords) {
  struct Case { double rate; const char* label; const char* band; };
  // The printed band is wider than the step that picks the label, so neighbours overlap: 0.85
  // shows 70-90% and 0.9 shows 80-100%. At 1.0 and above the rate itself is printed, 1.234 as
  // 123%, and a negative rate gets the label with no band.
  const Case cases[] = {
      {1.234, "胜券在握", "胜券在握123%"}, {1.0, "胜券在握", "胜券在握100%"},
      {0.95, "十拿九稳", "十拿九稳80-100%"}, {0.9, "十拿九稳", "十拿九稳80-100%"},
      {0.85, "胸有成竹", "胸有成竹70-90%"}, {0.6, "胜负可期", "胜负可期50-80%"},
      {0.45, "小有把握", "小有把握30-60%"}, {0.2, "艰险难料", "艰险难料10-40%"},
      {0.15, "凶多吉少", "凶多吉少5-20%"},  {0.05, "九死一生", "九死一生5-10%"},
      {0.0, "九死一生", "九死一生5-10%"},   {-0.1, "九死一生", "九死一生"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CombatTable::odds_label(c.rate), c.label) << c.rate;
    EXPECT_EQ(CombatTable::odds_band_label(c.rate), c.band) << c.rate;
    EXPECT_EQ(CombatTable::combat_rate_hint(c.rate), c.label) << c.rate;
  }
}

TEST(CombatTable, CheckRate) {
  EXPECT_NEAR(CombatTable::combat_check_rate(50, 100), 0.35, 1e-12);
  EXPECT_NEAR(CombatTable::combat_check_rate(100, 100), 0.52, 1e-12);
  EXPECT_DOUBLE_EQ(CombatTable::combat_check_rate(300, 100), 0.92);
  EXPECT_DOUBLE_EQ(CombatTable::combat_check_rate(0, 100), 0.18);
  EXPECT_DOUBLE_EQ(CombatTable::combat_check_rate(-500, 100), 0.08);
  EXPECT_DOUBLE_EQ(CombatTable::combat_check_rate(10, 0), 0.92);
}

TEST(CombatTable, EffectiveThresholdGrowsWithTheCharacterRealm) {
  using CombatTable::effective_combat_check_threshold;
  // Only a character realm above the requirement's own raises the threshold: 30 becomes 225 from
  // realm 0 to 2, but stays 30 when the two realms are swapped.
  EXPECT_EQ(effective_combat_check_threshold(30, 0, 2), 225);
  EXPECT_EQ(effective_combat_check_threshold(30, 2, 0), 30);
  // Zero and negative thresholds come back untouched, not lifted to the low end of the range.
  EXPECT_EQ(effective_combat_check_threshold(0, 0, 5), 0);
  EXPECT_EQ(effective_combat_check_threshold(-4, 0, 5), -4);
  EXPECT_EQ(effective_combat_check_threshold(5, 0, 1), 50);       // below the range: its low end
  EXPECT_EQ(effective_combat_check_threshold(9000, 0, 1), 9000);  // never shrinks
  EXPECT_EQ(effective_combat_check_threshold(55, -2, 9), 1220);   // realms clamp
}

TEST(CombatTable, DeathRate) {
  const Json golden_core{{"realm", 3}, {"talent_rank", "white"}, {"origin_id", "hanmen"}};
  EXPECT_NEAR(CombatTable::combat_death_rate(golden_core), 0.1449, 1e-12);
  EXPECT_EQ(CombatTable::combat_death_rate_percent(golden_core), 14);

  const Json tag_only{{"realm", 0}, {"talent_rank", "pink"}, {"origin_tag", " 宗门天骄 "}};
  EXPECT_NEAR(CombatTable::combat_death_rate(tag_only, 0.5), 0.246, 1e-12);

  // An origin id outside the table falls through to the tag.
  const Json odd_id{{"realm", 4}, {"origin_id", "wanderer"}, {"origin_tag", "王族遗孤"}};
  EXPECT_NEAR(CombatTable::combat_death_rate(odd_id), 0.14 * 1.1, 1e-12);

  // With no rate passed, these two give exactly 0, which is under the 0.04 that a passed 0.01 is
  // raised to below. The upper bound shows in 0.9 coming back as 0.32.
  EXPECT_DOUBLE_EQ(CombatTable::combat_death_rate(Json{{"realm", 1}}), 0.0);
  EXPECT_DOUBLE_EQ(CombatTable::combat_death_rate(Json::object()), 0.0);
  EXPECT_DOUBLE_EQ(CombatTable::combat_death_rate(Json{{"realm", 9}}, 0.01), 0.04);
  EXPECT_DOUBLE_EQ(CombatTable::combat_death_rate(Json{{"talent_rank", "white"}}, 0.9), 0.32);
  EXPECT_DOUBLE_EQ(CombatTable::combat_death_rate(Json{{"realm", 12}, {"talent_rank", "gold"}}), 0.16);
}

TEST(FortuneTable, GradesAtMortalRealm) {
  struct Case { std::int64_t fortune; const char* id; };
  // The reference here is 20, so present starts by 12/20 = 0.6 and heaven by 38/20 = 1.9.
  const Case cases[] = {{11, "thin"}, {12, "present"}, {19, "deep"}, {27, "fated"}, {38, "heaven"}, {-3, "thin"}};
  for (const auto& c : cases) {
    FortuneTable::FortuneGrade g = FortuneTable::get_fortune_grade(c.fortune, 0);
    EXPECT_EQ(g.id, c.id) << c.fortune;
    EXPECT_EQ(g.fortune, c.fortune);
    EXPECT_EQ(g.reference, 20);
  }
  EXPECT_DOUBLE_EQ(FortuneTable::get_fortune_ratio(-3, 0), 0.0);
  EXPECT_EQ(FortuneTable::get_fortune_reference(99), 196);
}

TEST(FortuneTable, FormatGrade) {
  // The same 30 would pass the fated mark of 27 at realm 0; a higher realm asks for more.
  EXPECT_EQ(FortuneTable::format_fortune_grade(30, 1, true), "30 · 缘薄");
  EXPECT_EQ(FortuneTable::format_fortune_grade(30, 1), "缘薄");
  EXPECT_EQ(FortuneTable::format_fortune_grade(400, 5), "天命所钟");
}

TEST(FortuneTable, AdjustedProbability) {
  using FortuneTable::fortune_adjusted_probability;
  EXPECT_NEAR(fortune_adjusted_probability(0.5, "standard", 5, 0), 0.46, 1e-12);
  EXPECT_NEAR(fortune_adjusted_probability(0.5, "  major ", 40, 0), 0.63, 1e-12);
  // An unknown profile adds no fortune effect, whatever the fortune, and only limits the chance to
  // 0..1.
  EXPECT_DOUBLE_EQ(fortune_adjusted_probability(1.2, "lucky", 999, 0), 1.0);
  EXPECT_DOUBLE_EQ(fortune_adjusted_probability(0.95, "minor", 0, 0), 0.92);
  // A valid profile bounds the chance even when the grade adds nothing.
  EXPECT_DOUBLE_EQ(fortune_adjusted_probability(1.0, "standard", 12, 0), 0.9);
  EXPECT_DOUBLE_EQ(fortune_adjusted_probability(0.0, "major", 12, 0), 0.06);

  FortuneTable::FortuneAdjustContext ctx = FortuneTable::fortune_adjust_context(1.0, " minor ", 12, 0);
  EXPECT_EQ(ctx.profile, "minor");
  EXPECT_EQ(ctx.grade.id, "present");
  EXPECT_DOUBLE_EQ(ctx.base_probability, 1.0);
  EXPECT_DOUBLE_EQ(ctx.probability, 0.92);
  // The delta includes the effect of the bound, so it can be negative for a grade that adds
  // nothing: 0.92 - 1.0 = -0.08.
  EXPECT_NEAR(ctx.delta, -0.08, 1e-12);

  FortuneTable::FortuneAdjustContext none = FortuneTable::fortune_adjust_context(-0.5, "odd", 0, 0);
  EXPECT_DOUBLE_EQ(none.probability, 0.0);
  // The delta counts from the limited base: -0.5 is first raised to 0, so nothing has changed.
  EXPECT_DOUBLE_EQ(none.delta, 0.0);
}

// This check does not trim, unlike the adjusting functions, which accept "  major " and " minor "
// with their spaces.
TEST(FortuneTable, ProfileNamesAreExact) {
  EXPECT_TRUE(FortuneTable::is_valid_fortune_adjust_profile("minor"));
  EXPECT_TRUE(FortuneTable::is_valid_fortune_adjust_profile("major"));
  EXPECT_FALSE(FortuneTable::is_valid_fortune_adjust_profile(" major"));
  EXPECT_FALSE(FortuneTable::is_valid_fortune_adjust_profile("Standard"));
}

}  // namespace
}  // namespace xianlu
