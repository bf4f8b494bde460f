#pragma once
// A started life on the real services (so cross-life counters reach the
// profile), with its event state, the shipped pools and a scheduler.

#include <memory>
#include <map>
#include <string>

#include "core/log.h"
#include "core/random.h"
#include "event/event_pool.h"
#include "event/event_state.h"
#include "event/origin/origin_beats.h"
#include "event/scheduler/event_scheduler.h"
#include "services/services.h"
#include "state/game_state.h"
#include "support/test_env.h"

namespace xianlu::test {

struct OriginLife {
  TempDir data;
  LogCapture quiet;
  Services services{ServicesConfig{data.path(), repo_root(), true}};
  GameState& state = services.game_state();
  EventState events;
  EventPool pools{&state};
  EventScheduler sched{state};

  explicit OriginLife(const std::string& origin = "hanmen", std::int64_t realm = 1, std::uint64_t seed = 7,
                      const std::string& talent = "danlinggen") {
    seed_global_rng(seed);
    state.start_new_game(Json{{"origin_id", origin}, {"talent_id", talent}, {"name", "沈青"}});
    pools.initialize();
    set_realm(realm);
  }
  void set_realm(std::int64_t realm) { state.get_character_ref()["realm"] = realm; }
  Json& realm_state(int realm) { return *events.realm_state(realm); }
  // The next card through the whole injector table.
  Json next() { return sched.get_next_presentation(events, pools); }
};

// A finder over a fixed set of ids: each found id answers {id}.
inline OriginBeats::BeatFinder ids_finder(const std::vector<std::string>& ids) {
  auto records = std::make_shared<std::vector<Json>>();
  for (const std::string& known : ids) records->push_back(Json{{"id", known}, {"text", "……"}});
  return [records](std::string_view id) -> const Json* {
    for (const Json& record : *records)
      if (json::get_text(record, "id") == id) return &record;
    return nullptr;
  };
}

// The family "base", "base.v2" .. of `size` members.
inline std::vector<std::string> family_ids(const std::string& base, int size) {
  std::vector<std::string> ids{base};
  for (int n = 2; n <= size; ++n) ids.push_back(base + ".v" + std::to_string(n));
  return ids;
}

inline const Json& card_of(const Json& result) { return result.at("event"); }

}  // namespace xianlu::test
