#pragma once
// Finds items the way a layout holds them: a Repeater's delegates are visual
// children of the Repeater's parent but no QObject's children, so findChild
// misses them.

#include <QList>
#include <QQuickItem>
#include <QString>

namespace xianlu::test {

// The first item under `root` (itself left out) named `name`, depth first; null when none.
inline QQuickItem* visual_child(QQuickItem* root, const QString& name) {
  if (!root) return nullptr;
  for (QQuickItem* child : root->childItems()) {
    if (child->objectName() == name) return child;
    if (QQuickItem* found = visual_child(child, name)) return found;
  }
  return nullptr;
}

// Every item of type T under `root`, in the order the tree holds them.
template <typename T>
QList<T*> visual_children(QQuickItem* root) {
  QList<T*> out;
  if (!root) return out;
  for (QQuickItem* child : root->childItems()) {
    if (auto* typed = qobject_cast<T*>(child)) out.push_back(typed);
    out.append(visual_children<T>(child));
  }
  return out;
}

}  // namespace xianlu::test
