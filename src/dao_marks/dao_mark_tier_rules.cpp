/*
 * Sorts counts of lit marks into tiers by scanning ascending band edges and returning the index of
 * the first edge above the value, or 4 when none is. The tier index then picks a key, colour or
 * name from the header's tables.
 */
#include "dao_marks/dao_mark_tier_rules.h"

#include <algorithm>

#include "core/json.h"
#include "data/rarity_table.h"

namespace xianlu::DaoMarkTierRules {

namespace {
// Keeps table lookups in range: -1 becomes 0 and 7 becomes 4.
std::size_t held_index(std::int64_t tier_index) {
  return static_cast<std::size_t>(clamp_low_first<std::int64_t>(tier_index, 0, 4));
}
}  // namespace

// For 3 of 10 the share 0.3 is past 0.2 but below 0.45, giving tier 1.
int tier_index_for_ratio(std::int64_t current, std::int64_t total) {
  double ratio = static_cast<double>(std::max<std::int64_t>(current, 0)) /
                 static_cast<double>(std::max<std::int64_t>(total, 1));
  ratio = clamp_low_first(ratio, 0.0, 1.0);
  for (std::size_t i = 0; i < RATIO_BANDS.size(); ++i)
    if (ratio < RATIO_BANDS[i]) return static_cast<int>(i);
  return 4;
}

int tier_index_for_total(std::int64_t count) {
  count = std::max<std::int64_t>(count, 0);
  // 30 lit marks give tier 0, 31 give tier 1.
  for (std::size_t i = 0; i < TOTAL_COUNT_BANDS.size(); ++i)
    if (count < TOTAL_COUNT_BANDS[i]) return static_cast<int>(i);
  return 4;
}

std::string tier_key_for_total(std::int64_t count) {
  return std::string(TIER_KEYS[static_cast<std::size_t>(tier_index_for_total(count))]);
}

std::uint32_t tier_color(std::int64_t tier_index) {
  // Fallback for a tier key without a colour of its own.
  std::uint32_t green = RarityTable::table_get(RarityTable::RARITY_COLORS, "green", 0u);
  return RarityTable::table_get(RarityTable::RARITY_COLORS, TIER_KEYS[held_index(tier_index)], green);
}

std::string tier_text(std::string_view gauge, std::int64_t tier_index) {
  for (const auto& entry : TIER_TEXTS)
    if (entry.gauge == gauge) return std::string(entry.names[held_index(tier_index)]);
  return "";
}

std::string point_tier_name(std::int64_t points) {
  for (const auto& [value, name] : POINT_TIER_NAMES)
    if (value == points) return std::string(name);
  return "";
}

}  // namespace xianlu::DaoMarkTierRules
