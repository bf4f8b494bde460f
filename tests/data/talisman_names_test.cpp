/*
 * Checks how talisman names are read from a JSON file in a temporary content root and looked up by
 * rarity, by role and for the demon path. The fixture writes the file first and then resets the
 * loader, so the lookups in each test read this content. The last test does both steps by hand,
 * because its file has the wrong top-level type.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/log.h"
#include "data/talisman_definitions.h"
#include "names_fake_run.h"
#include "support/test_env.h"

namespace xianlu {
namespace {

namespace TD = TalismanDefinitions;

class TalismanNames : public ::testing::Test {
 protected:
  void SetUp() override {
    dir.write("assets/data/v19/talisman_names.json", R"({
      "by_rarity": {"blue": ["一", "二", "三", "四", "五", "六", "七", "八", "九", "十"],
                    "orange": [" 镇岳印 ", ""]},
      "by_role": {"orange": {"blade": ["赤炎神弓"], "guard": "not a list"}, "red": ["wrong kind"]},
      "demon_by_rarity": {"orange": [" 血河图 "], "blue": ["甲", "乙", "丙", "丁", "戊", "己", "庚", "辛"]},
      "demon_by_role": {"orange": {"shift": ["冥河渡船"]}}
    })");
    TD::reset_for_tests();
  }
  void TearDown() override { TD::reset_for_tests(); }
  test::TempDir dir;
  test::ScopedContentRoot root{dir.path()};
};

TEST_F(TalismanNames, SectionsAndTheirLoading) {
  // "legendary" reaches the list stored under "orange". Its padded entry comes back trimmed and
  // its blank entry is dropped, so two entries give one name.
  EXPECT_EQ(TD::raw_talisman_names("legendary"), std::vector<std::string>{"镇岳印"});
  EXPECT_EQ(TD::raw_demon_talisman_names("orange"), std::vector<std::string>{" 血河图 "});  // as written
  EXPECT_EQ(TD::role_talisman_names("legendary", "blade"), std::vector<std::string>{"赤炎神弓"});
  EXPECT_TRUE(TD::role_talisman_names("orange", "guard").empty());
  // "shift" stands only in the demon section, and the plain role lookup must not reach across to
  // it.
  EXPECT_TRUE(TD::role_talisman_names("orange", "shift").empty());
  EXPECT_TRUE(TD::role_talisman_names("red", "blade").empty());
  EXPECT_TRUE(TD::role_talisman_names("pink", "blade").empty());
  EXPECT_EQ(TD::demon_role_talisman_names("orange", "shift"), std::vector<std::string>{"冥河渡船"});
  EXPECT_TRUE(TD::demon_role_talisman_names("orange", "blade").empty());
}

TEST_F(TalismanNames, GeneralListsAreNarrowedRoleListsAreNot) {
  EXPECT_EQ(TD::curated_talisman_names("blue").size(), 10u);
  test::ScopedNameRun life(606);
  // Ten blue names narrow to six once a run is in place; the demon list goes from eight to five.
  EXPECT_EQ(TD::curated_talisman_names("rare").size(), 6u);
  EXPECT_EQ(TD::curated_talisman_names("blue"), TD::curated_talisman_names("rare"));
  EXPECT_EQ(TD::demon_curated_talisman_names("blue").size(), 5u);
  EXPECT_NE(TD::demon_curated_talisman_names("blue"), TD::raw_demon_talisman_names("blue"));
  EXPECT_EQ(TD::role_talisman_names("orange", "blade"), std::vector<std::string>{"赤炎神弓"});
  life.run.salt = 707;
  EXPECT_EQ(TD::role_talisman_names("orange", "blade"), std::vector<std::string>{"赤炎神弓"});
}

TEST(TalismanNameFile, NonObjectIsAnError) {
  test::TempDir dir;
  dir.write("assets/data/v19/talisman_names.json", "[]");
  test::ScopedContentRoot root(dir.path());
  TD::reset_for_tests();
  LogCapture cap;
  EXPECT_TRUE(TD::raw_talisman_names("blue").empty());
  // Three lookups meet the same bad file, yet one log line is expected.
  EXPECT_TRUE(TD::role_talisman_names("blue", "blade").empty());
  EXPECT_TRUE(TD::demon_role_talisman_names("blue", "blade").empty());
  EXPECT_EQ(cap.count("TalismanDefinitions: assets/data/v19/talisman_names.json 解析失败"), 1);
  TD::reset_for_tests();
}

}  // namespace
}  // namespace xianlu
