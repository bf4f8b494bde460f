// The story check against what a close reading of whole lives of the royal
// heir, the herb hut, the abbey and the sect's heaven-chosen counted in the
// echo cards many roads share: an old friend or visitor the life never met,
// a childhood playmate of the abbey child, a return, a council seat and a
// first seat at the sharing of veins told as a realm's sequel decades on, a
// hunter's words for a child at twenty-five and an old man's tremble at
// forty-one.

#include <gtest/gtest.h>

#include <vector>

#include "core/log.h"
#include "services/services.h"
#include "sim/story_check.h"
#include "state/game_state.h"
#include "support/test_env.h"

namespace xianlu {
namespace {

TEST(StoryCheck, ReadsWhatTheSharedEchoCardsClaimOfThePast) {
  test::TempDir data;
  LogCapture quiet;
  Services services{ServicesConfig{data.path(), test::repo_root()}};
  GameState& state = services.game_state();
  using K = StoryCheck::Kind;
  struct Case {
    const char* what;
    const char* origin;
    int realm;
    std::int64_t reached;  // the age the realm came at
    const char* tag;       // what an earlier card recorded, or null
    const char* text;
    std::int64_t age;
    K kind;
    std::int64_t expected;
  };
  const Case cases[] = {
      {"an old friend's letter in a life that made none", "daoist_disciple", 2, 90, nullptr,
       "多年未见的故友托人捎来一封信，说听闻你要结丹，愿来替你护关。", 140, K::unintroduced, 1},
      {"an old friend's letter after the ferry's two strangers became friends", "daoist_disciple", 2, 90, "同舟故交",
       "多年未见的故友托人捎来一封信，说听闻你要结丹，愿来替你护关。", 140, K::unintroduced, 0},
      {"a visitor long unseen for the core", "royal_orphan", 3, 180, nullptr,
       "你结丹的消息传出去不久，一位久别的故人风尘仆仆地找上门来。", 186, K::unintroduced, 1},
      {"the abbey child's playmate", "daoist_disciple", 2, 90, nullptr,
       "坊市的人堆里钻出一个孩子，那副眉眼，活脱脱是你小时候的玩伴。", 110, K::orphan_kin, 1},
      {"a farm child's playmate", "rural", 2, 90, nullptr,
       "坊市的人堆里钻出一个孩子，那副眉眼，活脱脱是你小时候的玩伴。", 110, K::orphan_kin, 0},
      {"a return told as the foundation's sequel forty-two years on", "daoist_disciple", 2, 106, nullptr,
       "筑基之后你回了一趟当年落脚的镇子。", 148, K::breakthrough_far, 1},
      {"a return three years after the foundation", "daoist_disciple", 2, 106, nullptr,
       "筑基之后你回了一趟当年落脚的镇子。", 109, K::breakthrough_far, 0},
      {"the council seat forty-five years after the foundation", "sect_heaven_chosen", 2, 52, nullptr,
       "议事殿里向来只坐长老，你筑基以后，末席却多了你一把椅子。", 97, K::breakthrough_far, 1},
      {"the first seat at the sharing of veins sixty-five years after the core", "daoist_disciple", 3, 174, nullptr,
       "你结丹后第一次有资格列席，抽签抽到一条灵气中等的次脉。", 239, K::breakthrough_far, 1},
      {"the first seat at the sharing of veins five years after the core", "daoist_disciple", 3, 174, nullptr,
       "你结丹后第一次有资格列席，抽签抽到一条灵气中等的次脉。", 179, K::breakthrough_far, 0},
      {"the hunter's words of a child at twenty-five", "royal_orphan", 1, 19, nullptr,
       "隔壁的老猎户看了半晌，跟你家大人说：“这孩子身上有东西。留不住的。”", 25, K::child_scene, 1},
      {"the hunter's words of a child at seventeen", "rural", 0, 1, nullptr,
       "隔壁的老猎户看了半晌，跟你家大人说：“这孩子身上有东西。留不住的。”", 17, K::child_scene, 0},
      {"an old man's tremble at forty-one", "daoist_disciple", 1, 40, nullptr, "你颤巍巍地爬上去，把纸鸢摘了下来。",
       41, K::child_scene, 1},
      {"an old man's tremble at sixty-seven", "royal_orphan", 0, 1, nullptr, "你颤巍巍地爬上去，把纸鸢摘了下来。", 67,
       K::child_scene, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    state.start_new_game();
    state.get_character_ref()["origin_id"] = c.origin;
    state.set_realm(c.realm);
    state.set_age(c.reached);
    StoryCheck check;
    check.begin_life(1, state);
    if (c.tag) state.add_tag(c.tag);
    state.set_age(c.age);
    state.set_stat("lifespan", 2);
    check.shown(state);
    check.observe(Json{{"id", "event:v19.mortal.regular.fixture"}, {"title", "卡"}, {"text", c.text}}, c.age, 0,
                  Json::object(), state);
    EXPECT_EQ(check.count(c.kind), c.expected);
  }
}

}  // namespace
}  // namespace xianlu
