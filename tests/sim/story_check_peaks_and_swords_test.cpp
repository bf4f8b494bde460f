// The story check against what a close reading of rare cards found: a peak
// master's disciple told he belongs to no peak, and one of no peak sent to
// win a child for "his" peak; a sword broken a second time; the swallows'
// nest under the eaves told twice; a hunter grown old on a hunt of a decade
// counted as decades; a treaty the life once stood guarantor for.

#include <gtest/gtest.h>

#include <vector>

#include "sim/story_check.h"
#include "state/game_state.h"
#include "support/story_case_life.h"

namespace xianlu {
namespace {

TEST(StoryCheck, ReadsPeaksSwordsSwallowsAndLongHunts) {
  test::StoryCaseRoom room;
  using K = StoryCheck::Kind;
  constexpr const char* F = test::STORY_FIXTURE_CARD;
  // A card with a definition of its own and no gate on the sword, so the dead-or-lost reading applies.
  constexpr const char* UNGATED = "event:v19.fd.sect.cloud_ship_watch";
  constexpr const char* NEW_NEST = "event:v19.mortal.regular.old_swallow_nest";
  constexpr const char* OLD_NEST = "event:v19.mortal.regular.old_swallows_return";
  constexpr const char* NO_PEAK = "宗主把这件事交给了你——你是宗中最有分量的元婴之一，不属任何一峰。";
  constexpr const char* RIVAL_PEAK = "今年入门的弟子里有一个上品灵根，你所在的峰头和隔壁峰都想要。峰主派你去劝那孩子。";
  constexpr const char* WORN_SWORD = "你佩了多年的那柄剑，终于在一次斗法里断了。";
  constexpr const char* OLD_HUNTER = "追了你几十年的那个人，终于又一次站到了你面前。";
  constexpr const char* OWN_TREATY = "多年以前，燕、赵两国在黄河边会盟，请你做了保人。老宰相捧着那卷盟书跪在你门外。";
  constexpr const char* ANOTHERS_TREATY =
      "燕、赵两国当年在黄河边会盟，请一位过路的仙人做了保人。老宰相捧着那卷盟书跪在你门外。";
  const std::vector<test::StoryCase> cases = {
      {"no peak for a peak master's disciple", "royal_orphan", {"峰主门下"}, {{F, NO_PEAK, 412}}, K::never_had, 1, 4,
       365},
      {"no peak for one an elder took to his peak", "sect_heaven_chosen", {"随长老上峰"}, {{F, NO_PEAK, 412}},
       K::never_had, 1, 4, 365},
      {"no peak for one never picked", "royal_orphan", {}, {{F, NO_PEAK, 412}}, K::never_had, 0, 4, 365},
      {"a peak's errand for one of no peak", "royal_orphan", {}, {{F, RIVAL_PEAK, 211}}, K::never_had, 1, 2, 107},
      {"a peak's errand for a peak master's disciple", "royal_orphan", {"峰主门下"}, {{F, RIVAL_PEAK, 211}},
       K::never_had, 0, 2, 107},
      {"the worn sword breaking after it broke", "medicine_child", {"佩剑已断"}, {{UNGATED, WORN_SWORD, 291}},
       K::gone_acting, 1, 3, 212},
      {"the worn sword breaking once", "medicine_child", {}, {{UNGATED, WORN_SWORD, 291}}, K::gone_acting, 0, 3, 212},
      {"the old nest after the new pair's", "royal_orphan", {}, {{NEW_NEST, "", 48}, {OLD_NEST, "", 53}},
       K::repeated_scene, 1},
      {"the new pair's nest alone", "royal_orphan", {}, {{NEW_NEST, "", 48}}, K::repeated_scene, 0},
      {"a hunt of eleven years told as decades", "royal_orphan", {"追杀在身"}, {{F, OLD_HUNTER, 412}},
       K::elapsed_claim, 1, 3, 401},
      {"a hunt of forty years told as decades", "royal_orphan", {"追杀在身"}, {{F, OLD_HUNTER, 441}},
       K::elapsed_claim, 0, 3, 401},
      {"a treaty guaranteed in a past no card gave", "medicine_child", {}, {{F, OWN_TREATY, 421}}, K::unintroduced, 1,
       4, 366},
      {"a treaty another immortal guaranteed", "medicine_child", {}, {{F, ANOTHERS_TREATY, 421}}, K::unintroduced, 0,
       4, 366},
  };
  test::expect_story_cases(room.state, cases);
}

}  // namespace
}  // namespace xianlu
