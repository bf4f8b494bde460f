#pragma once
// NumericModel getters of the origin ledgers (herbs, incense and talismans,
// resolve, the black market and last stands, the clan, the royal seal, the
// homeland, the hidden edge) and the demon-stain breakthrough bonus. Every
// call reads the contract again; nothing is cached beyond it.

#include <array>
#include <cstdint>
#include <string_view>

#include "numeric/numeric_model_tunables.h"

namespace xianlu::NumericModel {

// Times per realm a heaven-chosen disciple may yield to a rival.
inline constexpr std::int64_t ORIGIN_CANGZHUO_YIELD_PER_REALM = 1;

// The ledger rows, each a top-level contract key with its built-in value and
// bounds. Whole-number getters truncate; the real ones are marked below.
inline constexpr std::array<TunableRow, 47> ORIGIN_LEDGER_ROWS = {{
    // herbs (medicine_child)
    {{"origin_herb_toxin_threshold"}, 6, 1},
    {{"origin_herb_toxin_clean_bonus"}, 3, 0},
    {{"origin_herb_brew_per_realm"}, 3, 1},
    {{"origin_herb_gather_per_realm"}, 3, 1},
    // incense and talismans (daoist_disciple)
    {{"origin_incense_gain_per_realm"}, 4, 1},
    {{"origin_incense_miracle_cost"}, 6, 1},
    {{"origin_incense_miracle_per_realm"}, 1, 1},
    {{"origin_incense_neglect_threshold"}, 3, 1},
    {{"origin_talisman_draw_per_realm"}, 3, 1},
    {{"origin_talisman_stock_cap"}, 6, 1},
    {{"origin_talisman_trial_per_realm"}, 1, 1},
    {{"origin_daotitle_shouyi_demon_relief"}, 1, 0},
    {{"origin_daotitle_lingyan_talisman_scale"}, 1.5, 1.0},  // real
    // resolve (hanmen)
    {{"origin_resolve_income_cap_per_realm"}, 4, 1},
    {{"origin_resolve_rate_per_point"}, 0.04, 0.0},  // real
    {{"origin_resolve_burn_points_cap"}, 5, 1},
    {{"origin_resolve_burn_rate_cap"}, 0.4, 0.0, 0.95},  // real
    {{"origin_resolve_ledger_threshold"}, 3, 1},
    {{"origin_resolve_arrogance_threshold"}, 8, 1},
    {{"origin_resolve_idle_demon_per_realm"}, 2, 0},
    {{"origin_resolve_desperation_boost"}, 0.03, 0.0},  // real
    {{"origin_resolve_unspent_ending_threshold"}, 6, 1},
    // black market and last stands (exile_people)
    {{"origin_black_market_deals_per_realm"}, 3, 1},
    {{"origin_black_market_stain_threshold"}, 5, 1},
    {{"origin_black_market_stain_demon_weight"}, 0.5},  // real, unbounded
    {{"origin_exile_last_stand_per_realm"}, 1, 1},
    {{"origin_exile_last_stand_demon_cost"}, 3, 0},
    {{"origin_exile_last_stand_struggle_threshold"}, 3, 1},
    // clan (clan_branch)
    {{"origin_clan_favor_per_realm"}, 3, 1},
    {{"origin_clan_account_per_realm"}, 1, 1},
    {{"origin_clan_debt_threshold"}, 5, 1},
    {{"origin_clan_ransom_cost"}, 4, 1},
    // royal seal (royal_orphan)
    {{"origin_royal_seal_reveal_per_realm"}, 1, 1},
    {{"origin_royal_hunt_gain_per_realm"}, 1, 1},
    {{"origin_royal_hunt_inject_per_realm"}, 1, 1},
    {{"origin_royal_obligation_threshold"}, 4, 1},
    // homeland (rural)
    {{"origin_rural_return_per_realm"}, 1, 1},
    {{"origin_rural_decay_years_step"}, 10, 1},
    {{"origin_rural_decay_max"}, 3, 0},
    {{"origin_rural_stay_year_cost"}, 2, 1},
    {{"origin_rural_leave_demon_delta"}, 2, 0},
    {{"origin_rural_informed_fail_demon"}, 2, 0},
    // hidden edge (sect_heaven_chosen)
    {{"origin_cangzhuo_expect_high"}, 8, 1},
    {{"origin_cangzhuo_expect_low"}, 2, 0},
    {{"origin_cangzhuo_demon_bonus"}, 1, 0},
    {{"origin_cangzhuo_uses_per_realm"}, 2, 1},
    {{"origin_cangzhuo_streak_max"}, 2, 1},
}};

// The ledger row of a contract key; a key that is not a row does not compile.
consteval const TunableRow& origin_ledger_row(std::string_view key) {
  for (const TunableRow& row : ORIGIN_LEDGER_ROWS)
    if (row.path[0] == key) return row;
  throw "not an origin-ledger key";
}

// Built-in breakthrough bonus of a demon-stained character.
inline constexpr double DEMON_STAIN_RATE_BONUS = 0.03;

// --- Herbs ---

// Toxin at which the toxin marker tag is set.
std::int64_t get_origin_herb_toxin_threshold();
// Added to that threshold while the toxin is cleansed.
std::int64_t get_origin_herb_toxin_clean_bonus();
// Brewing beats per realm.
std::int64_t get_origin_herb_brew_per_realm();
// Gathering beats per realm.
std::int64_t get_origin_herb_gather_per_realm();

// --- Incense and talismans ---

// Incense gains per realm.
std::int64_t get_origin_incense_gain_per_realm();
// Incense one miracle needs and spends.
std::int64_t get_origin_incense_miracle_cost();
// Miracles per realm.
std::int64_t get_origin_incense_miracle_per_realm();
// Neglect at which the neglect marker is set.
std::int64_t get_origin_incense_neglect_threshold();
// Talisman-drawing beats per realm.
std::int64_t get_origin_talisman_draw_per_realm();
// Most talismans held in all.
std::int64_t get_origin_talisman_stock_cap();
// Ward trials per realm.
std::int64_t get_origin_talisman_trial_per_realm();
// Inner demon removed at each realm's close under the title `shouyi`.
std::int64_t get_origin_daotitle_shouyi_demon_relief();
// Factor on the thunder-talisman bonus under the title `lingyan` (at least 1).
double get_origin_daotitle_lingyan_talisman_scale();

// --- Resolve ---

// Resolve gains per realm.
std::int64_t get_origin_resolve_income_cap_per_realm();
// Breakthrough rate per resolve point burnt.
double get_origin_resolve_rate_per_point();
// Most resolve points burnt for one breakthrough.
std::int64_t get_origin_resolve_burn_points_cap();
// Most rate that burnt resolve adds (0..0.95).
double get_origin_resolve_burn_rate_cap();
// Resolve held at a realm's close from which that close adds inner demon.
std::int64_t get_origin_resolve_ledger_threshold();
// Resolve at which the tag "傲骨" is added.
std::int64_t get_origin_resolve_arrogance_threshold();
// Inner demon added at such a close.
std::int64_t get_origin_resolve_idle_demon_per_realm();
// A third of the demon-desperation boost that burning 3 resolve buys.
double get_origin_resolve_desperation_boost();
// Resolve left unspent at the end of a life that earns its Dao mark.
std::int64_t get_origin_resolve_unspent_ending_threshold();

// --- Black market and last stands ---

// Black-market deals per realm.
std::int64_t get_origin_black_market_deals_per_realm();
// Stains at which the tag "黑市污点" is added.
std::int64_t get_origin_black_market_stain_threshold();
// Extra inner demon counted at a breakthrough for the stains held.
double get_origin_stain_demon_surcharge(std::int64_t stains);
// Last stands per realm.
std::int64_t get_origin_exile_last_stand_per_realm();
// Inner demon one last stand adds.
std::int64_t get_origin_exile_last_stand_demon_cost();
// Last stands (and realms with one) needed for the tag "活成恶鬼".
std::int64_t get_origin_exile_last_stand_struggle_threshold();

// --- Clan ---

// Clan-favour beats per realm.
std::int64_t get_origin_clan_favor_per_realm();
// Clan-account beats per realm.
std::int64_t get_origin_clan_account_per_realm();
// Debt at which the tag "族债未偿" is added.
std::int64_t get_origin_clan_debt_threshold();
// Cost of a clan ransom.
std::int64_t get_origin_clan_ransom_cost();

// --- Royal seal ---

// Seal reveals per realm.
std::int64_t get_origin_royal_seal_reveal_per_realm();
// Hunt-stage gains per realm.
std::int64_t get_origin_royal_hunt_gain_per_realm();
// Hunt events injected per realm.
std::int64_t get_origin_royal_hunt_inject_per_realm();
// Obligation debt from which the obligation event is put to the player.
std::int64_t get_origin_royal_obligation_threshold();

// --- Homeland ---

// Homeland-return beats per realm.
std::int64_t get_origin_rural_return_per_realm();
// Years away from home per decay level.
std::int64_t get_origin_rural_decay_years_step();
// Highest decay level.
std::int64_t get_origin_rural_decay_max();
// Years that staying at home costs.
std::int64_t get_origin_rural_stay_year_cost();
// Inner demon of leaving home.
std::int64_t get_origin_rural_leave_demon_delta();
// Inner demon of an informed failure.
std::int64_t get_origin_rural_informed_fail_demon();

// --- Hidden edge ---

// Expectation at which the tag "众望所归" is added.
std::int64_t get_origin_cangzhuo_expect_high();
// Expectation at or below which the tag "锋芒渐隐" is added.
std::int64_t get_origin_cangzhuo_expect_low();
// Inner demon of a failed rival check under high expectation.
std::int64_t get_origin_cangzhuo_demon_bonus();
// Times per realm the character may hide its edge.
std::int64_t get_origin_cangzhuo_uses_per_realm();
// Hiding streak from which the doubt event is offered.
std::int64_t get_origin_cangzhuo_streak_max();

// --- Demon stain ---

// Breakthrough bonus of the live character's demon stain towards the target
// realm; 0 below stain stage 2 and when no life is active.
double get_demon_stain_rate_bonus(std::string_view target = "");

}  // namespace xianlu::NumericModel
