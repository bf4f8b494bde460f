#include "event/scheduler/event_scheduler.h"

#include "services/game_state.h"

namespace xianlu {

EventScheduler::EventScheduler(GameState& game) : _game(game) {}

}  // namespace xianlu
