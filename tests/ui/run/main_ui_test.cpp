// The run screen on a life of its own: the result watchdog, and what going
// back to the title saves during a life and after it ended.

#include <gtest/gtest.h>

#include "core/log.h"
#include "core/random.h"
#include "flow/game_flow_controller.h"
#include "run/history_event_slot.h"
#include "run/history_panel.h"
#include "run/main_ui.h"
#include "services/services.h"
#include "shell/screen_router.h"
#include "shell/ui_clock.h"
#include "state/game_state.h"
#include "store/save_manager.h"
#include "run_screen_fixture.h"
#include "support/ui_test_env.h"
#include "ui_rules/title_screen_model.h"

namespace xianlu {
namespace {

struct MainUiTest : test::RunScreenFixture {
  void SetUp() override {
    build();
    open();
  }
};

TEST_F(MainUiTest, AResultThatNeverShowsIsForcedAfterTenSecondsOnce) {
  ASSERT_TRUE(until_choice_card());
  LogCapture log;
  const std::size_t rows_before = panel()->rendered_key_count();
  screen->_on_choice(0);
  test::process_events();  // arms the watchdog at the end of the frame
  // No frame passes: the transition waits on a frame, the clock runs on.
  app.context.clock()->advance(9.9);
  EXPECT_EQ(log.count("MainUI: 选择结果转场超时"), 0);
  app.context.clock()->advance(0.2);
  EXPECT_EQ(log.count("MainUI: 选择结果转场超时，已强制补全结果并继续事件流程"), 1);
  for (int i = 0; i < 200; ++i) {
    app.context.clock()->advance(0.05);
    test::process_events();
  }
  EXPECT_EQ(log.count("MainUI: 选择结果转场超时"), 1);
  EXPECT_GT(static_cast<std::size_t>(panel()->rendered_key_count()), rows_before);
}

TEST_F(MainUiTest, BackToTheTitleSavesOnlyALifeStillGoing) {
  ASSERT_TRUE(until_choice_card());
  SaveManager& saves = app.context.services().save_manager();
  saves.delete_save();
  screen->_on_settings_title_pressed();
  EXPECT_TRUE(saves.has_save());
  EXPECT_EQ(app.context.router()->requested_path(), QStringLiteral("scenes/start_screen"));
  EXPECT_TRUE(TitleScreenModel(app.context.services()).build().skip_entry_animation);
}

TEST_F(MainUiTest, BackToTheTitleAfterTheEndSavesNothing) {
  ASSERT_TRUE(until_choice_card());
  SaveManager& saves = app.context.services().save_manager();
  const int archived = static_cast<int>(saves.get_archived_endings().size());
  app.context.services().game_state().end_game(Json{{"type", "lifespan"}, {"text", "寿尽而终。"}});
  EXPECT_TRUE(screen->ending_started());
  EXPECT_EQ(static_cast<int>(saves.get_archived_endings().size()), archived + 1);
  EXPECT_FALSE(saves.has_save());
  screen->_on_settings_title_pressed();
  EXPECT_FALSE(saves.has_save());
}

}  // namespace
}  // namespace xianlu
