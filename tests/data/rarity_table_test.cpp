/*
 * Checks the rarity ladder and what hangs on it: id normalisation, ranks, sorting, realm and skill
 * rarities and the weight bands, plus the conversion of ages to Chinese numerals and back. Unknown
 * input falls back to a default instead of failing. For an unknown id normalize_rarity and
 * rarity_rank also log a warning, so their tests hold a LogCapture while calling.
 */
#include <gtest/gtest.h>

#include "core/log.h"
#include "data/rarity_table.h"

namespace xianlu {
namespace {

using namespace RarityTable;

TEST(RarityTable, NormalizeKnownIdsAndAliasesSilently) {
  struct Case { const char* in; const char* out; };
  const Case cases[] = {{"", "white"},          {"white", "white"}, {"pink", "pink"},
                        {"legendary", "orange"}, {"exotic", "pink"}, {"common", "white"},
                        {"rare", "blue"},        {"mythic", "red"}};
  LogCapture cap;
  for (const auto& c : cases) EXPECT_EQ(normalize_rarity(c.in), c.out) << c.in;
  EXPECT_TRUE(cap.lines().empty());
}

// There is no trimming and no case folding: "White" and " blue" are as unknown as "gold". The
// capture is created anew for each id, so the count of 1 means one warning per call.
TEST(RarityTable, NormalizeIsExactAndWarnsOnUnknown) {
  for (const char* odd : {"White", " blue", "gold"}) {
    LogCapture cap;
    EXPECT_EQ(normalize_rarity(odd), "white") << odd;
    EXPECT_EQ(cap.count(std::string("RarityTable: 未知稀有度 '") + odd + "'，fallback 到 white"), 1)
        << odd;
  }
}

TEST(RarityTable, RankFollowsLadder) {
  LogCapture cap;
  EXPECT_EQ(rarity_rank("pink"), 6);
  EXPECT_EQ(rarity_rank("white"), 0);
  EXPECT_EQ(rarity_rank(""), 0);
  // An alias is resolved before ranking, so "epic" lands on 3, midway between white at 0 and pink
  // at 6.
  EXPECT_EQ(rarity_rank("epic"), 3);
  EXPECT_EQ(rarity_rank("gold"), 0);
  EXPECT_EQ(cap.count("未知稀有度 'gold'"), 1);
}

// Rank decides first: 粉 leads although its obtained_at is 0 and 红 has 99. Within blue, 丙 comes
// first with 9, and the three entries tied at 3 are then put in ascending order by name.
TEST(RarityTable, SortRarestThenNewestThenName) {
  Json list = Json::parse(R"([
    {"name": "乙", "rarity": "blue", "obtained_at": 3},
    {"name": "红", "rarity": "red", "obtained_at": 99},
    {"name": "丙", "rarity": "blue", "obtained_at": 9},
    {"name": "甲", "rarity": "blue", "obtained_at": 3},
    {"name": "粉", "rarity": "pink", "obtained_at": 0},
    {"id": "alpha", "rarity": "blue", "obtained_at": 3},
    7,
    {"name": "无"}
  ])");
  const Json before = list;
  Json sorted = sort_by_rarity_and_recent(list);
  EXPECT_EQ(list, before);  // the caller's list is untouched
  ASSERT_EQ(sorted.size(), list.size());
  std::vector<std::string> order;
  for (const auto& e : sorted)
    order.push_back(e.is_object() ? json::get_string(e, "name", json::get_string(e, "id")) : "#");
  // 乙 (U+4E59) sorts before 甲 (U+7532) by code point; "alpha" before both.
  // A non-record counts as a keyless white entry; "#" sorts before "无" by code point.
  EXPECT_EQ(order, (std::vector<std::string>{"粉", "红", "丙", "alpha", "乙", "甲", "#", "无"}));
  EXPECT_EQ(sorted[6], 7);
}

TEST(RarityTable, RealmAndSkillRarities) {
  EXPECT_EQ(get_realm_rarity(0), "white");
  EXPECT_EQ(get_realm_rarity(5), "red");
  EXPECT_EQ(get_realm_rarity(6), "white");
  EXPECT_EQ(get_realm_rarity(-1), "white");
  EXPECT_EQ(get_skill_gain_target_rarity(0), "green");
  EXPECT_EQ(get_skill_gain_target_rarity(-3), "green");
  EXPECT_EQ(get_skill_gain_target_rarity(3), "purple");
  // The two ends differ: negative values are treated like 0 and give green, while 6 gives white.
  EXPECT_EQ(get_skill_gain_target_rarity(6), "white");
}

TEST(RarityTable, DynamicWeightBands) {
  EXPECT_EQ(get_dynamic_weights(-1), get_dynamic_weights(1));
  EXPECT_DOUBLE_EQ(json::get_real(get_dynamic_weights(1), "white"), 1.0);
  EXPECT_DOUBLE_EQ(json::get_real(get_dynamic_weights(1), "orange"), 0.005);
  EXPECT_DOUBLE_EQ(json::get_real(get_dynamic_weights(3), "red"), 0.003);
  EXPECT_DOUBLE_EQ(json::get_real(get_dynamic_weights(3), "pink"), 0.0);
  EXPECT_DOUBLE_EQ(json::get_real(get_dynamic_weights(7), "pink"), 0.003);
  EXPECT_DOUBLE_EQ(json::get_real(get_dynamic_weights(4), "blue"), 0.35);
  EXPECT_EQ(get_dynamic_weights(7).size(), 7u);
}

TEST(RarityTable, TablesCoverEveryId) {
  // The fallbacks are the empty string and 0, so an id missing from a table fails here instead of
  // passing as a default.
  for (auto id : RARITIES) {
    EXPECT_NE(table_get(RARITY_NAMES, id, std::string_view()), "") << id;
    EXPECT_NE(table_get(RARITY_COLORS, id, 0u), 0u) << id;
  }
  EXPECT_EQ(table_get(RARITY_DISPLAY_NAMES, "orange", std::string_view()), "秘宝");
  EXPECT_EQ(table_get(RARITY_COLORS, "blue", 0u), 0x4A90D9u);
  EXPECT_EQ(table_get(RARITY_NAMES, "gold", std::string_view("?")), "?");
}

TEST(RarityTable, AgeToChinese) {
  struct Case { std::int64_t age; const char* text; };
  // One 零 fills a gap between digits, however wide: 105 is 一百零五 and 2005 is 二千零五. The numbers 10,
  // 11 and 15 drop the leading 一, while 110 keeps it as 一百一十. Zero and below read 零, and 10000 is
  // written in digits.
  const Case cases[] = {{0, "零"},       {-5, "零"},          {1, "一"},
                        {10, "十"},      {11, "十一"},        {15, "十五"},
                        {20, "二十"},    {100, "一百"},       {105, "一百零五"},
                        {110, "一百一十"}, {1000, "一千"},      {2005, "二千零五"},
                        {1010, "一千零一十"}, {1001, "一千零一"},    {1200, "一千二百"},
                        {9999, "九千九百九十九"}, {10000, "10000"}};
  for (const auto& c : cases) EXPECT_EQ(age_to_chinese(c.age), c.text) << c.age;
  // Asked again after every other age has passed through the kept texts.
  for (std::int64_t age = 1; age <= 9999; ++age) (void)age_to_chinese(age);
  for (const auto& c : cases) EXPECT_EQ(age_to_chinese(c.age), c.text) << c.age << " asked again";
}

TEST(RarityTable, ChineseToAgeReadsBackEveryAge) {
  EXPECT_EQ(chinese_to_age("一百零五"), 105);
  EXPECT_EQ(chinese_to_age("十"), 10);
  EXPECT_EQ(chinese_to_age("二千零五"), 2005);
  EXPECT_EQ(chinese_to_age("  "), 0);
  EXPECT_EQ(chinese_to_age("零"), 0);
  EXPECT_EQ(chinese_to_age(" 三十 "), 30);
  for (std::int64_t age = 1; age <= 9999; ++age)
    ASSERT_EQ(chinese_to_age(age_to_chinese(age)), age) << age_to_chinese(age);
}

// A unit without a digit counts once, so 百 is 100. One unreadable character voids the whole text:
// 三十岁 gives 0, not 30.
TEST(RarityTable, ChineseToAgeOddText) {
  EXPECT_EQ(chinese_to_age("10000"), 10000);  // what ages above 9999 are written as
  EXPECT_EQ(chinese_to_age("百"), 100);
  EXPECT_EQ(chinese_to_age("三十岁"), 0);
  EXPECT_EQ(chinese_to_age("abc"), 0);
}

}  // namespace
}  // namespace xianlu
