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

}  // namespace
}  // namespace xianlu
