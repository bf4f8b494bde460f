/*
 * Holds back an old-age or demon death behind a flag on GameState until a later call settles it.
 * An old-age death is either finalized directly, or tried against the saves first and then closed
 * after the farewell. The settling calls do nothing to a life that is no longer active.
 */
#include "state/deferred_deaths.h"

#include "state/game_state.h"

#include "data/origin_definitions.h"
#include "data/possession_definitions.h"
#include "data/talent_definitions.h"
#include "endings/ending_text_variants.h"
#include "numeric/numeric_model.h"

namespace xianlu {

bool DeferredDeaths::is_demon_death_deferred() const { return _game._demon_death_deferred; }

bool DeferredDeaths::is_natural_death_deferred() const { return _game._natural_death_deferred; }

void DeferredDeaths::defer_natural_death() { _game._natural_death_deferred = true; }

void DeferredDeaths::defer_demon_death() { _game._demon_death_deferred = true; }

void DeferredDeaths::finalize_deferred_natural_death() {
  if (!_game._natural_death_deferred) return;
  // Cleared before `end_game`, so a second call returns at the guard above.
  _game._natural_death_deferred = false;
  if (_game._game_active) _game.end_game(_game.build_ending_with_variants("natural_death"));
}

bool DeferredDeaths::settle_natural_death_saves() {
  if (!_game._natural_death_deferred || !_game._game_active) return false;
  EndingTextVariants::clear_variant_cursor();
  if (!_game._try_any_death_save(Json{{"type", "natural_death"}})) return false;
  // The deferral is lifted only when a save worked. Otherwise the flag stays set for
  // `end_life_after_farewell` to clear.
  _game._natural_death_deferred = false;
  return true;
}

bool DeferredDeaths::has_lifespan_save_ahead() const {
  // A death the player asked for rules out the two relics, but not the talent or origin checks
  // below.
  if (!_game._voluntary_death_requested && (_game.relics().has_relic("styx_life_talisman") ||
                                            _game.relics().has_relic(PossessionDefinitions::TWIN_FISH_JADE)))
    return true;
  if (_game.get_talent_id() == TalentDefinitions::TALENT_XUANLINGGEN &&
      json::get_int(json::object_ref(_game._character, "mystic_ledger"), "shengxi") > 0)
    return true;
  // The comparison is strict: once the struggles reach the limit, this origin no longer counts.
  return _game.get_origin_id() == OriginDefinitions::ORIGIN_EXILE_PEOPLE &&
         json::get_int(_game.ledgers().get_black_market_ledger(), "realm_struggles") <
             NumericModel::get_origin_exile_last_stand_per_realm();
}

void DeferredDeaths::end_life_after_farewell() {
  _game._natural_death_deferred = false;
  if (!_game._game_active) return;
  // The ending is built before the variant cursor is cleared, then passed to `_close_life` instead
  // of `end_game`, which is the route that may still keep a life going.
  const Json ending = _game.build_ending_with_variants("natural_death");
  EndingTextVariants::clear_variant_cursor();
  _game._close_life(ending);
}

// If the life was already over, no new ending is built and the last one is returned.
Json DeferredDeaths::finalize_deferred_demon_death() {
  if (!_game._demon_death_deferred) return Json::object();
  _game._demon_death_deferred = false;
  if (_game._game_active) _game.end_game(_game.build_ending_with_variants("demon_death"));
  // A save that kept the life going leaves no ending.
  return _game._game_active ? Json::object() : _game.get_last_ending();
}

}  // namespace xianlu
