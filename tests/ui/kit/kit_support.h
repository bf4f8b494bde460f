/*
 * Builds an item from a string of QML and shows it in a window of its own, so a test can keep its
 * layout beside its checks. When the build fails the root stays null and the window isn't shown,
 * so callers check `root()` before `find` and print `errors()`.
 */
#pragma once
// A layout written inline, built by the test's engine, in a window.

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

#include <memory>

#include "support/ui_test_env.h"

namespace xianlu::test {

class InlineLayout {
 public:
  InlineLayout(QQmlEngine& engine, const QByteArray& qml, QSize size = {720, 1280}) {
    AppContext::configure_engine(engine);
    QQmlComponent c(&engine);
    // Three import lines go in front of the string, so line numbers in the errors run three ahead
    // of it.
    c.setData("import QtQuick\nimport QtQuick.Controls.Basic\nimport Xianlu\n" + qml, QUrl());
    _errors = c.errorString();
    _root.reset(qobject_cast<QQuickItem*>(c.create()));
    if (!_root) return;
    _window.resize(size);
    _root->setParentItem(_window.contentItem());
    _window.show();
  }
  QQuickItem* root() const { return _root.get(); }
  QQuickWindow& window() { return _window; }
  const QString& errors() const { return _errors; }
  template <typename T = QQuickItem>
  T* find(const char* name) const {
    return _root->findChild<T*>(QString::fromLatin1(name));
  }

 private:
  QQuickWindow _window;
  // Declared after the window, so the item is destroyed before the window it stands in.
  std::unique_ptr<QQuickItem> _root;
  QString _errors;
};

}  // namespace xianlu::test
