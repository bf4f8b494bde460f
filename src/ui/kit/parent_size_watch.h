#pragma once
// Runs an item's layout again whenever its parent's size changes (or a
// view-model's whenever its page's does); a new item ends the watch on the old one.

#include <QMetaObject>
#include <QObject>
#include <QQuickItem>

namespace xianlu {

class ParentSizeWatch {
 public:
  template <typename Item>
  void watch(QQuickItem* parent, Item* self, void (Item::*apply)()) {
    QObject::disconnect(_width);
    QObject::disconnect(_height);
    if (!parent) return;
    _width = QObject::connect(parent, &QQuickItem::widthChanged, self, apply);
    _height = QObject::connect(parent, &QQuickItem::heightChanged, self, apply);
  }

 private:
  QMetaObject::Connection _width;
  QMetaObject::Connection _height;
};

}  // namespace xianlu
