#pragma once
// The run state as the save facade writes and restores it. GameState
// implements it; the stores stand above the run state.

#include <algorithm>
#include <functional>
#include <string_view>
#include <vector>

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
  // The same snapshot member by member, keys ascending, each read where it
  // lives: the run save is written after every card without copying the life.
  using SnapshotMember = std::function<void(std::string_view key, const Json& value)>;
  virtual void visit_save_data(const SnapshotMember& member) const {
    const Json snapshot = to_save_data();
    if (!snapshot.is_object()) return;
    std::vector<const Json::object_t::value_type*> members;
    for (const auto& entry : snapshot.get_ref<const Json::object_t&>()) members.push_back(&entry);
    std::sort(members.begin(), members.end(), [](const auto* a, const auto* b) { return a->first < b->first; });
    for (const auto* entry : members) member(entry->first, entry->second);
  }
  // Takes a snapshot back as the live, active life; false when it is refused.
  virtual bool restore_from_save_data(const Json& snapshot) = 0;
  // Forgets what the run state remembers across lives (delete all data).
  virtual void reset_cross_run_memory() = 0;
  // Forgets the recent-run id sets it read, so the next life is filtered
  // against the life just archived.
  virtual void forget_recent_run_memory() {}
};

}  // namespace xianlu
