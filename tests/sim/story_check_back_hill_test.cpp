// The story check against a roommate told after the character moved out of
// the shared room to live alone on the back hill, and against the heart
// demon that sits in a woman's likeness told as a man.

#include <gtest/gtest.h>

#include <vector>

#include "sim/story_check.h"
#include "state/game_state.h"
#include "support/story_case_life.h"

namespace xianlu {
namespace {

TEST(StoryCheck, ReadsARoommateAgainstALifeAloneOnTheBackHill) {
  test::StoryCaseRoom room;
  using K = StoryCheck::Kind;
  // A shipped card that does not gate on the move, so only the words given are read against it.
  const char* const F = "event:v19.tree.sect_inner.support.library";
  constexpr const char* RIVAL = "又过了几年，内门又放出两个名额。和你一起递名帖的，还有与你同住一屋的一位外门弟子。";
  constexpr const char* WAGES = "宗门门小人少，这个月的灵石月俸又迟了。同屋的师兄提议一起下山接些散活。";
  constexpr const char* FELLOW = "又过了几年，内门又放出两个名额。和你一起递名帖的，还有与你同年入门的一位外门弟子。";
  const std::vector<test::StoryCase> cases = {
      {"a roommate to one who moved to the back hill", "medicine_child", {"后山独居"}, {{F, RIVAL, 100}},
       K::gone_acting, 1, 1},
      {"a roommate's errand to one who moved to the back hill", "medicine_child", {"后山独居"},
       {{F, WAGES, 90}}, K::gone_acting, 1, 1},
      {"a roommate to one who stayed in the outer court", "medicine_child", {}, {{F, RIVAL, 100}},
       K::gone_acting, 0, 1},
      {"a fellow of the same year to one on the back hill", "medicine_child", {"后山独居"}, {{F, FELLOW, 100}},
       K::gone_acting, 0, 1},
  };
  test::expect_story_cases(room.state, cases);
}

TEST(StoryCheck, ReadsTheHeartDemonInOnesLikenessAsOnesOwnSex) {
  test::StoryCaseRoom room;
  GameState& state = room.state;
  constexpr const char* HE = "你闭关的第三年，有一天睁开眼，看见洞府里坐着另一个你。他穿着你的道袍，用你的姿势打坐。";
  constexpr const char* IT = "你闭关的第三年，有一天睁开眼，看见洞府里坐着另一个你。它穿着你的道袍，用你的姿势打坐。";
  struct Case {
    const char* what;
    const char* gender;
    const char* text;
    std::int64_t expected;
  };
  const std::vector<Case> cases = {
      {"a woman's likeness told as a man", "female", HE, 1},
      {"a man's likeness told as a man", "male", HE, 0},
      {"a woman's likeness told as an it", "female", IT, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::start_story_case_life(state, "medicine_child", c.gender, 3, 220);
    StoryCheck check;
    check.begin_life(1, state);
    test::read_story_case_cards(state, check, {{test::STORY_FIXTURE_CARD, c.text, 285}});
    EXPECT_EQ(check.count(StoryCheck::Kind::gender), c.expected);
  }
}

}  // namespace
}  // namespace xianlu
