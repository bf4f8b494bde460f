// Seeded lives through the real services: a sect is joined, its entry and
// sect cards come, and in the foundation realm the appointment and the
// companion and story chains follow.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "breakthrough/gate_support.h"
#include "core/random.h"
#include "services/flow/event_runtime.h"
#include "services/flow/start_run_coordinator.h"
#include "services/services.h"
#include "systems/numeric_model.h"

namespace xianlu {
namespace {

struct LifeSeen {
  std::vector<std::string> qi_chain;
  std::vector<std::string> fd_chain;
  std::set<std::string> fd_lanes;
  bool joined = false;
  int realm = 0;
};

std::int64_t choice_by_id(const Json& event, std::initializer_list<const char*> wanted) {
  const Json& choices = json::array_ref(event, "choices");
  for (const char* w : wanted)
    for (std::size_t i = 0; i < choices.size(); ++i)
      if (json::get_string(choices[i], "id") == w) return static_cast<std::int64_t>(i);
  return 0;
}

LifeSeen drive_life(const char* origin_tag, std::uint64_t seed) {
  test::TempDir data;
  LogCapture quiet;
  Services services(ServicesConfig{data.path(), test::repo_root(), true});
  GameState& state = services.game_state();
  seed_global_rng(seed);
  const Json request = StartRunCoordinator::build_request(Json{{"origin_tag", origin_tag}});
  EXPECT_TRUE(json::get_bool(state.start_new_game_from_request(request), "ok"));
  EventRuntime runtime(state);
  runtime.initialize();
  runtime.begin_run();
  Json& c = state.get_character_ref();
  if (json::get_int(c, "realm") < 1) c["realm"] = 1;
  c["stats"]["fortune"] = 35;
  c["stats"]["lifespan"] = 400;
  LifeSeen seen;
  const std::int64_t qi_t = NumericModel::get_transition_cultivation_threshold(1, true);
  for (int turn = 0; turn < 260 && state.get_realm_index() <= 2; ++turn) {
    const Json next = runtime.get_next_presentation();
    if (next["status"] != "event_ready") break;
    const std::string kind = test::kind_of(next);
    const Json& event = runtime.scheduler().current_event;
    const std::string id = json::get_string(event, "id");
    std::int64_t index = choice_by_id(event, {"join", "join_a", "steady"});
    if (kind == "breakthrough") index = test::GateLife::option_index(test::card_of(next), "steady");
    if (kind == "qi_chain") seen.qi_chain.push_back(id);
    if (kind == "fd_chain") {
      seen.fd_chain.push_back(id);
      seen.fd_lanes.insert(json::get_string(event, "lane"));
    }
    const Json outcome = runtime.resolve_choice(std::max<std::int64_t>(0, index));
    if (!json::object_ref(outcome, "ending").empty()) break;
    // Keep the life moving: the qi gate in reach once the sect line has run, years to spare.
    state.get_character_ref()["stats"]["lifespan"] = std::max<std::int64_t>(state.get_stat("lifespan"), 200);
    if (state.get_realm_index() == 1 && turn > 30)
      state.get_character_ref()["stats"]["cultivation"] = std::max(state.get_stat("cultivation"), qi_t);
    if (state.get_realm_index() == 2)
      state.get_character_ref()["stats"]["cultivation"] =
          std::max<std::int64_t>(state.get_stat("cultivation"),
                                 NumericModel::get_transition_cultivation_threshold(2, true) / 2);
  }
  seen.joined = json::get_bool(runtime.event_state().qi_state, "sect_joined");
  seen.realm = state.get_realm_index();
  return seen;
}

bool holds_prefix(const std::vector<std::string>& ids, std::string_view prefix) {
  return std::any_of(ids.begin(), ids.end(), [&](const std::string& id) { return id.rfind(prefix, 0) == 0; });
}

TEST(SectLife, SeededLivesJoinASectAndMeetItsCardsThenTheFoundationChains) {
  int reached_foundation = 0;
  std::set<std::string> lanes;
  for (std::uint64_t seed : {3u, 5u, 8u, 13u}) {
    const LifeSeen seen = drive_life("寒门", seed);
    SCOPED_TRACE(seed);
    EXPECT_TRUE(seen.joined);
    EXPECT_TRUE(holds_prefix(seen.qi_chain, "event:v19.qi.sect.open.") ||
                holds_prefix(seen.qi_chain, "event:v19.qi.sect.trio."));
    EXPECT_TRUE(holds_prefix(seen.qi_chain, "event:v19.qi.sect.entry")) << "the entry card follows the join";
    EXPECT_TRUE(holds_prefix(seen.qi_chain, "event:v19.qi.sect.line.")) << "and its short line";
    if (seen.realm >= 2) {
      ++reached_foundation;
      EXPECT_TRUE(holds_prefix(seen.fd_chain, "event:v19.fd.sect.appointment"));
      lanes.insert(seen.fd_lanes.begin(), seen.fd_lanes.end());
    }
  }
  EXPECT_GT(reached_foundation, 0);
  EXPECT_TRUE(lanes.count("sect_role"));
}

TEST(SectLife, AHeavenChosenDiscipleMeetsTheTianjiaoEntryAndItsLine) {
  const LifeSeen seen = drive_life("宗门天骄", 11);
  EXPECT_TRUE(seen.joined);
  ASSERT_FALSE(seen.qi_chain.empty());
  EXPECT_EQ(seen.qi_chain.front(), "event:v19.qi.sect.entry.tianjiao");
  EXPECT_TRUE(holds_prefix(seen.qi_chain, "event:v19.qi.sect.line.tianjiao."));
}

}  // namespace
}  // namespace xianlu
