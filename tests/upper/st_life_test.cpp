// End to end through the real services: seeded lives set into the top realm
// play card by card the way the run screen plays them, choose a Dao rule,
// meet the tribulation card, its waves and the last thunder, and end with
// the tribulation ending the flow reads back.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

#include "core/log.h"
#include "core/lookup.h"
#include "core/random.h"
#include "core/text_variant.h"
#include "event/event_pool.h"
#include "event/upper/tribulation_event.h"
#include "flow/game_flow_controller.h"
#include "flow/start_run_coordinator.h"
#include "services/services.h"
#include "state/game_state.h"
#include "support/test_env.h"
#include "endings/late_game_trigger_endings.h"
#include "numeric/numeric_model.h"

namespace xianlu {
namespace {

bool st_life_settles_alone(const Json& card) {
  const std::string kind = json::get_string(card, "_v19_kind");
  return kind == "opening" || kind == "assist_ceremony" || kind == "breakthrough_roll" ||
         json::array_ref(card, "choices").size() <= 1;
}

// A seeded option, never the one that turns to the demon path: this life goes to heaven's gate.
std::int64_t st_life_pick(const Json& card, Rng& chooser) {
  const Json& options = json::array_ref(card, "choices");
  if (st_life_settles_alone(card)) return 0;
  if (json::get_string(card, "id") == TribulationEvent::TRIBULATION_CARD_ID)
    for (std::size_t i = 0; i < options.size(); ++i)
      if (json::get_string(options[i], "id") == "steady") return static_cast<std::int64_t>(i);
  for (int tries = 0; tries < 8; ++tries) {
    const auto i = chooser.below(static_cast<std::uint32_t>(options.size()));
    if (json::get_string(options[i], "id") != "embrace") return i;
  }
  return 0;
}

// One seeded life on the shipped content, played card by card through the
// flow controller; after the openings it is set into `realm` with the years
// and cultivation given.
struct SeededClimb {
  test::TempDir data;
  LogCapture quiet;
  std::unique_ptr<Services> services;
  std::unique_ptr<GameFlowController> flow;
  std::string status;
  Json last_selected;

  SeededClimb(std::uint64_t seed, const char* origin_tag) : _chooser(seed) {
    EventPool::reset_for_tests();
    services = std::make_unique<Services>(ServicesConfig{data.path(), test::repo_root(), true});
    seed_global_rng(seed);
    TextVariantRng::reseed(seed);
    const Json request = StartRunCoordinator::build_request(Json{{"origin_tag", origin_tag}});
    EXPECT_TRUE(json::get_bool(state().start_new_game_from_request(request), "ok"));
    flow = std::make_unique<GameFlowController>(state());
    flow->initialize_lazy();
    flow->begin_run_only();
  }
  ~SeededClimb() {
    flow.reset();
    services.reset();
    EventPool::reset_for_tests();
  }
  GameState& state() { return services->game_state(); }

  // Plays until the life ends or `turns` cards; `seen` hears each card and the option taken.
  void play(int realm, std::int64_t age, std::int64_t cultivation, int turns,
            const std::function<void(const Json& card, std::int64_t index)>& seen) {
    bool placed = false;
    for (int turn = 0; turn < turns; ++turn) {
      const Json next = flow->advance_event_result();
      status = json::get_string(next, "status");
      if (status != "event_ready") return;
      const Json& card = next["event"];
      const std::int64_t index = st_life_pick(card, _chooser);
      seen(card, index);
      last_selected = flow->select_choice(index);
      ASSERT_FALSE(last_selected.empty()) << json::get_string(card, "id");
      if (!placed && json::get_string(card, "_v19_kind") != "opening" && state().is_game_active()) {
        placed = true;
        Json& c = state().get_character_ref();
        c["realm"] = realm;
        c["age"] = age;
        c["dao_initiated"] = true;
        c["stats"]["lifespan"] = 3000;
        c["stats"]["cultivation"] = cultivation;
      }
    }
  }
  // The life ended by the tribulation, read back as the flow reads it.
  void expect_tribulation_ending() {
    EXPECT_EQ(status, "game_ended");
    const Json ending = state().get_last_ending();
    const std::string type = json::get_string(ending, "type");
    EXPECT_TRUE(listed(LateGameDefinitions::TRIBULATION_TRIGGER_ENDING_TYPES, std::string_view(type))) << type;
    EXPECT_FALSE(json::get_string(ending, "title").empty());
    EXPECT_FALSE(json::get_string(ending, "text").empty());
    EXPECT_EQ(last_selected["ending"], ending);
    EXPECT_EQ(state().breakthroughs().get_terminal_state(), "resolved");
  }

 private:
  Rng _chooser;
};

TEST(SpiritLife, SeededLivesInTheTopRealmChooseARuleFaceTheTribulationAndEndByIt) {
  for (std::uint64_t seed : {3u, 19u, 41u}) {
    SCOPED_TRACE(seed);
    SeededClimb life(seed, "寒门");
    std::vector<std::string> seen;  // the realm's milestones, in the order met
    std::string rule;
    life.play(5, 320, NumericModel::get_st_terminal_cap() - 120, 600, [&](const Json& card, std::int64_t index) {
      const std::string id = json::get_string(card, "id");
      if (id == "event:v19.st.daoze") {
        seen.push_back("rule");
        rule = json::get_string(card["choices"][static_cast<std::size_t>(index)], "text");
      }
      if (id == TribulationEvent::TRIBULATION_CARD_ID) seen.push_back("card");
      if (id.rfind("event:v19.st.tribulation_wave.", 0) == 0 && (seen.empty() || seen.back() != "wave"))
        seen.push_back("wave");
      if (json::get_string(card, "_v19_kind") == "tribulation_roll") seen.push_back("roll");
    });
    EXPECT_EQ(seen, (std::vector<std::string>{"rule", "card", "wave", "roll"}));
    EXPECT_TRUE(life.state().has_tag(rule)) << rule;
    life.expect_tribulation_ending();
  }
}

// From the golden core up: the title on entry, the awakening in the nascent
// soul, the Dao rule at the top, then the tribulation ends the life. A life
// can fall at a gate or run out of years on the way, and new cards shift which
// seeds climb, so seeds are played until three reach the tribulation; every
// life meets the milestones it reaches in that order.
TEST(SpiritLife, LivesSetIntoTheGoldenCoreClimbThroughTheirEntryCardsToTheTribulation) {
  const std::vector<std::string> milestones{"title", "awaken", "rule", "card"};
  int climbed = 0;
  for (std::uint64_t seed = 1; seed <= 60 && climbed < 3; ++seed) {
    SCOPED_TRACE(seed);
    SeededClimb life(seed, "世家旁支");
    std::vector<std::string> seen;
    life.play(3, 150, 0, 4000, [&](const Json& card, std::int64_t) {
      const std::string id = json::get_string(card, "id");
      for (const auto& [card_id, name] : {std::pair{"event:v19.gc.daohao", "title"}, {"event:v19.ys.shentong", "awaken"},
                                          {"event:v19.st.daoze", "rule"}, {TribulationEvent::TRIBULATION_CARD_ID, "card"}})
        if (id == card_id) seen.push_back(name);
    });
    ASSERT_LE(seen.size(), milestones.size());
    EXPECT_TRUE(std::equal(seen.begin(), seen.end(), milestones.begin()));
    if (seen.size() < milestones.size()) continue;
    life.expect_tribulation_ending();
    ++climbed;
  }
  EXPECT_EQ(climbed, 3);
}

}  // namespace
}  // namespace xianlu
