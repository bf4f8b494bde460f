#include "run/queued_reveal_layer.h"

#include <QMouseEvent>
#include <QTouchEvent>

#include <utility>

namespace xianlu {

bool QueuedRevealLayer::play_then(const Json& items, std::function<void()> done) {
  if (is_playing()) return false;
  if (done) _waiting.push_back(std::move(done));
  play_queue(items);
  return true;
}

void QueuedRevealLayer::finished() {
  setVisible(false);
  sync();
  auto waiting = std::move(_waiting);
  _waiting.clear();
  Q_EMIT queue_finished();
  for (auto& done : waiting) done();
}

void QueuedRevealLayer::mousePressEvent(QMouseEvent* event) {
  event->accept();
  if (event->button() == Qt::LeftButton && tap()) sync();
}

void QueuedRevealLayer::touchEvent(QTouchEvent* event) {
  event->accept();
  if (event->type() == QEvent::TouchBegin && tap()) sync();
}

}  // namespace xianlu
