// Theme trees: which tree card comes next, the closures of broken-off arcs
// and what the demon path asks of its own trees.

#include <algorithm>
#include <cmath>

#include "core/log.h"
#include "core/lookup.h"
#include "core/random.h"
#include "data/fortune_table.h"
#include "event/breakthrough/kept_realm_numbers.h"
#include "event/cross_run_filter.h"
#include "event/event_pool.h"
#include "event/tree/theme_tree_runtime.h"
#include "state/game_state.h"
#include "numeric/numeric_contract.h"
#include "numeric/numeric_model.h"

namespace xianlu {

namespace {

// Outside a life a default state answers, so the readers below need no null check. It is const:
// next_pick asks GameState::current() itself for the one change it makes to the life.
const GameState& tree_game() {
  static const GameState idle_state;
  const GameState* gs = GameState::current();
  return gs ? *gs : idle_state;
}

// The realm's id, built again only when the realm or the contract changes:
// every draw compares it with each tree's realm.
std::string_view tree_realm_id(std::int64_t realm_index) {
  struct Cached {
    std::uint64_t generation = 0;
    std::int64_t realm = -1;
    std::string id;
  };
  // One entry per thread. The returned view points into it and holds until a call on the same
  // thread asks for another realm or finds a new contract generation.
  static thread_local Cached cached;
  const std::uint64_t gen = NumericModel::contract_generation();
  if (cached.generation != gen || cached.realm != realm_index) {
    cached.id = NumericModel::get_realm_id(realm_index);
    cached.realm = realm_index;
    cached.generation = gen;
  }
  return cached.id;
}

// An empty list gives false here and true in tree_holds_all, so a card without "forbid_tags" or
// "requires_tags" is not held back. Entries that are not strings are passed over.
bool tree_holds_any(const Json& obj, std::string_view key) {
  const GameState& gs = tree_game();
  for (const Json& tag : json::array_ref(obj, key))
    if (tag.is_string() && gs.has_tag(tag.get_ref<const std::string&>())) return true;
  return false;
}

bool tree_holds_all(const Json& obj, std::string_view key) {
  const GameState& gs = tree_game();
  for (const Json& tag : json::array_ref(obj, key))
    if (tag.is_string() && !gs.has_tag(tag.get_ref<const std::string&>())) return false;
  return true;
}

bool tree_origin_fits(const Json& obj) {
  const std::string_view origin = json::get_text(obj, "origin");
  return origin.empty() || origin == tree_game().get_origin_id();
}

bool tree_used(const Json& state, const Json& card) {
  const std::string_view id = json::get_text(card, "id");
  for (const Json& v : json::array_ref(state, "used"))
    if (v.is_string() && v.get_ref<const std::string&>() == id) return true;
  return false;
}

// The draw filters: all of "requires_tags" and one of a non-empty "any_tags".
bool tree_tags_fit(const Json& card) {
  if (tree_holds_any(card, "forbid_tags") || !tree_holds_all(card, "requires_tags")) return false;
  return json::array_ref(card, "any_tags").empty() || tree_holds_any(card, "any_tags");
}

// Whether the card asks for tags at all; pick_stage_card prefers such cards once their tags fit.
bool tree_gated(const Json& card) {
  return !json::array_ref(card, "requires_tags").empty() || !json::array_ref(card, "any_tags").empty();
}

// When the cross-run filter leaves nothing, the whole pool is used again. A non-empty pool
// therefore yields a card, and the modulo never divides by zero.
const Json* tree_uniform_pick(const CrossRunFilter::Candidates& pool) {
  if (pool.empty()) return nullptr;
  const CrossRunFilter::Candidates thinned = CrossRunFilter::apply(tree_game(), pool);
  const CrossRunFilter::Candidates& from = thinned.empty() ? pool : thinned;
  return from[global_rng().next_u32() % from.size()];
}

// A stage card as shown: the tree's id goes on a copy of it.
Json tree_card_copy(const Json* card, std::string_view tree_id) {
  if (!card) return Json::object();
  Json out = *card;
  out["_tree_id"] = std::string(tree_id);
  return out;
}

double tree_fortune_multiplier() {
  const GameState& gs = tree_game();
  const std::string grade = FortuneTable::get_fortune_grade(gs.get_stat("fortune"), gs.get_realm_index()).id;
  static constexpr std::array<std::pair<std::string_view, double>, 5> table = {
      {{"thin", 0.7}, {"present", 1.0}, {"deep", 1.25}, {"fated", 1.5}, {"heaven", 1.8}}};
  return pair_value(table, grade, 1.0);
}

// Whether some tree's record stands in a phase that `wanted` accepts: most
// cards find none, and the walk over every tree is then not needed.
template <typename Wanted>
bool any_record(const Json& tree_states, Wanted wanted) {
  const Json::object_t* records = tree_states.get_ptr<const Json::object_t*>();
  if (!records) return false;
  for (const auto& [id, rec] : *records)
    if (rec.is_object() && wanted(json::get_text(rec, "phase", "idle"), rec)) return true;
  return false;
}

// Counts over the definitions of every realm and of both paths, so ordinary and demon trees share
// the max_active_trees limit.
std::int64_t tree_active_count(const Json& tree_states) {
  std::int64_t n = 0;
  for (const ThemeTreeDef& def : ThemeTreeRuntime::definitions()) {
    const std::string_view id = def.id;
    if (!id.empty() && listed(ThemeTreeRuntime::ACTIVE_PHASES, ThemeTreeRuntime::peek_phase(tree_states, id))) ++n;
  }
  return n;
}

}  // namespace

// A last realm without a threshold of its own takes the terminal cap. The result can still be 0 or
// less elsewhere: start_test then refuses, next_pick drops its cultivation demand, and
// demon_finale_gate_open stays shut.
std::int64_t ThemeTreeRuntime::realm_cultivation_cap() {
  const GameState& gs = tree_game();
  const int realm = gs.get_realm_index();
  std::int64_t cap = transition_threshold(realm, gs.is_dao_initiated());
  if (cap <= 0 && realm >= NumericModel::get_realm_count() - 1) cap = NumericModel::get_st_terminal_cap();
  return cap;
}

// Ten entries per 1.0 of weight, halves rounded away from zero: 0.1 gives 1, 1.25 gives 13, and
// from 5.0 on it stays at 50.
std::int64_t ThemeTreeRuntime::weighted_entries(double weight) {
  return std::clamp<std::int64_t>(round_half_away(std::max(0.1, weight) * 10.0), 1, 50);
}

// The has_ and require_ flags of the definition spare a lookup in the config. The random draw
// stands last, so a tree that fails a fixed condition uses up no random number.
bool ThemeTreeRuntime::start_test(const ThemeTreeDef& def, bool sect_joined, std::string_view realm_id,
                                  double default_start_ratio) {
  // The realm first: most trees belong to another one.
  if (realm_id != def.realm) return false;
  const Json& config = def.config;
  const GameState& gs = tree_game();
  if (def.require_sect && !sect_joined) return false;
  if (def.require_no_sect && sect_joined) return false;
  if (!def.origin.empty() && def.origin != gs.get_origin_id()) return false;
  const std::int64_t threshold = realm_cultivation_cap();
  if (threshold <= 0) return false;
  if (def.forbid_tags && tree_holds_any(config, "forbid_tags")) return false;
  if (def.any_tags && !tree_holds_any(config, "any_tags")) return false;
  const double ratio =
      def.has_start_ratio ? json::get_real(config, "start_ratio", default_start_ratio) : default_start_ratio;
  // The bar is truncated: a threshold of 1001 at ratio 0.5 asks for 500.
  if (gs.get_stat("cultivation") < trunc_to_int(static_cast<double>(threshold) * ratio)) return false;
  const double chance = def.has_start_chance ? json::get_real(config, "start_chance", 1.0) : 1.0;
  return chance >= 1.0 || global_rng().real() < chance;
}

// Continuous means an explicit numeric "interval_min" of 0 in the stage's override. A missing
// override, or one that is not a number, gives false.
bool ThemeTreeRuntime::stage_continuous(const Json& config, std::string_view stage) {
  const Json* over = json::at_path(config, {"stage_overrides", stage});
  const Json* lo = over && over->is_object() ? json::find(*over, "interval_min") : nullptr;
  return lo && json::is_number(*lo) && json::to_real(*lo) == 0.0;
}

// Looks ahead by the realm's longest year interval per beat: with 4 years gone since the last
// step, 2 beats and an upper interval of 3, 4 + 2 * 3 = 10 is held against STEP_GAP_YEARS. A
// record without "step_age" is never overdue.
bool ThemeTreeRuntime::step_overdue(const Json& state, std::int64_t beats) {
  const Json* at = json::find(state, "step_age");
  if (!at || !json::is_number(*at)) return false;
  const GameState& gs = tree_game();
  const std::int64_t hi = NumericModel::get_year_interval(gs.get_realm_index()).second;
  return gs.get_age() - json::to_int(*at, 0) + beats * hi >= STEP_GAP_YEARS;
}

// Starts the gap that step_overdue measures; next_pick calls it for each card it returns.
void ThemeTreeRuntime::note_step(Json& state) { state["step_age"] = tree_game().get_age(); }

// Whether the cards still to come fit into the window. An open choice finale costs two cards,
// otherwise one. With 3 trial draws, 2 of them done and a choice open, 1 + 2 = 3 cards remain, so
// a window of 3 rushes and one of 2 does not. A window of 0 turns this off.
bool ThemeTreeRuntime::tail_rush_active(const Json& config, const Json& state, std::string_view phase) {
  const std::int64_t window = json::get_int_rounded(config, "tail_rush_beats");
  if (window <= 0) return false;
  const bool two_steps = json::get_text(config, "finale_mode") == "choice" && !json::get_bool(state, "choice_done");
  const std::int64_t steps = two_steps ? 2 : 1;
  if (phase == "finale_due") return steps <= window;
  if (phase == "trial") {
    const std::int64_t left =
        std::max<std::int64_t>(0, json::get_int_rounded(config, "trial_draws", 3) - json::get_int_rounded(state, "draws"));
    return left + steps <= window;
  }
  return false;
}

// The lifespan stat is compared as years still left, while the hard limit is an age and needs the
// current age taken off. The nearer end counts.
std::int64_t ThemeTreeRuntime::remaining_years() {
  const GameState& gs = tree_game();
  return std::min(gs.get_stat("lifespan"), gs.get_effective_hard_age_limit() - gs.get_age());
}

// An estimate of cards to the end, compared with years by the demon path. With 3 support and 3
// trial draws, a tree in support with one draw done has 2 + 3 + 2 = 7 left, and one not yet begun
// has 9. "draws" is taken off the current stage only.
std::int64_t ThemeTreeRuntime::remaining_beats(const Json& config, const Json& state, std::string_view phase) {
  const std::int64_t support = json::get_int_rounded(config, "support_draws", 3);
  const std::int64_t trial = json::get_int_rounded(config, "trial_draws", 3);
  const std::int64_t draws = json::get_int_rounded(state, "draws");
  if (phase == "trial") return std::max<std::int64_t>(0, trial - draws) + 2;
  if (phase == "support") return std::max<std::int64_t>(0, support - draws) + trial + 2;
  return support + trial + 3;
}

// The pointer returned leads into def.stages, so it lives as long as the definition. Null means
// the stage has no card left that fits, and next_pick moves the phase on for it.
const Json* ThemeTreeRuntime::pick_stage_card(const ThemeTreeDef& def, std::string_view stage, const Json& state,
                                              std::string_view sect_tier, bool sect_joined) {
  CrossRunFilter::Candidates all, gated;
  for (const Json& card : json::array_ref(def.stages, stage)) {
    if (tree_used(state, card) || !tree_tags_fit(card) || !tree_origin_fits(card)) continue;
    if (!EventPool::matches_min_sect_tier(card, sect_tier) || !EventPool::matches_max_sect_tier(card, sect_tier))
      continue;
    if (json::get_bool(card, "sect_only") && !sect_joined) continue;
    all.push_back(&card);
    if (tree_gated(card)) gated.push_back(&card);
  }
  // One fitting card that asks for tags pushes out all that ask for none, so what the life holds
  // shapes the story before chance does.
  const CrossRunFilter::Candidates& pool = gated.empty() ? all : gated;
  if (pool.empty()) return nullptr;
  // An ordered trial takes the first unused card in list order, past both chance and the cross-run
  // filter.
  if (stage == "trial" && json::get_bool(def.config, "ordered_trial")) return pool.front();
  return tree_uniform_pick(pool);
}

// A card qualifies only with a non-empty "choices" array. Null is a normal answer: next_pick then
// tries an outcome finale in the same call.
const Json* ThemeTreeRuntime::pick_choice_finale(const ThemeTreeDef& def, const Json& state) {
  CrossRunFilter::Candidates pool;
  for (const Json& card : json::array_ref(def.stages, "finale"))
    if (json::get_text(card, "finale_mode") == "choice" && !tree_used(state, card) &&
        json::non_empty_array(card, "choices"))
      pool.push_back(&card);
  return tree_uniform_pick(pool);
}

const Json* ThemeTreeRuntime::pick_outcome_finale(const ThemeTreeDef& def, const Json& state) {
  const std::string group = json::get_string(state, "finale_group");
  CrossRunFilter::Candidates pool;
  for (const Json& card : json::array_ref(def.stages, "finale")) {
    if (tree_used(state, card) || !tree_tags_fit(card) || !tree_origin_fits(card)) continue;
    const std::string own = json::get_string(card, "finale_group");
    // The group separates only when both sides name one; a card without a group fits any record,
    // and a record without one takes any card.
    if (!group.empty() && !own.empty() && own != group) continue;
    pool.push_back(&card);
  }
  if (pool.empty()) return nullptr;
  const std::string policy = json::get_string(def.config, "finale_policy");
  // Any policy other than these two draws evenly.
  if (policy != "weighted" && policy != "fortune") return tree_uniform_pick(pool);
  CrossRunFilter::Candidates thinned = CrossRunFilter::apply(tree_game(), pool);
  if (thinned.empty()) thinned = pool;
  const double fortune = policy == "fortune" ? tree_fortune_multiplier() : 1.0;
  CrossRunFilter::Candidates entries;
  for (const Json* card : thinned) {
    double weight = std::max(0.1, json::get_real(*card, "finale_weight", 1.0));
    const std::int64_t lean = json::get_int_rounded(*card, "fortune_lean");
    // The sign of the lean decides, not its size. At grade "deep" (1.25) and weight 1.0, a
    // positive lean gives 1.25 and 13 entries, a negative one 0.8 and 8 entries. Under "weighted"
    // the factor is 1.0 and changes nothing.
    if (lean > 0) weight *= fortune;
    if (lean < 0) weight /= fortune;
    // Each card is repeated by its weight, at least once, so the list cannot be empty when the
    // index is drawn below.
    entries.insert(entries.end(), static_cast<std::size_t>(weighted_entries(weight)), card);
  }
  return entries[global_rng().next_u32() % entries.size()];
}

// A cheap first question for the due pass. It may say yes where next_pick then finds nothing, but
// a no ends the pass, so a new reason to be due in next_pick must be let through here as well.
bool ThemeTreeRuntime::may_be_due(const Json& tree_states) {
  // A tree in support goes on in the due pass only when its support stage is continuous.
  const auto records = tree_states.get_ptr<const Json::object_t*>();
  if (!records) return false;
  for (const auto& [id, rec] : *records) {
    if (!rec.is_object()) continue;
    const std::string_view phase = json::get_text(rec, "phase", "idle");
    if (phase == "trial" || phase == "finale_due") return true;
    // A broken-off tree's closure is shown in the due pass too.
    if (phase == "cooled" && !json::get_bool(rec, "closure_done") && closure_enabled()) return true;
    if (phase != "support") continue;
    // A support record with a step age may be overdue. That needs the realm's interval to tell, so
    // it is left to next_pick.
    if (json::has(rec, "step_age")) return true;
    for (const ThemeTreeDef& def : definitions())
      if (def.id == id && stage_continuous(def.config, "support")) return true;
  }
  return false;
}

// Builds each shown form of a card once, one plain and one silent. The key is the card's address,
// so the card must stay where it is, and the tree id of the first call remains in the kept record.
// The unique_ptr keeps the record itself in place.
KeptTreeCard& KeptTreeCards::shown(const Json& card, std::string_view tree_id, bool silent) const {
  std::unique_ptr<KeptTreeCard>& kept = _cards[&card][silent ? 1 : 0];
  if (!kept) {
    kept = std::make_unique<KeptTreeCard>();
    kept->record = tree_card_copy(&card, tree_id);
    if (silent) kept->record["mode"] = "silent";
  }
  return *kept;
}

// An empty pick becomes a null value rather than an object.
Json ThemeTreeRuntime::card_of(const TreePick& pick) {
  return pick ? tree_card_copy(pick.card, pick.def->id) : Json();
}

Json ThemeTreeRuntime::next_event(Json& tree_states, std::string_view sect_tier, bool demon_only, bool sect_joined,
                                  bool due_only, bool tribulation_window, std::int64_t overdue_beats) {
  return card_of(next_pick(tree_states, sect_tier, demon_only, sect_joined, due_only, tribulation_window, overdue_beats));
}

// Walks the trees in visiting order and returns the first card that is due. On the way it can
// change records even when it returns nothing: trees cool, complete or move to finale_due. For a
// returned card only the step's age is noted; "used", "draws" and "counter" are read but not
// advanced here. With `due_only` set, idle trees never start.
TreePick ThemeTreeRuntime::next_pick(Json& tree_states, std::string_view sect_tier, bool demon_only, bool sect_joined,
                                     bool due_only, bool tribulation_window, std::int64_t overdue_beats) {
  // The due pass answers only for a tree in support, trial or finale_due:
  // asked before anything else is read.
  if (due_only && !may_be_due(tree_states)) return {};
  GameState* live = GameState::current();
  const GameState& gs = tree_game();
  const std::string_view realm_id = tree_realm_id(gs.get_realm_index());
  static constexpr std::array<std::string_view, 4> rests = {"idle", "completed", "cooled", "declined"};
  // Most trees are not due: the stored phases are read in place, all in one
  // pass over the life's records, and copied only for a tree that goes on.
  // Once a record is written, the phases are asked of the records afresh.
  // An idle tree of another realm is not visited at all, nor, in the due
  // pass, an idle tree of this one.
  const std::vector<ThemeTreeDef>& defs = definitions();
  // Kept per thread so their storage is reused from draw to draw; trees_to_visit fills them for
  // this call.
  static thread_local std::vector<std::string_view> phases;
  static thread_local std::vector<std::size_t> visit;
  trees_to_visit(tree_states, realm_id, phases, visit, !due_only);
  bool written = false;
  // Writes go through here to raise `written`. The views in `phases` may point at text inside the
  // records, which a write can replace, so later trees must read theirs again.
  auto record_of = [&](std::string_view tree_id) -> Json& {
    written = true;
    return record(tree_states, tree_id);
  };
  // A tree in support, trial or finale_due has its record: read in place
  // until the tree goes on.
  auto held = [&](std::string_view tree_id) -> const Json& { return json::object_ref(tree_states, tree_id); };
  for (const std::size_t i : visit) {
    const ThemeTreeDef& def = defs[i];
    const Json& config = def.config;
    const std::string_view id = def.id;
    if (id.empty() || def.demon_path != demon_only) continue;
    const std::string_view stored_phase = written ? peek_phase_view(tree_states, id) : phases[i];
    // In the due pass a trial or a due finale goes on to its own tests below, while support needs
    // a continuous stage or an overdue step.
    if (due_only && stored_phase != "trial" && stored_phase != "finale_due" &&
        !(stored_phase == "support" &&
          (stage_continuous(config, "support") ||
           (overdue_beats > 0 && step_overdue(json::object_ref(tree_states, id), overdue_beats)))))
      continue;
    // An idle tree of another realm neither starts nor cools: nothing to do.
    if (stored_phase == "idle" && def.realm != realm_id) continue;
    // A view of the stored phase: each branch that writes a record reads it
    // no more, and the support and trial branch finds its record held.
    const std::string_view phase = stored_phase;
    // A strict tree under way does not outlive its realm. It cools, which opens the way to a
    // closure, and the life loses the candidate tag. "failed" is not among the resting phases, so
    // it cools here too.
    if (def.strict_realm && !listed(rests, phase) && def.realm != realm_id) {
      record_of(id)["phase"] = "cooled";
      const std::string candidate = json::get_string(config, "candidate_tag");
      if (live && !candidate.empty() && live->has_tag(candidate)) live->remove_tag(candidate);
      continue;
    }
    // A forbidden tag gained later, or a sect joined against require_no_sect, breaks off a running
    // tree; a failed one keeps its phase.
    if (!listed(rests, phase) && phase != "failed" &&
        ((def.forbid_tags && tree_holds_any(config, "forbid_tags")) || (def.require_no_sect && sect_joined))) {
      record_of(id)["phase"] = "cooled";
      continue;
    }
    if (phase == "idle") {
      // The tuning is read only for a tree that may start; it does not change while the trees are walked.
      if (due_only) continue;
      const Json& params = NumericModel::get_theme_tree_params();
      if (!start_test(def, sect_joined, realm_id, json::get_real(params, "start_ratio", 0.35))) continue;
      // The count is asked after start_test because it walks all definitions. A start chance
      // already won is then lost when the limit is full, and the next call rolls anew.
      if (tree_active_count(tree_states) >= json::get_int_rounded(params, "max_active_trees", 2)) continue;
      Json& state = record_of(id);
      const Json* card = pick_stage_card(def, "offer", state, sect_tier, sect_joined);
      if (!card) {
        logf("ThemeTreeRuntime: %s 缺 offer 事件", id);
        // Without an offer the tree is closed as completed, so it is not tested again at every
        // draw.
        state["phase"] = "completed";
        continue;
      }
      note_step(state);
      return {&def, card};
    }
    if (phase == "support" || phase == "trial") {
      const Json& held_state = held(id);
      // Four ways to be due: the counter has reached its threshold; a trial in the due pass is in
      // its tail rush; the step is overdue, looking 1 beat ahead in the ordinary pass and
      // `overdue_beats` in the due pass; or a demon life has too few years for the beats that
      // remain.
      const bool due = json::get_int_rounded(held_state, "counter") >= json::get_int_rounded(held_state, "threshold") ||
                       (due_only && phase == "trial" && tail_rush_active(config, held_state, phase)) ||
                       ((!due_only || overdue_beats > 0) && step_overdue(held_state, due_only ? overdue_beats : 1)) ||
                       (demon_only && remaining_years() < remaining_beats(config, held_state, phase) *
                                                              DEMON_BUDGET_YEARS_PER_BEAT);
      if (!due) continue;
      Json& state = record_of(id);
      const Json* card = pick_stage_card(def, phase, state, sect_tier, sect_joined);
      if (!card) {
        logf("ThemeTreeRuntime: %s 阶段 %s 事件池耗尽", id, phase);
        // Support that runs dry breaks the tree off, while a dry trial still earns its finale.
        // That finale comes with a later call, as this one goes on to the next tree.
        state["phase"] = phase == "support" ? "cooled" : "finale_due";
        continue;
      }
      note_step(state);
      return {&def, card};
    }
    if (phase == "finale_due") {
      const Json& state = held(id);
      // The due pass leaves a finale to the ordinary pass unless something presses: a tail rush, a
      // continuous stage, the tribulation window, a strict realm or an overdue step.
      if (due_only && !tail_rush_active(config, state, phase) && !stage_continuous(config, "trial") &&
          !stage_continuous(config, "support") && !tribulation_window && !json::get_bool(config, "strict_realm") &&
          !(overdue_beats > 0 && step_overdue(state, overdue_beats)))
        continue;
      if (json::get_bool(config, "finale_requires_cultivation_cap")) {
        const std::int64_t cap = realm_cultivation_cap();
        // A cap of 0 or less sets no demand, otherwise the finale could never come in such a
        // realm.
        if (cap > 0 && gs.get_stat("cultivation") < cap) continue;
      }
      // The choice goes before the outcome. Until "choice_done" is set the choice cards are asked
      // first, and with none left the outcome follows at once.
      if (!json::get_bool(state, "choice_done")) {
        if (const Json* choice = pick_choice_finale(def, state)) {
          note_step(record_of(id));
          return {&def, choice};
        }
      }
      const Json* card = pick_outcome_finale(def, state);
      if (!card) {
        logf("ThemeTreeRuntime: %s 缺 finale 事件", id);
        // Completed, not cooled: take_closure_event looks only at cooled trees, so no closure
        // follows.
        record_of(id)["phase"] = "completed";
        continue;
      }
      note_step(record_of(id));
      return {&def, card};
    }
  }
  return {};
}

// Cards that name an accepted offer in "closure_for" go before neutral ones, which name none. A
// card that names only other offers is left out altogether. An empty object means there is nothing
// to tell.
Json ThemeTreeRuntime::closure_card(const ThemeTreeDef& def, const Json& state) {
  const Json& cards = json::array_ref(def.stages, "cooled");
  if (cards.empty()) return Json::object();
  const bool midway = json::get_int_rounded(state, "accepted") > 0;
  const Json& offers = json::array_ref(state, "accepted_offer_ids");
  std::vector<const Json*> targeted, neutral;
  for (const Json& card : cards) {
    const Json& targets = json::array_ref(card, "closure_for");
    if (targets.empty()) {
      neutral.push_back(&card);
      continue;
    }
    for (const Json& t : targets)
      if (listed(offers, t)) {
        targeted.push_back(&card);
        break;
      }
  }
  const std::string& id = def.id;
  if (!targeted.empty()) {
    const Json* same = nullptr;
    const Json* open = nullptr;
    // The first card whose "closure_midway" agrees with the record wins, then the first without
    // that flag, then the first targeted one even if its flag disagrees.
    for (const Json* card : targeted) {
      const Json* flag = json::find(*card, "closure_midway");
      if (!flag && !open) open = card;
      if (flag && json::to_bool(*flag) == midway && !same) same = card;
    }
    return tree_card_copy(same ? same : (open ? open : targeted.front()), id);
  }
  if (neutral.empty()) return Json::object();
  // The order of the neutral cards matters: the first is for a tree with no accepted card, the
  // second for one broken off midway. A single neutral card serves both.
  return tree_card_copy(midway && neutral.size() >= 2 ? neutral[1] : neutral[0], id);
}

Json ThemeTreeRuntime::take_closure_event(Json& tree_states) {
  if (!closure_enabled()) return Json();
  // One look over the records spares the walk over the definitions when no closure is pending.
  if (!any_record(tree_states, [](std::string_view phase, const Json& rec) {
        return phase == "cooled" && !json::get_bool(rec, "closure_done");
      }))
    return Json();
  const bool demon = tree_game().is_demon_path_active();
  for (const ThemeTreeDef& def : definitions()) {
    const std::string_view id = def.id;
    const Json* rec = json::find(tree_states, id);
    if (id.empty() || !rec || !rec->is_object() || json::get_text(*rec, "phase") != "cooled" ||
        json::get_bool(*rec, "closure_done"))
      continue;
    // A life on the demon path hears only the closures of demon trees. The others are skipped
    // without a mark, so they remain pending.
    if (demon && !def.demon_path) continue;
    if (!def.origin.empty() && def.origin != tree_game().get_origin_id()) continue;
    Json card = closure_card(def, *rec);
    if (card.empty()) continue;
    // Marked so that each closure is told once. The card is already a copy and `rec` is not used
    // again, so writing the record cannot disturb either.
    record(tree_states, id)["closure_done"] = true;
    return card;
  }
  return Json();
}

// Works on a copy because take_closure_event marks the record it answers for. The closure is
// chosen without chance, so a real take on the same state gives the same card.
bool ThemeTreeRuntime::peek_closure(const Json& tree_states) {
  Json copy = tree_states;
  return !take_closure_event(copy).empty();
}

// The first demon tree of the current realm, or null when the realm has none; its callers handle
// the null each in their own way.
const ThemeTreeDef* ThemeTreeRuntime::current_demon_tree() {
  const std::string realm_id = NumericModel::get_realm_id(tree_game().get_realm_index());
  for (const ThemeTreeDef& def : definitions())
    if (def.demon_path && def.realm == realm_id) return &def;
  return nullptr;
}

std::string ThemeTreeRuntime::peek_demon_tree_phase(const Json& tree_states) {
  const ThemeTreeDef* def = current_demon_tree();
  return def ? peek_phase(tree_states, def->id) : "none";
}

// A realm without a demon tree counts as exhausted. A tree at its finale or at rest does not,
// since it needs no more years for draws. The years per beat here are a separate constant from the
// one that makes a tree due in next_pick.
bool ThemeTreeRuntime::demon_tree_budget_exhausted(const Json& tree_states) {
  const ThemeTreeDef* def = current_demon_tree();
  if (!def) return true;
  const std::string& id = def->id;
  const std::string phase = peek_phase(tree_states, id);
  if (phase != "idle" && phase != "support" && phase != "trial") return false;
  return remaining_years() < remaining_beats(def->config, json::object_ref(tree_states, id), phase) *
                                 DEMON_BUDGET_FLOOR_YEARS_PER_BEAT;
}

// Looks at the demon trees of all realms, not just the current one.
bool ThemeTreeRuntime::demon_tree_finale_due(const Json& tree_states) {
  for (const ThemeTreeDef& def : definitions()) {
    const std::string& id = def.id;
    if (def.demon_path && !id.empty() && peek_phase(tree_states, id) == "finale_due")
      return true;
  }
  return false;
}

// Here a realm without a cap keeps the gate shut, unlike the finale test in next_pick, which then
// asks for nothing.
bool ThemeTreeRuntime::demon_finale_gate_open(const Json& tree_states) {
  if (!demon_tree_finale_due(tree_states)) return false;
  const std::int64_t cap = realm_cultivation_cap();
  return cap > 0 && tree_game().get_stat("cultivation") >= cap;
}

}  // namespace xianlu
