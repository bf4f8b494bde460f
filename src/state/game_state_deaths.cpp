// GameState: the deaths that wait for their last card.

#include "state/game_state.h"

namespace xianlu {

void GameState::defer_natural_death() { _natural_death_deferred = true; }

void GameState::defer_demon_death() { _demon_death_deferred = true; }

void GameState::finalize_deferred_natural_death() {
  if (!_natural_death_deferred) return;
  _natural_death_deferred = false;
  if (_game_active) end_game(build_ending_with_variants("natural_death"));
}

Json GameState::finalize_deferred_demon_death() {
  if (!_demon_death_deferred) return Json::object();
  _demon_death_deferred = false;
  if (_game_active) end_game(build_ending_with_variants("demon_death"));
  // A save that kept the life going leaves no ending.
  return _game_active ? Json::object() : get_last_ending();
}

}  // namespace xianlu
