/*
 * Checks that one opening line is picked from a JSON file, kept until a reset, and replaced by a
 * fixed fallback when the file is missing, malformed or blank. Each test writes its content before
 * the first pick, and the fixture resets the loader on both sides.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "core/log.h"
#include "data/opening_worldview.h"
#include "support/test_env.h"

namespace xianlu {
namespace {

namespace WF = WorldviewFlavor;

class Worldview : public ::testing::Test {
 protected:
  void SetUp() override { WF::reset_for_tests(); }
  void TearDown() override { WF::reset_for_tests(); }
  test::TempDir dir;
  test::ScopedContentRoot root{dir.path()};
};

TEST_F(Worldview, OneLinePerLife) {
  dir.write("assets/data/v19/opening_worldview.json",
            R"({"flavors": [{"text": " 甲 "}, "skip", {"text": ""}, {"text": "乙"}, {"text": "丙"}]})");
  std::string first = WF::pick();
  EXPECT_EQ(WF::pick(), first);
  EXPECT_TRUE(first == "甲" || first == "乙" || first == "丙") << first;
  std::set<std::string> seen;
  for (int i = 0; i < 200; ++i) {
    // The reset lets go of the held line, so each round draws afresh.
    WF::reset();
    seen.insert(WF::pick());
  }
  EXPECT_EQ(seen, (std::set<std::string>{"甲", "乙", "丙"}));
}

TEST_F(Worldview, BlankLinesGiveTheFallbackWithoutAnError) {
  dir.write("assets/data/v19/opening_worldview.json", R"({"flavors": [{"text": "  "}, {"text": ""}]})");
  LogCapture cap;
  EXPECT_EQ(WF::pick(), WF::FALLBACK);
  EXPECT_EQ(cap.count("WorldviewFlavor"), 0);
}

TEST_F(Worldview, MissingFileIsReportedOnceAcrossLives) {
  LogCapture cap;
  for (int life = 0; life < 4; ++life) {
    EXPECT_EQ(WF::pick(), WF::FALLBACK);
    // This reset starts a new life but does not bring the report back: four picks log one line.
    WF::reset();
  }
  EXPECT_EQ(cap.count("WorldviewFlavor: 缺少 assets/data/v19/opening_worldview.json，回落占位文案"), 1);
}

TEST_F(Worldview, MalformedFileFallsBack) {
  // The first body is broken JSON; the second parses, but its top level is an array.
  for (const char* body : {"{oops", "[{\"text\": \"甲\"}]"}) {
    WF::reset_for_tests();
    dir.write("assets/data/v19/opening_worldview.json", body);
    LogCapture cap;
    EXPECT_EQ(WF::pick(), WF::FALLBACK);
    EXPECT_EQ(cap.count("WorldviewFlavor: assets/data/v19/opening_worldview.json 解析失败，回落占位文案"), 1)
        << body;
  }
}

}  // namespace
}  // namespace xianlu
