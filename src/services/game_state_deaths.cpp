// GameState: closing the deaths that wait for their last card.

#include "services/game_state.h"

namespace xianlu {

void GameState::finalize_deferred_natural_death() {
  if (!_natural_death_deferred) return;
  _natural_death_deferred = false;
  _end_life(_build_ending("natural_death"), "natural_death");
}

Json GameState::finalize_deferred_demon_death() {
  if (!_demon_death_deferred) return Json::object();
  _demon_death_deferred = false;
  _end_life(_build_ending("demon_death"));
  // Until the end of a life keeps its last ending, the requested one stands
  // for it; a save that kept the life going leaves none.
  if (_requested_ending.empty()) return Json::object();
  return _build_ending(_requested_ending);
}

}  // namespace xianlu
