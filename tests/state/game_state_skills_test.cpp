// Skills held: the active skill, the top three and their passives, practice
// candidates and the stage-up.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/random.h"
#include "state/breakthrough_support.h"
#include "state/game_state.h"
#include "state/game_state_support.h"

namespace xianlu {
namespace {

const Json kCharacter = {
    {"name", "陆青"}, {"gender", "male"}, {"origin_id", "rural"}, {"talent_tag", "朴讷迟悟·杂灵根"}};

// Three archetypes of known passives, one with stage-up effects.
const std::string kArchetypeFile = R"({"archetypes": [
  {"id": "t_a", "stages": {"chukui": {"passive": {"cultivation_mult": 0.2, "breakthrough_bonus": 0.04}}}},
  {"id": "t_c", "stages": {"chukui": {"passive": {"cultivation_mult": 0.1, "breakthrough_bonus": 0.02}}}},
  {"id": "t_up", "stages": {
     "chukui": {"passive": {}},
     "xiaocheng": {"on_stage_up": [{"type": "stat_delta", "stat": "combat_power", "delta": 3},
                                   {"type": "stat_delta", "stat": "fortune", "delta": 2}]},
     "dacheng": {"on_stage_up": []}}}
]})";

// Builds a skill record as the possessions hold it, with an id derived from the name so that
// either can be used to find it. By default it has no archetype, hence no passive, and its scales
// are neutral.
Json skill(const std::string& name, const std::string& rarity, const std::string& archetype = "",
           double passive_scale = 1.0, const std::string& stage = "chukui") {
  return Json{{"id", "skill:" + name}, {"name", name},     {"content_type", "skills"}, {"rarity", rarity},
              {"archetype", archetype}, {"stage", stage},  {"passive_scale", passive_scale},
              {"cultivation_scale", 1.0}, {"skill_id", "skill:" + name}};
}

// Gives each test a running life on a small set of archetypes. Tests put skills in with hold() and
// read the results through the state.
class SkillsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    seed_global_rng(3);
    state.start_new_game(kCharacter);
    ASSERT_TRUE(state.is_game_active());
  }
  // Writes the possession list directly instead of calling add_possession(), so a test controls
  // the exact records and their order. What the life started with is dropped.
  void hold(Json skills) {
    Json& list = state.get_character_ref()["possessions"];
    list = Json::array();
    for (Json& s : skills) list.push_back(std::move(s));
  }
  std::vector<std::string> top_names() const {
    std::vector<std::string> out;
    for (const Json& s : state.skills_held().get_top_skills()) out.push_back(json::get_string(s, "name"));
    return out;
  }

  // Declared before the state, so the archetypes are in place when the state is built and remain
  // until after it is destroyed.
  test::BreakthroughContent content{{{test::kArchetypes, kArchetypeFile}}};
  GameState state;
};

// The first slot counts in full and the other two by half. Cultivation: 0.2 + 0 + 0.1 × 0.5 =
// 0.25. Breakthrough: 0.04 × 1.1 = 0.044 from the first, 0.04 from the red skill, whose rarity
// counts because it has no passive, and 0.02 × 0.9 × 0.5 = 0.009 from the third, together 0.093.
TEST_F(SkillsTest, WorkedExampleOfTheTopThree) {
  Json a = skill("甲诀", "pink", "t_a", 1.1);
  a["cultivation_scale"] = 1.07;
  hold(Json::array({a, skill("乙诀", "red"), skill("丙诀", "blue", "t_c", 0.9)}));

  const Json summary = state.get_active_skill_passive();
  EXPECT_NEAR(json::get_real(summary, "cultivation_mult"), 0.25, 1e-12);
  EXPECT_NEAR(json::get_real(summary, "breakthrough_bonus"), 0.093, 1e-12);
  EXPECT_DOUBLE_EQ(json::get_real(summary, "cultivation_scale"), 1.07);
  EXPECT_EQ(state.skills_held().get_primary_skill_rarity(), "pink");
  EXPECT_EQ(top_names(), (std::vector<std::string>{"甲诀", "乙诀", "丙诀"}));

  // The three shares add up to the summary.
  double mult = 0.0, bonus = 0.0;
  for (const Json& s : state.get_skills()) {
    const Json share = state.skills_held().get_skill_trio_contribution(s);
    mult += json::get_real(share, "cultivation_mult");
    bonus += json::get_real(share, "breakthrough_bonus");
  }
  EXPECT_NEAR(mult, 0.25, 1e-12);
  EXPECT_NEAR(bonus, 0.093, 1e-12);
  // The skill is built anew instead of being taken from the list, so the share is found by what
  // identifies the skill and not by the object passed in.
  const Json side = state.skills_held().get_skill_trio_contribution(skill("乙诀", "red"));
  EXPECT_DOUBLE_EQ(json::get_real(side, "weight"), 0.5);
  EXPECT_NEAR(json::get_real(side, "breakthrough_bonus"), 0.04, 1e-12);

  // The numeric model reads the same summary through the view.
  NumericModel::set_skill_passive_view(&state);
  EXPECT_NEAR(NumericModel::get_breakthrough_rate_factors("steady", "white", "white", 0)["skill_bonus"].get<double>(),
              0.093, 1e-12);
  NumericModel::set_skill_passive_view(nullptr);
}

// With nothing held, the rarity falls back to "white" while the other answers are empty. A skill
// that is not held has no share and is not the active one.
TEST_F(SkillsTest, NoSkillHeld) {
  hold(Json::array());
  EXPECT_TRUE(state.skills_held().get_active_skill().empty());
  EXPECT_EQ(state.skills_held().get_primary_skill_rarity(), "white");
  EXPECT_TRUE(state.skills_held().get_top_skills().empty());
  EXPECT_TRUE(state.get_active_skill_passive().empty());
  EXPECT_TRUE(state.skills_held().get_skill_trio_contribution(skill("甲诀", "pink")).empty());
  EXPECT_FALSE(state.skills_held().is_active_skill(skill("甲诀", "pink")));
}

// The highest rarity leads, and among equals the one gained later does, which is why the second
// pink skill is the active one.
TEST_F(SkillsTest, ActiveSkillAndTopThreeOrder) {
  hold(Json::array({skill("先粉", "pink"), skill("后粉", "pink")}));
  EXPECT_EQ(json::get_string(state.skills_held().get_active_skill(), "name"), "后粉");
  EXPECT_TRUE(state.skills_held().is_active_skill(skill("后粉", "pink")));
  EXPECT_FALSE(state.skills_held().is_active_skill(skill("先粉", "pink")));
  EXPECT_EQ(top_names(), (std::vector<std::string>{"后粉", "先粉"}));

  // A fourth of lower rarity counts for nothing; one of equal rarity gained
  // later pushes the earliest of its rarity out.
  hold(Json::array({skill("一", "blue"), skill("二", "blue"), skill("三", "blue"), skill("白", "white")}));
  // Kept to compare with the same list without the white skill. Equal summaries prove that a
  // fourth skill of lower rarity adds nothing.
  const Json before = state.get_active_skill_passive();
  EXPECT_TRUE(state.skills_held().get_skill_trio_contribution(skill("白", "white")).empty());
  hold(Json::array({skill("一", "blue"), skill("二", "blue"), skill("三", "blue")}));
  EXPECT_EQ(state.get_active_skill_passive(), before);
  hold(Json::array({skill("一", "blue"), skill("二", "blue"), skill("三", "blue"), skill("四", "blue")}));
  EXPECT_EQ(top_names(), (std::vector<std::string>{"四", "三", "二"}));
  EXPECT_TRUE(state.skills_held().get_skill_trio_contribution(skill("一", "blue")).empty());

  // A copy with another id still finds its slot by name.
  Json copy = skill("三", "blue");
  // Only the name still matches. The weight of 0.5 is that of the second slot, which is where 三
  // stands.
  copy["id"] = "skill:other";
  EXPECT_DOUBLE_EQ(json::get_real(state.skills_held().get_skill_trio_contribution(copy), "weight"), 0.5);
}

// The three that count are the first three of the full order, slot for slot,
// wherever the better ones stand in the list.
TEST_F(SkillsTest, TheCountingThreeFollowTheFullOrder) {
  // The first list puts weak skills ahead of strong ones: 粉二, 粉一 and 红一 count, and the white and
  // blue ones do not. The second fills two slots with red, leaving one for the latest of three
  // blue skills. The third holds fewer than three.
  const std::vector<std::vector<std::pair<std::string, std::string>>> lists = {
      {{"白一", "white"}, {"粉一", "pink"}, {"蓝一", "blue"}, {"粉二", "pink"}, {"红一", "red"}},
      {{"红一", "red"}, {"蓝一", "blue"}, {"蓝二", "blue"}, {"红二", "red"}, {"蓝三", "blue"}},
      {{"蓝一", "blue"}, {"白一", "white"}},
  };
  for (const auto& list : lists) {
    Json skills = Json::array();
    for (const auto& [name, rarity] : list) skills.push_back(skill(name, rarity));
    hold(skills);
    const std::vector<std::string> top = top_names();
    for (const auto& [name, rarity] : list) {
      // For a name that is not found, find() returns the end, so the position equals the size of
      // the list. That is 3 when all slots are filled, and the test for 3 or more then catches it.
      const auto at = std::find(top.begin(), top.end(), name) - top.begin();
      const Json share = state.skills_held().get_skill_trio_contribution(skill(name, rarity));
      SCOPED_TRACE(name);
      if (at >= 3) {
        EXPECT_TRUE(share.empty());
      } else {
        EXPECT_DOUBLE_EQ(json::get_real(share, "weight"), at == 0 ? 1.0 : 0.5);
      }
    }
  }
}

// A scale of 1.5 turns 0.04 into 0.06. Zero and negative scales count as 1 and leave 0.04. The
// cultivation passive stays at 0.2 throughout.
TEST_F(SkillsTest, PassiveScaleTouchesOnlyTheRatePassive) {
  const std::pair<double, double> scales[] = {{1.5, 0.06}, {0.0, 0.04}, {-2.0, 0.04}};
  for (const auto& [scale, bonus] : scales) {
    const Json passive = state.skills_held().get_skill_passive(skill("甲诀", "pink", "t_a", scale));
    EXPECT_NEAR(json::get_real(passive, "breakthrough_bonus"), bonus, 1e-12) << scale;
    EXPECT_DOUBLE_EQ(json::get_real(passive, "cultivation_mult"), 0.2) << scale;
  }
  // No archetype, or a stage without a passive: the rarity alone, by slot weight.
  EXPECT_TRUE(state.skills_held().get_skill_passive(skill("甲诀", "pink")).empty());
  EXPECT_TRUE(state.skills_held().get_skill_passive(skill("甲诀", "pink", "t_a", 1.0, "dacheng")).empty());
  // The first stage of this archetype has an empty passive, so the 0.06 comes from the purple
  // rarity alone, at the full weight of the first slot.
  hold(Json::array({skill("紫", "purple", "t_up")}));
  const Json summary = state.get_active_skill_passive();
  EXPECT_NEAR(json::get_real(summary, "breakthrough_bonus"), 0.06, 1e-12);
  EXPECT_DOUBLE_EQ(json::get_real(summary, "cultivation_mult"), 0.0);
}

// The summary, the primary rarity and whether a skill can still rise are kept
// between cards: after each change of the skills held they must answer as a
// state reading the same record afresh.
TEST_F(SkillsTest, KeptSummaryFollowsEveryChangeOfTheSkills) {
  std::vector<double> seen;
  // Compares the long-lived state with a new one that is given a copy of the same record. The new
  // state has nothing remembered, so a difference means that the old one missed a change.
  const auto expect_fresh = [&](const char* step) {
    SCOPED_TRACE(step);
    const NumericModel::SkillPassiveSum kept = state.get_active_skill_passive_sum();
    GameState fresh;
    fresh.get_character_ref() = state.character();
    const NumericModel::SkillPassiveSum want = fresh.get_active_skill_passive_sum();
    EXPECT_DOUBLE_EQ(kept.cultivation_mult, want.cultivation_mult);
    EXPECT_DOUBLE_EQ(kept.breakthrough_bonus, want.breakthrough_bonus);
    EXPECT_DOUBLE_EQ(kept.cultivation_scale, want.cultivation_scale);
    EXPECT_EQ(kept.has_breakthrough_bonus, want.has_breakthrough_bonus);
    EXPECT_EQ(state.skills_held().get_primary_skill_rarity(), fresh.skills_held().get_primary_skill_rarity());
    EXPECT_EQ(state.skills_held().has_skill_practice_candidate(), fresh.skills_held().has_skill_practice_candidate());
    // Folds the three numbers into one so that neighbouring steps can be compared at the end. The
    // different factors make it unlikely that opposite changes cancel out.
    seen.push_back(kept.cultivation_mult + 10.0 * kept.breakthrough_bonus + 100.0 * kept.cultivation_scale);
  };
  hold(Json::array({skill("甲诀", "pink", "t_a"), skill("乙诀", "white")}));
  expect_fresh("held");
  ASSERT_TRUE(state.add_possession("丙诀", "skills", "red", "skill:丙诀", Json::object(), "t_c"));
  expect_fresh("gained");
  // The archetype has no second stage, so this rise loses the passive and the skill counts by its
  // rarity from here on.
  ASSERT_TRUE(state.skills_held().stage_up_skill("甲诀")["ok"].get<bool>());  // past the stage with a passive
  expect_fresh("staged up");
  // One out and one in: the list keeps its length and, mostly, its storage.
  ASSERT_TRUE(state.remove_possession("丙诀"));
  ASSERT_TRUE(state.add_possession("丁诀", "skills", "orange", "skill:丁诀", Json::object(), "t_c"));
  expect_fresh("swapped");
  {
    // The side weight drops from 0.5 to 0.25 although the skills stay the same, so the summary has
    // to depend on the contract as well. The block's end brings the old contract back, and the
    // next step checks that too.
    test::BreakthroughContent side{{{test::kContract, R"({"skill_stage_contract": {"trio_side_weight": 0.25}})"}}};
    expect_fresh("another contract");
  }
  expect_fresh("the contract back");
  // Writes through the record's reference without calling any method that could announce the
  // change. Index 1 is still 乙诀, since the removed and added skills stood behind it.
  state.get_character_ref()["possessions"][1]["archetype"] = "t_a";  // the white one gains a passive
  expect_fresh("written through the record");
  // Every step above moved the summary, so a stale answer would have shown.
  for (std::size_t i = 1; i < seen.size(); ++i) EXPECT_NE(seen[i], seen[i - 1]) << i;

  // The primary rarity and the practice test move on their own writes too.
  hold(Json::array({skill("满", "white", "", 1.0, "xiaocheng")}));
  // The only skill is white and already stands at the last stage its rarity allows, so there is
  // nothing to practise until the purple one arrives.
  EXPECT_EQ(state.skills_held().get_primary_skill_rarity(), "white");
  EXPECT_FALSE(state.skills_held().has_skill_practice_candidate());
  ASSERT_TRUE(state.add_possession("紫新", "skills", "purple", "skill:紫新", Json::object(), "t_c"));
  expect_fresh("a skill that can rise");
  EXPECT_EQ(state.skills_held().get_primary_skill_rarity(), "purple");
  EXPECT_TRUE(state.skills_held().has_skill_practice_candidate());
  {
    // Caps purple at the stage the new skill already has. With both skills at their cap the answer
    // must turn to false, even though neither record was touched.
    test::BreakthroughContent capped{
        {{test::kContract, R"({"skill_stage_contract": {"rarity_stage_cap": {"purple": "chukui"}}})"}}};
    EXPECT_FALSE(state.skills_held().has_skill_practice_candidate());
  }
  // A rarity read before the skill's record is rewritten, or the skill leaves, still reads what it read.
  const std::string_view purple = state.skills_held().get_primary_skill_rarity();
  // Rewrites the rarity in place while the view taken above is still in use. If the view pointed
  // into the record, its text would change here, and it would dangle once the skill is removed.
  for (Json& p : state.get_character_ref()["possessions"])
    if (json::get_text(p, "name") == "紫新") p["rarity"] = "orange";
  EXPECT_EQ(purple, "purple");
  EXPECT_EQ(state.skills_held().get_primary_skill_rarity(), "orange");
  ASSERT_TRUE(state.remove_possession("紫新"));
  expect_fresh("it left");
  EXPECT_EQ(state.skills_held().get_primary_skill_rarity(), "white");
  EXPECT_EQ(purple, "purple");
  EXPECT_FALSE(state.skills_held().has_skill_practice_candidate());
}

// Candidates come with the highest rarity first and the later gained first among equals, so 蓝二
// stands before 蓝一. 白满 is left out because it has reached its cap.
TEST_F(SkillsTest, PracticeCandidatesAndStageCaps) {
  hold(Json::array({skill("蓝一", "blue"), skill("白满", "white", "", 1.0, "xiaocheng"), skill("紫", "purple"),
                    skill("蓝二", "blue"), skill("怪", "green", "", 1.0, "odd")}));
  std::vector<std::string> names;
  // The result holds pointers to records in the possession list, so the names are copied out
  // before hold() replaces that list.
  for (const Json* s : state.skills_held().get_skill_practice_candidates())
    names.push_back(json::get_string(*s, "name"));
  EXPECT_EQ(names, (std::vector<std::string>{"紫", "蓝二", "蓝一", "怪"}));

  EXPECT_EQ(state.skills_held().stage_up_skill("白满")["reason"], "stage_cap");
  EXPECT_EQ(state.skills_held().stage_up_skill("怪")["reason"], "stage_cap");  // no stage follows an unknown one
  EXPECT_EQ(state.skills_held().stage_up_skill("无此功")["reason"], "not_found");

  hold(Json::array({skill("青", "green")}));
  std::vector<std::string> stages;
  // Two rises succeed and the third is refused at the cap. The skill is found by its id here,
  // while the calls above used the name.
  for (int i = 0; i < 3; ++i) {
    const Json r = state.skills_held().stage_up_skill("skill:青");
    stages.push_back(r["ok"].get<bool>() ? json::get_string(r, "new_stage") : json::get_string(r, "reason"));
  }
  EXPECT_EQ(stages, (std::vector<std::string>{"xiaocheng", "dacheng", "stage_cap"}));
  // The refused attempt must leave the stage where the second rise put it.
  EXPECT_EQ(json::get_string(state.get_skills()[0], "stage"), "dacheng");
}

// The stage caps practice keeps follow a new contract, and the old one's after it.
TEST_F(SkillsTest, PracticeFollowsTheContractsStageCaps) {
  // At this stage a purple skill can still rise under the ordinary contract. Only the one inside
  // the block makes the same stage its cap, so the answer must change there and change back
  // afterwards.
  hold(Json::array({skill("紫成", "purple", "", 1.0, "dacheng")}));
  EXPECT_TRUE(state.skills_held().has_skill_practice_candidate());
  {
    test::BreakthroughContent capped{
        {{test::kContract, R"({"skill_stage_contract": {"rarity_stage_cap": {"purple": "dacheng"}}})"}}};
    EXPECT_FALSE(state.skills_held().has_skill_practice_candidate());
    EXPECT_TRUE(state.skills_held().get_skill_practice_candidates().empty());
  }
  EXPECT_TRUE(state.skills_held().has_skill_practice_candidate());
}

// Follows one rise with a fortune gain of 2 and a combat gain of 3. Fortune goes into the stored
// stats. Combat is kept on the skill unscaled, 4 + 3 = 7, and is scaled only for the reported
// change: 3 × 2.6 = 7.8, shown as 8.
TEST_F(SkillsTest, StageUpSetsCombatApartAndRecordsTheRewards) {
  state.set_realm(2);  // combat scale 2.6
  Json s = skill("锻骨", "purple", "t_up");
  s["base_combat"] = 4;
  hold(Json::array({s}));
  std::vector<std::pair<std::string, std::int64_t>> practiced;
  state.skill_practiced.connect([&](const std::string& id, std::int64_t pos) { practiced.emplace_back(id, pos); });
  // Both stats are read beforehand, so the checks rest on the difference and not on what this
  // character happens to start with.
  const std::int64_t fortune = json::get_int(state.get_character()["stats"], "fortune");
  const std::int64_t stored_combat = json::get_int(state.get_character()["stats"], "combat_power");

  const Json r = state.skills_held().stage_up_skill("锻骨");
  ASSERT_TRUE(r["ok"].get<bool>()) << r.dump();
  EXPECT_EQ(r["old_stage"], "chukui");
  EXPECT_EQ(r["new_stage"], "xiaocheng");
  EXPECT_EQ(r["stat_changes"], (Json{{"fortune", 2}, {"combat_power", 8}}));
  const Json held = state.get_skills()[0];
  // The skill remembers the unscaled 3 while the result above reported 8, so the stored reward
  // does not depend on the realm at the time of the rise.
  EXPECT_EQ(held["stage_rewards"], (Json{{"fortune", 2}, {"combat_power", 3}}));
  EXPECT_TRUE(held["stage_rewards_base"].get<bool>());
  EXPECT_EQ(held["base_combat"], 7);
  EXPECT_EQ(json::get_int(state.get_character()["stats"], "fortune"), fortune + 2);
  EXPECT_EQ(json::get_int(state.get_character()["stats"], "combat_power"), stored_combat);  // not a stored stat
  // One announcement with the skill's id and 1, the position of the new stage when counted from
  // zero. It is checked before the second rise below.
  EXPECT_EQ(practiced, (std::vector<std::pair<std::string, std::int64_t>>{{"skill:锻骨", 1}}));

  // An empty effect list keeps the earlier rewards.
  ASSERT_TRUE(state.skills_held().stage_up_skill("锻骨")["ok"].get<bool>());
  EXPECT_EQ(state.get_skills()[0]["stage_rewards"], (Json{{"fortune", 2}, {"combat_power", 3}}));

  // A state that never started a life refuses with its own reason. The name is not held there
  // either, so the test for a running life has to come before the search.
  GameState idle;
  EXPECT_EQ(idle.skills_held().stage_up_skill("锻骨")["reason"], "inactive");
}

}  // namespace
}  // namespace xianlu
