/*
 * Gathers notices into a queue on each tick and shows the first until its time runs out or it is
 * dismissed.
 */
#include "shell/save_notice_host.h"

#include "shell/app_context.h"
#include "shell/ui_clock.h"
#include "store/player_notices.h"

namespace xianlu {

SaveNoticeHost::SaveNoticeHost(QQuickItem* parent) : QQuickItem(parent) {}

void SaveNoticeHost::componentComplete() {
  QQuickItem::componentComplete();
  if (AppContext* ctx = AppContext::instance()) {
    connect(ctx->clock(), &UiClock::ticked, this, [this](double, double delta) { on_tick(delta); });
    on_tick(0.0);  // what went wrong before the window was up
  }
}

void SaveNoticeHost::on_tick(double delta) {
  const bool was_shown = shown();
  for (const std::string& notice : PlayerNotices::take()) {
    const QString text = QString::fromStdString(notice);
    // A text still waiting or on display is not queued twice.
    if (!_queue.contains(text)) _queue.append(text);
  }
  // A notice that has just appeared starts at zero without this tick's delta; with 0.5 s ticks it
  // goes on the 16th tick after.
  if (!was_shown) {
    _shown_for = 0.0;
    if (shown()) Q_EMIT text_changed();
    return;
  }
  _shown_for += delta;
  if (_shown_for >= SHOW_SECONDS) dismiss();
}

void SaveNoticeHost::dismiss() {
  if (_queue.isEmpty()) return;
  _queue.removeFirst();
  _shown_for = 0.0;
  Q_EMIT text_changed();
}

}  // namespace xianlu
