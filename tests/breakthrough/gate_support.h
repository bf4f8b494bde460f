#pragma once
// A started life at a realm gate with the shipped pools, its event state, the
// scheduler and the settlement; and a content root holding the shipped gate
// file and tag tables beside a contract of the test's own.

#include <cstdint>
#include <filesystem>
#include <string>

#include "core/json.h"
#include "event/breakthrough/breakthrough_event.h"
#include "event/event_pool.h"
#include "event/event_state.h"
#include "event/scheduler/event_scheduler.h"
#include "event/settlement/event_settlement.h"
#include "state/game_state_support.h"
#include "numeric/numeric_model.h"

namespace xianlu::test {

struct GateLife : StateFixture {
  EventState events;
  EventPool pools{&state};
  EventScheduler scheduler{state};
  EventSettlement settlement{state};

  // A poor family's child with a single root at the realm, in the Dao.
  explicit GateLife(std::int64_t realm = 1, const Json& stats = Json::object(),
                    const Json& character = Json{{"origin_id", "hanmen"}, {"talent_id", "danlinggen"}},
                    std::uint64_t seed = 7) {
    start(character, seed);
    pools.initialize();
    Json& c = state.get_character_ref();
    c["realm"] = realm;
    c["age"] = 30;
    c["dao_initiated"] = true;
    c["possessions"] = Json::array();
    c["stats"]["lifespan"] = 200;
    c["stats"]["inner_demon"] = 0;
    for (const auto& [k, v] : stats.items()) c["stats"][k] = v;
  }
  std::int64_t threshold() const {
    return NumericModel::get_transition_cultivation_threshold(state.get_realm_index(), true);
  }
  Json next() { return scheduler.get_next_presentation(events, pools); }
  // Answers the card now shown, as the run screen does.
  Json answer(std::int64_t index) {
    return settlement.resolve_choice(scheduler.current_kind, scheduler.current_event, index, events, pools, scheduler);
  }
  // The index of the card's option with that id; -1 when none.
  static std::int64_t option_index(const Json& card, std::string_view id) {
    const Json& choices = json::array_ref(card, "choices");
    for (std::size_t i = 0; i < choices.size(); ++i)
      if (json::get_string(choices[i], "id") == id) return static_cast<std::int64_t>(i);
    return -1;
  }
};

inline const Json& card_of(const Json& result) { return result.at("event"); }
inline std::string kind_of(const Json& result) { return json::get_string(card_of(result), "_v19_kind"); }

// The shipped gate file and tag tables with the given contract, for one scope.
class GateTuning {
 public:
  explicit GateTuning(const std::string& contract) : _root(_dir.path()) {
    for (const char* rel : {"assets/data/v19/tag_stat_modifiers.json", "assets/data/v19/tag_rarity_map.json",
                            "assets/data/v19/hidden_tags.json", "assets/data/v19/tag_descriptions.json",
                            BreakthroughEvent::CONTENT_PATH}) {
      std::filesystem::create_directories((_dir.path() / rel).parent_path());
      std::filesystem::copy_file(repo_root() / rel, _dir.path() / rel);
    }
    _dir.write(NumericModel::CONTRACT_PATH, contract);
    reset();
  }
  ~GateTuning() { reset(); }
  // Another contract in place of this one, as a contract change mid-process:
  // only the merged tables are forgotten.
  void retune(const std::string& contract) {
    _dir.write(NumericModel::CONTRACT_PATH, contract);
    NumericModel::reset_for_tests();
  }

 private:
  static void reset() {
    NumericModel::reset_for_tests();
    EventPool::reset_for_tests();
    BreakthroughEvent::reset_for_tests();
  }
  LogCapture _quiet;
  TempDir _dir;
  ScopedContentRoot _root;
};

}  // namespace xianlu::test
