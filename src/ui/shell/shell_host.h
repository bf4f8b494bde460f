#pragma once
// The root item of the window: shows the router's current screen (the layout
// AppShell.qml places a Loader on `AppContext.router.source`), opens the first
// screen once built and hands the window's keys to the input dispatcher.

#include <QQuickItem>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace xianlu {

class ShellHost : public QQuickItem {
  Q_OBJECT
  QML_ELEMENT
  // The first screen; the splash unless a test starts elsewhere.
  Q_PROPERTY(QString start_path MEMBER _start_path NOTIFY start_path_changed)

 public:
  explicit ShellHost(QQuickItem* parent = nullptr);

 Q_SIGNALS:
  void start_path_changed();

 protected:
  void componentComplete() override;
  void itemChange(ItemChange change, const ItemChangeData& value) override;

 private:
  QString _start_path = QStringLiteral("scenes/splash");
};

}  // namespace xianlu
