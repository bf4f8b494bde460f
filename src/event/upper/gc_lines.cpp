// The golden-core realm's phase checks: the Dao-title card on entry, the
// companion's doom line and echo, the assist openings, the elder and domain
// lines, the karma echo clock, the false-core reshape and the last stand; the
// pool draw, the chain presenter and the sword cultivator's pick.

#include <algorithm>
#include <string>

#include "core/random.h"
#include "event/event_pool.h"
#include "event/event_state.h"
#include "event/scheduler/event_scheduler.h"
#include "event/scheduler/realm_lookup.h"
#include "event/sect/dao_titles.h"
#include "event/sect/sect_lines.h"
#include "event/upper/upper_realm_lines.h"
#include "numeric/numeric_contract.h"
#include "numeric/numeric_model.h"
#include "state/game_state.h"

namespace xianlu {

namespace {

constexpr const char* GC_FOUNDER_TAG = "开宗立派";
constexpr const char* GC_FALSE_CORE_TAG = "假丹之瑕";
constexpr const char* GC_BLOOD_OATH_TAG = "血脉旧誓";
constexpr const char* GC_BLOOD_OATH_ECHO_ID = "event:v19.gc.echo.07";

// Arms the golden-core slot and marks the id as played in one step. The title card and the reshape
// opening both go through here. Draws that are handed played_ids, such as the reshape pick, can
// then tell that the id has been used.
void gc_arm(EventState& state, const std::string& id) {
  state.chain(3).set_event(id);
  state.played_ids.add(id);
}

}  // namespace

std::int64_t UpperRealmLines::_gc_threshold() const { return _upper_threshold(3); }

// Moves only while the life stands in realm 3. A missing counter reads as 0, so the first pass
// stores 1.
void UpperRealmLines::_advance_gc_echo_counter(EventState& state) {
  if (_s._game.get_realm_index() != 3) return;
  state.gc_state["echo_counter"] = json::get_int(state.gc_state, "echo_counter") + 1;
}

// One pass over everything that may claim the single chain slot of realm 3. The order of the steps
// is their priority: the first step to arm the slot ends the pass, and the later ones wait for
// another pass.
void UpperRealmLines::_run_gc_phase_checks(EventState& state, EventPool& pools) {
  if (_s._game.get_realm_index() != 3) return;
  Json& gc = state.gc_state;
  // The cooldown comes before the entry check, so while it holds even the title card waits and
  // entered_gc stays unset.
  if (_s._tick_chain_cooldown(state.chain(3), "gc")) return;
  auto armed = [&] { return state.chain(3).armed(); };
  if (!json::get_bool(gc, "entered_gc")) {
    // Set before the roll, so an empty roll is not tried again on the next pass; the checks below
    // then run in this same pass.
    gc["entered_gc"] = true;
    const Json choices = _s.dao_titles()._roll_dao_hao_choices();
    if (choices.is_array() && !choices.empty()) {
      gc["dao_hao_done"] = true;
      // Choices and text are kept in the state because only the id goes into the slot. The card is
      // built later, when _present_gc_chain_event finds that id there.
      gc["dao_hao_choices"] = choices;
      gc["dao_hao_text"] = _s.dao_titles()._pick_dao_hao_text();
      gc_arm(state, GC_DAOHAO_EVENT_ID);
      return;
    }
  }
  // The slot may still hold a card from an earlier pass. Without this test, and its repeats after
  // each step, a later step could overwrite an event that has not been shown yet.
  if (armed()) return;
  _s.sect_lines()._roll_doom_for(state, pools, "gc", 3);
  if (armed()) return;
  _s.sect_lines()._maybe_present_spouse_echo(state, pools, 3);
  if (armed()) return;
  _roll_gc_milestones(state, pools);
  if (armed()) return;
  _roll_gc_line_milestones(state, pools, "elder");
  if (armed()) return;
  _roll_gc_line_milestones(state, pools, "domain");
  if (armed()) return;
  _check_gc_echo(state, pools);
  if (armed()) return;
  _check_gc_reshape(state, pools);
  if (armed()) return;
  _check_gc_last_stand(state);
}

void UpperRealmLines::_roll_gc_milestones(EventState& state, EventPool& pools) {
  _roll_upper_assist_milestones(state, pools, 3);
}

const Json* UpperRealmLines::_pick_nascent_open(EventState& state, EventPool& pools) const {
  // Progress towards the threshold as a fraction: cultivation 450 of 900 gives 0.5. The floor of 1
  // keeps a zero or negative threshold from dividing by zero or turning the sign; the ratio can
  // exceed 1.
  const double ratio = static_cast<double>(_s._game.get_stat("cultivation")) /
                       static_cast<double>(std::max<std::int64_t>(1, _gc_threshold()));
  return pools.pick_nascent_open(json::array_ref(state.gc_state, "assists"), _s._game.get_stat("fortune"), ratio,
                                 _s._game.get_origin_id(), state.played_ids,
                                 json::get_string(state.qi_state, "sect_tier"));
}

void UpperRealmLines::_roll_gc_line_milestones(EventState& state, EventPool& pools, std::string_view line) {
  // Only the elder line has this gate: it needs sect_truth and no founder tag. The domain line
  // goes straight to the shared roll.
  if (line == "elder" && (!_s.sect_truth(state) || _s._game.has_tag(GC_FOUNDER_TAG))) return;
  // The ceremony mark follows a true result of the shared roll, for either line; a false one
  // leaves an earlier mark as it was.
  if (_roll_upper_line_milestones(state, pools, 3, line)) state.gc_state["sect_ceremony_pending"] = 1;
}

void UpperRealmLines::_check_gc_echo(EventState& state, EventPool& pools) {
  // From the contract alone: kept until it changes.
  static thread_local NumericModel::ContractRecordCache kept;
  const Json& params = kept.get([] { return NumericModel::get_gc_echo_params(); });
  // Keys the record lacks fall back to an interval of 3 to 5 and at most 3 echoes. The blood-oath
  // echo is named only while its tag is held.
  _check_upper_echo(state, pools, 3, json::get_int(params, "interval_min", 3), json::get_int(params, "interval_max", 5),
                    json::get_int(params, "max_echoes", 3),
                    _s._game.has_tag(GC_BLOOD_OATH_TAG) ? GC_BLOOD_OATH_ECHO_ID : "");
}

void UpperRealmLines::_check_gc_reshape(EventState& state, EventPool& pools) {
  Json& gc = state.gc_state;
  if (json::get_bool(gc, "reshape_started") || !_s._game.has_tag(GC_FALSE_CORE_TAG)) return;
  const std::int64_t t = _gc_threshold();
  // Opens at three tenths of the threshold, rounded down: a threshold of 1001 gives 300.3, so 300
  // cultivation is enough. A threshold of 0 or less keeps the line shut, since any cultivation
  // would otherwise pass.
  if (t <= 0 || _s._game.get_stat("cultivation") < static_cast<std::int64_t>(static_cast<double>(t) * 0.3)) return;
  const Json* pick = pools.pick_gc_line_opening(pools.pool("gc_reshape"), state.played_ids, _s._game.get_origin_id(),
                                                "", _s.sect_truth(state));
  // Nothing drawn leaves reshape_started unset, so a later pass can try again. The flag goes up
  // only together with an armed opening.
  if (!pick) return;
  gc["reshape_started"] = true;
  gc_arm(state, json::get_string(*pick, "id"));
}

void UpperRealmLines::_check_gc_last_stand(EventState& state) { _check_upper_last_stand(state, 3); }

bool UpperRealmLines::_has_sword_tag() const { return _s._game.has_tag("剑修"); }

// Overwrites one uniformly drawn member, so the offer keeps its size: with three picks and a draw
// of 1, the second becomes the sword pick. An empty offer or an empty sword pick returns the offer
// unchanged.
Json UpperRealmLines::_inject_sword_pick(Json result, const Json& sword_pick) {
  if (!result.is_array() || result.empty() || !sword_pick.is_object() || sword_pick.empty()) return result;
  result[global_rng().below(static_cast<std::uint32_t>(result.size()))] = sword_pick;
  return result;
}

Json UpperRealmLines::_present_gc_pool_event(EventState& state, EventPool& pools) {
  return _present_upper_pool_event(3, state, pools);
}

Json UpperRealmLines::_present_gc_chain_event(EventState& state, EventPool& pools) {
  // Read in place: the slot is written only after its last look.
  const std::string_view id = state.chain(3).event_id();
  // Stays null unless the title card is built below. The reference `event` may point into it, so
  // it has to live as long as that reference, and the null test further down tells the two sources
  // apart.
  Json dao_hao;
  const Json& event = id == GC_DAOHAO_EVENT_ID ? (dao_hao = _s.dao_titles()._build_dao_hao_event(state))
                                               : or_empty(pools.gc_event(id));
  // An unknown id or a closed gearing event would block the slot for good, so it is freed and the
  // request starts over.
  if (event.empty() || _gearing_closed(event, pools)) {
    state.chain(3).clear_event();
    return _s._restart_request(state, pools);
  }
  if (json::get_text(event, "lane") == "nascent_assist") return _s._present_assist_ceremony(event, "gc_chain");
  // The title card made here is handed over, not copied.
  if (!dao_hao.is_null()) return _present_upper_chain_card(std::move(dao_hao), "gc_chain", state);
  return _present_upper_chain_card(event, "gc_chain", state);
}

}  // namespace xianlu
