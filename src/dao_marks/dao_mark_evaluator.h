#pragma once
// DaoMarkEvaluator: which Dao marks a life has earned, mid-run and at its
// end, how far its countable marks have come, and (through the reach gates)
// which unlit marks it can still reach. Constants and pure functions: every
// entry point builds its own context from the snapshot it is given, so the
// same character, ending and profile counters always give the same answer
// (the one judgement a thread keeps for evaluate_again changes none).
// Callers pass a copy of the character with the profile's
// `meta_counters` added under `profile_counters`.
//
// The predicates and the condition table are in dao_mark_conditions.h.

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/json.h"
#include "dao_marks/dao_mark_conditions.h"
#include "dao_marks/dao_mark_evaluator_context.h"

namespace xianlu::DaoMarkEvaluator {

// Marks the run screen's panel reveals beyond those its trigger tags show.
inline constexpr std::int64_t REACH_REVEAL_COUNT = 5;

// Marks only the end of a life can light; the mid-run judge skips them.
inline constexpr std::array<std::string_view, 53> END_RUN_ONLY_NODES = {
    "karma_tribulation_mark", "hanmen_mortal_flame_legacy", "rural_return_legacy",
    "clan_branch_family_law_restored", "clan_branch_clan_fame_mark", "exile_wasteland_hero",
    "exile_people_sand_vow", "fate_half_ascended", "fate_gate_opened", "fate_full_lifespan",
    "karma_spouse_ascended", "heart_demon_slay_ascended", "fame_seated_legacy",
    "hanmen_martial_master", "hanmen_school_founder", "medicine_life_for_all",
    "daoist_wandering_talisman_legacy", "daoist_temple_keeper_legacy", "rural_village_elder",
    "rural_hermit_wanderer", "rural_vein_guardian", "royal_orphan_hidden_life",
    "royal_restored_glory", "royal_people_debt", "fate_gate_rejected", "demon_path_bound",
    "demon_banner_soul", "demonic_sect_orthodox_heart", "void_no_thunder", "void_spirit_tourist",
    "mortal_martial_sage", "exile_mortal_lifetime", "sanxiu_lone_path", "sanxiu_trophy_taken",
    "sanxiu_one_sword", "sanxiu_renown", "sanxian_dominion_one_against_all",
    "hanmen_zalinggen_ascend", "rural_zalinggen_ascend", "clan_branch_zalinggen_ascend",
    "exile_zalinggen_ascend", "medicine_zalinggen_ascend", "daoist_zalinggen_ascend",
    "royal_zalinggen_ascend", "hanmen_zalinggen_demon_ascend", "rural_zalinggen_demon_ascend",
    "clan_branch_zalinggen_demon_ascend", "exile_zalinggen_demon_ascend",
    "medicine_zalinggen_demon_ascend", "daoist_zalinggen_demon_ascend",
    "royal_zalinggen_demon_ascend", "past_lives_demon_starfield", "past_lives_sanxian_starfield"};
// Origin realm milestones a life on the demon path never earns.
inline constexpr std::array<std::string_view, 18> DEMON_EXCLUDED_ORIGIN_MILESTONES = {
    "hanmen_cold_lamp_jindan", "hanmen_nascent_soul", "hanmen_capstone_heart", "rural_golden_core",
    "rural_deep_mountain", "rural_capstone_wildpath", "clan_branch_golden_core",
    "clan_branch_capstone_sky", "exile_rust_bone_yuanying", "exile_capstone_beyond",
    "medicine_furnace_core", "medicine_nascent_soul", "medicine_capstone_herb",
    "daoist_golden_core", "daoist_old_scripture", "daoist_capstone_starriver",
    "royal_blood_unlost", "royal_capstone_uncrowned"};

// A signal the tags of a life count towards: each held tag adds 1 under
// "axis:signal" (never under "*:signal").
struct SyntheticSignal {
  std::string_view axis;
  std::string_view signal;
  std::span<const std::string_view> tags;
};
inline constexpr std::array<std::string_view, 9> SYN_DAO_HEART_VOW_KEPT = {"道心坚定", "道心澄明", "道心稳固", "静心破疑", "看淡生死", "心性澄明", "降服心魔", "破除心魔", "斩心魔"};
inline constexpr std::array<std::string_view, 5> SYN_DAO_HEART_CRACK_HEALED = {"心性澄明", "破除心魔", "降服心魔", "斩心魔", "旧债已清"};
inline constexpr std::array<std::string_view, 7> SYN_DAO_HEART_DIRTY_SHORTCUT = {"以魔入道", "血祭古宝", "杀心深重", "夺宝者", "趁危取利", "无情苗头", "以人为药"};
inline constexpr std::array<std::string_view, 5> SYN_OBSESSION_OBSESSION_RELEASED = {"斩旧国因", "斩断家因", "旧债已清", "因果清算", "放下执念"};
inline constexpr std::array<std::string_view, 7> SYN_OBSESSION_OBSESSION_INCREMENT = {"以魔入道", "杀心深重", "血祭古宝", "夺寿者", "执念小字", "剑载执念", "心魔辨源"};
inline constexpr std::array<std::string_view, 3> SYN_OBSESSION_OBSESSION_BLADE = {"以魔入道", "杀心深重", "血祭古宝"};
inline constexpr std::array<std::string_view, 3> SYN_KARMA_PROMISE_KEPT = {"履秘境约", "偿还家因", "旧债已清"};
inline constexpr std::array<std::string_view, 4> SYN_KARMA_MERCY_ECHO = {"护乡善因", "人间灯火", "补偿荒村", "放生小妖"};
inline constexpr std::array<std::string_view, 3> SYN_KARMA_DEBT_RETURNS = {"心痕未愈", "偿还家因", "因果清算"};
inline constexpr std::array<std::string_view, 11> SYN_FAME_FAME_GAINED = {"声名初起", "承道之重", "江湖侠名", "族中后辈", "归山传道", "坐化传道", "武道传灯", "悬壶留名", "舍寿救众", "山门传名", "同辈共席"};
inline constexpr std::array<std::string_view, 6> SYN_FAME_DARK_REPUTATION = {"以魔入道", "血祭古宝", "杀心深重", "无情苗头", "夺宝者", "以人为药"};
inline constexpr std::array<std::string_view, 4> SYN_FAME_REPUTATION_CONTRADICTED = {"清白因果", "名利缠身", "复国诱惑", "无情苗头"};
inline constexpr std::array<std::string_view, 8> SYN_FATE_MAJOR_CHANCE = {"天命线索", "旧朝命数", "山野奇缘", "护道人遗命", "龙脉残响", "飞升古路", "破界残卷", "前人遗言"};
inline constexpr std::array<SyntheticSignal, 13> SYNTHETIC_SIGNALS = {{
    {"dao_heart", "vow_kept", SYN_DAO_HEART_VOW_KEPT},
    {"dao_heart", "crack_healed", SYN_DAO_HEART_CRACK_HEALED},
    {"dao_heart", "dirty_shortcut", SYN_DAO_HEART_DIRTY_SHORTCUT},
    {"obsession", "obsession_released", SYN_OBSESSION_OBSESSION_RELEASED},
    {"obsession", "obsession_increment", SYN_OBSESSION_OBSESSION_INCREMENT},
    {"obsession", "obsession_blade", SYN_OBSESSION_OBSESSION_BLADE},
    {"karma", "promise_kept", SYN_KARMA_PROMISE_KEPT},
    {"karma", "mercy_echo", SYN_KARMA_MERCY_ECHO},
    {"karma", "debt_returns", SYN_KARMA_DEBT_RETURNS},
    {"fame", "fame_gained", SYN_FAME_FAME_GAINED},
    {"fame", "dark_reputation", SYN_FAME_DARK_REPUTATION},
    {"fame", "reputation_contradicted", SYN_FAME_REPUTATION_CONTRADICTED},
    {"fate", "major_chance", SYN_FATE_MAJOR_CHANCE},
}};
// Counter name -> its label in anchor evidence and progress.
inline constexpr std::array<std::pair<std::string_view, std::string_view>, 5> COUNTER_ANCHOR_DISPLAY = {{
    {"single.dividend", "破境之惠"},
    {"single.watch", "五行小观"},
    {"ming.overflow", "借寿欠账"},
    {"random_all.starts", "全随机开局"},
    {"fellow.lore", "集闻"},
}};

// --- entry points ---
// Every mark the finished life has earned, judged with its ending ({} allowed):
// copies of the catalogue rows, each with its `evidence`, in catalogue order.
Json evaluate(const Json& character, const Json& ending);
// The same, the judgement kept on this thread for evaluate_again: the close
// of a life, which its archiving judges again a moment later. It is kept only
// once this thread has asked evaluate_again (a batch that archives nothing
// keeps nothing).
Json evaluate_kept(const Json& character, const Json& ending);
// The answer of evaluate, worked out from the judgement this thread kept:
// only the rows whose inputs (the parts of the context, of the snapshot and
// the ending they read) moved since it are judged again. Without a kept
// judgement it is evaluate's own; the kept judgement stays. The catalogue
// rows `passed_over` flags are left out of the answer.
Json evaluate_again(const Json& character, const Json& ending, std::span<const unsigned char> passed_over = {});
// Forgets the kept judgement and that evaluate_again was asked (tests).
void forget_kept_judgement();
// How many rows the last evaluate_again of this thread judged (tests).
std::size_t rows_judged_again();
// The marks earned so far, judged without an ending and without END_RUN_ONLY_NODES.
Json evaluate_mid_run(const Json& character);
// The same for a character read in place, the profile's counters beside it
// (as under the snapshot's `profile_counters`).
Json evaluate_mid_run(const Json& character, const Json& profile_counters);
// The same, the catalogue rows `passed_over` flags left unjudged.
Json evaluate_mid_run(const Json& character, const Json& profile_counters, std::span<const unsigned char> passed_over);
// One flag per catalogue row, set for the rows whose trimmed id is in `ids`.
std::vector<unsigned char> catalogue_rows_of(const std::vector<std::string>& ids);
// Mark id -> {current, target, label, text} for every mark with a
// progress record or a counter anchor whose source resolves.
Json build_mark_progress(const Json& character);
// Mark id -> {state, reason[, rescued]}: the marks this life can still reach.
Json build_mark_reach(const Json& character);
// The reach map cut to the per-life selection of `reveal_count` marks plus
// every mark whose trigger tag is held; a count of 0 or less keeps it whole.
Json build_mark_reach_revealed(const Json& character, std::int64_t reveal_count);

// --- the frame ---
// The evaluation context of a snapshot and an ending ({} mid-run). It points
// into `character`, which must outlive it.
DaoMarkContext _build_context(const Json& character, const Json& ending);
// "账目：<label> ×<value>（门槛 <min>）" with the counter's full value.
std::string _counter_anchor_evidence(const Json& anchor, const DaoMarkContext& context);
// The row's progress record, or one made from its counter anchor; {} for none.
Json _progress_spec_of(const Json& row);
// The progress entry of a progress record; {} when it gives none.
Json _progress_entry(const Json& progress, const DaoMarkContext& context);
// The tag list a progress record's `source` names; empty for any other name.
std::span<const std::string_view> resolve_progress_tag_source(std::string_view source);
// Whether any prelude relic of the snapshot has triggered.
bool _any_prelude_relic_triggered(const Json& character);
// Mark id -> {tags, inner_demon_above}: the reach gates' fail rules with
// their list names expanded.
Json _resolved_fail_specs();
// The tags of a list a fail rule may name; empty for any other text.
std::span<const std::string_view> resolve_fail_tag_pool(std::string_view name);

}  // namespace xianlu::DaoMarkEvaluator
