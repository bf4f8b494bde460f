/*
 * Checks that font sizes follow the player's font size mode and that the tag face can be bound
 * without losing a label's own size. The mode is set through the theme manager, and both the
 * static scaled() and a live UiTypography object must reflect it.
 */
#include <gtest/gtest.h>

#include <QFont>
#include <QSignalSpy>

#include "core/ui_scale.h"
#include "kit/ui_typography.h"
#include "kit_support.h"
#include "services/theme_manager.h"

namespace xianlu {
namespace {

// The scale is shared through static calls, so a mode set in one test would leak into the next.
// The destructor body runs before the members are destroyed, while app still exists.
struct Typography : ::testing::Test {
  test::UiTestContext app;
  QQmlEngine engine;
  ~Typography() override { UiScale::reset_for_tests(); }
};

TEST_F(Typography, ScaledFollowsTheFontSizeMode) {
  struct Case {
    int base, large;
  };
  // The pairs fit a factor of 1.15 rounded to the nearest whole: 22 gives 25.3 and so 25, 30 gives
  // 34.5 and so 35.
  const Case cases[] = {{20, 23}, {26, 30}, {13, 15}, {22, 25}, {30, 35}, {52, 60}, {60, 69}};
  for (const Case c : cases) EXPECT_EQ(UiTypography::scaled(c.base), c.base) << c.base;
  UiTypography typography;
  // The spy has to be attached before the mode changes, or the single signal would be missed.
  QSignalSpy changed(&typography, &UiTypography::ui_scale_changed);
  app.services.theme_manager().set_font_size_mode("large");
  EXPECT_EQ(changed.count(), 1);
  EXPECT_DOUBLE_EQ(typography.ui_scale(), UiTypography::LARGE_SCALE);
  for (const Case c : cases) EXPECT_EQ(UiTypography::scaled(c.base), c.large) << c.base;
}

TEST_F(Typography, ALabelBoundToTheTagFaceKeepsItsSize) {
  test::InlineLayout l(engine,
                       "Item { Text { objectName: 'n'; text: '42'; font.family: UiTypography.tag_family; "
                       "font.pixelSize: 30 } }");
  ASSERT_NE(l.root(), nullptr) << l.errors().toStdString();
  const QFont font = l.find("n")->property("font").value<QFont>();
  EXPECT_EQ(UiTypography::tag_family(), QStringLiteral("Noto Serif CJK SC"));
  EXPECT_EQ(font.family(), UiTypography::tag_family());
  EXPECT_EQ(font.pixelSize(), 30);
}

}  // namespace
}  // namespace xianlu
