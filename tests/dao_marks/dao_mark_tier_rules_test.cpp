// Dao-mark tiers: ratio and count bands, keys, colours and names.

#include <gtest/gtest.h>

#include "data/rarity_table.h"
#include "dao_marks/dao_mark_definitions.h"
#include "dao_marks/dao_mark_tier_rules.h"

namespace xianlu {
namespace {

namespace TR = DaoMarkTierRules;

// A key the table lacks yields 0, which matches none of the colours expected below.
std::uint32_t rarity_color(std::string_view key) {
  return RarityTable::table_get(RarityTable::RARITY_COLORS, key, 0u);
}

// An edge belongs to the tier above: 6/30 is 0.2 and gives tier 1, while 19/100 gives 0; 63/70 is
// 0.9 and gives 4, while 89/100 gives 3. Ratios below 0 or above 1 stay within tiers 0 to 4. A
// total of zero or less is accepted too: 0/0 gives 0, 1/0 and 1/-3 give 4.
TEST(DaoMarkTierRules, RatioTiersTakeTheHigherTierOnAnEdge) {
  struct Case {
    std::int64_t current, total;
    int tier;
  };
  const Case cases[] = {
      {0, 0, 0},  {6, 30, 1},  {9, 20, 2},  {63, 70, 4}, {5, 3, 4},   {-2, 10, 0},
      {1, 5, 1},  {5, 10, 2},  {7, 10, 3},  {9, 10, 4},  {89, 100, 3}, {19, 100, 0},
      {1, 0, 4},  {1, -3, 4},
  };
  for (const auto& c : cases)
    EXPECT_EQ(TR::tier_index_for_ratio(c.current, c.total), c.tier) << c.current << "/" << c.total;
}

TEST(DaoMarkTierRules, CountTiersOpenAtTheirBands) {
  struct Case {
    std::int64_t count;
    int tier;
  };
  // Pairs on both sides of each boundary: 30 is the last count of tier 0 and 31 the first of tier
  // 1. Negative counts stay in tier 0.
  const Case cases[] = {{30, 0}, {31, 1},  {60, 1},  {61, 2},  {100, 2}, {101, 3},
                        {150, 3}, {151, 4}, {240, 4}, {-5, 0}, {0, 0}};
  for (const auto& c : cases) EXPECT_EQ(TR::tier_index_for_total(c.count), c.tier) << c.count;
  EXPECT_EQ(TR::tier_key_for_total(151), "red");
  EXPECT_EQ(TR::tier_key_for_total(0), "green");
  EXPECT_EQ(TR::tier_key_for_total(61), "purple");
}

TEST(DaoMarkTierRules, ColoursAreTheRarityColoursOfTheKeys) {
  const std::uint32_t expected[] = {0x5BBA6F, 0x4A90D9, 0x9B59B6, 0xE67E22, 0xD86A5F};
  for (int i = 0; i < 5; ++i) {
    // Checked against the literal and then against the rarity table, so recolouring a rarity also
    // means updating the literals above.
    EXPECT_EQ(TR::tier_color(i), expected[i]) << i;
    EXPECT_EQ(TR::tier_color(i), rarity_color(TR::TIER_KEYS[static_cast<std::size_t>(i)]));
  }
  // Indexes out of range take the nearest end: -1 the first colour, 9 the last.
  EXPECT_EQ(TR::tier_color(-1), rarity_color("green"));
  EXPECT_EQ(TR::tier_color(9), rarity_color("red"));
}

TEST(DaoMarkTierRules, TierNamesPerGauge) {
  EXPECT_EQ(TR::tier_text("total", 0), "初见仙缘");
  EXPECT_EQ(TR::tier_text("total", 7), "道御鸿蒙");
  EXPECT_EQ(TR::tier_text("total", -3), "初见仙缘");
  EXPECT_EQ(TR::tier_text("fate", 4), "造化由心");
  EXPECT_EQ(TR::tier_text("obsession", 2), "一念不悔");
  // An unknown or empty gauge gives an empty text, whereas a tier out of range still gets a name.
  EXPECT_EQ(TR::tier_text("nope", 1), "");
  EXPECT_EQ(TR::tier_text("", 1), "");
  // Every axis of the catalogue has its gauge.
  for (auto axis : DaoMarkDefinitions::AXIS_ORDER) EXPECT_FALSE(TR::tier_text(axis, 0).empty()) << axis;
}

TEST(DaoMarkTierRules, PointNamesAndOutline) {
  struct Case {
    std::int64_t points;
    const char* name;
  };
  const Case cases[] = {{30, "传奇"}, {25, "丰碑"}, {20, "铭刻"}, {15, "印记"}, {10, "足迹"}, {12, ""}, {0, ""}};
  // Points must match exactly: 12 gives an empty name, not that of 10.
  for (const auto& c : cases) EXPECT_EQ(TR::point_tier_name(c.points), c.name) << c.points;
  // Pins the order of the table, highest points first.
  EXPECT_EQ(TR::POINT_TIER_NAMES.front().first, 30);
  EXPECT_EQ(TR::POINT_TIER_NAMES.back().first, 10);
  EXPECT_DOUBLE_EQ(TR::OUTLINE_COLOR.r, 0.06);
  EXPECT_DOUBLE_EQ(TR::OUTLINE_COLOR.g, 0.04);
  EXPECT_DOUBLE_EQ(TR::OUTLINE_COLOR.b, 0.03);
  EXPECT_DOUBLE_EQ(TR::OUTLINE_COLOR.a, 0.92);
}

}  // namespace
}  // namespace xianlu
