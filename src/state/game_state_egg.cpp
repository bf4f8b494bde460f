// GameState: the supreme boiled egg. Before the foundation gate the scheduler
// may offer it once; eaten, it arms a rate bonus the foundation roll spends.

#include "data/possession_definitions.h"
#include "state/game_state.h"

namespace xianlu {

bool GameState::can_offer_egg(std::string_view target) const {
  return target == "foundation" && has_relic(PossessionDefinitions::SUPREME_BOILED_EGG) &&
         !json::get_bool(_character, "egg_offer_shown") && get_talent_id() != "xulinggen";
}

void GameState::mark_egg_offer_shown() {
  _character["egg_offer_shown"] = true;
  _character["egg_offer_count"] = json::get_int(_character, "egg_offer_count") + 1;
}

void GameState::reset_egg_offer_shown() {
  if (_character.is_object()) _character.erase("egg_offer_shown");
}

void GameState::arm_egg_bonus() { _character["egg_bonus_armed"] = true; }

void GameState::consume_egg_bonus() {
  if (_character.is_object()) _character.erase("egg_bonus_armed");
}

bool GameState::is_egg_bonus_armed() const { return json::get_bool(_character, "egg_bonus_armed"); }

}  // namespace xianlu
