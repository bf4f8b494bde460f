#pragma once
// LifespanLines: the cards of a life's late years: the lifespan stages and
// the farewell epilogue before the end (lifespan_stages.cpp).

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

class GameState;

class LifespanLines : public SchedulerTopic, private EventSchedulerTables, private PipelineTokenScans {
 public:
  using SchedulerTopic::SchedulerTopic;

  // --- lifespan stages and the ending epilogue

  // Row 40: the lifespan-stage cards.
  Json _inj_lifespan_stage(EventState& state, EventPool& pools);
  // Remaining years this realm allows.
  std::int64_t _remaining_lifespan(int realm) const;
  static std::int64_t remaining_lifespan(const GameState& game, int realm);
  // The end is within the realm's longest beat: the farewell's first test,
  // which the walk also asks to pass the row by on most cards.
  static bool end_is_near(const GameState& game, int realm);
  // Row 41: the farewell card when the end is near.
  Json _inj_ending_epilogue(EventState& state, EventPool& pools);
  Json _maybe_present_lifespan_stage(EventState& state);
  // Also asked with `force` when a natural death waits for its closing card.
  Json _maybe_present_ending_epilogue(EventState& state, bool force = false);
  Json _present_lifespan_stage3(EventState& state, int realm);
  // One of EPILOGUE_TONE_ORDER for the life as it stands.
  std::string _pick_epilogue_tone() const;
  std::string _select_epilogue_variant(const Json& texts, std::string_view tone) const;
  // An epilogue text is a string, or a record of "text" with the "any_tags"
  // and "exclude_tags" the life must answer to read it.
  bool _epilogue_text_fits(const Json& entry) const;

 private:
  // The longest beat of the realm.
  static std::int64_t _beat_length(int realm);
  bool _lifespan_stage1_due(int realm) const;
  bool _lifespan_stage3_due(int realm) const;
  Json _present_lifespan_stage1(EventState& state, int realm);
  static const Json& _load_lifespan_stages();
  static const Json& _load_ending_epilogues();
};

}  // namespace xianlu
