// The life log's model on its own, under Qt's model checker: rows made from
// history entries, a row typed and its chips popped, a committed card's
// record, and a cleared log.

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QSignalSpy>

#include "run/history_log_model.h"
#include "support/ui_test_env.h"

namespace xianlu {
namespace {

// Each test works on a fresh HistoryLogModel with no panel or window. The attached
// QAbstractItemModelTester runs in Fatal mode, so a change that breaks the item model contract
// aborts the run instead of failing one expectation. The tester holds a pointer to the model, so
// the model must be declared before it and is destroyed after it. Rows are made by entry_row, go
// in through append or insert, and are mostly read back through their roles.
struct HistoryLogModelTest : ::testing::Test {
  test::UiTestContext app;
  HistoryLogModel model;
  QAbstractItemModelTester tester{&model, QAbstractItemModelTester::FailureReportingMode::Fatal};
};

TEST_F(HistoryLogModelTest, AnEntryRowShowsItsYearTextToneAndPills) {
  struct Case {
    Json entry;
    bool expanded;
    bool show_year;
    QString year;
    QString text_start;
    int pills;
  };
  const std::vector<Case> cases = {
      {Json{{"content", "你在山脚下长大"}, {"age", 3}, {"chips", Json::array({Json{{"kind", "stat"}, {"text", "机缘 +1"}}})}},
       false, true, QStringLiteral("3"), QStringLiteral("你在山脚下长大。"), 1},
      // No year asked for; an empty chip text makes no pill.
      {Json{{"content", "下山去了。"}, {"age", 9}, {"chips", Json::array({Json{{"kind", "stat"}, {"text", ""}}, 7})}},
       true, false, QString(), QStringLiteral("下山去了。"), 0},
      // Any other value is the row's text.
      {Json("一句话"), false, true, QString(), QStringLiteral("一句话。"), 0},
  };
  for (const Case& c : cases) {
    const HistoryLogModel::Row row = HistoryLogModel::entry_row(c.entry, c.expanded, c.show_year);
    SCOPED_TRACE(row.text.toStdString());
    EXPECT_EQ(row.kind, HistoryLogModel::Entry);
    // The words around the year are left free: age 3 only has to give a string containing "3",
    // while a year not asked for, or an entry with no age, must give an empty one.
    EXPECT_EQ(row.age.isEmpty(), c.year.isEmpty());
    if (!c.year.isEmpty()) {
      EXPECT_TRUE(row.age.contains(c.year));
    }
    // An expanded row's text is markup: its names may be golded, its words stay.
    EXPECT_TRUE(row.text.contains(c.text_start.left(3)));
    if (!c.expanded) {
      EXPECT_EQ(row.text, c.text_start);
    }
    // The second case has two chips and expects no pills: one has empty text, and the other is the
    // bare number 7, not an object.
    EXPECT_EQ(row.chips.size(), c.pills);
    EXPECT_TRUE(row.tone.isValid());
    EXPECT_EQ(row.revealed, -1);
    EXPECT_EQ(row.state, HistoryLogModel::Shown);
  }
}

TEST_F(HistoryLogModelTest, ARowTypesPopsItsChipsAndRestsWithEachChangeAnnounced) {
  QSignalSpy changes(&model, &QAbstractItemModel::dataChanged);
  model.append(HistoryLogModel::entry_row(Json{{"content", "旧事"}, {"age", 1}}));
  HistoryLogModel::Row playing = HistoryLogModel::entry_row(
      Json{{"content", "新事"},
           {"age", 2},
           {"chips", Json::array({Json{{"kind", "stat"}, {"text", "机缘 +1"}}, Json{{"kind", "item"}, {"text", "铜钱"}}})}});
  // entry_row returns a row at rest, so a row that is to play in needs its state, count and fade
  // start set before it is appended.
  playing.state = HistoryLogModel::Typing;
  playing.revealed = 0;
  playing.fade_start = 1.0;
  const int row = model.append(playing);
  ASSERT_EQ(row, 1);
  ASSERT_EQ(model.rowCount(), 2);

  model.set_revealed(row, 2);
  EXPECT_EQ(model.index(row).data(HistoryLogModel::RevealedRole).toInt(), 2);
  ASSERT_FALSE(changes.isEmpty());
  EXPECT_EQ(changes.last().at(0).toModelIndex().row(), row);
  // The third argument of dataChanged lists the changed roles. Naming only this one spares a view
  // from reading the rest of the row at each typing step.
  EXPECT_EQ(changes.last().at(2).value<QList<int>>(), QList<int>{HistoryLogModel::RevealedRole});
  const qsizetype seen = changes.size();
  model.set_revealed(row, 2);  // no change, no notice
  EXPECT_EQ(changes.size(), seen);

  model.set_state(row, HistoryLogModel::Popping);
  model.pop_chip(row, 3.0, 0.3);
  const QVariantList pops = model.index(row).data(HistoryLogModel::ChipPopsRole).toList();
  // The row has two chips but pop_chip was called once, so one record is expected, carrying the
  // 3.0 passed in.
  ASSERT_EQ(pops.size(), 1);
  EXPECT_DOUBLE_EQ(pops[0].toMap().value("at").toDouble(), 3.0);

  model.set_key(row, QStringLiteral("k2"));
  // Row 0 was appended without a key and is not counted.
  EXPECT_EQ(model.keyed_count(), 1);
  model.settle_all();
  const QModelIndex i = model.index(row);
  EXPECT_EQ(i.data(HistoryLogModel::RevealStateRole).toInt(), HistoryLogModel::Shown);
  EXPECT_EQ(i.data(HistoryLogModel::RevealedRole).toInt(), -1);
  EXPECT_TRUE(i.data(HistoryLogModel::ChipPopsRole).toList().isEmpty());
  EXPECT_LT(i.data(HistoryLogModel::FadeStartRole).toDouble(), 0.0);
}

TEST_F(HistoryLogModelTest, RowsGoInWhereTheyAreAskedForAndAClearEmptiesTheLog) {
  model.append(HistoryLogModel::entry_row(Json("一")));
  model.append(HistoryLogModel::entry_row(Json("三")));
  HistoryLogModel::Row card;
  card.kind = HistoryLogModel::Card;
  card.card = QVariantMap{{"body", "一张卡"}, {"result", true}, {"result_text", "结果"}};
  model.insert(1, card);
  model.insert(99, HistoryLogModel::entry_row(Json("四")));  // past the end: appended
  ASSERT_EQ(model.rowCount(), 4);
  EXPECT_EQ(model.index(1).data(HistoryLogModel::KindRole).toInt(), HistoryLogModel::Card);
  EXPECT_EQ(model.index(1).data(HistoryLogModel::CardRole).toMap().value("result_text").toString(), QStringLiteral("结果"));
  EXPECT_EQ(model.index(3).data(HistoryLogModel::TextRole).toString(), QStringLiteral("四。"));
  // With four rows the last index is 3, so reading row 4 must give an invalid value, not a stale
  // or default text.
  EXPECT_FALSE(model.index(4).data(HistoryLogModel::TextRole).isValid());
  // QML finds roles by these strings, so renaming one would still compile and leave its bindings
  // empty.
  for (const char* name : {"kind", "age", "text", "chips", "revealed", "reveal_state", "card"})
    EXPECT_TRUE(model.roleNames().values().contains(QByteArray(name))) << name;

  QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
  model.clear();
  EXPECT_EQ(model.rowCount(), 0);
  EXPECT_EQ(reset.size(), 1);
}

}  // namespace
}  // namespace xianlu
