// End to end: what a card records in the profile (beat-skin memory, first
// whispers, the fellow's and Xu's counters) is on disk as soon as the call
// that showed or settled the card returns, so a life cut off between two
// cards loses nothing it had already counted.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "core/content.h"
#include "core/random.h"
#include "data/origin_definitions.h"
#include "store/save_manager.h"
#include "support/services_life.h"

namespace xianlu {
namespace {

Json profile_on_disk(test::ServicesLife& life) {
  std::ifstream in(life.services.save_manager()._user_profile_path(), std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  JsonRead read = parse_json_text(ss.str());
  return read.ok() ? read.value : Json::object();
}

// After a call of the flow: the file holds every counter and whisper the
// profile in memory holds. Answers how many counters the life has recorded.
std::size_t expect_on_disk(test::ServicesLife& life, const std::string& after) {
  const auto memory = life.services.save_manager().profile_store().get_user_profile_view();
  const Json disk = profile_on_disk(life);
  EXPECT_EQ(json::object_ref(disk, "meta_counters"), json::object_ref(*memory, "meta_counters")) << after;
  EXPECT_EQ(json::array_ref(disk, "first_whispers_shown"), json::array_ref(*memory, "first_whispers_shown"))
      << after;
  return json::object_ref(*memory, "meta_counters").size();
}

TEST(ProfileWritesE2E, ACountedCardIsOnDiskWhenTheCallReturns) {
  const std::string tag = json::get_string(OriginDefinitions::get_definition("clan_branch"), "name");
  std::size_t counters_at_start = 0, counters_at_end = 0;
  for (std::uint64_t seed = 1; seed <= 6 && counters_at_end <= counters_at_start + 2; ++seed) {
    test::ServicesLife life(tag.c_str(), seed);
    ASSERT_TRUE(life.started);
    life.begin();
    counters_at_start = expect_on_disk(life, "the start");
    Rng chooser(seed);
    for (int turn = 0; turn < 200 && life.state.is_game_active(); ++turn) {
      const Json next = life.flow.advance_event_result();
      const std::string id = json::get_string(next["event"], "id");
      counters_at_end = expect_on_disk(life, "showing " + id);
      if (json::get_string(next, "status") != "event_ready") break;
      const Json& card = next["event"];
      const std::string kind = json::get_string(card, "_v19_kind");
      const bool silent = json::get_bool(card, "silent");
      if (silent && kind != "ending_epilogue" && kind != "tribulation_roll") {
        life.flow.roll_silent_year();
        expect_on_disk(life, "the silent year of " + id);
      }
      const std::size_t options = json::array_ref(card, "choices").size();
      const std::int64_t pick =
          silent || options == 0 ? 0 : static_cast<std::int64_t>(chooser.below(static_cast<std::uint32_t>(options)));
      life.flow.select_choice(pick);
      counters_at_end = expect_on_disk(life, "settling " + id);
      if (::testing::Test::HasFailure()) return;
    }
  }
  EXPECT_GT(counters_at_end, counters_at_start + 2) << "no seeded life recorded counters to check";
}

}  // namespace
}  // namespace xianlu
