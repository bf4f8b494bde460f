#pragma once
// What GameState announces: the screens and the cloud save connect to these.

#include <cstdint>
#include <string>

#include "core/json.h"
#include "core/signal.h"

namespace xianlu {

struct GameStateSignals {
  Signal<> character_updated;
  Signal<const Json&> stats_changed;
  Signal<const std::string&> tag_added;
  Signal<const std::string&> tag_removed;
  Signal<const Json&> possession_added;
  Signal<const std::string&, std::int64_t> skill_practiced;
  Signal<const Json&> sect_affiliation_changed;
  Signal<const Json&> dao_title_changed;
  Signal<int, int, const std::string&> realm_changed;
  Signal<const Json&> dao_mark_earned;
  Signal<const Json&> game_ended;
};

}  // namespace xianlu
