// Whole lives on shipped content, driven the way the run screen drives them:
// a start request, the openings, a seeded choice on every card, the run saved
// after every choice, and one continue from the run save in a new controller.

#include <gtest/gtest.h>

#include <sys/inotify.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <memory>

#include "core/log.h"
#include "core/format.h"
#include "core/random.h"
#include "core/text_variant.h"
#include "event/road/first_whispers.h"
#include "event/event_pool.h"
#include "flow/game_flow_controller.h"
#include "flow/opening_sequence.h"
#include "flow/start_run_coordinator.h"
#include "services/services.h"
#include "state/game_state.h"
#include "store/save_manager.h"
#include "support/test_env.h"

namespace xianlu {
namespace {

// Counts the times a file of one folder is opened (reads included).
class OpenWatch {
 public:
  OpenWatch(const std::filesystem::path& dir, std::string name) : _name(std::move(name)) {
    _fd = inotify_init1(IN_NONBLOCK);
    if (_fd >= 0) inotify_add_watch(_fd, dir.c_str(), IN_OPEN);
  }
  ~OpenWatch() {
    if (_fd >= 0) close(_fd);
  }
  bool ok() const { return _fd >= 0; }
  // Opens of the file since the last call.
  int take() {
    int opens = 0;
    alignas(inotify_event) char buf[8192];
    for (;;) {
      const ssize_t n = read(_fd, buf, sizeof buf);
      if (n <= 0) break;
      for (ssize_t at = 0; at < n;) {
        const auto* e = reinterpret_cast<const inotify_event*>(buf + at);
        if (e->len > 0 && _name == e->name) ++opens;
        at += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
      }
    }
    return opens;
  }

 private:
  int _fd = -1;
  std::string _name;
};

bool settles_by_itself(const Json& card) {
  const std::string kind = json::get_string(card, "_v19_kind");
  if (kind == "opening" || kind == "assist_ceremony" || kind == "breakthrough_roll") return true;
  return json::array_ref(card, "choices").empty();
}

struct Life {
  const char* origin;
  std::uint64_t seed;
  int continue_after;  // choices before the continue
};

TEST(FlowLife, SeededLivesSavedAfterEveryChoiceAndContinuedOnceEndWithTheirRecord) {
  for (const Life& life : {Life{"世家旁支", 5, 2}, Life{"寒门", 23, 12}, Life{"药庐童子", 77, 20}}) {
    SCOPED_TRACE(life.origin);
    test::TempDir data;
    LogCapture quiet;
    EventPool::reset_for_tests();
    OpeningSequence::reset_for_tests();
    Services services(ServicesConfig{data.path(), test::repo_root(), true});
    GameState& state = services.game_state();
    SaveManager& saves = services.save_manager();
    seed_global_rng(life.seed);

    const Json request = StartRunCoordinator::build_request(Json{{"origin_tag", life.origin}});
    ASSERT_TRUE(json::get_bool(request, "ok"));
    ASSERT_TRUE(json::get_bool(state.start_new_game_from_request(request), "ok"));
    int ended_signals = 0;
    state.game_ended.connect([&](const Json&) { ++ended_signals; });

    auto flow = std::make_unique<GameFlowController>(state);
    flow->initialize_lazy();
    flow->begin_run_only();
    saves.profile_store().get_user_profile();  // the profile is in memory from here on
    const std::filesystem::path profile = saves._user_profile_path();
    OpenWatch watch(profile.parent_path(), profile.filename().string());
    ASSERT_TRUE(watch.ok());
    { std::ifstream probe(profile); }
    ASSERT_EQ(watch.take(), 1) << "the watch sees a read of the profile";

    Rng chooser(life.seed);
    int choices = 0, openings = 0, profile_reads = 0;
    bool continued = false;
    std::string status;
    for (int turn = 0; turn < 3000; ++turn) {
      const Json next = flow->advance_event_result();
      status = json::get_string(next, "status");
      if (status != "event_ready") break;
      const Json& card = next["event"];
      if (json::get_string(card, "_v19_kind") == "opening") {
        ++openings;
        EXPECT_FALSE(continued) << "no opening card after the continue";
      }
      const std::size_t options = json::array_ref(card, "choices").size();
      const std::int64_t index =
          settles_by_itself(card) ? 0 : static_cast<std::int64_t>(chooser.below(static_cast<std::uint32_t>(options)));
      const Json selected = flow->select_choice(index);
      ASSERT_FALSE(selected.empty()) << json::get_string(card, "id");
      ++choices;
      if (state.is_game_active()) {
        EXPECT_EQ(selected["state"], GameFlowController::SHOWING_RESULT);
        ASSERT_TRUE(saves.save_current_game("main", flow->get_save_data())) << saves.get_last_error();
      } else {
        EXPECT_EQ(selected["state"], GameFlowController::GAME_ENDED);
        EXPECT_EQ(selected["ending"], state.get_last_ending());
      }
      // A first whisper is recorded in the profile the moment it is shown.
      const int reads = watch.take();
      if (json::get_string(card, "_v19_kind") != "first_whisper") profile_reads += reads;

      if (!continued && choices == life.continue_after && state.is_game_active()) {
        // The app closes and opens again: the life comes back from the run save.
        continued = true;
        const std::int64_t age = state.get_age();
        flow.reset();
        state.clear_current_run();
        const RestoreResult restored = saves.run_store().restore_saved_game();
        ASSERT_TRUE(restored.ok);
        ASSERT_TRUE(state.is_game_active());
        EXPECT_EQ(state.get_age(), age);
        flow = std::make_unique<GameFlowController>(state);
        flow->initialize_lazy();
        flow->restore_from_save_data(saves.run_store().consume_restored_flow_data());
        EXPECT_EQ(flow->state, GameFlowController::SHOWING_EVENT);
        watch.take();
      }
    }
    EXPECT_EQ(status, "game_ended") << "the life ran to its end";
    EXPECT_TRUE(continued) << choices << " choices";
    EXPECT_EQ(openings, std::min(3, life.continue_after)) << "the openings until the continue";
    EXPECT_FALSE(state.is_game_active());
    const Json ending = state.get_last_ending();
    EXPECT_FALSE(json::get_string(ending, "type").empty());
    EXPECT_FALSE(json::get_string(ending, "fulfillment_tier").empty());
    EXPECT_EQ(ended_signals, 1);
    EXPECT_EQ(profile_reads, 0) << "no card reads the profile file";
    EXPECT_GT(choices, 10);
    EXPECT_FALSE(saves.save_current_game("main", flow->get_save_data())) << "an ended life is not saved";
  }
  EventPool::reset_for_tests();
}

// The first whispers' triggers are the process's: a life continued after
// another life ended in the same process once heard the whispers that life
// left unheard, which the same save continued in a new process did not. The
// save is made and continued the same way twice, once with a new process
// before the continue; the whispers heard, and on which card, are the same.
TEST(FlowLife, AContinuedLifeHearsItsWhispersAsInANewProcessAfterAnotherLife) {
  const auto heard = [](bool new_process) {
    std::vector<std::string> whispers;
    test::TempDir data;
    LogCapture quiet;
    EventPool::reset_for_tests();
    OpeningSequence::reset_for_tests();
    FirstWhispers::reset_for_tests();
    TextVariantRng::reseed(11);
    Services services(ServicesConfig{data.path(), test::repo_root(), true});
    GameState& state = services.game_state();
    SaveManager& saves = services.save_manager();
    seed_global_rng(11);
    Rng chooser(11);
    const auto begin = [&](const char* origin) {
      const Json request = StartRunCoordinator::build_request(Json{{"origin_tag", origin}});
      EXPECT_TRUE(json::get_bool(state.start_new_game_from_request(request), "ok"));
      auto flow = std::make_unique<GameFlowController>(state);
      flow->initialize_lazy();
      flow->begin_run_only();
      return flow;
    };
    // Plays up to `choices` cards, saving after each when asked; the whispers heard go to `whispers`.
    const auto play = [&](GameFlowController& flow, int choices, bool save) {
      for (int n = 0; n < choices; ++n) {
        const Json next = flow.advance_event_result();
        if (json::get_string(next, "status") != "event_ready") return;
        const Json& card = next["event"];
        if (json::get_string(card, "_v19_kind") == "first_whisper")
          whispers.push_back(tfmt("%d:%s", n, json::get_string(card, "id")));
        const std::size_t options = json::array_ref(card, "choices").size();
        const std::int64_t index =
            settles_by_itself(card) ? 0 : static_cast<std::int64_t>(chooser.below(static_cast<std::uint32_t>(options)));
        flow.select_choice(index);
        if (save && state.is_game_active()) {
          EXPECT_TRUE(saves.save_current_game("main", flow.get_save_data()));
        }
      }
    };
    auto flow = begin("寒门");
    play(*flow, 8, true);
    // Another life, never saved, is played past its openings and ends on a
    // card that moved stats it had not moved before.
    flow.reset();
    state.clear_current_run();
    auto other = begin("流放之民");
    play(*other, 6, false);
    const auto moved = [](const char* stat) { return Json{{"type", "stat_delta"}, {"stat", stat}, {"delta", -1}}; };
    state.apply_v19_effects(Json::array({moved("calamity"), moved("mortal_heart"), moved("combat_power"),
                                         Json{{"type", "forced_ending"}, {"ending", "breakthrough_death"}}}));
    EXPECT_FALSE(state.is_game_active());
    other.reset();
    state.clear_current_run();
    if (new_process) FirstWhispers::reset_for_tests();
    whispers.push_back("continued");
    EXPECT_TRUE(saves.run_store().restore_saved_game().ok);
    flow = std::make_unique<GameFlowController>(state);
    flow->initialize_lazy();
    flow->restore_from_save_data(saves.run_store().consume_restored_flow_data());
    play(*flow, 3000, false);
    EXPECT_FALSE(state.is_game_active()) << "the continued life ran to its end";
    return whispers;
  };
  const std::vector<std::string> reopened = heard(false);
  EXPECT_EQ(reopened, heard(true));
  EXPECT_GT(reopened.size(), 2u) << "too few whispers were heard to tell";
  EventPool::reset_for_tests();
  FirstWhispers::reset_for_tests();
}

}  // namespace
}  // namespace xianlu
