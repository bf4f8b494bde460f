/*
 * Checks the layer rows of the setup screen and the sand that a layer costs. The row builder is
 * called directly with stored counts, while the seal and purchase tests go through a SetupFixture
 * whose second argument is the starting sand. A purchase has to show in the stored profile, the
 * session's balance and the game state alike, and a refused one has to leave the stored sand as it
 * was.
 */
#include <gtest/gtest.h>

#include "state/game_state.h"
#include "ui_rules/setup/setup_fixture.h"

namespace xianlu::test {
namespace {

using Setup = CharacterSetupSession;

TEST(SetupYize, RowsCapAtSixLayersAndSayFull) {
  struct Case {
    std::int64_t stored;
    const char* value;
    const char* tier;
    bool full;
  };
  // Each layer is worth 5%, and a stored count above six is shown as six, so 8 reads "6 层" and 6 *
  // 5 = 30%.
  for (const Case c : {Case{0, "0 层 · +0%", "此门无前世憾事，余荫未积", false},
                       Case{4, "4 层 · +20%", "屡败屡起，此门已认得你", false},
                       Case{6, "6 层 · +30%", "六世憾意尽化底气，此门再无可挡", true},
                       Case{8, "6 层 · +30%", "六世憾意尽化底气，此门再无可挡", true}}) {
    const auto row = Setup::_build_yize_realm_row("foundation", c.stored, true);
    EXPECT_EQ(row.value_text, c.value);
    EXPECT_EQ(row.tier_text, c.tier);
    EXPECT_EQ(row.full, c.full);
    EXPECT_EQ(row.link_text, c.full ? "已满" : "加层 ");
    EXPECT_EQ(row.link_active, !c.full);
  }
  EXPECT_DOUBLE_EQ(Setup::_build_yize_realm_row("qi", 8, true).color.r, 0.94);
}

TEST(SetupYize, WhileSealedEveryRowReadsSealedAndNoLinkAddsALayer) {
  SetupFixture f(0, 100);
  f.setup._toggle_yize_seal();
  const auto panel = f.setup._build_yize_panel();
  EXPECT_EQ(panel.switch_text, "余荫：封存");
  ASSERT_EQ(panel.rows.size(), 5u);
  for (const auto& row : panel.rows) {
    EXPECT_NE(row.value_text.find(" 层 · 封存"), std::string::npos) << row.target;
    EXPECT_FALSE(row.link_active);
  }
  // Sealed rows refuse the layer itself, not just the link, and nothing is charged although 100
  // would cover it.
  EXPECT_FALSE(f.setup._cycle_yize_rental("qi"));
  EXPECT_EQ(f.stored_sand(), 100);
  f.setup._toggle_yize_seal();
  EXPECT_EQ(f.setup._build_yize_panel().switch_text, "余荫：启用");
}

TEST(SetupYize, ALayerCostsFifteenAtOnceAndFourteenOpensTheDialog) {
  SetupFixture f(0, 100);
  GameState& state = f.services.game_state();
  const std::int64_t before = state.get_yize_stacks("qi");
  ASSERT_TRUE(f.setup._cycle_yize_rental("qi"));
  EXPECT_EQ(f.stored_sand(), 85);
  EXPECT_EQ(f.setup.sand_balance(), 85);
  EXPECT_EQ(state.get_yize_stacks("qi"), before + 1);

  // One sand short of the price: the hint names the gap, 15 - 14 = 1.
  SetupFixture poor(0, 14);
  EXPECT_FALSE(poor.setup._cycle_yize_rental("qi"));
  EXPECT_EQ(poor.setup.insufficient_dialog().hint, "启用这些配置要 15 轮回沙，还差 1。");
  EXPECT_EQ(poor.stored_sand(), 14);
}

}  // namespace
}  // namespace xianlu::test
