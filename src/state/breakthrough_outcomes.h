#pragma once
// BreakthroughOutcomes: what a settled breakthrough does to the life in
// progress (the success, the failure and its cost, the demon path's ascent)
// and the ceremony slot the screens play after it; its texts stand in
// GameStateConstants. It writes the character record GameState owns.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/json.h"

namespace xianlu {

class GameState;

class BreakthroughOutcomes {
 public:
  explicit BreakthroughOutcomes(GameState& game) : _game(game) {}
  BreakthroughOutcomes(const BreakthroughOutcomes&) = delete;
  BreakthroughOutcomes& operator=(const BreakthroughOutcomes&) = delete;

  // A BreakthroughResult of a success after the settlement's roll.
  Json apply_breakthrough_success(std::string_view target, double final_rate = -1.0, bool used_burn = false,
                                  double build_score = -1.0, bool consume_yize = true,
                                  const std::vector<std::string>& consumed_assist_names = {},
                                  std::string_view quality_override = "");
  // A BreakthroughResult of a failure; `option` is the posture's failure cost.
  Json apply_breakthrough_failure(const Json& option, std::string_view target = "");
  // The demon path's ascent; {} when the target is no realm above the current one.
  Json apply_demon_realm_ascend(std::string_view target);
  void stage_tribulation_ceremony(bool success);
  void stage_breakthrough_failure_reveal(std::int64_t target_realm_index, std::string_view outcome,
                                         std::int64_t failure_count);
  Json peek_breakthrough_reveal() const;
  // The staged ceremony, once; the slot is empty afterwards.
  Json consume_breakthrough_reveal();
  void set_terminal_state(std::string_view new_state);
  std::string get_terminal_state() const;
  // The worst injury tag's penalty: 0.08, 0.06, 0.05 or 0.
  double get_injury_breakthrough_penalty() const;

 private:
  void _stage_success_ceremony(std::int64_t realm_index, const std::string& tier_id);
  // Rebases the stored combat power for the target into `stat_changes`.
  void _rebase_combat_for(std::string_view target, std::int64_t old_combat, Json& stat_changes);
  // The "道号晋品" chip when the title's rarity changes with the realm, else {}.
  Json _dao_title_rise_chip(std::int64_t realm_index) const;

  GameState& _game;
};

}  // namespace xianlu
