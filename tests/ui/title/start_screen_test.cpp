// The title in a window: the drawn background is loaded off the main thread
// and cross-faded in, and the developer console's button toggles the console.

#include <gtest/gtest.h>

#include <QColor>
#include <QCoreApplication>
#include <QQmlEngine>
#include <QQuickItem>
#include <QThread>

#include "console/developer_console.h"
#include "core/config_file.h"
#include "core/format.h"
#include "core/log.h"
#include "data/title_background_pool.h"
#include "platform/taptap_service.h"
#include "services/services.h"
#include "services/theme_manager.h"
#include "state/game_state.h"
#include "shell/ui_clock.h"
#include "support/ui_test_env.h"
#include "store/profile_store.h"
#include "store/save_manager.h"
#include "setup/character_setup.h"
#include "title/refund_notice_popup.h"
#include "title/start_screen.h"

namespace xianlu {
namespace {

// The only image left in the bag, so the draw has a known result and the test can compare against
// its address.
constexpr const char* ONE_IMAGE = "assets/ui/backgrounds/bg_ending_ascend_v2.png";

// Opens the title over services and a data folder of its own. The order of the members matters:
// the window comes last and so is destroyed first, before the engine and the services its items
// rely on.
struct Title : ::testing::Test {
  test::UiTestContext app;
  QQmlEngine engine;
  std::unique_ptr<test::LayoutWindow> window;

  Title() {
    app.context.clock()->reset();
    // The bag holds one known image: this visit draws it.
    ConfigFile cfg;
    // Written to disk in the constructor, before a test can open the screen, so that the draw
    // finds this list already there.
    cfg.set_value(TitleBackgroundPool::SECTION, "remaining", Json::array({ONE_IMAGE}));
    cfg.save(app.services.data_dir() / TitleBackgroundPool::CFG_FILE_NAME);
  }
  // Gives null when the layout fails to build; the window is kept even then, so the caller can
  // print its errors.
  StartScreen* open(int width = 720, int height = 1280) {
    window = std::make_unique<test::LayoutWindow>(engine, "scenes/start_screen.qml", width, height);
    return window->root() ? window->root()->findChild<StartScreen*>() : nullptr;
  }
  // One frame of the clock, with time for the loader's thread.
  void frame() {
    // The clock moves by hand, but the loader's thread runs in real time. The sleep lets it get
    // on, or the frames could run out before the image is ready.
    app.context.clock()->advance(1.0 / 60.0);
    test::process_events();
    QThread::msleep(1);
  }
};

TEST_F(Title, TheDrawnImageLoadsInTheBackgroundAndFadesInOverHalfASecond) {
  StartScreen* screen = open();
  ASSERT_NE(screen, nullptr) << window->errors().toStdString();
  const QUrl url = app.context.asset_url(ONE_IMAGE);
  EXPECT_TRUE(screen->background_source().isEmpty()) << "nothing shows before the load is done";
  int frames = 0;
  // Ends when the image arrives or after 200 frames, so a load that never finishes fails the next
  // check and does not hang the test.
  while (screen->incoming_background().isEmpty() && screen->background_source().isEmpty() && frames < 200) {
    frame();
    ++frames;
  }
  // The image must come in as the incoming copy first; one put straight into the background would
  // have skipped the fade.
  ASSERT_EQ(screen->incoming_background(), url);
  EXPECT_LE(screen->background_load_frames(), 120);
  EXPECT_LT(screen->incoming_alpha(), 1.0);
  // Half of the half-second fade, so the alpha should be near 0.5. The tolerance leaves room for a
  // frame already played: 1/60 of a second adds about 0.033.
  app.context.clock()->advance(0.25);
  test::process_events();
  EXPECT_NEAR(screen->incoming_alpha(), 0.5, 0.05);
  // Together 0.55 seconds, just past the end of the fade.
  app.context.clock()->advance(0.3);
  test::process_events();
  EXPECT_EQ(screen->background_source(), url);
  EXPECT_TRUE(screen->incoming_background().isEmpty()) << "the copy goes once the fade is done";
  // The loader lets go of its source as well, so the image is not held twice.
  EXPECT_TRUE(window->find<QQuickItem>("BackgroundLoader")->property("source").toUrl().isEmpty());
}

// With a life in progress the default theme stacks three rows of entries; on a
// landscape window they once ran over the theme selector.
TEST_F(Title, EveryEntryStandsClearOfTheThemeSelectorOnBothWindowsAndThemes) {
  // Consent and a saved life come before the screen is built, because they decide which entries it
  // offers.
  app.services.taptap_service().set_privacy_consent_granted(true);
  app.services.game_state().start_new_game();
  ASSERT_TRUE(app.services.save_manager().save_current_game());
  const struct { int width, height; const char* theme; const char* entries; } cases[] = {
      {720, 1280, "qingluan_jinxi", "StartButton"},      {1280, 800, "qingluan_jinxi", "StartButton"},
      {720, 1280, "jiaomo_xuanjing", "JiaomoTitleActions"}, {1280, 800, "jiaomo_xuanjing", "JiaomoTitleActions"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.theme) + " " + std::to_string(c.width) + "x" + std::to_string(c.height));
    app.services.theme_manager().set_theme(c.theme);
    // The old screen is destroyed before the new one is built. open() alone would make the new one
    // while the old still stood, under the theme just set.
    window.reset();
    StartScreen* screen = open(c.width, c.height);
    ASSERT_NE(screen, nullptr) << window->errors().toStdString();
    // Takes the title past its entry animation, so the items are measured where they come to rest.
    app.context.clock()->advance(2.17);
    test::process_events();
    // The default theme's entries are the column holding the start button.
    QQuickItem* entries = window->find<QQuickItem>(c.entries);
    ASSERT_NE(entries, nullptr);
    // The button is only one entry; its parent spans all of them.
    if (std::string(c.entries) == "StartButton") entries = entries->parentItem();
    QQuickItem* selector = window->find<QQuickItem>("ThemeSelector");
    ASSERT_NE(selector, nullptr);
    const QRectF box = entries->mapRectToScene(QRectF(0, 0, entries->width(), entries->height()));
    const QRectF bar = selector->mapRectToScene(QRectF(0, 0, selector->width(), selector->height()));
    // An empty box would pass the comparison below without proving anything.
    EXPECT_GT(box.height(), 0);
    EXPECT_LT(box.bottom(), bar.top()) << "the entries run into the theme selector";
    // Only the top edge of the subtitle is read, so a rectangle of any size at its origin will do.
    EXPECT_GT(box.top(), window->find<QQuickItem>("Subtitle")->mapRectToScene(QRectF(0, 0, 1, 1)).top());
  }
}

// A theme chosen on the title recolours what is already built: the settings'
// labels take the ink theme's dark text on its paper, not the night's pale one.
TEST_F(Title, AThemeSwitchRecoloursTheSettingsAndOffersANewLifeBesideTheSavedOne) {
  app.services.taptap_service().set_privacy_consent_granted(true);
  app.services.game_state().start_new_game();
  ASSERT_TRUE(app.services.save_manager().save_current_game());
  StartScreen* screen = open();
  ASSERT_NE(screen, nullptr) << window->errors().toStdString();
  app.context.clock()->advance(2.17);
  test::process_events();
  QQuickItem* controls = window->find<QQuickItem>("AudioSettingsControls");
  ASSERT_NE(controls, nullptr);
  // Searches afresh on each call, so no pointer is kept across the theme switch, which may rebuild
  // the labels. Gives null when no text matches exactly.
  const auto label = [&](const QString& text) -> QQuickItem* {
    for (QQuickItem* t : controls->findChildren<QQuickItem*>())
      if (t->inherits("QQuickText") && t->property("text").toString() == text) return t;
    return nullptr;
  };
  ASSERT_NE(label(QStringLiteral("音乐")), nullptr);
  // The colour before the switch, so the check after it proves a change.
  EXPECT_EQ(label(QStringLiteral("音乐"))->property("color").value<QColor>(), QColor("#F0E8D0"));
  // Goes through the screen that is already open; reopening it would only show that new items take
  // the theme.
  screen->select_theme(QStringLiteral("jiaomo_xuanjing"));
  test::process_events();
  for (const char* text : {"音乐", "音效", "字号"})
    EXPECT_EQ(label(QString::fromUtf8(text))->property("color").value<QColor>(), QColor("#2E2922")) << text;
  QQuickItem* start = window->find<QQuickItem>("JiaomoStartEntry");
  QQuickItem* fresh = window->find<QQuickItem>("JiaomoNewLifeEntry");
  ASSERT_TRUE(start && fresh);
  // Both entries show because a saved life exists: one resumes it, the other starts anew beside
  // it.
  EXPECT_TRUE(start->isVisible() && fresh->isVisible());
  EXPECT_EQ(start->property("text").toString(), QStringLiteral("重拾道心"));
  // Each caption stands on one line inside its entry.
  for (QQuickItem* entry : {start, fresh}) {
    auto* caption = entry->property("contentItem").value<QQuickItem*>();
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->property("lineCount").toInt(), 1);
    // The implicit width is what the caption would take unwrapped, so it must not exceed the width
    // it was given. The half unit allows for rounding.
    EXPECT_LE(caption->implicitWidth(), caption->width() + 0.5);
  }
}

TEST_F(Title, TheConsoleButtonTogglesTheConsoleOnceTheCoverIsGone) {
  // Made before the screen opens. The screen's handler is not handed this console, yet it is the
  // one that must open and close.
  DeveloperConsole console;
  StartScreen* screen = open();
  ASSERT_NE(screen, nullptr) << window->errors().toStdString();
  QQuickItem* button = window->find<QQuickItem>("DeveloperConsoleButton");
  ASSERT_NE(button, nullptr);
  // Compared with the channel's own answer, so the test holds whether or not the console is
  // available.
  EXPECT_EQ(button->isVisible(), DeveloperConsole::available()) << "the layout shows it in the test channel only";
  // Calls the handler directly while the cover is still up, so it is the handler that must refuse.
  screen->on_developer_console();
  EXPECT_FALSE(console.panel_visible()) << "the entry cover swallows the press";
  app.context.clock()->advance(2.17);
  test::process_events();
  // No entry guard: it works without consent or sign-in.
  ASSERT_FALSE(app.services.taptap_service().has_privacy_consent());
  // Emits the button's signal, which also tests its connection in the layout and works even where
  // the button is hidden.
  QMetaObject::invokeMethod(button, "clicked");
  EXPECT_TRUE(console.panel_visible());
  screen->on_developer_console();
  EXPECT_FALSE(console.panel_visible());
}

// A pending refund lives in the profile until a screen shows it. The title shows it only with
// consent; without, it must stay there for the setup screen, and whichever shows it uses it up.
TEST_F(Title, ARefundShowsOnceAboveTheCoverAndTheSetupScreenShowsOneTheTitleDidNot) {
  ProfileStore& profile = app.services.save_manager().profile_store();
  // Stored before the title is built, as that is when the title looks for it.
  ASSERT_TRUE(profile.set_pending_possession_refund(Json{{"sand", 45}, {"items", {"青玉葫芦", "护心镜"}}}));
  app.services.taptap_service().set_privacy_consent_granted(true);
  StartScreen* screen = open();
  ASSERT_NE(screen, nullptr) << window->errors().toStdString();
  QQuickItem* overlay = window->root()->findChild<QQuickItem*>("RefundNoticeOverlay");
  ASSERT_NE(overlay, nullptr);
  QQuickItem* layer = window->find<QQuickItem>("RefundNoticeLayer");
  ASSERT_NE(layer, nullptr);
  EXPECT_EQ(layer->z(), 90);
  EXPECT_GT(layer->z(), window->find<QQuickItem>("EntryBlack")->z()) << "usable during the entry animation";
  // Two names are joined by 、 and take the wording for several items; the single name further down
  // has a sentence of its own.
  EXPECT_EQ(overlay->property("body").toString(), "上一生身怀青玉葫芦、护心镜，皆未逢其机。\n所费 45 轮回沙，已尽数归还。");
  QMetaObject::invokeMethod(overlay->findChild<QQuickItem*>("RefundNoticeOkButton"), "clicked");
  // The test runs no event loop of its own, so deferred deletions are delivered by hand. Until
  // then the closed overlay could still be found.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(window->root()->findChild<QQuickItem*>("RefundNoticeOverlay"), nullptr);
  // Shown once: the next title has nothing to say.
  window.reset();
  // The refund is not stored again, so an overlay here would mean that showing it had not used it
  // up.
  screen = open();
  EXPECT_EQ(window->root()->findChild<QQuickItem*>("RefundNoticeOverlay"), nullptr);

  // A notice the title skips (no consent at its build) waits for the setup screen.
  window.reset();
  app.services.taptap_service().set_privacy_consent_granted(false);
  ASSERT_TRUE(profile.set_pending_possession_refund(Json{{"sand", 30}, {"items", {"青玉葫芦"}}}));
  screen = open();
  EXPECT_EQ(window->root()->findChild<QQuickItem*>("RefundNoticeOverlay"), nullptr);
  window.reset();
  // Built directly, as open() knows only the title's layout.
  window = std::make_unique<test::LayoutWindow>(engine, "scenes/character_setup.qml", 720, 1280);
  ASSERT_NE(window->root(), nullptr) << window->errors().toStdString();
  QQuickItem* on_setup = window->root()->findChild<QQuickItem*>("RefundNoticeOverlay");
  ASSERT_NE(on_setup, nullptr);
  EXPECT_EQ(on_setup->property("body").toString(), "上一生身怀青玉葫芦，未逢其触发之机。\n所费 30 轮回沙，已尽数归还。");
  // Closed, the setup screen's notice lets go of its items too.
  QMetaObject::invokeMethod(on_setup->findChild<QQuickItem*>("RefundNoticeOkButton"), "clicked");
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(window->root()->findChild<QQuickItem*>("RefundNoticeOverlay"), nullptr);
  auto* setup = window->root()->property("model").value<CharacterSetup*>();
  ASSERT_NE(setup, nullptr);
  // The overlay being gone is not enough: a second request must find nothing pending.
  EXPECT_FALSE(setup->refund_notice()->try_show()) << "asking consumed the notice";
}

// The support log describes the login gate's items as the layout answers for
// them: where each stands on the scene, whether it shows and what it holds.
TEST_F(Title, TheSupportLogDescribesTheLoginGateAsItStands) {
  app.services.taptap_service().set_privacy_consent_granted(true);
  // Starts before the screen is opened, or the lines written while it is built would be missed.
  LogCapture log;
  StartScreen* screen = open();
  ASSERT_NE(screen, nullptr) << window->errors().toStdString();
  QQuickItem* panel = window->find<QQuickItem>("TapTapLoginPanel");
  QQuickItem* button = window->find<QQuickItem>("TapTapLoginButton");
  ASSERT_NE(panel, nullptr);
  ASSERT_NE(button, nullptr);
  // Gives the first line logged for a stage, or an empty string. The space after the stage name in
  // the pattern keeps a name from matching a longer one that begins with it.
  auto line_of = [&](std::string_view stage) {
    for (const std::string& line : log.lines())
      if (line.find(tfmt("TapTapUIDiag stage=%s ", std::string(stage))) != std::string::npos) return line;
    return std::string();
  };
  // Writes the rectangle as the log does, in scene coordinates without decimals, so the two can be
  // compared as text.
  auto rect_of = [](QQuickItem* item) {
    const QRectF r = item->mapRectToScene(item->boundingRect());
    return tfmt("[P: (%.0f, %.0f), S: (%.0f, %.0f)]", r.x(), r.y(), r.width(), r.height());
  };
  EXPECT_TRUE(log.contains(tfmt("[GateBar] built child_count=%d", static_cast<std::int64_t>(panel->childItems().size()))));
  // This line is there before the clock has moved. Only the presence of the panel's rectangle is
  // checked, not its numbers.
  const std::string built = line_of("deferred");
  ASSERT_FALSE(built.empty());
  EXPECT_NE(built.find("panel_rect=["), std::string::npos) << built;

  // Brings the line of the later stage, whose values are then compared with the items as they
  // stand now.
  app.context.clock()->advance(3.0);
  test::process_events();
  const std::string later = line_of("after_3s");
  ASSERT_FALSE(later.empty());
  EXPECT_NE(later.find("panel_rect=" + rect_of(panel)), std::string::npos) << later;
  EXPECT_NE(later.find("button_rect=" + rect_of(button)), std::string::npos) << later;
  // isVisible() also takes in the items above, so a panel inside a hidden parent must be logged as
  // false.
  EXPECT_NE(later.find(std::string("panel_tree=") + (panel->isVisible() ? "true" : "false")), std::string::npos);
  EXPECT_NE(later.find(std::string("button_tree=") + (button->isVisible() ? "true" : "false")), std::string::npos);
  EXPECT_NE(later.find(tfmt("button_alpha=%.2f", button->opacity())), std::string::npos) << later;
}

}  // namespace
}  // namespace xianlu
