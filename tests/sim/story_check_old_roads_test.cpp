// The story check against what a reading of lives with rare cards caught: an
// old village gone to ruin, read to an abbey child who was never born in one,
// and a soul told new seventy years after it was born.

#include <gtest/gtest.h>

#include <vector>

#include "sim/story_check.h"
#include "support/story_case_life.h"

namespace xianlu {
namespace {

TEST(StoryCheck, ReadsAnOldHomeAndANewSoulAgainstTheLife) {
  test::StoryCaseRoom room;
  using K = StoryCheck::Kind;
  const char* const F = test::STORY_FIXTURE_CARD;
  constexpr const char* VILLAGE = "你忽然很想回凡间看看。当年的村子早已不在，只剩一片荒坡和几座无名的坟。";
  constexpr const char* ROAD =
      "你忽然很想回凡间看看。循着记忆找去，当年走过的那条路早已不在，只剩一片荒坡和几座无名的坟。";
  constexpr const char* NEW_SOUL = "你的元婴生来带着异灵根的性子，成婴不久就想出窍远游。";
  constexpr const char* EVER_SINCE = "你的元婴生来带着异灵根的性子，自成婴那日起就一心想出窍远游。";
  // Each soul was born at 367, where the life's realm was reached.
  const std::vector<test::StoryCase> cases = {
      {"the old village of an abbey child", "daoist_disciple", {}, {{F, VILLAGE, 537}}, K::orphan_kin, 1, 4},
      {"the old village of a farm's son", "rural", {}, {{F, VILLAGE, 537}}, K::orphan_kin, 0, 4},
      {"an old road walked by an abbey child", "daoist_disciple", {}, {{F, ROAD, 537}}, K::orphan_kin, 0, 4},
      {"a soul new seventy years on", "daoist_disciple", {}, {{F, NEW_SOUL, 437}}, K::elapsed_claim, 1, 4, 367},
      {"a soul new three years on", "daoist_disciple", {}, {{F, NEW_SOUL, 370}}, K::elapsed_claim, 0, 4, 367},
      {"a soul restless ever since, seventy years on", "daoist_disciple", {}, {{F, EVER_SINCE, 437}},
       K::elapsed_claim, 0, 4, 367},
  };
  test::expect_story_cases(room.state, cases);
}

}  // namespace
}  // namespace xianlu
