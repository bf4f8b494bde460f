/*
 * Checks the list model behind the selector cells and the colour strings of the setup rules, both
 * without loading a layout. The model is filled, checked and refilled while Qt's model tester
 * watches its signals; the colours are parsed by QColor and compared channel by channel.
 */
#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QColor>
#include <QSignalSpy>

#include <string>

#include "setup/character_setup_widgets.h"
#include "ui_rules/setup/setup_widget_rules.h"

namespace xianlu {
namespace {

// The name is the key in upper case, so "a" and "A" tell the key role and the name role apart.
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
  // Attached while the model is still empty, so it follows the first fill too. Fatal mode aborts
  // the run at the change that breaks the contract.
  QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
  model.set_cells(cells({"__random__", "a", "b"}));
  ASSERT_EQ(model.rowCount(), 3);
  EXPECT_EQ(model.data(model.index(1), SetupCellModel::NameTextRole).toString(), "A");
  EXPECT_EQ(model.roleNames().value(SetupCellModel::ContentKeyRole), "content_key");
  QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
  // Row 1 alone gives one signal; moving to row 2 gives two, one for each row that changed.
  model.set_checked(1);
  model.set_checked(2);
  EXPECT_EQ(changed.count(), 3) << "the first check, then the old and the new";
  EXPECT_FALSE(model.data(model.index(1), SetupCellModel::CheckedRole).toBool());
  EXPECT_TRUE(model.data(model.index(2), SetupCellModel::CheckedRole).toBool());
  // A row past the end clears the check instead of keeping the old one.
  model.set_checked(9);
  EXPECT_EQ(model.checked(), -1);
  // Row 0 exists in the new set as well, so a check left over from the old cells would show.
  model.set_checked(0);
  model.set_cells(cells({"c"}));
  EXPECT_EQ(model.checked(), -1);
  EXPECT_FALSE(model.data(model.index(0), SetupCellModel::CheckedRole).toBool());
  EXPECT_FALSE(model.data(model.index(4), SetupCellModel::NameTextRole).isValid());
}

}  // namespace
}  // namespace xianlu

namespace xianlu {
namespace {

// The setup's name colours are handed to QML as text; Qt reads eight hex
// digits alpha first, so a colour written red first would come out another hue.
TEST(SetupColours, QtReadsTheColoursTheSetupMeans) {
  struct Case {
    std::string text;
    QColor meant;
  };
  const Case cases[] = {
      {SetupWidgetRules::COLOR_BODY, QColor::fromRgbF(0.91f, 0.86f, 0.76f)},
      {SetupWidgetRules::COLOR_META_GOLD, QColor(0xd6, 0xb5, 0x6d)},
      {SetupWidgetRules::COLOR_DETAIL, QColor(0xc7, 0xbf, 0xad)},
      {SetupWidgetRules::COLOR_NAME_LOCKED, QColor(255, 255, 255, 0xb8)},
      {SetupWidgetRules::rarity_color("blue"), QColor(0x4a, 0x90, 0xd9)},
  };
  for (const Case& c : cases) {
    const QColor read(QString::fromStdString(c.text));
    ASSERT_TRUE(read.isValid()) << c.text;
    // One step of slack allows for rounding of the fractional colour: 0.91 * 255 is 232.05. Alpha
    // is compared exactly, as it gives away a wrong digit order: "#ffffffb8" would read as alpha
    // 255 with blue 0xb8.
    EXPECT_NEAR(read.red(), c.meant.red(), 1) << c.text;
    EXPECT_NEAR(read.green(), c.meant.green(), 1) << c.text;
    EXPECT_NEAR(read.blue(), c.meant.blue(), 1) << c.text;
    EXPECT_EQ(read.alpha(), c.meant.alpha()) << c.text;
  }
}

}  // namespace
}  // namespace xianlu
