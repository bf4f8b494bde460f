#pragma once
// A step of a timed sequence that calls itself again holds itself through a
// shared pointer; it is let go on the next turn of the event loop, never
// while it is still running.

#include <QTimer>

#include <memory>

namespace xianlu {

template <typename F>
void drop_later(const std::shared_ptr<F>& step) {
  QTimer::singleShot(0, [step] { *step = nullptr; });
}

}  // namespace xianlu
