// How far consecutive lives meet new cards and how far different origins
// share a realm's cards, on lives whose cards are written out by hand.

#include <gtest/gtest.h>

#include "sim/replay_variety.h"

namespace xianlu {
namespace {

using ReplayVariety::LifeCards;
using ReplayVariety::MetCards;

LifeCards life(std::string origin, std::vector<std::string> mortal, std::vector<std::string> qi = {}) {
  LifeCards l;
  l.origin = std::move(origin);
  l.by_realm[0] = std::move(mortal);
  l.by_realm[1] = std::move(qi);
  return l;
}

// Four lives; the third is of another origin and meets a quiet year twice. The x and y cards are drawn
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

TEST(ReplayVariety, CardsNumberedAsMetReadBackAsTheLivesWereShownThem) {
  // Origins met again after another, a card met twice in a life and again in
  // a later life, past the table's first size: each life reads back in order.
  std::vector<LifeCards> lives = {life("hanmen", {"a", "q", "q"}, {"b"}), life("rural", {"q"}, {"a"}),
                                  life("hanmen", {}, {"b", "c"})};
  for (int i = 0; i < 1200; ++i) lives[1].by_realm[2].push_back("event:v19.fd.regular.card_" + std::to_string(i));
  lives[2].by_realm[5] = {"event:v19.fd.regular.card_7", "a"};
  MetCards met(lives);
  // A copy and a moved-to batch keep their own texts once the first is gone.
  MetCards copied = met;
  MetCards moved = std::move(met);
  met = MetCards{};
  met.begin_life("exile_people");
  met.note(0, "z");
  for (const MetCards* batch : {&copied, &moved}) {
    ASSERT_EQ(batch->size(), lives.size());
    EXPECT_EQ(batch->key_count(), 1204u);
    for (std::size_t i = 0; i < lives.size(); ++i) {
      EXPECT_EQ(batch->origin(i), lives[i].origin) << i;
      EXPECT_EQ(batch->life(i).by_realm, lives[i].by_realm) << i;
    }
    // The same text is one number wherever it was met; origins likewise.
    EXPECT_EQ(batch->cards(0, 0)[0], batch->cards(1, 1)[0]);
    EXPECT_EQ(batch->cards(1, 2)[7], batch->cards(2, 5)[0]);
    EXPECT_EQ(batch->origin_number(0), batch->origin_number(2));
    EXPECT_NE(batch->origin_number(0), batch->origin_number(1));
  }
  EXPECT_EQ(met.life(0).origin, "exile_people");
  EXPECT_EQ(met.key(0), "z");
  met.clear();
  EXPECT_TRUE(met.empty());
  EXPECT_EQ(met.key_count(), 0u);
}

TEST(ReplayVariety, NewCardsAreThoseNoEarlierLifeMetAnywhere) {
  const auto shares = ReplayVariety::new_card_shares(MetCards(four_lives()));
  // Second life: x3 x4 of four mortal cards. Third: o2 and x5 of five
  // distinct mortal cards, both qi cards. Fourth: x6 x7 x8 of four mortal
  // cards (o1 was met), y3 of two qi cards.
  EXPECT_EQ(shares[0].count, 3);
  EXPECT_DOUBLE_EQ(shares[0].mean, (2.0 / 4 + 2.0 / 5 + 3.0 / 4) / 3);
  EXPECT_DOUBLE_EQ(shares[0].extreme, 2.0 / 5);
  EXPECT_EQ(shares[1].count, 2);
  EXPECT_DOUBLE_EQ(shares[1].mean, (1.0 + 1.0 / 2) / 2);
  EXPECT_DOUBLE_EQ(shares[1].extreme, 1.0 / 2);
  for (int realm = 2; realm < ReplayVariety::REALMS; ++realm) EXPECT_EQ(shares[realm].count, 0) << realm;
  // A card met three lives ago is no longer new: the player remembers it.
  const auto far = ReplayVariety::new_card_shares(MetCards({life("hanmen", {"a"}), life("hanmen", {"b"}),
                                                            life("hanmen", {"c"}), life("hanmen", {"a", "d"})}));
  EXPECT_DOUBLE_EQ(far[0].mean, (1.0 + 1.0 + 1.0 / 2) / 3);
  EXPECT_DOUBLE_EQ(far[0].extreme, 1.0 / 2);
}

TEST(ReplayVariety, SeenAgainCountsEachLifesDistinctCardsAnyEarlierLifeMet) {
  // Second life: o1 q of four; third: x1 x3 q of seven (q twice counts once);
  // fourth: o1 y1 of six.
  const auto all = ReplayVariety::seen_again(MetCards(four_lives()), 1, 3);
  EXPECT_EQ(all.lives, 3);
  EXPECT_EQ(all.cards, 17);
  EXPECT_EQ(all.met_before, 7);
  // The fourth life alone, still measured against all three before it.
  const auto last = ReplayVariety::seen_again(MetCards(four_lives()), 3, 99);
  EXPECT_EQ(last.lives, 1);
  EXPECT_EQ(last.cards, 6);
  EXPECT_EQ(last.met_before, 2);
  EXPECT_DOUBLE_EQ(ReplayVariety::SeenAgain{}.share(), 0.0);
}

TEST(ReplayVariety, ManyDistinctCardsAreEachKnownAgainInALaterLife) {
  // Thousands of distinct ids, as a long batch meets: a card numbered before
  // the ids outgrew their first table is still the same card afterwards.
  std::vector<std::string> first, second;
  for (int i = 0; i < 3000; ++i) first.push_back("event:v19.mortal.regular.card_" + std::to_string(i));
  for (int i = 0; i < 3000; i += 3) second.push_back(first[static_cast<std::size_t>(i)]);
  for (int i = 0; i < 500; ++i) second.push_back("event:v19.qi.regular.card_" + std::to_string(i));
  const auto seen = ReplayVariety::seen_again(MetCards({life("hanmen", first), life("rural", second)}), 1, 1);
  EXPECT_EQ(seen.cards, 1500);
  EXPECT_EQ(seen.met_before, 1000);
  const auto shares = ReplayVariety::new_card_shares(MetCards({life("hanmen", first), life("rural", second)}));
  EXPECT_DOUBLE_EQ(shares[0].mean, 500.0 / 1500);
}

TEST(ReplayVariety, ArcsGroupATreesCardsAndLeaveOutCardsEveryLifeMeets) {
  struct Case {
    const char* id;
    const char* arc;
  };
  for (const Case& c : {Case{"event:v19.tree.bonds.offer", "tree.bonds"},
                        Case{"event:v19.tree.bonds.finale.calm", "tree.bonds"},
                        Case{"event:v19.gc.regular.river", "event:v19.gc.regular.river"},
                        Case{"event:v19.fd.sect_role.mine_watch", "event:v19.fd.sect_role.mine_watch"},
                        Case{"event:v19.gc.daohao", ""}, Case{"event:v19.qi.found_open.hidden_spring", ""},
                        Case{"event:v19.qi.royal.hunt.spy", ""},
                        Case{"event:v19.fate_chain.hanmen.01", ""}, Case{"event:v19.ripple.qi.01", ""},
                        Case{"opening.hanmen.1", ""}, Case{"", ""}})
    EXPECT_EQ(ReplayVariety::arc_of(c.id), c.arc) << c.id;

  // Four lives reach the golden core, one stays in qi; the tree is met by
  // all four (a tree card met twice in a life counts once), the river by two.
  LifeCards a = life("hanmen", {"m"}, {"q"});
  a.by_realm[3] = {"event:v19.tree.bonds.offer", "event:v19.tree.bonds.support.a", "event:v19.gc.regular.river"};
  LifeCards b = life("rural", {"m"}, {"q"});
  b.by_realm[3] = {"event:v19.tree.bonds.offer", "event:v19.gc.regular.river"};
  LifeCards c = life("royal_orphan", {"m"}, {"q"});
  c.by_realm[3] = {"event:v19.tree.bonds.offer"};
  const LifeCards d = life("clan_branch", {"m"}, {"event:v19.qi.regular.well"});
  // Met by every hanmen life that reached the golden core, but by no other origin: not shared.
  LifeCards e = life("hanmen", {"m"}, {"q"});
  e.by_realm[3] = {"event:v19.tree.bonds.offer", "event:v19.gc.regular.hanmen_only"};
  a.by_realm[3].push_back("event:v19.gc.regular.hanmen_only");
  const auto arcs = ReplayVariety::top_arcs(MetCards({a, b, c, d, e}), 2);
  ASSERT_EQ(arcs.size(), 2U);
  EXPECT_EQ(arcs[0].arc, "tree.bonds");
  EXPECT_EQ(arcs[0].realm, 3);
  EXPECT_EQ(arcs[0].met, 4);
  EXPECT_EQ(arcs[0].reached, 4);
  EXPECT_EQ(arcs[1].arc, "event:v19.gc.regular.river");
  EXPECT_DOUBLE_EQ(arcs[1].share(), 2.0 / 4);
}

TEST(ReplayVariety, ArcsOfEqualShareAreListedByNameThenRealm) {
  // Every arc is met by both lives in each realm it is met in, the later
  // names first: ties keep the order of the arcs' names and realms.
  LifeCards a = life("hanmen", {"event:v19.mortal.regular.zither", "event:v19.tree.wolf.den"},
                     {"event:v19.tree.wolf.den", "event:v19.qi.regular.apricot"});
  LifeCards b = life("rural", {"event:v19.tree.wolf.den", "event:v19.mortal.regular.zither"},
                     {"event:v19.qi.regular.apricot", "event:v19.tree.wolf.den"});
  const std::vector<std::pair<std::string, int>> expected = {{"event:v19.mortal.regular.zither", 0},
                                                             {"event:v19.qi.regular.apricot", 1},
                                                             {"tree.wolf", 0},
                                                             {"tree.wolf", 1}};
  // Asked for fewer, the first of the same order.
  for (const std::size_t count : {9u, 4u, 3u, 1u, 0u}) {
    std::vector<std::pair<std::string, int>> listed;
    for (const auto& arc : ReplayVariety::top_arcs(MetCards({a, b}), count)) listed.emplace_back(arc.arc, arc.realm);
    EXPECT_EQ(listed, std::vector(expected.begin(), expected.begin() + std::min(count, expected.size()))) << count;
  }
}

TEST(ReplayVariety, OverlapIsMeasuredOnlyBetweenLivesOfDifferentOrigins) {
  const auto overlap = ReplayVariety::cross_origin_overlap(MetCards(four_lives()));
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
       // Of the regular cards alone: x3 x4, then x5 of {x1,x3,x5}, then x6 x7
       // x8 new; pairs share {x1} of 4, {x3} of 4 and nothing of 6.
       {"── 前世未见之卡（自第二世起，与此前每一世相比，按境界） ──",
        "  凡人: 3 世 · 平均 55.0% · 最低 40.0%（常规池 3：平均 77.8% · 最低 33.3%）",
        "  炼气: 2 世 · 平均 75.0% · 最低 50.0%（常规池 2：平均 75.0% · 最低 50.0%）",
        "── 不同出身同一境界的共见之卡（两世共见 / 两世所见） ──",
        "  凡人: 3 对 · 平均 19.0% · 最高 28.6%（常规池 3：平均 16.7% · 最高 25.0%）",
        "  炼气: 1 对 · 平均 33.3% · 最高 33.3%（常规池 1：平均 33.3% · 最高 33.3%）",
        "── 重逢之卡（此前某一世已见 / 所见） ──", "  第 2–4 世: 41.2%（7 / 17 张）",
        "── 遇者最多的五条线（遇到者 / 到达该境者） ──", "  （没有可比的线）"}},
      {"seven lives, the last five also apart",
       std::vector<LifeCards>(7, life("hanmen", {"a"})),
       {"── 前世未见之卡（自第二世起，与此前每一世相比，按境界） ──", "  凡人: 6 世 · 平均 0.0% · 最低 0.0%",
        "── 不同出身同一境界的共见之卡（两世共见 / 两世所见） ──", "  （没有两世出身不同而同历一境）",
        "── 重逢之卡（此前某一世已见 / 所见） ──", "  第 2–7 世: 100.0%（6 / 6 张）", "  第 3–7 世: 100.0%（5 / 5 张）",
        "── 遇者最多的五条线（遇到者 / 到达该境者） ──", "  （没有可比的线）"}},
      {"one life",
       {four_lives()[0]},
       {"── 前世未见之卡（自第二世起，与此前每一世相比，按境界） ──", "  （不足两世，无从比较）",
        "── 不同出身同一境界的共见之卡（两世共见 / 两世所见） ──", "  （没有两世出身不同而同历一境）",
        "── 重逢之卡（此前某一世已见 / 所见） ──", "  （不足两世，无从比较）",
        "── 遇者最多的五条线（遇到者 / 到达该境者） ──", "  （没有可比的线）"}},
  };
  for (const Case& c : cases) EXPECT_EQ(ReplayVariety::report_lines(MetCards(c.lives)), c.lines) << c.what;
}

}  // namespace
}  // namespace xianlu
