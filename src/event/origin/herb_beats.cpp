// The medicine child's beats: the toxin chain, the brew card cut to the
// recipes the herbs can pay for, the heal card and the gathers in an order
// fixed per character.

#include <algorithm>

#include "core/format.h"
#include "core/lookup.h"
#include "event/event_pool.h"
#include "event/origin/origin_beats.h"
#include "event/origin/origin_ledger_view.h"
#include "event/scheduler/event_scheduler.h"
#include "event/scheduler/realm_lookup.h"
#include "state/game_state.h"
#include "numeric/numeric_model.h"

namespace xianlu {

namespace {

// Offers the medicine child one card at a time from four lines: toxin chain, brew, heal and
// gather, tried in that order. _inj_herb checks the origin and the clock named here, then calls
// the lines until one returns a card that is not empty. Each line keeps its own flag or count in
// the realm's state and restarts the shared clock when it shows something, so one herb card delays
// the next whichever line it came from. From realm 4 up only the toxin chain can speak.
constexpr const char* HERB_CLOCK = "herb_last_any_turn";

bool herb_id_has(const Json& event, std::string_view part) {
  // A plain substring test on the id, so one id can match several parts; the gather line below has
  // to exclude .black for that reason.
  return json::get_text(event, "id").find(part) != std::string::npos;
}

std::size_t herb_recipe_rank(std::string_view recipe) {
  const auto& order = EventScheduler::HERB_RECIPE_PRIORITY;
  // A recipe absent from the priority list gets the list's length as its rank, and so sorts behind
  // the listed ones.
  return static_cast<std::size_t>(std::find(order.begin(), order.end(), recipe) - order.begin());
}

}  // namespace

Json OriginBeats::_inj_herb(EventState& state, EventPool& pools) {
  if (!_s._game.is_game_active() || _s._game.get_origin_id() != "medicine_child") return EventScheduler::no_card();
  const int realm = _s._game.get_realm_index();
  Json* realm_state = _herb_realm_state_for(state, realm);
  const std::int64_t turn = state.realm_turn_count;
  if (!realm_state || turn < HERB_MIN_REALM_TURNS ||
      !_origin_beat_spaced(*realm_state, HERB_CLOCK, turn, HERB_FAMILY_SPACING_TURNS))
    return EventScheduler::no_card();
  Json card = _maybe_present_herb_toxin_chain(state, pools, realm, *realm_state, turn);
  // From realm 4 the call ends here with whatever the chain gave, even an empty card.
  if (!card.empty() || realm >= 4) return card;
  for (auto sub : {&OriginBeats::_maybe_present_herb_brew, &OriginBeats::_maybe_present_herb_heal,
                   &OriginBeats::_maybe_present_herb_gather}) {
    card = (this->*sub)(state, pools, realm, *realm_state, turn);
    if (!card.empty()) return card;
  }
  return EventScheduler::no_card();
}

Json OriginBeats::_maybe_present_herb_toxin_chain(EventState& state, EventPool& pools, int realm,
                                                     Json& realm_state, std::int64_t turn) {
  // The upper bound matters for the id lookup below, where realm 4 reads slot 0 and realm 5 slot
  // 1.
  if (realm < 2 || realm > 5 || json::get_bool(realm_state, "herb_toxin_asked")) return Json::object();
  // Above the golden core the chain follows the toxin ever taken, not the tag.
  const bool due = realm >= 4 ? _s._game.ledgers().herb_toxin_ever() : _s._game.has_tag("丹毒入脉");
  if (!due) return Json::object();
  const std::string id = realm >= 4 ? std::string(HERB_TOXIN_CHAIN_HIGH_EVENT_IDS[static_cast<std::size_t>(realm - 4)])
                                    : std::string(HERB_TOXIN_CHAIN_EVENT_ID);
  // Held by value, so the demon path's text replaces the words of this showing and not those of
  // the pool's card.
  Json event = pools.find_herb_event_by_id(id);
  if (event.empty()) return Json::object();
  if (realm <= 3 && _s._game.is_demon_path_active()) event["text"] = HERB_TOXIN_DEMON_TEXT;
  realm_state["herb_toxin_asked"] = true;
  realm_state[HERB_CLOCK] = turn;
  // Not marked played: the foundation's card comes again in the golden core.
  return _present_herb_event(event, state, "herb");
}

Json OriginBeats::_maybe_present_herb_brew(EventState& state, EventPool& pools, int realm, Json& realm_state,
                                              std::int64_t turn) {
  if (realm < 0 || realm > 3) return Json::object();
  // Brews and passes have separate limits, and reaching either closes the card for the realm. This
  // method reads both counts but raises neither.
  if (json::get_int(realm_state, "herb_brews") >= NumericModel::get_origin_herb_brew_per_realm() ||
      json::get_int(realm_state, "herb_brew_passes") >= HERB_BREW_PASS_CAP)
    return Json::object();
  const Json& event = or_empty(pools.herb_event(HERB_BREW_EVENT_IDS[static_cast<std::size_t>(realm)]));
  if (event.empty()) return Json::object();
  const Json shown = _assemble_herb_brew_choices(event, state, realm);
  // With no recipe to offer the method leaves before the clock is touched, so the heal and the
  // gather can still have the turn.
  if (shown.empty()) return Json::object();
  realm_state[HERB_CLOCK] = turn;
  // After one brew and one pass the card is told as showing 2, so a pass also moves the wording
  // on.
  const std::int64_t showing = json::get_int(realm_state, "herb_brews") + json::get_int(realm_state, "herb_brew_passes");
  return _present_herb_event(_told_for_showing(shown, showing), state, "herb");
}

// Cuts the card to at most three recipes plus the choice that names none. It returns an empty
// object when no recipe is left, since passing alone makes no card.
Json OriginBeats::_assemble_herb_brew_choices(const Json& event, EventState& state, int realm) const {
  const Json& choices = json::array_ref(event, "choices");
  const std::int64_t toxin = json::get_int(*OriginLedgerView(_s._game, "herb_ledger"), "toxin");
  const Json& assists = json::array_ref(state.qi_state, "assists");
  const bool dan_assisted =
      std::any_of(assists.begin(), assists.end(), [](const Json& a) { return a.is_string() && a == "dan"; });
  std::vector<std::size_t> recipes;
  const Json* pass = nullptr;
  for (std::size_t i = 0; i < choices.size(); ++i) {
    const std::string recipe = json::get_string(choices[i], "herb_recipe");
    if (recipe.empty()) {
      // A choice without a recipe is set aside and put back last, wherever it stood on the card.
      pass = &choices[i];
      continue;
    }
    if (!_s._game.ledgers().herb_recipe_affordable(recipe)) continue;
    // The foundation pill is brewed only for the gate ahead of the qi realm.
    if (recipe == "zhuji" && (realm != 1 || _s._game.has_tag("筑基丹") || dan_assisted)) continue;
    // The huadu recipe is offered only while there is toxin in the ledger.
    if (recipe == "huadu" && toxin <= 0) continue;
    recipes.push_back(i);
  }
  if (recipes.empty()) return Json::object();
  if (recipes.size() > 3) {
    // Priority decides which three stay, and the second sort restores the card's order. If choices
    // 0 to 3 rank 3, 0, 2, 1, they sort to 1, 3, 2, 0, are cut to 1, 3, 2 and are shown as 1, 2,
    // 3.
    std::stable_sort(recipes.begin(), recipes.end(), [&](std::size_t a, std::size_t b) {
      return herb_recipe_rank(json::get_string(choices[a], "herb_recipe")) <
             herb_recipe_rank(json::get_string(choices[b], "herb_recipe"));
    });
    recipes.resize(3);
    std::sort(recipes.begin(), recipes.end());
  }
  Json kept = Json::array();
  for (std::size_t i : recipes) kept.push_back(choices[i]);
  if (pass) kept.push_back(*pass);
  if (kept == choices) return event;
  Json shown = event;
  shown["choices"] = std::move(kept);
  return shown;
}

Json OriginBeats::_maybe_present_herb_heal(EventState& state, EventPool& pools, int realm, Json& realm_state,
                                              std::int64_t turn) {
  if (json::get_int(*OriginLedgerView(_s._game, "herb_ledger"), "toxin") < HERB_HEAL_TOXIN_LINE ||
      json::get_int(realm_state, "herb_heals") >= 1)
    return Json::object();
  const BeatGate open = drawable_gate(state, pools);
  // The first open heal in pool order is taken, with no roll. Unlike a gather it is marked played.
  for (const Json& event : pools.herb_pool_for(realm)) {
    if (!herb_id_has(event, ".heal") || !open(event)) continue;
    state.played_ids.add(json::get_string(event, "id"));
    realm_state["herb_heals"] = json::get_int(realm_state, "herb_heals") + 1;
    realm_state[HERB_CLOCK] = turn;
    return _present_herb_event(event, state, "herb");
  }
  return Json::object();
}

Json OriginBeats::_maybe_present_herb_gather(EventState& state, EventPool& pools, int realm, Json& realm_state,
                                                std::int64_t turn) {
  const std::int64_t gathers = json::get_int(realm_state, "herb_gathers");
  if (gathers >= NumericModel::get_origin_herb_gather_per_realm()) return Json::object();
  const Json& pool = pools.herb_pool_for(realm);
  const auto shown = [&](const Json& event) {
    // gathers was read at the start of the method and is not changed in between, so this adds
    // exactly one per card shown.
    realm_state["herb_gathers"] = gathers + 1;
    realm_state[HERB_CLOCK] = turn;
    return _present_herb_event(event, state, "herb");
  };
  // The gathers and the black market come again by their counts, each by its own gates.
  const BeatGate open_again = drawable_gate(state, pools, false);
  if (json::get_int(realm_state, "herb_black_asked") < 1 && gathers >= HERB_BLACK_MIN_GATHERS) {
    for (const Json& event : pool)
      if (herb_id_has(event, ".black") && open_again(event)) {
        // The black market goes through the same lambda, so it also uses up one of the realm's
        // gathers.
        realm_state["herb_black_asked"] = 1;
        return shown(event);
      }
  }
  std::vector<const Json*> candidates;
  for (const Json& event : pool)
    if (herb_id_has(event, ".gather") && !herb_id_has(event, ".black") && open_again(event))
      candidates.push_back(&event);
  if (candidates.empty()) return Json::object();
  // Not marked played: the counter moves the hash on, one order per character.
  const std::string key = tfmt("herb:gather|%d|%d", static_cast<std::int64_t>(_s._game.get_run_name_salt()), gathers);
  // The key holds the character's salt and the gather count, so the same life at the same count
  // and with the same number of candidates starts from the same place.
  std::int64_t index = _origin_beat_hash_index(key, static_cast<std::int64_t>(candidates.size()));
  // The order may land on a card this realm already told: the next one not yet told is taken.
  const std::int64_t seen = json::get_int(realm_state, "herb_gather_seen");
  // herb_gather_seen keeps one bit per candidate position, and 62 bits stay clear of the sign bit.
  // A start beyond that range is neither moved nor recorded.
  const std::int64_t n = static_cast<std::int64_t>(std::min<std::size_t>(candidates.size(), 62));
  // With three candidates, a start at 1 and seen equal to 2, bit 1 is set, so the walk moves to 2
  // and seen becomes 6. If the bits are all set, n steps lead back to the start and that card is
  // told again.
  for (std::int64_t step = 0; step < n && index < n && (seen >> index & 1); ++step) index = (index + 1) % n;
  if (index < 62) realm_state["herb_gather_seen"] = seen | (std::int64_t{1} << index);
  return shown(*candidates[static_cast<std::size_t>(index)]);
}

}  // namespace xianlu
