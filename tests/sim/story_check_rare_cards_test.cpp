// The story check against what a close reading of lives full of rarely met
// cards caught: teeth marks followed after a rite that found claw prints, a
// crane saved and an abbot's tablet set up that no card told, a furnace of
// pills brewed before, a bout told as the last with another to come, a golden
// rain dated to years left behind, the first dream door told opening with a
// core two centuries old, a lineage's relics never found, a herb field and a
// master's robe no card gave, a companion held at the foundation's peak still
// beside one three centuries on, a mortal's life dreamt twice, and a small
// sect's hall of a thousand disciples.

#include <gtest/gtest.h>

#include <vector>

#include "sim/story_check.h"
#include "support/story_case_life.h"

namespace xianlu {
namespace {

TEST(StoryCheck, ReadsRareCardsAsACloseReadingOfThemDid) {
  test::StoryCaseRoom room;
  using K = StoryCheck::Kind;
  const char* const F = test::STORY_FIXTURE_CARD;
  constexpr const char* TEETH = "顺着牙印一路查下去，线索都指向城外的一座荒坟。";
  constexpr const char* TRACES = "顺着那些痕迹一路查下去，线索都指向城外的一座荒坟。";
  constexpr const char* CRANE = "玄龟拱来的那根鹤羽，原来是多年前你救下的那只灵鹤留下的。";
  constexpr const char* FEATHER = "玄龟拱来的那根鹤羽，在它壳上不知驮了多少年，羽根都磨白了。";
  constexpr const char* TABLET_SET = "那块牌位，是你当年亲手为老观主立的。";
  constexpr const char* TABLET = "那块牌位供的，正是当年把你养大的老观主。";
  constexpr const char* BREWED = "要拿头彩，得当场开炉，炼一炉九转金丹。你炼过，成过一回，败过三回。";
  constexpr const char* READ_OF = "要拿头彩，得当场开炉，炼一炉九转金丹。这一炉你只在丹经上读过火候，从没有亲手开过。";
  constexpr const char* LAST_BOUT = "论剑台最后一场，榜首站在你对面，比传闻里还要年轻。";
  constexpr const char* TOP_BOUT = "论剑台上，这一场站在你对面的是榜首，比传闻里还要年轻。";
  constexpr const char* RAIN_THEN = "你筑基中期时，金雨又来了。这一回雨点落在身上是烫的。";
  constexpr const char* RAIN_NOW = "这一年，金雨又来了。这一回雨点落在身上是烫的。";
  constexpr const char* RELICS = "遗物你找回了几件，剩下的就再也没去找。";
  constexpr const char* TABLET_STONE = "这一脉散在九州的东西，你只寻了一程便停了手。";
  constexpr const char* HELD_BACK = "你结了金丹，寿元长了几百年；许慎行困在筑基巅峰多年，寿限远不及你。";
  constexpr const char* BEYOND = "许慎行说要去界壁外看一眼化神之上的风景，一道剑光破开天幕便没了踪影。";
  const std::vector<test::StoryCase> cases = {
      {"teeth marks followed after claw prints in the ash", "daoist_disciple", {}, {{F, TEETH, 141}}, K::unintroduced,
       1},
      {"the traces followed, whichever were found", "daoist_disciple", {}, {{F, TRACES, 141}}, K::unintroduced, 0},
      {"a crane told saved that no card gave", "daoist_disciple", {}, {{F, CRANE, 269}}, K::unintroduced, 1},
      {"a crane's feather the turtle carried", "daoist_disciple", {}, {{F, FEATHER, 269}}, K::unintroduced, 0},
      {"the abbot's tablet told set up by the life", "daoist_disciple", {}, {{F, TABLET_SET, 565}}, K::unintroduced, 1},
      {"the abbot's tablet in the hall", "daoist_disciple", {}, {{F, TABLET, 565}}, K::unintroduced, 0},
      {"a furnace of the great pill told brewed before", "sect_heaven_chosen", {}, {{F, BREWED, 440}},
       K::unintroduced, 1},
      {"a furnace of the great pill read of", "sect_heaven_chosen", {}, {{F, READ_OF, 440}}, K::unintroduced, 0},
      {"the top's bout told as the last", "sect_heaven_chosen", {}, {{F, LAST_BOUT, 275}}, K::unintroduced, 1},
      {"the top's bout in its place", "sect_heaven_chosen", {}, {{F, TOP_BOUT, 275}}, K::unintroduced, 0},
      {"a golden rain dated to the foundation's middle years", "sect_heaven_chosen", {}, {{F, RAIN_THEN, 226}},
       K::unintroduced, 1},
      {"a golden rain in its year", "sect_heaven_chosen", {}, {{F, RAIN_NOW, 226}}, K::unintroduced, 0},
      {"a lineage's relics on the shelf where none was found", "sect_heaven_chosen", {}, {{F, RELICS, 418}},
       K::unintroduced, 1},
      {"a lineage's stone tablet on the shelf", "sect_heaven_chosen", {}, {{F, TABLET_STONE, 418}}, K::unintroduced,
       0},
      {"a companion held at the foundation's peak still beside one three centuries on", "daoist_disciple",
       {"道侣同修"}, {{F, HELD_BACK, 292}, {F, BEYOND, 570}}, K::death_near, 1},
      {"a companion held at the foundation's peak beside one some years on", "daoist_disciple", {"道侣同修"},
       {{F, HELD_BACK, 292}, {F, "许慎行替你续了一盏灯。", 340}}, K::death_near, 0},
      {"a companion held at the foundation's peak, mourned before the centuries pass", "daoist_disciple",
       {"道侣同修"}, {{F, HELD_BACK, 292}, {F, "你路过一座荒山，山脚下有座无名的小冢。", 570, "道侣同修"}},
       K::death_near, 0},
      {"a herb field of the life's own no card gave", "sect_heaven_chosen", {},
       {{F, "你开的那片灵田里，三株紫纹参眼看就要成熟。", 111}}, K::unintroduced, 1},
      {"a herb field dug on the card", "sect_heaven_chosen", {},
       {{F, "你在洞府边开出一小片灵田，种下的三株紫纹参眼看就要成熟。", 111}}, K::unintroduced, 0},
      {"a master's robe no card gave", "daoist_disciple", {}, {{F, "你把师父的道袍送给了他，说这一脉你传下去了。", 535}},
       K::unintroduced, 1},
      {"the life's own robe given", "daoist_disciple", {},
       {{F, "你把自己穿了多年的那件道袍送给了他，说这一脉你传下去了。", 535}}, K::unintroduced, 0},
      {"the first dream door told opening as the core forms, two centuries on", "sect_heaven_chosen", {},
       {{F, "金丹成时，梦里的第一道门开了，门后那人朝你点了点头。", 376}}, K::breakthrough_far, 1, 3, 173},
      {"the first dream door told opening as the core forms, that year", "sect_heaven_chosen", {},
       {{F, "金丹成时，梦里的第一道门开了，门后那人朝你点了点头。", 175}}, K::breakthrough_far, 0, 3, 173},
      {"the first dream door opening some night after the core", "sect_heaven_chosen", {},
       {{F, "结丹以后的一个夜里，梦里的第一道门开了，门后那人朝你点了点头。", 376}}, K::breakthrough_far, 0, 3, 173},
      {"a mortal's whole life dreamt twice at the top realm", "daoist_disciple", {},
       {{"event:v19.st.regular.heart_demon_last_dream", "", 597}, {"event:v19.st.regular.thousand_dream", "", 637}},
       K::repeated_scene, 1, 5, 514},
      {"a mortal's whole life dreamt once", "daoist_disciple", {}, {{"event:v19.st.regular.thousand_dream", "", 637}},
       K::repeated_scene, 0, 5, 514},
  };
  test::expect_story_cases(room.state, cases);
}

TEST(StoryCheck, CountsAThousandDisciplesOnlyInASectThatHasThem) {
  test::StoryCaseRoom room;
  struct Case {
    const char* what;
    const char* tier;
    bool on_roll;
    std::int64_t expected;
  };
  const Case cases[] = {
      {"a small sect's hall of a thousand", "blue", true, 1},
      {"a great sect's hall of a thousand", "purple", true, 0},
      {"the greatest sect's hall of a thousand", "orange", true, 0},
      {"a hall of a thousand told to one off every roll", "blue", false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::start_story_case_life(room.state, "sect_heaven_chosen", "male", 2, 200, "丹霞派");
    room.state.set_sect_tier_display(c.tier);
    if (c.on_roll) room.state.add_tag("宗门在册");
    StoryCheck check;
    check.begin_life(1, room.state);
    test::read_story_case_cards(room.state, check,
                                {{test::STORY_FIXTURE_CARD, "宗主亲手递来长老印信，殿下千余弟子齐齐行礼。", 368}});
    EXPECT_EQ(check.count(StoryCheck::Kind::sect_standing), c.expected);
  }
}

}  // namespace
}  // namespace xianlu
