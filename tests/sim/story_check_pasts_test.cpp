// The story check against pasts no card records: a deed, a rival's leaving
// or years at a beast's side told as the life's own, the abbey's line left to
// the character alone while the old abbot lives, and a companion's years told
// nearly spent while the bond holds long after; and the camp's and the
// clan's cards a close reading caught: a boyhood with the fellow met grown, a
// talisman carried since a find no card told, rules carved by the unlettered,
// a formula never learned, a woman of middle age matched as a girl; and
// years of bouts with a defecting elder that no card of the sect gave.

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

TEST(StoryCheck, ReadsPastsTheLifeNeverRecordedAgainstIt) {
  test::StoryCaseRoom room;
  GameState& state = room.state;
  using K = StoryCheck::Kind;
  constexpr const char* F = "event:v19.mortal.regular.fixture";
  constexpr const char* OWN_DEED = "他记得你，说你当年一念之差做下的事，害他师门覆灭。";
  constexpr const char* CHARGE = "你想不起在哪里见过他，他却咬定，当年害他师门覆灭的就是你。";
  constexpr const char* MULE_YEARS = "这些年你上工时常和它一道拉石头，如今它拴在槽边。";
  constexpr const char* MULE_NOW = "这一个多月你被派去跟它一道拉石头，如今它拴在槽边。";
  constexpr const char* OLD_WOUND = "炼气时在一次任务里被妖兽咬穿的左肩，这年入冬却忽然疼了起来。";
  constexpr const char* COLD_SHOULDER = "这年入冬，你的左肩不知怎么疼了起来。";
  constexpr const char* LINE_ALONE = "你师门那一脉，如今只剩你一个人。";
  constexpr const char* SPAN_TOLD = "{spouse_name}困在筑基巅峰多年，寿限只剩不到二十载。";
  constexpr const char* LIFTED = "{spouse_name}闭关三年，出关时眉心多了一粒金芒。";
  constexpr const char* LATER = "山下的集市散了。";
  constexpr const char* BOYHOOD = "他说要跟你算算旧账：谁小时候偷了谁家的枣。";
  constexpr const char* DRINKS = "他说要跟你算算旧账：这些年谁欠了谁一顿酒。";
  constexpr const char* CHARM_YEARS = "你揣着一张焦黑的符纸，是早年在一条废矿道里捡来的。";
  constexpr const char* CHARM_NOW = "你揣着一张焦黑的符纸，是前些日子清一条废矿道时捡来的。";
  constexpr const char* CARVED = "你用了三天把规矩刻进石头：不抢、不偷、欠了要还。";
  constexpr const char* FORMULA = "你低着头，一下一下地凿，心里默念那句口诀。";
  constexpr const char* MATCHED = "管营的军官照着名册给营里到了岁数的姑娘配亲。";
  constexpr const char* BOUTS = "满宗长老都看着你——这些年宗里与他过招最多的，就是你。";
  constexpr const char* ASKED = "宗主闭关未出，满宗长老都看着你，等你拿一个主意。";
  const std::vector<test::StoryCase> cases = {
      {"an old grudge told as the life's own deed", "sect_heaven_chosen", {}, {{F, OWN_DEED, 40}}, K::unintroduced, 1},
      {"an old grudge told as the stranger's charge", "sect_heaven_chosen", {}, {{F, CHARGE, 40}}, K::unintroduced, 0},
      {"years beside the camp's mule no card told", "exile_people", {}, {{F, MULE_YEARS, 38}}, K::unintroduced, 1},
      {"the camp's mule hauled beside this season", "exile_people", {}, {{F, MULE_NOW, 38}}, K::unintroduced, 0},
      {"a wound of a qi mission no card told", "sect_heaven_chosen", {}, {{F, OLD_WOUND, 194}}, K::unintroduced, 1},
      {"a shoulder gone cold this winter", "sect_heaven_chosen", {}, {{F, COLD_SHOULDER, 194}}, K::unintroduced, 0},
      {"the abbey's line left to one whose abbot lives",
       "daoist_disciple",
       {},
       {{F, LINE_ALONE, 180}},
       K::unintroduced,
       1},
      {"the abbey's line left to one who buried the abbot",
       "daoist_disciple",
       {"老观主仙去"},
       {{F, LINE_ALONE, 180}},
       K::unintroduced,
       0},
      {"a companion's last twenty years, the bond held a century on",
       "hanmen",
       {"道侣同修"},
       {{F, SPAN_TOLD, 150}, {F, LATER, 290}},
       K::death_near,
       1},
      {"a companion's last twenty years, the bond held within them",
       "hanmen",
       {"道侣同修"},
       {{F, SPAN_TOLD, 150}, {F, LATER, 168}},
       K::death_near,
       0},
      {"a companion's last twenty years, the bond lost before the century",
       "hanmen",
       {"道侣同修"},
       {{F, SPAN_TOLD, 150}, {F, LATER, 168, "道侣同修"}, {F, LATER, 290}},
       K::death_near,
       0},
      {"a companion's last twenty years, lifted by her step to the golden core",
       "hanmen",
       {"道侣同修"},
       {{F, SPAN_TOLD, 150}, {F, LIFTED, 153}, {F, LATER, 290}},
       K::death_near,
       0},
      {"a companion's years told spent with no bond to hold them",
       "hanmen",
       {},
       {{F, SPAN_TOLD, 150}, {F, LATER, 290}},
       K::death_near,
       0},
      {"a boyhood shared with the fellow first met grown", "clan_branch", {}, {{F, BOYHOOD, 148}}, K::unintroduced, 1},
      {"the fellow's debts of the years they knew each other",
       "clan_branch",
       {},
       {{F, DRINKS, 148}},
       K::unintroduced,
       0},
      {"a talisman carried since a find no card told", "exile_people", {}, {{F, CHARM_YEARS, 60}}, K::unintroduced, 1},
      {"a talisman found on the card itself", "exile_people", {}, {{F, CHARM_NOW, 60}}, K::unintroduced, 0},
      {"rules carved in words by the camp's unlettered", "exile_people", {}, {{F, CARVED, 33}}, K::literacy, 1},
      {"rules carved in words by one the camp taught letters",
       "exile_people",
       {"识文断字"},
       {{F, CARVED, 33}},
       K::literacy,
       0},
      {"a formula said under one's breath, none ever learned", "exile_people", {}, {{F, FORMULA, 28}}, K::never_had, 1},
      {"a formula said under one's breath from the booklet read at night",
       "exile_people",
       {"残诀夜读"},
       {{F, FORMULA, 28}},
       K::never_had,
       0},
      {"a woman of thirty-eight matched as a girl of marrying age",
       "exile_people",
       {},
       {{F, MATCHED, 38}},
       K::child_scene,
       1},
      {"a girl of twenty matched by the roll", "exile_people", {}, {{F, MATCHED, 20}}, K::child_scene, 0},
      {"years of bouts with a defecting elder no card told", "sect_heaven_chosen", {}, {{F, BOUTS, 480}},
       K::unintroduced, 1},
      {"the elders asking the one left to decide", "sect_heaven_chosen", {}, {{F, ASKED, 480}}, K::unintroduced, 0},
  };
  test::expect_story_cases(state, cases);
}

}  // namespace
}  // namespace xianlu
