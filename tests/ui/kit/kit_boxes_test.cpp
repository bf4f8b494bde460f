/*
 * Covers the small pieces of the kit: style maps, the red dot, the tag pill and the layer that
 * covers its parent. The sums behind the dot and the layer are checked from tables of numbers,
 * without a window. The items are then built from inline QML to show that they use those sums and
 * keep up when their target, text, options or parent change.
 */
#include <gtest/gtest.h>

#include <QPointer>

#include "kit/cover_design_layer.h"
#include "kit/red_dot.h"
#include "kit/tag_pill.h"
#include "kit/ui_style_factory.h"
#include "kit_support.h"
#include "support/visual_child.h"

namespace xianlu {
namespace {

TEST(UiStyleFactory, BorderedFlatAndPill) {
  const QVariantMap flat = UiStyleFactory::bordered_flat(QColor("#101722"), QColor("#D6B56D"), 2, 8);
  EXPECT_EQ(flat["bg_color"].value<QColor>(), QColor("#101722"));
  EXPECT_EQ(flat["border_color"].value<QColor>(), QColor("#D6B56D"));
  EXPECT_EQ(flat["border_width"].toInt(), 2);
  EXPECT_EQ(flat["corner_radius"].toInt(), 8);
  // A negative radius is raised to 0.
  EXPECT_EQ(UiStyleFactory::bordered_flat(Qt::black, Qt::white, 1, -3)["corner_radius"].toInt(), 0);

  const QVariantMap pill = UiStyleFactory::pill_style(Qt::black, Qt::white);
  EXPECT_EQ(pill["border_width"].toInt(), 1);
  EXPECT_EQ(pill["corner_radius"].toInt(), 0);
  EXPECT_EQ(pill["content_margin_left"].toInt(), 10);
  EXPECT_EQ(pill["content_margin_right"].toInt(), 10);
  EXPECT_EQ(pill["content_margin_top"].toInt(), 4);
  EXPECT_EQ(pill["content_margin_bottom"].toInt(), 4);
}

// The size is the shorter side times the ratio: 40 * 0.22 = 8.8. A target of 10 by 10 with a
// minimum of 300 by 90 counts as 300 by 90, which gives 90 * 0.3 = 27. With no size at all the
// side counts as 16, hence 3.52. The radius is half the size rounded down, so 27 gives 13.
TEST(RedDot, Geometry) {
  struct Case {
    QSizeF target, minimum;
    double ratio, inset_ratio, size, inset;
    int radius, border;
  };
  const Case cases[] = {
      {{0, 0}, {0, 0}, 0.22, 0.0, 3.52, 0, 1, 2},
      {{100, 40}, {0, 0}, 0.22, 0.0, 8.8, 0, 4, 2},
      {{200, 200}, {0, 0}, 0.22, 0.1, 44, 20, 22, 3},
      {{10, 10}, {300, 90}, 0.3, 0.0, 27, 0, 13, 3},
  };
  for (const Case& c : cases) {
    const auto g = RedDot::geometry_for(c.target, c.minimum, c.ratio, c.inset_ratio);
    EXPECT_DOUBLE_EQ(g.size, c.size) << c.target.width();
    EXPECT_DOUBLE_EQ(g.inset, c.inset);
    EXPECT_EQ(g.corner_radius, c.radius);
    EXPECT_EQ(g.border_width, c.border);
  }
}

// Declared on a control, the dot straddles its top-right corner, follows its
// width, lets taps through, and is gone once the news is read.
TEST(RedDot, ADeclaredDotStraddlesTheCornerAndGoesWithTheNews) {
  test::UiTestContext app;
  QQmlEngine engine;
  test::InlineLayout l(engine,
                       "Item { Rectangle { id: t; objectName: 't'; width: 100; height: 40; property bool news: true\n"
                       "  KitRedDot { shown: t.news } } }");
  ASSERT_NE(l.root(), nullptr) << l.errors().toStdString();
  QQuickItem* target = l.find("t");
  // A QPointer turns null when its object is deleted, which is how the end of the test sees that
  // the dot is really gone.
  QPointer<QQuickItem> dot = test::visual_child(target, "RedDot");
  ASSERT_NE(dot, nullptr);
  EXPECT_TRUE(target->isAncestorOf(dot));
  EXPECT_EQ(dot->acceptedMouseButtons(), Qt::NoButton);
  EXPECT_DOUBLE_EQ(dot->width(), 8.8);
  // The centre is worked out anew on each call, so it can be read again after the target is
  // resized.
  const auto centre = [&] { return dot->mapToItem(target, QPointF(dot->width() / 2, dot->height() / 2)); };
  EXPECT_DOUBLE_EQ(centre().x(), 100);
  EXPECT_DOUBLE_EQ(centre().y(), 0);
  target->setWidth(160);
  EXPECT_DOUBLE_EQ(centre().x(), 160);
  target->setProperty("news", false);
  // An object marked for later deletion normally goes when control returns to the event loop.
  // Sending the pending delete here makes it happen inside the test.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(dot.isNull());
  EXPECT_EQ(test::visual_child(target, "RedDot"), nullptr);
}

// A pill declared by its text and options takes its look from both, and
// again when either changes.
TEST(TagPill, ADeclaredPillFollowsItsTextAndOptions) {
  test::UiTestContext app;
  QQmlEngine engine;
  test::InlineLayout l(engine, "TagPill { text: '剑心'; options: ({ kind: 'positive', rarity: 'blue', tooltip: '一念通明。' }) }");
  ASSERT_NE(l.root(), nullptr) << l.errors().toStdString();
  auto* pill = qobject_cast<TagPill*>(l.root());
  ASSERT_NE(pill, nullptr);
  EXPECT_EQ(pill->text(), "剑心");
  EXPECT_EQ(pill->tooltip(), "一念通明。");
  const QColor blue = pill->pill_color();
  const double short_width = pill->implicitWidth();
  pill->set_text(QStringLiteral("剑心通明万象"));
  EXPECT_GT(pill->implicitWidth(), short_width);
  // The new options replace the old ones as a whole. They name no tooltip, so the earlier one is
  // gone as well.
  pill->set_options({{"kind", "positive"}, {"rarity", "orange"}});
  EXPECT_NE(pill->pill_color(), blue);
  EXPECT_TRUE(pill->tooltip().isEmpty());
}

// The larger of the two ratios wins, so no gap is left. For 1080 by 2400 they are 1.5 and 1.875;
// at 1.875 the design is 1350 wide, 270 too many, and half of that hangs over on the left: -135.
TEST(CoverDesignLayer, CoverScale) {
  struct Case {
    QSizeF available;
    double scale, x, y;
  };
  for (const Case c : {Case{{1080, 1920}, 1.5, 0, 0}, Case{{1080, 2400}, 1.875, -135, 0},
                       Case{{1280, 800}, 1280.0 / 720, 0, (800 - 1280 * (1280.0 / 720)) / 2}}) {
    const auto cover = CoverDesignLayer::cover_for(c.available, {720, 1280});
    ASSERT_TRUE(cover.applies);
    EXPECT_DOUBLE_EQ(cover.scale, c.scale) << c.available.width() << "x" << c.available.height();
    EXPECT_DOUBLE_EQ(cover.position.x(), c.x);
    EXPECT_DOUBLE_EQ(cover.position.y(), c.y);
  }
  // A zero in the available size or in the design size gives no usable scale, so the result is
  // marked as not applying.
  EXPECT_FALSE(CoverDesignLayer::cover_for({0, 800}, {720, 1280}).applies);
  EXPECT_FALSE(CoverDesignLayer::cover_for({1080, 1920}, {720, 0}).applies);
}

TEST(CoverDesignLayer, LayerCoversItsParentAndFollowsIt) {
  test::UiTestContext app;
  QQmlEngine engine;
  test::InlineLayout l(engine, "Item { width: 1080; height: 2400; CoverDesignLayer { objectName: 'c' } }");
  ASSERT_NE(l.root(), nullptr) << l.errors().toStdString();
  QQuickItem* layer = l.find("c");
  EXPECT_DOUBLE_EQ(layer->scale(), 1.875);
  EXPECT_DOUBLE_EQ(layer->width() * layer->scale(), 1350);
  EXPECT_DOUBLE_EQ(layer->x(), -135);
  // A new size of the same parent is followed at once, with no events run in between.
  l.root()->setSize({1080, 1920});
  EXPECT_DOUBLE_EQ(layer->scale(), 1.5);
  EXPECT_EQ(layer->position(), QPointF(0, 0));
  // A new parent is covered once the turn ends.
  QQuickItem other(l.root());
  // This is half the design size both ways, so the scale must become 0.5.
  other.setSize({360, 640});
  layer->setParentItem(&other);
  test::process_events();
  EXPECT_DOUBLE_EQ(layer->scale(), 0.5);
  // The layer goes back to the root before `other`, a local item, is destroyed at the end of the
  // test.
  layer->setParentItem(l.root());
}

}  // namespace
}  // namespace xianlu
