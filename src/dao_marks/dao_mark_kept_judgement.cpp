#include "dao_marks/dao_mark_evaluator.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "dao_marks/dao_mark_catalogue.h"
#include "dao_marks/dao_mark_condition_form.h"
#include "dao_marks/dao_mark_definitions.h"

// The end-of-life judgement a thread keeps: the archiving of a life judges
// the snapshot its close judged a moment before, with the close's marks in
// the earned list, the ending's tier and perhaps other profile counters.
// Each catalogue row's inputs are worked out once from its compiled
// condition; the second judgement compares the inputs with the kept ones and
// judges again only the rows that read one that moved.

namespace xianlu::DaoMarkEvaluator {

// Named apart: batched sources share their unnamed namespaces.
namespace kept_judgement {
namespace {

using condition_form::CondExpr;
using condition_form::CondOp;

// What a row's answer (its gates, condition and evidence) can read.
enum Input : std::uint32_t {
  TAGS = 1u << 0,     // held, counted, their divine arts
  SIGNALS = 1u << 1,  // recorded and counted from the tags
  TERMINAL = 1u << 2,
  REALM = 1u << 3,
  ORIGIN = 1u << 4,  // id and tag
  TALENT = 1u << 5,
  INNER_DEMON = 1u << 6,
  FORTUNE = 1u << 7,
  RANKS = 1u << 8,  // the highest possession and skill ranks
  DAO_COUNTERS = 1u << 9,
  PROFILE_COUNTERS = 1u << 10,
  RESOLVE = 1u << 11,
  INCENSE = 1u << 12,
  CHAIN_FLAGS = 1u << 13,
  STAR_FACTION = 1u << 14,
  AGE = 1u << 15,
  HARD_LIMIT = 1u << 16,
  ENDING = 1u << 17,  // type, base type, title and the flags rows read
  // What no kept input holds (the snapshot read whole, the tuning): judged every time.
  ALWAYS = 1u << 18,
};

void collect_inputs(const CondExpr& e, std::uint32_t& inputs, std::vector<std::string>& flags) {
  switch (e.op) {
    case CondOp::And:
    case CondOp::Or:
    case CondOp::Not:
    case CondOp::Compare:
    case CondOp::Sum:
    case CondOp::Number: break;
    case CondOp::HasTag:
    case CondOp::AnyWords:
    case CondOp::AnyList:
    case CondOp::CountList: inputs |= TAGS; break;
    case CondOp::EndingFlag:
      if (std::find(flags.begin(), flags.end(), e.text) == flags.end()) flags.push_back(e.text);
      inputs |= ENDING;
      break;
    case CondOp::EndingIn:
    case CondOp::EndingInList:
    case CondOp::EndingNot:
    case CondOp::BaseEndingInList: inputs |= ENDING; break;
    case CondOp::Origin: inputs |= ORIGIN; break;
    case CondOp::Root: inputs |= TALENT; break;
    case CondOp::TerminalEvidence: inputs |= REALM | TERMINAL | ENDING; break;
    case CondOp::Signal: inputs |= SIGNALS; break;
    case CondOp::ChainFlag: inputs |= CHAIN_FLAGS; break;
    case CondOp::ListNotEmpty: inputs |= e.text == "chain_flags" ? CHAIN_FLAGS : TAGS; break;
    case CondOp::TextEquals:
      if (e.text == "past_lives_star_faction")
        inputs |= STAR_FACTION;
      else if (e.text == "origin_id")
        inputs |= ORIGIN;
      else if (e.text == "talent_id")
        inputs |= TALENT;
      else
        inputs |= ALWAYS;
      break;
    case CondOp::Predicate:
      if (e.predicate == &_is_terminal_evidence)
        inputs |= REALM | TERMINAL | ENDING;
      else if (e.predicate == &_is_demonic_path)
        inputs |= TAGS;
      else
        inputs |= ALWAYS;  // the possessions read whole
      break;
    case CondOp::Realm: inputs |= REALM; break;
    case CondOp::InnerDemon: inputs |= INNER_DEMON; break;
    case CondOp::RunCounter: inputs |= DAO_COUNTERS; break;
    case CondOp::ProfileCounter: inputs |= PROFILE_COUNTERS; break;
    case CondOp::Age: inputs |= AGE; break;
    case CondOp::IncenseLedger: inputs |= INCENSE; break;
    case CondOp::ResolveLedger: inputs |= RESOLVE; break;
    case CondOp::Named:
      if (e.text == "hard_limit_bonus")
        inputs |= HARD_LIMIT;
      else if (e.text == "_count_registered_tags")
        inputs |= TAGS;
      else if (e.text == "max_possession_rank" || e.text == "max_skill_rank")
        inputs |= RANKS;
      else if (e.text == "fortune")
        inputs |= FORTUNE;
      else
        inputs |= ALWAYS;
      break;
    // The tuning, the martial strength (the snapshot's stats and possessions
    // read whole) and the inner demon's sources.
    default: inputs |= ALWAYS; break;
  }
  for (const CondExpr& kid : e.kids) collect_inputs(kid, inputs, flags);
}

struct RowInputs {
  std::vector<std::uint32_t> of_row;
  // The ending flags any condition reads.
  std::vector<std::string> ending_flags;
};

const RowInputs& row_inputs() {
  static const RowInputs inputs = [] {
    RowInputs out;
    for (const CatalogueRow& row : catalogue().rows) {
      // A lit mark's evidence may be the ending's title.
      std::uint32_t in = ENDING;
      if (row.anchor) in |= row.anchor_in_profile ? PROFILE_COUNTERS : DAO_COUNTERS;
      const MarkCondition& condition = row.condition;
      if (condition.gated || condition.demon_excluded) in |= TAGS;
      if (condition.origin_slot != NO_ORIGIN_SLOT || condition.needed_origin) in |= ORIGIN;
      if (condition.expr) collect_inputs(*condition.expr, in, out.ending_flags);
      out.of_row.push_back(in);
    }
    return out;
  }();
  return inputs;
}

// The gates of one row the context opens, as row_openings reads them.
unsigned char row_opening(const CatalogueRow& row, const DaoMarkContext& context) {
  unsigned char open = 0;
  if (row.condition.gated)
    for (const std::string_view tag : row.condition.needed_tags)
      if (context.has_tag(tag)) {
        open |= ROW_TAGS_OPEN;
        break;
      }
  if (row.condition.ending_gated && !context.ending_type.empty())
    for (const std::string_view type : row.condition.needed_endings)
      if (type == context.ending_type) {
        open |= ROW_ENDING_OPEN;
        break;
      }
  return open;
}

// The rows that read each input (ALWAYS: the rows judged every time).
const std::vector<std::vector<std::uint16_t>>& rows_by_input() {
  static const std::vector<std::vector<std::uint16_t>> rows = [] {
    std::vector<std::vector<std::uint16_t>> out(32);
    const std::vector<std::uint32_t>& inputs = row_inputs().of_row;
    for (std::size_t i = 0; i < inputs.size(); ++i)
      for (std::size_t b = 0; b < 32; ++b)
        if (inputs[i] & (1u << b)) out[b].push_back(static_cast<std::uint16_t>(i));
    return out;
  }();
  return rows;
}

// The inputs of the last judgement kept, each as the rows read it. Its tag
// parts and signals view its own texts: lent to the next judgement while the
// tags read the same, they need no reading again.
struct KeptJudgement {
  bool held = false;
  // The tag texts, which `tag_parts` views (a vector moved keeps its texts in place).
  std::vector<std::string> tag_texts;
  DaoMarkContext tag_parts;
  // The snapshot's recorded signals as it held them (null when it had none).
  Json recorded_signals;
  std::string terminal_state;
  std::int64_t realm = 0;
  std::string origin_id;
  std::string origin_tag;
  std::string talent_id;
  std::int64_t inner_demon = 0;
  std::int64_t fortune = 0;
  std::int64_t max_possession_rank = -1;
  std::int64_t max_skill_rank = -1;
  Json dao_counters;
  Json profile_counters;
  Json resolve_ledger;
  Json incense_ledger;
  std::vector<std::string> chain_flags;
  std::string star_faction;
  std::int64_t age = 0;
  std::int64_t hard_limit_bonus = 0;
  std::string ending_type;
  std::string base_ending_type;
  std::string ending_title;
  std::vector<unsigned char> ending_flags;
  // The rows that lit, in catalogue order, with their evidence.
  LitRows lit;
};

thread_local KeptJudgement kept;
thread_local bool again_asked = false;
thread_local std::size_t judged_again = 0;

std::vector<unsigned char> ending_flags_of(const DaoMarkContext& context) {
  const std::vector<std::string>& names = row_inputs().ending_flags;
  std::vector<unsigned char> out(names.size(), 0);
  for (std::size_t i = 0; i < names.size(); ++i) out[i] = json::get_bool(*context.ending, names[i], false);
  return out;
}

const Json* recorded_signals_of(const Json& snapshot) { return json::find(snapshot, "dao_mark_signals"); }

void swap_tag_parts(DaoMarkContext& a, DaoMarkContext& b) {
  std::swap(a.tags, b.tags);
  std::swap(a.tag_set, b.tag_set);
  std::swap(a.shentong_tags, b.shentong_tags);
}

void swap_signals(DaoMarkContext& a, DaoMarkContext& b) {
  std::swap(a.signals, b.signals);
  std::swap(a.recorded_signals, b.recorded_signals);
}

// The context's inputs taken into the kept judgement (the context is spent);
// its tag parts view `texts`.
void keep(KeptJudgement& k, DaoMarkContext&& context, std::vector<std::string>&& texts, const Json& snapshot,
          LitRows&& lit) {
  k.tag_texts = std::move(texts);
  swap_tag_parts(k.tag_parts, context);
  swap_signals(k.tag_parts, context);
  const Json* recorded = recorded_signals_of(snapshot);
  k.recorded_signals = recorded ? *recorded : Json();
  k.terminal_state = std::move(context.terminal_state);
  k.realm = context.realm;
  k.origin_id = std::move(context.origin_id);
  k.origin_tag = std::move(context.origin_tag);
  k.talent_id = std::move(context.talent_id);
  k.inner_demon = context.inner_demon;
  k.fortune = context.fortune;
  k.max_possession_rank = context.max_possession_rank;
  k.max_skill_rank = context.max_skill_rank;
  k.dao_counters = *context.dao_counters;
  k.profile_counters = *context.profile_counters;
  k.resolve_ledger = *context.resolve_ledger;
  k.incense_ledger = *context.incense_ledger;
  k.chain_flags = std::move(context.chain_flags);
  k.star_faction = std::move(context.past_lives_star_faction);
  k.age = whole_under_key(*context.character, "age");
  k.hard_limit_bonus = whole_under_key(*context.character, "hard_limit_bonus");
  k.ending_flags = ending_flags_of(context);
  k.ending_type = std::move(context.ending_type);
  k.base_ending_type = std::move(context.base_ending_type);
  k.ending_title = std::move(context.ending_title);
  k.lit = std::move(lit);
  k.held = true;
}

// The inputs but the tags and signals that moved since the kept judgement.
std::uint32_t moved_inputs(const KeptJudgement& k, const DaoMarkContext& context) {
  std::uint32_t moved = ALWAYS;
  const auto differ = [&moved](bool different, Input input) {
    if (different) moved |= input;
  };
  differ(k.terminal_state != context.terminal_state, TERMINAL);
  differ(k.realm != context.realm, REALM);
  differ(k.origin_id != context.origin_id || k.origin_tag != context.origin_tag, ORIGIN);
  differ(k.talent_id != context.talent_id, TALENT);
  differ(k.inner_demon != context.inner_demon, INNER_DEMON);
  differ(k.fortune != context.fortune, FORTUNE);
  differ(k.max_possession_rank != context.max_possession_rank || k.max_skill_rank != context.max_skill_rank, RANKS);
  differ(k.dao_counters != *context.dao_counters, DAO_COUNTERS);
  differ(k.profile_counters != *context.profile_counters, PROFILE_COUNTERS);
  differ(k.resolve_ledger != *context.resolve_ledger, RESOLVE);
  differ(k.incense_ledger != *context.incense_ledger, INCENSE);
  differ(k.chain_flags != context.chain_flags, CHAIN_FLAGS);
  differ(k.star_faction != context.past_lives_star_faction, STAR_FACTION);
  differ(k.age != whole_under_key(*context.character, "age"), AGE);
  differ(k.hard_limit_bonus != whole_under_key(*context.character, "hard_limit_bonus"), HARD_LIMIT);
  differ(k.ending_type != context.ending_type || k.base_ending_type != context.base_ending_type ||
             k.ending_title != context.ending_title || k.ending_flags != ending_flags_of(context),
         ENDING);
  return moved;
}

// The rows that read an input of `moved`, in catalogue order.
std::vector<std::uint16_t> rows_reading(std::uint32_t moved) {
  const auto& by_input = rows_by_input();
  std::vector<std::uint16_t> out;
  for (std::size_t b = 0; b < 32; ++b)
    if (moved & (1u << b)) out.insert(out.end(), by_input[b].begin(), by_input[b].end());
  std::sort(out.begin(), out.end());
  out.erase(std::unique(out.begin(), out.end()), out.end());
  return out;
}

}  // namespace
}  // namespace kept_judgement

Json evaluate_kept(const Json& character, const Json& ending) {
  using namespace kept_judgement;
  if (!again_asked) return evaluate(character, ending);
  const Json& snapshot = character.is_object() ? character : json::empty_object();
  // The tags are read into texts of the kept judgement's own, which its tag parts view.
  std::vector<std::string> texts = context_parts::tag_texts(snapshot);
  DaoMarkContext context = context_parts::context_but_tags(snapshot, ending);
  context_parts::read_tag_texts(context, texts);
  context_parts::read_signals(context, snapshot);
  LitRows lit;
  Json out = judge_catalogue_rows(context, false, {}, &lit);
  keep(kept, std::move(context), std::move(texts), snapshot, std::move(lit));
  return out;
}

Json evaluate_again(const Json& character, const Json& ending, std::span<const unsigned char> passed_over) {
  using namespace kept_judgement;
  again_asked = true;
  const Catalogue& catalogue = DaoMarkEvaluator::catalogue();
  KeptJudgement& k = kept;
  if (!k.held) {
    judged_again = catalogue.rows.size();
    return evaluate(character, ending);
  }
  const Json& snapshot = character.is_object() ? character : json::empty_object();
  DaoMarkContext context = context_parts::context_but_tags(snapshot, ending);
  std::uint32_t moved = moved_inputs(k, context);
  // Tags that read as the kept ones lend it their parts (and signals
  // recorded as before, their counts), given back below.
  const bool tags_lent = context_parts::tags_read_as(snapshot, k.tag_texts);
  const Json* recorded = recorded_signals_of(snapshot);
  const bool signals_lent = tags_lent && (recorded ? *recorded == k.recorded_signals : k.recorded_signals.is_null());
  if (tags_lent) {
    swap_tag_parts(context, k.tag_parts);
  } else {
    context_parts::read_tags(context, snapshot);
    moved |= TAGS;
  }
  if (signals_lent) {
    swap_signals(context, k.tag_parts);
  } else {
    context_parts::read_signals(context, snapshot);
    if (context.signals != k.tag_parts.signals) moved |= SIGNALS;
  }
  const std::vector<std::uint16_t> judged = rows_reading(moved);
  judged_again = judged.size();
  Json out = Json::array();
  std::string evidence;
  auto next_judged = judged.begin();
  auto next_lit = k.lit.begin();
  const auto passed = [&passed_over](std::size_t place) {
    return place < passed_over.size() && passed_over[place] != 0;
  };
  // The two lists walked together, in catalogue order.
  while (next_judged != judged.end() || next_lit != k.lit.end()) {
    const bool judge = next_lit == k.lit.end() || (next_judged != judged.end() && *next_judged <= next_lit->first);
    if (judge) {
      const CatalogueRow& row = catalogue.rows[*next_judged];
      if (!passed(*next_judged) && judge_catalogue_row(row, row_opening(row, context), context, evidence))
        out.push_back(earned_mark_of(*row.row, std::move(evidence)));
      if (next_lit != k.lit.end() && next_lit->first == *next_judged) ++next_lit;
      ++next_judged;
    } else {
      if (!passed(next_lit->first)) out.push_back(earned_mark_of(*catalogue.rows[next_lit->first].row, next_lit->second));
      ++next_lit;
    }
  }
  if (tags_lent) swap_tag_parts(context, k.tag_parts);
  if (signals_lent) swap_signals(context, k.tag_parts);
  return out;
}

void forget_kept_judgement() {
  using namespace kept_judgement;
  kept = KeptJudgement{};
  again_asked = false;
  judged_again = 0;
}

std::size_t rows_judged_again() { return kept_judgement::judged_again; }

}  // namespace xianlu::DaoMarkEvaluator
