/*
 * Checks the flavour lines composed for sutra cards, whose wording is picked from the strings
 * passed in. Equal input must give the same line, so the tests compare repeated calls and vary a
 * name or seed to reach other wordings. Rarity decides whether a tail follows, and the archetype
 * decides which bodies are available.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "core/text.h"
#include "data/sutra_card_flavor.h"

namespace xianlu {
namespace {

namespace SF = SutraCardFlavor;

const char* FALLBACK_BODY = "文字古奥难辨，只能读懂寥寥数句";

TEST(SutraCardFlavor, CandidateLineShape) {
  std::string line = SF::candidate_line("太虚剑经", "攻伐", "gongfa", "orange");
  EXPECT_EQ(line, SF::candidate_line("太虚剑经", "攻伐", "gongfa", "orange"));
  EXPECT_TRUE(line.starts_with("《太虚剑经》·攻伐——")) << line;
  EXPECT_TRUE(line.ends_with("。")) << line;
  EXPECT_FALSE(text::contains(line, "；")) << line;  // only red and pink get a tail
  for (const char* rarity : {"red", "pink"}) {
    std::string praised = SF::candidate_line("太虚剑经", "攻伐", "gongfa", rarity);
    EXPECT_TRUE(text::contains(praised, "；")) << praised;
    EXPECT_TRUE(praised.ends_with("。")) << praised;
  }
  // An empty title still leaves the dot and the dash in place.
  EXPECT_TRUE(SF::candidate_line("无字经", "", "wuming", "red").starts_with("《无字经》·——"));
}

TEST(SutraCardFlavor, EveryArchetypeHasLinesAndOthersFallBack) {
  for (const char* a : {"gongfa", "gangti", "yangsheng", "wudao", "cangfeng", "tianji", "yushou", "wuming"}) {
    std::set<std::string> bodies;
    for (int i = 0; i < 60; ++i)
      bodies.insert(SF::candidate_line("功法" + std::to_string(i), "题", a, "white"));
    EXPECT_EQ(bodies.size() > 1, true) << a;
    for (const auto& b : bodies) EXPECT_FALSE(text::contains(b, FALLBACK_BODY)) << a;
  }
  // Blue has no tail, so the whole line can be compared. The red line below goes on after the body
  // and is searched for it instead.
  EXPECT_EQ(SF::candidate_line("残卷", "", "", "blue"), std::string("《残卷》·——") + FALLBACK_BODY + "。");
  EXPECT_TRUE(text::contains(SF::candidate_line("残卷", "", "unknown", "red"), FALLBACK_BODY));
}

TEST(SutraCardFlavor, IntroTailAndResolveLines) {
  std::string seed = "太虚剑经长春功无字经";
  EXPECT_EQ(SF::intro_line(seed), SF::intro_line(seed));
  EXPECT_EQ(SF::tail_line(seed), SF::tail_line(seed));
  EXPECT_NE(SF::intro_line(seed), SF::tail_line(seed));
  std::set<std::string> intros;
  // Forty different seeds must reach all three intros and nothing beyond them.
  for (int i = 0; i < 40; ++i) intros.insert(SF::intro_line(seed + std::to_string(i)));
  EXPECT_EQ(intros.size(), 3u);
  for (int i = 0; i < 20; ++i) {
    std::string name = "功法" + std::to_string(i);
    std::string r = SF::resolve_line(name, seed);
    EXPECT_TRUE(text::contains(r, "《" + name + "》")) << r;
    // A leftover percent sign would mean a placeholder was not filled in.
    EXPECT_FALSE(text::contains(r, "%")) << r;
  }
}

}  // namespace
}  // namespace xianlu
