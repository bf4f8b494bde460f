#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QtQml/qqmlextensionplugin.h>

#include <cstdio>

#include "support/lsan_options.h"
#include "support/qt_warning_guard.h"
#include "support/ui_test_env.h"

Q_IMPORT_QML_PLUGIN(XianluPlugin)

namespace {

// A Qt or QML warning while a test runs fails the run, as it does for the
// Quick Tests and the screenshots: a listener may not fail the test itself,
// so it names the test and the exit status carries it.
class QtWarningsFail : public ::testing::EmptyTestEventListener {
 public:
  bool any = false;
  void OnTestStart(const ::testing::TestInfo&) override { xianlu::test::QtWarningGuard::take(); }
  void OnTestEnd(const ::testing::TestInfo& info) override {
    const QStringList warnings = xianlu::test::QtWarningGuard::take();
    if (warnings.isEmpty()) return;
    any = true;
    std::fprintf(stderr, "Qt warnings in %s.%s:\n", info.test_suite_name(), info.name());
    for (const QString& w : warnings) std::fprintf(stderr, "  %s\n", qPrintable(w));
  }
};

}  // namespace

int main(int argc, char** argv) {
  xianlu::test::use_offscreen_platform();
  QGuiApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  xianlu::ContentDir::set_root(XIANLU_SOURCE_DIR);
  xianlu::test::QtWarningGuard::install();
  auto* warnings = new QtWarningsFail;
  ::testing::UnitTest::GetInstance()->listeners().Append(warnings);  // the listeners own it
  const int failed = RUN_ALL_TESTS();
  return failed != 0 || warnings->any ? 1 : 0;
}
