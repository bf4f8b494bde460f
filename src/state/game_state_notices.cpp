// GameState: the notices a beat leaves for the settlement to show.

#include "state/game_state.h"

namespace xianlu {

std::string GameState::take_relic_save_notice() {
  std::string notice = std::move(_relic_save_notice);
  _relic_save_notice.clear();
  return notice;
}

Json GameState::take_demon_pressure_notice() {
  Json notice = Json::object();
  notice["age"] = json::get_int(_demon_pressure_notice, "age");
  notice["jieqi"] = json::get_int(_demon_pressure_notice, "jieqi");
  if (!_demon_pressure_notice.is_object()) _demon_pressure_notice = Json::object();
  _demon_pressure_notice["age"] = 0;
  _demon_pressure_notice["jieqi"] = 0;
  return notice;
}

}  // namespace xianlu
