// The life log in a window: what a continued life shows at once and plays
// in, where a commit puts the new rows, how a row and the live card type,
// and the log's model under Qt's model checker.

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QPointer>
#include <QSignalSpy>
#include <QWheelEvent>

#include "kit/kit_support.h"
#include "run/history_event_slot.h"
#include "run/history_panel.h"
#include "run/history_log_model.h"
#include "kit/tag_pill.h"
#include "services/services.h"
#include "shell/ui_clock.h"
#include "state/game_state.h"
#include "support/ui_test_env.h"

namespace xianlu {
namespace {

// The tests load this HistoryLog item, take the HistoryPanel from its "model" property and drive
// both together. A test adds entries to the GameState, tells the panel to present them or to show,
// finish or commit a card, then steps the UI clock and looks at the log rows, the live card and
// the scroll position. Which entries count as already revealed is set through static HistoryPanel
// calls, so that must be done before present_primary. Typing, pops and pauses move on only as the
// test advances the clock.
const char* PANEL = R"(HistoryLog { width: 640; height: 1100 })";

struct HistoryPanelTest : ::testing::Test {
  test::UiTestContext app;
  QQmlEngine engine;
  std::unique_ptr<test::InlineLayout> layout;
  HistoryPanel* panel = nullptr;

  void SetUp() override {
    app.context.clock()->reset();
    // The layout keeps using the engine, which is declared before it and so outlives it. The panel
    // pointer is borrowed from the layout and must not be deleted here.
    layout = std::make_unique<test::InlineLayout>(engine, PANEL);
    // A layout that fails to load has no root and leaves the panel null. The assertion below then
    // prints the QML errors and the test body is not run.
    panel = layout->root() ? layout->root()->property("model").value<HistoryPanel*>() : nullptr;
    ASSERT_NE(panel, nullptr) << layout->errors().toStdString();
    test::process_events();
  }
  GameState& game() { return app.context.services().game_state(); }
  void add(const std::string& content, bool owned = false) {
    // The age is fixed at 10 and there are no chips, so such rows only type. The card_owned flag
    // decides whether a commit gives this entry a row of its own or lets the card stand for it.
    game().add_history_entry(Json{{"content", content}, {"age", 10}, {"card_owned", owned}, {"chips", Json::array()}});
  }
  // Steps the clock in small slices, letting frames pass between them.
  void run(double seconds) {
    // Each reveal step may start the next one, so a single large advance would not show the same
    // sequence. run(0.01) takes exactly one step.
    for (double t = 0; t < seconds; t += 0.01) {
      app.context.clock()->advance(0.01);
      test::process_events();
    }
  }
  const HistoryLogModel& log() const { return panel->log_model(); }
  // The view's foot with its rows, card and spacer laid out now.
  double content_end() const {
    panel->scroll_foot();
    return panel->property("content_end").toDouble();
  }
};

TEST_F(HistoryPanelTest, AContinuedLifeShowsAllButItsTailAndPlaysTheTailIn) {
  for (int i = 0; i < 5; ++i) add("第" + std::to_string(i) + "件事");
  struct Case { int tail; int at_once; std::vector<int> played; };
  // Five entries with a tail of 2 show rows 0 to 2 at once and play 3 and 4. A tail of 0 shows all
  // five and signals none. The second case reuses the panel, so preparing must replace what the
  // first left behind.
  for (const Case& c : std::vector<Case>{{2, 3, {3, 4}}, {0, 5, {}}}) {
    HistoryPanel::prepare_restored_reveal(c.tail);
    QSignalSpy revealed(panel, &HistoryPanel::history_entry_revealed);
    panel->present_primary();
    // Read before the clock moves, so rows still to be played are not counted yet.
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
  // Two old rows stand at 0 and 1. With two new entries not owned, the card goes to 2 and the new
  // rows follow at 3 and 4. With three new entries and the last owned, the first two take 2 and 3,
  // and the card takes 4 in place of the third, with that entry's key.
  const std::vector<Case> cases = {{2, false, 2, false}, {0, false, 2, false}, {3, true, 4, true}};
  for (const Case& c : cases) {
    // A history of its own per case, so the log is drawn afresh.
    game().clear_current_run();
    add("旧事一" + std::to_string(c.added));
    add("旧事二");
    // Called after the old entries are added and before they are presented, so that they appear at
    // once instead of typing in ahead of the card.
    HistoryPanel::mark_all_revealed();
    panel->present_primary();
    panel->display_event(Json{{"description_template", "山门外有人候你。"},
                              {"choices", Json::array({Json{{"text", "去见"}}})}});
    run(3.0);
    ASSERT_EQ(panel->event_phase(), HistoryPanel::CHOICE_READY);
    // The entries arrive while the card is still live and nothing presents them, so the commit
    // itself has to bring them into the log.
    for (int i = 0; i < c.added; ++i) add("新事" + std::to_string(i), c.owned && i == c.added - 1);
    panel->commit_choice_result_to_history();
    int card_at = -1;
    for (int i = 0; i < log().size(); ++i)
      if (log().at(i).kind == HistoryLogModel::Card) card_at = i;
    EXPECT_EQ(card_at, c.card_position) << c.added;
    ASSERT_GE(card_at, 0);
    EXPECT_EQ(!log().at(card_at).key.isEmpty(), c.keyed) << c.added;
    EXPECT_EQ(log().at(card_at).card.value("body").toString().contains(QStringLiteral("山门外有人候你")), true);
    // An owning card replaces its entry's row, giving 2 + 3 = 5 rows. Otherwise the card is one
    // row more: 2 + 2 + 1 = 5, or 2 + 0 + 1 = 3.
    EXPECT_EQ(log().size(), 2 + c.added + (c.keyed ? 0 : 1));
    // Keys follow entries, not rows: a card that owns no entry adds a row but no key.
    EXPECT_EQ(panel->rendered_key_count(), 2 + c.added);
    EXPECT_EQ(panel->live_card(), nullptr);
  }
}

// The layout makes the live card's item for the panel's card, feeds its
// width and place back, and drops it with the card.
TEST_F(HistoryPanelTest, EachLiveCardHasOneItemOfItsOwnThatGoesWithIt) {
  add("旧事");
  HistoryPanel::mark_all_revealed();
  panel->present_primary();
  auto* list = layout->find<QQuickItem>("HistoryList");
  ASSERT_NE(list, nullptr);
  // Finds the items whose "model" is this very card, so a leftover item of an earlier card is not
  // mistaken for it. A null card matches nothing.
  auto items_of = [list](const HistoryEventSlot* card) {
    QList<QQuickItem*> out;
    for (QQuickItem* child : list->childItems())
      if (card && child->property("model").value<HistoryEventSlot*>() == card) out.push_back(child);
    return out;
  };
  // A QPointer turns null when its object is destroyed, so the second turn can ask about the first
  // card without touching freed memory.
  QPointer<HistoryEventSlot> first;
  for (int turn = 0; turn < 2; ++turn) {
    panel->display_event(Json{{"description_template", "雨夜有人叩门。"},
                              {"choices", Json::array({Json{{"text", "开门"}}, Json{{"text", "不应"}}})}});
    run(3.0);
    ASSERT_EQ(panel->event_phase(), HistoryPanel::CHOICE_READY) << turn;
    HistoryEventSlot* card = panel->live_card();
    ASSERT_NE(card, nullptr);
    const QList<QQuickItem*> items = items_of(card);
    ASSERT_EQ(items.size(), 1) << turn;
    QQuickItem* item = items.front();
    EXPECT_TRUE(item->isVisible());
    EXPECT_DOUBLE_EQ(item->width(), list->width());
    EXPECT_DOUBLE_EQ(card->width(), item->width());
    EXPECT_DOUBLE_EQ(card->property("height").toDouble(), item->height());
    EXPECT_GT(item->height(), 0.0);
    EXPECT_TRUE(card->on_screen());
    EXPECT_DOUBLE_EQ(item->opacity(), 1.0) << "faded in";
    EXPECT_DOUBLE_EQ(item->y(), panel->property("card_top").toDouble());
    if (turn == 1) {
      EXPECT_TRUE(first.isNull()) << "the last card's view-model went with its item";
    }
    first = card;
    QPointer<QQuickItem> shown = item;
    panel->commit_choice_result_to_history();
    test::process_events();
    // processEvents does not by itself carry out deleteLater outside an event loop, so the
    // deferred deletes are sent by hand. Without this the first card could still exist when the
    // second turn checks it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(panel->live_card(), nullptr);
    EXPECT_TRUE(shown.isNull() || !shown->parentItem() || !shown->isVisible()) << "the card's item left the log";
  }
}

TEST_F(HistoryPanelTest, ALogRowTypesTwoAtATimeAndATapBetweenRowsIsNotUsed) {
  add("一二三四五六七");
  add("下一行");
  // Unlike mark_all_revealed, this leaves both entries unrevealed. Only the first has a row at
  // this point, as the second waits for it to finish.
  HistoryPanel::reset_playback_state();
  panel->present_primary();
  test::process_events();
  ASSERT_EQ(log().size(), 1);
  EXPECT_EQ(log().at(0).state, HistoryLogModel::Typing);
  std::vector<int> shown;
  // Records each new value of the count once and skips 0, where nothing is typed yet. The limit of
  // 200 steps, two seconds, keeps a stalled row from hanging the test.
  for (int i = 0; i < 200 && shown.size() < 4; ++i) {
    app.context.clock()->advance(0.01);
    test::process_events();
    const int n = log().at(0).revealed;
    if (n != 0 && (shown.empty() || shown.back() != n)) shown.push_back(n);
  }
  EXPECT_EQ(shown, (std::vector<int>{2, 4, 6, -1}));  // -1: the whole row, all seven
  run(0.2);  // into the pause before the next row
  EXPECT_TRUE(HistoryPanel::playback_active());
  // Playback is still active, but no text is being typed that the tap could complete, so the
  // request must return false.
  EXPECT_FALSE(panel->request_fast_text_reveal());
}

// Several tests share this card. The spacer test relies on its three options taking more than 100
// pixels, the room that has to be made up once they vanish.
const Json CARD{{"description_template", "山门外有人候你，手里提着一盏旧灯。"},
                {"choices", Json::array({Json{{"text", "去见"}}, Json{{"text", "不见"}}, Json{{"text", "托人回话"}}})}};

// The text is long enough for a tap to land while it is still typing, and three chips give two
// gaps to measure between pops.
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
    bool shown = false;
    // The callback ends the loop below. If it never comes, or reports false, the loop stops after
    // 1000 steps, ten seconds, and the assertion on shown fails.
    panel->transition_to_choice_result(result_entry(), [&](bool ok) { shown = ok; });
    std::vector<double> popped;
    bool tapped = false;
    for (int i = 0; i < 1000 && !shown; ++i) {
      app.context.clock()->advance(0.01);
      test::process_events();
      const int typed = card->property("result_revealed").toInt();
      // Waits until more than two characters are out, so the tap surely falls in the middle of the
      // typing. It is sent once, because a later one would find the text already whole.
      if (!tapped && c.hurried && typed > 2) {
        EXPECT_TRUE(panel->request_fast_text_reveal());
        EXPECT_EQ(card->property("result_revealed").toInt(), -1) << "the whole result at once";
        tapped = true;
      }
      const QVariantList pops = card->property("result_pops").toList();
      // Starts from the number already recorded, so each pop's time is taken once however many
      // steps it stays in the list.
      for (int p = static_cast<int>(popped.size()); p < pops.size(); ++p)
        popped.push_back(pops[p].toMap().value("at").toDouble());
    }
    ASSERT_TRUE(shown);
    EXPECT_EQ(tapped, c.hurried);
    ASSERT_EQ(popped.size(), 3u);
    // Pops land on clock steps of 0.01, so a gap may be off by a step at either end; 0.021 allows
    // for two steps and rounding. The accepted ranges, about 0.03 to 0.07 and 0.16 to 0.20, do not
    // overlap.
    for (std::size_t i = 1; i < popped.size(); ++i) EXPECT_NEAR(popped[i] - popped[i - 1], c.gap, 0.021) << i;
  }
}

TEST_F(HistoryPanelTest, TheLogKeepsItsHeightFromOneCardToTheNextThroughTheSpacer) {
  add("旧事");
  HistoryPanel::mark_all_revealed();
  panel->present_primary();
  panel->display_event(CARD);
  run(4.0);
  ASSERT_EQ(panel->event_phase(), HistoryPanel::CHOICE_READY);
  bool done = false;
  panel->transition_to_choice_result(Json{{"content", "你去了。"}}, [&](bool) { done = true; });
  for (int i = 0; i < 600 && !done; ++i) run(0.01);
  ASSERT_TRUE(done);
  run(0.1);
  // Measured with the finished card still live. The commit turns it into a log row without the
  // room its options had, and the spacer must make up the difference.
  const double before = content_end();
  panel->commit_choice_result_to_history();
  EXPECT_TRUE(panel->spacer_shown()) << "the vanished choices' room moves to the foot";
  EXPECT_GT(panel->spacer_height(), 100.0);
  run(0.1);
  EXPECT_NEAR(content_end(), before, 10.0);

  // One short line and one option need less room than the last card, so the log would shrink here
  // if the spacer did not make up for it.
  panel->display_event(Json{{"description_template", "又一日。"}, {"choices", Json::array({Json{{"text", "好"}}})}});
  // The lowest value over all the steps is kept, since a dip of a single frame would already show
  // as a jump.
  double lowest = 1e9;
  for (int i = 0; i < 400 && panel->event_phase() != HistoryPanel::CHOICE_READY; ++i) {
    run(0.01);
    // Once the options are live, what is left of the spacer goes.
    if (panel->event_phase() != HistoryPanel::CHOICE_READY) lowest = std::min(lowest, content_end());
  }
  EXPECT_GE(lowest, before - 10.0) << "the log does not shrink while the next card comes in";
  EXPECT_FALSE(panel->spacer_shown()) << "what is left goes once the choices are ready";
}

TEST_F(HistoryPanelTest, AScrollByThePlayerHoldsTheViewUntilTheNextCard) {
  for (int i = 0; i < 30; ++i) add("第" + std::to_string(i) + "件旧事，记在这里，免得忘了。");
  HistoryPanel::mark_all_revealed();
  panel->present_primary();
  run(0.5);
  auto* sc = layout->find<QQuickItem>("HistoryScroll");
  // A Flickable's origin need not be zero, so it is part of the sum. With origin 0, content 2000
  // and a view of 1100, the foot is at 900.
  auto foot_of = [sc] {
    return sc->property("originY").toDouble() + sc->property("contentHeight").toDouble() - sc->height();
  };
  const double foot = foot_of();
  ASSERT_GT(foot, 100.0);
  EXPECT_NEAR(sc->property("contentY").toDouble(), foot, 1.0);

  // Without a card a bubble starts from the middle of the view.
  EXPECT_EQ(panel->get_choice_anchor_global_position(0), sc->mapToScene(QPointF(sc->width() / 2, sc->height() / 2)));

  // The log's own follow is no hand of the player's; a notch of the wheel up is.
  EXPECT_FALSE(panel->user_scroll_hold());
  QWheelEvent wheel(QPointF(100, 100), sc->mapToScene(QPointF(100, 100)), QPoint(), QPoint(0, 120), Qt::NoButton,
                    Qt::NoModifier, Qt::NoScrollPhase, false);
  // sendEvent delivers the wheel before it returns, so the hold can be checked with no frame in
  // between.
  QCoreApplication::sendEvent(sc, &wheel);
  EXPECT_TRUE(panel->user_scroll_hold());
  // The view is then where the player rolled it.
  const double read_at = foot - 300.0;
  sc->setProperty("contentY", read_at);
  panel->present_primary();  // nothing new: a follow that is not forced
  run(0.5);
  // Compared exactly: during the hold nothing may move the view, not even slightly.
  EXPECT_DOUBLE_EQ(sc->property("contentY").toDouble(), read_at);

  panel->display_event(CARD);
  // The new card releases the hold at once, before any time passes. The foot is worked out anew
  // below because the card has made the content longer.
  EXPECT_FALSE(panel->user_scroll_hold());
  run(4.0);
  EXPECT_NEAR(sc->property("contentY").toDouble(), foot_of(), 1.0);
}

// The log's model under Qt's checker through a life's changes: rows shown
// at once, one typed in with its chips, a committed card, a new life.
TEST_F(HistoryPanelTest, TheLogModelStaysSoundThroughALife) {
  QAbstractItemModelTester tester(panel->log(), QAbstractItemModelTester::FailureReportingMode::Fatal);
  QSignalSpy resets(panel->log(), &QAbstractItemModel::modelReset);
  add("旧事一");
  add("旧事二");
  HistoryPanel::mark_all_revealed();
  panel->present_primary();
  ASSERT_EQ(log().size(), 2);
  const QModelIndex first = panel->log()->index(0);
  EXPECT_EQ(first.data(HistoryLogModel::KindRole).toInt(), HistoryLogModel::Entry);
  EXPECT_EQ(first.data(HistoryLogModel::RevealedRole).toInt(), -1);
  EXPECT_EQ(first.data(HistoryLogModel::RevealStateRole).toInt(), HistoryLogModel::Shown);
  EXPECT_TRUE(first.data(HistoryLogModel::TextRole).toString().startsWith(QStringLiteral("旧事一")));
  EXPECT_TRUE(first.data(HistoryLogModel::AgeRole).toString().contains(QStringLiteral("10")));

  // A new row with chips plays in: typed, then its pills pop in one by one.
  game().add_history_entry(Json{{"content", "得一枚旧铜钱"},
                                {"age", 11},
                                {"chips", Json::array({Json{{"kind", "stat"}, {"stat", "fortune"}, {"delta", 1}, {"text", "机缘 +1"}},
                                                       Json{{"kind", "item"}, {"rarity", "blue"}, {"text", "旧铜钱"}}})}});
  // The first two entries are already revealed and nothing marks the third, so presenting again
  // appends just that row and starts typing it.
  panel->present_primary();
  ASSERT_EQ(log().size(), 3);
  EXPECT_EQ(log().at(2).state, HistoryLogModel::Typing);
  EXPECT_EQ(log().at(2).chips.size(), 2);
  bool popped_one = false;
  for (int i = 0; i < 400 && HistoryPanel::playback_active(); ++i) {
    run(0.01);
    // Looks for a step with exactly one of the two pills popped. If both came together the count
    // would go straight from 0 to 2.
    if (log().at(2).chip_pops.size() == 1) popped_one = true;
  }
  EXPECT_TRUE(popped_one) << "the pills pop one at a time";
  EXPECT_EQ(log().keyed_count(), 3);

  // A card's result shows in place and goes into the log as a card row.
  panel->display_event(CARD);
  run(4.0);
  ASSERT_EQ(panel->event_phase(), HistoryPanel::CHOICE_READY);
  bool done = false;
  panel->transition_to_choice_result(result_entry(), [&](bool ok) { done = ok; });
  for (int i = 0; i < 800 && !done; ++i) run(0.01);
  ASSERT_TRUE(done);
  EXPECT_TRUE(panel->live_card()->property("result_shown").toBool());
  EXPECT_EQ(panel->live_card()->property("result_revealed").toInt(), -1);
  // As the entry is owned by the card, the commit adds one row, from 3 to 4, and not a row for
  // each.
  game().add_history_entry(Json{{"content", result_entry()["content"]}, {"age", 12}, {"card_owned", true}});
  panel->commit_choice_result_to_history();
  ASSERT_EQ(log().size(), 4);
  const QVariantMap card = log().at(3).card;
  EXPECT_EQ(log().at(3).kind, HistoryLogModel::Card);
  EXPECT_TRUE(card.value("result").toBool());
  EXPECT_TRUE(card.value("result_text").toString().contains(QStringLiteral("渡口")));
  // The entry added above has no chips, so these three can only come from the result shown on the
  // live card.
  EXPECT_EQ(card.value("result_chips").toList().size(), 3);
  run(0.2);

  // A new life begins the log afresh.
  const qsizetype reset_before = resets.size();
  game().clear_current_run();
  add("新的一生");
  HistoryPanel::mark_all_revealed();
  panel->present_primary();
  // Compared with the count taken just before, as resets may also have happened earlier.
  EXPECT_GT(resets.size(), reset_before);
  ASSERT_EQ(log().size(), 1);
  EXPECT_TRUE(log().at(0).text.startsWith(QStringLiteral("新的一生")));
}

}  // namespace
}  // namespace xianlu
