/*
 * Checks the getters that turn age, fortune, realm, rank and tags into life stages, probabilities
 * and divisors. The earlier tests install a numeric contract through ScopedContract and then call
 * getters, which take the contract's entry first and drop to a built-in value where that entry is
 * missing or of the wrong type. The contract is state shared by the whole model, so a test that
 * needs several closes one in its own block before opening the next. The last four tests install
 * none and compare against fixed tables.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "support/test_env.h"
#include "numeric/contract_fixture.h"
#include "numeric/numeric_model.h"

namespace xianlu {
namespace {

using namespace NumericModel;
using test::ScopedContract;

// Both ends of a band belong to it: 16 to 25 is youth, 26 to 40 mid, 41 to 100 old. The cases sit
// on the edges, with 15 and 101 just outside the ladder.
TEST(NumericModelFate, StagesByAge) {
  ScopedContract contract(std::nullopt);
  struct Case { std::int64_t age; const char* stage; };
  const Case cases[] = {{15, ""}, {16, "youth"}, {25, "youth"}, {26, "mid"}, {40, "mid"},
                        {41, "old"}, {100, "old"}, {101, ""}};
  for (const auto& c : cases) EXPECT_EQ(get_fate_stage_for_age(c.age), c.stage) << c.age;
  EXPECT_EQ(get_fate_stage_label("mid"), "中年");
  // An id that is not a fate stage comes back unchanged as its own label, so callers can pass
  // realm stages too.
  EXPECT_EQ(get_fate_stage_label("qi"), "qi");
  EXPECT_EQ(get_fate_youth_max_age(), 25);
  Json stages = get_fate_stages();
  stages[0]["label"] = "changed";  // a copy, not the table
  EXPECT_EQ(get_fate_stage_label("youth"), "少年");
}

// Contract rows overlay the built-in stages by position, field by field. Row 0 keeps its id and
// lower bound and becomes 16 to 30; row 1 loses its lower bound and becomes 0 to 40; row 2 is
// renamed and runs from 41 upwards.
TEST(NumericModelFate, ContractStagesAndMissingAges) {
  ScopedContract contract(R"({"fate_stages": [{"max_age": 30}, {"min_age": null, "label": null},
                                              {"id": "late", "max_age": "x"}]})");
  EXPECT_EQ(get_fate_youth_max_age(), 30);
  // Age 28 fits both youth (16 to 30) and mid (0 to 40), so the earlier row decides.
  EXPECT_EQ(get_fate_stage_for_age(28), "youth");
  EXPECT_EQ(get_fate_stage_for_age(5), "mid");   // min_age unusable: 0
  EXPECT_EQ(get_fate_stage_for_age(50), "late");  // max_age unusable: 999
  EXPECT_EQ(get_fate_stage_for_age(500), "late");
  // The null label replaced the built-in one, which leaves the id as the answer.
  EXPECT_EQ(get_fate_stage_label("mid"), "mid");
  EXPECT_EQ(get_fate_stage_label("old"), "old");  // no stage has that id any more
}

// The curve is 0.2 + 0.7 * fortune / reference + extra, held between 0.2 and the realm's cap.
// Fortune 10 at realm 0 has reference 35 and gives 0.2 + 0.2 = 0.4; fortune 30 at realm 2 has
// reference 60 and gives 0.55. Fortune 100 there would reach about 1.37 and stops at 0.92. Realms
// beyond the ladder, such as 9 and -3, still get an answer.
TEST(NumericModelFate, FortuneProbabilityCurve) {
  ScopedContract contract(std::nullopt);
  struct Case { std::int64_t fortune, realm; double extra, expected; };
  const Case cases[] = {
      {10, 0, 0.0, 0.4},  {-5, 0, 0.0, 0.2},   {35, 0, 0.24, 0.9}, {35, 1, 0.0, 0.9},
      {100, 2, 0.0, 0.92}, {30, 2, 0.0, 0.55}, {0, 5, 0.0, 0.2},  {1000, 9, 0.0, 0.97},
      {0, -3, -0.5, 0.2},
  };
  for (const auto& c : cases)
    EXPECT_NEAR(get_fortune_probability(c.fortune, c.realm, c.extra), c.expected, 1e-12)
        << c.fortune << " at " << c.realm;
  // The second argument is added to the curve: 0.4 + 0.16.
  EXPECT_NEAR(get_fate_roll_probability(10, 0.16), 0.56, 1e-12);
}

TEST(NumericModelFate, ReferenceAndCapBounds) {
  ScopedContract contract(R"({"fortune_fate_probability": {"ref_by_realm": [0.5, 70, "x"],
                                                           "cap_by_realm": [0.3, 1.4],
                                                           "min": 0.95}})");
  // A reference is raised to at least 1, which keeps the division by it from blowing up; the
  // contract's 0.5 therefore reads as 1.0.
  EXPECT_DOUBLE_EQ(get_fortune_judge_ref(0), 1.0);
  EXPECT_DOUBLE_EQ(get_fortune_judge_ref(1), 70.0);
  EXPECT_DOUBLE_EQ(get_fortune_judge_ref(2), 60.0);  // no number there: the built-in entry
  EXPECT_DOUBLE_EQ(get_fortune_judge_ref(5), 210.0);  // clamped onto "x": realm 5's own
  EXPECT_DOUBLE_EQ(get_fortune_judge_cap(0), 0.5);
  // Realm 4 lies past the two-entry list and takes the last entry, 1.4, which is then cut to 1.0.
  // On the other side, the 0.3 of realm 0 was lifted to 0.5.
  EXPECT_DOUBLE_EQ(get_fortune_judge_cap(4), 1.0);
  // The lower bound is tested first, so a min above the cap wins.
  EXPECT_DOUBLE_EQ(get_fortune_probability(0, 0), 0.95);
}

// Each miss adds 0.08 until the bonus stops at 0.24, so five misses give 0.24 and not 0.4. Zero or
// negative counts give nothing.
TEST(NumericModelFate, FatePity) {
  {
    ScopedContract contract(std::nullopt);
    EXPECT_DOUBLE_EQ(get_fate_pity_bonus(0), 0.0);
    EXPECT_DOUBLE_EQ(get_fate_pity_bonus(-2), 0.0);
    EXPECT_DOUBLE_EQ(get_fate_pity_bonus(1), 0.08);
    EXPECT_DOUBLE_EQ(get_fate_pity_bonus(2), 0.16);
    EXPECT_DOUBLE_EQ(get_fate_pity_bonus(5), 0.24);
    EXPECT_EQ(get_fate_miss_compensation("a1"), 0);
  }
  // This contract sets just the step, so the built-in ceiling still holds: three misses at 0.1
  // would be 0.3 but stay at 0.24. Compensation is cut to a whole number, 3.8 to 3.
  ScopedContract contract(R"({"fate_chain": {"pity": {"step": 0.1},
                                             "miss_fortune_compensation": {"a1": 3.8, "a2": "x"}}})");
  EXPECT_DOUBLE_EQ(get_fate_pity_bonus(2), 0.2);
  EXPECT_DOUBLE_EQ(get_fate_pity_bonus(3), 0.24);
  EXPECT_EQ(get_fate_miss_compensation("a1"), 3);
  EXPECT_EQ(get_fate_miss_compensation("a2"), 0);
  EXPECT_EQ(get_fate_miss_compensation("a3"), 0);
}

// Without a contract the fortune divisor is the realm's reference divided by 35, for example 210 /
// 35 = 6 for the last realm. Stages outside the ladder, such as tribulation, get the same divisors
// as qi.
TEST(NumericModelFate, CheckDivisors) {
  {
    ScopedContract contract(std::nullopt);
    struct Case { const char* stage; double fortune, cultivation; };
    const Case cases[] = {
        {"mid", 1.0, 160},          {"mortal", 1.0, 160},          {"qi", 1.0, 300},
        {"foundation", 60.0 / 35, 1000}, {"golden_core", 100.0 / 35, 1500},
        {"nascent_soul", 150.0 / 35, 2000}, {"spirit_transformation", 6.0, 2500},
        {"tribulation", 1.0, 300},  {"", 1.0, 300},
    };
    for (const auto& c : cases) {
      EXPECT_NEAR(get_fortune_check_divisor(c.stage), c.fortune, 1e-12) << c.stage;
      EXPECT_DOUBLE_EQ(get_cultivation_check_divisor(c.stage), c.cultivation) << c.stage;
    }
  }
  {
    ScopedContract contract(R"({"fortune_fate_probability": {"fortune_check_divisor_by_realm": [1, 1.5, 0]},
                                "magnitude": {"cultivation_check_divisor": {"qi": 0, "old": 90}}})");
    // The stage's realm, 5, runs past the list and takes its last entry, 0. The floor of 0.0001
    // keeps a caller from dividing by zero; the cultivation divisor has its own floor of 1.
    EXPECT_DOUBLE_EQ(get_fortune_check_divisor("spirit_transformation"), 0.0001);
    EXPECT_DOUBLE_EQ(get_fortune_check_divisor("qi"), 1.5);
    EXPECT_DOUBLE_EQ(get_cultivation_check_divisor("qi"), 1.0);
    // Cultivation divisors are looked up by stage name and not by realm: old takes 90 while mid,
    // which shares realm 0 with it, keeps 160.
    EXPECT_DOUBLE_EQ(get_cultivation_check_divisor("old"), 90.0);
    EXPECT_DOUBLE_EQ(get_cultivation_check_divisor("mid"), 160.0);
  }
  {
    ScopedContract contract(R"({"fortune_fate_probability": {"fortune_check_divisor_by_realm": [1, 1.5]}})");
    EXPECT_DOUBLE_EQ(get_fortune_check_divisor("spirit_transformation"), 1.5);
  }
  ScopedContract contract(R"({"fortune_fate_probability": {"fortune_check_divisor_by_realm": []}})");
  // An empty list counts as no list, so the ratio of references applies again.
  EXPECT_NEAR(get_fortune_check_divisor("golden_core"), 100.0 / 35, 1e-12);
}

TEST(NumericModelFate, MortalRoadGetters) {
  {
    ScopedContract contract(std::nullopt);
    EXPECT_EQ(get_fate_min_mortal_events(), 3);
    EXPECT_EQ(get_fate_lucky_min_fortune(), 25);
    EXPECT_EQ(get_late_life_stage_age(), 55);
    EXPECT_EQ(get_late_life_transition_spacing(), 5);
    EXPECT_EQ(get_mortal_growth_milestones(), Json::array({18.0, 35.0, 52.0}));
  }
  {
    ScopedContract contract(R"({"fate_min_mortal_events": "4", "mortal_growth_milestones": []})");
    // A number written as a string is not converted, so "4" leaves the built-in 3, whereas 4.9
    // further down is truncated to 4.
    EXPECT_EQ(get_fate_min_mortal_events(), 3);
    EXPECT_EQ(get_mortal_growth_milestones(), Json::array({18.0, 35.0, 52.0}));
  }
  ScopedContract contract(R"({"fate_min_mortal_events": 4.9, "mortal_growth_milestones": [20, "x"]})");
  EXPECT_EQ(get_fate_min_mortal_events(), 4);
  EXPECT_EQ(get_mortal_growth_milestones(), Json::array({20, "x"}));  // unconverted
}

// Starts at 0.13, adds 0.02 per point of fortune and then the pity: 0.13 + 0.1 + 0.16 = 0.39. The
// low side is bounded, since fortune -5 gives 0.11 where a straight line would give 0.03.
TEST(NumericModelFate, LateLifeDaoProbability) {
  struct Case { std::int64_t fortune; double pity, expected; };
  const Case cases[] = {{0, 0.0, 0.13}, {10, 0.0, 0.33}, {31, 0.0, 0.75}, {-5, 0.0, 0.11}, {5, 0.16, 0.39}};
  for (const auto& c : cases)
    EXPECT_NEAR(get_late_life_dao_probability(c.fortune, c.pity), c.expected, 1e-12) << c.fortune;
}

// Fortune and rank together move the yield between 1 and 2, and even fortune 100 or -100 does not
// leave that range. White needs fortune 13 to reach 2, while green has it at 0.
TEST(NumericModelFate, MortalPassiveCultivation) {
  struct Case { std::int64_t fortune; const char* rank; std::int64_t expected; };
  const Case cases[] = {{12, "white", 1}, {13, "white", 2}, {0, "green", 2}, {-4, "green", 1},
                        {0, "white", 1},  {0, "gold", 2},   {100, "pink", 2}, {-100, "pink", 1}};
  for (const auto& c : cases)
    EXPECT_EQ(get_mortal_passive_cultivation_per_year(c.fortune, c.rank), c.expected) << c.fortune << c.rank;
}

TEST(NumericModelFate, DualLadderFirstTagWins) {
  // 凡心 carries no modifier and is passed over, 焚炎噬根 settles the result at -0.1, and the tag after
  // it adds nothing. Modifiers are not summed.
  EXPECT_DOUBLE_EQ(get_dual_ladder_speed_modifier({"凡心", "焚炎噬根", "阴阳两仪"}), -0.1);
  EXPECT_DOUBLE_EQ(get_dual_ladder_speed_modifier({"生杀合枢"}), 0.2);
  EXPECT_DOUBLE_EQ(get_dual_ladder_speed_modifier({"凡心"}), 0.0);
  EXPECT_DOUBLE_EQ(get_dual_ladder_speed_modifier({}), 0.0);
}

// Fate stages share realm 0 with mortal, and a name that is not known counts as realm 1, the same
// as qi.
TEST(NumericModelFate, StageRealmIndex) {
  struct Case { const char* stage; std::int64_t realm; };
  const Case cases[] = {{"youth", 0}, {"old", 0}, {"mortal", 0}, {"qi", 1}, {"", 1}, {"foundation", 2},
                        {"golden_core", 3}, {"nascent_soul", 4}, {"spirit_transformation", 5}, {"x", 1}};
  for (const auto& c : cases) EXPECT_EQ(stage_realm_index(c.stage), c.realm) << c.stage;
}

}  // namespace
}  // namespace xianlu
