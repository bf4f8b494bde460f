#pragma once
// Relics: the use state of the prelude relics of the life in progress, and
// the queue of full-screen reveals with its per-tier budget (relics, the
// reveal catalogue). The uses live in the character record GameState owns,
// the queue and its budget in GameState's run fields.

#include <cstdint>
#include <string>
#include <string_view>

#include "core/json.h"
#include "state/game_state_constants.h"

namespace xianlu {

class GameState;

class Relics {
 public:
  explicit Relics(GameState& game) : _game(game) {}
  Relics(const Relics&) = delete;
  Relics& operator=(const Relics&) = delete;

  // A copy of the relic's use state with `id`; {id, triggered false} when none.
  Json get_prelude_relic_state(std::string_view relic_id = "") const;
  // Held, not used up, uses left.
  bool has_relic(std::string_view relic_id) const;
  // Spends one use; the last use removes the relic. Queues its reveal.
  bool try_consume_relic(std::string_view relic_id, std::string_view reason = "", std::int64_t uses_total = 1,
                         const Json& facts = Json::object());
  // True when queued for full-screen play; over budget it is degraded.
  bool queue_reveal(const Json& payload, std::string_view tier = GameStateConstants::REVEAL_TIER_POSSESSION);
  // A catalogue reveal once per life; false for an id the catalogue lacks.
  bool queue_reveal_once(std::string_view reveal_id, std::string_view tier, const Json& overrides = Json::object());
  Json take_possession_triggers();
  Json peek_possession_triggers() const;
  void clear_possession_triggers();
  Json take_reveal_degraded();
  // {used, global_used, degraded_count}.
  Json get_reveal_budget_state() const;
  // Empties the budget, the degraded list and the once-a-life marks (a restored life).
  void _reset_reveal_budget();

 private:
  void _queue_relic_trigger(const std::string& relic_id, const std::string& reason);

  GameState& _game;
};

}  // namespace xianlu
