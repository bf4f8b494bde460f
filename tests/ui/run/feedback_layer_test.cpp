// The result feedback layer and its bubbles in a window: what a settled
// choice spawns, the one gain sound, the hurry, the one finish per playback,
// the bubbles' list as an item model, and a bubble's phases at speed.

#include <gtest/gtest.h>

#include <algorithm>

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QPointer>
#include <QTest>

#include "core/random.h"
#include "run/character_panel.h"
#include "run/feedback_bubble.h"
#include "run/feedback_layer.h"
#include "shell/ui_clock.h"
#include "state/game_state.h"
#include "support/ui_test_env.h"

namespace xianlu {
namespace {

using FeedbackBubbleMotion::Phase;

// The stage holds the real panel and the layer as siblings, with the layer last so that it lies on
// top. The object names are what SetUp searches for.
constexpr const char* STAGE = R"(
import QtQuick
import Xianlu
Item {
  Loader { objectName: "PanelLoader"; x: 0; y: 0; width: 720; source: "qrc:/Xianlu/scenes/ui/CharacterPanel.qml" }
  // Off the scene's origin, so a bubble placed in scene points would show it.
  Item { y: 30; width: 720; height: 1280; FeedbackLayer { objectName: "FeedbackLayer"; anchors.fill: parent } }
})";

// `root` has a visual parent but no owner: setParentItem does not transfer ownership, so TearDown
// deletes it while the window and engine still exist. The other pointers lead into that tree and
// end with it.
struct FeedbackTest : ::testing::Test {
  test::UiTestContext app;
  QQmlEngine engine;
  GameState& state = app.services.game_state();
  UiClock& clock = *app.context.clock();
  QQuickWindow window;
  QQuickItem* root = nullptr;
  QQuickItem* layer_item = nullptr;
  FeedbackLayer* layer = nullptr;
  CharacterPanel* panel = nullptr;
  const QPointF source{360, 1100};

  void SetUp() override {
    seed_global_rng(9);
    state.start_new_game(Json{{"name", "沈青"}, {"origin_id", "royal_orphan"}});
    // The engine is configured before the component is compiled, since the stage's imports and the
    // loaded panel are resolved at that point.
    AppContext::configure_engine(engine);
    QQmlComponent component(&engine);
    component.setData(STAGE, QUrl(QStringLiteral("qrc:/feedback_stage.qml")));
    root = qobject_cast<QQuickItem*>(component.create());
    ASSERT_NE(root, nullptr) << component.errorString().toStdString();
    window.resize(720, 1280);
    root->setParentItem(window.contentItem());
    root->setSize(QSizeF(720, 1280));
    // The window has to be shown and its events processed before anything is played, because the
    // layer refuses to play when it is not on screen.
    window.show();
    test::process_events();
    layer_item = root->findChild<QQuickItem*>(QStringLiteral("FeedbackLayer"));
    layer = layer_item ? layer_item->property("model").value<FeedbackLayer*>() : nullptr;
    panel = root->findChild<CharacterPanel*>();
    ASSERT_TRUE(layer && panel);
    panel->refresh();
    test::process_events();
  }
  void TearDown() override { delete root; }

  // Steps the clock in frames until `seconds` have passed.
  void run_for(double seconds) {
    // Time moves in whole frames and is rounded up: 0.35 s is 21 steps, while 0.04 s becomes 3
    // steps, or 0.05 s. The small 1e-9 keeps rounding in the sum from adding a frame when
    // `seconds` is an exact number of them.
    for (double t = 0; t < seconds - 1e-9; t += 1.0 / 60.0) {
      clock.advance(1.0 / 60.0);
      test::process_events();
    }
  }
  // The views are copied out, so a test can go on reading them after the clock has moved and rows
  // have been removed.
  std::vector<FeedbackBubbleList::View> bubbles() const {
    std::vector<FeedbackBubbleList::View> out;
    for (int i = 0; i < layer->bubbles()->count(); ++i) out.push_back(layer->bubbles()->view(i));
    return out;
  }
  QStringList bubble_texts() const {
    QStringList out;
    for (const FeedbackBubbleList::View& b : bubbles()) out << b.text;
    return out;
  }
  // The bubbles the layout draws, by the fields a screen test reads.
  QStringList drawn_stats() const {
    QStringList out;
    // An item without a `target_kind` property gives an empty string and is passed over, so only
    // bubbles aimed at a stat are listed.
    for (QQuickItem* child : layer_item->childItems())
      if (child->property("target_kind").toString() == "stat") out << child->property("stat_name").toString();
    return out;
  }
};

// Each refusal has one cause: no panel, then a hidden layer, then a payload without a title. A
// refused call returns false and sends neither signal, so a caller must not wait for a finish.
TEST_F(FeedbackTest, NotOnScreenOrWithoutAPanelNothingPlays) {
  QSignalSpy started(layer, &FeedbackLayer::feedback_started);
  QSignalSpy finished(layer, &FeedbackLayer::feedback_finished);
  EXPECT_FALSE(layer->play_result_feedback(Json{{"stat_changes", {{"fortune", 2}}}}, source, nullptr, Json::object()));
  layer_item->setVisible(false);
  EXPECT_FALSE(layer->play_result_feedback(Json{{"stat_changes", {{"fortune", 2}}}}, source, panel, Json::object()));
  EXPECT_FALSE(layer->play_reveal_degraded(Json::array({Json{{"title", "青莲剑歌"}}}), source, panel));
  // The layer is made visible again so that the next refusal can only come from the missing title.
  layer_item->setVisible(true);
  EXPECT_FALSE(layer->play_reveal_degraded(Json::array({Json{{"tone", "gold"}}}), source, panel));
  EXPECT_EQ(started.count(), 0);
  EXPECT_EQ(finished.count(), 0);
}

TEST_F(FeedbackTest, BubblesDrawFromTheirOwnGeneratorNotTheLifes) {
  // The seed is set anew because starting the life has already drawn from the generator.
  // `expected` is a twin that nothing else touches. If playing drew even one number from the
  // global generator, the two next values would differ.
  seed_global_rng(41);
  Rng expected(41);
  ASSERT_TRUE(layer->play_result_feedback(Json{{"stat_changes", {{"fortune", 1}, {"combat_power", 2}}}}, source, panel,
                                          Json::object()));
  test::process_events();
  run_for(2.0);
  EXPECT_FALSE(layer->is_playing());
  EXPECT_EQ(global_rng().next_u32(), expected.next_u32());
}

// A change of 0 and this result text give no bubble, yet the call returns true and still owes its
// finish. The clock is moved directly for exact times: nothing at 0.17 s, finished at 0.19 s.
TEST_F(FeedbackTest, AnEmptyPlanFinishesAfterItsShortDelay) {
  QSignalSpy finished(layer, &FeedbackLayer::feedback_finished);
  EXPECT_TRUE(layer->play_result_feedback(Json{{"stat_changes", {{"fortune", 0}}}, {"result_text", "选择成功。"}},
                                          source, panel, Json::object()));
  test::process_events();
  clock.advance(0.17);
  EXPECT_EQ(finished.count(), 0);
  clock.advance(0.02);
  EXPECT_EQ(finished.count(), 1);
  EXPECT_EQ(layer->bubbles()->count(), 0);
}

TEST_F(FeedbackTest, FiveStatChangesFlyTheThreeFirstToTheirCardsWhichPulse) {
  QSignalSpy finished(layer, &FeedbackLayer::feedback_finished);
  // Five changes are given and three are shown. Their order, inner demon, lifespan, calamity, is
  // not the order written here, so the layer ranks the changes before it cuts the list.
  const Json outcome{{"stat_changes",
                      {{"fortune", 1}, {"combat_power", 2}, {"calamity", -1}, {"lifespan", -3}, {"inner_demon", 2}}}};
  ASSERT_TRUE(layer->play_result_feedback(outcome, source, panel, Json::object()));
  test::process_events();
  // Bubbles start 0.15 s apart, so the third follows the first by 0.30 s. After 0.35 s all three
  // are out, and with a duration of 1.4 s none has left the list.
  run_for(0.35);
  const auto flying = bubbles();
  ASSERT_EQ(flying.size(), 3u);
  EXPECT_EQ(flying[0].stat_name, "inner_demon");
  EXPECT_EQ(flying[1].stat_name, "lifespan");
  EXPECT_EQ(flying[2].stat_name, "calamity");
  EXPECT_EQ(flying[2].colour, QColor("#53C6B8"));  // a bad stat that fell
  EXPECT_DOUBLE_EQ(flying[0].duration, 1.4);
  EXPECT_EQ(drawn_stats(), (QStringList{"inner_demon", "lifespan", "calamity"}));
  // Each drawn bubble stands where its row says, in the layer's own points.
  const QModelIndex first = layer->bubbles()->index(0);
  const QPointF at = first.data(FeedbackBubbleList::AtRole).toPointF();
  QQuickItem* drawn = nullptr;
  for (QQuickItem* child : layer_item->childItems())
    if (!drawn && child->property("stat_name").toString() == "inner_demon") drawn = child;
  ASSERT_NE(drawn, nullptr);
  // The row holds a scene point and the layer sits 30 px down, so a row at y 500 is drawn at y 470
  // in the layer.
  EXPECT_EQ(drawn->position(), at - QPointF(0, 30));
  EXPECT_DOUBLE_EQ(drawn->opacity(), first.data(FeedbackBubbleList::OpacityRole).toDouble());
  EXPECT_EQ(layer->gain_sounds_played(), 0);  // stat bubbles are silent

  // Each bubble ends on its card; the card pulses when it arrives.
  QQuickItem* card = root->findChild<QQuickItem*>(QStringLiteral("StatCard_inner_demon"));
  // The pulse falls back to 1.0 soon after its peak, so the scale is sampled on every frame and
  // the largest value is kept. The limit of 200 frames, about 3.3 s, turns a finish that never
  // comes into a failure instead of an endless loop.
  double peak = 1.0;
  for (int i = 0; i < 200 && finished.count() == 0; ++i) {
    clock.advance(1.0 / 60.0);
    test::process_events();
    peak = std::max(peak, card->scale());
  }
  EXPECT_GT(peak, 1.05);
  EXPECT_EQ(finished.count(), 1);
  // One more second shows that the finish is not sent again.
  run_for(1.0);
  EXPECT_EQ(finished.count(), 1);
}

TEST_F(FeedbackTest, ATagGainedAsAnItemSpeaksOnceAndPlaysOneGainSound) {
  // 剑心 is listed both as a new tag and as a gained name. It must give one bubble, worded as a tag,
  // while 青木剑 keeps the wording of an item. The stat bubble comes before both.
  const Json outcome{{"tags_new", {"剑心"}}, {"gained_names", {"剑心", "青木剑"}}, {"stat_changes", {{"fortune", 1}}}};
  ASSERT_TRUE(layer->play_result_feedback(outcome, source, panel, Json::object()));
  test::process_events();
  run_for(0.5);
  ASSERT_EQ(bubble_texts().size(), 3);
  EXPECT_EQ(bubbles()[0].stat_name, "fortune");
  EXPECT_EQ(bubble_texts().mid(1), (QStringList{QStringLiteral("得：剑心"), QStringLiteral("获：青木剑")}));
  // Two gains share a single sound. A tag bubble lasts 1.4 × 1.16 = 1.624 s, longer than a stat
  // bubble.
  EXPECT_EQ(layer->gain_sounds_played(), 1);
  EXPECT_EQ(bubbles()[1].duration, 1.4 * 1.16);
  // This ends the first playback, so the list read further down holds only the bubbles of the
  // second.
  layer->fast_forward();

  // Suppressed (a breakthrough's own sound plays instead): silent tag bubbles.
  const int before = layer->gain_sounds_played();
  ASSERT_TRUE(layer->play_result_feedback(Json{{"tags_new", {"剑心"}}}, source, panel,
                                          Json{{"suppress_tag_gain_sfx", true}}));
  test::process_events();
  run_for(0.3);
  EXPECT_EQ(bubble_texts(), QStringList{QStringLiteral("得：剑心")});
  EXPECT_EQ(layer->gain_sounds_played(), before);
}

// All four titles play, so the limit of three seen with stat changes does not apply here. The
// fifth payload has no title and is left out without spoiling the rest.
TEST_F(FeedbackTest, DegradedRevealsPlayEveryTitleAsALongLargeBubble) {
  Json payloads = Json::array();
  for (const char* title : {"青莲剑歌", "太虚古卷", "玄冥鼎", "不灭金身"}) payloads.push_back(Json{{"title", title}});
  payloads.push_back(Json{{"tone", "gold"}});
  ASSERT_TRUE(layer->play_reveal_degraded(payloads, source, panel));
  test::process_events();
  // By 0.7 s the fourth bubble has started and the first, at 1.972 s, is still flying, so all four
  // can be checked together.
  run_for(0.7);
  const auto flying = bubbles();
  ASSERT_EQ(flying.size(), 4u);
  for (const FeedbackBubbleList::View& b : flying) {
    EXPECT_TRUE(b.large);
    EXPECT_NEAR(b.duration, 1.972, 1e-9);
    EXPECT_GE(b.size.height(), 50.0) << "the layout hands back its drawn size";
  }
}

TEST_F(FeedbackTest, TheBubblesListStaysAConsistentModelThroughPlaybacksAndHurries) {
  // The tester stops the run at the first broken model rule, so it covers each row added, changed
  // or removed below, including those dropped by the second playback and by the tap.
  QAbstractItemModelTester tester(layer->bubbles(), QAbstractItemModelTester::FailureReportingMode::Fatal);
  QSignalSpy finished(layer, &FeedbackLayer::feedback_finished);
  const Json outcome{{"stat_changes", {{"fortune", 1}, {"combat_power", 2}, {"lifespan", 3}}}, {"tags_new", {"剑心"}}};
  ASSERT_TRUE(layer->play_result_feedback(outcome, source, panel, Json::object()));
  run_for(0.2);
  ASSERT_GT(layer->bubbles()->count(), 0);
  // Each row holds the size its bubble was laid out at, which its path keeps clear of the edges.
  QList<QSizeF> laid, drawn;
  // Rows and child items need not come in the same order, so both lists of sizes are sorted by
  // width and then height before they are compared. The last check rules out a match between sizes
  // that are merely empty.
  for (const FeedbackBubbleList::View& b : bubbles()) laid << b.size;
  for (QQuickItem* child : layer_item->childItems())
    if (!child->property("target_kind").toString().isEmpty()) drawn << child->size();
  auto order = [](QSizeF a, QSizeF b) { return std::pair(a.width(), a.height()) < std::pair(b.width(), b.height()); };
  std::sort(laid.begin(), laid.end(), order);
  std::sort(drawn.begin(), drawn.end(), order);
  EXPECT_EQ(laid, drawn);
  for (QSizeF size : laid) EXPECT_TRUE(size.width() > 20 && size.height() > 10) << size.width() << "x" << size.height();
  // A new playback jumps the old bubbles to their end and drops their rows.
  ASSERT_TRUE(layer->play_result_feedback(outcome, source, panel, Json::object()));
  // The count is read before the clock moves: the old rows are already gone and the new playback
  // has not put out its first bubble.
  EXPECT_EQ(layer->bubbles()->count(), 0);
  run_for(0.3);
  // The tap is aimed at empty space in the layer, away from any button, and hurries the second
  // playback.
  QTest::mousePress(&window, Qt::LeftButton, {}, QPoint(100, 100));
  QTest::mouseRelease(&window, Qt::LeftButton, {}, QPoint(100, 100));
  run_for(3.0);
  // One finish belongs to the playback that was cut off and one to the playback that ran out. The
  // drawn items must be gone as well as the rows.
  EXPECT_EQ(finished.count(), 2);
  EXPECT_EQ(layer->bubbles()->count(), 0);
  EXPECT_TRUE(drawn_stats().isEmpty());
}

TEST_F(FeedbackTest, ATapHurriesOnceAndANewPlaybackEndsTheOldFirst) {
  QSignalSpy started(layer, &FeedbackLayer::feedback_started);
  QSignalSpy finished(layer, &FeedbackLayer::feedback_finished);
  const Json outcome{{"stat_changes", {{"fortune", 1}, {"combat_power", 2}, {"lifespan", 3}}}};
  ASSERT_TRUE(layer->play_result_feedback(outcome, source, panel, Json::object()));
  test::process_events();
  // Three frames let the first bubble out, so the tap meets one bubble in flight and two still
  // waiting. Both kinds must end up at speed 4.
  run_for(0.05);
  QTest::mousePress(&window, Qt::LeftButton, {}, QPoint(100, 100));
  QTest::mouseRelease(&window, Qt::LeftButton, {}, QPoint(100, 100));
  EXPECT_TRUE(layer->accelerated());
  ASSERT_FALSE(bubbles().empty());
  EXPECT_DOUBLE_EQ(bubbles()[0].speed, 4.0);
  run_for(0.12);  // the gap already waited on runs out; later ones are a quarter
  ASSERT_EQ(bubbles().size(), 2u);
  EXPECT_DOUBLE_EQ(bubbles()[1].speed, 4.0);
  run_for(0.04);  // 0.0375 s after the second, not 0.15
  EXPECT_EQ(bubbles().size(), 3u);
  // A second tap changes nothing.
  QTest::mousePress(&window, Qt::LeftButton, {}, QPoint(100, 100));
  QTest::mouseRelease(&window, Qt::LeftButton, {}, QPoint(100, 100));
  EXPECT_TRUE(layer->accelerated());

  // The second playback: the first ends with its own finish, then the new one starts.
  QList<QString> order;
  QObject::connect(layer, &FeedbackLayer::feedback_finished, [&] { order << "finished"; });
  QObject::connect(layer, &FeedbackLayer::feedback_started, [&] { order << "started"; });
  ASSERT_TRUE(layer->play_result_feedback(outcome, source, panel, Json::object()));
  EXPECT_EQ(order, (QList<QString>{"finished", "started"}));
  // The hurry belongs to one playback: the new one starts at normal pace although the old one was
  // accelerated.
  EXPECT_FALSE(layer->accelerated());
  EXPECT_EQ(started.count(), 2);
  run_for(3.0);
  EXPECT_EQ(finished.count(), 2);
}

// The bubble list is driven here without a layer, window or panel. Time passes only through
// list.advance().
struct BubbleTest : ::testing::Test {
  test::UiTestContext app;
  FeedbackBubbleList list;
  static constexpr QSizeF ROOM{720, 1280};

  // One bubble of `item` on a screen of its own, laid out `height` high.
  void add(FeedbackLayerPlan::FeedbackItem item, QPointF from, QPointF to, double duration, double angle,
           double speed = 1.0, double height = 40.0) {
    // Nothing draws the bubble in this fixture, so no layout reports its size. It is set by hand
    // on the row just added, and this has to happen before start_waiting(), where the path is
    // worked out from it.
    list.add({std::move(item), from, to, duration, angle, speed, 7});
    list.set_bubble_size(list.count() - 1, 96.0, height);
  }
};

TEST_F(BubbleTest, AcceleratedAtSpawnItsPhasesShortenAndItSignalsOnce) {
  FeedbackLayerPlan::FeedbackItem item;
  item.text = "战力 +3";
  item.type = "positive_stat";
  item.target_kind = "stat";
  item.stat_name = "combat_power";
  // Each argument goes against a rule: the source lies on the bottom edge, the target is 50 px
  // above the screen, and the angle of half a turn of pi points down, since y grows downwards.
  add(item, QPointF(360, 1280), QPointF(100, -50), 1.4, 0.5 * 3.14159, 4.0);
  EXPECT_EQ(FeedbackBubbleList::style_class(list.view(0).kind), "PositiveChip");
  QSignalSpy arrived(&list, &FeedbackBubbleList::arrived);
  QSignalSpy finished(&list, &FeedbackBubbleList::finished);
  // The path exists only from here on, and so it is read after this call. With a height of 40 and
  // a margin of 18, the start is at y 1280 - 18 - 40 = 1222.
  list.start_waiting(ROOM);
  const FeedbackBubbleMotion::Path path = list.view(0).path;
  // The source on the bottom edge starts the bubble 18 px above it.
  EXPECT_NEAR(path.start.y + 40.0, 1280 - 18, 1e-6);
  // The target off screen ends it inside the margin.
  EXPECT_NEAR(path.end.y, 18, 1e-6);
  // Pointing down, the burst was turned upward.
  EXPECT_LT(path.burst.y, path.start.y);

  struct Step {
    double seconds;
    Phase phase;
  };
  // At speed 4 the burst lasts 0.112 s, the hold 0.1365 s and the flight 0.203 s, so the phases
  // end at 0.112, 0.2485 and 0.4515. The steps add up to 0.111, 0.113, 0.247, 0.2495 and 0.4495,
  // which puts one just before and one just after each change.
  for (const Step& s : {Step{0.111, Phase::Burst}, Step{0.002, Phase::Hold}, Step{0.134, Phase::Hold},
                        Step{0.0025, Phase::Flight}, Step{0.2, Phase::Flight}}) {
    list.advance(s.seconds);
    // This must stop the test if the row is gone, because a finished bubble leaves the list and
    // view(0) would have nothing to read.
    ASSERT_EQ(list.count(), 1);
    EXPECT_EQ(list.view(0).phase, s.phase) << s.seconds;
  }
  EXPECT_EQ(arrived.count(), 0);
  // The sum is now 0.452 s, just past the end at 0.4515. Arrival and finish are both sent in this
  // step, and the arrival names the kind of target and the stat, which is what a listener needs to
  // pulse the right card.
  list.advance(0.0025);  // 0.112 + 0.1365 + 0.203
  EXPECT_EQ(list.count(), 0) << "a finished bubble's row goes";
  EXPECT_EQ(arrived.count(), 1);
  EXPECT_EQ(arrived[0][0].toString(), "stat");
  EXPECT_EQ(arrived[0][1].toString(), "combat_power");
  EXPECT_EQ(finished.count(), 1);
}

TEST_F(BubbleTest, FastForwardTwiceSignalsOnceAndAnUnstartedBubbleNeverStarts) {
  FeedbackLayerPlan::FeedbackItem item;
  item.text = "得：剑心";
  item.type = "tag";
  item.target_kind = "tags";
  add(item, QPointF(360, 900), QPointF(360, 200), 1.624, FeedbackBubbleMotion::NO_ANGLE_HINT);
  EXPECT_EQ(FeedbackBubbleList::style_class(list.view(0).kind), "NeutralChip");
  QSignalSpy arrived(&list, &FeedbackBubbleList::arrived);
  QSignalSpy finished(&list, &FeedbackBubbleList::finished);
  // The bubble has been added but not started, and it must still report its arrival and finish, or
  // a playback waiting for it would never end. The second call finds no row and sends nothing.
  list.fast_forward();
  EXPECT_EQ(list.count(), 0);
  list.fast_forward();
  EXPECT_EQ(arrived.count(), 1);
  EXPECT_EQ(finished.count(), 1);
  // Fast-forwarded before its first frame, it never starts.
  list.start_waiting(ROOM);
  // 2 s is longer than the bubble's 1.624 s, so a late start would have shown up as a second
  // arrival.
  list.advance(2.0);
  EXPECT_EQ(arrived.count(), 1);
  EXPECT_EQ(finished.count(), 1);
}

}  // namespace
}  // namespace xianlu
