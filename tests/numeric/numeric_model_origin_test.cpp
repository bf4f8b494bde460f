/*
 * Checks the tunable numbers of the origin ledgers and the rate bonus that depends on the current
 * life's demon stain. Ledger getters read a top-level contract key, truncate where the value is
 * whole, and then apply their bounds. The stain bonus also needs a run: FakeRun supplies the stage
 * and ScopedRun registers it with the model for the length of a scope. Both the contract and the
 * registered run are shared model state, which is why each is held by a scoped object.
 */
#include <gtest/gtest.h>

#include <optional>
#include <set>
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

// Stands in for a life in progress with fixed answers and no tags. The stain stage is a public
// field, so a test can change it while the model already holds the view and see the next read
// follow.
class FakeRun : public TuningRunView {
 public:
  std::int64_t stain = 0;
  bool has_tag(std::string_view) const override { return false; }
  std::vector<std::string> get_tags() const override { return {}; }
  std::string get_origin_id() const override { return "exile_people"; }
  std::int64_t demon_stain_stage() const override { return stain; }
};

// Registers a view for one scope and clears it at the end, so a later test does not meet a pointer
// to a dead object. It does not own the view: declare it after the run it points to, so that it is
// destroyed first.
class ScopedRun {
 public:
  explicit ScopedRun(const TuningRunView* view) { set_tuning_run_view(view); }
  ~ScopedRun() { set_tuning_run_view(nullptr); }
};

// The key list is written out by hand, so a row that is added, renamed or removed in the table
// fails here until the list is changed too.
TEST(NumericModelOrigin, LedgerRowsAreExactlyTheContractKeys) {
  const std::set<std::string> expected = {
      "origin_black_market_deals_per_realm", "origin_black_market_stain_demon_weight",
      "origin_black_market_stain_threshold", "origin_cangzhuo_demon_bonus", "origin_cangzhuo_expect_high",
      "origin_cangzhuo_expect_low", "origin_cangzhuo_streak_max", "origin_cangzhuo_uses_per_realm",
      "origin_clan_account_per_realm", "origin_clan_debt_threshold", "origin_clan_favor_per_realm",
      "origin_clan_ransom_cost", "origin_daotitle_lingyan_talisman_scale", "origin_daotitle_shouyi_demon_relief",
      "origin_exile_last_stand_demon_cost", "origin_exile_last_stand_per_realm",
      "origin_exile_last_stand_struggle_threshold", "origin_herb_brew_per_realm", "origin_herb_gather_per_realm",
      "origin_herb_toxin_clean_bonus", "origin_herb_toxin_threshold", "origin_incense_gain_per_realm",
      "origin_incense_miracle_cost", "origin_incense_miracle_per_realm", "origin_incense_neglect_threshold",
      "origin_resolve_arrogance_threshold", "origin_resolve_burn_points_cap", "origin_resolve_burn_rate_cap",
      "origin_resolve_desperation_boost", "origin_resolve_idle_demon_per_realm",
      "origin_resolve_income_cap_per_realm", "origin_resolve_ledger_threshold", "origin_resolve_rate_per_point",
      "origin_resolve_unspent_ending_threshold", "origin_royal_hunt_gain_per_realm",
      "origin_royal_hunt_inject_per_realm", "origin_royal_obligation_threshold",
      "origin_royal_seal_reveal_per_realm", "origin_rural_decay_max", "origin_rural_decay_years_step",
      "origin_rural_informed_fail_demon", "origin_rural_leave_demon_delta", "origin_rural_return_per_realm",
      "origin_rural_stay_year_cost", "origin_talisman_draw_per_realm", "origin_talisman_stock_cap",
      "origin_talisman_trial_per_realm"};
  std::set<std::string> keys;
  for (const TunableRow& row : ORIGIN_LEDGER_ROWS) {
    keys.insert(std::string(row.path[0]));
    // An empty second step means the key sits at the top level of the contract and not inside a
    // section.
    EXPECT_TRUE(row.path[1].empty()) << row.path[0];
  }
  EXPECT_EQ(keys, expected);
}

TEST(NumericModelOrigin, BuiltinValuesWithoutContract) {
  ScopedContract contract;
  EXPECT_EQ(get_origin_herb_toxin_threshold(), 6);
  EXPECT_DOUBLE_EQ(get_origin_resolve_burn_rate_cap(), 0.4);
  EXPECT_DOUBLE_EQ(get_origin_resolve_rate_per_point(), 0.04);
  EXPECT_DOUBLE_EQ(get_origin_daotitle_lingyan_talisman_scale(), 1.5);
  EXPECT_EQ(get_origin_rural_decay_years_step(), 10);
  EXPECT_EQ(get_origin_cangzhuo_expect_low(), 2);
  EXPECT_EQ(get_origin_clan_ransom_cost(), 4);
  // The yield is a constant without a ledger row, so no contract key changes it.
  EXPECT_EQ(ORIGIN_CANGZHUO_YIELD_PER_REALM, 1);
}

// Whole-number rows are truncated first and bounded second, and the order is visible in the
// result: a stock cap of 0.9 becomes 0 and is then raised to 1. Real-valued rows are just bounded.
TEST(NumericModelOrigin, BoundsApplyAfterTruncation) {
  ScopedContract contract(R"({
      "origin_herb_toxin_threshold": 0, "origin_herb_toxin_clean_bonus": -3,
      "origin_resolve_burn_rate_cap": 1.2, "origin_resolve_rate_per_point": -0.1,
      "origin_daotitle_lingyan_talisman_scale": 0.8, "origin_clan_debt_threshold": 4.9,
      "origin_incense_miracle_cost": "six", "origin_rural_decay_max": -0.5,
      "origin_talisman_stock_cap": 0.9, "origin_black_market_stain_demon_weight": -2})");
  // The floor differs from row to row: the threshold may not drop below 1, while the clean bonus
  // beneath it may reach 0.
  EXPECT_EQ(get_origin_herb_toxin_threshold(), 1);
  EXPECT_EQ(get_origin_herb_toxin_clean_bonus(), 0);
  // The cap is held between 0 and 0.95, so burning points alone cannot add a full 1.0 to a rate.
  EXPECT_DOUBLE_EQ(get_origin_resolve_burn_rate_cap(), 0.95);
  EXPECT_DOUBLE_EQ(get_origin_resolve_rate_per_point(), 0.0);
  EXPECT_DOUBLE_EQ(get_origin_daotitle_lingyan_talisman_scale(), 1.0);
  EXPECT_EQ(get_origin_clan_debt_threshold(), 4);
  EXPECT_EQ(get_origin_incense_miracle_cost(), 6);   // not a number: built in
  EXPECT_EQ(get_origin_rural_decay_max(), 0);
  EXPECT_EQ(get_origin_talisman_stock_cap(), 1);     // 0.9 truncates to 0, then the floor
  // A negative weight turns the surcharge into relief: 2 * -2 = -4.
  EXPECT_DOUBLE_EQ(get_origin_stain_demon_surcharge(2), -4.0);  // the weight has no bound
}

TEST(NumericModelOrigin, NegativeBurnRateCapGivesZero) {
  ScopedContract contract(R"({"origin_resolve_burn_rate_cap": -0.1})");
  EXPECT_DOUBLE_EQ(get_origin_resolve_burn_rate_cap(), 0.0);
}

// Every point of stain costs 0.5, so 3 points give 1.5. Negative stain counts as zero and earns no
// relief.
TEST(NumericModelOrigin, StainSurcharge) {
  ScopedContract contract;
  EXPECT_DOUBLE_EQ(get_origin_stain_demon_surcharge(3), 1.5);
  EXPECT_DOUBLE_EQ(get_origin_stain_demon_surcharge(0), 0.0);
  EXPECT_DOUBLE_EQ(get_origin_stain_demon_surcharge(-4), 0.0);
}

// The bonus is looked up in three steps: the target's record, the entry for the current stage in
// it, and then the general rate. Stage 3 at golden_core finds 0.06; a target without a usable
// entry gets 0.05.
TEST(NumericModelOrigin, DemonStainRateBonusByStageAndTarget) {
  ScopedContract contract(R"({"demon_stain_rate_bonus": 0.05,
      "demon_stain_rate_bonus_by_target_stage": {"golden_core": {"3": 0.06, "2": "x"}, "qi": 7}})");
  FakeRun run;
  run.stain = 3;
  EXPECT_DOUBLE_EQ(get_demon_stain_rate_bonus("golden_core"), 0.0);  // no life active
  // Registration comes after the first check on purpose, since that check needs the model to have
  // no run.
  ScopedRun live(&run);
  EXPECT_DOUBLE_EQ(get_demon_stain_rate_bonus("golden_core"), 0.06);
  EXPECT_DOUBLE_EQ(get_demon_stain_rate_bonus(""), 0.05);
  EXPECT_DOUBLE_EQ(get_demon_stain_rate_bonus("qi"), 0.05);  // entry not a record
  EXPECT_DOUBLE_EQ(get_demon_stain_rate_bonus("foundation"), 0.05);
  // The model keeps the view and asks it on each call, so changing the field is enough and nothing
  // is registered again.
  run.stain = 2;
  EXPECT_DOUBLE_EQ(get_demon_stain_rate_bonus("golden_core"), 0.05);  // "2" is not a number
  run.stain = 1;
  // Stage 1 earns nothing, even though the contract sets a general rate; the bonus shows from
  // stage 2.
  EXPECT_DOUBLE_EQ(get_demon_stain_rate_bonus("golden_core"), 0.0);
}

// Leaving the target out gives the same general rate as naming a target without an entry of its
// own.
TEST(NumericModelOrigin, DemonStainBaselineBuiltIn) {
  ScopedContract contract;
  FakeRun run;
  run.stain = 2;
  ScopedRun live(&run);
  EXPECT_DOUBLE_EQ(get_demon_stain_rate_bonus(), 0.03);
  EXPECT_DOUBLE_EQ(get_demon_stain_rate_bonus("nascent_soul"), 0.03);
}

}  // namespace
}  // namespace xianlu
