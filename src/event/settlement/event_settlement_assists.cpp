// EventSettlement: breakthrough assists. Advancing an assist chain,
// registering the assist when its final card comes next, the ceremonies that
// play before the roll, consuming the gate's assists on success, the mystic
// resonance grant, re-arming a milestone after a failure, and the assist view.

#include <algorithm>
#include <vector>

#include <fmt/format.h>

#include "event/event_pool.h"
#include "event/event_state.h"
#include "event/scheduler/event_scheduler.h"
#include "event/settlement/event_settlement.h"
#include "state/game_state.h"
#include "numeric/numeric_model.h"

namespace xianlu {

namespace {

// One assist lane family: the gate it serves and where its state lives.
struct AssistFamily {
  // Compared by exact text, so it must match the target strings the register functions below pass
  // in.
  std::string_view target;
  int realm;  // realm index of its cards and its record
  // Open and mid cards share _assist_chain_step. A follow-up card whose lane is ceremony_lane
  // marks the chain as complete.
  std::string_view open_lane, mid_lane, ceremony_lane;
  // Put in the chain slot once the ceremony queue has run empty, in place of an event id.
  const char* sentinel;
  // Key in the realm record of an array of final card ids, played front first.
  const char* queue_key;
  // Key in the realm record of an object that maps a milestone's text to a true mark once it has
  // been rolled.
  const char* milestones_key;
};

// Order matters: the ceremony macro below picks rows by position, 0 to 3, while realm runs 1 to 4.
// The last two rows share key names without clashing because each realm has its own record.
constexpr AssistFamily ASSIST_FAMILIES[] = {
    {"foundation", 1, "found_open", "found_mid", "found_assist", EventScheduler::FOUNDATION_CEREMONY_SENTINEL,
     "pending_foundation_finals", "foundation_milestones_checked"},
    {"golden_core", 2, "core_open", "core_mid", "core_assist", EventScheduler::CORE_CEREMONY_SENTINEL,
     "pending_core_finals", "core_milestones_checked"},
    {"nascent_soul", 3, "nascent_open", "nascent_mid", "nascent_assist", EventScheduler::NASCENT_CEREMONY_SENTINEL,
     "pending_finals", "milestones_checked"},
    {"spirit_transformation", 4, "spirit_open", "spirit_mid", "spirit_assist",
     EventScheduler::SPIRIT_CEREMONY_SENTINEL, "pending_finals", "milestones_checked"},
};

const AssistFamily* family_for_target(std::string_view target) {
  for (const AssistFamily& f : ASSIST_FAMILIES)
    if (f.target == target) return &f;
  return nullptr;
}

// Null for a lane outside the table, such as a sect lane; _assist_chain_step then does nothing.
const AssistFamily* family_for_lane(std::string_view lane) {
  for (const AssistFamily& f : ASSIST_FAMILIES)
    if (f.open_lane == lane || f.mid_lane == lane || f.ceremony_lane == lane) return &f;
  return nullptr;
}

// Realm 4 is served by the default branch, so a fifth family would silently search realm 4's pool
// unless it gets its own case here and in family_milestones.
Json find_family_event(const EventPool& pools, const AssistFamily& f, std::string_view id) {
  switch (f.realm) {
    case 1: return pools.find_qi_event_by_id(id);
    case 2: return pools.find_fd_event_by_id(id);
    case 3: return pools.find_gc_event_by_id(id);
    default: return pools.find_ys_event_by_id(id);
  }
}

std::vector<double> family_milestones(const AssistFamily& f) {
  switch (f.realm) {
    case 1: return json::real_list(NumericModel::get_foundation_chain_milestones());
    case 2: return NumericModel::get_core_chain_milestones();
    case 3: return NumericModel::get_gc_chain_milestones();
    default: return NumericModel::get_ys_chain_milestones();
  }
}

// The key a milestone is marked under: its shortest text ("0.35").
std::string assist_milestone_key(double milestone) { return fmt::format("{}", milestone); }

// Entries are compared through their loose text, and anything that is not an array counts as
// holding nothing.
bool holds_text(const Json& list, std::string_view text) {
  if (!list.is_array()) return false;
  return std::any_of(list.begin(), list.end(), [&](const Json& v) { return json::loose_text(v) == text; });
}

}  // namespace

// The first gate and unknown names both give an empty string, which
// _settle_pending_assists_on_advance takes as nothing to settle.
std::string EventSettlement::_prev_gate_target(std::string_view target) {
  if (target == "golden_core") return "foundation";
  if (target == "nascent_soul") return "golden_core";
  if (target == "spirit_transformation") return "nascent_soul";
  return "";
}

// --- the qi realm's line cards

Json EventSettlement::_resolve_qi_chain(const Json& card, std::int64_t choice_index, EventState& state,
                                        EventPool& pools, EventScheduler& scheduler) {
  // Ceremonies branch off before the choice is checked, because they apply the card's own effects
  // and ignore choice_index.
  const std::string_view lane = json::get_text(card, "lane");
  // 1.
  if (lane == "found_assist") return _resolve_found_ceremony(card, state, pools, scheduler);
  // 2.
  const Json& options = json::array_ref(card, "choices");
  // Checked before any state is touched, so a bad index costs nothing. A card with no choices
  // rejects every index, 0 included.
  if (choice_index < 0 || choice_index >= static_cast<std::int64_t>(options.size())) return invalid_option_outcome();
  const Json& picked = options[static_cast<std::size_t>(choice_index)];
  const Json& option = picked.is_object() ? picked : json::empty_object();
  // 3.
  const double combat_scale = _combat_scale_for_event(card, scheduler);
  // The gate is decided once here. Its fail_mode then steers the chain step and the success flag
  // alike, so the two cannot disagree.
  GateResult gate = _chain_gate_choice(option, combat_scale, _fortune_scale_for_event(card));
  // 4.
  SectLaneNote sect_note;
  if (lane == "found_open" || lane == "found_mid")
    _assist_chain_step(card, option, !gate.fail_mode, state, pools);
  else
    _qi_sect_lane_step(card, option, !gate.fail_mode, state, sect_note);
  // 5.-6.
  const std::int64_t years = _resolve_advance_years(card, gate.option_members, 0);
  Json outcome = _game.apply_v19_effects(gate.effects(), combat_scale, gate.mitigate_losses);
  // 7.-8.
  std::string result_text = std::move(gate.result_text);
  // On the assist lanes sect_note is still in its default state here, since only the sect step is
  // handed it to fill.
  _settle_sect_direct_affiliation(state, outcome, result_text, sect_note);
  _complete_sect_tag_lists(sect_note, _game, outcome);
  // 9.
  outcome["success"] = !gate.fail_mode;
  // Worked out ahead of _finish_step, which takes the gain as an argument along with the years.
  const std::int64_t gain = _apply_cultivation_gain(years, _gain_suppressed(card, gate.option_members));
  _finish_step(years, outcome, std::move(result_text), state, pools, scheduler, gain);
  return outcome;
}

// --- chain step and registration

void EventSettlement::_assist_chain_step(const Json& card, const Json& option, bool passed, EventState& state,
                                         EventPool& pools) {
  const AssistFamily* f = family_for_lane(json::get_string(card, "lane"));
  if (!f) return;
  Json& record = *state.realm_state(f->realm);
  // A failed answer is treated like a passed one without a follow-up: next stays empty and the
  // chain closes at the bottom of this function.
  const std::string next = passed ? _resolve_chain_next(option) : "";
  if (!next.empty()) {
    // The follow-up's lane decides the route. From a found_mid card, a next card in found_assist
    // is queued and registered, while one in another lane goes straight into the chain slot.
    const Json event = find_family_event(pools, *f, next);
    if (json::get_text(event, "lane") == f->ceremony_lane) {
      // The chain is complete: its final waits for the gate as a ceremony.
      Json& queue = json::ensure_array(record, f->queue_key);
      // A final already waiting is not queued twice, so its ceremony would not play a second time
      // from this queue.
      if (!holds_text(queue, next)) queue.push_back(next);
      if (f->realm == 1) _register_found_assist(next, state, pools);
      if (f->realm == 2) _register_core_assist(next, state, pools);
      if (f->realm == 3) _register_nascent_assist(next, state, pools);
      if (f->realm == 4) _register_spirit_assist(next, state, pools);
      // The final now lives in the queue, so the slot is emptied and put on cooldown instead of
      // pointing at it.
      state.chain(f->realm).clear_event();
      state.chain(f->realm).set_cooldown(true);
      return;
    }
    // The answer's own follow-up: a theme tree's step waits behind it.
    state.chain(f->realm).set_due_without_wait(next);
    // Marked as played when it is lined up, not when it is answered. _grant_rearm_reroll passes
    // this same set when it asks for available openings.
    state.played_ids.add(next);
    return;
  }
  // Reached on a failure or when the chain simply ends; no assist is registered.
  state.chain(f->realm).clear_event();
  state.chain(f->realm).set_cooldown(true);
}

namespace {

// Turns a final card into a held assist. The category is the identity: a second final of the same
// category leaves the first one's name and variant in place.
void register_assist_for(EventState& state, const EventPool& pools, std::string_view target,
                         const std::string& final_id) {
  const Json& info = json::object_ref(pools.assist_final_info(target), final_id);
  const std::string category = json::get_string(info, "category");
  // A final the pool has no category for registers nothing.
  if (category.empty()) return;
  AssistContainers c = state.assist_containers_for_target(target);
  // Duplicates are caught through the read accessor, before the containers are requested for
  // writing.
  if (c.valid && holds_text(*c.assists, category)) return;
  c = state.assist_container_for_write(target);
  if (!c.valid) return;
  // The list and both maps are written together, keyed by category, so that each held category can
  // be looked up for its name and variant.
  c.assists->push_back(category);
  (*c.names)[category] = json::get_string(info, "name");
  (*c.variants)[category] = json::get_string(info, "variant_id");
}

}  // namespace

// The view is synced even when registration was skipped; the same holds for the three siblings
// below.
void EventSettlement::_register_found_assist(const std::string& final_id, EventState& state, EventPool& pools) {
  register_assist_for(state, pools, "foundation", final_id);
  sync_assist_view_for_target(state, "foundation");
}
void EventSettlement::_register_core_assist(const std::string& final_id, EventState& state, EventPool& pools) {
  register_assist_for(state, pools, "golden_core", final_id);
  sync_assist_view_for_target(state, "golden_core");
}
void EventSettlement::_register_nascent_assist(const std::string& final_id, EventState& state, EventPool& pools) {
  register_assist_for(state, pools, "nascent_soul", final_id);
  sync_assist_view_for_target(state, "nascent_soul");
}
void EventSettlement::_register_spirit_assist(const std::string& final_id, EventState& state, EventPool& pools) {
  register_assist_for(state, pools, "spirit_transformation", final_id);
  sync_assist_view_for_target(state, "spirit_transformation");
}

// --- ceremonies

namespace {

Json assist_ceremony_outcome(GameState& game, const Json& card, double combat_scale) {
  Json outcome = game.apply_v19_effects(json::array_ref(card, "effects"), combat_scale, false);
  outcome["success"] = true;
  return outcome;
}

// Drops the ceremony just played and lines up the next. With [a, b] queued, playing a leaves b in
// the slot; playing b empties the queue and the slot gets the sentinel. The front entry is removed
// without comparing it to the card, so the playing ceremony must be the front one.
void advance_ceremony_queue(Json& record, ChainSlot& slot, const char* queue_key, const char* sentinel) {
  Json& queue = json::ensure_array(record, queue_key);
  if (!queue.empty()) queue.erase(queue.begin());
  slot.set_event(queue.empty() ? std::string(sentinel) : json::loose_text(queue.front()));
  slot.set_cooldown(true);
}

}  // namespace

// Effects are applied first, then the queue moves on, and _finish_step closes the step with zero
// years and no result text.
#define XIANLU_ASSIST_CEREMONY(Fn, index)                                                                \
  Json EventSettlement::Fn(const Json& card, EventState& state, EventPool& pools, EventScheduler& scheduler) { \
    const AssistFamily& f = ASSIST_FAMILIES[index];                                                     \
    Json outcome = assist_ceremony_outcome(_game, card, _combat_scale_for_event(card, scheduler));       \
    advance_ceremony_queue(*state.realm_state(f.realm), state.chain(f.realm), f.queue_key, f.sentinel); \
    _finish_step(0, outcome, "", state, pools, scheduler);                                              \
    return outcome;                                                                                     \
  }
XIANLU_ASSIST_CEREMONY(_resolve_found_ceremony, 0)
XIANLU_ASSIST_CEREMONY(_resolve_core_ceremony, 1)
XIANLU_ASSIST_CEREMONY(_resolve_nascent_ceremony, 2)
XIANLU_ASSIST_CEREMONY(_resolve_spirit_ceremony, 3)
#undef XIANLU_ASSIST_CEREMONY

// --- passing the gate, resonance, re-arming, the view

Json EventSettlement::_settle_pending_assists_on_advance(EventState& state, std::string_view target) {
  Json out = Json::array();
  if (target.empty()) return out;
  // Consuming takes the age at which the gate was passed, floored at 0.
  for (const ConsumedAssist& a : state.consume_pending_assists_for_target(target, std::max<std::int64_t>(0, _game.get_age())))
    out.push_back(a.to_json());
  _game.gate_assists().record_consumed_assists(out);
  for (const Json& entry : out) {
    const std::string name = json::get_string(entry, "name");
    // Held tags bearing a consumed assist's name go with it, such as those _grant_ganying_assist
    // adds. Unnamed entries are skipped.
    if (!name.empty() && _game.has_tag(name)) _game.remove_tag(name);
  }
  // Must follow the consumption, so that the view mirrors what is left.
  sync_assist_view_for_target(state, target);
  return out;
}

// Returns the granted assist's name, or an empty string when the containers are invalid, nothing
// was picked or the category is already held.
std::string EventSettlement::_grant_ganying_assist(EventState& state, EventPool& pools, std::string_view target) {
  AssistContainers c = state.assist_container_for_write(target);
  if (!c.valid) return "";
  const Json picked = pools.pick_ganying_assist(target, *c.assists);
  const std::string category = json::get_string(picked, "category");
  if (category.empty() || holds_text(*c.assists, category)) return "";
  const std::string name = json::get_string(picked, "name");
  c.assists->push_back(category);
  (*c.names)[category] = name;
  (*c.variants)[category] = json::get_string(picked, "variant_id");
  if (!name.empty() && !_game.has_tag(name)) _game.add_tag(name, "suo");
  return name;
}

// Unmarks the highest rolled milestone so that it reads as not yet rolled. With 0.35 and 0.55 both
// marked, only 0.55 is cleared.
void EventSettlement::_grant_rearm_reroll(std::string_view target, EventState& state, EventPool& pools) {
  const AssistFamily* f = family_for_target(target);
  if (!f) return;
  Json& record = *state.realm_state(f->realm);
  const std::vector<double> milestones = family_milestones(*f);
  auto rolled_at = record.find(f->milestones_key);
  Json* rolled = rolled_at == record.end() ? nullptr : &*rolled_at;
  if (milestones.empty() || !rolled || !rolled->is_object() || rolled->empty()) return;
  const std::int64_t threshold = NumericModel::get_transition_cultivation_threshold(f->realm, _game.is_dao_initiated());
  if (threshold <= 0) return;
  // Cast to double before dividing, or integer division would turn 450 of 1000 into 0 instead of
  // 0.45.
  const double ratio = static_cast<double>(_game.get_stat("cultivation")) / static_cast<double>(std::max<std::int64_t>(1, threshold));
  AssistContainers held = state.assist_containers_for_target(target);
  const Json registered = held.valid ? *held.assists : Json::array();
  // With no opening available the mark stays, so a re-roll is not handed out when there is nothing
  // to draw.
  if (pools.available_opens(target, registered, _game.get_stat("fortune"), ratio, _game.get_origin_id(),
                            state.played_ids, json::get_string(state.qi_state, "sect_tier"))
          .empty())
    return;
  bool found = false;
  double best = 0.0;
  std::string best_key;
  for (double m : milestones) {
    const std::string key = assist_milestone_key(m);
    // The mark is found by text, so keys must be written exactly as assist_milestone_key formats
    // them.
    if (!json::get_bool(*rolled, key)) continue;
    // Compares values, so the milestone list need not be sorted.
    if (!found || m > best) {
      found = true;
      best = m;
      best_key = key;
    }
  }
  if (found) rolled->erase(best_key);
}

void EventSettlement::sync_assist_view_for_target(EventState& state, std::string_view target) {
  AssistContainers c = state.assist_containers_for_target(target);
  // Leftover names or variants count as holding, even with an empty assist list.
  const bool holds = c.valid && (!c.assists->empty() || !c.names->empty() || !c.variants->empty());
  // A gate that never held an assist has no view to mirror: an absent view
  // reads as empty, and a restored life stays exactly as it was saved.
  const Json& views = json::object_ref(_game.character(), "pending_assist_view");
  // Once a view exists it is still updated when nothing is held, which is how consumed assists
  // disappear from it.
  if (!holds && !json::has(views, target)) return;
  if (!c.valid) {
    // Invalid containers blank the existing view.
    _game.gate_assists().sync_pending_assist_view(target, Json::array(), Json::object(), Json::object());
    return;
  }
  _game.gate_assists().sync_pending_assist_view(target, *c.assists, *c.names, *c.variants);
}

}  // namespace xianlu
