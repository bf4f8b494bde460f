// The ceremony layers in a window: they swallow presses while they play,
// step on the UI clock, and report their end once.

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>

#include <type_traits>

#include "kit/json_variant.h"
#include "run/dao_mark_art_viewer.h"
#include "run/dao_mark_panel_overlay.h"
#include "run/dao_mark_toast_layer.h"
#include "run/effect_canvas_item.h"
#include "run/epic_reveal_layer.h"
#include "run/possession_reveal_layer.h"
#include "run/realm_reveal_layer.h"
#include "services/services.h"
#include "state/game_state.h"
#include "support/ui_test_env.h"
#include "ui_rules/run/realm_breakthrough_reveal.h"

namespace xianlu {
namespace {

struct CeremonyLayers : ::testing::Test {
  test::UiTestContext app;
  QQmlEngine engine;
  // Advances the clock in small frames, as a running window would, instead of one jump. The 1e-9
  // absorbs rounding in the running sum: without it, a sum that ends just short of the target
  // would add one more frame. Posted events are handled once, after the last frame.
  void step(double seconds, double dt = 1.0 / 60) {
    for (double t = 0; t < seconds - 1e-9; t += dt) app.context.clock()->advance(dt);
    test::process_events();
  }
};

// Sends a real press and release through the window, so Qt's own hit testing decides which item
// receives them. The swallowing tests depend on that; calling a handler directly would prove
// nothing about it.
void tap(QQuickWindow& w, QPointF at) {
  QTest::mousePress(&w, Qt::LeftButton, {}, at.toPoint());
  QTest::mouseRelease(&w, Qt::LeftButton, {}, at.toPoint());
  test::process_events();
}

// A layer over a press counter, as it lies over the run screen.
const char* OVER_SCREEN = R"(
import QtQuick
import Xianlu
Item {
    property int presses: 0
    MouseArea { anchors.fill: parent; onPressed: parent.presses++ }
    %1 { objectName: "Layer" }
}
)";

// Puts one layer, named by its QML type, above a mouse area that counts the presses reaching it.
// Tests must check layer() before anything else, because after a failed load root is null and only
// errors is filled.
struct Over {
  Over(QQmlEngine& engine, const char* layer, int w = 720, int h = 1280) {
    AppContext::configure_engine(engine);
    QQmlComponent c(&engine);
    c.setData(QString::fromLatin1(OVER_SCREEN).arg(QString::fromLatin1(layer)).toUtf8(), QUrl());
    root = qobject_cast<QQuickItem*>(c.create());
    if (!root) {
      errors = c.errorString();
      return;
    }
    // This makes the item part of the window's scene but does not hand over ownership, which is
    // why the destructor deletes root itself.
    root->setParentItem(window.contentItem());
    root->setSize(QSizeF(w, h));
    window.resize(w, h);
    window.show();
    test::process_events();
  }
  // Runs before the members are destroyed, so the item leaves the scene while its window still
  // exists.
  ~Over() { delete root; }
  QQuickItem* item() const { return root ? root->findChild<QQuickItem*>(QStringLiteral("Layer")) : nullptr; }
  // The layer's item, or the controller it holds as `model`.
  template <typename T>
  T* layer() const {
    // Settled at compile time from the base class of T. Either way the result is null when the
    // item is missing or has another type, which the tests assert on while printing errors.
    if constexpr (std::is_base_of_v<QQuickItem, T>)
      return qobject_cast<T*>(item());
    else
      return item() ? item()->property("model").value<T*>() : nullptr;
  }
  // Reads the counter beneath the layer: zero means that each press so far was swallowed.
  int presses() const { return root->property("presses").toInt(); }
  QQuickWindow window;
  QQuickItem* root = nullptr;
  QString errors;
};

TEST_F(CeremonyLayers, RealmCeremonyWaitsInReadyForATapAndFinishesOnce) {
  Over over(engine, "RealmBreakthroughReveal");
  auto* layer = over.layer<RealmBreakthroughRevealBase>();
  ASSERT_NE(layer, nullptr) << over.errors.toStdString();
  EXPECT_FALSE(over.item()->isVisible());
  QSignalSpy finished(layer, &RealmBreakthroughRevealBase::reveal_finished);
  bool done = false;
  RealmRevealRequest request;
  request.realm_index = 3;
  request.realm_name = "结丹";
  layer->play_then(request, [&] { done = true; });
  // The refusal must also leave the running ceremony untouched: the title checked later is still
  // that of the first request.
  EXPECT_FALSE(layer->play_realm_reveal(2, QStringLiteral("筑基"))) << "a second ceremony is ignored";
  EXPECT_TRUE(over.item()->isVisible());

  step(3.0);
  // Only 3 s have passed and the line has not begun, so this tap is swallowed without skipping
  // anything.
  tap(over.window, QPointF(360, 640));
  EXPECT_EQ(over.presses(), 0) << "nothing beneath is touched";
  EXPECT_EQ(layer->reveal().time() < 3.95, true);
  EXPECT_FALSE(layer->reveal().line_done()) << "a tap before the line starts does nothing";
  EXPECT_GT(layer->particles().motes().size(), 0u) << "the burst's motes fly";

  // Brings the total to about 7.8 s, enough to reach READY. The further 5 s below show that only a
  // tap leads out of that state.
  step(4.8);
  EXPECT_EQ(layer->state_name(), "READY");
  EXPECT_EQ(layer->view()["title"].toString(), "结丹");
  EXPECT_EQ(layer->view()["line"].toString(), QString::fromUtf8("金光凝寸海\u3000一粒照山河"));
  step(5.0);
  EXPECT_EQ(layer->state_name(), "READY") << "no time-out";
  tap(over.window, QPointF(360, 640));
  EXPECT_EQ(layer->state_name(), "CLOSING");
  // The closing takes more than 0.2 s and at most about 0.3 s. The callback must not run while it
  // is still in progress.
  step(0.2);
  EXPECT_FALSE(done);
  step(0.1);
  EXPECT_TRUE(done);
  // The callback and the signal both report the end, and the signal only once for the whole
  // ceremony.
  EXPECT_EQ(finished.count(), 1);
  EXPECT_FALSE(over.item()->isVisible());
  tap(over.window, QPointF(360, 640));
  EXPECT_EQ(over.presses(), 1) << "a hidden layer lets presses through";
}

// Paints the item straight into an image, without a window or scene, so its size has to be set by
// hand.
TEST_F(CeremonyLayers, TheCanvasPaintsAdditivelyAndNothingWhileInactive) {
  EffectCanvasItem item;
  item.setSize(QSizeF(720, 1280));
  QImage image(720, 1280, QImage::Format_ARGB32_Premultiplied);
  auto painted = [&] {
    // Cleared on every call, so pixels from an earlier paint are not counted again.
    image.fill(Qt::transparent);
    QPainter p(&image);
    item.paint(&p);
    int lit = 0;
    // Looks at every eighth pixel in both directions: 90 columns by 160 rows, 14400 samples. The
    // test asks for more than 50 of them to be lit, enough to rule out a few stray pixels.
    for (int y = 0; y < image.height(); y += 8)
      for (int x = 0; x < image.width(); x += 8) lit += qAlpha(image.pixel(x, y)) > 0;
    return lit;
  };
  item.canvas().configure(RealmBreakthroughReveal::build_profile(3, "success", false, "", false), "normal", false);
  // Profile and time are set while the canvas is still inactive, so the blank result comes from
  // the active flag alone and not from missing setup.
  item.canvas().set_timeline_time(2.3);
  EXPECT_EQ(painted(), 0);
  item.canvas().set_active(true);
  EXPECT_GT(painted(), 50);
}

// Only the title differs between cards; the icon, tone, line and chip are the same for all.
Json card(const char* title) {
  return Json{{"title", title}, {"icon_path", "assets/ui/icons/relics/ui_reveal_shentong.png"}, {"tone", "demonic"},
              {"line", "心魔滔天，道基尽墨——自此以心魔为粮、杀伐为路，再无回头。"},
              {"chips", Json::array({Json{{"text", "斩尽尘缘"}, {"tone", "lost"}}})}};
}

TEST_F(CeremonyLayers, RevealCardsPlayInTurnAndSwallowPresses) {
  Over over(engine, "PossessionTriggerReveal");
  auto* layer = over.layer<PossessionTriggerRevealBase>();
  ASSERT_NE(layer, nullptr) << over.errors.toStdString();
  QSignalSpy finished(layer, &PossessionTriggerRevealBase::queue_finished);
  // An empty queue is accepted and reports its end during the call itself, before any clock step.
  // That signal stays in the spy, so the real queue later brings the count to 2 and not 1.
  EXPECT_TRUE(layer->play_queue(Json::array()));
  EXPECT_EQ(finished.count(), 1) << "an empty queue finishes at once";
  ASSERT_TRUE(layer->play_queue(Json::array({card("一念成魔"), card("二")})));
  step(1.2);
  // At 1.2 s the first card is too young to be dismissed: the tap is swallowed and the index stays
  // 0. The same tap at 3.2 s moves on to the second card.
  tap(over.window, QPointF(360, 300));
  EXPECT_EQ(layer->reveal().card_index(), 0u);
  EXPECT_EQ(layer->view()["icon_url"].toString().isEmpty(), false);
  step(2.0);
  tap(over.window, QPointF(360, 300));
  step(0.3);
  EXPECT_EQ(layer->reveal().card_index(), 1u);
  step(2.7);
  // Dismisses the last card. With none left, the layer ends the queue and hides itself.
  tap(over.window, QPointF(360, 300));
  step(0.4);
  EXPECT_EQ(finished.count(), 2);
  EXPECT_FALSE(over.item()->isVisible());
  EXPECT_EQ(over.presses(), 0);
}

TEST_F(CeremonyLayers, EpicRevealRegistersWhatItShows) {
  Over over(engine, "DaoMarkEpicReveal");
  auto* layer = over.layer<DaoMarkEpicRevealBase>();
  ASSERT_NE(layer, nullptr) << over.errors.toStdString();
  const Json mark{{"id", "legacy_seated"}, {"title", "坐镇传承"}, {"axis", "fame"}, {"points", 30},
                  {"evidence", "一脉香火，自你而定。"}};
  bool done = false;
  ASSERT_TRUE(layer->play_then(Json::array({mark}), [&] { done = true; }));
  step(1.8);
  // Filtering the mark just shown returns nothing, so it is registered as played while the reveal
  // is still on screen, before any tap closes it.
  EXPECT_FALSE(app.services.game_state().filter_unplayed_epic_marks(Json::array({mark})).size());
  EXPECT_FALSE(layer->view()["art_url"].toString().isEmpty()) << "the stand-in art exists";
  tap(over.window, QPointF(360, 640));
  EXPECT_EQ(layer->view()["title"].toString(), "坐镇传承") << "a tap shows every text at once";
  // The first tap only completed the texts, so it takes a second one to close the layer.
  tap(over.window, QPointF(360, 640));
  step(0.35);
  EXPECT_TRUE(done);
  EXPECT_FALSE(over.item()->isVisible());
  EXPECT_EQ(over.presses(), 0);
}

TEST_F(CeremonyLayers, ToastsComeAndGoAndAMarkShownAgainToastsAgain) {
  Over over(engine, "DaoMarkToast");
  auto* layer = over.layer<DaoMarkToastBase>();
  ASSERT_NE(layer, nullptr) << over.errors.toStdString();
  // The second mark has no axis or points, so a toast has to cope with missing fields.
  layer->show_marks(Json::array({Json{{"id", "a"}, {"axis", "karma"}, {"title", "因果线"}, {"points", 10}},
                                 Json{{"id", "b"}, {"title", "第二"}}}));
  step(0.8);
  ASSERT_EQ(layer->toasts().size(), 2);
  // This point lies beside the toasts, so the press passes through and the counter becomes 1. The
  // next tap hits a toast, and the counter must stay at 1.
  tap(over.window, QPointF(100, 100));
  EXPECT_EQ(over.presses(), 1) << "the layer itself takes no presses";
  const QVariantMap first = layer->toasts()[0].toMap();
  // The toast's x and y are its top left corner; the offsets move the tap inside it.
  tap(over.window, QPointF(first["x"].toDouble() + 200, first["y"].toDouble() + 48));
  EXPECT_EQ(over.presses(), 1);
  EXPECT_TRUE(layer->toasts()[0].toMap()["dismissing"].toBool());
  step(6.0);
  EXPECT_TRUE(layer->toasts().isEmpty()) << "every toast has left";
  layer->show_marks(Json::array({Json{{"id", "a"}}}));
  EXPECT_EQ(layer->toasts().size(), 1) << "the same mark toasts again once the last has left";
}

TEST_F(CeremonyLayers, PanelOpensOnTabsAndClosesOutside) {
  // The panel opens on its origin tab, so a game with a character and an origin is started first.
  app.services.game_state().start_new_game(Json{{"name", "林晚舟"}, {"origin_id", "hanmen"}});
  Over over(engine, "DaoMarkPanelOverlay");
  auto* panel = over.layer<DaoMarkPanelOverlayBase>();
  ASSERT_NE(panel, nullptr) << over.errors.toStdString();
  EXPECT_FALSE(panel->detect_reach_change()) << "the first call only primes";
  panel->open();
  test::process_events();
  EXPECT_TRUE(over.item()->isVisible());
  EXPECT_EQ(panel->active_tab(), "origin");
  EXPECT_TRUE(panel->hint().contains(QString::fromUtf8("专属道痕")));
  QQuickItem* list = over.item()->findChild<QQuickItem*>(QStringLiteral("List"));
  ASSERT_NE(list, nullptr);
  EXPECT_GT(list->childItems().size(), 0);
  panel->_on_tab_pressed(QStringLiteral("unlit"));
  EXPECT_TRUE(panel->hint().startsWith(QString::fromUtf8("尚待点亮")));
  // The corner lies outside the panel but still on its layer: the press closes the panel and does
  // not reach the screen beneath.
  tap(over.window, QPointF(4, 4));
  EXPECT_FALSE(panel->panel_visible());
  EXPECT_FALSE(over.item()->isVisible());
  EXPECT_EQ(over.presses(), 0);
  // Returns false when there was nothing to close, so a caller can tell whether the panel was
  // open.
  EXPECT_FALSE(panel->close_if_open());
  panel->open();
  EXPECT_EQ(panel->active_tab(), "unlit") << "the tab survives closing";
  // The cancel action closes the panel too, sent through the context's input and not by a direct
  // call.
  app.context.input()->dispatch(QStringLiteral("cancel"));
  EXPECT_FALSE(panel->panel_visible());
}

TEST_F(CeremonyLayers, RippleRunsForItsDurationAndRestarts) {
  Over over(engine, "DaoMarkIconRipple");
  auto* ripple = over.layer<DaoMarkIconRipple>();
  ASSERT_NE(ripple, nullptr) << over.errors.toStdString();
  QSignalSpy frames(ripple, &DaoMarkIconRipple::frame);
  ripple->play();
  step(0.5);
  EXPECT_TRUE(ripple->running());
  EXPECT_GT(frames.count(), 1) << "the canvas redraws while it runs";
  // Playing again in the middle starts from zero instead of being ignored. The run then ends
  // within 0.83 s counted from this restart.
  ripple->play();
  EXPECT_DOUBLE_EQ(ripple->elapsed(), 0.0);
  step(0.83);
  EXPECT_FALSE(ripple->running());
}

TEST_F(CeremonyLayers, ArtViewerPagesAndClosesOnlyOutsideItsButtons) {
  Over over(engine, "DaoMarkArtViewer");
  QPointer<DaoMarkArtViewerBase> viewer = over.layer<DaoMarkArtViewerBase>();
  ASSERT_NE(viewer.data(), nullptr) << over.errors.toStdString();
  EXPECT_FALSE(over.item()->isVisible()) << "hidden until opened";
  Json pages = Json::array();
  // Only the first page is lit; the other two are locked and show no art, although they carry an
  // art path too.
  for (int i = 0; i < 3; ++i)
    pages.push_back(Json{{"node_id", "legacy_seated"}, {"lit", i == 0}, {"title", i == 0 ? "坐镇传承" : "???"},
                         {"art_path", "assets/ui/backgrounds/bg_dao_mark_epic_legacy_seated.jpg"},
                         {"line", "x"}, {"subline", "名望·未留痕 +30"}, {"source", ""}});
  // There are three pages, so a start of 9 is brought down to the last index, 2, shown as 3 / 3.
  viewer->open(pages, 9);
  test::process_events();
  EXPECT_TRUE(over.item()->isVisible());
  EXPECT_EQ(viewer->page()["pager"].toString(), "3 / 3") << "a start beyond the list opens the last page";
  EXPECT_TRUE(viewer->art_url().isEmpty()) << "a locked page has no art";
  auto centre = [&](const char* name) {
    QQuickItem* item = over.item()->findChild<QQuickItem*>(QString::fromLatin1(name));
    return item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
  };
  // Being disabled, the button turns no page, but a tap on it must not count as a tap outside and
  // close the viewer either.
  tap(over.window, centre("ViewerNextButton"));  // disabled on the last page
  ASSERT_TRUE(viewer->is_shown());
  tap(over.window, centre("ViewerPreviousButton"));
  ASSERT_TRUE(viewer->is_shown());
  EXPECT_EQ(viewer->page()["pager"].toString(), "2 / 3");
  // Reaches the first page, the only lit one, so both the art and the canvas become active.
  viewer->previous_page();
  EXPECT_FALSE(viewer->art_url().isEmpty());
  EXPECT_TRUE(viewer->canvas().active());
  QSignalSpy closed(viewer.data(), &DaoMarkArtViewerBase::closed);
  // The pager is a label and not a button, so a tap on it closes the viewer like a tap on the
  // background.
  tap(over.window, centre("ViewerPager"));
  EXPECT_EQ(closed.count(), 1);
  test::process_events();
  EXPECT_FALSE(over.item()->isVisible());
  EXPECT_TRUE(viewer->art_url().isEmpty());
  EXPECT_FALSE(viewer->canvas().active());
  EXPECT_EQ(over.presses(), 0);

  // Opened again, it starts on the page asked for, its art fading in afresh.
  viewer->open(pages, 0);
  test::process_events();
  EXPECT_TRUE(over.item()->isVisible());
  EXPECT_EQ(viewer->page()["pager"].toString(), "1 / 3");
  EXPECT_FALSE(viewer->art_url().isEmpty());
  // The clock has not been advanced since opening, so the fade is still at its very start.
  EXPECT_DOUBLE_EQ(viewer->art_opacity(), 0.0);
  viewer->close();
  viewer->close();
  // One signal from the tap earlier and one from the first close() here; the second close() finds
  // the viewer closed and adds none.
  EXPECT_EQ(closed.count(), 2) << "one closing, one signal";
}

}  // namespace
}  // namespace xianlu
