// Skill practice: the years that fill the counter, the card that a filled
// counter brings, and which held skill rises.

#include <gtest/gtest.h>

#include "event/tree/tree_sources.h"
#include "scheduler/scheduler_support.h"

namespace xianlu {
namespace {

// A held skill at stage "chukui" with both scales at 1.0, so that two of them differ only by name
// and rarity. The name also makes both ids: "甲" gives "skill:甲" as `id` and as `skill_id`.
Json practice_skill(const std::string& name, const std::string& rarity) {
  return Json{{"id", "skill:" + name}, {"name", name},    {"content_type", "skills"}, {"rarity", rarity},
              {"archetype", ""},       {"stage", "chukui"}, {"passive_scale", 1.0},   {"cultivation_scale", 1.0},
              {"skill_id", "skill:" + name}};
}

struct PracticeLife : test::SchedulerLife {
  explicit PracticeLife(bool dao = true) {
    Json& c = state.get_character_ref();
    c["dao_initiated"] = dao;
    // Replaces all that the life held, so the rising skill can only be this one and it stays at
    // index 0 for the stage check.
    c["possessions"] = Json::array({practice_skill("青木诀", "purple")});
  }
  Json practice() { return sched.tree_sources()._maybe_present_skill_practice(events); }
};

// The threshold is set by hand to keep its random draw out of the count. Years 2 and 1 bring the
// counter to 3, short of 4; 3 more pass it and the card comes. Showing the card puts the counter
// back to 0, without carrying the surplus over, and leaves a threshold between 2 and 6 for the
// next round.
TEST(SkillPractice, TheCounterFillsWithYearsAndTheCardComesAtTheThreshold) {
  PracticeLife life;
  life.events.skill_practice_threshold = 4;
  for (std::int64_t years : {2, 1}) {
    life.sched.tree_sources()._advance_skill_practice_counter(life.events, years);
    EXPECT_TRUE(life.practice().empty()) << life.events.skill_practice_counter;
  }
  life.sched.tree_sources()._advance_skill_practice_counter(life.events, 3);
  const Json shown = life.practice();
  ASSERT_FALSE(shown.empty());
  const Json& card = test::card_of(shown);
  EXPECT_EQ(card["id"], EventScheduler::SKILL_PRACTICE_EVENT_ID);
  EXPECT_EQ(card["_v19_kind"], "skill_practice");
  EXPECT_EQ(life.sched.current_kind, "silent");
  EXPECT_NE(json::get_string(card, "title").find("青木诀·"), std::string::npos);
  EXPECT_EQ(life.events.skill_practice_counter, 0);
  EXPECT_GE(life.events.skill_practice_threshold, 2);
  EXPECT_LE(life.events.skill_practice_threshold, 6);
  EXPECT_NE(json::get_string(life.state.get_character()["possessions"][0], "stage"), "chukui");
}

// A threshold of 0 means none has been drawn yet: a life before the Dao neither counts nor draws.
// For the other life the id of the current event decides, so the same 5 years count for nothing on
// the practice card and in full on another one.
TEST(SkillPractice, NoYearsAreCountedBeforeTheDaoOrOnThePracticeCardItself) {
  PracticeLife mortal(false);
  mortal.sched.tree_sources()._advance_skill_practice_counter(mortal.events, 5);
  EXPECT_EQ(mortal.events.skill_practice_counter, 0);
  EXPECT_EQ(mortal.events.skill_practice_threshold, 0);

  PracticeLife life;
  life.sched.current_event = Json{{"id", EventScheduler::SKILL_PRACTICE_EVENT_ID}};
  life.sched.tree_sources()._advance_skill_practice_counter(life.events, 5);
  EXPECT_EQ(life.events.skill_practice_counter, 0);
  life.sched.current_event = Json{{"id", "event:v19.qi.other"}};
  life.sched.tree_sources()._advance_skill_practice_counter(life.events, 0);
  EXPECT_EQ(life.events.skill_practice_counter, 0);
  life.sched.tree_sources()._advance_skill_practice_counter(life.events, 5);
  EXPECT_EQ(life.events.skill_practice_counter, 5);
  EXPECT_GE(life.events.skill_practice_threshold, 2);
}

// The roll must be strictly below the main weight for the first skill: 0.79 gives 甲, 0.8 already
// gives 乙. With a single candidate there is no second to fall to, so 丙 rises even at 0.99, and an
// empty list gives an empty record.
TEST(SkillPractice, TheBestSkillRisesAtTheMainWeightTheSecondOtherwiseAndNeverTheThird) {
  const Json a = practice_skill("甲", "pink"), b = practice_skill("乙", "purple"), c = practice_skill("丙", "blue");
  const std::vector<const Json*> three = {&a, &b, &c};
  for (double roll : {0.0, 0.79}) EXPECT_EQ(TreeSources::pick_practice_target(three, 0.8, roll)["name"], "甲");
  for (double roll : {0.8, 0.999}) EXPECT_EQ(TreeSources::pick_practice_target(three, 0.8, roll)["name"], "乙");
  EXPECT_EQ(TreeSources::pick_practice_target({&c}, 0.8, 0.99)["name"], "丙");
  EXPECT_TRUE(TreeSources::pick_practice_target({}, 0.8, 0.1).empty());
}

}  // namespace
}  // namespace xianlu
