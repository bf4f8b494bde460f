/*
 * Exercises the name lists behind SkillDefinitions from small JSON files that the tests write
 * themselves. A temporary content root points the loader at those files, and queries then go
 * through list lookup, this life's share of a list, the demon test and the random picks built on
 * top of them. Loaded names and archetypes outlive a single call, so a test that changes files or
 * root pairs the change with the matching reset. A ScopedNameRun supplies the current life; with
 * none in scope the curated lists come back whole.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/log.h"
#include "core/random.h"
#include "data/skill_archetypes.h"
#include "data/skill_names.h"
#include "names_fake_run.h"
#include "support/test_env.h"

namespace xianlu {
namespace {

namespace SD = SkillDefinitions;

// Builds the text of a JSON array: stem 白功 with n = 2 gives ["白功0", "白功1"], and n = 0 gives [].
// The stem goes in unescaped, so it must hold no quote or backslash.
std::string numbered_list(const std::string& stem, int n) {
  std::string out = "[";
  for (int i = 0; i < n; ++i) out += (i ? ", \"" : "\"") + stem + std::to_string(i) + "\"";
  return out + "]";
}

class SkillNames : public ::testing::Test {
 protected:
  // The members below are built before SetUp runs, so the root already points at dir while the
  // files are written.
  void SetUp() override {
    dir.write("assets/data/v19/skill_archetypes.json",
              R"({"archetypes": [], "demon_name_keywords": ["魔", "血"]})");
    // The sizes and oddities here are what the tests count on. White (20) and purple (10) are long
    // enough to be cut to a share, blue (3) and orange (5) are not, green mixes in entries that
    // must be dropped, and 重名诀 stands both in blue and in the demon list for red.
    dir.write("assets/data/v19/skill_names.json", R"({
      "by_rarity": {
        "white": )" + numbered_list("白功", 20) + R"(,
        "green": ["  青木诀 ", "", 7, "长春功"],
        "blue": ["碧波诀", "沧浪诀", "重名诀"],
        "purple": )" + numbered_list("紫功", 10) + R"(,
        "orange": ["太虚剑经", "大衍剑诀", "青莲剑歌", "九阳真火功", "血焰功"],
        "red": []
      },
      "demon_by_rarity": {
        "white": ["血影功", "镇魔血刀"],
        "red": ["重名诀", "魔罗经"]
      },
      "unrelated": 1
    })");
    // Resetting after the writes makes the next query load these files, not lists kept from an
    // earlier test.
    SD::reset_names_for_tests();
    SD::reset_archetypes_for_tests();
  }
  // Runs while dir and root still exist, so nothing read from this directory is left for a later
  // test with another root.
  void TearDown() override {
    SD::reset_names_for_tests();
    SD::reset_archetypes_for_tests();
  }
  // Must be declared before root, which is built from its path. Destruction runs the other way, so
  // the root is restored before the directory goes.
  test::TempDir dir;
  test::ScopedContentRoot root{dir.path()};
};

TEST_F(SkillNames, ListsAreTrimmedAndServedByNormalisedRarity) {
  // Four entries shrink to two: 青木诀 loses its surrounding spaces, while the empty string and the
  // number 7 are dropped without spoiling the rest.
  EXPECT_EQ(SD::raw_skill_names("green"), (std::vector<std::string>{"青木诀", "长春功"}));
  EXPECT_EQ(SD::raw_skill_names("uncommon"), SD::raw_skill_names("green"));
  // Red is present but empty and pink is missing from the file; a caller sees an empty list for
  // both.
  EXPECT_TRUE(SD::raw_skill_names("red").empty());
  EXPECT_TRUE(SD::raw_skill_names("pink").empty());
  EXPECT_EQ(SD::raw_demon_skill_names("mythic"), (std::vector<std::string>{"重名诀", "魔罗经"}));
  EXPECT_EQ(SD::curated_skill_names("white").size(), 20u);  // no life: the whole list
}

TEST_F(SkillNames, SubPoolsFollowTheLife) {
  test::ScopedNameRun life(31337);
  // The share is three fifths here: 12 of 20 white names, and 6 of 10 purple ones below.
  EXPECT_EQ(SD::curated_skill_names("white").size(), 12u);
  EXPECT_EQ(SD::curated_skill_names("blue").size(), 3u);  // shorter than 8: whole
  // A legacy grade reads the purple list under the purple key.
  EXPECT_EQ(SD::curated_skill_names("epic"), SD::curated_skill_names("purple"));
  EXPECT_EQ(SD::curated_skill_names("purple").size(), 6u);
  // Trait lists ignore the sub-pool.
  EXPECT_EQ(SD::labeled_skill_names("orange", {"sword"}),
            (std::vector<std::string>{"太虚剑经", "大衍剑诀", "青莲剑歌"}));
  // Changing the salt of the running life would choose another share, yet the sword list keeps its
  // three names.
  life.run.salt = 4242;
  EXPECT_EQ(SD::labeled_skill_names("orange", {"sword"}).size(), 3u);
  // Several labels give the union of their names, here three for sword and one more; an empty
  // label list matches nothing.
  EXPECT_EQ(SD::labeled_skill_names("orange", {"fire", "sword"}).size(), 4u);
  EXPECT_TRUE(SD::labeled_skill_names("orange", {}).empty());
}

TEST_F(SkillNames, DemonTest) {
  struct Case {
    const char* name;
    bool demon;
  };
  // 镇魔血刀 and 镇魔血经 differ in their last character alone, so the outcome hangs on the demon list.
  // That list is consulted first, then the warding words, then the keywords; swapping the first
  // two steps would flip 镇魔血刀.
  for (Case c : {Case{"", false}, Case{"血影功", true},
                 Case{"镇魔血刀", true},       // listed: a warding word does not save it
                 Case{"镇魔血经", false},      // unlisted: the warding word wins over 魔 and 血
                 Case{"血焰功", true},         // keyword
                 Case{"碧波诀", false}}) {
    EXPECT_EQ(SD::is_demon_skill(c.name), c.demon) << c.name;
  }
}

TEST_F(SkillNames, OwningRarity) {
  EXPECT_EQ(SD::curated_rarity_of("重名诀"), "red");  // in blue and as a demon name in red
  EXPECT_EQ(SD::curated_rarity_of("碧波诀"), "blue");
  // 血影功 stands in the demon lists alone, so this lookup must search both sets. The demon lookup
  // below ignores the curated lists, which is why 碧波诀 gives an empty string there.
  EXPECT_EQ(SD::curated_rarity_of("血影功"), "white");
  EXPECT_EQ(SD::curated_rarity_of("无此功"), "");
  EXPECT_EQ(SD::demon_skill_rarity_of("重名诀"), "red");
  EXPECT_EQ(SD::demon_skill_rarity_of("碧波诀"), "");
}

// Draw shares of the trait-weighted pick over a fixed pool.
std::map<std::string, double> pick_shares(const std::vector<std::string>& pool,
                                          const std::vector<std::string>& traits, int n) {
  // Seeding inside the helper makes each call repeatable and independent of draws made earlier.
  seed_global_rng(2024);
  std::map<std::string, double> shares;
  // A name that is never drawn gets no entry; reading it later with [] yields 0.0, which then
  // fails the share check.
  for (int i = 0; i < n; ++i) shares[SD::trait_weighted_pick_from_pool(pool, traits)] += 1.0 / n;
  return shares;
}

TEST_F(SkillNames, TraitWeightsDependOnTheNumberOfHits) {
  std::vector<std::string> pool = {"赤阳功", "薪火功", "甲", "乙", "丙", "丁", "戊", "己", "庚", "辛"};
  // Two names of ten match fire and weigh 1.5 each against 1 for the rest: 2 * 1.5 + 8 = 11. With
  // 44000 draws a weight of 1 is worth about 4000 picks, so chance stays well inside the 0.01
  // margin.
  auto two = pick_shares(pool, {"fire"}, 44000);
  EXPECT_NEAR(two["赤阳功"], 1.5 / 11.0, 0.01);
  EXPECT_NEAR(two["甲"], 1.0 / 11.0, 0.01);
  // A third match lifts the weight of all matching names to 3, so the total becomes 3 * 3 + 7 =
  // 16, and 48000 draws give about 3000 picks per unit.
  pool[2] = "焰心诀";
  auto three = pick_shares(pool, {"fire"}, 48000);
  EXPECT_NEAR(three["焰心诀"], 3.0 / 16.0, 0.01);
  EXPECT_NEAR(three["乙"], 1.0 / 16.0, 0.01);
  EXPECT_EQ(SD::trait_weighted_pick_from_pool(pool, {}), "");
}

TEST_F(SkillNames, DemonSkillsOnlyOnTheDemonPath) {
  std::vector<std::string> demons = {"血影功", "魔罗经"};
  // With no life on the demon path, demon names are removed before the pick, which leaves this
  // pool empty.
  EXPECT_EQ(SD::trait_weighted_pick_from_pool(demons, {"fire"}), "");
  // The second argument puts the life on the demon path, so the same pool now yields a name.
  test::ScopedNameRun life(9, true);
  std::string pick = SD::trait_weighted_pick_from_pool(demons, {"fire"});
  EXPECT_TRUE(pick == "血影功" || pick == "魔罗经") << pick;
}

TEST_F(SkillNames, TraitWeightedNameFallsBackToTheWholeList) {
  EXPECT_EQ(SD::trait_weighted_skill_name("green", {}), "");
  // Either name passes, so the check doesn't depend on the state of the random generator.
  std::string pick = SD::trait_weighted_skill_name("uncommon", {"wood"});
  EXPECT_TRUE(pick == "青木诀" || pick == "长春功") << pick;
  EXPECT_EQ(SD::trait_weighted_skill_name("pink", {"wood"}), "");
}

// The curated picks weigh facts kept per list (demon or not, trait label):
// they must answer as the plain tests do, within this life's share, and
// follow a new archetype file.
TEST_F(SkillNames, CuratedPicksKeepToTheShareAndFollowTheDemonKeywords) {
  test::ScopedNameRun life(77);
  const std::vector<std::string> share = SD::curated_skill_names("orange");
  // 400 draws are ample for four candidates, so a missing name points to the filter and not to
  // luck.
  const auto drawn = [](auto draw) {
    std::map<std::string, int> seen;
    for (int i = 0; i < 400; ++i) ++seen[draw()];
    return seen;
  };
  Rng rng(5);
  for (bool trait : {false, true}) {
    const auto seen = drawn([&] {
      return trait ? SD::trait_weighted_skill_name("orange", {"sword"})
                   : SD::pick_curated_skill_name("orange", false, rng).value_or("");
    });
    for (const auto& [name, n] : seen) {
      EXPECT_FALSE(SD::is_demon_skill(name)) << name;
      EXPECT_NE(std::find(share.begin(), share.end(), name), share.end()) << name;
    }
    EXPECT_EQ(seen.size(), 4u) << trait;  // the whole list less the demon name
  }
  // Without the keyword 血 the name is plain, and the kept facts follow.
  dir.write("assets/data/v19/skill_archetypes.json", R"({"archetypes": [], "demon_name_keywords": ["魔"]})");
  // The archetypes alone are reset and the name lists stay loaded, so a demon flag kept beside a
  // list has to be renewed by this call.
  SD::reset_archetypes_for_tests();
  EXPECT_EQ(drawn([&] { return SD::pick_curated_skill_name("orange", false, rng).value_or(""); }).count("血焰功"), 1u);
  EXPECT_EQ(drawn([&] { return SD::trait_weighted_skill_name("orange", {"fire"}); }).count("血焰功"), 1u);
  // A list of demon names only still answers off the demon path; an empty list gives nothing.
  dir.write("assets/data/v19/skill_names.json", R"({"by_rarity": {"blue": ["魔罗经", "天魔功"], "red": []}})");
  SD::reset_names_for_tests();
  const auto demons = drawn([&] { return SD::pick_curated_skill_name("blue", false, rng).value_or(""); });
  // The expected counts are copied from the result, so this checks which names occur and not how
  // often. at() throws if one is missing, and an extra name breaks the equality.
  EXPECT_EQ(demons, (std::map<std::string, int>{{"天魔功", demons.at("天魔功")}, {"魔罗经", demons.at("魔罗经")}}));
  // Having no candidate is reported as nullopt, for an empty list as for an unknown rarity, even
  // with demon names allowed.
  EXPECT_EQ(SD::pick_curated_skill_name("red", false, rng), std::nullopt);
  EXPECT_EQ(SD::pick_curated_skill_name("pink", true, rng), std::nullopt);
}

TEST_F(SkillNames, DemonPickComesFromThisLifesShare) {
  std::string pick = SD::pick_demon_skill_name("white");
  EXPECT_TRUE(pick == "血影功" || pick == "镇魔血刀") << pick;
  EXPECT_EQ(SD::pick_demon_skill_name("pink"), "");
}

TEST(SkillNameFile, MissingFileGivesEmptyListsSilently) {
  test::TempDir dir;
  dir.write("assets/data/v19/skill_archetypes.json", R"({"demon_name_keywords": ["魔"]})");
  test::ScopedContentRoot root(dir.path());
  SD::reset_names_for_tests();
  SD::reset_archetypes_for_tests();
  // Capture starts after the resets, so it covers the first load attempts.
  LogCapture cap;
  EXPECT_TRUE(SD::raw_skill_names("white").empty());
  EXPECT_EQ(SD::pick_demon_skill_name("white"), "");
  // The keyword test needs no name lists: 魔 marks 天魔经, while the warding word clears 伏魔经.
  EXPECT_TRUE(SD::is_demon_skill("天魔经"));
  EXPECT_FALSE(SD::is_demon_skill("伏魔经"));
  EXPECT_EQ(cap.count("SkillDefinitions"), 0);
  // The curated lists are looked for again until a file turns up.
  dir.write("assets/data/v19/skill_names.json", R"({"by_rarity": {"white": ["龟息功"]}})");
  // No reset comes between the write and this read, so a missing file must not be remembered as an
  // empty result.
  EXPECT_EQ(SD::raw_skill_names("white"), std::vector<std::string>{"龟息功"});
  EXPECT_EQ(SD::curated_rarity_of("龟息功"), "white");
  SD::reset_names_for_tests();
  SD::reset_archetypes_for_tests();
}

TEST(SkillNameFile, NonObjectFileIsAnErrorReportedOnce) {
  test::TempDir dir;
  dir.write("assets/data/v19/skill_names.json", "[\"龟息功\"]");
  test::ScopedContentRoot root(dir.path());
  SD::reset_names_for_tests();
  LogCapture cap;
  // The file is valid JSON but an array at the top. Unlike a missing file, this failure is
  // remembered: three reads, one of them for the demon lists, give a single log line.
  EXPECT_TRUE(SD::raw_skill_names("white").empty());
  EXPECT_TRUE(SD::raw_skill_names("white").empty());
  EXPECT_TRUE(SD::raw_demon_skill_names("white").empty());
  EXPECT_EQ(cap.count("SkillDefinitions: assets/data/v19/skill_names.json 解析失败"), 1);
  SD::reset_names_for_tests();
}

TEST(SkillTraits, TableCoversNineLabels) {
  std::map<std::string, int> counts;
  for (const auto& [name, label] : SD::TRAIT_LABELS) ++counts[std::string(label)];
  // Comparing whole maps also catches a new or misspelt label. Adding a name to the table means
  // raising its count here.
  EXPECT_EQ(counts, (std::map<std::string, int>{{"earth", 12}, {"fire", 12}, {"ice", 8}, {"metal", 9},
                                                {"sword", 37}, {"thunder", 13}, {"water", 12},
                                                {"wind", 8}, {"wood", 10}}));
  EXPECT_EQ(SD::trait_label("太虚剑经"), "sword");
  EXPECT_EQ(SD::trait_label("龟息功"), "");
}

}  // namespace
}  // namespace xianlu
