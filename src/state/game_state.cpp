/*
 * Keeps the registered current state and answers simple questions about the life in progress, most
 * of them from the one live record. Whoever reads the character gets a copy, so changing it leaves
 * the life untouched. Recording a chain flag writes the live record itself and creates the missing
 * containers on the way.
 */
#include "state/game_state.h"

#include <algorithm>

#include "core/hash.h"
#include "core/text.h"

namespace xianlu {

namespace {
GameState* g_current_state = nullptr;
}

GameState::GameState() = default;

GameState::~GameState() {
  // Each registration is cleared only while it still points here, so destroying an old state
  // leaves a newer one's registration in place and no view dangles.
  if (g_current_state == this) g_current_state = nullptr;
  if (RunNameSampler::run_view() == this) RunNameSampler::set_run_view(nullptr);
  if (NumericModel::skill_passive_view() == this) NumericModel::set_skill_passive_view(nullptr);
  if (NumericModel::breakthrough_run_view() == this) NumericModel::set_breakthrough_run_view(nullptr);
}

GameState* GameState::current() { return g_current_state; }
void GameState::set_current(GameState* state) { g_current_state = state; }

CharacterRecord GameState::get_character() const { return _character; }

std::string GameState::get_character_name() const {
  std::string name = text::trim(json::get_string(_character, "name"));
  // A missing name or one of blanks only trims to empty and takes this fallback.
  return name.empty() ? std::string("无名") : name;
}

std::string GameState::get_gender() const {
  return std::string(json::text_or(_hot(HotMember::gender), "male"));
}

std::uint32_t GameState::get_run_name_salt() const {
  if (!_game_active) return 0;
  const std::string_view name = json::get_text(_character, "name");
  const std::string_view origin = json::get_text(_character, "origin_tag");
  const std::string_view talent = json::get_text(_character, "talent_tag");
  // The salt is the hash of the three texts alone, asked many times a life:
  // the last answer is kept while the texts are the same.
  struct Kept {
    // Owned copies, because the record behind the views may change between calls.
    std::string name, origin, talent;
    std::uint32_t salt = 0;
    bool known = false;
  };
  thread_local Kept kept;
  if (!kept.known || kept.name != name || kept.origin != origin || kept.talent != talent) {
    kept.name.assign(name);
    kept.origin.assign(origin);
    kept.talent.assign(talent);
    std::string joined;
    // The 2 makes room for both separators.
    joined.reserve(name.size() + origin.size() + talent.size() + 2);
    joined.append(name).append("|").append(origin).append("|").append(talent);
    kept.salt = stable_hash(joined);
    kept.known = true;
  }
  return kept.salt;
}

}  // namespace xianlu

namespace xianlu {

CharacterRecord GameState::get_character_with_live_stats() const {
  CharacterRecord copy = _character;
  if (!copy.is_object()) return copy;
  Json* stats = copy.contains("stats") ? &copy["stats"] : nullptr;
  // Without a stats object the copy goes back unmarked, with nothing added. Otherwise a stored
  // combat_power of 10 and 5 from possessions give 15 in the copy, while the record keeps 10.
  if (!stats || !stats->is_object()) return copy;
  (*stats)["combat_power"] = json::get_int(*stats, "combat_power") + get_derived_combat_from_possessions();
  copy["stats_are_live"] = true;
  return copy;
}

void GameState::record_chain_flag(std::string_view flag) {
  if (flag.empty()) return;
  if (!_character.is_object()) _character = Json::object();
  if (!_character.contains("chain_flags") || !_character["chain_flags"].is_array())
    _character["chain_flags"] = Json::array();
  Json& flags = _character["chain_flags"];
  // Runs before the duplicate search, so a flag already held is noted as a write too.
  _note_records_written();
  for (const Json& f : flags)
    if (f.is_string() && f.get_ref<const std::string&>() == flag) return;
  flags.push_back(std::string(flag));
}

}  // namespace xianlu
