/*
 * Gates a one-time offer and a pending bonus with two flags in the character record. Showing the
 * offer blocks `can_offer_egg` until the shown mark is reset, while the bonus is armed and
 * consumed separately.
 */
#include "state/egg_offer.h"

#include "data/possession_definitions.h"
#include "state/game_state.h"

namespace xianlu {

bool EggOffer::can_offer_egg(std::string_view target) const {
  return target == "foundation" && _game.relics().has_relic(PossessionDefinitions::SUPREME_BOILED_EGG) &&
         !json::get_bool(_game._character, "egg_offer_shown") && _game.get_talent_id() != "xulinggen";
}

void EggOffer::mark_egg_offer_shown() {
  _game._character["egg_offer_shown"] = true;
  // Resetting the shown mark leaves this count alone, so it adds up over repeated offers.
  _game._character["egg_offer_count"] = json::get_int(_game._character, "egg_offer_count") + 1;
}

void EggOffer::reset_egg_offer_shown() {
  if (_game._character.is_object()) _game._character.erase("egg_offer_shown");
}

void EggOffer::arm_egg_bonus() { _game._character["egg_bonus_armed"] = true; }

void EggOffer::consume_egg_bonus() {
  if (_game._character.is_object()) _game._character.erase("egg_bonus_armed");
}

bool EggOffer::is_egg_bonus_armed() const { return json::get_bool(_game._character, "egg_bonus_armed"); }

}  // namespace xianlu
