// GameState: the deaths that wait for their last card.

#include "state/game_state.h"

#include "data/origin_definitions.h"
#include "data/possession_definitions.h"
#include "data/talent_definitions.h"
#include "endings/ending_text_variants.h"
#include "numeric/numeric_model.h"

namespace xianlu {

// Only raises a flag: the life stays active and playable state is untouched until one of the
// methods below settles the death.
void GameState::defer_natural_death() { _natural_death_deferred = true; }

void GameState::defer_demon_death() { _demon_death_deferred = true; }

void GameState::finalize_deferred_natural_death() {
  if (!_natural_death_deferred) return;
  // Lowered before end_game, so a repeated call stops at the check above and cannot end the life
  // twice.
  _natural_death_deferred = false;
  if (_game_active) end_game(build_ending_with_variants("natural_death"));
}

// True only when a waiting death was averted. A failed save leaves the flag raised, so the death
// can still be finalized.
bool GameState::settle_natural_death_saves() {
  if (!_natural_death_deferred || !_game_active) return false;
  EndingTextVariants::clear_variant_cursor();
  if (!_try_any_death_save(Json{{"type", "natural_death"}})) return false;
  _natural_death_deferred = false;
  return true;
}

// Spends nothing. A requested death rules out the two relics, but not the talent's or the origin's
// save; with a limit of 1, realm_struggles of 0 passes and 1 does not.
bool GameState::has_lifespan_save_ahead() const {
  if (!_voluntary_death_requested && (has_relic("styx_life_talisman") || has_relic(PossessionDefinitions::TWIN_FISH_JADE)))
    return true;
  if (get_talent_id() == TalentDefinitions::TALENT_XUANLINGGEN &&
      json::get_int(json::object_ref(_character, "mystic_ledger"), "shengxi") > 0)
    return true;
  return get_origin_id() == OriginDefinitions::ORIGIN_EXILE_PEOPLE &&
         json::get_int(_ledgers.get_black_market_ledger(), "realm_struggles") <
             NumericModel::get_origin_exile_last_stand_per_realm();
}

// Goes straight to _close_life, not through end_game, which can leave the life active.
void GameState::end_life_after_farewell() {
  _natural_death_deferred = false;
  if (!_game_active) return;
  const Json ending = build_ending_with_variants("natural_death");
  EndingTextVariants::clear_variant_cursor();
  _close_life(ending);
}

// An empty object means either that no death was waiting or that the life goes on; if the life was
// already over, the last ending is returned.
Json GameState::finalize_deferred_demon_death() {
  if (!_demon_death_deferred) return Json::object();
  _demon_death_deferred = false;
  if (_game_active) end_game(build_ending_with_variants("demon_death"));
  // A save that kept the life going leaves no ending.
  return _game_active ? Json::object() : get_last_ending();
}

}  // namespace xianlu
