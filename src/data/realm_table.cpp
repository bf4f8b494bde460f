/*
 * Turns a realm index into the name shown to the player and looks up the lifespan bonus of a
 * breakthrough. Both functions check the index against the top realm before using it on a fixed
 * array, and keep no state.
 */
#include "data/realm_table.h"

#include <algorithm>

#include "core/text.h"
#include "progression/fulfillment_tier_definitions.h"

namespace xianlu::RealmTable {

namespace {
// Signed, so negative indexes compare correctly; six realms give 5.
constexpr std::int64_t TOP_REALM = static_cast<std::int64_t>(REALMS.size()) - 1;
constexpr std::string_view DEMON_PATH_TAG = "魔道中人";
}  // namespace

// Ending type and tags matter only at the top realm: index 4 with the demon tag is still 元婴, index
// 5 with it and no ending type is 天魔.
std::string get_display_name(std::int64_t realm_index, const std::vector<std::string>& tags,
                             std::string_view ending_type) {
  if (realm_index < 0 || realm_index > TOP_REALM) return "未知";
  if (realm_index == TOP_REALM) {
    // Aliases first: some aliased types are ascensions too, and the alias wins.
    for (const auto& [type, alias] : ENDING_TYPE_DISPLAY_ALIASES)
      if (type == ending_type) return std::string(alias);
    const auto& ascended = FulfillmentTierDefinitions::ASCENDED_TYPES;
    if (std::find(ascended.begin(), ascended.end(), ending_type) != ascended.end()) return "飞升";
    if (std::find(tags.begin(), tags.end(), DEMON_PATH_TAG) != tags.end()) return "天魔";
  }
  return std::string(REALMS[static_cast<std::size_t>(realm_index)]);
}

// " supreme " at realm 5 gives 16, at realm 3 gives 0.
std::int64_t get_talent_breakthrough_lifespan_bonus(std::string_view talent_rank,
                                                    std::int64_t target_realm) {
  if (target_realm < 0 || target_realm > TOP_REALM) return 0;
  const std::string rank = text::trim(talent_rank);
  for (const auto& row : TALENT_BREAKTHROUGH_LIFESPAN_BONUS)
    if (row.talent_rank == rank) return row.by_target_realm[static_cast<std::size_t>(target_realm)];
  return 0;
}

}  // namespace xianlu::RealmTable
