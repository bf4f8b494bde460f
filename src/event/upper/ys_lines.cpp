// The nascent-soul realm's phase checks: the first awakening on entry, the
// Dao-title upgrade, the second awakening, the companion's doom line and
// echo, the assist openings, the boundary and mortal-return lines, the karma
// echo clock, the phantom infant's nourishing line, the realm tribulations and
// the last stand; the pool draw and the chain presenter.

#include <algorithm>
#include <string>

#include "core/random.h"
#include "event/event_pool.h"
#include "event/event_state.h"
#include "event/scheduler/event_scheduler.h"
#include "event/scheduler/lifespan_lines.h"
#include "event/scheduler/realm_lookup.h"
#include "event/sect/dao_titles.h"
#include "event/sect/sect_lines.h"
#include "event/upper/upper_realm_lines.h"
#include "numeric/numeric_model.h"
#include "state/game_state.h"

namespace xianlu {

namespace {

constexpr const char* YS_PHANTOM_INFANT_TAG = "虚影婴成";
// With a threshold of 1000 the line can open from a cultivation of 300.
constexpr double YS_WENYANG_START_RATIO = 0.3;

// The id counts as played from the moment it is armed, not when its card is shown, so a later draw
// that filters by played_ids cannot pick it again while it waits in the slot.
void ys_arm(EventState& state, const std::string& id) {
  state.chain(4).set_event(id);
  state.played_ids.add(id);
}

}  // namespace

// Outside realm index 4 the counter stands still.
void UpperRealmLines::_advance_ys_echo_counter(EventState& state) {
  if (_s._game.get_realm_index() != 4) return;
  state.ys_state["echo_counter"] = json::get_int(state.ys_state, "echo_counter") + 1;
}

// Arms at most one card a pass. Slot 4 is the only hand-over between the checks: each may fill it,
// and the armed() test after it ends the pass, because a later check would overwrite the waiting
// card. The order of the calls is therefore their priority, and moving one changes which card wins
// when several are due.
void UpperRealmLines::_run_ys_phase_checks(EventState& state, EventPool& pools) {
  if (_s._game.get_realm_index() != 4) return;
  Json& ys = state.ys_state;
  auto armed = [&] { return state.chain(4).armed(); };
  if (!json::get_bool(ys, "entered_ys")) {
    // Set before the roll, so the first awakening gets a single try on the first pass in this
    // realm. If the offer is empty, the pass goes on to the checks below and shentong_done stays
    // unset, which also keeps _maybe_shentong_echo closed.
    ys["entered_ys"] = true;
    Json offer = _roll_shentong_choices();
    if (!offer.empty()) {
      ys["shentong_done"] = true;
      // The offer and its text are stored before the slot is armed, because _build_shentong_event
      // reads them back from ys_state when the card is presented.
      ys["shentong_choices"] = std::move(offer);
      ys["shentong_text"] = _pick_shentong_text();
      ys_arm(state, std::string(YS_SHENTONG_CHAIN_ID));
      return;
    }
  }
  _s.dao_titles()._maybe_dao_title_upgrade(state, "ys");
  if (armed()) return;
  // A true answer ends the pass for everything below. The first awakening and the title upgrade
  // stand above this line, so the cooldown does not hold them back.
  if (_s._tick_chain_cooldown(state.chain(4), "ys")) return;
  _maybe_shentong_echo(state);
  if (armed()) return;
  _s.sect_lines()._roll_doom_for(state, pools, "ys", 4);
  if (armed()) return;
  _s.sect_lines()._maybe_present_spouse_echo(state, pools, 4);
  if (armed()) return;
  _roll_ys_milestones(state, pools);
  if (armed()) return;
  _roll_ys_line_milestones(state, pools, "boundary");
  if (armed()) return;
  _roll_ys_line_milestones(state, pools, "mortal_return");
  if (armed()) return;
  _check_ys_echo(state, pools);
  if (armed()) return;
  _check_ys_wenyang(state, pools);
  if (armed()) return;
  _check_ys_tribulations(state, pools);
  if (armed()) return;
  // Reached only when every check above left the slot empty, so the last stand never displaces
  // another card.
  _check_ys_last_stand(state);
}

void UpperRealmLines::_roll_ys_milestones(EventState& state, EventPool& pools) {
  _roll_upper_assist_milestones(state, pools, 4);
}

const Json* UpperRealmLines::_pick_spirit_open(EventState& state, EventPool& pools) const {
  // The floor of 1 keeps the division defined when the threshold is zero or negative. A
  // cultivation of 450 against a threshold of 900 gives 0.5.
  const double ratio = static_cast<double>(_s._game.get_stat("cultivation")) /
                       static_cast<double>(std::max<std::int64_t>(1, _upper_threshold(4)));
  return pools.pick_spirit_open(json::array_ref(state.ys_state, "assists"), _s._game.get_stat("fortune"), ratio,
                                _s._game.get_origin_id(), state.played_ids,
                                json::get_string(state.qi_state, "sect_tier"));
}

void UpperRealmLines::_roll_ys_line_milestones(EventState& state, EventPool& pools, std::string_view line) {
  _roll_upper_line_milestones(state, pools, 4, line);
}

void UpperRealmLines::_check_ys_echo(EventState& state, EventPool& pools) {
  const NumericModel::EchoParams p = NumericModel::get_ys_echo_params();
  _check_upper_echo(state, pools, 4, p.interval_min, p.interval_max, p.max_echoes);
}

void UpperRealmLines::_check_ys_wenyang(EventState& state, EventPool& pools) {
  Json& ys = state.ys_state;
  if (json::get_bool(ys, "wenyang_started") || !_s._game.has_tag(YS_PHANTOM_INFANT_TAG)) return;
  const std::int64_t t4 = _upper_threshold(4);
  // Without the zero test, a threshold of 0 would let a cultivation of 0 pass. The product is cut
  // to a whole number: a threshold of 1005 gives 301.5, so 301 is enough.
  if (t4 <= 0 ||
      _s._game.get_stat("cultivation") < static_cast<std::int64_t>(static_cast<double>(t4) * YS_WENYANG_START_RATIO))
    return;
  const Json* pick = pools.pick_ys_line_opening(pools.pool("ys_wenyang"), state.played_ids, _s._game.get_origin_id(),
                                                _s.sect_truth(state));
  // The started flag is still unset here, so a pass that finds no fitting opening leaves the line
  // free to try again on a later one.
  if (!pick) return;
  ys["wenyang_started"] = true;
  ys_arm(state, json::get_string(*pick, "id"));
}

// Walks the kinds in the order of YS_KALPA_KINDS and arms a card for the first unspent kind that
// both holds and has one. Kinds that do not hold yet stay open for later passes.
void UpperRealmLines::_check_ys_tribulations(EventState& state, EventPool& pools) {
  const NumericModel::YsTribulationParams p = NumericModel::get_ys_tribulation_params();
  const std::int64_t t4 = _upper_threshold(4);
  // The limits point different ways: demon and heaven hold at or above theirs, decay at or below,
  // challenge strictly below. A kind with no branch of its own is judged by the heaven rule in the
  // last return.
  const auto holds = [&](std::string_view kind) {
    if (kind == "demon") return static_cast<double>(_s._game.get_stat("inner_demon")) >= p.demon;
    // With an age limit of 1000 and a ratio of 0.1, decay holds once the remaining lifespan is 100
    // or less.
    if (kind == "decay")
      return _s.lifespan_lines()._remaining_lifespan(4) <=
             static_cast<std::int64_t>(static_cast<double>(NumericModel::get_hard_age_limit(4)) * p.decay_ratio);
    if (kind == "challenge") return static_cast<double>(_s._game.get_stat("combat_power")) < p.combat_floor;
    return t4 > 0 &&
           _s._game.get_stat("cultivation") >= static_cast<std::int64_t>(static_cast<double>(t4) * p.heaven_ratio);
  };
  // A reference into ys_state, so marking a kind below changes the event state itself.
  Json& checked = member_object(state.ys_state, "kalpa_checked");
  for (std::string_view kind : YS_KALPA_KINDS) {
    const std::string key(kind);
    if (checked.contains(key) || !holds(kind)) continue;
    // A kind is spent the first time it holds, with or without a card.
    checked[key] = true;
    EventList matches = pools.unplayed_events(pools.pool("ys_kalpa"), state.played_ids, _s._game.get_origin_id(), "",
                                              _s.sect_truth(state));
    std::erase_if(matches, [&](const Json* e) { return json::get_text(*e, "kalpa") != kind; });
    // The loop goes on to the next kind, so one pass can spend several kinds but arms one card at
    // most. The test also keeps the random index below from being drawn over an empty list.
    if (matches.empty()) continue;
    ys_arm(state, json::get_string(*matches[global_rng().below(static_cast<std::uint32_t>(matches.size()))], "id"));
    return;
  }
}

void UpperRealmLines::_check_ys_last_stand(EventState& state) { _check_upper_last_stand(state, 4); }

Json UpperRealmLines::_present_ys_pool_event(EventState& state, EventPool& pools) {
  return _present_upper_pool_event(4, state, pools);
}

Json UpperRealmLines::_present_ys_chain_event(EventState& state, EventPool& pools) {
  // Read in place: the slot is written only after its last look.
  const std::string_view id = state.chain(4).event_id();
  // Both awakening cards are built from the choices stored in ys_state, so they must be caught
  // before the pool lookup.
  if (id == YS_SHENTONG_CHAIN_ID || id == YS_SHENTONG_ECHO_CHAIN_ID) {
    return _present_upper_chain_card(_build_shentong_event(state), "ys_chain", state);
  }
  if (id == YS_DAOHAO_UP_EVENT_ID) return _s.dao_titles()._present_dao_title_upgrade(state, "ys");
  const Json& event = or_empty(pools.ys_event(id));
  // An id without an event in the pools, or one that is closed by now, gives up its slot before
  // the request starts over. Left in place, it would still be waiting there on the next look.
  if (event.empty() || _gearing_closed(event, pools)) {
    state.chain(4).clear_event();
    return _s._restart_request(state, pools);
  }
  if (json::get_text(event, "lane") == "spirit_assist") return _s._present_assist_ceremony(event, "ys_chain");
  return _present_upper_chain_card(event, "ys_chain", state);
}

}  // namespace xianlu
