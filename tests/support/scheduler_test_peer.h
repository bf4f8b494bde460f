/*
 * Passes each call straight to the underscore-named member of one borrowed EventScheduler and
 * hands back its answer, so a test can run a single row or draw without the rest of the walk.
 * Event state and pools go through by reference, so whatever a row changes in them can be checked
 * afterwards. No state is kept here: two peers over one scheduler work on the same streak.
 */
#pragma once
// What the tests of a row or a draw call on the scheduler itself: its rows and
// draws are its own, and only its topics and this peer reach them.

#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

#include "event/scheduler/event_scheduler.h"

namespace xianlu {

struct SchedulerTestPeer {
  explicit SchedulerTestPeer(EventScheduler& scheduler) : s(scheduler) {}

  Json restart_request(EventState& state, EventPool& pools, bool block_queue_refresh = false) {
    return s._restart_request(state, pools, block_queue_refresh);
  }
  Json build_presentation(const Json& event, std::string_view mode, bool show_result_chips, EventState& state) {
    return s._build_presentation(event, mode, show_result_chips, state);
  }
  // The second argument picks this overload: a std::uint32_t variable lands here, a mode text
  // above. The reference is not const, so the scheduler may write to the caller's note.
  Json build_presentation(const Json& kept, std::uint32_t& note, std::string_view mode, bool show_result_chips,
                          EventState& state) {
    return s._build_presentation(kept, note, mode, show_result_chips, state);
  }
  Json present_origin_beat(const Json& event, EventState& state) { return s._present_origin_beat(event, state); }
  Json present_qi_pool_event(EventState& state, EventPool& pools) { return s._present_qi_pool_event(state, pools); }
  // Compiled only for the pool types a test passes, so an unsuitable pool fails in that test's
  // build.
  template <class Pool>
  Json present_pool_event(const Pool& pool, std::string_view kind_prefix, bool show_result_chips, EventState& state,
                          EventPool& pools) {
    return s._present_pool_event(pool, kind_prefix, show_result_chips, state, pools);
  }
  Json present_fallback(EventState& state) { return s._present_fallback(state); }
  const Json* pick_weighted_by_fortune(const EventList& candidates) const {
    return s._pick_weighted_by_fortune(candidates);
  }
  std::vector<std::int64_t> fortune_draw_copies(const EventList& candidates, std::int64_t min_scale) const {
    return s._fortune_draw_copies(candidates, min_scale);
  }
  Json* breakthrough_state_dict(EventState& state, std::string_view target = "") {
    return s._breakthrough_state_dict(state, target);
  }
  // The rows, called as the walk calls them.
  Json inj_opening(EventState& state, EventPool& pools) { return s._inj_opening(state, pools); }
  Json inj_realm_pool(EventState& state, EventPool& pools) { return s._inj_realm_pool(state, pools); }
  Json inj_mortal_flow(EventState& state, EventPool& pools) { return s._inj_mortal_flow(state, pools); }
  Json inj_st_chain(EventState& state, EventPool& pools) { return s._inj_st_chain(state, pools); }
  Json inj_realm_phase_arm(EventState& state, EventPool& pools) { return s._inj_realm_phase_arm(state, pools); }
  // A reference, so a test can set the streak as well as read it.
  std::int64_t& silent_streak() { return s._silent_streak; }

  // Borrowed, not owned: the scheduler must outlive the peer.
  EventScheduler& s;
};

}  // namespace xianlu
