#pragma once
// SectLines: the sect line for the scheduler's table and phase checks: sect
// entry and the pending sect cards (sect_entry.cpp), the foundation realm's
// draw and lines (fd_lines.cpp), and the doom lines and spouse echoes of the
// upper realms (doom_lines.cpp).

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

class SectLines : public SchedulerTopic, private EventSchedulerTables, private PipelineTokenScans {
 public:
  using SchedulerTopic::SchedulerTopic;

  // --- sect entry and the pending sect cards (src/event/sect/sect_entry.cpp)

  // Rows 26 to 31: sect pool cards owed after milestones of the sect line.
  Json _inj_sect_first_pending(EventState& state, EventPool& pools);
  Json _inj_fd_sect_ceremony_pending(EventState& state, EventPool& pools);
  Json _inj_fd_sect_refuse_pending(EventState& state, EventPool& pools);
  Json _inj_fd_sect_role_pending(EventState& state, EventPool& pools);
  Json _inj_gc_sect_poach_pending(EventState& state, EventPool& pools);
  Json _inj_gc_sect_ceremony_pending(EventState& state, EventPool& pools);
  // Sect steps of the qi phase checks the other rooms call.
  void _roll_sect_entry(EventState& state, EventPool& pools);
  void _offer_sect_second_chance(EventState& state, EventPool& pools);
  // The trio card's sect names and alignment words.
  static Json _inject_sect_trio_names(const Json& event, const Json& qi_state);
  // The entry card a joining character is routed to.
  static std::string resolve_sect_entry_event_id(std::string_view talent_id, std::string_view origin_id);
  // `policy` is {rarity_floor, rarity_ceiling}; without both the rarity stands.
  static std::string _clamp_rarity_to_policy(std::string_view rarity, const Json& policy);
  static std::string _fd_sect_appointment_head(std::string_view sect_tier);

  // The four sect steps of the qi phase checks, in their order, while the qi slot is free.
  void _run_qi_sect_steps(EventState& state, EventPool& pools);

  // --- the foundation realm: pool draw, chain presenter and phase checks (src/event/sect/fd_lines.cpp)
  Json _present_fd_pool_event(EventState& state, EventPool& pools);
  Json _present_fd_chain_event(EventState& state, EventPool& pools);
  void _run_fd_phase_checks(EventState& state, EventPool& pools);
  void _roll_spouse_entry(EventState& state, EventPool& pools);
  void _roll_spouse_second_chance(EventState& state, EventPool& pools);
  void _roll_core_milestones(EventState& state, EventPool& pools);
  void _roll_fd_line_milestones(EventState& state, EventPool& pools, std::string_view line);
  bool _lane_forbidden_now(std::string_view lane) const;
  // The spouse's name for a gender; unset, the spouse goes unnamed ("道侣" in texts).
  std::function<std::string(std::string_view gender)> spouse_name_source;
  // Gives the life's companion the other sex and a name from the source, in
  // the foundation record (the spouse line's, or a companion wed on a card).
  void name_spouse(Json& fd) const;

  // --- doom lines and spouse echoes (src/event/sect/doom_lines.cpp)
  void _roll_st_doom(EventState& state, EventPool& pools);
  void _roll_doom_for(EventState& state, EventPool& pools, std::string_view realm_key, int realm);
  static std::string _pick_doom_cause(const std::vector<std::string>& candidates, const Json& weights,
                                      const std::vector<std::string>& used = {});
  static std::vector<std::string> _prior_doom_causes(const EventState& state, std::string_view realm_key);
  static std::vector<std::string> _expand_doom_families(const std::vector<std::string>& prior);
  void _maybe_present_spouse_echo(EventState& state, EventPool& pools, int realm);

 private:
  // The sect steps of the qi phase checks, in the order they run.
  void _prepare_sect_direct_affiliation(EventState& state);
  void _roll_sect_second_chance(EventState& state, EventPool& pools);
  void _prepare_sect_open(const Json& opening, EventState& state);
  bool _prepare_sect_trio(EventState& state, EventPool& pools);
  Json _roll_sect_trio_candidates(const Json& weights, const Json& affinity);
  static int _trio_tier_distinct(const Json& candidates);
  bool _sect_trio_eligible() const;
  Json _sect_tier_weights() const;
  Json _sect_type_affinity() const;
  double _sect_alignment_affinity() const;
  // One sect drawn for the character, kept out of the given names.
  Json _pick_sect_for_character(std::string_view exclude_name = "",
                                const std::vector<std::string>& exclude_names = {}) const;
  static std::string _apply_trio_placeholders(const std::string& text,
                                              const std::vector<std::pair<std::string, std::string>>& replacements);
  std::string _sect_entry_event_id() const;
  void _start_spouse_chain(EventState& state, EventPool& pools);
  void _check_fd_last_stand(EventState& state);
  Json _pick_core_open(EventState& state, EventPool& pools);
  void _roll_gc_doom(EventState& state, EventPool& pools);
  void _roll_ys_doom(EventState& state, EventPool& pools);
  static Json _find_doom_event(const EventPool& pools, std::string_view event_id);
};

}  // namespace xianlu
