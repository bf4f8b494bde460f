#pragma once
// The red dot of unread news, a disc straddling a control's top-right corner:
// the layout declares it (KitRedDot) on the control while there is news, and
// the dot sizes itself to the control.

#include <QColor>
#include <QQuickPaintedItem>
#include <QSizeF>
#include <QtQml/qqmlregistration.h>

namespace xianlu {

// The disc itself: filled, with a pale border; it takes no input.
class RedDot : public QQuickPaintedItem {
  Q_OBJECT
  QML_ELEMENT
  // The control it sits on and that control's least size.
  Q_PROPERTY(QSizeF host_size READ host_size WRITE set_host_size NOTIFY geometry_changed)
  Q_PROPERTY(QSizeF minimum_size READ minimum_size WRITE set_minimum_size NOTIFY geometry_changed)
  // Its diameter and the corner inset of its centre, as parts of the control's short side.
  Q_PROPERTY(double dot_ratio READ dot_ratio WRITE set_dot_ratio NOTIFY geometry_changed)
  Q_PROPERTY(double corner_inset_ratio READ corner_inset_ratio WRITE set_corner_inset_ratio NOTIFY geometry_changed)
  // How far in from the control's top and right edges its centre stands.
  Q_PROPERTY(double inset READ inset NOTIFY geometry_changed)
  Q_PROPERTY(int border_width READ border_width NOTIFY geometry_changed)
  Q_PROPERTY(int corner_radius READ corner_radius NOTIFY geometry_changed)

 public:
  static inline const QColor DOT_COLOR = QColor::fromRgbF(0.86f, 0.23f, 0.2f, 1.0f);
  static inline const QColor DOT_BORDER = QColor::fromRgbF(0.96f, 0.94f, 0.89f, 0.9f);

  struct Geometry {
    double base = 0;
    double size = 0;
    double inset = 0;
    int corner_radius = 0;
    int border_width = 0;
  };
  // The dot on a control of `target_size` with `minimum_size`.
  static Geometry geometry_for(QSizeF target_size, QSizeF minimum_size, double dot_ratio, double corner_inset_ratio);

  explicit RedDot(QQuickItem* parent = nullptr);
  void paint(QPainter* painter) override;

  QSizeF host_size() const { return _host_size; }
  void set_host_size(QSizeF size);
  QSizeF minimum_size() const { return _minimum_size; }
  void set_minimum_size(QSizeF size);
  double dot_ratio() const { return _dot_ratio; }
  void set_dot_ratio(double ratio);
  double corner_inset_ratio() const { return _corner_inset_ratio; }
  void set_corner_inset_ratio(double ratio);
  double inset() const { return _geometry.inset; }
  int border_width() const { return _geometry.border_width; }
  int corner_radius() const { return _geometry.corner_radius; }

 Q_SIGNALS:
  void geometry_changed();

 private:
  void refit();
  // Takes a new input and sizes the dot again when it changed.
  template <typename T>
  void refit_on(T& field, const T& value) {
    if (field == value) return;
    field = value;
    refit();
  }

  QSizeF _host_size;
  QSizeF _minimum_size;
  double _dot_ratio = 0.22;
  double _corner_inset_ratio = 0.0;
  Geometry _geometry = geometry_for({}, {}, 0.22, 0.0);
};

}  // namespace xianlu
