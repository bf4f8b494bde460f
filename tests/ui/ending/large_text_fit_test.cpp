// The ending screen and the past lives with the large text in the room the
// narrowest window (360 by 640) is given, 720 by 1280 design pixels: every
// text of the card, the two reading modals, the claim and the list wraps or
// fits inside its box.

#include <gtest/gtest.h>

#include <QQmlEngine>

#include "core/content.h"
#include "core/random.h"
#include "core/ui_scale.h"
#include "ending/ending_screen.h"
#include "kit/ui_typography.h"
#include "past_lives/past_lives_screen.h"
#include "services/services.h"
#include "services/theme_manager.h"
#include "shell/ui_clock.h"
#include "store/save_manager.h"
#include "support/text_fit.h"
#include "support/ui_test_env.h"
#include "ui/past_lives/past_lives_fixture.h"

namespace xianlu {
namespace {

// The text scale is global, not part of the window, so the destructor puts it back to 1.0. Without
// that, later tests in the same process would be laid out with large text.
struct LargeTextFit : ::testing::Test {
  test::UiTestContext app;
  QQmlEngine engine;
  std::unique_ptr<test::LayoutWindow> window;
  LargeTextFit() {
    app.context.clock()->reset();
    // The scale is set before a test builds its window, so the layouts are made with large text
    // from the start.
    UiScale::set_ui_scale(UiTypography::LARGE_SCALE);
  }
  ~LargeTextFit() override { UiScale::set_ui_scale(1.0); }
  void advance(double seconds) {
    app.context.clock()->advance(seconds);
    test::process_events();
  }
  // The texts that don't fit come back as a list. Comparing it with an empty one, in place of
  // testing a flag, makes a failure print which texts they are.
  std::vector<std::string> overruns() { return test::text_overruns(window->root(), 720); }
};

TEST_F(LargeTextFit, EndingCardModalsAndClaimInBothThemes) {
  for (const char* theme : {"qingluan_jinxi", "jiaomo_xuanjing"}) {
    // The theme is chosen and the entry staged before the window is built, on each pass of the
    // loop.
    app.services.theme_manager().set_theme(theme);
    const JsonRead read = read_json_file(test::fixtures_dir() / "ending/fresh_life.json");
    ASSERT_TRUE(read.ok());
    app.services.save_manager().stage_ending_entry_for_view(read.value);
    window = std::make_unique<test::LayoutWindow>(engine, "scenes/ending_screen.qml", 720, 1280);
    ASSERT_NE(window->root(), nullptr) << window->errors().toStdString();
    auto* screen = window->root()->property("model").value<EndingScreen*>();
    ASSERT_NE(screen, nullptr);
    // The claim popup of a fresh settlement opens at 7.8 seconds, so at 8.0 the card and the claim
    // are measured together.
    advance(8.0);
    EXPECT_EQ(overruns(), std::vector<std::string>{}) << theme << ": the card and the claim";
    screen->close_modals();
    for (int tab : {0, 1}) {
      screen->open_bio();
      screen->set_bio_tab(tab);
      // The short step lets the newly opened modal be laid out before its texts are measured.
      advance(0.1);
      EXPECT_EQ(overruns(), std::vector<std::string>{}) << theme << ": the biography, tab " << tab;
      screen->close_modals();
    }
    screen->open_fate();
    advance(0.1);
    EXPECT_EQ(overruns(), std::vector<std::string>{}) << theme << ": the fate modal";
    // The window is closed here, so the next theme is set with no screen of the last one still
    // standing.
    window.reset();
  }
}

TEST_F(LargeTextFit, PastLivesListAndDeleteQuestion) {
  // A fixed seed makes the random draws the same on each run, so a text that doesn't fit does so
  // every time.
  seed_global_rng(54);
  ASSERT_TRUE(test::seed_past_lives(app.services.save_manager(), test::seven_star_lives()));
  window = std::make_unique<test::LayoutWindow>(engine, "scenes/past_lives_screen.qml", 720, 1280);
  ASSERT_NE(window->root(), nullptr) << window->errors().toStdString();
  auto* screen = window->root()->property("model").value<PastLivesScreen*>();
  ASSERT_NE(screen, nullptr);
  advance(1.5);
  EXPECT_EQ(overruns(), std::vector<std::string>{}) << "the stars";
  screen->_on_review_pressed();
  advance(0.1);
  EXPECT_EQ(overruns(), std::vector<std::string>{}) << "the list";
  // Each row's delete icon stands whole inside the list's panel.
  QQuickItem* scroll = window->root()->findChild<QQuickItem*>(QStringLiteral("ListScroll"));
  ASSERT_NE(scroll, nullptr);
  // A repeater's rows are found through the items they stand in.
  std::vector<QQuickItem*> icons, walk{scroll};
  while (!walk.empty()) {
    QQuickItem* item = walk.back();
    walk.pop_back();
    if (item->objectName() == QLatin1String("DeleteButton")) icons.push_back(item);
    for (QQuickItem* child : item->childItems()) walk.push_back(child);
  }
  int rows = 0;
  for (QQuickItem* icon : icons) {
    // The icon's box is mapped into the list's coordinates. Left and right are checked with half a
    // pixel to spare for rounding; top and bottom are not, since rows of a scrolling list may lie
    // out of view.
    const QRectF r = icon->mapRectToItem(scroll, QRectF(0, 0, icon->width(), icon->height()));
    EXPECT_GE(r.left(), -0.5);
    EXPECT_LE(r.right(), scroll->width() + 0.5);
    ++rows;
  }
  // One icon is expected for each row of the list. The check after it keeps an empty list from
  // passing with nothing measured.
  EXPECT_EQ(rows, screen->list_rows().size());
  EXPECT_GT(rows, 0);
}

}  // namespace
}  // namespace xianlu
