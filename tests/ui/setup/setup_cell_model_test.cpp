#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QSignalSpy>

#include "setup/character_setup_widgets.h"

namespace xianlu {
namespace {

std::vector<SetupCellModel::Cell> cells(std::initializer_list<const char*> keys) {
  std::vector<SetupCellModel::Cell> out;
  for (const char* key : keys) {
    SetupCellModel::Cell c;
    c.content_key = QString::fromUtf8(key);
    c.name_text = QString::fromUtf8(key).toUpper();
    out.push_back(c);
  }
  return out;
}

// One cell is checked at a time, and a new set of cells checks none.
TEST(SetupCellModel, ChecksOneCellAtATimeAndKeepsTheModelContract) {
  SetupCellModel model;
  QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
  model.set_cells(cells({"__random__", "a", "b"}));
  ASSERT_EQ(model.rowCount(), 3);
  EXPECT_EQ(model.data(model.index(1), SetupCellModel::NameTextRole).toString(), "A");
  EXPECT_EQ(model.roleNames().value(SetupCellModel::ContentKeyRole), "content_key");
  QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
  model.set_checked(1);
  model.set_checked(2);
  EXPECT_EQ(changed.count(), 3) << "the first check, then the old and the new";
  EXPECT_FALSE(model.data(model.index(1), SetupCellModel::CheckedRole).toBool());
  EXPECT_TRUE(model.data(model.index(2), SetupCellModel::CheckedRole).toBool());
  model.set_checked(9);
  EXPECT_EQ(model.checked(), -1);
  model.set_checked(0);
  model.set_cells(cells({"c"}));
  EXPECT_EQ(model.checked(), -1);
  EXPECT_FALSE(model.data(model.index(0), SetupCellModel::CheckedRole).toBool());
  EXPECT_FALSE(model.data(model.index(4), SetupCellModel::NameTextRole).isValid());
}

}  // namespace
}  // namespace xianlu
