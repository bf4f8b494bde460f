// The mark conditions: the evaluation of compiled condition lines and the
// evidence of a lit mark. The notation's compiler is in
// dao_mark_condition_form.cpp, the predicates its terms stand for in
// dao_mark_predicates.cpp.

#include "dao_marks/dao_mark_conditions.h"

#include "dao_marks/dao_mark_condition_form.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "core/lookup.h"
#include "core/text.h"
#include "data/rarity_table.h"
#include "data/skill_names.h"
#include "data/tag_table.h"
#include "data/talisman_definitions.h"
#include "dao_marks/dao_mark_condition_readers.h"
#include "dao_marks/dao_mark_definitions.h"
#include "dao_marks/dao_mark_evaluator.h"
#include "numeric/numeric_model_magnitude.h"
#include "numeric/numeric_model_origin.h"
#include "numeric/numeric_model_realms.h"

namespace xianlu::DaoMarkEvaluator {

namespace DMD = DaoMarkDefinitions;
using namespace condition_form;

namespace {
// --- evaluation ---

bool words_hold_tag(const DaoMarkContext& context, const std::vector<std::string>& words) {
  for (const std::string& w : words)
    if (context.has_tag(w)) return true;
  return false;
}

// Declared ahead because eval_sum and eval_term call each other: a Sum may stand as a term inside
// another sum.
std::int64_t eval_term(const CondExpr& term, const DaoMarkContext& context);

// A recogniser with a slot is answered through the context's stored answers, so it runs once per
// context however many marks ask. One without a slot runs on each call.
bool origin_answer(OriginRecogniser recognise, const DaoMarkContext& context) {
  const std::uint8_t slot = origin_slot_of(recognise);
  return slot == NO_ORIGIN_SLOT ? recognise(context) : _origin_answer_at(slot, context);
}

std::int64_t eval_sum(const CondExpr& sum, const DaoMarkContext& context) {
  std::int64_t total = 0;
  // Terms go through saturating_add because plain signed addition is undefined on overflow. A sum
  // with no terms is 0.
  for (const CondExpr& term : sum.kids) total = saturating_add(total, eval_term(term, context));
  return total;
}

std::int64_t named_number(const std::string& name, const DaoMarkContext& context) {
  if (name == "hard_limit_bonus") return whole_under_key(*context.character, "hard_limit_bonus");
  if (name == "_count_registered_tags") return _count_registered_tags(context);
  if (name == "max_possession_rank") return context.max_possession_rank;
  if (name == "max_skill_rank") return context.max_skill_rank;
  if (name == "get_origin_resolve_unspent_ending_threshold")
    return NumericModel::get_origin_resolve_unspent_ending_threshold();
  if (name == "fortune") return context.fortune;
  // An unknown name counts as 0, just like a true zero: "name ≥ 1" then fails, but "name ≤ 5"
  // holds.
  return 0;
}

std::int64_t eval_term(const CondExpr& term, const DaoMarkContext& context) {
  switch (term.op) {
    case CondOp::Number: return term.number;
    case CondOp::CountList: return _count_tags(context, term.list);
    case CondOp::Realm: return context.realm;
    case CondOp::InnerDemon: return context.inner_demon;
    // The record pointers of the context are dereferenced without a test, so they must be set
    // before any condition is evaluated. A key missing from a record reads as 0.
    case CondOp::RunCounter: return whole_under_key(*context.dao_counters, term.text);
    case CondOp::ProfileCounter: return whole_under_key(*context.profile_counters, term.text);
    case CondOp::Age: return whole_under_key(*context.character, "age");
    case CondOp::MartialStrength: return martial_strength(context);
    case CondOp::IncenseLedger: return whole_under_key(*context.incense_ledger, term.text);
    case CondOp::ResolveLedger: return whole_under_key(*context.resolve_ledger, term.text);
    case CondOp::HardAgeLimit: return NumericModel::get_hard_age_limit(context.realm);
    case CondOp::Named: return named_number(term.text, context);
    case CondOp::Sum: return eval_sum(term, context);
    // An operation that yields a truth value has no number and adds 0 when it stands in a sum.
    default: return 0;
  }
}

// Walks the tree recursively and stops at the first part that settles an And or an Or. An And
// without parts holds, an Or without parts fails, and a numeric term standing alone as a condition
// is false. needed_values and can_come_out must agree with these meanings, because they judge the
// same tree without a full evaluation.
bool eval_condition(const CondExpr& e, const DaoMarkContext& context) {
  switch (e.op) {
    case CondOp::And:
      for (const CondExpr& k : e.kids)
        if (!eval_condition(k, context)) return false;
      return true;
    case CondOp::Or:
      for (const CondExpr& k : e.kids)
        if (eval_condition(k, context)) return true;
      return false;
    case CondOp::Not: return !eval_condition(e.kids[0], context);
    case CondOp::HasTag: return context.has_tag(e.text);
    case CondOp::AnyWords: return words_hold_tag(context, e.words);
    case CondOp::AnyList: return _has_any_tag(context, e.list);
    case CondOp::EndingIn:
      // A life without an ending matches no list, even one that holds an empty word.
      return !context.ending_type.empty() &&
             std::find(e.words.begin(), e.words.end(), context.ending_type) != e.words.end();
    case CondOp::EndingInList: return !context.ending_type.empty() && in_condition_list(e.list, context.ending_type);
    // Unlike the tests above, this passes for a life with no ending, since an empty type differs
    // from a named one.
    case CondOp::EndingNot: return context.ending_type != e.text;
    case CondOp::BaseEndingInList:
      return !context.base_ending_type.empty() && in_condition_list(e.list, context.base_ending_type);
    case CondOp::EndingFlag: return json::get_bool(*context.ending, e.text, false);
    case CondOp::Origin: return origin_answer(e.origin, context);
    case CondOp::Root: return context.talent_id == e.text;
    case CondOp::TerminalEvidence: return _is_terminal_evidence(context);
    case CondOp::Signal: return _has_signal(context, e.text, e.text2);
    case CondOp::ChainFlag:
      return std::find(context.chain_flags.begin(), context.chain_flags.end(), e.text) != context.chain_flags.end();
    case CondOp::SourcesNotEmpty: return !context.inner_demon_sources().empty();
    case CondOp::ListNotEmpty:
      if (e.text == "shentong_tags") return !context.shentong_tags.empty();
      if (e.text == "chain_flags") return !context.chain_flags.empty();
      // Names other than the two above mean the ordinary tags.
      return !context.tags.empty();
    case CondOp::TextEquals:
      if (e.text == "past_lives_star_faction") return context.past_lives_star_faction == e.text2;
      if (e.text == "origin_id") return context.origin_id == e.text2;
      if (e.text == "talent_id") return context.talent_id == e.text2;
      // Other names are read as keys of the character record, so a misspelt field is not reported
      // here.
      return json::get_string(*context.character, e.text) == e.text2;
    case CondOp::Predicate: return e.predicate(context);
    case CondOp::Compare: {
      const CondExpr& lhs = e.kids[0];
      // A lone run counter reads through _counter_at_least: no counter record, no mark.
      if (e.number > 0 && lhs.kids.size() == 1 && lhs.kids[0].op == CondOp::RunCounter)
        return _counter_at_least(context, lhs.kids[0].text, eval_sum(e.kids[1], context));
      // Both sides are totalled before comparing, and absent keys add 0, so "counter ≤ 0" holds
      // where the counter was never written. The sign of e.number chooses the direction, and
      // equality passes both ways: 3 against 3 meets ≥ and ≤.
      const std::int64_t a = eval_sum(lhs, context);
      const std::int64_t b = eval_sum(e.kids[1], context);
      return e.number > 0 ? a >= b : a <= b;
    }
    default: return false;
  }
}

struct CompiledConditions {
  // The keys are views of the row ids, so the text behind condition_rows must outlive this map.
  std::unordered_map<std::string_view, CondExpr> by_id;
  std::string fault;
};

// The table is built on the first call and kept until the program ends. Callers rely on that:
// MarkCondition::expr and the needed tag and ending views point into it, so it must not be rebuilt
// or altered.
const CompiledConditions& compiled_conditions() {
  static const CompiledConditions compiled = [] {
    CompiledConditions out;
    for (const ConditionRow& row : condition_rows()) {
      std::string fault;
      CondExpr expr;
      compile_condition(row.condition, expr, fault);
      // The fault text decides, not the returned flag, so a compile that fails must fill it in.
      // Text and expression are new for each row, so one bad line cannot spoil the next.
      if (!fault.empty()) {
        // Only the first fault is kept, prefixed with its mark id; later bad rows are still
        // dropped from the map.
        if (out.fault.empty()) out.fault = std::string(row.id) + ": " + fault;
        continue;  // a faulty line lights nothing
      }
      // emplace leaves an existing entry alone, so when an id comes twice the first condition
      // stays in force and the second is only reported.
      if (!out.by_id.emplace(row.id, std::move(expr)).second && out.fault.empty())
        out.fault = std::string(row.id) + ": condition given twice";
    }
    return out;
  }();
  return compiled;
}

bool demon_excluded_milestone(std::string_view node_id) {
  return std::find(DEMON_EXCLUDED_ORIGIN_MILESTONES.begin(), DEMON_EXCLUDED_ORIGIN_MILESTONES.end(), node_id) !=
         DEMON_EXCLUDED_ORIGIN_MILESTONES.end();
}

// The ending types that make the title the evidence of a mark; `whole`
// lists name an evaluator or catalogue list. fate_full_lifespan is apart.
struct TerminalEvidenceRow {
  std::string_view node_id;
  // An empty string fills an unused place and is skipped when matching.
  std::array<std::string_view, 2> types;
  // Resolved through find_named_list at each check, so the spelling must be one it knows; a name
  // it does not find matches no ending.
  std::string_view list_name;
  std::string_view extra_type;
};

// Each mark has one row, because terminal_row_of stops at the first with the id. One ending may
// serve several marks: karma_tribulation_failed is taken by karma_tribulation_mark and by
// kingdom_restoration_unfulfilled.
constexpr std::array<TerminalEvidenceRow, 25> TERMINAL_EVIDENCE_ROWS = {{
    {"karma_tribulation_mark", {"karma_tribulation_failed", ""}, "", ""},
    {"hanmen_mortal_flame_legacy", {"", ""}, "HANMEN_MORTAL_FLAME_ENDINGS", ""},
    {"fame_legacy_chosen", {"legacy_chosen", "legacy_seated"}, "", ""},
    {"rural_return_legacy", {"rural_mountain_hermit", ""}, "", ""},
    {"clan_branch_family_law_restored", {"clan_branch_restorer", ""}, "", ""},
    {"exile_new_whip_mirror", {"exile_people_blood_debt", ""}, "", ""},
    {"exile_border_lamp_settlement", {"exile_people_free_settlement", ""}, "", ""},
    {"seal_returned_to_dust", {"royal_orphan_released", ""}, "", ""},
    {"kingdom_restoration_unfulfilled", {"karma_tribulation_failed", ""}, "STALLED_ENDINGS", ""},
    {"dragon_vein_name", {"", ""}, "LEGACY_ENDINGS", ""},
    {"medicine_healer_legacy", {"medicine_child_healer_legacy", "medicine_child_life_for_all"}, "", ""},
    {"daoist_wandering_talisman_legacy", {"daoist_wandering_talisman", ""}, "", ""},
    {"hanmen_wuxia_hero_legacy", {"hanmen_jianghu_hero", ""}, "", ""},
    {"clan_branch_genealogy_fame_mark", {"clan_branch_genealogy_fame", ""}, "", ""},
    {"daoist_incense_lamp_passed", {"daoist_incense_legacy", ""}, "", ""},
    {"sect_heaven_chosen_name_backlash", {"sect_heaven_name_backlash", ""}, "", ""},
    {"sect_heaven_chosen_rival_lifelong", {"sect_heaven_peer_legend", ""}, "", ""},
    {"sect_heaven_chosen_lineage_legacy", {"sect_heaven_lineage", ""}, "", ""},
    {"sect_heaven_chosen_peer_legend", {"sect_heaven_peer_legend", ""}, "", ""},
    {"fate_half_ascended", {"half_ascended", ""}, "", ""},
    {"fate_gate_rejected", {"tribulation_failed", ""}, "", ""},
    {"fate_gate_opened", {"", ""}, "ASCENSION_SUCCESS_ENDINGS", ""},
    {"karma_spouse_ascended", {"spouse_ascended", ""}, "", ""},
    {"void_no_thunder", {"xu_departure", ""}, "", ""},
    {"void_spirit_tourist", {"xu_ascending", ""}, "", ""},
}};

// The row's own types are tried before its list. For kingdom_restoration_unfulfilled,
// karma_tribulation_failed matches at once, while another ending is looked up in STALLED_ENDINGS.
bool terminal_row_takes(const TerminalEvidenceRow& row, std::string_view ending_type) {
  if (ending_type.empty()) return false;
  for (std::string_view t : row.types)
    if (!t.empty() && t == ending_type) return true;
  if (!row.list_name.empty())
    if (const TagListView* list = find_named_list(row.list_name); list && in_condition_list(*list, ending_type)) return true;
  return false;
}

const TerminalEvidenceRow* terminal_row_of(std::string_view node_id) {
  for (const TerminalEvidenceRow& row : TERMINAL_EVIDENCE_ROWS)
    if (row.node_id == node_id) return &row;
  return nullptr;
}

}  // namespace


namespace {

// Gathers each tag the tree names, also below a Not, so the result says what is read and not what
// is needed. Tags consulted inside predicates, origin recognisers or signals do not show in the
// tree and are not gathered. The first mention fixes a tag's place.
void collect_condition_tags(const CondExpr& e, std::vector<std::string>& out) {
  auto add = [&](std::string_view tag) {
    if (std::find(out.begin(), out.end(), tag) == out.end()) out.emplace_back(tag);
  };
  switch (e.op) {
    case CondOp::HasTag: add(e.text); break;
    case CondOp::AnyWords:
      for (const std::string& w : e.words) add(w);
      break;
    case CondOp::AnyList:
    case CondOp::CountList:
      for (std::string_view t : e.list) add(t);
      break;
    default: break;
  }
  // A counted list sits in the sums under a Compare, so it is reached only through this descent.
  for (const CondExpr& k : e.kids) collect_condition_tags(k, out);
}

}  // namespace

std::vector<std::string> tags_read_by_conditions() {
  std::vector<std::string> out;
  const CompiledConditions& compiled = compiled_conditions();
  // The rows are walked, not the map, because an unordered_map has no fixed order; the result
  // follows the table. Rows that failed to compile are absent from the map and passed over.
  for (const ConditionRow& row : condition_rows())
    if (const auto it = compiled.by_id.find(row.id); it != compiled.by_id.end())
      collect_condition_tags(it->second, out);
  return out;
}

bool conditions_compile(std::string* fault) {
  const CompiledConditions& compiled = compiled_conditions();
  // The caller's text is overwritten on success too, with an empty string. A null pointer asks for
  // the verdict alone.
  if (fault) *fault = compiled.fault;
  return compiled.fault.empty();
}

namespace {

// Whether a compare has the shape "≥ k of LIST" (counted held tags against a
// number): the list is then `e.kids[0].kids[0].list` and k `e.kids[1].kids[0].number`.
bool counted_tags_at_least(const CondExpr& e) {
  const CondExpr& lhs = e.kids[0];
  const CondExpr& rhs = e.kids[1];
  // Both sides must be a single term. With anything added to the count, as in "LIST + age ≥ 3",
  // the condition could hold with no listed tag, so such a shape does not qualify.
  return e.number > 0 && lhs.kids.size() == 1 && lhs.kids[0].op == CondOp::CountList && rhs.kids.size() == 1 &&
         rhs.kids[0].op == CondOp::Number;
}

// Fills `out` with the values of which the condition needs one, as `leaf`
// reads a term other than an and or an or (false: the term may hold without
// any); false when the condition may hold without them. The views point into
// the compiled table.
template <class Leaf>
bool needed_values(const CondExpr& e, std::vector<std::string_view>& out, const Leaf& leaf) {
  switch (e.op) {
    case CondOp::And: {
      // Any part's values will do: the fewest are kept.
      bool found = false;
      std::vector<std::string_view> part;
      for (const CondExpr& k : e.kids) {
        part.clear();
        // With parts needing {A, B, C} and {D}, {D} is kept, as it rules out more lives. On a tie
        // the earlier part stays. An And whose parts need nothing returns false, as does an empty
        // one.
        if (needed_values(k, part, leaf) && (!found || part.size() < out.size())) {
          out = part;
          found = true;
        }
      }
      return found;
    }
    case CondOp::Or: {
      // Every branch must need some; any of theirs will do.
      std::vector<std::string_view> all, part;
      for (const CondExpr& k : e.kids) {
        part.clear();
        // One branch without a need frees the whole Or: "tag A or realm ≥ 3" can hold without A,
        // so A must not become a gate.
        if (!needed_values(k, part, leaf)) return false;
        all.insert(all.end(), part.begin(), part.end());
      }
      out = std::move(all);
      // An Or without branches returns true with no values, meaning nothing can meet it, which
      // agrees with its evaluation as false.
      return true;
    }
    // A Not arrives here as well and both leaf readers answer false for it, since what its inner
    // term needs says nothing about when the negation holds.
    default: return leaf(e, out);
  }
}

// Tags of which the condition needs one held.
bool needed_tags(const CondExpr& condition, std::vector<std::string_view>& out) {
  return needed_values(condition, out, [](const CondExpr& e, std::vector<std::string_view>& tags) {
    switch (e.op) {
      case CondOp::HasTag: tags.assign(1, e.text); return true;
      case CondOp::AnyWords: tags.assign(e.words.begin(), e.words.end()); return true;
      case CondOp::AnyList: tags.assign(e.list.begin(), e.list.end()); return true;
      case CondOp::Compare: {
        // "≥ k of LIST" with k at least one needs one of the list.
        if (!counted_tags_at_least(e) || e.kids[1].kids[0].number < 1) return false;
        const auto& list = e.kids[0].kids[0].list;
        tags.assign(list.begin(), list.end());
        return true;
      }
      default: return false;
    }
  });
}

// Ending types of which the condition needs one (no ending meets none).
bool needed_endings(const CondExpr& condition, std::vector<std::string_view>& out) {
  return needed_values(condition, out, [](const CondExpr& e, std::vector<std::string_view>& types) {
    switch (e.op) {
      case CondOp::EndingIn: types.assign(e.words.begin(), e.words.end()); return true;
      case CondOp::EndingInList: types.assign(e.list.begin(), e.list.end()); return true;
      // A test on the base ending gives no gate here, because it reads base_ending_type, a
      // different field from ending_type.
      default: return false;
    }
  });
}

}  // namespace

// The origin a condition needs: one part of an and that names an origin.
OriginRecogniser needed_origin(const CondExpr& e) {
  // Only a bare origin term or one reached through Ands is a need. Below an Or another branch
  // could do, and below a Not the origin is what must be absent, so both give null. If an And
  // names two origins, the first found is returned.
  if (e.op == CondOp::Origin) return e.origin;
  if (e.op != CondOp::And) return nullptr;
  for (const CondExpr& k : e.kids)
    if (const OriginRecogniser found = needed_origin(k)) return found;
  return nullptr;
}

// Prepares the facts that let a caller rule a mark out cheaply before evaluating its tree: a
// needed tag, origin or ending. They are necessary, not sufficient, so a life that passes them
// must still go through _mark_condition_met. An id that is unknown or failed to compile gets a
// null expression and leaves the gates at their defaults.
MarkCondition _mark_condition(std::string_view node_id) {
  const CompiledConditions& compiled = compiled_conditions();
  const auto it = compiled.by_id.find(node_id);
  MarkCondition out;
  out.expr = it == compiled.by_id.end() ? nullptr : &it->second;
  out.demon_excluded = demon_excluded_milestone(node_id);
  if (out.expr) {
    out.gated = needed_tags(*out.expr, out.needed_tags);
    out.needed_origin = needed_origin(*out.expr);
    // Depends on the line before: the slot is looked up from the origin just found.
    out.origin_slot = origin_slot_of(out.needed_origin);
    out.ending_gated = needed_endings(*out.expr, out.needed_endings);
  }
  return out;
}

bool _origin_answer(OriginRecogniser recognise, const DaoMarkContext& context) {
  return origin_answer(recognise, context);
}

bool _origin_answer_at(std::uint8_t slot, const DaoMarkContext& context) {
  std::uint8_t& held = context.origin_answers[slot];
  // 0 means not asked yet, 1 no and 2 yes. A "no" is stored as 1 so that it is not worked out
  // again. The slot must be a real index, not NO_ORIGIN_SLOT, and an answer stays as first given
  // even if the context's origin is changed afterwards.
  if (held == 0) held = origin_recognisers()[slot](context) ? 2 : 1;
  return held == 2;
}

bool _mark_condition_met(const MarkCondition& condition, const DaoMarkContext& context) {
  // The exclusion comes before the condition and overrides it: on a demonic path such a milestone
  // stays unlit even if its condition holds.
  if (condition.demon_excluded && _is_demonic_path(context)) return false;
  return condition.expr && eval_condition(*condition.expr, context);
}

bool _node_met(std::string_view node_id, const DaoMarkContext& context) {
  // Derives the gates anew on each call; code testing one mark against many lives can keep the
  // MarkCondition and call _mark_condition_met.
  return _mark_condition_met(_mark_condition(node_id), context);
}

namespace {

// Whether the term can come out as `want` for some life the oracle allows.
bool can_come_out(const CondExpr& e, bool want, const ReachOracle& oracle) {
  // The search errs towards yes: parts are judged one by one, so "A and not A" passes if A can be
  // granted. A false answer is therefore the informative one, while true does not prove that a
  // single life meets everything.
  const auto any_tag = [&](auto const& tags) {
    return std::any_of(tags.begin(), tags.end(), [&](const auto& t) { return oracle.tag_granted(t); });
  };
  const auto any_ending = [&](auto const& types) {
    return std::any_of(types.begin(), types.end(), [&](const auto& t) { return oracle.ending_reached(t); });
  };
  switch (e.op) {
    case CondOp::And:
    case CondOp::Or: {
      // An and holds only if every part can hold; an or fails only if every part can fail.
      const bool every = (e.op == CondOp::And) == want;
      const auto part = [&](const CondExpr& k) { return can_come_out(k, want, oracle); };
      return every ? std::all_of(e.kids.begin(), e.kids.end(), part) : std::any_of(e.kids.begin(), e.kids.end(), part);
    }
    case CondOp::Not: return can_come_out(e.kids[0], !want, oracle);
    // Absence is taken as possible for any tag, so only a wanted tag is put to the oracle.
    case CondOp::HasTag: return !want || oracle.tag_granted(e.text);
    case CondOp::AnyWords: return !want || any_tag(e.words);
    case CondOp::AnyList: return !want || any_tag(e.list);
    case CondOp::EndingIn: return !want || any_ending(e.words);
    case CondOp::EndingInList:
    case CondOp::BaseEndingInList: return !want || any_ending(e.list);
    // The reverse of the tests above: avoiding the ending is taken as possible, and only making
    // this term false needs the ending to be reachable.
    case CondOp::EndingNot: return want || oracle.ending_reached(e.text);
    case CondOp::Compare: {
      // "≥ k of LIST": k of its tags must be grantable.
      if (!want || !counted_tags_at_least(e)) return true;
      const auto& list = e.kids[0].kids[0].list;
      const auto granted = std::count_if(list.begin(), list.end(), [&](std::string_view t) { return oracle.tag_granted(t); });
      // With "≥ 4 of LIST" and only 3 of its 10 tags grantable, 3 ≥ 4 fails and the mark is out of
      // reach.
      return granted >= e.kids[1].kids[0].number;
    }
    default: return true;
  }
}

}  // namespace

bool condition_can_hold(std::string_view node_id, const ReachOracle& oracle) {
  const CompiledConditions& compiled = compiled_conditions();
  const auto it = compiled.by_id.find(node_id);
  // A mark whose line is absent or failed to compile cannot hold, matching _mark_condition_met on
  // a null expression.
  return it != compiled.by_id.end() && can_come_out(it->second, true, oracle);
}

bool _uses_terminal_evidence(std::string_view node_id, const DaoMarkContext& context) {
  // This mark has no row in the table: its whole condition is evaluated against the life, while
  // the others are judged by the ending type alone.
  if (node_id == "fate_full_lifespan") return _node_met(node_id, context);
  const TerminalEvidenceRow* row = terminal_row_of(node_id);
  return row && terminal_row_takes(*row, context.ending_type);
}

bool keeps_terminal_evidence(std::string_view node_id, std::string_view ending_type) {
  // A stored mark no longer has its life: a natural death is what its own
  // condition needed, so that ending keeps the title.
  if (node_id == "fate_full_lifespan") return !ending_type.empty() && in_condition_list(DMD::LIFESPAN_NATURAL_ENDINGS, ending_type);
  const TerminalEvidenceRow* row = terminal_row_of(node_id);
  return row && terminal_row_takes(*row, ending_type);
}

std::string _evidence_for(std::string_view node_id, const DaoMarkContext& context) {
  if (_uses_terminal_evidence(node_id, context)) {
    // A title of nothing but blanks is treated as none, and the mark falls through to its
    // catalogue summary.
    const std::string title = text::trim(context.ending_title);
    if (!title.empty()) return "终局：" + title;
  }
  // The catalogue never changes, so the trimmed summaries of its rows (the
  // first row of an id) are kept once; a blank one falls back.
  static const std::unordered_map<std::string, std::string, TextKeyHash, std::equal_to<>> summaries = [] {
    // The string hash and std::equal_to<> let the lookup below take node_id as a view without
    // building a string for each call.
    std::unordered_map<std::string, std::string, TextKeyHash, std::equal_to<>> out;
    for (const Json& r : DMD::NODES()) out.emplace(json::get_string(r, "id"), text::trim(json::get_string(r, "summary")));
    return out;
  }();
  const auto found = summaries.find(node_id);
  if (found != summaries.end() && !found->second.empty()) return found->second;
  return FALLBACK_EVIDENCE;
}

}  // namespace xianlu::DaoMarkEvaluator
