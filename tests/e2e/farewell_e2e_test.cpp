// End to end: a life played card by card through the flow the terminal
// drives ends at its farewell card: nothing is shown after "灯尽回望" and the
// life is over once that card is answered. Seeds of every origin are tried
// until a few lives meet the farewell, so a shift in the content does not
// break the test.

#include <gtest/gtest.h>

#include <string>

#include "core/random.h"
#include "data/origin_definitions.h"
#include "event/scheduler/event_scheduler.h"
#include "support/services_life.h"

namespace xianlu {
namespace {

TEST(FarewellE2E, ALifeThatMeetsItsFarewellEndsThere) {
  int farewells = 0;
  for (std::uint64_t seed = 1; seed <= 64 && farewells < 4; ++seed) {
    const auto origin =
        OriginDefinitions::PLAYABLE_ORIGIN_IDS[seed % OriginDefinitions::PLAYABLE_ORIGIN_IDS.size()];
    const std::string tag = json::get_string(OriginDefinitions::get_definition(origin), "name");
    test::ServicesLife life(tag.c_str(), seed);
    ASSERT_TRUE(life.started) << origin;
    life.begin();
    Rng chooser(seed ^ 0x9e3779b97f4a7c15ULL);
    bool farewell = false;
    for (int turn = 0; turn < 5000; ++turn) {
      const Json next = life.flow.advance_event_result();
      if (json::get_string(next, "status") != "event_ready") break;
      const Json& card = next["event"];
      const std::string id = json::get_string(card, "id");
      ASSERT_FALSE(farewell) << "seed " << seed << " " << origin << ": " << id << " after the farewell";
      farewell = id == EventScheduler::ENDING_EPILOGUE_EVENT_ID;
      const std::string kind = json::get_string(card, "_v19_kind");
      const bool silent = json::get_bool(card, "silent");
      if (silent && kind != "ending_epilogue" && kind != "tribulation_roll") life.flow.roll_silent_year();
      const std::size_t options = json::array_ref(card, "choices").size();
      const std::int64_t pick =
          silent || options == 0 ? 0 : static_cast<std::int64_t>(chooser.below(static_cast<std::uint32_t>(options)));
      if (life.flow.select_choice(pick).empty()) life.flow.select_choice(0);
      if (farewell) {
        EXPECT_FALSE(life.state.is_game_active()) << "seed " << seed << " " << origin << " lives on after the farewell";
        EXPECT_FALSE(life.state.get_last_ending().empty()) << "seed " << seed;
      }
    }
    if (farewell) ++farewells;
  }
  EXPECT_GT(farewells, 0) << "no seed met the farewell card";
}

}  // namespace
}  // namespace xianlu
