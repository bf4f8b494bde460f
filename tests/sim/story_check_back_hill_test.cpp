// The story check against a roommate told after the character moved out of
// the shared room to live alone on the back hill.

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

}  // namespace
}  // namespace xianlu
