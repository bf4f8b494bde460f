// A life played card by card on shipped content ends with the ending judge's
// record for its death, and that record settles into a complete score.

#include <gtest/gtest.h>

#include "core/random.h"
#include "progression/run_score_definitions.h"
#include "scheduler/scheduler_support.h"
#include "settlement/settlement_support.h"
#include "endings/ending_judge.h"
#include "endings/ending_true_to_life.h"

namespace xianlu {
namespace {

TEST(SettlementEnding, APlayedLifeEndsWithTheJudgesRecord) {
  const std::pair<const char*, std::uint64_t> lives[] = {{"hanmen", 23}, {"rural", 101}, {"royal_orphan", 7}};
  for (const auto& [origin, seed] : lives) {
    SCOPED_TRACE(origin);
    EventPool::reset_for_tests();
    test::StateFixture fx;
    fx.start(Json{{"origin_id", origin}, {"talent_id", "danlinggen"}}, seed);
    EventState events;
    EventPool pools(&fx.state);
    pools.initialize();
    pools.begin_run(fx.state.get_talent_rank(), fx.state.get_talent_type());
    EventScheduler scheduler(fx.state);
    scheduler.begin_run(test::three_openings());
    EventSettlement settlement(fx.state);
    Rng picker(seed);
    for (int turn = 0; turn < 600; ++turn) {
      const Json presented = scheduler.get_next_presentation(events, pools);
      if (json::get_string(presented, "status") != "event_ready") break;
      const Json& options = json::array_ref(scheduler.current_event, "choices");
      const bool choose = scheduler.current_kind == "choice" && !options.empty();
      const std::int64_t index = choose ? picker.below(static_cast<std::uint32_t>(options.size())) : 0;
      settlement.resolve_choice(scheduler.current_kind, scheduler.current_event, index, events, pools, scheduler);
    }

    ASSERT_TRUE(test::life_over(fx.state)) << "the life ran to its end";
    const Json ending = test::ending_of(fx.state);
    const std::string death = json::get_string(ending, "type");
    ASSERT_FALSE(death.empty());
    const Json character = fx.state.get_character();
    // Nothing the judge reads moves once the life has ended: judged again and
    // held to what the life had (a royal heir without the seal dies without
    // it), the death reads the same; the end of the life adds only its tier.
    Json judged = ending;
    EXPECT_FALSE(json::get_string(judged, "fulfillment_tier").empty());
    judged.erase("fulfillment_tier");
    EXPECT_EQ(judged, EndingJudge::true_to_the_life(character, EndingJudge::build_ending(death, character))) << death;
    EXPECT_EQ(ending["age"], fx.state.get_age());
    EXPECT_EQ(ending["realm"], EndingJudge::_realm_name(json::get_int(character, "realm")));
    EXPECT_FALSE(json::get_string(ending, "title").empty());

    const Json settled = RunScoreDefinitions::evaluate_run(character, ending, Json::array(), fx.state.get_age());
    EXPECT_GE(settled["score"].get<int>(), 0);
    EXPECT_LE(settled["score"].get<int>(), 100);
    EXPECT_FALSE(json::get_string(settled, "grade").empty());
    EXPECT_FALSE(json::get_string(settled, "short_comment").empty());
    EventPool::reset_for_tests();
  }
}

}  // namespace
}  // namespace xianlu
