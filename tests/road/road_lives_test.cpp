// Seeded lives on the mortal road and in the qi realm, driven card by card
// through the real services and the shipped content: a mortal meets its fate
// roll, and a foundation milestone of the qi realm arms an assist opening
// whose card settles.

#include <gtest/gtest.h>

#include "core/log.h"
#include "core/random.h"
#include "core/text_variant.h"
#include "event/road/fate_chain.h"
#include "event/settlement/event_settlement.h"
#include "flow/event_runtime.h"
#include "services/services.h"
#include "state/game_state.h"
#include "support/test_env.h"
#include "numeric/numeric_model.h"

namespace xianlu {
namespace {

struct RoadLife {
  test::TempDir data;
  LogCapture quiet;
  Services services{ServicesConfig{data.path(), test::repo_root(), true}};
  GameState& state = services.game_state();
  EventRuntime runtime{state};

  explicit RoadLife(const Json& request, std::uint64_t seed) {
    FateChain::reset_for_tests();
    seed_global_rng(seed);
    TextVariantRng::reseed(seed);
    state.start_new_game(request);
  }
  // The next card, or {} once the life has ended.
  Json next() {
    const Json answer = runtime.get_next_presentation();
    return json::get_string(answer, "status") == "event_ready" ? answer["event"] : Json::object();
  }
  // Answers the card shown with its first option; quiet cards first roll their years.
  Json answer_first(const Json& card) {
    if (json::get_bool(card, "silent")) runtime.roll_silent_year();
    return runtime.resolve_choice(0);
  }
};

bool no_flow_error(const Json& outcome) {
  return json::get_string(outcome, "result_text").find(EventSettlement::FLOW_ERROR_TEXT) == std::string::npos;
}

TEST(RoadLives, AMortalMeetsItsFateRollAndAnOpenedChainShowsItsRiddle) {
  int opened = 0, missed = 0;
  for (std::uint64_t seed : {3u, 11u, 29u, 41u}) {
    SCOPED_TRACE(seed);
    RoadLife life(Json{{"origin_id", "hanmen"}, {"talent_id", "danlinggen"}, {"talent_tag", "单灵根"}}, seed);
    life.runtime.begin_run();
    const auto rolled = [&] {
      for (const auto& [stage, done] : json::object_ref(life.runtime.get_fate_state(), "stage_checked").items())
        if (done == true) return true;
      return false;
    };
    for (int turn = 0; turn < 80 && !rolled(); ++turn) {
      const Json card = life.next();
      ASSERT_FALSE(card.empty()) << "the life ended before its first fate roll";
      ASSERT_TRUE(no_flow_error(life.answer_first(card))) << json::get_string(card, "id");
    }
    ASSERT_TRUE(rolled());
    const Json& fate = life.runtime.get_fate_state();
    if (!json::get_bool(fate, "chain_active")) {
      EXPECT_EQ(json::get_int(fate, "fail_streak"), 1) << "a missed roll raises the pity";
      ++missed;
      continue;
    }
    ++opened;
    // An opened chain is the next card: its first riddle, of the stage rolled.
    const Json card = life.next();
    EXPECT_EQ(json::get_string(card, "_v19_kind"), "fate_chain");
    EXPECT_EQ(json::get_string(fate, "chain_step"), "a1");
    const Json outcome = life.runtime.resolve_choice(0);
    EXPECT_TRUE(no_flow_error(outcome));
    EXPECT_TRUE(json::get_string(fate, "chain_step") == "a2" || !json::get_bool(fate, "chain_active"));
  }
  // These seeds meet both ends of the roll.
  EXPECT_GT(opened, 0);
  EXPECT_GT(missed, 0);
}

TEST(RoadLives, AFoundationMilestoneOfTheQiRealmArmsAnAssistOpeningThatSettles) {
  RoadLife life(Json{{"origin_id", "hanmen"}, {"talent_id", "danlinggen"}, {"talent_tag", "单灵根"}}, 17);
  life.runtime.begin_run();
  life.runtime.scheduler().opening_index = 3;  // past the openings
  Json& c = life.state.get_character_ref();
  c["realm"] = 1;
  c["age"] = 30;
  c["dao_initiated"] = true;
  c["stats"]["lifespan"] = 150;
  c["stats"]["fortune"] = 5;  // below the guarantee: the first milestone passed opens
  c["stats"]["cultivation"] = NumericModel::get_transition_cultivation_threshold(1, false) * 21 / 100;

  std::string armed;
  Json opening;
  for (int turn = 0; turn < 12 && opening.empty(); ++turn) {
    const Json card = life.next();
    ASSERT_FALSE(card.empty());
    if (json::get_string(card, "_v19_kind") == "qi_chain" &&
        json::get_string(card, "id").find(".found_open.") != std::string::npos) {
      opening = card;
      break;
    }
    ASSERT_TRUE(no_flow_error(life.answer_first(card))) << json::get_string(card, "id");
    if (armed.empty()) armed = std::string(life.runtime.event_state().chain(1).event_id());
  }
  ASSERT_FALSE(opening.empty()) << "no assist opening came";
  EXPECT_EQ(json::get_string(opening, "id"), armed) << "the card shown is the one the milestone armed";
  EXPECT_TRUE(json::get_bool(json::object_ref(life.runtime.get_qi_state(), "foundation_milestones_checked"), "0.2"));

  const Json outcome = life.runtime.resolve_choice(0);
  EXPECT_TRUE(no_flow_error(outcome));
  EXPECT_NE(std::string(life.runtime.event_state().chain(1).event_id()), armed) << "the slot moved on";
  EXPECT_FALSE(life.next().empty());
}

// A failed foundation gate owes the qi group's card; the run shows it next,
// ahead of the realm's own cards, and it settles through the run.
TEST(RoadLives, AnOwedRecoveryCardComesNextAndSettlesThroughTheRun) {
  RoadLife life(Json{{"origin_id", "rural"}, {"talent_id", "danlinggen"}, {"talent_tag", "单灵根"}}, 23);
  life.runtime.begin_run();
  life.runtime.scheduler().opening_index = 3;
  Json& c = life.state.get_character_ref();
  c["realm"] = 1;
  c["age"] = 40;
  c["dao_initiated"] = true;
  c["stats"]["lifespan"] = 120;
  for (const char* mode : {"silent", "choice"}) {
    SCOPED_TRACE(mode);
    life.runtime.event_state().recovery_pending = "qi";
    const Json card = life.next();
    ASSERT_EQ(json::get_string(card, "_v19_kind"), "injury_recovery");
    EXPECT_EQ(json::get_string(card, "_v19_recovery_mode"), mode);
    EXPECT_TRUE(no_flow_error(life.answer_first(card)));
    EXPECT_TRUE(life.runtime.event_state().recovery_pending.empty());
    EXPECT_NE(json::get_string(life.next(), "_v19_kind"), "injury_recovery");
  }
}

}  // namespace
}  // namespace xianlu
