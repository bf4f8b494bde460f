// The story check against what the last readers left: an abbey's line told
// left to one alone while no card told its abbot's death, a trade sought after
// the Dao was entered, a candidate on the road to the provincial exam who
// never learned his letters, a schooling told as a child's of a life that
// learned them grown, a sect mourning a demon lord on its roll, and a sword
// at a death of a life that never carried one, or the camp's iron token
// buried with one whose token broke.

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

TEST(StoryCheck, ReadsLettersAndEndingsAgainstTheLife) {
  test::StoryCaseRoom room;
  GameState& state = room.state;
  using K = StoryCheck::Kind;
  struct Card {
    const char* text;
    std::int64_t age;
    std::vector<const char*> tags_after;  // what the card records
    const char* ending = nullptr;
  };
  struct Case {
    const char* what;
    const char* origin;
    std::vector<const char*> tags;  // what the life holds from its start
    std::vector<Card> cards;
    K kind;
    std::int64_t expected;
    int realm = 0;
    const char* held = nullptr;  // a thing the life holds
  };
  constexpr const char* EXAM_ROAD = "你背着书箱去省城赴考，同行的是邻县的一个书生。";
  constexpr const char* SCHOOL = "家乡那间乡塾要拆了，你小时候在那里念过一阵书。";
  constexpr const char* COPYING = "你给城里的书坊抄书，一千字十文钱。";
  constexpr const char* SECT_BELL =
      "陆小川的元婴于黎明离体，享年四百岁。宗门敲响了长鸣钟，同门列在演武场上，剑尖一齐指向天边那道远去的微光。";
  constexpr const char* BROKEN_SWORD =
      "陆小川当着同门的面冲击筑基，道基崩塌，九十四岁倒在演武场中央。剑断成了两截，一截插在地上，一截不知去向。";
  constexpr const char* TRADE = "你想去县城拜师学一门手艺，缺一笔拜师钱。";
  constexpr const char* TOKEN_BURIED = "卫景行在荒原上熬过了一生的风沙，六十四岁时安然离世。那块铁牌随这人一同下了葬。";
  constexpr const char* LINE_ALONE = "你师门那一脉，如今只剩你一个人。";
  const Case cases[] = {
      {"the abbey's line left to one whose abbot no card saw die", "daoist_disciple", {}, {{LINE_ALONE, 150, {}}},
       K::unintroduced, 1},
      {"the abbey's line left to one who saw the abbot go", "daoist_disciple", {"老观主仙去"},
       {{LINE_ALONE, 150, {}}}, K::unintroduced, 0},
      {"the camp child's iron token buried after it broke", "exile_people", {}, {{"灯熄了。", 64, {}, TOKEN_BURIED}},
       K::never_had, 1},
      {"the camp child's iron token buried with it", "exile_people", {}, {{"灯熄了。", 64, {}, TOKEN_BURIED}},
       K::never_had, 0, 0, "锈铁号牌"},
      {"a trade sought in the county town after the Dao was entered", "clan_branch", {"仙缘入道"},
       {{TRADE, 21, {}}}, K::never_had, 1},
      {"a trade sought in the county town by a mortal", "clan_branch", {}, {{TRADE, 21, {}}}, K::never_had, 0},
      {"the exam road of a man who never learned his letters", "hanmen", {}, {{EXAM_ROAD, 30, {"识文断字"}}},
       K::literacy, 1},
      {"the exam road of a man who learned them", "hanmen", {"识文断字"}, {{EXAM_ROAD, 30, {}}}, K::literacy, 0},
      {"a child's schooling of letters learned copying at twenty-two", "hanmen", {},
       {{COPYING, 22, {"识文断字"}}, {SCHOOL, 40, {}}}, K::literacy, 1},
      {"a child's schooling of letters learned at fourteen", "hanmen", {},
       {{COPYING, 14, {"识文断字"}}, {SCHOOL, 40, {}}}, K::literacy, 0},
      {"a child's schooling in the clan school", "clan_branch", {}, {{SCHOOL, 40, {}}}, K::literacy, 0},
      {"the sect's bell for a demon lord", "sect_heaven_chosen", {"魔道中人"}, {{"灯熄了。", 400, {}, SECT_BELL}},
       K::gone_acting, 1, 4},
      {"the sect's bell for its elder", "sect_heaven_chosen", {}, {{"灯熄了。", 400, {}, SECT_BELL}}, K::gone_acting,
       0, 4},
      {"a broken sword of one who never carried one", "sect_heaven_chosen", {}, {{"灯熄了。", 94, {}, BROKEN_SWORD}},
       K::never_had, 1, 1},
      {"a broken sword of a sword cultivator", "sect_heaven_chosen", {"剑修"}, {{"灯熄了。", 94, {}, BROKEN_SWORD}},
       K::never_had, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::start_story_case_life(state, c.origin, "male", c.realm, 1);
    for (const char* t : c.tags) state.add_tag(t);
    for (const Json& p : Json(state.get_possessions())) state.remove_possession(json::get_string(p, "name"));
    if (c.held) state.add_possession(c.held, "origin_possession");
    StoryCheck check;
    check.begin_life(1, state);
    for (const Card& card : c.cards) {
      state.set_age(card.age);
      state.set_stat("lifespan", 2);
      check.shown(state);
      for (const char* t : card.tags_after) state.add_tag(t);
      Json outcome = Json::object();
      if (card.ending) outcome["ending"] = Json{{"text", card.ending}};
      check.observe(Json{{"id", "event:v19.mortal.regular.fixture"}, {"title", "卡"}, {"text", card.text}}, card.age,
                    0, outcome, state);
    }
    EXPECT_EQ(check.count(c.kind), c.expected);
  }
}

}  // namespace
}  // namespace xianlu
