/*
 * Checks the rule that parts a click from a scroll, first on the bare state and then with mouse
 * events on a button inside a Flickable. The state takes a press, then moves, then a release: a
 * move returns the whole pixels to scroll, and the release tells whether the click is swallowed
 * and clears the press. A drag of up to 12 pixels stays a click, and a longer one scrolls.
 * Scrolling is positive when the pointer goes up, as `contentY` grows that way.
 */
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>

#include "kit/drag_scroll.h"
#include "kit_support.h"

namespace xianlu {
namespace {

TEST(DragScrollState, ThresholdDecidesBetweenClickAndScroll) {
  struct Case {
    double drag;
    bool swallowed;
    int scrolled;
  };
  // Dragging down by `drag` in one motion from the press.
  for (const Case c : {Case{12.0, false, 0}, Case{12.5, true, -13}, Case{5.0, false, 0}, Case{30.0, true, -30}}) {
    DragScrollState s;
    s.press({100, 100});
    const int scrolled = s.move({100, 100 + c.drag});
    EXPECT_EQ(scrolled, c.scrolled) << c.drag;
    EXPECT_EQ(s.release(), c.swallowed) << c.drag;
    // The release has to come first, as it is what clears the start point.
    EXPECT_FALSE(s.start.has_value());
  }
}

TEST(DragScrollState, FractionsCarryOverSoSlowDragsDoNotDrift) {
  DragScrollState s;
  s.press({0, 100});
  EXPECT_EQ(s.move({0, 80}), 20);  // up 20: active, the content scrolls up
  int total = 0;
  // Each step is 0.4 pixels, which rounds to 0 on its own. With the rest carried over, five steps
  // make 2.0 and the returned steps sum to 2.
  for (int i = 1; i <= 5; ++i) total += s.move({0, 80 - 0.4 * i});
  EXPECT_EQ(total, 2);
  EXPECT_NEAR(s.accum, 0.0, 1e-9);
}

TEST(DragScrollState, MotionWithoutPressAndDiagonalThreshold) {
  DragScrollState s;
  // A move with no press before it is ignored, as when the pointer merely passes over.
  EXPECT_EQ(s.move({0, 50}), 0);
  s.press({0, 0});
  // Neither axis passes 12 alone, so the threshold is measured along the straight line, while the
  // scroll takes the vertical part.
  EXPECT_EQ(s.move({9, 9}), -9);  // 12.73 away: active, moved 9 down
  EXPECT_TRUE(s.active);
}

// The cell lies from 100 to 200 down the list, so a press at (200, 150) lands in its middle. The
// content is 1200 high in a view of 300, which leaves ample room to scroll.
struct DragScrollInList : ::testing::Test {
  test::UiTestContext app;
  QQmlEngine engine;
  test::InlineLayout layout{engine,
                            "Flickable { id: list; objectName: 'list'; width: 400; height: 300; contentHeight: 1200\n"
                            "  KitButton { objectName: 'cell'; y: 100; width: 400; height: 100; text: '一'\n"
                            "              DragScroll.area: list } }",
                            {400, 300}};
  QQuickItem* list = nullptr;
  QQuickItem* cell = nullptr;
  void SetUp() override {
    ASSERT_NE(layout.root(), nullptr) << layout.errors().toStdString();
    // The Flickable is the root of the layout, and `find` searches below the root, so the list is
    // taken directly.
    list = layout.root();
    cell = layout.find("cell");
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&layout.window()));
  }
  // Presses at (200, 150), moves up by `dy` in steps, releases.
  void drag_up(int dy) {
    QWindow* w = &layout.window();
    QTest::mousePress(w, Qt::LeftButton, {}, {200, 150});
    // Multiplying before dividing keeps the whole numbers exact: for 40 the moves end 10, 20, 30
    // and 40 above the press.
    for (int step = 1; step <= 4; ++step) QTest::mouseMove(w, {200, 150 - dy * step / 4});
    QTest::mouseRelease(w, Qt::LeftButton, {}, {200, 150 - dy});
  }
};

// Sends one mouse event to the window at a position with fractions of a pixel.
void send_mouse(QWindow* w, QEvent::Type type, QPointF at, Qt::MouseButtons held) {
  // A move has no button of its own; what is held down goes in `held`. On a release that is
  // already empty.
  const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
  QMouseEvent e(type, at, at, w->mapToGlobal(at), button, held, Qt::NoModifier);
  QCoreApplication::sendEvent(w, &e);
}

TEST_F(DragScrollInList, TwelvePixelsStillClickAndTwelveAndAHalfScroll) {
  struct Case {
    double drag;
    int clicks;
    double scrolled;
  };
  for (const Case c : {Case{12.0, 1, 0}, Case{12.5, 0, 13}}) {
    // Both cases share one list, so it goes back to the top before each drag.
    list->setProperty("contentY", 0);
    // The button's type comes from QML, so its signal is named by text.
    QSignalSpy clicked(cell, SIGNAL(clicked()));
    QWindow* w = &layout.window();
    send_mouse(w, QEvent::MouseButtonPress, {200, 150}, Qt::LeftButton);
    send_mouse(w, QEvent::MouseMove, {200, 150 - c.drag}, Qt::LeftButton);
    send_mouse(w, QEvent::MouseButtonRelease, {200, 150 - c.drag}, Qt::NoButton);
    EXPECT_EQ(clicked.count(), c.clicks) << c.drag;
    EXPECT_DOUBLE_EQ(list->property("contentY").toDouble(), c.scrolled) << c.drag;
    ASSERT_NE(DragScroll::of(cell), nullptr);
    EXPECT_FALSE(DragScroll::of(cell)->state().start.has_value());
  }
  EXPECT_EQ(DragScroll::of(cell)->area(), list);
}

TEST_F(DragScrollInList, LongDragScrollsTheListAndSwallowsTheClick) {
  QSignalSpy clicked(cell, SIGNAL(clicked()));
  // The first move of 10 stays below the threshold and is lost. The move to 20 crosses it and
  // scrolls its own 10, as do the two after it, which makes 30 and not 40.
  drag_up(40);
  EXPECT_EQ(clicked.count(), 0);
  EXPECT_FALSE(cell->property("pressed").toBool());
  // Movement before the threshold never scrolls: the steps of 10 cross it at 20.
  EXPECT_DOUBLE_EQ(list->property("contentY").toDouble(), 30);
  ASSERT_NE(DragScroll::of(cell), nullptr);
  EXPECT_FALSE(DragScroll::of(cell)->state().active);
}

}  // namespace
}  // namespace xianlu
