#pragma once
// NumericModel getters of the quality tier a successful breakthrough reaches,
// two shared cultivation rules (the threshold to leave a realm, the realm
// whose rate a character gains at), and the tunables of the relics and of the
// demon path.

#include <cstdint>
#include <string>
#include <string_view>

#include "core/json.h"

namespace xianlu::NumericModel {

// One quality tier row as the contract gives it: `id`, `name`, `min_rate`,
// optional `tag` and `<stat>_bonus` grants.
using QualityTier = Json;

// Built-in tier rows when no listed tier is reached.
inline constexpr std::string_view QUALITY_FALLBACK_CORE_ID = "false_core";
inline constexpr std::string_view QUALITY_FALLBACK_CORE_NAME = "假丹";
inline constexpr std::string_view QUALITY_FALLBACK_ID = "mortal";
inline constexpr std::string_view QUALITY_FALLBACK_NAME = "凡道筑基";

inline constexpr double DEMONIC_TRIB_HEART_BONUS = 0.08;
inline constexpr double NAMELESS_SUTRA_PINK_RATE = 0.1;

// --- Quality tiers (answers are copies) ---

// Whether the target has tiers of its own ("foundation" always does).
bool has_quality_tier(std::string_view target);
// The target's tier list, else the default list; rows in contract order.
Json get_quality_tiers_for(std::string_view target);
// The first tier of the target named `tier_name`, or an empty record.
QualityTier get_quality_tier_by_name(std::string_view target, std::string_view tier_name);
// The tier a build score reaches: the highest `min_rate` not above it, the
// first among equals; the target's built-in row when none. Never empty.
QualityTier get_quality_tier(double final_rate, std::string_view target = "foundation");

// --- Cultivation rules ---

// Cultivation to hold before the breakthrough out of the realm; 0: none.
std::int64_t get_transition_cultivation_threshold(std::int64_t realm_index, bool dao_initiated);
// The realm whose rate the yearly gain uses; -1 for a mortal off the Dao.
std::int64_t get_cultivation_gain_realm(std::int64_t realm_index, bool dao_initiated);

// --- Breakthrough roll ---

// Width of the upward noise added to a breakthrough rate before the roll.
double get_breakthrough_roll_noise();
// Ripple events queued after a success at the target (at least 0).
std::int64_t get_breakthrough_ripple_count(std::string_view target);

// --- Demon path ---

// Years per inner-demon point of age pressure in the realm; 0: none.
std::int64_t get_demon_age_pressure_beats(std::int64_t realm_index);
// Factor on those years while the demon stain "魔染道基" is borne (at least 1).
double get_demon_stain_pressure_years_multiplier();
// The inner-demon warning line.
std::int64_t get_inner_demon_warning_threshold();
// Inner demon added per settled beat at or above the warning line.
std::int64_t get_demon_stain_growth_per_beat();
// Demon trials allowed per realm below the top realm.
std::int64_t get_demon_trial_max_per_realm();
// Demon trials allowed in the given realm.
std::int64_t get_demon_trial_max_per_realm_for(std::int64_t realm_index);
// The desperation line before a demon lure is offered.
double get_demon_lure_desperation_threshold();
// Bonus to the demonic tribulation's chance by inner demon.
double get_demonic_trib_heart_bonus(std::int64_t inner_demon);

// --- Relics ---

// Inner demon the pure-heart bell takes away when it rings.
std::int64_t get_pure_heart_bell_reduction();
// The bell rings at the demon-trial threshold plus this offset.
std::int64_t get_pure_heart_bell_threshold_offset();
// Share of cultivation the meridian silver needle adds to a failure's retention.
double get_meridian_needle_retention_bonus();
// Lifespan the styx life talisman gives back.
std::int64_t get_styx_life_talisman_bonus_years();
// Inner demon the twin-fish jade takes away on a demon-death save.
std::int64_t get_twin_fish_demon_relief();
// Lifespan the twin-fish jade gives on its revivals.
std::int64_t get_twin_fish_revival_years();
// Chance of a pink skill among the nameless sutra's offers.
double get_nameless_sutra_pink_rate(std::string_view talent_rank);

// Rarity index of a skill rarity: white 0, green 1, blue 2, purple 3, any
// rarer 4 (text that is no rarity reads as white).
std::int64_t _rarity_index(std::string_view rarity);

}  // namespace xianlu::NumericModel
