// The turn of a life as the run screen drives it: one resolution per card,
// the run-event cap, a life without a next card, and what a continued life
// gets back of its flow.

#include <gtest/gtest.h>

#include "event/event_pool.h"
#include "flow/game_flow_controller.h"
#include "flow/opening_sequence.h"
#include "state/game_state_support.h"

namespace xianlu {
namespace {

// Plays a seeded life through GameFlowController by turns: advance_event_result hands out a card,
// select_choice answers it, and the controller's state follows from showing a card to showing its
// result to ended. Controllers are built over the fixture's one game state, so a test can save
// from one and restore into another, or end the life directly in the state and see what the next
// call returns. A new life goes through begin_run_only, while a continued one takes
// restore_from_save_data in its place.
class FlowTest : public ::testing::Test {
 protected:
  FlowTest() {
    // Both resets come before fx.start, so the life does not begin with what an earlier test left
    // in the process.
    EventPool::reset_for_tests();
    OpeningSequence::reset_for_tests();
    fx.start(Json{{"origin_id", "hanmen"}, {"talent_tag", "danlinggen"}}, 11);
  }
  ~FlowTest() override { EventPool::reset_for_tests(); }

  std::unique_ptr<GameFlowController> begun() {
    auto flow = std::make_unique<GameFlowController>(fx.state);
    flow->initialize_lazy();
    flow->begin_run_only();
    return flow;
  }

  test::StateFixture fx;
};

TEST_F(FlowTest, ALifeOpensWithItsThreeOpeningCards) {
  auto flow = begun();
  for (int i = 0; i < 3; ++i) {
    // Each card is answered before the next is asked for. The ids count from 0, so the three cards
    // are event:v19.opening.0 to event:v19.opening.2.
    const Json next = flow->advance_event_result();
    ASSERT_EQ(json::get_string(next, "status"), "event_ready");
    EXPECT_EQ(json::get_string(next["event"], "_v19_kind"), "opening");
    EXPECT_EQ(json::get_string(next["event"], "id"), "event:v19.opening." + std::to_string(i));
    EXPECT_EQ(flow->get_last_advance_result(), next);
    ASSERT_FALSE(flow->select_choice(0).empty());
  }
  EXPECT_EQ(fx.state.get_run_event_count(), 3) << "every card handed out is counted";
  const Json fourth = flow->advance_event_result();
  EXPECT_NE(json::get_string(fourth["event"], "_v19_kind"), "opening");
}

TEST_F(FlowTest, AChoiceIsResolvedOncePerCardAndNeverAfterTheEnd) {
  auto flow = begun();
  ASSERT_EQ(json::get_string(flow->advance_event_result(), "status"), "event_ready");
  // Taken with the card shown but not yet answered, so the growth measured below comes from
  // select_choice alone.
  const std::int64_t log_before = static_cast<std::int64_t>(fx.state.get_run_choice_log().size());
  const Json first = flow->select_choice(0);
  ASSERT_FALSE(first.empty());
  EXPECT_EQ(first["state"], GameFlowController::SHOWING_RESULT);
  EXPECT_TRUE(first["result"].is_object());
  EXPECT_FALSE(first.contains("ending"));
  EXPECT_EQ(flow->state, GameFlowController::SHOWING_RESULT);

  EXPECT_EQ(flow->select_choice(0), Json::object()) << "a second answer to the same card";
  EXPECT_EQ(static_cast<std::int64_t>(fx.state.get_run_choice_log().size()), log_before + 1) << "resolved once";

  // The life is ended in the state, not through the controller, which takes it up on the next
  // advance: an empty event comes back and its own state turns to GAME_ENDED.
  fx.state.force_run_cap_ending();
  const Json ended = flow->advance_event_result();
  EXPECT_EQ(ended, (Json{{"status", "game_ended"}, {"event", Json::object()}}));
  EXPECT_EQ(flow->state, GameFlowController::GAME_ENDED);
  EXPECT_EQ(flow->select_choice(0), Json::object());
}

TEST_F(FlowTest, TheRunEventCapEndsTheLifeAfterItsLastCard) {
  auto flow = begun();
  // The loop below counts cards without playing them and stops one short of the constant, so a
  // different cap for this life would put the last card elsewhere.
  ASSERT_EQ(fx.state.get_effective_run_event_cap(), GameState::MAX_RUN_EVENTS);
  while (fx.state.get_run_event_count() < GameState::MAX_RUN_EVENTS - 1) fx.state.note_event_presented();
  int ended_signals = 0;
  fx.state.game_ended.connect([&](const Json&) { ++ended_signals; });

  EXPECT_EQ(json::get_string(flow->advance_event_result(), "status"), "event_ready") << "the 300th card is shown";
  EXPECT_EQ(fx.state.get_run_event_count(), GameState::MAX_RUN_EVENTS);
  // Reaching the cap does not end the life by itself. The last card is out and the life still
  // active; the run_cap ending comes with the advance after it.
  EXPECT_TRUE(fx.state.is_game_active());

  EXPECT_EQ(json::get_string(flow->advance_event_result(), "status"), "game_ended");
  EXPECT_FALSE(fx.state.is_game_active());
  EXPECT_EQ(json::get_string(fx.state.get_last_ending(), "type"), "run_cap");
  EXPECT_EQ(ended_signals, 1);
  EXPECT_EQ(flow->state, GameFlowController::GAME_ENDED);
}

TEST_F(FlowTest, ARestoreShowsANewCardWithoutTheOpeningsLeft) {
  auto flow = begun();
  ASSERT_EQ(json::get_string(flow->advance_event_result()["event"], "_v19_kind"), "opening");
  ASSERT_FALSE(flow->select_choice(0).empty());
  Json saved = flow->get_save_data();
  EXPECT_EQ(saved["state"], GameFlowController::SHOWING_RESULT);
  ASSERT_TRUE(saved["runtime"].is_object());

  // The saved state says a result shows; a continued life asks for a card.
  GameFlowController continued(fx.state);
  // There is no begin_run_only here: the saved data takes the place of a fresh beginning.
  continued.initialize_lazy();
  continued.restore_from_save_data(saved);
  EXPECT_EQ(continued.state, GameFlowController::SHOWING_EVENT);
  const Json next = continued.advance_event_result();
  ASSERT_EQ(json::get_string(next, "status"), "event_ready");
  EXPECT_NE(json::get_string(next["event"], "_v19_kind"), "opening") << "the openings still to come are gone";

  fx.state.force_run_cap_ending();
  // The same saved data, restored once the life is over, gives GAME_ENDED: the game state decides,
  // not the saved SHOWING_RESULT.
  GameFlowController after_end(fx.state);
  after_end.restore_from_save_data(saved);
  EXPECT_EQ(after_end.state, GameFlowController::GAME_ENDED);
}

TEST_F(FlowTest, RestoredFlowDataWithoutARuntimeKeepsAFreshEventState) {
  auto flow = begun();
  // Six turns go past the three openings, and the loop stops early should the life end first.
  for (int i = 0; i < 6 && fx.state.is_game_active(); ++i) {
    flow->advance_event_result();
    flow->select_choice(0);
  }
  const Json saved = flow->get_save_data();
  ASSERT_FALSE(flow->get_played_event_ids().empty());

  GameFlowController with_runtime(fx.state);
  with_runtime.restore_from_save_data(saved);
  EXPECT_EQ(with_runtime.get_played_event_ids(), flow->get_played_event_ids());

  GameFlowController without_runtime(fx.state);
  // Flow data with a state and no runtime entry is accepted: the played ids start empty and the
  // controller asks for a card.
  without_runtime.restore_from_save_data(Json{{"state", 1}});
  EXPECT_TRUE(without_runtime.get_played_event_ids().empty());
  EXPECT_EQ(without_runtime.state, GameFlowController::SHOWING_EVENT);
}

TEST_F(FlowTest, MarkingTheEndLeavesTheControllerEnded) {
  auto flow = begun();
  flow->advance_event_result();
  // The card is still unanswered here, so the empty answer below comes from the ended state and
  // not from a card already resolved.
  flow->mark_game_ended();
  EXPECT_EQ(flow->state, GameFlowController::GAME_ENDED);
  EXPECT_EQ(flow->select_choice(0), Json::object());
  EXPECT_EQ(flow->get_save_data()["state"], GameFlowController::GAME_ENDED);
}

}  // namespace
}  // namespace xianlu
