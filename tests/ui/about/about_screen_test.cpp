/*
 * Drives the about page, its changelog overlay and the developer console by calling their
 * handlers, then checks what is shown, what the profile holds and which sounds are asked for. Both
 * fixtures build a test context that supplies the services, clock and save files, and a QML engine
 * on top of it. The about tests load the real page into a 720 by 1280 window, so any profile value
 * a page must start with is set before open(). Timed captions move only when a test advances the
 * context's clock. Deleted items and deferred calls need an explicit flush of posted events before
 * their effect can be checked.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <vector>

#include <QColor>

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QQmlEngine>
#include <QQuickItem>

#include "about/about_screen.h"
#include "about/changelog_popup.h"
#include "console/developer_console.h"
#include "core/files.h"
#include "core/log.h"
#include "kit/kit_support.h"
#include "support/visual_child.h"
#include "state/game_state.h"
#include "store/ending_archive_store.h"
#include "store/save_manager.h"
#include "support/profile_progress.h"
#include "support/ui_test_env.h"
#include "ui_rules/about/about_rules.h"

namespace xianlu {
namespace {

// Member order matters: saves is bound through app, so app must come first. Destruction runs in
// reverse, so the window goes before the engine that made its items, and the engine before the
// context.
struct About : ::testing::Test {
  test::UiTestContext app;
  QQmlEngine engine;
  std::unique_ptr<test::LayoutWindow> window;
  SaveManager& saves = app.services.save_manager();

  // Calling this again stands for leaving the page and coming back: the screen is new but the
  // profile is the same. The reset destroys the old window first; assignment alone would build the
  // second page while the first still exists.
  void open() {
    window.reset();
    window = std::make_unique<test::LayoutWindow>(engine, "scenes/about_screen.qml", 720, 1280);
    ASSERT_NE(window->root(), nullptr) << window->errors().toStdString();
  }
  // Needs a successful open(), since the found pointer is dereferenced unchecked. The reference
  // dies with the next open(), so tests fetch it anew instead of keeping it.
  AboutScreen& screen() { return *window->root()->findChild<AboutScreen*>(); }
  QString caption(const char* name) { return window->find<QQuickItem>(name)->property("text").toString(); }
  bool shown(const char* name) { return window->find<QQuickItem>(name)->isVisible(); }
  // Asks the profile store on every call, so it checks what was really stored and not what the
  // page displays.
  std::int64_t sand() {
    return json::get_int(saves.profile_store().get_meta_progression_profile(), "reincarnation_sand");
  }
  // Null while no overlay exists, so tests use the pointer itself to tell whether the log is
  // built. It is looked up each time because closing and reopening replaces the object.
  QQuickItem* overlay() { return window->root()->findChild<QQuickItem*>("ChangelogOverlay"); }
};

TEST_F(About, TheLayoutHoldsEveryNamedNode) {
  open();
  for (const char* name : {"ReturnButton", "QQGroupButton", "ClaimSandButton", "ClaimLabel", "ClaimIcon",
                           "ClaimValue", "AboutScroll", "DiagnosticsCopyButton", "ChangelogButton",
                           "RedeemCodeButton", "Content", "VersionLabel"})
    EXPECT_NE(window->find<QObject>(name), nullptr) << name;
  EXPECT_TRUE(caption("VersionLabel").startsWith("版本 v"));
  // The version line test below relies on this number: its 12 taps must be more than one full
  // series.
  EXPECT_EQ(AboutScreen::redeem_tap_count(), 5);
}

TEST_F(About, TheClaimAtTheCapStaysOpenAndAt2950FillsToTheCap) {
  ASSERT_TRUE(test::set_profile_progress(saves, 0, 3000));
  open();
  EXPECT_EQ(caption("ClaimLabel"), "领取");
  // Lets pending layout work finish, so the position recorded next is the settled one and a later
  // difference can only come from the feedback.
  test::process_events();
  auto* next = window->find<QQuickItem>("QQGroupButton");
  const QPointF next_at = next->mapToScene(QPointF(0, 0));
  screen()._on_claim_sand_pressed();
  test::process_events();
  EXPECT_EQ(caption("ClaimFeedback"), "轮回沙已达 3000 上限，沙有去处后再来领取");
  // Nothing was stored at the cap, so the claim is not used up and the button has to stay usable
  // for the second press below.
  EXPECT_TRUE(window->find<QQuickItem>("ClaimSandButton")->isEnabled());
  EXPECT_EQ(next->mapToScene(QPointF(0, 0)), next_at) << "the result takes the claim's row: nothing below moves";

  // The profile changes beneath the open page, so the press must work from the current balance.
  // 3000 - 2950 leaves room for 50, and that is the amount reported and stored.
  ASSERT_TRUE(test::set_profile_progress(saves, 0, 2950));
  screen()._on_claim_sand_pressed();
  EXPECT_EQ(caption("ClaimFeedback"), "已存入轮回沙 50，当前余额 3000");
  EXPECT_EQ(sand(), 3000);
  EXPECT_FALSE(window->find<QQuickItem>("ClaimSandButton")->isEnabled());
  EXPECT_EQ(caption("ClaimLabel"), "轮回沙已领取");
  EXPECT_FALSE(shown("ClaimIcon"));
  EXPECT_FALSE(shown("ClaimValue"));

  open();  // the claim is the profile's, not the screen's
  EXPECT_EQ(caption("ClaimLabel"), "轮回沙已领取");
  EXPECT_FALSE(window->find<QQuickItem>("ClaimSandButton")->isEnabled());
  EXPECT_FALSE(shown("ClaimFeedback"));
}

// The context's clock is advanced by hand, so the expiry of a caption is tested to fractions of a
// second without real waiting.
TEST_F(About, CopyCaptionsLastTheirTimeAfterTheLastPress) {
  open();
  const QString base = caption("QQGroupButton");
  screen()._on_qq_group_pressed();
  EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), AboutRules::qq_group_number());
  // Keeps the clipboard comparison meaningful: two empty strings would also be equal.
  EXPECT_FALSE(AboutRules::qq_group_number().empty());
  app.context.clock()->advance(0.5);
  screen()._on_qq_group_pressed();
  // This is 1.85 s after the first press but 1.35 s after the second. A timer left running from
  // the first press would have ended at 1.4 s and restored the caption already.
  app.context.clock()->advance(1.35);
  EXPECT_EQ(caption("QQGroupButton"), "已复制群号") << "the second press starts the 1.4 s again";
  // Now 1.45 s have passed since the second press, just beyond the 1.4 s, so the original caption
  // returns.
  app.context.clock()->advance(0.1);
  EXPECT_EQ(caption("QQGroupButton"), base);

  screen()._on_diagnostics_copy_pressed();
  EXPECT_EQ(caption("DiagnosticsCopyButton"), "已复制诊断信息");
  EXPECT_TRUE(QGuiApplication::clipboard()->text().contains("问题诊断"));
  app.context.clock()->advance(1.41);
  EXPECT_EQ(caption("DiagnosticsCopyButton"), "复制诊断信息");
}

TEST_F(About, ThePromoCodeRedeemsOnceWithSpacesAndThePopupStaysOpen) {
  open();
  screen()._on_redeem_code_pressed();
  EXPECT_EQ(screen().redeem_popup(), "sand");
  EXPECT_TRUE(shown("RedeemHint"));
  EXPECT_EQ(window->find<QQuickItem>("RedeemCodeField")->property("maximumLength").toInt(), 24);
  screen()._on_redeem_code_pressed();  // a second popup does not open over the first
  EXPECT_EQ(screen().redeem_popup(), "sand");
  // Taken just before the redemption, so the later comparison shows a gain without tying the test
  // to the size of the reward.
  const std::int64_t before = sand();
  // Spaces before, inside and after the code are ignored. The next submission, without them, is
  // reported as already used, which shows that both spellings count as one code.
  screen()._on_redeem_submitted(" 松间 听雪  ");
  EXPECT_TRUE(caption("RedeemResult").startsWith("兑换成功：获得轮回沙 +")) << caption("RedeemResult").toStdString();
  EXPECT_GT(sand(), before);
  screen()._on_redeem_submitted("松间听雪");
  EXPECT_EQ(caption("RedeemResult"), "该兑换码已在本档使用过");
  // An unknown code gets its own message, different from that of a used one, and leaves the popup
  // open for another try.
  screen()._on_redeem_submitted("不存在的码");
  EXPECT_EQ(caption("RedeemResult"), "兑换码无效，请核对后重试");
  EXPECT_EQ(screen().redeem_popup(), "sand");
  screen()._on_redeem_close_pressed();
  EXPECT_EQ(screen().redeem_popup(), "");
}

TEST_F(About, WithTheGrantSwitchOffTapsOnTheVersionLineDoNothing) {
  open();
  // Twelve taps pass the count of five twice, so neither the first nor a repeated series may open
  // a popup. The test sets no switch itself and relies on the grant being off by default.
  for (int i = 0; i < 12; ++i) screen()._on_version_tapped();
  EXPECT_EQ(screen().redeem_popup(), "");
  EXPECT_FALSE(shown("RedeemOverlay"));
}

TEST_F(About, OneOpeningOfTheChangelogClearsBothDotsClaimedOrNot) {
  // A precondition: without a dot at the start, the checks that it disappears would prove nothing.
  ASSERT_TRUE(AboutRules::about_entry_has_red_dot(saves)) << "a new profile has news";
  open();
  EXPECT_TRUE(screen().changelog_dot());
  EXPECT_NE(test::visual_child(window->find<QQuickItem>("ChangelogButton"), "RedDot"), nullptr);
  screen()._on_changelog_pressed();
  ASSERT_NE(overlay(), nullptr);
  EXPECT_TRUE(screen().changelog_open());
  EXPECT_DOUBLE_EQ(window->find<QQuickItem>("ChangelogLayer")->z(), 90.0) << "above the redeem popups";
  EXPECT_FALSE(screen().changelog_dot());
  // An object given to deleteLater() stays in the item tree until its DeferredDelete event is
  // delivered. This delivers those events at once, so the lookup below sees the tree without the
  // dot.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(test::visual_child(window->find<QQuickItem>("ChangelogButton"), "RedDot"), nullptr) << "read: the dot goes";
  // The rule is asked with the saves and not the screen, so reading the log has to reach the
  // profile. The reopened page below depends on the same thing.
  EXPECT_FALSE(AboutRules::about_entry_has_red_dot(saves));
  EXPECT_TRUE(ChangelogPopupItem::claim_offered()) << "reading does not claim";
  open();
  EXPECT_FALSE(screen().changelog_dot());
  EXPECT_FALSE(screen().changelog_open()) << "a new page opens with the log closed";
}

TEST_F(About, TheUpdateSandAt2950StoresFiftyAndDisablesTheButton) {
  ASSERT_TRUE(test::set_profile_progress(saves, 0, 2950));
  open();
  screen()._on_changelog_pressed();
  ASSERT_NE(overlay(), nullptr);
  auto* claim = overlay()->findChild<QQuickItem*>("ChangelogClaimButton");
  ASSERT_NE(claim, nullptr);
  EXPECT_TRUE(claim->isVisible());
  // Emits the button's signal directly, without going through mouse delivery or hit testing. What
  // is tested is the handler behind the button, not whether a pointer can reach it.
  QMetaObject::invokeMethod(claim, "clicked");
  EXPECT_EQ(sand(), 3000);
  // Within the overlay where the claim was made the button stays visible but disabled, next to its
  // feedback. Only an overlay opened afterwards hides it, as the end of this test checks.
  EXPECT_FALSE(claim->isEnabled());
  EXPECT_EQ(overlay()->findChild<QQuickItem*>("ChangelogClaimLabel")->property("text").toString(), "已领取");
  EXPECT_EQ(overlay()->findChild<QQuickItem*>("ChangelogClaimFeedback")->property("text").toString(),
            "已存入轮回沙 50，当前余额 3000");
  QMetaObject::invokeMethod(overlay()->findChild<QQuickItem*>("ChangelogCloseButton"), "clicked");
  // The closed overlay is still found as a child until its deferred deletion is delivered, so the
  // null check has to come after this.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(overlay(), nullptr);
  EXPECT_FALSE(screen().changelog_open());
  screen()._on_changelog_pressed();
  EXPECT_FALSE(overlay()->findChild<QQuickItem*>("ChangelogClaimButton")->isVisible()) << "claimed for this version";
}

// Passes its own two entries to the overlay, one with a notice and one without, so the result does
// not depend on the real changelog's text.
TEST_F(About, ARowWithANoticeShowsItInYellowAboveItsVersion) {
  test::InlineLayout l(engine,
                       "Item { width: 720; height: 1280\n"
                       "  ChangelogOverlay { entries: [\n"
                       "    { version: 'V9.9a', title: '停服公告', date: '2026-12-30', notice: '年末停服维护两小时，进度不受影响。',\n"
                       "      sections: [{ header: '修复', items: ['修正一处排版。'] }] },\n"
                       "    { version: 'V9.8z', title: '旧版', date: '2026-12-01', notice: '', sections: [] }] } }");
  ASSERT_NE(l.root(), nullptr) << l.errors().toStdString();
  // Rows get their final positions only once layout has run, and the comparisons below are by
  // scene position.
  test::process_events();
  // Repeater rows are items of the list, not its QObject children: walk the item tree.
  std::vector<QQuickItem*> notices, versions;
  // Visits the item and then its visual children, depth first. It is a std::function because a
  // plain lambda cannot call itself by name.
  std::function<void(QQuickItem*)> walk = [&](QQuickItem* item) {
    if (item->objectName() == "ChangelogNotice") notices.push_back(item);
    if (item->objectName() == "ChangelogVersion") versions.push_back(item);
    for (QQuickItem* child : item->childItems()) walk(child);
  };
  walk(l.root());
  // Both rows create a notice item, even the one whose notice is empty; that one is only hidden.
  // Hence two are expected here, and visibility is what tells them apart below.
  ASSERT_EQ(notices.size(), 2u);
  ASSERT_EQ(versions.size(), 2u);
  // Repeater rows come in table order.
  std::sort(notices.begin(), notices.end(), [](QQuickItem* a, QQuickItem* b) {
    return a->mapToScene({0, 0}).y() < b->mapToScene({0, 0}).y();
  });
  // Chosen by visibility and not by row, so the two checks below together prove that exactly one
  // of the notices is showing.
  QQuickItem* shown = notices[0]->isVisible() ? notices[0] : notices[1];
  QQuickItem* hidden = shown == notices[0] ? notices[1] : notices[0];
  EXPECT_TRUE(shown->isVisible());
  EXPECT_FALSE(hidden->isVisible()) << "a row without a notice shows none";
  // Wrapping puts line breaks into the text itself, so they are removed before comparing with the
  // source sentence.
  EXPECT_EQ(shown->property("text").toString().remove('\n'), "年末停服维护两小时，进度不受影响。");
  EXPECT_EQ(shown->property("color").value<QColor>(), QColor("#F2D25C"));
  QQuickItem* first_version = versions[0]->property("text").toString() == "V9.9a" ? versions[0] : versions[1];
  // Scene y grows downwards, so the smaller value is the higher item.
  EXPECT_LT(shown->mapToScene({0, 0}).y(), first_version->mapToScene({0, 0}).y());
}

// Wrapping is counted through wrap_count. From 574 to 575 is exactly one pixel and must not wrap
// again; 576.5 is 2.5 away from the last wrapped width and must. This keeps tiny layout shifts
// from causing repeated wrapping.
TEST_F(About, AnItemWrapsAgainOnlyWhenItsWidthMovesByMoreThanAPixel) {
  test::InlineLayout l(engine, "ChangelogText { objectName: 't'; width: 574; source_text: '修复重开后偶尔丢失上一局道痕进度的问题。' }");
  ASSERT_NE(l.root(), nullptr) << l.errors().toStdString();
  QQuickItem* t = l.root();
  const int first = t->property("wrap_count").toInt();
  t->setWidth(575);
  EXPECT_EQ(t->property("wrap_count").toInt(), first);
  t->setWidth(576.5);
  EXPECT_EQ(t->property("wrap_count").toInt(), first + 1);
  // The width used for wrapping is 12 less than the item's own: 576.5 - 12 = 564.5.
  EXPECT_DOUBLE_EQ(t->property("wrapped_for").toDouble(), 564.5);
  t->setWidth(300);
  EXPECT_EQ(t->property("wrap_count").toInt(), first + 2);
  EXPECT_TRUE(t->property("text").toString().contains("\n")) << "narrow: broken into lines";
}

// The console here is a separate object from the singleton the engine creates for QML, so most
// tests can drive it without loading a layer.
struct Console : ::testing::Test {
  test::UiTestContext app;
  QQmlEngine engine;
  DeveloperConsole console;
};

TEST_F(Console, TogglingTwiceHidesItAgainAndKeepsTheStatus) {
  console._toggle_panel();
  EXPECT_TRUE(console.panel_visible());
  EXPECT_EQ(console.status_text(), "可清除道痕归零，或一键解锁全部道痕与对应功能。");
  // Clearing replaces the opening status, so the check after hiding can tell a kept status from
  // one that was reset.
  console._on_clear_pressed();
  console._toggle_panel();
  EXPECT_FALSE(console.panel_visible());
  EXPECT_EQ(console.status_text(), "已清除道痕，当前道痕点数为 0。");
  // Reopens the panel, so that the dismiss press has something to close.
  console._toggle_panel();
  console._on_dismiss_pressed();
  EXPECT_FALSE(console.panel_visible());
}

TEST_F(Console, OnlyOpeningAndADoneChangeSound) {
  QStringList sounds;
  QObject::connect(&console, &DeveloperConsole::sound_requested, [&](const QString& id) { sounds << id; });
  console._toggle_panel();
  console._toggle_panel();  // hiding is silent
  EXPECT_EQ(sounds, QStringList{"panel_open"});
  console._toggle_panel();
  console._on_clear_pressed();
  console._on_unlock_all_pressed();
  // The list still holds the first opening, then comes the second opening, and then one sound for
  // each completed change.
  EXPECT_EQ(sounds, (QStringList{"panel_open", "panel_open", "tag_gain", "tag_gain"}));
  // A clear the profile cannot keep says so and makes no sound.
  sounds.clear();
  SaveManager& saves = app.services.save_manager();
  const std::filesystem::path profile = saves._user_profile_path();
  // The profile file is replaced by a directory of the same name with another directory inside.
  // The file has to go first, because create_directories cannot create a directory where a file
  // stands.
  std::filesystem::remove(profile);
  std::filesystem::create_directories(profile / "in_the_way");
  // The first hook answers -1 each time and the second does nothing, so the write keeps failing
  // and the clear has to report it.
  saves.set_write_hooks_for_tests([](const std::filesystem::path&, const std::filesystem::path&) { return -1; },
                                  [](int) {});
  console._on_clear_pressed();
  EXPECT_TRUE(sounds.isEmpty()) << sounds.join(",").toStdString();
  EXPECT_NE(console.status_text(), "已清除道痕，当前道痕点数为 0。");
}

TEST_F(Console, ThePanelLayerHoldsItsNodesAndFollowsTheToggle) {
  test::InlineLayout l(engine, "DeveloperConsoleLayer { }");
  ASSERT_NE(l.root(), nullptr) << l.errors().toStdString();
  for (const char* name : {"DeveloperConsoleOverlay", "DeveloperConsoleDismissLayer", "DeveloperConsoleClose",
                           "DeveloperConsoleClear", "DeveloperConsoleUnlockAll", "StatusLabel"})
    EXPECT_NE(l.find<QObject>(name), nullptr) << name;
  // The layer shows the engine's own singleton and not the fixture's console, so the toggling must
  // be done on this instance to have any effect on the items.
  auto* singleton = engine.singletonInstance<DeveloperConsole*>(qmlTypeId("Xianlu", 1, 0, "DeveloperConsole"));
  ASSERT_NE(singleton, nullptr);
  EXPECT_FALSE(l.find("DeveloperConsoleOverlay")->isVisible());
  singleton->_toggle_panel();
  EXPECT_TRUE(l.find("DeveloperConsoleOverlay")->isVisible());
  EXPECT_EQ(l.find("StatusLabel")->property("text").toString(), singleton->status_text());
  QMetaObject::invokeMethod(l.find("DeveloperConsoleClose"), "clicked");
  EXPECT_FALSE(l.find("DeveloperConsoleOverlay")->isVisible());
}

TEST_F(Console, ClearingRefreshesOnlyWhatTheScreenOffers) {
  ASSERT_TRUE(test::set_profile_progress(app.services.save_manager(), 30, 500));
  test::InlineLayout l(engine, "Item { property var calls: []\n"
                               "  function _refresh_save_state() { calls = calls.concat(['save_state']) } }");
  ASSERT_NE(l.root(), nullptr) << l.errors().toStdString();
  console.set_current_screen(l.root());
  EXPECT_EQ(DeveloperConsole::refresh_operations_of(l.root()), (std::vector<std::string>{"_refresh_save_state"}));
  console._on_clear_pressed();
  EXPECT_EQ(console.status_text(), "已清除道痕，当前道痕点数为 0。");
  EXPECT_TRUE(l.root()->property("calls").toStringList().isEmpty()) << "deferred to the end of the frame";
  // Delivers the deferred refresh. Before this the list must be empty, and afterwards it holds
  // exactly one entry.
  test::process_events();
  EXPECT_EQ(l.root()->property("calls").toStringList(), QStringList{"save_state"});
  EXPECT_EQ(json::get_int(app.services.save_manager().profile_store().get_dao_mark_profile(), "total_points"), 0);

  console._on_unlock_all_pressed();
  EXPECT_TRUE(console.status_text().startsWith("已解锁全部道痕（进度 ")) << console.status_text().toStdString();
  // A layout that holds its view-model as `model` is refreshed through it.
  test::InlineLayout held(engine,
                          "Item { property QtObject model: QtObject { property var calls: []\n"
                          "  function _refresh_save_state() { calls = calls.concat(['save_state']) } } }");
  ASSERT_NE(held.root(), nullptr) << held.errors().toStdString();
  // Here the root has no refresh function of its own, so the call can only arrive through the
  // object held in model.
  console.set_current_screen(held.root());
  console._on_clear_pressed();
  test::process_events();
  EXPECT_EQ(held.root()->property("model").value<QObject*>()->property("calls").toStringList(),
            QStringList{"save_state"});

  console.set_current_screen(nullptr);
  console._on_clear_pressed();  // no screen: nothing to refresh, no crash
  EXPECT_EQ(DeveloperConsole::refresh_operations_of(nullptr), std::vector<std::string>{});
}

TEST_F(Console, TheShortcutBatchLeavesThePlayersFilesAlone) {
  SaveManager& saves = app.services.save_manager();
  // A running game and a save must exist first, otherwise the comparisons afterwards would have
  // nothing that the batch could overwrite.
  app.services.game_state().start_new_game();
  ASSERT_TRUE(saves.save_current_game());
  const Json character = app.services.game_state().get_character();
  const Json profile = saves.profile_store().get_user_profile();
  const std::size_t archived = saves.archive_store().get_archived_endings().size();
  // Capture starts after the setup, so the two counts below cover only what the batch logs: one
  // start line and one end line.
  LogCapture log;
  DeveloperConsole::run_shortcut_batch();
  EXPECT_EQ(log.count("SimulationRunner: 快捷键触发自动模拟 100 局..."), 1);
  EXPECT_EQ(log.count("══════ 模拟结束 ══════"), 1);
  // The values taken before the batch are compared as whole JSON documents, so a change to any one
  // field would show.
  EXPECT_EQ(app.services.game_state().get_character(), character);
  EXPECT_EQ(saves.profile_store().get_user_profile(), profile);
  EXPECT_EQ(saves.archive_store().get_archived_endings().size(), archived);
  EXPECT_TRUE(saves.has_save());
}

}  // namespace
}  // namespace xianlu
