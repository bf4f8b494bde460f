/*
 * Fills the two columns of the cloud save dialog and passes the player's choice on to
 * CloudSaveService. CloudDialogHost registers a hook with the service, and the mode string it
 * receives becomes `open_mode`, which the layout can read. The dialog object loads its texts once
 * on completion and announces them with `built`. Its choices end in `closed`, even when there is
 * no service to tell.
 */
#include "cloud/cloud_conflict_dialog_base.h"

#include "platform/cloud_save_service.h"
#include "services/services.h"
#include "shell/app_context.h"
#include "ui_rules/cloud/cloud_save_panel.h"

namespace xianlu {

namespace {
CloudSaveService* cloud() {
  AppContext* ctx = AppContext::instance();
  return ctx ? &ctx->services().cloud_save_service() : nullptr;
}
// The slot order is a contract with the header's getters: 0 time, 1 counts, 2 sand, 3 run.
void fill(QString (&out)[4], const CloudPanelRules::Column& c) {
  out[0] = QString::fromStdString(c.time);
  out[1] = QString::fromStdString(c.lives_and_points);
  out[2] = QString::fromStdString(c.sand);
  out[3] = QString::fromStdString(c.run);
}
}  // namespace

CloudConflictDialogBase::CloudConflictDialogBase(QObject* parent) : QObject(parent) {}

// Without a service it returns before `built`, so the eight texts stay empty.
void CloudConflictDialogBase::componentComplete() {
  CloudSaveService* c = cloud();
  if (!c) return;
  const Json stores = c->_read_local_stores();
  fill(_local, CloudPanelRules::local_column(c->get_local_summary(), json::object_ref(stores, "run_save")));
  fill(_cloud, CloudPanelRules::cloud_column(c->get_conflict_info().extra));
  Q_EMIT built();
}

void CloudConflictDialogBase::keep_local() {
  if (CloudSaveService* c = cloud()) c->resolve_conflict_keep_local();
  Q_EMIT closed();
}
void CloudConflictDialogBase::use_cloud() {
  if (CloudSaveService* c = cloud()) c->resolve_conflict_use_cloud();
  Q_EMIT closed();
}
void CloudConflictDialogBase::later() { Q_EMIT closed(); }
void CloudConflictDialogBase::cancel_older() {
  if (CloudSaveService* c = cloud()) c->cancel_older_restore();
  Q_EMIT closed();
}
void CloudConflictDialogBase::confirm_older() {
  if (CloudSaveService* c = cloud()) c->confirm_older_restore();
  Q_EMIT closed();
}
void CloudConflictDialogBase::backdrop_tapped() {
  if (_mode == QStringLiteral("older")) cancel_older();
}

CloudDialogHost::CloudDialogHost(QObject* parent) : QObject(parent) {}

// The hook captures `this`, so it must be gone before the host is.
CloudDialogHost::~CloudDialogHost() {
  if (CloudSaveService* c = cloud()) c->set_dialog_hook(nullptr);
}

void CloudDialogHost::componentComplete() {
  if (CloudSaveService* c = cloud())
    c->set_dialog_hook([this](const std::string& mode) { open(QString::fromStdString(mode)); });
}

void CloudDialogHost::open(const QString& mode) {
  if (!_open_mode.isEmpty()) return;
  // Anything but "older" falls back to "conflict", so `_open_mode` is never empty while a dialog
  // is open, and empty can mean closed.
  _open_mode = mode == QStringLiteral("older") ? mode : QStringLiteral("conflict");
  Q_EMIT open_mode_changed();
}

void CloudDialogHost::close() {
  _open_mode.clear();
  Q_EMIT open_mode_changed();
}

}  // namespace xianlu
