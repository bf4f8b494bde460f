#pragma once
// GameFlowController: the turn of a life as the run screen drives it. It
// owns one EventRuntime, knows whether a card or a result is showing or the
// life has ended, applies the run-event cap and ends a life for which no
// card can be found.

#include <cstdint>
#include <string>
#include <vector>

#include "core/json.h"
#include "flow/event_runtime.h"

namespace xianlu {

class GameState;

class GameFlowController {
 public:
  enum State : std::int64_t {
    SHOWING_EVENT = 0,
    SHOWING_RESULT = 1,
    CONTENT_GAP = 2,  // reserved
    FLOW_ERROR = 3,   // reserved
    GAME_ENDED = 4,
  };

  // `game` holds the life and must outlive the controller.
  explicit GameFlowController(GameState& game);

  State state = SHOWING_EVENT;

  void initialize();
  void initialize_lazy();
  // A generated character's life, its event side begun.
  void start_new_game();
  // The event side of a life already started.
  void begin_run_only();
  // A continued life: the event side from `runtime`; the saved state is not read.
  void restore_from_save_data(const Json& data);
  // The next card: {status "event_ready", event} or {status "game_ended", event {}}.
  Json advance_event_result();
  Json get_last_advance_result() const { return _last_advance_result; }
  // {result, state} (and `ending` when the life ended), or {} when nothing was resolved.
  Json select_choice(std::int64_t choice_index);
  std::int64_t roll_silent_year();
  void mark_game_ended() { state = GAME_ENDED; }
  // {state, runtime}: the flow's part of the run save.
  Json get_save_data() const;
  std::vector<std::string> get_played_event_ids() const;

  EventRuntime& runtime() { return _runtime; }

 private:
  Json _answer(Json result);
  Json _ended();

  GameState& _game;
  EventRuntime _runtime;
  Json _last_advance_result = Json::object();
};

}  // namespace xianlu
