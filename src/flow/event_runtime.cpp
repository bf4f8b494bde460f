/*
 * Holds the event side of one life together by passing one event state and one set of pools to the
 * scheduler, which presents cards, and to the settlement, which resolves them. A life enters
 * through begin_run or restore_from_save_data, and both load the pools first if that has not
 * happened yet. After that, presenting and resolving take turns: the scheduler remembers the card
 * it showed, and the settlement works on that one.
 */
#include "flow/event_runtime.h"

#include "event/demon/demon_lines.h"
#include "event/road/first_whispers.h"
#include "event/scheduler/text_pipeline.h"
#include "event/sect/sect_lines.h"
#include "flow/opening_sequence.h"
#include "hooks/service_views.h"
#include "state/game_state.h"

namespace xianlu {

EventRuntime::EventRuntime(GameState& game) : EventRuntime(game, false) {}

EventRuntime::EventRuntime(GameState& game, StartsLife) : EventRuntime(game, true) {}

// Both public constructors end here. starts_life decides whether the state is built ready for a
// life, and _state_fresh remembers it for begin_run.
EventRuntime::EventRuntime(GameState& game, bool starts_life)
    : _game(game),
      _state(starts_life ? EventState::for_new_life() : EventState()),
      _pools(&game),
      _scheduler(game),
      _settlement(game),
      _state_fresh(starts_life) {
  _scheduler.text_pipeline().origin_ledger_reader = [&game](std::string_view key) {
    return game.ledgers().get_origin_ledger(key);
  };
  // The companion of the foundation's spouse line takes a name from the names file.
  _scheduler.sect_lines().spouse_name_source = [](std::string_view gender) {
    ContentListView* lists = current_content_lists();
    // Without content lists at hand the name is empty.
    return lists ? lists->get_random_name_string_by_gender(gender) : std::string();
  };
}

void EventRuntime::initialize() {
  if (_initialized) return;
  _initialized = true;
  _pools.initialize();
}

void EventRuntime::begin_run() {
  initialize();
  // A state built for a new life is used as it is for the first run; from the second run on, each
  // one starts with a reset.
  if (!_state_fresh) _state.reset();
  _state_fresh = false;
  _pools.begin_run(_game.get_talent_rank(), _game.get_talent_type());
  FirstWhispers::on_begin_run();
  // The opening lines depend on the character's origin and talent rank, so the character must be
  // settled before a run begins.
  _scheduler.begin_run(OpeningSequence::get_resolved_events(_game));
}

Json EventRuntime::get_next_presentation() { return _scheduler.get_next_presentation(_state, _pools); }

// Takes no card from the caller: the choice index is read against the scheduler's current card, so
// a presentation has to come first.
Json EventRuntime::resolve_choice(std::int64_t choice_index) {
  return _settlement.resolve_choice(_scheduler.current_kind, _scheduler.current_event, choice_index, _state, _pools,
                                    _scheduler);
}

void EventRuntime::give_back(Json&& presentation, Json&& outcome) {
  _scheduler.give_back_presentation(std::move(presentation));
  _game.give_back_effect_result(std::move(outcome));
}

std::int64_t EventRuntime::roll_silent_year() { return _scheduler.roll_silent_display_year(); }

Json EventRuntime::present_demon_final_card_forced() {
  return _scheduler.demon_lines().present_demon_final_card_forced(_state);
}

bool EventRuntime::is_tribulation_endgame_active() const {
  return json::get_bool(_state.st_state, "tribulation_pending");
}

Json EventRuntime::get_save_data() const { return _state.get_save_data(); }

void EventRuntime::restore_from_save_data(const Json& data) {
  initialize();
  // Otherwise a later begin_run would take the restored life for a fresh state and skip its reset.
  _state_fresh = false;
  _state.restore_from_save_data(data);
  // The whispers' triggers stand as a process that just opened this save holds
  // them, whatever life this process played before.
  FirstWhispers::on_begin_run();
  // A continued life keeps its talent events; the draw reads only the character.
  _pools.begin_run(_game.get_talent_rank(), _game.get_talent_type());
  // The saved state and the pools are both back by now. The assist views follow because they are
  // copied from the restored state.
  _scheduler.restore_after_continue();
  sync_assist_views();
}

void EventRuntime::sync_assist_views() {
  // The screens read each gate's waiting assists from the character.
  for (const char* target : {"foundation", "golden_core", "nascent_soul", "spirit_transformation"})
    _settlement.sync_assist_view_for_target(_state, target);
}

std::vector<std::string> EventRuntime::get_played_event_ids() const { return _state.played_ids.keys(); }

}  // namespace xianlu
