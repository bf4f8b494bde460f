/*
 * Checks success rates for combat and events, and the records for lines and combat failure,
 * against literal numbers. A test installs a contract, or none to get the built-in values, and
 * then calls getters that read this shared state. The rates follow one pattern: a base plus a
 * share of the stat, held within bounds. One test also installs a run view whose tags raise a
 * bound, and ScopedRun removes it at the end.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/log.h"
#include "support/test_env.h"
#include "numeric/contract_fixture.h"
#include "numeric/numeric_model.h"

namespace xianlu {
namespace {

using namespace NumericModel;
// Contracts here are written with their log lines kept out of the output.
using ScopedContract = test::QuietContract;

// A content root holding the given contract text (none: no file), with the
// model reset on both sides.
class FakeRun : public TuningRunView {
 public:
  // Public so that a test can change the tags while the view is installed; the model sees the
  // change at its next call.
  std::vector<std::string> tags;
  bool has_tag(std::string_view tag) const override {
    for (const auto& t : tags)
      if (t == tag) return true;
    return false;
  }
  std::vector<std::string> get_tags() const override { return tags; }
  std::string get_origin_id() const override { return ""; }
  std::int64_t demon_stain_stage() const override { return 0; }
};

// Installs a view for the length of a scope without owning it, so the view must be declared first
// and outlive it. The destructor leaves no view installed, whatever was there before, so these
// scopes do not nest.
class ScopedRun {
 public:
  explicit ScopedRun(const TuningRunView* view) { set_tuning_run_view(view); }
  ~ScopedRun() { set_tuning_run_view(nullptr); }
};

TEST(NumericModelChecks, CombatRateWithBuiltinValues) {
  ScopedContract contract;
  struct Case {
    double combat;
    const char* stage;
    const char* difficulty;
    std::int64_t inner_demon;
    double injury;
    double expected;
  };
  // The built-in normal rate is 0.25 + 0.35 × combat / 20, so 30 gives 0.25 + 0.35 × 1.5 = 0.775.
  // After that, 0.005 per point of inner demon and the injury value come off. Twice the reference
  // is a crush and gives 1.0 with no penalty taken.
  const Case cases[] = {
      {30, "qi", "normal", 10, 0.05, 0.675},           // 0.775 - 0.05 - 0.05
      {40, "golden_core", "hard", 100, 0.5, 1.0},      // a crush ignores penalties
      {0, "foundation", "hard", 40, 0.08, 0.02},       // floor
      {-10, "qi", "normal", -5, -0.3, 0.25},           // negatives count as 0
      {10, "youth", "nonsense", 0, 0.0, 0.425},        // unknown difficulty reads normal
      {10, "mortal", "easy", 0, 0.0, 0.55},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(get_combat_check_rate(c.combat, c.stage, c.difficulty, c.inner_demon, c.injury), c.expected, 1e-9)
        << c.combat << " " << c.difficulty;
  }
  EXPECT_TRUE(is_combat_crush(40, "spirit_transformation"));
  EXPECT_FALSE(is_combat_crush(39.9, "qi"));
  EXPECT_DOUBLE_EQ(get_combat_check_reference("nascent_soul"), 20.0);
}

TEST(NumericModelChecks, CombatContractOverrides) {
  {
    ScopedContract contract(R"({"theme_tree": {"event_check": {"combat": {"crush_ratio": 0.5}}}})");
    EXPECT_TRUE(is_combat_crush(20, "qi"));  // raised to 1.0
    EXPECT_DOUBLE_EQ(get_combat_check_rate(20, "qi", "normal", 50, 0.5), 1.0);
    EXPECT_FALSE(is_combat_crush(19, "qi"));
  }
  {
    // A state that is not a record applies neither penalty.
    ScopedContract contract(R"({"theme_tree": {"event_check": {"combat": {"state": 3}}}})");
    EXPECT_NEAR(get_combat_check_rate(30, "qi", "normal", 10, 0.05), 0.775, 1e-9);
  }
  {
    // The upper bound applies before the penalties. The other way round, 1.025 - 0.1 = 0.925 would
    // be capped to 0.6 instead of ending at 0.5.
    ScopedContract contract(R"({"theme_tree": {"event_check": {"combat": {
        "state": {"inner_demon_per": 0.01, "injury_penalty": false},
        "normal": {"base": 0.5, "max": 0.6}}}}})");
    EXPECT_NEAR(get_combat_check_rate(30, "qi", "normal", 10, 0.05), 0.5, 1e-9);  // min(1.025, 0.6) - 0.1
  }
  {
    // Stages index this list from youth at 0, and an entry that is zero, negative or past the end
    // gives 20. With 50 for qi, 60 is a ratio of 1.2 and no crush; against 20 it would be 3.
    ScopedContract contract(R"({"magnitude": {"combat_reference": [0, 50, -3]}})");
    EXPECT_DOUBLE_EQ(get_combat_check_reference("youth"), 20.0);       // entry 0
    EXPECT_DOUBLE_EQ(get_combat_check_reference("qi"), 50.0);
    EXPECT_DOUBLE_EQ(get_combat_check_reference("foundation"), 20.0);  // negative
    EXPECT_DOUBLE_EQ(get_combat_check_reference("golden_core"), 20.0); // past the list
    EXPECT_FALSE(is_combat_crush(60, "qi"));
  }
}

TEST(NumericModelChecks, EventRateProfilesAndScaledStats) {
  ScopedContract contract;
  const double fortune_stat = 20 / get_fortune_check_divisor("foundation");
  EXPECT_NEAR(get_event_check_rate(fortune_stat, "normal", "fortune"), 0.33 + fortune_stat * 0.007, 1e-9);
  EXPECT_NEAR(get_event_check_rate(fortune_stat, "normal", "fortune"), 0.412, 1e-3);
  const double cultivation_stat = 500 / get_cultivation_check_divisor("foundation") * 100;
  EXPECT_NEAR(get_event_check_rate(cultivation_stat, "hard", "cultivation"), 0.25, 1e-9);

  struct Case {
    double stat;
    const char* difficulty;
    const char* profile;
    double expected;
  };
  // refine is 0.05 + 0.015 × stat, so 20 gives 0.35, while 40 would give 0.65 and is held at 0.55.
  // An unknown difficulty must not reach the fortune profile, where a stat of 3 would give 0.33 +
  // 0.021 = 0.351.
  const Case cases[] = {
      {20, "refine", "", 0.35},
      {40, "refine", "", 0.55},
      {3, "whatever", "", 0.45},          // reads as normal
      {3, "whatever", "fortune", 0.45},   // the prefix joins only easy/normal/hard
      {0, "doom_gc", "fortune", 0.58},    // keeps its own key
      {-20, "easy", "", 0.15},            // lower bound
      {20, "hard", "luck", 0.95},         // no such profile: 0.3 + 1.0, within 0.1..0.95
      {-20, "hard", "luck", 0.1},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(get_event_check_rate(c.stat, c.difficulty, c.profile), c.expected, 1e-9)
        << c.stat << " " << c.difficulty << " " << c.profile;
  }
}

TEST(NumericModelChecks, RefineMaximumOfDemonicDisciple) {
  FakeRun run;
  run.tags = {"魔门弟子"};
  ScopedRun live(&run);
  {
    ScopedContract contract;
    EXPECT_NEAR(get_event_check_rate(40, "refine"), 0.55, 1e-9);  // built-in bonus 0
  }
  {
    // The bonus lifts only the upper bound, 0.55 + 0.3 = 0.85, and leaves the slope alone, so it
    // shows only for stats that had reached the old bound.
    ScopedContract contract(R"({"sect_demonic": {"refine_max_bonus": 0.3}})");
    EXPECT_NEAR(get_event_check_rate(40, "refine"), 0.65, 1e-9);  // 0.05 + 0.6
    EXPECT_NEAR(get_event_check_rate(100, "refine"), 0.85, 1e-9);
    run.tags = {"散修"};
    EXPECT_NEAR(get_event_check_rate(100, "refine"), 0.55, 1e-9);
    run.tags = {"魔门弟子"};
  }
  {
    ScopedContract contract(R"({"sect_demonic": {"refine_max_bonus": 0.6}})");
    EXPECT_NEAR(get_event_check_rate(100, "refine"), 0.95, 1e-9);
  }
}

TEST(NumericModelChecks, EventProfileOverridesOnlyBuiltinKeys) {
  ScopedContract contract(R"({"theme_tree": {"event_check": {
      "normal": {"base": 0.5, "extra": 9, "max": "high"},
      "luck_hard": {"base": 0.9, "per_stat": 0, "min": 0.9, "max": 0.9}}}})");
  EXPECT_NEAR(get_event_check_rate(0, "normal"), 0.5, 1e-9);
  EXPECT_NEAR(get_event_check_rate(20, "normal"), 1.0, 1e-9);  // a text max is ignored
  // luck_hard is not a built-in profile and the contract cannot create it; otherwise this would be
  // 0.9.
  EXPECT_NEAR(get_event_check_rate(0, "hard", "luck"), 0.3, 1e-9);
}

TEST(NumericModelChecks, BeatRecordsTakeOnlyTheirOwnKeys) {
  {
    ScopedContract contract;
    EXPECT_EQ(get_gc_line_params("domain"), Json::parse(R"({"max_openings": 3, "milestones": [0.25, 0.55, 0.85]})"));
    EXPECT_EQ(get_gc_line_params("somewhere"), Json::parse(R"({"max_openings": 3, "milestones": [0.2, 0.5, 0.8]})"));
    EXPECT_EQ(get_gc_echo_params(), Json::parse(R"({"interval_min": 3, "interval_max": 5, "max_echoes": 3})"));
    EXPECT_DOUBLE_EQ(json::get_real(get_theme_tree_params(), "start_ratio"), 0.35);
    const Json fail = get_combat_fail_config();
    EXPECT_EQ(json::get_int(fail, "lifespan_floor"), 1);
    EXPECT_EQ(json::get_int(fail["injury_extra_lifespan"], "根基受损"), 5);
    EXPECT_EQ(json::get_int(fail, "injury_inner_demon_bonus"), 2);
    EXPECT_EQ(get_injury_yearly_drain(), 1);
    EXPECT_EQ(get_scarecrow_min_loss(), 5);
  }
  {
    ScopedContract contract(R"({
        "gc_mechanics": {"elder": {"milestones": [0.1], "extra": 1}, "echo": {"interval_min": 4.7, "x": 1}},
        "theme_tree": {"start_ratio": 0.5, "event_check": {}, "spouse_doom": {}},
        "combat_fail": {"injury_extra_lifespan": {"婴伤": 9}, "other": 1,
                        "injury_yearly_drain": -2, "scarecrow_min_loss": 0}})");
    EXPECT_EQ(get_gc_line_params("elder"), Json::parse(R"({"max_openings": 3, "milestones": [0.1]})"));
    EXPECT_EQ(get_gc_echo_params(), Json::parse(R"({"interval_min": 4, "interval_max": 5, "max_echoes": 3})"));
    const Json tree = get_theme_tree_params();
    EXPECT_DOUBLE_EQ(json::get_real(tree, "start_ratio"), 0.5);
    EXPECT_EQ(tree.size(), 4u);
    const Json fail = get_combat_fail_config();
    EXPECT_EQ(fail["injury_extra_lifespan"], Json::parse(R"({"婴伤": 9})"));  // replaced whole
    // The record keeps to its three keys. The yearly drain and the scarecrow loss are read through
    // their own getters, which hold them to at least 0 and 1.
    EXPECT_EQ(fail.size(), 3u);
    EXPECT_EQ(get_injury_yearly_drain(), 0);
    EXPECT_EQ(get_scarecrow_min_loss(), 1);
  }
  {
    // A value of the wrong kind leaves the built-in numbers in force, whether it stands for one
    // line or a whole section.
    ScopedContract contract(R"({"gc_mechanics": {"domain": 5, "echo": []}, "combat_fail": "none"})");
    EXPECT_DOUBLE_EQ(json::to_real(get_gc_line_params("domain")["milestones"][0]), 0.25);
    EXPECT_EQ(json::get_int(get_gc_echo_params(), "max_echoes"), 3);
    EXPECT_EQ(json::get_int(get_combat_fail_config(), "lifespan_floor"), 1);
  }
}

}  // namespace
}  // namespace xianlu
