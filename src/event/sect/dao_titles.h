#pragma once
// DaoTitles: the Dao title a cultivator takes at the golden core, its
// upgrades with the realms, and the demon path's own titles, for the
// scheduler's phase checks and the settlement (dao_titles.cpp).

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

class DaoTitles : public SchedulerTopic, private EventSchedulerTables, private PipelineTokenScans {
 public:
  using SchedulerTopic::SchedulerTopic;

  // --- Dao titles and demon titles (src/event/sect/dao_titles.cpp)
  Json _roll_dao_hao_choices() const;
  std::string _pick_dao_hao_text() const;
  Json _build_dao_hao_event(const EventState& state) const;
  static Json dao_title_upgrade_target(const Json& title, std::int64_t realm_index, std::string_view gender = "male");
  Json dao_title_upgrade_chips(const Json& upgrade) const;
  void _maybe_dao_title_upgrade(EventState& state, std::string_view stage_key);
  Json _present_dao_title_upgrade(EventState& state, std::string_view stage_key);
  Json _maybe_present_demon_title_switch(EventState& state);
  Json demon_title_switch_chips(const Json& choice, std::string_view old_name) const;

 private:
  static const Json& _load_dao_titles();
  Json _pick_sword_dao_hao() const;
  // The three rungs of the held title's ladder; the weiming ladder by gender.
  static std::vector<std::string> _dao_title_ladder_for(const Json& title, std::string_view gender = "male");
  std::string _pick_dao_title_upgrade_text(std::string_view group, std::string_view stage_key,
                                           std::string_view new_name, std::string_view old_name) const;
  Json _roll_demon_title_choices() const;
  std::string _pick_demon_title_text() const;
  std::string _demon_title_refuse_text() const;
  Json _present_demon_title_card(EventState& state);
  Json _build_demon_title_event(const EventState& state) const;
};

}  // namespace xianlu
