#pragma once
// The reveal layers that play a queue of cards over the run screen and the
// ending screen share this: a caller waits for the queue's end, and the
// layout shows the layer, taking every press, while `shown`.

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <vector>

#include "run/run_layers.h"

namespace xianlu {

class QueuedRevealLayer : public xianlu::RunRevealLayer {
  Q_OBJECT
  QML_ANONYMOUS
  // From the start of a queue that plays to its end.
  Q_PROPERTY(bool shown READ shown NOTIFY shown_changed)
  // The width the layout gives the layer, which the texts wrap to.
  Q_PROPERTY(double room_width MEMBER _room_width NOTIFY room_changed)

 public:
  explicit QueuedRevealLayer(QObject* parent = nullptr) : RunRevealLayer(parent) {}

  using RunRevealLayer::play_queue;
  // Plays and calls `done` once the queue has ended (at once for an empty
  // one); false when refused, and `done` is not kept.
  bool play_then(const Json& items, std::function<void()> done);
  // A left press on the shown layer.
  Q_INVOKABLE void press() {
    if (tap()) sync();
  }
  bool shown() const { return _shown; }
  bool is_shown() const override { return _shown; }

 Q_SIGNALS:
  void shown_changed();
  void room_changed();

 protected:
  // A press on the layer; true when it changed what shows.
  virtual bool tap() = 0;
  // Hands the reveal's current view to the layout.
  virtual void sync() = 0;
  // A queue started playing.
  void show();
  // The queue has ended: hide, tell the listeners, then the waiting callers.
  void finished();
  double room_width() const { return _room_width; }

 private:
  std::vector<std::function<void()>> _waiting;
  bool _shown = false;
  double _room_width = 0;
};

}  // namespace xianlu
