#pragma once

#include <cstdint>

#include "core/json.h"
#include "state/game_state.h"

namespace xianlu {

// The character as GameState::get_character_with_live_stats builds it (the
// possessions' combat added to the stats, `stats_are_live` set), read in
// place: the record lends itself for the reading and takes its own members
// (or none) back when the loan ends, instead of being copied whole. The
// readers only read the record, and nothing else reads or writes the life
// while the loan lasts.
class LiveStatsLoan {
 public:
  explicit LiveStatsLoan(GameState& game) : _game(game), _record(game.character()) {
    const Json* stats = json::find(_record, "stats");
    // A copy without an object of stats would be the record as it stands.
    if (!stats || !stats->is_object()) return;
    const std::int64_t combat = json::get_int(*stats, "combat_power") + game.get_derived_combat_from_possessions();
    Json& record = game.get_character_ref();
    // The record's own member first: adding it may move the stats, found after.
    lend(record, "stats_are_live", Json(true), _live);
    _stats = &lend(record.get_ref<Json::object_t&>().find("stats")->second, "combat_power", Json(combat), _combat);
  }
  ~LiveStatsLoan() {
    if (!_stats) return;
    // Taken for writing again, so what the state held of the lent record is read afresh.
    Json& record = _game.get_character_ref();
    give_back(*_stats, "combat_power", _combat);
    give_back(record, "stats_are_live", _live);
  }
  LiveStatsLoan(const LiveStatsLoan&) = delete;
  LiveStatsLoan& operator=(const LiveStatsLoan&) = delete;
  const Json& view() const { return _record; }

 private:
  struct Kept {
    bool added = false;
    Json value;
  };
  static Json& lend(Json& record, const char* key, Json value, Kept& kept) {
    const auto [it, added] = record.get_ref<Json::object_t&>().emplace(key, Json());
    kept.added = added;
    if (!added) kept.value = std::move(it->second);
    it->second = std::move(value);
    return record;
  }
  static void give_back(Json& record, const char* key, Kept& kept) {
    Json::object_t& members = record.get_ref<Json::object_t&>();
    if (kept.added) members.erase(key);
    else if (auto it = members.find(key); it != members.end()) it->second = std::move(kept.value);
  }

  GameState& _game;
  const Json& _record;
  Json* _stats = nullptr;
  Kept _combat;
  Kept _live;
};

}  // namespace xianlu
