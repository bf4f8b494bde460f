#pragma once
// DaoMarkDefinitions: the fixed catalogue of the 240 Dao marks, the lasting
// achievements a life lights on one of five axes. Constants and read-only
// lookups; every row or list handed out is a fresh copy. The only state is
// the cached list of divine-ability tag names read from shentong.json.
//
// The tag and id lists the mark conditions read are in
// dao_mark_condition_lists.h, included here.

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

#include "core/json.h"
#include "core/text_key_hash.h"
#include "core/text_view_set.h"
#include "dao_marks/dao_mark_condition_lists.h"

namespace xianlu::DaoMarkDefinitions {

using TextPair = std::pair<std::string_view, std::string_view>;

// --- axes ---
inline constexpr const char* AXIS_DAO_HEART = "dao_heart";
inline constexpr const char* AXIS_OBSESSION = "obsession";
inline constexpr const char* AXIS_KARMA = "karma";
inline constexpr const char* AXIS_FAME = "fame";
inline constexpr const char* AXIS_FATE = "fate";
// Every per-axis display, sort and sum follows this order.
inline constexpr std::array<std::string_view, 5> AXIS_ORDER = {"dao_heart", "obsession", "karma",
                                                               "fame", "fate"};
inline constexpr std::array<TextPair, 5> AXIS_LABELS = {{{"dao_heart", "道心"},
                                                         {"obsession", "执念"},
                                                         {"karma", "因果"},
                                                         {"fame", "名望"},
                                                         {"fate", "天命"}}};

// A mark of this many points is epic: the settlement and the reveal use it.
inline constexpr std::int64_t EPIC_POINTS = 30;

// --- exclusivity ---
struct OriginNodes {
  std::string_view origin_id;
  std::span<const std::string_view> node_ids;
};
// Base origin id -> the marks only that origin can light, in list order.
inline constexpr std::array<OriginNodes, 8> ORIGIN_EXCLUSIVE_NODES = {{
    {"hanmen", HANMEN_EXCLUSIVE_NODES},
    {"rural", RURAL_EXCLUSIVE_NODES},
    {"clan_branch", CLAN_BRANCH_EXCLUSIVE_NODES},
    {"exile_people", EXILE_PEOPLE_EXCLUSIVE_NODES},
    {"royal_orphan", ROYAL_ORPHAN_EXCLUSIVE_NODES},
    {"medicine_child", MEDICINE_CHILD_EXCLUSIVE_NODES},
    {"daoist_disciple", DAOIST_DISCIPLE_EXCLUSIVE_NODES},
    {"sect_heaven_chosen", SECT_HEAVEN_CHOSEN_EXCLUSIVE_NODES},
}};

// Faction that rules the past-lives star field -> the mark it lights ("飞升" has none).
inline constexpr std::array<TextPair, 2> STAR_FIELD_FACTION_NODES = {{
    {"堕魔", "past_lives_demon_starfield"},
    {"散仙", "past_lives_sanxian_starfield"},
}};

// --- signals ---
inline constexpr std::array<std::string_view, 7> DAO_HEART_SIGNALS = {
    "vow_kept",   "heart_cracked",      "crack_healed",  "dirty_shortcut",
    "heart_demon_released", "foundation_reforged", "gate_unshaken"};
inline constexpr std::array<std::string_view, 5> OBSESSION_SIGNALS = {
    "obsession_increment", "obsession_blade", "obsession_released", "demon_source_seen",
    "gate_obsession_released"};
inline constexpr std::array<std::string_view, 6> KARMA_SIGNALS = {
    "promise_made", "promise_kept", "debt_returns", "mercy_echo", "late_debt_settled",
    "karma_burden_carried"};
inline constexpr std::array<std::string_view, 5> FAME_SIGNALS = {
    "fame_gained", "dark_reputation", "reputation_contradicted", "lineage_completed",
    "legacy_chosen"};
inline constexpr std::array<std::string_view, 4> FATE_SIGNALS = {
    "first_chance", "major_chance", "gate_clue_found", "gate_chosen"};

struct AxisSignals {
  std::string_view axis;
  std::span<const std::string_view> signals;
};
// The only valid recorded signals, 27 in all.
inline constexpr std::array<AxisSignals, 5> SIGNALS_BY_AXIS = {{
    {"dao_heart", DAO_HEART_SIGNALS},
    {"obsession", OBSESSION_SIGNALS},
    {"karma", KARMA_SIGNALS},
    {"fame", FAME_SIGNALS},
    {"fate", FATE_SIGNALS},
}};
// Qualified form "axis:signal" -> its canonical qualified form.
inline constexpr std::array<TextPair, 1> SIGNAL_ALIASES = {{
    {"fate:pursuit_survived", "fate:first_chance"},
}};

// --- point rewards (switched off: milestones unlock these instead) ---
inline constexpr bool POINT_REWARDS_ENABLED = false;
inline constexpr const char* REWARD_GALLERY = "dao_mark_gallery";
inline constexpr const char* REWARD_ORIGIN_EDITOR = "origin_editor";
inline constexpr const char* REWARD_ROYAL_ORPHAN = "royal_orphan";
inline constexpr const char* REWARD_MEDICINE_CHILD = "medicine_child";

struct Reward {
  std::string_view id;
  std::int64_t threshold;
  std::string_view title;
  std::string_view description;
};
inline constexpr std::array<Reward, 4> REWARDS = {{
    {"dao_mark_gallery", 30, "道痕图录", "道痕积至三十点，可翻阅历世留下的每一道痕迹。"},
    {"origin_editor", 60, "择命而生", "道痕积至六十点，投胎之前可自择出身。"},
    {"royal_orphan", 90, "王族遗孤", "道痕积至九十点，可托生为亡国王族的遗孤。"},
    {"medicine_child", 120, "药庐童子", "道痕积至一百二十点，可托生为药庐里长大的童子。"},
}};

// --- the rows ---
// A row: {id, axis, points, title, summary, unlock_hint} and, on some rows,
// `progress_spec` ({kind "tag_count", source, min, label} or {kind "counter",
// scope, name, min, label}; display only) or `counter_anchor` ({scope, name,
// min}; the counter alone lights the mark).
using DaoMarkNode = Json;
using ProgressSpec = Json;
using CounterAnchor = Json;

// All 240 rows (`DaoMarkNode` records) in catalogue order; built once, never changed.
const Json& NODES();

// Deep copies of every row, in catalogue order.
Json get_nodes();
// Deep copy of the row whose id equals `node_id` exactly; {} when none.
Json get_node(std::string_view node_id);
// The same row in place, or nullptr; it lives as long as the process.
const Json* find_node(std::string_view node_id);
// The sum of the points of every row (4440).
std::int64_t get_total_possible_points();
// The marks exclusive to a base origin id, in list order; [] for any other text.
std::vector<std::string> get_origin_exclusive_nodes(std::string_view origin_id);
// How many of the origin's exclusive marks are keys of `lit_nodes` (values unread).
std::int64_t count_origin_exclusive_lit(std::string_view origin_id, const Json& lit_nodes);
// The Chinese label of an axis id; any other text comes back unchanged.
std::string get_axis_label(std::string_view axis);
// Ids of the point rewards reached; always empty while the rewards are off.
std::vector<std::string> get_unlocked_rewards(std::int64_t total_points);
// The axis id after trimming characters of code 32 or below; "" when it is none.
std::string normalize_axis(std::string_view axis);
// The canonical signal name of a pair, "" when the pair is not valid.
std::string normalize_signal(std::string_view axis, std::string_view signal_name);
// Divine-ability tag names of shentong.json ("shentong", then "demon_shentong"),
// duplicates kept; empty while the file is missing or unreadable.
const std::vector<std::string>& get_shentong_tag_names();
// Whether the tag is one of those names (a hashed look-up of the same list).
bool is_shentong_tag_name(std::string_view tag);
// The same names as a set, for a caller that asks of many tags.
const TextViewSet& shentong_tag_set();
// Empties the tag-name cache.
void reset_for_tests();

}  // namespace xianlu::DaoMarkDefinitions
