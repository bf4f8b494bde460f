// EventScheduler: the qi realm's pool draw. Its one talent beat first, then
// the regular, sect and last-stand pools by weight.

#include "event/scheduler/event_scheduler.h"
#include "event/scheduler/realm_lookup.h"
#include "event/upper/upper_realm_lines.h"
#include "state/game_state.h"
#include "numeric/numeric_model.h"

namespace xianlu {

Json EventScheduler::_present_qi_pool_event(EventState& state, EventPool& pools) {
  Json& qi = state.qi_state;
  qi["chain_cooldown"] = false;
  qi["chain_cooldown_beats"] = 0;
  const std::string origin = _game.get_origin_id();
  const bool joined = sect_truth(state);
  const EventList talent = pools.talent_events_unplayed(state.played_ids, origin, joined);
  Json& talent_state = member_object(qi, "talent_beat_state");
  if (!talent.empty() && !json::get_bool(talent_state, "qi")) {
    talent_state["qi"] = true;
    return _present_pool_event(talent, "qi", true, state, pools);
  }
  const std::string tier = json::get_string(qi, "sect_tier");
  EventList regular = pools.unplayed_events(pools.pool("qi_regular"), state.played_ids, origin, tier, joined);
  regular.insert(regular.end(), talent.begin(), talent.end());
  const EventList sect = json::get_bool(qi, "sect_joined")
                             ? pools.unplayed_events(pools.pool("qi_sect"), state.played_ids, origin, tier, joined)
                             : EventList{};
  const EventList last = json::get_bool(qi, "last_stand_prompted")
                             ? pools.unplayed_events(pools.pool("qi_last_stand"), state.played_ids, origin, tier, joined)
                             : EventList{};
  if (json::get_int(qi, "sect_first_pending") > 0 && !sect.empty()) {
    qi["sect_first_pending"] = json::get_int(qi, "sect_first_pending") - 1;
    return _present_candidates(sect, "qi", true, state);
  }
  std::vector<std::pair<EventList, double>> lists;
  std::vector<std::size_t> passed;  // the talent events came through a filter of their own
  if (!regular.empty()) {
    passed.push_back(regular.size() - talent.size());
    lists.emplace_back(std::move(regular), 1.0);
  }
  if (!sect.empty()) {
    lists.emplace_back(sect, NumericModel::get_sect_pool_weight() * NumericModel::get_sect_pool_tier_multiplier(tier));
    passed.push_back(UpperRealmLines::ALL_PASSED);
  }
  if (!last.empty()) {
    lists.emplace_back(last, NumericModel::get_last_stand_pool_weight());
    passed.push_back(UpperRealmLines::ALL_PASSED);
  }
  return upper_realms()._present_weighted_lists(lists, "qi", state, pools, &passed);
}

}  // namespace xianlu
