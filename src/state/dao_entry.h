#pragma once
// DaoEntry: the roads into the Dao of the life in progress. The Dao
// invitation's quiz state, and entering the Dao itself, which every road
// (fate chain, invitation, late-life attempt, nameless sutra, awakenings)
// ends in. Both live in the character record GameState owns.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/json.h"

namespace xianlu {

class GameState;

class DaoEntry {
 public:
  explicit DaoEntry(GameState& game) : _game(game) {}
  DaoEntry(const DaoEntry&) = delete;
  DaoEntry& operator=(const DaoEntry&) = delete;

  // From this many misses on the quiz shows only its right answer.
  static constexpr std::int64_t DAO_INVITATION_MISS_PITY = 2;
  // The years a wrong quiz answer costs.
  static constexpr std::int64_t DAO_INVITATION_MISS_YEARS = 1;
  // At the start of a life: a mortal holding the invitation card gets its first quiz.
  void arm_dao_invitation();
  // A copy of the invitation state; {} when none.
  Json get_dao_invitation_state() const;
  bool is_dao_invitation_armed() const;
  bool is_dao_invitation_pending() const;
  // A wrong answer: one more miss and a quiz not yet shown, when one is left.
  void dao_invitation_register_miss();
  // The invitation card is spent (it stays in the possessions).
  void mark_dao_invitation_used();
  void clear_dao_invitation();
  // Enters the Dao: a rolled Dao skill, an awakening's own skill, or the
  // sutra's skill already held (relay). A SkillGrantResult, with the entry's
  // words under "line".
  // Granted inside a card's result (`told_by_card`), the card's own entry
  // tells it: no entry of its own.
  Json initiate_dao(const Json& override_skill = Json::object(), const Json& relay_skill = Json::object(),
                    bool told_by_card = false);
  // The rarity of a rolled Dao skill for a talent rank.
  static std::string _roll_dao_skill_rarity(std::string_view talent_rank);

 private:
  // A quiz id not in `leave_out`, thinned by the recent lives; "" when none.
  std::string _draw_dao_quiz_event(const std::vector<std::string>& leave_out = {}) const;

  GameState& _game;
};

}  // namespace xianlu
