// The ending registry of the gallery.

#include <gtest/gtest.h>

#include <set>

#include "endings/ending_taxonomy.h"

namespace xianlu {
namespace {

namespace ETD = EndingTaxonomyDefinitions;

// Pins the order of the registry as well as its size: the first two and last two entries are
// fixed, so moving a category or adding a type shows up here.
TEST(EndingTaxonomy, RegistryShape) {
  const auto& all = ETD::types_in_category("all");
  // An ASSERT, because the lines below index up to 80 and would read past the end of a shorter
  // list.
  ASSERT_EQ(all.size(), 81u);
  EXPECT_EQ(all[0], "ascended");
  EXPECT_EQ(all[1], "spouse_ascended");
  EXPECT_EQ(all[79], "destined_fate_passing");
  EXPECT_EQ(all[80], "mortal_luck_backlash");
  EXPECT_EQ(ETD::types_in_category("general").size(), 19u);
  EXPECT_TRUE(ETD::types_in_category("tomb").empty());
  // "all" is a joined list and not a table of its own, so the table lookup finds nothing under
  // that name.
  EXPECT_TRUE(ETD::_table_for("all").empty());
  // The lists joined in category order are the name table's rows, each once.
  const auto& names = ETD::LOCKED_TYPE_NAMES();
  // Equal sizes are required before the loop, which uses one index for both lists.
  ASSERT_EQ(names.size(), all.size());
  std::set<std::string_view> distinct;
  for (std::size_t i = 0; i < all.size(); ++i) {
    EXPECT_EQ(names[i].first, all[i]);
    EXPECT_FALSE(names[i].second.empty());
    // Comparing row by row would not notice a type listed twice in both places; the set does, by
    // ending up smaller than 81.
    distinct.insert(all[i]);
  }
  EXPECT_EQ(distinct.size(), 81u);
  EXPECT_EQ(ETD::locked_type_name("destined_fate_fall"), "宿命收束·道陨");
  EXPECT_EQ(ETD::locked_type_name("old_age"), "");
  EXPECT_EQ(ETD::category_name("tianjiao"), "天骄");
  EXPECT_EQ(ETD::CATEGORY_ORDER.size(), 16u);
}

// A type belongs to the category whose list contains it. An unregistered type gets an empty
// string, and "all" accepts any registered one.
TEST(EndingTaxonomy, CategoryOfType) {
  EXPECT_EQ(ETD::category_of_type("demon_death"), "backlash");
  EXPECT_EQ(ETD::category_of_type("run_cap"), "general");
  EXPECT_EQ(ETD::category_of_type("legacy_seated"), "tribulation");
  EXPECT_EQ(ETD::category_of_type("tomb_guardian_oath_buried"), "");
  EXPECT_TRUE(ETD::type_in_category("heng_death", "all"));
  EXPECT_FALSE(ETD::type_in_category("heng_death", "ascend"));
}

TEST(EndingTaxonomy, ArchivedLivesMatchByTypeOrAugmentTag) {
  // Builds the nested shape of an archived life: the type under ending and the tags under
  // character.
  auto entry = [](const char* type, Json tags) {
    return Json{{"ending", Json{{"type", type}}}, {"character", Json{{"tags", std::move(tags)}}}};
  };
  // A life matches through its ending type or through a tag, so one life can appear in several
  // categories. An unregistered type is missing even from "all", yet its tag still places it in
  // demonic. A top-level type is used when the nested one is missing or empty, and values of the
  // wrong kind simply do not match.
  struct Case {
    Json entry;
    const char* category;
    bool matches;
  } cases[] = {
      {entry("heng_death", {"散修"}), "all", true},
      {entry("heng_death", {"散修"}), "general", true},
      {entry("heng_death", {"散修"}), "sanxiu", true},
      {entry("heng_death", {"散修"}), "demonic", false},
      {entry("tomb_guardian_oath_buried", Json::array()), "all", false},
      {entry("tomb_guardian_oath_buried", {"魔道中人"}), "demonic", true},
      {entry("tomb_guardian_oath_buried", {"魔道中人"}), "general", false},
      {entry("ascended", {"魔道中人"}), "ascend", true},
      {entry("ascended", {"魔道中人"}), "demonic", true},
      {Json{{"type", "run_cap"}}, "general", true},
      {Json{{"ending", Json{{"type", ""}}}, {"type", "run_cap"}}, "general", true},
      {Json{{"ending", "run_cap"}, {"character", Json{{"tags", "散修"}}}}, "sanxiu", false},
      {Json{{"character", "散修"}}, "sanxiu", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ETD::entry_matches_category(c.entry, c.category), c.matches) << c.entry.dump() << " " << c.category;
}

}  // namespace
}  // namespace xianlu
