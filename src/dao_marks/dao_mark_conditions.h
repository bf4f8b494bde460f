#pragma once
// DaoMarkEvaluator, condition half: the predicates every mark condition is
// written in, the one table of conditions (one line per mark, in the small
// notation below, compiled once), the evidence text of a mark lit by its
// condition, and the evaluator's own ending and tag lists. Pure functions of
// a DaoMarkContext: no random draws, no state, nothing written.
//
// Notation of a condition line: a tag in double quotes is held; `not`,
// `and`, `or` and parentheses as usual; `any of {"a", "b"}` or `any of
// `LIST``; `≥ k of `LIST``; comparisons (≥, ≤) over sums (+) of realm,
// inner demon, run `counter`, profile `counter`, age, martial strength,
// incense ledger `key`, resolve ledger `key`, hard age limit, `name`d
// numbers, rank of `rarity` and plain numbers; ending `type`, ending ≠
// `type`, ending in {…} or `LIST`, base ending in `LIST`, ending flag
// `key`; origin <name>; root `talent`; terminal evidence; signal `s` on axis
// `a`; chain flag `f` set; inner demon sources not empty; `list` not empty;
// `text` equals "value"; `_predicate`.

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/json.h"
#include "dao_marks/dao_mark_evaluator_context.h"

namespace xianlu::DaoMarkEvaluator {

// --- lists of the evaluator ---
inline constexpr std::array<std::string_view, 4> ASCENSION_SUCCESS_ENDINGS = {
    "ascended", "spouse_ascended", "heart_demon_ascension", "demonic_ascension"};
inline constexpr std::array<std::string_view, 7> STALLED_ENDINGS = {
    "dao_faded",         "dao_stagnation",       "mortal_path_unfinished", "path_unfinished",
    "late_path_unfinished", "ascension_unresolved", "lifespan_exhausted"};
inline constexpr std::array<std::string_view, 27> LEGACY_ENDINGS = {
    "legacy_chosen",                "legacy_seated",
    "hanmen_jianghu_hero",          "hanmen_martial_master",
    "hanmen_school_founder",        "hanmen_family_ancestor",
    "hanmen_late_dao_return",       "exile_people_free_settlement",
    "exile_people_sand_vow",        "exile_people_wasteland_hero",
    "rural_mountain_hermit",        "rural_village_elder",
    "rural_hermit_wanderer",        "daoist_incense_legacy",
    "daoist_wandering_talisman",    "daoist_temple_keeper",
    "tomb_guardian_oath_lantern",   "tomb_guardian_hidden_tablet",
    "sect_heaven_lineage",          "sect_heaven_peer_legend",
    "medicine_child_healer_legacy", "medicine_child_life_for_all",
    "medicine_child_apothecary",    "royal_orphan_released",
    "royal_orphan_hidden_life",     "royal_orphan_people_debt",
    "royal_orphan_restored"};
inline constexpr std::array<std::string_view, 6> KARMA_ECHO_SETTLED_TAGS = {
    "旧债已清", "因果清算", "斩旧国因", "补心痕", "仙债了断", "雷前清方"};
inline constexpr std::array<std::string_view, 3> HEART_DEMON_FACED_TAGS = {"道心复明", "稳住心神",
                                                                           "直面恐惧"};
inline constexpr std::array<std::string_view, 6> OBSESSION_RELEASE_TAGS = {
    "斩断家因", "斩旧国因", "因果清算", "勘破贪念", "熄了嗔火", "梦醒释然"};

// Evidence of a mark whose catalogue summary is blank.
inline constexpr const char* FALLBACK_EVIDENCE = "由此生履历、命格标签与终局状态判定。";

// A list the conditions name, from the catalogue or from above; null when
// the name is none of them.
const std::span<const std::string_view>* find_named_list(std::string_view name);

// --- the condition table ---
struct ConditionRow {
  std::string_view id;
  std::string_view condition;
};
// One condition per catalogue mark without a counter anchor, 232 lines.
std::span<const ConditionRow> condition_rows();
// Whether every line compiles; the first fault is written to `fault`.
bool conditions_compile(std::string* fault = nullptr);

// Every tag a condition line reads (quoted tags and the members of the tag
// lists it names), each once, in table order.
std::vector<std::string> tags_read_by_conditions();

// What some life can be given at all: the content check's answer for a tag
// and an ending type.
struct ReachOracle {
  std::function<bool(std::string_view tag)> tag_granted;
  std::function<bool(std::string_view ending_type)> ending_reached;
};
// Whether some life could meet the mark's condition: its tag and ending terms
// are read through the oracle, every other term (realm, counters, origin,
// stats) is taken as able to go either way. False for an id without a
// condition line.
bool condition_can_hold(std::string_view node_id, const ReachOracle& oracle);

// The condition of one mark, after the demonic-path gate; false for an id
// without a condition.
bool _node_met(std::string_view node_id, const DaoMarkContext& context);
// The same, with the mark's compiled condition and gate found once: the judge
// of a life's end walks the whole catalogue and keeps these per row.
namespace condition_form {
struct CondExpr;
}
inline constexpr std::uint8_t NO_ORIGIN_SLOT = 0xff;
struct MarkCondition {
  const condition_form::CondExpr* expr = nullptr;  // null: no condition line
  bool demon_excluded = false;
  // Tags of which the condition needs at least one held to hold (gated), so
  // a judge may pass the row over when the life holds none of them.
  bool gated = false;
  std::vector<std::string_view> needed_tags;
  // An origin the condition needs (its recogniser), or null: a judge may pass
  // the row over for a life of another origin.
  bool (*needed_origin)(const DaoMarkContext&) = nullptr;
  // Its place among the recognisers (NO_ORIGIN_SLOT with none).
  std::uint8_t origin_slot = NO_ORIGIN_SLOT;
  // Ending types of which the condition needs one (ending_gated): a judge
  // may pass the row over for a life that ended otherwise, or has not ended.
  bool ending_gated = false;
  std::vector<std::string_view> needed_endings;
};
MarkCondition _mark_condition(std::string_view node_id);
bool _mark_condition_met(const MarkCondition& condition, const DaoMarkContext& context);
// The answer of an origin recogniser for the context, worked out once per context.
bool _origin_answer(bool (*recognise)(const DaoMarkContext&), const DaoMarkContext& context);
// The same for the recogniser at `slot` of origin_recognisers().
bool _origin_answer_at(std::uint8_t slot, const DaoMarkContext& context);
// The evidence stored with a mark lit by its condition.
std::string _evidence_for(std::string_view node_id, const DaoMarkContext& context);
// Whether the mark's evidence is the ending's title.
bool _uses_terminal_evidence(std::string_view node_id, const DaoMarkContext& context);
// The same rule for a stored mark, told only its id and ending type: true
// where the judge would have given the ending's title.
bool keeps_terminal_evidence(std::string_view node_id, std::string_view ending_type);

// --- predicates ---
bool _is_demonic_path(const DaoMarkContext& context);
bool _has_tag(const DaoMarkContext& context, const std::string& tag);
bool _has_any_tag(const DaoMarkContext& context, std::span<const std::string_view> list);
std::int64_t _count_tags(const DaoMarkContext& context, std::span<const std::string_view> list);
std::int64_t _count_registered_tags(const DaoMarkContext& context);
bool _counter_at_least(const DaoMarkContext& context, std::string_view name, std::int64_t minimum);
std::int64_t _signal_count(const DaoMarkContext& context, std::string_view axis, std::string_view signal);
bool _has_signal(const DaoMarkContext& context, std::string_view axis, std::string_view signal);
bool _is_terminal_evidence(const DaoMarkContext& context);
bool _has_sword_orange_blade(const DaoMarkContext& context);
bool _has_element_purple_skill(const DaoMarkContext& context);
// The snapshot's combat power plus each non-creature possession's
// `base_combat` at the realm's combat scale, each rounded on its own.
std::int64_t martial_strength(const DaoMarkContext& context);

bool _is_hanmen_origin(const DaoMarkContext& context);
bool _is_rural_origin(const DaoMarkContext& context);
bool _is_clan_branch_origin(const DaoMarkContext& context);
bool _is_exile_origin(const DaoMarkContext& context);
bool _is_royal_orphan_origin(const DaoMarkContext& context);
bool _is_medicine_child_origin(const DaoMarkContext& context);
bool _is_daoist_disciple_origin(const DaoMarkContext& context);
bool _is_sect_heaven_chosen_origin(const DaoMarkContext& context);
// The recogniser of an origin as the condition lines name it ("hanmen",
// "exile", ...); null for another word.
using OriginRecogniser = bool (*)(const DaoMarkContext&);
OriginRecogniser origin_recogniser(std::string_view origin_word);
// The eight recognisers in a fixed order, and the place of one in it
// (NO_ORIGIN_SLOT for another function).
std::span<const OriginRecogniser> origin_recognisers();
std::uint8_t origin_slot_of(OriginRecogniser recognise);

}  // namespace xianlu::DaoMarkEvaluator
