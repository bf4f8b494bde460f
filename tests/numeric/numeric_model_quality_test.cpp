/*
 * Checks breakthrough quality tiers, the cultivation thresholds between realms, and a set of
 * single tunables around inner demons and items. A tier lookup picks a list for the target, takes
 * the highest line the score reaches, and drops to a built-in row when it reaches none. The scalar
 * tests come as a pair, one without a contract and one with awkward values, so a changed default
 * and a changed bound fail in different places. The rarity test reads no contract and watches the
 * log instead.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "core/log.h"
#include "support/test_env.h"
#include "numeric/contract_fixture.h"
#include "numeric/numeric_model.h"

namespace xianlu {
namespace {

using namespace NumericModel;
using test::ScopedContract;

std::string id_of(const Json& tier) { return json::get_string(tier, "id"); }

// With no lists there are no lines to reach, so even a score of 0.9 ends in the built-in lowest
// row. That row is false_core for golden_core and mortal for the other targets tried here.
TEST(NumericModelQuality, WithoutTiersEveryTargetReachesItsBuiltInRow) {
  ScopedContract contract(std::nullopt);
  EXPECT_TRUE(has_quality_tier("foundation"));
  EXPECT_FALSE(has_quality_tier("golden_core"));
  EXPECT_TRUE(get_quality_tiers_for("foundation").empty());
  EXPECT_TRUE(get_quality_tiers_for("nascent_soul").empty());
  EXPECT_EQ(get_quality_tier(0.9, "foundation"), (Json{{"id", "mortal"}, {"name", "凡道筑基"}}));
  EXPECT_EQ(get_quality_tier(0.9, "golden_core"), (Json{{"id", "false_core"}, {"name", "假丹"}}));
  EXPECT_EQ(id_of(get_quality_tier(0.9, "spirit_transformation")), "mortal");
  EXPECT_TRUE(get_quality_tier_by_name("foundation", "凡道筑基").empty());  // built-in rows are in no list
}

// A line is reached when the score is equal or higher, so 0.6 earns B and 0.59 just A. B and C
// share a line and the first one listed wins, which makes the order in the contract count. A
// min_rate of -1 switches a row off, though the row stays in the list.
TEST(NumericModelQuality, HighestReachedLineWinsFirstAmongEquals) {
  ScopedContract contract(R"({"breakthrough": {
    "quality_tiers": [{"id": "A", "name": "下品", "min_rate": 0.3},
                      {"id": "B", "name": "中品", "min_rate": 0.6},
                      {"id": "C", "name": "中品", "min_rate": 0.6},
                      {"id": "never", "min_rate": -1.0},
                      "not a record"],
    "quality_tiers_by_target": {"golden_core": [{"id": "gold", "min_rate": 0.5},
                                                {"id": "open"}],
                                "nascent_soul": []}}})");
  struct Case {
    double score;
    const char* target;
    const char* id;
  };
  const Case cases[] = {
      {0.7, "foundation", "B"},   {0.6, "foundation", "B"},  {0.59, "foundation", "A"},
      {0.29, "foundation", "mortal"},  // below every line: the built-in row
      {-5.0, "foundation", "mortal"},  // min_rate -1 never qualifies
      {0.4, "golden_core", "open"},    // a row without min_rate counts 0.0
      {0.5, "golden_core", "gold"},
      {-0.1, "golden_core", "false_core"},
      {0.7, "nascent_soul", "B"},  // an empty list of its own reads the default list
      {0.7, "qi", "B"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(id_of(get_quality_tier(c.score, c.target)), c.id) << c.score << " at " << c.target;

  EXPECT_TRUE(has_quality_tier("nascent_soul"));  // an entry, whatever it holds
  EXPECT_FALSE(has_quality_tier("spirit_transformation"));
  EXPECT_TRUE(get_quality_tiers_for("nascent_soul").empty());  // but the list itself answers as given
  EXPECT_EQ(get_quality_tiers_for("golden_core").size(), 2u);
  EXPECT_EQ(get_quality_tiers_for("spirit_transformation").size(), 4u);  // records only
  // Two rows carry this name, and the first in list order is returned.
  EXPECT_EQ(id_of(get_quality_tier_by_name("foundation", "中品")), "B");
  // The name is searched in golden_core's own list, which is not empty, so the default list is not
  // consulted.
  EXPECT_TRUE(get_quality_tier_by_name("golden_core", "中品").empty());

  // Answers are copies.
  Json tier = get_quality_tier(0.7, "foundation");
  // Changing the answers and asking again shows that a caller cannot damage the shared table
  // through them.
  tier["id"] = "changed";
  Json tiers = get_quality_tiers_for("foundation");
  tiers[0]["id"] = "changed";
  EXPECT_EQ(id_of(get_quality_tier(0.7, "foundation")), "B");
  EXPECT_EQ(id_of(get_quality_tiers_for("foundation")[0]), "A");
}

// The dao flag matters below realm 1: without it a mortal has no threshold and gain realm -1, with
// it the mortal counts as realm 1 at a threshold of 160. From realm 1 on both answers ignore the
// flag. Realm 5 has nothing above it in the ladder, so its threshold is 0, while the gain realm
// passes through as given, even for 9.
TEST(NumericModelQuality, TransitionThresholdAndGainRealm) {
  ScopedContract contract(std::nullopt);
  struct Case {
    std::int64_t realm;
    bool dao;
    std::int64_t threshold, gain_realm;
  };
  const Case cases[] = {
      {0, false, 0, -1}, {0, true, 160, 1}, {-2, true, 160, 1}, {1, false, 300, 1}, {1, true, 300, 1},
      {3, false, 1500, 3}, {4, true, 2000, 4}, {5, true, 0, 5}, {9, false, 0, 9},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(get_transition_cultivation_threshold(c.realm, c.dao), c.threshold) << c.realm << c.dao;
    EXPECT_EQ(get_cultivation_gain_realm(c.realm, c.dao), c.gain_realm) << c.realm << c.dao;
  }
}

TEST(NumericModelQuality, ScalarRowsWithoutContract) {
  ScopedContract contract(std::nullopt);
  EXPECT_DOUBLE_EQ(get_breakthrough_roll_noise(), 0.05);
  EXPECT_EQ(get_breakthrough_ripple_count("golden_core"), 0);
  EXPECT_EQ(get_demon_age_pressure_beats(3), 0);
  EXPECT_DOUBLE_EQ(get_demon_stain_pressure_years_multiplier(), 2.0);
  EXPECT_EQ(get_inner_demon_warning_threshold(), 30);
  EXPECT_EQ(get_demon_stain_growth_per_beat(), 1);
  EXPECT_EQ(get_demon_trial_max_per_realm(), 2);
  // The top realm has a key of its own; with that key absent it shares the general limit of 2.
  EXPECT_EQ(get_demon_trial_max_per_realm_for(5), 2);
  EXPECT_DOUBLE_EQ(get_demon_lure_desperation_threshold(), 0.15);
  EXPECT_DOUBLE_EQ(get_demonic_trib_heart_bonus(50), 0.08);
  EXPECT_EQ(get_pure_heart_bell_reduction(), 20);
  EXPECT_EQ(get_pure_heart_bell_threshold_offset(), 5);
  EXPECT_DOUBLE_EQ(get_meridian_needle_retention_bonus(), 0.3);
  EXPECT_EQ(get_styx_life_talisman_bonus_years(), 45);
  EXPECT_EQ(get_twin_fish_demon_relief(), 30);
  EXPECT_EQ(get_twin_fish_revival_years(), 60);
  EXPECT_DOUBLE_EQ(get_nameless_sutra_pink_rate("pink"), 0.1);
}

// Whole-number rows are truncated and then kept from going below zero: 2.7 ripples become 2 and -4
// become 0. The pressure multiplier has a floor of 1, so 0.5 cannot make pressure years pass more
// slowly.
TEST(NumericModelQuality, ScalarRowsBoundAndRead) {
  ScopedContract contract(R"({
    "breakthrough": {"roll_noise_up_band": -0.2, "ripple_counts": {"golden_core": 2.7, "nascent_soul": -4}},
    "inner_demon_age_pressure_beats_by_realm": {"3": 6.9, "4": -2},
    "demon_stain_pressure_years_multiplier": 0.5,
    "demon_stain_growth_per_beat": -1,
    "demon_trial_max_per_realm": -3,
    "demon_trial_max_per_realm_st": 4,
    "inner_demon_warning_threshold": "high",
    "twin_fish_revival_years": 70.8,
    "nameless_sutra_pink_rate_by_rank": {"red": 0.3, "common": 0.02}})");
  EXPECT_DOUBLE_EQ(get_breakthrough_roll_noise(), -0.2);  // no bounds
  EXPECT_EQ(get_breakthrough_ripple_count("golden_core"), 2);
  EXPECT_EQ(get_breakthrough_ripple_count("nascent_soul"), 0);
  EXPECT_EQ(get_breakthrough_ripple_count("qi"), 0);
  EXPECT_EQ(get_demon_age_pressure_beats(3), 6);
  EXPECT_EQ(get_demon_age_pressure_beats(4), 0);
  EXPECT_EQ(get_demon_age_pressure_beats(5), 0);
  EXPECT_DOUBLE_EQ(get_demon_stain_pressure_years_multiplier(), 1.0);
  EXPECT_EQ(get_demon_stain_growth_per_beat(), 0);
  EXPECT_EQ(get_demon_trial_max_per_realm(), 0);
  EXPECT_EQ(get_demon_trial_max_per_realm_for(4), 0);
  EXPECT_EQ(get_demon_trial_max_per_realm_for(5), 4);  // the top realm reads its own key
  // Text in place of a number leaves the built-in 30, without touching the other rows.
  EXPECT_EQ(get_inner_demon_warning_threshold(), 30);
  EXPECT_EQ(get_twin_fish_revival_years(), 70);
  struct Case {
    const char* rank;
    double rate;
  };
  // Red finds its own entry, while purple is served by the "common" one. Orange does not share
  // that entry and gets the built-in 0.1.
  const Case cases[] = {{"red", 0.3}, {"purple", 0.02}, {"", 0.02}, {"orange", 0.1}};  // orange: no entry
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(get_nameless_sutra_pink_rate(c.rank), c.rate) << c.rank;
}

// The band with the highest start at or below the value applies: 39 is still in the band from 0,
// and 40 enters the next. The key "x" is no number and is skipped, or its 0.9 would show up
// somewhere.
TEST(NumericModelQuality, DemonicTribulationBands) {
  {
    ScopedContract contract(R"({"demonic_trib_heart_bonus_bands": {"0": 0.02, "40": 0.1, "70": 0.15, "x": 0.9}})");
    struct Case {
      std::int64_t inner_demon;
      double bonus;
    };
    const Case cases[] = {{-5, 0.08}, {0, 0.02}, {39, 0.02}, {40, 0.1}, {69, 0.1}, {100, 0.15}};
    for (const auto& c : cases)
      EXPECT_DOUBLE_EQ(get_demonic_trib_heart_bonus(c.inner_demon), c.bonus) << c.inner_demon;
  }
  // A value below the first band, here 10 against 40, gets the built-in bonus of 0.08 and not the
  // nearest band's.
  ScopedContract contract(R"({"demonic_trib_heart_bonus_bands": {"40": 0.1}})");
  EXPECT_DOUBLE_EQ(get_demonic_trib_heart_bonus(10), 0.08);
  EXPECT_DOUBLE_EQ(get_demonic_trib_heart_bonus(40), 0.1);
}

// Aliases are resolved before the index is taken, so uncommon gives 1 and epic gives 3. Orange,
// red and pink share the top index 4.
TEST(NumericModelQuality, RarityIndexNormalisesFirst) {
  LogCapture cap;
  struct Case {
    const char* rarity;
    std::int64_t index;
  };
  const Case cases[] = {{"white", 0}, {"", 0},     {"uncommon", 1}, {"blue", 2}, {"epic", 3},
                        {"orange", 4}, {"red", 4}, {"pink", 4},     {"gold", 0}};
  for (const auto& c : cases) EXPECT_EQ(_rarity_index(c.rarity), c.index) << c.rarity;
  // A name the table does not know is answered as white, and the warning is the one sign that this
  // happened.
  EXPECT_EQ(cap.count("RarityTable: 未知稀有度 'gold'，fallback 到 white"), 1);
}

}  // namespace
}  // namespace xianlu
