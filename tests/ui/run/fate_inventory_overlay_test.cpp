// The fate inventory overlay in a window: its size on small screens, the
// pills and their tooltips, and every way it closes.

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>

#include "core/random.h"
#include "kit/tag_pill.h"
#include "run/fate_inventory_overlay.h"
#include "shell/input_dispatcher.h"
#include "state/game_state.h"
#include "support/model_field.h"
#include "support/ui_test_env.h"

namespace xianlu {
namespace {

// The window is not part of the fixture because the tests need different screen sizes. Each test
// makes its own as a local, which is destroyed before the engine here. The possessions are emptied
// so that the tests count only what they add.
struct OverlayTest : ::testing::Test {
  test::UiTestContext app;
  QQmlEngine engine;
  GameState& state = app.services.game_state();

  void SetUp() override {
    seed_global_rng(4);
    state.start_new_game(Json{{"name", "沈青"}, {"origin_id", "royal_orphan"}});
    state.get_character_ref()["possessions"] = Json::array();
  }
  // Helper items among the flow's children are skipped by the cast, so the size of the list is the
  // number of pills.
  static QList<TagPill*> pills(QQuickItem* flow) {
    QList<TagPill*> out;
    for (QQuickItem* child : flow->childItems())
      if (auto* p = qobject_cast<TagPill*>(child)) out << p;
    return out;
  }
};

TEST_F(OverlayTest, ASmallScreenGetsANarrowPanelAndAShorterScroll) {
  test::LayoutWindow w(engine, "scenes/ui/FateInventoryOverlay.qml", 400, 700);
  auto* overlay = w.root()->property("model").value<FateInventoryOverlay*>();
  ASSERT_NE(overlay, nullptr) << w.errors().toStdString();
  EXPECT_FALSE(w.root()->isVisible());
  ASSERT_TRUE(state.add_possession("流云诀", "skills", "purple"));
  // The stage is written straight into the data after the item is added. It has to be there before
  // open(), which builds the pills and their tooltips from the character at that moment.
  for (Json& p : state.get_character_ref()["possessions"]) p["stage"] = "xiaocheng";
  overlay->open();
  test::process_events();
  EXPECT_TRUE(overlay->is_shown());
  EXPECT_TRUE(w.root()->isVisible());
  // On a 400 px screen the panel takes 368 px, which leaves 32 px of width free. The close button
  // keeps at least 180 px.
  EXPECT_DOUBLE_EQ(w.find<QQuickItem>("InventoryPanel")->width(), 368.0);
  EXPECT_DOUBLE_EQ(w.find<QQuickItem>("InventoryScroll")->height(), 440.0);
  EXPECT_GE(w.find<QQuickItem>("InventoryCloseButton")->width(), 180.0);

  const QList<TagPill*> held = pills(w.find<QQuickItem>("PossessionsFlow"));
  ASSERT_EQ(held.size(), 1);
  EXPECT_EQ(held[0]->text(), "流云诀");
  // The stored stage "xiaocheng" is turned into its display name, on a line of its own at the head
  // of the tooltip. The pill's width is capped, so a long name cannot push past the narrow panel.
  EXPECT_TRUE(held[0]->tooltip().startsWith(QStringLiteral("段位：小成\n"))) << held[0]->tooltip().toStdString();
  EXPECT_LE(held[0]->implicitWidth(), 168.0);
  EXPECT_TRUE(w.find<QQuickItem>("PossessionsSection")->isVisible());
}

TEST_F(OverlayTest, WithNothingHeldItShowsThePlaceholderAndNoPossessions) {
  test::LayoutWindow w(engine, "scenes/ui/FateInventoryOverlay.qml", 720, 1280);
  auto* overlay = w.root()->property("model").value<FateInventoryOverlay*>();
  ASSERT_NE(overlay, nullptr);
  // The testers abort the run as soon as a model breaks the item model rules. They are attached
  // before the first open() so that they watch the first rows arrive.
  QAbstractItemModelTester tags_tester(overlay->tag_pills(), QAbstractItemModelTester::FailureReportingMode::Fatal);
  QAbstractItemModelTester held_tester(overlay->possession_pills(),
                                       QAbstractItemModelTester::FailureReportingMode::Fatal);
  state.get_character_ref()["tags"] = Json::array();
  overlay->open();
  test::process_events();
  // The placeholder is a real row of the tag model, so the count is 1 and not 0. Possessions have
  // no placeholder: the model stays empty and the whole section is hidden.
  EXPECT_EQ(overlay->tag_pills()->rowCount(), 1);
  EXPECT_EQ(overlay->possession_pills()->rowCount(), 0);
  const QList<TagPill*> tags = pills(w.find<QQuickItem>("TagsFlow"));
  ASSERT_EQ(tags.size(), 1);
  EXPECT_EQ(tags[0]->text(), "初入道途");
  EXPECT_EQ(tags[0]->pill_color(), QColor("#B9B0A0"));
  EXPECT_FALSE(w.find<QQuickItem>("PossessionsSection")->isVisible());
  // Opened again, it is rebuilt as the character is now, scrolled to the top.
  state.get_character_ref()["tags"] = Json::array({"听雨", "剑心"});
  // The scroll is moved off the top so that the 0.0 at the end of the test shows a real return.
  w.find<QQuickItem>("InventoryScroll")->setProperty("contentY", 30);
  overlay->open();
  test::process_events();
  const QList<TagPill*> now = pills(w.find<QQuickItem>("TagsFlow"));
  ASSERT_EQ(now.size(), 2);
  // The pills stand in the list's order, one line of the flow, left to right.
  EXPECT_EQ(now[0]->text(), test::field(*overlay->tag_pills(), 0, "text").toString());
  EXPECT_EQ(now[1]->text(), test::field(*overlay->tag_pills(), 1, "text").toString());
  EXPECT_LT(now[0]->x(), now[1]->x());
  // The same count again changes the rows in place: the pills are kept.
  QSignalSpy reset(overlay->tag_pills(), &QAbstractItemModel::modelReset);
  // A QPointer turns null when its pill is deleted, so the comparison below fails cleanly if the
  // pills were rebuilt. Two tags are replaced by two others, which must come through as changed
  // rows without a model reset.
  const QPointer<TagPill> kept = now[0];
  state.get_character_ref()["tags"] = Json::array({"听雨", "观星"});
  overlay->open();
  test::process_events();
  EXPECT_EQ(reset.count(), 0);
  EXPECT_EQ(pills(w.find<QQuickItem>("TagsFlow"))[0], kept.data());
  EXPECT_DOUBLE_EQ(w.find<QQuickItem>("InventoryScroll")->property("contentY").toDouble(), 0.0);
}

TEST_F(OverlayTest, BackInputsTheCloseButtonAndTheBackdropCloseIt) {
  test::LayoutWindow w(engine, "scenes/ui/FateInventoryOverlay.qml", 720, 1280);
  auto* overlay = w.root()->property("model").value<FateInventoryOverlay*>();
  ASSERT_NE(overlay, nullptr);
  InputDispatcher& input = *app.context.input();
  // Each action starts from a fresh open(). A true result means the overlay consumed the input, so
  // it goes no further.
  for (const QString& action : {InputDispatcher::SYSTEM_BACK, InputDispatcher::CANCEL, InputDispatcher::UI_BACK}) {
    overlay->open();
    EXPECT_TRUE(input.dispatch(action));
    EXPECT_FALSE(overlay->is_shown()) << action.toStdString();
  }
  // Hidden, it takes no back request.
  EXPECT_FALSE(input.dispatch(InputDispatcher::SYSTEM_BACK));
  EXPECT_FALSE(overlay->close_if_open());

  overlay->open();
  test::process_events();
  QQuickItem* panel = w.find<QQuickItem>("InventoryPanel");
  // The point is 10 px above the panel's bottom edge. A click there must be held by the panel and
  // not reach the backdrop behind it.
  const QPointF inside = panel->mapToScene(QPointF(panel->width() / 2, panel->height() - 10));
  QTest::mouseClick(&w.window(), Qt::LeftButton, {}, inside.toPoint());
  test::process_events();
  EXPECT_TRUE(overlay->is_shown());
  // This point near the window's corner lies outside the panel, so the click lands on the
  // backdrop.
  QTest::mouseClick(&w.window(), Qt::LeftButton, {}, QPoint(10, 10));
  test::process_events();
  EXPECT_FALSE(overlay->is_shown());

  overlay->open();
  test::process_events();
  QQuickItem* close = w.find<QQuickItem>("InventoryCloseButton");
  QTest::mouseClick(&w.window(), Qt::LeftButton, {},
                    close->mapToScene(QPointF(close->width() / 2, close->height() / 2)).toPoint());
  test::process_events();
  EXPECT_FALSE(overlay->is_shown());
  // The overlay was opened five times and closed by back inputs, backdrop and button. A count of 0
  // shows that none of these routes leaves its modal entry behind.
  EXPECT_EQ(input.modal_count(), 0);
}

}  // namespace
}  // namespace xianlu
