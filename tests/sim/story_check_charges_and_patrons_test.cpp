// The story check against pasts and holdings a close reading found no card
// gave: a family's tomb charge of generations, a fellow porter, a register of
// the rescued, a village of the branch's own, a flying sword of a century, a
// furnace of one's own; and patrons offered to one already bound: a clan's
// register to a house's retainer or a sect's disciple, a demon sect's elder
// seat to one on a sect's roll; and a ferry crossed or a tiled roof heard in
// the rain by one held in the camp.

#include <gtest/gtest.h>

#include <vector>

#include "core/log.h"
#include "services/services.h"
#include "sim/story_check.h"
#include "state/game_state.h"
#include "support/story_case_life.h"
#include "support/test_env.h"

namespace xianlu {
namespace {

// Cases mostly come in pairs that differ in one thing: the wording, with origin and tags held
// still, or the tags or origin, with the wording held still. The row expecting 1 proves a rule
// fires, and its partner expecting 0 proves the rule is no broader than that one difference.
TEST(StoryCheck, ReadsChargesAndHoldingsNoCardGave) {
  test::StoryCaseRoom room;
  // A reference into the room, so the room has to outlive every case read below.
  GameState& state = room.state;
  using K = StoryCheck::Kind;
  // Every row uses this one id, so a difference in count can't come from the card's id.
  constexpr const char* F = "event:v19.mortal.regular.fixture";
  constexpr const char* TOMB_OF_OLD = "村后那座前朝古陵，官府托你家世代看守，只是这些年巡陵的一向是你父亲。";
  // The same duty as above, but handed over within the text once the old keeper dies, so it needs
  // no earlier card.
  constexpr const char* TOMB_GIVEN = "村后那座前朝古陵，原先看陵的老汉死后，官府每年出几斗米，把这差事派给了你家。";
  constexpr const char* PORTER_OF_OLD = "腊月里，跟你一起扛活的小六病倒在城隍庙的墙根下。";
  // He falls ill at the same temple wall in both tellings; here he is brought in as a stranger
  // before his name is used.
  constexpr const char* PORTER_MET = "同你一道扛包的有个后生，大伙叫他小六，这天他病倒在城隍庙的墙根下。";
  // Both rescue rows hold 救人一命, which backs one rescue but not a book of names kept over years.
  constexpr const char* REGISTER = "你翻出一本旧册子——这些年你救过的人，册子上都记着名字。";
  constexpr const char* REMEMBERED = "你想了半夜才想起来：当年你救下的那个人，报给你的就是这个名字。";
  constexpr const char* BRANCH_VILLAGE = "本家的管事骑着青鬃马进了分支的村口，把一张朱红名帖钉在祠堂门上。";
  constexpr const char* BRANCH_YARD = "本家的管事穿过月洞门进了分支住的偏院，把一张朱红名帖钉在偏院的门上。";
  // At 271 a hundred-odd years would fit within the life, so what is counted is the unexplained
  // sword, not the arithmetic.
  constexpr const char* SWORD_CENTURY = "你用了一百多年的那柄飞剑，终于在一次斗法里断了。";
  constexpr const char* SWORD_WORN = "你佩了多年的那柄剑，终于在一次斗法里断了。";
  constexpr const char* FURNACE_OWN = "你炉中的这一炉养元丹，火候到了九成。";
  constexpr const char* FURNACE_BOUGHT = "你在坊市买下一只旧丹炉，头一回照着丹方开炉。";
  // Read against four standings: 世家门下, 赵家门客 and 宗门在册 each give 1, and no tag at all gives 0.
  constexpr const char* CLAN_REGISTER = "一个大世家愿把你的名字写进族谱旁支：从此你也算世家中人。";
  // Both rows hold 魔道中人 and only the added 宗门在册 turns 0 into 1, so being a demon cultivator
  // doesn't rule the offer out.
  constexpr const char* DEMON_SEAT = "一座魔宗派人来请你做太上长老，许你一条灵脉、三百魔奴。";
  // The kind orphan_kin covers surroundings foreign to an origin as well as kin, hence a ferry
  // counted for exile_people and not for rural.
  constexpr const char* FERRY = "渡船上两伙人为了争一块挡风的地方吵了起来。";
  constexpr const char* TILES = "夜里下起了雨，雨点打在瓦上，一阵紧一阵慢。";
  // The rain of the passage above without its roof tiles; origin and age stay the same, so the
  // tiles alone make the count.
  constexpr const char* RAIN = "夜里下起了雨，一阵紧一阵慢。";
  constexpr const char* FAMED = "你一身蛮力在乡里出了名。镇上米行的东家找上门来。";
  constexpr const char* SEEN = "你替镇上米行卸货，一口气把三袋米扛上了仓楼，东家在底下看得直咂嘴。";
  // The attackers are 魔修, which clashes with 魔门弟子 but not with 内门弟子.
  constexpr const char* SIEGE = "魔修大举犯境，宗门外围三峰接连失守。";
  constexpr const char* SPONSOR = "同村一户人家的后人如今在世家门下当差，捎信说可以替你引荐。";
  const std::vector<test::StoryCase> cases = {
      {"a tomb charge of generations no card gave", "rural", {}, {{F, TOMB_OF_OLD, 15}}, K::unintroduced, 1},
      {"a tomb charge given on the card", "rural", {}, {{F, TOMB_GIVEN, 15}}, K::unintroduced, 0},
      {"a fellow porter of old", "hanmen", {}, {{F, PORTER_OF_OLD, 25}}, K::unintroduced, 1},
      {"a fellow porter met on the card", "hanmen", {}, {{F, PORTER_MET, 25}}, K::unintroduced, 0},
      {"a register of the rescued", "royal_orphan", {"救人一命"}, {{F, REGISTER, 387}}, K::unintroduced, 1},
      {"the one rescued remembered", "royal_orphan", {"救人一命"}, {{F, REMEMBERED, 387}}, K::unintroduced, 0},
      {"a village of the branch's own", "clan_branch", {}, {{F, BRANCH_VILLAGE, 127}}, K::unintroduced, 1},
      {"the branch's side yard", "clan_branch", {}, {{F, BRANCH_YARD, 127}}, K::unintroduced, 0},
      {"a flying sword of a century", "daoist_disciple", {"剑修"}, {{F, SWORD_CENTURY, 271}}, K::unintroduced, 1},
      {"a sword worn for years", "daoist_disciple", {"剑修"}, {{F, SWORD_WORN, 271}}, K::unintroduced, 0},
      {"a furnace of one's own no card gave", "sect_heaven_chosen", {}, {{F, FURNACE_OWN, 177}}, K::unintroduced, 1},
      {"a furnace bought on the card", "sect_heaven_chosen", {}, {{F, FURNACE_BOUGHT, 177}}, K::unintroduced, 0},
      {"a clan's register offered to a house's retainer",
       "hanmen",
       {"世家门下"},
       {{F, CLAN_REGISTER, 191}},
       K::never_had,
       1},
      {"a clan's register offered to the young lord's companion",
       "hanmen",
       {"赵家门客"},
       {{F, CLAN_REGISTER, 191}},
       K::never_had,
       1},
      {"a clan's register offered to a sect's disciple",
       "hanmen",
       {"宗门在册"},
       {{F, CLAN_REGISTER, 277}},
       K::never_had,
       1},
      {"a clan's register offered to a loose cultivator", "hanmen", {}, {{F, CLAN_REGISTER, 191}}, K::never_had, 0},
      {"a patron's introduction to the young lord's companion",
       "hanmen",
       {"赵家门客"},
       {{F, SPONSOR, 39}},
       K::never_had,
       1},
      {"a demon sect's elder seat for one on a roll",
       "daoist_disciple",
       {"魔道中人", "宗门在册"},
       {{F, DEMON_SEAT, 373}},
       K::never_had,
       1},
      {"a demon sect's elder seat for a lone demon",
       "daoist_disciple",
       {"魔道中人"},
       {{F, DEMON_SEAT, 373}},
       K::never_had,
       0},
      {"a strength famed in a past no card gave", "hanmen", {}, {{F, FAMED, 30}}, K::unintroduced, 1},
      {"a strength seen on the card", "hanmen", {}, {{F, SEEN, 30}}, K::unintroduced, 0},
      {"demon cultivators besieging a demon sect", "daoist_disciple", {"魔门弟子"}, {{F, SIEGE, 300}}, K::never_had, 1},
      {"demon cultivators besieging an orthodox sect",
       "daoist_disciple",
       {"内门弟子"},
       {{F, SIEGE, 300}},
       K::never_had,
       0},
      {"a ferry crossed by one held in the camp", "exile_people", {}, {{F, FERRY, 31}}, K::orphan_kin, 1},
      {"a ferry crossed by a farm's son", "rural", {}, {{F, FERRY, 31}}, K::orphan_kin, 0},
      {"rain on the tiles of a camp dugout", "exile_people", {}, {{F, TILES, 29}}, K::orphan_kin, 1},
      {"rain heard in the night in the camp", "exile_people", {}, {{F, RAIN, 29}}, K::orphan_kin, 0},
  };
  // The rows share one state, so no tag may linger from row to row: the loose cultivator's row
  // follows the 宗门在册 row with the same text, and a leftover tag would turn its expected 0 into 1.
  test::expect_story_cases(state, cases);
}

}  // namespace
}  // namespace xianlu
