#include "kit/design_viewport.h"

#include <QQuickWindow>

#include <algorithm>

namespace xianlu {

DesignViewport::Fit DesignViewport::fit_for(QSizeF available) {
  Fit f;
  f.room = available;
  if (available.width() <= 0 || available.height() <= 0) return f;
  const QSizeF design = available.width() >= available.height() ? LYING_DESIGN : UPRIGHT_DESIGN;
  f.scale = std::min({1.0, available.width() / design.width(), available.height() / design.height()});
  f.room = available / f.scale;
  return f;
}

QQuickItem* DesignViewport::viewport_of(const QQuickItem* item) {
  for (QQuickItem* p = item ? item->parentItem() : nullptr; p; p = p->parentItem())
    if (qobject_cast<DesignViewport*>(p)) return p;
  if (item && item->window()) {
    QQuickItem* root = item->window()->contentItem();
    if (auto* viewport = root->findChild<DesignViewport*>(QLatin1String(OBJECT_NAME))) return viewport;
    return root;
  }
  return nullptr;
}

QSizeF DesignViewport::room_of(const QQuickItem* item) {
  const QQuickItem* viewport = viewport_of(item);
  return viewport ? viewport->size() : QSizeF();
}

DesignViewport::DesignViewport(QQuickItem* parent) : QQuickItem(parent) {
  setObjectName(QLatin1String(OBJECT_NAME));
  setTransformOrigin(QQuickItem::TopLeft);
}

void DesignViewport::apply_fit() {
  QQuickItem* parent = parentItem();
  if (!parent) return;
  const Fit f = fit_for(parent->size());
  const bool changed = f.scale != scale() || f.room != size();
  setPosition({0, 0});
  setScale(f.scale);
  setSize(f.room);
  if (changed) Q_EMIT fit_changed();
}

void DesignViewport::componentComplete() {
  QQuickItem::componentComplete();
  watch_parent(parentItem());
  apply_fit();
}

void DesignViewport::itemChange(ItemChange change, const ItemChangeData& value) {
  QQuickItem::itemChange(change, value);
  if (change == ItemParentHasChanged && isComponentComplete()) {
    watch_parent(value.item);
    apply_fit();
  }
}

void DesignViewport::watch_parent(QQuickItem* parent) {
  disconnect(_parent_width);
  disconnect(_parent_height);
  if (!parent) return;
  _parent_width = connect(parent, &QQuickItem::widthChanged, this, &DesignViewport::apply_fit);
  _parent_height = connect(parent, &QQuickItem::heightChanged, this, &DesignViewport::apply_fit);
}

}  // namespace xianlu
