// The runner of the QML interaction tests. Each test file gets the app's
// context over services of its own in a throwaway data folder; a test starts
// the app by building `AppShell` and steps `AppContext.clock`.
#include "setup_probe.h"
#include "dao_marks_probe.h"

#include <QObject>
#include <QQmlEngine>
#include <QtQml/qqmlextensionplugin.h>
#include <QtQuickTest/quicktest.h>

#include <memory>

#include "past_lives_probe.h"
#include "run_probe.h"
#include "support/lsan_options.h"
#include "support/ui_test_env.h"

Q_IMPORT_QML_PLUGIN(XianluPlugin)

class QuickSetup : public QObject {
  Q_OBJECT

 public:
  QuickSetup() {
    xianlu::test::use_offscreen_platform();
    xianlu::test::register_run_probe();
  }

 public Q_SLOTS:
  void applicationAvailable() {
    xianlu::ContentDir::set_root(XIANLU_SOURCE_DIR);
    _context = std::make_unique<xianlu::test::UiTestContext>();
  }
  void qmlEngineAvailable(QQmlEngine* engine) {
    xianlu::AppContext::configure_engine(*engine);
    xianlu::test::register_setup_probe();
    xianlu::test::register_dao_marks_probe();
    xianlu::test::register_past_lives_probe();
  }
  void cleanupTestCase() { _context.reset(); }

 private:
  std::unique_ptr<xianlu::test::UiTestContext> _context;
};

QUICK_TEST_MAIN_WITH_SETUP(xianlu_quick, QuickSetup)

#include "quick_main.moc"
