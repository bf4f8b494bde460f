// The kit's buttons click from their own press, wherever they stand and
// whenever they were made; a button told to keep quiet, a disabled one and a
// bare control of the toolkit stay silent.

#include <gtest/gtest.h>

#include <QQuickItem>
#include <QSignalSpy>
#include <QTest>

#include "kit_support.h"
#include "support/visual_child.h"

namespace xianlu {
namespace {

// `later` starts false, so the Repeater makes its button when the test sets it, after the rest of
// the column is already standing.
constexpr const char* LAYOUT =
    "Column { width: 400\n"
    "  KitButton { objectName: 'kit'; text: '甲' }\n"
    "  KitButton { objectName: 'quiet'; text: '乙'; click_sound: false }\n"
    "  KitButton { objectName: 'off'; text: '丙'; enabled: false }\n"
    "  KitCrossButton { objectName: 'cross' }\n"
    "  KitCloseButton { objectName: 'close' }\n"
    "  KitCheckBox { objectName: 'check'; text: '丁' }\n"
    "  KitSwitch { objectName: 'switch' }\n"
    "  SetupButton { objectName: 'setup'; text: '戊'; width: 160; height: 60 }\n"
    "  Button { objectName: 'bare'; text: '己' }\n"
    "  property bool later: false\n"
    "  Repeater { model: parent.later ? 1 : 0; KitButton { objectName: 'made_later'; text: '庚' } } }";

TEST(ButtonClickSound, EachKitButtonClicksOncePerPress) {
  test::UiTestContext app;
  QQmlEngine engine;
  // The window is 1000 high so that the whole column fits; a button outside it could not be
  // clicked.
  test::InlineLayout l(engine, LAYOUT, {400, 1000});
  ASSERT_NE(l.root(), nullptr) << l.errors().toStdString();
  QSignalSpy sounds(&app.context, &AppContext::sfx_requested);
  // The click goes to the window at the middle of the item, so it takes the same path as a real
  // press and a disabled button gets to refuse it.
  auto press = [&](QQuickItem* item) {
    const QPointF p = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    QTest::mouseClick(&l.window(), Qt::LeftButton, {}, p.toPoint());
  };
  l.root()->setProperty("later", true);
  // The button made late needs its place in the column before its middle can be worked out.
  test::process_events();
  struct Case {
    const char* name;
    int clicks;
  };
  for (const Case c : {Case{"kit", 1}, Case{"quiet", 0}, Case{"off", 0}, Case{"cross", 1}, Case{"close", 1},
                       Case{"check", 1}, Case{"switch", 1}, Case{"setup", 1}, Case{"bare", 0},
                       Case{"made_later", 1}}) {
    QQuickItem* item = test::visual_child(l.root(), c.name);
    ASSERT_NE(item, nullptr) << c.name;
    // An item without height could be missed by the click, and the silent cases would then pass
    // for the wrong reason.
    ASSERT_GT(item->height(), 0) << c.name;
    // The spy is emptied for each case, so the count belongs to one press.
    sounds.clear();
    press(item);
    EXPECT_EQ(sounds.count(), c.clicks) << c.name;
    for (const QList<QVariant>& s : sounds) EXPECT_EQ(s.at(0).toString(), "button_click") << c.name;
  }
}

}  // namespace
}  // namespace xianlu
