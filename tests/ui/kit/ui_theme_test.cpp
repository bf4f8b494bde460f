#include <gtest/gtest.h>

#include <QSignalSpy>

#include "kit/ui_theme.h"
#include "kit_support.h"
#include "services/theme_manager.h"

namespace xianlu {
namespace {

TEST(UiTheme, BothThemesDefineEveryVariation) {
  test::UiTestContext app;
  QQmlEngine engine;
  AppContext::configure_engine(engine);
  for (const auto& row : ThemeManager::THEMES) {
    const QVariantMap v = UiTheme::load_variations(engine, QString::fromUtf8(row.theme_resource.data(),
                                                                             row.theme_resource.size()));
    for (const char* name : {"DialogButton", "ChoiceCompactButton", "ChoiceMiniButton", "TagPill", "FlatButton",
                             "GoldenPanel", "SceneTitleLabel", "HintLabel", "BodyLabel"})
      EXPECT_TRUE(v.contains(QString::fromLatin1(name))) << row.theme_resource << " " << name;
    for (const char* button : {"DialogButton", "ChoiceCompactButton", "ChoiceMiniButton", "FlatButton"})
      for (const char* state : {"normal", "hover", "pressed", "disabled", "focus"})
        EXPECT_TRUE(v[button].toMap().contains(QString::fromLatin1(state))) << button << " " << state;
  }
}

TEST(UiTheme, FollowsTheThemeManager) {
  test::UiTestContext app;
  QQmlEngine engine;
  test::InlineLayout l(engine, "Item { property color danger: UiTheme.colors.danger_border\n"
                               "       property color unknown: UiTheme.color('no_such_token')\n"
                               "       property string name: UiTheme.display_name\n"
                               "       property color title: UiTheme.variations.SceneTitleLabel.font_color\n"
                               "       function switch_theme() { UiTheme.set_theme('jiaomo_xuanjing') } }");
  ASSERT_NE(l.root(), nullptr) << l.errors().toStdString();
  EXPECT_EQ(l.root()->property("danger").value<QColor>(), QColor("#C9574A"));
  EXPECT_EQ(l.root()->property("name").toString(), QStringLiteral("青鸾金溪"));
  EXPECT_EQ(l.root()->property("unknown").value<QColor>(), QColor(Qt::white));
  const QColor default_title = l.root()->property("title").value<QColor>();

  ASSERT_TRUE(QMetaObject::invokeMethod(l.root(), "switch_theme"));
  EXPECT_TRUE(app.services.theme_manager().is_jiaomo_xuanjing());
  EXPECT_EQ(l.root()->property("danger").value<QColor>(), QColor("#A03A2A"));
  EXPECT_EQ(l.root()->property("name").toString(), QStringLiteral("焦墨玄境"));
  EXPECT_NE(l.root()->property("title").value<QColor>(), default_title);
}

}  // namespace
}  // namespace xianlu
