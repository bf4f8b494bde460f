#pragma once
// DaoMarkOrb: one Dao-mark axis on the Dao marks screen, the view-model of
// `scenes/ui/DaoMarkOrb` (which holds it as `model`). The layout hands it the
// axis's row of the screen's orb list; it steps DaoMarkOrbModel on every tick
// of the UI clock and its canvas paints the orb, which reaches past the
// layout's edges. Not an item: the layout owns the logo, the count, the tier
// name and the touch button.

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QQuickPaintedItem>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include "ui_rules/meta/dao_mark_orb_rules.h"

namespace xianlu {

class DaoMarkOrb : public QObject, public QQmlParserStatus {
  Q_OBJECT
  Q_INTERFACES(QQmlParserStatus)
  QML_NAMED_ELEMENT(DaoMarkOrbBase)
  // What the layout hands over: the axis's row.
  Q_PROPERTY(QString axis READ axis WRITE set_axis NOTIFY labels_changed)
  Q_PROPERTY(QString label READ label WRITE set_label NOTIFY labels_changed)
  Q_PROPERTY(int lit READ lit WRITE set_lit NOTIFY labels_changed)
  Q_PROPERTY(int total READ total WRITE set_total NOTIFY labels_changed)
  Q_PROPERTY(QColor axis_color READ axis_color WRITE set_axis_color NOTIFY labels_changed)
  Q_PROPERTY(QString logo READ logo WRITE set_logo NOTIFY labels_changed)
  // What the orb shows.
  Q_PROPERTY(QString count_text READ count_text NOTIFY labels_changed)
  Q_PROPERTY(QColor count_color READ count_color NOTIFY labels_changed)
  Q_PROPERTY(QString tier_text READ tier_text NOTIFY labels_changed)
  Q_PROPERTY(QColor tier_color READ tier_color NOTIFY labels_changed)
  Q_PROPERTY(int tier READ tier NOTIFY labels_changed)
  Q_PROPERTY(QString tooltip READ tooltip NOTIFY labels_changed)

 public:
  static constexpr const auto& LEVEL_PARAMS = DaoMarkOrbModel::LEVEL_PARAMS;

  explicit DaoMarkOrb(QObject* parent = nullptr);

  // Axis, label, lit count, total (at least 1), the axis colour and the logo
  // path at once; a built orb shows the new values at once.
  void setup(const QString& axis, const QString& label, int lit, int total, const QColor& color, const QString& logo);
  // The touch button was pressed.
  Q_INVOKABLE void press() { Q_EMIT pressed(axis()); }

  QString axis() const { return _axis; }
  QString label() const { return _label; }
  int lit() const { return _lit; }
  int total() const { return _total; }
  QColor axis_color() const { return _color; }
  QString logo() const { return _logo; }
  void set_axis(const QString& axis) { set(_axis, axis); }
  void set_label(const QString& label) { set(_label, label); }
  void set_lit(int lit) { set(_lit, lit); }
  void set_total(int total) { set(_total, total); }
  void set_axis_color(const QColor& color) { set(_color, color); }
  void set_logo(const QString& logo) { set(_logo, logo); }

  QString count_text() const { return QString::fromStdString(_model.count_text()); }
  QColor count_color() const { return QColor(QString::fromStdString(_model.count_color())); }
  QString tier_text() const { return QString::fromStdString(_model.tier_text()); }
  QColor tier_color() const { return QColor(QRgb(_model.tier_color())); }
  int tier() const { return _model.tier(); }
  QString tooltip() const { return QString::fromStdString(_model.tooltip()); }
  const DaoMarkOrbModel& model() const { return _model; }

 Q_SIGNALS:
  void pressed(const QString& axis);
  void labels_changed();
  // A frame passed: the canvas redraws.
  void frame();

 protected:
  void classBegin() override {}
  void componentComplete() override;

 private:
  template <typename T>
  void set(T& field, const T& value) {
    if (field == value) return;
    field = value;
    apply();
  }
  void apply();

  DaoMarkOrbModel _model;
  QString _axis, _label, _logo;
  int _lit = 0, _total = 1;
  QColor _color;
  // Set-up waits for the layout's row, then follows every change at once.
  bool _complete = false;
};

// The painted orb of a DaoMarkOrb, laid `margin` beyond the orb's layout on every side.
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
