// The story check against what a reading of the rarest cards caught: the
// convict's bar from the inner court read to one an elder already took to his
// own peak, the main line's empty seat offered to a branch that split off a
// hall of its own, a sect's chances told to one on no sect's roll, a core told
// brightening at the foundation, and a first qi-drawing's death in middle age
// written down as one in youth.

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

}  // namespace
}  // namespace xianlu
