/*
 * Draws one lit and one unlit mark card on each theme and measures how the panel's ground, the
 * card's fill and the text work together. Colours are flattened from back to front: the fill over
 * the ground, then each label over that fill. The theme is set before the engine and layout of
 * each pass are made, so every pass builds its cards anew.
 */
#include <gtest/gtest.h>

#include <QColor>

#include <string>
#include <vector>

#include "dao_marks/dao_mark_definitions.h"
#include "kit/kit_support.h"
#include "meta/dao_mark_row_model.h"
#include "services/theme_manager.h"
#include "support/colour_contrast.h"

namespace xianlu {
namespace {

// A lit mark with its run row and an unlit one, as every list of marks shows
// them, drawn on each theme over the panels' ground: ground and card are the
// theme's own (night on the default theme, paper on the ink theme) and every
// line reads on them.
TEST(DaoMarkCard, TakesTheThemesGroundAndItsLinesReadOnIt) {
  test::UiTestContext app;
  constexpr double READABLE = 4.5;
  for (const auto& theme : ThemeManager::THEMES) {
    SCOPED_TRACE(std::string(theme.id));
    ASSERT_TRUE(app.services.theme_manager().set_theme(std::string(theme.id)));
    // Decides which side of the brightness checks applies below: light for the ink theme, dark
    // otherwise.
    const bool ink = app.services.theme_manager().is_jiaomo_xuanjing();
    QQmlEngine engine;
    // The rows property starts out null and is filled only after the model is ready, so the row
    // component must cope with having no model at first.
    test::InlineLayout l(engine,
                         "Item { id: root; width: 640; height: 1200; property QtObject rows: null\n"
                         "  DaoMarkGround { objectName: 'ground' }\n"
                         "  Column { id: col; objectName: 'col'; width: 600 }\n"
                         "  DaoMarkRows { model: root.rows; column: col } }");
    ASSERT_NE(l.root(), nullptr) << l.errors().toStdString();
    DaoMarkRowModel model;
    DaoMarkNodeRowRules::RowOptions lit;
    // Lit, with its source shown, so this card also carries the line about the life that earned
    // the mark.
    lit.unlocked = true;
    lit.show_source = true;
    lit.source = Json{{"label", "沈青禾 · 72 岁"}, {"entry", Json{{"life", "a"}}}};
    std::vector<DaoMarkRowModel::Row> rows;
    for (int i = 0; i < 2; ++i) {
      const Json node = DaoMarkDefinitions::NODES()[static_cast<std::size_t>(i)];
      // Only the first row gets the lit options; the second keeps the defaults, which leave it
      // unlit.
      rows.push_back(DaoMarkRowModel::make(node, json::get_string(node, "axis"),
                                           i == 0 ? lit : DaoMarkNodeRowRules::RowOptions{}));
    }
    model.set_rows(std::move(rows));
    l.root()->setProperty("rows", QVariant::fromValue<QObject*>(&model));
    // Lets the cards be created and laid out before they are counted and measured.
    test::process_events();
    // The panel's own ground under the cards, and its lines on it.
    QQuickItem* ground_item = l.find("ground");
    ASSERT_NE(ground_item, nullptr);
    const QColor ground = ground_item->property("color").value<QColor>();
    // The comparison is tied to ink, so the ground must be brighter than 0.6 on the ink theme and
    // must not be on the other.
    EXPECT_EQ(test::luminance(ground) > 0.6, ink) << ground.name().toStdString();
    for (const char* line : {"title_ink", "line_ink", "muted_ink"})
      EXPECT_GE(test::contrast(ground_item->property(line).value<QColor>(), ground), READABLE) << line;
    ASSERT_NE(l.find("col"), nullptr);
    const QList<QQuickItem*> cards = l.find("col")->childItems();
    ASSERT_EQ(cards.size(), 2);
    for (QQuickItem* card : cards) {
      SCOPED_TRACE(card->objectName().toStdString());
      auto* fill_item = card->property("background").value<QQuickItem*>();
      ASSERT_NE(fill_item, nullptr);
      // The fill may be see-through, so what the eye sees is its blend with the ground; the labels
      // are judged against that blend.
      const QColor fill = test::over(fill_item->property("color").value<QColor>(), ground);
      if (ink) {
        // The two limits, above 0.6 and below 0.05, lie far apart, so a card of the wrong theme or
        // a half-mixed one fails.
        EXPECT_GT(test::luminance(fill), 0.6) << fill.name().toStdString();
      } else {
        EXPECT_LT(test::luminance(fill), 0.05) << fill.name().toStdString();
      }
      for (const char* label : {"TitleLabel", "StatusLabel", "SummaryLabel"}) {
        QQuickItem* text = card->findChild<QQuickItem*>(QString::fromLatin1(label));
        ASSERT_NE(text, nullptr) << label;
        // A label without text draws nothing, so its colour has no legibility to check.
        if (text->property("text").toString().isEmpty()) continue;
        const QColor colour = text->property("color").value<QColor>();
        EXPECT_GE(test::contrast(test::over(colour, fill), fill), READABLE)
            << label << " " << colour.name().toStdString() << " on " << fill.name().toStdString();
      }
    }
  }
  // Ends on the first theme of the table, whichever one the loop left active.
  ASSERT_TRUE(app.services.theme_manager().set_theme(std::string(ThemeManager::THEMES[0].id)));
}

}  // namespace
}  // namespace xianlu
