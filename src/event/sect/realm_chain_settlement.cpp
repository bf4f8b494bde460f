// Settling a chain card of the foundation to spirit-transformation realms:
// the assist ceremonies go to their own steps, silent cards run their own
// next card, and a choice card moves its chain on or ends it by its lane.

#include <algorithm>

#include "event/event_pool.h"
#include "event/event_state.h"
#include "event/scheduler/event_scheduler.h"
#include "event/settlement/event_settlement.h"
#include "state/game_state.h"

namespace xianlu {

namespace {

// The lanes whose choice cards move on or end through _fd_line_chain_continue_or_end. The spouse
// lane takes that path too but stays out of the list, because _resolve_fd_chain must raise its
// count first. A new foundation lane has to be added here, or its cards fall to the last branch,
// which drops the next card they name.
constexpr std::array<std::string_view, 11> FD_LINE_LANES = {"mystic_realm", "clan",    "sect_role", "hanmen",
                                                            "exile",        "rural",   "medicine",  "daoist",
                                                            "royal",        "tianjiao", "sanxiu"};
// The sect_poach lane is tested beside this list and takes the same path. A card whose lane is in
// neither place ends its chain even when the answer names a next card.
constexpr std::array<std::string_view, 6> GC_LINE_LANES = {"elder", "domain", "reshape", "doom", "spouse_echo", "sanxiu"};
constexpr std::array<std::string_view, 6> YS_LINE_LANES = {"boundary", "mortal_return", "wenyang",
                                                           "doom",     "spouse_echo",   "sanxiu"};

// N is deduced, so lane lists of different lengths share one search. The match is on the whole
// name, and an empty lane matches none of the lists above.
template <std::size_t N>
bool realm_lane_in(const std::array<std::string_view, N>& lanes, std::string_view lane) {
  return std::find(lanes.begin(), lanes.end(), lane) != lanes.end();
}

// Ending a chain empties the slot and also starts its cooldown. For the foundation slot,
// _run_fd_phase_checks asks about that cooldown before it arms anything, and the next foundation
// pool draw switches it off.
void realm_chain_end(ChainSlot& slot) {
  slot.clear_event();
  slot.set_cooldown(true);
}

// The slot holds the answer's own follow-up, due on the next card: a theme
// tree's step waits behind it, not behind a card the realm armed by itself.
void realm_chain_move(ChainSlot& slot, EventState& state, const std::string& next) {
  slot.set_due_without_wait(next);
  // The card counts as played once it enters the slot, not when it is answered, just as the phase
  // checks mark the openings they arm.
  state.played_ids.add(next);
}

}  // namespace

// The chain goes on only when the answer passed its gate and names a next card. A failed answer
// that names one still ends the chain: the slot is cleared and cools down. The next card is
// resolved before fail_mode is looked at, so that call runs for failed answers too.
void EventSettlement::_fd_line_chain_continue_or_end(const Json& option, bool fail_mode, EventState& state) {
  const std::string next = _resolve_chain_next(option);
  if (!fail_mode && !next.empty())
    realm_chain_move(state.chain(2), state, next);
  else
    realm_chain_end(state.chain(2));
}

void EventSettlement::_gc_line_chain_continue_or_end(const Json& option, bool fail_mode, EventState& state) {
  const std::string next = _resolve_chain_next(option);
  if (!fail_mode && !next.empty())
    realm_chain_move(state.chain(3), state, next);
  else
    realm_chain_end(state.chain(3));
}

// The same rule for slot 4. Slot 5 has no such helper: _resolve_st_chain writes the rule out in
// its own lane step.
void EventSettlement::_ys_line_chain_continue_or_end(const Json& option, bool fail_mode, EventState& state) {
  const std::string next = _resolve_chain_next(option);
  if (!fail_mode && !next.empty())
    realm_chain_move(state.chain(4), state, next);
  else
    realm_chain_end(state.chain(4));
}

// --- silent chain cards

#define XIANLU_SILENT_CHAIN_BODY(slot)                                                                          \
  const std::int64_t years =                                                                                   \
      _resolve_advance_years(card, json::empty_object(), 0, scheduler, scheduler.pending_rolled_years);       \
  Json outcome = _game.apply_v19_effects(json::array_ref(card, "effects"), _combat_scale_for_event(card, scheduler), \
                                         false);                                                               \
  outcome["success"] = true;                                                                                   \
  const std::int64_t gain = _apply_cultivation_gain(years, _gain_suppressed(card, json::empty_object()));         \
  const std::string next = _resolve_chain_next(card);                                                          \
  if (!next.empty())                                                                                           \
    realm_chain_move(slot, state, next);                                                                       \
  else                                                                                                         \
    realm_chain_end(slot);                                                                                     \
  const std::int64_t age_before = _game.get_age();                                                             \
  _finish_step(years, outcome, json::get_string(card, "result_text"), state, pools, scheduler, gain);         \
  if (json::get_text(outcome, "result_text").empty()) {                                                      \
    const std::string filler = _filler_years_text(state, age_before);                                          \
    if (!filler.empty()) outcome["result_text"] = filler;                                                      \
  }                                                                                                            \
  return outcome;

Json EventSettlement::_resolve_fd_silent_chain(const Json& card, EventState& state, EventPool& pools,
                                               EventScheduler& scheduler) {
  // The macro is the whole body, return included, and reads card, state, pools and scheduler by
  // name, so these parameters must keep their names. The next card comes from the card itself, as
  // there is no option. The slot is moved or ended before _finish_step runs, and the age is read
  // just before it, so the filler text can start from the age before the years passed.
  XIANLU_SILENT_CHAIN_BODY(state.chain(2))
}

Json EventSettlement::_resolve_gc_silent_chain(const Json& card, EventState& state, EventPool& pools,
                                               EventScheduler& scheduler) {
  // No lane list is asked on this path: a silent card moves its chain on whenever it names a next
  // card, whatever its lane.
  XIANLU_SILENT_CHAIN_BODY(state.chain(3))
}

// The title-upgrade card raises the title before it passes its year.
Json EventSettlement::_resolve_ys_silent_chain(const Json& card, EventState& state, EventPool& pools,
                                               EventScheduler& scheduler) {
  // This has to stand above the macro, which ends in a return; a step placed below it would not
  // run.
  if (json::get_text(card, "id") == EventScheduler::YS_DAOHAO_UP_EVENT_ID)
    _apply_dao_title_upgrade(state.ys_state, scheduler);
  XIANLU_SILENT_CHAIN_BODY(state.chain(4))
}

Json EventSettlement::_resolve_st_silent_chain(const Json& card, EventState& state, EventPool& pools,
                                               EventScheduler& scheduler) {
  if (json::get_text(card, "id") == EventScheduler::ST_DAOHAO_UP_EVENT_ID)
    _apply_dao_title_upgrade(state.st_state, scheduler);
  XIANLU_SILENT_CHAIN_BODY(state.chain(5))
}

#undef XIANLU_SILENT_CHAIN_BODY

// --- choice chain cards

namespace {

// A card without a mode counts as a choice card, in line with the default the foundation presenter
// uses.
bool realm_chain_is_silent(const Json& card) { return json::get_text(card, "mode") == "silent"; }

}  // namespace

// The choice of a realm chain card: the option picked and gated, the lane's
// own step, then the years, effects, cultivation and the beat.
// A template, not a std::function: the lane steps capture more than one
// would hold without an allocation.
template <class LaneStep>
Json EventSettlement::_settle_realm_chain_choice(const Json& card, std::int64_t choice_index, EventState& state,
                                                 EventPool& pools, EventScheduler& scheduler,
                                                 const LaneStep& lane_step) {
  const Json& options = json::array_ref(card, "choices");
  // Both ends are checked before the cast, since a negative index would turn into a huge one. With
  // three choices 0 to 2 pass, while -1 and 3 are refused. The refusal comes before the gate, the
  // lane step and the effects, so the slot and the character stay as they were.
  if (choice_index < 0 || choice_index >= static_cast<std::int64_t>(options.size())) return invalid_option_outcome();
  const Json& picked = options[static_cast<std::size_t>(choice_index)];
  // An entry that is not an object is read as an option without members, so the steps below can
  // look up keys in it.
  const Json& option = picked.is_object() ? picked : json::empty_object();
  const double combat_scale = _combat_scale_for_event(card, scheduler);
  // The gate comes first because its fail_mode steers the lane step, the success flag, the seal
  // and the sect transfer.
  GateResult gate = _chain_gate_choice(option, combat_scale, _fortune_scale_for_event(card));
  // The lane step sees the character before this card's effects and years. By the time
  // _finish_step runs, the slot already holds the next card or has been emptied.
  lane_step(option, gate);
  const std::int64_t years = _resolve_advance_years(card, gate.option_members, 0);
  Json outcome = _game.apply_v19_effects(gate.effects(), combat_scale, gate.mitigate_losses);
  // A failed gate does not stop the settlement: the gate's effects, the years and the cultivation
  // step still run, and only the flag tells the caller.
  outcome["success"] = !gate.fail_mode;
  // The foundation's and golden core's chain cards may show the royal seal;
  // a golden-core poach card moves the character to the poaching sect.
  std::string result_text = std::move(gate.result_text);
  const std::string_view stage = json::get_text(card, "stage");
  if (stage == "foundation" || stage == "golden_core")
    result_text = _apply_royal_reveal_settlement(card, option, state, outcome, result_text, gate.fail_mode, combat_scale);
  // Four things must hold together: the stage, the lane, a passed gate and an option that asks for
  // the transfer. Refusing the poachers on the same card therefore leaves the sect alone.
  if (stage == "golden_core" && json::get_text(card, "lane") == "sect_poach" && !gate.fail_mode &&
      json::get_bool(option, "transfer_sect"))
    _apply_poach_transfer(outcome, state);
  const std::int64_t gain = _apply_cultivation_gain(years, _gain_suppressed(card, gate.option_members));
  _finish_step(years, outcome, std::move(result_text), state, pools, scheduler, gain);
  return outcome;
}

Json EventSettlement::_resolve_fd_chain(const Json& card, std::int64_t choice_index, EventState& state,
                                        EventPool& pools, EventScheduler& scheduler) {
  const std::string_view lane = json::get_text(card, "lane");
  // The ceremony is tested before the mode, so a core_assist card goes to its ceremony even if it
  // is marked silent.
  if (lane == "core_assist") return _resolve_core_ceremony(card, state, pools, scheduler);
  if (realm_chain_is_silent(card)) return _resolve_fd_silent_chain(card, state, pools, scheduler);
  const auto lane_step = [&](const Json& option, const GateResult& gate) {
    if (lane == "core_open" || lane == "core_mid") {
      // The assist step takes success, the opposite sense of the fail_mode that the line helpers
      // take.
      _assist_chain_step(card, option, !gate.fail_mode, state, pools);
    } else if (lane == "spouse") {
      // The spouse line counts every answered card, a failed one too.
      state.fd_state["spouse_state"] = json::get_int(state.fd_state, "spouse_state") + 1;
      // The raised count also shuts the spouse rolls. If a first answer fails, spouse_state goes
      // from 0 to 1 and the chain ends, and _roll_spouse_second_chance then marks itself done
      // without drawing.
      _fd_line_chain_continue_or_end(option, gate.fail_mode, state);
    } else if (realm_lane_in(FD_LINE_LANES, lane)) {
      _fd_line_chain_continue_or_end(option, gate.fail_mode, state);
    } else {
      // Other lanes just empty the slot: no cooldown starts, and a next card named by the option
      // is not read.
      state.chain(2).clear_event();
    }
  };
  return _settle_realm_chain_choice(card, choice_index, state, pools, scheduler, lane_step);
}

Json EventSettlement::_resolve_gc_chain(const Json& card, std::int64_t choice_index, EventState& state,
                                        EventPool& pools, EventScheduler& scheduler) {
  const std::string_view lane = json::get_text(card, "lane");
  if (lane == "nascent_assist") return _resolve_nascent_ceremony(card, state, pools, scheduler);
  if (realm_chain_is_silent(card)) return _resolve_gc_silent_chain(card, state, pools, scheduler);
  const auto lane_step = [&](const Json& option, const GateResult& gate) {
    // The index has already passed the bounds check when the lane step runs, so it names a real
    // choice.
    if (json::get_text(card, "id") == EventScheduler::GC_DAOHAO_EVENT_ID && !gate.fail_mode)
      _apply_first_dao_title(choice_index, state);
    if (lane == "nascent_open" || lane == "nascent_mid") {
      _assist_chain_step(card, option, !gate.fail_mode, state, pools);
    } else if (realm_lane_in(GC_LINE_LANES, lane) || lane == "sect_poach") {
      _gc_line_chain_continue_or_end(option, gate.fail_mode, state);
    } else {
      const std::string next = _resolve_chain_next(option);
      // The test is for the key, not its text: a card without a lane may go on, while one with an
      // unlisted or empty lane ends here.
      if (!gate.fail_mode && !json::has(card, "lane") && !next.empty())
        realm_chain_move(state.chain(3), state, next);
      else
        realm_chain_end(state.chain(3));
    }
  };
  return _settle_realm_chain_choice(card, choice_index, state, pools, scheduler, lane_step);
}

Json EventSettlement::_resolve_ys_chain(const Json& card, std::int64_t choice_index, EventState& state,
                                        EventPool& pools, EventScheduler& scheduler) {
  const std::string_view lane = json::get_text(card, "lane");
  if (lane == "spirit_assist") return _resolve_spirit_ceremony(card, state, pools, scheduler);
  if (realm_chain_is_silent(card)) return _resolve_ys_silent_chain(card, state, pools, scheduler);
  const auto lane_step = [&](const Json& option, const GateResult& gate) {
    if (lane == "spirit_open" || lane == "spirit_mid")
      _assist_chain_step(card, option, !gate.fail_mode, state, pools);
    else if (realm_lane_in(YS_LINE_LANES, lane))
      _ys_line_chain_continue_or_end(option, gate.fail_mode, state);
    else
      realm_chain_end(state.chain(4));
  };
  return _settle_realm_chain_choice(card, choice_index, state, pools, scheduler, lane_step);
}

Json EventSettlement::_resolve_st_chain(const Json& card, std::int64_t choice_index, EventState& state,
                                        EventPool& pools, EventScheduler& scheduler) {
  const std::string_view lane = json::get_text(card, "lane");
  // Unlike the assist ceremonies of the lower realms, a wave takes the player's choice, so the
  // index is handed on.
  if (lane == "tribulation_wave") return _resolve_tribulation_wave(card, choice_index, state, pools, scheduler);
  if (realm_chain_is_silent(card)) return _resolve_st_silent_chain(card, state, pools, scheduler);
  const auto lane_step = [&](const Json& option, const GateResult& gate) {
    // This step runs for a failed answer as well and is told the result, whereas the golden core's
    // first title is skipped on failure.
    if (json::get_text(card, "id") == EventScheduler::ST_DEMON_TITLE_EVENT_ID)
      _apply_demon_title(choice_index, !gate.fail_mode, state, scheduler);
    // The delta counts whether or not the gate passed. Zero means there is nothing to add.
    if (const double delta = json::get_real(option, "tribulation_delta"); delta != 0.0)
      _add_tribulation_delta(state.st_state, delta);
    // The lane is not asked here: any choice card that reaches this step goes on if it passed and
    // names a next card.
    const std::string next = _resolve_chain_next(option);
    if (!gate.fail_mode && !next.empty())
      realm_chain_move(state.chain(5), state, next);
    else
      realm_chain_end(state.chain(5));
  };
  return _settle_realm_chain_choice(card, choice_index, state, pools, scheduler, lane_step);
}

}  // namespace xianlu
