/*
 * Covers the tag lookups for rarity, visibility and description, which are fed by three JSON
 * files. The fixture writes the files and clears the tables around each test, while the content
 * root is opened inside the test body so that a test can point it elsewhere. That root must be in
 * scope before the first lookup, since the lookups do the loading.
 */
#include <gtest/gtest.h>

#include "core/log.h"
#include "data/tag_table.h"
#include "support/test_env.h"

namespace xianlu {
namespace {

class TagTableTest : public ::testing::Test {
 protected:
  void SetUp() override {
    TagTable::reset_for_tests();
    dir.write(TagTable::TAG_RARITY_MAP_PATH, R"({"天命之子": "pink", "旧名": "legendary", "散修": "green"})");
    // The value 0 is deliberate: being listed hides a tag, whatever value is stored with it.
    dir.write(TagTable::HIDDEN_TAGS_PATH, R"({"暗记": true, "秘闻": 0})");
    dir.write(TagTable::TAG_DESCRIPTIONS_PATH, R"({"散修": "无门无派，自在修行。"})");
  }
  void TearDown() override { TagTable::reset_for_tests(); }
  test::TempDir dir;
};

TEST_F(TagTableTest, RarityIsStoredValueOrWhite) {
  test::ScopedContentRoot root(dir.path());
  EXPECT_EQ(TagTable::get_tag_rarity("天命之子"), "pink");
  EXPECT_EQ(TagTable::get_tag_rarity("旧名"), "legendary");  // unchanged, not normalised
  EXPECT_EQ(TagTable::get_tag_rarity("无名"), "white");
  EXPECT_EQ(TagTable::get_tag_rarity(" 散修"), "white");  // exact match
  EXPECT_TRUE(json::has(TagTable::tag_rarity_map(), "散修"));
}

TEST_F(TagTableTest, Visibility) {
  test::ScopedContentRoot root(dir.path());
  struct Case { const char* tag; bool visible; };
  // Visibility trims the tag first, unlike the exact rarity lookup. sword_heart is hidden without
  // being listed, while 剑心a shows that a Latin letter among Chinese ones does not hide a tag.
  const Case cases[] = {
      {"散修", true},          {" 散修 ", true},       {"暗记", false},
      {"秘闻", false},         {"origin_寒门", false},  {"focus_剑心", false},
      {"karma_x", false},      {"aptitude_上", false},  {"demon_心魔", false},
      {"narrative_序", false}, {"sword_heart", false},  {"   ", false},
      {"", false},             {"剑心a", true},
  };
  for (const auto& c : cases) EXPECT_EQ(TagTable::is_tag_visible(c.tag), c.visible) << c.tag;
}

TEST_F(TagTableTest, DescriptionsAreWritableForTheProcess) {
  test::ScopedContentRoot root(dir.path());
  EXPECT_EQ(TagTable::get_tag_description("散修"), "无门无派，自在修行。");
  EXPECT_EQ(TagTable::get_tag_description("青云宗"), "");
  // The new entry joins those read from the file, so 散修 must still have its own text afterwards.
  TagTable::set_tag_description("青云宗", "你拜入的宗门。");
  EXPECT_EQ(TagTable::get_tag_description("青云宗"), "你拜入的宗门。");
  EXPECT_EQ(TagTable::get_tag_description("散修"), "无门无派，自在修行。");
}

TEST_F(TagTableTest, MissingFilesLogEachOnceAndLeaveRulesStanding) {
  test::TempDir empty;
  // The fixture has filled dir, so a second, empty directory is needed to make all three files
  // missing.
  test::ScopedContentRoot root(empty.path());
  LogCapture cap;
  EXPECT_EQ(TagTable::get_tag_rarity("天命之子"), "white");
  EXPECT_TRUE(TagTable::is_tag_visible("暗记"));
  // The prefix rule works without the file, and this second visibility check adds no log line:
  // four lookups, three reports.
  EXPECT_FALSE(TagTable::is_tag_visible("origin_寒门"));
  EXPECT_EQ(TagTable::get_tag_description("散修"), "");
  const auto lines = cap.lines();
  // Must stop the test on a mismatch, since the lines are indexed next.
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], std::string("TagTable: 缺少 ") + TagTable::TAG_RARITY_MAP_PATH);
  EXPECT_EQ(lines[1], std::string("TagTable: 缺少 ") + TagTable::HIDDEN_TAGS_PATH);
  EXPECT_EQ(lines[2], std::string("TagTable: 缺少 ") + TagTable::TAG_DESCRIPTIONS_PATH);
}

TEST_F(TagTableTest, NonObjectFilesGiveEmptyTablesSilently) {
  // One file has the wrong shape and the other does not parse. Both act as empty tables and,
  // unlike missing files, log nothing.
  dir.write(TagTable::TAG_RARITY_MAP_PATH, "[\"天命之子\"]");
  dir.write(TagTable::HIDDEN_TAGS_PATH, "not json");
  test::ScopedContentRoot root(dir.path());
  LogCapture cap;
  EXPECT_EQ(TagTable::get_tag_rarity("天命之子"), "white");
  EXPECT_TRUE(TagTable::is_tag_visible("暗记"));
  EXPECT_TRUE(cap.lines().empty());
}

TEST(TagTableShipped, ShippedFilesLoad) {
  // No content root is set here, so the lookup reads the files from the default one. Resetting at
  // both ends keeps fixture data out of this test and its data out of later ones.
  TagTable::reset_for_tests();
  LogCapture cap;
  TagTable::get_tag_rarity("散修");
  EXPECT_FALSE(cap.contains("TagTable: 缺少"));
  EXPECT_GT(TagTable::tag_rarity_map().size(), 0u);
  TagTable::reset_for_tests();
}

}  // namespace
}  // namespace xianlu
