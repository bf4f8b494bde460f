// GameState: the notices a beat leaves for the settlement to show.

#include <utility>

#include "state/game_state.h"

namespace xianlu {

std::string GameState::take_relic_save_notice() {
  std::string notice = std::move(_relic_save_notice);
  _relic_save_notice.clear();
  return notice;
}

Json GameState::take_demon_pressure_notice() {
  const DemonPressure taken = take_demon_pressure();
  Json notice(Json::value_t::object);
  Json::object_t& members = notice.get_ref<Json::object_t&>();
  members.reserve(2);
  members.emplace("age", taken.age);
  members.emplace("jieqi", taken.jieqi);
  return notice;
}

GameState::DemonPressure GameState::take_demon_pressure() {
  DemonPressure taken;
  if (!_demon_pressure_notice.is_object()) _demon_pressure_notice = Json::object();
  // Each part read and set back to nought in its place (made last when missing).
  for (auto [key, part] : {std::pair{"age", &taken.age}, std::pair{"jieqi", &taken.jieqi}}) {
    Json::object_t& members = _demon_pressure_notice.get_ref<Json::object_t&>();
    const auto it = members.find(std::string_view(key));
    if (it == members.end()) {
      members.emplace(key, 0);
      continue;
    }
    *part = json::to_int(it->second, 0);
    it->second = 0;
  }
  return taken;
}

}  // namespace xianlu
