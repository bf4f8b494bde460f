// The golden-core realm's phase checks: the Dao-title card on entry, the
// companion's doom line and echo, the elder and domain lines, the karma echo
// clock, the false-core reshape and the last stand; and the chain presenter.

#include <string>

#include "core/random.h"
#include "event/event_pool.h"
#include "event/event_state.h"
#include "event/scheduler/event_scheduler.h"
#include "services/game_state.h"
#include "systems/numeric_model.h"

namespace xianlu {

namespace {

constexpr const char* GC_FOUNDER_TAG = "开宗立派";
constexpr const char* GC_FALSE_CORE_TAG = "假丹之瑕";
constexpr const char* GC_BLOOD_OATH_TAG = "血脉旧誓";
constexpr const char* GC_BLOOD_OATH_ECHO_ID = "event:v19.gc.echo.07";

std::string gc_milestone_key(double fraction) {
  std::string s = std::to_string(fraction);
  while (!s.empty() && s.back() == '0') s.pop_back();
  if (!s.empty() && s.back() == '.') s.pop_back();
  return s;
}

void gc_arm(Json& gc, EventState& state, const std::string& id) {
  gc["chain_event_id"] = id;
  state.played_ids.add(id);
}

}  // namespace

std::int64_t EventScheduler::_gc_threshold() const {
  return NumericModel::get_transition_cultivation_threshold(3, _game.is_dao_initiated());
}

void EventScheduler::_advance_gc_echo_counter(EventState& state) {
  if (_game.get_realm_index() != 3) return;
  state.gc_state["echo_counter"] = json::get_int(state.gc_state, "echo_counter") + 1;
}

void EventScheduler::_run_gc_phase_checks(EventState& state, EventPool& pools) {
  if (_game.get_realm_index() != 3) return;
  Json& gc = state.gc_state;
  if (_tick_chain_cooldown(gc, "gc")) return;
  auto armed = [&gc] { return !json::get_string(gc, "chain_event_id").empty(); };
  if (!json::get_bool(gc, "entered_gc")) {
    gc["entered_gc"] = true;
    const Json choices = _roll_dao_hao_choices();
    if (choices.is_array() && !choices.empty()) {
      gc["dao_hao_done"] = true;
      gc["dao_hao_choices"] = choices;
      gc["dao_hao_text"] = _pick_dao_hao_text();
      gc_arm(gc, state, GC_DAOHAO_EVENT_ID);
      return;
    }
  }
  if (armed()) return;
  _roll_doom_for(state, pools, "gc", gc);
  if (armed()) return;
  _maybe_present_spouse_echo(state, pools, gc);
  if (armed()) return;
  // The assist openings toward the nascent soul join here once their picker lands.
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

void EventScheduler::_roll_gc_line_milestones(EventState& state, EventPool& pools, std::string_view line) {
  const bool member = json::get_bool(state.qi_state, "sect_joined");
  if (line == "elder" && (!member || _game.has_tag(GC_FOUNDER_TAG))) return;
  const Json params = NumericModel::get_gc_line_params(line);
  const std::int64_t max_openings = json::get_int(params, "max_openings", 3);
  const std::int64_t t = _gc_threshold();
  if (t <= 0) return;
  Json& gc = state.gc_state;
  Json& record = json::ensure_object(gc, line == "elder" ? "elder_rolls" : "domain_rolls");
  const std::int64_t cultivation = _game.get_stat("cultivation");
  const std::string tier = json::get_string(state.qi_state, "sect_tier");
  for (const Json& m : json::array_ref(params, "milestones")) {
    const double fraction = json::to_real(m);
    const std::string key = gc_milestone_key(fraction);
    if (record.contains(key)) continue;
    if (static_cast<std::int64_t>(static_cast<double>(t) * fraction) > cultivation) continue;
    if (static_cast<std::int64_t>(record.size()) >= max_openings) return;
    record[key] = true;
    if (global_rng().real() >= NumericModel::get_gc_chain_probability(_game.get_stat("fortune"))) continue;
    const Json* pick = pools.pick_gc_line_opening(pools.pool(line == "elder" ? "gc_elder" : "gc_domain"),
                                                  state.played_ids, _game.get_origin_id(), tier, member);
    if (!pick) continue;
    gc_arm(gc, state, json::get_string(*pick, "id"));
    gc["sect_ceremony_pending"] = 1;
    return;
  }
}

void EventScheduler::_check_gc_echo(EventState& state, EventPool& pools) {
  Json& gc = state.gc_state;
  const Json params = NumericModel::get_gc_echo_params();
  Json& used = json::ensure_array(gc, "echo_used");
  if (static_cast<std::int64_t>(used.size()) >= json::get_int(params, "max_echoes", 3)) return;
  if (json::get_int(gc, "echo_threshold") <= 0)
    gc["echo_threshold"] =
        global_rng().range(json::get_int(params, "interval_min", 3), json::get_int(params, "interval_max", 5));
  if (json::get_int(gc, "echo_counter") < json::get_int(gc, "echo_threshold")) return;
  const Json& pool = pools.pool("gc_karma_echo");
  const bool member = json::get_bool(state.qi_state, "sect_joined");
  std::string chosen;
  if (_game.has_tag(GC_BLOOD_OATH_TAG)) {
    for (const Json* e : pools.unplayed_events(pool, state.played_ids, _game.get_origin_id(), "", member))
      if (json::get_string(*e, "id") == GC_BLOOD_OATH_ECHO_ID) chosen = GC_BLOOD_OATH_ECHO_ID;
  }
  if (chosen.empty())
    if (const Json* pick = pools.pick_unplayed(pool, state.played_ids, _game.get_origin_id(), member))
      chosen = json::get_string(*pick, "id");
  gc["echo_counter"] = 0;
  gc["echo_threshold"] = 0;
  if (chosen.empty()) return;
  used.push_back(chosen);
  gc_arm(gc, state, chosen);
}

void EventScheduler::_check_gc_reshape(EventState& state, EventPool& pools) {
  Json& gc = state.gc_state;
  if (json::get_bool(gc, "reshape_started") || !_game.has_tag(GC_FALSE_CORE_TAG)) return;
  const std::int64_t t = _gc_threshold();
  if (t <= 0 || _game.get_stat("cultivation") < static_cast<std::int64_t>(static_cast<double>(t) * 0.3)) return;
  const Json* pick = pools.pick_gc_line_opening(pools.pool("gc_reshape"), state.played_ids, _game.get_origin_id(), "",
                                                json::get_bool(state.qi_state, "sect_joined"));
  if (!pick) return;
  gc["reshape_started"] = true;
  gc_arm(gc, state, json::get_string(*pick, "id"));
}

void EventScheduler::_check_gc_last_stand(EventState& state) {
  Json& gc = state.gc_state;
  if (json::get_bool(gc, "last_stand_prompted")) return;
  const std::int64_t t = _gc_threshold();
  const std::int64_t cultivation = _game.get_stat("cultivation");
  if (t > 0 && cultivation >= t) return;
  const NumericModel::RealmLastStandParams p = NumericModel::get_gc_last_stand_params();
  const bool stuck_by_life =
      NumericModel::is_last_stand_stuck(3, cultivation, _remaining_lifespan(3), _game.get_table_rank(),
                                        _game.get_primary_skill_rarity(), p.reachability_margin,
                                        p.floor_progress_ratio, p.floor_lifespan_ratio);
  const bool stuck_by_failures = static_cast<double>(_game.get_breakthrough_failures_by_target("nascent_soul")) >=
                                 p.breakthrough_failure_floor;
  if (!stuck_by_life && !stuck_by_failures) return;
  gc["last_stand_prompted"] = true;
  gc_arm(gc, state, GC_LAST_STAND_PROMPT_ID);
}

Json EventScheduler::_present_gc_chain_event(EventState& state, EventPool& pools) {
  const std::string id = json::get_string(state.gc_state, "chain_event_id");
  Json event = id == GC_DAOHAO_EVENT_ID ? _build_dao_hao_event(state) : pools.find_gc_event_by_id(id);
  if (event.empty()) {
    state.gc_state["chain_event_id"] = "";
    return _restart_request(state, pools);
  }
  Json result = _build_presentation(event, json::get_string(event, "mode", "choice"), true, state);
  current_kind = "gc_chain";
  if (result.contains("event") && result["event"].is_object()) result["event"]["_v19_kind"] = "gc_chain";
  return result;
}

}  // namespace xianlu
