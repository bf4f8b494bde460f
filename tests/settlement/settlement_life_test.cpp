/*
 * Plays whole seeded lives card by card and checks that they reach an ending with sound tallies.
 * Each turn the scheduler publishes a current card and the settlement answers it, both working
 * over one shared event state, pool set and game state. The loop stops at the first status other
 * than event_ready. The test then compares the returned counts with the final game state.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/random.h"
#include "scheduler/scheduler_support.h"
#include "settlement/settlement_support.h"

namespace xianlu {
namespace {

// A life on shipped content, presented by the scheduler and settled card by
// card: option 0 on a silent card, a seeded pick on a choice card.
struct PlayedLife {
  int beats = 0;
  int choice_beats = 0;
  int texts = 0;
  std::string last_status;
  Json last_outcome = Json::object();
};

// The pools are initialised and both runs begun before the first presentation is requested. The
// seed drives a picker of its own here, so card choices draw from a separate generator.
PlayedLife play_life(test::StateFixture& fx, std::uint64_t seed) {
  EventState events;
  EventPool pools(&fx.state);
  pools.initialize();
  pools.begin_run(fx.state.get_talent_rank(), fx.state.get_talent_type());
  EventScheduler scheduler(fx.state);
  scheduler.begin_run(test::three_openings());
  EventSettlement settlement(fx.state);
  Rng picker(seed);

  PlayedLife life;
  // The cap keeps an endless life from hanging the test. Running out of turns leaves last_status
  // at event_ready, which the caller's check for ended reports.
  for (int turn = 0; turn < 600; ++turn) {
    const Json presented = scheduler.get_next_presentation(events, pools);
    life.last_status = json::get_string(presented, "status");
    if (life.last_status != "event_ready") break;
    // Bound by reference to the scheduler's own card, so it is taken anew each turn and not read
    // after settlement.
    const Json& card = scheduler.current_event;
    SCOPED_TRACE(json::get_string(card, "id"));
    const Json& options = json::array_ref(card, "choices");
    const bool choose = scheduler.current_kind == "choice" && !options.empty();
    // choose already rules out an empty option list, so below is not asked for a pick among zero.
    // Silent cards use up no draw.
    const std::int64_t index = choose ? picker.below(static_cast<std::uint32_t>(options.size())) : 0;
    const std::int64_t history_before = static_cast<std::int64_t>(fx.state.get_history_snapshot().size());

    life.last_outcome = settlement.resolve_choice(scheduler.current_kind, card, index, events, pools, scheduler);
    ++life.beats;
    life.choice_beats += choose;

    EXPECT_TRUE(life.last_outcome.contains("result_text") && life.last_outcome["result_text"].is_string());
    if (!json::get_string(life.last_outcome, "result_text").empty()) ++life.texts;
    if (scheduler.current_kind == "silent" || scheduler.current_kind == "choice") {
      EXPECT_NE(json::get_string(life.last_outcome, "result_text"), EventSettlement::FLOW_ERROR_TEXT)
          << "silent and choice cards always settle";
    }
    // Checked after each card, so a negative stat is reported under the id of the card that caused
    // it.
    for (std::string_view stat : GameState::STAT_NAMES)
      EXPECT_GE(json::get_int(fx.state.get_all_stats(), stat), 0) << stat;
    if (choose) {
      EXPECT_GT(static_cast<std::int64_t>(fx.state.get_history_snapshot().size()), history_before)
          << "a choice card writes its entry";
    }
  }
  return life;
}

TEST(SettlementLife, ASeededLifeOnShippedContentIsPlayedToItsEnd) {
  struct Case {
    std::uint64_t seed;
    const char* origin;
  };
  for (const Case& c : {Case{23, "hanmen"}, Case{101, "rural"}, Case{7, "daoist_disciple"}}) {
    SCOPED_TRACE(c.origin);
    const std::uint64_t seed = c.seed;
    // A call on the class, not on the fixture, so it is made both before the fixture is built and
    // after the life.
    EventPool::reset_for_tests();
    test::StateFixture fx;
    fx.start(Json{{"origin_id", c.origin}, {"talent_id", "danlinggen"}}, seed);
    const std::int64_t age_at_start = fx.state.get_age();
    const std::size_t history_at_start = fx.state.get_history_snapshot().size();

    const PlayedLife life = play_life(fx, seed);

    EXPECT_EQ(life.last_status, "ended") << "the life ran to its end within the turns";
    EXPECT_TRUE(test::life_over(fx.state)) << "the life ends";
    EXPECT_FALSE(json::get_string(test::ending_of(fx.state), "type").empty()) << "with an ending";
    EXPECT_GT(fx.state.get_age(), age_at_start) << "years passed";
    EXPECT_GT(fx.state.get_history_snapshot().size(), history_at_start + 10) << "the history grew";
    EXPECT_GT(life.choice_beats, 5);
    // Integer division: 41 beats need at least 21 texts.
    EXPECT_GT(life.texts, life.beats / 2) << "most beats tell something";
    const Json log = fx.state.get_run_choice_log();
    // Silent cards count too, so 40 beats need 40 entries.
    EXPECT_EQ(static_cast<int>(log.size()), life.beats) << "every answer is in the choice log";
    EventPool::reset_for_tests();
  }
}

}  // namespace
}  // namespace xianlu
