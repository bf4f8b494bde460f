// The runner of the QML interaction tests. Each test file gets the app's
// context over services of its own in a throwaway data folder; a test starts
// the app by building `AppShell` and steps `AppContext.clock`. A Qt or QML
// warning anywhere in the run fails it.
#include "setup_probe.h"
#include "dao_marks_probe.h"

#include <QCoreApplication>
#include <QObject>
#include <QPointer>
#include <QQuickView>
#include <QQmlEngine>
#include <QtQml/qqmlextensionplugin.h>
#include <QtQuickTest/quicktest.h>

#include <cstdio>
#include <memory>

#include "past_lives_probe.h"
#include "run_probe.h"
#include "support/lsan_options.h"
#include "support/qt_warning_guard.h"
#include "support/ui_test_env.h"

Q_IMPORT_QML_PLUGIN(XianluPlugin)

class QuickSetup : public QObject {
  Q_OBJECT

 public:
  QuickSetup() {
    // The real-window run picks xcb and keeps Qt's own backend and render loop.
    if (qgetenv("QT_QPA_PLATFORM") != "xcb") xianlu::test::use_offscreen_platform();
    xianlu::test::register_run_probe();
  }

 public Q_SLOTS:
  void applicationAvailable() {
    xianlu::ContentDir::set_root(XIANLU_SOURCE_DIR);
    _context = std::make_unique<xianlu::test::UiTestContext>();
    QCoreApplication::instance()->installEventFilter(this);
  }
  void qmlEngineAvailable(QQmlEngine* engine) {
    xianlu::AppContext::configure_engine(*engine);
    xianlu::test::register_setup_probe();
    xianlu::test::register_dao_marks_probe();
    xianlu::test::register_past_lives_probe();
  }
  void cleanupTestCase() { _context.reset(); }

  // Puts the warning guard back on top of Qt's test logger, which puts its
  // own handler in when the first test case starts and keeps what it is
  // handed to itself: the test case's results object announces every test
  // function, and the guard goes back on top at each.
  void rearm_warning_guard() { xianlu::test::QtWarningGuard::install(); }

 protected:
  // Finds the results objects once per loaded test file.
  bool eventFilter(QObject* watched, QEvent*) override {
    auto* view = qobject_cast<QQuickView*>(watched);
    if (!view || !view->rootObject() || view->rootObject() == _scanned_root) return false;
    _scanned_root = view->rootObject();
    for (QObject* o : _scanned_root->findChildren<QObject*>()) {
      if (QByteArray(o->metaObject()->className()).startsWith("QuickTestResult"))
        connect(o, SIGNAL(functionNameChanged()), this, SLOT(rearm_warning_guard()), Qt::DirectConnection);
    }
    return false;
  }

 private:
  std::unique_ptr<xianlu::test::UiTestContext> _context;
  QPointer<QObject> _scanned_root;
};

int main(int argc, char** argv) {
  QTEST_SET_MAIN_SOURCE_PATH
  xianlu::test::QtWarningGuard::install();
  int result = 0;
  {
    QuickSetup setup;
    result = quick_test_main_with_setup(argc, argv, "xianlu_quick", nullptr, &setup);
  }
  const QStringList warnings = xianlu::test::QtWarningGuard::take();
  if (warnings.isEmpty()) return result;
  std::fprintf(stderr, "FAIL: %lld Qt warning(s) in the run; the first: %s\n", static_cast<long long>(warnings.size()),
               qPrintable(warnings.first()));
  return result != 0 ? result : 1;
}

#include "quick_main.moc"
