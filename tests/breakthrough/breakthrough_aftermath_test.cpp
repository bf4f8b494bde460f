/*
 * Checks three lookups that read their texts from JSON content: reveal lines by gate and tier,
 * setback lines by failure count and seed, and ripple entries with the gates that admit them. Each
 * test writes small files into a content root of its own through AftermathFiles, which then clears
 * the caches so that the next lookup loads from there. The lookups are static and share those
 * caches, so the helper must exist before the first of them and clears them again when it goes.
 */
#include <gtest/gtest.h>

#include <string>

#include "breakthrough/gate_support.h"
#include "core/log.h"
#include "core/text_variant.h"
#include "event/breakthrough/breakthrough_aftermath.h"

namespace xianlu {
namespace {

// A content root with only the three aftermath files given, caches reset on both ends.
class AftermathFiles {
 public:
  // An empty string means the file is not written at all, which is how a test gets the
  // missing-file case. The caches are cleared last, once the root and the files are in place.
  AftermathFiles(const std::string& reveals, const std::string& setbacks, const std::string& ripples)
      : _root(_dir.path()) {
    if (!reveals.empty()) _dir.write(BreakthroughReveals::CONTENT_PATH, reveals);
    if (!setbacks.empty()) _dir.write(BreakthroughSetbacks::CONTENT_PATH, setbacks);
    if (!ripples.empty()) _dir.write(BreakthroughRippleEvent::CONTENT_PATH, ripples);
    reset();
  }
  // Runs before the members are destroyed, so nothing loaded from this root outlives it in the
  // caches.
  ~AftermathFiles() { reset(); }
  // The pools and the model read this root too: neither may keep what it found here.
  static void reset() {
    EventPool::reset_for_tests();
    NumericModel::reset_for_tests();
    BreakthroughReveals::reset_for_tests();
    BreakthroughSetbacks::reset_for_tests();
    BreakthroughRippleEvent::reset_for_tests();
  }

 private:
  // Declared before _root, which is built from its path. Destruction goes the other way round, so
  // the content root is given up before the folder.
  test::TempDir _dir;
  test::ScopedContentRoot _root;
};

TEST(BreakthroughReveals, TierGroupsFallBackToDefaultAndRealmsOutsideTheLadderGiveNothing) {
  // Three shapes of data: a gate with a default tier, a gate without one, and a value of the wrong
  // type that must not upset the load.
  AftermathFiles files(R"({"targets": {
      "foundation": {"tiers": {"default": {"lines": ["甲"], "history_line": "默认"},
                               "mortal": {"lines": ["乙", "丙"], "history_line": "凡道"}}},
      "golden_core": {"tiers": {"false_core": {"lines": ["丁"]}}},
      "qi": "not a record"}})",
                       "", "");
  EXPECT_EQ(BreakthroughReveals::target_key_for_realm(2), "foundation");
  EXPECT_EQ(BreakthroughReveals::history_line(2, "mortal"), "凡道");
  EXPECT_EQ(BreakthroughReveals::history_line(2, "heaven"), "默认") << "an unlisted tier reads the default";
  EXPECT_EQ(BreakthroughReveals::history_line(2, ""), "默认");
  EXPECT_EQ(BreakthroughReveals::pick_line(2, "heaven"), "甲");
  const std::string drawn = BreakthroughReveals::pick_line(2, "mortal");
  // Two lines are listed, so the draw may give either.
  EXPECT_TRUE(drawn == "乙" || drawn == "丙") << drawn;
  EXPECT_EQ(BreakthroughReveals::pick_line(3, "nine"), "") << "no default at that gate";
  // The tier is found but carries no history line, which reads as empty rather than as an error.
  EXPECT_EQ(BreakthroughReveals::history_line(3, "false_core"), "");
  for (std::int64_t realm : {0, 1, 6, -1}) {
    EXPECT_EQ(BreakthroughReveals::pick_line(realm, "default"), "") << realm;
    EXPECT_EQ(BreakthroughReveals::history_line(realm, "default"), "") << realm;
  }
}

TEST(BreakthroughSetbacks, TheLineDependsOnlyOnTheSeedAndTheCountWithStagesFallingThrough) {
  AftermathFiles files("", R"({"targets": {
      "foundation": {"stages": {"first": {"lines": ["一", "二", "三"]}, "repeat": {"lines": ["复一", "复二"]}}},
      "golden_core": {"stages": {"repeat": {"lines": ["只复"]}}},
      "nascent_soul": {"stages": {"first": {"lines": ["只初"]}, "repeat": {"lines": []}}}}})",
                       "");
  struct Case {
    const char* target;
    std::int64_t failures;
    std::int64_t seed;
    const char* line;
  };
  // The index is (seed + failures - 1) mod the number of lines in the stage. With seed -1 and one
  // failure that is -1, taken as 2 of 3, the third line. The stage is "first" for the first
  // failure and "repeat" after it; one that is missing or empty gives way to the other, and an
  // unknown target gives an empty string.
  for (const Case& c : {Case{"foundation", 1, 10, "二"},    // (10 + 1 - 1) % 3
                        Case{"foundation", 1, 0, "一"},
                        Case{"foundation", 2, 0, "复二"},   // repeat from the second failure: (0 + 1) % 2
                        Case{"foundation", 1, -1, "三"},    // -1 mod 3 taken non-negative
                        Case{"golden_core", 1, 0, "只复"},  // repeat only: from the first failure on
                        Case{"nascent_soul", 3, 0, "只初"}, // an empty repeat falls through to first
                        Case{"spirit_transformation", 1, 0, ""},
                        Case{"", 1, 0, ""}}) {
    EXPECT_EQ(BreakthroughSetbacks::pick_line(c.target, c.failures, c.seed), c.line)
        << c.target << " " << c.failures << " " << c.seed;
  }
  // Two calls with the same arguments agree, so no hidden draw moves on between them.
  EXPECT_EQ(BreakthroughSetbacks::pick_line("foundation", 1, 10), BreakthroughSetbacks::pick_line("foundation", 1, 10));
}

TEST(BreakthroughRipples, GroupsLookupsAndGates) {
  AftermathFiles files("", "", R"({"groups": {
      "foundation": [{"id": "r1", "text": "早"}, 5, {"id": "r2", "requires_tags": ["剑心"]}],
      "golden_core": [{"id": "r1", "text": "晚"},
                      {"id": "g1", "quality_gate": {"target": "golden_core", "tiers": ["nine"]}},
                      {"id": "g2", "quality_gate": {"target": "golden_core", "tiers": [""]}},
                      {"id": "g3", "any_tags": []},
                      {"id": "g4", "any_tags": ["剑心", "丹心"]},
                      {"id": "g5", "quality_gate": {"target": "golden_core"}}],
      "nascent_soul": "not a group"}})");
  // Made after the files, so that whatever content the life reads comes from this root.
  test::GateLife life(2);
  EXPECT_EQ(BreakthroughRippleEvent::get_group("foundation").size(), 2u) << "non-records are dropped";
  EXPECT_EQ(BreakthroughRippleEvent::get_group("nascent_soul"), Json::array());
  // "r1" stands in two groups on purpose: the search follows the ladder, foundation before
  // golden_core.
  EXPECT_EQ(BreakthroughRippleEvent::find_entry("r1")["text"], "早") << "the earlier group wins";
  EXPECT_EQ(BreakthroughRippleEvent::find_entry("none"), Json::object());

  const Json none = Json::object();
  const Json nine = Json{{"golden_core", "nine"}};
  struct Case {
    const char* id;
    const Json* tiers;
    bool passes;
  };
  // g2 passes because a gate with no recorded tier reads as "", which its list names. An empty
  // any_tags, as in g3, asks for nothing, but a quality_gate without tiers, as in g5, admits
  // nobody, even with a tier recorded.
  for (const Case& c : {Case{"r1", &none, true}, Case{"r2", &none, false}, Case{"g1", &none, false},
                        Case{"g1", &nine, true}, Case{"g2", &none, true}, Case{"g3", &none, true},
                        Case{"g4", &none, false}, Case{"g5", &nine, false}}) {
    EXPECT_EQ(BreakthroughRippleEvent::passes_gates(life.state, BreakthroughRippleEvent::find_entry(c.id), *c.tiers),
              c.passes)
        << c.id;
  }
  // One of the listed tags is enough for any_tags; g4 failed above with neither.
  life.state.add_tag("丹心", "suo");
  EXPECT_TRUE(BreakthroughRippleEvent::passes_gates(life.state, BreakthroughRippleEvent::find_entry("g4"), none));
}

TEST(BreakthroughAftermath, MissingFilesAreReportedOnceAndAnswerEmpty) {
  // Captures from before the first lookup, since the load is what writes the reports.
  LogCapture log;
  // Two files are absent and the third is valid JSON of the wrong shape, an array where a record
  // is needed; that one is reported as a failed parse and not as missing.
  AftermathFiles files("", "", "[1, 2]");
  EXPECT_EQ(BreakthroughReveals::pick_line(2, "default"), "");
  EXPECT_EQ(BreakthroughReveals::history_line(2, "default"), "");
  EXPECT_EQ(BreakthroughSetbacks::pick_line("foundation", 1), "");
  EXPECT_EQ(BreakthroughRippleEvent::get_group("foundation"), Json::array());
  EXPECT_TRUE(log.contains("BreakthroughReveals: 缺少 assets/data/v19/breakthrough_reveals.json"));
  EXPECT_TRUE(log.contains("BreakthroughSetbacks: 缺少 assets/data/v19/breakthrough_setbacks.json"));
  EXPECT_TRUE(log.contains("BreakthroughRippleEvent: assets/data/v19/breakthrough_ripples.json 解析失败"));
  const std::size_t lines = log.lines().size();
  // Asks for another realm, so the silence comes from the remembered failure of the whole file and
  // not from one remembered answer.
  BreakthroughReveals::pick_line(3, "default");
  EXPECT_EQ(log.lines().size(), lines) << "a failed load is not retried";
}

}  // namespace
}  // namespace xianlu
