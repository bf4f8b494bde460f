#include <gtest/gtest.h>

#include <QFont>
#include <QFontMetricsF>

#include <cmath>

#include "kit/ui_button_metrics.h"
#include "kit_support.h"

namespace xianlu {
namespace {

struct ButtonMetrics : ::testing::Test {
  test::UiTestContext app;
  QQmlEngine engine;
};

TEST_F(ButtonMetrics, VariationAndFlooredMinimumSize) {
  test::InlineLayout l(engine, "Item { KitButton { objectName: 'b'; text: '确定' } }");
  ASSERT_NE(l.root(), nullptr) << l.errors().toStdString();
  QQuickItem* b = l.find("b");
  using Apply = void (*)(QQuickItem*, QSizeF, int);
  struct Case {
    Apply apply;
    QSizeF given;
    const char* variation;
    QSizeF expected;
  };
  const Case cases[] = {
      {&UiButtonMetrics::apply_dialog_button, {0, 40}, "DialogButton", {0, 72}},
      {&UiButtonMetrics::apply_dialog_button, {300, 90}, "DialogButton", {300, 90}},
      {&UiButtonMetrics::apply_dialog_button, {-5, 0}, "DialogButton", {0, 72}},
      {&UiButtonMetrics::apply_choice_compact_button, {0, 40}, "ChoiceCompactButton", {0, 64}},
      {&UiButtonMetrics::apply_choice_mini_button, {200, 40}, "ChoiceMiniButton", {200, 56}},
  };
  for (const Case& c : cases) {
    c.apply(b, c.given, 0);
    EXPECT_EQ(b->property("theme_variation").toString(), QString::fromLatin1(c.variation));
    EXPECT_EQ(b->property("minimum_size").toSizeF(), c.expected) << c.variation;
    EXPECT_GE(b->implicitHeight(), c.expected.height());
    EXPECT_EQ(b->cursor().shape(), Qt::PointingHandCursor);
  }
  UiButtonMetrics::apply_dialog_button(nullptr);
}

TEST_F(ButtonMetrics, FontSizeOverridesOnlyAboveZero) {
  test::InlineLayout l(engine, "Item { KitButton { objectName: 'b'; text: '确定' } }");
  ASSERT_NE(l.root(), nullptr) << l.errors().toStdString();
  QQuickItem* b = l.find("b");
  UiButtonMetrics::apply_choice_mini_button(b);
  // The theme's size for the variation stays in force.
  EXPECT_EQ(b->property("font").value<QFont>().pixelSize(), 20);
  UiButtonMetrics::apply_dialog_button(b, {172, 72}, 30);
  EXPECT_EQ(b->property("font").value<QFont>().pixelSize(), 30);
}

TEST(ButtonMetricsRule, TextSafeWidth) {
  struct Case {
    double caption, minimum, extra, expected;
  };
  for (const Case c : {Case{130.2, 172, 72, 203}, Case{130.2, 0, 150, 281}, Case{40, 172, 72, 172}, Case{0, 0, 0, 0}}) {
    EXPECT_DOUBLE_EQ(UiButtonMetrics::text_safe_width_for(c.caption, c.minimum, c.extra), c.expected) << c.caption;
  }
  EXPECT_DOUBLE_EQ(UiButtonMetrics::text_safe_width(nullptr), 172);
  EXPECT_DOUBLE_EQ(UiButtonMetrics::text_safe_width(nullptr, 90), 90);
}

TEST_F(ButtonMetrics, TextSafeWidthMeasuresTheCaptionInTheButtonsFont) {
  test::InlineLayout l(engine,
                       "Item { KitButton { objectName: 'b'; text: '重拾道心，再入轮回之路' }\n"
                       "       Item { objectName: 'plain'; property string text: '无字体' } }");
  ASSERT_NE(l.root(), nullptr) << l.errors().toStdString();
  QQuickItem* b = l.find("b");
  const QFont font = b->property("font").value<QFont>();
  const double caption = QFontMetricsF(font).horizontalAdvance(b->property("text").toString());
  ASSERT_GT(caption + 72, 172);
  EXPECT_DOUBLE_EQ(UiButtonMetrics::text_safe_width(b), std::ceil(caption + 72));
  // Without a font the caption measures 0.
  EXPECT_DOUBLE_EQ(UiButtonMetrics::text_safe_width(l.find("plain"), 10, 5), 10);
}

TEST_F(ButtonMetrics, CloudSkinGivesEveryStateItsOpacityAndKeepsTheCaptionClearOfTheCurls) {
  test::InlineLayout l(engine,
                       "Item { KitButton { objectName: 'b'; text: '全部随机'; font.pixelSize: 24; height: 56 } }");
  ASSERT_NE(l.root(), nullptr) << l.errors().toStdString();
  QQuickItem* b = l.find("b");
  UiButtonMetrics::apply_cloud_skin(b);
  EXPECT_EQ(b->property("skin").toString(), QStringLiteral("cloud"));
  const QVariantMap skin = b->property("skin_style").toMap();
  for (const auto& [state, opacity] : {std::pair{"normal", 0.6}, {"hover", 0.72}, {"pressed", 0.78},
                                       {"disabled", 0.42}, {"focus", 0.72}})
    EXPECT_DOUBLE_EQ(skin[state].toDouble(), opacity) << state;
  // Each side pads the curl (44/96 of the height) and then the skin's margin,
  // and the button's own width holds the whole caption between them.
  const double curl = std::ceil(56 * 44.0 / 96.0);
  EXPECT_DOUBLE_EQ(b->property("leftPadding").toDouble(), curl + 18);
  EXPECT_DOUBLE_EQ(b->property("rightPadding").toDouble(), curl + 18);
  EXPECT_DOUBLE_EQ(b->property("topPadding").toDouble(), 6);
  EXPECT_DOUBLE_EQ(b->property("bottomPadding").toDouble(), 6);
  const double caption = QFontMetricsF(b->property("font").value<QFont>()).horizontalAdvance(QStringLiteral("全部随机"));
  EXPECT_GE(b->implicitWidth(), caption + 2 * (curl + 18) - 0.5);
  b->setHeight(80);
  EXPECT_DOUBLE_EQ(b->property("leftPadding").toDouble(), std::ceil(80 * 44.0 / 96.0) + 18);
  EXPECT_EQ(skin["texture"].toString(), UiButtonMetrics::CLOUD_ICON);
  EXPECT_TRUE(std::filesystem::exists(test::repo_root() / UiButtonMetrics::CLOUD_ICON.toStdString()));
  UiButtonMetrics::apply_cloud_skin(nullptr);
}

}  // namespace
}  // namespace xianlu
