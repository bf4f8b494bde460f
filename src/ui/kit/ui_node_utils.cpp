#include "kit/ui_node_utils.h"

#include <QQuickWindow>

#include <algorithm>

namespace xianlu {

namespace {

// The last-painted visible item under `scene` that takes presses or hover.
QQuickItem* taker_at(QQuickItem* item, QPointF scene) {
  if (!item->isVisible() || item->opacity() <= 0.0) return nullptr;
  // The window's popup layer holds only hover tips, which never hide what
  // lies under them; the game's modals are items of their screens.
  if (item->inherits("QQuickOverlay")) return nullptr;
  const QPointF local = item->mapFromScene(scene);
  if (item->clip() && !item->contains(local)) return nullptr;
  QList<QQuickItem*> children = item->childItems();
  std::stable_sort(children.begin(), children.end(), [](QQuickItem* a, QQuickItem* b) { return a->z() < b->z(); });
  for (auto it = children.rbegin(); it != children.rend(); ++it)
    if (QQuickItem* hit = taker_at(*it, scene)) return hit;
  const bool takes = item->acceptedMouseButtons() != Qt::NoButton || item->acceptHoverEvents();
  return takes && item->isEnabled() && item->contains(local) ? item : nullptr;
}

}  // namespace

bool UiNodeUtils::is_on_top(QQuickItem* item) {
  if (!item || !item->window() || !item->isVisible()) return false;
  const QPointF centre = item->mapToScene(QPointF(item->width() / 2.0, item->height() / 2.0));
  QQuickItem* hit = taker_at(item->window()->contentItem(), centre);
  // Nothing takes the pointer there, or the item itself, a part of it, or
  // only what it stands on.
  return !hit || hit == item || item->isAncestorOf(hit) || hit->isAncestorOf(item);
}

}  // namespace xianlu
