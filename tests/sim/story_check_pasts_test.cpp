// The story check against pasts a card took for granted: the poor scholar
// feasted twice by squires of home over a debt of the family's poor years,
// once in the guild hall at the market and once at the county squire's.

#include <gtest/gtest.h>

#include <vector>

#include "core/log.h"
#include "services/services.h"
#include "sim/story_check.h"
#include "state/game_state.h"
#include "support/test_env.h"

namespace xianlu {
namespace {

constexpr const char* GUILD_HALL = "event:v19.fd.hanmen.reg.open";
constexpr const char* SQUIRE_FEAST = "event:v19.fd.hanmen.shame";
constexpr const char* PLUM_TREE = "event:v19.mortal.regular.youth_plum_tree";

TEST(StoryCheck, CountsASquireOfHomeFeastingTheLifeTwiceOverAnOldDebt) {
  test::TempDir data;
  LogCapture quiet;
  Services services{ServicesConfig{data.path(), test::repo_root()}};
  GameState& state = services.game_state();
  struct Case {
    const char* what;
    std::vector<const char*> ids;  // the cards shown, in order, from the shipped content
    std::int64_t expected;
  };
  const Case cases[] = {
      {"the guild hall's banquet, then the county squire's", {GUILD_HALL, SQUIRE_FEAST}, 1},
      {"the county squire's, then the guild hall's", {SQUIRE_FEAST, GUILD_HALL}, 1},
      {"the guild hall's banquet alone", {GUILD_HALL}, 0},
      {"the county squire's alone", {SQUIRE_FEAST}, 0},
      // A scene of another kind between them is not the same feast.
      {"the county squire's and the plum tree's parting", {PLUM_TREE, SQUIRE_FEAST}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    state.start_new_game();
    state.get_character_ref()["origin_id"] = "hanmen";
    state.get_character_ref()["talent_id"] = "";
    state.set_realm(2);
    state.set_age(60);
    StoryCheck check;
    check.begin_life(1, state);
    std::int64_t age = 70;
    for (const char* id : c.ids) {
      state.set_age(age);
      state.set_stat("lifespan", 2);
      check.shown(state);
      check.observe(Json{{"id", id}, {"title", "卡"}, {"text", "席上有人提起旧事。"}}, age, 0, Json::object(), state);
      age += 5;
    }
    EXPECT_EQ(check.count(StoryCheck::Kind::repeated_scene), c.expected);
  }
}

}  // namespace
}  // namespace xianlu
