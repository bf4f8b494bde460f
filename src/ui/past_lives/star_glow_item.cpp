/*
 * Paints a glow image that breathes and an emitter of dust, both placed on the item's centre.
 * Colour, size and particle changes go through rebuild(), which fetches the images and restarts
 * the emitter, while breath changes only ask for a repaint. Once the item is complete, each clock
 * tick with time in it steps the emitter and repaints.
 */
#include "past_lives/star_glow_item.h"

#include <QPainter>

#include "core/random.h"
#include "past_lives/fx_painter.h"
#include "shell/app_context.h"
#include "shell/ui_clock.h"
#include "ui_rules/past_lives/star_field_layout.h"

namespace xianlu {

StarGlowItem::StarGlowItem(QQuickItem* parent) : QQuickPaintedItem(parent) {
  setAcceptedMouseButtons(Qt::NoButton);
  // The breath properties are plain members without setters, so their notify signal is what
  // triggers the repaint.
  connect(this, &StarGlowItem::breath_changed, this, [this] { update(); });
}

// _complete must be set before rebuild(), which otherwise returns after its signal. Without an app
// context no tick arrives and the dust stands still.
void StarGlowItem::componentComplete() {
  QQuickPaintedItem::componentComplete();
  _complete = true;
  rebuild();
  if (AppContext* ctx = AppContext::instance())
    connect(ctx->clock(), &UiClock::ticked, this, [this](double, double delta) {
      if (delta <= 0) return;
      FactionFxRules::step_emitter(_emitter, delta, global_rng());
      update();
    });
}

void StarGlowItem::set_glow_color(const QColor& c) {
  if (c == _glow_color) return;
  _glow_color = c;
  rebuild();
}
void StarGlowItem::set_dust_color(const QColor& c) {
  if (c == _dust_color) return;
  _dust_color = c;
  rebuild();
}
void StarGlowItem::set_glow_size(double s) {
  if (s == _glow_size) return;
  _glow_size = s;
  rebuild();
}
void StarGlowItem::set_particles(int n) {
  if (n == _particles) return;
  _particles = n;
  rebuild();
}

// Before completion this only notifies, so the initial property values cost one build rather than
// one each.
void StarGlowItem::rebuild() {
  Q_EMIT look_changed();
  if (!_complete) return;
  _glow = FxPainter::tinted(FxPainter::content_image(QString::fromLatin1(StarField::GLOW_IMAGE)), _glow_color);
  _dust = FxPainter::content_image(QString::fromLatin1(StarField::DUST_IMAGE));
  const FactionFxRules::Rgb tint{_dust_color.redF(), _dust_color.greenF(), _dust_color.blueF()};
  _emitter.params = FactionFxRules::star_dust(tint, _particles, _glow_size);
  // The emitter sits at the glow's centre, the item's centre (room above for the rising dust).
  _emitter.rect = {width() / 2, height() / 2, 0, 0};
  FactionFxRules::warm_start(_emitter, global_rng());
  update();
}

void StarGlowItem::paint(QPainter* painter) {
  painter->setRenderHint(QPainter::SmoothPixmapTransform);
  // Size 72 at breath scale 1.5 gives a 108 square, drawn from 54 left of and above the centre.
  const double s = _glow_size * _breath_scale;
  const QPointF centre(width() / 2, height() / 2);
  if (!_glow.isNull()) {
    painter->setCompositionMode(QPainter::CompositionMode_Plus);
    painter->setOpacity(std::clamp(_breath_opacity, 0.0, 1.0));
    painter->drawImage(QRectF(centre.x() - s / 2, centre.y() - s / 2, s, s), _glow);
    // Back to full opacity, so the glow's breath does not carry over to the dust.
    painter->setOpacity(1);
  }
  FxPainter::paint_emitter(*painter, _emitter, _dust);
}

}  // namespace xianlu
