#pragma once
// DaoMarkOrb: one Dao-mark axis on the Dao marks screen, the root of
// `scenes/ui/DaoMarkOrb`. It steps DaoMarkOrbModel on every tick of the UI
// clock; its canvas paints the orb, which reaches past the control's edges,
// and the layout lays the logo, the count and the tier name over it and a
// touch button that reports the axis.

#include <QColor>
#include <QPointer>
#include <QQuickItem>
#include <QQuickPaintedItem>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include "ui_rules/meta/dao_mark_orb_rules.h"

namespace xianlu {

class DaoMarkOrb : public QQuickItem {
  Q_OBJECT
  // Its layout, scenes/ui/DaoMarkOrb.qml, is the QML type DaoMarkOrb.
  QML_NAMED_ELEMENT(DaoMarkOrbBase)
  Q_PROPERTY(QString axis READ axis NOTIFY labels_changed)
  Q_PROPERTY(QString count_text READ count_text NOTIFY labels_changed)
  Q_PROPERTY(QColor count_color READ count_color NOTIFY labels_changed)
  Q_PROPERTY(QString tier_text READ tier_text NOTIFY labels_changed)
  Q_PROPERTY(QColor tier_color READ tier_color NOTIFY labels_changed)
  Q_PROPERTY(int tier READ tier NOTIFY labels_changed)
  Q_PROPERTY(QString tooltip READ tooltip NOTIFY labels_changed)
  Q_PROPERTY(QString logo READ logo NOTIFY labels_changed)

 public:
  static constexpr const auto& LEVEL_PARAMS = DaoMarkOrbModel::LEVEL_PARAMS;

  explicit DaoMarkOrb(QQuickItem* parent = nullptr);

  // Axis, label, lit count, total (at least 1), the axis colour and the logo
  // path; a built orb shows the new values at once.
  Q_INVOKABLE void setup(const QString& axis, const QString& label, int lit, int total, const QColor& color,
                         const QString& logo);
  // The touch button was pressed.
  Q_INVOKABLE void press() { Q_EMIT pressed(axis()); }

  QString axis() const { return QString::fromStdString(_model.axis()); }
  QString count_text() const { return QString::fromStdString(_model.count_text()); }
  QColor count_color() const { return QColor(QString::fromStdString(_model.count_color())); }
  QString tier_text() const { return QString::fromStdString(_model.tier_text()); }
  QColor tier_color() const { return QColor(QRgb(_model.tier_color())); }
  int tier() const { return _model.tier(); }
  QString tooltip() const { return QString::fromStdString(_model.tooltip()); }
  QString logo() const { return _logo; }
  const DaoMarkOrbModel& model() const { return _model; }

 Q_SIGNALS:
  void pressed(const QString& axis);
  void labels_changed();
  // A frame passed: the canvas redraws.
  void frame();

 protected:
  void componentComplete() override;

 private:
  DaoMarkOrbModel _model;
  QString _logo;
};

// The painted orb of a DaoMarkOrb, laid `margin` beyond the control on every side.
class DaoMarkOrbCanvas : public QQuickPaintedItem {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(xianlu::DaoMarkOrb* orb READ orb WRITE set_orb NOTIFY orb_changed)
  Q_PROPERTY(double margin MEMBER _margin NOTIFY orb_changed)

 public:
  explicit DaoMarkOrbCanvas(QQuickItem* parent = nullptr);
  DaoMarkOrb* orb() const { return _orb; }
  void set_orb(DaoMarkOrb* orb);
  void paint(QPainter* painter) override;

 Q_SIGNALS:
  void orb_changed();

 private:
  QPointer<DaoMarkOrb> _orb;
  double _margin = 0;
};

}  // namespace xianlu
