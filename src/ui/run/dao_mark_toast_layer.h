#pragma once
// The Dao-mark toasts on screen: cards that slide in at the lower right,
// stack upward, stay, fade and leave when tapped, stepped on the UI clock by
// `DaoMarkToastRules::ToastLayer`. The layer is the root of
// scenes/ui/DaoMarkToast; it covers the screen without taking presses itself
// and deletes itself once its last toast is gone. The run screen and the
// ending screen each make one when they have marks to announce.

#include <QPointer>
#include <QQuickItem>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include "run/run_layers.h"
#include "ui_rules/run/dao_mark_toast_rules.h"

namespace xianlu {

class DaoMarkToastBase : public xianlu::RunToastLayer {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QVariantList toasts READ toasts NOTIFY toasts_changed)
  Q_PROPERTY(bool going READ is_going NOTIFY toasts_changed)

 public:
  explicit DaoMarkToastBase(QQuickItem* parent = nullptr);

  Q_INVOKABLE void show_marks(const QVariantList& marks);
  void show_marks(const Json& marks) override;
  // A tap on the toast of this name.
  Q_INVOKABLE void _dismiss_toast(const QString& name);

  QVariantList toasts() const { return _toasts; }
  // The layer has shown its last toast and is being removed.
  bool is_going() const override { return _layer.gone(); }
  const DaoMarkToastRules::ToastLayer& layer() const { return _layer; }

  // The layer a screen holds, reused while it exists and is not going; a new
  // one from the layout otherwise, placed over `screen`.
  static DaoMarkToastBase* ensure(QPointer<DaoMarkToastBase>& held, QQuickItem* screen);

 Q_SIGNALS:
  void toasts_changed();

 protected:
  void componentComplete() override;

 private:
  void on_tick(double delta);
  void sync();

  DaoMarkToastRules::ToastLayer _layer;
  QVariantList _toasts;
  Json _queued = Json::array();
  bool _built = false;
};

}  // namespace xianlu
