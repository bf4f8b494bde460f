// The scheduler's theme-tree sources: the due pass early in the table, the
// regular pass late in it, and the demon path's own trees.

#include "event/demon/demon_lines.h"
#include "event/event_state.h"
#include "event/scheduler/event_scheduler.h"
#include "event/tree/theme_tree_runtime.h"
#include "event/tree/tree_sources.h"
#include "numeric/numeric_model.h"
#include "state/game_state.h"

namespace xianlu {

void TreeSources::_wire_theme_trees() {
  // The trees read this scheduler's life, which need not be the current one.
  GameState* game = &_s._game;
  _s.demon_lines().demon_tree_phase_source = [game](const EventState& state) {
    TreeGameScope scope(*game);
    return ThemeTreeRuntime::peek_demon_tree_phase(state.tree_states);
  };
  _s.demon_lines().demon_finale_gate_open = [game](const Json& tree_states) {
    TreeGameScope scope(*game);
    return ThemeTreeRuntime::demon_finale_gate_open(tree_states);
  };
}

Json TreeSources::_present_tree_card(Json card, std::string_view mode, EventState& state) {
  state.played_ids.add(json::get_string(card, "id"));
  _s.current_kind = "theme_tree";
  // A card without options can only be shown silent, and the settlement
  // reads the card's own mode: it must say so too, or no answer would settle it.
  const bool silent = mode == "silent" || json::array_ref(card, "choices").empty();
  if (silent) card["mode"] = "silent";
  Json answer = _s._build_presentation(std::move(card), silent ? "silent" : "choice", true, state);
  answer["event"]["_v19_kind"] = "theme_tree";
  return answer;
}

Json TreeSources::_present_tree_card(const TreePick& pick, std::string_view mode, EventState& state) {
  // As above, over the stage card itself: what it would write on its copy is on the kept record.
  const Json& card = *pick.card;
  state.played_ids.add(json::get_string(card, "id"));
  _s.current_kind = "theme_tree";
  const bool silent = mode == "silent" || json::array_ref(card, "choices").empty();
  KeptTreeCard& shown = pick.def->kept.shown(card, pick.def->id, silent);
  Json answer = _s._build_presentation(shown.record, shown.note, silent ? "silent" : "choice", true, state);
  answer["event"]["_v19_kind"] = "theme_tree";
  return answer;
}

bool TreeSources::follow_up_due_now(const ChainSlot& slot) const {
  return slot.armed() && slot.event_id() == slot.due_for() && !_s._chain_slot_waiting(slot);
}

Json TreeSources::_inj_tree_due(EventState& state, EventPool&) {
  // Most cards no tree is in a stage that can come due: answered before the life is read.
  if (!ThemeTreeRuntime::may_be_due(state.tree_states)) return EventScheduler::no_card();
  // The demon path keeps its tree to its own pace: hurried, it leaves the
  // path's remaining years to its few filler cards.
  if (_s._game.has_tag(RETIREE_TAG) || _s._game.is_demon_path_active()) return EventScheduler::no_card();
  TreeGameScope scope(_s._game);
  const bool window = _s._game.get_realm_index() == 5 && json::get_bool(state.st_state, "tribulation_pending") &&
                      !state.chain(5).armed() &&
                      json::get_text(state.st_state, "tribulation_method").empty();
  // A tree left lying goes on here, unless a chained follow-up is due now. A
  // matter the realm is about to open comes with follow-ups of its own: a
  // tree that could not wait through two more cards goes on before it. Not
  // in the qi realm, whose slot carries the sect's offer and entry that the
  // life's later cards lean on.
  bool chain_waiting = EventScheduler::is_chain_active(state);
  bool matter_opening = false;
  for (int realm = 1; realm <= 5 && !chain_waiting; ++realm) {
    const ChainSlot& slot = state.chain(realm);
    if (!slot.armed() || _s._chain_slot_waiting(slot)) continue;
    if (follow_up_due_now(slot)) chain_waiting = true;
    else if (realm == _s._game.get_realm_index() && realm >= 2) matter_opening = true;
  }
  const std::int64_t overdue_beats = chain_waiting ? 0 : matter_opening ? 2 : 1;
  const TreePick pick = ThemeTreeRuntime::next_pick(state.tree_states, json::get_text(state.qi_state, "sect_tier"),
                                                    false, json::get_bool(state.qi_state, "sect_joined"), true, window,
                                                    overdue_beats);
  if (!pick) {
    // A tree broken off is closed on the next card no follow-up claims, not
    // whenever the realm's own matters leave a card free.
    if (chain_waiting) return EventScheduler::no_card();
    return _present_closure(ThemeTreeRuntime::take_closure_event(state.tree_states), state);
  }
  const bool silent = json::get_text(*pick.card, "mode") == "silent";
  return _present_tree_card(pick, silent ? "silent" : "choice", state);
}

Json TreeSources::_present_closure(Json card, EventState& state) {
  if (card.empty()) return EventScheduler::no_card();
  const bool silent = json::get_text(card, "mode", "silent") == "silent";
  return _present_tree_card(std::move(card), silent ? "silent" : "choice", state);
}

Json TreeSources::_inj_theme_tree(EventState& state, EventPool&) { return _maybe_present_theme_tree(state); }

Json TreeSources::_maybe_present_theme_tree(EventState& state) {
  if (_s._game.has_tag(RETIREE_TAG) || _s._game.is_demon_path_active()) return EventScheduler::no_card();
  TreeGameScope scope(_s._game);
  const TreePick pick = ThemeTreeRuntime::next_pick(state.tree_states, json::get_text(state.qi_state, "sect_tier"),
                                                    false, json::get_bool(state.qi_state, "sect_joined"));
  if (!pick) return _present_closure(ThemeTreeRuntime::take_closure_event(state.tree_states), state);
  const Json& card = *pick.card;
  bool silent = false;
  if (json::get_text(card, "tree_stage") == "finale") {
    silent = json::get_text(card, "finale_mode") != "choice";
  }
  if (json::get_text(card, "mode") == "silent") silent = true;
  return _present_tree_card(pick, silent ? "silent" : "choice", state);
}

void TreeSources::_advance_theme_tree_counter(EventState& state) {
  ThemeTreeRuntime::advance_counters(state.tree_states);
}

bool TreeSources::_demon_tree_lets_card_through(EventState& state, Json& finale) {
  TreeGameScope scope(_s._game);
  const std::string phase = _s.demon_lines()._demon_tree_phase(state);
  if (phase == "declined" || phase == "cooled" || phase == "failed") return true;
  if (phase == "idle" || phase == "support" || phase == "trial")
    return ThemeTreeRuntime::demon_tree_budget_exhausted(state.tree_states);
  if (phase == "finale_due") {
    // The years nearly spent: the tree's own finale closes the arc instead.
    const std::int64_t left =
        std::min(_s._game.get_stat("lifespan"), _s._game.get_effective_hard_age_limit() - _s._game.get_age());
    if (left <= NumericModel::get_year_interval(_s._game.get_realm_index()).second) {
      Json card = ThemeTreeRuntime::next_event(state.tree_states, "", true);
      if (!card.empty()) {
        const bool silent = json::get_text(card, "mode") == "silent";
        finale = _present_tree_card(std::move(card), silent ? "silent" : "choice", state);
      }
    }
  }
  return false;
}

Json TreeSources::_inj_demon_tree(EventState& state) {
  if (!_s._game.is_demon_path_active()) return Json::object();
  TreeGameScope scope(_s._game);
  Json card = ThemeTreeRuntime::next_event(state.tree_states, "", true);
  if (card.empty()) card = ThemeTreeRuntime::take_closure_event(state.tree_states);
  if (card.empty()) return Json::object();
  _s.demon_lines()._append_demon_tribulation_review(card);
  const bool silent = json::get_text(card, "mode") == "silent";
  return _present_tree_card(std::move(card), silent ? "silent" : "choice", state);
}

}  // namespace xianlu
