#pragma once
// EggOffer: the supreme boiled egg of the life in progress. Before the
// foundation gate the scheduler may offer it once; eaten, it arms a rate
// bonus the foundation roll spends. Both marks live in the character record.

#include <string_view>

namespace xianlu {

class GameState;

class EggOffer {
 public:
  explicit EggOffer(GameState& game) : _game(game) {}
  EggOffer(const EggOffer&) = delete;
  EggOffer& operator=(const EggOffer&) = delete;

  bool can_offer_egg(std::string_view target) const;
  void mark_egg_offer_shown();
  void reset_egg_offer_shown();
  void arm_egg_bonus();
  void consume_egg_bonus();
  bool is_egg_bonus_armed() const;

 private:
  GameState& _game;
};

}  // namespace xianlu
