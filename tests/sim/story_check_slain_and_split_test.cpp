// The story check against what a close reading of lives of rare cards found:
// a demon cultivator's daughter told of one who slew only beasts and ghosts,
// the clan's last old man a stranger to the ancestor who sat in its hall, and
// a branch that rules the house asked to split from a main line inside it,
// and one's own child hiding behind the door sixty years after the wedding.

#include <gtest/gtest.h>

#include <vector>

#include "sim/story_check.h"
#include "state/game_state.h"
#include "support/story_case_life.h"

namespace xianlu {
namespace {

TEST(StoryCheck, ReadsTheSlainAndTheClanAgainstWhatTheLifeDid) {
  test::StoryCaseRoom room;
  using K = StoryCheck::Kind;
  const char* const F = test::STORY_FIXTURE_CARD;
  constexpr const char* SLAIN_FATHER = "她的父亲是多年前死在你剑下的一个魔修，她知道，她不怕。";
  constexpr const char* REBORN = "他的眉眼、他的神魂，都是多年前被你亲手斩杀的那个魔修。";
  constexpr const char* LAST_OF_KIN = "族里到了这一代，就剩一个病恹恹的老人守着祠堂。";
  constexpr const char* SPLIT = "族中旁支的子弟在族里受嫡房的气，回了族又没有位置。";
  const std::vector<test::StoryCase> cases = {
      {"a demon cultivator's daughter at one who slew a mountain spirit", "clan_branch", {"斩妖伏魔"},
       {{F, SLAIN_FATHER, 337}}, K::unintroduced, 1, 3, 242},
      {"a demon cultivator's daughter at one who slew her father", "clan_branch", {"手刃魔修"},
       {{F, SLAIN_FATHER, 337}}, K::unintroduced, 0, 3, 242},
      {"a demon cultivator reborn, seen by one who slew a ghost", "exile_people", {"斩妖伏魔"},
       {{F, REBORN, 520}}, K::unintroduced, 1, 5, 500},
      {"the last old man of a clan whose ancestor the character sat as", "clan_branch", {"一族老祖"},
       {{F, LAST_OF_KIN, 546}}, K::never_had, 1, 5, 546},
      {"the last old man of a clan the character left alone", "clan_branch", {}, {{F, LAST_OF_KIN, 546}},
       K::never_had, 0, 5, 546},
      {"the main line's yoke told to the branch that rules the house", "clan_branch", {"旁支摄政"},
       {{F, SPLIT, 304}}, K::never_had, 1, 3, 242},
      {"the main line's yoke told to the clan's head", "clan_branch", {"身为族长"}, {{F, SPLIT, 304}},
       K::never_had, 1, 3, 242},
      {"the main line's yoke told to a branch's son", "clan_branch", {}, {{F, SPLIT, 304}}, K::never_had, 0, 3,
       242},
  };
  test::expect_story_cases(room.state, cases);
}

TEST(StoryCheck, ReadsAChildAtTheDoorAgainstTheYearsSinceTheWedding) {
  test::StoryCaseRoom room;
  GameState& state = room.state;
  constexpr const char* HIDING = "你修行归来，推开家门。孩子躲在门后，怯生生地看着你。";
  constexpr const char* AT_THE_DOOR = "你修行归来，推开家门。孩子站在门边望着你，像在认一个生人。";
  struct Case {
    const char* what;
    const char* text;
    std::int64_t age;
    std::int64_t expected;
  };
  const Case cases[] = {
      {"a small child hiding, sixty-one years after the wedding", HIDING, 89, 1},
      {"a small child hiding, seven years after the wedding", HIDING, 35, 0},
      {"a child at the door, whatever its years", AT_THE_DOOR, 89, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::start_story_case_life(state, "exile_people", "male", 1, 20);
    StoryCheck check;
    check.begin_life(1, state);
    state.set_age(28);
    state.add_tag("成家立业");
    check.shown(state);
    check.observe(Json{{"id", test::STORY_FIXTURE_CARD}, {"title", "配婚"}, {"text", "你成了家。"}}, 28, 0,
                  Json::object(), state);
    state.set_age(c.age);
    check.shown(state);
    check.observe(Json{{"id", test::STORY_FIXTURE_CARD}, {"title", "卡"}, {"text", c.text}}, c.age, 0, Json::object(),
                  state);
    EXPECT_EQ(check.count(StoryCheck::Kind::child_scene), c.expected);
  }
}

}  // namespace
}  // namespace xianlu
