#pragma once
// SkillsHeld: the skills of the life in progress as the rules read them: the
// active skill, the top three and their stage passives, the skills that can
// still be practised, and a skill's rise by one stage. The skills are
// possessions of the character record GameState owns.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/json.h"
#include "numeric/numeric_model_realms.h"

namespace xianlu {

class GameState;

class SkillsHeld {
 public:
  explicit SkillsHeld(GameState& game) : _game(game) {}
  SkillsHeld(const SkillsHeld&) = delete;
  SkillsHeld& operator=(const SkillsHeld&) = delete;

  Json get_active_skill() const;
  // The active skill's rarity ("white" without one), a text kept for the process.
  std::string_view get_primary_skill_rarity() const;
  bool is_active_skill(const Json& possession) const;
  // Copies of up to `limit` skills, best first.
  Json get_top_skills(std::int64_t limit = 3) const;
  // The stage passive after the skill's own scale; {} when it has none.
  Json get_skill_passive(const Json& skill) const;
  // {weight, cultivation_mult, breakthrough_bonus} of a top-three skill, else {}.
  Json get_skill_trio_contribution(const Json& possession) const;
  // Skills that can still rise a stage, best first; the live records.
  std::vector<const Json*> get_skill_practice_candidates() const;
  // Whether that list has any skill, without building and sorting it.
  bool has_skill_practice_candidate() const;
  // Raises the skill (by id or name) one stage: a StageUpResult.
  Json stage_up_skill(std::string_view item_key);
  // The summed passives of the top three skills among these possessions.
  NumericModel::SkillPassiveSum _skill_passive_sum_of(const Json& possessions) const;

 private:
  GameState& _game;
};

}  // namespace xianlu
