// The breakthrough queue: when an attempt is offered, the one pool card
// between the due moment and the card, the card itself, and once the player
// has committed, the assist ceremonies of the gate and the roll card.

#include "event/breakthrough/breakthrough_event.h"
#include "event/breakthrough/kept_realm_numbers.h"
#include "event/scheduler/event_scheduler.h"
#include "event/scheduler/realm_lookup.h"
#include "event/scheduler/text_pipeline.h"
#include "event/sect/sect_lines.h"
#include "event/upper/upper_realm_lines.h"
#include "numeric/numeric_model.h"
#include "state/game_state.h"

namespace xianlu {

namespace {

// Per target: the card's inputs in the record the gate starts from.
struct GateInputs {
  std::string_view target;
  const char* assists;
  const char* names;
  const char* variants;
  const char* last_stand;
  std::int64_t (*delay_max)();
};

constexpr GateInputs GATE_INPUTS[] = {
    {"qi", nullptr, nullptr, nullptr, nullptr, &NumericModel::get_qi_gate_delay_max},
    {"foundation", "assists", "assist_names", "assist_variants", "last_stand_prompted", &NumericModel::get_qi_delay_max},
    {"golden_core", "core_assists", "core_assist_names", "core_assist_variants", "fd_last_stand_prompted",
     &NumericModel::get_core_delay_max},
    {"nascent_soul", "assists", "assist_names", "assist_variants", "last_stand_prompted", &NumericModel::get_gc_delay_max},
    {"spirit_transformation", "assists", "assist_names", "assist_variants", "last_stand_prompted",
     &NumericModel::get_ys_delay_max},
};

const GateInputs* gate_inputs_for(std::string_view target) {
  for (const GateInputs& g : GATE_INPUTS)
    if (g.target == target) return &g;
  return nullptr;
}

}  // namespace

std::string EventScheduler::breakthrough_target(int realm_index) {
  switch (realm_index) {
    case 0: return "qi";
    case 1: return "foundation";
    case 2: return "golden_core";
    case 3: return "nascent_soul";
    default: return "spirit_transformation";
  }
}

Json* EventScheduler::_breakthrough_state_dict(EventState& state, std::string_view target) {
  const std::string t = target.empty() ? breakthrough_target(_game.get_realm_index()) : std::string(target);
  return state.state_for_target(t);
}

std::int64_t EventScheduler::_breakthrough_threshold() const {
  return transition_threshold(_game.get_realm_index(), _game.is_dao_initiated());
}

bool EventScheduler::_realm_turns_satisfied(const EventState& state) const {
  const int realm = _game.get_realm_index();
  // No beat settled yet in this realm (the start of a life among them).
  if (state.last_seen_realm != realm) return true;
  const std::int64_t need = realm == 0 ? MIN_REALM_TURNS_FIRST_BREAKTHROUGH : MIN_REALM_TURNS_BEFORE_BREAKTHROUGH;
  return state.realm_turn_count >= need;
}

bool EventScheduler::_breakthrough_gap_satisfied(EventState& state) {
  const Json* record = _breakthrough_state_dict(state);
  const std::int64_t last = record ? json::get_int(*record, "last_breakthrough_realm_turn", -1) : -1;
  return last < 0 || state.realm_turn_count - last >= BREAKTHROUGH_MIN_GAP_EVENTS;
}

void EventScheduler::refresh_breakthrough_queue(EventState& state) {
  // Nothing due, nothing rolled and the bar not reached, as on most cards:
  // nothing below would change (clearing an empty rolled record is no change).
  const Json& rolled = state.pending_breakthrough_roll;
  if (!state.breakthrough_pending && rolled.is_object() && rolled.empty()) {
    const std::int64_t threshold = _breakthrough_threshold();
    if (threshold <= 0 || _game.get_stat("cultivation") < threshold) return;
  }
  if (_game.has_tag(RETIREE_TAG) || _game.is_demon_path_active()) {
    state.breakthrough_pending = false;
    state.pending_breakthrough_roll = Json::object();
    return;
  }
  // Already due, or already rolled: nothing here would change.
  if (state.breakthrough_pending || !state.pending_breakthrough_roll.empty()) return;
  const std::int64_t threshold = _breakthrough_threshold();
  if (threshold > 0 && _game.get_stat("cultivation") >= threshold && _realm_turns_satisfied(state) &&
      _breakthrough_gap_satisfied(state))
    state.breakthrough_pending = true;
}

Json EventScheduler::_inj_breakthrough_gap(EventState& state, EventPool& pools) {
  if (!state.breakthrough_pending || _game.is_demon_path_active()) return no_card();
  const int realm = _game.get_realm_index();
  if (realm < 1 || realm > 4) return no_card();
  Json* record = state.realm_state(realm);
  if (!record || json::get_bool(*record, "breakthrough_gap")) return no_card();
  (*record)["breakthrough_gap"] = true;
  // The realm's own pool presenter.
  Json answer = realm == 1   ? _present_qi_pool_event(state, pools)
                : realm == 2 ? sect_lines()._present_fd_pool_event(state, pools)
                : realm == 3 ? upper_realms()._present_gc_pool_event(state, pools)
                             : upper_realms()._present_ys_pool_event(state, pools);
  // A quiet year is no card between the due moment and the gate.
  if (json::get_bool(answer, "_v19_fallback")) return no_card();
  return answer;
}

Json EventScheduler::_inj_breakthrough_card(EventState& state, EventPool& pools) {
  if (!state.breakthrough_pending || _game.has_tag(RETIREE_TAG) || _game.is_demon_path_active() ||
      _game.is_voluntary_death_requested())
    return no_card();
  // The first whispers' "breakthrough_card" kind joins here with their module.
  return _present_breakthrough(state, pools);
}

Json EventScheduler::_inj_breakthrough_roll(EventState& state) {
  if (state.pending_breakthrough_roll.empty() || _game.has_tag(RETIREE_TAG) || _game.is_demon_path_active())
    return no_card();
  return _present_breakthrough_roll_event(state);
}

Json EventScheduler::_present_breakthrough(EventState& state, EventPool& pools) {
  // 1. Cultivation fell below the gate since the card became due.
  const std::int64_t threshold = _breakthrough_threshold();
  if (threshold > 0 && _game.get_stat("cultivation") < threshold) {
    state.breakthrough_pending = false;
    return _restart_request(state, pools, true);
  }
  // 2.
  const std::string target = breakthrough_target(_game.get_realm_index());
  const GateInputs* gate = gate_inputs_for(target);
  Json* record = _breakthrough_state_dict(state, target);
  const Json& rec = record ? *record : json::empty_object();
  const Json& assists = gate->assists ? json::array_ref(rec, gate->assists) : json::empty_array();
  const Json& names = gate->names ? json::object_ref(rec, gate->names) : json::empty_object();
  const Json& variants = gate->variants ? json::object_ref(rec, gate->variants) : json::empty_object();
  bool last_stand = gate->last_stand ? json::get_bool(rec, gate->last_stand) : false;
  bool can_delay = json::get_int(rec, "delay_count") < gate->delay_max();
  // 3. The last year of a life leaves no room to wait or to burn.
  if (_game.get_stat("lifespan") <= 1) {
    last_stand = false;
    can_delay = false;
  }
  // 4.
  if (_game.get_talent_id() == BreakthroughEvent::XU_TALENT_ID) can_delay = true;
  // 5. A card back with no failure since it was last shown is told as a return.
  const std::int64_t failures = _game.yize().get_breakthrough_failures_by_target(target);
  Json card = BreakthroughEvent::build_choice_event(_game, target, assists, last_stand, can_delay, names, failures,
                                                    variants, state.breakthrough_chance_delta,
                                                    BreakthroughEvent::return_text(target, rec, failures));
  // 5b. Each delay at this gate is told in its own words, in turn.
  if (const std::string line = BreakthroughEvent::delay_result(target, json::get_int(rec, "delay_count"));
      !line.empty() && _game.get_talent_id() != BreakthroughEvent::XU_TALENT_ID && card.contains("choices"))
    for (Json& choice : card["choices"])
      if (json::get_text(choice, "id") == "delay") choice["result_text"] = line;
  // 6. No content for the gate.
  if (card.empty()) {
    state.breakthrough_pending = false;
    return _restart_request(state, pools, true);
  }
  // 7.
  current_kind = "breakthrough";
  if (record) (*record)["last_breakthrough_realm_turn"] = state.realm_turn_count;
  if (options_unread && card.is_object()) {
    // A holder that reads no option gets the card with its options counted
    // only: the settlement's record takes the card whole, without a copy.
    current_event = std::move(card);
    const Json::object_t& held = current_event.get().get_ref<const Json::object_t&>();
    card = Json(Json::value_t::object);
    Json::object_t& shown = card.get_ref<Json::object_t&>();
    shown.reserve(held.size() + 2);
    for (const auto& [key, value] : held)
      if (key == "choices" && value.is_array())
        shown.emplace(key, Json(Json::array_t(value.size())));
      else
        shown.emplace(key, value);
  } else {
    current_event = card;
  }
  card["show_result_chips"] = true;
  card["_v19_kind"] = "breakthrough";
  return event_ready_answer(std::move(card));
}

Json EventScheduler::_present_armed_ceremony(EventState& state, EventPool& pools) {
  for (int realm = 1; realm <= 5; ++realm) {
    const Json* record = state.realm_state(realm);
    if (!record) continue;
    const std::string id(state.chain(realm).event_id());
    if (id.empty() || id.rfind("v19_", 0) == 0) continue;
    const Json& event = or_empty(realm_event(pools, realm, id));
    if (event.empty() || !is_assist_lane(json::get_string(event, "lane"))) continue;
    if (realm == 1) return _present_qi_chain_event(state, pools);
    return _present_realm_ceremony_slot(state, pools, realm);
  }
  return Json::object();
}

Json EventScheduler::_present_assist_ceremony(const Json& event, std::string_view chain_kind) {
  current_kind = std::string(chain_kind);
  current_event = text_pipeline()._roll_text_variants(event);
  const Json& shown = current_event;
  pending_rolled_years = json::has(shown, "advance_override") ? json::get_int(shown, "advance_override") : 0;
  Json card = Json{{"id", json::get_string(shown, "id")},
                   {"event_mode", "silent"},
                   {"silent", true},
                   {"description_template", json::get_string(shown, "text")},
                   {"show_result_chips", true},
                   {"_v19_kind", "assist_ceremony"},
                   {"choices", Json::array()},
                   {"preview_chips", build_preview_chips(json::array_ref(shown, "effects"),
                                                         combat_scale_for_event(shown))}};
  if (json::has(shown, "title")) card["title"] = json::get_string(shown, "title");
  return event_ready_answer(std::move(card));
}

Json EventScheduler::_present_breakthrough_roll_event(EventState& state) {
  const std::string target = json::get_string(state.pending_breakthrough_roll, "target", "foundation");
  const Json& gate = BreakthroughEvent::get_breakthrough_target(target);
  const std::string title = json::get_string(gate, "title", std::string(BreakthroughEvent::DEFAULT_TITLE));
  const std::string text = BreakthroughEvent::told_text(gate, "roll_text", BreakthroughEvent::DEFAULT_ROLL_TEXT);
  current_kind = "breakthrough_roll";
  current_event = Json{{"id", BREAKTHROUGH_ROLL_EVENT_ID}, {"mode", "silent"}, {"title", title}, {"text", text}};
  pending_rolled_years = 0;
  Json card = Json{{"id", BREAKTHROUGH_ROLL_EVENT_ID},
                   {"event_mode", "silent"},
                   {"silent", true},
                   {"title", title},
                   {"description_template", text},
                   {"show_result_chips", true},
                   {"_v19_kind", "breakthrough_roll"},
                   {"choices", Json::array()}};
  return event_ready_answer(std::move(card));
}

}  // namespace xianlu
