// The clan branch's pressure, account and favour cards, and the royal
// orphan's beats: the retainers' obligation, the hunt lit once the seal is
// held with its notices, the royal blood, the march and the restoration.

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "core/format.h"
#include "core/text_variant.h"
#include "event/event_pool.h"
#include "event/origin/origin_beats.h"
#include "event/origin/origin_ledger_view.h"
#include "event/scheduler/event_scheduler.h"
#include "event/scheduler/realm_lookup.h"
#include "event/story_reading.h"
#include "event/settlement/event_settlement.h"
#include "state/game_state.h"
#include "numeric/numeric_model.h"

namespace xianlu {

// Offers at most one card per call to the clan branch or the royal orphan. An _inj_ method tests
// the origin, the realm and its own gates and answers no_card() when one fails; otherwise it
// writes its flags, counts, played ids or clock and hands the card to a presenter. Counts and
// clocks sit in the realm's Json state, while debts and the hunt's stage are read from ledgers.
// The royal methods share one clock, royal_last_any_turn, so a card that restarts it holds back
// the others that wait on it. Once the hunt has spent its cards for the realm, it turns to
// _maybe_hunt_ambient.
Json OriginBeats::_inj_clan(EventState& state, EventPool& pools) {
  const int realm = _s._game.get_realm_index();
  // The upper bound also keeps the index into the three-slot id arrays below in range: a wider
  // realm window needs longer arrays.
  if (!_s._game.is_game_active() || _s._game.get_origin_id() != "clan_branch" || realm < 0 || realm > 2)
    return EventScheduler::no_card();
  Json* realm_state = _herb_realm_state_for(state, realm);
  if (!realm_state) return EventScheduler::no_card();
  // Only the number is carried out of the block; the ledger view ends with it, before any card is
  // presented.
  std::int64_t debt = 0;
  {
    const OriginLedgerView ledger(_s._game, "clan_ledger");
    // A severed ledger closes the pressure card too, not just the account and the favour, because
    // the test stands before all three.
    if (json::get_int(*ledger, "severed") > 0) return EventScheduler::no_card();
    debt = json::get_int(*ledger, "debt");
  }
  // Nor once the life carried its tablets out or cut its ties: the clan keeps no account with it.
  const auto holds = [this](std::string_view t) { return _s._game.has_tag(t); };
  if (std::any_of(STORY_CLAN_LEFT_TAGS.begin(), STORY_CLAN_LEFT_TAGS.end(), holds) ||
      std::any_of(STORY_CLAN_GONE_TAGS.begin(), STORY_CLAN_GONE_TAGS.end(), holds))
    return EventScheduler::no_card();
  const std::int64_t turn = state.realm_turn_count;
  // Both time gates stand ahead of the pressure card as well, so it waits for the clan clock like
  // the other two.
  if (turn < _origin_beat_min_turn(state, realm) ||
      !_origin_beat_spaced(*realm_state, "clan_last_any_turn", turn, ORIGIN_LEDGER_SPACING_TURNS))
    return EventScheduler::no_card();
  const BeatFinder find = beat_finder(pools, "incense");
  // The count and the clock are written without any test, so a caller must already hold a card
  // that was found and whose gates are open. A null counter restarts the clock without counting
  // anything.
  auto shown = [&](const Json& event, const char* counter) {
    if (counter) (*realm_state)[counter] = json::get_int(*realm_state, counter) + 1;
    (*realm_state)["clan_last_any_turn"] = turn;
    return _present_herb_event(event, state, "clan");
  };

  // The pressure and the account come back realm by realm, not once a life,
  // but by their own gates all the same: struck from the register, the clan
  // has no kin's favours to call in; its head asks no elder's leave.
  LazyGate open_again(*this, state, pools, false);
  // The flag is set only once the card is found and open. A card its gates close today can
  // therefore still be asked on a later turn of the same realm.
  if (_s._game.has_tag("族债未偿") && !json::get_bool(*realm_state, "clan_pressure_asked")) {
    const Json& event = or_empty(find(CLAN_PRESSURE_EVENT_ID));
    if (!event.empty() && open_again(event)) {
      (*realm_state)["clan_pressure_asked"] = true;
      // The pressure passes no counter, so it uses up neither the account's nor the favour's share
      // of the realm.
      return shown(event, nullptr);
    }
  }

  // Each family has its own cap per realm, but the account also needs a debt of at least 1. With
  // debt 0 the favour alone can come.
  const bool account_open = debt >= 1 &&
                            json::get_int(*realm_state, "clan_account_shown") < NumericModel::get_origin_clan_account_per_realm();
  const bool favor_open = json::get_int(*realm_state, "clan_favor_shown") < NumericModel::get_origin_clan_favor_per_realm();
  // The roll is made only when both families are open, because && stops at the first false. With
  // one family shut no draw is spent, and the account is tried first by default.
  const bool favor_first = account_open && favor_open && TextVariantRng::roll_index(2) == 1;
  // The two families' ids of the realms 0 to 2, spelled once per process.
  static const auto family_ids = [](const char* pattern) {
    // The realm's number is its slot: 0, 1 and 2 each fill the pattern with their own realm key.
    std::array<std::string, 3> ids;
    for (int r = 0; r < 3; ++r) ids[static_cast<std::size_t>(r)] = tfmt(pattern, realm_key_of(r));
    return ids;
  };
  static const std::array<std::string, 3> account_ids = family_ids("event:v19.%s.clan_branch.account");
  static const std::array<std::string, 3> favor_ids = family_ids("event:v19.%s.clan_branch.favor");
  const auto at = static_cast<std::size_t>(realm);
  auto account = [&]() -> Json {
    if (!account_open) return EventScheduler::no_card();
    // Looked up without regard to played ids: only the realm's count limits it.
    const Json& event = or_empty(find(account_ids[at]));
    if (event.empty() || !open_again(event)) return EventScheduler::no_card();
    state.played_ids.add(json::get_string(event, "id"));
    return shown(event, "clan_account_shown");
  };
  auto favor = [&]() -> Json {
    if (!favor_open) return EventScheduler::no_card();
    // Unlike the account, the favour names a family and lets _pick_open_beat choose a card from
    // it. No pick comes back as an empty event.
    const Json& event = or_empty(_pick_open_beat(favor_ids[at], find, state, pools));
    if (event.empty()) return EventScheduler::no_card();
    state.played_ids.add(json::get_string(event, "id"));
    return shown(event, "clan_favor_shown");
  };
  // The second family is tried only if the first gives an empty card. Neither lambda writes its
  // count or the clock before it holds a card, so a failed first try does not block the second.
  Json answer = favor_first ? favor() : account();
  if (answer.empty()) answer = favor_first ? account() : favor();
  return answer;
}

// Works in a fixed order: the retainers' card, the lighting of the hunt, the hunt card for the
// stage, and the ambient notice once the realm's hunt cards are spent. The first card found ends
// the call, so a turn that shows the obligation does not light the hunt.
Json OriginBeats::_inj_hunt(EventState& state, EventPool& pools) {
  const int realm = _s._game.get_realm_index();
  if (!_s._game.is_game_active() || _s._game.get_origin_id() != "royal_orphan" || realm < 1 || realm > 3)
    return EventScheduler::no_card();
  Json* realm_state = _herb_realm_state_for(state, realm);
  if (!realm_state) return EventScheduler::no_card();
  std::int64_t obligation_debt = 0;
  std::int64_t stage = 0;
  {
    const OriginLedgerView ledger(_s._game, "royal_seal_ledger");
    obligation_debt = json::get_int(*ledger, "obligation_debt");
    stage = json::get_int(*ledger, "hunt_stage");
  }
  const BeatFinder find = beat_finder(pools, "incense");
  const std::int64_t turn = state.realm_turn_count;

  // The retainers ask ahead of the clock, once a realm.
  if (obligation_debt >= NumericModel::get_origin_royal_obligation_threshold() &&
      !json::get_bool(*realm_state, "royal_obligation_asked")) {
    // A missing card leaves the flag unset and lets the call go on to the hunt.
    const Json& event = or_empty(find(ROYAL_OBLIGATION_EVENT_ID));
    if (!event.empty()) {
      (*realm_state)["royal_obligation_asked"] = true;
      // Neither the hunt's clock nor its count is written here, so the obligation does not delay
      // the next hunt card.
      return _present_herb_event(event, state, "hunt");
    }
  }

  bool lit_now = false;
  if (stage == 0) {
    // Four things keep an unlit hunt dark: a lighting already done in this realm, too early a
    // turn, no seal, or the 藏印 tag. The realm flag matters if the stage is 0 again after a
    // lighting: the same realm does not light it twice.
    if (json::get_bool(*realm_state, "royal_hunt_ignited") || turn < ORIGIN_LEDGER_MIN_TURN ||
        !_s._game.ledgers().has_royal_seal() || _s._game.has_tag("藏印"))
      return EventScheduler::no_card();
    // The hunt is lit whether or not a card follows this turn.
    _s._game.ledgers().add_royal_hunt_stage(1);
    if (!_s._game.has_tag(ROYAL_HUNT_TAG)) _s._game.add_tag(ROYAL_HUNT_TAG, "suo");
    (*realm_state)["royal_hunt_ignited"] = true;
    // The stage was read before the ledger changed, so the local copy is raised by hand. Left at 0
    // it would not match the ledger for the rest of the call.
    stage = 1;
    lit_now = true;
  }

  // From stage 3 the realm allows one hunt card more: a base of 2 would become 3.
  const std::int64_t cap = NumericModel::get_origin_royal_hunt_inject_per_realm() + (stage >= 3 ? 1 : 0);
  // The notices are reached only with the cap used up. Below the cap, a clock that is not ready
  // ends the call with no card at all.
  if (json::get_int(*realm_state, "royal_hunt_injected") >= cap)
    return _maybe_hunt_ambient(state, pools, *realm_state, turn);
  if (turn < ORIGIN_LEDGER_MIN_TURN ||
      !_origin_beat_spaced(*realm_state, "royal_last_any_turn", turn, ORIGIN_LEDGER_SPACING_TURNS))
    return EventScheduler::no_card();
  // Stage 1 draws from the spy family, stage 2 from the blade family, and 3 or more from the
  // press. The explicit string_view casts give the branches one type.
  const std::string_view family = stage >= 3   ? EventSettlement::ROYAL_PRESS_EVENT_ID
                                  : stage == 2 ? std::string_view(ROYAL_HUNT_BLADE_EVENT_ID)
                                               : std::string_view(ROYAL_HUNT_SPY_EVENT_ID);
  const Json& event = or_empty(_pick_open_beat(family, find, state, pools));
  if (event.empty()) return EventScheduler::no_card();
  // Reached only with a card in hand, so a family with nothing open costs neither a count nor a
  // clock restart.
  state.played_ids.add(json::get_string(event, "id"));
  (*realm_state)["royal_hunt_injected"] = json::get_int(*realm_state, "royal_hunt_injected") + 1;
  (*realm_state)["royal_last_any_turn"] = turn;
  Json answer = _present_herb_event(event, state, "hunt");
  // The chip goes on the presented answer, not on the pool's card, so later showings of the same
  // card do not carry it.
  if (lit_now)
    json::ensure_array(answer["event"], "preview_chips")
        .push_back(Json{{"kind", "tag_added"}, {"text", ROYAL_HUNT_TAG}, {"tag", ROYAL_HUNT_TAG}});
  return answer;
}

// Gives the first notice in list order that is unplayed and open, as long as the cap on played
// notices is not reached. It writes the same clock as the hunt cards, so a notice also pushes back
// the other royal beats that read it.
Json OriginBeats::_maybe_hunt_ambient(EventState& state, EventPool& pools, Json& realm_state, std::int64_t turn) {
  if (!_s._game.is_game_active() || json::get_int(*OriginLedgerView(_s._game, "royal_seal_ledger"), "hunt_stage") < 1)
    return Json::object();
  std::int64_t played = 0;
  const Json* next = nullptr;
  const BeatGate open = drawable_gate(state, pools);
  // The loop runs to the end even after a notice is found, because played must count the whole
  // list. With the first id played, the second closed and the third open, played is 1 and next is
  // the third.
  for (std::string_view id : HUNT_AMBIENT_IDS) {
    if (state.played_ids.has(id))
      ++played;
    else if (const Json* notice = pools.incense_event(id); !next && notice && open(*notice))
      next = notice;
  }
  if (played >= HUNT_AMBIENT_PER_RUN_CAP || !next) return Json::object();
  if (!_origin_beat_spaced(realm_state, "royal_last_any_turn", turn, HUNT_AMBIENT_SPACING_TURNS))
    return Json::object();
  const Json& event = *next;
  state.played_ids.add(json::get_string(event, "id"));
  realm_state["royal_last_any_turn"] = turn;
  return _present_herb_event(event, state, "hunt");
}

// The blood, the march and the opening share the royal turn gate and clock test.
bool OriginBeats::_royal_beat_due(const Json& realm_state, std::int64_t turn) {
  return turn >= ORIGIN_LEDGER_MIN_TURN &&
         _origin_beat_spaced(realm_state, "royal_last_any_turn", turn, ORIGIN_LEDGER_SPACING_TURNS);
}

Json OriginBeats::_present_royal_once(EventState& state, Json& realm_state, const Json& event,
                                         std::string_view shown_flag, std::string_view kind, bool restart_clock) {
  // An empty event returns before any mark is made, so a card absent from its pool is not recorded
  // as shown.
  if (event.empty()) return Json::object();
  // The blood, the march and the opening test this id before they come here, which is what keeps
  // them from being presented again.
  state.played_ids.add(json::get_string(event, "id"));
  realm_state[std::string(shown_flag)] = true;
  if (restart_clock) realm_state["royal_last_any_turn"] = state.realm_turn_count;
  return _present_herb_event(event, state, kind);
}

Json OriginBeats::_inj_royal_blood(EventState& state, EventPool& pools) {
  const int realm = _s._game.get_realm_index();
  if (!_s._game.is_game_active() || _s._game.get_origin_id() != "royal_orphan" || realm < 1 || realm > 3)
    return EventScheduler::no_card();
  Json* realm_state = _herb_realm_state_for(state, realm);
  // The null test must stay first, since the later terms read through realm_state.
  if (!realm_state || !_s._game.has_tag("王血初醒") || state.played_ids.has(ROYAL_BLOOD_EVENT_ID) ||
      json::get_bool(*realm_state, "royal_blood_presented") || !_royal_beat_due(*realm_state, state.realm_turn_count))
    return EventScheduler::no_card();
  // The blood answers the hunt's clock but does not restart it.
  return _present_royal_once(state, *realm_state, or_empty(pools.qi_event(ROYAL_BLOOD_EVENT_ID)),
                             "royal_blood_presented", "royal_blood", false);
}

// Takes its card from the gc pool in realm 3 alone, and restarts the royal clock, unlike the
// blood.
Json OriginBeats::_inj_royal_march(EventState& state, EventPool& pools) {
  if (!_s._game.is_game_active() || _s._game.get_origin_id() != "royal_orphan" || _s._game.get_realm_index() != 3)
    return EventScheduler::no_card();
  Json* realm_state = _herb_realm_state_for(state, 3);
  if (!realm_state || !_s._game.has_tag("复国征程") || state.played_ids.has(ROYAL_MARCH_EVENT_ID) ||
      !_royal_beat_due(*realm_state, state.realm_turn_count))
    return EventScheduler::no_card();
  return _present_royal_once(state, *realm_state, or_empty(pools.gc_event(ROYAL_MARCH_EVENT_ID)),
                             "royal_march_presented", "royal_march", true);
}

Json OriginBeats::_inj_royal_open(EventState& state, EventPool& pools) {
  if (!_s._game.is_game_active() || _s._game.get_origin_id() != "royal_orphan" || _s._game.get_realm_index() != 2)
    return EventScheduler::no_card();
  Json* realm_state = _herb_realm_state_for(state, 2);
  // The opening is for a life without the 复国诱惑 tag, and it waits until cultivation or lifespan
  // puts realm 2 late or near its end.
  if (!realm_state || _s._game.has_tag("复国诱惑") || state.played_ids.has(ROYAL_OPEN_EVENT_ID) ||
      !_royal_beat_due(*realm_state, state.realm_turn_count) ||
      !NumericModel::is_realm_late_or_near_end(2, _s._game.get_stat("cultivation"), _s._game.get_stat("lifespan")))
    return EventScheduler::no_card();
  return _present_royal_once(state, *realm_state, or_empty(pools.fd_event(ROYAL_OPEN_EVENT_ID)),
                             "royal_open_presented", "royal_open", true);
}

}  // namespace xianlu
