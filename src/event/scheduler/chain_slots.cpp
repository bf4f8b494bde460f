// The realm chain slots: the rows that show an armed slot, the qi realm's
// chain presenter, the cooldown tick and the small slot lookups.

#include "event/demon/demon_lines.h"
#include "event/road/road_lines.h"
#include "event/scheduler/event_scheduler.h"
#include "event/scheduler/realm_lookup.h"
#include "event/scheduler/text_pipeline.h"
#include "event/sect/sect_lines.h"
#include "event/story_households.h"
#include "event/upper/upper_realm_lines.h"
#include "state/game_state.h"

namespace xianlu {

namespace {

constexpr const char* CHAIN_KIND_BY_REALM[6] = {"", "qi_chain", "fd_chain", "gc_chain", "ys_chain", "st_chain"};

}  // namespace

bool EventScheduler::_chain_slot_waiting(const Json& realm_record) const {
  const std::string_view id = json::get_text(realm_record, "chain_event_id");
  return !id.empty() && id == json::get_text(realm_record, "chain_due_for") &&
         _game.get_age() < json::get_int(realm_record, "chain_due_age");
}

Json EventScheduler::_inj_qi_chain(EventState& state, EventPool& pools) {
  if (json::get_text(state.qi_state, "chain_event_id").empty() || _chain_slot_waiting(state.qi_state))
    return no_card();
  return _present_qi_chain_event(state, pools);
}

Json EventScheduler::_inj_fd_chain(EventState& state, EventPool& pools) {
  if (json::get_text(state.fd_state, "chain_event_id").empty() || _chain_slot_waiting(state.fd_state))
    return no_card();
  return sect_lines()._present_fd_chain_event(state, pools);
}

Json EventScheduler::_inj_gc_chain(EventState& state, EventPool& pools) {
  const std::string_view id = json::get_text(state.gc_state, "chain_event_id");
  if (id.empty() || _chain_slot_waiting(state.gc_state)) return no_card();
  if (id != GC_DAOHAO_EVENT_ID) {
    const Json& event = or_empty(pools.gc_event(id));
    if (event.empty() || is_assist_lane(json::get_string(event, "lane")))
      return _present_realm_ceremony_slot(state, pools, 3);
  }
  return upper_realms()._present_gc_chain_event(state, pools);
}

Json EventScheduler::_inj_ys_chain(EventState& state, EventPool& pools) {
  if (_game.has_tag(RETIREE_TAG)) return no_card();
  const std::string_view id = json::get_text(state.ys_state, "chain_event_id");
  if (id.empty() || _chain_slot_waiting(state.ys_state)) return no_card();
  // The demon path shows only the awakening cards and its own gearing cards here.
  const bool awakening = id == YS_SHENTONG_CHAIN_ID || id == YS_SHENTONG_ECHO_CHAIN_ID;
  if (_game.is_demon_path_active() && !awakening && !pools.chain_event_is_demon_gearing(id)) return no_card();
  return upper_realms()._present_ys_chain_event(state, pools);
}

Json EventScheduler::_inj_st_chain(EventState& state, EventPool& pools) {
  if (_game.has_tag(RETIREE_TAG)) return no_card();
  const std::string_view id = json::get_text(state.st_state, "chain_event_id");
  if (id.empty() || _chain_slot_waiting(state.st_state)) return no_card();
  // The demon path shows only its own gearing cards here; the slot waits otherwise.
  if (_game.is_demon_path_active() && !pools.chain_event_is_demon_gearing(id)) return no_card();
  return upper_realms()._present_st_chain_event(state, pools);
}

Json EventScheduler::_present_qi_chain_event(EventState& state, EventPool& pools) {
  // Read in place: the slot is written only after its last look.
  const std::string_view id = json::get_text(state.qi_state, "chain_event_id");
  const Json* found = pools.qi_event(id);
  // 1. A sentinel or a vanished card frees the slot and the request starts over.
  if (!found || found->empty()) {
    state.qi_state["chain_event_id"] = "";
    return _restart_request(state, pools);
  }
  const std::string_view lane = json::get_text(*found, "lane");
  // 1b. A card armed years ago may have outlived its scene's ages: it is dropped
  // unseen, and a mortal-heart card leaves the realm free to arm another.
  if (!story_age_fits(json::get_int(*found, "min_age", 0), json::get_int(*found, "max_age", 0), _game.get_age())) {
    if (lane == "mortal_heart") state.mortal_heart_fired.erase("qi");
    state.qi_state["chain_event_id"] = "";
    return _restart_request(state, pools);
  }
  // 2. The three-sect names come with the sect trio; any other card is read in
  // place, a sect card too while it names neither the sect nor its skill.
  Json named;
  if ((lane == "sect_open" || lane == "sect") && _sect_step_writes(*found))
    named = text_pipeline()._inject_sect_names(*found, state.qi_state);
  if (lane == "sect_trio") named = SectLines::_inject_sect_trio_names(*found, state.qi_state);
  const Json& event = named.is_null() ? *found : named;
  // 3. The slot stays for the settlement.
  if (lane == "found_assist") return _present_assist_ceremony(event, "qi_chain");
  // 4. A named copy is handed over whole rather than copied again.
  const std::string mode = json::get_string(event, "mode", "choice");
  Json result = named.is_null() ? _build_presentation(*found, mode, true, state)
                                : _build_presentation(std::move(named), mode, true, state);
  current_kind = "qi_chain";
  if (result.contains("event") && result["event"].is_object()) result["event"]["_v19_kind"] = "qi_chain";
  return result;
}

Json EventScheduler::_present_realm_ceremony_slot(EventState& state, EventPool& pools, int realm_index) {
  Json* record = state.realm_state(realm_index);
  if (!record) return Json::object();
  const std::string id = json::get_string(*record, "chain_event_id");
  const Json& event = or_empty(realm_event(pools, realm_index, id));
  if (event.empty()) {
    (*record)["chain_event_id"] = "";
    return _restart_request(state, pools);
  }
  // Its callers come here only for an assist lane's ceremony; the realm's
  // other line cards have their own presenters.
  return _present_assist_ceremony(event, CHAIN_KIND_BY_REALM[realm_index]);
}

Json EventScheduler::_inj_realm_phase_arm(EventState& state, EventPool& pools) {
  if (_game.is_demon_path_active()) return demon_lines()._inj_demon_gearing_arm(state, pools);
  const int realm = _game.get_realm_index();
  auto armed = [](const Json& record) { return !json::get_text(record, "chain_event_id").empty(); };
  // While breakthrough ripples play, no gearing or beast card pushes in.
  const bool ripples = RoadLines::_ripple_budget_active(state);
  if (realm >= 1 && realm <= 5 && _chain_slot_waiting(*state.realm_state(realm))) return no_card();
  if (realm == 1) {
    sect_lines()._run_qi_sect_steps(state, pools);
    if (armed(state.qi_state)) return _present_qi_chain_event(state, pools);
    if (!ripples) demon_lines()._maybe_roll_beast(state, pools);
    if (armed(state.qi_state)) return _present_qi_chain_event(state, pools);
    return no_card();
  }
  if (realm < 2 || realm > 5) return no_card();
  struct RealmArm {
    const char* entered;
    void (*checks)(EventScheduler&, EventState&, EventPool&);
    Json (*show)(EventScheduler&, EventState&, EventPool&);
  };
  static constexpr RealmArm REALM_ARMS[4] = {
      {"entered_fd",
       [](EventScheduler& s, EventState& st, EventPool& p) { s.sect_lines()._run_fd_phase_checks(st, p); },
       [](EventScheduler& s, EventState& st, EventPool& p) { return s.sect_lines()._present_fd_chain_event(st, p); }},
      {"entered_gc",
       [](EventScheduler& s, EventState& st, EventPool& p) { s.upper_realms()._run_gc_phase_checks(st, p); },
       [](EventScheduler& s, EventState& st, EventPool& p) { return s._inj_gc_chain(st, p); }},
      {"entered_ys",
       [](EventScheduler& s, EventState& st, EventPool& p) { s.upper_realms()._run_ys_phase_checks(st, p); },
       [](EventScheduler& s, EventState& st, EventPool& p) { return s._inj_ys_chain(st, p); }},
      {"entered_st",
       [](EventScheduler& s, EventState& st, EventPool& p) { s.upper_realms()._run_st_phase_checks(st, p); },
       [](EventScheduler& s, EventState& st, EventPool& p) {
         return s.upper_realms()._present_st_chain_event(st, p);
       }}};
  const RealmArm& arm = REALM_ARMS[realm - 2];
  const Json& record = *state.realm_state(realm);
  if (json::get_bool(record, arm.entered)) {
    if (!ripples) demon_lines()._maybe_roll_gearing(state, pools);
    if (armed(record)) return arm.show(*this, state, pools);
  }
  arm.checks(*this, state, pools);
  if (armed(record)) return arm.show(*this, state, pools);
  if (!ripples) demon_lines()._maybe_roll_beast(state, pools);
  if (armed(record)) return arm.show(*this, state, pools);
  return no_card();
}

bool EventScheduler::_tick_chain_cooldown(Json& realm_state, std::string_view realm_key) {
  if (!json::get_bool(realm_state, "chain_cooldown")) return false;
  if (realm_key != "qi" && realm_key != "fd") return true;
  const std::int64_t beats = json::get_int(realm_state, "chain_cooldown_beats") + 1;
  if (beats < CHAIN_COOLDOWN_MAX_BEATS) {
    realm_state["chain_cooldown_beats"] = beats;
    return true;
  }
  realm_state["chain_cooldown"] = false;
  realm_state["chain_cooldown_beats"] = 0;
  return true;
}

Json& EventScheduler::_realm_state_for(EventState& state, int realm_index) {
  if (realm_index >= 1 && realm_index <= 5) return *state.realm_state(realm_index);
  // Writes into a realm without a record are dropped.
  static thread_local Json scratch_realm_record;
  scratch_realm_record = Json::object();
  return scratch_realm_record;
}

std::string EventScheduler::_realm_chain_event_id(const EventState& state, int realm_index) {
  switch (realm_index) {
    case 2: return json::get_string(state.fd_state, "chain_event_id");
    case 3: return json::get_string(state.gc_state, "chain_event_id");
    case 4: return json::get_string(state.ys_state, "chain_event_id");
    case 5: return json::get_string(state.st_state, "chain_event_id");
    default: return "";
  }
}

bool EventScheduler::any_realm_chain_occupied(const EventState& state) {
  for (const Json* r : {&state.qi_state, &state.fd_state, &state.gc_state, &state.ys_state, &state.st_state})
    if (!json::get_text(*r, "chain_event_id").empty()) return true;
  return false;
}

}  // namespace xianlu
