// The life log in a window: what a continued life shows at once and plays
// in, where a commit puts the new rows, and how a row types.

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QWheelEvent>

#include "kit/kit_support.h"
#include "run/history_event_slot.h"
#include "run/history_panel.h"
#include "run/history_slot.h"
#include "kit/tag_pill.h"
#include "services/services.h"
#include "shell/ui_clock.h"
#include "state/game_state.h"
#include "support/ui_test_env.h"

namespace xianlu {
namespace {

const char* PANEL = R"(
HistoryPanel {
  objectName: "HistoryPanel"; width: 640; height: 1100
  Flickable {
    objectName: "HistoryScroll"; anchors.fill: parent; contentHeight: list.height
    Column { id: list; objectName: "HistoryList"; width: 640; spacing: 12 }
  }
})";

struct HistoryPanelTest : ::testing::Test {
  test::UiTestContext app;
  QQmlEngine engine;
  std::unique_ptr<test::InlineLayout> layout;
  HistoryPanel* panel = nullptr;

  void SetUp() override {
    app.context.clock()->reset();
    layout = std::make_unique<test::InlineLayout>(engine, PANEL);
    panel = qobject_cast<HistoryPanel*>(layout->root());
    ASSERT_NE(panel, nullptr) << layout->errors().toStdString();
    test::process_events();
  }
  GameState& game() { return app.context.services().game_state(); }
  void add(const std::string& content, bool owned = false) {
    game().add_history_entry(Json{{"content", content}, {"age", 10}, {"card_owned", owned}, {"chips", Json::array()}});
  }
  // Steps the clock in small slices, letting frames pass between them.
  void run(double seconds) {
    for (double t = 0; t < seconds; t += 0.01) {
      app.context.clock()->advance(0.01);
      test::process_events();
    }
  }
  QList<QQuickItem*> children() const { return layout->find("HistoryList")->childItems(); }
};

TEST_F(HistoryPanelTest, AContinuedLifeShowsAllButItsTailAndPlaysTheTailIn) {
  for (int i = 0; i < 5; ++i) add("第" + std::to_string(i) + "件事");
  struct Case { int tail; int at_once; std::vector<int> played; };
  for (const Case& c : std::vector<Case>{{2, 3, {3, 4}}, {0, 5, {}}}) {
    HistoryPanel::prepare_restored_reveal(c.tail);
    QSignalSpy revealed(panel, &HistoryPanel::history_entry_revealed);
    panel->present_primary();
    EXPECT_EQ(panel->rendered_key_count(), c.at_once) << c.tail;
    run(8.0);
    EXPECT_FALSE(HistoryPanel::playback_active());
    EXPECT_EQ(panel->list_child_count(), 5);
    std::vector<int> played;
    for (const auto& args : revealed) played.push_back(args.at(0).toInt());
    EXPECT_EQ(played, c.played) << c.tail;
  }
}

TEST_F(HistoryPanelTest, ACommitPlacesNewRowsByWhetherTheCardOwnsTheNewestEntry) {
  struct Case { int added; bool owned; int card_position; bool keyed; };
  const std::vector<Case> cases = {{2, false, 2, false}, {0, false, 2, false}, {3, true, 4, true}};
  for (const Case& c : cases) {
    // A history of its own per case, so the log is drawn afresh.
    game().clear_current_run();
    add("旧事一" + std::to_string(c.added));
    add("旧事二");
    HistoryPanel::mark_all_revealed();
    panel->present_primary();
    panel->display_event(Json{{"description_template", "山门外有人候你。"},
                              {"choices", Json::array({Json{{"text", "去见"}}})}});
    run(3.0);
    ASSERT_EQ(panel->event_phase(), HistoryPanel::CHOICE_READY);
    HistoryEventSlot* card = panel->live_card();
    for (int i = 0; i < c.added; ++i) add("新事" + std::to_string(i), c.owned && i == c.added - 1);
    panel->commit_choice_result_to_history();
    const auto items = children();
    EXPECT_EQ(items.indexOf(card), c.card_position) << c.added;
    EXPECT_EQ(card->is_committed_history_slot(), c.keyed) << c.added;
    EXPECT_EQ(panel->rendered_key_count(), 2 + c.added);
    EXPECT_EQ(panel->live_card(), nullptr);
  }
}

TEST_F(HistoryPanelTest, ALogRowTypesTwoAtATimeAndATapBetweenRowsIsNotUsed) {
  add("一二三四五六七");
  add("下一行");
  HistoryPanel::reset_playback_state();
  panel->present_primary();
  test::process_events();
  auto* row = qobject_cast<HistorySlot*>(children().value(0));
  ASSERT_NE(row, nullptr);
  QQuickItem* label = row->get_plain_label();
  std::vector<int> shown;
  for (int i = 0; i < 200 && shown.size() < 4; ++i) {
    app.context.clock()->advance(0.01);
    test::process_events();
    const int n = label->property("visible_characters").toInt();
    if (n != 0 && (shown.empty() || shown.back() != n)) shown.push_back(n);
  }
  EXPECT_EQ(shown, (std::vector<int>{2, 4, 6, -1}));  // -1: the whole row, all seven
  run(0.2);  // into the pause before the next row
  EXPECT_TRUE(HistoryPanel::playback_active());
  EXPECT_FALSE(panel->request_fast_text_reveal());
}

const Json CARD{{"description_template", "山门外有人候你，手里提着一盏旧灯。"},
                {"choices", Json::array({Json{{"text", "去见"}}, Json{{"text", "不见"}}, Json{{"text", "托人回话"}}})}};

Json result_entry() {
  return Json{{"content", "你随他下山，一路无话，只在渡口分手时听他说了一句保重，你便记下了这一日的江风"},
              {"chips", Json::array({Json{{"kind", "stat"}, {"stat", "fortune"}, {"delta", 1}, {"text", "机缘 +1"}},
                                     Json{{"kind", "stat"}, {"stat", "inner_demon"}, {"delta", 1}, {"text", "心魔 +1"}},
                                     Json{{"kind", "item"}, {"rarity", "blue"}, {"text", "旧灯"}}})}};
}

TEST_F(HistoryPanelTest, AHurriedResultShowsWholeAndItsChipsFollowFasterApart) {
  struct Case { bool hurried; double gap; };
  for (const Case& c : std::vector<Case>{{true, 0.05}, {false, 0.18}}) {
    SCOPED_TRACE(c.hurried);
    game().clear_current_run();
    HistoryPanel::mark_all_revealed();
    panel->present_primary();
    panel->display_event(CARD);
    run(4.0);
    ASSERT_EQ(panel->event_phase(), HistoryPanel::CHOICE_READY);
    HistoryEventSlot* card = panel->live_card();
    HistorySlot* shown = nullptr;
    panel->transition_to_choice_result(result_entry(), [&](HistorySlot* row) { shown = row; });
    HistorySlot* row = nullptr;
    QQuickItem* rich = nullptr;
    std::vector<double> popped;
    QList<TagPill*> pills;
    bool tapped = false;
    for (int i = 0; i < 1000 && !shown; ++i) {
      app.context.clock()->advance(0.01);
      test::process_events();
      if (!row && !card->findChildren<HistorySlot*>().isEmpty()) row = card->findChildren<HistorySlot*>().first();
      if (row && !rich) rich = row->get_rich_label();
      if (rich && !tapped && c.hurried && rich->property("visible_characters").toInt() > 2) {
        EXPECT_TRUE(panel->request_fast_text_reveal());
        EXPECT_EQ(rich->property("visible_characters").toInt(), -1) << "the whole result at once";
        tapped = true;
      }
      if (row && pills.isEmpty()) pills = row->findChildren<TagPill*>();
      for (int p = static_cast<int>(popped.size()); p < pills.size() && pills[p]->opacity() > 0.0; ++p)
        popped.push_back(app.context.clock()->now());
    }
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(tapped, c.hurried);
    ASSERT_EQ(popped.size(), 3u);
    for (std::size_t i = 1; i < popped.size(); ++i) EXPECT_NEAR(popped[i] - popped[i - 1], c.gap, 0.021) << i;
  }
}

// The list's height once every item under it is laid out, whatever frames a loaded machine has drawn.
double settled_height(QQuickItem* item) {
  for (QQuickItem* child : item->childItems()) settled_height(child);
  item->ensurePolished();
  return item->height();
}

TEST_F(HistoryPanelTest, TheLogKeepsItsHeightFromOneCardToTheNextThroughTheSpacer) {
  add("旧事");
  HistoryPanel::mark_all_revealed();
  panel->present_primary();
  panel->display_event(CARD);
  run(4.0);
  ASSERT_EQ(panel->event_phase(), HistoryPanel::CHOICE_READY);
  bool done = false;
  panel->transition_to_choice_result(Json{{"content", "你去了。"}}, [&](HistorySlot*) { done = true; });
  for (int i = 0; i < 600 && !done; ++i) run(0.01);
  ASSERT_TRUE(done);
  QQuickItem* l = layout->find("HistoryList");
  run(0.1);
  const double before = settled_height(l);
  panel->commit_choice_result_to_history();
  ASSERT_NE(panel->continuity_spacer(), nullptr) << "the vanished choices' room moves to the foot";
  EXPECT_EQ(children().last(), panel->continuity_spacer());
  run(0.1);
  EXPECT_NEAR(settled_height(l), before, 10.0);

  panel->display_event(Json{{"description_template", "又一日。"}, {"choices", Json::array({Json{{"text", "好"}}})}});
  double lowest = 1e9;
  for (int i = 0; i < 400 && panel->event_phase() != HistoryPanel::CHOICE_READY; ++i) {
    run(0.01);
    // Once the options are live, what is left of the spacer goes.
    if (panel->event_phase() != HistoryPanel::CHOICE_READY) lowest = std::min(lowest, settled_height(l));
  }
  EXPECT_GE(lowest, before - 10.0) << "the log does not shrink while the next card comes in";
  EXPECT_EQ(panel->continuity_spacer(), nullptr) << "what is left goes once the choices are ready";
}

TEST_F(HistoryPanelTest, AScrollByThePlayerHoldsTheViewUntilTheNextCard) {
  for (int i = 0; i < 30; ++i) add("第" + std::to_string(i) + "件旧事，记在这里，免得忘了。");
  HistoryPanel::mark_all_revealed();
  panel->present_primary();
  run(0.5);
  auto* sc = layout->find<QQuickItem>("HistoryScroll");
  const double foot = sc->property("contentHeight").toDouble() - sc->height();
  ASSERT_GT(foot, 100.0);
  EXPECT_NEAR(sc->property("contentY").toDouble(), foot, 1.0);

  // The wheel marks the hand; the view is then where the player rolled it.
  QWheelEvent wheel(QPointF(100, 100), sc->mapToScene(QPointF(100, 100)), QPoint(), QPoint(0, 0), Qt::NoButton,
                    Qt::NoModifier, Qt::NoScrollPhase, false);
  QCoreApplication::sendEvent(sc, &wheel);
  EXPECT_TRUE(panel->user_scroll_hold());
  const double read_at = foot - 300.0;
  sc->setProperty("contentY", read_at);
  panel->present_primary();  // nothing new: a follow that is not forced
  run(0.5);
  EXPECT_DOUBLE_EQ(sc->property("contentY").toDouble(), read_at);

  panel->display_event(CARD);
  EXPECT_FALSE(panel->user_scroll_hold());
  run(4.0);
  EXPECT_NEAR(sc->property("contentY").toDouble(), sc->property("contentHeight").toDouble() - sc->height(), 1.0);
}

}  // namespace
}  // namespace xianlu
