#pragma once
// The red dot of unread news, a disc straddling a control's top-right corner.
// The caller keeps the returned dot and frees it once the news is seen.

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

namespace xianlu {

// The disc itself: filled, with a pale border; it takes no input.
class RedDotDisc : public QQuickPaintedItem {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(double border_width MEMBER _border_width NOTIFY style_changed)
  Q_PROPERTY(double corner_radius MEMBER _corner_radius NOTIFY style_changed)

 public:
  explicit RedDotDisc(QQuickItem* parent = nullptr);
  void paint(QPainter* painter) override;
  double border_width() const { return _border_width; }
  double corner_radius() const { return _corner_radius; }

 Q_SIGNALS:
  void style_changed();

 private:
  friend class RedDot;
  double _border_width = 2;
  double _corner_radius = 0;
  double _inset = 0;
};

class RedDot : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON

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

  explicit RedDot(QObject* parent = nullptr) : QObject(parent) {}

  // The new dot, a child of `target` named "RedDot"; null without a target.
  Q_INVOKABLE static QQuickItem* attach(QQuickItem* target, double dot_ratio = 0.22, double corner_inset_ratio = 0.0);
  // Frees a dot `attach` made (the dot belongs to its target, so a layout cannot destroy() it).
  Q_INVOKABLE static void detach(QQuickItem* dot);
};

}  // namespace xianlu
