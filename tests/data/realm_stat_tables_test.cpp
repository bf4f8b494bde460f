/*
 * Checks realm names and lifespan bonuses, the texts that describe stat changes, and the stat
 * modifiers that tags carry. StatTable takes its hazard thresholds from the numeric contract and
 * reads the tag file once, so the fixture resets both NumericModel and StatTable around each test.
 * Tests that need content write it to a temporary directory and redirect the content root before
 * the first lookup.
 */
#include <gtest/gtest.h>

#include "core/log.h"
#include "data/realm_table.h"
#include "data/stat_table.h"
#include "data/test_channel.h"
#include "support/test_env.h"
#include "numeric/numeric_contract.h"
#include "numeric/numeric_model_frame.h"

namespace xianlu {
namespace {

TEST(RealmTable, DisplayNameOfTopRealmFollowsEnding) {
  struct Case {
    std::int64_t realm;
    std::vector<std::string> tags;
    const char* ending;
    const char* shown;
  };
  // In these cases only realm 5 reacts to endings and tags. The ending spouse_ascended wins over
  // the 魔道中人 tag, which counts when the ending is empty; old_age leaves the plain name. Realm 2
  // stays 筑基 even with both set, and indexes outside 0 to 5 read 未知.
  const Case cases[] = {
      {5, {}, "xu_departure", "归墟"},          // alias beats the ascension rule
      {5, {}, "demonic_ascension", "堕魔"},
      {5, {}, "sanxian_truce", "散仙"},
      {5, {}, "ascended", "飞升"},
      {5, {}, "xu_ascending", "飞升"},
      {5, {"魔道中人"}, "", "天魔"},
      {5, {"魔道中人"}, "spouse_ascended", "飞升"},
      {5, {}, "", "化神"},
      {5, {}, "old_age", "化神"},
      {2, {"魔道中人"}, "ascended", "筑基"},
      {0, {}, "", "凡人"},
      {6, {}, "", "未知"},
      {-1, {}, "", "未知"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(RealmTable::get_display_name(c.realm, c.tags, c.ending), c.shown)
        << c.realm << " " << c.ending;
}

// The bonus depends on both talent and realm: good gives nothing at 3 and 8 at 4, normal nothing
// at 5. The talent id is trimmed, and a realm past either end gives 0.
TEST(RealmTable, TalentLifespanBonus) {
  using RealmTable::get_talent_breakthrough_lifespan_bonus;
  EXPECT_EQ(get_talent_breakthrough_lifespan_bonus("high", 4), 12);
  EXPECT_EQ(get_talent_breakthrough_lifespan_bonus("  supreme ", 5), 16);
  EXPECT_EQ(get_talent_breakthrough_lifespan_bonus("good", 3), 0);
  EXPECT_EQ(get_talent_breakthrough_lifespan_bonus("good", 4), 8);
  EXPECT_EQ(get_talent_breakthrough_lifespan_bonus("normal", 5), 0);
  EXPECT_EQ(get_talent_breakthrough_lifespan_bonus("good", 6), 0);
  EXPECT_EQ(get_talent_breakthrough_lifespan_bonus("good", -1), 0);
}

TEST(RealmTable, NamesMatchTheBuiltInLadder) {
  // The realms are listed in two places, so a rename must reach both. The sizes are asserted first
  // because one index serves both tables.
  ASSERT_EQ(NumericModel::DEFAULT_REALMS.size(), RealmTable::REALMS.size());
  for (std::size_t i = 0; i < RealmTable::REALMS.size(); ++i) {
    EXPECT_EQ(NumericModel::DEFAULT_REALMS[i].id, RealmTable::REALM_IDS[i]);
    EXPECT_EQ(NumericModel::DEFAULT_REALMS[i].name, RealmTable::REALMS[i]);
  }
}

class StatTableTest : public ::testing::Test {
 protected:
  void SetUp() override {
    NumericModel::reset_for_tests();
    StatTable::reset_for_tests();
  }
  void TearDown() override {
    NumericModel::reset_for_tests();
    StatTable::reset_for_tests();
  }
};

TEST_F(StatTableTest, ChipTexts) {
  using StatTable::stat_chip_text;
  // The first two stats show the balance against a threshold, 3/5 or even 0/5; the others show the
  // change alone, inner_demon included. Zero has no sign, a loss takes the ASCII hyphen, and an
  // unknown key is printed as it is.
  EXPECT_EQ(stat_chip_text("calamity", 1, 3), "劫数 +1 · 3/5");
  EXPECT_EQ(stat_chip_text("mortal_heart", -2, 0), "凡心 -2 · 0/5");
  EXPECT_EQ(stat_chip_text("lifespan", 3, 40), "寿元 +3");
  EXPECT_EQ(stat_chip_text("cultivation", 0, 40), "修为 0");
  EXPECT_EQ(stat_chip_text("inner_demon", -3, 7), "心魔 -3");
  EXPECT_EQ(stat_chip_text("sword_intent", 2, 1), "sword_intent +2");
  EXPECT_EQ(StatTable::balance_suffix("lifespan", 12), " · 现 12");
}

TEST_F(StatTableTest, ThresholdsFollowTheContract) {
  test::TempDir dir;
  dir.write(NumericModel::CONTRACT_PATH, R"({"calamity_threshold": 0, "mortal_heart_threshold": 7})");
  test::ScopedContentRoot root(dir.path());
  // SetUp ran before the root moved, so the model is reset again to pick up this contract.
  NumericModel::reset_for_tests();
  // With a threshold of 0 there is no fraction to show, so the suffix gives the bare balance.
  EXPECT_EQ(StatTable::stat_chip_text("calamity", 1, 0), "劫数 +1 · 现 0");
  EXPECT_EQ(StatTable::stat_chip_text("mortal_heart", 1, 2), "凡心 +1 · 2/7");
  EXPECT_EQ(StatTable::hazard_threshold("mortal_heart"), 7);
  EXPECT_EQ(StatTable::hazard_threshold("fortune"), 0);
}

TEST_F(StatTableTest, BadWhenUp) {
  for (const char* bad : {"inner_demon", "calamity", "mortal_heart"})
    EXPECT_TRUE(StatTable::is_bad_when_up(bad)) << bad;
  for (const char* good : {"lifespan", "cultivation", "combat_power", "fortune", "unknown"})
    EXPECT_FALSE(StatTable::is_bad_when_up(good)) << good;
}

TEST_F(StatTableTest, FormatStatModifiers) {
  using StatTable::format_stat_modifiers;
  EXPECT_EQ(format_stat_modifiers(Json::object()), "无直接属性影响");
  // Values are cut to whole numbers before the zero check: 0.4 becomes 0 and vanishes, 5.9 below
  // becomes 5. Known stats come in a fixed order, with the unknown key 剑意 after them although it
  // is given first.
  EXPECT_EQ(format_stat_modifiers(Json{{"lifespan", 0}, {"fortune", 0.4}}), "无直接属性影响");
  EXPECT_EQ(format_stat_modifiers(Json{{"剑意", 2}, {"inner_demon", -2}, {"lifespan", 5.9}}),
            "寿元 +5\n心魔 -2\n剑意 +2");
}

TEST_F(StatTableTest, ContentTypes) {
  EXPECT_EQ(StatTable::get_content_type_display_name("creatures"), "灵兽");
  EXPECT_EQ(StatTable::get_content_type_display_name("zones"), "zones");
  EXPECT_EQ(StatTable::get_content_type_hint("alchemy"), "丹药，服下即有所得。");
  EXPECT_EQ(StatTable::get_content_type_hint("skills"), "");
}

TEST_F(StatTableTest, TagModifiersLoadOnceAndHandOutCopies) {
  test::TempDir dir;
  dir.write(StatTable::TAG_STAT_MODIFIERS_PATH, R"({"长生": {"lifespan": 5, "inner_demon": -2}})");
  test::ScopedContentRoot root(dir.path());
  Json mods = StatTable::get_tag_stat_modifiers("长生");
  EXPECT_EQ(mods, (Json{{"lifespan", 5}, {"inner_demon", -2}}));
  mods["lifespan"] = 99;
  EXPECT_EQ(json::get_int(StatTable::get_tag_stat_modifiers("长生"), "lifespan"), 5);
  EXPECT_EQ(StatTable::get_tag_stat_modifiers("无名"), Json::object());
  // Read once per process: a later change to the file is not seen.
  dir.write(StatTable::TAG_STAT_MODIFIERS_PATH, R"({})");
  EXPECT_EQ(json::get_int(StatTable::get_tag_stat_modifiers("长生"), "lifespan"), 5);
}

TEST_F(StatTableTest, MissingOrBrokenModifierFile) {
  test::TempDir dir;
  {
    test::ScopedContentRoot root(dir.path());
    LogCapture cap;
    EXPECT_EQ(StatTable::get_tag_stat_modifiers("长生"), Json::object());
    // The second lookup finds the load already tried, so the missing file is logged once, not
    // twice.
    EXPECT_EQ(StatTable::get_tag_stat_modifiers("长生"), Json::object());
    EXPECT_EQ(cap.count(std::string("StatTable: 缺少 ") + StatTable::TAG_STAT_MODIFIERS_PATH), 1);
  }
  for (const char* broken : {"[1, 2]", "{not json", "42"}) {
    // Without this reset the earlier load would still stand and the new text would go unread.
    StatTable::reset_for_tests();
    dir.write(StatTable::TAG_STAT_MODIFIERS_PATH, broken);
    test::ScopedContentRoot root(dir.path());
    LogCapture cap;
    EXPECT_EQ(StatTable::get_tag_stat_modifiers("长生"), Json::object()) << broken;
    EXPECT_TRUE(cap.lines().empty()) << broken;
  }
}

TEST(TestChannel, OffInAnOrdinaryBuild) {
#if defined(XIANLU_TEST_CHANNEL) && XIANLU_TEST_CHANNEL
  EXPECT_TRUE(TestChannel::active());
#else
  EXPECT_FALSE(TestChannel::active());
#endif
  // Checked while compiling, whichever branch above is built.
  static_assert(TestChannel::TEST_INITIAL_REINCARNATION_SAND == 10000);
}

}  // namespace
}  // namespace xianlu
