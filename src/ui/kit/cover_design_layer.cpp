/*
 * Keeps an item at its design size and covers the parent through scale and position alone. A new
 * parent, a parent resize, a new design size or a change to the item's own size leads to
 * apply_cover. These triggers take effect only from componentComplete on, which makes the first
 * pass.
 */
#include "kit/cover_design_layer.h"

#include <QQuickWindow>

#include <algorithm>

namespace xianlu {

CoverDesignLayer::Cover CoverDesignLayer::cover_for(QSizeF available, QSizeF design) {
  Cover c;
  if (design.width() <= 0 || design.height() <= 0 || available.width() <= 0 || available.height() <= 0) return c;
  c.applies = true;
  // A 720x1280 design over 1080x1280 gives ratios 1.5 and 1.0, so scale 1.5 and position (0,
  // -320).
  c.scale = std::max(available.width() / design.width(), available.height() / design.height());
  c.position = QPointF((available.width() - design.width() * c.scale) / 2.0,
                       (available.height() - design.height() * c.scale) / 2.0);
  return c;
}

CoverDesignLayer::CoverDesignLayer(QQuickItem* parent) : QQuickItem(parent) {
  // The position is computed for the scaled top-left corner; the default centre origin would shift
  // it.
  setTransformOrigin(QQuickItem::TopLeft);
}

void CoverDesignLayer::set_design_size(QSizeF size) {
  if (size == _design_size) return;
  _design_size = size;
  Q_EMIT design_size_changed();
  if (isComponentComplete()) apply_cover();
}

void CoverDesignLayer::apply_cover() {
  if (_applying) return;
  QSizeF available;
  if (QQuickItem* parent = parentItem()) available = parent->size();
  else if (QQuickWindow* w = window()) available = w->size();
  const Cover c = cover_for(available, _design_size);
  // An empty parent leaves the last geometry in place.
  if (!c.applies) return;
  // setSize re-enters through geometryChange, and the flag stops that nested pass.
  _applying = true;
  if (size() != _design_size) setSize(_design_size);
  setScale(c.scale);
  setPosition(c.position);
  _applying = false;
}

void CoverDesignLayer::componentComplete() {
  QQuickItem::componentComplete();
  _parent_size.watch(parentItem(), this, &CoverDesignLayer::apply_cover);
  apply_cover();
}

void CoverDesignLayer::geometryChange(const QRectF& new_geometry, const QRectF& old_geometry) {
  QQuickItem::geometryChange(new_geometry, old_geometry);
  if (isComponentComplete() && new_geometry.size() != old_geometry.size()) apply_cover();
}

void CoverDesignLayer::itemChange(ItemChange change, const ItemChangeData& value) {
  QQuickItem::itemChange(change, value);
  if (change == ItemParentHasChanged && isComponentComplete()) {
    _parent_size.watch(value.item, this, &CoverDesignLayer::apply_cover);
    // Once the new parent has its size, at the end of this turn.
    QMetaObject::invokeMethod(this, &CoverDesignLayer::apply_cover, Qt::QueuedConnection);
  }
}

}  // namespace xianlu
