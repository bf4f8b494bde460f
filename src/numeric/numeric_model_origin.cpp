/*
 * Reads the origin-ledger numbers from the contract, with the bounded rows of the header's table
 * as the source of each built-in value. A plain getter names its key once; the compiler resolves
 * it to a row, so a misspelt key fails the build and no table search runs at play time. The row
 * does not record whether its value is whole or real, so that choice is made here by row_whole or
 * row_real. The last two functions do more: one multiplies a count by a ledger weight, the other
 * combines the live run's stain stage with contract entries outside the ledger table.
 */
#include "numeric/numeric_model_origin.h"

#include <algorithm>
#include <string>

#include "numeric/numeric_contract.h"

namespace xianlu::NumericModel {

// The row's floor is 1 because a threshold of 0 would already be met by a character with no toxin
// at all.
std::int64_t get_origin_herb_toxin_threshold() {
  return row_whole(origin_ledger_row("origin_herb_toxin_threshold"));
}

// A bonus on top of the base threshold and not a replacement for it: with the built-in values the
// marker moves from 6 to 6 + 3 = 9. Its floor is 0, so a contract can switch the bonus off.
std::int64_t get_origin_herb_toxin_clean_bonus() {
  return row_whole(origin_ledger_row("origin_herb_toxin_clean_bonus"));
}

std::int64_t get_origin_herb_brew_per_realm() {
  return row_whole(origin_ledger_row("origin_herb_brew_per_realm"));
}

std::int64_t get_origin_herb_gather_per_realm() {
  return row_whole(origin_ledger_row("origin_herb_gather_per_realm"));
}

std::int64_t get_origin_incense_gain_per_realm() {
  return row_whole(origin_ledger_row("origin_incense_gain_per_realm"));
}

std::int64_t get_origin_incense_miracle_cost() {
  return row_whole(origin_ledger_row("origin_incense_miracle_cost"));
}

std::int64_t get_origin_incense_miracle_per_realm() {
  return row_whole(origin_ledger_row("origin_incense_miracle_per_realm"));
}

std::int64_t get_origin_incense_neglect_threshold() {
  return row_whole(origin_ledger_row("origin_incense_neglect_threshold"));
}

std::int64_t get_origin_talisman_draw_per_realm() {
  return row_whole(origin_ledger_row("origin_talisman_draw_per_realm"));
}

std::int64_t get_origin_talisman_stock_cap() {
  return row_whole(origin_ledger_row("origin_talisman_stock_cap"));
}

std::int64_t get_origin_talisman_trial_per_realm() {
  return row_whole(origin_ledger_row("origin_talisman_trial_per_realm"));
}

std::int64_t get_origin_daotitle_shouyi_demon_relief() {
  return row_whole(origin_ledger_row("origin_daotitle_shouyi_demon_relief"));
}

// Must stay a real read, since truncation would turn the built-in 1.5 into 1 and cancel the
// title's effect. The floor of 1.0 means a contract can remove the bonus factor but cannot make it
// a reduction.
double get_origin_daotitle_lingyan_talisman_scale() {
  return row_real(origin_ledger_row("origin_daotitle_lingyan_talisman_scale"));
}

std::int64_t get_origin_resolve_income_cap_per_realm() {
  return row_whole(origin_ledger_row("origin_resolve_income_cap_per_realm"));
}

// Read as a real because the built-in 0.04 would truncate to 0. Five points, the built-in most for
// one breakthrough, come to 5 × 0.04 = 0.2, so the rate cap of 0.4 is reached only when a contract
// raises the points cap or this rate.
double get_origin_resolve_rate_per_point() {
  return row_real(origin_ledger_row("origin_resolve_rate_per_point"));
}

std::int64_t get_origin_resolve_burn_points_cap() {
  return row_whole(origin_ledger_row("origin_resolve_burn_points_cap"));
}

// The one ledger row with an upper bound as well: whatever the contract gives, burnt resolve alone
// cannot account for more than 0.95.
double get_origin_resolve_burn_rate_cap() {
  return row_real(origin_ledger_row("origin_resolve_burn_rate_cap"));
}

std::int64_t get_origin_resolve_ledger_threshold() {
  return row_whole(origin_ledger_row("origin_resolve_ledger_threshold"));
}

std::int64_t get_origin_resolve_arrogance_threshold() {
  return row_whole(origin_ledger_row("origin_resolve_arrogance_threshold"));
}

std::int64_t get_origin_resolve_idle_demon_per_realm() {
  return row_whole(origin_ledger_row("origin_resolve_idle_demon_per_realm"));
}

// Holds the share of a single point, so the built-in 0.03 stands for 3 × 0.03 = 0.09 when 3
// resolve are burnt.
double get_origin_resolve_desperation_boost() {
  return row_real(origin_ledger_row("origin_resolve_desperation_boost"));
}

std::int64_t get_origin_resolve_unspent_ending_threshold() {
  return row_whole(origin_ledger_row("origin_resolve_unspent_ending_threshold"));
}

std::int64_t get_origin_black_market_deals_per_realm() {
  return row_whole(origin_ledger_row("origin_black_market_deals_per_realm"));
}

std::int64_t get_origin_black_market_stain_threshold() {
  return row_whole(origin_ledger_row("origin_black_market_stain_threshold"));
}

std::int64_t get_origin_exile_last_stand_per_realm() {
  return row_whole(origin_ledger_row("origin_exile_last_stand_per_realm"));
}

std::int64_t get_origin_exile_last_stand_demon_cost() {
  return row_whole(origin_ledger_row("origin_exile_last_stand_demon_cost"));
}

std::int64_t get_origin_exile_last_stand_struggle_threshold() {
  return row_whole(origin_ledger_row("origin_exile_last_stand_struggle_threshold"));
}

std::int64_t get_origin_clan_favor_per_realm() {
  return row_whole(origin_ledger_row("origin_clan_favor_per_realm"));
}

std::int64_t get_origin_clan_account_per_realm() {
  return row_whole(origin_ledger_row("origin_clan_account_per_realm"));
}

std::int64_t get_origin_clan_debt_threshold() {
  return row_whole(origin_ledger_row("origin_clan_debt_threshold"));
}

std::int64_t get_origin_clan_ransom_cost() {
  return row_whole(origin_ledger_row("origin_clan_ransom_cost"));
}

std::int64_t get_origin_royal_seal_reveal_per_realm() {
  return row_whole(origin_ledger_row("origin_royal_seal_reveal_per_realm"));
}

std::int64_t get_origin_royal_hunt_gain_per_realm() {
  return row_whole(origin_ledger_row("origin_royal_hunt_gain_per_realm"));
}

std::int64_t get_origin_royal_hunt_inject_per_realm() {
  return row_whole(origin_ledger_row("origin_royal_hunt_inject_per_realm"));
}

std::int64_t get_origin_royal_obligation_threshold() {
  return row_whole(origin_ledger_row("origin_royal_obligation_threshold"));
}

std::int64_t get_origin_rural_return_per_realm() {
  return row_whole(origin_ledger_row("origin_rural_return_per_realm"));
}

// The floor of 1 keeps a zero step out of any division of years by it. With the built-in step of
// 10 and highest level of 3, decay is complete after 30 years away.
std::int64_t get_origin_rural_decay_years_step() {
  return row_whole(origin_ledger_row("origin_rural_decay_years_step"));
}

std::int64_t get_origin_rural_decay_max() {
  return row_whole(origin_ledger_row("origin_rural_decay_max"));
}

std::int64_t get_origin_rural_stay_year_cost() {
  return row_whole(origin_ledger_row("origin_rural_stay_year_cost"));
}

std::int64_t get_origin_rural_leave_demon_delta() {
  return row_whole(origin_ledger_row("origin_rural_leave_demon_delta"));
}

std::int64_t get_origin_rural_informed_fail_demon() {
  return row_whole(origin_ledger_row("origin_rural_informed_fail_demon"));
}

std::int64_t get_origin_cangzhuo_expect_high() {
  return row_whole(origin_ledger_row("origin_cangzhuo_expect_high"));
}

// Read independently of the high mark and not compared with it, so a contract that changes either
// one has to keep this below the other (built-in 2 and 8).
std::int64_t get_origin_cangzhuo_expect_low() {
  return row_whole(origin_ledger_row("origin_cangzhuo_expect_low"));
}

std::int64_t get_origin_cangzhuo_demon_bonus() {
  return row_whole(origin_ledger_row("origin_cangzhuo_demon_bonus"));
}

std::int64_t get_origin_cangzhuo_uses_per_realm() {
  return row_whole(origin_ledger_row("origin_cangzhuo_uses_per_realm"));
}

std::int64_t get_origin_cangzhuo_streak_max() {
  return row_whole(origin_ledger_row("origin_cangzhuo_streak_max"));
}

double get_origin_stain_demon_surcharge(std::int64_t stains) {
  // This weight has no bounds in its row, so a negative contract value passes through and makes
  // the surcharge a relief.
  const double weight = row_real(origin_ledger_row("origin_black_market_stain_demon_weight"));
  // A negative count is treated as no stains. The result keeps its fraction: 3 stains at the
  // built-in 0.5 give 1.5.
  return static_cast<double>(std::max<std::int64_t>(0, stains)) * weight;
}

// Goes from the most general answer to the most specific: nothing without a sufficient stain, then
// a flat bonus, then an entry for this target and stage if the contract has one.
double get_demon_stain_rate_bonus(std::string_view target) {
  const TuningRunView* view = tuning_run_view();
  // With no active run the stage counts as 0, which the next test turns into a zero bonus, so
  // callers need no check of their own.
  const std::int64_t stage = view ? view->demon_stain_stage() : 0;
  if (stage < 2) return 0.0;
  const double baseline = _contract_real({"demon_stain_rate_bonus"}, DEMON_STAIN_RATE_BONUS);
  if (target.empty()) return baseline;
  // The entry for a target is itself an object keyed by stain stage; anything else there is
  // ignored in favour of the flat bonus.
  const Json* by_stage = _contract_find({"demon_stain_rate_bonus_by_target_stage", target});
  if (!by_stage || !by_stage->is_object()) return baseline;
  // Stages are matched exactly, as decimal text. If a target lists only "2" and "3", stage 4 gets
  // the flat bonus and not the entry for 3.
  const Json* v = json::find(*by_stage, std::to_string(stage));
  return v ? json::to_real(*v, baseline) : baseline;
}

}  // namespace xianlu::NumericModel
