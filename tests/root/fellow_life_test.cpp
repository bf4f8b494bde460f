// A seeded void-root life driven card by card through the real services
// and the shipped content meets its fellow from home.

#include <gtest/gtest.h>

#include "core/log.h"
#include "core/random.h"
#include "core/text.h"
#include "event/road/fate_chain.h"
#include "event/text_variant.h"
#include "services/flow/event_runtime.h"
#include "services/game_state.h"
#include "services/services.h"
#include "support/test_env.h"

namespace xianlu {
namespace {

// Members are built in declaration order and rely on it: services takes the path of data, state
// refers into services, and runtime is made from state. Destruction runs the other way, so the
// directory outlives the services that were given its path.
struct VoidRootLife {
  test::TempDir data;
  LogCapture quiet;
  Services services{ServicesConfig{data.path(), test::repo_root(), true}};
  GameState& state = services.game_state();
  EventRuntime runtime{state};

  // Both generators are seeded before start_new_game, so draws made while the life is created
  // already follow the seed.
  explicit VoidRootLife(std::uint64_t seed) {
    FateChain::reset_for_tests();
    seed_global_rng(seed);
    TextVariantRng::reseed(seed);
    state.start_new_game(Json{{"origin_id", "hanmen"}, {"talent_tag", "先天道体·墟灵根"}, {"name", "沈青"}});
    runtime.begin_run();
  }
  // An answer that isn't event_ready becomes an empty object, which the test's loop takes as the
  // end of the life.
  Json next() {
    const Json answer = runtime.get_next_presentation();
    return json::get_string(answer, "status") == "event_ready" ? answer["event"] : Json::object();
  }
};

TEST(FellowLife, AVoidRootLifeMeetsHisFellowAndHearsTheChainedCards) {
  int met_lives = 0;
  for (std::uint64_t seed = 1; seed <= 6 && met_lives == 0; ++seed) {
    VoidRootLife life(seed);
    ASSERT_EQ(life.state.get_talent_id(), "xulinggen");
    std::vector<std::string> fellow_ids;
    for (int n = 0; n < 400 && life.state.is_game_active(); ++n) {
      const Json card = life.next();
      if (card.empty()) break;
      const std::string id = json::get_string(card, "id");
      if (json::get_string(card, "_v19_kind") == "fellow") fellow_ids.push_back(id);
      // A silent card has its years rolled before it is resolved, while other cards go straight to
      // their first choice.
      if (json::get_bool(card, "silent")) life.runtime.roll_silent_year();
      life.runtime.resolve_choice(0);
    }
    const auto meet = std::find_if(fellow_ids.begin(), fellow_ids.end(), [](const std::string& id) {
      return text::starts_with(id, "event:v19.talent.fellow.meet.");
    });
    // A life without a meeting is skipped, not failed; only six such lives in a row fail the test.
    if (meet == fellow_ids.end()) continue;
    ++met_lives;
    // The meeting's two chained cards follow it among the fellow cards.
    ASSERT_GE(fellow_ids.end() - meet, 3);
    EXPECT_EQ(*(meet + 1), "event:v19.talent.fellow.first.bet");
    EXPECT_EQ(*(meet + 2), "event:v19.talent.fellow.first.words");
  }
  EXPECT_GT(met_lives, 0) << "no seeded void-root life met the fellow";
}

}  // namespace
}  // namespace xianlu
