/*
 * Drives a life turn by turn: advance_event_result presents the next card, select_choice settles
 * it, and the state member says which of the two is due. Every advance answer passes through
 * _answer, which remembers it, and every end reached while advancing passes through _ended. When
 * the event cap is reached or no card is found, the demon final card gets a chance before the life
 * is closed with the run-cap ending.
 */
#include "flow/game_flow_controller.h"

#include "core/log.h"
#include "state/game_state.h"

namespace xianlu {

GameFlowController::GameFlowController(GameState& game) : _game(game), _runtime(game) {}

void GameFlowController::initialize() { _runtime.initialize(); }

void GameFlowController::initialize_lazy() { _runtime.initialize(); }

void GameFlowController::start_new_game() {
  // The character comes first, because begin_run reads its talent and origin to draw the talent
  // events and the opening cards.
  _game.start_new_game();
  _runtime.begin_run();
  state = SHOWING_EVENT;
}

void GameFlowController::begin_run_only() {
  _runtime.begin_run();
  state = SHOWING_EVENT;
}

void GameFlowController::restore_from_save_data(const Json& data) {
  // Data without a runtime object leaves the event side untouched; the state below is still set
  // from the game.
  if (const Json* runtime = json::find(data, "runtime"); runtime && runtime->is_object())
    _runtime.restore_from_save_data(*runtime);
  // The card that was showing is not restored: the screen asks for a new one.
  state = _game.is_game_active() ? SHOWING_EVENT : GAME_ENDED;
}

Json GameFlowController::_answer(Json result) {
  // A full copy, so the caller may move or change the returned answer without touching the
  // remembered one.
  _last_advance_result = result;
  return result;
}

Json GameFlowController::_ended() {
  state = GAME_ENDED;
  Json answer = Json::object();
  answer["status"] = "game_ended";
  answer["event"] = Json::object();
  return _answer(std::move(answer));
}

Json GameFlowController::advance_event_result() {
  if (!_game.is_game_active()) return _ended();

  // The cap is tested before a card is asked for: with a cap of 100, a count of 100 already stops
  // the draw. A pending tribulation lifts the cap, so the life can play on to its outcome.
  if (_game.get_run_event_count() >= _game.get_effective_run_event_cap() &&
      !_runtime.is_tribulation_endgame_active()) {
    // A forced card is shown in spite of the cap. The next advance comes back here, and an empty
    // answer then leads to the ending.
    Json forced = _runtime.present_demon_final_card_forced();
    if (forced.is_object() && !forced.empty()) {
      _game.note_event_presented();
      state = SHOWING_EVENT;
      return _answer(std::move(forced));
    }
    _game.force_run_cap_ending();
    return _ended();
  }

  Json next = _runtime.get_next_presentation();
  if (json::get_string(next, "status") != "event_ready") {
    Json forced = _runtime.present_demon_final_card_forced();
    if (forced.is_object() && !forced.empty()) {
      _game.note_event_presented();
      state = SHOWING_EVENT;
      return _answer(std::move(forced));
    }
    // Asked again because the life may be over by this point; a life that already has its ending
    // must not be given the run-cap one on top.
    if (_game.is_game_active()) {
      // A live life without a card is a hole in the content; content tests look for this line.
      log_line("GameFlowController: 事件调度未找到下一张卡，以事件上限结局收尾");
      _game.force_run_cap_ending();
    }
    return _ended();
  }

  _game.note_event_presented();
  state = SHOWING_EVENT;
  // Set key by key and the card moved over: a braced record would copy it.
  Json answer = Json::object();
  answer["status"] = "event_ready";
  const auto event = next.find("event");
  // The lookup comes before the move, and a missing or malformed event becomes an empty object, so
  // the answer always has this key.
  answer["event"] = event != next.end() && event->is_object() ? std::move(*event) : Json::object();
  return _answer(std::move(answer));
}

Json GameFlowController::select_choice(std::int64_t choice_index) {
  // A settled choice leaves SHOWING_EVENT, so a second selection on the same card returns {} and
  // cannot apply its effects twice.
  if (state != SHOWING_EVENT) return Json::object();
  Json outcome = _runtime.resolve_choice(choice_index);
  // The state is left alone, so the card still counts as showing and another choice can be made.
  if (!outcome.is_object() || outcome.empty()) return Json::object();
  // Tested after the choice is resolved, since its effects may have ended the life. Only then does
  // the answer carry an ending.
  if (!_game.is_game_active()) {
    state = GAME_ENDED;
    Json answer = Json::object();
    answer["result"] = std::move(outcome);
    answer["ending"] = _game.get_last_ending();
    answer["state"] = GAME_ENDED;
    return answer;
  }
  state = SHOWING_RESULT;
  Json answer = Json::object();
  answer["result"] = std::move(outcome);
  answer["state"] = SHOWING_RESULT;
  return answer;
}

std::int64_t GameFlowController::roll_silent_year() { return _runtime.roll_silent_year(); }

Json GameFlowController::get_save_data() const {
  return Json{{"state", static_cast<std::int64_t>(state)}, {"runtime", _runtime.get_save_data()}};
}

std::vector<std::string> GameFlowController::get_played_event_ids() const { return _runtime.get_played_event_ids(); }

}  // namespace xianlu
