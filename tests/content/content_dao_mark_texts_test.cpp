// The Dao-mark texts file: one row per catalogue mark in catalogue order,
// each with its three non-blank texts and nothing else, and the program
// built from the file as it stands.

#include <gtest/gtest.h>

#include <string>

#include "content/content_check.h"
#include "dao_marks/dao_mark_tables.h"

namespace xianlu {
namespace {

using namespace content_check;
namespace tables = DaoMarkDefinitions::tables;

// Reads the shipped texts and walks them beside the rows of mark_row_entries(), matched by
// position, so a known id in the wrong place is still a fault. A file that can't be read or isn't
// an array stops the test at once, while later findings gather in one report.
TEST(ContentDaoMarkTexts, OneRowPerMarkInCatalogueOrderWithItsThreeTexts) {
  const char* file = "dao_mark_texts.json";
  const JsonRead read = ContentDir::read_json(tables::TEXTS_FILE);
  ASSERT_TRUE(read.ok()) << file << ": " << read_status_name(read.status) << " " << read.error;
  ASSERT_TRUE(read.value.is_array()) << file << " is not a JSON array";
  const auto marks = tables::mark_row_entries();
  Faults faults;
  if (read.value.size() != marks.size())
    faults.add(file, "", "holds " + std::to_string(read.value.size()) + " rows for " +
                             std::to_string(marks.size()) + " marks");
  for (std::size_t i = 0; i < read.value.size(); ++i) {
    const Json& row = read.value[i];
    const std::string where = "[" + std::to_string(i) + "]";
    if (!row.is_object()) {
      faults.add(file, where, "is not an object");
      continue;
    }
    const std::string id = json::get_string(row, "id");
    // A surplus row has no catalogue partner; the bound keeps marks[i] in range, and the size
    // check has already reported the difference.
    if (i < marks.size() && id != marks[i].id)
      faults.add(file, where, "is " + q(id) + " where the catalogue has " + q(std::string(marks[i].id)));
    for (const char* key : {"id", "title", "summary", "unlock_hint"})
      if (!json::find(row, key) || !row[key].is_string() || text::trim(row[key].get<std::string>()).empty())
        faults.add(file, where + " " + id, std::string("needs a non-blank text ") + q(key));
    // Works together with the loop above: a row with one key missing and one stray key also has
    // size 4, and is caught there by the missing key.
    if (row.size() != 4) faults.add(file, where + " " + id, "holds keys beyond id, title, summary, unlock_hint");
  }
  EXPECT_TRUE(faults.empty()) << faults.report();
  // Compares text and not parsed values, so a change of spacing alone fails here.
  EXPECT_EQ(ContentDir::read_text(tables::TEXTS_FILE).text, tables::texts_json())
      << "the program was built from another " << file << ": configure again";
}

}  // namespace
}  // namespace xianlu
