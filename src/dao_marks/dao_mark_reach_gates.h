#pragma once
// DaoMarkReachGates: which marks of the catalogue a life can still reach,
// which of those it has spoiled, and which the run screen's panel reveals.
// A mark of another origin, another root, the other line of a dual root or
// a composite root the life lacks is barred unless a trigger tag of the mark
// is held. Constants and pure functions of a DaoMarkContext; nothing stored.
// Reached through DaoMarkEvaluator::build_mark_reach and
// build_mark_reach_revealed, which build the context and the fail rules.

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/json.h"
#include "dao_marks/dao_mark_evaluator_context.h"

namespace xianlu::DaoMarkReachGates {

struct RootNodes {
  std::string_view root;
  std::span<const std::string_view> node_ids;
};

// --- the marks of each spirit root (61, none under two roots) ---
inline constexpr std::array<std::string_view, 6> SHUANGLINGGEN_NODES = {
    "dual_awakened", "dual_sheng_guarded", "dual_ke_li_first", "dual_ke_li_master", "dual_fallen_risen",
    "dual_rivers_merge"};
inline constexpr std::array<std::string_view, 7> YILINGGEN_NODES = {
    "mutant_trial_qi_first",   "mutant_trial_fd_master", "mutant_sect_genius", "mutant_element_skill",
    "mutant_gc_forest_escape", "mutant_ys_forest_self",  "mutant_path_capstone"};
inline constexpr std::array<std::string_view, 8> JIANLINGGEN_NODES = {
    "sword_trial_heart_asked", "sword_trial_sword_master", "sword_title_immortal", "sword_shentong_awakened",
    "sword_daoze_pact",        "sword_orange_blade",       "sword_path_capstone",  "sword_st_forest_triumph"};
inline constexpr std::array<std::string_view, 5> DANLINGGEN_NODES = {
    "single_first_dividend", "single_one_path", "single_pure_lineage", "single_five_watch", "single_five_cycle"};
inline constexpr std::array<std::string_view, 6> TIANLINGGEN_NODES = {
    "heaven_ch1_fame", "heaven_ch2_above", "heaven_ch3_summit", "heaven_rival_bond", "heaven_fame_freedom",
    "heaven_path_capstone"};
inline constexpr std::array<std::string_view, 7> XUANLINGGEN_NODES = {
    "mystic_wonder_gate_mark", "mystic_first_turn",     "mystic_sense_assist", "mystic_life_borrow",
    "mystic_demon_slain",      "mystic_death_reversed", "mystic_sect_guest"};
inline constexpr std::array<std::string_view, 22> XULINGGEN_NODES = {
    "fellow_xiaolaoxiang", "fellow_jiwen",           "fellow_banju",      "fellow_guoke",
    "fellow_end_tongchuandu", "fellow_end_chaodiao", "fellow_end_xuker",  "fellow_end_xiandu",
    "fellow_end_daigui",   "fellow_end_ziyi",        "fellow_end_cangu",  "fellow_end_gudeng",
    "fellow_end_sanchang", "void_return_joyful",     "void_no_thunder",   "void_spirit_tourist",
    "void_rain_mortal",    "void_first_linger",      "void_commentary",   "void_sightseen",
    "void_all_realms",     "void_sect_honored"};
inline constexpr std::array<RootNodes, 7> TALENT_EXCLUSIVE_NODES = {{
    {"shuanglinggen", SHUANGLINGGEN_NODES},
    {"yilinggen", YILINGGEN_NODES},
    {"jianlinggen", JIANLINGGEN_NODES},
    {"danlinggen", DANLINGGEN_NODES},
    {"tianlinggen", TIANLINGGEN_NODES},
    {"xuanlinggen", XUANLINGGEN_NODES},
    {"xulinggen", XULINGGEN_NODES},
}};

// --- the two lines of the dual root ---
inline constexpr std::array<std::string_view, 4> DUAL_SHENG_NODES = {"dual_awakened", "dual_sheng_guarded",
                                                                     "dual_fallen_risen", "dual_rivers_merge"};
inline constexpr std::array<std::string_view, 4> DUAL_KE_NODES = {"dual_awakened", "dual_ke_li_first",
                                                                  "dual_ke_li_master", "dual_rivers_merge"};
inline constexpr std::array<RootNodes, 2> DUAL_COMBO_NODES = {{{"sheng", DUAL_SHENG_NODES}, {"ke", DUAL_KE_NODES}}};

// --- the composite root ---
inline constexpr std::array<std::string_view, 14> ZALINGGEN_NODES = {
    "hanmen_zalinggen_ascend",      "hanmen_zalinggen_demon_ascend",
    "rural_zalinggen_ascend",       "rural_zalinggen_demon_ascend",
    "clan_branch_zalinggen_ascend", "clan_branch_zalinggen_demon_ascend",
    "exile_zalinggen_ascend",       "exile_zalinggen_demon_ascend",
    "medicine_zalinggen_ascend",    "medicine_zalinggen_demon_ascend",
    "daoist_zalinggen_ascend",      "daoist_zalinggen_demon_ascend",
    "royal_zalinggen_ascend",       "royal_zalinggen_demon_ascend"};
inline constexpr std::array<RootNodes, 1> COMPOSITE_TALENT_NODES = {{{"zalinggen", ZALINGGEN_NODES}}};

// --- trigger tags: mark -> the tags ("、" between them) that rescue a barred
// mark and reveal an admitted one; the order is the panel's naming order ---
struct TriggerRow {
  std::string_view node_id;
  std::string_view tags;
};
extern const std::array<TriggerRow, 127> TRIGGER_TAGS;

// --- fail rules: an entry of `tags` is a tag or the name of a catalogue tag
// list; `inner_demon_above` 0 means no ceiling ---
struct FailRule {
  std::string_view node_id;
  std::array<std::string_view, 2> tags;
  std::int64_t inner_demon_above;
};
extern const std::array<FailRule, 23> NODE_FAIL_RULES;

// The trigger tags of a mark in row order; empty without a row.
std::vector<std::string> get_trigger_tags(std::string_view node_id);

// Mark id -> {state, reason[, rescued]} in catalogue order: every general
// mark, the life's own origin and root marks and every rescued mark, less
// the cross-run ones. `fail_specs` is mark id -> {tags, inner_demon_above}.
Json evaluate_reach(const DaoMarkContext& context, const Json& fail_specs);
// The admitted entries of the per-life selection of `count` marks (by the
// stable hash of name, origin and root) plus every triggered mark, in the
// admitted map's order; a count of 0 or less returns `admitted` whole.
Json filter_revealed(const Json& admitted, const DaoMarkContext& context, std::int64_t count);

// Mark id -> true for the marks the life's origin, root or composite root bars.
Json foreign_origin_nodes(std::string_view origin_id);
Json foreign_talent_nodes(std::string_view talent_id, const Json& talent_root);
Json foreign_composite_nodes(std::string_view talent_id);
// "sheng" or "ke" for a dual root of a known pair; "" otherwise.
std::string dual_line(const Json& talent_root);
// The marks of a root, in list order; empty for a root without a list.
std::vector<std::string> get_talent_exclusive_nodes(std::string_view root_id);
// Whether the row is counted across lives (its counter anchor's scope is "profile").
bool is_cross_run_node(const Json& row);

// Whether the life holds a trigger tag of the mark.
bool _triggered(std::string_view node_id, const DaoMarkContext& context);
// "已持有「tag」", "心魔 n 已过 m" or "" under the mark's fail rule.
std::string _fail_reason(std::string_view node_id, const DaoMarkContext& context, const Json& fail_specs);
// "name|origin|root display", the key of the per-life selection.
std::string _run_key(const DaoMarkContext& context);

}  // namespace xianlu::DaoMarkReachGates
