#pragma once
// RefundNoticePopup: the notice of sand given back for possessions that never
// came into play, laid over the title or the setup screen, whichever is
// built first while a notice is pending (asking consumes it). The overlay is
// `scenes/ui/RefundNoticeOverlay.qml`, at layer 90 and taking every press
// until "知道了" removes it.

#include <QObject>
#include <QQuickItem>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace xianlu {

class RefundNoticePopup : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON

 public:
  static constexpr int LAYER = 90;
  using QObject::QObject;

  // Consumes the pending notice and shows it on `screen`; false without a
  // screen (the notice stays pending), without a notice or with no sand.
  Q_INVOKABLE static bool try_show(QQuickItem* screen);
  // Lays the overlay with `body` over `screen`; null when it cannot be made.
  static QQuickItem* show(QQuickItem* screen, const QString& body);
  Q_INVOKABLE static void close(QQuickItem* overlay);
};

}  // namespace xianlu
