// The game's hover tip opens over an item on top and never from under a
// layer that takes the pointer (a ceremony, a modal's veil).

#include <gtest/gtest.h>

#include <QQuickItem>

#include "kit/ui_node_utils.h"
#include "kit_support.h"

namespace xianlu {
namespace {

constexpr const char* LAYOUT =
    "Item { width: 400; height: 400\n"
    "  Button { objectName: 'host'; x: 40; y: 40; width: 160; height: 60; text: '甲'\n"
    "    Text { objectName: 'part'; anchors.centerIn: parent; text: '乙' }\n"
    "    KitToolTip { objectName: 'tip'; shown: parent.hovered || parent.force; delay: 0; text: '丙之说' }\n"
    "    property bool force: false }\n"
    "  Rectangle { objectName: 'picture'; anchors.fill: parent; color: '#01000000'; visible: false }\n"
    "  Rectangle { objectName: 'ceremony'; anchors.fill: parent; color: '#80000000'; visible: false\n"
    "    MouseArea { anchors.fill: parent } } }";

TEST(KitToolTip, OpensOnlyOverAnItemOnTop) {
  test::UiTestContext app;
  QQmlEngine engine;
  test::InlineLayout l(engine, LAYOUT);
  ASSERT_NE(l.root(), nullptr) << l.errors().toStdString();
  QQuickItem* host = l.find("host");
  struct Case {
    const char* over;  // the layer shown above the host, or none
    bool on_top;
  };
  for (const Case c : {Case{nullptr, true}, Case{"picture", true}, Case{"ceremony", false}}) {
    for (const char* name : {"picture", "ceremony"}) l.find(name)->setVisible(c.over && std::string(c.over) == name);
    EXPECT_EQ(UiNodeUtils::is_on_top(host), c.on_top) << (c.over ? c.over : "nothing");
    // The tip follows the same answer when it is asked to open.
    host->setProperty("force", false);
    host->setProperty("force", true);
    test::process_events();
    EXPECT_EQ(l.find<QObject>("tip")->property("visible").toBool(), c.on_top) << (c.over ? c.over : "nothing");
  }
  EXPECT_FALSE(UiNodeUtils::is_on_top(nullptr));
  host->setVisible(false);
  EXPECT_FALSE(UiNodeUtils::is_on_top(host));
}

}  // namespace
}  // namespace xianlu
