// EventScheduler: the qi realm's per-beat checks. They arm the qi chain slot
// with the last-stand prompt, the sect cards and the foundation assist
// openings, and make a lone cultivator of one no sect ever took.

#include <algorithm>
#include <cstdint>
#include <vector>

#include "core/random.h"
#include "event/event_pool.h"
#include "event/road/road_lines.h"
#include "event/scheduler/event_scheduler.h"
#include "event/scheduler/realm_lookup.h"
#include "event/sect/sect_lines.h"
#include "numeric/numeric_model.h"
#include "state/game_state.h"

namespace xianlu {

namespace {

std::int64_t qi_foundation_threshold(const GameState& game) {
  return NumericModel::get_transition_cultivation_threshold(1, game.is_dao_initiated());
}

bool qi_slot_taken(const EventState& state) { return state.chain(1).armed(); }

// The qi realm's numbers its checks ask on every beat, from the contract
// alone: read again only after the contract changes, as typed numbers.
struct QiCheckNumbers {
  std::uint64_t generation = 0;
  double last_stand_lifespan_ratio = 0.5;
  std::int64_t last_stand_failure_floor = 2;
  std::vector<double> foundation_milestones;
};

const QiCheckNumbers& qi_check_numbers() {
  static thread_local QiCheckNumbers kept;
  if (kept.generation != NumericModel::contract_generation()) {
    const Json params = NumericModel::get_last_stand_params();
    kept.last_stand_lifespan_ratio = json::get_real(params, "lifespan_ratio", 0.5);
    kept.last_stand_failure_floor = static_cast<std::int64_t>(json::get_real(params, "breakthrough_failure_floor", 2));
    kept.foundation_milestones = json::real_list(NumericModel::get_foundation_chain_milestones());
    kept.generation = NumericModel::contract_generation();
  }
  return kept;
}

}  // namespace

void RoadLines::_run_qi_phase_checks(EventState& state, EventPool& pools) {
  if (_s._game.get_realm_index() != 1) return;
  if (EventScheduler::_tick_chain_cooldown(state.chain(1), "qi")) return;
  const Json& qi = state.qi_state;
  if (json::get_bool(qi, "sect_roll_done") && json::get_bool(qi, "sect_second_roll_done")) _grant_de_facto_sanxiu(state);
  _check_last_stand(state);
  if (qi_slot_taken(state)) return;
  if (!json::get_bool(qi, "entered_qi")) state.qi_state["entered_qi"] = true;
  // The sect steps: direct affiliation, the first and second rolls, the second offer.
  _s.sect_lines()._run_qi_sect_steps(state, pools);
  if (qi_slot_taken(state)) return;
  _roll_foundation_milestones(state, pools);
}

bool RoadLines::_sanxiu_fallback_eligible(const EventState& state) const {
  const Json& qi = state.qi_state;
  return !json::get_bool(qi, "sanxiu_fallback_granted") && !json::get_bool(qi, "sect_joined") &&
         !json::get_bool(qi, "sect_declined") && json::get_string(qi, "sect_name").empty() &&
         !_s._game.has_tag(SANXIU_TAG);
}

void RoadLines::_grant_sanxiu_fallback_tag(EventState& state) {
  // Not while the years left are within one beat's span: it is tried again later.
  const auto interval = NumericModel::get_year_interval(_s._game.get_realm_index());
  if (_s._game.get_stat("lifespan") <= interval.second) return;
  _s._game.add_tag(SANXIU_TAG, "ming", "green");
  state.qi_state["sanxiu_fallback_granted"] = true;
}

void RoadLines::_grant_de_facto_sanxiu(EventState& state) {
  if (_sanxiu_fallback_eligible(state)) _grant_sanxiu_fallback_tag(state);
}

void RoadLines::_grant_de_facto_sanxiu_on_exit(EventState& state) {
  if (_s._game.get_realm_index() != 2 || !json::get_bool(state.qi_state, "sect_roll_done")) return;
  if (_sanxiu_fallback_eligible(state)) _grant_sanxiu_fallback_tag(state);
}

void RoadLines::_check_last_stand(EventState& state) {
  Json& qi = state.qi_state;
  if (json::get_bool(qi, "last_stand_prompted")) return;
  const std::int64_t threshold = qi_foundation_threshold(_s._game);
  if (threshold > 0 && _s._game.get_stat("cultivation") >= threshold) return;
  const QiCheckNumbers& numbers = qi_check_numbers();
  const std::int64_t line = std::max<std::int64_t>(
      0, static_cast<std::int64_t>(static_cast<double>(NumericModel::get_hard_age_limit(1)) *
                                   numbers.last_stand_lifespan_ratio));
  const std::int64_t failure_floor = numbers.last_stand_failure_floor;
  if (_s._game.get_stat("lifespan") > line && _s._game.yize().get_breakthrough_failures() < failure_floor) return;
  qi["last_stand_prompted"] = true;
  state.chain(1).set_event(LAST_STAND_PROMPT_EVENT_ID);
  state.played_ids.add(LAST_STAND_PROMPT_EVENT_ID);
}

void RoadLines::_roll_foundation_milestones(EventState& state, EventPool& pools) {
  if (_s._game.get_talent_id() == "xulinggen" || _s._game.has_tag(RETIREE_TAG)) return;
  const std::int64_t threshold = qi_foundation_threshold(_s._game);
  if (threshold <= 0) return;
  Json& qi = state.qi_state;
  const std::vector<double>& milestones = qi_check_numbers().foundation_milestones;
  const std::int64_t cultivation = _s._game.get_stat("cultivation");
  for (std::size_t i = 0; i < milestones.size(); ++i) {
    const double m = milestones[i];
    // A milestone not reached yet answers before its key is made and looked up.
    if (cultivation < static_cast<std::int64_t>(static_cast<double>(threshold) * m)) continue;
    const std::string& key = milestone_key(m);
    if (json::get_bool(json::object_ref(qi, "foundation_milestones_checked"), key)) continue;
    json::ensure_object(qi, "foundation_milestones_checked")[key] = true;
    double p = NumericModel::get_foundation_chain_probability(_s._game.get_stat("fortune"),
                                                              NumericModel::get_assist_milestone_fortune_bonus());
    if (i == 0 && _s._game.get_stat("fortune") < NumericModel::get_foundation_first_guarantee_fortune()) p = 1.0;
    if (global_rng().real() >= p) continue;
    const Json* open = _pick_found_open(state, pools);
    if (!open || open->empty()) continue;
    const std::string id = json::get_string(*open, "id");
    state.chain(1).set_event(id);
    state.played_ids.add(id);
    return;
  }
}

const Json* RoadLines::_pick_found_open(EventState& state, EventPool& pools) {
  const std::int64_t threshold = qi_foundation_threshold(_s._game);
  const double ratio =
      static_cast<double>(_s._game.get_stat("cultivation")) / static_cast<double>(std::max<std::int64_t>(1, threshold));
  // A tier read only while the life is in its sect: one it left or declined offers nothing.
  const std::string tier = json::get_bool(state.qi_state, "sect_joined") ? json::get_string(state.qi_state, "sect_tier")
                                                                         : std::string();
  return pools.pick_found_open(json::array_ref(state.qi_state, "assists"), _s._game.get_stat("fortune"), ratio,
                               _s._game.get_origin_id(), state.played_ids, tier);
}

}  // namespace xianlu
