// The run screen on a life of its own: the result watchdog, and what going
// back to the title saves during a life and after it ended.

#include <gtest/gtest.h>

#include <filesystem>

#include <QCoreApplication>
#include <QKeyEvent>

#include "core/log.h"
#include "core/random.h"
#include "flow/game_flow_controller.h"
#include "run/choice_button.h"
#include "run/history_event_slot.h"
#include "run/history_panel.h"
#include "run/history_slot.h"
#include "run/main_ui.h"
#include "run_screen_fixture.h"
#include "services/services.h"
#include "shell/screen_router.h"
#include "shell/ui_clock.h"
#include "state/game_state.h"
#include "store/ending_archive_store.h"
#include "store/save_manager.h"
#include "support/ui_test_env.h"
#include "ui_rules/run/run_log_rules.h"
#include "ui_rules/title/title_screen_model.h"

namespace xianlu {

// Puts a card of the test on screen as the screen's own, or runs the choice
// sequence on a selection of the test.
struct MainUiProbe {
  static void show(MainUI& screen, const Json& card) {
    screen._current_event = card;
    screen.history_panel()->display_event(card);
  }
  static void run_choice_sequence(MainUI& screen, const Json& selection) {
    screen._choice_resolution_in_progress = true;
    screen._run_choice_sequence(selection, QPointF(10, 10), 0);
  }
  static bool resolving(const MainUI& screen) { return screen._choice_resolution_in_progress; }
  static void defer_ending(MainUI& screen, bool defer) { screen._defer_game_ended_presentation = defer; }
};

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

TEST_F(MainUiTest, F5OnTheRunScreenOfAPlayerBuildPlaysNoBatch) {
  // The batch belongs to the test channel's console; a player's F5 must not freeze the window.
  ASSERT_TRUE(until_choice_card());
  page->forceActiveFocus();
  LogCapture log;
  for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
    QKeyEvent key(type, Qt::Key_F5, Qt::NoModifier);
    QCoreApplication::sendEvent(&window->window(), &key);
  }
  test::process_events();
  EXPECT_EQ(log.count("SimulationRunner"), 0);
  EXPECT_EQ(flow_state(), GameFlowController::SHOWING_EVENT);
}

TEST_F(MainUiTest, BackToTheTitleSavesOnlyALifeStillGoing) {
  ASSERT_TRUE(until_choice_card());
  SaveManager& saves = app.context.services().save_manager();
  saves.run_store().delete_save();
  screen->_on_settings_title_pressed();
  EXPECT_TRUE(saves.has_save());
  EXPECT_EQ(app.context.router()->requested_path(), QStringLiteral("scenes/start_screen"));
  EXPECT_TRUE(TitleScreenModel(app.context.services()).build().skip_entry_animation);
}

TEST_F(MainUiTest, BackToTheTitleAfterTheEndSavesNothing) {
  ASSERT_TRUE(until_choice_card());
  SaveManager& saves = app.context.services().save_manager();
  const int archived = static_cast<int>(saves.archive_store().get_archived_endings().size());
  app.context.services().game_state().end_game(Json{{"type", "lifespan"}, {"text", "寿尽而终。"}});
  EXPECT_TRUE(screen->ending_started());
  EXPECT_EQ(static_cast<int>(saves.archive_store().get_archived_endings().size()), archived + 1);
  EXPECT_FALSE(saves.has_save());
  screen->_on_settings_title_pressed();
  EXPECT_FALSE(saves.has_save());
}

TEST_F(MainUiTest, AnEndedLifeTheArchiveCouldNotTakeWaitsForTheNextStart) {
  ASSERT_TRUE(until_choice_card());
  SaveManager& saves = app.context.services().save_manager();
  const int archived = static_cast<int>(saves.archive_store().get_archived_endings().size());
  // A folder where the archive's temporary file goes: the archive cannot be written.
  const std::filesystem::path blocked = saves._ending_archive_path().string() + ".tmp";
  std::filesystem::create_directories(blocked / "x");
  app.context.services().game_state().end_game(Json{{"type", "lifespan"}, {"text", "寿尽而终。"}});
  EXPECT_TRUE(screen->ending_started());
  EXPECT_EQ(static_cast<int>(saves.archive_store().get_archived_endings().size()), archived);
  // The ended life is kept, as ended, and the next start archives it.
  ASSERT_TRUE(saves.has_save());
  std::filesystem::remove_all(blocked);
  saves.run_store().migrate_stale_run_save();
  EXPECT_EQ(static_cast<int>(saves.archive_store().get_archived_endings().size()), archived + 1);
  EXPECT_FALSE(saves.has_save());
}

TEST_F(MainUiTest, SelfAnsweringAndSilentCardsOnScreen) {
  struct Case {
    const char* kind;
    bool answers_itself;
    bool relabelled;
  };
  for (const Case& c : std::vector<Case>{{"tribulation_roll", false, false},
                                         {"assist_ceremony", true, false},
                                         {"", false, true}}) {
    SCOPED_TRACE(c.kind);
    ASSERT_TRUE(until_choice_card());
    // A card answering itself takes option 0 of the flow's card: pass cards whose first option is barred.
    for (int guard = 0; guard < 20 && panel()->live_card()->get_choice_buttons().value(0)->disabled(); ++guard) {
      const auto buttons = panel()->live_card()->get_choice_buttons();
      int open_at = 0;
      while (open_at < buttons.size() && buttons[open_at]->disabled()) ++open_at;
      screen->_on_choice(open_at);
      run(2.0);
      ASSERT_TRUE(until_choice_card());
    }
    // The years are drawn by the flow for the card it holds: more than 0 this early in a life.
    Json card{{"description_template", "雷云压顶，天劫将至。"},
              {"event_mode", c.answers_itself ? "choice" : "silent"},
              {"continue_button_text", "度过 … 年"},
              {"choices", Json::array({Json{{"text", "度过 … 年"}}})}};
    if (*c.kind) card["_v19_kind"] = c.kind;
    MainUiProbe::show(*screen, card);
    HistoryEventSlot* shown = panel()->live_card();
    for (int i = 0; i < 400 && panel()->event_phase() != HistoryPanel::CHOICE_READY && !MainUiProbe::resolving(*screen);
         ++i) {
      app.context.clock()->advance(0.01);
      test::process_events();
    }
    test::process_events();
    EXPECT_EQ(MainUiProbe::resolving(*screen), c.answers_itself) << "answered without a tap";
    EXPECT_EQ(panel()->live_card(), shown);
    const QString text = shown->get_choice_buttons().value(0)->choice_text();
    if (c.relabelled) {
      EXPECT_TRUE(text.startsWith(QStringLiteral("度过 ")) && text != QStringLiteral("度过 … 年")) << text.toStdString();
    } else if (!c.answers_itself) {
      EXPECT_EQ(text, QStringLiteral("度过 … 年"));
    }
    if (c.answers_itself) run(12.0);  // its own resolution plays out
    else screen->_on_choice(0);
    run(2.0);
  }
}

TEST_F(MainUiTest, AResultThatIsTheEndingsTextGivesNoResultRowAndTheEndingCardFollows) {
  ASSERT_TRUE(until_choice_card());
  QPointer<HistoryEventSlot> card = panel()->live_card();
  const Json ending{{"type", "lifespan"}, {"text", "寿尽而终，葬于后山。"}};
  GameState& game = app.context.services().game_state();
  // The life ends while its choice is settled, as select_choice ends it.
  screen->flow()->mark_game_ended();
  MainUiProbe::defer_ending(*screen, true);
  game.end_game(ending);
  MainUiProbe::defer_ending(*screen, false);
  const Json selection{{"result", Json{{"result_text", "寿尽而终，葬于后山。"}}}, {"ending", ending}};
  MainUiProbe::run_choice_sequence(*screen, selection);
  test::process_events();
  ASSERT_FALSE(card.isNull());
  EXPECT_FALSE(card->property("result_shown").toBool()) << "no result row";
  for (ChoiceButton* b : card->get_choice_buttons()) EXPECT_FALSE(b->shown());
  run(12.0);
  EXPECT_TRUE(screen->ending_started());
  HistoryEventSlot* last = panel()->live_card();
  ASSERT_NE(last, nullptr);
  ASSERT_NE(last, card.data());
  const Json archived = app.context.services().save_manager().archive_store().get_archived_endings()[0];
  Json shown = game.get_last_ending();
  shown["epilogue"] = EndingEpilogueFormatter::build(archived, shown);
  const std::string body = last->get_display_text().toStdString();
  EXPECT_NE(body.find("寿尽而终，葬于后山。"), std::string::npos);
  const Json tags = json::get_array(shown["epilogue"], "tags");
  if (tags.size() >= 2) {
    EXPECT_NE(body.find("此生所负：" + json::loose_text(tags[0]) + "、" + json::loose_text(tags[1])), std::string::npos);
  }
}

}  // namespace
}  // namespace xianlu
