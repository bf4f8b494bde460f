#pragma once
// A started life with its event state, pools and scheduler, for the
// scheduler tests; and the small pools of tests/fixtures/scheduler.

#include <cstdint>
#include <string>

#include "core/content.h"
#include "event/event_pool.h"
#include "event/event_state.h"
#include "event/scheduler/event_scheduler.h"
#include "state/game_state_support.h"
#include "support/scheduler_test_peer.h"
#include "support/test_env.h"

namespace xianlu::test {

// The named pools of the fixture file.
inline const Json& fixture_pools() {
  static const Json pools = read_json_file(fixtures_dir() / "scheduler" / "pools.json").value;
  return pools;
}
inline const Json& fixture_pool(const std::string& name) { return fixture_pools().at(name); }

// Three opening records as a life's opening sequence resolves them.
inline Json three_openings() {
  Json out = Json::array();
  const char* texts[] = {"天地初开，灵气如潮。", "你生于山脚下的小村。", "十六岁那年，你第一次望见云中的仙山。"};
  const std::int64_t ages[] = {0, 6, 16};
  for (int i = 0; i < 3; ++i)
    out.push_back(Json{{"id", "event:v19.opening." + std::to_string(i)},
                       {"text", texts[i]},
                       {"age", ages[i]},
                       {"stage", "opening"},
                       {"advance_override", 0},
                       {"effects", Json::array()}});
  return out;
}

// A life in progress with everything the scheduler is asked with.
struct SchedulerLife : StateFixture {
  EventState events;
  EventPool pools{&state};
  EventScheduler sched{state};

  explicit SchedulerLife(std::int64_t realm = 1, std::int64_t age = 20,
                         const Json& character = Json{{"origin_id", "hanmen"}, {"talent_id", "danlinggen"}},
                         std::uint64_t seed = 7) {
    start(character, seed);
    Json& c = state.get_character_ref();
    c["realm"] = realm;
    c["age"] = age;
  }
  Json next() { return sched.get_next_presentation(events, pools); }
  Json draw(const std::string& fixture, std::string_view prefix = "qi") {
    return SchedulerTestPeer(sched).present_pool_event(fixture_pool(fixture), prefix, true, events, pools);
  }
};

inline const Json& card_of(const Json& result) { return result.at("event"); }

}  // namespace xianlu::test
