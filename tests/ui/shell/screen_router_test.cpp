/*
 * Checks that a scene change is first noted as a request and takes effect when the event loop
 * runs, so tests call process_events() before they look at the current path. Requests that name no
 * screen are refused and logged.
 */
#include <gtest/gtest.h>

#include <QSignalSpy>

#include "support/ui_test_env.h"

namespace xianlu {
namespace {

TEST(ScreenRouter, SwitchLandsOnTheNextTurnOfTheLoop) {
  ScreenRouter router;
  QSignalSpy changed(&router, &ScreenRouter::scene_changed);
  ASSERT_TRUE(router.change_scene(QStringLiteral("scenes/splash")));
  // The request is visible at once, while the current path stays empty until the loop turns.
  EXPECT_EQ(router.requested_path(), QStringLiteral("scenes/splash"));
  EXPECT_TRUE(router.current_path().isEmpty());
  test::process_events();
  EXPECT_EQ(router.current_path(), QStringLiteral("scenes/splash"));
  EXPECT_EQ(router.source(), QUrl(QStringLiteral("qrc:/Xianlu/scenes/splash.qml")));
  EXPECT_EQ(changed.count(), 1);
}

TEST(ScreenRouter, PathWithoutLayoutIsLoggedAndTheScreenStays) {
  ScreenRouter router;
  router.change_scene(QStringLiteral("scenes/splash"));
  test::process_events();
  LogCapture log;
  struct Case {
    const char* path;
  };
  // The last path climbs out of the scenes folder and is refused like a missing or an empty one.
  for (const Case c : {Case{"scenes/no_such_screen"}, Case{""}, Case{"scenes/../AppShell"}}) {
    EXPECT_FALSE(router.change_scene(QString::fromUtf8(c.path))) << c.path;
    test::process_events();
    EXPECT_EQ(router.current_path(), QStringLiteral("scenes/splash")) << c.path;
    // The requested path keeps even a refused request, so it does not tell which screen is
    // showing.
    EXPECT_EQ(router.requested_path(), QString::fromUtf8(c.path));
  }
  EXPECT_EQ(log.count("ScreenRouter: no screen at"), 3);
}

TEST(ScreenRouter, OnlyTheLastOfSeveralRequestsInOneTurnLands) {
  ScreenRouter router;
  QSignalSpy changed(&router, &ScreenRouter::scene_changed);
  router.change_scene(QStringLiteral("AppShell"));
  // The scheme and the file ending are stripped, so this names the same screen as "scenes/splash".
  // It replaces the request before it, and one signal is sent, not two.
  router.change_scene(QStringLiteral("res://scenes/splash.qml"));
  test::process_events();
  EXPECT_EQ(changed.count(), 1);
  EXPECT_EQ(router.source(), QUrl(QStringLiteral("qrc:/Xianlu/scenes/splash.qml")));
}

}  // namespace
}  // namespace xianlu
