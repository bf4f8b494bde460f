#pragma once
// Yize: the breakthrough failures of the life in progress and the yize stacks
// (遗泽) they leave later lives. The failures live in the character record
// GameState owns, the stacks in the profile, read afresh for every query and
// written back whole at once.

#include <cstdint>
#include <string>
#include <string_view>

#include "core/json.h"

namespace xianlu {

class GameState;

class Yize {
 public:
  explicit Yize(GameState& game) : _game(game) {}
  Yize(const Yize&) = delete;
  Yize& operator=(const Yize&) = delete;

  // A target's stacks in a profile, never below 0.
  static std::int64_t stacks_in(const Json& profile, std::string_view target);
  // The stacks of the gift to a player with no lit mark and no progress yet.
  static constexpr std::int64_t YIZE_GIFT_FRESH_STACKS = 4;
  std::int64_t get_breakthrough_failures() const;
  // Consecutive failures at the target since its last success or ascent.
  std::int64_t get_breakthrough_failures_by_target(std::string_view target) const;
  // One consecutive and one lifetime failure, and one yize stack in the profile.
  void record_breakthrough_failure(std::string_view target);
  void reset_breakthrough_failures(std::string_view target);
  // The failure count the pity bonus uses.
  std::int64_t get_breakthrough_pity_failures(std::string_view target) const;
  // Writes the profile only on a change.
  void set_yize_consume_enabled(bool enabled);
  // Grants the one-time stack gift; true when this call granted it.
  bool ensure_yize_update_gift();
  // The five targets after the gift: never lower, at least the wanted count.
  static Json yize_gift_fill_table(const Json& existing, std::int64_t target_stacks = -1);
  // The five targets' stacks joined with "|".
  std::string get_yize_fingerprint() const;
  bool has_unseen_yize() const;
  void mark_yize_seen();
  // Removes the target's stacks from the profile; writes only when it held them.
  void _consume_yize_stacks(std::string_view target);

 private:
  GameState& _game;
};

}  // namespace xianlu
