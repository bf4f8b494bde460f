// EventScheduler: the qi realm's pool draw. Its one talent beat first, then
// the regular, sect and last-stand pools by weight.

#include "event/scheduler/event_scheduler.h"
#include "event/scheduler/realm_lookup.h"
#include "event/upper/upper_realm_lines.h"
#include "state/game_state.h"
#include "numeric/numeric_model.h"

namespace xianlu {

// Sources are tried in order and the first that answers returns: one talent beat, a sect card
// still owed, then the weighted lists.
Json EventScheduler::_present_qi_pool_event(EventState& state, EventPool& pools) {
  Json& qi = state.qi_state;
  // Cleared before any draw, so each way out of this method leaves the qi slot without a cooldown.
  state.chain(1).set_cooldown(false);
  state.chain(1).set_cooldown_beats(0);
  const std::string origin = _game.get_origin_id();
  const bool joined = sect_truth(state);
  const EventList talent = pools.talent_events_unplayed(state.played_ids, origin, joined);
  Json& talent_state = member_object(qi, "talent_beat_state");
  // The flag is set before the card is presented, so this branch runs once for a given state.
  // Later draws see unplayed talent events only through the list handed to _regular_list.
  if (!talent.empty() && !json::get_bool(talent_state, "qi")) {
    talent_state["qi"] = true;
    return _present_pool_event(talent, "qi", true, state, pools);
  }
  const std::string tier = json::get_string(qi, "sect_tier");
  // With 2 pending, two draws give sect cards and the third goes on to the weights. If no unplayed
  // sect card is left, the count stays and the draw falls through.
  if (json::get_int(qi, "sect_first_pending") > 0 && json::get_bool(qi, "sect_joined")) {
    const EventList sect = pools.unplayed_events(pools.pool("qi_sect"), state.played_ids, origin, tier, joined);
    if (!sect.empty()) {
      qi["sect_first_pending"] = json::get_int(qi, "sect_first_pending") - 1;
      return _present_candidates(sect, "qi", true, state);
    }
  }
  UpperRealmLines& upper = upper_realms();
  std::vector<UpperRealmLines::WeightedList> lists;
  lists.push_back(upper._regular_list(pools.pool("qi_regular"), talent, tier, state, pools));
  if (json::get_bool(qi, "sect_joined"))
    lists.push_back(upper._lane_list(pools.pool("qi_sect"),
                                     NumericModel::get_sect_pool_weight() * NumericModel::get_sect_pool_tier_multiplier(tier),
                                     tier, state, pools));
  // _check_last_stand sets this flag when it arms the prompt.
  if (json::get_bool(qi, "last_stand_prompted"))
    lists.push_back(upper._lane_list(pools.pool("qi_last_stand"), NumericModel::get_last_stand_pool_weight(), tier, state, pools));
  return upper._present_weighted_lists(lists, "qi", state, pools);
}

}  // namespace xianlu
