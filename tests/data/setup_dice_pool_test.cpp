/*
 * Pins the weight tables, labels and draw functions of StartRandomPool. The table tests compare
 * fixed data; the pick tests either hand in a chosen unit draw, which makes the answer exact, or
 * seed the global generator and judge many draws by their spread. Those seeded tests share one
 * global generator, so each sets its own seed before its first draw. A changed weight has to be
 * carried into the expected tables, their sums and the pick cases that divide by 62.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/random.h"
#include "data/origin_definitions.h"
#include "data/setup_dice_pool.h"

namespace xianlu {
namespace {

using SRP = StartRandomPool;
using Table = SRP::WeightTable;

// The tables as the design fixes them, written out independently of the pool.
TEST(SetupDiceTables, WeightsMatchTheDesign) {
  // Row order matters as well as the numbers: the pick test further down expects hanmen to cover 0
  // to 17 and rural 17 to 34.
  const Table origins = {{"hanmen", 17.0},        {"rural", 17.0},          {"clan_branch", 9.0},
                         {"exile_people", 5.5},   {"daoist_disciple", 5.5}, {"medicine_child", 4.0},
                         {"royal_orphan", 2.5},   {"sect_heaven_chosen", 1.5}};
  const Table talents = {{"zalinggen", 21.0}, {"zhuolinggen", 18.0}, {"shuanglinggen", 18.0},
                         {"danlinggen", 11.0}, {"yilinggen", 6.0},    {"jianlinggen", 4.0},
                         {"tianlinggen", 3.2}, {"xuanlinggen", 2.6},  {"xulinggen", 1.6}};
  // The none row has weight 0, so it belongs to the table but can't be drawn. That is why 15 rows
  // here give 14 possible relics in the roll test.
  const Table possessions = {{"none", 0.0},
                             {"peachwood_sword", 14.0},
                             {"fortune_longevity_gourd", 14.0},
                             {"qi_gathering_amber", 14.0},
                             {"dragon_seeking_disc", 4.5},
                             {"substitute_scarecrow", 4.5},
                             {"meridian_silver_needle", 4.5},
                             {"styx_life_talisman", 4.5},
                             {"pure_heart_bell", 4.5},
                             {"twin_fish_jade", 3.2},
                             {"breakthrough_talisman", 3.2},
                             {"nameless_heart_sutra", 1.8},
                             {"supreme_boiled_egg", 4.5},
                             {"dao_invitation_card", 4.5},
                             {"pill_fire_ember", 3.2}};
  // The tables are held by reference, so they must outlive the loop over the cases; the expected
  // ones are locals of this test.
  struct Case {
    const char* name;
    const Table& got;
    const Table& want;
    double sum;
  };
  for (const Case& c : {Case{"origins", SRP::ORIGIN_WEIGHTS, origins, 62.0},
                        Case{"talents", SRP::TALENT_WEIGHTS, talents, 85.4},
                        Case{"possessions", SRP::POSSESSION_WEIGHTS, possessions, 84.9}}) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.got, c.want);
    double sum = 0.0;
    for (const auto& [id, w] : c.got) sum += w;
    // The sum is the length of the line a draw falls on. It needs a tolerance because decimals
    // such as 3.2 have no exact binary form.
    EXPECT_NEAR(sum, c.sum, 1e-9);
  }
}

TEST(SetupDiceTables, TablesCoverTheCatalogues) {
  // Looking at both lists as well as the flag lets a failure show on which side table and
  // catalogue disagree.
  SRP::TableCheck check = SRP::check_tables_complete();
  EXPECT_TRUE(check.ok);
  EXPECT_TRUE(check.missing.empty());
  EXPECT_TRUE(check.extra.empty());
}

TEST(SetupDiceTables, LabelsAndBlurbs) {
  struct Case {
    std::string category;
    int slot;
    std::string label;
  };
  // For possessions, slot 0 and a negative slot share the first label, while slots 1 and 5 share
  // the second. An unknown category gives an empty label.
  for (const Case& c : {Case{"origin", 0, "随机轮回"}, Case{"talent", 3, "随机灵根"},
                        Case{"possession", 0, "随机奇物"}, Case{"possession", 1, "随机异宝"},
                        Case{"possession", 5, "随机异宝"}, Case{"possession", -1, "随机奇物"},
                        Case{"sect", 0, ""}})
    EXPECT_EQ(SRP::get_cell_label(c.category, c.slot), c.label) << c.category << " " << c.slot;

  EXPECT_EQ(SRP::get_cell_blurb("origin"), "不挑出身，投胎看命。品阶越高越难遇上。");
  EXPECT_EQ(SRP::get_cell_blurb("talent"), "灵根天定，一掷定音。品阶越高越难遇上。");
  EXPECT_EQ(SRP::get_cell_blurb("possession"), "行囊里摸出什么算什么。品阶越高越难遇上。");
  // Unlike the label, the blurb of an unknown category falls back to the possession text instead
  // of being empty.
  EXPECT_EQ(SRP::get_cell_blurb("sect"), SRP::get_cell_blurb("possession"));
  EXPECT_STREQ(SRP::RANDOM_CELL_KEY, "__random__");
}

TEST(SetupDicePicks, WeightedPickWalksTheTableInOrder) {
  struct Case {
    double unit_draw;
    std::vector<std::string> exclude;
    std::string want;
  };
  // A draw is scaled by the weights still in play. 16.99 / 62 lands at 16.99, just inside hanmen,
  // and 17.01 just past it. Without sect_heaven_chosen the total is 60.5, so 0.999999 lands at
  // about 60.4999, in royal_orphan, which is then the last row.
  const std::vector<Case> cases = {
      {0.0, {}, "hanmen"},
      {16.99 / 62.0, {}, "hanmen"},
      {17.01 / 62.0, {}, "rural"},
      {61.99 / 62.0, {}, "sect_heaven_chosen"},
      {0.0, {"hanmen"}, "rural"},
      {0.999999, {"sect_heaven_chosen"}, "royal_orphan"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(SRP::_pick_weighted_at(SRP::ORIGIN_WEIGHTS, c.exclude, c.unit_draw), c.want) << c.unit_draw;

  // Nothing positive to pick gives "".
  EXPECT_EQ(SRP::pick_weighted({}), "");
  EXPECT_EQ(SRP::pick_weighted({{"a", 0.0}, {"b", -2.0}}), "");
  EXPECT_EQ(SRP::pick_weighted({{"a", 1.0}}, {"a"}), "");
}

TEST(SetupDicePicks, WeightedPickFollowsTheWeights) {
  seed_global_rng(113);
  const Table table = {{"a", 1.0}, {"b", 3.0}, {"none", 0.0}, {"c", 6.0}};
  const int n = 20000;
  std::map<std::string, int> seen;
  for (int i = 0; i < n; ++i) ++seen[SRP::pick_weighted(table)];
  EXPECT_EQ(seen.count("none"), 0u);
  // Chi-squared with two degrees of freedom; 13.8 is the 0.1 % bound.
  double chi = 0.0;
  // With 20000 draws the expected counts are 2000, 6000 and 12000. An id that never came up reads
  // as 0 and adds its full expected count to the sum.
  for (const auto& [id, expected_share] : std::vector<std::pair<std::string, double>>{{"a", 0.1}, {"b", 0.3}, {"c", 0.6}}) {
    double e = expected_share * n;
    chi += (seen[id] - e) * (seen[id] - e) / e;
  }
  EXPECT_LT(chi, 13.8);
}

TEST(SetupDicePicks, BudgetPicks) {
  seed_global_rng(7);
  // The locked entry has 50 of the 53 weight units, so a pick that ignored the unlocked list would
  // show it almost at once.
  const Table table = {{"free", 1.0}, {"cheap", 1.0}, {"dear", 1.0}, {"locked", 50.0}};
  const std::vector<std::string> unlocked = {"free", "cheap", "dear"};
  struct Case {
    std::map<std::string, std::int64_t> costs;
    std::int64_t sand;
    std::vector<std::string> exclude;
    std::set<std::string> allowed;  // empty = the pick is ""
  };
  const std::vector<Case> cases = {
      // A cost equal to the sand is out of reach; free ids compete with affordable ones.
      {{{"cheap", 99}, {"dear", 100}}, 100, {}, {"free", "cheap"}},
      {{{"free", 100}, {"cheap", 100}, {"dear", 100}}, 100, {}, {}},
      // With no sand only free ids can be picked.
      {{{"cheap", 5}, {"dear", 50}}, 0, {}, {"free"}},
      {{{"free", 1}, {"cheap", 5}, {"dear", 50}}, 0, {}, {}},
      {{{"cheap", 5}, {"dear", 50}}, 10, {"free"}, {"cheap"}},
      {{}, -5, {}, {"free", "cheap", "dear"}},
  };
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const Case& c = cases[i];
    std::set<std::string> seen;
    // An empty pick goes into the set too, so a case that allows nothing must end with exactly one
    // element, the empty string. With at most three equal weights, 300 draws make missing an
    // allowed id practically impossible.
    for (int k = 0; k < 300; ++k) seen.insert(SRP::pick_in_budget(table, unlocked, c.costs, c.sand, c.exclude));
    if (c.allowed.empty())
      EXPECT_EQ(seen, std::set<std::string>{""}) << "case " << i;
    else
      EXPECT_EQ(seen, c.allowed) << "case " << i;
  }
}

TEST(SetupDicePicks, RandomCellsDrawFromEveryEntry) {
  seed_global_rng(2024);
  std::set<std::string> origins, talents, possessions, without_sword;
  // The rarest rows have about a 2 % share (1.6 of 85.4 for xulinggen), so 4000 rolls should bring
  // each some 75 times or more, and the exact set sizes below hold.
  for (int i = 0; i < 4000; ++i) {
    origins.insert(SRP::roll_origin());
    talents.insert(SRP::roll_talent());
    possessions.insert(SRP::roll_possession());
    // The spaces around the id are deliberate: the excluded id must be trimmed before it is
    // compared.
    without_sword.insert(SRP::roll_possession("  peachwood_sword "));
  }
  EXPECT_EQ(origins.size(), 8u);
  EXPECT_EQ(origins.count("tomb_guardian"), 0u);
  for (const auto& id : origins) EXPECT_TRUE(OriginDefinitions::is_playable_origin(id)) << id;
  EXPECT_EQ(talents.size(), 9u);
  EXPECT_EQ(possessions.size(), 14u);
  EXPECT_EQ(possessions.count("none"), 0u);
  EXPECT_EQ(without_sword.size(), 13u);
  EXPECT_EQ(without_sword.count("peachwood_sword"), 0u);
  // An unknown id to exclude normalises to "none", which is never drawn anyway.
  std::set<std::string> unknown_exclude;
  for (int i = 0; i < 2000; ++i) unknown_exclude.insert(SRP::roll_possession("no_such_relic"));
  EXPECT_EQ(unknown_exclude.size(), 14u);
}

TEST(SetupDicePicks, DiceLandsOnTheRandomCellOnceInPoolSizePlusOne) {
  seed_global_rng(99);
  // An empty or negative pool never lands on the random cell, although 1 / (0 + 1) would make it
  // certain for size 0.
  for (int size : {0, -3}) {
    for (int i = 0; i < 200; ++i) ASSERT_FALSE(SRP::dice_lands_random(size)) << size;
  }
  const int n = 20000;
  for (int size : {1, 4}) {
    int hits = 0;
    for (int i = 0; i < n; ++i) hits += SRP::dice_lands_random(size) ? 1 : 0;
    double p = 1.0 / (size + 1);
    // The band is four binomial standard deviations. Size 1 expects 10000 hits give or take 283,
    // size 4 expects 4000 give or take 226.
    double sd = std::sqrt(n * p * (1 - p));
    EXPECT_NEAR(hits, n * p, 4 * sd) << size;
  }
}

}  // namespace
}  // namespace xianlu
