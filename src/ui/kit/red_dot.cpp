/*
 * Draws a bordered disc whose measures all derive from its host's size, a minimum size and two
 * ratios. A setter that changes an input recomputes the geometry, then updates the implicit size,
 * requests a repaint and emits the one signal shared by every property.
 */
#include "kit/red_dot.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace xianlu {

RedDot::RedDot(QQuickItem* parent) : QQuickPaintedItem(parent) {
  setAcceptedMouseButtons(Qt::NoButton);
  setAcceptTouchEvents(false);
  setAntialiasing(true);
  refit();
}

void RedDot::paint(QPainter* painter) {
  painter->setRenderHint(QPainter::Antialiasing);
  const QRectF r = boundingRect();
  const double radius = _geometry.corner_radius, border = _geometry.border_width;
  QPainterPath outer;
  outer.addRoundedRect(r, radius, radius);
  // The border colour fills the whole disc and the inner disc is painted over it, leaving a ring.
  painter->fillPath(outer, DOT_BORDER);
  const QRectF inner = r.adjusted(border, border, -border, -border);
  const double inner_radius = std::max(0.0, radius - border);
  QPainterPath fill;
  fill.addRoundedRect(inner, inner_radius, inner_radius);
  painter->fillPath(fill, DOT_COLOR);
}

RedDot::Geometry RedDot::geometry_for(QSizeF target_size, QSizeF minimum_size, double dot_ratio,
                                      double corner_inset_ratio) {
  Geometry g;
  // Unset sizes are negative, so the floor of 16 then decides. A host of 120 by 48 with minimum 44
  // by 44 and ratio 0.22 gives base 48, size 10.56, corner radius 5 and a border of 1 raised to 2.
  g.base = std::max({std::min(target_size.width(), target_size.height()),
                     std::min(minimum_size.width(), minimum_size.height()), 16.0});
  g.size = g.base * dot_ratio;
  g.inset = g.base * corner_inset_ratio;
  g.corner_radius = static_cast<int>(g.size / 2.0);
  g.border_width = std::clamp(static_cast<int>(g.size / 8.0), 2, 3);
  return g;
}

void RedDot::set_host_size(QSizeF size) { refit_on(_host_size, size); }
void RedDot::set_minimum_size(QSizeF size) { refit_on(_minimum_size, size); }
void RedDot::set_dot_ratio(double ratio) { refit_on(_dot_ratio, ratio); }
void RedDot::set_corner_inset_ratio(double ratio) { refit_on(_corner_inset_ratio, ratio); }

void RedDot::refit() {
  _geometry = geometry_for(_host_size, _minimum_size, _dot_ratio, _corner_inset_ratio);
  setImplicitSize(_geometry.size, _geometry.size);
  update();
  Q_EMIT geometry_changed();
}

}  // namespace xianlu
