// GameState: the notices a beat leaves for the settlement to show.

#include <utility>

#include "state/game_state.h"

namespace xianlu {

// Hands each waiting notice over once: a take returns what has gathered and empties the member, so
// a second take finds nothing new. take_demon_pressure_notice wraps take_demon_pressure as Json,
// so either call uses up the same counts.
std::string GameState::take_relic_save_notice() {
  std::string notice = std::move(_relic_save_notice);
  // A moved-from string holds an unspecified value, so it is emptied explicitly.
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
  const DemonPressure taken = _demon_pressure;
  _demon_pressure = DemonPressure{};
  return taken;
}

}  // namespace xianlu
