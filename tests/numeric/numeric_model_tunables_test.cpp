/*
 * Checks the tunable getters for breakthroughs, fortune, sects and spouses against small JSON
 * contracts laid over the built-in values. A contract object lives for one block, and a getter
 * called inside that block must show the contract's value, the built-in one, or a clamped or
 * truncated form. Getters that depend on the current life read it through a globally registered
 * run view, which the tests supply with a fake. The cases mostly probe the merge rules: whether a
 * key is replaced, merged or ignored, and what a wrong type leads to.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/log.h"
#include "support/test_env.h"
#include "numeric/contract_fixture.h"
#include "numeric/numeric_model.h"

namespace xianlu {
namespace {

using namespace NumericModel;
// Contracts here are written with their log lines kept out of the output.
using ScopedContract = test::QuietContract;

// Stands in for the current life. Tests change its public fields while it is registered, so one
// object can serve several checks. It answers false for every has_tag call, whatever is in tags,
// so only code that reads the full list through get_tags can see the tags set here.
class FakeRun : public TuningRunView {
 public:
  std::vector<std::string> tags;
  std::string origin;
  bool has_tag(std::string_view) const override { return false; }
  std::vector<std::string> get_tags() const override { return tags; }
  std::string get_origin_id() const override { return origin; }
  std::int64_t demon_stain_stage() const override { return 0; }
};

// Registers a view for one scope without owning it. The view must be declared first, so that it is
// destroyed after this object has cleared the pointer. Leaving the scope sets null and does not
// restore an earlier view.
class ScopedRun {
 public:
  explicit ScopedRun(const TuningRunView* view) { set_tuning_run_view(view); }
  ~ScopedRun() { set_tuning_run_view(nullptr); }
};

// The room is the realm's age limit minus the age. Only what the room has above the present
// lifespan is a gain, and the discount applies to that gain alone. For realm 4 the limit is 600:
// 600 - 300 = 300, a gain of 250, times 0.85 = 212.5, so 262.5 becomes 263. A room no larger than
// the lifespan changes nothing, so a breakthrough never costs years.
TEST(NumericModelTunables, LifespanRefill) {
  ScopedContract contract;
  struct Case {
    std::int64_t realm, age, lifespan, expected;
  };
  const Case cases[] = {
      {3, 380, 30, 30},    // refill 20 is not above 30
      {5, 500, 100, 325},  // 100 + 300 × 0.75
      {4, 300, 50, 263},   // 50 + 212.5, halves away from zero
      {2, 100, 20, 150},   // full refill up to the golden core
      {3, 100, 20, 300},
      {9, 30, 10, 30},     // out of the ladder: limit 60, discount 1
      {1, 200, 5, 5},      // past the limit: refill 0
  };
  for (const Case& c : cases)
    EXPECT_EQ(get_breakthrough_lifespan_refill(c.realm, c.age, c.lifespan), c.expected) << c.realm << "/" << c.age;
  EXPECT_DOUBLE_EQ(get_refill_discount("qi"), 1.0);
  EXPECT_DOUBLE_EQ(get_refill_discount("nascent_soul"), 0.85);
}

TEST(NumericModelTunables, RefillDiscountIsClamped) {
  ScopedContract contract(
      R"({"breakthrough": {"refill_discount_by_target": {"nascent_soul": 1.4, "spirit_transformation": -0.2}}})");
  // 1.4 counts as 1, so the whole gain of 250 is added to 50. Unclamped, the refill would pass the
  // room left below the age limit.
  EXPECT_EQ(get_breakthrough_lifespan_refill(4, 300, 50), 300);
  // -0.2 counts as 0. Taken as it stands, it would shorten the life: 100 - 60 = 40.
  EXPECT_EQ(get_breakthrough_lifespan_refill(5, 500, 100), 100);  // no gain
  EXPECT_DOUBLE_EQ(get_refill_discount("golden_core"), 1.0);      // laid over key by key
}

// The results are sums of decimal fractions, which need not be the nearest double to the literal,
// hence the small tolerance. The sect entry values fit 0.2 plus 0.02 a point: 10 gives 0.4 and 35
// gives 0.9. A fortune of 1000 shows that the spouse chance stops at 0.92.
TEST(NumericModelTunables, FortuneProbabilitiesByRealm) {
  ScopedContract contract;
  EXPECT_DOUBLE_EQ(get_sect_entry_probability(0), 0.2);
  EXPECT_NEAR(get_sect_entry_probability(35), 0.9, 1e-9);
  EXPECT_NEAR(get_sect_entry_probability(10), 0.4, 1e-9);
  EXPECT_NEAR(get_foundation_chain_probability(10, 0.1), 0.5, 1e-9);
  EXPECT_NEAR(get_fd_spouse_probability(30), 0.55, 1e-9);
  EXPECT_NEAR(get_fd_spouse_probability(1000), 0.92, 1e-9);
}

TEST(NumericModelTunables, LastStandRecordAndItsGetters) {
  {
    ScopedContract contract;
    EXPECT_EQ(get_last_stand_params(), Json::parse(R"({"lifespan_ratio": 0.5, "burn_lifespan": 15,
        "burn_rate_bonus": 0.3, "demon_trial_threshold": 25, "breakthrough_failure_floor": 2})"));
    EXPECT_EQ(get_burn_lifespan(), 15);
    EXPECT_EQ(get_demon_trial_threshold(), 25);
    EXPECT_EQ(get_qi_delay_max(), 3);
  }
  {
    // One record mixes a usable number, an unknown key and a text where a number belongs, to show
    // that each key is judged separately and one bad key does not spoil the rest.
    ScopedContract contract(R"({"qi_mechanics": {"last_stand": {"burn_lifespan": 20.7, "odd": 1,
        "demon_trial_threshold": "high"}, "delay": {"delay_max": 5.9}}})");
    const Json p = get_last_stand_params();
    // Still five keys: the unknown "odd" is left out of the record.
    EXPECT_EQ(p.size(), 5u);
    EXPECT_DOUBLE_EQ(json::get_real(p, "burn_lifespan"), 20.7);
    // The record keeps 20.7 as written and only the getter truncates. Code that reads the record
    // directly sees the fraction.
    EXPECT_EQ(get_burn_lifespan(), 20);
    EXPECT_DOUBLE_EQ(get_burn_rate_bonus(), 0.3);
    EXPECT_EQ(get_demon_trial_threshold(), 25);
    EXPECT_EQ(get_qi_delay_max(), 5);
  }
  {
    // A number where the delay object belongs is treated as if the section were absent.
    ScopedContract contract(R"({"qi_mechanics": {"delay": 7}})");
    EXPECT_EQ(get_qi_delay_max(), 3);
  }
}

// A list that is not empty replaces the built-in one as a whole, even with a single entry; the
// remaining milestones are not filled in. An empty list or a bare number leaves the built-in four
// in force.
TEST(NumericModelTunables, FoundationChainMilestones) {
  const Json builtin = Json::parse("[0.2, 0.35, 0.5, 0.65]");
  {
    ScopedContract contract(R"({"qi_mechanics": {"foundation_chain_milestones": []}})");
    EXPECT_EQ(get_foundation_chain_milestones(), builtin);
  }
  {
    ScopedContract contract(R"({"qi_mechanics": {"foundation_chain_milestones": [0.5]}})");
    EXPECT_EQ(get_foundation_chain_milestones(), Json::parse("[0.5]"));
  }
  {
    ScopedContract contract(R"({"qi_mechanics": {"foundation_chain_milestones": 0.5}})");
    EXPECT_EQ(get_foundation_chain_milestones(), builtin);
  }
}

TEST(NumericModelTunables, SectTierWeights) {
  {
    ScopedContract contract;
    EXPECT_TRUE(get_sect_tier_pick_weights("blue", "hanmen").empty());
  }
  {
    // An origin that is not listed has the rarity white.
    ScopedContract contract(R"({"sect_tier": {
        "pick_weights_by_talent": {"blue": {"blue": 2, "purple": 1, "orange": 1},
                                   "red": {"blue": 0, "purple": 0, "orange": 0},
                                   "green": {"blue": -1, "purple": 1}},
        "origin_rarity_multiplier": {"white": 2.0},
        "pick_weights_by_origin_override": {"chosen": {"orange": 3}, "blank": {}}}})");
    // The origin multiplier touches only the orange weight. The talent gives 2, 1, 1, and white
    // doubles orange to 2, so the sum is 5 and the shares are 0.4, 0.2 and 0.4. Applied to all
    // three, the factor would cancel out when the weights are normalised.
    const Json w = get_sect_tier_pick_weights("blue", "nobody");
    EXPECT_NEAR(json::get_real(w, "blue"), 0.4, 1e-9);
    EXPECT_NEAR(json::get_real(w, "purple"), 0.2, 1e-9);
    EXPECT_NEAR(json::get_real(w, "orange"), 0.4, 1e-9);
    EXPECT_DOUBLE_EQ(get_sect_tier_origin_multiplier("nobody"), 2.0);
    // Weights that add up to 0 cannot be normalised, so the answer is an empty object, the same as
    // for a talent with no entry. Callers have to test for empty before picking.
    EXPECT_TRUE(get_sect_tier_pick_weights("red", "nobody").empty());
    // A negative weight counts as 0 and a missing tier is filled in with 0, so purple takes the
    // whole share and the result still has all three keys.
    EXPECT_EQ(get_sect_tier_pick_weights("green", "nobody"),
              Json::parse(R"({"blue": 0.0, "purple": 1.0, "orange": 0.0})"));
    EXPECT_TRUE(get_sect_tier_pick_weights("purple", "nobody").empty());  // no entry
    // The override wins outright, without the multiplier.
    EXPECT_EQ(get_sect_tier_pick_weights("blue", "chosen"),
              Json::parse(R"({"blue": 0.0, "purple": 0.0, "orange": 1.0})"));
    // An empty override falls through to the talent weights.
    EXPECT_NEAR(json::get_real(get_sect_tier_pick_weights("blue", "blank"), "orange"), 0.4, 1e-9);
  }
}

TEST(NumericModelTunables, SectAffinities) {
  ScopedContract contract(R"({"sect_tier": {
      "type_affinity": {"剑骨": {"name_contains": "剑", "multiplier": 0.5}, "火灵": {"name_contains": "火"},
                        "雷灵": {"name_contains": "", "multiplier": 3}, "水灵": {"name_contains": "水", "multiplier": 2.5}},
      "alignment_affinity": {"by_tag": {"嗜血": 0.5, "魔心": 1.5, "邪骨": 2.0}, "by_origin": {"exile_people": 1.2}},
      "pool_weight_multiplier": {"orange": 1.5, "blue": "x"}}})");
  // A multiplier below 1 is raised to 1, so an affinity can favour a sect type but not count
  // against it.
  EXPECT_EQ(get_sect_type_affinity("剑骨"), Json::parse(R"({"name_contains": "剑", "multiplier": 1.0})"));
  // An entry needs both a usable multiplier and a text to look for. This one has no multiplier,
  // and the next one has an empty text; each is dropped whole.
  EXPECT_TRUE(get_sect_type_affinity("火灵").empty());
  EXPECT_TRUE(get_sect_type_affinity("雷灵").empty());
  EXPECT_TRUE(get_sect_type_affinity("土灵").empty());
  EXPECT_DOUBLE_EQ(json::get_real(get_sect_type_affinity("水灵"), "multiplier"), 2.5);
  EXPECT_DOUBLE_EQ(get_sect_pool_tier_multiplier("orange"), 1.5);
  EXPECT_DOUBLE_EQ(get_sect_pool_tier_multiplier("blue"), 1.0);

  EXPECT_DOUBLE_EQ(get_sect_alignment_affinity(), 1.0);  // no life active
  // Declared before the ScopedRun below, so the pointer is cleared before this object goes away.
  FakeRun run;
  run.tags = {"嗜血", "魔心", "邪骨", "无关"};
  run.origin = "exile_people";
  ScopedRun live(&run);
  // The matching factors are multiplied: 1.5 × 2.0 × 1.2 = 3.6. The 0.5 of the first tag does not
  // pull the product down to 1.8, and a tag that is not listed has no effect.
  EXPECT_NEAR(get_sect_alignment_affinity(), 3.6, 1e-9);
  // The fields change without a new registration: the next call must read the live view again and
  // not reuse the earlier product.
  run.tags = {"嗜血"};
  run.origin = "rural";
  EXPECT_DOUBLE_EQ(get_sect_alignment_affinity(), 1.0);
}

TEST(NumericModelTunables, SectDriftReplacesKeysWhole) {
  {
    ScopedContract contract(R"({"sect_tier": {"drift": {"p_up": {"blue": 5}, "unit": 100, "x": 1}}})");
    const Json d = get_sect_drift_params();
    // The contract's p_up takes the place of the built-in table and is not merged into it, while
    // p_down, which the contract leaves out, stays built in. The unknown key x is dropped.
    EXPECT_EQ(d["p_up"], Json::parse(R"({"blue": 5})"));
    EXPECT_EQ(json::get_int(d["p_down"], "orange"), 150);
    EXPECT_EQ(json::get_int(d, "unit"), 100);
    EXPECT_EQ(json::get_int(d, "cooldown_years"), 8);
    EXPECT_FALSE(d.contains("x"));
  }
  // The record is kept between calls, but a contract read again is read afresh.
  ScopedContract later(R"({"sect_tier": {"drift": {"unit": 7}}})");
  EXPECT_EQ(json::get_int(get_sect_drift_params(), "unit"), 7);
  // Blue is 200 again. Neither the 5 nor the shortened table of the earlier contract may survive
  // in the kept record.
  EXPECT_EQ(json::get_int(json::object_ref(get_sect_drift_params(), "p_up"), "blue"), 200);
}

TEST(NumericModelTunables, SpouseLineOpenRate) {
  struct Case {
    const char* contract;
    const char* gender;
    double expected;
  };
  const Case cases[] = {
      {"{}", "female", 0.3},
      {R"({"fd_mechanics": {"spouse_line_open_rate_female": 0.1}})", "female", 0.1},
      {R"({"fd_mechanics": {"spouse_line_open_rate_female": -1, "spouse_line_open_rate": 0.45}})", "female", 0.45},
      {R"({"fd_mechanics": {"spouse_line_open_rate_female": 0.9, "spouse_line_open_rate": 0.45}})", "male", 0.45},
      {R"({"fd_mechanics": {"spouse_line_open_rate_female": 0.9}})", "", 0.3},
      {R"({"fd_mechanics": {"spouse_line_open_rate_female": 1.5}})", "female", 1.0},
      {R"({"fd_mechanics": {"spouse_line_open_rate": -0.5}})", "male", 0.0},
  };
  for (const Case& c : cases) {
    ScopedContract contract(std::string(c.contract));
    EXPECT_DOUBLE_EQ(get_spouse_line_open_rate(c.gender), c.expected) << c.contract << " " << c.gender;
  }
}

TEST(NumericModelTunables, ScalarRowsTestNumbersClampAndTruncate) {
  {
    ScopedContract contract;
    EXPECT_DOUBLE_EQ(get_beast_appearance_rate(), 0.15);
    EXPECT_DOUBLE_EQ(get_sect_war_foresight_rate(), 0.75);
    EXPECT_DOUBLE_EQ(get_sect_trio_chance(), 0.5);
    EXPECT_EQ(get_sanxiu_fame_upgrade_min_beats(), 6);
    EXPECT_EQ(get_foundation_first_guarantee_fortune(), 20);
    EXPECT_DOUBLE_EQ(get_lifespan_stage1_ratio(), 0.3);
    EXPECT_DOUBLE_EQ(get_sect_demonic_refine_max_bonus(), 0.0);
  }
  {
    // Clamping and falling back are different outcomes. A number out of range moves to the nearest
    // bound, as 1.7 does to 1.0, while a value of the wrong type gives the built-in number, as
    // "soon" gives 0.4. The boolean true and null count as wrong types, not as 1 and 0.
    ScopedContract contract(R"({
        "beast_mechanics": {"appearance_rate": 1.7},
        "sect_war_mechanics": {"open_rate": -0.3, "trigger_ratio": "soon", "spacing_turns": 0},
        "sanxiu_mechanics": {"arc_spacing_turns": 4.5, "map_open_rate_bonus": true},
        "qi_mechanics": {"sect_pool_weight": 2.5, "foundation_chain_first_guarantee_fortune": 12.9},
        "sect_tier": {"trio_chance": null}})");
    EXPECT_DOUBLE_EQ(get_beast_appearance_rate(), 1.0);
    EXPECT_DOUBLE_EQ(get_sect_war_open_rate(), 0.0);
    EXPECT_DOUBLE_EQ(get_sect_war_trigger_ratio(), 0.4);
    // The spacing has a minimum of 1, so 0 becomes 1. The text in the block below gives the
    // built-in 3 instead.
    EXPECT_EQ(get_sect_war_spacing_turns(), 1);
    EXPECT_EQ(get_sanxiu_arc_spacing_turns(), 4);
    EXPECT_DOUBLE_EQ(get_sanxiu_map_open_rate_bonus(), 0.25);
    EXPECT_DOUBLE_EQ(get_sect_pool_weight(), 2.5);  // not clamped
    EXPECT_EQ(get_foundation_first_guarantee_fortune(), 12);
    EXPECT_DOUBLE_EQ(get_sect_trio_chance(), 0.5);
  }
  {
    ScopedContract contract(R"({"sect_war_mechanics": {"spacing_turns": "x"}})");
    EXPECT_EQ(get_sect_war_spacing_turns(), 3);
  }
}

// The rate falls from 0.7 at fortune 0 to 0.3 at 120. A negative fortune counts as 0 and does not
// push the rate above 0.7. The second argument stays at 2 throughout, so only fortune varies.
TEST(NumericModelTunables, SpouseDoomTriggerFallsWithFortune) {
  ScopedContract contract;
  EXPECT_NEAR(get_spouse_doom_trigger_rate(0, 2), 0.7, 1e-9);
  EXPECT_NEAR(get_spouse_doom_trigger_rate(120, 2), 0.3, 1e-9);
  EXPECT_NEAR(get_spouse_doom_trigger_rate(-50, 2), 0.7, 1e-9);
}

}  // namespace
}  // namespace xianlu
