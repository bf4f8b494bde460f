// The title screen's rules: the gate by consent and auth state, the entry
// actions over real services on the desktop platform, the refund notice and
// the entry animation's skip flag.

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "core/log.h"
#include "state/game_state.h"
#include "store/profile_store.h"
#include "store/save_manager.h"
#include "services/services.h"
#include "platform/taptap_service.h"
#include "services/theme_manager.h"
#include "support/services_life.h"
#include "support/test_env.h"
#include "ui_rules/title/privacy_texts.h"
#include "ui_rules/title/refund_notice.h"
#include "ui_rules/title/title_gate.h"
#include "ui_rules/title/title_screen_model.h"

namespace xianlu {
namespace {

TEST(TitleGateTest, WithConsentEachAuthStateGivesItsGate) {
  struct Case {
    const char* state;
    const char* status;
    bool login_button, waiting, entries, offline;
  };
  // In each row exactly one of login_button, waiting and entries is true, so the gate shows a
  // login, a wait or the entries and never a mix. ERROR adds the offline start beside its login
  // button. The last row is a state the gate does not know: it has to fall back to the login
  // prompt, not to the entries.
  const Case cases[] = {
      {"UNINITIALIZED", "正在读取…", false, true, false, false},
      {"PRIVACY_REQUIRED", "请先阅读并同意隐私政策", true, false, false, false},
      {"INITIALIZING", "正在读取…", false, true, false, false},
      {"LOGIN_REQUIRED", "请先使用 TapTap 登录", true, false, false, false},
      {"LOGGING_IN", "正在登录…", false, true, false, false},
      {"COMPLIANCE_CHECKING", "正在读取…", false, true, false, false},
      {"READY", "", false, false, true, false},
      {"BLOCKED", "当前账号暂时无法进入游戏。", true, false, false, false},
      {"ERROR", "TapTap 初始化或登录失败，请重试。", true, false, false, true},
      {"SOMETHING_NEW", "请先使用 TapTap 登录", true, false, false, false},
  };
  for (const Case& c : cases) {
    // Only consent and state are set, so the other inputs keep their defaults. The ERROR row
    // therefore also pins that signed_in_before counts as true unless a caller clears it, since
    // clearing it takes the offline start away.
    TitleGateInputs in;
    in.consent = true;
    in.auth_state = c.state;
    const TitleGateView v = TitleGate::compute(in);
    EXPECT_EQ(v.status_text, c.status) << c.state;
    EXPECT_EQ(v.login_button, c.login_button) << c.state;
    EXPECT_EQ(v.login_button_disabled, c.waiting) << c.state;
    EXPECT_EQ(v.waiting, c.waiting) << c.state;
    // The login panel is the exact opposite of the entries: it stays up while waiting too, with
    // its button hidden and disabled.
    EXPECT_EQ(v.login_panel, !c.entries) << c.state;
    EXPECT_EQ(v.start_button, c.entries) << c.state;
    EXPECT_EQ(v.settings_overlay, c.entries) << c.state;
    EXPECT_EQ(v.offline_start, c.offline) << c.state;
    EXPECT_FALSE(v.consent_overlay) << c.state;
  }
  // A platform message wins over the state's own text.
  TitleGateInputs blocked{.consent = true, .auth_state = "BLOCKED", .payload_message = "今日可游玩时长已达上限。"};
  // The same BLOCKED state without a payload message gives the fixed text in the table above.
  EXPECT_EQ(TitleGate::compute(blocked).status_text, "今日可游玩时长已达上限。");
}

TEST(TitleGateTest, WithoutConsentOnlyTheOverlayOrTheOfflineStartShows) {
  for (const char* state : {"UNINITIALIZED", "PRIVACY_REQUIRED", "READY", "LOGGING_IN", "ERROR"}) {
    // has_save is set so that a stored life cannot bring the start button back while consent is
    // missing, not even in READY.
    const TitleGateView v = TitleGate::compute({.consent = false, .auth_state = state, .has_save = true});
    // ERROR is the one state here that swaps the consent overlay for the offline start; the status
    // text still asks for consent.
    const bool error = std::string(state) == "ERROR";
    EXPECT_EQ(v.consent_overlay, !error) << state;
    EXPECT_EQ(v.offline_start, error) << state;
    EXPECT_EQ(v.status_text, "请先阅读并同意隐私政策") << state;
    EXPECT_FALSE(v.login_panel || v.login_button || v.waiting || v.settings_overlay || v.start_button ||
                 v.button_row || v.dao_marks_entry || v.about_entry)
        << state;
  }
  // A platform that never signed anyone in offers no offline start.
  EXPECT_FALSE(TitleGate::compute({.consent = true, .auth_state = "ERROR", .signed_in_before = false}).offline_start);
}

TEST(TitleGateTest, EntriesFollowTheSaveTheArchiveAndTheTheme) {
  TitleGateInputs in{.consent = true, .auth_state = "READY"};
  TitleGateView v = TitleGate::compute(in);
  EXPECT_EQ(v.start_caption, "开启新生");
  EXPECT_FALSE(v.new_life_button);
  EXPECT_FALSE(v.past_lives_entry);
  EXPECT_FALSE(v.ink_actions);
  // From here the same input object is changed step by step, so each later check builds on the
  // flags set before it.
  in.has_save = in.has_archived_endings = true;
  v = TitleGate::compute(in);
  EXPECT_EQ(v.start_caption, "重拾道心");
  EXPECT_TRUE(v.new_life_button && v.past_lives_entry && v.button_row && v.dao_marks_entry && v.about_entry);
  in.ink_theme = true;
  v = TitleGate::compute(in);
  EXPECT_TRUE(v.ink_actions && v.ink_start && v.ink_past && v.ink_dao && v.ink_about);
  EXPECT_EQ(v.ink_start_caption, "重拾道心");
  // The ink theme offers its own new-life entry beside the continue one.
  EXPECT_TRUE(v.ink_new_life);
  // The ink entries replace the plain ones; showing both would offer the same action twice.
  EXPECT_FALSE(v.start_button || v.new_life_button || v.button_row);
  // The save still exists, but where it cannot be restored the caption must not promise to
  // continue, so it reads as if there were none.
  in.save_restore_supported = false;
  v = TitleGate::compute(in);
  EXPECT_EQ(v.ink_start_caption, "开启新生");
  EXPECT_FALSE(v.ink_new_life);
  in.save_restore_supported = true;
  // Theme, save and restore support all allow the ink new-life entry again, which leaves the auth
  // state as the only reason for it to go.
  in.auth_state = "LOGGING_IN";
  EXPECT_FALSE(TitleGate::compute(in).ink_new_life);
}

TEST(TitleGateTest, TheLoginBarSwingsBetweenTenAndSeventy) {
  double lo = 100, hi = 0;
  // One period is 2π / 2.6, about 2.42 seconds, so five seconds cover two whole swings. The 0.01
  // step may miss the exact turning points, which is why the bounds are compared with a tolerance.
  for (double t = 0; t < 5; t += 0.01) {
    lo = std::min(lo, TitleGate::login_bar_value(t));
    hi = std::max(hi, TitleGate::login_bar_value(t));
  }
  EXPECT_NEAR(lo, 10.0, 0.01);
  EXPECT_NEAR(hi, 70.0, 0.01);
  EXPECT_NEAR(TitleGate::login_bar_value(2 * 3.14159265 / 2.6), 10.0, 1e-6);  // one period
}

TEST(TitleGateTest, TheBackgroundWaitsAtMostOneHundredTwentyFramesThenLoadsInTheForeground) {
  using L = TitleBackgroundLoad;
  L slow;
  // The loop stops one call before the limit: with MAX_FRAMES at 120, frames 1 to 119 wait and the
  // 120th gives up on the background load.
  for (int i = 1; i < L::MAX_FRAMES; ++i) ASSERT_EQ(slow.frame(L::Status::loading), L::Step::wait) << i;
  EXPECT_EQ(slow.frame(L::Status::loading), L::Step::load_foreground);
  // Once the foreground load has been chosen, a late ready must not produce a second background.
  EXPECT_EQ(slow.frame(L::Status::ready), L::Step::wait) << "decided once";
  L quick;
  quick.frame(L::Status::loading);
  EXPECT_EQ(quick.frame(L::Status::ready), L::Step::show_loaded);
  // The frame that delivers the result is counted too: one loading and one ready make 2.
  EXPECT_EQ(quick.frames(), 2);
  L broken;
  // A failed load does not use up the remaining frames; it falls back on the first call.
  EXPECT_EQ(broken.frame(L::Status::failed), L::Step::load_foreground);
}

TEST(RefundNoticeTest, BodyTextNamesTheItemsAndTheSand) {
  // One item takes 未逢其触发之机; several are joined with 、 and take 皆未逢其机. The sand is a single total
  // for all of them.
  EXPECT_EQ(RefundNotice::_body_text(30, {"青玉葫芦"}), "上一生身怀青玉葫芦，未逢其触发之机。\n所费 30 轮回沙，已尽数归还。");
  EXPECT_EQ(RefundNotice::_body_text(45, {"青玉葫芦", "护心镜"}),
            "上一生身怀青玉葫芦、护心镜，皆未逢其机。\n所费 45 轮回沙，已尽数归还。");
}

// Fixture for a title screen over real services in a temporary directory. The model keeps state
// that outlives its instances, such as the return mark, so it is reset on both sides of a test and
// no order of tests can leak a mark. data is declared before services and so is destroyed after
// them, which keeps the directory there until they are gone.
class TitleModelTest : public ::testing::Test {
 protected:
  TitleModelTest() { TitleScreenModel::reset_for_tests(); }
  ~TitleModelTest() override { TitleScreenModel::reset_for_tests(); }
  void grant_consent() { services.taptap_service().set_privacy_consent_granted(true); }
  // Each call is one visit to the title. The signal is connected before build() so that a scene
  // requested during the build is recorded as well. The result is kept in built, so a test may
  // drop the returned model at once and still look at what the visit produced; the next visit
  // overwrites it.
  std::unique_ptr<TitleScreenModel> open() {
    auto model = std::make_unique<TitleScreenModel>(services);
    model->scene_requested.connect([this](const std::string& s) { scenes.push_back(s); });
    built = model->build();
    return model;
  }
  test::TempDir data;
  LogCapture log;
  Services services{ServicesConfig{data.path(), test::repo_root()}};
  std::vector<std::string> scenes;
  TitleScreenModel::Built built;
};

TEST_F(TitleModelTest, FirstStartAsksForConsentAndDeclineSaysWhy) {
  auto title = open();
  EXPECT_TRUE(title->consent_overlay_visible());
  EXPECT_FALSE(title->gate().start_button);
  EXPECT_FALSE(title->gate().login_panel);
  // Starting is refused by the model itself, not only by the hidden button: the call leaves a
  // message and requests no scene.
  title->_on_start();
  EXPECT_EQ(title->consent_message(), "请先同意隐私政策后再继续。");
  EXPECT_TRUE(scenes.empty());
  // Declining replaces the message but leaves the overlay open and stores no consent, so the
  // player can still accept.
  title->decline_privacy();
  EXPECT_TRUE(title->consent_overlay_visible());
  EXPECT_EQ(title->consent_message(), "未同意隐私政策，无法初始化 TapTap SDK 和进入游戏。");
  EXPECT_FALSE(services.taptap_service().has_privacy_consent());
}

TEST_F(TitleModelTest, AcceptOnTheDesktopHandsOverToTheEntries) {
  auto title = open();
  title->accept_privacy();
  EXPECT_FALSE(title->consent_overlay_visible());
  // On the desktop, consent alone makes the service ready within the same call, so no login step
  // lies between the overlay and the entries.
  EXPECT_TRUE(services.taptap_service().is_ready());
  EXPECT_TRUE(title->gate().start_button);
  EXPECT_EQ(title->gate().start_caption, "开启新生");
  EXPECT_FALSE(title->gate().login_panel);
  // Without a save, the start leads to character setup instead of the run screen.
  title->_on_start();
  EXPECT_EQ(scenes, std::vector<std::string>{"scenes/character_setup"});
}

TEST_F(TitleModelTest, ARefundWaitsForAVisitThatStartsWithConsentAndShowsOnce) {
  ProfileStore& profile = services.save_manager().profile_store();
  ASSERT_TRUE(profile.set_pending_possession_refund(Json{{"sand", 30}, {"items", {"青玉葫芦"}}}));
  // This visit ends with the statement, as nobody keeps the model. It must leave the stored notice
  // alone, or the visit with consent below would have nothing to show.
  EXPECT_FALSE(open()->gate().start_button);
  EXPECT_FALSE(built.refund);  // no consent at build
  grant_consent();
  open();
  ASSERT_TRUE(built.refund);
  EXPECT_EQ(built.refund->sand, 30);
  EXPECT_EQ(built.refund->body, "上一生身怀青玉葫芦，未逢其触发之机。\n所费 30 轮回沙，已尽数归还。");
  // The visit before has used up the notice, so the same 30 sand is not announced again.
  open();
  EXPECT_FALSE(built.refund);
  // A notice of no sand is cleared without a popup.
  ASSERT_TRUE(profile.set_pending_possession_refund(Json{{"sand", 0}, {"items", {"护心镜"}}}));
  // The missing popup alone could also mean that the notice is still waiting, so the store is
  // asked as well.
  open();
  EXPECT_FALSE(built.refund);
  EXPECT_TRUE(services.save_manager().get_possession_refund_notice().empty());
}

TEST_F(TitleModelTest, ReturnMarksSkipExactlyOneEntryAnimation) {
  // Marking twice checks that the mark is a flag and not a counter: the first visit uses it up and
  // the second plays the animation again.
  TitleScreenModel::mark_return_entry();
  TitleScreenModel::mark_return_entry();
  open();
  EXPECT_TRUE(built.skip_entry_animation);
  open();
  EXPECT_FALSE(built.skip_entry_animation);
  EXPECT_NEAR(TitleScreenModel::ENTRY_ANIMATION_SECONDS, 2.17, 1e-9);
}

TEST_F(TitleModelTest, EveryVisitDrawsABackgroundOfThePool) {
  open();
  // Copied, because the next open() overwrites built. Two visits in a row must not draw the same
  // background.
  const std::string first = built.background;
  open();
  EXPECT_FALSE(first.empty());
  EXPECT_NE(built.background, first);
}

TEST_F(TitleModelTest, ThemeSwitchRunsTheGateAndNamesTheRunScreen) {
  grant_consent();
  auto title = open();
  int gates = 0;
  // Connected after the build, so only gate runs caused by the theme switch are counted. At least
  // one is required; more would do no harm.
  title->gate_changed.connect([&] { ++gates; });
  EXPECT_TRUE(title->select_theme("jiaomo_xuanjing"));
  EXPECT_GE(gates, 1);
  EXPECT_TRUE(title->gate().ink_actions);
  // This fixture has no saved life, so the ink start begins a new one and needs no separate
  // new-life entry beside it.
  EXPECT_EQ(title->gate().ink_start_caption, "开启新生");
  EXPECT_FALSE(title->gate().ink_new_life);
  EXPECT_FALSE(title->gate().start_button);
}

TEST(TitleModelLifeTest, ContinueRestoresAndADamagedSaveIsKeptAsideBeforeItIsDeleted) {
  // This test does not use the fixture above, so it clears the model's shared state itself.
  TitleScreenModel::reset_for_tests();
  test::ServicesLife life("寒门", 7);
  ASSERT_TRUE(life.started);
  life.begin();
  Services& services = life.services;
  services.taptap_service().set_privacy_consent_granted(true);
  // The first title needs a real save on disk, since that is what turns its caption to 重拾道心 and
  // sends the start to the main scene.
  ASSERT_TRUE(services.save_manager().save_current_game());
  std::vector<std::string> scenes;
  {
    TitleScreenModel title(services);
    title.scene_requested.connect([&](const std::string& s) { scenes.push_back(s); });
    title.build();
    EXPECT_EQ(title.gate().start_caption, "重拾道心");
    EXPECT_TRUE(title.gate().new_life_button);
    title._on_start();
    EXPECT_EQ(scenes, std::vector<std::string>{"scenes/main"});
  }
  // A save of this version whose life does not restore.
  const std::filesystem::path save = services.save_manager()._run_save_path();
  const std::string damaged = "{\"version\":" + std::to_string(SaveManager::SAVE_VERSION) + ",\"run\":{\"phase\":\"main\"}}";
  // The stream is a temporary that closes at the end of this statement, so the damaged text is
  // completely on disk before the next title reads it.
  std::ofstream(save, std::ios::trunc) << damaged;
  LogCapture log;
  TitleScreenModel title(services);
  title.scene_requested.connect([&](const std::string& s) { scenes.push_back(s); });
  title.build();
  title._on_start();
  EXPECT_EQ(scenes.size(), 1u);  // stayed on the title
  // With the save deleted after the failed restore, the gate has to fall back to a fresh start at
  // once, without a new visit.
  EXPECT_EQ(title.gate().start_caption, "开启新生");
  EXPECT_FALSE(title.gate().new_life_button);
  EXPECT_TRUE(log.contains("StartScreen: 存档恢复失败，已删除损坏存档"));
  int backups = 0;
  for (const auto& entry : std::filesystem::directory_iterator(save.parent_path()))
    if (entry.path().filename().string().find(".unreadable-") != std::string::npos) {
      // The copy must hold the damaged text byte for byte, and there must be exactly one, so a
      // single failed start does not leave several.
      ++backups;
      std::ifstream in(entry.path());
      std::string text((std::istreambuf_iterator<char>(in)), {});
      EXPECT_EQ(text, damaged);
    }
  EXPECT_EQ(backups, 1);
}

TEST(PrivacyTextsTest, ThePolicyHasTenSectionsAndTheContactLine) {
  const std::string policy = PrivacyTexts::PRIVACY_POLICY_TEXT();
  // The leading newline makes the number count only at the start of a line, so a reference such as
  // 三、 inside a paragraph cannot stand in for a missing heading.
  for (const char* heading : {"一、", "二、", "三、", "四、", "五、", "六、", "七、", "八、", "九、", "十、"})
    EXPECT_NE(policy.find(std::string("\n") + heading), std::string::npos) << heading;
  EXPECT_NE(policy.find(PrivacyTexts::contact_line()), std::string::npos);
  // rfind with position 0 can match only at the very start, so this is a prefix test.
  EXPECT_EQ(PrivacyTexts::THIRD_PARTY_SDK_LIST().rfind("第三方 SDK 清单", 0), 0u);
}

}  // namespace
}  // namespace xianlu
