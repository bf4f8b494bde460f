/*
 * Keeps the process-wide pointer to the current state and answers simple questions about the live
 * character record, filling in defaults for missing fields.
 */
#include "services/game_state.h"

#include <algorithm>

#include "core/hash.h"
#include "core/text.h"

namespace xianlu {

namespace {
GameState* g_current = nullptr;
}

GameState::GameState() = default;

GameState::~GameState() {
  // Only the registered instance clears the pointer, so destroying another one leaves the current
  // service in place.
  if (g_current == this) g_current = nullptr;
}

GameState* GameState::current() { return g_current; }
void GameState::set_current(GameState* state) { g_current = state; }

bool GameState::is_stat_name(std::string_view stat) {
  return std::find(STAT_NAMES.begin(), STAT_NAMES.end(), stat) != STAT_NAMES.end();
}

CharacterRecord GameState::get_character() const { return _character; }

std::string GameState::get_character_name() const {
  std::string name = text::trim(json::get_string(_character, "name"));
  // A name of nothing but spaces counts as missing too.
  return name.empty() ? std::string("无名") : name;
}

std::string GameState::get_gender() const {
  const Json* g = json::find(_character, "gender");
  return g ? json::to_string(*g) : std::string("male");
}

std::uint32_t GameState::get_run_name_salt() const {
  // Without an active life the salt is 0, whatever the record holds.
  if (!_game_active) return 0;
  // The separators keep neighbouring fields apart: "ab" with "c" and "a" with "bc" join
  // differently.
  std::string joined = json::get_string(_character, "name") + "|" +
                       json::get_string(_character, "origin_tag") + "|" +
                       json::get_string(_character, "talent_tag");
  return stable_hash(joined);
}

}  // namespace xianlu
