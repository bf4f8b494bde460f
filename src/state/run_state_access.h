#pragma once
// The run state as the save facade writes and restores it. GameState
// implements it; the stores stand above the run state.

#include "core/json.h"

namespace xianlu {

// What the save facade needs of the run state; the run state registers
// itself with the facade. Without it no life is active.
class RunStateAccess {
 public:
  virtual ~RunStateAccess() = default;
  // True while a life is in progress.
  virtual bool is_game_active() const = 0;
  // The run snapshot stored as `game_state` (never empty while a life is active).
  virtual Json to_save_data() const = 0;
  // Takes a snapshot back as the live, active life; false when it is refused.
  virtual bool restore_from_save_data(const Json& snapshot) = 0;
  // Forgets what the run state remembers across lives (delete all data).
  virtual void reset_cross_run_memory() = 0;
  // Forgets the recent-run id sets it read, so the next life is filtered
  // against the life just archived.
  virtual void forget_recent_run_memory() {}
};

}  // namespace xianlu
