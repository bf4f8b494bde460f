/*
 * Checks how setup slots get filled by dice, by random marks and by hand, and what each way does
 * to the pending price. Apart from the selector lists, which come from static calls, a test builds
 * a SetupFixture from a progress figure and a sand balance, drives the session through its
 * handlers and reads back pending_total, the slot marks and the recorded feedback. Tests that wait
 * for a particular draw seed the global generator after building the fixture, so that the draws
 * repeat from run to run.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "core/random.h"
#include "data/possession_definitions.h"
#include "ui_rules/setup/setup_fixture.h"

namespace xianlu::test {
namespace {

using Setup = CharacterSetupSession;

bool heaven_chosen_landed(Setup& s) { return s._pending_content_id("origin") == "sect_heaven_chosen"; }

TEST(SetupDice, TheThirtyFiveSandOriginLandsOnlyWhileItCostsLessThanTheBalance) {
  struct Case {
    std::int64_t sand;
    bool may_land;
  };
  // The dice need a plan strictly below the balance: 35 < 36 may land, 35 < 35 may not. The second
  // case has to run through its 400 rolls, because one landing would end the loop and fail it.
  for (const Case c : {Case{36, true}, Case{35, false}}) {
    SetupFixture f(200, c.sand);
    seed_global_rng(7);
    bool landed = false;
    double now = 0;
    // The clock moves a full second per press, past the spin; a press inside the spin returns
    // false and would stop the test at the ASSERT.
    for (int i = 0; i < 400 && !landed; ++i, now += 1) {
      ASSERT_TRUE(f.setup._on_reroll(now));
      landed = heaven_chosen_landed(f.setup);
      EXPECT_LT(f.setup.pending_total(), c.sand);
    }
    EXPECT_EQ(landed, c.may_land) << c.sand;
  }
}

TEST(SetupDice, ARollAtOneHundredPlansAtMostNinetyNineAndThrowsAwayEarlierChoices) {
  SetupFixture f(200, 100);
  seed_global_rng(11);
  double now = 0;
  for (int i = 0; i < 100; ++i, now += 0.5) {
    // Marking the slots random before each press gives the roll something to overwrite, so the two
    // mark checks below can't pass on a fresh session alone.
    f.setup._randomize_all_slots();
    ASSERT_TRUE(f.setup._on_reroll(now));
    EXPECT_LE(f.setup.pending_total(), 99);
    EXPECT_FALSE(f.setup._is_random_slot("origin"));
    EXPECT_FALSE(f.setup._is_random_slot("possession", 0));
    const auto& ids = f.setup.selected_possession_ids();
    // Two empty slots both read "none" and are no clash, so the ids are compared only when slot 0
    // holds something.
    if (ids.size() == 2 && ids[0] != "none") {
      EXPECT_NE(ids[0], ids[1]);
    }
  }
}

TEST(SetupDice, TwoPressesWithinTheSpinRollOnce) {
  SetupFixture f(200, 100);
  ASSERT_TRUE(f.setup._on_reroll(10.0));
  const Json after_first = f.setup.candidate();
  // 0.3 after the accepted press is too early, 0.45 is late enough. The refused press doesn't
  // restart the wait: counted from 10.3, the last press would come after only 0.15.
  EXPECT_FALSE(f.setup._on_reroll(10.3));
  EXPECT_EQ(f.setup.candidate(), after_first);
  EXPECT_TRUE(f.setup._on_reroll(10.45));
}

TEST(SetupDice, ABalanceOfNothingLandsFreeItemsOnly) {
  // With zero sand no total can be below the balance, so this pins the case where the strict rule
  // has nothing to compare: the roll still succeeds, but records no paid use.
  SetupFixture f(200, 0);
  for (int i = 0; i < 30; ++i) {
    ASSERT_TRUE(f.setup._on_reroll(i));
    EXPECT_TRUE(f.setup.pending_single_run_uses().empty());
    EXPECT_EQ(f.setup._refresh_enter_button().text, "踏入仙途");
  }
}

TEST(SetupRandomSlots, AllRandomAfterAPaidTalentRemovesItsPriceAndTheValuesReadRandom) {
  SetupFixture f(200, 100);
  f.setup._on_talent_selected("单灵根", true);
  // Without a price on record here, the zero expected after randomizing would prove nothing.
  ASSERT_GT(f.setup.pending_total(), 0);
  f.setup._randomize_all_slots();
  EXPECT_EQ(f.setup.pending_total(), 0);
  const Setup::Values v = f.setup._refresh_values();
  EXPECT_EQ(v.origin, "随机轮回");
  EXPECT_EQ(v.talent, "随机灵根");
}

TEST(SetupRandomSlots, ARandomOriginResolvedAtTheStartIgnoresUnlocksAndCostsNothing) {
  SetupFixture f(0, 5);  // nothing but the free origins unlocked
  seed_global_rng(3);
  bool locked_origin_seen = false;
  // Draws until an origin turns up that this profile has not unlocked. The seed and the limit of
  // 200 keep the wait bounded, and the price must stay zero on the way there.
  for (int i = 0; i < 200 && !locked_origin_seen; ++i) {
    f.setup._on_random_selected("origin");
    f.setup._resolve_random_selections();
    const std::string origin = f.setup.get_candidate_origin_id();
    locked_origin_seen = !f.setup._is_meta_content_unlocked("origin", origin);
    EXPECT_TRUE(f.setup._is_random_slot("origin"));  // the mark outlives the draw
    EXPECT_EQ(f.setup.pending_total(), 0);
  }
  EXPECT_TRUE(locked_origin_seen);
}

TEST(SetupSelectors, AChoiceRecordsOrClearsItsSlotsPriceAndSwitchesItsRandomMarkOff) {
  SetupFixture f(200, 100);
  std::vector<std::string> done;
  f.setup.hooks.selection_done = [&](const std::string& c) { done.push_back(c); };
  f.setup._on_random_selected("origin");
  // The flag says whether the choice is a paid one: true records the origin's price, false clears
  // whatever the slot had pending.
  f.setup._on_origin_selected("宗门天骄", true);
  EXPECT_EQ(f.setup._pending_content_id("origin"), "sect_heaven_chosen");
  EXPECT_FALSE(f.setup._is_random_slot("origin"));
  f.setup._on_origin_selected("寒门", false);
  EXPECT_EQ(f.setup.pending_total(), 0);
  // Three handler calls ran with the hook in place, yet it reports two finished selections.
  EXPECT_EQ(done, (std::vector<std::string>{"origin", "origin"}));
}

TEST(SetupSelectors, ARefusedChoiceNamesWhyAndChangesNothing) {
  SetupFixture f(200, 100);
  f.setup._on_origin_selected("不存在的出身", false);
  // The possession handler receives no slot, so the target slot must be set before the call. Slot
  // 1 takes the gourd first, which makes the same id a duplicate for slot 0.
  f.setup._selected_possession_slot = 1;
  f.setup._on_possession_selected("fortune_longevity_gourd", false);
  f.setup._selected_possession_slot = 0;
  f.setup._on_possession_selected("fortune_longevity_gourd", false);
  ASSERT_EQ(f.feedback.size(), 2u);
  EXPECT_EQ(f.feedback[1], "同一所持不能重复携带");
  EXPECT_NE(f.setup.selected_possession_ids()[0], "fortune_longevity_gourd");
}

// Paying by hand compares inclusively, unlike the dice: 15 sand buys an item priced 15, while 14
// leaves the action unrun and reports the shortage.
TEST(SetupSelectors, APaidItemPricedAtTheBalanceIsTakenAtOnceOneSandShortOpensTheDialog) {
  for (const std::int64_t sand : {15, 14}) {
    SetupFixture f(200, sand);
    bool taken = false;
    f.setup._on_paid_content_pressed([&] { taken = true; }, 15);
    EXPECT_EQ(taken, sand == 15);
    EXPECT_EQ(f.insufficient.empty(), sand == 15);
  }
}

TEST(SetupSelectors, CellsFollowRarityAndThresholdAndTheHeavenChosenCarryNoInvitation) {
  EXPECT_EQ(Setup::selector_entries("origin"),
            (std::vector<std::string>{"流放之民", "寒门", "乡野出身", "世家旁支", "道门弟子", "药庐童子", "守陵人",
                                      "王族遗孤", "宗门天骄"}));
  std::vector<std::string> names;
  // Ids are turned into display names, so a renamed relic breaks this list as well as a reordered
  // one.
  for (const std::string& id : Setup::selector_entries("possession"))
    names.push_back(PossessionDefinitions::get_relic_name(id));
  EXPECT_EQ(names, (std::vector<std::string>{"无根灵草", "辟邪桃木剑", "福寿葫芦", "极品煮鸡蛋", "问仙帖", "丹火余烬",
                                             "凝气珀", "寻龙盘", "替劫草人", "补脉银针", "冥河渡命符", "清心铃",
                                             "双鱼玉佩", "破境护符", "无名心经"}));
  const auto heaven = Setup::selector_entries("possession", "sect_heaven_chosen");
  EXPECT_EQ(std::count(heaven.begin(), heaven.end(), "dao_invitation_card"), 0);
  // The count shows the invitation is gone, the size that nothing else went with it: 15 entries
  // become 14.
  EXPECT_EQ(heaven.size(), names.size() - 1);
}

}  // namespace
}  // namespace xianlu::test
