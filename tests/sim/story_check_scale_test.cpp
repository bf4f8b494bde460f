// The story check against what readers found of a life's scale and household:
// the sect's chosen one told a poor hill of twenty, the inner court's vacancy
// told as news to one it turned away, a home clan's wedding sent to a camp
// child and as strangers to the clan's former head, a schoolmaster's quietest
// pupil or a tutor for the essays among lives that never sat his lessons, a second drought, a spirit
// test and a coffin outside their ages, a foundation's sequel and a core's first years decades on, and
// the steward of one's first day in the sect still thanked in the spirit realm;
// one sworn to teach no more asked to lecture, a heart tribulation told to a
// demon sect's disciple on the orthodox road, an abbey child's three years of
// talismans told a decade after it began them at twelve, the camp's graves
// told twice, a camp yard walked on a cane, a clan-schooled bride taught her
// first characters, a woman of twenty-four at the school's window, three
// years told on a card that passed none, the abbey's bell cracked twice, a
// sick watchman's nights walked by a man of ninety-seven, the fallen court's
// own eunuch at the door a century and a half on, and the eve of the core
// told to a life that holds one.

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

TEST(StoryCheck, ReadsTheLifesScaleAndHouseholdAgainstIt) {
  test::StoryCaseRoom room;
  GameState& state = room.state;
  using K = StoryCheck::Kind;
  constexpr const char* FIXTURE = "event:v19.mortal.regular.fixture";
  constexpr const char* POOR_SECT = "{sect_name}穷，过年时掌门亲自下厨，给全宗二十几个弟子包饺子。";
  constexpr const char* VACANCY = "外门执事私下找你：内门空出一个名额，按资历本该是你的。";
  constexpr const char* WEDDING = "你老家同宗的后辈要成亲了，托人辗转送来一张请帖。";
  constexpr const char* QUIET_PUPIL = "私塾先生常说你是他教过最静的孩子。";
  constexpr const char* ESSAYS = "员外说，只要你改姓入他家门，还能请名师来家里指点你的文章。";
  constexpr const char* SPIRIT_TEST = "县里办了一场测灵。你把手按上测灵石的那一刻，石头里冲出一道白光。";
  constexpr const char* COFFIN = "你让村里的木匠给自己打一口寿材。";
  constexpr const char* SWORD_CALL = "筑基之后，你每晚入睡前都能听见一声极细的剑鸣。";
  constexpr const char* NEW_CORE = "你结丹才几年，金丹还没有完全长稳，一运功，丹田里就有一种轻轻的晃。";
  constexpr const char* OLD_STEWARD = "最后一个是外门的老执事，说你受箓那天，是他替你扫的殿前台阶。";
  constexpr const char* HALL = "传功长老闭了死关，宗门请你暂代传功殿的讲席。";
  constexpr const char* QUESTION = "你正讲到金丹九转，后排一个外门少年忽然站起来问：丹既然已经圆满了，为什么还要碎它？";
  constexpr const char* ACADEMY = "一座凡人的书院请你去讲一次学。";
  constexpr const char* HEART = "魔修化神，渡的不是雷劫，是心劫。";
  constexpr const char* TALISMANS = "窗外走进一个白衣真人：「你画了三年符，可知道符是画给谁看的？」";
  constexpr const char* CANE = "你给自己削了一根竹杖，拄着在院里走了两圈，竟比从前稳当。";
  constexpr const char* FIRST_CHARACTERS = "他穷，却肯在灯下教你认字。";
  constexpr const char* SCHOOL_WINDOW = "私塾不收女孩。你每天借着送饭给弟弟，在窗下站一会儿。";
  constexpr const char* THREE_YEARS = "三年里你替他走遍了荒边的暗路，认得了骨市每一个摊主。";
  constexpr const char* NIGHT_WATCH = "镇上打更的老更夫病倒了，地保问你能不能替他打几夜更。";
  constexpr const char* EUNUCH = "一个自称前朝老宦官的人寻到你的住处，一眼便认出了你那方缺角残印。";
  constexpr const char* CORE_EVE = "结丹前夕，水火二气忽然一齐涌向丹田。";
  constexpr const char* BELL_MID = "event:v19.mortal.regular.abbey_mid_cracked_bell";
  constexpr const char* BELL_OLD = "event:v19.mortal.regular.daoist_old_cracked_bell";
  constexpr const char* GRAVES_MOVED = "event:v19.mortal.regular.exile_old_first_graves";
  constexpr const char* GRAVES_MARKED = "event:v19.mortal.regular.exile_old_grave_markers";
  const std::vector<test::StoryCase> cases = {
      {"the chosen one's sect told a poor hill of twenty", "sect_heaven_chosen", {}, {{FIXTURE, POOR_SECT, 26}},
       K::sect_standing, 1},
      {"a poor scholar's small sect told a poor hill of twenty", "hanmen", {}, {{FIXTURE, POOR_SECT, 26}},
       K::sect_standing, 0},
      {"a vacancy told as news to one the inner court turned away", "hanmen", {"内门落选"}, {{FIXTURE, VACANCY, 142}},
       K::never_had, 1},
      {"a vacancy told to one who never tried for the inner court", "hanmen", {}, {{FIXTURE, VACANCY, 142}},
       K::never_had, 0},
      {"a home clan's wedding sent to a camp child", "exile_people", {}, {{FIXTURE, WEDDING, 220}}, K::orphan_kin, 1},
      {"a home clan's wedding sent to a farm child", "rural", {}, {{FIXTURE, WEDDING, 220}}, K::orphan_kin, 0},
      {"the clan's juniors strangers to its former head", "clan_branch", {"身为族长"}, {{FIXTURE, WEDDING, 194}},
       K::never_had, 1},
      {"the clan's juniors strangers to a branch son", "clan_branch", {}, {{FIXTURE, WEDDING, 194}}, K::never_had, 0},
      {"a schoolmaster's quietest pupil who never learned letters", "rural", {}, {{FIXTURE, QUIET_PUPIL, 16}},
       K::literacy, 1},
      {"a schoolmaster's quietest pupil who learned them", "rural", {"识文断字"}, {{FIXTURE, QUIET_PUPIL, 16}},
       K::literacy, 0},
      {"a schoolmaster's quietest pupil of the clan school", "clan_branch", {}, {{FIXTURE, QUIET_PUPIL, 16}},
       K::literacy, 0},
      {"a tutor for the essays of one who never learned letters", "hanmen", {}, {{FIXTURE, ESSAYS, 27}}, K::literacy,
       1},
      {"a tutor for the essays of one who learned them", "hanmen", {"识文断字"}, {{FIXTURE, ESSAYS, 27}}, K::literacy,
       0},
      {"the upstream dam after the drought years", "rural", {},
       {{"event:v19.mortal.regular.mid_drought", "", 27}, {"event:v19.mortal.regular.mid_water_feud", "", 29}},
       K::repeated_scene, 1},
      {"the upstream dam the one drought", "rural", {}, {{"event:v19.mortal.regular.mid_water_feud", "", 29}},
       K::repeated_scene, 0},
      {"the county's spirit test at twenty-four", "rural", {}, {{FIXTURE, SPIRIT_TEST, 24}}, K::child_scene, 1},
      {"the county's spirit test at seventeen", "rural", {}, {{FIXTURE, SPIRIT_TEST, 17}}, K::child_scene, 0},
      {"a coffin made ready at forty-three", "daoist_disciple", {}, {{FIXTURE, COFFIN, 43}}, K::child_scene, 1},
      {"a coffin made ready at sixty", "daoist_disciple", {}, {{FIXTURE, COFFIN, 60}}, K::child_scene, 0},
      {"a sword heard every night since a foundation sixty-eight years back", "royal_orphan", {},
       {{FIXTURE, SWORD_CALL, 153}}, K::breakthrough_far, 1, 2, 85},
      {"a sword heard every night since a foundation three years back", "royal_orphan", {},
       {{FIXTURE, SWORD_CALL, 88}}, K::breakthrough_far, 0, 2, 85},
      {"a core told as a few years old fifty-five years on", "hanmen", {}, {{FIXTURE, NEW_CORE, 326}},
       K::breakthrough_far, 1, 3, 271},
      {"a core told as a few years old six years on", "hanmen", {}, {{FIXTURE, NEW_CORE, 277}}, K::breakthrough_far,
       0, 3, 271},
      {"the steward of one's first day thanked five hundred years on", "clan_branch", {},
       {{FIXTURE, OLD_STEWARD, 520}}, K::elder_age, 1, 5, 480},
      {"the steward of one's first day thanked a century on", "clan_branch", {}, {{FIXTURE, OLD_STEWARD, 120}},
       K::elder_age, 0, 2, 60},
      {"the lecture hall asked of one sworn to teach no more", "royal_orphan", {"誓不传法"}, {{FIXTURE, HALL, 271}},
       K::never_had, 1},
      {"the lecture hall asked of an elder who teaches", "royal_orphan", {}, {{FIXTURE, HALL, 271}}, K::never_had, 0},
      {"the lecture's question put to one sworn to teach no more", "royal_orphan", {"誓不传法"},
       {{FIXTURE, QUESTION, 277}}, K::never_had, 1},
      {"a mortal academy's lecture for one sworn to teach no more", "medicine_child", {"誓不传法"},
       {{FIXTURE, ACADEMY, 288}}, K::never_had, 1},
      {"a mortal academy's lecture for one who teaches", "medicine_child", {}, {{FIXTURE, ACADEMY, 288}}, K::never_had,
       0},
      {"a heart tribulation told to a demon sect's orthodox disciple", "sect_heaven_chosen", {"魔门弟子"},
       {{FIXTURE, HEART, 580}}, K::never_had, 1},
      {"a heart tribulation told to one on the demon road", "sect_heaven_chosen", {"魔门弟子", "魔道中人"},
       {{FIXTURE, HEART, 580}}, K::never_had, 0},
      {"three years of talismans at twenty-five", "daoist_disciple", {}, {{FIXTURE, TALISMANS, 25}}, K::child_scene, 1},
      {"three years of talismans at fifteen", "daoist_disciple", {}, {{FIXTURE, TALISMANS, 15}}, K::child_scene, 0},
      {"the camp's graves moved, then found unmarked", "exile_people", {},
       {{GRAVES_MOVED, "", 71}, {GRAVES_MARKED, "", 81}}, K::repeated_scene, 1},
      {"the camp's graves told once", "exile_people", {}, {{GRAVES_MARKED, "", 81}}, K::repeated_scene, 0},
      {"a camp dugout's yard walked on a cane", "exile_people", {}, {{FIXTURE, CANE, 62}}, K::orphan_kin, 1},
      {"a farm yard walked on a cane", "rural", {}, {{FIXTURE, CANE, 62}}, K::orphan_kin, 0},
      {"a bride of the clan school taught her first characters", "clan_branch", {}, {{FIXTURE, FIRST_CHARACTERS, 36}},
       K::literacy, 1},
      {"a poor scholar's bride taught her first characters", "hanmen", {}, {{FIXTURE, FIRST_CHARACTERS, 36}},
       K::literacy, 0},
      {"a woman of twenty-four at the school's window", "hanmen", {}, {{FIXTURE, SCHOOL_WINDOW, 24}}, K::child_scene, 1},
      {"a girl of seventeen at the school's window", "hanmen", {}, {{FIXTURE, SCHOOL_WINDOW, 17}}, K::child_scene, 0},
      {"three years told on a card that passed none", "exile_people", {}, {{FIXTURE, THREE_YEARS, 26}},
       K::elapsed_claim, 1},
      {"three years told on a card that passed three", "exile_people", {}, {{FIXTURE, THREE_YEARS, 26, "", 29}},
       K::elapsed_claim, 0},
      {"the abbey's bell cracked in the middle years and again in old age", "daoist_disciple", {},
       {{BELL_MID, "", 37}, {BELL_OLD, "", 45}}, K::repeated_scene, 1},
      {"the abbey's bell cracked once, in old age", "daoist_disciple", {}, {{BELL_OLD, "", 51}}, K::repeated_scene, 0},
      {"a sick watchman's nights walked at ninety-seven", "hanmen", {}, {{FIXTURE, NIGHT_WATCH, 97}}, K::child_scene,
       1},
      {"a sick watchman's nights walked at sixty-two", "hanmen", {}, {{FIXTURE, NIGHT_WATCH, 62}}, K::child_scene, 0},
      {"the fallen court's eunuch at the door at a hundred and fifty-eight", "royal_orphan", {},
       {{FIXTURE, EUNUCH, 158}}, K::elapsed_claim, 1, 2, 127},
      {"the fallen court's eunuch at the door at forty", "royal_orphan", {}, {{FIXTURE, EUNUCH, 40}}, K::elapsed_claim,
       0},
      {"the eve of the core told to a golden core", "medicine_child", {}, {{FIXTURE, CORE_EVE, 276}}, K::realm_word, 1,
       3, 238},
      {"the eve of the core told in the foundation", "medicine_child", {}, {{FIXTURE, CORE_EVE, 200}}, K::realm_word, 0,
       2, 135},
  };
  test::expect_story_cases(state, cases);
}

}  // namespace
}  // namespace xianlu
