// The window at any size: the size it opens at, the design room the screens
// get in it, and the front screens' texts inside their boxes in the
// narrowest window.

#include <gtest/gtest.h>

#include <functional>

#include <QMetaObject>
#include <QQmlEngine>
#include <QQuickItem>
#include <QRectF>
#include <QString>

#include <string>
#include <vector>

#include "kit/design_viewport.h"
#include "platform/taptap_service.h"
#include "services/services.h"
#include "services/theme_manager.h"
#include "shell/app_context.h"
#include "shell/screen_router.h"
#include "shell/ui_clock.h"
#include "shell/window_size.h"
#include "state/game_state.h"
#include "store/save_manager.h"
#include "support/ui_test_env.h"
#include "ui_rules/ending/ending_screen_rules.h"
#include "ui_rules/meta/dao_marks_screen_rules.h"

namespace xianlu {
namespace {

// An empty shape lets the screen decide, a name picks the proportions and WIDTHxHEIGHT is taken as
// it stands, so the last case needs no screen at all.
TEST(WindowShape, TheWindowSuitsTheScreenOrTheShapeAskedFor) {
  struct Case {
    const char* shape;
    QSize available, expected;
  };
  for (const Case& c : {
           // The sides are cut down to whole pixels: for "desktop" on 1366x768, nine tenths of the
           // height is 691.2 and 1.6 times that is 1105.92, which gives 1105x691.
           Case{"", {1280, 800}, {1152, 720}},          // a lying screen: 16:10 in nine tenths of it
           Case{"", {1920, 1080}, {1280, 800}},         // room to spare: the design itself
           Case{"", {1080, 1920}, {720, 1280}},         // an upright screen: the phone's shape
           Case{"phone", {1280, 800}, {405, 720}},      // asked for: nine tenths of the height, 9:16
           Case{"desktop", {1366, 768}, {1105, 691}},
           Case{"1024x640", {1280, 800}, {1024, 640}},  // an exact size, even past the screen
           Case{"360x640", {}, {360, 640}},
       }) {
    const auto size = WindowShape::size_for(QString::fromLatin1(c.shape), c.available);
    ASSERT_TRUE(size.has_value()) << c.shape;
    EXPECT_EQ(*size, c.expected) << c.shape << " on " << c.available.width() << "x" << c.available.height();
  }
  // A shape that is refused gives no value, not a fallback size. 100x100 and 99999x800 are well
  // formed, so it is their size that rules them out; the others are an unknown name, a missing
  // side, a wrong separator and a negative side.
  for (const char* bad : {"tablet", "100x100", "1280x", "x800", "1280*800", "99999x800", "-720x1280"})
    EXPECT_FALSE(WindowShape::size_for(QString::fromLatin1(bad), {1280, 800})) << bad;
}

// The scale never goes above 1, and the room is the window divided by it. At 1366x768 the height
// decides: 768 / 800 = 0.96, so the room is 800 high and 1366 / 0.96 wide. A window with no width
// keeps scale 1, which leaves nothing to divide by zero.
TEST(DesignViewport, ASmallWindowShowsTheDesignScaledDownAndALargeOneAtOneToOne) {
  struct Case {
    QSizeF window;
    double scale;
    QSizeF room;
  };
  for (const Case& c : {Case{{720, 1280}, 1.0, {720, 1280}}, Case{{405, 720}, 0.5625, {720, 1280}},
                        Case{{360, 640}, 0.5, {720, 1280}}, Case{{1280, 800}, 1.0, {1280, 800}},
                        Case{{1366, 768}, 0.96, {1366 / 0.96, 800}}, Case{{1920, 1080}, 1.0, {1920, 1080}},
                        Case{{640, 640}, 0.5, {1280, 1280}}, Case{{0, 640}, 1.0, {0, 640}}}) {
    const DesignViewport::Fit f = DesignViewport::fit_for(c.window);
    EXPECT_DOUBLE_EQ(f.scale, c.scale) << c.window.width() << "x" << c.window.height();
    EXPECT_NEAR(f.room.width(), c.room.width(), 1e-9);
    EXPECT_NEAR(f.room.height(), c.room.height(), 1e-9);
  }
}

// Every visible text of the screen lies inside the nearest clipping box above
// it and inside the window, and none is elided.
void expect_texts_fit(QQuickItem* root, const QRectF& window, const std::string& where) {
  // An explicit stack walks the item tree. Childless and textless items cost nothing, and the
  // order of the visits does not matter to the checks.
  std::vector<QQuickItem*> stack{root};
  int texts = 0;
  while (!stack.empty()) {
    QQuickItem* item = stack.back();
    stack.pop_back();
    // Leaves out the whole subtree, since the children of a hidden or fully transparent item are
    // not drawn either. Without this, closed modals would be measured too.
    if (!item->isVisible() || item->opacity() <= 0.0) continue;
    for (QQuickItem* child : item->childItems()) stack.push_back(child);
    // Matched by class name because QQuickText is a private Qt class. Blank texts have no lines to
    // measure.
    if (!item->inherits("QQuickText") || item->property("text").toString().trimmed().isEmpty()) continue;
    ++texts;
    const double content = item->property("contentWidth").toDouble();
    const QString text = item->property("text").toString().left(24);
    EXPECT_FALSE(item->property("truncated").toBool()) << where << ": \"" << text.toStdString() << "\" is elided";
    // The lines as drawn, from the start of the box as the alignment puts them.
    const int align = item->property("horizontalAlignment").toInt();
    // Stays 0 for left-aligned text. Centred content of 120 in an item 200 wide starts at 40;
    // content of 240 starts at -20, so an overflow shows on both sides.
    double left = 0;
    if (align == Qt::AlignHCenter) left = (item->width() - content) / 2;
    else if (align == Qt::AlignRight) left = item->width() - content;
    // Mapping to the scene takes in the scale of the items above, so a text in a scaled-down
    // design is compared in the window's own units.
    const QRectF drawn = item->mapRectToScene(QRectF(left, 0, content, item->height()));
    QRectF box = window;
    // Stops at the first clipping ancestor. With none, the window itself remains the limit.
    for (QQuickItem* p = item->parentItem(); p; p = p->parentItem())
      if (p->clip()) {
        box = p->mapRectToScene(QRectF(0, 0, p->width(), p->height())).intersected(window);
        break;
      }
    // One unit of slack on either side absorbs rounding. Only the sides are compared, not the top
    // and bottom.
    EXPECT_GE(drawn.left(), box.left() - 1) << where << ": \"" << text.toStdString() << "\" runs past the left";
    EXPECT_LE(drawn.right(), box.right() + 1) << where << ": \"" << text.toStdString() << "\" runs past the right";
  }
  // A screen that shows no text would otherwise pass without a single check.
  EXPECT_GT(texts, 0) << where;
}

// The window is declared last so that it is destroyed first, while the engine and the services its
// items use still exist.
struct NarrowWindow : ::testing::Test {
  test::UiTestContext app;
  QQmlEngine engine;
  std::unique_ptr<test::LayoutWindow> window;

  // The clock goes back to zero before the layout is built, so nothing scheduled by an earlier
  // screen runs into this one. The previous window is replaced only after the new one has been
  // made.
  void open(int width, int height) {
    app.context.clock()->reset();
    window = std::make_unique<test::LayoutWindow>(engine, "AppShell.qml", width, height,
                                                  QVariantMap{{"start_path", QString()}});
    ASSERT_NE(window->root(), nullptr) << window->errors().toStdString();
  }
  QQuickItem* go(const char* path) {
    // The switch is queued, not immediate. The 200 frames below cover about 3.3 seconds of clock
    // time, and each also runs the event loop, so the switch lands and its timed steps play out
    // before the screen is read.
    app.context.router()->change_scene(QString::fromLatin1(path));
    for (int i = 0; i < 200; ++i) {
      app.context.clock()->advance(1.0 / 60.0);
      test::process_events();
    }
    return window->root()->property("screen").value<QQuickItem*>();
  }
  // A screen's actions are its view-model's where its layout holds one as `model`.
  void call(QObject* item, const char* method) {
    ASSERT_NE(item, nullptr) << method;
    QObject* model = item->property("model").value<QObject*>();
    // The lookup is by name at run time and gives false when there is no such method, so a renamed
    // action fails here and is not passed over.
    ASSERT_TRUE(QMetaObject::invokeMethod(model ? model : item, method)) << method;
    test::process_events();
  }
  QRectF scene() const { return QRectF(QPointF(0, 0), QSizeF(window->window().size())); }
};

TEST_F(NarrowWindow, AResizeGivesTheScreenItsNewRoom) {
  open(720, 1280);
  QQuickItem* setup = go("scenes/character_setup");
  ASSERT_NE(setup, nullptr);
  EXPECT_EQ(setup->size(), QSizeF(720, 1280));
  // The same screen item is measured after each resize, which shows that it is laid out anew and
  // not rebuilt.
  for (const auto& [window_size, room] : {std::pair{QSizeF(360, 640), QSizeF(720, 1280)},
                                          std::pair{QSizeF(1280, 800), QSizeF(1280, 800)},
                                          std::pair{QSizeF(1920, 1080), QSizeF(1920, 1080)}}) {
    // The root is resized directly: LayoutWindow sets its size once and does not tie it to the
    // window.
    window->root()->setSize(window_size);
    test::process_events();
    EXPECT_EQ(setup->size(), room) << window_size.width() << "x" << window_size.height();
    EXPECT_EQ(DesignViewport::room_of(setup), room);
  }
}

// The ending and Dao-mark screens lay their modals and lists out again for the room a resize gives them.
TEST_F(NarrowWindow, TheEndingAndDaoMarkScreensFollowTheirRoom) {
  // Pairs a property of the screen's view-model with the rule that should give its value for a
  // room.
  struct Case {
    const char* path;
    const char* property;
    std::function<double(QSizeF)> expected;
  };
  const Case cases[] = {
      {"scenes/ending_screen", "fate_modal_width",
       [](QSizeF room) { return EndingScreenRules::fate_modal_width(room.width()); }},
      {"scenes/dao_marks_screen", "detail_width",
       [](QSizeF room) { return DaoMarksScreenRules::responsive_layout(room.width(), room.height()).detail_width; }},
  };
  for (const Case& c : cases) {
    open(720, 1280);
    QQuickItem* screen = go(c.path);
    ASSERT_NE(screen, nullptr) << c.path;
    QObject* model = screen->property("model").value<QObject*>();
    ASSERT_NE(model, nullptr) << c.path;
    // The first size is the one the window opened at. 500x900 is narrower than the upright design,
    // so its room is larger than the window.
    for (const QSizeF size : {QSizeF(720, 1280), QSizeF(1280, 800), QSizeF(500, 900)}) {
      window->root()->setSize(size);
      test::process_events();
      // The rules take the room, not the window size; the two differ as soon as the design is
      // scaled down.
      const QSizeF room = DesignViewport::room_of(screen);
      EXPECT_DOUBLE_EQ(model->property(c.property).toDouble(), c.expected(room))
          << c.path << " " << size.width() << "x" << size.height();
    }
  }
}

TEST_F(NarrowWindow, TheFrontScreensKeepEveryTextInsideItsBox) {
  for (const QSize size : {QSize(360, 640), QSize(640, 360), QSize(1920, 1080)}) {
    for (const char* theme : {"qingluan_jinxi", "jiaomo_xuanjing"}) {
      const std::string at = std::to_string(size.width()) + "x" + std::to_string(size.height()) + " " + theme;
      app.services.theme_manager().set_theme(theme);
      // The services outlive each round and the round before accepted the policy, so consent is
      // withdrawn again before the title is built. Otherwise the consent texts would not be there
      // to check.
      app.services.taptap_service().set_privacy_consent_granted(false);
      open(size.width(), size.height());
      // A step on a screen, then every text of it checked.
      const auto after = [&](QQuickItem* screen, const char* method, const char* what) {
        // Without a method the screen is checked as it stands.
        if (method) call(screen, method);
        expect_texts_fit(screen, scene(), at + " " + what);
      };
      QQuickItem* title = go("scenes/start_screen");
      ASSERT_NE(title, nullptr) << at;
      after(title, nullptr, "consent");
      after(title, "show_privacy_policy", "privacy policy");
      call(title, "close_policy");
      after(title, "show_sdk_list", "third-party SDK list");
      call(title, "close_policy");
      call(title, "accept_privacy");
      // One second of clock time for the title to settle after consent, before its own texts are
      // measured.
      for (int i = 0; i < 60; ++i) {
        app.context.clock()->advance(1.0 / 60.0);
        test::process_events();
      }
      after(title, nullptr, "title");
      call(title->findChild<QQuickItem*>(QStringLiteral("AudioSettingsOverlay")), "toggle_panel");
      after(title, nullptr, "settings");

      QQuickItem* setup = go("scenes/character_setup");
      ASSERT_NE(setup, nullptr) << at;
      after(setup, nullptr, "setup");
      after(setup, "show_name_editor", "name editor");
      call(setup, "hide_name_editor");
      for (const char* category : {"origin", "talent", "possession"}) {
        // Invoked directly on the view-model, as call() passes no arguments.
        ASSERT_TRUE(QMetaObject::invokeMethod(setup->property("model").value<QObject*>(), "show_selector",
                                              Q_ARG(QString, QString::fromLatin1(category)), Q_ARG(int, 0)));
        test::process_events();
        after(setup, nullptr, category);
        // Closed before the next category, so each check sees one selector at a time.
        call(setup, "hide_selectors");
      }

      QQuickItem* about = go("scenes/about_screen");
      ASSERT_NE(about, nullptr) << at;
      after(about, nullptr, "about");
      after(about, "_on_changelog_pressed", "changelog");
    }
  }
}

}  // namespace
}  // namespace xianlu
