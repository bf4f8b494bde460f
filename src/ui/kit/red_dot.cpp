#include "kit/red_dot.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace xianlu {

RedDotDisc::RedDotDisc(QQuickItem* parent) : QQuickPaintedItem(parent) {
  setAcceptedMouseButtons(Qt::NoButton);
  setAcceptTouchEvents(false);
  setAntialiasing(true);
}

void RedDotDisc::paint(QPainter* painter) {
  painter->setRenderHint(QPainter::Antialiasing);
  const QRectF r = boundingRect();
  QPainterPath outer;
  outer.addRoundedRect(r, _corner_radius, _corner_radius);
  painter->fillPath(outer, RedDot::DOT_BORDER);
  const QRectF inner = r.adjusted(_border_width, _border_width, -_border_width, -_border_width);
  const double inner_radius = std::max(0.0, _corner_radius - _border_width);
  QPainterPath fill;
  fill.addRoundedRect(inner, inner_radius, inner_radius);
  painter->fillPath(fill, RedDot::DOT_COLOR);
}

RedDot::Geometry RedDot::geometry_for(QSizeF target_size, QSizeF minimum_size, double dot_ratio,
                                      double corner_inset_ratio) {
  Geometry g;
  g.base = std::max({std::min(target_size.width(), target_size.height()),
                     std::min(minimum_size.width(), minimum_size.height()), 16.0});
  g.size = g.base * dot_ratio;
  g.inset = g.base * corner_inset_ratio;
  g.corner_radius = static_cast<int>(g.size / 2.0);
  g.border_width = std::clamp(static_cast<int>(g.size / 8.0), 2, 3);
  return g;
}

QQuickItem* RedDot::attach(QQuickItem* target, double dot_ratio, double corner_inset_ratio) {
  if (!target) return nullptr;
  const QSizeF minimum = target->property("minimum_size").toSizeF();
  const Geometry g = geometry_for(target->size(), minimum, dot_ratio, corner_inset_ratio);
  auto* dot = new RedDotDisc(target);
  dot->setObjectName(QStringLiteral("RedDot"));
  dot->setParentItem(target);
  dot->setSize(QSizeF(g.size, g.size));
  dot->_border_width = g.border_width;
  dot->_corner_radius = g.corner_radius;
  dot->_inset = g.inset;
  dot->setZ(1000);
  // Anchored to the top-right corner: the centre `inset` in from both edges.
  auto place = [dot, target] {
    dot->setPosition(QPointF(target->width() - dot->_inset - dot->width() / 2.0, dot->_inset - dot->height() / 2.0));
  };
  place();
  QObject::connect(target, &QQuickItem::widthChanged, dot, place);
  return dot;
}

void RedDot::detach(QQuickItem* dot) {
  if (dot) dot->deleteLater();
}

}  // namespace xianlu
