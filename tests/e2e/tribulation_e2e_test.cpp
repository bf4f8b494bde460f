// End to end: a life that climbs to the top realm and ends at the
// tribulation, played the way the run screen plays it, and archived. Its
// ending record carries no age or realm of its own; the archive keeps the
// character's, and the mid-run settlement has run after every choice.

#include <gtest/gtest.h>

#include <string>

#include "character/setup_dice.h"
#include "core/log.h"
#include "core/lookup.h"
#include "core/random.h"
#include "core/text_variant.h"
#include "dao_settlement/dao_mark_settlement.h"
#include "endings/late_game_trigger_endings.h"
#include "event/event_pool.h"
#include "flow/game_flow_controller.h"
#include "flow/opening_sequence.h"
#include "flow/start_run_coordinator.h"
#include "services/services.h"
#include "state/game_state.h"
#include "store/ending_archive_store.h"
#include "store/save_manager.h"
#include "support/flow_turn.h"
#include "support/test_env.h"

namespace xianlu {
namespace {

TEST(TribulationE2E, ALifeEndsAtTheTribulationAndIsArchivedWithTheCharactersAgeAndRealm) {
  bool seen = false;
  for (std::uint64_t seed = 1; seed <= 10 && !seen; ++seed) {
    test::TempDir data;
    EventPool::reset_for_tests();
    OpeningSequence::reset_for_tests();
    LogCapture quiet;
    Services services(ServicesConfig{data.path(), test::repo_root(), true});
    GameState& state = services.game_state();
    SaveManager& saves = services.save_manager();
    seed_global_rng(seed);
    TextVariantRng::reseed(seed);
    // The heavenly root reaches the last thunder in most lives.
    Json candidate{{"origin_tag", "世家旁支"}};
    SetupDice::apply_talent(candidate, "tianlinggen");
    ASSERT_TRUE(json::get_bool(StartRunCoordinator::enter_life(state, saves, candidate), "ok"));
    GameFlowController flow(state);
    flow.initialize_lazy();
    flow.begin_run_only();
    Rng chooser(seed);
    for (int turn = 0; turn < 3000 && state.is_game_active(); ++turn) {
      if (!test::play_one_card(flow, chooser) || !state.is_game_active()) break;
      const Json marks = saves.dao_settlement().settle_mid_run_dao_marks(state.get_character());
      ASSERT_TRUE(json::get_bool(marks, "ok")) << marks.dump();
      if (!json::array_ref(marks, "earned").empty()) state.record_mid_run_dao_marks(marks["earned"]);
      ASSERT_TRUE(saves.save_current_game("main", flow.get_save_data()));
    }
    const Json ending = state.get_last_ending();
    if (!listed(LateGameDefinitions::TRIBULATION_TRIGGER_ENDING_TYPES, json::get_string(ending, "type"))) continue;
    seen = true;
    SCOPED_TRACE(seed);
    EXPECT_EQ(state.get_realm_index(), 5);
    ASSERT_TRUE(saves.archive_finished_life(state.get_character(), ending, state.get_run_event_count(),
                                            flow.get_played_event_ids()));
    const Json entry = saves.archive_store().get_archived_endings().at(0);
    EXPECT_EQ(json::get_int(entry["character"], "age"), state.get_age());
    EXPECT_EQ(json::get_int(entry["character"], "realm"), 5);
    EXPECT_EQ(json::get_int(entry, "event_count"), state.get_run_event_count());
    EXPECT_FALSE(json::get_string(entry, "biography_narrative").empty());
    EXPECT_FALSE(saves.has_save()) << "the archive holds the life; its run save is gone";
  }
  EXPECT_TRUE(seen) << "no life of the sample ended at the tribulation";
}

}  // namespace
}  // namespace xianlu
