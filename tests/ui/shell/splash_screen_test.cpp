/*
 * Checks the splash screen's geometry and fade as plain functions of size and time, then runs it
 * in its layout on a clock moved by hand, with and without the automatic step to the title.
 */
#include <gtest/gtest.h>

#include <QSignalSpy>

#include "splash/splash_screen.h"
#include "support/ui_test_env.h"

namespace xianlu {
namespace {

TEST(SplashScreen, LayoutFollowsTheWindowSize) {
  struct Case {
    double w, h, side, cx, cy;
  };
  // The expected sides fit the least of 0.72 of the width, 0.42 of the height and 440: the first
  // window is capped at 440, the second gives 0.42 * 800 = 336 and the third 0.72 * 400 = 288. The
  // centre lies at 0.39 of the height.
  for (const Case c : {Case{720, 1280, 440, 360, 499.2}, Case{1280, 800, 336, 640, 312},
                       Case{400, 1280, 288, 200, 499.2}}) {
    const auto l = SplashScreen::layout_for(c.w, c.h);
    EXPECT_DOUBLE_EQ(l.logo_side, c.side) << c.w << "x" << c.h;
    EXPECT_DOUBLE_EQ(l.logo_center.x(), c.cx);
    EXPECT_DOUBLE_EQ(l.logo_center.y(), c.cy);
    EXPECT_DOUBLE_EQ(l.title_top, c.cy + 0.43 * c.side);
  }
}

TEST(SplashScreen, BrandFadesInHoldsAndFadesOut) {
  struct Case {
    double t, alpha;
  };
  // The fade in runs from 0.18 to 1.08, with its half at the midpoint 0.63. The brand is gone at
  // 2.73, before the total time of 2.85 is up.
  for (const Case c : {Case{0.0, 0.0}, Case{0.18, 0.0}, Case{0.63, 0.5}, Case{1.08, 1.0}, Case{2.0, 1.0},
                       Case{2.405, 0.5}, Case{2.73, 0.0}, Case{2.85, 0.0}}) {
    EXPECT_NEAR(SplashScreen::brand_alpha_at(c.t), c.alpha, 1e-9) << c.t;
  }
  EXPECT_DOUBLE_EQ(SplashScreen::TOTAL_DURATION, 2.85);
}

struct SplashFixture : ::testing::Test {
  test::UiTestContext app;
  QQmlEngine engine;
};

TEST_F(SplashFixture, OpensTheTitleAt285SecondsWhateverIsPressed) {
  test::LayoutWindow w(engine, QStringLiteral("scenes/splash.qml"), 720, 1280);
  ASSERT_NE(w.root(), nullptr) << w.errors().toStdString();
  auto* splash = w.root()->findChild<SplashScreen*>();
  ASSERT_NE(splash, nullptr);
  QSignalSpy finished(splash, &SplashScreen::splash_finished);
  EXPECT_DOUBLE_EQ(w.find<QQuickItem>("FinalLogo")->width(), 440);
  // The item is placed by its top edge: the centre at 499.2 less half the side of 440.
  EXPECT_DOUBLE_EQ(w.find<QQuickItem>("FinalLogo")->y(), 499.2 - 220);

  app.context.clock()->advance(2.849);
  EXPECT_EQ(finished.count(), 0);
  EXPECT_TRUE(app.context.router()->requested_path().isEmpty());
  // 2.849 + 0.001 reaches the total of 2.85, so the step happens on that very tick and not one
  // earlier.
  app.context.clock()->advance(0.001);
  EXPECT_EQ(finished.count(), 1);
  EXPECT_EQ(app.context.router()->requested_path(), QStringLiteral("scenes/start_screen"));
  app.context.clock()->advance(10.0);
  // Time that runs on after the end must not finish the splash a second time.
  EXPECT_EQ(finished.count(), 1);
}

TEST_F(SplashFixture, WithoutAutoAdvanceItStaysOnBlack) {
  test::LayoutWindow w(engine, QStringLiteral("scenes/splash.qml"), 720, 1280, {{"auto_advance", false}});
  ASSERT_NE(w.root(), nullptr) << w.errors().toStdString();
  auto* splash = w.root()->findChild<SplashScreen*>();
  ASSERT_NE(splash, nullptr);
  app.context.clock()->advance(3.0);
  // The splash still finishes and fades to nothing; only the request for the title is left out.
  EXPECT_TRUE(splash->finished());
  EXPECT_EQ(splash->brand_alpha(), 0.0);
  EXPECT_TRUE(app.context.router()->requested_path().isEmpty());
}

}  // namespace
}  // namespace xianlu
