#include "title/refund_notice_popup.h"

#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>

#include "core/log.h"
#include "services/services.h"
#include "shell/app_context.h"
#include "ui_rules/title/refund_notice.h"

namespace xianlu {

bool RefundNoticePopup::try_show(QQuickItem* screen) {
  AppContext* ctx = AppContext::instance();
  if (!screen || !ctx) return false;
  const std::optional<RefundNotice::Shown> notice = RefundNotice::try_show(ctx->services().save_manager());
  return notice && show(screen, QString::fromStdString(notice->body));
}

QQuickItem* RefundNoticePopup::show(QQuickItem* screen, const QString& body) {
  QQmlEngine* engine = screen ? qmlEngine(screen) : nullptr;
  if (!engine) return nullptr;
  QQmlComponent component(engine, QUrl(QStringLiteral("qrc:/Xianlu/scenes/ui/RefundNoticeOverlay.qml")));
  QObject* made = component.beginCreate(engine->contextForObject(screen) ? engine->contextForObject(screen)
                                                                        : engine->rootContext());
  auto* overlay = qobject_cast<QQuickItem*>(made);
  if (!overlay) {
    delete made;
    log_line("RefundNoticePopup: 无法创建返还提示：" + component.errorString().toStdString());
    return nullptr;
  }
  component.setInitialProperties(overlay, {{QStringLiteral("body"), body}});
  overlay->setParentItem(screen);
  overlay->setParent(screen);
  overlay->setZ(LAYER);
  component.completeCreate();
  if (AppContext* ctx = AppContext::instance()) ctx->bind_tree_ui_sfx(overlay);
  return overlay;
}

void RefundNoticePopup::close(QQuickItem* overlay) {
  if (!overlay) return;
  overlay->setVisible(false);
  overlay->setParentItem(nullptr);
  overlay->deleteLater();
}

}  // namespace xianlu
