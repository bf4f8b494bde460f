// The poor family's resolve beats (shame and offer cards, the yuju question,
// the nascent-soul closing card) and the exile's black market (the debt
// collector, market cards) and its doom card late in a realm.

#include <algorithm>

#include "core/format.h"
#include "core/text_variant.h"
#include "data/sect_definitions.h"
#include "event/event_pool.h"
#include "event/origin/origin_beats.h"
#include "event/origin/origin_ledger_view.h"
#include "event/scheduler/event_scheduler.h"
#include "event/scheduler/realm_lookup.h"
#include "state/game_state.h"
#include "numeric/numeric_model.h"

namespace xianlu {

namespace {

// The qi realm's offers (a master's field, a clan's patronage) are made to one
// on no sect's roll; the foundation's gate blocks its offer for anyone outside
// a sect, already inside its inner ranks or heading one of its halls.
bool resolve_offer_blocked(const GameState& game, int realm, bool sect_joined) {
  if (realm == 1) return game.has_tag(SectDefinitions::ON_ROLL_TAG);
  return realm == 2 && (!sect_joined || game.has_tag("内门弟子") || game.has_tag("真传弟子") ||
                        game.has_tag("执掌戒律堂") || game.has_tag("执掌外事堂"));
}

}  // namespace

Json OriginBeats::_inj_resolve(EventState& state, EventPool& pools) {
  if (!_s._game.is_game_active() || _s._game.get_origin_id() != "hanmen") return EventScheduler::no_card();
  const int realm = _s._game.get_realm_index();
  std::int64_t resolve = 0, earned_total = 0, idle_realms = 0;
  {
    const OriginLedgerView ledger(_s._game, "resolve_ledger");
    resolve = json::get_int(*ledger, "resolve");
    earned_total = json::get_int(*ledger, "earned_total");
    idle_realms = json::get_int(*ledger, "idle_realms");
  }
  if (realm == 4) {
    // The closing card: which of the two depends on the resolve held now.
    if (earned_total < 1) return EventScheduler::no_card();
    const char* id = resolve >= HANMEN_CLOSE_HIGH_RESOLVE ? HANMEN_CLOSE_HIGH_EVENT_ID : HANMEN_CLOSE_LOW_EVENT_ID;
    if (state.played_ids.has(id)) return EventScheduler::no_card();
    const Json& event = or_empty(pools.ys_event(id));
    if (event.empty()) return EventScheduler::no_card();
    state.played_ids.add(id);
    return _present_herb_event(event, state, "resolve");
  }
  if (realm < 0 || realm > 3) return EventScheduler::no_card();
  Json* realm_state = _herb_realm_state_for(state, realm);
  if (!realm_state) return EventScheduler::no_card();
  const BeatFinder find = beat_finder(pools, "incense");

  if (!json::get_bool(*realm_state, "hanmen_yuju_asked") &&
      resolve >= NumericModel::get_origin_resolve_ledger_threshold() && idle_realms >= 1) {
    const Json& event = or_empty(find(HANMEN_YUJU_EVENT_ID));
    if (!event.empty()) {
      (*realm_state)["hanmen_yuju_asked"] = true;
      // Asked once a realm: each realm tells it in its own words.
      return _present_herb_event(_told_for_showing(event, realm), state, "resolve");
    }
  }

  const std::int64_t turn = state.realm_turn_count;
  if (turn < _origin_beat_min_turn(state, realm) ||
      !_origin_beat_spaced(*realm_state, "hanmen_last_any_turn", turn, ORIGIN_LEDGER_SPACING_TURNS))
    return EventScheduler::no_card();

  const std::int64_t draws = json::get_int(*realm_state, "hanmen_draws");
  const bool arrogance = _s._game.has_tag("傲骨");
  bool flipped = false;
  if (draws == 0 && !arrogance) flipped = TextVariantRng::roll_index(2) == 1;
  const bool blocked = resolve_offer_blocked(_s._game, realm, _s.sect_truth(state));
  const bool shame = (draws + (flipped ? 1 : 0)) % 2 == 0 || arrogance || blocked;
  const std::string key = realm_key_of(realm);
  const std::string shame_id = tfmt("event:v19.%s.hanmen.shame", key);
  const std::string offer_id = tfmt("event:v19.%s.hanmen.offer", key);
  const std::string& primary = shame ? shame_id : offer_id;
  const std::string& alternative = shame && !blocked ? offer_id : shame_id;

  const Json* event = _pick_open_beat(primary, find, state, pools);
  if (!event && !arrogance) event = _pick_open_beat(alternative, find, state, pools);
  if (!event) return EventScheduler::no_card();
  state.played_ids.add(json::get_string(*event, "id"));
  (*realm_state)["hanmen_draws"] = draws + 1;
  (*realm_state)["hanmen_last_any_turn"] = turn;
  return _present_herb_event(*event, state, "resolve");
}

Json OriginBeats::_inj_market(EventState& state, EventPool& pools) {
  const int realm = _s._game.get_realm_index();
  if (!_s._game.is_game_active() || _s._game.get_origin_id() != "exile_people" || realm < 0 || realm > 3)
    return EventScheduler::no_card();
  Json* realm_state = _herb_realm_state_for(state, realm);
  if (!realm_state) return EventScheduler::no_card();
  const BeatFinder find = beat_finder(pools, "incense");

  // The collector comes ahead of the clock, once a realm.
  if (_s._game.has_tag("黑市污点") && !json::get_bool(*realm_state, "exile_collect_asked")) {
    const Json& event = or_empty(find(HANMEN_COLLECT_EVENT_ID));
    if (!event.empty()) {
      (*realm_state)["exile_collect_asked"] = true;
      return _present_herb_event(_told_for_showing(event, realm), state, "market");
    }
  }

  const std::int64_t turn = state.realm_turn_count;
  if (turn < _origin_beat_min_turn(state, realm) ||
      !_origin_beat_spaced(*realm_state, "exile_last_any_turn", turn, ORIGIN_LEDGER_SPACING_TURNS) ||
      json::get_int(*realm_state, "exile_market_shown") >= EXILE_MARKET_PER_REALM)
    return EventScheduler::no_card();
  const Json& event =
      or_empty(_pick_open_beat(tfmt("event:v19.%s.exile.market", realm_key_of(realm)), find, state, pools, true));
  if (event.empty()) return EventScheduler::no_card();
  state.played_ids.add(json::get_string(event, "id"));
  (*realm_state)["exile_market_shown"] = json::get_int(*realm_state, "exile_market_shown") + 1;
  (*realm_state)["exile_last_any_turn"] = turn;
  return _present_herb_event(event, state, "market");
}

bool OriginBeats::_exile_has_doom_cause() const {
  if (json::get_int(*OriginLedgerView(_s._game, "black_market_ledger"), "stains") > 0) return true;
  return std::any_of(EXILE_DOOM_CAUSE_TAGS.begin(), EXILE_DOOM_CAUSE_TAGS.end(),
                     [this](std::string_view tag) { return _s._game.has_tag(tag); });
}

Json OriginBeats::_inj_exile_doom(EventState& state, EventPool& pools) {
  const int realm = _s._game.get_realm_index();
  if (!_s._game.is_game_active() || _s._game.get_origin_id() != "exile_people" || realm < 1 || realm > 3)
    return EventScheduler::no_card();
  Json* realm_state = _herb_realm_state_for(state, realm);
  if (!realm_state || !_exile_has_doom_cause() ||
      json::get_int(*realm_state, "exile_doom_injected") >= EXILE_DOOM_INJECT_PER_REALM)
    return EventScheduler::no_card();
  const std::int64_t turn = state.realm_turn_count;
  if (turn < ORIGIN_LEDGER_MIN_TURN ||
      !_origin_beat_spaced(*realm_state, "exile_last_any_turn", turn, ORIGIN_LEDGER_SPACING_TURNS))
    return EventScheduler::no_card();
  // Only late in the realm, or near the end of the life.
  if (!NumericModel::is_realm_late_or_near_end(realm, _s._game.get_stat("cultivation"), _s._game.get_stat("lifespan")))
    return EventScheduler::no_card();
  // A line's next step, due now, is told first: its words follow the card before.
  if (state.chain(realm).armed() && !_s._chain_slot_waiting(state.chain(realm)))
    return EventScheduler::no_card();
  const EventList doom = pools.exile_doom_events_for_realm(realm, state.played_ids, _s._game.get_origin_id());
  if (doom.empty()) return EventScheduler::no_card();
  const Json event = *doom.front();
  state.played_ids.add(json::get_string(event, "id"));
  (*realm_state)["exile_doom_injected"] = json::get_int(*realm_state, "exile_doom_injected") + 1;
  (*realm_state)["exile_last_any_turn"] = turn;
  return _present_herb_event(event, state, "exile_doom");
}

}  // namespace xianlu
