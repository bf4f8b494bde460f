#pragma once
// EndingTaxonomyDefinitions: the registry of the ending gallery: the 81 ending
// types it lists, each with its display name and one of fifteen categories,
// plus the pseudo-category "all". Pure data and lookups.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/json.h"

namespace xianlu::EndingTaxonomyDefinitions {

inline constexpr const char* DEMONIC_AUGMENT_TAG = "魔道中人";
inline constexpr const char* SANXIU_AUGMENT_TAG = "散修";

inline constexpr std::array<std::string_view, 16> CATEGORY_ORDER = {
    "all",   "ascend", "demonic",     "sanxiu", "backlash", "tribulation", "xu",       "hanmen",
    "rural", "clan_branch", "exile", "daoist", "medicine", "royal",       "tianjiao", "general"};
inline constexpr std::array<std::pair<std::string_view, std::string_view>, 16> CATEGORY_NAMES = {{
    {"all", "全部"},    {"ascend", "飞升"},     {"demonic", "魔道"},     {"sanxiu", "散修"},
    {"backlash", "走火"}, {"tribulation", "渡劫"}, {"xu", "归墟"},        {"hanmen", "寒门"},
    {"rural", "乡野"},  {"clan_branch", "世家"}, {"exile", "流放"},      {"daoist", "道门"},
    {"medicine", "药庐"}, {"royal", "王族"},      {"tianjiao", "天骄"},    {"general", "通用"}}};

using TypeList = std::vector<std::string_view>;
extern const TypeList ASCEND_TYPES;
extern const TypeList DEMONIC_TYPES;
extern const TypeList SANXIU_TYPES;
extern const TypeList BACKLASH_TYPES;
extern const TypeList TRIBULATION_TYPES;
extern const TypeList XU_TYPES;
extern const TypeList HANMEN_TYPES;
extern const TypeList RURAL_TYPES;
extern const TypeList CLAN_BRANCH_TYPES;
extern const TypeList EXILE_TYPES;
extern const TypeList DAOIST_TYPES;
extern const TypeList MEDICINE_TYPES;
extern const TypeList ROYAL_TYPES;
extern const TypeList TIANJIAO_TYPES;
extern const TypeList GENERAL_TYPES;

// Endings where the life leaves the world alive (through the heavenly gate, a
// breach or the Xu): their closing words tell a departure, not a death.
inline constexpr std::array<std::string_view, 6> DEPARTED_ALIVE_TYPES = {
    "ascended", "spouse_ascended", "heart_demon_ascension", "demonic_ascension", "xu_departure", "xu_ascending"};
bool departed_alive(std::string_view type);
// The years of a life at its end: "享年六十岁", or "在人间六十载" for one that
// left alive. The biography and the ending screen both say it this way.
std::string years_of_life(std::string_view type, std::int64_t age);

// Ending type -> display name, in registry order (81 rows).
const std::vector<std::pair<std::string_view, std::string_view>>& LOCKED_TYPE_NAMES();
// Display name of a registry type, "" for any other.
std::string locked_type_name(std::string_view type);
// Display name of a category, "" for an unknown id.
std::string category_name(std::string_view category);

// The category's own list; empty for "all" and unknown ids.
const TypeList& _table_for(std::string_view category);
// Every registry type, categories joined in order.
const TypeList& all_types();
// all_types for "all", else the category's list.
const TypeList& types_in_category(std::string_view category);
bool type_in_category(std::string_view type, std::string_view category);
// First category listing the type; "" when none does.
std::string category_of_type(std::string_view type);
// Whether an archived life belongs in the category (its ending type, or the
// augment tag of its character for "demonic" and "sanxiu").
bool entry_matches_category(const Json& entry, std::string_view category);

}  // namespace xianlu::EndingTaxonomyDefinitions
