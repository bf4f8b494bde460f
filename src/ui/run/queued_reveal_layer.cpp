/*
 * Tracks who waits for a reveal queue and hides the layer when the queue ends.
 */
#include "run/queued_reveal_layer.h"

#include <utility>

namespace xianlu {

bool QueuedRevealLayer::play_then(const Json& items, std::function<void()> done) {
  if (is_playing()) return false;
  // Stored before playing, because an empty queue may finish inside play_queue() and would
  // otherwise miss this callback.
  if (done) _waiting.push_back(std::move(done));
  play_queue(items);
  return true;
}

void QueuedRevealLayer::show() {
  if (_shown) return;
  _shown = true;
  Q_EMIT shown_changed();
}

void QueuedRevealLayer::finished() {
  if (_shown) {
    _shown = false;
    Q_EMIT shown_changed();
  }
  sync();
  // Moved out first, so a callback that starts another queue adds to a fresh list, not the one
  // being looped over.
  auto waiting = std::move(_waiting);
  _waiting.clear();
  Q_EMIT queue_finished();
  for (auto& done : waiting) done();
}

}  // namespace xianlu
