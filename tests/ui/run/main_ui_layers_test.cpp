// The run screen with layers of the test put into its layout: what it waits
// for, what it drops after eight waits, and what it hands each layer.

#include <gtest/gtest.h>

#include "core/log.h"
#include "run/run_layers.h"
#include "run_screen_fixture.h"
#include "services/services.h"
#include "services/theme_manager.h"
#include "state/game_state.h"

namespace xianlu {
namespace {

// The fakes below take the place of the layers the run screen works with: they record what they
// are handed, and a playing one ends only when the test emits its signal. Each test calls build,
// puts its fakes into the layout under fixed names and then calls open, so the screen finds them
// there. It waits for a choice card, takes an option and steps the clock. The flow state then
// tells whether the screen is still holding the result or has gone on to the next event.
struct FakeReveal : RunRevealLayer {
  bool busy = false;
  std::vector<Json> played;
  bool play_queue(const Json& items) override {
    // A refused queue is not recorded, so played holds only what was accepted. Accepting one makes
    // the layer busy until finish is called.
    if (busy) return false;
    played.push_back(items);
    busy = true;
    return true;
  }
  bool is_playing() const override { return busy; }
  void finish() {
    // Cleared before the signal, because a directly connected slot may call play_queue again
    // during the emission and would otherwise be refused.
    busy = false;
    Q_EMIT queue_finished();
  }
};

struct FakeCeremony : RealmCeremonyLayer {
  std::vector<RealmRevealRequest> requests;
  bool play_realm_reveal(const RealmRevealRequest& request) override {
    requests.push_back(request);
    // Accepts each request and never ends by itself; the result stays held until close is called.
    return true;
  }
  void close() { Q_EMIT reveal_finished(); }
};

struct FakeFeedback : RunFeedbackLayer {
  bool accept = true;
  int results = 0;
  RunCharacterPanel* panel_seen = nullptr;
  QPointF from;
  bool play_result_feedback(const Json&, QPointF source_pos, RunCharacterPanel* character_panel, const Json&) override {
    ++results;
    panel_seen = character_panel;
    from = source_pos;
    return accept;
  }
  void finish() { Q_EMIT feedback_finished(); }
};

struct FakePanel : RunCharacterPanel {
  int refreshes = 0;
  // Starts at -1 because {0, 0} is a real expected value, and a default of zero would hide that
  // the limits were never set.
  std::pair<int, int> limits{-1, -1};
  void refresh() override { ++refreshes; }
  void set_display_item_limits(int tags, int possessions) override { limits = {tags, possessions}; }
  void tap_overflow(const QString& kind) { Q_EMIT inventory_overflow_tapped(kind); }
};

struct FakeOverlay : RunOverlay {
  int opened = 0;
  bool reach_changed = false;
  void open() override { ++opened; }
  // Reading does not clear the flag, so it keeps reporting a change until the test resets it.
  bool detect_reach_change() override { return reach_changed; }
};

struct FakeRipple : RunRipple {
  int plays = 0;
  void play() override { ++plays; }
};

Json trigger_payload() {
  return Json{{"title", "玉佩微鸣"}, {"icon_path", "assets/ui/icons/ui_icon_cloud_ornament.png"}, {"line", "一缕清光"}};
}

struct MainUiLayersTest : test::RunScreenFixture {
  GameState& game() { return app.context.services().game_state(); }
  // Takes the card's first option and lets the result type in.
  void choose_and_settle() {
    screen->_on_choice(0);
    run(8.0);
  }
};

TEST_F(MainUiLayersTest, APossessionRevealWaitsForItsBusyLayerAndHoldsTheTurnUntilItFinishes) {
  build();
  auto* reveal = put<FakeReveal>("PossessionTriggerReveal");
  open();
  ASSERT_TRUE(until_choice_card());
  reveal->busy = true;  // still playing an earlier queue
  // Queued before the option is taken, so the payload is already waiting when the result settles
  // and the screen turns to its reveals.
  ASSERT_TRUE(game().relics().queue_reveal(trigger_payload(), "possession_test"));
  choose_and_settle();
  EXPECT_TRUE(reveal->played.empty());
  EXPECT_EQ(flow_state(), GameFlowController::SHOWING_RESULT);

  // This ends the earlier queue. The screen then tries again, and the fake accepts and is busy
  // once more, so a second finish is needed before the flow can go on.
  reveal->finish();
  run(0.2);
  ASSERT_EQ(reveal->played.size(), 1u);
  // The layer receives the whole queue as one array: the first index picks the call, the second
  // the payload in it.
  EXPECT_EQ(json::get_string(reveal->played[0][0], "title"), "玉佩微鸣");
  EXPECT_EQ(flow_state(), GameFlowController::SHOWING_RESULT) << "the next card waits for the reveal";

  reveal->finish();
  run(3.5);  // past the result bubbles
  EXPECT_EQ(flow_state(), GameFlowController::SHOWING_EVENT);
}

TEST_F(MainUiLayersTest, ALayerBusyThroughEightWaitsHasItsItemsDroppedWithOneWarning) {
  build();
  auto* reveal = put<FakeReveal>("PossessionTriggerReveal");
  open();
  ASSERT_TRUE(until_choice_card());
  reveal->busy = true;
  ASSERT_TRUE(game().relics().queue_reveal(trigger_payload(), "possession_test"));
  LogCapture log;
  choose_and_settle();
  for (int i = 0; i < 8; ++i) {
    // Checked before each signal, so the last pass proves that seven further waits do not yet drop
    // the payload; only the eighth does.
    EXPECT_EQ(flow_state(), GameFlowController::SHOWING_RESULT) << "wait " << i;
    Q_EMIT reveal->queue_finished();  // another queue ended; the layer stays busy
    run(0.1);
  }
  run(3.5);  // past the result bubbles
  EXPECT_EQ(log.count("MainUI: 所持演出层播放未收幕，丢弃 1 条载荷防流程卡死"), 1);
  EXPECT_TRUE(reveal->played.empty());
  EXPECT_EQ(flow_state(), GameFlowController::SHOWING_EVENT);
}

TEST_F(MainUiLayersTest, TheResultIsCommittedWhenTheBubblesEndOrTheGuardsGiveUp) {
  struct Case {
    const char* name;
    bool accept;
    bool finishes;
    const char* warning;  // "" for none
  };
  for (const Case& c : std::vector<Case>{
           {"finishes", true, true, ""},
           {"refused", false, false, "MainUI: FeedbackLayer 播放失败，直接推进下一事件"},
           {"never ends", true, false, "MainUI: 结算反馈未结束，已由流程保护推进下一事件"},
       }) {
    SCOPED_TRACE(c.name);
    build();
    auto* feedback = put<FakeFeedback>("FeedbackLayer");
    auto* character = put<FakePanel>("CharacterPanel");
    feedback->accept = c.accept;
    open();
    ASSERT_TRUE(until_choice_card());
    LogCapture log;
    // The count may already be above zero, so the loop and the check look for one more than
    // before.
    const int before = feedback->results;  // the cards that answered themselves
    screen->_on_choice(0);
    for (int i = 0; i < 400 && feedback->results == before; ++i) run(0.05);
    ASSERT_EQ(feedback->results, before + 1);
    EXPECT_EQ(feedback->panel_seen, character);
    EXPECT_NE(feedback->from, QPointF());
    if (c.accept) {
      run(1.0);
      EXPECT_EQ(flow_state(), GameFlowController::SHOWING_RESULT) << "the bubbles are waited for";
    }
    if (c.finishes) feedback->finish();
    // A finished layer lets the flow go on within 0.3 seconds. The other two cases need the longer
    // wait, and "never ends" has already spent a second above before the guard is due.
    run(c.finishes ? 0.3 : 3.5);
    EXPECT_EQ(flow_state(), GameFlowController::SHOWING_EVENT);
    if (*c.warning) {
      EXPECT_EQ(log.count(c.warning), 1);
    }
    // Counts by the common prefix, so the expected warning must also be the only one, and the case
    // that finishes must log none.
    EXPECT_EQ(log.count("MainUI: "), *c.warning ? 1 : 0);
    EXPECT_GT(character->refreshes, 1);
    // Drops this case's screen before the next pass builds another; the fakes put into it must not
    // be used after this.
    window.reset();
  }
}

TEST_F(MainUiLayersTest, AStagedCeremonyPlaysBeforeTheResultAndHoldsItUntilClosed) {
  build();
  auto* ceremony = put<FakeCeremony>("RealmBreakthroughReveal");
  open();
  ASSERT_TRUE(until_choice_card());
  game().breakthroughs().stage_breakthrough_failure_reveal(2, "fail", 1);
  screen->_on_choice(0);
  run(3.0);
  ASSERT_EQ(ceremony->requests.size(), 1u);
  // The choice may stage a ceremony of its own over the one staged here.
  const RealmRevealRequest& request = ceremony->requests[0];
  if (request.outcome == "fail") {
    EXPECT_EQ(request.realm_index, 2);
    EXPECT_TRUE(request.realm_name.empty());
  } else {
    EXPECT_EQ(request.outcome, "success");
    EXPECT_FALSE(request.realm_name.empty());
  }
  EXPECT_FALSE(request.tags.empty());
  EXPECT_TRUE(game().breakthroughs().peek_breakthrough_reveal().empty()) << "a ceremony plays once";
  // The result must stay out of the log while the ceremony is open, so the count has to be the
  // same five seconds later.
  const std::size_t rows = panel()->rendered_key_count();
  run(5.0);
  EXPECT_EQ(flow_state(), GameFlowController::SHOWING_RESULT);
  EXPECT_EQ(panel()->rendered_key_count(), rows);

  ceremony->close();
  run(8.0);
  EXPECT_EQ(flow_state(), GameFlowController::SHOWING_EVENT);
  EXPECT_EQ(ceremony->requests.size(), 1u);
}

TEST_F(MainUiLayersTest, ThePanelGetsTheThemesLimitsAndItsOverflowOpensTheInventory) {
  struct Case {
    const char* theme;
    const char* layout;
    std::pair<int, int> limits;
  };
  for (const Case& c : std::vector<Case>{{"qingluan_jinxi", "scenes/main.qml", {0, 0}},
                                         {"jiaomo_xuanjing", "scenes/themes/main_jiaomo.qml", {5, 3}}}) {
    SCOPED_TRACE(c.theme);
    // Set before build, so that the screen comes up under the theme whose limits are checked.
    app.context.services().theme_manager().set_theme(c.theme);
    build(c.layout);
    auto* character = put<FakePanel>("CharacterPanel");
    auto* inventory = put<FakeOverlay>("FateInventoryOverlay");
    open();
    run(0.1);
    EXPECT_EQ(character->limits, c.limits);
    EXPECT_GE(character->refreshes, 1);
    character->tap_overflow(QStringLiteral("possessions"));
    character->tap_overflow(QStringLiteral("tags"));
    // Both kinds of overflow lead to the same overlay, hence two openings.
    EXPECT_EQ(inventory->opened, 2);
    window.reset();
  }
}

TEST_F(MainUiLayersTest, AChangeOfReachPulsesTheDaoMarkButtonAndPlaysTheRipple) {
  build();
  auto* marks = put<FakeOverlay>("DaoMarkPanelOverlay");
  auto* ripple = put<FakeRipple>("DaoMarkIconRipple");
  open();
  auto* button = window->find<QQuickItem>("DaoMarkButton");
  ASSERT_NE(button, nullptr);
  EXPECT_TRUE(button->isVisible()) << "the button shows with its panel";
  ASSERT_TRUE(until_choice_card());

  marks->reach_changed = true;
  screen->_on_choice(0);
  // No time has passed since the choice, so the ripple must be started by the choice itself.
  EXPECT_EQ(ripple->plays, 1);
  double peak = 1.0;
  // Twenty frames of 1/60 second cover a third of a second. The largest scale is kept because the
  // top of the pulse may fall between frames, which is also why the check allows 0.03.
  for (int i = 0; i < 20; ++i) {
    app.context.clock()->advance(1.0 / 60.0);
    peak = std::max(peak, button->scale());
  }
  EXPECT_NEAR(peak, 1.18, 0.03);
  app.context.clock()->advance(0.3);
  EXPECT_DOUBLE_EQ(button->scale(), 1.0);

  screen->_on_dao_mark_pressed();
  EXPECT_EQ(marks->opened, 1);
}

TEST_F(MainUiLayersTest, WithoutAPanelTheDaoMarkButtonStaysHidden) {
  build();
  open();
  auto* button = window->find<QQuickItem>("DaoMarkButton");
  // The button belongs to the layout even when no overlay is put in, so it must be found and be
  // hidden, not be absent.
  ASSERT_NE(button, nullptr);
  EXPECT_FALSE(button->isVisible());
}

}  // namespace
}  // namespace xianlu
