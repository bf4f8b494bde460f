// The texts the catalogue reads from its data file are the old table's, byte
// for byte, row for row.

#include <gtest/gtest.h>

#include "dao_marks/dao_mark_definitions.h"
#include "dao_marks/dao_mark_tables.h"

namespace xianlu {
namespace {

namespace DMD = DaoMarkDefinitions;

TEST(DaoMarkTextsFile, EveryRowReadsAsTheOldTable) {
  std::size_t at = 0;
  for (auto part : {DMD::tables::texts_part1(), DMD::tables::texts_part2(), DMD::tables::texts_part3(),
                    DMD::tables::texts_part4()})
    for (const auto& t : part) {
      ASSERT_LT(at, DMD::NODES().size());
      const Json& row = DMD::NODES().at(at++);
      SCOPED_TRACE(std::string(t.id));
      EXPECT_EQ(json::get_string(row, "id"), t.id);
      EXPECT_EQ(json::get_string(row, "title"), t.title);
      EXPECT_EQ(json::get_string(row, "summary"), t.summary);
      EXPECT_EQ(json::get_string(row, "unlock_hint"), t.unlock_hint);
    }
  EXPECT_EQ(at, 240u);
  EXPECT_EQ(DMD::NODES().size(), 240u);
}

}  // namespace
}  // namespace xianlu
