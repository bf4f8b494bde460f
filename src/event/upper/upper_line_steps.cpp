// Steps the golden-core and nascent-soul phase checks share: the assist and
// line milestones walked at fractions of the realm's threshold, the karma
// echo clock, the last-stand prompt and the weighted walk of the pool draw.

#include <algorithm>
#include <deque>
#include <string>

#include "core/random.h"
#include "event/event_pool.h"
#include "event/event_state.h"
#include "event/scheduler/event_scheduler.h"
#include "event/scheduler/lifespan_lines.h"
#include "event/scheduler/realm_lookup.h"
#include "event/upper/upper_realm_lines.h"
#include "numeric/numeric_contract.h"
#include "numeric/numeric_model.h"
#include "state/game_state.h"

namespace xianlu {

namespace {

// Drops the fraction, so a mark is never later than the exact value: half of 1005 is 502.5 and
// counts as reached at 502.
std::int64_t upper_mark(std::int64_t threshold, double fraction) {
  return static_cast<std::int64_t>(static_cast<double>(threshold) * fraction);
}

// Anything but realm 3 gets the nascent-soul figures, so callers must pass only 3 or 4.
double upper_chain_probability(int realm, std::int64_t fortune, double bonus) {
  return realm == 3 ? NumericModel::get_gc_chain_probability(fortune, bonus)
                    : NumericModel::get_ys_chain_probability(fortune, bonus);
}

// A line's parameters come from the contract alone and each phase check asks
// them every card: kept per realm and line until the contract changes (a deque
// keeps each kept record where it is while more lines are added).
const Json& kept_upper_line_params(int realm, std::string_view line) {
  struct Kept {
    int realm;
    std::string line;
    NumericModel::ContractRecordCache cache;
  };
  // One list per thread, so no lock is needed; the references handed out belong to the calling
  // thread's list.
  static thread_local std::deque<Kept> kept;
  auto build = [realm, line] {
    return realm == 3 ? NumericModel::get_gc_line_params(line) : NumericModel::get_ys_line_params(line);
  };
  for (Kept& k : kept)
    if (k.realm == realm && k.line == line) return k.cache.get(build);
  // The key is stored as its own string because `line` is only a view and its text may not outlive
  // the call.
  kept.push_back(Kept{realm, std::string(line), {}});
  return kept.back().cache.get(build);
}

// The id counts as played from the moment it is armed, not when the card is shown, so later picks
// that go by played_ids pass over it in the meantime.
void upper_arm(ChainSlot& slot, EventState& state, const std::string& id) {
  slot.set_event(id);
  state.played_ids.add(id);
}

}  // namespace

// Depends on the Dao initiation as well as the realm, so the steps below ask for it at each check
// instead of storing it.
std::int64_t UpperRealmLines::_upper_threshold(int realm) const {
  return NumericModel::get_transition_cultivation_threshold(realm, _s._game.is_dao_initiated());
}

// Walks the reached fractions of the threshold and gives each one a single roll for an assist
// opening. At most one opening is armed per call.
void UpperRealmLines::_roll_upper_assist_milestones(EventState& state, EventPool& pools, int realm) {
  // A void root wins no assists toward the next gate, nor a life that accepted its years.
  if (_s._game.get_talent_id() == "xulinggen" || _s._game.has_tag(FATE_ACCEPTED_TAG)) return;
  const std::int64_t t = _upper_threshold(realm);
  // With a threshold of 0 every mark would be 0, and all milestones would count as reached at
  // once.
  if (t <= 0) return;
  Json& record = _s._realm_state_for(state, realm);
  Json& checked = member_object(record, "milestones_checked");
  const std::vector<double> milestones =
      realm == 3 ? NumericModel::get_gc_chain_milestones() : NumericModel::get_ys_chain_milestones();
  const std::int64_t cultivation = _s._game.get_stat("cultivation");
  for (double m : milestones) {
    if (upper_mark(t, m) > cultivation) continue;
    const std::string& key = milestone_key(m);
    if (checked.contains(key)) continue;
    // Written before the roll, so a lost roll or an empty pool uses up the milestone too;
    // otherwise it would be rolled again at every check.
    checked[key] = true;
    const double p = upper_chain_probability(realm, _s._game.get_stat("fortune"),
                                             NumericModel::get_assist_milestone_fortune_bonus());
    if (global_rng().real() >= p) continue;
    const Json* open = realm == 3 ? _pick_nascent_open(state, pools) : _pick_spirit_open(state, pools);
    if (!open) continue;
    // Ends the walk because the realm has one slot. With a threshold of 1000, marks at 0.3 and 0.6
    // and cultivation 700, both are due; if the first one arms, the second stays unchecked and
    // rolls at a later call.
    upper_arm(state.chain(realm), state, json::get_string(*open, "id"));
    return;
  }
}

// Same walk as the assists, but per line: it has its own record of rolls, a cap, and no fortune
// bonus. The caller learns from `true` that the slot has been taken.
bool UpperRealmLines::_roll_upper_line_milestones(EventState& state, EventPool& pools, int realm,
                                                  std::string_view line) {
  const Json& params = kept_upper_line_params(realm, line);
  const std::int64_t max_openings = json::get_int(params, "max_openings", 3);
  const std::int64_t t = _upper_threshold(realm);
  if (t <= 0) return false;
  Json& record = _s._realm_state_for(state, realm);
  // The line's name forms both the record key and the pool name: "elder" in realm 3 uses
  // "elder_rolls" and "gc_elder".
  Json& rolls = member_object(record, std::string(line) + "_rolls");
  const std::string pool_name = std::string(realm == 3 ? "gc_" : "ys_") + std::string(line);
  const bool member = _s.sect_truth(state);
  const std::int64_t cultivation = _s._game.get_stat("cultivation");
  for (const Json& m : json::array_ref(params, "milestones")) {
    const double fraction = json::to_real(m);
    if (upper_mark(t, fraction) > cultivation) continue;
    const std::string& key = milestone_key(fraction);
    if (rolls.contains(key)) continue;
    // The cap counts rolls made, not openings won: with 3 allowed, three lost rolls close the line
    // for good. Milestones already rolled are skipped before this test and do not trigger it.
    if (static_cast<std::int64_t>(rolls.size()) >= max_openings) return false;
    // Spent before the roll, so neither a lost roll nor an empty pool gets a second try.
    rolls[key] = true;
    if (global_rng().real() >= upper_chain_probability(realm, _s._game.get_stat("fortune"), 0.0)) continue;
    // The golden-core lines weigh the sect's tier; the nascent-soul lines do not.
    const Json* pick =
        realm == 3
            ? pools.pick_gc_line_opening(pools.pool(pool_name), state.played_ids, _s._game.get_origin_id(),
                                         json::get_string(state.qi_state, "sect_tier"), member)
            : pools.pick_ys_line_opening(pools.pool(pool_name), state.played_ids, _s._game.get_origin_id(), member);
    if (!pick) continue;
    upper_arm(state.chain(realm), state, json::get_string(*pick, "id"));
    return true;
  }
  return false;
}

// Waits until the counter reaches a randomly drawn interval, then arms one echo. It only reads and
// resets the counter; moving it forward is left to the settled beats.
void UpperRealmLines::_check_upper_echo(EventState& state, EventPool& pools, int realm, std::int64_t interval_min,
                                        std::int64_t interval_max, std::int64_t max_echoes,
                                        std::string_view preferred) {
  Json& record = _s._realm_state_for(state, realm);
  // Serves as both the list of echoes shown and their count against max_echoes.
  Json& used = json::ensure_array(record, "echo_used");
  if (static_cast<std::int64_t>(used.size()) >= max_echoes) return;
  // A threshold of 0 means no interval is drawn yet. It is drawn here once and kept, since a new
  // draw at each check would keep moving the goal.
  if (json::get_int(record, "echo_threshold") <= 0) record["echo_threshold"] = global_rng().range(interval_min, interval_max);
  if (json::get_int(record, "echo_counter") < json::get_int(record, "echo_threshold")) return;
  const Json& pool = pools.pool(realm == 3 ? "gc_karma_echo" : "ys_karma_echo");
  const bool member = _s.sect_truth(state);
  std::string chosen;
  // The preferred id is taken only if it is still among the unplayed events that fit this life; if
  // not, the ordinary pick below decides.
  if (!preferred.empty())
    for (const Json* e : pools.unplayed_events(pool, state.played_ids, _s._game.get_origin_id(), "", member))
      if (json::get_text(*e, "id") == preferred) chosen = std::string(preferred);
  if (chosen.empty())
    if (const Json* pick = pools.pick_unplayed(pool, state.played_ids, _s._game.get_origin_id(), member))
      chosen = json::get_string(*pick, "id");
  // An empty pick costs a whole new interval.
  record["echo_counter"] = 0;
  // Zero makes the next call draw a new interval.
  record["echo_threshold"] = 0;
  if (chosen.empty()) return;
  // Reached only with a real pick, so an empty one costs time but does not count toward
  // max_echoes.
  used.push_back(chosen);
  upper_arm(state.chain(realm), state, chosen);
}

// Offers the last stand when the life looks unable to reach the threshold in its remaining years,
// or has failed the breakthrough often enough. Either reason is enough by itself.
void UpperRealmLines::_check_upper_last_stand(EventState& state, int realm) {
  Json& record = _s._realm_state_for(state, realm);
  if (json::get_bool(record, "last_stand_prompted")) return;
  const std::int64_t t = _upper_threshold(realm);
  const std::int64_t cultivation = _s._game.get_stat("cultivation");
  // A life at or past the threshold is not asked, whatever its failures. A threshold of 0 or less
  // does not end the check here.
  if (t > 0 && cultivation >= t) return;
  const NumericModel::RealmLastStandParams p =
      realm == 3 ? NumericModel::get_gc_last_stand_params() : NumericModel::get_ys_last_stand_params();
  const bool stuck_by_life = NumericModel::is_last_stand_stuck(
      realm, cultivation, _s.lifespan_lines()._remaining_lifespan(realm), _s._game.get_table_rank(),
      _s._game.skills_held().get_primary_skill_rarity(), p.reachability_margin, p.floor_progress_ratio, p.floor_lifespan_ratio);
  const std::string target = _s.breakthrough_target(realm);
  // Compared as real numbers, so the floor may have a fraction: 2.5 is first met by the third
  // failure.
  const bool stuck_by_failures = static_cast<double>(_s._game.yize().get_breakthrough_failures_by_target(target)) >=
                                 p.breakthrough_failure_floor;
  if (!stuck_by_life && !stuck_by_failures) return;
  // Besides stopping a second prompt, this flag opens the last-stand lane in
  // _present_upper_pool_event.
  record["last_stand_prompted"] = true;
  upper_arm(state.chain(realm), state, realm == 3 ? GC_LAST_STAND_PROMPT_ID : YS_LAST_STAND_PROMPT_ID);
}

// Builds the weighted lanes for the realm and hands them to _present_weighted_lists. The realm
// must be 3, 4 or 5, since it picks the row by `realm - 3`, and its state record must already
// exist because the pointer is followed untested.
Json UpperRealmLines::_present_upper_pool_event(int realm, EventState& state, EventPool& pools) {
  struct UpperPools {
    const char* prefix;
    double (*weight)(std::string_view);
    bool sect_by_tier;  // the sect lane weighs more in a higher sect
    bool last_stand;
  };
  static constexpr UpperPools ROWS[3] = {{"gc", &NumericModel::get_gc_pool_weight, true, true},
                                         {"ys", &NumericModel::get_ys_pool_weight, false, true},
                                         {"st", &NumericModel::get_st_pool_weight, true, false}};
  const UpperPools& row = ROWS[realm - 3];
  const std::string prefix = row.prefix;
  Json& record = *state.realm_state(realm);
  // The cooldown ends as soon as a pool draw is made, even if no lane is open and the fallback is
  // shown.
  state.chain(realm).set_cooldown(false);
  state.chain(realm).set_cooldown_beats(0);
  // Has to live until the end of this method: the sect list holds only a view of this text, and
  // _present_weighted_lists still filters with it.
  const std::string tier = json::get_string(state.qi_state, "sect_tier");
  std::vector<WeightedList> lists;
  // The regular lane's 1.0 is the measure for the others: a sect weight of 0.5 with a tier
  // multiplier of 1.2 gives 0.6 against it.
  lists.push_back(_lane_list(pools.pool(prefix + "_regular"), 1.0, "", state, pools));
  if (_s.sect_truth(state)) {
    const double weight = row.weight(prefix + "_sect") *
                          (row.sect_by_tier ? NumericModel::get_sect_pool_tier_multiplier(tier) : 1.0);
    lists.push_back(_lane_list(pools.pool(prefix + "_sect"), weight, tier, state, pools));
  }
  // A life that made peace with its years takes no desperate road onward.
  if (row.last_stand && json::get_bool(record, "last_stand_prompted") && !_s._game.has_tag(FATE_ACCEPTED_TAG))
    lists.push_back(
        _lane_list(pools.pool(prefix + "_last_stand"), row.weight(prefix + "_last_stand"), "", state, pools));
  return _present_weighted_lists(lists, row.prefix, state, pools);
}

// Only asks whether the lane has an open record and leaves the collecting to the draw, so lanes
// that are not chosen cost little. The list points at the lane and views the tier, so both must
// outlive it.
UpperRealmLines::WeightedList UpperRealmLines::_lane_list(const Json& lane, double weight, std::string_view tier,
                                                          const EventState& state, const EventPool& pools) const {
  WeightedList list;
  list.weight = weight;
  list.lane = &lane;
  list.tier = tier;
  list.lane_open = pools.has_unplayed(lane, state.played_ids, _s._game.get_origin_id(), tier, _s.sect_truth(state));
  return list;
}

UpperRealmLines::WeightedList UpperRealmLines::_regular_list(const Json& lane, const EventList& talents,
                                                             std::string_view tier, const EventState& state,
                                                             const EventPool& pools) const {
  // Without talents the lane can stay uncollected; with them the records must be gathered now, to
  // share one list and one weight.
  if (talents.empty()) return _lane_list(lane, 1.0, tier, state, pools);
  WeightedList list;
  list.weight = 1.0;
  list.events = pools.unplayed_events(lane, state.played_ids, _s._game.get_origin_id(), tier, _s.sect_truth(state));
  // Taken before the talents are appended, so it marks where they begin: 4 lane records and 2
  // talents give 4, and the draw filters only the last two again.
  list.passed = list.events.size();
  list.events.insert(list.events.end(), talents.begin(), talents.end());
  return list;
}

// Adds up the weights of the open lists, walks them with one random number to choose a list, then
// presents a card from it. Gathered lists may be moved from, so the caller should not use them
// afterwards.
Json UpperRealmLines::_present_weighted_lists(std::vector<WeightedList>& lists, std::string_view prefix,
                                              EventState& state, EventPool& pools) {
  const auto open = [](const WeightedList& l) { return l.lane ? l.lane_open : !l.events.empty(); };
  double total = 0.0;
  // The size serves as "none chosen", which is how the fallback below recognises that no list is
  // open.
  std::size_t chosen = lists.size();
  for (std::size_t i = 0; i < lists.size(); ++i)
    if (open(lists[i])) {
      total += lists[i].weight;
      chosen = i;  // the last entry when the walk never reaches 0
    }
  if (chosen == lists.size()) return _s._present_fallback(state);
  // With weights 1.0 and 0.6 the total is 1.6; a draw of 0.75 gives 1.2, the first list leaves
  // 0.2, the second -0.4, so the second is chosen.
  double r = global_rng().real() * total;
  for (std::size_t i = 0; i < lists.size(); ++i) {
    // Must skip the same lists as the sum above, or a closed lane could be chosen and would take a
    // share that was not counted.
    if (!open(lists[i])) continue;
    r -= lists[i].weight;
    if (r <= 0.0) {
      chosen = i;
      break;
    }
  }
  WeightedList& list = lists[chosen];
  const std::string origin = _s._game.get_origin_id();
  const bool member = _s.sect_truth(state);
  if (list.lane) {
    EventPool::DrawList& draw = pools.start_draw();
    pools.append_drawable(*list.lane, state.played_ids, origin, list.tier, member,
                          state.name_echo_count >= EventScheduler::NAME_ECHO_CAP, draw);
    return _s._present_drawn(draw, prefix, true, state);
  }
  // The filter keeps what it kept once: records it already passed need no second pass.
  const std::size_t kept = std::min(list.passed, list.events.size());
  // ALL_PASSED is the largest size value, so the minimum above turns it into the list's own length
  // and the list goes on unfiltered.
  if (kept == list.events.size()) return _s._present_candidates(std::move(list.events), prefix, true, state);
  // Copied out before the list is cut back. This second filter uses the life's own sect tier, not
  // list.tier.
  const EventList rest(list.events.begin() + static_cast<std::ptrdiff_t>(kept), list.events.end());
  const EventList passed_now =
      pools.unplayed_events(rest, state.played_ids, origin, json::get_text(state.qi_state, "sect_tier"), member);
  // Keeps the passed front and puts back only the survivors: 4 passed and 2 talents, one of them
  // already played, leave 5.
  list.events.resize(kept);
  list.events.insert(list.events.end(), passed_now.begin(), passed_now.end());
  return _s._present_candidates(std::move(list.events), prefix, true, state);
}

namespace {

// Sets the kind on the scheduler and on the event itself. The result passed in is built before
// this runs, so the kind set here stands over one set during the building.
Json shown_as_chain_card(Json result, std::string_view kind, EventScheduler& scheduler) {
  scheduler.current_kind = std::string(kind);
  if (result.contains("event") && result["event"].is_object()) result["event"]["_v19_kind"] = std::string(kind);
  return result;
}

}  // namespace

Json UpperRealmLines::_present_upper_chain_card(const Json& event, std::string_view kind, EventState& state) {
  return shown_as_chain_card(_s._build_presentation(event, json::get_string(event, "mode", "choice"), true, state),
                             kind, _s);
}

Json UpperRealmLines::_present_upper_chain_card(Json&& made, std::string_view kind, EventState& state) {
  // Read before the call because `made` is handed over in it, and the order in which arguments are
  // evaluated is not fixed.
  const std::string mode = json::get_string(made, "mode", "choice");
  return shown_as_chain_card(_s._build_presentation(std::move(made), mode, true, state), kind, _s);
}

}  // namespace xianlu
