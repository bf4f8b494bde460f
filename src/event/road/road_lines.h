#pragma once
// RoadLines: the mortal road and the qi realm for the scheduler's table and
// phase checks: the Dao invitation, the fate chain, first whispers, the qi
// checks (src/event/road/), and the cards a breakthrough leaves behind:
// injury recovery and ripples (follow_up_cards.cpp).

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/json.h"
#include "event/event_pool.h"
#include "event/event_state.h"
#include "event/scheduler/pipeline_scans.h"
#include "event/scheduler/scheduler_tables.h"
#include "event/scheduler/scheduler_topic.h"

namespace xianlu {

class RoadLines : public SchedulerTopic, private EventSchedulerTables, private PipelineTokenScans {
 public:
  using SchedulerTopic::SchedulerTopic;

  // --- the mortal road and the qi realm's checks (src/event/road/)
  // Row 2: the invitation's quiz, only its right answer after two misses.
  Json _inj_dao_invitation(EventState& state, EventPool& pools);
  // Row 3: the nameless sutra's pick while its offer is open.
  Json _inj_sutra_choice(EventState& state);
  // Row 15: the fate chain's card while a chain runs.
  Json _inj_active_chain(EventState& state, EventPool& pools);
  Json _present_chain_event(EventState& state, EventPool& pools);
  // Row 74: the next queued first whisper, spaced by history entries.
  Json _inj_first_whisper(EventState& state, EventPool& pools);
  // Row 37: the boiled egg before a due foundation roll; the first offer tells what it is.
  Json _inj_egg_offer(EventState& state, EventPool& pools);
  // Once per fate stage of a mortal life: the roll that may open the fate chain.
  void _run_fate_stage_check(EventState& state);
  // The chain variant the opening roll picks; lucky variants only for the fortunate.
  std::int64_t _derive_chain_variant(double roll, std::string_view origin_id, std::string_view stage_id) const;
  // The first of `count` variants from `from` on whose first card the life has
  // not closed (holds none of its exclude tags); -1 when it has closed them all.
  std::int64_t _open_chain_variant(std::string_view origin_id, std::string_view stage_id, std::int64_t from,
                                   std::int64_t count) const;
  // Per beat in the qi realm: the loose-cultivator grant, the last stand, the
  // sect steps and the foundation assist milestones, while the qi slot is free.
  void _run_qi_phase_checks(EventState& state, EventPool& pools);
  void _grant_de_facto_sanxiu(EventState& state);
  // In the foundation realm: one who failed the first sect roll and was never offered one.
  void _grant_de_facto_sanxiu_on_exit(EventState& state);
  bool _sanxiu_fallback_eligible(const EventState& state) const;
  void _roll_foundation_milestones(EventState& state, EventPool& pools);
  void _check_last_stand(EventState& state);

  // --- injury recovery and breakthrough ripples (src/event/road/follow_up_cards.cpp)
  // Row 4: the recovery card a failed breakthrough owes; recovery groups are
  // the realms of MECH_REALM_STAGES, whose index is the realm index.
  Json _inj_recovery(EventState& state);
  // Row 25: queued branch cards, then the budgeted cards of the ripple group.
  Json _inj_breakthrough_ripples(EventState& state, EventPool& pools);
  // A ripple group is being played or branch cards wait.
  static bool _ripple_budget_active(const EventState& state);
  // One candidate by fortune weight, drawn on the text-variant stream; the list must not be empty.
  const Json* _pick_ripple_weighted(const EventList& candidates) const;

 private:
  void _grant_sanxiu_fallback_tag(EventState& state);
  // An assist opening toward foundation from the shared pool, or null.
  const Json* _pick_found_open(EventState& state, EventPool& pools);
  Json _maybe_present_injury_recovery(EventState& state);
  Json _maybe_present_breakthrough_ripples(EventState& state);
  // The next ripple entry, spending the budget for a group card; {} when none.
  Json _pop_next_ripple_entry(EventState& state);
};

}  // namespace xianlu
