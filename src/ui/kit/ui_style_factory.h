#pragma once
// Style boxes built in code: a flat box with a border, and the pill box.
// A style box is a record KitBox draws: `bg_color`, `border_color`,
// `border_width`, `corner_radius` and the four `content_margin_*` (-1 unset).

#include <QColor>
#include <QObject>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace xianlu {

class UiStyleFactory : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON

 public:
  explicit UiStyleFactory(QObject* parent = nullptr) : QObject(parent) {}

  Q_INVOKABLE static QVariantMap bordered_flat(const QColor& bg_color, const QColor& border_color, int border_width = 1,
                                               int corner_radius = 0);
  Q_INVOKABLE static QVariantMap pill_style(const QColor& bg_color, const QColor& border_color, int border_width = 1);
};

}  // namespace xianlu
