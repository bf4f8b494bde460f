#pragma once
// NumericModel getters of combat magnitude: content is written in
// stage-neutral numbers and scaled by the stage where it applies; a
// breakthrough rebases the character's own combat power and grants fortune.

#include <array>
#include <cstdint>
#include <string_view>
#include <utility>

#include "core/json.h"

namespace xianlu::NumericModel {

// Multiplier of content combat numbers by stage id (unlisted ids: 1.0). Each
// realm's scale is the running product of the rebase ratios, to one decimal.
inline constexpr std::array<std::pair<std::string_view, double>, 8> COMBAT_SCALE_BY_STAGE = {{
    {"youth", 1.0}, {"mid", 1.0}, {"old", 1.0}, {"qi", 1.0}, {"foundation", 2.6},
    {"golden_core", 6.2}, {"nascent_soul", 13.7}, {"spirit_transformation", 27.5}}};
// Multiplier of the stored combat power on entering a realm (unlisted: 1.0).
inline constexpr std::array<std::pair<std::string_view, double>, 5> COMBAT_REBASE_RATIO = {{
    {"qi", 1.0}, {"foundation", 2.6}, {"golden_core", 2.4}, {"nascent_soul", 2.2},
    {"spirit_transformation", 2.0}}};
// Fortune granted on entering a realm (unlisted: 0).
inline constexpr std::array<std::pair<std::string_view, std::int64_t>, 4> BREAKTHROUGH_FORTUNE_GRANTS = {{
    {"foundation", 5}, {"golden_core", 6}, {"nascent_soul", 8}, {"spirit_transformation", 10}}};

// Combat scale of a stage id (a fate stage or a realm id), at least 1.
double get_combat_scale_for_stage(std::string_view stage_id);
// Combat scale of a realm index; 1.0 at the mortal realm and outside the ladder.
double get_combat_scale_for_realm(std::int64_t realm_index);
// Multiplier of the character's stored combat power on entering `target`, at least 1.
double get_combat_rebase_ratio(std::string_view target);
// Fortune added on entering `target`.
std::int64_t get_breakthrough_fortune_grants(std::string_view target);
// The three magnitude tables (`combat_scale_by_stage`, `combat_rebase_ratio`,
// `breakthrough_fortune_grants`); a table the contract gives replaces its own whole.
Json get_magnitude_params();

}  // namespace xianlu::NumericModel
