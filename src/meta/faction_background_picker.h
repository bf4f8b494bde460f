#pragma once
// FactionBackgroundPicker: the best archived lives (the stars of the
// past-lives screen) and the faction that rules them. The screens, the
// archive and the Dao-mark settlement all ask here, so they agree on one
// answer for one archive. Reads only its arguments.

#include <cstdint>
#include <string>
#include <vector>

#include "core/json.h"

namespace xianlu::FactionBackgroundPicker {

// How many best lives decide the faction (the star field's star count).
inline constexpr std::int64_t STAR_COUNT = 7;

// The record entries of `entries`, by ending score (higher first) and, on
// equal scores, by completion time (newer first), at most `count` of them.
// Pointers into `entries`; the list itself is not changed.
std::vector<const Json*> top_star_entries(const Json& entries, std::int64_t count);

// "归墟", "散仙", "堕魔", "飞升", or "" when no best life has a faction or
// two factions share the highest count.
std::string pick_faction(const Json& entries);

// The faction of one archived life: only a life at the last realm has one.
std::string faction_of(const Json& entry);

}  // namespace xianlu::FactionBackgroundPicker
