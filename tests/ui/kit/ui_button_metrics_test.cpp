/*
 * Checks the least size, variation, cursor, font, caption width and cloud skin of KitButton. Most
 * tests build a one-button QML snippet as an InlineLayout on the fixture's engine, look the button
 * up by its objectName and read back plain properties. The width rule is also called directly as a
 * static function, without any QML. No test pumps events after changing a property, so the
 * bindings behind least size and padding must update synchronously.
 */
#include <gtest/gtest.h>

#include <QFont>
#include <QFontMetricsF>
#include <QTest>

#include <cmath>

#include "kit/ui_button_metrics.h"
#include "kit_support.h"

namespace xianlu {
namespace {

// Members are destroyed in reverse order, so the engine goes before the app context it was used
// with. Keep app declared first.
struct ButtonMetrics : ::testing::Test {
  test::UiTestContext app;
  QQmlEngine engine;
};

// The metric's height is a floor while a given width replaces the metric's own: for DialogButton
// (172 by 72), least_size (0, 40) gives (0, 72) and (300, 90) stays as it is. A negative width
// ends as 0, as (-5, 0) gives (0, 72).
TEST_F(ButtonMetrics, AMetricSetsTheVariationAndALeastSizeFlooredAtItsHeight) {
  struct Case {
    const char* props;
    const char* variation;
    QSizeF expected;
  };
  const Case cases[] = {
      {"metric: 'DialogButton'", "DialogButton", {172, 72}},
      {"metric: 'DialogButton'; least_size: Qt.size(0, 40)", "DialogButton", {0, 72}},
      {"metric: 'DialogButton'; least_size: Qt.size(300, 90)", "DialogButton", {300, 90}},
      {"metric: 'DialogButton'; least_size: Qt.size(-5, 0)", "DialogButton", {0, 72}},
      {"metric: 'ChoiceCompactButton'; least_size: Qt.size(0, 40)", "ChoiceCompactButton", {0, 64}},
      {"metric: 'ChoiceMiniButton'; least_size: Qt.size(200, 40)", "ChoiceMiniButton", {200, 56}},
      {"metric: 'ChoiceMiniButton'", "ChoiceMiniButton", {120, 56}},
      // Without a metric the button keeps the plain look and no least size.
      {"minimum_size: Qt.size(50, 30)", "DialogButton", {50, 30}},
  };
  // The layout is local to the loop body, so each case starts with a fresh button and nothing
  // carries over from the case before.
  for (const Case& c : cases) {
    test::InlineLayout l(engine, QByteArray("Item { KitButton { objectName: 'b'; text: '确定'; ") + c.props + " } }",
                         {400, 300});
    // This must be an ASSERT: a snippet that fails to compile has no root, and the lookups below
    // would dereference null.
    ASSERT_NE(l.root(), nullptr) << l.errors().toStdString();
    QQuickItem* b = l.find("b");
    EXPECT_EQ(b->property("theme_variation").toString(), QString::fromLatin1(c.variation)) << c.props;
    EXPECT_EQ(b->property("minimum_size").toSizeF(), c.expected) << c.props;
    EXPECT_GE(b->implicitHeight(), c.expected.height()) << c.props;
  }
}

TEST_F(ButtonMetrics, AButtonWithAMetricShowsThePointingHand) {
  for (const bool with_metric : {true, false}) {
    test::InlineLayout l(engine,
                         QByteArray("Item { width: 400; height: 300; KitButton { objectName: 'b'; x: 50; y: 50; "
                                    "text: '确定'; ") +
                             (with_metric ? "metric: 'DialogButton'" : "") + " } }",
                         {400, 300});
    ASSERT_NE(l.root(), nullptr) << l.errors().toStdString();
    // The mouse moves below are delivered to the window, so it has to be on screen first.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&l.window()));
    // The pointer first rests at (5, 5), outside the button at (50, 50), so the second move is a
    // real entry. With the metric the button covers at least 172 by 72 from its corner, and (80,
    // 80) falls inside it.
    QTest::mouseMove(&l.window(), {5, 5});
    QTest::mouseMove(&l.window(), {80, 80});
    // Comparing against with_metric covers both directions: the hand must appear with a metric and
    // must be absent without one.
    EXPECT_EQ(l.window().cursor().shape() == Qt::PointingHandCursor, with_metric) << with_metric;
  }
}

TEST_F(ButtonMetrics, FontSizeOfTheLayoutOverridesTheVariations) {
  test::InlineLayout mini(engine, "Item { KitButton { objectName: 'b'; text: '确定'; metric: 'ChoiceMiniButton' } }");
  ASSERT_NE(mini.root(), nullptr) << mini.errors().toStdString();
  // The theme's size for the variation stays in force.
  EXPECT_EQ(mini.find("b")->property("font").value<QFont>().pixelSize(), 20);
  // A size written in the layout wins over the one that comes with the metric, so 30 must come
  // back unchanged.
  test::InlineLayout sized(engine,
                           "Item { KitButton { objectName: 'b'; text: '确定'; metric: 'DialogButton'; "
                           "font.pixelSize: 30 } }");
  ASSERT_NE(sized.root(), nullptr) << sized.errors().toStdString();
  EXPECT_EQ(sized.find("b")->property("font").value<QFont>().pixelSize(), 30);
}

// The result is the larger of the minimum and the caption plus extra, rounded up to a whole pixel.
// 130.2 + 72 = 202.2 gives 203, while 40 + 72 = 112 stays under the minimum and gives 172.
TEST(ButtonMetricsRule, TextSafeWidth) {
  struct Case {
    double caption, minimum, extra, expected;
  };
  for (const Case c : {Case{130.2, 172, 72, 203}, Case{130.2, 0, 150, 281}, Case{40, 172, 72, 172}, Case{0, 0, 0, 0}}) {
    EXPECT_DOUBLE_EQ(UiButtonMetrics::text_safe_width_for(c.caption, c.minimum, c.extra), c.expected) << c.caption;
  }
}

TEST_F(ButtonMetrics, ASafeWidthFollowsTheCaptionItMeasures) {
  // The layout's least size is a binding on the caption and its font, so a
  // caption set after the button was made still widens it.
  test::InlineLayout l(engine,
                       "Item { KitButton { objectName: 'b'; metric: 'ChoiceMiniButton'\n"
                       "  least_size: Qt.size(UiButtonMetrics.caption_safe_width(text, font, 0, 150), 56) } }");
  ASSERT_NE(l.root(), nullptr) << l.errors().toStdString();
  QQuickItem* b = l.find("b");
  // The caption is still empty and measures 0, so the width is the extra alone: 0 + 150.
  EXPECT_DOUBLE_EQ(b->property("minimum_size").toSizeF().width(), 150);
  b->setProperty("text", QStringLiteral("重拾道心，再入轮回之路"));
  // Measuring with the button's resolved font keeps the expected width right whichever font the
  // machine supplies.
  const QFont font = b->property("font").value<QFont>();
  const double caption = QFontMetricsF(font).horizontalAdvance(QStringLiteral("重拾道心，再入轮回之路"));
  // A caption measured as 0 would let the comparisons below pass without showing that the width
  // grew.
  ASSERT_GT(caption, 0);
  EXPECT_DOUBLE_EQ(b->property("minimum_size").toSizeF().width(), std::ceil(caption + 150));
  // Called without a minimum or an extra, the function uses its defaults. The expected value needs
  // a default extra of 72 and a default minimum no wider than the result.
  EXPECT_DOUBLE_EQ(UiButtonMetrics::caption_safe_width(QStringLiteral("重拾道心，再入轮回之路"), font),
                   std::ceil(caption + 72));
}

TEST_F(ButtonMetrics, CloudSkinGivesEveryStateItsOpacityAndKeepsTheCaptionClearOfTheCurls) {
  test::InlineLayout l(engine,
                       "Item { KitButton { objectName: 'b'; text: '全部随机'; font.pixelSize: 24; height: 56; "
                       "skin: 'cloud' } }");
  ASSERT_NE(l.root(), nullptr) << l.errors().toStdString();
  QQuickItem* b = l.find("b");
  EXPECT_EQ(b->property("skin").toString(), QStringLiteral("cloud"));
  const QVariantMap skin = b->property("skin_style").toMap();
  for (const auto& [state, opacity] : {std::pair{"normal", 0.6}, {"hover", 0.72}, {"pressed", 0.78},
                                       {"disabled", 0.42}, {"focus", 0.72}})
    EXPECT_DOUBLE_EQ(skin[state].toDouble(), opacity) << state;
  // Each side pads the curl (44/96 of the height) and then the skin's margin,
  // and the button's own width holds the whole caption between them.
  const double curl = std::ceil(56 * 44.0 / 96.0);
  // At height 56 the curl is 56 * 44 / 96 = 25.67, rounded up to 26, so each side pads 26 + 18 =
  // 44.
  EXPECT_DOUBLE_EQ(b->property("leftPadding").toDouble(), curl + 18);
  EXPECT_DOUBLE_EQ(b->property("rightPadding").toDouble(), curl + 18);
  EXPECT_DOUBLE_EQ(b->property("topPadding").toDouble(), 6);
  EXPECT_DOUBLE_EQ(b->property("bottomPadding").toDouble(), 6);
  const double caption = QFontMetricsF(b->property("font").value<QFont>()).horizontalAdvance(QStringLiteral("全部随机"));
  // Half a pixel of slack absorbs rounding between the measured text and the button's implicit
  // width.
  EXPECT_GE(b->implicitWidth(), caption + 2 * (curl + 18) - 0.5);
  // The side padding follows the height through a binding: at 80 the curl is 36.67, rounded up to
  // 37, and the padding becomes 55.
  b->setHeight(80);
  EXPECT_DOUBLE_EQ(b->property("leftPadding").toDouble(), std::ceil(80 * 44.0 / 96.0) + 18);
  // The texture is a path relative to the repository root, which is why the next check joins it to
  // repo_root() before looking for the file.
  EXPECT_EQ(skin["texture"].toString(), UiButtonMetrics::CLOUD_ICON);
  EXPECT_TRUE(std::filesystem::exists(test::repo_root() / UiButtonMetrics::CLOUD_ICON.toStdString()));
}

}  // namespace
}  // namespace xianlu
