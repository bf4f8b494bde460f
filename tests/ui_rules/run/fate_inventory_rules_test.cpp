// The fate inventory overlay: its size on a screen and the pills it lists.

#include <gtest/gtest.h>

#include "core/log.h"
#include "core/random.h"
#include "services/services.h"
#include "state/game_state.h"
#include "support/test_env.h"
#include "ui_rules/run/fate_inventory_rules.h"

namespace xianlu {
namespace {

using namespace FateInventoryRules;

TEST(FateInventoryRules, ThePanelFitsTheScreenWithinItsBounds) {
  struct Case {
    double screen, width;
  };
  // The width is the screen less 32, held between 320 and 640: 400 gives 368, 300 would give 268
  // and is raised to 320, and 672 meets the upper bound exactly.
  for (const Case& c : {Case{400, 368}, Case{300, 320}, Case{1000, 640}, Case{672, 640}})
    EXPECT_EQ(panel_width(c.screen), c.width) << c.screen;
  struct Height {
    double screen, scroll;
  };
  // The height is the screen less 260, held between 280 and 560: 700 gives 440, 500 would give 240
  // and is raised to 280. A screen height of 0 also gets the minimum.
  for (const Height& c : {Height{700, 440}, Height{500, 280}, Height{1000, 560}, Height{0, 280}})
    EXPECT_EQ(scroll_min_height(c.screen), c.scroll) << c.screen;
}

// Members are built in the order written: services needs the path of data, and state refers into
// services. Moving either up would use an object that is not built yet.
class FateInventoryLife : public ::testing::Test {
 protected:
  void SetUp() override {
    // Seeded before the new game, so that its random draws repeat from run to run.
    seed_global_rng(11);
    state.start_new_game(Json{{"name", "沈青"}, {"origin_id", "royal_orphan"}});
    // Clears whatever the new game handed out, so the tests count only the possessions they add.
    state.get_character_ref()["possessions"] = Json::array();
  }
  test::TempDir data;
  LogCapture quiet;
  Services services{ServicesConfig{data.path(), test::repo_root(), true}};
  GameState& state = services.game_state();
};

TEST_F(FateInventoryLife, NothingHeldShowsThePlaceholderAndNoPossessions) {
  state.get_character_ref()["tags"] = Json::array();
  const std::vector<Pill> tags = tag_pills(state);
  // An empty tag list still gives one pill, of kind "empty", whereas an empty possession list
  // gives none.
  ASSERT_EQ(tags.size(), 1u);
  EXPECT_EQ(tags[0].text, "初入道途");
  EXPECT_EQ(tags[0].kind, "empty");
  EXPECT_EQ(tags[0].tooltip, "无直接属性影响");
  EXPECT_TRUE(possession_pills(state).empty());
}

TEST_F(FateInventoryLife, EveryTagAndPossessionIsListedRarestFirstWithoutLimit) {
  Json tags = Json::array();
  for (const char* t : {"救人一命", "剑心", "道心坚", "山中客", "夜读", "旧伤", "听雨", "观星", "种药", "负剑"})
    tags.push_back(t);
  state.get_character_ref()["tags"] = tags;
  // The counter holds repeats after the first gain, so 2 is shown as ×3.
  state.get_character_ref()["dao_counters"]["tag.repeat:救人一命"] = 2;
  const std::vector<Pill> pills = tag_pills(state);
  EXPECT_EQ(pills.size(), 10u);
  // Found by name, since the text carries the stack suffix.
  const auto stack = std::find_if(pills.begin(), pills.end(), [](const Pill& p) { return p.name == "救人一命"; });
  ASSERT_NE(stack, pills.end());
  EXPECT_EQ(stack->text, "救人一命 ×3");
  // No pill of kind "summary" stands in for tags left out.
  for (const Pill& p : pills) EXPECT_NE(p.kind, "summary");

  // The blue one is added first, so finding the purple one in front shows sorting by rarity and
  // not by order of gain.
  ASSERT_TRUE(state.add_possession("青木剑", "relics", "blue"));
  ASSERT_TRUE(state.add_possession("流云诀", "skills", "purple"));
  // Iterates by reference to set the stage in the state itself; a copy would leave the tooltip
  // without its stage line.
  for (Json& p : state.get_character_ref()["possessions"])
    if (json::get_string(p, "name") == "流云诀") p["stage"] = "xiaocheng";
  const std::vector<Pill> held = possession_pills(state);
  ASSERT_EQ(held.size(), 2u);
  EXPECT_EQ(held[0].text, "流云诀");  // its name, not "流云诀·小成"
  EXPECT_EQ(held[0].rarity, "purple");
  // rfind from position 0 is a prefix test: the stage has to be the tooltip's first line.
  EXPECT_EQ(held[0].tooltip.rfind("段位：小成\n", 0), 0u) << held[0].tooltip;
  EXPECT_EQ(held[1].text, "青木剑");
  EXPECT_EQ(held[1].tooltip.find("段位"), std::string::npos);
}

}  // namespace
}  // namespace xianlu
