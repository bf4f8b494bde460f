/*
 * Moves a stored time forward over a list of callbacks with absolute due times. Both drives meet
 * in advance(): a test calls it directly, the real-time timer with the wall time since its last
 * shot.
 */
#include "shell/ui_clock.h"

#include <algorithm>

namespace xianlu {

UiClock::UiClock(QObject* parent) : QObject(parent) {
  _timer.setTimerType(Qt::PreciseTimer);
  connect(&_timer, &QTimer::timeout, this, [this] {
    // restart() returns the milliseconds since the last shot, so a late frame is made up for: 40
    // ms become a step of 0.04.
    const double delta = static_cast<double>(_elapsed.restart()) / 1000.0;
    advance(delta);
  });
}

std::uint64_t UiClock::after(double seconds, QObject* context, std::function<void()> callback) {
  const std::uint64_t token = _next_token++;
  // has_context is kept apart since a null QPointer alone cannot tell a destroyed context from
  // none given.
  _pending.push_back({token, _now + std::max(0.0, seconds), context, context != nullptr, std::move(callback)});
  return token;
}

void UiClock::cancel(std::uint64_t token) {
  std::erase_if(_pending, [token](const Pending& p) { return p.token == token; });
}

bool UiClock::is_pending(std::uint64_t token) const {
  return std::any_of(_pending.begin(), _pending.end(), [token](const Pending& p) { return p.token == token; });
}

void UiClock::advance(double seconds) {
  const double target = _now + std::max(0.0, seconds);
  for (;;) {
    // The earliest due callback; a callback may add or cancel others.
    auto next = _pending.end();
    for (auto it = _pending.begin(); it != _pending.end(); ++it) {
      // The tolerance absorbs rounding: ten steps of 0.1 sum to just under 1.0 and must still run
      // a callback due at 1.0.
      if (it->due <= target + 1e-9 && (next == _pending.end() || it->due < next->due ||
                                       (it->due == next->due && it->token < next->token))) {
        next = it;
      }
    }
    if (next == _pending.end()) break;
    // Taken out before it runs, because a callback that calls after() or cancel() can invalidate
    // the iterator.
    Pending due = std::move(*next);
    _pending.erase(next);
    const double delta = std::max(0.0, due.due - _now);
    if (due.due > _now) {
      _now = due.due;
      Q_EMIT ticked(_now, delta);
    }
    if (due.has_context && due.context.isNull()) continue;
    due.callback();
  }
  const double delta = target - _now;
  _now = target;
  Q_EMIT ticked(_now, delta);
}

void UiClock::reset() {
  _pending.clear();
  _now = 0.0;
  Q_EMIT ticked(_now, 0.0);
}

void UiClock::start_realtime(int interval_ms) {
  _elapsed.start();
  _timer.start(interval_ms);
}

void UiClock::stop_realtime() { _timer.stop(); }

}  // namespace xianlu
