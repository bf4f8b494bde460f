#pragma once
// Node helpers of every screen: whether an item is what the pointer reaches.

#include <QObject>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

namespace xianlu {

class UiNodeUtils : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON

 public:
  explicit UiNodeUtils(QObject* parent = nullptr) : QObject(parent) {}

  // Whether `item` is what the pointer would reach at its centre: no item
  // that takes presses or hover (a ceremony, a modal's veil) lies over it.
  Q_INVOKABLE static bool is_on_top(QQuickItem* item);
};

}  // namespace xianlu
