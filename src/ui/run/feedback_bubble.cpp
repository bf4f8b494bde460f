#include "feedback_bubble.h"

#include <QPointer>
#include <QQuickWindow>
#include <QTimer>

#include <cmath>
#include <numbers>

#include "kit/ui_style_factory.h"
#include "kit/ui_typography.h"
#include "shell/app_context.h"
#include "shell/ui_clock.h"
#include "kit/design_viewport.h"

namespace xianlu {

namespace {
using namespace FeedbackBubbleMotion;
}  // namespace

FeedbackBubble::FeedbackBubble(QQuickItem* parent) : QQuickItem(parent) {
  // Never in the way of the controls beneath; drawn above its siblings.
  setAcceptedMouseButtons(Qt::NoButton);
  setAcceptTouchEvents(false);
  setZ(DRAW_ORDER);
  setTransformOrigin(QQuickItem::Center);
  setScale(START_SCALE);
  setOpacity(0.0);
}

void FeedbackBubble::setup(const QString& text, const QString& type, const QColor& colour, const QString& target_kind,
                           const QString& stat_name, bool large) {
  _text = text;
  _bubble_type = type;
  _colour = colour;
  _target_kind = target_kind.isEmpty() ? QStringLiteral("avatar") : target_kind;
  _stat_name = stat_name;
  _large = large;
  setScale(START_SCALE);
  setOpacity(0.0);
  Q_EMIT setup_done();
}

int FeedbackBubble::font_size() const { return UiTypography::scaled(_large ? UiTypography::BODY : UiTypography::CHIP); }
double FeedbackBubble::min_height() const { return _large ? MIN_HEIGHT_LARGE : MIN_HEIGHT; }
QString FeedbackBubble::style_class() const {
  return QString::fromLatin1(FeedbackBubbleMotion::style_class(_bubble_type.toStdString()).data());
}
QVariantMap FeedbackBubble::frame_style() const {
  QVariantMap style = UiStyleFactory::bordered_flat(FRAME_BACKGROUND, _colour, 2);
  style["content_margin_left"] = FRAME_MARGIN_X;
  style["content_margin_right"] = FRAME_MARGIN_X;
  style["content_margin_top"] = FRAME_MARGIN_Y;
  style["content_margin_bottom"] = FRAME_MARGIN_Y;
  return style;
}

Phase FeedbackBubble::phase() const { return _timeline ? _timeline->phase() : Phase::Waiting; }

void FeedbackBubble::play(const QPointF& source_point, const QPointF& target_point, double duration,
                          double angle_hint) {
  if (_timeline) return;
  _duration = duration;
  _timeline.emplace(duration);
  _timeline->set_playback_speed(_playback_speed);
  // One frame later the bubble has its laid-out size.
  QPointer<FeedbackBubble> self = this;
  QTimer::singleShot(0, this, [self, source_point, target_point, angle_hint] {
    if (self) self->start_motion(source_point, target_point, angle_hint);
  });
}

void FeedbackBubble::start_motion(QPointF source, QPointF target, double angle_hint) {
  if (!_timeline || _timeline->finished()) return;
  Rng& rng = _rng;
  constexpr double two_pi = 2.0 * std::numbers::pi;
  const double hint = std::isfinite(angle_hint) ? angle_hint : rng.real_range(0.0, two_pi);
  const double angle = burst_angle(hint, rng.real_range(-BURST_TURN_JITTER, BURST_TURN_JITTER));
  const Point burst = burst_offset(angle, rng.real_range(BURST_RADIUS_MIN, BURST_RADIUS_MAX));
  const Point control{rng.real_range(CONTROL_DX_MIN, CONTROL_DX_MAX), rng.real_range(CONTROL_DY_MIN, CONTROL_DY_MAX)};
  QSizeF screen = DesignViewport::room_of(this);
  if (parentItem() && screen.isEmpty()) screen = parentItem()->size();
  _path = make_path({source.x(), source.y()}, {target.x(), target.y()}, {width(), height()},
                    {screen.width(), screen.height()}, burst, control);
  _path_ready = true;
  _timeline->start();
  if (AppContext* app = AppContext::instance())
    connect(app->clock(), &UiClock::ticked, this, [this](double, double delta) { on_tick(delta); });
  apply_frame();
}

void FeedbackBubble::on_tick(double delta) {
  if (!_timeline) return;
  const auto out = _timeline->advance(delta);
  apply_frame();
  emit_signals(out);
}

void FeedbackBubble::fast_forward() {
  if (!_timeline) _timeline.emplace(0.0);
  const auto out = _timeline->fast_forward();
  if (_path_ready) apply_frame();
  emit_signals(out);
}

void FeedbackBubble::set_playback_speed(double speed) {
  if (!std::isfinite(speed) || speed <= 0.0) return;
  _playback_speed = speed;
  if (_timeline) _timeline->set_playback_speed(speed);
  Q_EMIT setup_done();
}

void FeedbackBubble::emit_signals(const std::vector<Signal>& signals_out) {
  for (Signal s : signals_out) {
    if (s == Signal::Arrived) {
      Q_EMIT arrived(_target_kind, _stat_name);
    } else {
      if (AppContext* app = AppContext::instance()) disconnect(app->clock(), nullptr, this, nullptr);
      Q_EMIT finished();
      deleteLater();
    }
  }
}

void FeedbackBubble::apply_frame() {
  if (!_timeline || !_path_ready) return;
  const Frame f = _timeline->frame(_path);
  const QPointF at = parentItem() ? parentItem()->mapFromScene(QPointF(f.position.x, f.position.y))
                                  : QPointF(f.position.x, f.position.y);
  setPosition(at);
  setScale(f.scale);
  setOpacity(f.opacity);
}

}  // namespace xianlu
