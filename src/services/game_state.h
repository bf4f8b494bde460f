#pragma once
// GameState: the start-up service that holds the one life in progress. It
// owns the live character record and the run fields beside it and changes
// both only through its own operations; every other module reads copies.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/json.h"
#include "core/signal.h"

namespace xianlu {

using CharacterRecord = Json;

class GameState {
 public:
  // Run-event cap and its bonus at the top realm.
  static constexpr std::int64_t MAX_RUN_EVENTS = 300;
  static constexpr std::int64_t TOP_REALM_RUN_EVENT_BONUS = 50;
  // The seven stats, in display order. Any other name is ignored.
  static constexpr std::array<std::string_view, 7> STAT_NAMES = {
      "lifespan", "cultivation", "combat_power", "fortune", "inner_demon", "calamity",
      "mortal_heart"};
  // The one tag that stacks its stat modifiers when gained again.
  static constexpr std::array<std::string_view, 1> REPEAT_STACK_TAGS = {"救人一命"};

  GameState();
  ~GameState();
  GameState(const GameState&) = delete;
  GameState& operator=(const GameState&) = delete;

  // The process's service (set by Services), or nullptr.
  static GameState* current();
  static void set_current(GameState* state);

  static bool is_stat_name(std::string_view stat);

  // --- signals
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

  // --- the record
  // A deep copy of the live record.
  CharacterRecord get_character() const;
  // A deep copy with the possessions' combat added and `stats_are_live` set.
  CharacterRecord get_character_with_live_stats() const;
  // The live record itself; only the sequence containers write through it.
  CharacterRecord& get_character_ref() { return _character; }
  bool is_game_active() const { return _game_active; }
  std::string get_character_name() const;
  std::string get_gender() const;
  std::uint32_t get_run_name_salt() const;

  // --- starting a life

  // --- talent, spirit root and root reveals

  // --- history, choice log and dao title

  // --- realm, stats and years

  // --- tags, sects, possessions, effects

 private:
  // --- run fields
  CharacterRecord _character = Json::object();
  bool _game_active = false;
  bool _opening_grace = false;
  Json _last_ending = Json::object();
  std::int64_t _event_count = 0;
  bool _fresh_history_animation_pending = false;
  std::string _relic_save_notice;
  Json _demon_pressure_notice = Json{{"age", 0}, {"jieqi", 0}};
  Json _pending_breakthrough_reveal = Json::object();
  Json _pending_possession_triggers = Json::array();
  Json _reveal_budget_used = Json::object();
  std::int64_t _reveal_budget_global_used = 0;
  Json _pending_reveal_degraded = Json::array();
  Json _reveal_once_fired = Json::object();
  Json _epic_dao_mark_played_ids = Json::object();
  bool _natural_death_deferred = false;
  bool _demon_death_deferred = false;
  bool _voluntary_death_requested = false;
  bool _demon_check_grace = false;
  bool _overdraw_cap_exempt = false;
  Json _run_choice_log = Json::array();

  // --- private: starting a life

  // --- private: talent, spirit root and root reveals

  // --- private: history, choice log and dao title

  // --- private: realm, stats and years

  // --- private: tags, sects, possessions, effects
};

}  // namespace xianlu
