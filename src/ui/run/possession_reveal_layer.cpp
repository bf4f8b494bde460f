/*
 * Draws the halo behind a card's icon and turns a queue of reveal cards into frames for the
 * layout. play_queue() hands the payloads to `_reveal`, clock ticks advance it, and sync() copies
 * its view into one map and signals the change. When the queue ends, `_reveal` calls back into
 * finished(), which hides the layer and releases the waiting callers.
 */
#include "run/possession_reveal_layer.h"

#include <QPainter>

#include "kit/json_variant.h"
#include "services/audio/audio_manager.h"
#include "services/services.h"
#include "shell/app_context.h"
#include "shell/ui_clock.h"

namespace xianlu {
namespace {

QString q(const std::string& s) { return QString::fromStdString(s); }

}  // namespace

PossessionHaloRing::PossessionHaloRing(QQuickItem* parent) : QQuickPaintedItem(parent) {
  setAntialiasing(true);
  // Setting the property only emits the signal; without this update() the item would keep its old
  // picture.
  connect(this, &PossessionHaloRing::pulse_changed, this, [this] { update(); });
}

// Both circles take their radius from the width alone. For a width of 100 the disc stays at radius
// 42, while the ring grows from 36 at pulse 0 to 38 at pulse 1 and its alpha rises from 0.3 to
// 0.44.
void PossessionHaloRing::paint(QPainter* painter) {
  const double b = _pulse;
  const QPointF c(width() / 2, height() / 2);
  const QColor gold = QColor::fromRgbF(0.94f, 0.84f, 0.55f);
  painter->setRenderHint(QPainter::Antialiasing, true);
  QColor fill = gold;
  fill.setAlphaF(static_cast<float>(0.1 + 0.06 * b));
  painter->setPen(Qt::NoPen);
  painter->setBrush(fill);
  painter->drawEllipse(c, 0.42 * width(), 0.42 * width());
  QColor ring = gold;
  ring.setAlphaF(static_cast<float>(0.3 + 0.14 * b));
  painter->setPen(QPen(ring, 1.5));
  painter->setBrush(Qt::NoBrush);
  const double r = 0.36 * width() + 2 * b;
  painter->drawEllipse(c, r, r);
}

PossessionTriggerRevealBase::PossessionTriggerRevealBase(QObject* parent) : QueuedRevealLayer(parent) {
  _reveal.play_sfx = [](std::string_view id) {
    if (AppContext* ctx = AppContext::instance()) ctx->services().audio_manager().play_sfx(id);
  };
  _reveal.queue_finished = [this] { finished(); };
  if (AppContext* ctx = AppContext::instance())
    connect(ctx->clock(), &UiClock::ticked, this, [this](double, double delta) { on_tick(delta); });
  // Gives the layout a complete record to read before the first queue plays.
  sync();
}

bool PossessionTriggerRevealBase::play_queue(const QVariantList& payloads) { return play_queue(to_json(payloads)); }

bool PossessionTriggerRevealBase::play_queue(const Json& payloads) {
  if (!_reveal.play_queue(payloads)) return false;
  // An accepted queue with nothing valid in it may already have ended inside the call; showing the
  // layer then would leave it up with no end to come and hide it.
  if (_reveal.is_playing()) {
    show();
    sync();
  }
  return true;
}

void PossessionTriggerRevealBase::on_tick(double delta) {
  if (!_reveal.is_playing()) return;
  _reveal.advance(delta);
  sync();
}

void PossessionTriggerRevealBase::sync() {
  const PossessionTriggerReveal::View& v = _reveal.view();
  QVariantMap m;
  m["veil"] = q(v.veil.to_hex());
  m["content_opacity"] = v.content_opacity;
  m["icon_url"] = v.icon_path.empty() || !AppContext::instance()
                      ? QString()
                      : AppContext::instance()->asset_url(q(v.icon_path)).toString();
  m["icon_opacity"] = v.icon_opacity;
  m["icon_scale"] = v.icon_scale;
  m["halo_opacity"] = v.halo_opacity;
  m["halo_pulse"] = v.halo_pulse;
  m["title"] = q(v.title);
  m["title_colour"] = q(v.title_colour.to_hex());
  m["title_opacity"] = v.title_opacity;
  const QString line = q(v.line);
  m["line_full"] = line;
  // The typed-out part: with line_shown at 5, a line of 12 characters gives its first 5. The full
  // line goes along under its own key.
  m["line"] = line.left(v.line_shown);
  QVariantList chips;
  for (const auto& chip : v.chips)
    chips.push_back(QVariantMap{{"text", q(chip.text)},
                                {"colour", q(std::string(chip.style.text))},
                                {"border", q(std::string(chip.style.border))},
                                {"opacity", chip.opacity}});
  m["chips"] = chips;
  m["hint_opacity"] = v.hint_opacity;
  _view = m;
  Q_EMIT view_changed();
}

}  // namespace xianlu
