// The story check against what a close reading of lives of rare cards found:
// a branch's son who took the clan's chair still kept under the main line,
// sent to watch its library and called back to head a clan he already heads,
// a clan raised to an immortal house told down to its last old man,
// a loose cultivator standing surety as his sect's elder, and a false core
// recast true told of a middling grade the next day.

#include <gtest/gtest.h>

#include <vector>

#include "sim/story_check.h"
#include "state/game_state.h"
#include "support/story_case_life.h"

namespace xianlu {
namespace {

TEST(StoryCheck, ReadsTheClansHeadAsTheHead) {
  test::StoryCaseRoom room;
  using K = StoryCheck::Kind;
  const char* const F = test::STORY_FIXTURE_CARD;
  constexpr const char* KEPT_UNDER = "这些年嫡房处处压旁支一头，好差事、好丹药、好师父，轮不到你们。";
  constexpr const char* LIBRARY_WATCH = "族里的藏经阁缺一个守夜的，管事挑中了你。守阁是杂役的差事。";
  constexpr const char* RECALLED = "族老们商量了三天，最后想起了你这个旁支出身的筑基。";
  constexpr const char* MEDIATION = "你与人结了仇，对方背后有宗门撑腰。主家愿意出面调停。";
  constexpr const char* HALL_INVITE = "主家的族老破天荒请你们这一支进祠堂议事，说是看在你这位筑基修士的面上。";
  constexpr const char* EMPTY_CHAIR = "族老们关起门吵了七天，最后有人提了一句：不如请那位结了丹的旁支来做家主。";
  constexpr const char* LAST_OF_KIN = "你神识一扫，便知道族人只剩一个了：一个身子骨很弱的老人，守在祠堂里。";
  const std::vector<test::StoryCase> cases = {
      {"the main line's yoke told to the clan's head", "clan_branch", {"身为族长"}, {{F, KEPT_UNDER, 127}},
       K::never_had, 1, 1, 54},
      {"the main line's yoke told to a branch's son", "clan_branch", {"嫡庶压迫"}, {{F, KEPT_UNDER, 127}},
       K::never_had, 0, 1, 54},
      {"the library's night watch given to the clan's head", "clan_branch", {"身为族长"}, {{F, LIBRARY_WATCH, 61}},
       K::never_had, 1, 1, 54},
      {"the library's night watch given to the clan's pillar", "clan_branch", {"族中砥柱"},
       {{F, LIBRARY_WATCH, 61}}, K::never_had, 1, 1, 54},
      {"the library's night watch given to a branch's son", "clan_branch", {}, {{F, LIBRARY_WATCH, 61}},
       K::never_had, 0, 1, 54},
      {"the clan's head called back to head it", "clan_branch", {"身为族长"}, {{F, RECALLED, 167}}, K::never_had,
       1, 2, 136},
      {"a branch's son called back to head the clan", "clan_branch", {}, {{F, RECALLED, 167}}, K::never_had, 0, 2,
       136},
      {"the main house's mediation offered to the clan's head", "clan_branch", {"身为族长"}, {{F, MEDIATION, 163}},
       K::never_had, 1, 2, 136},
      {"the main house's hall opened to the clan's head as a branch", "clan_branch", {"身为族长"},
       {{F, HALL_INVITE, 172}}, K::never_had, 1, 2, 136},
      {"the main house's hall opened to a branch's son", "clan_branch", {}, {{F, HALL_INVITE, 172}}, K::never_had, 0,
       2, 136},
      {"the empty chair offered to the clan's head", "clan_branch", {"身为族长"}, {{F, EMPTY_CHAIR, 278}},
       K::never_had, 1, 3, 223},
      {"the last of the kin of a clan risen to an immortal house", "clan_branch", {"仙族鼎盛"},
       {{F, LAST_OF_KIN, 488}}, K::never_had, 1, 5, 488},
      {"the last of the kin of a clan left to wither", "clan_branch", {}, {{F, LAST_OF_KIN, 488}}, K::never_had, 0, 5,
       488},
  };
  test::expect_story_cases(room.state, cases);
}

TEST(StoryCheck, ReadsASuretyAndACoresGradeAgainstWhatTheLifeHolds) {
  test::StoryCaseRoom room;
  using K = StoryCheck::Kind;
  const char* const F = test::STORY_FIXTURE_CARD;
  constexpr const char* ELDERS_SURETY = "你在刑堂上站了一整天，以金丹长老的身份作保。";
  constexpr const char* MIDDLING = "金丹结到一半，你内视丹田，品相只算中平。";
  const std::vector<test::StoryCase> cases = {
      {"a sect elder's surety stood by a loose cultivator", "clan_branch", {}, {{F, ELDERS_SURETY, 252}},
       K::sect_standing, 1, 3, 223},
      {"a sect elder's surety stood by a core of the sect", "clan_branch", {"外门弟子"}, {{F, ELDERS_SURETY, 252}},
       K::sect_standing, 0, 3, 223},
      {"a middling grade told of a core recast true", "clan_branch", {"真丹重铸"}, {{F, MIDDLING, 340}},
       K::never_had, 1, 3, 157},
      {"a middling grade told of a core of no grade told", "clan_branch", {}, {{F, MIDDLING, 340}}, K::never_had, 0,
       3, 157},
  };
  test::expect_story_cases(room.state, cases);
}

}  // namespace
}  // namespace xianlu
