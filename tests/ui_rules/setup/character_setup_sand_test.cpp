/*
 * Checks how sand is earned by watching ads and how a shortage leads into a watch and back to the
 * purchase. The tests press the ad button on a session whose balance is mirrored from the saved
 * profile, then compare the stored sand, the day's watch count, the toasts and the feedback texts.
 * An ordinary watch pays 15, the third of the day 30, with nine watches a day and a store limit of
 * 3000. The last test turns the no-play mode off to reach the real ad path.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "economy/sand_economy.h"
#include "ui_rules/setup/setup_fixture.h"

namespace xianlu::test {
namespace {

// Adds a record of toasts to the setup fixture. The hook captures this, so an instance must stay
// where it was built; a copy would carry a hook that still writes to the first one's list.
struct SandFixture : SetupFixture {
  std::vector<std::string> toasts;
  explicit SandFixture(std::int64_t sand) : SetupFixture(200, sand) {
    setup.hooks.toast = [this](const std::string& t) { toasts.push_back(t); };
  }
  // Reads the day's count from the sand store, not from the session, so it shows what was really
  // booked.
  std::int64_t watches() { return json::get_int(saves.sand().get_ad_sand_daily_state(), "count"); }
};

TEST(SetupSand, TheThirdWatchOfADayShowsThirtyAndTheWatchesLeft) {
  SandFixture f(100);
  f.setup._on_fake_ad_pressed();
  f.setup._on_fake_ad_pressed();
  ASSERT_EQ(f.watches(), 2);
  // Two ordinary watches: 100 + 15 + 15 = 130. The 30 shown next is the offer for the coming
  // watch, with 9 - 2 = 7 left.
  EXPECT_EQ(f.stored_sand(), 130);
  EXPECT_EQ(f.setup.sand_balance(), 130);  // the screen re-read its balance
  const auto state = f.setup._refresh_fake_ad_state();
  EXPECT_EQ(state.reward, "30");
  EXPECT_EQ(state.tooltip, "观看广告，获得 30 轮回沙（今日余 7 次）");
  EXPECT_TRUE(state.enabled);
  EXPECT_EQ(f.toasts.back(), "广告通道检修中，本轮轮回沙已照常发放（今日 2/9）");
}

TEST(SetupSand, AFullStoreOrADayUsedUpDimsTheButtonAndAPressSendsNothing) {
  struct Case {
    std::int64_t sand;
    int watches_before;
    const char* toast;
  };
  for (const Case c : {Case{3000, 0, "轮回沙已达 3000 上限，先去开局花一些"}, Case{100, 9, "今日观天机已达上限，明日再来"}}) {
    SandFixture f(c.sand);
    for (int i = 0; i < c.watches_before; ++i) f.setup._on_fake_ad_pressed();
    // Taken after the preparing watches, since those raise the balance; comparing with c.sand
    // would fail in the nine-watch case.
    const std::int64_t sand = f.stored_sand();
    // Drops the toasts of the preparing watches, so the list compared below holds only the answer
    // to the refused press.
    f.toasts.clear();
    const auto state = f.setup._refresh_fake_ad_state();
    EXPECT_DOUBLE_EQ(state.opacity, 0.55);
    // The button is dimmed but stays enabled, because the press is what brings up the reason.
    EXPECT_TRUE(state.enabled);
    f.setup._on_fake_ad_pressed();
    EXPECT_EQ(f.toasts, std::vector<std::string>{c.toast});
    EXPECT_EQ(f.stored_sand(), sand);
    EXPECT_EQ(f.watches(), c.watches_before);
  }
}

TEST(SetupSand, AWatchTenBelowTheCapSaysItWasCut) {
  SandFixture f(2990);
  f.setup._on_fake_ad_pressed();
  // 2990 + 15 would be 3005; only 10 fit below the limit, and the toast names the credited amount,
  // not the full reward.
  EXPECT_EQ(f.toasts.back(), "轮回沙已达 3000 上限，本次入账 10 后封顶");
}

TEST(SetupSand, AFailedGrantSaysNothingWasCreditedAndEndsThePendingState) {
  SandFixture f(100);
  const std::filesystem::path blocker = f.saves._user_profile_path().string() + ".tmp";
  // A directory with something in it occupies the profile path plus .tmp, so no file can be
  // written under that name and a plain delete can't clear it. This makes the grant fail at
  // saving. It is removed right after the press so that later saves aren't blocked.
  std::filesystem::create_directories(blocker / "x");
  f.setup._on_fake_ad_pressed();
  std::filesystem::remove_all(blocker);
  EXPECT_EQ(f.feedback, std::vector<std::string>{"领取失败，请稍后再试"});
  EXPECT_FALSE(f.setup.rewarded_ad_request_pending());
  EXPECT_EQ(f.setup.sand_balance(), 100);
}

TEST(SetupSand, APaidChoiceShortOfSandIsTakenOnceAWatchCoversIt) {
  SandFixture f(30);
  int taken = 0;
  f.setup._on_paid_content_pressed([&] { ++taken; }, 40);
  ASSERT_TRUE(f.setup.insufficient_dialog().open);
  // 40 - 30 = 10 short. One watch gives 30 + 15 = 45, which covers the price, so the held-back
  // action runs without a second press, and exactly once.
  EXPECT_EQ(f.setup.insufficient_dialog().hint, "还差 10 轮回沙，观天机一次可得 15，今日余 9 次。");
  EXPECT_EQ(f.setup.insufficient_dialog().watch_label, "观天机");
  f.setup._on_insufficient_ad_pressed();
  EXPECT_FALSE(f.setup.insufficient_dialog().open);
  EXPECT_EQ(taken, 1);
}

TEST(SetupSand, TheEnterButtonsDialogClosesAfterTheWatchButTheLifeWaitsForAnotherPress) {
  SandFixture f(50);
  f.setup._apply_talent_to_candidate("danlinggen");
  f.setup._set_pending_single_run_use("talent", "danlinggen");               // 15
  f.setup._apply_possession_to_candidate("dragon_seeking_disc", 0);         // 15
  f.setup._set_pending_single_run_use("possession", "dragon_seeking_disc", 0);
  f.setup._apply_origin_to_candidate("sect_heaven_chosen");                 // 35
  f.setup._set_pending_single_run_use("origin", "sect_heaven_chosen");
  const std::int64_t total = f.setup.pending_total();
  ASSERT_GT(total, 50);
  // The prices noted above sum to 65. The bounds state what the test needs: more than 50, so the
  // first press fails, and at most 65, so one watch of 15 is enough.
  ASSERT_LE(total, 65);
  EXPECT_FALSE(f.setup._on_enter_cultivation());
  EXPECT_EQ(f.setup.insufficient_dialog().hint,
            "启用这些配置要 " + std::to_string(total) + " 轮回沙，还差 " + std::to_string(total - 50) + "。");
  f.setup._on_insufficient_ad_pressed();
  EXPECT_FALSE(f.setup.insufficient_dialog().open);
  // Unlike a paid choice, entering is not resumed by the watch; no scene change may happen until
  // the button is pressed again.
  EXPECT_TRUE(f.scenes.empty());
  EXPECT_TRUE(f.setup._on_enter_cultivation());
  EXPECT_EQ(f.stored_sand(), 65 - total);
}

TEST(SetupSand, EveryFailureCodeHasItsText) {
  const std::vector<std::pair<const char*, const char*>> rows = {
      {"privacy_consent_required", "请先阅读并同意隐私政策。"},
      {"missing_rewarded_space", "广告暂不可用，请稍后再试。"},
      {"rewarded_ad_skipped", "完整观看后才能获得轮回沙。"},
      {"reward_rejected", "广告验证未完成，请稍后再试。"},
      {"rewarded_ad_request_pending", "广告正在加载中。"},
      {"rewarded_ad_daily_cap_reached", "今日观天机已达上限，明日再来。"},
      {"sand_storage_capped", "轮回沙已达上限，先去开局花一些。"},
      {"something_new", "广告暂不可用，请稍后再试。"},
  };
  for (const auto& [code, text] : rows) EXPECT_EQ(CharacterSetupSession::_rewarded_ad_error_message(code), text) << code;
}

TEST(SetupSand, ARealAdClosedEarlyIsSilentAndOtherPlacementsAreIgnored) {
  SandFixture f(100);
  f.setup.ad_no_play = false;
  // The session and the sand store each hold their own no-play switch; both are turned off here so
  // that the press takes the real ad path.
  f.saves.sand().set_sand_ad_no_play_for_tests(false);
  // This code has a text of its own, so the silence comes from the foreign placement. The next
  // call has the right placement, and there it is the closed code that stays silent.
  f.setup._on_sand_ad_failed(Json{{"placement", "about_page"}, {"code", "rewarded_ad_skipped"}});
  f.setup._on_sand_ad_failed(Json{{"placement", "character_setup_sand"}, {"code", "rewarded_ad_closed"}});
  EXPECT_TRUE(f.feedback.empty());
  f.setup._on_fake_ad_pressed();  // no consent yet: the platform refuses at once
  EXPECT_EQ(f.feedback, std::vector<std::string>{"请先阅读并同意隐私政策。"});
  EXPECT_FALSE(f.setup.rewarded_ad_request_pending());
}

}  // namespace
}  // namespace xianlu::test
