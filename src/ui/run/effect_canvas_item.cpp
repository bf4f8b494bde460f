/*
 * Paints a private copy of a `BreakthroughEffectCanvas` and, over it, the motes of a particle set
 * it only points to. The `show_` methods and the canvas's redraw hook merely schedule an update;
 * the shapes are worked out in `paint`, from the size at that moment. Both layers go through one
 * painter whose additive mode is set before anything is drawn.
 */
#include "run/effect_canvas_item.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QScreen>

#include <cmath>

namespace xianlu {
namespace {

QColor to_qcolor(const Rgba& c) { return QColor::fromRgbF(c.r, c.g, c.b, std::clamp(c.a, 0.0, 1.0)); }

}  // namespace

EffectCanvasItem::EffectCanvasItem(QQuickItem* parent) : QQuickPaintedItem(parent) {
  setAntialiasing(true);
  _canvas.redraw_requested = [this] { update(); };
}

void EffectCanvasItem::show_canvas(const BreakthroughEffectCanvas& canvas) {
  // The assignment below would overwrite this item's redraw hook with the source canvas's. It is
  // set aside and put back so that later changes to `_canvas` still repaint this item.
  auto hook = std::move(_canvas.redraw_requested);
  _canvas = canvas;
  _canvas.redraw_requested = std::move(hook);
  update();
}

void EffectCanvasItem::show_motes(const CeremonyParticles* particles) {
  // The pointer is borrowed and read at every repaint, so the particles must stay alive until
  // another set or null is passed.
  _particles = particles;
  update();
}

void EffectCanvasItem::paint_shapes(QPainter* painter, const std::vector<EffectShape>& shapes) {
  for (const EffectShape& s : shapes) {
    if (s.colour.a <= 0.0) continue;
    const QColor colour = to_qcolor(s.colour);
    switch (s.kind) {
      case EffectShape::Kind::Fill:
        // This static function is given no size, so a fill covers the painter's whole logical
        // window.
        painter->fillRect(painter->window(), colour);
        break;
      case EffectShape::Kind::Disc:
        painter->setPen(Qt::NoPen);
        painter->setBrush(colour);
        painter->drawEllipse(QPointF(s.centre.x, s.centre.y), s.radius, s.radius);
        break;
      case EffectShape::Kind::Ring:
        painter->setPen(QPen(colour, s.width));
        painter->setBrush(Qt::NoBrush);
        painter->drawEllipse(QPointF(s.centre.x, s.centre.y), s.radius, s.radius);
        break;
      case EffectShape::Kind::Arc: {
        // The arc is drawn as n points joined by n - 1 straight segments, both ends included: 5
        // points over a span of 2.0 from angle 0 fall at 0, 0.5, 1.0, 1.5 and 2.0. At least 2
        // points keeps the divisor above zero.
        const int n = std::max(2, s.points);
        QPolygonF line;
        line.reserve(n);
        for (int i = 0; i < n; ++i) {
          const double a = s.start_angle + s.span * i / (n - 1);
          line << QPointF(s.centre.x + s.radius * std::cos(a), s.centre.y + s.radius * std::sin(a));
        }
        painter->setPen(QPen(colour, s.width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter->setBrush(Qt::NoBrush);
        painter->drawPolyline(line);
        break;
      }
      case EffectShape::Kind::Line: {
        QPolygonF line;
        for (const EffectPoint& p : s.path) line << QPointF(p.x, p.y);
        painter->setPen(QPen(colour, s.width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter->setBrush(Qt::NoBrush);
        painter->drawPolyline(line);
        break;
      }
    }
  }
}

void EffectCanvasItem::paint(QPainter* painter) {
  double w = width(), h = height();
  if ((w <= 0 || h <= 0) && QGuiApplication::primaryScreen()) {
    w = QGuiApplication::primaryScreen()->size().width();
    h = QGuiApplication::primaryScreen()->size().height();
  }
  painter->setRenderHint(QPainter::Antialiasing, true);
  painter->setCompositionMode(QPainter::CompositionMode_Plus);
  paint_shapes(painter, _canvas.shapes(w, h));
  if (!_particles) return;
  painter->setPen(Qt::NoPen);
  for (const CeremonyParticles::Mote& m : _particles->motes()) {
    // Colour follows the share of life spent: age 0.5 in a lifetime of 2.0 samples the ramp at
    // 0.25.
    const Rgba c = CeremonyParticles::ramp(m.start, m.end, m.peak, m.age / m.lifetime);
    if (c.a <= 0.004) continue;
    const double r = 0.5 * CeremonyParticles::DOT_SIZE * m.scale;
    QRadialGradient dot(QPointF(m.x, m.y), r);
    QColor core = to_qcolor(c);
    // Scales the mote's own alpha for each gradient stop, so a mote of alpha 0.5 has 0.5 at its
    // centre, 0.14 at 0.6 of the radius and 0 at the rim, which leaves no hard edge.
    auto at = [&](double opacity) {
      QColor k = core;
      k.setAlphaF(static_cast<float>(c.a * opacity));
      return k;
    };
    dot.setColorAt(0.0, at(1.0));
    dot.setColorAt(0.25, at(0.85));
    dot.setColorAt(0.6, at(0.28));
    dot.setColorAt(1.0, at(0.0));
    painter->setBrush(dot);
    painter->drawEllipse(QPointF(m.x, m.y), r, r);
  }
}

}  // namespace xianlu
