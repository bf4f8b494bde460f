/*
 * Checks the list model behind the mark cards: its notifications, its roles and the routing of
 * presses. Rows are built by make() from a catalogue node, its axis and display options,
 * optionally with callbacks, and are then handed over in one go by set_rows(). Presses are
 * addressed by row number and reach the callback stored with that row.
 */
#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QSignalSpy>

#include "dao_marks/dao_mark_definitions.h"
#include "meta/dao_mark_row_model.h"

namespace xianlu {
namespace {

using Options = DaoMarkNodeRowRules::RowOptions;

Json node(int i) { return DaoMarkDefinitions::NODES()[static_cast<std::size_t>(i)]; }

// Builds options for a lit mark with both source and art. The entry inside the source is the part
// a press hands back, so the life given here can be recognised in the callback.
Options lit_with_source(const std::string& life) {
  Options o;
  o.unlocked = true;
  o.show_source = true;
  o.show_art = true;
  o.source = Json{{"label", "沈青禾 · 72 岁"}, {"entry", Json{{"life", life}}}};
  return o;
}

TEST(DaoMarkRowModel, KeepsTheModelContractThroughResetsAndLights) {
  DaoMarkRowModel model;
  // In Fatal mode the tester aborts the run as soon as the model breaks the item model contract,
  // during any change below.
  QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
  std::vector<DaoMarkRowModel::Row> rows;
  for (int i = 0; i < 3; ++i) rows.push_back(DaoMarkRowModel::make(node(i), json::get_string(node(i), "axis"), {}));
  model.set_rows(std::move(rows));
  ASSERT_EQ(model.rowCount(), 3);
  QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
  // Lighting a row is a change in place: one dataChanged for row 1 and no reset.
  model.set_light(1, {1.6, 1.45, 1.0, 1.0}, 0.4);
  ASSERT_EQ(changed.count(), 1);
  EXPECT_EQ(changed.first()[0].toModelIndex().row(), 1);
  EXPECT_NEAR(model.data(model.index(1), DaoMarkRowModel::LightTintRole).toList()[0].toDouble(), 1.6, 1e-9);
  EXPECT_DOUBLE_EQ(model.data(model.index(1), DaoMarkRowModel::GlowOpacityRole).toDouble(), 0.4);
  model.set_light(7, {}, 1);  // past the end: nothing
  EXPECT_EQ(changed.count(), 1);
  model.set_rows({});
  EXPECT_EQ(model.rowCount(), 0);
  // After the reset to no rows, a stale request for row 0 must give an invalid value and not touch
  // old data.
  EXPECT_FALSE(model.data(model.index(0), DaoMarkRowModel::TitleTextRole).isValid());
}

TEST(DaoMarkRowModel, ARowShowsItsLookAndHandsItsPressesToItsOwner) {
  Json pressed;
  int arts = 0;
  DaoMarkRowModel model;
  std::vector<DaoMarkRowModel::Row> rows;
  // The callbacks hold references to pressed and arts, which are declared before the model and so
  // outlive it.
  rows.push_back(DaoMarkRowModel::make(node(0), json::get_string(node(0), "axis"), lit_with_source("a"),
                                       [&](const Json& entry) { pressed = entry; }, [&] { ++arts; }));
  rows.back().name = QStringLiteral("MarkCard_a");
  Options unlit;
  // Asks for the source line while the mark stays locked. The presses further down show that this
  // request alone opens nothing.
  unlit.show_source = true;
  rows.push_back(DaoMarkRowModel::make(node(1), json::get_string(node(1), "axis"), unlit,
                                       [&](const Json& entry) { pressed = entry; }));
  model.set_rows(std::move(rows));

  // QML delegates bind to these names as strings, so a renamed role would fail only when a card is
  // drawn.
  const QHash<int, QByteArray> roles = model.roleNames();
  for (const char* name : {"row_name", "title_text", "status_text", "source_visible", "source_label", "art_visible",
                           "light_tint", "glow_opacity"})
    EXPECT_TRUE(roles.values().contains(name)) << name;
  const DaoMarkNodeRowRules::RowLook look = model.rows()[0].look;
  EXPECT_EQ(model.data(model.index(0), DaoMarkRowModel::NameRole).toString(), "MarkCard_a");
  EXPECT_EQ(model.data(model.index(0), DaoMarkRowModel::TitleTextRole).toString(), QString::fromStdString(look.title));
  EXPECT_TRUE(model.data(model.index(0), DaoMarkRowModel::SourceVisibleRole).toBool());
  EXPECT_TRUE(model.data(model.index(0), DaoMarkRowModel::ArtVisibleRole).toBool());
  EXPECT_EQ(model.data(model.index(0), DaoMarkRowModel::LightTintRole).toList().size(), 4) << "unlit: white";

  model.press_source(0);
  // The callback receives the entry object alone, without the label that surrounds it.
  EXPECT_EQ(json::get_string(pressed, "life"), "a");
  model.press_art(0);
  EXPECT_EQ(arts, 1);
  // An unlit mark has no source to open and no art; a row past the end does nothing.
  pressed = Json();
  model.press_source(1);
  model.press_art(1);
  // Row numbers out of range on both sides, 5 and -1, are ignored rather than passed to a
  // callback.
  model.press_source(5);
  model.press_art(-1);
  EXPECT_TRUE(pressed.is_null());
  EXPECT_EQ(arts, 1);
}

}  // namespace
}  // namespace xianlu
