/*
 * Holds back both answers of the final confirmation until a timer on the UI clock fires; after
 * that they only emit signals for the owner. The timer's token is kept so that a restart or the
 * destructor can cancel it.
 */
#include "settings/delete_final_confirm_dialog_base.h"

#include "shell/app_context.h"
#include "ui_rules/settings/settings_rules.h"

namespace xianlu {

DeleteFinalConfirmDialogBase::DeleteFinalConfirmDialogBase(QObject* parent) : QObject(parent) {}

DeleteFinalConfirmDialogBase::~DeleteFinalConfirmDialogBase() {
  if (AppContext* ctx = AppContext::instance()) ctx->clock()->cancel(_token);
}

void DeleteFinalConfirmDialogBase::componentComplete() { arm_after_guard(); }

void DeleteFinalConfirmDialogBase::arm_after_guard() {
  AppContext* ctx = AppContext::instance();
  if (!ctx) return;
  // Without this, a timer left from an earlier start could arm the buttons before the new guard
  // has run out.
  ctx->clock()->cancel(_token);
  _armed = false;
  Q_EMIT changed();
  _token = ctx->clock()->after(FinalDeleteRules::GUARD_SECONDS, this, [this] {
    _armed = true;
    Q_EMIT changed();
  });
}

void DeleteFinalConfirmDialogBase::back() {
  if (!_armed) return;
  Q_EMIT backed_out();
}

void DeleteFinalConfirmDialogBase::confirm() {
  if (!_armed) return;
  Q_EMIT confirmed(_cloud_checked);
}

QString DeleteFinalConfirmDialogBase::warning() const {
  return QString::fromStdString(FinalDeleteRules::warning(_cloud_checked));
}

}  // namespace xianlu
