#pragma once
// The reveal layers that play a queue of cards over the run screen and the
// ending screen share this: a caller waits for the queue's end, and every
// press lands on the layer while it plays.

#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <vector>

#include "run/run_layers.h"

class QMouseEvent;
class QTouchEvent;

namespace xianlu {

class QueuedRevealLayer : public xianlu::RunRevealLayer {
  Q_OBJECT
  QML_ANONYMOUS

 public:
  explicit QueuedRevealLayer(QQuickItem* parent = nullptr) : RunRevealLayer(parent) {}

  using RunRevealLayer::play_queue;
  // Plays and calls `done` once the queue has ended (at once for an empty
  // one); false when refused, and `done` is not kept.
  bool play_then(const Json& items, std::function<void()> done);

 protected:
  // A press on the layer; true when it changed what shows.
  virtual bool tap() = 0;
  // Hands the reveal's current view to the layout.
  virtual void sync() = 0;
  // The queue has ended: hide, tell the listeners, then the waiting callers.
  void finished();

  void mousePressEvent(QMouseEvent* event) override;
  void touchEvent(QTouchEvent* event) override;

 private:
  std::vector<std::function<void()>> _waiting;
};

}  // namespace xianlu
