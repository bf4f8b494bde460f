#pragma once
// A step of a timed sequence that calls itself again is held by whoever calls
// it next (the clock's callback, a wait) and holds itself only weakly, so a
// sequence cut short, its clock or owner gone, frees its step. A finished step
// is let go on the next turn of the event loop, never while it is still running.

#include <QTimer>

#include <memory>

namespace xianlu {

template <typename F>
void drop_later(const std::shared_ptr<F>& step) {
  QTimer::singleShot(0, [step] { *step = nullptr; });
}

}  // namespace xianlu

#include <QEasingCurve>
#include <QPointer>
#include <QVariant>

#include "shell/app_context.h"
#include "shell/ui_clock.h"

namespace xianlu {

// A property eased from `from` to `to` on the UI clock, so a stepped test sees
// the same frames the player does. A newer tween of the same property wins.
inline void clock_tween(QObject* target, const char* property, double from, double to, double seconds,
                        QEasingCurve curve = QEasingCurve::Linear) {
  AppContext* ctx = AppContext::instance();
  if (!target) return;
  const QByteArray tag = QByteArray("_tween_") + property;
  const int generation = target->property(tag.constData()).toInt() + 1;
  target->setProperty(tag.constData(), generation);
  target->setProperty(property, from);
  if (!ctx || seconds <= 0) {
    target->setProperty(property, to);
    return;
  }
  const double start = ctx->clock()->now();
  auto step = std::make_shared<std::function<void()>>();
  QPointer<QObject> guard = target;
  const QByteArray name(property);
  *step = [guard, name, tag, generation, from, to, seconds, curve, start, ctx, weak_step = std::weak_ptr(step)] {
    const auto step = weak_step.lock();  // held by whoever calls it
    if (!guard || guard->property(tag.constData()).toInt() != generation) {
      drop_later(step);
      return;
    }
    const double t = std::min(1.0, (ctx->clock()->now() - start) / seconds);
    guard->setProperty(name.constData(), from + (to - from) * curve.valueForProgress(t));
    if (t >= 1.0) {
      drop_later(step);
      return;
    }
    ctx->clock()->after(1.0 / 60.0, guard.data(), [step] {
      if (*step) (*step)();
    });
  };
  (*step)();
}

}  // namespace xianlu
