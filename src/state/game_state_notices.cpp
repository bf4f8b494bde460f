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
  Json::object_t& members = _demon_pressure_notice.get_ref<Json::object_t&>();
  // Each part read and set back to nought in its place (made last when missing).
  // Asked every card of a two-member record: a walk of its keys, no look-up machinery.
  const auto take = [&members](std::string_view key, std::int64_t& part) {
    for (auto& [name, value] : members)
      if (name == key) {
        // A whole number, as the parts are written, is read and cleared in place.
        if (value.is_number_integer() && !value.is_number_unsigned()) {
          Json::number_integer_t& n = value.get_ref<Json::number_integer_t&>();
          part = n;
          n = 0;
          return;
        }
        part = json::to_int(value, 0);
        value = 0;
        return;
      }
    members.emplace(key, 0);
  };
  take("age", taken.age);
  take("jieqi", taken.jieqi);
  return taken;
}

}  // namespace xianlu
