/*
 * Animates and paints an orb: DaoMarkOrb feeds its properties to a model, steps it on clock ticks
 * and emits frame; DaoMarkOrbCanvas answers frame with update() and draws the model's shapes in
 * paint().
 */
#include "meta/dao_mark_orb.h"

#include <QPainter>
#include <QPainterPath>
#include <cmath>
#include <numbers>

#include "shell/app_context.h"
#include "shell/ui_clock.h"

namespace xianlu {

DaoMarkOrb::DaoMarkOrb(QObject* parent) : QObject(parent) {}

void DaoMarkOrb::componentComplete() {
  _complete = true;
  apply();
  // Without an AppContext the orb still shows its first state, but nothing steps it.
  if (AppContext* ctx = AppContext::instance())
    connect(ctx->clock(), &UiClock::ticked, this, [this](double, double delta) {
      _model.step(delta);
      Q_EMIT frame();
    });
}

void DaoMarkOrb::setup(const QString& axis, const QString& label, int lit, int total, const QColor& color,
                       const QString& logo) {
  _axis = axis;
  _label = label;
  _lit = lit;
  _total = total;
  _color = color;
  _logo = logo;
  // Lets apply() through even if componentComplete() has not run; this path connects no clock.
  _complete = true;
  apply();
}

void DaoMarkOrb::apply() {
  if (!_complete) return;
  _model.setup(_axis.toStdString(), _label.toStdString(), _lit, _total,
               _color.name(QColor::HexRgb).toUpper().toStdString());
  Q_EMIT labels_changed();
  Q_EMIT frame();
}

DaoMarkOrbCanvas::DaoMarkOrbCanvas(QQuickItem* parent) : QQuickPaintedItem(parent) { setAntialiasing(true); }

void DaoMarkOrbCanvas::set_orb(DaoMarkOrb* orb) {
  if (_orb == orb) return;
  // Otherwise the previous orb would go on repainting this canvas.
  if (_orb) disconnect(_orb, nullptr, this, nullptr);
  _orb = orb;
  if (_orb) connect(_orb, &DaoMarkOrb::frame, this, [this] { update(); });
  Q_EMIT orb_changed();
  update();
}

void DaoMarkOrbCanvas::paint(QPainter* painter) {
  if (!_orb) return;
  painter->setRenderHint(QPainter::Antialiasing, true);
  painter->translate(_margin, _margin);
  // The margin comes off both sides: width 100 with margin 10 draws at 80, shifted by 10.
  for (const OrbShape& s : _orb->model().draw(width() - 2 * _margin)) {
    // fromRgbF rejects an alpha outside 0 to 1, so 1.2 is drawn as 1.
    const QColor c = QColor::fromRgbF(s.r, s.g, s.b, std::clamp(s.a, 0.0, 1.0));
    switch (s.kind) {
      case OrbShape::Kind::disc:
        painter->setPen(Qt::NoPen);
        painter->setBrush(c);
        painter->drawEllipse(QPointF(s.cx, s.cy), s.radius, s.radius);
        break;
      case OrbShape::Kind::arc: {
        if (std::abs(s.span) < 1e-6) break;
        QPen pen(c, s.width, Qt::SolidLine, Qt::FlatCap);
        painter->setPen(pen);
        painter->setBrush(Qt::NoBrush);
        const QRectF box(s.cx - s.radius, s.cy - s.radius, 2 * s.radius, 2 * s.radius);
        // Qt's angles run counter-clockwise in sixteenths of a degree.
        const double deg = 180.0 / std::numbers::pi;
        // The model's angles are radians, clockwise on screen, hence the minus: a start of -π/2
        // gives 90 * 16 = 1440, twelve o'clock.
        painter->drawArc(box, static_cast<int>(std::lround(-s.start * deg * 16)),
                         static_cast<int>(std::lround(-s.span * deg * 16)));
        break;
      }
      case OrbShape::Kind::line:
        painter->setPen(QPen(c, s.width, Qt::SolidLine, Qt::RoundCap));
        painter->drawLine(QPointF(s.cx, s.cy), QPointF(s.x2, s.y2));
        break;
    }
  }
}

}  // namespace xianlu
