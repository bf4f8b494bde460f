/*
 * Hands a pending refund notice to the layout as a flag and a text, both announced by one signal.
 */
#include "title/refund_notice_popup.h"

#include "services/services.h"
#include "shell/app_context.h"
#include "ui_rules/title/refund_notice.h"

namespace xianlu {

bool RefundNoticePopup::try_show() {
  AppContext* ctx = AppContext::instance();
  if (!ctx) return false;
  const std::optional<RefundNotice::Shown> notice = RefundNotice::try_show(ctx->services().save_manager());
  if (!notice) return false;
  show(QString::fromStdString(notice->body));
  return true;
}

void RefundNoticePopup::show(const QString& body) {
  _body = body;
  _shown = true;
  Q_EMIT changed();
}

void RefundNoticePopup::close() {
  // A repeated close sends no signal; the body keeps its text after closing.
  if (!_shown) return;
  _shown = false;
  Q_EMIT changed();
}

}  // namespace xianlu
