#pragma once
// DeferredDeaths: the deaths of the life in progress that wait for their
// last card: an old-age death for its epilogue and farewell, a demon death
// for its closing card. The deferral flags are GameState's run fields; the
// saves and the ending are GameState's own end of a life.

#include "core/json.h"

namespace xianlu {

class GameState;

class DeferredDeaths {
 public:
  explicit DeferredDeaths(GameState& game) : _game(game) {}
  DeferredDeaths(const DeferredDeaths&) = delete;
  DeferredDeaths& operator=(const DeferredDeaths&) = delete;

  // The demon death waits for its closing card.
  bool is_demon_death_deferred() const;
  // An old-age death waits for its epilogue.
  bool is_natural_death_deferred() const;
  // Clear the deferral and end a life still going with its death; a death
  // save may keep it going. The demon one answers the ending, {} when none.
  void finalize_deferred_natural_death();
  Json finalize_deferred_demon_death();
  // Before the farewell card of a deferred old-age death: the saves that
  // death would meet are tried now, so none can fire after the farewell. True
  // when one kept the life going (the deferral is cleared).
  bool settle_natural_death_saves();
  // Whether a save or a gift of years could still keep an old-age death away
  // (the Styx talisman, the twin-fish jade, a mystic charge, the exile's stand).
  bool has_lifespan_save_ahead() const;
  // The farewell card was shown: the life ends now, past every save.
  void end_life_after_farewell();
  void defer_natural_death();
  void defer_demon_death();

 private:
  GameState& _game;
};

}  // namespace xianlu
