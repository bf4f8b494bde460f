#include <gtest/gtest.h>

#include <QFont>
#include <QSignalSpy>

#include "core/ui_scale.h"
#include "kit/ui_typography.h"
#include "kit_support.h"
#include "services/theme_manager.h"

namespace xianlu {
namespace {

struct Typography : ::testing::Test {
  test::UiTestContext app;
  QQmlEngine engine;
  ~Typography() override { UiScale::reset_for_tests(); }
};

TEST_F(Typography, ScaledFollowsTheFontSizeMode) {
  struct Case {
    int base, large;
  };
  const Case cases[] = {{20, 23}, {26, 30}, {13, 15}, {22, 25}, {30, 35}, {52, 60}, {60, 69}};
  for (const Case c : cases) EXPECT_EQ(UiTypography::scaled(c.base), c.base) << c.base;
  UiTypography typography;
  QSignalSpy changed(&typography, &UiTypography::ui_scale_changed);
  app.services.theme_manager().set_font_size_mode("large");
  EXPECT_EQ(changed.count(), 1);
  EXPECT_DOUBLE_EQ(typography.ui_scale(), UiTypography::LARGE_SCALE);
  for (const Case c : cases) EXPECT_EQ(UiTypography::scaled(c.base), c.large) << c.base;
}

TEST_F(Typography, TagFontKeepsTheSizeAndOutlineTakesTheLabelsColour) {
  test::InlineLayout l(engine, "Item { Text { objectName: 'n'; text: '42'; color: '#D6B56D'; font.pixelSize: 30 } }");
  ASSERT_NE(l.root(), nullptr) << l.errors().toStdString();
  QQuickItem* label = l.find("n");
  UiTypography::apply_tag_font(label);
  const QFont font = label->property("font").value<QFont>();
  EXPECT_EQ(font.family(), QStringLiteral("Noto Serif CJK SC"));
  EXPECT_EQ(font.pixelSize(), 30);

  UiTypography::apply_number_outline(label);
  EXPECT_EQ(label->property("style").toInt(), 1);
  EXPECT_EQ(label->property("styleColor").value<QColor>(), QColor("#D6B56D"));
  EXPECT_EQ(label->property("outline_size").toInt(), UiTypography::NUMBER_OUTLINE_MEDIUM);

  // Missing labels are ignored.
  UiTypography::apply_tag_font(nullptr);
  UiTypography::apply_number_outline(nullptr, 2);
}

}  // namespace
}  // namespace xianlu
