#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/log.h"
#include "core/random.h"
#include "core/text.h"
#include "core/text_variant.h"
#include "data/sect_name_generator.h"
#include "data/skill_names.h"
#include "support/test_env.h"

namespace xianlu {
namespace {

namespace SNG = SectNameGenerator;

const char* SECTS = R"({"names": [
  {"name": "一气宗", "tier": "blue"},
  {"name": " 青云剑派 ", "tier": "blue", "alignment": "orthodox"},
  {"name": "落霞谷", "tier": "blue"},
  {"name": "血煞殿", "tier": "blue", "alignment": "demonic"},
  {"name": "百花阁", "tier": "purple"},
  {"name": "帝女剑派", "tier": "orange"},
  {"name": "太虚门", "tier": "orange"},
  {"name": "一气宗", "tier": "red"},
  "散修盟",
  {"name": "  ", "tier": "blue"},
  {"tier": "blue"},
  7
]})";

const char* SUFFIXES = R"({
  "version": 1,
  "default_suffix": "吐纳篇",
  "suffix_pool": [
    {"suffix": "功", "weight": 1},
    {"suffix": "剑诀", "weight": 1, "exclusive": true},
    {"suffix": "术", "weight": 1},
    {"suffix": "", "weight": 9},
    {"suffix": "心法", "weight": -3},
    "not a record"
  ],
  "preferred_weight_multiplier": 5,
  "tail_groups": [
    {"tails": ["宗", "门"], "preferred": ["心法"], "avoid": ["术"]},
    {"tails": ["宗"], "avoid": ["功"]}
  ],
  "tail_rules": {"谷": {"avoid": ["功", "术", "心法"]}, "殿": {"avoid": ["功", "术"]}}
})";

class SectNames : public ::testing::Test {
 protected:
  void SetUp() override {
    dir.write("assets/data/v19/sect_names.json", SECTS);
    dir.write("assets/data/v19/sect_name_suffixes.json", SUFFIXES);
    reset();
    seed_global_rng(4141);
  }
  void TearDown() override { reset(); }
  static void reset() {
    SNG::reset_for_tests();
    SkillDefinitions::reset_names_for_tests();
  }
  // How often each derived skill name comes up for a sect name.
  static std::map<std::string, int> derivations(const std::string& sect, int n, const std::string& rarity = "") {
    std::map<std::string, int> seen;
    for (int i = 0; i < n; ++i) ++seen[SNG::derive_skill_name(sect, rarity)];
    return seen;
  }
  test::TempDir dir;
  test::ScopedContentRoot root{dir.path()};
};

TEST_F(SectNames, WhichNamesYieldASkillName) {
  struct Case {
    std::string sect, prefix;  // prefix "" = no derived name
  };
  const std::vector<Case> cases = {
      {"一气宗", "一气"},      {"  帝女剑派 ", "帝女"}, {"落霞谷", "落霞"}, {"青云", ""},
      {"宗", ""},              {"", ""},                {"A气宗", ""},     {"一气3宗", ""},
      {"一·气宗", ""},         {"\xF0\xA0\x80\x80气宗", ""},  // an ideograph of Extension B
      {"\xE3\x90\x80气宗", "\xE3\x90\x80气"},               // U+3400, the first of Extension A
  };
  for (const auto& c : cases) {
    std::string got = SNG::derive_skill_name(c.sect);
    if (c.prefix.empty())
      EXPECT_EQ(got, "") << c.sect;
    else
      EXPECT_TRUE(text::starts_with(got, c.prefix) && got.size() > c.prefix.size()) << c.sect << " -> " << got;
  }
}

TEST_F(SectNames, SuffixPreferencesFollowTheTail) {
  // 剑 in the name prefers the exclusive 剑诀, five times the weight of 功 and 术.
  auto sword = derivations("帝女剑派", 3000);
  EXPECT_EQ(sword.size(), 3u);
  EXPECT_NEAR(sword["帝女剑诀"] / 3000.0, 5.0 / 7.0, 0.04);
  EXPECT_GT(sword["帝女功"], 0);
  EXPECT_GT(sword["帝女术"], 0);

  // Without 剑 the exclusive suffix never comes; the first matching tail group
  // avoids 术 for 宗, and the later group for 宗 is not read.
  EXPECT_EQ(derivations("一气宗", 300), (std::map<std::string, int>{{"一气功", 300}}));
  // A tail rule can leave nothing: the file's default suffix steps in.
  EXPECT_EQ(derivations("落霞谷", 50), (std::map<std::string, int>{{"落霞吐纳篇", 50}}));
  // Only a weightless suffix left: the first candidate stands.
  EXPECT_EQ(derivations("血煞殿", 50), (std::map<std::string, int>{{"血煞心法", 50}}));
  auto plain = derivations("百花阁", 2000);
  EXPECT_EQ(plain.size(), 2u);
  EXPECT_NEAR(plain["百花功"] / 2000.0, 0.5, 0.05);
}

TEST_F(SectNames, CuratedNamesOfAnotherRarityAreAvoided) {
  dir.write("assets/data/v19/skill_names.json", R"({"by_rarity": {"pink": ["帝女剑诀"]}})");
  SkillDefinitions::reset_names_for_tests();
  EXPECT_EQ(derivations("帝女剑派", 300, "white").count("帝女剑诀"), 0u);
  EXPECT_GT(derivations("帝女剑派", 300, "pink")["帝女剑诀"], 0);

  // A white skill for the sword sect never carries the pink name.
  for (int i = 0; i < 300; ++i) {
    SNG::SectPick p = SNG::generate_sect("white", "", Json{{"orange", 1}});
    if (p.sect_name != "帝女剑派") continue;
    EXPECT_EQ(p.skill_rarity, "blue");
    EXPECT_NE(p.skill_name, "帝女剑诀");
  }
}

TEST_F(SectNames, SkillRarityFollowsTheTalentRank) {
  struct Case {
    std::string rank;
    std::set<std::string> rarities;
  };
  const std::vector<Case> cases = {
      {"white", {"white"}},           {"green", {"green", "white"}}, {"blue", {"blue", "green"}},
      {"purple", {"purple", "blue"}}, {"orange", {"orange", "purple"}}, {"red", {"red", "orange"}},
      {"pink", {"pink", "red"}},      {"legendary", {"white"}},      {"", {"white"}},
  };
  for (const auto& c : cases) {
    std::set<std::string> seen;
    for (int i = 0; i < 300; ++i) seen.insert(SNG::roll_skill_rarity(c.rank));
    EXPECT_EQ(seen, c.rarities) << c.rank;
  }
  int purple = 0;
  for (int i = 0; i < 4000; ++i) purple += SNG::roll_skill_rarity("purple") == "purple" ? 1 : 0;
  EXPECT_NEAR(purple / 4000.0, 0.55, 0.03);
}

TEST_F(SectNames, OrangeSectsNeverCarryWhiteOrGreenSkills) {
  for (const char* rank : {"white", "green", "blue", "bogus"}) {
    for (int i = 0; i < 200; ++i) {
      SNG::SectPick p = SNG::generate_sect(rank, "", Json{{"orange", 1}});
      ASSERT_EQ(p.sect_tier, "orange") << p.sect_name;
      ASSERT_NE(p.skill_rarity, "white") << rank;
      ASSERT_NE(p.skill_rarity, "green") << rank;
      ASSERT_FALSE(p.skill_name.empty());
    }
  }
  // Elsewhere an unknown rank gives a white skill.
  for (int i = 0; i < 100; ++i)
    ASSERT_EQ(SNG::generate_sect("bogus", "", Json{{"blue", 1}}).skill_rarity, "white");
  Json pick = SNG::generate_sect("white", "", Json{{"orange", 1}}).to_json();
  std::vector<std::string> keys;
  for (const auto& [k, v] : pick.items()) keys.push_back(k);
  EXPECT_EQ(keys, (std::vector<std::string>{"sect_name", "skill_name", "skill_rarity", "sect_tier"}));
}

TEST_F(SectNames, TierWeightsShareATierAmongItsNames) {
  struct Case {
    Json weights;
    std::vector<std::string> exclude;
    std::set<std::string> names;
  };
  const std::vector<Case> cases = {
      {Json{{"orange", 1}}, {}, {"帝女剑派", "太虚门"}},
      {Json{{"orange", 1}, {"pink", 50}, {"white", 0}}, {}, {"帝女剑派", "太虚门"}},
      {Json{{"orange", 1}}, {"太虚门"}, {"帝女剑派"}},
      // Every orange name excluded: the uniform pick over the names left.
      {Json{{"orange", 1}}, {"帝女剑派", "太虚门"}, {"一气宗", "青云剑派", "落霞谷", "血煞殿", "百花阁", "散修盟"}},
      // Nothing free at all: any name of the table.
      {Json{{"orange", 1}},
       {"一气宗", "青云剑派", "落霞谷", "血煞殿", "百花阁", "帝女剑派", "太虚门", "散修盟"},
       {"一气宗", "青云剑派", "落霞谷", "血煞殿", "百花阁", "帝女剑派", "太虚门", "散修盟"}},
      // Names without a tier are drawn only by the uniform pick.
      {Json::object(), {}, {"一气宗", "青云剑派", "落霞谷", "血煞殿", "百花阁", "帝女剑派", "太虚门", "散修盟"}},
  };
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const Case& c = cases[i];
    std::set<std::string> seen;
    for (int k = 0; k < 1500; ++k) seen.insert(SNG::generate_sect("blue", "", c.weights, c.exclude).sect_name);
    EXPECT_EQ(seen, c.names) << "case " << i;
  }
  // The excluded sect name of a second chance is skipped like the others.
  for (int k = 0; k < 200; ++k)
    ASSERT_EQ(SNG::generate_sect("blue", "帝女剑派", Json{{"orange", 1}}).sect_name, "太虚门");

  // A crowded tier does not outweigh a sparse one: blue's four names share its weight.
  std::map<std::string, int> counts;
  const int n = 8000;
  for (int k = 0; k < n; ++k) ++counts[SNG::generate_sect("blue", "", Json{{"blue", 1}, {"orange", 1}}).sect_name];
  EXPECT_NEAR(counts["帝女剑派"] / double(n), 0.25, 0.03);
  EXPECT_NEAR(counts["一气宗"] / double(n), 0.125, 0.025);
}

TEST_F(SectNames, AffinityAndAlignmentRaiseTheirSects) {
  const int n = 6000;
  std::map<std::string, int> affinity, demonic;
  for (int k = 0; k < n; ++k) {
    ++affinity[SNG::generate_sect("blue", "", Json{{"blue", 1}}, {}, Json{{"name_contains", "剑"}, {"multiplier", 5}})
                   .sect_name];
    ++demonic[SNG::generate_sect("blue", "", Json{{"blue", 1}}, {}, Json::object(), 5.0).sect_name];
  }
  // One of four blue names weighs five times as much: 5/8 of the draws.
  EXPECT_NEAR(affinity["青云剑派"] / double(n), 5.0 / 8.0, 0.03);
  EXPECT_NEAR(demonic["血煞殿"] / double(n), 5.0 / 8.0, 0.03);
  // A multiplier of 1 or below changes nothing.
  std::map<std::string, int> flat;
  for (int k = 0; k < n; ++k)
    ++flat[SNG::generate_sect("blue", "", Json{{"blue", 1}}, {}, Json{{"name_contains", "剑"}, {"multiplier", 0.5}}, 0.2)
              .sect_name];
  EXPECT_NEAR(flat["青云剑派"] / double(n), 0.25, 0.03);
}

TEST_F(SectNames, TierAndAlignmentLookups) {
  struct Case {
    std::string name, tier, alignment;
  };
  const std::vector<Case> cases = {
      {"一气宗", "blue", "orthodox"},  // listed twice: the first entry answers
      {" 青云剑派", "blue", "orthodox"},
      {"血煞殿", "blue", "demonic"},
      {"帝女剑派", "orange", "orthodox"},
      {"散修盟", "", "orthodox"},
      {"不存在宗", "", "orthodox"},
      {"", "", "orthodox"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SNG::get_sect_tier(c.name), c.tier) << c.name;
    EXPECT_EQ(SNG::get_sect_alignment(c.name), c.alignment) << c.name;
  }
}

TEST_F(SectNames, PickingANameByTier) {
  TextVariantRng::reseed(5);
  struct Case {
    std::string tier, exclude;
    std::set<std::string> names;
  };
  const std::vector<Case> cases = {
      {"orange", "", {"帝女剑派", "太虚门"}},
      {"orange", "太虚门", {"帝女剑派"}},
      {"purple", "", {"百花阁"}},
      // The only purple name excluded: any name of the table, the excluded one included.
      {"purple", "百花阁", {"一气宗", "青云剑派", "落霞谷", "血煞殿", "百花阁", "帝女剑派", "太虚门", "散修盟"}},
      {"pink", "", {"一气宗", "青云剑派", "落霞谷", "血煞殿", "百花阁", "帝女剑派", "太虚门", "散修盟"}},
  };
  for (const auto& c : cases) {
    std::set<std::string> seen;
    for (int k = 0; k < 600; ++k) seen.insert(SNG::pick_name_by_tier(c.tier, c.exclude));
    EXPECT_EQ(seen, c.names) << c.tier << "/" << c.exclude;
  }
}

TEST(SectNameFiles, BrokenSuffixFilesFallBackOnTheDefaultSuffix) {
  struct Case {
    std::string text;  // "" = no file
    std::string message;
  };
  const std::vector<Case> cases = {
      {"", "SectNameGenerator: 无法读取 assets/data/v19/sect_name_suffixes.json，使用内置默认后缀"},
      {"{\"suffix_pool\": [", "SectNameGenerator: assets/data/v19/sect_name_suffixes.json JSON 解析失败，使用内置默认后缀"},
      {"[{\"suffix\": \"剑诀\"}]", "SectNameGenerator: assets/data/v19/sect_name_suffixes.json 结构异常，使用内置默认后缀"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    test::TempDir dir;
    dir.write("assets/data/v19/sect_names.json", SECTS);
    if (!c.text.empty()) dir.write("assets/data/v19/sect_name_suffixes.json", c.text);
    test::ScopedContentRoot root(dir.path());
    SNG::reset_for_tests();
    SkillDefinitions::reset_names_for_tests();
    LogCapture cap;
    for (const char* sect : {"一气宗", "帝女剑派", "百花阁", "落霞谷"})
      EXPECT_EQ(SNG::derive_skill_name(sect), text::substr(sect, 0, 2) + "引气诀");
    for (int i = 0; i < 50; ++i)
      EXPECT_TRUE(text::ends_with(SNG::generate_sect("green", "", Json{{"blue", 1}}).skill_name, "引气诀"));
    EXPECT_EQ(cap.count(c.message), 1);  // read once per process
    SNG::reset_for_tests();
  }
}

TEST(SectNameFiles, MissingSectTableFallsBackQuietly) {
  test::TempDir dir;
  dir.write("assets/data/v19/sect_name_suffixes.json", SUFFIXES);
  test::ScopedContentRoot root(dir.path());
  SNG::reset_for_tests();
  SkillDefinitions::reset_names_for_tests();
  LogCapture cap;
  // No table and no content service: the fixed fallback name.
  SNG::SectPick p = SNG::generate_sect("white", "", Json{{"orange", 1}});
  EXPECT_EQ(p.sect_name, "无名山门");
  EXPECT_EQ(p.sect_tier, "");
  EXPECT_TRUE(text::starts_with(p.skill_name, "无名")) << p.skill_name;
  EXPECT_EQ(SNG::get_sect_tier("一气宗"), "");
  EXPECT_EQ(SNG::get_sect_alignment("血煞殿"), "orthodox");
  EXPECT_EQ(SNG::pick_name_by_tier("blue"), "");
  EXPECT_EQ(cap.count("SectNameGenerator"), 0);
  // Read once: a table that turns up later is not seen by this process.
  dir.write("assets/data/v19/sect_names.json", SECTS);
  EXPECT_EQ(SNG::get_sect_tier("一气宗"), "");
  SNG::reset_for_tests();
}

TEST(SectNameFiles, UnderivableNamesUseTheFallbackSkillName) {
  test::TempDir dir;
  dir.write("assets/data/v19/sect_names.json", R"({"names": [{"name": "青云", "tier": "blue"}]})");
  dir.write("assets/data/v19/sect_name_suffixes.json", SUFFIXES);
  test::ScopedContentRoot root(dir.path());
  SNG::reset_for_tests();
  SkillDefinitions::reset_names_for_tests();
  SNG::SectPick p = SNG::generate_sect("blue", "", Json{{"blue", 1}});
  EXPECT_EQ(p.sect_name, "青云");
  EXPECT_EQ(p.skill_name, "无名吐纳法");
  SNG::reset_for_tests();
}

}  // namespace
}  // namespace xianlu
