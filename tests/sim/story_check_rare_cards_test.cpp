// The story check against what a reading of the rarest cards caught: the
// convict's bar from the inner court read to one an elder already took to his
// own peak, the main line's empty seat offered to a branch that split off a
// hall of its own, a sect's chances told to one on no sect's roll, a core told
// brightening at the foundation, and a first qi-drawing's death in middle age
// written down as one in youth.
//
// And what a close reading of lives chosen for their
// rare cards found: an old teacher of letters, a county exam and a lantern's
// name read where no card gave the schooling, nights of breathing kept up
// with no way to breathe ever found, the fellow from home advising after he
// stopped coming, a sect to stay behind in and its grand elders told to a
// loose cultivator, word and the smoke of home calling down one who stays in
// the village against the bandits, no one's recommendation told to a clan
// house's man, and a rescue "ten-odd years ago" two centuries on.
//
// And what a close reading of lives full of rarely met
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
#include "state/game_state.h"
#include "support/story_case_life.h"

namespace xianlu {
namespace {

TEST(StoryCheck, ReadsTheRarestCardsAsAReaderDid) {
  test::StoryCaseRoom room;
  using K = StoryCheck::Kind;
  const char* const F = test::STORY_FIXTURE_CARD;
  constexpr const char* BARRED = "宗门登记弟子名册时，执事翻出你祖上的罪籍，说按规矩，罪籍出身的弟子不得入内门。";
  constexpr const char* EMPTY_SEAT = "族老们关起门吵了七天，最后有人提了一句：不如请那位结了丹的旁支来做家主。";
  constexpr const char* SECT_CHANCES = "你到山顶去练，风在那里畅快了，你也畅快了。只是错过了几回门中的机缘。";
  constexpr const char* HILL_CHANCES = "你到山顶去练，风在那里畅快了，你也畅快了。只是山下有几回机缘，你都没赶上。";
  constexpr const char* CORE_BRIGHT = "雨下了三天，金丹越来越亮。你出关时才发现，鬓边多了几根白发。";
  constexpr const char* CORE_FORMED = "结丹时金气化作一场冷雨，落进丹田，凝成一颗透亮的丹。";
  constexpr const char* WATER_BRIGHT = "雨下了三天，丹田里那汪水越来越亮。你出关时才发现，鬓边多了几根白发。";
  const std::vector<test::StoryCase> cases = {
      {"the inner court barred to one an elder took to his own peak", "exile_people", {"随长老上峰"},
       {{F, BARRED, 104}}, K::never_had, 1, 2},
      {"the inner court barred to an outer disciple of convict blood", "exile_people", {}, {{F, BARRED, 104}},
       K::never_had, 0, 2},
      {"the main line's seat offered to a branch that split off its own hall", "clan_branch", {"分宗另立"},
       {{F, EMPTY_SEAT, 278}}, K::never_had, 1, 3},
      {"the main line's seat offered to a branch that stayed", "clan_branch", {}, {{F, EMPTY_SEAT, 278}},
       K::never_had, 0, 3},
      {"a sect's chances missed by one on no sect's roll", "clan_branch", {}, {{F, SECT_CHANCES, 62}},
       K::sect_standing, 1, 1},
      {"a sect's chances missed by its outer disciple", "clan_branch", {"外门弟子"}, {{F, SECT_CHANCES, 62}},
       K::sect_standing, 0, 1},
      {"chances below the hill missed by one on no roll", "clan_branch", {}, {{F, HILL_CHANCES, 62}},
       K::sect_standing, 0, 1},
      {"a core brightening at the foundation", "clan_branch", {}, {{F, CORE_BRIGHT, 130}}, K::realm_word, 1, 2},
      {"a core told formed at the foundation", "clan_branch", {}, {{F, CORE_FORMED, 130}}, K::realm_word, 1, 2},
      {"a core brightening in the golden core", "clan_branch", {}, {{F, CORE_BRIGHT, 230}}, K::realm_word, 0, 3},
      {"water brightening in the dantian at the foundation", "clan_branch", {}, {{F, WATER_BRIGHT, 130}},
       K::realm_word, 0, 2},
  };
  test::expect_story_cases(room.state, cases);
}

TEST(StoryCheck, ReadsAnEndingsWordsOfYouthAgainstTheAgeItEndsAt) {
  test::StoryCaseRoom room;
  GameState& state = room.state;
  constexpr const char* DIED_YOUNG =
      "韩凝霜在偏院里第一次引气入体，灵气却在经脉里乱窜，便断了气。族中嫌此事不祥，族谱上只记了一句早夭。";
  constexpr const char* NOTED = "韩凝霜在偏院里第一次引气入体，灵气却在经脉里乱窜，便断了气。族谱上那一行只草草记了一笔。";
  struct Case {
    const char* what;
    const char* ending;
    std::int64_t age;
    std::int64_t expected;
  };
  const Case cases[] = {
      {"a death in youth written of a woman of fifty-three", DIED_YOUNG, 53, 1},
      {"a death in youth written of a girl of nineteen", DIED_YOUNG, 19, 0},
      {"a death noted in the genealogy at fifty-three", NOTED, 53, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::start_story_case_life(state, "clan_branch", "female", 0, 1);
    StoryCheck check;
    check.begin_life(1, state);
    state.set_age(c.age);
    check.shown(state);
    const Json outcome{{"ending", Json{{"text", c.ending}, {"type", "breakthrough_death"}}}};
    check.observe(Json{{"id", test::STORY_FIXTURE_CARD}, {"title", "卡"}, {"text", "灯熄了。"}}, c.age, 0, outcome,
                  state);
    EXPECT_EQ(check.count(StoryCheck::Kind::child_scene), c.expected);
  }
}

TEST(StoryCheck, ReadsWhatLivesOfRareCardsBroke) {
  test::StoryCaseRoom room;
  using K = StoryCheck::Kind;
  const char* const F = test::STORY_FIXTURE_CARD;
  constexpr const char* OLD_TEACHER = "教你识字的老先生病重了，托人捎信叫你回去。";
  constexpr const char* FIRST_EXAM = "你第一次进考场。号舍窄得转不开身。";
  constexpr const char* LANTERN_READ = "捡到第七盏时，你愣住了：灯上写的名字，是住在你家隔壁的孙婆婆。";
  constexpr const char* LANTERN_READ_TO = "一旁识字的老渔翁念出了灯上的名字，你愣住了：是住在你家隔壁的孙婆婆。";
  constexpr const char* BREATHING_AS_BEFORE = "你只糊白天的，夜里照旧打坐吐纳。";
  constexpr const char* FELLOW_LINE = "event:v19.talent.fellow.crack.peak";
  constexpr const char* SENT_AWAY = "捎话的人回来说，他听完只点了点头。";
  constexpr const char* RUN_AFTER = "你追出半条街。他把点心塞给你，骂你没出息，骂完自己先笑了。";
  constexpr const char* QUIET_EXIT = "event:v19.talent.fellow.quiet_exit";
  constexpr const char* NO_MORE = "案上的东西你一直没动。那之后他再没来过。";
  constexpr const char* ADVICE = "同乡拍着你的肩膀笑：“要就要最好的！来都来了，总不能空着手回去。”";
  constexpr const char* STAY_IN_SECT = "让道侣前去，你留守宗门筹措丹药。";
  constexpr const char* STAY_IN_CAVE = "让道侣前去，你留在洞府筹措丹药。";
  constexpr const char* GRAND_ELDER = "你请宗门太上长老出手镇压。";
  constexpr const char* WORD_FROM_HOME = "同乡的货郎捎来口信：家里的屋顶漏了，问你几时回去看看。";
  constexpr const char* SMOKE_OF_HOME = "风里飘来一阵炊烟的味道。你循着炊烟下山，回家住几天。";
  constexpr const char* NO_PATRON = "你不在哪家宗门的名册上，也没有人引荐，揣着几块下品灵石走进了落雁坊。";
  constexpr const char* RESCUE_YEARS = "他说十多年前你在某处救过他一命，那时他还是个孩子。";
  constexpr const char* RESCUE_KIN = "他说家里有位长辈受过你的救命之恩，一直念着要报答。";
  const std::vector<test::StoryCase> cases = {
      {"the old teacher of one's letters, no card having taught them", "hanmen", {}, {{F, OLD_TEACHER, 69}},
       K::literacy, 1},
      {"the old teacher of letters a card taught", "hanmen", {"识文断字"}, {{F, OLD_TEACHER, 69}}, K::literacy, 0},
      {"a farm boy no card taught letters sitting the county exam", "rural", {}, {{F, FIRST_EXAM, 20}}, K::literacy,
       1},
      {"a clan boy sitting the county exam", "clan_branch", {}, {{F, FIRST_EXAM, 20}}, K::literacy, 0},
      {"a lantern's name read by a farm lad no card taught letters", "rural", {}, {{F, LANTERN_READ, 23}}, K::literacy,
       1},
      {"a lantern's name read out to him by one who reads", "rural", {}, {{F, LANTERN_READ_TO, 23}}, K::literacy, 0},
      {"nights of breathing kept up by one who sold the half book unread", "hanmen", {"半本书已失"},
       {{F, BREATHING_AS_BEFORE, 29}}, K::never_had, 1},
      {"nights of breathing kept up by one who breathed at the cliff", "hanmen", {"崖边吐纳"},
       {{F, BREATHING_AS_BEFORE, 29}}, K::never_had, 0},
      {"the fellow's advice after he was sent word not to come", "hanmen", {},
       {{FELLOW_LINE, SENT_AWAY, 374}, {F, ADVICE, 503}}, K::gone_acting, 1},
      {"the fellow's advice after he left without a word", "hanmen", {},
       {{QUIET_EXIT, NO_MORE, 300}, {F, ADVICE, 503}}, K::gone_acting, 1},
      {"the fellow's advice after a visit", "hanmen", {}, {{FELLOW_LINE, RUN_AFTER, 374}, {F, ADVICE, 503}},
       K::gone_acting, 0},
      {"a loose cultivator staying behind in a sect", "rural", {}, {{F, STAY_IN_SECT, 268}}, K::sect_standing, 1, 3},
      {"a disciple staying behind in the sect", "rural", {"内门弟子"}, {{F, STAY_IN_SECT, 268}}, K::sect_standing, 0,
       3},
      {"a loose cultivator staying behind in the cave", "rural", {}, {{F, STAY_IN_CAVE, 268}}, K::sect_standing, 0, 3},
      {"a loose cultivator calling on a sect's grand elder", "rural", {}, {{F, GRAND_ELDER, 336}}, K::sect_standing,
       1, 4},
      {"word to come home to one staying in the village against the bandits", "rural", {"守村之约"},
       {{F, WORD_FROM_HOME, 49}}, K::never_had, 1, 1},
      {"word to come home to one away", "rural", {}, {{F, WORD_FROM_HOME, 49}}, K::never_had, 0, 1},
      {"the smoke of home calling down one staying in the village", "rural", {"守村之约"}, {{F, SMOKE_OF_HOME, 63}},
       K::never_had, 1, 1},
      {"no one's recommendation told to a clan house's man", "hanmen", {"世家门下"}, {{F, NO_PATRON, 64}},
       K::never_had, 1, 1},
      {"no one's recommendation told to one no house took in", "hanmen", {}, {{F, NO_PATRON, 64}}, K::never_had, 0,
       1},
      {"a rescue ten-odd years ago, two centuries after it", "rural", {"救人一命"}, {{F, RESCUE_YEARS, 225}},
       K::elapsed_claim, 1, 2, 25},
      {"a rescue ten-odd years ago, fifteen years after it", "rural", {"救人一命"}, {{F, RESCUE_YEARS, 225}},
       K::elapsed_claim, 0, 2, 210},
      {"a rescue told by the rescued one's kin", "rural", {"救人一命"}, {{F, RESCUE_KIN, 225}}, K::elapsed_claim, 0,
       2, 25},
  };
  test::expect_story_cases(room.state, cases);
}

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
