// Skill names for gains and offers, and the last years of a life: the
// lifespan cut after a fall from the Dao and the voluntary death.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "core/log.h"
#include "core/random.h"
#include "data/skill_names.h"
#include "state/game_state.h"
#include "state/game_state_support.h"

namespace xianlu {
namespace {

using test::ShippedContentWith;
using test::StateFixture;

const Json kCharacter = {{"name", "沈砚"}, {"gender", "male"}, {"origin_id", "rural"}, {"talent_tag", "单灵根"}};

class SkillNamesOverlay : public ShippedContentWith {
 public:
  explicit SkillNamesOverlay(const Json& names)
      : ShippedContentWith(SkillDefinitions::NAMES_PATH, names.dump(), SkillDefinitions::reset_names_for_tests) {}
};

// 噬魂诀 stands in both lists on purpose. The general list makes it a possible draw, and the demon
// list marks it as a name to hold back. Only green has names, so any other rarity is an empty
// pool.
const Json kFewNames = {{"version", 1},
                        {"by_rarity", {{"green", {"青木诀", "噬魂诀"}}}},
                        {"demon_by_rarity", {{"green", {"噬魂诀"}}}}};

TEST(GameStateSkillNames, OffTheDemonPathDemonNamesWaitUntilNothingElseIsLeft) {
  // Built before the fixture and so destroyed after it, which keeps the replaced names in force
  // for the whole life.
  SkillNamesOverlay overlay(kFewNames);
  StateFixture f;
  f.start(kCharacter);
  std::set<std::string> seen;
  // Drawing a name does not use it up, since nothing is added to the life, so all 40 draws face
  // the same pool.
  for (int i = 0; i < 40; ++i) seen.insert(f.state.pick_fresh_skill_name("green"));
  EXPECT_EQ(seen, (std::set<std::string>{"青木诀"}));

  f.state.add_tag("魔道中人");
  seen.clear();
  for (int i = 0; i < 60; ++i) seen.insert(f.state.pick_fresh_skill_name("green"));
  EXPECT_EQ(seen, (std::set<std::string>{"青木诀", "噬魂诀"})) << "on the demon path both names come";
}

TEST(GameStateSkillNames, ExcludedNamesAreAvoidedThenForged) {
  SkillNamesOverlay overlay(kFewNames);
  StateFixture f;
  f.start(kCharacter);
  // With the only plain name excluded, eight draws miss and a forged name comes.
  const std::string forged = f.state.pick_fresh_skill_name("green", {"青木诀"});
  EXPECT_FALSE(forged.empty());
  EXPECT_NE(forged, "青木诀");
  // A forged name is preferred to the held-back demon name, even when the only plain name is
  // excluded.
  EXPECT_NE(forged, "噬魂诀");
  EXPECT_EQ(f.state.pick_fresh_skill_name("blue"), "龟息功") << "an empty rarity falls back to the last name";
}

// The demon pick reads the demon list whatever tags the life has. Once that list has nothing left
// to give, the general list is used with the same exclusions. Here that leaves 青木诀 as the only
// possible answer.
TEST(GameStateSkillNames, DemonPickFallsBackToTheOrdinaryNamesWithAWarning) {
  SkillNamesOverlay overlay(kFewNames);
  StateFixture f;
  f.start(kCharacter);
  EXPECT_EQ(f.state.pick_fresh_demon_skill_name("green"), "噬魂诀") << "off the demon path too";

  // Capturing starts after the first pick, so the warning found below can only come from the
  // fallback.
  LogCapture log;
  EXPECT_EQ(f.state.pick_fresh_demon_skill_name("green", {"噬魂诀"}), "青木诀");
  EXPECT_TRUE(log.contains("V617 F1 魔道功法名池枯竭→回落通用名池：档=green 避让名 1 枚"));
}

TEST(GameStateLifespan, DaofallCutHappensOnceAndNeverRaisesTheLifespan) {
  struct Case {
    // Inclusive bounds for the lifespan after the cut. The upper bound is the smaller of 3 and the
    // old lifespan, so 2 may end as 1 or 2, and 1 must stay 1.
    std::int64_t lifespan;
    std::int64_t lo, hi;
  };
  for (const Case c : {Case{50, 1, 3}, Case{2, 1, 2}, Case{1, 1, 1}}) {
    for (std::uint64_t seed = 1; seed <= 6; ++seed) {
      StateFixture f;
      f.start(kCharacter, seed);
      f.state.set_stat("lifespan", c.lifespan);
      const std::size_t before = f.record()["history"].size();
      f.state.settle_daofall_lifespan();
      const std::int64_t after = f.stat("lifespan");
      EXPECT_GE(after, c.lo) << c.lifespan;
      EXPECT_LE(after, c.hi) << c.lifespan;
      Json history = f.record()["history"];
      // An assertion that stops the test, because back() on an empty history would be undefined.
      ASSERT_EQ(history.size(), before + 1);
      EXPECT_EQ(history.back()["content"], "修为散尽之后，凡身凡寿——你数着日子过，倒比从前踏实。");
      EXPECT_EQ(history.back()["hide_year"], false);
      EXPECT_TRUE(f.record()["daofall_lifespan_settled"].get<bool>());

      // 40 lies far above the range of a cut, so a second cut could not pass unnoticed.
      f.state.set_stat("lifespan", 40);
      f.state.settle_daofall_lifespan();
      EXPECT_EQ(f.stat("lifespan"), 40) << "a second call does nothing";
      EXPECT_EQ(f.record()["history"].size(), before + 1);
    }
  }
}

TEST(GameStateLifespan, VoluntaryDeathHoldsForTheLifeAndClearsWithTheNext) {
  StateFixture f;
  f.start(kCharacter);
  EXPECT_FALSE(f.state.is_voluntary_death_requested());
  f.state.mark_voluntary_death();
  EXPECT_TRUE(f.state.is_voluntary_death_requested());
  f.start(kCharacter);
  EXPECT_FALSE(f.state.is_voluntary_death_requested());
}

// Without a life the call must leave the record without the settled flag. A flag written here
// would claim that a cut had taken place.
TEST(GameStateLifespan, NoCutWithoutALife) {
  GameState state;
  state.settle_daofall_lifespan();
  EXPECT_FALSE(state.get_character().contains("daofall_lifespan_settled"));
}

}  // namespace
}  // namespace xianlu
