// One life on the demon path through the real services: a stained nascent
// soul at the death line takes the path, seizes the gate, meets its demon
// title and ends at the forced final card.

#include <gtest/gtest.h>

#include "core/log.h"
#include "core/random.h"
#include "event/demon/demon_lines.h"
#include "event/demon/demon_path_event.h"
#include "event/event_pool.h"
#include "flow/game_flow_controller.h"
#include "flow/opening_sequence.h"
#include "flow/start_run_coordinator.h"
#include "numeric/numeric_model.h"
#include "services/services.h"
#include "state/game_state.h"
#include "support/test_env.h"

namespace xianlu {
namespace {

TEST(DemonLife, AStainedSoulTakesThePathSeizesTheGateMeetsItsTitleAndEndsAtTheForcedFinalCard) {
  test::TempDir data;
  LogCapture quiet;
  EventPool::reset_for_tests();
  OpeningSequence::reset_for_tests();
  Services services(ServicesConfig{data.path(), test::repo_root(), true});
  GameState& state = services.game_state();
  seed_global_rng(29);
  const Json request = StartRunCoordinator::build_request(Json{{"origin_tag", "寒门"}});
  ASSERT_TRUE(json::get_bool(state.start_new_game_from_request(request), "ok"));
  state.set_realm(4);
  state.set_stat("lifespan", 3000);
  state.add_tag("魔染道基");
  state.set_stat("inner_demon", state.get_effective_demon_death_threshold());
  state.check_v19_aftermath();
  ASSERT_TRUE(state.is_demon_choice_pending());

  GameFlowController flow(state);
  flow.initialize_lazy();
  flow.begin_run_only();
  EventScheduler& sched = flow.runtime().scheduler();

  bool embraced = false, seized = false, titled = false, final_card = false;
  std::string status;
  for (int turn = 0; turn < 3000 && !final_card; ++turn) {
    const Json next = flow.advance_event_result();
    status = json::get_string(next, "status");
    if (status != "event_ready") break;
    const Json& card = next["event"];
    const std::string id = json::get_string(card, "id");
    std::int64_t pick = 0;
    if (id == DemonPathEvent::EVENT_ID) {
      pick = 1;
      embraced = true;
      // The player turned the demon tree down: the gate may open.
      sched.demon_lines().demon_tree_phase_source = [](const EventState&) { return std::string("declined"); };
      state.set_stat("cultivation", NumericModel::get_transition_cultivation_threshold(4, state.is_dao_initiated()));
    } else if (id == EventScheduler::DEMON_ASCEND_FALLBACK_EVENT_ID) {
      seized = true;
      // No tree at the top realm: only the run cap brings the final card.
      sched.demon_lines().demon_tree_phase_source = nullptr;
    } else if (id == EventScheduler::ST_DEMON_TITLE_EVENT_ID) {
      titled = true;
      EXPECT_TRUE(embraced && seized);
      // The years of the top realm are long; the last few cards before the cap tell the rest.
      while (state.get_run_event_count() < state.get_effective_run_event_cap() - 4) state.note_event_presented();
    } else if (id == EventScheduler::DEMON_FINAL_CARD_EVENT_ID) {
      final_card = true;
      EXPECT_TRUE(titled);
      EXPECT_GE(state.get_run_event_count(), state.get_effective_run_event_cap());
      pick = 2;
    }
    if (!card["choices"].is_array() || card["choices"].empty()) pick = 0;
    const Json selected = flow.select_choice(pick);
    ASSERT_FALSE(selected.empty()) << id;
    if (state.is_game_active()) state.set_stat("lifespan", 3000);
  }
  EXPECT_TRUE(embraced);
  EXPECT_TRUE(seized);
  EXPECT_EQ(state.get_realm_index(), 5);
  EXPECT_TRUE(titled);
  EXPECT_TRUE(final_card) << status << " " << state.get_last_ending().value("type", "") << " "
                          << state.get_run_event_count() << "/" << state.get_effective_run_event_cap() << " "
                          << json::get_bool(flow.runtime().get_save_data().value("st_state", Json::object()), "demon_final_card_done");
  EXPECT_FALSE(state.is_game_active());
  EXPECT_EQ(state.get_last_ending()["type"], "spirit_lifespan_end");
}

}  // namespace
}  // namespace xianlu
