#pragma once
// DeleteFinalConfirmDialog's view-model: the last confirmation before all
// data goes. Both buttons stay inert for GUARD_SECONDS on the UI clock from
// the moment the dialog is made; it deletes nothing itself, its owner acts on
// `confirmed`. Not an item: the layout owns every item.

#include <QObject>
#include <QQmlParserStatus>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <cstdint>

namespace xianlu {

class DeleteFinalConfirmDialogBase : public QObject, public QQmlParserStatus {
  Q_OBJECT
  Q_INTERFACES(QQmlParserStatus)
  QML_ELEMENT
  Q_PROPERTY(bool cloud_checked MEMBER _cloud_checked NOTIFY changed)
  Q_PROPERTY(bool armed READ armed NOTIFY changed)
  Q_PROPERTY(QString warning READ warning NOTIFY changed)

 public:
  explicit DeleteFinalConfirmDialogBase(QObject* parent = nullptr);
  ~DeleteFinalConfirmDialogBase() override;

  // Starts the guard again.
  Q_INVOKABLE void arm_after_guard();
  Q_INVOKABLE void back();
  Q_INVOKABLE void confirm();

  bool armed() const { return _armed; }
  bool cloud_checked() const { return _cloud_checked; }
  QString warning() const;

 Q_SIGNALS:
  void changed();
  void backed_out();
  void confirmed(bool cloud_checked);

 protected:
  void classBegin() override {}
  void componentComplete() override;

 private:
  bool _cloud_checked = false;
  bool _armed = false;
  std::uint64_t _token = 0;
};

}  // namespace xianlu
