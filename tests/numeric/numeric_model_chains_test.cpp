/*
 * Checks the numbers the numeric model gives when a contract is missing, partly unusable or
 * overriding its built-in values. A test installs contract JSON through ScopedContract and then
 * calls the getters, which take no contract argument, so the installed contract is state they
 * share. Where a test needs several contracts, the earlier ones sit in inner blocks so that each
 * is gone before the next is installed. Expected values are literals, so changing a built-in
 * number in the model means changing it here too.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/text.h"
#include "support/test_env.h"
#include "numeric/contract_fixture.h"
#include "numeric/numeric_model.h"

namespace xianlu {
namespace {

using namespace NumericModel;
using test::ScopedContract;

using Reals = std::vector<double>;

// A missing contract and a broken entry do not share a fallback for gc and ys: the first gives
// 0.25 to 0.85, the second 0.15 to 0.65. Merging the two would fail here. A usable list replaces
// the fallback whole and may have another length.
TEST(NumericModelChains, ChainMilestonesFallBackByCase) {
  {
    ScopedContract contract(std::nullopt);
    EXPECT_EQ(get_gc_chain_milestones(), (Reals{0.25, 0.45, 0.65, 0.85}));
    EXPECT_EQ(get_ys_chain_milestones(), (Reals{0.25, 0.45, 0.65, 0.85}));
    EXPECT_EQ(get_core_chain_milestones(), (Reals{0.15, 0.3, 0.45, 0.6, 0.75}));
  }
  {
    // Present but unusable: a different, flatter list; the core chain keeps its own.
    ScopedContract contract(R"({"gc_mechanics": {"chain_milestones": []},
                                "ys_mechanics": {"chain_milestones": "x"},
                                "fd_mechanics": {"core_chain_milestones": []}})");
    EXPECT_EQ(get_gc_chain_milestones(), (Reals{0.15, 0.3, 0.5, 0.65}));
    EXPECT_EQ(get_ys_chain_milestones(), (Reals{0.15, 0.3, 0.5, 0.65}));
    EXPECT_EQ(get_core_chain_milestones(), (Reals{0.15, 0.3, 0.45, 0.6, 0.75}));
  }
  ScopedContract contract(R"({"gc_mechanics": {"chain_milestones": [0.1, 0.9]},
                              "fd_mechanics": {"core_chain_milestones": [0.5]}})");
  EXPECT_EQ(get_gc_chain_milestones(), (Reals{0.1, 0.9}));
  EXPECT_EQ(get_core_chain_milestones(), (Reals{0.5}));
}

// Stuck means that the years still needed exceed the lifespan left times the margin. At 800 of
// 1000 and 5 a year, 200 / 5 = 40 years are needed, so 45 × 0.8 = 36 is too few and 60 × 0.8 = 48
// is enough.
TEST(NumericModelChains, LastStandStuck) {
  ScopedContract contract(std::nullopt);
  // The year counts in the table rest on this rate, so another value stops the test here before
  // the rows fail confusingly.
  ASSERT_EQ(cultivation_per_year(2, "white", ""), 5);  // 6 × 0.75 = 4.5 rounds to 5
  struct Case { std::int64_t realm, cultivation, lifespan; double margin; bool stuck; };
  // The rows also pin the order of the checks. A spent lifespan is stuck even in the top realm,
  // which has no threshold to miss. The row with 100 and 100 needs 900 / 5 = 180 years with 80
  // allowed, yet is not stuck, because progress is only 0.1 and 100 is above 250 × 0.25 = 62.5.
  const Case cases[] = {
      {2, 800, 45, 0.8, true},    // 40 years needed, 36 allowed
      {2, 800, 60, 0.8, false},   // 48 allowed
      {2, 800, 0, 0.8, true},     // lifespan spent
      {2, 1000, 10, 0.8, false},  // already at the threshold
      {5, 1500, 5, 0.8, false},   // top realm: no threshold
      {5, 1500, 0, 0.8, true},
      {2, 100, 100, 0.8, false},  // neither late nor near the end
      {2, 800, 45, 0.0, true},    // margin floored at 0.05
  };
  for (const auto& c : cases)
    EXPECT_EQ(is_last_stand_stuck(c.realm, c.cultivation, c.lifespan, "white", "", c.margin), c.stuck)
        << c.realm << " " << c.cultivation << " " << c.lifespan;
}

// Either condition is enough: progress towards the threshold, or little lifespan left against the
// realm's full span. A span of 250 puts the lifespan limit at 62.5, which 60 meets and 63 misses.
TEST(NumericModelChains, LateOrNearEnd) {
  ScopedContract contract(std::nullopt);
  EXPECT_TRUE(is_realm_late_or_near_end(2, 100, 60));   // 60 <= 250 × 0.25
  EXPECT_FALSE(is_realm_late_or_near_end(2, 100, 63));
  EXPECT_TRUE(is_realm_late_or_near_end(2, 700, 200));  // progress 0.7
  EXPECT_TRUE(is_realm_late_or_near_end(2, 1200, 200));
  EXPECT_TRUE(is_realm_late_or_near_end(5, 1, 900));    // no threshold: any cultivation counts
  EXPECT_FALSE(is_realm_late_or_near_end(5, 0, 900));
  EXPECT_TRUE(is_realm_late_or_near_end(1, 0, -1));
  // The state that counted as late above no longer does under stricter arguments: progress 0.7 is
  // short of 0.8, and 200 is far above 250 × 0.1 = 25.
  EXPECT_FALSE(is_realm_late_or_near_end(2, 700, 200, 0.8, 0.1));
}

TEST(NumericModelChains, SpouseDoomTriggerRate) {
  {
    ScopedContract contract(std::nullopt);
    struct Case { std::int64_t fortune, realm; double rate; };
    // The rate is 0.7 less 0.2 for each multiple of the realm's fortune reference, never under
    // 0.1. With a reference of 60 in realm 2, fortune 120 gives 0.7 - 2 × 0.2 = 0.3. Negative
    // fortune counts as zero, and realm 1 is down to 0.5 at 35 because its reference is smaller.
    const Case cases[] = {{0, 2, 0.7}, {60, 2, 0.5}, {120, 2, 0.3}, {180, 2, 0.1},
                          {500, 2, 0.1}, {-20, 2, 0.7}, {0, 0, 0.7}, {35, 1, 0.5}};
    for (const auto& c : cases)
      EXPECT_NEAR(get_spouse_doom_trigger_rate(c.fortune, c.realm), c.rate, 1e-12) << c.fortune;
    const SpouseDoomParams p = get_spouse_doom_params();
    EXPECT_TRUE(p.line_weights.empty());
    EXPECT_TRUE(p.cause_weights.empty());
  }
  ScopedContract contract(R"({"theme_tree": {"spouse_doom": {
      "max_rate": 0.6, "per_ratio": "x", "line_weights": {"joy": 2},
      "cause_weights": {"illness": 1}, "haunt_weights": {"a": 1}}}})");
  const SpouseDoomParams p = get_spouse_doom_params();
  EXPECT_DOUBLE_EQ(p.per_ratio, 0.2);
  EXPECT_EQ(p.line_weights, Json({{"joy", 2}}));
  EXPECT_EQ(p.cause_weights, Json({{"illness", 1}}));
  EXPECT_TRUE(p.joy_weights.empty());
  EXPECT_DOUBLE_EQ(get_spouse_doom_trigger_rate(0, 2), 0.6);
}

TEST(NumericModelChains, LineParams) {
  {
    ScopedContract contract(std::nullopt);
    EXPECT_EQ(get_fd_opening_params("mystic_realm"), Json({{"max_openings", 2.0}, {"milestones", {0.3, 0.65}}}));
    EXPECT_EQ(get_fd_opening_params("royal"), Json({{"max_openings", 2.0}, {"milestones", {0.2, 0.6}}}));
    EXPECT_EQ(get_fd_opening_params("other"), Json({{"max_openings", 2.0}, {"milestones", {0.3, 0.65}}}));
    EXPECT_EQ(get_ys_line_params("mortal_return"),
              Json({{"max_openings", 3.0}, {"milestones", {0.2, 0.5, 0.8}}}));
    EXPECT_EQ(get_ys_line_params("x"), Json({{"max_openings", 3.0}, {"milestones", {0.25, 0.55, 0.85}}}));
  }
  // The two families treat extra keys differently: an fd line passes forbid_tags on to its caller,
  // while a ys line drops it. Keys the contract leaves out are filled from the built-in line, so
  // hanmen still has openings and milestones.
  ScopedContract contract(R"({
      "fd_mechanics": {"hanmen": {"forbid_tags": ["寒门逆子"]}},
      "ys_mechanics": {"boundary": {"forbid_tags": ["x"], "max_openings": "4"}}})");
  const Json hanmen = get_fd_opening_params("hanmen");
  EXPECT_EQ(hanmen["max_openings"], 2.0);
  EXPECT_EQ(hanmen["milestones"], Json::array({0.2, 0.6}));
  EXPECT_EQ(hanmen["forbid_tags"], Json::array({"寒门逆子"}));
  const Json boundary = get_ys_line_params("boundary");
  EXPECT_FALSE(json::has(boundary, "forbid_tags"));
  EXPECT_EQ(boundary["max_openings"], "4");  // unconverted
}

TEST(NumericModelChains, PoolWeights) {
  // Contract weights are laid over the built-in ones key by key: gc_sect changes, fresh is added,
  // and gc_last_stand still answers 0.4.
  ScopedContract contract(R"({"gc_mechanics": {"pool_weights": {"gc_sect": 0.6, "fresh": 2}}})");
  EXPECT_DOUBLE_EQ(get_fd_pool_weight("abode_sanxiu"), 0.9);
  EXPECT_DOUBLE_EQ(get_fd_pool_weight("unlisted"), 0.5);
  EXPECT_DOUBLE_EQ(get_gc_pool_weight("gc_sect"), 0.6);
  EXPECT_DOUBLE_EQ(get_gc_pool_weight("fresh"), 2.0);
  EXPECT_DOUBLE_EQ(get_gc_pool_weight("gc_last_stand"), 0.4);
  EXPECT_DOUBLE_EQ(get_gc_pool_weight("unlisted"), 0.4);
  EXPECT_DOUBLE_EQ(get_ys_pool_weight("ys_sect"), 0.3);
  EXPECT_DOUBLE_EQ(get_ys_pool_weight("unlisted"), 0.4);
  EXPECT_DOUBLE_EQ(get_st_pool_weight("st_sect"), 0.3);
  EXPECT_DOUBLE_EQ(get_st_pool_weight("unlisted"), 1.0);
}

TEST(NumericModelChains, SubRecordsAndOverrides) {
  {
    ScopedContract contract(std::nullopt);
    EXPECT_EQ(get_core_burn_lifespan(), 25);
    EXPECT_DOUBLE_EQ(get_gc_burn_rate_bonus(), 0.2);
    EXPECT_EQ(get_ys_burn_lifespan(), 60);
    EXPECT_EQ(get_false_core_inner_demon(), 8);
    EXPECT_EQ(get_faint_infant_demon_trial_threshold(), 18);
    EXPECT_EQ(get_st_terminal_cap(), 2000);
    const JieqiParams j = get_st_jieqi_params();
    EXPECT_EQ(j.delay_max, 2);
    EXPECT_EQ(j.represent_gap_max, 6);
    EXPECT_EQ(get_scattered_shen_params().pending_inner_demon_per_beat, 3);
    EXPECT_DOUBLE_EQ(get_ys_tribulation_params().decay_ratio, 0.25);
  }
  // Damage sits at several levels to show how far a fallback reaches. A sub-record that is not a
  // record, such as burn or scattered_shen, falls back whole; a bad value inside a good record,
  // such as floor_lifespan_ratio, falls back alone.
  ScopedContract contract(R"({
      "fd_mechanics": {"burn": 12, "delay": {"delay_max": 1.9},
                       "fd_last_stand": {"reachability_margin": 0.6, "extra": 1, "floor_lifespan_ratio": "x"}},
      "gc_mechanics": {"false_core": {"inner_demon": 0}},
      "ys_mechanics": {"echo": {"max_echoes": 3.7}, "tribulations": {"demon": 40}},
      "st_mechanics": {"terminal_cap": "high", "tribulation_jieqi": {"delay_max": 4}, "scattered_shen": 2}})");
  EXPECT_EQ(get_core_burn_lifespan(), 25);
  EXPECT_DOUBLE_EQ(get_core_burn_rate_bonus(), 0.25);
  EXPECT_EQ(get_core_delay_max(), 1);
  const RealmLastStandParams fd = get_fd_last_stand_params();
  EXPECT_DOUBLE_EQ(fd.reachability_margin, 0.6);
  EXPECT_DOUBLE_EQ(fd.floor_lifespan_ratio, 0.25);
  EXPECT_DOUBLE_EQ(fd.breakthrough_failure_floor, 2.0);
  EXPECT_DOUBLE_EQ(get_gc_last_stand_params().reachability_margin, 0.8);
  // Zero is a real value and must not be taken for a missing key, which would bring back 8.
  EXPECT_EQ(get_false_core_inner_demon(), 0);
  const EchoParams echo = get_ys_echo_params();
  EXPECT_EQ(echo.max_echoes, 3);
  EXPECT_EQ(echo.interval_min, 4);
  EXPECT_EQ(echo.interval_max, 6);
  EXPECT_DOUBLE_EQ(get_ys_tribulation_params().demon, 40.0);
  EXPECT_DOUBLE_EQ(get_ys_tribulation_params().heaven_ratio, 0.7);
  EXPECT_EQ(get_st_terminal_cap(), 2000);
  EXPECT_EQ(get_st_jieqi_params().delay_max, 4);
  EXPECT_EQ(get_st_jieqi_params().delay_inner_demon, 5);
  EXPECT_EQ(get_scattered_shen_params().delay_max, 1);
}

TEST(NumericModelChains, TerminalCapTruncates) {
  ScopedContract contract(R"({"st_mechanics": {"terminal_cap": 2500.9}})");
  EXPECT_EQ(get_st_terminal_cap(), 2500);
}

TEST(NumericModelChains, GearingParams) {
  {
    ScopedContract contract(std::nullopt);
    EXPECT_DOUBLE_EQ(get_gearing_choice_ratio(3), 0.5);
    EXPECT_EQ(get_gearing_lifespan(3), 45);
    EXPECT_EQ(get_gearing_lifespan(1), 25);  // qi has no entry
    EXPECT_EQ(get_gearing_lifespan(9), 25);
  }
  {
    // A realm without an entry in the ratio table gets the contract's general ratio, so realm 4
    // reads 0.6. A realm without a lifespan entry gets 25.
    ScopedContract contract(R"({"gearing": {"choice_trigger_ratio": 0.6,
                                            "choice_trigger_ratio_by_realm": {"golden_core": 0.4},
                                            "lifespan_by_realm": {"nascent_soul": 70}}})");
    EXPECT_DOUBLE_EQ(get_gearing_choice_ratio(3), 0.4);
    EXPECT_DOUBLE_EQ(get_gearing_choice_ratio(4), 0.6);
    EXPECT_DOUBLE_EQ(get_gearing_params().skill_trigger_ratio, 0.1);
    EXPECT_EQ(get_gearing_lifespan(4), 70);
    EXPECT_EQ(get_gearing_lifespan(3), 25);  // the contract's table replaced the built-in one
  }
  ScopedContract contract(R"({"gearing": {"lifespan_by_realm": [1, 2]}})");
  EXPECT_EQ(get_gearing_lifespan(2), 25);
}

TEST(NumericModelChains, BreakthroughDelay) {
  {
    ScopedContract contract(std::nullopt);
    const BreakthroughDelayParams p = get_breakthrough_delay_params();
    EXPECT_EQ(p.inner_demon, 1);
    EXPECT_DOUBLE_EQ(p.rate_bonus, 0.05);
    EXPECT_EQ(p.qi_delay_max, 3);
    EXPECT_EQ(p.lifespan_cost.size(), 5u);
    EXPECT_EQ(p.lifespan_cost_for("golden_core"), 0);
    // This call matters beyond its own value: an answer kept from this contract would show up as 3
    // further down, where 2 is expected.
    EXPECT_EQ(get_qi_gate_delay_max(), 3);
  }
  ScopedContract contract(R"({"breakthrough": {"breakthrough_delay": {
      "qi_delay_max": 2.7, "rate_bonus": "x",
      "lifespan_cost": {"golden_core": 3.9, "nascent_soul": "x", "tribulation": 5}}}})");
  const BreakthroughDelayParams p = get_breakthrough_delay_params();
  EXPECT_EQ(p.qi_delay_max, 2);
  EXPECT_EQ(get_qi_gate_delay_max(), 2) << "the gate's number asked under the contract before is read again";
  EXPECT_DOUBLE_EQ(p.rate_bonus, 0.05);
  EXPECT_EQ(p.lifespan_cost_for("golden_core"), 3);
  EXPECT_EQ(p.lifespan_cost_for("nascent_soul"), 0);
  EXPECT_EQ(p.lifespan_cost_for("tribulation"), 5);
  EXPECT_EQ(p.lifespan_cost_for("unknown"), 0);
}

TEST(NumericModelChains, DemonWarningRearmLine) {
  {
    ScopedContract contract(std::nullopt);
    EXPECT_EQ(get_demon_warning_rearm_line(true), 28);
    EXPECT_EQ(get_demon_warning_rearm_line(false), 22);
  }
  ScopedContract contract(R"({"inner_demon_warning_rearm_line": 18.6})");
  // The contract key moves only the ordinary line, cutting 18.6 to 18; the line asked for with
  // true stays at 28.
  EXPECT_EQ(get_demon_warning_rearm_line(), 18);
  EXPECT_EQ(get_demon_warning_rearm_line(true), 28);
}

// A target is judged by tags from the gate before it. Golden core looks at the general
// quality_tiers, nascent soul at the golden_core tiers and tribulation at the
// spirit_transformation tiers, so a general tag worth 0.05 towards golden core is worth 0 one gate
// later.
TEST(NumericModelChains, QualityRateModifierReadsTheGateBefore) {
  {
    ScopedContract contract(std::nullopt);
    EXPECT_DOUBLE_EQ(get_quality_rate_modifier({"道基无瑕"}, "golden_core"), 0.0);
  }
  ScopedContract contract(R"({"breakthrough": {
      "quality_tiers": [{"id": "perfect", "tag": "道基无瑕"}, {"id": "plain"}],
      "quality_tiers_by_target": {"golden_core": [{"id": "nine", "tag": "九转金丹"}],
                                  "spirit_transformation": [{"id": "st", "tag": "化神圆满"}]},
      "quality_rate_modifiers": {"道基无瑕": 0.05, "九转金丹": 0.08, "化神圆满": 0.1, "野修": 1}}})");
  EXPECT_DOUBLE_EQ(get_quality_rate_modifier({"道基无瑕"}, "golden_core"), 0.05);
  EXPECT_DOUBLE_EQ(get_quality_rate_modifier({"道基无瑕"}, "nascent_soul"), 0.0);
  EXPECT_DOUBLE_EQ(get_quality_rate_modifier({"道基无瑕", "九转金丹"}), 0.08);
  EXPECT_DOUBLE_EQ(get_quality_rate_modifier({"化神圆满"}, "tribulation"), 0.1);
  EXPECT_DOUBLE_EQ(get_quality_rate_modifier({"野修"}, "golden_core"), 0.0);  // not a tier's tag
  EXPECT_DOUBLE_EQ(get_quality_rate_modifier({"九转金丹"}, "spirit_transformation"), 0.0);  // no nascent tiers
  EXPECT_DOUBLE_EQ(get_quality_rate_modifier({"道基无瑕"}, "foundation"), 0.05);
}

// The tags read where they lie give the answer a listed copy gives, in the
// list's order, whatever else the record's list holds.
TEST(NumericModelChains, QualityRateModifierReadsARecordsListAsItsTexts) {
  ScopedContract contract(R"({"breakthrough": {
      "quality_tiers": [{"id": "perfect", "tag": "道基无瑕"}, {"id": "plain"}, {"id": "odd", "tag": 3}],
      "quality_tiers_by_target": {"golden_core": [{"id": "nine", "tag": "九转金丹"}, {"id": "eight", "tag": "八转"}]},
      "quality_rate_modifiers": {"道基无瑕": 0.05, "九转金丹": 0.08, "八转": -0.03, "野修": 1}}})");
  struct Case {
    std::vector<std::string> tags;
    const char* target;
    double modifier;
  };
  const Case cases[] = {
      {{"道基无瑕"}, "golden_core", 0.05},
      {{"野修", "道基无瑕", "道基无瑕"}, "golden_core", 0.10},  // a tag listed twice counts twice
      {{"九转金丹", "八转", "道基无瑕"}, "nascent_soul", 0.05},
      {{"八转", "九转金丹"}, "nascent_soul", 0.05},
      {{"道基无瑕"}, "nascent_soul", 0.0},
      {{"3", ""}, "foundation", 0.0},  // a tier's tag that is no text names nothing
      {{}, "golden_core", 0.0},
  };
  for (const Case& c : cases) {
    // The record's list holds the same tags between a null and a number. TagTexts must pass over
    // both and still yield the texts in order.
    Json listed = Json::array({nullptr});
    for (const std::string& t : c.tags) listed.push_back(t);
    listed.push_back(3);
    EXPECT_NEAR(get_quality_rate_modifier(c.tags, c.target), c.modifier, 1e-12) << text::join(c.tags, ",");
    // Compared exactly, unlike the check before it: both ways add the same modifiers in the same
    // order, so they round alike.
    EXPECT_EQ(get_quality_rate_modifier(TagTexts(listed), c.target), get_quality_rate_modifier(c.tags, c.target))
        << text::join(c.tags, ",") << " at " << c.target;
  }
}

// Stats of 30, 50 and 75 all give 0.55, since each chain measures the stat against its own realm.
// The optional second argument is added on top, 0.55 + 0.1 = 0.65.
TEST(NumericModelChains, ChainProbabilitiesFollowTheirRealms) {
  ScopedContract contract(std::nullopt);
  EXPECT_NEAR(get_core_chain_probability(30), 0.55, 1e-12);
  EXPECT_NEAR(get_core_chain_probability(30, 0.1), 0.65, 1e-12);
  EXPECT_NEAR(get_gc_chain_probability(50), 0.55, 1e-12);
  EXPECT_NEAR(get_ys_chain_probability(75), 0.55, 1e-12);
}

}  // namespace
}  // namespace xianlu
