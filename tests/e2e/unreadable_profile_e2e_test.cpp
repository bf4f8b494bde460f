// End to end: a profile that cannot be read (a folder or a symlink loop where
// the file should be) serves defaults, and a whole life plays through every
// read of it, breakthroughs included, without touching what stands there.
// Under the sanitizer build this is the test that finds reads of freed views.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "core/log.h"
#include "core/random.h"
#include "event/event_pool.h"
#include "core/text_variant.h"
#include "flow/game_flow_controller.h"
#include "flow/opening_sequence.h"
#include "flow/start_run_coordinator.h"
#include "state/game_state.h"
#include "store/save_manager.h"
#include "services/services.h"
#include "support/flow_turn.h"
#include "support/test_env.h"

namespace xianlu {
namespace {

namespace fs = std::filesystem;

struct Unreadable {
  const char* name;
  std::function<void(const fs::path& profile)> make;
};

TEST(UnreadableProfileE2E, ALifePlaysToItsEndAndLeavesTheBlockerAlone) {
  const Unreadable cases[] = {
      {"a folder", [](const fs::path& p) { fs::create_directories(p); }},
      {"a symlink loop", [](const fs::path& p) { fs::create_symlink(p.filename(), p); }},
  };
  for (const Unreadable& c : cases) {
    SCOPED_TRACE(c.name);
    test::TempDir data;
    const fs::path profile = data / "user_profile.json";
    c.make(profile);
    EventPool::reset_for_tests();
    OpeningSequence::reset_for_tests();
    LogCapture quiet;
    Services services(ServicesConfig{data.path(), test::repo_root()});
    ASSERT_EQ(services.save_manager()._user_profile_path(), profile);
    GameState& state = services.game_state();
    bool breakthrough_seen = false;
    // Lives of the clan branch until one has met a breakthrough card.
    for (std::uint64_t seed = 1; seed <= 8 && !breakthrough_seen; ++seed) {
      seed_global_rng(seed);
      TextVariantRng::reseed(seed);
      const Json request = StartRunCoordinator::build_request(Json{{"origin_tag", "世家旁支"}});
      ASSERT_TRUE(json::get_bool(state.start_new_game_from_request(request), "ok"));
      GameFlowController flow(state);
      flow.initialize_lazy();
      flow.begin_run_only();
      Rng chooser(seed);
      for (int turn = 0; turn < 400 && state.is_game_active(); ++turn) {
        const auto kind = test::play_one_card(flow, chooser);
        if (!kind) break;
        // The breakthrough card reads the origin's breakthrough bonus from the profile.
        breakthrough_seen |= *kind == "breakthrough";
      }
      if (state.is_game_active()) state.force_run_cap_ending();
      EXPECT_FALSE(state.get_last_ending().empty());
      // The archiving reads the profile too; what it answers is the stores' tests' business.
      services.save_manager().archive_finished_life(state.get_character(), state.get_last_ending(),
                                                    state.get_run_event_count(), flow.get_played_event_ids());
    }
    EXPECT_TRUE(breakthrough_seen);
    std::error_code ec;
    const fs::file_status blocker = fs::symlink_status(profile, ec);
    EXPECT_TRUE(fs::is_symlink(blocker) || fs::is_directory(blocker)) << "the blocker was replaced";
  }
}

}  // namespace
}  // namespace xianlu
