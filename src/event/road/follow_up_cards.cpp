// EventScheduler: the cards that follow a breakthrough. A failure owes one
// recovery card of the realm the character failed to leave, alternating
// quiet and optioned cards; a success plays a budgeted run of ripple cards
// of the gate, after any branch cards earlier ripples queued.

#include <algorithm>

#include "core/random.h"
#include "core/text_variant.h"
#include "event/breakthrough/breakthrough_aftermath.h"
#include "event/road/injury_recovery_event.h"
#include "event/road/road_lines.h"
#include "event/scheduler/event_scheduler.h"
#include "state/game_state.h"

namespace xianlu {

namespace {

// The variants of a list that are cards; the last card of the kind is left
// out while another remains, so the same card never comes twice in a row.
EventList recovery_candidates(const Json& list, std::string_view last_id) {
  EventList all;
  for (const Json& v : list)
    if (v.is_object()) all.push_back(&v);
  EventList fresh;
  for (const Json* v : all)
    if (json::get_text(*v, "id") != last_id) fresh.push_back(v);
  return fresh.empty() ? all : fresh;
}

bool ripple_seen(const EventState& state, std::string_view id) { return json::get_bool(state.ripple_seen_ids, id); }

void drop_ripple_run(EventState& state) {
  state.ripple_pending.clear();
  state.ripple_remaining = 0;
  state.ripple_queue = Json::array();
}

}  // namespace

// --- injury recovery

Json RoadLines::_inj_recovery(EventState& state) { return _maybe_present_injury_recovery(state); }

Json RoadLines::_maybe_present_injury_recovery(EventState& state) {
  if (state.recovery_pending.empty()) return EventScheduler::no_card();
  const std::string group = state.recovery_pending;
  const auto drop = [&state] {
    state.recovery_pending.clear();
    return EventScheduler::no_card();
  };
  if (!_s._life_active() || _s._game.get_stat("lifespan") <= 0) return drop();
  // A realm the character has since left owes nothing any more.
  const auto at = std::find(MECH_REALM_STAGES.begin(), MECH_REALM_STAGES.end(), group);
  const auto group_index = static_cast<int>(at - MECH_REALM_STAGES.begin());
  if (at != MECH_REALM_STAGES.end() && group_index > 0 && group_index < _s._game.get_realm_index()) return drop();

  const Json data = InjuryRecoveryEvent::get_group(group);
  if (data.empty()) return drop();
  std::string kind = json::get_text(state.recovery_last_kind, group) == "silent" ? "choice" : "silent";
  EventList candidates;
  for (int attempt = 0; attempt < 2 && candidates.empty(); ++attempt) {
    if (attempt == 1) kind = kind == "silent" ? "choice" : "silent";
    const Json& last_ids = kind == "silent" ? state.recovery_last_silent : state.recovery_last_choice;
    candidates = recovery_candidates(json::array_ref(data, kind), json::get_string(last_ids, group));
  }
  if (candidates.empty()) return drop();

  const Json& variant = *candidates[global_rng().below(static_cast<std::uint32_t>(candidates.size()))];
  Json event = InjuryRecoveryEvent::build_event(group, kind, variant);
  // The card settles in the mode it is shown in, whatever its own `mode` says.
  event["mode"] = kind;
  _s.current_kind = "injury_recovery";
  Json result = _s._build_presentation(std::move(event), kind, true, state);
  result["event"]["_v19_kind"] = "injury_recovery";
  result["event"]["_v19_recovery_group"] = group;
  result["event"]["_v19_recovery_mode"] = kind;
  return result;
}

// --- breakthrough ripples

bool RoadLines::_ripple_budget_active(const EventState& state) {
  return !state.ripple_pending.empty() || (state.ripple_queue.is_array() && !state.ripple_queue.empty());
}

Json RoadLines::_inj_breakthrough_ripples(EventState& state, EventPool&) {
  return _maybe_present_breakthrough_ripples(state);
}

Json RoadLines::_maybe_present_breakthrough_ripples(EventState& state) {
  if (!_ripple_budget_active(state)) return EventScheduler::no_card();
  // The demon path, death or an empty lifespan drop the whole run.
  if (_s._game.is_demon_path_active() || !_s._life_active() || _s._game.get_stat("lifespan") <= 0) {
    drop_ripple_run(state);
    return EventScheduler::no_card();
  }
  Json entry = _pop_next_ripple_entry(state);
  if (entry.empty()) return EventScheduler::no_card();

  state.ripple_seen_ids[json::get_string(entry, "id")] = true;
  const std::string mode = json::get_text(entry, "mode") == "choice" ? "choice" : "silent";
  std::string group = json::get_string(entry, "stage");
  // The entry is a fresh copy: the card takes it whole.
  Json event = BreakthroughRippleEvent::build_event(std::move(entry));
  event["mode"] = mode;
  _s.current_kind = "breakthrough_ripple";
  Json result = _s._build_presentation(std::move(event), mode, true, state);
  result["event"]["_v19_kind"] = "breakthrough_ripple";
  result["event"]["_v19_ripple_group"] = std::move(group);
  result["event"]["_v19_ripple_mode"] = mode;
  return result;
}

Json RoadLines::_pop_next_ripple_entry(EventState& state) {
  // Branch cards first; they cost no budget.
  if (!state.ripple_queue.is_array()) state.ripple_queue = Json::array();
  Json& queue = state.ripple_queue;
  while (!queue.empty()) {
    const std::string id = json::loose_text(queue.front());
    queue.erase(queue.begin());
    if (id.empty() || ripple_seen(state, id)) continue;
    Json entry = BreakthroughRippleEvent::find_entry(id);
    if (!entry.empty()) return entry;
  }

  if (state.ripple_pending.empty()) return Json::object();
  if (state.ripple_remaining <= 0) {
    state.ripple_pending.clear();
    return Json::object();
  }
  const Json& group = BreakthroughRippleEvent::group_ref(state.ripple_pending);
  EventList candidates;
  for (const Json& e : group) {
    if (!e.is_object()) continue;
    const std::string_view id = json::get_text(e, "id");
    if (id.empty() || ripple_seen(state, id) || json::get_bool(e, "queue_only")) continue;
    // A ripple that tells of the breakthrough's first days lapses once they are
    // past; a life that has not said when it came (an older save) keeps its run.
    if (const std::int64_t years = json::get_int(e, "within_years_of_breakthrough", -1),
        reached = _s._game.get_realm_age();
        years >= 0 && reached >= 0 && _s._game.get_age() - reached > years)
      continue;
    if (BreakthroughRippleEvent::passes_gates(_s._game, e, state.breakthrough_tiers)) candidates.push_back(&e);
  }
  // Nothing left to show: the rest of the budget lapses.
  if (candidates.empty()) {
    state.ripple_pending.clear();
    return Json::object();
  }
  state.ripple_remaining -= 1;
  if (state.ripple_remaining <= 0) state.ripple_pending.clear();
  return *_pick_ripple_weighted(candidates);
}

const Json* RoadLines::_pick_ripple_weighted(const EventList& candidates) const {
  if (candidates.empty()) return nullptr;
  bool weighted = false;
  const std::vector<std::int64_t> copies = _s._fortune_draw_copies(candidates, 1, &weighted);
  if (!weighted)
    return candidates[static_cast<std::size_t>(TextVariantRng::roll_index(static_cast<int>(candidates.size())))];
  std::int64_t total = 0;
  for (std::int64_t n : copies) total += n;
  std::int64_t r = TextVariantRng::roll_index(static_cast<int>(std::min<std::int64_t>(total, INT32_MAX)));
  for (std::size_t i = 0; i < candidates.size(); ++i) {
    if (r < copies[i]) return candidates[i];
    r -= copies[i];
  }
  return candidates.back();
}

}  // namespace xianlu
