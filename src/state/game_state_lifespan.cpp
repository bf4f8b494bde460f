// GameState: the last years of a life: the lifespan cut after a fall from the
// Dao and the voluntary death that keeps keepsakes from saving the life.

#include <algorithm>

#include "core/random.h"
#include "state/game_state.h"

namespace xianlu {

namespace {

constexpr const char* DAOFALL_SETTLED_KEY = "daofall_lifespan_settled";
constexpr const char* DAOFALL_HISTORY_LINE = "修为散尽之后，凡身凡寿——你数着日子过，倒比从前踏实。";

}  // namespace

void GameState::settle_daofall_lifespan() {
  if (!_game_active || json::get_bool(_character, DAOFALL_SETTLED_KEY)) return;
  _character[DAOFALL_SETTLED_KEY] = true;
  const std::int64_t remaining = global_rng().range(1, 3);
  set_stat("lifespan", std::min(get_stat("lifespan"), remaining));
  add_history_entry(Json{{"age", get_age()},
                         {"content", DAOFALL_HISTORY_LINE},
                         {"chips", Json::array()},
                         {"hide_year", false}});
}

void GameState::mark_voluntary_death() { _voluntary_death_requested = true; }

bool GameState::is_voluntary_death_requested() const { return _voluntary_death_requested; }

}  // namespace xianlu
