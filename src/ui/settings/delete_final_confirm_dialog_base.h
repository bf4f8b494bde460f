#pragma once
// DeleteFinalConfirmDialog's behaviour: the last confirmation before all data
// goes. Both buttons stay inert for GUARD_SECONDS on the UI clock after it is
// shown; it deletes nothing itself, its owner acts on `confirmed`.

#include <QQuickItem>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <cstdint>

namespace xianlu {

class DeleteFinalConfirmDialogBase : public QQuickItem {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(bool cloud_checked MEMBER _cloud_checked NOTIFY changed)
  Q_PROPERTY(bool armed READ armed NOTIFY changed)
  Q_PROPERTY(QString warning READ warning NOTIFY changed)

 public:
  explicit DeleteFinalConfirmDialogBase(QQuickItem* parent = nullptr);
  ~DeleteFinalConfirmDialogBase() override;

  // Starts the guard again (each showing).
  Q_INVOKABLE void arm_after_guard();
  Q_INVOKABLE void back();
  Q_INVOKABLE void confirm();

  bool armed() const { return _armed; }
  void set_cloud_checked(bool checked) {
    _cloud_checked = checked;
    Q_EMIT changed();
  }
  QString warning() const;

 Q_SIGNALS:
  void changed();
  void backed_out();
  void confirmed(bool cloud_checked);

 private:
  bool _cloud_checked = false;
  bool _armed = false;
  std::uint64_t _token = 0;
};

}  // namespace xianlu
