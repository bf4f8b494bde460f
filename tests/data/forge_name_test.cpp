#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "data/name_forge.h"
#include "data/pill_definitions.h"
#include "data/skill_archetypes.h"
#include "data/skill_names.h"
#include "data/talisman_definitions.h"
#include "names_fake_run.h"
#include "support/test_env.h"

namespace xianlu {
namespace {

const std::vector<std::string> QI_STEMS = {"清心", "润肺", "固表", "生津", "化滞", "舒筋", "安神", "补脾",
                                           "宁嗽", "明目", "提神", "壮气", "养血", "驱寒", "祛湿", "平喘",
                                           "消食", "敛汗", "定悸", "润燥", "醒脾", "利咽"};

std::vector<std::string> qi_pills() {
  std::vector<std::string> out;
  for (const auto& stem : QI_STEMS)
    for (const char* shape : {"丹", "丸", "散", "膏"}) out.push_back(stem + shape);
  return out;
}

void reset_all() {
  NameForge::reset_for_tests();
  SkillDefinitions::reset_names_for_tests();
  SkillDefinitions::reset_archetypes_for_tests();
  PillDefinitions::reset_for_tests();
  TalismanDefinitions::reset_for_tests();
}

class NameForgeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Curated names that equal forge combinations must never be forged.
    dir.write("assets/data/v19/skill_names.json",
              R"({"by_rarity": {"white": ["青溪功"]}, "demon_by_rarity": {"red": ["青溪诀"]}})");
    dir.write("assets/data/v19/talisman_names.json",
              R"({"by_rarity": {"blue": ["青莲印"]}, "demon_by_rarity": {"orange": ["青莲镜"]},
                  "by_role": {}, "demon_by_role": {}})");
    dir.write("assets/data/v19/pill_names.json", R"({"version": 1, "qi": ["清心丹"], "st": ["润肺丸"]})");
    reset_all();
  }
  void TearDown() override { reset_all(); }
  test::TempDir dir;
  test::ScopedContentRoot root{dir.path()};
};

TEST_F(NameForgeTest, NeverForgesTwiceUnderOneKeyOrACuratedName) {
  test::ScopedNameRun life(777);
  std::set<std::string> skills, talismans, pills;
  for (int i = 0; i < 40; ++i) {
    std::string s = NameForge::forge_skill_name("white", {});
    ASSERT_FALSE(s.empty());
    EXPECT_TRUE(skills.insert(s).second) << s;
    EXPECT_NE(s, "青溪功");
    EXPECT_NE(s, "青溪诀");
  }
  for (const char* rarity : {"white", "blue", "orange", "red", "pink", "epic"}) {
    for (int i = 0; i < 20; ++i) {
      std::string t = NameForge::forge_talisman_name(rarity, {});
      ASSERT_FALSE(t.empty());
      EXPECT_TRUE(talismans.insert(t).second) << t;  // one ledger for every rarity
      EXPECT_NE(t, "青莲印");
      EXPECT_NE(t, "青莲镜");
    }
  }
  for (int i = 0; i < 40; ++i) {
    std::string p = NameForge::forge_pill_name("qi", {});
    ASSERT_FALSE(p.empty());
    EXPECT_TRUE(pills.insert(p).second) << p;
    EXPECT_NE(p, "清心丹");
    EXPECT_NE(p, "润肺丸");  // curated in another pool still counts
  }
  EXPECT_EQ(NameForge::ledger_names("skill:white").size(), 40u);
  EXPECT_EQ(NameForge::ledger_names("talisman").size(), 120u);
}

TEST_F(NameForgeTest, SkillNamesFollowTheRarityTier) {
  test::ScopedNameRun life(1);
  std::string high = NameForge::forge_skill_name("pink", {});
  std::set<std::string> pink_suffixes = {"仙典", "道经", "天诀", "证道篇", "仙经", "天章"};
  bool ok = false;
  for (const auto& s : pink_suffixes) ok = ok || high.ends_with(s);
  EXPECT_TRUE(ok) << high;
  // A grade outside the seven ids is used as written: low stems, 功 or 诀.
  std::string legacy = NameForge::forge_skill_name("epic", {});
  EXPECT_TRUE(legacy.ends_with("功") || legacy.ends_with("诀")) << legacy;
  EXPECT_EQ(NameForge::ledger_names("skill:epic"), std::vector<std::string>{legacy});
}

TEST_F(NameForgeTest, FullExclusionGivesNothingAndRecordsNothing) {
  test::ScopedNameRun life(5);
  EXPECT_EQ(NameForge::forge_pill_name("qi", qi_pills()), "");
  EXPECT_TRUE(NameForge::ledger_names("pill:qi").empty());
  // Any stage outside the five realm stages forges from the qi pool.
  auto all_but_curated = qi_pills();
  for (const char* stage : {"mortal", "", "qi"}) {
    std::string p = NameForge::forge_pill_name(stage, {});
    EXPECT_NE(std::find(all_but_curated.begin(), all_but_curated.end(), p), all_but_curated.end()) << p;
  }
  EXPECT_EQ(NameForge::ledger_names("pill:qi").size(), 3u);
}

TEST_F(NameForgeTest, LedgerAndGeneratorFollowTheSalt) {
  test::ScopedNameRun life(1000);
  std::string first = NameForge::forge_pill_name("foundation", {});
  // A new life with the same identity keeps the ledger and continues.
  test::ScopedNameRun same(1000);
  std::string second = NameForge::forge_pill_name("foundation", {});
  EXPECT_NE(first, second);
  EXPECT_EQ(NameForge::ledger_names("pill:fd").size(), 2u);
  // Leaving the life (salt 0) empties the ledger at the next forge.
  same.run.salt = 0;
  NameForge::forge_pill_name("foundation", {});
  EXPECT_EQ(NameForge::ledger_names("pill:fd").size(), 1u);
  // The same identity later starts the same sequence again.
  same.run.salt = 1000;
  EXPECT_EQ(NameForge::forge_pill_name("foundation", {}), first);
}

TEST_F(NameForgeTest, MixingFollowsTheLifeAndTheRate) {
  test::ScopedNameRun life(2468);
  std::vector<bool> a;
  int mixed = 0;
  for (int i = 0; i < 20000; ++i) {
    bool m = NameForge::should_mix();
    if (i < 50) a.push_back(m);
    mixed += m;
  }
  EXPECT_NEAR(mixed / 20000.0, 0.3, 0.015);
  NameForge::reset_for_tests();
  std::vector<bool> b;
  for (int i = 0; i < 50; ++i) b.push_back(NameForge::should_mix());
  EXPECT_EQ(a, b);
}

// The joinings a forge draws from are kept between forges: a name the content
// curates only after one was forged is still never forged. The forge is run
// again on the same draws, which without the new curation give that name.
TEST_F(NameForgeTest, ANameCuratedAfterAForgeIsNeverForged) {
  struct Case {
    const char* file;
    const char* curating;  // the names file, the forged name in place of %s
    std::string (*forge)();
  };
  const Case cases[] = {
      {"assets/data/v19/skill_names.json", R"({"by_rarity": {"white": ["%s"]}})",
       [] { return NameForge::forge_skill_name("white", {}); }},
      {"assets/data/v19/talisman_names.json", R"({"by_rarity": {"blue": ["%s"]}})",
       [] { return NameForge::forge_talisman_name("blue", {}); }},
      {"assets/data/v19/pill_names.json", R"({"version": 1, "qi": ["%s"]})",
       [] { return NameForge::forge_pill_name("qi", {}); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    reset_all();
    test::ScopedNameRun life(4242);
    const std::string first = c.forge();
    ASSERT_FALSE(first.empty());
    std::string curating = c.curating;
    curating.replace(curating.find("%s"), 2, first);
    dir.write(c.file, curating);
    reset_all();  // the names read again and the forge's generator started over
    EXPECT_NE(c.forge(), first);
  }
}

// A restored life starts the generator again from its salt; without the held
// names it would hand out the very names it forged before the restart.
TEST_F(NameForgeTest, RestoredLifeNeverForgesANameItHolds) {
  test::ScopedNameRun life(13579);
  std::vector<std::string> before;
  for (int i = 0; i < 5; ++i) before.push_back(NameForge::forge_skill_name("blue", {}));

  NameForge::reset_for_tests();  // the process starts again
  EXPECT_EQ(NameForge::forge_skill_name("blue", {}), before[0]);

  NameForge::reset_for_tests();
  NameForge::seed_held_names(before);
  for (int i = 0; i < 5; ++i) {
    std::string again = NameForge::forge_skill_name("blue", {});
    EXPECT_EQ(std::find(before.begin(), before.end(), again), before.end()) << again;
  }
  // Held names count for every key, and only in the life they were held in.
  NameForge::seed_held_names(qi_pills());
  EXPECT_EQ(NameForge::forge_pill_name("qi", {}), "");
  life.run.salt = 24680;
  EXPECT_NE(NameForge::forge_pill_name("qi", {}), "");
}

}  // namespace
}  // namespace xianlu
