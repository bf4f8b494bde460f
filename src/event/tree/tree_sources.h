#pragma once
// TreeSources: the scheduler's rows over the theme trees
// (theme_tree_sources.cpp), skill practice (skill_practice.cpp) and the
// heaven-chosen, loose-cultivator and sect-war arcs (story_arcs.cpp).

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

struct TreePick;

class TreeSources : public SchedulerTopic, private EventSchedulerTables, private PipelineTokenScans {
 public:
  using SchedulerTopic::SchedulerTopic;

  // --- theme-tree sources (src/event/tree/theme_tree_sources.cpp)
  // Points the demon path's tree hooks at the theme-tree runtime.
  void _wire_theme_trees();
  Json _inj_tree_due(EventState& state, EventPool& pools);
  // A realm slot holding a chained follow-up whose time has come: it goes
  // before a tree's step. A card the realm armed on its own may wait a card.
  bool follow_up_due_now(const ChainSlot& slot) const;
  // A broken-off tree's closure card as shown, or no card.
  Json _present_closure(Json card, EventState& state);
  Json _inj_theme_tree(EventState& state, EventPool& pools);
  // One settled beat on the counters of the trees in support or trial.
  void _advance_theme_tree_counter(EventState& state);
  // The demon path's own trees, or their closures.
  Json _inj_demon_tree(EventState& state);
  // Whether the realm's demon tree lets the demon final or ascend card come:
  // broken off, or an arc the years can no longer carry. A tree waiting for
  // its finale with the years nearly spent shows that finale in `finale`.
  bool _demon_tree_lets_card_through(EventState& state, Json& finale);

  // --- skill practice (src/event/tree/skill_practice.cpp)
  Json _inj_skill_practice(EventState& state, EventPool& pools);
  Json _maybe_present_skill_practice(EventState& state);
  // The first candidate at the main weight, else the second; never a third.
  static Json pick_practice_target(const std::vector<const Json*>& sorted_candidates, double main_weight, double roll);
  // Years passed on another card fill the practice counter (after the Dao, with a skill that can rise).
  void _advance_skill_practice_counter(EventState& state, std::int64_t years);

  // --- the heaven-chosen, loose-cultivator and sect-war arcs (src/event/tree/story_arcs.cpp)
  Json _inj_tianjiao_beat(EventState& state, EventPool& pools);
  Json _inj_tianjiao_arc(EventState& state, EventPool& pools);
  Json _inj_sanxiu_arc(EventState& state, EventPool& pools);
  Json _inj_sect_war_arc(EventState& state, EventPool& pools);
  // The realm-2 open rate: the base, plus the map fragment's bonus, within 0..1.
  double _sanxiu_fd_open_rate() const;

  std::vector<std::string> _practice_used_texts;

 private:
  Json _present_tree_card(Json card, std::string_view mode, EventState& state);
  // The same for a card drawn from a tree's stages: its kept record is lent to the builder.
  Json _present_tree_card(const TreePick& pick, std::string_view mode, EventState& state);
  // The next tree card, else the closure of a cooled tree; {} when neither.
  Json _maybe_present_theme_tree(EventState& state);
  static std::string _text_archetype_for_skill(std::string_view skill_name, std::string_view fallback);
  // The realm's base plus a uniform jitter, at least 1 year.
  std::int64_t _roll_practice_interval();
  bool _sanxiu_open_gate(const EventState& state, int realm) const;
  // Walks an arc's list from its position: the first row that can be shown is;
  // played rows, rows missing their tag and rows without a card are passed for good.
  Json _walk_arc_list(EventState& state, EventPool& pools, Json& arc, int realm, std::span<const ArcRow> rows,
                      std::string_view kind);
};

}  // namespace xianlu
