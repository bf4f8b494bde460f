#pragma once
// DemonLines: the demon path's cards for the scheduler's table: the choice,
// advance and final cards (demon_cards.cpp), the lure, warnings and death
// card (demon_lure.cpp), the rolls that arm a chain slot (gearing_rolls.cpp)
// and the sect drift notice (sect_drift_notice.cpp).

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

class DemonLines : public SchedulerTopic, private EventSchedulerTables, private PipelineTokenScans {
 public:
  using SchedulerTopic::SchedulerTopic;

  // Whether a demon-path theme tree waits for its finale with the cultivation
  // reached; the theme-tree runtime answers it.
  std::function<bool(const Json& tree_states)> demon_finale_gate_open;
  // --- the demon path (src/event/demon/demon_cards.cpp)
  // Rows 6, 7, 39 and 43.
  Json _inj_demon_path_choice(EventState& state);
  Json _maybe_present_demon_path_choice(EventState& state);
  Json _inj_demon_advance(EventState& state);
  Json _inj_demon_final_card(EventState& state);
  Json _inj_demon_path(EventState& state, EventPool& pools);
  // What the run flow asks for when the life would end without its final card.
  Json present_demon_final_card_forced(EventState& state);
  // Row 24's work on the demon path.
  Json _inj_demon_gearing_arm(EventState& state, EventPool& pools);
  static bool _demon_chain_presentable(const EventPool& pools, std::string_view chain_id);
  Json _inj_demon_ascend_fallback_card(EventState& state);
  static Json demon_ascend_fallback_event();
  static std::string _demon_attain_result_text(const Json& tags);
  void _append_demon_tribulation_review(Json& event) const;
  Json _maybe_present_demon_filler(EventState& state);
  // The demon tree's phase in the current realm, from `demon_tree_phase_source`;
  // "none" when the realm has no demon tree.
  std::string _demon_tree_phase(const EventState& state) const;
  std::function<std::string(const EventState& state)> demon_tree_phase_source;

  // --- demon lure, warning and death card (src/event/demon/demon_lure.cpp)
  Json _inj_demon_lure(EventState& state, EventPool& pools);
  Json _maybe_present_demon_lure(EventState& state, EventPool& pools);
  Json _inj_demon_warning(EventState& state);
  // Asked by the turn entry while a demon death is deferred.
  Json _maybe_present_demon_death_card(EventState& state);

  // --- gearing, beasts and the stat-threshold chains (src/event/demon/gearing_rolls.cpp)
  // Each arms at most one realm chain slot and marks the id played; none presents a card.
  void _maybe_roll_gearing(EventState& state, EventPool& pools);
  void _maybe_roll_beast(EventState& state, EventPool& pools);
  void _run_demon_trial_check(EventState& state, EventPool& pools);
  void _run_calamity_check(EventState& state, EventPool& pools);
  void _run_mortal_heart_check(EventState& state, EventPool& pools);
  // Realm 4's awakenings on the demon path: the first on entry, the second later.
  void _run_demon_shentong_gate(EventState& state);

  // --- the sect drift notice (src/event/demon/sect_drift_notice.cpp)
  // Row 10.
  Json _inj_sect_drift(EventState& state);
  static const Json& _load_sect_drift_notices();
  // The line the notice's result ends with for the sect's new tier, reached by a
  // fall when `moved_down`; "" for another tier.
  static std::string _sect_tier_flavor(std::string_view tier, std::size_t turn, bool moved_down = false);

  std::vector<std::string> _demon_filler_window;

 private:
  Json _inj_demon_final_card_st(EventState& state, bool force = false);
  static const Json& _load_demon_filler();
  Json _maybe_present_demon_warning(EventState& state);
  bool _demon_warning_slot_free(EventState& state);
  static const Json& _load_demon_warnings();
  static const Json& _load_demon_death_cards();
  // Writes the slot of realms 2 to 5; any other realm is ignored.
  static void _set_gearing_chain(EventState& state, int realm_index, std::string_view event_id);
  // A trial, calamity or heart card goes to the deepest realm whose lists hold
  // it (spirit transformation down to foundation), else to the qi slot.
  static void _place_stat_chain_event(EventState& state, const EventPool& pools, const std::string& id);
  Json _maybe_present_sect_drift_notice(EventState& state);
};

}  // namespace xianlu
