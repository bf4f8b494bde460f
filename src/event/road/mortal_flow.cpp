// EventScheduler: the mortal realm's flow. A mortal meets its growth
// milestones, the late-life cards, its talent, origin and exile-doom beats per
// fate stage, and otherwise its stage's pool leaning toward its own origin.

#include <cstdint>
#include <cstdlib>

#include "core/hash.h"
#include "core/random.h"
#include "event/scheduler/event_scheduler.h"
#include "event/scheduler/realm_lookup.h"
#include "state/game_state.h"
#include "numeric/numeric_contract.h"
#include "numeric/numeric_model.h"

namespace xianlu {

namespace {

// A stage counter; a false default counts as 0.
std::int64_t mortal_flow_count(const Json& counters, std::string_view key) {
  const Json* v = json::find(counters, key);
  return v && v->is_number() ? json::to_int(*v) : 0;
}

std::int64_t mortal_flow_beat_limit(std::string_view stage) { return stage == "youth" ? 2 : 1; }

std::string mortal_flow_stage(std::int64_t age) {
  std::string stage = NumericModel::get_fate_stage_for_age(age);
  if (!stage.empty()) return stage;
  // The youth line comes from the merged stage table, which moves only with
  // the contract: read again only after it changes (childhood asks every card).
  struct YouthLine {
    bool known = false;
    std::uint64_t generation = 0;
    std::int64_t min_age = 16;
  };
  static thread_local YouthLine youth;
  if (!youth.known || youth.generation != NumericModel::contract_generation()) {
    youth.min_age = 16;
    for (const Json& row : NumericModel::get_fate_stages())
      if (json::get_text(row, "id") == "youth") youth.min_age = json::get_int(row, "min_age", 16);
    youth.generation = NumericModel::contract_generation();
    youth.known = true;
  }
  return age < youth.min_age ? "youth" : "old";
}

// The growth milestones: every mortal card asks for the next one.
const Json& mortal_growth_ages() {
  static thread_local NumericModel::ContractRecordCache cached;
  return cached.get([] { return NumericModel::get_mortal_growth_milestones(); });
}

bool mortal_flow_high_rank(std::string_view rank) { return rank == "orange" || rank == "red" || rank == "pink"; }

}  // namespace

Json EventScheduler::_show_own_mode(const Json& event, std::string_view default_mode, EventState& state) {
  const std::string mode = json::get_string(event, "mode", std::string(default_mode));
  current_kind = mode;
  state.played_ids.add(json::get_string(event, "id"));
  return _build_presentation(event, mode, true, state);
}

Json EventScheduler::_maybe_present_mortal_growth(EventState& state, EventPool& pools) {
  if (_game.is_dao_initiated() || mortal_flow_high_rank(_game.get_talent_rank())) return no_card();
  Json& mortal = state.mortal_state;
  const std::int64_t n = json::get_int(mortal, "mortal_growth_shown");
  const Json& ages = mortal_growth_ages();
  if (!ages.is_array() || n >= static_cast<std::int64_t>(ages.size())) return no_card();
  if (_game.get_age() < json::to_int(ages[static_cast<std::size_t>(n)])) return no_card();
  const Json* found = pools.find_mortal_growth_by_step(n, state.played_ids, _game.get_origin_id());
  if (!found || found->empty() || !EventPool::matches_talent_id(*found, _game.get_talent_id())) return no_card();
  const Json& event = *found;
  mortal["mortal_growth_shown"] = n + 1;
  return _show_own_mode(event, "silent", state);
}

Json EventScheduler::_maybe_present_late_life_dao(EventState& state, EventPool& pools) {
  if (_game.is_dao_initiated() || _game.get_age() < NumericModel::get_late_life_stage_age()) return no_card();
  Json& mortal = state.mortal_state;
  if (json::get_bool(mortal, "late_life_dao_prompted")) return no_card();
  // The chance is spent whether or not a card exists.
  mortal["late_life_dao_prompted"] = true;
  mortal["late_life_stage"] = true;
  const Json* found = pools.find_mortal_late_dao(state.played_ids, _game.get_origin_id());
  if (!found || found->empty() || !EventPool::matches_talent_id(*found, _game.get_talent_id())) return no_card();
  const Json& event = *found;
  return _show_own_mode(event, "choice", state);
}

Json EventScheduler::_maybe_present_late_life_transition(EventState& state, EventPool& pools) {
  Json& mortal = state.mortal_state;
  if (_game.is_dao_initiated() || !json::get_bool(mortal, "late_life_stage")) return no_card();
  const std::int64_t k = json::get_int(mortal, "late_life_transition_shown");
  if (_game.get_age() < NumericModel::get_late_life_stage_age() + k * NumericModel::get_late_life_transition_spacing())
    return no_card();
  const Json* found = pools.find_late_life_transition_by_order(k, state.played_ids, _game.get_origin_id());
  if (!found || found->empty() || !EventPool::matches_talent_id(*found, _game.get_talent_id())) return no_card();
  const Json& event = *found;
  const std::int64_t low_line = static_cast<std::int64_t>(0.2 * static_cast<double>(NumericModel::get_hard_age_limit(0)));
  if (json::get_bool(event, "requires_low_lifespan") && _game.get_stat("lifespan") > low_line) return no_card();
  mortal["late_life_transition_shown"] = k + 1;
  return _show_own_mode(event, "silent", state);
}

Json EventScheduler::_inj_mortal_flow(EventState& state, EventPool& pools) {
  if (_game.get_realm_index() != 0) return no_card();
  Json& mortal = state.mortal_state;
  const std::int64_t age = _game.get_age();
  if (age >= NumericModel::get_late_life_stage_age()) mortal["late_life_stage"] = true;
  if (Json card = _maybe_present_mortal_growth(state, pools); !card.empty()) return card;
  if (Json card = _maybe_present_late_life_dao(state, pools); !card.empty()) return card;
  if (Json card = _maybe_present_late_life_transition(state, pools); !card.empty()) return card;

  const std::string stage = mortal_flow_stage(age);
  const std::string origin = _game.get_origin_id();
  const std::int64_t limit = mortal_flow_beat_limit(stage);

  // Nothing below writes the sect's record before the last draw reads it.
  const bool joined = sect_truth(state);
  const EventList talent = pools.talent_events_for_stage(stage, state.played_ids, origin, joined);
  Json& talent_state = member_object(state.qi_state, "talent_beat_state");
  if (!talent.empty() && mortal_flow_count(talent_state, stage) < limit) {
    talent_state[stage] = mortal_flow_count(talent_state, stage) + 1;
    return _present_pool_event(talent, "mortal", true, state, pools);
  }

  const EventList beats = pools.origin_beat_events_for_stage(stage, state.played_ids, origin);
  Json& beat_state = member_object(mortal, "origin_beat_state");
  const std::int64_t d = mortal_flow_count(beat_state, stage);
  if (!beats.empty() && d < limit) {
    beat_state[stage] = d + 1;
    const auto count = static_cast<std::int64_t>(beats.size());
    const std::int64_t entries = _game.get_event_count();
    std::int64_t i = (age + entries) % count;
    if (const std::uint32_t salt = _game.get_run_name_salt(); salt != 0 && count >= 2) {
      const std::string key = "origin_beat|" + stage + "|" + std::to_string(salt) + "|" + std::to_string(entries);
      i = (static_cast<std::int64_t>(stable_hash(key)) % count + d) % count;
    }
    return _present_origin_beat(*beats[static_cast<std::size_t>(i)], state);
  }

  const EventList doom = pools.exile_doom_events_for_stage(stage, state.played_ids, origin);
  Json& doom_state = member_object(mortal, "exile_doom_state");
  if (mortal_flow_count(doom_state, stage) < 1 && !doom.empty()) {
    doom_state[stage] = 1;
    return _present_pool_event(doom, "mortal", true, state, pools);
  }

  const Json* stage_pool = json::find(pools.mortal_by_stage(), stage);
  if ((!stage_pool || !stage_pool->is_array() || stage_pool->empty()) && talent.empty()) return _present_fallback(state);
  // The stage's draw leans toward the life's own origin: its events count two
  // or three times. Filtered over the shared pool, nothing is copied; the
  // filter keeps only records open to this origin, so one that names an
  // origin names this one.
  const std::string_view tier = json::get_text(state.qi_state, "sect_tier");
  // The filter writes each open record's copies straight into the draw,
  // leaving out what the draw never takes, so the draw reads no traits again.
  const std::size_t own_weight = stage == "old" ? 3 : 2;
  const bool echo_spent = state.name_echo_count >= NAME_ECHO_CAP;
  EventPool::DrawList& draw = pools.start_draw();
  if (stage_pool) pools.append_drawable(*stage_pool, state.played_ids, origin, tier, joined, echo_spent, draw, own_weight);
  if (!talent.empty()) pools.append_drawable(talent, state.played_ids, origin, tier, joined, echo_spent, draw);
  return _present_drawn(draw, "mortal", true, state);
}

}  // namespace xianlu
