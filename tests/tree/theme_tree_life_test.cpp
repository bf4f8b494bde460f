// Seeded lives through the real services, card by card: a tree plays from
// its offer to its finale, and a tree broken off midway gets its closure.

#include <gtest/gtest.h>

#include "event/scheduler/event_scheduler.h"
#include "event/tree/theme_tree_runtime.h"
#include "support/services_life.h"

namespace xianlu {
namespace {

struct TreeRun {
  std::vector<std::string> stages;  // tree stages in the order they were shown
  std::string closure_id;
  std::string phase;
};

// Plays a qi-realm life with only the fixture tree; `refuse_support` names
// the support card (0-based among those shown) the player turns down.
TreeRun play_probe_tree(std::uint64_t seed, int refuse_support) {
  ThemeTreeRuntime::reset_for_tests(false);
  const ThemeTreeDef def =
      ThemeTreeRuntime::parse_tree_file(read_json_file(test::fixtures_dir() / "tree" / "probe_tree.json").value);
  ThemeTreeRuntime::register_probe_tree(def.config, def.stages);
  test::ServicesLife life("寒门", seed);
  EXPECT_TRUE(life.started);
  life.state.set_realm(1);
  life.state.get_character_ref()["dao_initiated"] = true;
  life.state.set_stat("cultivation", 200);
  life.begin();
  const EventScheduler& sched = life.flow.runtime().scheduler();
  TreeRun run;
  int supports = 0;
  for (int turn = 0; turn < 400; ++turn) {
    life.state.set_stat("lifespan", 500);
    const Json next = life.flow.advance_event_result();
    if (json::get_string(next, "status") != "event_ready") break;
    const Json& shown = next["event"];
    const Json& card = sched.current_event;
    std::int64_t pick = 0;
    if (sched.current_kind == "theme_tree") {
      const std::string stage = json::get_string(card, "tree_stage");
      run.stages.push_back(stage);
      if (stage == "cooled") run.closure_id = json::get_string(card, "id");
      const bool refuse = stage == "support" && supports++ == refuse_support;
      const Json& choices = json::array_ref(shown, "choices");
      for (std::size_t i = 0; i < choices.size(); ++i)
        if ((json::get_string(choices[i], "tree_outcome") == "accept") != refuse) pick = static_cast<std::int64_t>(i);
    }
    if (json::array_ref(shown, "choices").empty()) pick = 0;
    EXPECT_FALSE(life.flow.select_choice(pick).empty());
    run.phase = ThemeTreeRuntime::peek_phase(life.flow.runtime().get_tree_states(), "probe");
    if (run.phase == "completed" || !run.closure_id.empty()) break;
  }
  ThemeTreeRuntime::reset_for_tests();
  return run;
}

TEST(ThemeTreeLife, ATreePlaysFromOfferToFinaleAndABrokenArcGetsItsClosure) {
  struct Case {
    const char* name;
    int refuse_support;
    std::vector<std::string> stages;
    std::string phase;
    std::string closure;
  };
  const std::vector<Case> cases = {
      {"all taken", -1, {"offer", "support", "support", "support", "trial", "trial", "finale"}, "completed", ""},
      {"one support refused", 0, {"offer", "support", "support", "support", "cooled"}, "cooled",
       "event:v19.tree.probe.cooled1"},
  };
  for (const Case& c : cases) {
    const TreeRun run = play_probe_tree(11, c.refuse_support);
    EXPECT_EQ(run.stages, c.stages) << c.name;
    EXPECT_EQ(run.phase, c.phase) << c.name;
    EXPECT_EQ(run.closure_id, c.closure) << c.name;
  }
}

}  // namespace
}  // namespace xianlu
