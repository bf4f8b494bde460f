// The story check against what a close reading of lives with rare cards
// found: a robber on the road told as the first life taken by a man back from
// years in the border army, the herb hut's master dying when the child he
// took in is past a hundred, a sect's way of cultivating kept by one on no
// sect's roll, the herb hut's old poisons told waking at the first qi a
// century after it was drawn, a heaven's root told "a few years" in the qi
// realm after twenty-four, the hunters' warrant on the road after the seal
// they follow left the heir's hands, the young coached at their swords by one
// sworn never to teach again, and a sect's pill king asked by one on no
// sect's roll.

#include <gtest/gtest.h>

#include <vector>

#include "sim/story_check.h"
#include "state/game_state.h"
#include "support/story_case_life.h"

namespace xianlu {
namespace {

TEST(StoryCheck, ReadsFirstKillsMastersSectWaysAndHuntsAsAReaderDid) {
  test::StoryCaseRoom room;
  using K = StoryCheck::Kind;
  const char* const F = test::STORY_FIXTURE_CARD;
  // A shipped card of the hunt that keeps no gate on the seal: a loss is read against a card's own gates.
  constexpr const char* HUNT = "event:v19.fd.royal.hunt.poster";
  constexpr const char* FIRST_KILL = "货郎跪在地上磕头，你站在原地，看着自己的手掌，它在发抖。这是你头一回杀人。";
  constexpr const char* MASTER_GONE = "把你养大的老药师过世了。他一辈子没收过别的徒弟，药庐里的东西都留给了你。";
  constexpr const char* SECT_WAY = "谢过他，还是按宗门的法子修。";
  constexpr const char* OLD_POISON = "你入了炼气以后，灵气每走一个周天，小腹里就会泛起一阵熟悉的麻。";
  constexpr const char* COACHING = "你每天去演武场，看年轻人练剑，指点他们。";
  constexpr const char* PILL_KING = "请宗门丹王出手，稳妥为上。";
  constexpr const char* FAST_QI = "你入炼气不过几年，已经走到了别人十几年才走到的地方。";
  constexpr const char* WARRANT = "画像还是你年少时的模样，追你的人这些年手里只有这一张。";
  const std::vector<test::StoryCase> cases = {
      {"the first life taken, by a man back from the border army", "rural", {"行伍出身"}, {{F, FIRST_KILL, 66}},
       K::never_had, 1, 1},
      {"the first life taken, by a rider of the frontier raids", "exile_people", {"荒边刀客"}, {{F, FIRST_KILL, 66}},
       K::never_had, 1, 1},
      {"the first life taken, by one who never fought", "rural", {}, {{F, FIRST_KILL, 66}}, K::never_had, 0, 1},
      {"the young coached by one sworn never to teach", "royal_orphan", {"誓不传法"}, {{F, COACHING, 524}},
       K::never_had, 1, 5},
      {"the young coached by one who swore no such thing", "royal_orphan", {}, {{F, COACHING, 524}}, K::never_had, 0,
       5},
      {"the herb master dying when the child is past a hundred", "medicine_child", {}, {{F, MASTER_GONE, 127}},
       K::elder_age, 1, 1},
      {"the herb master dying while the child is in its middle years", "medicine_child", {}, {{F, MASTER_GONE, 64}},
       K::elder_age, 0, 1},
      {"a sect's way kept by one on no sect's roll", "medicine_child", {}, {{F, SECT_WAY, 70}}, K::sect_standing, 1,
       1},
      {"a sect's way kept by its outer disciple", "medicine_child", {"外门弟子"}, {{F, SECT_WAY, 70}},
       K::sect_standing, 0, 1},
      {"a sect's pill king asked by one on no sect's roll", "royal_orphan", {}, {{F, PILL_KING, 384}}, K::sect_standing,
       1, 4},
      {"a sect's pill king asked by its inner disciple", "royal_orphan", {"内门弟子"}, {{F, PILL_KING, 384}},
       K::sect_standing, 0, 4},
      {"the old poisons woken by qi drawn a century before", "medicine_child", {}, {{F, OLD_POISON, 172}},
       K::breakthrough_far, 1, 1, 77},
      {"the old poisons woken by qi drawn a few years before", "medicine_child", {}, {{F, OLD_POISON, 84}},
       K::breakthrough_far, 0, 1, 77},
      {"a few years in the qi realm after twenty-four", "royal_orphan", {}, {{F, FAST_QI, 70}}, K::breakthrough_far, 1,
       1, 46},
      {"a few years in the qi realm after five", "royal_orphan", {}, {{F, FAST_QI, 51}}, K::breakthrough_far, 0, 1,
       46},
      {"the hunters' warrant after the seal left the heir's hands", "royal_orphan", {"王印离身"},
       {{HUNT, WARRANT, 167}}, K::gone_acting, 1, 2},
      {"the hunters' warrant while the heir holds the seal", "royal_orphan", {}, {{HUNT, WARRANT, 167}},
       K::gone_acting, 0, 2},
  };
  test::expect_story_cases(room.state, cases);
}

}  // namespace
}  // namespace xianlu
