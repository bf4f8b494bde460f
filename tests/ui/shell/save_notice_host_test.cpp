// The window's note of a save that failed: the save manager's sentence shows
// above the screen, once, goes at a tap or after its time on the UI clock,
// and the next sentence takes its place.

#include <gtest/gtest.h>

#include <QTest>

#include <filesystem>

#include "shell/save_notice_host.h"
#include "shell/ui_clock.h"
#include "store/player_notices.h"
#include "store/save_manager.h"
#include "support/ui_test_env.h"

namespace xianlu {
namespace {

namespace fs = std::filesystem;

TEST(SaveNoticeHost, AFailedSaveIsToldOverTheScreenUntilTappedOrItsTimeIsUp) {
  test::UiTestContext app;
  app.context.clock()->reset();
  PlayerNotices::take();
  QQmlEngine engine;
  test::LayoutWindow window(engine, QStringLiteral("AppShell.qml"), 720, 1280, {{"start_path", QString()}});
  ASSERT_NE(window.root(), nullptr) << window.errors().toStdString();
  test::process_events();
  auto* host = window.find<SaveNoticeHost>("SaveNoticeHost");
  ASSERT_NE(host, nullptr);
  EXPECT_FALSE(host->isVisible());

  // The run save and the profile cannot be written: their temporary files are folders.
  SaveManager& saves = app.services.save_manager();
  for (const fs::path& target : {saves._run_save_path(), saves._user_profile_path()}) {
    fs::create_directories(fs::path(target.string() + ".tmp") / "x");
    for (int card = 0; card < 3; ++card) EXPECT_FALSE(saves.atomic_write_text(target, "{}"));
  }
  app.context.clock()->advance(0.05);
  test::process_events();
  ASSERT_TRUE(host->isVisible());
  auto* text = window.find<QQuickItem>("SaveNoticeText");
  EXPECT_EQ(text->property("text").toString(),
            QStringLiteral("这一世的进度没能存下（存档文件夹无法写入）。此时关闭游戏，这一世将无法接续。"));

  auto* panel = window.find<QQuickItem>("SaveNoticePanel");
  QTest::mouseClick(&window.window(), Qt::LeftButton, {},
                    panel->mapToScene(QPointF(panel->width() / 2, panel->height() / 2)).toPoint());
  test::process_events();
  EXPECT_TRUE(text->property("text").toString().startsWith(QStringLiteral("轮回进度没能存下")))
      << "the next sentence, each failing file told once";
  app.context.clock()->advance(SaveNoticeHost::SHOW_SECONDS - 0.1);
  test::process_events();
  EXPECT_TRUE(host->isVisible());
  app.context.clock()->advance(0.2);
  test::process_events();
  EXPECT_FALSE(host->isVisible());
}

}  // namespace
}  // namespace xianlu
