// The realm-pool row, the one pool draw every realm presenter uses, its
// fortune weighting and the cross-life filter step.

#include <algorithm>

#include "core/random.h"
#include "event/cross_run_filter.h"
#include "event/scheduler/event_scheduler.h"
#include "event/sect/sect_lines.h"
#include "event/upper/upper_realm_lines.h"
#include "numeric/numeric_contract.h"
#include "numeric/numeric_model.h"
#include "state/game_state.h"

namespace xianlu {

namespace {

// Regular lane and kind prefix of realms 1 to 5.
constexpr std::array<std::pair<const char*, const char*>, 6> REGULAR_LANES = {{
    {"", "mortal"},
    {"qi_regular", "qi"},
    {"fd_regular", "fd"},
    {"gc_regular", "gc"},
    {"ys_regular", "ys"},
    {"st_regular", "st"},
}};

bool is_silent(const Json& event) { return json::get_text(event, "mode", "silent") == "silent"; }

// The fate stage of a mortal of this age; outside every stage, youth before
// the youth stage begins and old after.
std::string mortal_stage_for_age(std::int64_t age) {
  std::string stage = NumericModel::get_fate_stage_for_age(age);
  if (!stage.empty()) return stage;
  std::int64_t youth_min = 16;
  for (const Json& row : NumericModel::get_fate_stages())
    if (json::get_string(row, "id") == "youth") youth_min = json::get_int(row, "min_age", 16);
  return age < youth_min ? "youth" : "old";
}

// The fortune weighting's bounds and scale from the contract.
struct ForestWeighting {
  double min = 0.1;
  double max = 5.0;
  std::int64_t scale = 10;
  double per_fortune_default = 0.02;
};

}  // namespace

Json EventScheduler::_inj_realm_pool(EventState& state, EventPool& pools) {
  if (_game.is_demon_path_active()) return no_card();
  const int realm = _game.get_realm_index();
  // Realm 0 is the mortal flow's; each upper realm draws from its pools.
  if (realm < 1 || realm > 5) return no_card();
  if (realm == 1) return _present_qi_pool_event(state, pools);
  if (realm == 2) return sect_lines()._present_fd_pool_event(state, pools);
  if (realm == 3) return upper_realms()._present_gc_pool_event(state, pools);
  if (realm == 4) return upper_realms()._present_ys_pool_event(state, pools);
  if (realm == 5) return upper_realms()._present_st_pool_event(state, pools);
  return _present_regular_lane(realm, state, pools);
}

Json EventScheduler::_present_regular_lane(int realm, EventState& state, EventPool& pools) {
  if (realm == 0) {
    const Json* stage_pool = json::find(pools.mortal_by_stage(), mortal_stage_for_age(_game.get_age()));
    return _present_pool_event(stage_pool ? *stage_pool : json::empty_array(), "mortal", true, state, pools);
  }
  const auto& [lane, prefix] = REGULAR_LANES[static_cast<std::size_t>(realm)];
  return _present_pool_event(pools.pool(lane), prefix, true, state, pools);
}

Json EventScheduler::_present_pool_event(const Json& pool, std::string_view kind_prefix, bool show_result_chips,
                                         EventState& state, EventPool& pools) {
  // 1.-2. Played events and events whose gates fail drop out, and what the draw never takes, in one pass.
  EventPool::DrawList& draw = pools.start_draw();
  pools.append_drawable(pool, state.played_ids, _game.get_origin_id(), json::get_text(state.qi_state, "sect_tier"),
                        sect_truth(state), state.name_echo_count >= NAME_ECHO_CAP, draw);
  return _present_drawn(draw, kind_prefix, show_result_chips, state);
}

Json EventScheduler::_present_pool_event(const EventList& events, std::string_view kind_prefix,
                                         bool show_result_chips, EventState& state, EventPool& pools) {
  EventPool::DrawList& draw = pools.start_draw();
  pools.append_drawable(events, state.played_ids, _game.get_origin_id(), json::get_text(state.qi_state, "sect_tier"),
                        sect_truth(state), state.name_echo_count >= NAME_ECHO_CAP, draw);
  return _present_drawn(draw, kind_prefix, show_result_chips, state);
}

Json EventScheduler::_present_candidates(EventList candidates, std::string_view kind_prefix, bool show_result_chips,
                                         EventState& state) {
  // 2. What the draw never takes drops out (see EventPool::drawable). The
  // same pass notes whether any kept record bends its weight by fortune:
  // the later steps only thin the list, so without one the draw is uniform.
  const bool echo_spent = state.name_echo_count >= NAME_ECHO_CAP;
  bool any_weighted = false;
  // A record counted twice or thrice for its origin stands in a row: it is read once.
  const Json* last = nullptr;
  bool last_dropped = false;
  std::erase_if(candidates, [&](const Json* e) {
    if (e == last) return last_dropped;
    last = e;
    const EventPool::DrawTraits t = EventPool::draw_traits(*e);
    last_dropped = !EventPool::drawable(t, echo_spent);
    any_weighted = any_weighted || (!last_dropped && t.fortune_weighted);
    return last_dropped;
  });
  EventPool::DrawList list{std::move(candidates), any_weighted};
  return _present_drawn(list, kind_prefix, show_result_chips, state);
}

Json EventScheduler::_present_drawn(EventPool::DrawList& list, std::string_view kind_prefix, bool show_result_chips,
                                    EventState& state) {
  EventList& candidates = list.events;
  // 3.
  if (candidates.empty()) {
    ++_silent_streak;
    return _present_fallback(state);
  }
  // 4. After a run of silent cards, the player gets a choice when one exists.
  if (_silent_streak >= SILENT_STREAK_CAP) {
    EventList with_choice;
    for (const Json* e : candidates)
      if (!is_silent(*e)) with_choice.push_back(e);
    if (!with_choice.empty()) candidates = std::move(with_choice);
  }
  // 5.-6.
  candidates = CrossRunFilter::apply(_game, std::move(candidates));
  const Json& pick = list.any_weighted ? *_pick_weighted_by_fortune(candidates)
                                  : *candidates[global_rng().below(static_cast<std::uint32_t>(candidates.size()))];
  // 7.-8.
  if (json::get_bool(pick, "name_echo")) ++state.name_echo_count;
  const std::string_view mode = json::get_text(pick, "mode", "silent");
  if (mode == "silent")
    ++_silent_streak;
  else
    _silent_streak = 0;
  // 9.-10.
  current_kind = mode;
  state.played_ids.add(json::get_text(pick, "id"));
  EventPool::apply_variant_group_lock(pick, candidates, state.played_ids);
  // 11.
  if (kind_prefix == "mortal")
    state.mortal_state["mortal_events_shown"] = json::get_int(state.mortal_state, "mortal_events_shown") + 1;
  // 12. The builder copies what it keeps; the pool's record stays as loaded.
  // The mode goes in as kept above, so it outlives any record the builder lets go.
  return _build_presentation(pick, current_kind, show_result_chips, state);
}

std::vector<std::int64_t> EventScheduler::_fortune_draw_copies(const EventList& candidates, std::int64_t min_scale,
                                                               bool* weighted) const {
  // The contract's weighting, read once until the contract changes.
  static thread_local NumericModel::ContractValueCache<ForestWeighting> kept;
  const ForestWeighting params = kept.get([] {
    const Json read = NumericModel::get_event_forest_params();
    return ForestWeighting{json::get_real(read, "min", 0.1), json::get_real(read, "max", 5.0),
                           json::get_int(read, "scale", 10), json::get_real(read, "per_fortune_default", 0.02)};
  });
  const double min_w = params.min;
  const double max_w = params.max;
  const std::int64_t scale = std::max(min_scale, params.scale);
  const double per_fortune_default = params.per_fortune_default;
  const double fortune = static_cast<double>(_game.get_stat("fortune"));

  std::vector<std::int64_t> copies;
  copies.reserve(candidates.size());
  bool any = false;
  const Json* last = nullptr;  // a record counted twice or thrice stands in a row: read once
  std::int64_t last_n = 0;
  for (const Json* e : candidates) {
    if (e != last) {
      last = e;
      // A routed record's weight was read at routing.
      const EventPool::FortuneWeight w = EventPool::fortune_weight(*e);
      last_n = scale;
      if (w.weighted) {
        any = true;
        const double weight =
            clamp_low_first(w.base + fortune * (w.per_given ? w.per_fortune : per_fortune_default), min_w, max_w);
        last_n = std::max<std::int64_t>(1, round_half_away(weight * static_cast<double>(scale)));
      }
      last_n = std::max<std::int64_t>(0, last_n);
    }
    copies.push_back(last_n);
  }
  if (weighted) *weighted = any;
  return copies;
}

const Json* EventScheduler::_pick_weighted_by_fortune(const EventList& candidates) const {
  if (candidates.empty()) return nullptr;
  Rng& rng = global_rng();
  bool weighted = false;
  const std::vector<std::int64_t> copies = _fortune_draw_copies(candidates, 0, &weighted);
  if (!weighted) return candidates[rng.below(static_cast<std::uint32_t>(candidates.size()))];

  std::int64_t total = 0;
  for (std::int64_t n : copies) total += n;
  // A contract scale of 0 leaves the unweighted ones without copies; never nothing at all.
  if (total <= 0) return candidates[rng.below(static_cast<std::uint32_t>(candidates.size()))];
  std::int64_t r = rng.below(static_cast<std::uint32_t>(std::min<std::int64_t>(total, UINT32_MAX)));
  for (std::size_t i = 0; i < candidates.size(); ++i) {
    if (r < copies[i]) return candidates[i];
    r -= copies[i];
  }
  return candidates.back();
}

EventList EventScheduler::apply_cross_run_filter_graduated(const EventList& candidates) const {
  return CrossRunFilter::apply(_game, candidates);
}

}  // namespace xianlu
