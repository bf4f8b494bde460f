#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QtQml/qqmlextensionplugin.h>

#include "support/lsan_options.h"
#include "support/ui_test_env.h"

Q_IMPORT_QML_PLUGIN(XianluPlugin)

int main(int argc, char** argv) {
  xianlu::test::use_offscreen_platform();
  QGuiApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  xianlu::ContentDir::set_root(XIANLU_SOURCE_DIR);
  return RUN_ALL_TESTS();
}
