// The story check against what a close reading of lives full of rare cards
// caught at their ends: a loose cultivator who had opened a gate and taken
// disciples told at the heavenly gate that he had no sect to pass the Dao on
// to, a lamp kept to the last night for a companion the life never bound
// itself to (the one it lost at the vow walked no stretch beside it), and the
// fellow from home going home on the life's behalf after he was sent word not
// to come again, and a loom at which the sect's child of heaven never sat.

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "sim/story_check.h"
#include "support/story_case_life.h"

namespace xianlu {
namespace {

TEST(StoryCheck, ReadsAnEndingsWordsOfSectAndCompanionAgainstTheLife) {
  test::StoryCaseRoom room;
  using K = StoryCheck::Kind;
  constexpr const char* GATE_OPENED = "你在山上立了块匾，收了三个弟子。";
  constexpr const char* NO_SECT_TO_PASS =
      "劫雷散尽，天门就在眼前，你却先退了一步。没有宗门可传，这一身道法便留给天下所有无门无派的后来人。";
  constexpr const char* LEFT_TO_ALL = "劫雷散尽，天门就在眼前，你却先退了一步。这一身道法便留给天下所有后来人。";
  constexpr const char* HERB_FROST = "你的药草全保住了。开春时篱笆那边已经空了。";
  constexpr const char* BOND_MADE = "那天夜里你们守着阵盘说了很久的话，约定往后的药圃都只种一片。";
  constexpr const char* LAMP_KEPT =
      "你的元婴于黎明离体。\n那个没能陪你走到最后的人离开以后，你常独自点一盏灯坐到天明，一直坐到最后一夜。";
  constexpr const char* FAREWELL = "人散了，名字还在旁人嘴里走着。";
  const std::array<test::StoryReadCase, 5> cases = {{
      {"no sect to pass the Dao on, told of one who opened a gate",
       "daoist_disciple",
       3,
       195,
       {{GATE_OPENED, 266, {"散修", "开山收徒"}}, {NO_SECT_TO_PASS, 651, {}, NO_SECT_TO_PASS}},
       K::never_had,
       1},
      {"no sect to pass the Dao on, told of a loose cultivator who never opened one",
       "daoist_disciple",
       3,
       195,
       {{"你谢绝了所有上门的人，一心打坐。", 266, {"散修"}}, {NO_SECT_TO_PASS, 651, {}, NO_SECT_TO_PASS}},
       K::never_had,
       0},
      {"the Dao left to all who come after, by one who opened a gate",
       "daoist_disciple",
       3,
       195,
       {{GATE_OPENED, 266, {"散修", "开山收徒"}}, {LEFT_TO_ALL, 651, {}, LEFT_TO_ALL}},
       K::never_had,
       0},
      {"a lamp kept for a companion lost at the vow, before any bond",
       "daoist_disciple",
       4,
       386,
       {{HERB_FROST, 116, {"永失道侣"}}, {FAREWELL, 550, {}, LAMP_KEPT}},
       K::unintroduced,
       1},
      {"a lamp kept for a companion who walked beside the life and was lost",
       "daoist_disciple",
       4,
       386,
       {{BOND_MADE, 116, {"曾结道侣", "道侣同修"}}, {FAREWELL, 550, {}, LAMP_KEPT, test::STORY_FIXTURE_CARD, -1,
                                                   nullptr, {"道侣同修"}}},
       K::unintroduced,
       0},
  }};
  test::expect_story_read_cases(room.state, cases);
}

TEST(StoryCheck, ReadsTheFellowsEndAgainstHisGoingForGood) {
  test::StoryCaseRoom room;
  using K = StoryCheck::Kind;
  constexpr const char* FELLOW_LINE = "event:v19.talent.fellow.crack.peak";
  constexpr const char* SENT_AWAY = "捎话的人回来说，他听完只点了点头。";
  constexpr const char* RUN_AFTER = "你追出半条街。他把点心塞给你，骂你没出息，骂完自己先笑了。";
  constexpr const char* HOME_FOR_YOU = "event:v19.talent.fellow.end.代归";
  constexpr const char* WENT_HOME = "他替你回了一趟家乡，回来说镇子还在，那棵树也还在，只是没人记得你们了。";
  constexpr const char* ALONE_AT_CHESS = "event:v19.talent.fellow.end.自弈";
  constexpr const char* PLAYED_ALONE = "他走后，你常一个人摆他留下的那盘棋，执黑也执白，一局下了很多年。";
  const std::vector<test::StoryCase> cases = {
      {"home on the life's behalf after he was sent word not to come", "hanmen", {},
       {{FELLOW_LINE, SENT_AWAY, 366}, {HOME_FOR_YOU, WENT_HOME, 428}}, K::gone_acting, 1, 5, 428},
      {"home on the life's behalf after a visit", "hanmen", {},
       {{FELLOW_LINE, RUN_AFTER, 366}, {HOME_FOR_YOU, WENT_HOME, 428}}, K::gone_acting, 0, 5, 428},
      {"his game played alone after he was sent word not to come", "hanmen", {},
       {{FELLOW_LINE, SENT_AWAY, 366}, {ALONE_AT_CHESS, PLAYED_ALONE, 428}}, K::gone_acting, 0, 5, 428},
  };
  test::expect_story_cases(room.state, cases);
}

TEST(StoryCheck, ReadsALoomInChildhoodAgainstTheOrigin) {
  test::StoryCaseRoom room;
  using K = StoryCheck::Kind;
  const char* const F = test::STORY_FIXTURE_CARD;
  constexpr const char* WOVE = "她们每年七月初七，都要给你上香，求你保佑她们的手巧。你确实织过布，在你很小的时候。";
  const std::vector<test::StoryCase> cases = {
      {"a loom in the childhood of the sect's child of heaven", "sect_heaven_chosen", {}, {{F, WOVE, 701}},
       K::sect_standing, 1, 5, 571},
      {"a loom in a farm girl's childhood", "rural", {}, {{F, WOVE, 701}}, K::sect_standing, 0, 5, 571},
  };
  test::expect_story_cases(room.state, cases);
}

}  // namespace
}  // namespace xianlu
