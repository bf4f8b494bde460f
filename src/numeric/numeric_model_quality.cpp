/*
 * Answers questions about breakthrough quality, cultivation thresholds, the demon path and relics
 * from contract data with built-in fallbacks. Tier lists and ripple counts come from the merged
 * breakthrough table, which already has the defaults laid under the contract. Single numbers go
 * through the constant rows below, while maps keyed by realm, band or rank are looked up in the
 * contract directly. Only the age-pressure beats keep a copy here, and it is refilled when the
 * contract generation changes.
 */
#include "numeric/numeric_model_quality.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>

#include "data/rarity_table.h"
#include "numeric/numeric_contract.h"
#include "numeric/numeric_model_frame.h"
#include "numeric/numeric_model_realms.h"
#include "numeric/numeric_model_tunables.h"

namespace xianlu::NumericModel {

namespace {

// Each row gives a contract path, the built-in value and, where a third number stands, a floor.
// Rows without a floor, such as the warning threshold, accept zero and negative contract values.
constexpr TunableRow ROLL_NOISE{{"breakthrough", "roll_noise_up_band"}, 0.05};
constexpr TunableRow DEMON_STAIN_PRESSURE{{"demon_stain_pressure_years_multiplier"}, 2.0, 1.0};
constexpr TunableRow WARNING_THRESHOLD{{"inner_demon_warning_threshold"}, 30};
constexpr TunableRow STAIN_GROWTH{{"demon_stain_growth_per_beat"}, 1, 0};
constexpr TunableRow TRIAL_MAX{{"demon_trial_max_per_realm"}, 2, 0};
constexpr TunableRow TRIAL_MAX_TOP{{"demon_trial_max_per_realm_st"}, 2, 0};
constexpr TunableRow LURE_THRESHOLD{{"demon_lure_desperation_threshold"}, 0.15};
constexpr TunableRow BELL_REDUCTION{{"pure_heart_bell_reduction"}, 20};
constexpr TunableRow BELL_OFFSET{{"pure_heart_bell_threshold_offset"}, 5};
constexpr TunableRow NEEDLE_RETENTION{{"meridian_needle_retention_bonus"}, 0.3};
constexpr TunableRow STYX_YEARS{{"styx_life_talisman_bonus_years"}, 45};
constexpr TunableRow TWIN_FISH_RELIEF{{"twin_fish_demon_relief"}, 30};
constexpr TunableRow TWIN_FISH_REVIVAL{{"twin_fish_revival_years"}, 60};

// Both list helpers hand out references into the merged table, so a result must not be held across
// a contract reset.
const Json& tier_lists_by_target() { return json::object_ref(_merged_breakthrough(), "quality_tiers_by_target"); }

const Json& default_tier_list() { return json::array_ref(_merged_breakthrough(), "quality_tiers"); }

// Last resort when no listed tier fits. The record has only an id and a name, so readers of other
// tier fields must cope with their absence.
QualityTier builtin_tier(std::string_view target) {
  if (target == "golden_core")
    return Json{{"id", QUALITY_FALLBACK_CORE_ID}, {"name", QUALITY_FALLBACK_CORE_NAME}};
  return Json{{"id", QUALITY_FALLBACK_ID}, {"name", QUALITY_FALLBACK_NAME}};
}

}  // namespace

// --- Quality tiers ---

bool has_quality_tier(std::string_view target) {
  // Foundation always counts because it can use the default list without an entry of its own. For
  // other targets the key's presence is enough, even if its value is not a list.
  return target == "foundation" || json::has(tier_lists_by_target(), target);
}

Json get_quality_tiers_for(std::string_view target) {
  const Json* own = json::find(tier_lists_by_target(), target);
  // An empty list is returned as it is, so a contract can leave a target with no tiers to show.
  if (own && own->is_array()) return *own;
  return default_tier_list();
}

// The first row with the name wins. The built-in fallback tier is not searched, and no match gives
// an empty record, which callers must tell apart from a real tier.
QualityTier get_quality_tier_by_name(std::string_view target, std::string_view tier_name) {
  for (const Json& row : get_quality_tiers_for(target)) {
    if (row.is_object() && json::get_string(row, "name") == tier_name) return row;
  }
  return Json::object();
}

// Picks the row with the highest min_rate that final_rate still reaches, whatever the order of the
// list. With minimums 0, 0.5 and 0.8, a rate of 0.7 gets the 0.5 row.
QualityTier get_quality_tier(double final_rate, std::string_view target) {
  // Unlike get_quality_tiers_for, an empty list of the target counts as absent.
  const Json* own = json::find(tier_lists_by_target(), target);
  const Json& rows = (own && own->is_array() && !own->empty()) ? *own : default_tier_list();
  const Json* best = nullptr;
  // Starts below zero so that a row with min_rate 0, or with none, can still be chosen.
  double best_min = -1.0;
  for (const Json& row : rows) {
    if (!row.is_object()) continue;
    const double min_rate = json::get_real(row, "min_rate", 0.0);
    // The strict comparison with best_min keeps the earlier of two rows that share a minimum.
    if (min_rate <= final_rate && min_rate > best_min) {
      best = &row;
      best_min = min_rate;
    }
  }
  return best ? *best : builtin_tier(target);
}

// --- Cultivation rules ---

std::int64_t get_transition_cultivation_threshold(std::int64_t realm_index, bool dao_initiated) {
  // The ladder's mortal row has no threshold, so an initiated mortal needs this separate one; 0
  // means there is none to meet. Negative indexes are treated as mortal.
  if (realm_index <= 0) return dao_initiated ? get_initiation_cultivation_threshold() : 0;
  return get_next_cultivation_threshold(realm_index);
}

std::int64_t get_cultivation_gain_realm(std::int64_t realm_index, bool dao_initiated) {
  if (realm_index >= 1) return realm_index;
  // An initiated mortal gains at the rate of realm 1, since the built-in mortal rate is 0. The -1
  // means no realm applies, so it must be checked before it is used as an index.
  return dao_initiated ? 1 : -1;
}

// --- Breakthrough roll ---

double get_breakthrough_roll_noise() { return row_real(ROLL_NOISE); }

std::int64_t get_breakthrough_ripple_count(std::string_view target) {
  const Json* v = json::find(json::object_ref(_merged_breakthrough(), "ripple_counts"), target);
  return v ? std::max<std::int64_t>(0, json::to_int(*v, 0)) : 0;
}

// --- Demon path ---

namespace {

// There is no built-in value: a realm the contract does not list gets 0, and a negative entry is
// raised to 0. Realm 3 is looked up under the text key "3".
std::int64_t read_demon_age_pressure_beats(std::int64_t realm_index) {
  const Json* v = _contract_find({"inner_demon_age_pressure_beats_by_realm", std::to_string(realm_index)});
  return v ? std::max<std::int64_t>(0, json::to_int(*v, 0)) : 0;
}

}  // namespace

// The realms' beats are kept per contract: every passing year asks them.
std::int64_t get_demon_age_pressure_beats(std::int64_t realm_index) {
  // The kept array has slots for the ladder's realms only, so other indexes are read straight from
  // the contract.
  if (realm_index < 0 || realm_index >= REALM_COUNT) return read_demon_age_pressure_beats(realm_index);
  static std::uint64_t generation = 0;
  static std::array<std::int64_t, REALM_COUNT> beats{};
  if (generation != contract_generation()) {
    for (std::int64_t i = 0; i < REALM_COUNT; ++i) beats[static_cast<std::size_t>(i)] = read_demon_age_pressure_beats(i);
    // Stamped after the fill, so a read that throws midway leaves the old stamp and the next call
    // fills again.
    generation = contract_generation();
  }
  return beats[static_cast<std::size_t>(realm_index)];
}

double get_demon_stain_pressure_years_multiplier() { return row_real(DEMON_STAIN_PRESSURE); }

std::int64_t get_inner_demon_warning_threshold() { return row_whole(WARNING_THRESHOLD); }

std::int64_t get_demon_stain_growth_per_beat() { return row_whole(STAIN_GROWTH); }

std::int64_t get_demon_trial_max_per_realm() { return row_whole(TRIAL_MAX); }

std::int64_t get_demon_trial_max_per_realm_for(std::int64_t realm_index) {
  // With six realms, index 5 and anything above it use the top-realm row. Both rows are built in
  // as 2, so the split shows only once a contract changes one of them.
  return realm_index >= get_realm_count() - 1 ? row_whole(TRIAL_MAX_TOP) : row_whole(TRIAL_MAX);
}

double get_demon_lure_desperation_threshold() { return row_real(LURE_THRESHOLD); }

// Finds the highest band threshold not above inner_demon. With bands "0", "30" and "60", an inner
// demon of 45 takes the value of "30"; if no band is reached, the built-in bonus stands.
double get_demonic_trib_heart_bonus(std::int64_t inner_demon) {
  const Json* bands = _contract_find({"demonic_trib_heart_bonus_bands"});
  if (!bands || !bands->is_object()) return DEMONIC_TRIB_HEART_BONUS;
  std::optional<std::int64_t> best_threshold;
  double bonus = DEMONIC_TRIB_HEART_BONUS;
  for (const auto& [key, value] : bands->items()) {
    const std::optional<std::int64_t> threshold = json::int_key(key);
    // Bands with a key that is not an integer or a value that is not a number are skipped one by
    // one, so the rest of the table still works.
    if (!threshold || *threshold > inner_demon || !json::is_number(value)) continue;
    // Thresholds are compared as numbers because key order cannot be relied on: as text, "100"
    // sorts before "30".
    if (!best_threshold || *threshold > *best_threshold) {
      best_threshold = threshold;
      bonus = json::to_real(value);
    }
  }
  return bonus;
}

// --- Relics ---

std::int64_t get_pure_heart_bell_reduction() { return row_whole(BELL_REDUCTION); }

std::int64_t get_pure_heart_bell_threshold_offset() { return row_whole(BELL_OFFSET); }

double get_meridian_needle_retention_bonus() { return row_real(NEEDLE_RETENTION); }

std::int64_t get_styx_life_talisman_bonus_years() { return row_whole(STYX_YEARS); }

std::int64_t get_twin_fish_demon_relief() { return row_whole(TWIN_FISH_RELIEF); }

std::int64_t get_twin_fish_revival_years() { return row_whole(TWIN_FISH_REVIVAL); }

double get_nameless_sutra_pink_rate(std::string_view talent_rank) {
  // Only these three ranks have entries of their own; every other text, including an empty one,
  // shares "common". The built-in rate is the same for all of them.
  const std::string_view key =
      (talent_rank == "pink" || talent_rank == "orange" || talent_rank == "red") ? talent_rank : "common";
  return _contract_real({"nameless_sutra_pink_rate_by_rank", key}, NAMELESS_SUTRA_PINK_RATE);
}

// Everything above purple collapses into 4, so ids such as orange, red and pink are not told
// apart, and an id not listed here also lands on 4 and not on 0.
std::int64_t _rarity_index(std::string_view rarity) {
  const std::string id = RarityTable::normalize_rarity(rarity);
  if (id == "white") return 0;
  if (id == "green") return 1;
  if (id == "blue") return 2;
  if (id == "purple") return 3;
  return 4;
}

}  // namespace xianlu::NumericModel
