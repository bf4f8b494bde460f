#pragma once
// EventRuntime: the event side of one life. It owns the event state, the
// pools, the scheduler and the settlement, and forwards to them.

#include <cstdint>
#include <vector>

#include "core/json.h"
#include "event/event_pool.h"
#include "event/event_state.h"
#include "event/scheduler/event_scheduler.h"
#include "event/settlement/event_settlement.h"

namespace xianlu {

class GameState;

class EventRuntime {
 public:
  // `game` holds the character and must outlive the runtime.
  explicit EventRuntime(GameState& game);
  // For a holder that begins a life at once (the batch): the event state is
  // built as begin_run leaves it, and the first begin_run keeps it.
  struct StartsLife {};
  EventRuntime(GameState& game, StartsLife);
  EventRuntime(const EventRuntime&) = delete;
  EventRuntime& operator=(const EventRuntime&) = delete;

  // Loads the pools (once per runtime).
  void initialize();
  // A new life: the event state reset, the life's talent events, its opening cards.
  void begin_run();
  // {status "event_ready", event} or {status "ended", event {}}.
  Json get_next_presentation();
  // Settles the card now shown with the given option.
  Json resolve_choice(std::int64_t choice_index);
  // A card of get_next_presentation and its outcome that their reader is done
  // with: the next card and outcome are made in their storage.
  void give_back(Json&& presentation, Json&& outcome);
  std::int64_t roll_silent_year();
  // The once-per-life demon final card; {} off the demon path or once shown,
  // so a capped life ends with the run-cap ending.
  Json present_demon_final_card_forced();
  bool is_tribulation_endgame_active() const;
  Json get_save_data() const;
  // A continued life: the event state back, no opening cards, the life's
  // talent events drawn again without touching the event state.
  void restore_from_save_data(const Json& data);
  std::vector<std::string> get_played_event_ids() const;
  // Copies the assists waiting at each realm gate into the character for the screens.
  void sync_assist_views();

  // The live event-state records, not copied.
  const Json& get_fate_state() const { return _state.fate_state; }
  const Json& get_qi_state() const { return _state.qi_state; }
  const Json& get_gearing_state() const { return _state.gearing_state; }
  const Json& get_fd_state() const { return _state.fd_state; }
  const Json& get_gc_state() const { return _state.gc_state; }
  const Json& get_ys_state() const { return _state.ys_state; }
  const Json& get_st_state() const { return _state.st_state; }
  const Json& get_tree_states() const { return _state.tree_states; }

  EventState& event_state() { return _state; }
  EventPool& pools() { return _pools; }
  EventScheduler& scheduler() { return _scheduler; }
  EventSettlement& settlement() { return _settlement; }

 private:
  GameState& _game;
  EventState _state;
  EventPool _pools;
  EventScheduler _scheduler;
  EventSettlement _settlement;
  bool _initialized = false;
  bool _state_fresh = false;  // built for a new life and not yet begun

  EventRuntime(GameState& game, bool starts_life);
};

}  // namespace xianlu
