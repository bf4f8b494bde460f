#pragma once
// The settlement's tests share one scene: a started life in the real
// GameState, its event state, an empty pool, a scheduler and the settlement.

#include <cstdint>
#include <string>

#include "core/json.h"
#include "event/event_pool.h"
#include "event/event_state.h"
#include "event/scheduler/event_scheduler.h"
#include "event/settlement/event_settlement.h"
#include "state/game_state_support.h"

namespace xianlu::test {

struct SettlementScene : StateFixture {
  EventState events;
  EventPool pools{&state};
  EventScheduler scheduler{state};
  EventSettlement settlement{state};

  // A hanmen life with a single root at the realm and age given; stats are
  // set over the start's own.
  explicit SettlementScene(std::int64_t realm = 0, std::int64_t age = 16, const Json& stats = Json::object(),
                           std::uint64_t seed = 7) {
    start(Json{{"origin_id", "hanmen"}, {"talent_id", "danlinggen"}, {"talent_tag", "单灵根"}}, seed);
    Json& c = state.get_character_ref();
    c["realm"] = realm;
    c["age"] = age;
    c["stats"]["lifespan"] = 200;
    c["stats"]["inner_demon"] = 0;
    if (realm > 0) c["dao_initiated"] = true;
    for (const auto& [k, v] : stats.items()) c["stats"][k] = v;
  }

  Json settle(std::string_view kind, const Json& card, std::int64_t index = 0) {
    return settlement.resolve_choice(kind, card, index, events, pools, scheduler);
  }
  Json history() const { return json::get_array(record(), "history"); }
  std::size_t history_size() const { return history().size(); }
  Json last_entry() const {
    Json h = history();
    return h.empty() ? Json::object() : h.back();
  }
};

// A life of the origin at the realm, with room in its lifespan and a calm mind.
struct OriginLifeScene : SettlementScene {
  OriginLifeScene(const char* origin, std::int64_t realm) {
    start(Json{{"origin_id", origin}, {"talent_id", "zalinggen"}, {"talent_tag", "杂灵根"}});
    Json& c = state.get_character_ref();
    c["realm"] = realm;
    c["age"] = 20 + realm * 30;
    c["stats"]["lifespan"] = 200;
    c["stats"]["inner_demon"] = 0;
    if (realm > 0) c["dao_initiated"] = true;
  }
};

// Whether the life has ended, and the record of its ending: the one place the
// tests read how GameState keeps a death.
inline bool life_over(const GameState& state) { return !state.is_game_active(); }
inline Json ending_of(const GameState& state) { return life_over(state) ? state.get_last_ending() : Json::object(); }

// A choice card with one option per given record.
inline Json choice_card(const std::string& id, const Json& options, const Json& extra = Json::object()) {
  Json card{{"id", id}, {"mode", "choice"}, {"title", "山道偶遇"}, {"text", "　你在山道上遇见一人。"},
            {"choices", options}};
  for (const auto& [k, v] : extra.items()) card[k] = v;
  return card;
}

inline Json stat_effect(const std::string& stat, std::int64_t delta) {
  return Json{{"type", "stat_delta"}, {"stat", stat}, {"delta", delta}};
}

}  // namespace xianlu::test
