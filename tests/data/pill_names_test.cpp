/*
 * Checks how pill name pools are loaded from a JSON file, cleaned, and looked up by pool key or by
 * stage. The content root is pointed at a temporary directory and PillDefinitions is reset before
 * the first lookup, because a load, even a failed one, is kept for later calls. Inside a name run
 * the large foundation pool is cut to a stable sub-pool.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/log.h"
#include "data/pill_definitions.h"
#include "names_fake_run.h"
#include "support/test_env.h"

namespace xianlu {
namespace {

// numbered_list("气丹", 3) gives ["气丹0", "气丹1", "气丹2"]. The stem goes in unescaped, so it must hold
// no quote or backslash.
std::string numbered_list(const std::string& stem, int n) {
  std::string out = "[";
  for (int i = 0; i < n; ++i) out += (i ? ", \"" : "\"") + stem + std::to_string(i) + "\"";
  return out + "]";
}

class PillNames : public ::testing::Test {
 protected:
  void SetUp() override {
    dir.write("assets/data/v19/pill_names.json", R"({"version": 3, "qi": )" + numbered_list("气丹", 7) +
                                                     R"(, "fd": )" + numbered_list("基丹", 22) +
                                                     R"(, "gc": [" 金丹 ", ""], "ys": []})");
    PillDefinitions::reset_for_tests();
  }
  void TearDown() override { PillDefinitions::reset_for_tests(); }
  // Declared before root, whose initializer reads dir.path(); destruction runs in reverse, so the
  // root goes first.
  test::TempDir dir;
  test::ScopedContentRoot root{dir.path()};
};

TEST_F(PillNames, PoolsByStage) {
  EXPECT_TRUE(PillDefinitions::curated_pill_names("mortal").empty());
  EXPECT_TRUE(PillDefinitions::curated_pill_names("").empty());
  EXPECT_EQ(PillDefinitions::curated_pill_names("foundation").size(), 22u);
  EXPECT_TRUE(PillDefinitions::raw_pill_names("foundation").empty());  // takes the pool key
  // The padded name is trimmed and the blank one dropped, leaving one of two.
  EXPECT_EQ(PillDefinitions::raw_pill_names("gc"), std::vector<std::string>{"金丹"});
  EXPECT_TRUE(PillDefinitions::raw_pill_names("ys").empty());
  EXPECT_TRUE(PillDefinitions::raw_pill_names("version").empty());
  EXPECT_TRUE(PillDefinitions::curated_pill_names("spirit_transformation").empty());
}

TEST_F(PillNames, SubPoolsDuringALife) {
  test::ScopedNameRun life(8080);
  EXPECT_EQ(PillDefinitions::curated_pill_names("foundation").size(), 13u);
  EXPECT_EQ(PillDefinitions::curated_pill_names("foundation"), PillDefinitions::curated_pill_names("foundation"));
  // The seven qi names stay whole during a run, unlike the 22 above.
  EXPECT_EQ(PillDefinitions::curated_pill_names("qi"), PillDefinitions::raw_pill_names("qi"));
}

TEST(PillNameFile, MissingIsSilentAndNonObjectIsAnError) {
  {
    test::TempDir dir;
    test::ScopedContentRoot root(dir.path());
    PillDefinitions::reset_for_tests();
    LogCapture cap;
    EXPECT_TRUE(PillDefinitions::curated_pill_names("qi").empty());
    EXPECT_EQ(cap.count("PillDefinitions"), 0);
  }
  {
    test::TempDir dir;
    dir.write("assets/data/v19/pill_names.json", "\"聚气丹\"");
    test::ScopedContentRoot root(dir.path());
    PillDefinitions::reset_for_tests();
    LogCapture cap;
    EXPECT_TRUE(PillDefinitions::raw_pill_names("qi").empty());
    // A second lookup after the failure must not log again, hence the count of 1 below.
    EXPECT_TRUE(PillDefinitions::raw_pill_names("fd").empty());
    EXPECT_EQ(cap.count("PillDefinitions: assets/data/v19/pill_names.json 解析失败"), 1);
  }
  PillDefinitions::reset_for_tests();
}

}  // namespace
}  // namespace xianlu
