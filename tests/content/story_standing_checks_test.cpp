// Cards that lean on where the life stands (a fresh realm, living elders, a
// craft, its last years) carry the gates that make their words true.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "content/story_test_cards.h"
#include "content/content_check.h"
#include "content/story_standing_checks.h"

namespace xianlu::content_check {
namespace {

// Each base card is bare and const, and with() gives a changed card for each gated case. Near
// misses stand beside the sound gates, so a case can show that a gate is present but too loose.
// Only the presence of a fault is compared, not its wording.
TEST(StoryStanding, ACardLeaningOnWhereTheLifeStandsCarriesItsGate) {
  struct Case {
    const char* what;
    Json card;
    bool faulty;
  };
  // Needs both gates, each no wider than the table allows. A missing gate reads as -1 and fails,
  // so the years alone are not enough. With max_realm 2, a span of 2 years passes and 9 fails, so
  // the table's limit for this wording must lie from 2 to 8.
  const Json feast = card_saying("宗门为你摆了筑基宴，师兄们轮番敬酒。");
  // A missing max_age reads as 0, which counts as no gate. 120 fails and 60 passes, so the oldest
  // age allowed for this wording must lie from 60 to 119.
  const Json mother = card_saying("你娘说，灶上还温着粥。");
  const Json craft = card_saying("你年轻时学过几年木匠手艺，老了闲不住。");
  // Here 0 would be a valid gate, unlike max_age, because only a negative value counts as missing.
  const Json dying = card_saying("大夫说你过不了明年开春。");
  // Two separate ways to pass: a tag listed for the rank, or the sect gate. The sect gate counts
  // only for a rank word whose member_realm is above 0, so that case also holds the table to
  // giving this rank one.
  const Json elder = card_saying("三宗论道，你作为本宗的金丹长老列席。");
  const Json merit = card_saying("名额要靠宗门贡献去换，你的贡献点还差一截。");
  // Either excluding sect_heaven_chosen or limiting the card to origins that leave it out will do.
  // With origin "hanmen" the list of allowed origins is just that one, so the chosen one can never
  // be dealt the card.
  const Json errand = card_saying("一位真传弟子要从外门挑一个炼气弟子随行。");
  // The wording is belied by two tags, and each row of STORY_BELIED is checked on its own.
  // Excluding 残印示人 alone still leaves a fault for 重登九五. A text_by_tag names a single tag, so it
  // can answer for one of them and the other still needs its exclude gate.
  const Json seal = card_saying("那方残印你藏了一辈子，从没拿出来给人看过。");
  // The thousand disciples are judged by rank of tier, not by equal names. Blue must rank below
  // the tier the wording needs and purple at or above it, so a change to the order in
  // EventPool::sect_tier_rank can turn these cases over.
  const Case cases[] = {
      {"a breakthrough feast with no clock", feast, true},
      {"a breakthrough feast at any realm", with(feast, {{"within_years_of_breakthrough", 2}}), true},
      {"a breakthrough feast held too long", with(feast, {{"max_realm", 2}, {"within_years_of_breakthrough", 9}}), true},
      {"a breakthrough feast in its time", with(feast, {{"max_realm", 2}, {"within_years_of_breakthrough", 2}}), false},
      {"a mother speaking at any age", mother, true},
      {"a mother speaking past her span", with(mother, {{"max_age", 120}}), true},
      {"a mother speaking in her span", with(mother, {{"max_age", 60}}), false},
      {"a craft never learned", craft, true},
      {"a craft presupposed", with(craft, {{"presupposes", Json::array({"木匠手艺"})}}), false},
      {"death near with years to go", dying, true},
      {"death near in the last years", with(dying, {{"max_years_left", 2}}), false},
      {"an elder's seat out of any sect", elder, true},
      {"an elder's seat behind the sect gate", with(elder, {{"sect_only", true}}), false},
      {"an elder's seat behind the elder's tag", with(elder, {{"requires_tags", Json::array({"宗门护法"})}}), false},
      {"a sect's merit out of any sect", merit, true},
      {"a sect's merit behind the sect gate", with(merit, {{"sect_only", true}}), false},
      {"an outer errand open to the sect's chosen one", errand, true},
      {"an outer errand that excludes the chosen one", with(errand, {{"exclude_origins", Json::array({"sect_heaven_chosen"})}}),
       false},
      {"an outer errand of another origin's own", with(errand, {{"origin", "hanmen"}}), false},
      {"a secret kept on every road", seal, true},
      {"a secret kept only where it was never let out",
       with(seal, {{"exclude_tags", Json::array({"残印示人", "重登九五"})}}), false},
      {"a secret kept where it was never shown, open to the heir who stood on the altar",
       with(seal, {{"exclude_tags", Json::array({"残印示人"})}}), true},
      {"a secret with its own telling once let out",
       with(seal, {{"exclude_tags", Json::array({"重登九五"})},
                   {"text_by_tag", Json{{"tag", "残印示人"}, {"text", "那方残印只在当铺里拿出来过一回。"}}}}),
       false},
      {"nothing leaned on", card_saying("山下的集市散了。"), false},
      // What a second close reading found: a mother's hand at a hundred, a qi friend at two hundred,
      // the outer court's register for an inner disciple, a clan head asking the elders' leave.
      {"a mother's hand at any age", card_saying("母亲拉着你的手，说家里都好。"), true},
      {"a mother's hand in her span", with(card_saying("母亲拉着你的手，说家里都好。"), {{"max_age", 80}}), false},
      {"a qi friend grown white at any age", card_saying("他困在炼气九层一辈子，如今头发全白了。"), true},
      {"a qi friend within his span", with(card_saying("他困在炼气九层一辈子，如今头发全白了。"), {{"max_age", 140}}),
       false},
      {"the outer register for any disciple", card_saying("这些年你的名字一直记在外门的册子上。"), true},
      {"the outer register closed to the inner court",
       with(card_saying("这些年你的名字一直记在外门的册子上。"), {{"exclude_tags", Json::array({"内门弟子"})}}), false},
      {"the elders' leave asked by a clan head", card_saying("只是旁支子弟要用，得族老签字。"), true},
      {"the elders' leave closed to the clan head",
       with(card_saying("只是旁支子弟要用，得族老签字。"), {{"exclude_tags", Json::array({"族中砥柱"})}}), false},
      // A seat of quiet cultivation and a sect's offices, each told to one who holds the other; the prince's hunt.
      {"the quiet seat open to an office holder", card_saying("同门都领了峰头差事，只有你那一格写着“清修”。"), true},
      {"the quiet seat closed to the offices",
       with(card_saying("同门都领了峰头差事，只有你那一格写着“清修”。"),
            {{"exclude_tags", Json::array({"执掌戒律堂", "执掌外事堂", "打理药园", "照看灵兽", "外门教习"})}}),
       false},
      {"tokens of office laid before any disciple", card_saying("掌门召你入殿，案上摆着两枚令符。"), true},
      {"tokens of office with a telling of their own for the quiet",
       with(card_saying("掌门召你入殿，案上摆着两枚令符。"),
            {{"text_by_tag", Json{{"tag", "清修弟子"}, {"text", "你在清修名册上按过手印，掌门还是召你入殿。"}}}}),
       false},
      {"the hunt's arrow on any road", card_saying("放箭的人袖口露出一圈云纹。"), true},
      {"the hunt's arrow for one who rode to it",
       with(card_saying("放箭的人袖口露出一圈云纹。"), {{"requires_tags", Json::array({"随驾秋狝"})}}), false},
      // A thousand disciples bowing at the elder's seal, in a small sect of three hundred.
      {"a hall of a thousand in any sect", card_saying("钟响九声，殿下千余弟子齐齐行礼。"), true},
      {"a hall of a thousand in a small sect's reach",
       with(card_saying("钟响九声，殿下千余弟子齐齐行礼。"), {{"min_sect_tier", "blue"}}), true},
      {"a hall of a thousand in a great sect",
       with(card_saying("钟响九声，殿下千余弟子齐齐行礼。"), {{"min_sect_tier", "purple"}}), false},
  };
  // A failed expectation does not stop the loop, so one run shows every case that went wrong, each
  // under its own description.
  for (const Case& c : cases) EXPECT_EQ(!unclocked_standing(c.card).empty(), c.faulty) << c.what;
}

TEST(StoryStanding, EveryShippedCardCarriesTheGatesItsWordsNeed) {
  // The check itself is handed over, so shipped cards are judged by the same function as the cases
  // above, and a gate added to it applies to them at once.
  const Faults faults = shipped_card_faults(unclocked_standing);
  EXPECT_TRUE(faults.empty()) << faults.report();
}

}  // namespace
}  // namespace xianlu::content_check
