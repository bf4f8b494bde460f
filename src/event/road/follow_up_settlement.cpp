// EventSettlement: the answers of the cards after a breakthrough. A recovery
// card pays the group it was owed for and remembers its kind, so the next
// one of the group is the other kind; a ripple card is shown once a life and
// its option may queue branch cards, whether its gate passed or not.

#include "core/text_variant.h"
#include "event/event_state.h"
#include "event/scheduler/event_scheduler.h"
#include "event/settlement/event_settlement.h"
#include "state/game_state.h"

namespace xianlu {

namespace {

// A card without `mode`, or "silent", settles without options.
bool follow_up_is_silent(const Json& card) { return json::get_text(card, "mode", "silent") == "silent"; }

// Null for an index outside the list: with two options 0 and 1 are taken, -1 and 2 give null. The
// pointer leads into the card, so it's good only as long as the card is.
const Json* follow_up_option_at(const Json& card, std::int64_t index) {
  const Json& options = json::array_ref(card, "choices");
  if (index < 0 || index >= static_cast<std::int64_t>(options.size())) return nullptr;
  return &options[static_cast<std::size_t>(index)];
}

}  // namespace

// With no option to ask, an empty object and index 0 take its place. The years come from the
// scheduler's pending roll as well, where the option path passes 0.
Json EventSettlement::_apply_follow_up_silent(const Json& card, EventScheduler& scheduler, std::int64_t& years) {
  years = _resolve_advance_years(card, json::empty_object(), 0, scheduler, scheduler.pending_rolled_years);
  return _game.apply_v19_effects(json::array_ref(card, "effects"), _combat_scale_for_event(card, scheduler));
}

// The gate is settled first, because it decides which effects apply, whether losses are softened
// and which text is told. A failed gate is still a full answer: its effects are applied, its years
// are set and `success` is false.
Json EventSettlement::_apply_follow_up_option(const Json& card, const Json& option, std::int64_t choice_index,
                                              EventScheduler& scheduler, std::int64_t& years,
                                              std::string& result_text) {
  const double combat_scale = _combat_scale_for_event(card, scheduler);
  GateResult gate = _chain_gate_choice(option, combat_scale, _fortune_scale_for_event(card));
  years = _resolve_advance_years(card, option, choice_index, scheduler, 0);
  Json outcome = _game.apply_v19_effects(gate.effects(), combat_scale, gate.mitigate_losses);
  outcome["success"] = !gate.fail_mode;
  result_text = std::move(gate.result_text);
  return outcome;
}

// Shared last step of both kinds of card. The age is read before `_finish_step`, so the filler
// starts from the age at which the card was answered. Filler goes only to a quiet card whose
// outcome still has no text after the step; an optioned card keeps what its gate said.
void EventSettlement::_finish_follow_up(std::int64_t years, Json& outcome, const std::string& text, bool quiet,
                                        EventState& state, EventPool& pools, EventScheduler& scheduler) {
  const std::int64_t gain = _apply_cultivation_gain(years);
  const std::int64_t age_before = _game.get_age();
  _finish_step(years, outcome, text, state, pools, scheduler, gain);
  if (!quiet || !json::get_text(outcome, "result_text").empty()) return;
  const std::string filler = _filler_years_text(state, age_before);
  if (!filler.empty()) outcome["result_text"] = filler;
}

// `group` is a copy because the debt is cleared before the group is used as a key. The kind
// recorded here steers `_maybe_present_injury_recovery`: after "silent" it tries "choice" next,
// and a group with no record starts at "silent". A refused index returns before anything is
// recorded, so the next failure in that realm begins with the same kind.
Json EventSettlement::_resolve_injury_recovery(const Json& card, std::int64_t choice_index, EventState& state,
                                               EventPool& pools, EventScheduler& scheduler) {
  // One failure owes one card: paid now, even by an answer that is refused.
  const std::string group = state.recovery_pending;
  state.recovery_pending.clear();
  const std::string_view id = json::get_text(card, "id");
  std::int64_t years = 0;
  if (follow_up_is_silent(card)) {
    Json outcome = _apply_follow_up_silent(card, scheduler, years);
    // With no group owed there is no key to record under, but the card still settles in full.
    if (!group.empty()) {
      state.recovery_last_kind[group] = "silent";
      state.recovery_last_silent[group] = id;
    }
    _finish_follow_up(years, outcome, json::get_string(card, "result_text"), true, state, pools, scheduler);
    return outcome;
  }
  const Json* option = follow_up_option_at(card, choice_index);
  if (!option) return invalid_option_outcome();
  std::string text;
  Json outcome = _apply_follow_up_option(card, *option, choice_index, scheduler, years, text);
  if (!group.empty()) {
    state.recovery_last_kind[group] = "choice";
    // `recovery_candidates` leaves this id out the next time the group draws an optioned card, as
    // long as another one remains.
    state.recovery_last_choice[group] = id;
  }
  _finish_follow_up(years, outcome, text, false, state, pools, scheduler);
  return outcome;
}

// Presenting the card has already marked its id as seen; settling marks it again, which changes
// nothing then. A refused index queues no branches and passes no years.
Json EventSettlement::_resolve_breakthrough_ripple(const Json& card, std::int64_t choice_index, EventState& state,
                                                   EventPool& pools, EventScheduler& scheduler) {
  const std::string_view id = json::get_text(card, "id");
  std::int64_t years = 0;
  if (follow_up_is_silent(card)) {
    Json outcome = _apply_follow_up_silent(card, scheduler, years);
    state.ripple_seen_ids[id] = true;
    const Json& texts = json::array_ref(card, "result_texts");
    // The empty check comes first so that the roll always has at least one text to pick from.
    const std::string text =
        texts.empty() ? json::get_string(card, "result_text")
                      : json::loose_text(texts[static_cast<std::size_t>(
                            TextVariantRng::roll_index(static_cast<int>(texts.size())))]);
    _finish_follow_up(years, outcome, text, true, state, pools, scheduler);
    return outcome;
  }
  const Json* option = follow_up_option_at(card, choice_index);
  if (!option) return invalid_option_outcome();
  std::string text;
  Json outcome = _apply_follow_up_option(card, *option, choice_index, scheduler, years, text);
  // Branches are queued whether the gate passed or failed.
  if (!state.ripple_queue.is_array()) state.ripple_queue = Json::array();
  // Branches join the back while `_pop_next_ripple_entry` takes from the front: "a" and "b" added
  // behind a waiting "c" come up as c, a, b. Repeats need no check here, since ids already seen
  // are skipped on the way out.
  for (const Json& next : json::array_ref(*option, "branch_next")) {
    const std::string next_id = json::loose_text(next);
    if (!next_id.empty()) state.ripple_queue.push_back(next_id);
  }
  state.ripple_seen_ids[id] = true;
  _finish_follow_up(years, outcome, text, false, state, pools, scheduler);
  return outcome;
}

}  // namespace xianlu
