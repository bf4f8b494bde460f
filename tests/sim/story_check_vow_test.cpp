// The story check against what a close reading of the orphan origins and the
// chosen one counted: one sworn to teach no more asked to lecture in the
// sect's hall, at a mortal academy or to coach the rift's sealers; a demon
// sect's disciple on the orthodox road told its tribulation is of the heart,
// not the thunder; and three years of talismans told to an abbey child who
// began them at twelve, years later.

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

TEST(StoryCheck, ReadsVowsRoadsAndYearsOfTheOrphansAndTheChosen) {
  test::TempDir data;
  LogCapture quiet;
  Services services{ServicesConfig{data.path(), test::repo_root()}};
  GameState& state = services.game_state();
  using K = StoryCheck::Kind;
  struct Case {
    const char* what;
    const char* origin;
    std::vector<const char*> tags;  // what the life recorded before
    const char* text;
    std::int64_t age;
    K kind;
    std::int64_t expected;
  };
  constexpr const char* HALL = "传功长老闭了死关，宗门请你暂代传功殿的讲席。";
  constexpr const char* QUESTION = "你正讲到金丹九转，后排一个外门少年忽然站起来问：丹既然已经圆满了，为什么还要碎它？";
  constexpr const char* ACADEMY = "一座凡人的书院请你去讲一次学。";
  constexpr const char* HEART = "魔修化神，渡的不是雷劫，是心劫。";
  constexpr const char* TALISMANS = "窗外走进一个白衣真人：「你画了三年符，可知道符是画给谁看的？」";
  const Case cases[] = {
      {"the lecture hall asked of one sworn to teach no more", "royal_orphan", {"誓不传法"}, HALL, 271, K::never_had, 1},
      {"the lecture hall asked of an elder who teaches", "royal_orphan", {}, HALL, 271, K::never_had, 0},
      {"the lecture's question put to one sworn to teach no more", "royal_orphan", {"誓不传法"}, QUESTION, 277,
       K::never_had, 1},
      {"a mortal academy's lecture for one sworn to teach no more", "medicine_child", {"誓不传法"}, ACADEMY, 288,
       K::never_had, 1},
      {"a mortal academy's lecture for one who teaches", "medicine_child", {}, ACADEMY, 288, K::never_had, 0},
      {"a heart tribulation told to a demon sect's orthodox disciple", "sect_heaven_chosen", {"魔门弟子"}, HEART, 580,
       K::never_had, 1},
      {"a heart tribulation told to one on the demon road", "sect_heaven_chosen", {"魔门弟子", "魔道中人"}, HEART, 580,
       K::never_had, 0},
      {"three years of talismans at twenty-five", "daoist_disciple", {}, TALISMANS, 25, K::child_scene, 1},
      {"three years of talismans at fifteen", "daoist_disciple", {}, TALISMANS, 15, K::child_scene, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::start_story_case_life(state, c.origin, "male", 0, 1);
    for (const char* t : c.tags) state.add_tag(t);
    StoryCheck check;
    check.begin_life(1, state);
    state.set_age(c.age);
    state.set_stat("lifespan", 50);
    check.shown(state);
    const Json shown{{"id", "event:v19.mortal.regular.fixture"}, {"title", "卡"}, {"text", c.text}};
    check.observe(shown, c.age, 0, Json::object(), state);
    EXPECT_EQ(check.count(c.kind), c.expected);
  }
}

}  // namespace
}  // namespace xianlu
