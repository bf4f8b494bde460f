// How far consecutive lives meet new cards and how far different origins
// share a realm's cards, on lives whose cards are written out by hand.

#include <gtest/gtest.h>

#include "debug/replay_variety.h"

namespace xianlu {
namespace {

using ReplayVariety::LifeCards;

LifeCards life(std::string origin, std::vector<std::string> mortal, std::vector<std::string> qi = {}) {
  LifeCards l;
  l.origin = std::move(origin);
  l.by_realm[0] = std::move(mortal);
  l.by_realm[1] = std::move(qi);
  return l;
}

// Four lives: the third and fourth have two lives before them; the third is
// of another origin and meets a quiet year twice. The x and y cards are drawn
// from regular pools, the o and q cards come to lives by design.
const std::vector<LifeCards>& four_lives() {
  static const std::vector<LifeCards> lives = {
      life("hanmen", {"o1", "m.regular.x1", "m.regular.x2", "q"}),
      life("hanmen", {"o1", "m.regular.x3", "m.regular.x4", "q"}),
      life("rural", {"o2", "m.regular.x1", "m.regular.x3", "m.regular.x5", "q", "q"}, {"q.regular.y1", "q.regular.y2"}),
      life("hanmen", {"o1", "m.regular.x6", "m.regular.x7", "m.regular.x8"}, {"q.regular.y1", "q.regular.y3"}),
  };
  return lives;
}

TEST(ReplayVariety, NewCardsAreThoseNeitherOfTheTwoLivesBeforeMetAnywhere) {
  const auto shares = ReplayVariety::new_card_shares(four_lives());
  // Third life: o2 and x5 of five distinct mortal cards, both qi cards.
  // Fourth: x6 x7 x8 of four mortal cards (o1 was met), y3 of two qi cards.
  EXPECT_EQ(shares[0].count, 2);
  EXPECT_DOUBLE_EQ(shares[0].mean, (2.0 / 5 + 3.0 / 4) / 2);
  EXPECT_DOUBLE_EQ(shares[0].extreme, 2.0 / 5);
  EXPECT_EQ(shares[1].count, 2);
  EXPECT_DOUBLE_EQ(shares[1].mean, (1.0 + 1.0 / 2) / 2);
  EXPECT_DOUBLE_EQ(shares[1].extreme, 1.0 / 2);
  for (int realm = 2; realm < ReplayVariety::REALMS; ++realm) EXPECT_EQ(shares[realm].count, 0) << realm;
}

TEST(ReplayVariety, OverlapIsMeasuredOnlyBetweenLivesOfDifferentOrigins) {
  const auto overlap = ReplayVariety::cross_origin_overlap(four_lives());
  // Mortal pairs with the rural life: {x1,q} of 7, {x3,q} of 7, nothing of 9;
  // the three hanmen lives are never paired with each other.
  EXPECT_EQ(overlap[0].count, 3);
  EXPECT_DOUBLE_EQ(overlap[0].mean, (2.0 / 7 + 2.0 / 7 + 0.0) / 3);
  EXPECT_DOUBLE_EQ(overlap[0].extreme, 2.0 / 7);
  EXPECT_EQ(overlap[1].count, 1);
  EXPECT_DOUBLE_EQ(overlap[1].mean, 1.0 / 3);
}

TEST(ReplayVariety, ReportNamesEveryRealmMeasuredAndSaysWhenNothingCould) {
  struct Case {
    const char* what;
    std::vector<LifeCards> lives;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"four lives",
       four_lives(),
       // Of the regular cards alone: x5 of {x1,x3,x5} and x6 x7 x8 new; pairs
       // share {x1} of 4, {x3} of 4 and nothing of 6.
       {"── 前两世未见之卡（自第三世起，按境界） ──",
        "  凡人: 2 世 · 平均 57.5% · 最低 40.0%（常规池 2：平均 66.7% · 最低 33.3%）",
        "  炼气: 2 世 · 平均 75.0% · 最低 50.0%（常规池 2：平均 75.0% · 最低 50.0%）",
        "── 不同出身同一境界的共见之卡（两世共见 / 两世所见） ──",
        "  凡人: 3 对 · 平均 19.0% · 最高 28.6%（常规池 3：平均 16.7% · 最高 25.0%）",
        "  炼气: 1 对 · 平均 33.3% · 最高 33.3%（常规池 1：平均 33.3% · 最高 33.3%）"}},
      {"two lives of one origin",
       {four_lives()[0], four_lives()[1]},
       {"── 前两世未见之卡（自第三世起，按境界） ──", "  （不足三世，无从比较）",
        "── 不同出身同一境界的共见之卡（两世共见 / 两世所见） ──", "  （没有两世出身不同而同历一境）"}},
  };
  for (const Case& c : cases) EXPECT_EQ(ReplayVariety::report_lines(c.lives), c.lines) << c.what;
}

}  // namespace
}  // namespace xianlu
