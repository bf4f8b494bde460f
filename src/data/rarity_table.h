#pragma once
// RarityTable: the seven-step rarity ladder shared by items, tags, talents,
// skills, titles and realms, with names, colours, legacy aliases, the standard
// list order and ages written in Chinese numerals. Constants and pure
// functions only.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "core/json.h"
#include "core/lookup.h"

namespace xianlu::RarityTable {

// Rarity ids by rank, commonest (0) to rarest (6): the one source of order.
inline constexpr std::array<std::string_view, 7> RARITIES = {
    "white", "green", "blue", "purple", "orange", "red", "pink"};

using TextEntry = std::pair<std::string_view, std::string_view>;

// Chinese name of each id; callers bring their own default for other ids.
inline constexpr std::array<TextEntry, 7> RARITY_NAMES = {{
    {"white", "凡品"}, {"green", "良品"}, {"blue", "上品"}, {"purple", "极品"},
    {"orange", "秘宝"}, {"red", "灵宝"}, {"pink", "古宝"}}};
inline constexpr std::array<TextEntry, 7> RARITY_DISPLAY_NAMES = RARITY_NAMES;

// Opaque display colour of each id, as 0xRRGGBB.
inline constexpr std::array<std::pair<std::string_view, std::uint32_t>, 7> RARITY_COLORS = {{
    {"white", 0xB0B0B0}, {"green", 0x5BBA6F}, {"blue", 0x4A90D9}, {"purple", 0x9B59B6},
    {"orange", 0xE67E22}, {"red", 0xD86A5F}, {"pink", 0xF5A0C0}}};

// English words older data may carry; read, never written.
inline constexpr std::array<TextEntry, 7> LEGACY_RARITY_MAP = {{
    {"common", "white"}, {"uncommon", "green"}, {"rare", "blue"}, {"epic", "purple"},
    {"legendary", "orange"}, {"mythic", "red"}, {"exotic", "pink"}}};

// Entry i is the rarity (and colour) of realm i; "pink" belongs to no realm.
inline constexpr std::array<std::string_view, 6> REALM_RARITIES = {
    "white", "green", "blue", "purple", "orange", "red"};

// The value stored for `key` in one of the tables above, or `def`.
template <typename Table, typename Value>
Value table_get(const Table& table, std::string_view key, Value def) {
  return pair_value(table, key, def);
}

// The canonical id of any rarity text; unknown text warns and gives "white".
std::string normalize_rarity(std::string_view rarity);
// Rank 0..6 of the normalised rarity.
int rarity_rank(std::string_view rarity);
// A copy of the list, rarest first, then newest (`obtained_at`), then by name.
Json sort_by_rarity_and_recent(const Json& entries);
// Rarity of realm `realm_index`; "white" outside 0..5.
std::string get_realm_rarity(std::int64_t realm_index);
// Rarity of a skill gained at a realm: "green" at 0 or below.
std::string get_skill_gain_target_rarity(std::int64_t realm_index);
// Rarity-to-weight record of the realm's band.
Json get_dynamic_weights(std::int64_t realm_index);
// An age in Chinese numerals (105 gives 一百零五); 0 or less gives 零, above
// 9999 the plain digits.
std::string age_to_chinese(std::int64_t age);
// Reads back what age_to_chinese writes; blank or 零 gives 0.
std::int64_t chinese_to_age(std::string_view text);

}  // namespace xianlu::RarityTable
