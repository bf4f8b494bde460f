// The story check against what a close reading of rare cards found: a gift
// of the Dao at the old abbey's mountain told held "many years" three years
// after it came, an empty hill given as a new seat to an elder who had opened
// a peak and taken its disciples, a nascent soul that had flown out of the
// body told standing up in the dantian for the first time, and a sect's chosen
// one, given its best cave as a child, told its merit reaches only the last
// cave on the vein and that it is slower than those who entered with it.

#include <gtest/gtest.h>

#include <vector>

#include "sim/story_check.h"
#include "support/story_case_life.h"

namespace xianlu {
namespace {

TEST(StoryCheck, ReadsALateGiftsYearsAPeaksNewHillASoulsFirstStepsAndAChosenOnesRank) {
  test::StoryCaseRoom room;
  using K = StoryCheck::Kind;
  const char* const F = test::STORY_FIXTURE_CARD;
  constexpr const char* GIFT_LONG_HELD = "那份仙缘落到你身上已经很多年了，你照着法子吐纳，却始终没能真正引气入体。";
  constexpr const char* GIFT_HELD = "那份仙缘落到你身上以后，你一直照着法子吐纳，却始终没能真正引气入体。";
  constexpr const char* EMPTY_HILL = "宗门把后山一座无人的山头拨给你作道场，四方的界碑要由你亲手立下。";
  constexpr const char* FIRST_STEPS = "你的元婴长到了七寸高，第一次在你的丹田里站了起来，摇摇晃晃地走了三步。";
  constexpr const char* LAST_CAVE = "后山灵脉上的洞府按功绩分配。你的功绩刚好够上最末一间。";
  constexpr const char* SLOW_START = "同一批入门的弟子里，你的进境不算快，甚至有些慢。";
  const std::vector<test::StoryCase> cases = {
      {"a gift of the Dao held many years, three years after it came", "daoist_disciple", {"仙缘入道"},
       {{F, GIFT_LONG_HELD, 61}}, K::elapsed_claim, 1, 0, 58},
      {"a gift of the Dao held many years, thirty-five years after it came", "daoist_disciple", {"仙缘入道"},
       {{F, GIFT_LONG_HELD, 61}}, K::elapsed_claim, 0, 0, 26},
      {"a gift of the Dao held since it came, three years on", "daoist_disciple", {"仙缘入道"}, {{F, GIFT_HELD, 61}},
       K::elapsed_claim, 0, 0, 58},
      {"an empty hill given to an elder who opened a peak", "sect_heaven_chosen", {"开山收徒"}, {{F, EMPTY_HILL, 268}},
       K::never_had, 1, 3},
      {"an empty hill given to a core of no peak", "sect_heaven_chosen", {}, {{F, EMPTY_HILL, 268}}, K::never_had, 0,
       3},
      {"a soul that left the body standing up for the first time", "sect_heaven_chosen", {"元婴离体"},
       {{F, FIRST_STEPS, 507}}, K::never_had, 1, 4},
      {"a soul that never left the body standing up for the first time", "sect_heaven_chosen", {},
       {{F, FIRST_STEPS, 300}}, K::never_had, 0, 4},
      {"the sect's chosen one last on the merit roll for the vein's caves", "sect_heaven_chosen", {},
       {{F, LAST_CAVE, 89}}, K::sect_standing, 1, 1},
      {"a branch son last on the merit roll for the vein's caves", "clan_branch", {}, {{F, LAST_CAVE, 89}},
       K::sect_standing, 0, 1},
      {"the sect's chosen one slower than those who entered with it", "sect_heaven_chosen", {},
       {{F, SLOW_START, 56}}, K::sect_standing, 1, 1},
      {"a poor scholar's son slower than those who entered with him", "hanmen", {}, {{F, SLOW_START, 56}},
       K::sect_standing, 0, 1},
  };
  test::expect_story_cases(room.state, cases);
}

}  // namespace
}  // namespace xianlu
