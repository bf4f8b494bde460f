// The story check against what a close reading of lives off any sect's roll
// caught: a snowy day knelt at a school's gate, a scroll bought years before
// and a letter from home left unanswered, none of which any card told; a
// sect's forbidden ground, its old ancestor's pill room and its scripture hall
// reached for by a loose cultivator; a core told not yet reached by one who
// formed it long ago; and a promise to stay in the village told kept only
// days, years after it was.

#include <gtest/gtest.h>

#include <vector>

#include "sim/story_check.h"
#include "state/game_state.h"
#include "support/story_case_life.h"

namespace xianlu {
namespace {

TEST(StoryCheck, ReadsWhatLoneRoadsNeverHeld) {
  test::StoryCaseRoom room;
  using K = StoryCheck::Kind;
  const char* const F = test::STORY_FIXTURE_CARD;
  constexpr const char* KNELT = "你想起当年在书院门外跪过的那个雪天。如今那家书院的山长，正跪在你的殿前。";
  constexpr const char* TURNED_AWAY =
      "镇上那家书院，当年从不收交不起束脩的寒门子弟。如今那家书院的山长，正跪在你的殿前。";
  constexpr const char* KEPT_SCROLL = "多年前在坊市旧摊上淘来一卷血色残卷，你一直压在箱底，没有烧掉。";
  constexpr const char* FOUND_SCROLL = "你在坊市旧摊上翻到一卷血色残卷，摊主不识货，三块灵石便卖给了你。";
  constexpr const char* UNANSWERED = "刀柄上缠的布条，是家里人一圈圈缠上的。那一年家里捎信让你回去，你没有回。";
  constexpr const char* FORGOTTEN = "刀柄上缠的布条，是家里人一圈圈缠上的。这些年它一直压在包袱底下，你竟忘了。";
  constexpr const char* SECT_FIRE = "宗门禁地下有一条地火脉，百年来只有两人下去又上来。";
  constexpr const char* HILL_FIRE = "北边荒山的山腹里有一条地火脉，百年来只有两人下去又上来。";
  constexpr const char* SECT_PILL = "听说宗门老祖的丹房里还存着一炉延寿丹，只是老祖向来不轻易开炉。";
  constexpr const char* HERMIT_PILL = "听说东山隐居的一位老祖，丹房里还存着一炉延寿丹，只是老祖向来不轻易开炉。";
  constexpr const char* HALL_BOOKS = "你翻遍了藏经阁的典籍，都说这是元婴将成之兆。";
  constexpr const char* ANY_BOOKS = "你翻遍了能找到的典籍，都说这是元婴将成之兆。";
  constexpr const char* NO_CORE_YET = "你还没到结丹，天上却总有雷云跟着你，像是认错了人。";
  constexpr const char* FAR_FROM_TRIAL = "离渡劫还远得很，天上却总有雷云跟着你，像是认错了人。";
  constexpr const char* DAYS_STAYED = "你答应留下，却没待几天就为修行的事离了村子。那把柴刀还插在石碾上，锈了。";
  constexpr const char* LEFT_AT_LAST = "你答应留下，到头来还是为修行的事离了村子。那把柴刀还插在石碾上，锈了。";
  constexpr const char* AT_THE_VILLAGE = "你把想学拳的年轻人都劝了回去。";
  const std::vector<test::StoryCase> cases = {
      {"a school's gate knelt at, which no card told", "hanmen", {}, {{F, KNELT, 300}}, K::unintroduced, 1, 4},
      {"a school that took no poor boys", "hanmen", {}, {{F, TURNED_AWAY, 300}}, K::unintroduced, 0, 4},
      {"a scroll kept since a stall no card told", "hanmen", {}, {{F, KEPT_SCROLL, 350}}, K::unintroduced, 1, 3},
      {"a scroll bought at the stall that day", "hanmen", {}, {{F, FOUND_SCROLL, 350}}, K::unintroduced, 0, 3},
      {"a letter from home left unanswered, which no card told", "rural", {}, {{F, UNANSWERED, 408}},
       K::unintroduced, 1, 4},
      {"a knife from home forgotten in the pack", "rural", {}, {{F, FORGOTTEN, 408}}, K::unintroduced, 0, 4},
      {"a sect's forbidden ground for a loose cultivator", "hanmen", {}, {{F, SECT_FIRE, 340}}, K::sect_standing, 1,
       3},
      {"a sect's forbidden ground for its disciple", "hanmen", {"宗门弟子"}, {{F, SECT_FIRE, 340}},
       K::sect_standing, 0, 3},
      {"a fire vein under a bare hill", "hanmen", {}, {{F, HILL_FIRE, 340}}, K::sect_standing, 0, 3},
      {"a sect ancestor's pills for a loose cultivator", "hanmen", {}, {{F, SECT_PILL, 360}}, K::sect_standing, 1,
       3},
      {"a sect ancestor's pills for his outer disciple", "hanmen", {"外门弟子"}, {{F, SECT_PILL, 360}},
       K::sect_standing, 0, 3},
      {"a hermit ancestor's pills", "hanmen", {}, {{F, HERMIT_PILL, 360}}, K::sect_standing, 0, 3},
      {"a sect's scripture hall searched by a loose cultivator", "hanmen", {}, {{F, HALL_BOOKS, 370}},
       K::sect_standing, 1, 3},
      {"a sect's scripture hall searched by its disciple", "hanmen", {"内门弟子"}, {{F, HALL_BOOKS, 370}},
       K::sect_standing, 0, 3},
      {"whatever books could be found", "hanmen", {}, {{F, ANY_BOOKS, 370}}, K::sect_standing, 0, 3},
      {"a core not yet reached, told in the golden core", "rural", {}, {{F, NO_CORE_YET, 232}}, K::realm_word, 1, 3},
      {"a core not yet reached, told at the foundation", "rural", {}, {{F, NO_CORE_YET, 130}}, K::realm_word, 0, 2},
      {"the trial still far, told in the golden core", "rural", {}, {{F, FAR_FROM_TRIAL, 232}}, K::realm_word, 0, 3},
      {"days of staying, ten years after the village was last shown", "rural", {},
       {{F, AT_THE_VILLAGE, 96}, {F, DAYS_STAYED, 106}}, K::elapsed_claim, 1, 1},
      {"days of staying, the year after", "rural", {}, {{F, AT_THE_VILLAGE, 96}, {F, DAYS_STAYED, 97}},
       K::elapsed_claim, 0, 1},
      {"leaving at last, ten years on", "rural", {}, {{F, AT_THE_VILLAGE, 96}, {F, LEFT_AT_LAST, 106}},
       K::elapsed_claim, 0, 1},
  };
  test::expect_story_cases(room.state, cases);
}

}  // namespace
}  // namespace xianlu
