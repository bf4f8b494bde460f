// The story check against what a close reading of the royal heir's and the
// herb hut child's rare cards found: the loose cultivator's last sentence of
// no sect told of one who hung a plaque on its own mountain and took
// disciples there, the heir in flight burying the old seal before one grave
// of both parents that no card showed, and a tide heard since childhood told
// nearer, or heard again, by a life that never heard it.

#include <gtest/gtest.h>

#include <vector>

#include "sim/story_check.h"
#include "support/story_case_life.h"

namespace xianlu {
namespace {

TEST(StoryCheck, ReadsTheLooseCultivatorsEndingAgainstAGateOfItsOwn) {
  test::StoryCaseRoom room;
  using K = StoryCheck::Kind;
  constexpr const char* GATE = "你在山上立了块匾，收了三个弟子。";
  constexpr const char* NO_SECT = "柳叔夜渡过了最后一道雷。无宗无派，一人登台，一人过门，这一路从头到尾没有借过谁的势。";
  constexpr const char* TOURING = "孟修远绕过了天门。灵界也没有哪座宗门等着，正合一个散修的游兴。";
  constexpr const char* PLAIN = "柳叔夜渡过了最后一道雷。天门就在眼前，没有回头。";
  const test::StoryReadCase cases[] = {
      {"no sect told of one who opened a gate and took disciples", "royal_orphan", 5, 515,
       {{GATE, 276, {"开山收徒"}}, {"天门开了。", 630, {}, NO_SECT}}, K::never_had, 1},
      {"a loose one's tour of the spirit realm told of a founder of a sect", "royal_orphan", 5, 431,
       {{GATE, 228, {"开宗立派"}}, {"天门开了。", 620, {}, TOURING}}, K::never_had, 1},
      {"no sect told of one who never opened a gate", "royal_orphan", 5, 515, {{"天门开了。", 630, {}, NO_SECT}},
       K::never_had, 0},
      {"a founder's ending without the loose one's sentence", "royal_orphan", 5, 515,
       {{GATE, 276, {"开山收徒"}}, {"天门开了。", 630, {}, PLAIN}}, K::never_had, 0},
  };
  test::expect_story_read_cases(room.state, cases);
}

TEST(StoryCheck, ReadsAGraveAndATideAsPastsNoCardGave) {
  test::StoryCaseRoom room;
  using K = StoryCheck::Kind;
  const char* const F = test::STORY_FIXTURE_CARD;
  constexpr const char* PARENTS_GRAVE = "你取回了王印，把王印埋在了你父母的坟前。";
  constexpr const char* OLD_TOMBS = "你取回了王印，带出京城，埋在了旧朝的皇陵外。";
  constexpr const char* NEARER = "筑基以后，那潮声越来越近了。有时候你在打坐，它会忽然涨上来。";
  constexpr const char* FIRST_HEARD = "筑基以后，你打坐时总听见一阵潮声，可这里离海很远。它一夜比一夜近。";
  constexpr const char* AGAIN = "夜里你又听见了那阵潮声，比以往任何一次都清楚。";
  constexpr const char* ONE_NIGHT = "夜里你听见了一阵潮声，清清楚楚，像就响在耳边。";
  const std::vector<test::StoryCase> cases = {
      {"the heir at one grave of both parents", "royal_orphan", {}, {{F, PARENTS_GRAVE, 510}}, K::orphan_kin, 1, 4,
       349},
      {"a farm child at its parents' grave", "rural", {}, {{F, PARENTS_GRAVE, 510}}, K::orphan_kin, 0, 4, 349},
      {"the heir at the old dynasty's tombs", "royal_orphan", {}, {{F, OLD_TOMBS, 510}}, K::orphan_kin, 0, 4, 349},
      {"a tide told nearer that no card let the life hear", "medicine_child", {}, {{F, NEARER, 158}},
       K::unintroduced, 1, 2, 76},
      {"a tide heard at the foundation for the first time", "medicine_child", {}, {{F, FIRST_HEARD, 158}},
       K::unintroduced, 0, 2, 76},
      {"a tide heard again by the nascent soul", "royal_orphan", {}, {{F, AGAIN, 340}}, K::unintroduced, 1, 4, 312},
      {"a tide heard one night by the nascent soul", "royal_orphan", {}, {{F, ONE_NIGHT, 340}}, K::unintroduced, 0,
       4, 312},
  };
  test::expect_story_cases(room.state, cases);
}

}  // namespace
}  // namespace xianlu
