// The Daoist disciple's beats: the ordination, the name breach, fame, the
// incense debt, the realm's ritual, the vow and the talisman draw; and the
// intercept card that a held-back failure brings up first.

#include <algorithm>

#include "event/event_pool.h"
#include "event/origin/origin_beats.h"
#include "event/origin/origin_ledger_view.h"
#include "event/scheduler/event_scheduler.h"
#include "event/scheduler/realm_lookup.h"
#include "state/game_state.h"
#include "numeric/numeric_model.h"

namespace xianlu {

namespace {

// Picks at most one Daoist card per call by trying the lines in a fixed order, so an earlier line
// that has a card hides the later ones for that turn. _inj_incense reads both ledgers into locals,
// walks the lines and falls through to the talisman draw. Its cards wait on one clock, named here
// and kept in the realm's state. The breach and debt cards have their choices cut to what the
// ledgers allow before they are shown. The intercept stands apart: it ignores realm and clock and
// builds its card from the failure stashed in the state.
constexpr const char* DAOIST_CLOCK = "daoist_last_any_turn";

// The card unchanged when the filter drops nothing or everything, else a copy with the rest.
Json daoist_filtered_choices(const Json& event, const std::function<bool(const Json&)>& drop) {
  // With three choices and one dropped, the result is a copy holding two. With all three dropped
  // it is the card as it came, so a filter cannot leave the player without a choice.
  const Json& choices = json::array_ref(event, "choices");
  Json kept = Json::array();
  for (const Json& choice : choices)
    if (!drop(choice)) kept.push_back(choice);
  if (kept.empty() || kept.size() == choices.size()) return event;
  Json shown = event;
  shown["choices"] = std::move(kept);
  return shown;
}

Json daoist_intercept_choice(const char* id, const char* text, const char* result_text) {
  // Both effect lists are empty for every answer built here; the answers differ only in id and
  // texts.
  return Json{{"id", id},
              {"text", text},
              {"result_text", result_text},
              {"effects", Json::array()},
              {"fail_effects", Json::array()}};
}

}  // namespace

Json OriginBeats::_inj_daoist_intercept(EventState& state) {
  // A held-back failure is answered on the card after it, before any other line
  // can pass years over it; it lands even when the failing card's years carried
  // the disciple past the Daoist realms.
  if (state.daoist_intercept.empty() || !_s._game.is_game_active() ||
      _s._game.get_origin_id() != "daoist_disciple")
    return EventScheduler::no_card();
  return _present_daoist_intercept(state);
}

Json OriginBeats::_inj_incense(EventState& state, EventPool& pools) {
  if (!_s._game.is_game_active() || _s._game.get_origin_id() != "daoist_disciple") return EventScheduler::no_card();
  const int realm = _s._game.get_realm_index();
  if (realm < 0 || realm > 3) return EventScheduler::no_card();
  Json* realm_state = _herb_realm_state_for(state, realm);
  const std::int64_t turn = state.realm_turn_count;
  // The clock test covers the whole method, the draw included, so no line below needs to repeat
  // it.
  if (!realm_state || turn < _origin_beat_min_turn(state, realm) ||
      !_origin_beat_spaced(*realm_state, DAOIST_CLOCK, turn, DAOIST_FAMILY_SPACING_TURNS))
    return EventScheduler::no_card();
  Json& rs = *realm_state;
  bool untitled = false, breach_asked = false;
  std::int64_t name_breach = 0, incense_held = 0, neglect = 0;
  {
    // The ledger values are copied once, up front; the lines below decide on these copies even
    // after the breach has been marked in the ledger.
    const OriginLedgerView talismans(_s._game, "talisman_ledger");
    untitled = json::get_text(*talismans, "dao_title").empty();
    name_breach = json::get_int(*talismans, "name_breach");
    breach_asked = json::get_bool(*talismans, "breach_asked");
    const OriginLedgerView incense(_s._game, "incense_ledger");
    incense_held = json::get_int(*incense, "incense");
    neglect = json::get_int(*incense, "neglect");
  }
  // The two flags set how a line repeats. Fame alone leaves the clock running; the breach, the
  // ritual and the vow are marked played, while the ordination, fame and the debt are not.
  const auto shown = [&](const Json& event, bool restart_clock, bool mark_played) {
    if (restart_clock) rs[DAOIST_CLOCK] = turn;
    if (mark_played) state.played_ids.add(json::get_string(event, "id"));
    return _present_herb_event(event, state, "incense");
  };

  // The ordination returns at each spacing of the qi realm until a title is set.
  if (realm == 1 && turn >= DAOIST_ORDINATION_TURN && untitled) {
    const Json& event = or_empty(pools.incense_event(DAOIST_ORDINATION_EVENT_ID));
    if (!event.empty()) return shown(event, true, false);
  }
  // The asked mark sits in the talisman ledger rather than in the realm's state, so entering a new
  // realm does not by itself bring the breach back.
  if (name_breach >= 2 && !breach_asked) {
    const Json& event = or_empty(pools.incense_event(DAOIST_BREACH_EVENT_ID));
    if (!event.empty()) {
      _s._game.ledgers().mark_daoist_breach_asked();
      return shown(_assemble_daoist_breach_choices(event), true, true);
    }
  }
  // The incense is only compared with the cost here, not spent. The asked flag belongs to the
  // realm, so without the 清名远播 tag the card can come in realm 2 and again in realm 3.
  if ((realm == 2 || realm == 3) && incense_held >= DAOIST_FAME_INCENSE_COST &&
      !_s._game.has_tag("清名远播") && !json::get_bool(rs, "daoist_fame_asked")) {
    const Json& event = or_empty(pools.incense_event(DAOIST_FAME_EVENT_ID));
    if (!event.empty()) {
      rs["daoist_fame_asked"] = true;
      return shown(event, false, false);
    }
  }
  if (_s._game.has_tag("香火失信") && !json::get_bool(rs, "daoist_debt_asked")) {
    const Json& event = or_empty(pools.incense_event(DAOIST_DEBT_CHAIN_EVENT_ID));
    if (!event.empty()) {
      rs["daoist_debt_asked"] = true;
      // The choices are cut first, then the words are picked with the realm number as the showing,
      // since the card can return realm by realm.
      return shown(_told_for_showing(_assemble_daoist_debt_choices(event), realm), true, false);
    }
  }
  const std::string key = realm_key_of(realm);
  if (json::get_int(rs, "daoist_incense_gains") < NumericModel::get_origin_incense_gain_per_realm()) {
    const Json& ritual =
        or_empty(_pick_open_beat("event:v19." + key + ".daoist.ritual", beat_finder(pools, "incense"), state, pools));
    if (!ritual.empty()) {
      // The count goes up when the ritual is shown, before the player has answered it.
      rs["daoist_incense_gains"] = json::get_int(rs, "daoist_incense_gains") + 1;
      return shown(ritual, true, true);
    }
  }
  if (neglect > 0) {
    const Json& vow = or_empty(pools.incense_event("event:v19." + key + ".daoist.vow"));
    // The vow is fetched by its exact id, without _pick_open_beat, so the played test has to be
    // made by hand.
    if (!vow.empty() && !state.played_ids.has(json::get_text(vow, "id"))) return shown(vow, true, true);
  }
  return _maybe_present_daoist_draw(state, pools, realm, rs, turn);
}

// Comes last, so a draw appears only when no other Daoist line had a card. Two limits apply: the
// draws shown in this realm and the talismans held.
Json OriginBeats::_maybe_present_daoist_draw(EventState& state, EventPool& pools, int realm, Json& realm_state,
                                                std::int64_t turn) {
  // Realm 0 passes the caller's window but has no draw.
  if (realm < 1 || realm > 3) return Json::object();
  std::int64_t stock = 0;
  {
    const OriginLedgerView talismans(_s._game, "talisman_ledger");
    // The cap is on the sum over the kinds: two of one and one of another make a stock of 3.
    for (std::string_view kind : GameState::DAOIST_TALISMAN_KINDS) stock += json::get_int(*talismans, kind);
  }
  if (json::get_int(realm_state, "daoist_draws") >= NumericModel::get_origin_talisman_draw_per_realm() ||
      stock >= NumericModel::get_origin_talisman_stock_cap())
    return Json::object();
  const Json& event = or_empty(pools.incense_event("event:v19." + realm_key_of(realm) + ".daoist.draw"));
  if (event.empty()) return Json::object();
  // Read before the count is raised, so the realm's first draw is told as showing 0 and the second
  // as showing 1.
  const std::int64_t showing = json::get_int(realm_state, "daoist_draws");
  realm_state["daoist_draws"] = showing + 1;
  realm_state[DAOIST_CLOCK] = turn;
  return _present_herb_event(_told_for_showing(event, showing), state, "incense");
}

Json OriginBeats::_assemble_daoist_breach_choices(const Json& event) const {
  const std::string title = json::get_string(_s._game.ledgers().get_talisman_ledger(), "dao_title");
  // Only the change_title choice that leads to the title already held is dropped. The other titles
  // and the choices with different ids stay.
  return daoist_filtered_choices(event, [&](const Json& choice) {
    return json::get_text(choice, "id") == "change_title" && json::get_text(choice, "ordination_change") == title;
  });
}

Json OriginBeats::_assemble_daoist_debt_choices(const Json& event) const {
  // The backlash choice is kept from the point where neglect reaches the line, the line itself
  // included; below it the filter takes it out.
  const bool backlash_open = json::get_int(_s._game.ledgers().get_incense_ledger(), "neglect") >=
                             DAOIST_DEBT_BACKLASH_NEGLECT;
  return daoist_filtered_choices(
      event, [&](const Json& choice) { return !backlash_open && json::get_text(choice, "id") == "backlash"; });
}

Json OriginBeats::_present_daoist_intercept(EventState& state) {
  const Json& stash = state.daoist_intercept;
  const Json& choices = json::array_ref(json::object_ref(stash, "event"), "choices");
  const std::int64_t index = json::get_int(stash, "choice_index", -1);
  // A missing index reads as -1, and like any index outside the list it gives an empty choice.
  // That choice has no check, so the ward and the thunder talisman are not offered, while the
  // other answers still can be.
  const Json& held =
      index >= 0 && index < static_cast<std::int64_t>(choices.size()) ? choices[static_cast<std::size_t>(index)]
                                                                      : json::empty_object();
  const Json& check = json::object_ref(held, "check");
  const bool has_check = !json::get_string(check, "stat").empty();
  const Json talismans = _s._game.ledgers().get_talisman_ledger();

  Json options = Json::array();
  // The offers are tested one by one and do not exclude each other. The substitute needs realm 1
  // or higher but no check; the ward needs a hard check, and the thunder talisman one on
  // combat_power.
  if (_s._game.get_realm_index() >= 1 && json::get_int(talismans, "substitute") >= 1)
    options.push_back(daoist_intercept_choice("use_substitute", "焚替身符",
                                              "替身符化作一缕青烟，纸人替你挨下了这一劫。"));
  if (json::get_int(talismans, "ward") >= 1 && has_check && json::get_text(check, "difficulty") == "hard")
    options.push_back(daoist_intercept_choice("use_ward", "焚镇符，稳住心神", "镇符贴上眉心，乱了的心神一点点收拢。"));
  if (json::get_int(talismans, "thunder") >= 1 && has_check && json::get_text(check, "stat") == "combat_power")
    options.push_back(daoist_intercept_choice("use_thunder", "焚雷符，拼一把", "雷符在掌心炸开，你借着那股声势再扑上去。"));
  if (_s._game.ledgers().can_consume_miracle())
    options.push_back(daoist_intercept_choice("burn_incense", "烧一炷香，求一次转机", "一炷香点起，青烟直上，你再试一回。"));
  // A negative counter is raised to 0 before the cast, which would otherwise turn it into a huge
  // index. At the other end the last text repeats: with three texts, counts 0, 1 and 2 take them
  // in turn and 7 takes the third.
  const auto defeats = static_cast<std::size_t>(std::max<std::int64_t>(0, _s._game.get_dao_counter(DAOIST_DEFEATS_COUNTER)));
  // Added without a condition, so the card has an answer even with no talisman or incense to burn.
  options.push_back(daoist_intercept_choice("accept_defeat", "认了这一败",
                                            DAOIST_DEFEAT_TEXTS[std::min(defeats, DAOIST_DEFEAT_TEXTS.size() - 1)]));

  Json event = Json{{"id", DAOIST_INTERCEPT_EVENT_ID}, {"mode", "choice"},       {"title", DAOIST_INTERCEPT_TITLE},
                    {"advance_override", 0},           {"text", DAOIST_INTERCEPT_TEXT}, {"choices", options}};
  _s.current_kind = "choice";
  Json answer = _s._build_presentation(std::move(event), "choice", true, state);
  // This card is built without _present_herb_event, so its kind is written on the finished answer
  // here.
  answer["event"]["_v19_kind"] = "incense";
  return answer;
}

}  // namespace xianlu
