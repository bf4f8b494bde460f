/*
 * Drives a GameState through changes of stats, realm, age and years, and checks the record left
 * behind and the signals sent on the way. A test builds a Life, which starts a real game,
 * overwrites the chosen values in the live record and only then begins to listen, so the captured
 * signals belong to the test's own calls. The pressure tests put a ScopedTuning in place before
 * building a life, because the intervals they count on come from that contract.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "state/game_state_support.h"

namespace xianlu {
namespace {

using test::StateFixture;

// A started life whose stats, age and realm are then set directly.
struct Life : StateFixture {
  std::vector<Json> stat_signals;
  std::vector<std::tuple<int, int, std::string>> realm_signals;

  // The start has to come first, since it makes the record that is then edited. The edits go
  // through the live reference and so bypass the floors, caps and signals of the setters. A stat
  // not named keeps the value the start gave it. Both listeners capture this, so a Life must stay
  // where it was built.
  Life(std::int64_t realm = 0, std::int64_t age = 16, const Json& stats = Json::object()) {
    start(Json{{"origin_id", "hanmen"}, {"talent_id", "danlinggen"}, {"talent_tag", "单灵根"}});
    Json& c = state.get_character_ref();
    c["realm"] = realm;
    c["age"] = age;
    for (const auto& [k, v] : stats.items()) c["stats"][k] = v;
    state.stats_changed.connect([this](const Json& d) { stat_signals.push_back(d); });
    state.realm_changed.connect(
        [this](int a, int b, const std::string& n) { realm_signals.emplace_back(a, b, n); });
  }
};

TEST(GameStateStats, AddStatFloorsAtZeroAndReportsTheRequestedChange) {
  Life life(0, 16, Json{{"fortune", 3}});
  // 3 - 10 is stored as 0, yet the signal carries the requested -10, not the -3 that was really
  // taken.
  life.state.add_stat("fortune", -10);
  EXPECT_EQ(life.stat("fortune"), 0);
  ASSERT_EQ(life.stat_signals.size(), 1u);
  EXPECT_EQ(life.stat_signals[0], (Json{{"fortune", -10}}));

  life.state.add_stat("fortune", 0);
  life.state.add_stat("charm", 5);
  life.state.set_stat("charm", 5);
  EXPECT_EQ(life.stat_signals.size(), 1u) << "zero deltas and unknown stats do nothing";
  EXPECT_EQ(life.state.get_stat("charm"), 0);
  EXPECT_FALSE(life.record()["stats"].contains("charm"));

  life.state.set_stat("fortune", -4);
  EXPECT_EQ(life.stat_signals.size(), 1u) << "set_stat to the held value changes nothing";
  life.state.set_stat("fortune", 7);
  EXPECT_EQ(life.stat_signals.back(), (Json{{"fortune", 7}}));
}

TEST(GameStateStats, ColdAbyssTagShrinksInnerDemonRisesOnly) {
  Life life(0, 16, Json{{"inner_demon", 0}});
  life.state.add_tag("寒渊凝魄", "ming");
  struct Case {
    std::int64_t delta, expected;
  };
  // The cases share one life, so inner_demon runs 0, 1, 3, 7, 5. The fall comes last, when 2 can
  // be taken without meeting the floor at zero. The signal carries the shrunk value here, not the
  // requested one.
  for (const Case& c : {Case{1, 1}, Case{3, 2}, Case{5, 4}, Case{-2, -2}}) {
    std::int64_t before = life.stat("inner_demon");
    life.state.add_stat("inner_demon", c.delta);
    EXPECT_EQ(life.stat("inner_demon") - before, c.expected) << c.delta;
    EXPECT_EQ(life.stat_signals.back(), (Json{{"inner_demon", c.expected}}));
  }
  // From 5 to 10 is a rise of 5, which add_stat would have cut to 4, ending at 9.
  life.state.set_stat("inner_demon", 10);
  EXPECT_EQ(life.stat("inner_demon"), 10) << "set_stat ignores the tag";
}

TEST(GameStateStats, SurplusLifespanRaisesTheHardLimitWithinItsCap) {
  Life life(1, 100, Json{{"lifespan", 40}});
  // The overflow is age plus lifespan less the realm's limit of 150: 100 + 60 - 150 = 10. The
  // lifespan itself is left at 60.
  life.state.add_stat("lifespan", 20);
  Json c = life.record();
  EXPECT_EQ(life.stat("lifespan"), 60);
  EXPECT_EQ(c["hard_limit_bonus"], 10);
  EXPECT_EQ(c["dao_counters"]["ming.overflow"], 10);
  EXPECT_TRUE(life.state.has_tag("逆天而行"));
  EXPECT_EQ(c["tag_categories"]["逆天而行"], "ming");

  // Now 100 + 100 - 150 would give 50, but realm 1 allows 30, and 150 + 30 makes the limit of 180.
  life.state.add_stat("lifespan", 40);
  EXPECT_EQ(life.state.get_hard_limit_bonus(), 30) << "capped at realm 1, not 50";
  EXPECT_EQ(life.state.get_effective_hard_age_limit(), 180);
  EXPECT_EQ(life.state.get_effective_hard_age_limit(2), 250) << "the bonus belongs to the current realm";

  Life small(1, 100, Json{{"lifespan", 48}});
  small.state.add_stat("lifespan", 4);
  EXPECT_EQ(small.state.get_hard_limit_bonus(), 2);
  EXPECT_FALSE(small.state.has_tag("逆天而行")) << "an overflow below 5 earns no tag";
  EXPECT_FALSE(small.record().contains("dao_counters"));
}

TEST(GameStateStats, StageStateFollowsAgeThenCultivation) {
  struct Case {
    std::int64_t realm, age, cultivation;
    const char* phase;
  };
  // Realm 0 is staged by age. Realms 1 and 5 go by the share of the cultivation needed: 105 of 300
  // is 0.35 and already middle, while 699 of 2000 is 0.3495 and still early. A full share reads
  // breakthrough_ready in realm 1 and terminal_ready in realm 5.
  const Case cases[] = {
      {0, 25, 0, "early"},   {0, 40, 0, "middle"},  {0, 41, 0, "late"},
      {1, 20, 104, "early"}, {1, 20, 105, "middle"}, {1, 20, 210, "late"},
      {1, 20, 300, "breakthrough_ready"}, {5, 300, 2000, "terminal_ready"}, {5, 300, 699, "early"},
  };
  for (const Case& c : cases) {
    Life life(c.realm, c.age, Json{{"cultivation", c.cultivation}});
    EXPECT_EQ(life.state.get_realm_stage_state(), (Json{{"phase", c.phase}, {"realm_index", c.realm}}))
        << c.realm << "/" << c.age << "/" << c.cultivation;
  }
  Life top(5, 300, Json{{"cultivation", 1000}});
  EXPECT_EQ(top.state.get_realm_progress_denominator(), 2000);
  EXPECT_DOUBLE_EQ(top.state.get_realm_progress_ratio(), 0.5);
  Life mortal(0, 20, Json{{"cultivation", 50}});
  EXPECT_DOUBLE_EQ(mortal.state.get_realm_progress_ratio(), 0.0) << "no threshold before the Dao";
}

TEST(GameStateStats, SetRealmSignalsChangesAndTurnsHerbPoison) {
  Life life(1);
  // An index off either end is ignored, not clamped; clamping would have moved the life away from
  // realm 1.
  life.state.set_realm(9);
  life.state.set_realm(-1);
  EXPECT_EQ(life.state.get_realm_index(), 1);
  life.state.set_realm(1);
  EXPECT_TRUE(life.realm_signals.empty()) << "same index: no realm signal";

  life.state.add_tag("丹毒入脉");
  life.state.add_tag("丹毒暗涌");
  // A jump of three realms sends one signal. The same call trades both poison tags for a single
  // one.
  life.state.set_realm(4);
  ASSERT_EQ(life.realm_signals.size(), 1u);
  EXPECT_EQ(life.realm_signals[0], std::make_tuple(1, 4, std::string("元婴")));
  EXPECT_FALSE(life.state.has_tag("丹毒入脉"));
  EXPECT_FALSE(life.state.has_tag("丹毒暗涌"));
  EXPECT_TRUE(life.state.has_tag("以毒证道"));

  life.state.add_tag("魔道中人");
  life.state.set_realm(5);
  EXPECT_EQ(std::get<2>(life.realm_signals.back()), "化神") << "the signal names the ladder's realm";
  EXPECT_EQ(life.state.get_realm_name(), "天魔");
}

TEST(GameStateStats, AgePressureCountsYearsIntoInnerDemon) {
  // Has to stand before the first Life and outlast them all, since its destructor drops the
  // contract again. It gives realm 1 an interval of 2 years and names no other realm.
  test::ScopedTuning tuning(R"({"inner_demon_age_pressure_beats_by_realm": {"1": 2}})");
  struct Case {
    std::int64_t years, carry, inner_demon;
    std::int64_t expected_rise, expected_carry;
  };
  // The line is 30. In the last case the carry of 1 and the first year complete an interval, which
  // resets the carry to 0 without a point; the second year then leaves it at 1.
  const Case cases[] = {
      {3, 1, 10, 2, 0},   // 1+1 -> 1 point, 1, 1+1 -> 1 point
      {1, 0, 10, 0, 1},
      {4, 0, 29, 1, 0},   // the first point reaches the line, the second is dropped with its carry
      {2, 1, 30, 0, 1},   // at the line: the completed interval adds nothing and resets the carry
  };
  for (const Case& c : cases) {
    Life life(1, 20, Json{{"inner_demon", c.inner_demon}, {"lifespan", 100}});
    life.state.get_character_ref()["inner_demon_age_pressure_carry_beats"] = c.carry;
    life.state.advance_years(c.years);
    EXPECT_EQ(life.stat("inner_demon") - c.inner_demon, c.expected_rise) << c.years << "/" << c.carry;
    EXPECT_EQ(life.record()["inner_demon_age_pressure_carry_beats"], c.expected_carry) << c.years << "/" << c.carry;
    EXPECT_EQ(life.record()["age"], 20 + c.years);
    EXPECT_EQ(life.stat("lifespan"), 100 - c.years);
  }
  Life no_pressure(2, 20, Json{{"inner_demon", 10}, {"lifespan", 100}});
  no_pressure.state.get_character_ref()["inner_demon_age_pressure_carry_beats"] = 1;
  no_pressure.state.advance_years(5);
  EXPECT_EQ(no_pressure.stat("inner_demon"), 10);
  EXPECT_EQ(no_pressure.record()["inner_demon_age_pressure_carry_beats"], 0) << "no interval clears the carry";
}

TEST(GameStateStats, AgePressureIntervalBendsWithTagsAndWaitsForTheFinalTribulation) {
  test::ScopedTuning tuning(R"({"inner_demon_age_pressure_beats_by_realm": {"1": 2, "5": 2},
                                "demon_stain_pressure_years_multiplier": 1.5,
                                "sect_demonic": {"age_pressure_years_multiplier": 0.5}})");
  struct Case {
    const char* label;
    std::int64_t realm;
    std::vector<std::string> tags;
    bool tribulation_armed;
    // With self_years at -1 the own years follow world_years, as the 3-year cases show.
    std::int64_t world_years, self_years, carry;
    std::int64_t expected_rise, expected_carry;
  };
  // Both realm 5 cases rise by 2, so only the carry tells them apart. Armed, the 2 come at once
  // and the carry stays 1. With the void root the yearly count runs: 1 + 1 makes a point, then two
  // more years make the second and leave 0.
  const Case cases[] = {
      {"the loop counts own years, not world years", 1, {}, false, 4, 1, 1, 1, 0},
      {"own years beyond world years", 1, {}, false, 1, 4, 0, 2, 0},
      {"second stain: interval 2 x 1.5 = 3", 1, {"魔染道基"}, false, 3, -1, 0, 1, 0},
      {"demonic sect: interval 2 x 0.5 = 1", 1, {"魔门弟子"}, false, 3, -1, 0, 3, 0},
      {"both: 3 x 0.5 = 1.5 rounds to 2", 1, {"魔染道基", "魔门弟子"}, false, 3, -1, 0, 1, 1},
      {"armed tribulation: jieqi once, the carry waits", 5, {}, true, 3, -1, 1, 2, 1},
      {"the void root feels no tribulation pressure", 5, {"墟灵根"}, true, 3, -1, 1, 2, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    Life life(c.realm, 20, Json{{"lifespan", 200}});
    for (const std::string& tag : c.tags) life.state.add_tag(tag);
    // Set after the tags, so whatever a tag does to inner_demon when gained cannot shift the
    // starting 5.
    life.state.set_stat("inner_demon", 5);
    Json& record = life.state.get_character_ref();
    record["inner_demon_age_pressure_carry_beats"] = c.carry;
    if (c.tribulation_armed) record["terminal_state"] = "pending";
    life.state.advance_years(c.world_years, c.self_years);
    EXPECT_EQ(life.stat("inner_demon") - 5, c.expected_rise);
    EXPECT_EQ(life.record()["inner_demon_age_pressure_carry_beats"], c.expected_carry);
    EXPECT_EQ(life.record()["age"], 20 + c.world_years) << "age follows the world's years";
  }
}

TEST(GameStateStats, ChangesSignalStatsBeforeTheRecordAndOnlyWhenSomethingChanged) {
  Life life(1, 30, Json{{"fortune", 4}});
  std::vector<std::string> order;
  life.state.stats_changed.connect([&](const Json& d) { order.push_back("stats " + d.dump()); });
  life.state.character_updated.connect([&] { order.push_back("updated"); });
  life.state.realm_changed.connect([&](int, int, const std::string&) { order.push_back("realm"); });

  life.state.add_stat("fortune", 2);
  life.state.set_stat("fortune", 6);  // already 6
  life.state.set_stat("fortune", 1);
  life.state.set_age(30);
  life.state.set_age(-3);
  life.state.set_realm(0);
  life.state.set_realm(0);
  // set_stat to 6 and set_age(30) leave no entry, as both values are already held. The two
  // set_realm(0) calls together give one realm and two updated, since the second finds the index
  // already at 0.
  const std::vector<std::string> want = {
      "stats {\"fortune\":2}", "updated", "stats {\"fortune\":-5}", "updated",
      "updated",  // set_age to 0
      "realm",    "updated", "updated"};
  EXPECT_EQ(order, want);
  EXPECT_EQ(life.state.get_age(), 0);
}

TEST(GameStateStats, YearsDrainInjuriesAndWakeTheTerminalPressure) {
  Life life(1, 20, Json{{"lifespan", 50}, {"inner_demon", 0}});
  life.state.advance_years(0, 5);
  EXPECT_EQ(life.record()["age"], 20) << "no world years, nothing happens";
  life.state.add_tag("经脉受损");
  life.state.advance_years(2, 1);
  // Two world years take 2 and the injury takes 2 more, so 50 comes to 46.
  EXPECT_EQ(life.stat("lifespan"), 50 - 2 - 2);

  Life top(5, 300, Json{{"lifespan", 100}, {"inner_demon", 0}});
  top.state.get_character_ref()["terminal_state"] = "pending";
  top.state.advance_years(3);
  EXPECT_EQ(top.stat("inner_demon"), 2) << "once per call, not per year";
  top.state.add_tag("散神之质");
  top.state.advance_years(1);
  EXPECT_EQ(top.stat("inner_demon"), 5);
}

TEST(GameStateStats, RunningOutOfYearsDefersOrEndsTheLife) {
  Life spent(1, 40, Json{{"lifespan", 2}});
  spent.state.get_character_ref()["age"] = 400;  // past the limit too: the check is skipped
  // Three years against a lifespan of 2 stop at 0. The death is only noted for later, so the life
  // is still active when the call returns.
  spent.state.advance_years(3);
  EXPECT_EQ(spent.stat("lifespan"), 0);
  EXPECT_TRUE(spent.state.is_game_active());
  EXPECT_TRUE(spent.state.deferred_deaths().is_natural_death_deferred());

  Life old(0, 98, Json{{"lifespan", 30}});
  // 98 + 2 reaches 100 in realm 0, which ends the life at once although 28 years of lifespan
  // remain.
  old.state.advance_years(2);
  EXPECT_FALSE(old.state.is_game_active());
  EXPECT_EQ(old.state.get_last_ending()["type"], "mortal_old_age");

  GameState never_started;
  never_started.advance_years(5);
  EXPECT_EQ(never_started.get_age(), 0) << "no life, no years";
}

}  // namespace
}  // namespace xianlu
