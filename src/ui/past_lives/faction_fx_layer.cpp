/*
 * Runs the ambience of particles, arcs and bolts from one FxState and paints it. Changes are made
 * on the GUI thread: apply_faction picks the look and step advances it on each clock tick, and
 * both load the pictures the new state needs before asking for a repaint. paint only reads that
 * state and pictures already loaded, so one that load_images has not fetched is left out of the
 * frame.
 */
#include "past_lives/faction_fx_layer.h"

#include <QPainter>

#include "core/random.h"
#include "past_lives/fx_painter.h"
#include "shell/app_context.h"
#include "shell/ui_clock.h"

namespace xianlu {

namespace Fx = FactionFxRules;

FactionFxLayer::FactionFxLayer(QQuickItem* parent) : QQuickPaintedItem(parent) {
  setVisible(false);
  setAcceptedMouseButtons(Qt::NoButton);
  setAcceptTouchEvents(false);
}

// Without an app context no clock is connected, and the layer moves only when step is called
// directly.
void FactionFxLayer::componentComplete() {
  QQuickPaintedItem::componentComplete();
  if (AppContext* ctx = AppContext::instance())
    connect(ctx->clock(), &UiClock::ticked, this, [this](double, double delta) { step(delta); });
}

QString FactionFxLayer::applied_faction() const {
  return _state.applied() ? QString::fromStdString(_state.faction()) : QString();
}

QString FactionFxLayer::look_name() const {
  switch (_state.look()) {
    case Fx::Look::neutral: return QStringLiteral("neutral");
    case Fx::Look::ascend: return QStringLiteral("ascend");
    case Fx::Look::ember: return QStringLiteral("ember");
    case Fx::Look::sanxian: return QStringLiteral("sanxian");
    case Fx::Look::hidden: break;
  }
  return QStringLiteral("hidden");
}

void FactionFxLayer::apply_faction(const QString& faction) {
  // A step of zero seconds passes the item's size to the state before the look is chosen; an item
  // with no size yet skips it.
  if (width() > 0 && height() > 0) _state.step(0, width(), height(), global_rng());
  if (!_state.apply_faction(faction.toStdString(), global_rng())) return;
  setVisible(_state.visible());
  load_images();
  Q_EMIT look_changed();
  update();
}

void FactionFxLayer::load_images() {
  for (const Fx::Emitter& e : _state.emitters()) FxPainter::content_image(QString::fromLatin1(e.params.image.c_str()));
  for (const Fx::Arc& a : _state.arcs()) FxPainter::content_image(QString::fromStdString(Fx::arc_texture(a.texture)));
  for (const Fx::Bolt& b : _state.bolts()) FxPainter::content_image(QString::fromStdString(Fx::bolt_texture(b.texture)));
}

void FactionFxLayer::step(double dt) {
  // A layer under a hidden overlay rests too.
  if (dt <= 0 || !_state.visible() || !isVisible()) return;
  const std::size_t arcs = _state.arcs().size();
  _state.step(dt, std::max(1.0, width()), std::max(1.0, height()), global_rng());
  // arc_count is notified through look_changed, so the signal goes out only when the number of
  // arcs differs, not on every frame.
  if (arcs != _state.arcs().size()) Q_EMIT look_changed();
  // The step may have changed which arcs and bolts exist, so their pictures are fetched now; those
  // loaded earlier cost only a lookup.
  load_images();
  update();
}

void FactionFxLayer::paint(QPainter* painter) {
  // The render thread: images were loaded on the GUI thread by load_images.
  if (!_state.visible()) return;
  painter->setRenderHint(QPainter::SmoothPixmapTransform);
  for (const Fx::Emitter& e : _state.emitters())
    FxPainter::paint_emitter(*painter, e, FxPainter::loaded_image(QString::fromLatin1(e.params.image.c_str())));
  // Set here, after the emitters, because paint_emitter puts the painter back to SourceOver when
  // it ends.
  painter->setCompositionMode(QPainter::CompositionMode_Plus);
  // x and y are the top left corner before rotation, and the height follows the picture's
  // proportions. A 200 by 400 picture drawn 100 wide is 200 high and turns about (x + 50, y +
  // 100). The rotation comes in radians, while QPainter takes degrees.
  auto draw = [painter](const QImage& image, double x, double y, double w, bool mirrored, double rotation,
                        double opacity) {
    if (image.isNull() || opacity <= 0) return;
    const double h = w * image.height() / std::max(1, image.width());
    painter->save();
    painter->translate(x + w / 2, y + h / 2);
    painter->rotate(rotation * 180.0 / M_PI);
    if (mirrored) painter->scale(-1, 1);
    painter->setOpacity(std::clamp(opacity, 0.0, 1.0));
    painter->drawImage(QRectF(-w / 2, -h / 2, w, h), image);
    painter->restore();
  };
  for (const Fx::Arc& a : _state.arcs())
    draw(FxPainter::loaded_image(QString::fromStdString(Fx::arc_texture(a.texture))), a.x, a.y, a.width, a.mirrored,
         a.rotation, a.opacity());
  for (const Fx::Bolt& b : _state.bolts())
    draw(FxPainter::loaded_image(QString::fromStdString(Fx::bolt_texture(b.texture))), b.x, b.y, b.width,
         b.mirrored, 0, b.opacity());
  painter->setCompositionMode(QPainter::CompositionMode_SourceOver);
}

}  // namespace xianlu
