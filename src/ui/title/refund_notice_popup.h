#pragma once
// RefundNoticePopup: the notice of sand given back for possessions that never
// came into play, over the title or the setup screen, whichever is built
// first while a notice is pending (asking consumes it). Not an item: each of
// those screens' view-models holds one as `refund_notice`, and the layout's
// RefundNoticeOverlay shows it at layer 90, taking every press until "知道了"
// closes it.

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace xianlu {

class RefundNoticePopup : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("a screen's view-model holds one")
  Q_PROPERTY(bool shown READ shown NOTIFY changed)
  Q_PROPERTY(QString body READ body NOTIFY changed)

 public:
  using QObject::QObject;

  // Consumes the pending notice and shows it; false (the notice stays
  // pending) without the app, and false without a notice or with no sand.
  bool try_show();
  void show(const QString& body);
  Q_INVOKABLE void close();

  bool shown() const { return _shown; }
  QString body() const { return _body; }

 Q_SIGNALS:
  void changed();

 private:
  bool _shown = false;
  QString _body;
};

}  // namespace xianlu
