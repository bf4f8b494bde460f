// The run screen's widgets in a window: choice buttons, log rows and pills.

#include <gtest/gtest.h>

#include <QQmlComponent>
#include <QSignalSpy>
#include <QTest>

#include "kit/tag_pill.h"
#include "kit/text_measure.h"
#include "kit/ui_fonts.h"
#include "run/choice_button.h"
#include "run/history_slot.h"
#include "core/ui_scale.h"
#include "kit/ui_typography.h"
#include "support/ui_test_env.h"

namespace xianlu {
namespace {

// A part of a row's layout, as the layout's own function names it.
QQuickItem* part_of(QObject* row, const char* function) {
  QVariant out;
  // The layout's function hands its item back wrapped in a QVariant. If the row has no function of
  // that name, `out` stays empty and the cast below gives null.
  QMetaObject::invokeMethod(row, function, Q_RETURN_ARG(QVariant, out));
  return qvariant_cast<QQuickItem*>(out);
}

// A pill of the TagPill layout under `parent`, its text and options given as a layout declares them.
TagPill* make_pill(QQuickItem* parent, const QString& text, const QVariantMap& options) {
  // The component is compiled in the parent's own engine and, on the next line, created in the
  // parent's context, so the pill resolves names as if it were declared inside that layout.
  QQmlComponent component(qmlEngine(parent), QUrl(QStringLiteral("qrc:/Xianlu/scenes/ui/TagPill.qml")));
  auto* pill = qobject_cast<TagPill*>(
      component.createWithInitialProperties({{"text", text}, {"options", options}}, qmlContext(parent)));
  // Null covers both a layout that could not be created and a root that is not a TagPill; callers
  // assert on it before use.
  if (!pill) return nullptr;
  // Qt Quick keeps two parents apart: the QObject parent deletes the pill along with its row,
  // while the item parent set next puts it in the scene, where the flow can place it.
  pill->setParent(parent);
  pill->setParentItem(parent);
  return pill;
}

// Each test gets a fresh context and engine, but the UI scale is shared by the whole process.
// TearDown puts it back to 1.0, or a test that ran at 1.15 would change the sizes measured by the
// tests after it.
struct RunWidgets : ::testing::Test {
  test::UiTestContext app;
  QQmlEngine engine;
  void TearDown() override { UiScale::set_ui_scale(1.0); }
};

// A layout placed at (x, y) with a size inside a window of its own.
struct Placed {
  Placed(QQmlEngine& engine, const char* layout, QRectF at, QSize window = {720, 1280})
      : window(engine, QString::fromLatin1(layout), window.width(), window.height()) {
    // `this->` is needed because the constructor's size parameter hides the member of the same
    // name. A layout that failed to load has no root; it is left so here, and the test then
    // asserts on the root and can print the window's errors.
    if (QQuickItem* root = this->window.root()) {
      root->setPosition(at.topLeft());
      root->setSize(at.size());
    }
    test::process_events();
  }
  test::LayoutWindow window;
};

// Presses and releases at one point in window coordinates, rounded to whole pixels, then lets
// queued work run so that the caller can check the effect at once.
void tap(QQuickWindow& w, QPointF at) {
  QTest::mousePress(&w, Qt::LeftButton, {}, at.toPoint());
  QTest::mouseRelease(&w, Qt::LeftButton, {}, at.toPoint());
  test::process_events();
}

TEST_F(RunWidgets, AChoiceButtonAcceptsTheBandBelowButNotAbove) {
  Placed placed(engine, "scenes/ui/ChoiceButton.qml", QRectF(20, 100, 300, 76));
  ASSERT_NE(placed.window.root(), nullptr) << placed.window.errors().toStdString();
  auto* button = placed.window.root()->property("model").value<ChoiceButton*>();
  ASSERT_NE(button, nullptr);
  button->setup(QStringLiteral("出手拿下他"), QStringLiteral("机缘牵动"));
  QSignalSpy spy(button, &ChoiceButton::pressed);
  // The button covers x 20 to 320 and y 100 to 176, so this tap at y 187 lies 11 px under its
  // bottom edge. The spy is never cleared: every count below is a running total.
  tap(placed.window.window(), QPointF(170, 100 + 76 + 11));  // the 12 px band below
  EXPECT_EQ(spy.count(), 1);
  // One pixel above the top is already outside, so the total stays at 1: the slop does not extend
  // upwards.
  tap(placed.window.window(), QPointF(170, 99));  // just above the top edge
  EXPECT_EQ(spy.count(), 1);
  // x 15 is left of the edge at 20, and the press still counts, so the slop reaches sideways too.
  tap(placed.window.window(), QPointF(15, 140));  // 5 px beside
  EXPECT_EQ(spy.count(), 2);
  // Sliding off before lifting cancels the press.
  QTest::mousePress(&placed.window.window(), Qt::LeftButton, {}, QPoint(170, 130));
  // y 400 is far beyond the band that ends near 188, so the release lands outside the slop as well
  // as outside the button.
  QTest::mouseMove(&placed.window.window(), QPoint(170, 400));
  QTest::mouseRelease(&placed.window.window(), Qt::LeftButton, {}, QPoint(170, 400));
  EXPECT_EQ(spy.count(), 2);
  button->set_disabled(true);
  tap(placed.window.window(), QPointF(170, 120));
  tap(placed.window.window(), QPointF(170, 100 + 76 + 5));  // a disabled button has no slop
  EXPECT_EQ(spy.count(), 2);
}

// A card's buttons wait unseen and closed to presses until it reveals them:
// the pointer resting where one will stand (where the last card's option was
// pressed) must not show it early, and the look sets it again once it opens.
TEST_F(RunWidgets, APointerOverAButtonClosedToPressesLeavesItUnseen) {
  Placed placed(engine, "scenes/ui/ChoiceButton.qml", QRectF(20, 100, 300, 76));
  ASSERT_NE(placed.window.root(), nullptr) << placed.window.errors().toStdString();
  auto* button = placed.window.root()->property("model").value<ChoiceButton*>();
  ASSERT_NE(button, nullptr);
  // The third argument starts the button disabled; `set_disabled(false)` further down lifts that.
  button->setup(QStringLiteral("出手拿下他"), {}, true);
  button->set_opacity(0.0);
  button->set_accepting(false);
  QTest::mouseMove(&placed.window.window(), QPoint(170, 130));
  test::process_events();
  // Checked first, because an opacity of 0 proves nothing unless the pointer really reached the
  // button.
  ASSERT_TRUE(button->hovered());
  EXPECT_DOUBLE_EQ(button->opacity(), 0.0);
  // Leaving must not bring the look back either, since a change of hover in either direction could
  // set the opacity.
  QTest::mouseMove(&placed.window.window(), QPoint(170, 400));
  test::process_events();
  EXPECT_DOUBLE_EQ(button->opacity(), 0.0);

  // The pointer is back before the button opens, so no new enter event will follow. The hover
  // style and the opacity expected below have to come from the opening calls themselves.
  QTest::mouseMove(&placed.window.window(), QPoint(170, 130));
  test::process_events();
  button->set_disabled(false);
  button->set_accepting(true);
  EXPECT_EQ(button->style_name(), QStringLiteral("ChoiceButtonHover"));
  EXPECT_DOUBLE_EQ(button->opacity(), button->look_opacity());
  // Comparing with `look_opacity()` alone would also pass if both were 0, so this asks for a
  // button that can really be seen.
  EXPECT_GT(button->opacity(), 0.5);
}

TEST_F(RunWidgets, AChoiceButtonDrawsItsDangerOnlyWhenEnabled) {
  Placed placed(engine, "scenes/ui/ChoiceButton.qml", QRectF(20, 100, 300, 76));
  QQuickItem* item = placed.window.root();
  ASSERT_NE(item, nullptr);
  auto* button = item->property("model").value<ChoiceButton*>();
  ASSERT_NE(button, nullptr);
  button->setup(QStringLiteral("硬闯"), {}, true);
  // Levels are held within 0 to 2: 5 is stored as 2, and -1 further down as 0. The level is kept
  // while the button is disabled, but neither outline nor seal is drawn.
  button->set_danger_level(5);
  EXPECT_EQ(button->danger_level(), 2);
  EXPECT_EQ(button->danger_outline_width(), 0);
  auto* seal = item->findChild<QQuickItem*>(QStringLiteral("DangerSeal"));
  ASSERT_NE(seal, nullptr);
  EXPECT_FALSE(seal->isVisible());
  // The 5 was already stored as 2, so setting 2 changes nothing and must not cost another redraw
  // of the border.
  const int redraws = button->border_redraws();
  button->set_danger_level(2);
  EXPECT_EQ(button->border_redraws(), redraws);
  // Enabling alone brings out the outline and the seal from the stored level; nobody has to set
  // the danger again.
  button->set_disabled(false);
  EXPECT_EQ(button->danger_outline_width(), 2);
  EXPECT_TRUE(seal->isVisible());
  button->set_danger_level(-1);
  EXPECT_EQ(button->danger_level(), 0);

  // A text too long even at the floor stays at the floor; the hint line hides when empty.
  button->set_choice_text(QString(40, QChar(0x4E00)));
  // Forty full-width characters at 16 px need about 640 px, over twice the button's 300, so the
  // shrinking stops at 16 with the text still too long for one line.
  EXPECT_EQ(button->text_font_size(), 16);
  auto* hint = item->findChild<QQuickItem*>(QStringLiteral("HintText"));
  ASSERT_NE(hint, nullptr);
  EXPECT_FALSE(hint->isVisible());
  button->set_hint_text(QStringLiteral("失败则身死"));
  EXPECT_TRUE(hint->isVisible());
}

TEST_F(RunWidgets, ACompactRowCutsALongTextToItsMostLines) {
  struct Case {
    double scale;
    int lines;
    double height;
  };
  const QString text = QString(90, QChar(0x5C71));  // far more than six lines at this width
  for (const Case c : {Case{1.0, 4, 134}, Case{1.15, 5, 188}}) {
    // Set before the layout is created, so that the row is built and measured at this scale. Each
    // pass makes its own window and drops it at the end.
    UiScale::set_ui_scale(c.scale);
    Placed placed(engine, "scenes/ui/HistorySlot.qml", QRectF(20, 20, 300, 10));
    QQuickItem* slot = placed.window.root();
    // A missing root gives a null row, so the one assertion below covers both a failed load and a
    // wrong model.
    auto* row = slot ? slot->property("model").value<HistorySlot*>() : nullptr;
    ASSERT_NE(row, nullptr) << placed.window.errors().toStdString();
    row->setup(QVariantMap{{"content", text}, {"age", 3}});
    test::process_events();
    QQuickItem* label = part_of(slot, "get_plain_label");
    EXPECT_EQ(label->property("lineCount").toInt(), c.lines) << c.scale;
    EXPECT_TRUE(label->property("truncated").toBool()) << c.scale;
    // The label's parent is the box that takes the height of the cut text. At scale 1.0 four lines
    // give 134, which is 34 more than the 100 expected of three lines in the animated row's test.
    EXPECT_DOUBLE_EQ(label->parentItem()->height(), c.height) << c.scale;
  }
}

TEST_F(RunWidgets, ChipPillsTakeTheirColourAndSize) {
  Placed placed(engine, "scenes/ui/HistorySlot.qml", QRectF(20, 20, 600, 10));
  QQuickItem* slot = placed.window.root();
  auto* row = slot ? slot->property("model").value<HistorySlot*>() : nullptr;
  ASSERT_NE(row, nullptr);
  struct Case {
    QVariantMap chip;
    const char* colour;
  };
  // The colour depends on the stat as well as on the change: fortune and combat_power both have a
  // delta of 0 yet differ, while a fall in inner_demon shares fortune's colour.
  const Case cases[] = {
      {{{"kind", "stat"}, {"stat", "inner_demon"}, {"delta", -2}, {"text", "心魔 -2"}}, "#53c6b8"},
      {{{"kind", "stat"}, {"stat", "fortune"}, {"delta", 0}, {"text", "机缘 0"}}, "#53c6b8"},
      {{{"kind", "stat"}, {"stat", "combat_power"}, {"delta", 0}, {"text", "战力 0"}}, "#7bbf7a"},
  };
  QVariantList chips;
  for (const Case& c : cases) chips.push_back(c.chip);
  chips.push_back(QVariantMap{{"kind", "stat"}, {"text", ""}});  // no text: no pill
  row->setup(QVariantMap{{"content", "静坐"}, {"chips", chips}});
  QList<TagPill*> pills;
  for (QQuickItem* child : part_of(slot, "get_chips_flow")->childItems())
    if (auto* pill = qobject_cast<TagPill*>(child)) pills.push_back(pill);
  // Four chips went in and the one without text is dropped. This must stop the test on a mismatch,
  // because the loop below pairs pills with cases by index.
  ASSERT_EQ(pills.size(), 3);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(pills[i]->pill_color().name().toStdString(), cases[i].colour) << i;
    EXPECT_NEAR(pills[i]->background_color().alphaF(), 0.22, 0.01);
    EXPECT_GE(pills[i]->min_width(), 58);
  }
}

TEST_F(RunWidgets, APillTooltipOpensAwayFromTheEdgeAndAnActionOpensNone) {
  Placed placed(engine, "scenes/ui/HistorySlot.qml", QRectF(0, 0, 720, 10), QSize(720, 600));
  QQuickItem* slot = placed.window.root();
  auto* row = slot ? slot->property("model").value<HistorySlot*>() : nullptr;
  ASSERT_NE(row, nullptr);
  // The row was never set up with chips, so its flow is shown by hand; an item inside a hidden
  // parent does not count as visible.
  part_of(slot, "get_chips_flow")->setVisible(true);
  TagPill* pill = make_pill(part_of(slot, "get_chips_flow"), QStringLiteral("剑心"),
                            {{"kind", "positive"}, {"rarity", "blue"}, {"tooltip", "一念通明。"}});
  ASSERT_NE(pill, nullptr);
  EXPECT_NEAR(pill->background_color().alphaF(), 0.18, 0.003);

  // The tap is 10 px from the right edge of a 720 px window, so the tooltip has to open to the
  // left of it and end at 704 or before, keeping a 16 px margin.
  pill->toggle_tooltip(QPointF(710, 100));
  test::process_events();
  // The popup is found through the pill as its QObject, although its item parent is the window's
  // content item, which keeps it above the row.
  auto* popup = pill->findChild<QQuickItem*>("TagPillTouchTooltip");
  ASSERT_NE(popup, nullptr);
  EXPECT_TRUE(popup->isVisible());
  EXPECT_EQ(popup->parentItem(), placed.window.window().contentItem()) << "on the window, above the row";
  EXPECT_GT(popup->width(), 0);
  EXPECT_LT(popup->x() + popup->width(), 710);
  EXPECT_LE(popup->x() + popup->width(), 720 - 16);
  EXPECT_GE(popup->x(), 16);
  const double short_width = popup->width();
  EXPECT_LT(short_width, 200) << "a short tip's box hugs its one line";
  // Three seconds on the clock close it.
  app.context.clock()->advance(3.0);
  test::process_events();
  EXPECT_FALSE(pill->tooltip_open());

  // A long tip wraps at 260 px, its box no wider, after a tap near the left edge.
  TagPill* wordy = make_pill(part_of(slot, "get_chips_flow"), QStringLiteral("旁支"),
                             {{"tooltip", "命格 · 嫡庶压迫\n旁支出身，处处要让嫡系三分，这口气一直憋在心里，憋到满头白发也没散。"}});
  ASSERT_NE(wordy, nullptr);
  wordy->toggle_tooltip(QPointF(30, 100));
  test::process_events();
  auto* long_popup = wordy->findChild<QQuickItem*>("TagPillTouchTooltip");
  ASSERT_TRUE(long_popup && long_popup->isVisible());
  EXPECT_LE(long_popup->width(), 260 + 20);
  EXPECT_GT(long_popup->width(), short_width);
  EXPECT_GT(long_popup->height(), 3 * 20) << "wrapped to several lines";
  // With room to the right, the box starts 8 px past the tap: 30 + 8 = 38.
  EXPECT_DOUBLE_EQ(long_popup->x(), 30 + 8);
  wordy->close_tooltip();

  // This pill has both a tooltip and a tap callback. The callback wins: the tap runs it once and
  // the tooltip stays closed.
  TagPill* action = make_pill(part_of(slot, "get_chips_flow"), QStringLiteral("查看"), {{"tooltip", "不该出现"}});
  ASSERT_NE(action, nullptr);
  int ran = 0;
  action->set_on_tap([&ran] { ++ran; });
  test::process_events();
  const QPointF centre = action->mapToScene(QPointF(action->width() / 2, action->height() / 2));
  tap(placed.window.window(), centre);
  EXPECT_EQ(ran, 1);
  EXPECT_FALSE(action->tooltip_open());
}

TEST_F(RunWidgets, OnePillTooltipIsOpenAtATime) {
  Placed placed(engine, "scenes/ui/HistorySlot.qml", QRectF(0, 0, 720, 10), QSize(720, 600));
  QQuickItem* slot = placed.window.root();
  auto* row = slot ? slot->property("model").value<HistorySlot*>() : nullptr;
  ASSERT_NE(row, nullptr);
  row->setup(QVariantMap{{"content", "得了两件东西"},
                         {"chips", QVariantList{QVariantMap{{"kind", "item"}, {"text", "甲"}, {"tooltip", "甲之说"}},
                                                QVariantMap{{"kind", "item"}, {"text", "乙"}, {"tooltip", "乙之说"}}}}});
  // Without this wait the centres computed below could be those of pills not yet placed, and a tap
  // could hit the wrong one.
  QTest::qWait(50);  // a frame lays the pills out in their row
  QList<TagPill*> pills;
  for (QQuickItem* child : part_of(slot, "get_chips_flow")->childItems())
    if (auto* pill = qobject_cast<TagPill*>(child)) pills.push_back(pill);
  ASSERT_EQ(pills.size(), 2);
  ASSERT_EQ(pills[0]->text(), QStringLiteral("甲"));
  auto centre = [](TagPill* p) { return p->mapToScene(QPointF(p->width() / 2, p->height() / 2)); };
  QQuickWindow& w = placed.window.window();
  tap(w, centre(pills[0]));
  EXPECT_TRUE(pills[0]->tooltip_open());
  // A single tap does both: it closes the first pill's tooltip and opens the second's. Tapping the
  // same pill again then closes its own.
  tap(w, centre(pills[1]));
  EXPECT_FALSE(pills[0]->tooltip_open());
  EXPECT_TRUE(pills[1]->tooltip_open());
  tap(w, centre(pills[1]));
  EXPECT_FALSE(pills[1]->tooltip_open());

  // A press dragged 13 px is no tap.
  const QPoint from = centre(pills[0]).toPoint();
  QTest::mousePress(&w, Qt::LeftButton, {}, from);
  // The tooltip was closed before this press, so finding it still closed shows that neither the
  // press nor the distant release toggled it.
  QTest::mouseRelease(&w, Qt::LeftButton, {}, from + QPoint(13, 0));
  EXPECT_FALSE(pills[0]->tooltip_open());

  // Rebuilding the row closes an open tooltip at once.
  tap(w, centre(pills[0]));
  ASSERT_TRUE(pills[0]->tooltip_open());
  // Setting up the row again may delete the old pills and their popups. The QPointer turns null in
  // that case, so the check below accepts a popup that is gone or merely hidden.
  QPointer<QQuickItem> popup = pills[0]->findChild<QQuickItem*>("TagPillTouchTooltip");
  ASSERT_TRUE(popup && popup->isVisible());
  row->setup(QStringLiteral("另一行"));
  test::process_events();
  EXPECT_TRUE(popup.isNull() || !popup->isVisible());
}

TEST_F(RunWidgets, AnAnimatedRowStandsAtItsWholeHeightWithItsPillsHidden) {
  Placed placed(engine, "scenes/ui/HistorySlot.qml", QRectF(20, 20, 300, 10));
  QQuickItem* slot = placed.window.root();
  auto* row = slot ? slot->property("model").value<HistorySlot*>() : nullptr;
  ASSERT_NE(row, nullptr);
  // Thirty characters at 26 px come to about 780 px, which takes three lines in a 300 px row. The
  // bare 7 among the chips is not a map and must be skipped, leaving one pill. The `true` at the
  // end asks for the animated form.
  row->setup(QVariantMap{{"content", QString(30, QChar(0x6C34))},
                         {"age", 5},
                         {"chips", QVariantList{QVariantMap{{"kind", "item"}, {"text", "水"}}, 7}}},
             true);
  test::process_events();
  QQuickItem* label = part_of(slot, "get_plain_label");
  EXPECT_EQ(label->property("visible_characters").toInt(), 0);
  // The full height is taken before typing starts, so rows below do not move while characters
  // appear; it is checked again after four are shown.
  EXPECT_DOUBLE_EQ(label->parentItem()->height(), 100) << "three lines at 26 px, before a character shows";
  QList<TagPill*> pills;
  for (QQuickItem* child : part_of(slot, "get_chips_flow")->childItems())
    if (auto* pill = qobject_cast<TagPill*>(child)) pills.push_back(pill);
  ASSERT_EQ(pills.size(), 1);
  EXPECT_DOUBLE_EQ(pills[0]->opacity(), 0.0);
  // `revealed` drives the typing: the label then holds just the first four characters, not the
  // whole text.
  row->setProperty("revealed", 4);
  test::process_events();
  EXPECT_EQ(label->property("text").toString(), QString(4, QChar(0x6C34)));
  EXPECT_DOUBLE_EQ(label->parentItem()->height(), 100);

  // A plain string: no year line, no pills, closed with "。".
  row->setup(QStringLiteral("你离开了村子"));
  EXPECT_EQ(row->content(), QStringLiteral("你离开了村子。"));
  // The same row had an age and a pill a moment ago, so this also checks that a new setup clears
  // what the last one showed.
  EXPECT_FALSE(slot->findChild<QQuickItem*>(QStringLiteral("YearLabel"))->isVisible());
  EXPECT_FALSE(part_of(slot, "get_chips_flow")->isVisible());
}

TEST_F(RunWidgets, TheWrapperMeasuresInTheFontTheTextIsDrawnIn) {
  const QString family = UiFonts::body_font(26).family();
  // Widths below are multiples of one measured character, so the test does not depend on which
  // font is found; the extra 0.5 absorbs rounding.
  const double han = font_measurer(family)("一", 26);
  ASSERT_GT(han, 0.0);
  // Four characters fit, but a plain cut would leave 「 at the end of the first line. The bracket
  // moves down with the text it opens, giving lines of three and four.
  EXPECT_EQ(CJKTextWrapItem::wrap(QStringLiteral("一二三「四五」"), han * 4 + 0.5, family, 26),
            QStringLiteral("一二三\n「四五」"));
  // Filling the lines greedily would give eight characters and then a lone one; the balanced wrap
  // splits the nine into five and four.
  EXPECT_EQ(CJKTextWrapItem::wrap_balanced(QStringLiteral("一二三四五六七八九"), han * 8 + 0.5, family, 26),
            QStringLiteral("一二三四五\n六七八九"));
  // No font: the text stays as it is.
  EXPECT_EQ(CJKTextWrapItem::wrap(QStringLiteral("一二三四五"), 10, QString(), 26), QStringLiteral("一二三四五"));
}

}  // namespace
}  // namespace xianlu
