#pragma once
// SkillOffers: the one-time skill offers of the life in progress: the
// nameless sutra's four candidates at the start of a life, and the void-,
// heaven- and sword-root awakenings' three. Each is drawn and stored in the
// character record GameState owns; the chosen index comes back from the
// settlement. An offer is open while its field holds a non-empty record; an
// index outside it changes nothing and answers {}.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/json.h"

namespace xianlu {

class GameState;

class SkillOffers {
 public:
  explicit SkillOffers(GameState& game) : _game(game) {}
  SkillOffers(const SkillOffers&) = delete;
  SkillOffers& operator=(const SkillOffers&) = delete;

  // Draws the four candidates, then spends the nameless sutra; false when an
  // offer is open, none was found or the relic is not held.
  bool arm_nameless_sutra_choice();
  // {name, rarity, dao}: the skill learnt one stage up; `dao` is {} when
  // the character was already in the Dao.
  Json resolve_sutra_choice(std::int64_t index);
  Json get_pending_sutra_skills() const;
  bool arm_xu_awakening_choice();
  bool arm_tian_awakening_choice();
  // False unless three sword names were found.
  bool arm_sword_awakening_choice();
  // Enters the Dao with the skill, or grants it to one already in the Dao.
  Json resolve_xu_awakening(std::int64_t index);
  Json resolve_tian_awakening(std::int64_t index);
  Json resolve_sword_awakening(std::int64_t index);
  Json get_pending_xu_awakening_skills() const;
  Json get_pending_tian_awakening_skills() const;
  Json get_pending_sword_awakening_skills() const;

 private:
  Json _pending_offer_skills(std::string_view field) const;
  // Clears the offer and answers its candidate ({} for a non-record); null outside the list.
  Json _take_offer_candidate(std::string_view field, std::int64_t index);
  Json _draw_sutra_candidates() const;
  bool _arm_root_awakening(std::string_view field, std::string_view rarity, std::int64_t combat);
  std::string _pick_sword_awakening_name(const std::vector<std::string>& exclude) const;
  Json _resolve_root_awakening(std::string_view field, std::int64_t index, std::string_view item_id,
                               std::string_view history_text);

  GameState& _game;
};

}  // namespace xianlu
