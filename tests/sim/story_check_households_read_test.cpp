// The story check against what a close reading of the poor, the farm, the
// clan and the camp caught: names written and words cut by the unlettered, a
// coming of age and a first harvest at the ages a boy has them, the camp's
// dugout given a house's laying hen and a paper window, old wounds no card
// gave, a method told bought that a card gave otherwise, the shrine's old
// keeper back after his last night, a match made for one already wed, a
// first exam told as failed again, and peak masters picking from the outer
// court one an elder already took up.

#include <gtest/gtest.h>

#include <vector>

#include "sim/story_check.h"
#include "support/story_case_life.h"

namespace xianlu {
namespace {

TEST(StoryCheck, ReadsHouseholdsLettersAndTheDeadAsACloseReadingDid) {
  test::StoryCaseRoom room;
  using K = StoryCheck::Kind;
  const char* const F = test::STORY_FIXTURE_CARD;
  constexpr const char* LANTERN_WRITTEN = "你写下了几个名字，有的你还记得长相。";
  constexpr const char* LANTERN_SPOKEN = "你对着灯念了几个名字，有的你还记得长相。";
  constexpr const char* STONE_CUT = "你在土坡上给祖宗们立了一块碑，碑上刻着：“此地亦故乡。”";
  constexpr const char* STONE_ASKED = "你在土坡上给祖宗们立了一块碑，托营里识字的老人刻了五个字。";
  constexpr const char* COMING_OF_AGE = "你到了成丁的年纪。按乡里的规矩，这一年要行成丁礼。";
  constexpr const char* FIRST_HARVEST = "村里的老人说这孩子往后能顶一个劳力了。";
  constexpr const char* LAYING_HEN = "你娘把家里唯一一只下蛋的母鸡炖了。";
  constexpr const char* PAPER_WINDOW = "半夜醒来，把这些年的事翻来覆去地想，想到窗纸发白。";
  constexpr const char* DAWN = "半夜醒来，把这些年的事翻来覆去地想，想到天边发白。";
  constexpr const char* OLD_WOUNDS = "身上那些早年落下的旧伤，阴雨天也不再作痛了。";
  constexpr const char* OLD_ACHES = "身上那些经年累月落下的酸痛，阴雨天也不再犯了。";
  constexpr const char* BOOK_STALL = "你修的那本功法是从坊市书摊上买来的刻本。";
  constexpr const char* BOUGHT_NOW = "去年你在坊市书摊上买了一本刻本，上头画着你修的那门功法的行气图。";
  constexpr const char* RUBBING = "event:v19.tree.clan.support.rubbing";
  constexpr const char* KEEPER = "看守祠堂的老族叔递给你一卷棉纸和一块墨锭。";
  constexpr const char* MATCH = "族长说，这门亲事，族里已经替你答应了一半。";
  constexpr const char* SECT_MATCH = "家族来信，说城东一户修真世家愿与你联姻。";
  constexpr const char* EXAM_AGAIN = "放榜那日，你又没有名字。";
  constexpr const char* EXAM_FIRST = "放榜那日，榜上没有你的名字。老童生问：「头一回不中，往后还考么？」";
  constexpr const char* PEAK_MASTERS = "几位峰主在外门挑弟子，两人都点了你的名字。";
  const std::vector<test::StoryCase> cases = {
      {"names written on a lantern by a farmhand who never learned letters", "rural", {}, {{F, LANTERN_WRITTEN, 27}},
       K::literacy, 1},
      {"names written on a lantern by one who learned them", "rural", {"识文断字"}, {{F, LANTERN_WRITTEN, 27}},
       K::literacy, 0},
      {"names spoken over a lantern", "rural", {}, {{F, LANTERN_SPOKEN, 27}}, K::literacy, 0},
      {"words cut in the forefathers' stone by the camp's unlettered", "exile_people", {}, {{F, STONE_CUT, 41}},
       K::literacy, 1},
      {"words cut for the camp's unlettered by one who reads", "exile_people", {}, {{F, STONE_ASKED, 41}},
       K::literacy, 0},
      {"a boy's coming of age at twenty-three", "clan_branch", {}, {{F, COMING_OF_AGE, 23}}, K::child_scene, 1},
      {"a coming of age at twenty", "clan_branch", {}, {{F, COMING_OF_AGE, 20}}, K::child_scene, 0},
      {"a first harvest share at twenty-five", "rural", {}, {{F, FIRST_HARVEST, 25}}, K::child_scene, 1},
      {"a first harvest share at seventeen", "rural", {}, {{F, FIRST_HARVEST, 17}}, K::child_scene, 0},
      {"a laying hen of the camp's dugout", "exile_people", {}, {{F, LAYING_HEN, 20}}, K::orphan_kin, 1},
      {"a laying hen of a farm", "rural", {}, {{F, LAYING_HEN, 20}}, K::orphan_kin, 0},
      {"a paper window of the camp's dugout", "exile_people", {}, {{F, PAPER_WINDOW, 36}}, K::orphan_kin, 1},
      {"the dawn over the camp", "exile_people", {}, {{F, DAWN, 36}}, K::orphan_kin, 0},
      {"old wounds healed that no card gave", "clan_branch", {}, {{F, OLD_WOUNDS, 42}}, K::unintroduced, 1},
      {"old aches eased", "clan_branch", {}, {{F, OLD_ACHES, 42}}, K::unintroduced, 0},
      {"a method told bought at a stall as the life's own past", "exile_people", {}, {{F, BOOK_STALL, 76}},
       K::unintroduced, 1},
      {"a copy bought at a stall on the card itself", "exile_people", {}, {{F, BOUGHT_NOW, 76}}, K::unintroduced, 0},
      {"the shrine's old keeper handing paper after his last night", "clan_branch", {"守祠族叔故去"},
       {{RUBBING, KEEPER, 139}}, K::gone_acting, 1},
      {"the shrine's old keeper handing paper while he lives", "clan_branch", {}, {{RUBBING, KEEPER, 139}}, K::gone_acting,
       0},
      {"a clan's match made for a married man", "clan_branch", {"成家立业"}, {{F, MATCH, 92}}, K::never_had, 1},
      {"a clan's match made for a Dao companion's partner", "clan_branch", {"道侣同修"}, {{F, MATCH, 92}},
       K::never_had, 1},
      {"a clan's match made for the unwed", "clan_branch", {}, {{F, MATCH, 92}}, K::never_had, 0},
      {"a cultivating house's match for a married man", "clan_branch", {"成家立业"}, {{F, SECT_MATCH, 111}},
       K::never_had, 1},
      {"the first exam told as one failed again", "hanmen", {"识文断字"}, {{F, EXAM_AGAIN, 28}}, K::unintroduced, 1},
      {"the first exam told as the first", "hanmen", {"识文断字"}, {{F, EXAM_FIRST, 28}}, K::unintroduced, 0},
      {"peak masters picking one an elder took to his peak", "rural", {"随长老上峰"}, {{F, PEAK_MASTERS, 53}},
       K::never_had, 1},
      {"peak masters picking in the outer court", "rural", {}, {{F, PEAK_MASTERS, 53}}, K::never_had, 0},
  };
  test::expect_story_cases(room.state, cases);
}

}  // namespace
}  // namespace xianlu
