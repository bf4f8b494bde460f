// The rural origin's homeland beats (the omen of a ruined home, the knife
// echo, the homeland echoes), the heaven-chosen disciple's doubt card, and
// the white-root payoff that serves a talent rank rather than an origin.

#include "core/format.h"
#include "core/random.h"
#include "data/reveal_definitions.h"
#include "data/talent_definitions.h"
#include "event/event_pool.h"
#include "event/origin/origin_beats.h"
#include "event/origin/origin_ledger_view.h"
#include "event/scheduler/event_scheduler.h"
#include "event/scheduler/realm_lookup.h"
#include "state/game_state.h"
#include "numeric/numeric_model.h"

namespace xianlu {

Json OriginBeats::_inj_homeland(EventState& state, EventPool& pools) {
  const int realm = _s._game.get_realm_index();
  if (!_s._game.is_game_active() || _s._game.get_origin_id() != "rural" || realm < 1 || realm > 5) return EventScheduler::no_card();
  Json* realm_state = _herb_realm_state_for(state, realm);
  const std::int64_t turn = state.realm_turn_count;
  if (!realm_state || turn < ORIGIN_LEDGER_MIN_TURN ||
      !_origin_beat_spaced(*realm_state, "rural_last_any_turn", turn, ORIGIN_LEDGER_SPACING_TURNS))
    return EventScheduler::no_card();
  const BeatFinder incense = beat_finder(pools, "incense");
  auto shown = [&](const Json& event) {
    (*realm_state)["rural_last_any_turn"] = turn;
    return _present_herb_event(event, state, "homeland");
  };

  // The omen is not marked played: a home in ashes may speak again next realm.
  if (_s._game.has_tag("故土成灰") && !json::get_bool(*realm_state, "rural_omen_asked")) {
    const Json* omen = nullptr;
    if (realm == 4) omen = pools.ys_event(RURAL_OMEN_EVENT_IDS[2]);
    else if (realm == 5) omen = pools.st_event(RURAL_OMEN_EVENT_IDS[3]);
    else if (realm == 3) omen = incense(RURAL_OMEN_EVENT_IDS[1]);
    if (!omen) omen = incense(RURAL_OMEN_EVENT_IDS[0]);
    // A valley sunk under the reservoir has no ruins to show: an omen its gates close is not told.
    if (omen && !drawable_gate(state, pools)(*omen)) omen = nullptr;
    if (omen) {
      (*realm_state)["rural_omen_asked"] = true;
      _s._game.relics().queue_reveal_once(RevealDefinitions::MECH_RURAL, GameState::REVEAL_TIER_MECHANISM);
      // Told in the words of its realm: the qi realm and the foundation share this card.
      return shown(_told_for_showing(*omen, realm));
    }
  }

  if (json::get_int(*realm_state, "rural_return_shown") >= NumericModel::get_origin_rural_return_per_realm())
    return EventScheduler::no_card();

  // The knife echo is no homeland echo: it leaves the realm's return open. It is found once a life: a knife
  // worn at the waist or buried under a tree is not dug out of the pack again in the next realm.
  if (json::get_int(*OriginLedgerView(_s._game, "homeland_ledger"), "informed_fail_count") >= 1 &&
      !json::get_bool(*realm_state, "rural_knife_echo_asked") && !state.played_ids.has(RURAL_KNIFE_ECHO_EVENT_ID) &&
      global_rng().real() < RURAL_KNIFE_ECHO_CHANCE) {
    const Json& knife = or_empty(incense(RURAL_KNIFE_ECHO_EVENT_ID));
    if (!knife.empty()) {
      (*realm_state)["rural_knife_echo_asked"] = true;
      // The card is repeatable, so showing it records nothing by itself: the life's played ids keep it found.
      state.played_ids.add(RURAL_KNIFE_ECHO_EVENT_ID);
      return shown(knife);
    }
  }

  // Word from the village keeps to its gates: the span of the mortals who send
  // it, and what the life still has (the house not sold, the mother alive).
  const Json* echo = nullptr;
  if (realm >= 4) {
    echo = realm == 4 ? pools.ys_event(RURAL_HIGH_ECHO_EVENT_IDS[0]) : pools.st_event(RURAL_HIGH_ECHO_EVENT_IDS[1]);
    if (echo && !drawable_gate(state, pools)(*echo)) echo = nullptr;
  } else {
    echo = _pick_open_beat(tfmt("event:v19.%s.rural.echo", realm_key_of(realm)), incense, state, pools);
  }
  if (!echo) return EventScheduler::no_card();
  state.played_ids.add(json::get_string(*echo, "id"));
  (*realm_state)["rural_return_shown"] = json::get_int(*realm_state, "rural_return_shown") + 1;
  return shown(*echo);
}

Json OriginBeats::_inj_cangzhuo(EventState& state, EventPool& pools) {
  if (!_s._game.is_game_active() || _s._game.get_origin_id() != "sect_heaven_chosen" || _s._game.get_realm_index() != 2)
    return EventScheduler::no_card();
  if (json::get_bool(state.fd_state, "cangzhuo_doubt_asked") ||
      json::get_int(*OriginLedgerView(_s._game, "cangzhuo_ledger"), "streak") < NumericModel::get_origin_cangzhuo_streak_max())
    return EventScheduler::no_card();
  const Json& event = or_empty(pools.fd_event(CANGZHUO_DOUBT_EVENT_ID));
  if (event.empty()) return EventScheduler::no_card();
  state.fd_state["cangzhuo_doubt_asked"] = true;
  return _present_herb_event(event, state, "cangzhuo");
}

Json OriginBeats::_inj_white_payoff(EventState& state, EventPool& pools) {
  if (!_s._game.is_game_active() || _s._game.get_realm_index() < 2) return EventScheduler::no_card();
  if (_s._game.get_table_rank() != "white" || _s._game.has_tag("凡骨生光"))
    return EventScheduler::no_card();
  const EventList old_age = pools.talent_events_for_stage("old", state.played_ids, _s._game.get_origin_id(), _s.sect_truth(state));
  if (old_age.empty()) return EventScheduler::no_card();
  // The realm-pool presentation filters again, picks by fortune and marks the pick.
  Json candidates = Json::array();
  for (const Json* event : old_age) candidates.push_back(*event);
  return _s._present_pool_event(candidates, "talent", true, state, pools);
}

}  // namespace xianlu
