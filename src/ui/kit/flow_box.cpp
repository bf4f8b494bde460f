/*
 * Places visible children left to right in child order, starting a new line when the next would
 * pass the box's width, and reports the total as the implicit height. Changes to spacing, width,
 * children, their implicit sizes or visibility only request a polish, so several in one frame cost
 * a single layout.
 */
#include "flow_box.h"

#include <algorithm>

namespace xianlu {

void FlowBox::set_h_spacing(double v) {
  if (v == _h) return;
  _h = v;
  polish();
  Q_EMIT spacing_changed();
}

void FlowBox::set_v_spacing(double v) {
  if (v == _v) return;
  _v = v;
  polish();
  Q_EMIT spacing_changed();
}

void FlowBox::itemChange(ItemChange change, const ItemChangeData& value) {
  if (change == ItemChildAddedChange && value.item) {
    connect(value.item, &QQuickItem::implicitWidthChanged, this, &QQuickItem::polish);
    connect(value.item, &QQuickItem::implicitHeightChanged, this, &QQuickItem::polish);
    connect(value.item, &QQuickItem::visibleChanged, this, &QQuickItem::polish);
  }
  if (change == ItemChildAddedChange || change == ItemChildRemovedChange) polish();
  QQuickItem::itemChange(change, value);
}

void FlowBox::geometryChange(const QRectF& new_geometry, const QRectF& old_geometry) {
  QQuickItem::geometryChange(new_geometry, old_geometry);
  // Height is ignored because lines depend on width alone, so the implicit height set by the
  // layout asks for no further pass.
  if (new_geometry.width() != old_geometry.width()) polish();
}

void FlowBox::force_layout() {
  for (QQuickItem* child : childItems()) child->ensurePolished();
  ensurePolished();
}

void FlowBox::updatePolish() {
  double x = 0.0, y = 0.0, line_height = 0.0;
  bool any = false;
  for (QQuickItem* child : childItems()) {
    if (!child->isVisible()) continue;
    const double w = child->implicitWidth() > 0 ? child->implicitWidth() : child->width();
    const double h = child->implicitHeight() > 0 ? child->implicitHeight() : child->height();
    // An item wider than the box still stays at the start of a line. At width 100 and gap 6, items
    // of 60 and 40 wrap: 66 + 40 is 106.
    if (x > 0.0 && x + w > width()) {
      x = 0.0;
      y += line_height + _v;
      line_height = 0.0;
    }
    child->setPosition(QPointF(x, y));
    child->setSize(QSizeF(w, h));
    x += w + _h;
    line_height = std::max(line_height, h);
    any = true;
  }
  setImplicitHeight(any ? y + line_height : 0.0);
}

}  // namespace xianlu
