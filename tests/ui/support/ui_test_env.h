#pragma once
// What the screens' tests share: the offscreen platform, a context over
// services of their own in a throwaway data folder, and a QML engine that
// builds layouts of the Xianlu module.

#include <QCoreApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtQuickTest/quicktest.h>
#include <QGuiApplication>
#include <QString>
#include <QVariantMap>

#include <memory>

#include "core/log.h"
#include "services/services.h"
#include "shell/app_context.h"
#include "support/test_env.h"

namespace xianlu::test {

// Headless rendering without a GPU; set before the application is made.
inline void use_offscreen_platform() {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  if (qEnvironmentVariableIsEmpty("QT_QUICK_BACKEND")) qputenv("QT_QUICK_BACKEND", "software");
}

// Runs the queued work of the event loop (a screen switch lands there), then
// waits for every shown window's pending layout: positioners and anchors
// settle at polish time, which a loaded machine may not reach in three turns,
// and a test that taps by position must tap where the player would see it.
inline void process_events() {
  for (int i = 0; i < 3; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents);
  for (QWindow* window : QGuiApplication::topLevelWindows()) {
    auto* quick = qobject_cast<QQuickWindow*>(window);
    if (quick && quick->isExposed() && QQuickTest::qIsPolishScheduled(quick)) QQuickTest::qWaitForPolish(quick);
  }
}

// Services of its own, in a throwaway folder, reading the repository's content.
struct UiTestContext {
  TempDir data;
  Services services{ServicesConfig{data.path(), repo_root(), true}};
  AppContext context{services};
};

// A window of `width` by `height` showing one layout of the module
// ("AppShell.qml", "scenes/splash.qml"), built through one engine.
class LayoutWindow {
 public:
  LayoutWindow(QQmlEngine& engine, const QString& layout, int width, int height,
               const QVariantMap& properties = {}) {
    AppContext::configure_engine(engine);
    QQmlComponent component(&engine, QUrl(QStringLiteral("qrc:/Xianlu/") + layout));
    // A layout that does not compile is reported, not built (Qt crashes on it).
    if (component.isError()) {
      _errors = component.errorString();
      return;
    }
    QObject* made = component.createWithInitialProperties(properties);
    _errors = component.errorString();
    _root = qobject_cast<QQuickItem*>(made);
    if (!_root) {
      delete made;
      return;
    }
    _window.resize(width, height);
    _root->setParentItem(_window.contentItem());
    _root->setSize(QSizeF(width, height));
    _window.show();
  }
  ~LayoutWindow() { delete _root; }
  LayoutWindow(const LayoutWindow&) = delete;
  LayoutWindow& operator=(const LayoutWindow&) = delete;

  QQuickItem* root() const { return _root; }
  QQuickWindow& window() { return _window; }
  const QString& errors() const { return _errors; }
  template <typename T = QObject>
  T* find(const char* object_name) const {
    return _root ? _root->findChild<T*>(QString::fromLatin1(object_name)) : nullptr;
  }

 private:
  QQuickWindow _window;
  QQuickItem* _root = nullptr;
  QString _errors;
};

}  // namespace xianlu::test
