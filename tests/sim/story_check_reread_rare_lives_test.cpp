// The story check against what a close reading of lives full of rarely met
// cards caught: loose cultivators settled below a lone peak no one let stay, a
// cousin still at his books and a rice shop's keeper still at his counter a
// century on, the provincial examination sat with no county degree, and a
// pine needle and a sword light over the field remembered by a youth who
// glimpsed the immortals some other way; and an elder's nod to the inner
// court awaited by one an elder already took to his peak, and a mud hut's
// wall fallen and a winter robe pawned by one who has a house and silver.

#include <gtest/gtest.h>

#include <vector>

#include "sim/story_check.h"
#include "state/game_state.h"
#include "support/story_case_life.h"

namespace xianlu {
namespace {

TEST(StoryCheck, ReadsWhatRereadLivesOfRareCardsBroke) {
  test::StoryCaseRoom room;
  using K = StoryCheck::Kind;
  const char* const F = test::STORY_FIXTURE_CARD;
  constexpr const char* SQUATTERS_HIDE = "三宗长老并肩而立。峰下那些散修都躲进了石屋，从窗缝里往外看。";
  constexpr const char* SECTS_WATCH = "三宗长老并肩而立。山下的宗门灯火一夜没熄，都在等这一场的结果。";
  constexpr const char* COUSIN = "家里捎来信，说你堂弟不肯再念书了，天天嚷着要上山找你学仙法。";
  constexpr const char* RICE_KEEPER = "你回到城南，米铺的钱掌柜还认得你。他翻出一本发霉的账簿。";
  constexpr const char* PROVINCIAL_EXAM = "你背着书箱去省城赴考，同行的是邻县的一个书生。";
  constexpr const char* PINE_NEEDLE = "断口平滑如镜。这棵松下，落着一片和你当年捡到的一模一样的松针。";
  constexpr const char* FIELD_LIGHT = "一道青光从天边划过，和你少年时在田埂上看见的那道一模一样。";
  constexpr const char* ELDERS_NOD = "内门的门槛不低，外门弟子要进去，非得有内门长老点头不可。";
  constexpr const char* OUTER_YEARS = "在外门熬了这些年，你才等来一个机会。";
  constexpr const char* HUT_WALL = "一场连阴秋雨，你住的土屋塌了半面墙，风从豁口灌进来。";
  constexpr const char* ROBE = "翻来翻去，只有一件过冬的棉袍还值几个钱。";
  const std::vector<test::StoryCase> cases = {
      {"squatters below the peak where none were let stay", "rural", {}, {{F, SQUATTERS_HIDE, 520}},
       K::unintroduced, 1, 5, 480},
      {"squatters below the peak one let stay", "rural", {"散修共主"}, {{F, SQUATTERS_HIDE, 520}},
       K::unintroduced, 0, 5, 480},
      {"the sects' lamps watching a peak with no one below it", "rural", {}, {{F, SECTS_WATCH, 520}},
       K::unintroduced, 0, 5, 480},
      {"a cousin at his books for a man of a hundred and thirteen", "hanmen", {}, {{F, COUSIN, 113}},
       K::child_scene, 1, 1, 66},
      {"a cousin at his books for a man of thirty", "hanmen", {}, {{F, COUSIN, 30}}, K::child_scene, 0, 1, 25},
      {"the rice shop's old keeper knowing a man of a hundred and four", "hanmen", {}, {{F, RICE_KEEPER, 104}},
       K::child_scene, 1, 1, 66},
      {"the rice shop's old keeper knowing a man of sixty", "hanmen", {}, {{F, RICE_KEEPER, 60}}, K::child_scene, 0,
       1, 40},
      {"the provincial exam sat by one who only learned his letters", "hanmen", {"识文断字"},
       {{F, PROVINCIAL_EXAM, 32}}, K::never_had, 1},
      {"the provincial exam sat by a county graduate", "hanmen", {"识文断字", "秀才功名"}, {{F, PROVINCIAL_EXAM, 32}},
       K::never_had, 0},
      {"the pine needle remembered by one who saw a painted crane rider", "rural", {"曾见仙踪"},
       {{F, PINE_NEEDLE, 91}}, K::never_had, 1, 1, 41},
      {"the pine needle remembered by one who chased the light to the top", "rural", {"曾见仙踪", "松下寒针"},
       {{F, PINE_NEEDLE, 91}}, K::never_had, 0, 1, 41},
      {"the field's sword light remembered by one who met a sword-bearer at market", "rural", {"曾见仙踪"},
       {{F, FIELD_LIGHT, 70}}, K::never_had, 1},
      {"the field's sword light remembered by one who knelt to it", "rural", {"曾见仙踪", "田埂剑光"},
       {{F, FIELD_LIGHT, 70}}, K::never_had, 0},
      {"an elder's nod awaited by one an elder took to his peak", "rural", {"随长老上峰"}, {{F, ELDERS_NOD, 102}},
       K::never_had, 1, 1, 82},
      {"an elder's nod awaited by an outer disciple", "rural", {"外门弟子"}, {{F, ELDERS_NOD, 102}}, K::never_had, 0,
       1, 82},
      {"years in the outer court told to one an elder took to his peak", "rural", {"随长老上峰"},
       {{F, OUTER_YEARS, 105}}, K::never_had, 1, 1, 82},
      {"a mud hut's wall fallen on one of silk and silver", "hanmen", {"名利缠身"}, {{F, HUT_WALL, 32}},
       K::never_had, 1},
      {"a mud hut's wall fallen on a poor man", "hanmen", {}, {{F, HUT_WALL, 32}}, K::never_had, 0},
      {"a winter robe pawned by one of silk and silver", "hanmen", {"名利缠身"}, {{F, ROBE, 62}}, K::never_had, 1},
      {"a winter robe pawned by a poor man", "hanmen", {}, {{F, ROBE, 62}}, K::never_had, 0},
  };
  test::expect_story_cases(room.state, cases);
}

}  // namespace
}  // namespace xianlu
