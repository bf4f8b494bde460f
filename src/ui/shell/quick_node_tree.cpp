/*
 * Walks and marks Qt Quick items for the sound service; nodes are cast back unchecked, so each
 * must be a live QQuickItem.
 */
#include "shell/quick_node_tree.h"

#include <QQuickItem>
#include <QVariant>

#include <string>

namespace xianlu {

namespace {
QQuickItem* item(UiNodeTree::Node node) { return static_cast<QQuickItem*>(node); }
// A string_view need not end in a null byte, but the property calls need a C string, hence the
// copy.
QByteArray key(std::string_view mark) { return QByteArray(mark.data(), static_cast<qsizetype>(mark.size())); }
}  // namespace

std::vector<UiNodeTree::Node> QuickNodeTree::children(Node node) const {
  std::vector<Node> out;
  for (QQuickItem* child : item(node)->childItems()) out.push_back(child);
  return out;
}

bool QuickNodeTree::is_button(Node node) const { return item(node)->inherits("QQuickAbstractButton"); }

bool QuickNodeTree::has_mark(Node node, std::string_view mark) const {
  // An absent property reads as an invalid QVariant, which converts to false.
  return item(node)->property(key(mark).constData()).toBool();
}

void QuickNodeTree::set_mark(Node node, std::string_view mark) { item(node)->setProperty(key(mark).constData(), true); }

void QuickNodeTree::on_press(Node node, std::function<void()> action) {
  QQuickItem* button = item(node);
  QObject::connect(button, SIGNAL(pressed()), new PressRelay(button, std::move(action)), SLOT(fire()));
}

}  // namespace xianlu
