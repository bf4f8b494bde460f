#pragma once
// SpiritRootLines: the spirit roots' own cards for the scheduler's table:
// clocked flavour lines, the awakenings, the xu arcs (root_lines.cpp), the
// root trials (root_trials.cpp) and the void root's fellow-townsman arc
// (fellow_arc.cpp, fellow_finale.cpp). It reads and changes the life through
// the scheduler that owns it.

#include <cstdint>
#include <string>
#include <string_view>

#include "core/json.h"
#include "event/event_pool.h"
#include "event/event_state.h"
#include "event/scheduler/pipeline_scans.h"
#include "event/scheduler/scheduler_tables.h"
#include "event/scheduler/scheduler_topic.h"

namespace xianlu {

class EventScheduler;
namespace test {
struct SchedulerTestAccess;
}

class SpiritRootLines : public SchedulerTopic, private EventSchedulerTables, private PipelineTokenScans {
 public:
  using SchedulerTopic::SchedulerTopic;

  // Clocked flavour lines, the awakenings and the xu arcs (root_lines.cpp).
  // One clocked flavour line's constants, and one awakening's.
  struct RootFlavorLine;
  struct RootAwakening;
  Json _inj_nameless_flavor(EventState& state, EventPool& pools);
  Json _inj_sword_flavor(EventState& state, EventPool& pools);
  Json _inj_single_flavor(EventState& state, EventPool& pools);
  Json _inj_heaven_flavor(EventState& state, EventPool& pools);
  Json _inj_mystic_flavor(EventState& state, EventPool& pools);
  Json _inj_xu_flavor(EventState& state, EventPool& pools);
  Json _inj_void_flavor(EventState& state, EventPool& pools);
  Json _inj_xu_awaken(EventState& state, EventPool& pools);
  Json _inj_tian_awaken(EventState& state, EventPool& pools);
  Json _inj_sword_awaken(EventState& state, EventPool& pools);
  Json _inj_xu_arc(EventState& state, EventPool& pools);
  // The fellow-townsman arc of the void root (src/event/spirit_root/fellow_arc.cpp):
  // the foundation visit the settlement arms, and the quiet cards, the
  // meeting and its chained cards.
  Json _inj_xu_zhuangding(EventState& state, EventPool& pools);
  Json _inj_fellow(EventState& state, EventPool& pools);
  void _fill_fellow_lists();
  Json _fellow_gift_or_request(EventState& state, EventPool& pools);
  // The root trials (root_trials.cpp).
  Json _inj_dual_ke_hint(EventState& state, EventPool& pools);
  Json _inj_dual_trial(EventState& state, EventPool& pools);
  Json _inj_mutant_trial(EventState& state, EventPool& pools);
  Json _inj_sword_trial(EventState& state, EventPool& pools);
  // The five dual lines in the order they are tried.
  static const Json& _dual_trial_lines(const EventState& state);

 private:
  // The clock the flavour lines are spaced by.
  static std::int64_t _flavor_clock(const EventState& state);
  Json _fellow_present(const Json& card, EventState& state);
  // Applies the marks ({state, tags}) and presents; an empty card is not offered.
  Json _fellow_offer(const Json& card, const Json& marks, EventState& state);
  // After the parting words (src/event/spirit_root/fellow_finale.cpp): echoes of
  // earlier lives, the mid-life beats, the visit slot and the finale.
  Json _fellow_after_words(EventState& state, EventPool& pools, std::int64_t realm);
  Json _fellow_echo(EventState& state, EventPool& pools);
  Json _fellow_finale(EventState& state, EventPool& pools);
  Json _fellow_visit_slot(EventState& state, EventPool& pools, std::int64_t realm);
  // Parks the main card (marks applied) and presents a visit card in front of it.
  Json _fellow_present_visit(const Json& main, const Json& marks, EventState& state);
  Json _fellow_lore_draw(EventState& state, EventPool& pools);
  std::string _fellow_verdict(const EventState& state) const;
  // Writes the ending counter and the end tag, then answers the end card.
  Json _fellow_event_verdict(EventState& state, EventPool& pools);
  Json _maybe_present_dual_ke_hint(EventState& state, EventPool& pools);
  Json _maybe_present_dual_trial(EventState& state, EventPool& pools);
  Json _maybe_present_mutant_trial(EventState& state, EventPool& pools);
  Json _maybe_present_sword_trial(EventState& state, EventPool& pools);
  static bool _dual_trial_line_blocked(const EventState& state, const Json& line);
  Json _draw_dual_trial_line(EventState& state, EventPool& pools, const Json& line);
  // The steps every clocked flavour line shares (src/event/spirit_root/root_lines.cpp).
  Json _present_clocked_flavor(EventState& state, EventPool& pools, const RootFlavorLine& line);
  // The void and heavenly roots' awakening, and the awakening card of an offer.
  Json _present_root_awakening(EventState& state, EventPool& pools, const RootAwakening& root);
  Json _present_awakening_card(EventState& state, const RootAwakening& root, bool relay, const Json& skills);
  // A trial drawn: marked played, its window closed, shown in its own mode.
  Json _present_root_trial(EventState& state, const Json& event, std::string_view marker);
  // Cultivation past 0.35 of the threshold of the window's first realm.
  bool _root_trial_gate_open(int first_realm) const;

  friend struct test::SchedulerTestAccess;

  // The fellow's mortal and visit cards, filled when a life first meets him.
  Json FELLOW_MORTAL_POOL = Json::array();
  Json FELLOW_VISIT_EVENTS = Json::array();
};

}  // namespace xianlu
