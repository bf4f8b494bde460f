/*
 * Checks what the list model tells its views when records are replaced as a whole or one field is
 * set. Signal spies count the resets and row changes, since these decide whether delegates are
 * kept or made again. In the first two tests Qt's model tester watches as well and aborts the run
 * if the model breaks the rules of item models.
 */
#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QSignalSpy>

#include "kit/record_list_model.h"
#include "support/model_field.h"

namespace xianlu {
namespace {

// `hidden` is in each record but isn't among the fields the models are given, so it shows that
// extra keys don't become roles.
QVariantMap rec(const QString& id, const QString& text) { return {{"id", id}, {"text", text}, {"hidden", 1}}; }

// A list of the same length updates the rows that changed in place, so their
// delegates stay; another length, or a list told to remake, starts over.
TEST(RecordListModel, ChangesOnlyWhatChangedAndRemakesOnAnotherLength) {
  RecordListModel model({"id", "text"});
  QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
  QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
  QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
  QSignalSpy count(&model, &RecordListModel::count_changed);
  struct Step {
    QList<QVariantMap> records;
    bool remake;
    int resets, changes;
  };
  // Each step starts from the list the step before it left, so their order matters. The second
  // changes one text, for one row change; the third repeats the list and signals nothing; the
  // fourth repeats it with `remake` and resets.
  const Step steps[] = {
      {{rec("a", "甲"), rec("b", "乙"), rec("c", "丙")}, false, 1, 0},
      {{rec("a", "甲"), rec("b", "乙改"), rec("c", "丙")}, false, 0, 1},
      {{rec("a", "甲"), rec("b", "乙改"), rec("c", "丙")}, false, 0, 0},
      {{rec("a", "甲"), rec("b", "乙改"), rec("c", "丙")}, true, 1, 0},
      {{rec("c", "丙")}, false, 1, 0},
      {{}, false, 1, 0},
  };
  for (const Step& s : steps) {
    reset.clear();
    changed.clear();
    model.set_records(s.records, s.remake);
    EXPECT_EQ(reset.count(), s.resets) << s.records.size();
    EXPECT_EQ(changed.count(), s.changes) << s.records.size();
    ASSERT_EQ(model.rowCount(), s.records.size());
    for (int row = 0; row < model.rowCount(); ++row) {
      EXPECT_EQ(test::field(model, row, "id"), s.records[row]["id"]);
      EXPECT_EQ(test::field(model, row, "text"), s.records[row]["text"]);
    }
  }
  // This spy isn't cleared between steps. The count is signalled with each of the four resets, the
  // remake at an unchanged length included.
  EXPECT_EQ(count.count(), 4);
}

// One field set alone tells that row and role only; a row or field it lacks changes nothing.
TEST(RecordListModel, OneFieldChangesOneRowsRole) {
  RecordListModel model({"id", "text"});
  QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
  model.set_records({rec("a", "甲"), rec("b", "乙")});
  QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
  EXPECT_TRUE(model.set_field(1, "text", "乙改"));
  ASSERT_EQ(changed.count(), 1);
  EXPECT_EQ(changed[0][0].toModelIndex().row(), 1);
  // The third argument of `dataChanged` lists the roles. They follow the order of the named fields
  // from `Qt::UserRole + 1`, so `text` is the second.
  EXPECT_EQ(changed[0][2].value<QList<int>>(), QList<int>{Qt::UserRole + 2});
  EXPECT_EQ(test::field(model, 1, "text").toString(), "乙改");
  EXPECT_EQ(test::field(model, 0, "text").toString(), "甲");
  // Two rows exist, so row 2 is just past the end. `hidden` is in the record but isn't a named
  // field, so it is refused as well.
  EXPECT_FALSE(model.set_field(2, "text", "丙"));
  EXPECT_FALSE(model.set_field(0, "hidden", 0));
  EXPECT_EQ(changed.count(), 1);
}

TEST(RecordListModel, OnlyTheNamedFieldsAreRoles) {
  RecordListModel model({"id", "text"});
  model.set_records({rec("a", "甲")});
  EXPECT_EQ(model.roleNames().size(), 2);
  EXPECT_FALSE(model.roleNames().values().contains("hidden"));
  // Two fields take roles 1 and 2 above `Qt::UserRole`, so 3 is the first unused one. Like a role
  // that isn't served or a row past the end, it gives an invalid value.
  EXPECT_FALSE(model.data(model.index(0), Qt::UserRole + 3).isValid());
  EXPECT_FALSE(model.data(model.index(0), Qt::DisplayRole).isValid());
  EXPECT_FALSE(model.data(model.index(4), Qt::UserRole + 1).isValid());
}

}  // namespace
}  // namespace xianlu
