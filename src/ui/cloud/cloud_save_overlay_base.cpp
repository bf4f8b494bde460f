/*
 * Backs the cloud save panel with a cached reading of CloudSaveService. User actions and the
 * service's two signals end in refresh(), which copies the lines and the archive flag, then emits
 * `refreshed` so that the bindings read again. The restore button and the notice depend on time,
 * so their texts are worked out at read time from now(), and clock timers emit `refreshed` again
 * when their periods end.
 */
#include "cloud/cloud_save_overlay_base.h"

#include "platform/cloud_save_service.h"
#include "services/services.h"
#include "shell/app_context.h"
#include "shell/input_dispatcher.h"

namespace xianlu {

namespace {
CloudSaveService* cloud() {
  AppContext* ctx = AppContext::instance();
  return ctx ? &ctx->services().cloud_save_service() : nullptr;
}
}  // namespace

CloudSaveOverlayBase::CloudSaveOverlayBase(QObject* parent) : QObject(parent) {}

// Undoes what componentComplete and the timers set up. The service and the clock hold callbacks
// that capture `this`, and the input dispatcher holds it as a modal.
CloudSaveOverlayBase::~CloudSaveOverlayBase() {
  if (CloudSaveService* c = cloud()) {
    c->state_changed.disconnect(_state_link);
    c->cloud_summary_updated.disconnect(_summary_link);
  }
  if (AppContext* ctx = AppContext::instance()) {
    ctx->clock()->cancel(_window_token);
    ctx->clock()->cancel(_notice_token);
    ctx->input()->close_modal(this);
  }
}

void CloudSaveOverlayBase::componentComplete() {
  if (CloudSaveService* c = cloud()) {
    _state_link = c->state_changed.connect([this](const std::string&) { refresh(); });
    _summary_link = c->cloud_summary_updated.connect([this] { refresh(); });
  }
  if (AppContext* ctx = AppContext::instance()) ctx->input()->open_modal(this);
  refresh();
}

void CloudSaveOverlayBase::handle_back(const QString&) { Q_EMIT close_requested(); }

double CloudSaveOverlayBase::now() const {
  AppContext* ctx = AppContext::instance();
  return ctx ? ctx->clock()->now() : 0.0;
}

// With no service the last lines stay as they are and nothing is emitted.
void CloudSaveOverlayBase::refresh() {
  CloudSaveService* c = cloud();
  if (!c) return;
  _lines = CloudPanelRules::lines(*c);
  _has_archive = c->has_cloud_archive();
  Q_EMIT refreshed();
}

QString CloudSaveOverlayBase::restore_text() const {
  return QString::fromStdString(_restore.text(now(), _has_archive));
}
bool CloudSaveOverlayBase::restore_usable() const { return _restore.usable(now(), _has_archive); }
QString CloudSaveOverlayBase::notice() const { return QString::fromStdString(_notice.text(now())); }

// The notice expires by the clock, so the timer has nothing to clear and only makes the layout
// read it again. The older timer is cancelled so that one is pending at a time. Callers refresh
// afterwards to show the text.
void CloudSaveOverlayBase::show_notice(const std::string& text) {
  AppContext* ctx = AppContext::instance();
  if (!ctx) return;
  _notice.show(text, now());
  ctx->clock()->cancel(_notice_token);
  _notice_token = ctx->clock()->after(CloudPanelRules::NOTICE_SECONDS, this, [this] { Q_EMIT refreshed(); });
}

void CloudSaveOverlayBase::switch_on() {
  if (CloudSaveService* c = cloud()) c->set_enabled(true);
  refresh();
}
void CloudSaveOverlayBase::switch_off() {
  if (CloudSaveService* c = cloud()) c->set_enabled(false);
  refresh();
}
void CloudSaveOverlayBase::upload() {
  if (CloudSaveService* c = cloud()) show_notice(CloudPanelRules::upload_notice(c->upload_now()));
  refresh();
}

void CloudSaveOverlayBase::restore() {
  CloudSaveService* c = cloud();
  AppContext* ctx = AppContext::instance();
  if (!c || !ctx) return;
  // tap() answers true when this tap confirms an earlier one, and the restore runs then. A first
  // tap opens the waiting window instead and lands in the branch below.
  if (_restore.tap(now(), _has_archive)) {
    ctx->clock()->cancel(_window_token);
    show_notice(CloudPanelRules::restore_notice(c->restore_from_cloud()));
  } else if (_restore.confirming(now())) {
    // The window ends by itself; the button then reads as usual again.
    ctx->clock()->cancel(_window_token);
    // Without this timer the button would keep its confirming text on screen until something else
    // refreshed the panel.
    _window_token = ctx->clock()->after(CloudPanelRules::RESTORE_CONFIRM_SECONDS, this, [this] { refresh(); });
  }
  refresh();
}

void CloudSaveOverlayBase::keep_local() {
  if (CloudSaveService* c = cloud()) c->resolve_conflict_keep_local();
  refresh();
}
void CloudSaveOverlayBase::use_cloud() {
  if (CloudSaveService* c = cloud()) c->resolve_conflict_use_cloud();
  refresh();
}

}  // namespace xianlu
