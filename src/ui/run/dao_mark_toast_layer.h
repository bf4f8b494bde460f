#pragma once
// The Dao-mark toasts on screen: cards that slide in at the lower right,
// stack upward, stay, fade and leave when tapped, stepped on the UI clock by
// `DaoMarkToastRules::ToastLayer`. A controller its layout
// scenes/ui/DaoMarkToast holds as `model`; the layout covers the screen
// without taking presses itself. Once its last toast has left it starts
// afresh, so a mark shown again toasts again. The run screen and the ending
// screen each hold one.

#include <QSizeF>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include "run/run_layers.h"
#include "ui_rules/run/dao_mark_toast_rules.h"

namespace xianlu {

class DaoMarkToastBase : public xianlu::RunToastLayer {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QVariantList toasts READ toasts NOTIFY toasts_changed)
  // The screen's size, which places the cards.
  Q_PROPERTY(QSizeF room MEMBER _room NOTIFY room_changed)

 public:
  explicit DaoMarkToastBase(QObject* parent = nullptr);

  Q_INVOKABLE void show_marks(const QVariantList& marks);
  void show_marks(const Json& marks) override;
  // A tap on the toast of this name.
  Q_INVOKABLE void _dismiss_toast(const QString& name);

  QVariantList toasts() const { return _toasts; }
  const DaoMarkToastRules::ToastLayer& layer() const { return _layer; }

 Q_SIGNALS:
  void toasts_changed();
  void room_changed();

 private:
  void on_tick(double delta);
  void sync();

  DaoMarkToastRules::ToastLayer _layer;
  QVariantList _toasts;
  QSizeF _room;
};

}  // namespace xianlu
