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

bool EventScheduler::_chain_slot_waiting(const ChainSlot& slot) const { return slot.waits_at(_game.get_age()); }

Json EventScheduler::_inj_qi_chain(EventState& state, EventPool& pools) {
  if (!state.chain(1).armed() || _chain_slot_waiting(state.chain(1))) return no_card();
  return _present_qi_chain_event(state, pools);
}

Json EventScheduler::_inj_fd_chain(EventState& state, EventPool& pools) {
  if (!state.chain(2).armed() || _chain_slot_waiting(state.chain(2))) return no_card();
  return sect_lines()._present_fd_chain_event(state, pools);
}

Json EventScheduler::_inj_gc_chain(EventState& state, EventPool& pools) {
  const std::string_view id = state.chain(3).event_id();
  if (id.empty() || _chain_slot_waiting(state.chain(3))) return no_card();
  if (id != GC_DAOHAO_EVENT_ID) {
    const Json& event = or_empty(pools.gc_event(id));
    if (event.empty() || is_assist_lane(json::get_string(event, "lane")))
      return _present_realm_ceremony_slot(state, pools, 3);
  }
  return upper_realms()._present_gc_chain_event(state, pools);
}

Json EventScheduler::_inj_ys_chain(EventState& state, EventPool& pools) {
  if (_game.has_tag(RETIREE_TAG)) return no_card();
  const std::string_view id = state.chain(4).event_id();
  if (id.empty() || _chain_slot_waiting(state.chain(4))) return no_card();
  // The demon path shows only the awakening cards and its own gearing cards here.
  const bool awakening = id == YS_SHENTONG_CHAIN_ID || id == YS_SHENTONG_ECHO_CHAIN_ID;
  if (_game.is_demon_path_active() && !awakening && !pools.chain_event_is_demon_gearing(id)) return no_card();
  return upper_realms()._present_ys_chain_event(state, pools);
}

Json EventScheduler::_inj_st_chain(EventState& state, EventPool& pools) {
  if (_game.has_tag(RETIREE_TAG)) return no_card();
  const std::string_view id = state.chain(5).event_id();
  if (id.empty() || _chain_slot_waiting(state.chain(5))) return no_card();
  // The demon path shows only its own gearing cards here; the slot waits otherwise.
  if (_game.is_demon_path_active() && !pools.chain_event_is_demon_gearing(id)) return no_card();
  return upper_realms()._present_st_chain_event(state, pools);
}

Json EventScheduler::_present_qi_chain_event(EventState& state, EventPool& pools) {
  // Read in place: the slot is written only after its last look.
  const std::string_view id = state.chain(1).event_id();
  const Json* found = pools.qi_event(id);
  // 1. A sentinel or a vanished card frees the slot and the request starts over.
  if (!found || found->empty()) {
    state.chain(1).clear_event();
    return _restart_request(state, pools);
  }
  const std::string_view lane = json::get_text(*found, "lane");
  // 1b. A card armed years ago may have outlived its scene's ages: it is dropped
  // unseen, and a mortal-heart card leaves the realm free to arm another.
  if (!story_age_fits(json::get_int(*found, "min_age", 0), json::get_int(*found, "max_age", 0), _game.get_age())) {
    if (lane == "mortal_heart") state.mortal_heart_fired.erase("qi");
    state.chain(1).clear_event();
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
  const std::string id(state.chain(realm_index).event_id());
  const Json& event = or_empty(realm_event(pools, realm_index, id));
  if (event.empty()) {
    state.chain(realm_index).clear_event();
    return _restart_request(state, pools);
  }
  // Its callers come here only for an assist lane's ceremony; the realm's
  // other line cards have their own presenters.
  return _present_assist_ceremony(event, CHAIN_KIND_BY_REALM[realm_index]);
}

Json EventScheduler::_inj_realm_phase_arm(EventState& state, EventPool& pools) {
  if (_game.is_demon_path_active()) return demon_lines()._inj_demon_gearing_arm(state, pools);
  const int realm = _game.get_realm_index();
  // While breakthrough ripples play, no gearing or beast card pushes in.
  const bool ripples = RoadLines::_ripple_budget_active(state);
  if (realm >= 1 && realm <= 5 && _chain_slot_waiting(state.chain(realm))) return no_card();
  const ChainSlot& slot = state.chain(realm);
  if (realm == 1) {
    sect_lines()._run_qi_sect_steps(state, pools);
    if (slot.armed()) return _present_qi_chain_event(state, pools);
    if (!ripples) demon_lines()._maybe_roll_beast(state, pools);
    if (slot.armed()) return _present_qi_chain_event(state, pools);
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
    if (slot.armed()) return arm.show(*this, state, pools);
  }
  arm.checks(*this, state, pools);
  if (slot.armed()) return arm.show(*this, state, pools);
  if (!ripples) demon_lines()._maybe_roll_beast(state, pools);
  if (slot.armed()) return arm.show(*this, state, pools);
  return no_card();
}

bool EventScheduler::_tick_chain_cooldown(ChainSlot& slot, std::string_view realm_key) {
  if (!slot.cooling()) return false;
  if (realm_key != "qi" && realm_key != "fd") return true;
  const std::int64_t beats = slot.cooldown_beats() + 1;
  if (beats < CHAIN_COOLDOWN_MAX_BEATS) {
    slot.set_cooldown_beats(beats);
    return true;
  }
  slot.set_cooldown(false);
  slot.set_cooldown_beats(0);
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
  if (realm_index < 2 || realm_index > 5) return "";
  return std::string(state.chain(realm_index).event_id());
}

bool EventScheduler::any_realm_chain_occupied(const EventState& state) {
  for (int realm = 1; realm <= 5; ++realm)
    if (state.chain(realm).armed()) return true;
  return false;
}

}  // namespace xianlu
