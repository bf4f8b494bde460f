/*
 * Checks how NumericModel prices a breakthrough: the eighteen rate terms, the bonuses and
 * penalties behind them and the contract sections that change them. A test puts a contract in
 * place, may register a FakeRun or FakeSkills for the model to ask, and then calls the getters.
 * The terms end in two sums: build_score, and rate, which also takes in pity, pending, origin
 * gate, yize and posture delta. Contract caches and registered views are shared by the whole
 * process, so objects of one kind must not overlap.
 */
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <utility>

#include "numeric/contract_fixture.h"
#include "numeric/numeric_model.h"

namespace xianlu {
namespace {

using namespace NumericModel;
using test::QuietContract;
using test::ScopedContract;

// A life with fixed rate terms; registered for one scope.
class FakeRun : public BreakthroughRunView {
 public:
  // Registers a bare pointer, so the destructor has to take it back. A second FakeRun alive at the
  // same time would replace this one, and whichever ended first would leave the model with no run.
  FakeRun() { set_breakthrough_run_view(this); }
  ~FakeRun() override { set_breakthrough_run_view(nullptr); }

  // Public so that a test can change them between calls: the model asks the getters again for the
  // next rate, and no new registration is needed.
  std::string talent_id;
  std::string origin_id = "clan_branch";
  double talisman = 0.0, shentong = 0.0, ming = 0.0, origin = 0.0, possession = 0.0;
  bool yize_on = true;
  std::map<std::string, std::int64_t, std::less<>> stacks;

  std::string get_talent_id() const override { return talent_id; }
  std::string get_origin_id() const override { return origin_id; }
  double get_talisman_breakthrough_bonus(std::string_view) const override { return talisman; }
  double get_shentong_breakthrough_bonus() const override { return shentong; }
  double get_ming_breakthrough_bonus() const override { return ming; }
  double get_origin_breakthrough_bonus() const override { return origin; }
  double get_possession_breakthrough_bonus(std::string_view) const override { return possession; }
  bool is_yize_consume_enabled() const override { return yize_on; }
  // A target without an entry has 0 stacks. The transparent std::less<> of the map lets find take
  // the string_view as it is.
  std::int64_t get_yize_stacks(std::string_view target) const override {
    auto it = stacks.find(target);
    return it == stacks.end() ? 0 : it->second;
  }
};

// While one is registered the model takes a skill to be held and uses its passive; without one the
// skill term follows the rarity. As with FakeRun, one at a time.
class FakeSkills : public SkillPassiveView {
 public:
  explicit FakeSkills(Json passive) : _passive(std::move(passive)) { set_skill_passive_view(this); }
  ~FakeSkills() override { set_skill_passive_view(nullptr); }
  Json get_active_skill_passive() const override { return _passive; }

 private:
  Json _passive;
};

TEST(NumericModelBreakthrough, FactorsHoldEighteenTermsInOrder) {
  ScopedContract contract(std::nullopt);
  // An inner demon of 10 costs 10 × 0.02 = 0.2, so the rate is 0.55 - 0.2 = 0.35. Steady has no
  // posture delta and nothing else is set, so both sums agree.
  const Json f = get_breakthrough_rate_factors("steady", "white", "white", 10);
  const char* keys[] = {"base_rate",      "talent_bonus",   "skill_bonus",      "assist_bonus",      "ming_bonus",
                        "demon_penalty",  "injury_penalty", "pity_bonus",       "pending_bonus",     "talisman_bonus",
                        "shentong_bonus", "origin_bonus",   "possession_bonus", "origin_gate_bonus", "yize_bonus",
                        "posture_delta",  "build_score",    "rate"};
  // ASSERT keeps the loop within keys: a longer record would run past the eighteen names.
  ASSERT_EQ(f.size(), 18u);
  std::size_t i = 0;
  // Relies on items() walking the keys in the order they were put in. Each value must be stored as
  // a float, so a zero written as an integer fails too.
  for (const auto& [k, v] : f.items()) {
    EXPECT_EQ(k, keys[i++]);
    EXPECT_TRUE(v.is_number_float()) << k;
  }
  EXPECT_DOUBLE_EQ(f["base_rate"].get<double>(), 0.55);
  EXPECT_DOUBLE_EQ(f["demon_penalty"].get<double>(), 0.2);
  EXPECT_NEAR(f["rate"].get<double>(), 0.35, 1e-12);
  EXPECT_NEAR(f["build_score"].get<double>(), 0.35, 1e-12);

  // Deep in the red both sums stop at the floor.
  const Json low = get_breakthrough_rate_factors("steady", "white", "white", 40);
  EXPECT_DOUBLE_EQ(low["rate"].get<double>(), 0.05);
  EXPECT_DOUBLE_EQ(low["build_score"].get<double>(), 0.05);

  // An unknown posture is all zeros, below the usual floor.
  const Json none = get_breakthrough_rate_factors("leap", "pink", "pink", 0, "qi", 1.0);
  ASSERT_EQ(none.size(), 18u);
  // Even the assist of 1.0 passed in does not show in its own term.
  for (const auto& [k, v] : none.items()) EXPECT_EQ(v.get<double>(), 0.0) << k;
  EXPECT_EQ(get_breakthrough_success_rate("leap", "pink", "pink", 0), 0.0);

  // The typed terms name the same numbers as the record's keys.
  const BreakthroughRateTerms t =
      get_breakthrough_rate_terms("steady", "white", "white", 5, "foundation", 0.1, 0.15, 0.05, 0.02);
  // The four numbers after the target are assist, injury, pity and pending, in this order.
  const Json r = get_breakthrough_rate_factors("steady", "white", "white", 5, "foundation", 0.1, 0.15, 0.05, 0.02);
  using T = RateTerm;
  const std::pair<T, const char*> named[] = {
      {T::base_rate, "base_rate"},           {T::talent_bonus, "talent_bonus"},   {T::skill_bonus, "skill_bonus"},
      {T::assist_bonus, "assist_bonus"},     {T::ming_bonus, "ming_bonus"},       {T::demon_penalty, "demon_penalty"},
      {T::injury_penalty, "injury_penalty"}, {T::pity_bonus, "pity_bonus"},       {T::pending_bonus, "pending_bonus"},
      {T::talisman_bonus, "talisman_bonus"}, {T::shentong_bonus, "shentong_bonus"}, {T::origin_bonus, "origin_bonus"},
      {T::possession_bonus, "possession_bonus"}, {T::origin_gate_bonus, "origin_gate_bonus"},
      {T::yize_bonus, "yize_bonus"},         {T::posture_delta, "posture_delta"}, {T::build_score, "build_score"},
      {T::rate, "rate"}};
  for (const auto& [term, key] : named) EXPECT_EQ(t[term], r[key].get<double>()) << key;
  EXPECT_EQ(get_breakthrough_rate_terms("leap", "pink", "pink", 0)[T::rate], 0.0);
}

TEST(NumericModelBreakthrough, TargetBaseRatesSetRateAndPostureDelta) {
  QuietContract contract(R"({"breakthrough": {"target_base_rates": {
      "foundation": {"steady": 0.5, "dash": 0.8},
      "golden_core": {"dash": 0.7}}}})");
  // The delta is the distance of the dash entry from the steady one, 0.8 - 0.5 = 0.3. The build
  // score is worked out with the steady rate, so the two sums lie apart by that same 0.3.
  const Json dash = get_breakthrough_rate_factors("dash", "white", "white", 0, "foundation");
  EXPECT_DOUBLE_EQ(dash["base_rate"].get<double>(), 0.8);
  EXPECT_NEAR(dash["posture_delta"].get<double>(), 0.3, 1e-12);
  EXPECT_NEAR(dash["rate"].get<double>() - dash["build_score"].get<double>(), 0.3, 1e-12);

  const Json steady = get_breakthrough_rate_factors("steady", "white", "white", 0, "foundation");
  EXPECT_DOUBLE_EQ(steady["base_rate"].get<double>(), 0.5);
  EXPECT_DOUBLE_EQ(steady["posture_delta"].get<double>(), 0.0);

  // The contract has no table for qi, so the built-in dash rate of 0.82 stands and there is no
  // delta.
  const Json at_qi = get_breakthrough_rate_factors("dash", "white", "white", 0, "qi");
  EXPECT_DOUBLE_EQ(at_qi["base_rate"].get<double>(), 0.82);
  EXPECT_DOUBLE_EQ(at_qi["posture_delta"].get<double>(), 0.0);

  // Without a steady entry the posture's own rate counts, with no delta.
  const Json core = get_breakthrough_rate_factors("dash", "white", "white", 0, "golden_core");
  EXPECT_DOUBLE_EQ(core["base_rate"].get<double>(), 0.7);
  EXPECT_DOUBLE_EQ(core["posture_delta"].get<double>(), 0.0);
  // golden_core lists no full entry. The number happens to equal the dash entry above, but it is
  // the one get_breakthrough_option gives for full.
  const Json full = get_breakthrough_rate_factors("full", "white", "white", 0, "golden_core");
  EXPECT_DOUBLE_EQ(full["base_rate"].get<double>(), 0.7);  // the posture's built-in rate
}

TEST(NumericModelBreakthrough, TalentAndSkillTerms) {
  ScopedContract contract(std::nullopt);
  FakeRun run;
  run.talent_id = "xuanlinggen";
  EXPECT_DOUBLE_EQ(get_breakthrough_rate_factors("steady", "white", "white", 0)["talent_bonus"].get<double>(), 0.04);
  run.talent_id = "danlinggen";
  EXPECT_DOUBLE_EQ(get_breakthrough_rate_factors("steady", "purple", "white", 0)["talent_bonus"].get<double>(), 0.14);
  // An unknown rank takes away the whole talent term, although danlinggen is still set.
  EXPECT_DOUBLE_EQ(get_breakthrough_rate_factors("steady", "nonsense", "white", 0)["talent_bonus"].get<double>(), 0.0);

  // No skill held: the rarity rule.
  EXPECT_NEAR(get_breakthrough_rate_factors("steady", "white", "orange", 0)["skill_bonus"].get<double>(), 0.08, 1e-12);
  {
    // A held skill brings its passive, even at 0, and the rarity is ignored.
    FakeSkills skills(Json{{"cultivation_mult", 0.1}, {"breakthrough_bonus", 0.0}, {"cultivation_scale", 1.0}});
    EXPECT_EQ(get_breakthrough_rate_factors("steady", "white", "orange", 0)["skill_bonus"].get<double>(), 0.0);
  }
  // Must come after the block: the inner object clears the registration when it ends, which would
  // take this one away if the two overlapped.
  FakeSkills skills(Json{{"breakthrough_bonus", 0.093}});
  EXPECT_DOUBLE_EQ(get_breakthrough_rate_factors("steady", "white", "white", 0)["skill_bonus"].get<double>(), 0.093);
}

TEST(NumericModelBreakthrough, BonusesEnterRateAndBuildScoreApart) {
  ScopedContract contract(R"({"breakthrough": {"origin_gate_rate_delta_by_origin": {"hanmen": -0.03}}})");
  FakeRun run;
  run.origin_id = "hanmen";
  run.talisman = 0.01;
  run.shentong = 0.02;
  run.ming = 0.03;
  run.origin = 0.04;
  run.possession = 0.4;
  run.stacks["foundation"] = 2;
  const Json f = get_breakthrough_rate_factors("steady", "white", "white", 5, "foundation", 0.1, 0.15, 0.05, 0.02);
  EXPECT_DOUBLE_EQ(f["injury_penalty"].get<double>(), 0.1);  // capped
  EXPECT_DOUBLE_EQ(f["origin_gate_bonus"].get<double>(), -0.03);
  EXPECT_NEAR(f["yize_bonus"].get<double>(), 0.1, 1e-12);
  // Comes to 0.95: base, assist and the five bonuses of the run, less 5 × 0.02 for the inner demon
  // and the injury of 0.15 cut to 0.1. The rate then adds pity, pending, the origin delta and two
  // yize stacks: 0.95 + 0.05 + 0.02 - 0.03 + 0.1 = 1.09.
  const double total = 0.55 + 0.1 + 0.01 + 0.02 + 0.03 + 0.04 + 0.4 - 0.1 - 0.1;
  EXPECT_NEAR(f["build_score"].get<double>(), total, 1e-12);
  EXPECT_NEAR(f["rate"].get<double>(), total + 0.05 + 0.02 - 0.03 + 0.1, 1e-12);
  EXPECT_DOUBLE_EQ(f["pity_bonus"].get<double>(), 0.05);
  EXPECT_DOUBLE_EQ(f["pending_bonus"].get<double>(), 0.02);

  // The origin delta applies only at the early gates.
  EXPECT_DOUBLE_EQ(get_breakthrough_rate_factors("steady", "white", "white", 0, "golden_core")["origin_gate_bonus"]
                       .get<double>(),
                   0.0);
  // A light injury enters whole; a huge bonus is not clamped from above.
  EXPECT_DOUBLE_EQ(get_breakthrough_rate_factors("steady", "white", "white", 0, "qi", 0.0, 0.08)["injury_penalty"]
                       .get<double>(),
                   0.08);
  EXPECT_GT(get_breakthrough_success_rate("dash", "pink", "white", 0, "qi", 2.0), 1.0);
}

TEST(NumericModelBreakthrough, PityAndYize) {
  ScopedContract contract(std::nullopt);
  // 0.05 for each failure up to 0.25, reached at the fifth; counts of 0 and below bring nothing.
  const std::pair<std::int64_t, double> pity[] = {{-3, 0.0}, {0, 0.0}, {1, 0.05}, {4, 0.2}, {5, 0.25}, {10, 0.25}};
  for (const auto& [failures, bonus] : pity) EXPECT_NEAR(get_breakthrough_pity_bonus(failures), bonus, 1e-12) << failures;

  FakeRun run;
  EXPECT_EQ(get_yize_max_stacks(), 6);
  const std::pair<std::int64_t, double> yize[] = {{0, 0.0}, {1, 0.05}, {6, 0.3}, {7, 0.3}, {8, 0.3}};
  // Six stacks reach the maximum; a seventh would make 0.35 and is cut to 0.3. The loop leaves
  // golden_core at 8 stacks, which the checks after it rely on.
  for (const auto& [stacks, bonus] : yize) {
    run.stacks["golden_core"] = stacks;
    EXPECT_NEAR(get_yize_breakthrough_bonus("golden_core"), bonus, 1e-12) << stacks;
  }
  // Switching the use off hides the stacks without clearing them: once it is on again, the 0.3 is
  // back in the rate below.
  run.yize_on = false;
  EXPECT_EQ(get_yize_breakthrough_bonus("golden_core"), 0.0);
  // The pity, pending and yize bonuses leave the build score alone.
  run.yize_on = true;
  const Json f = get_breakthrough_rate_factors("steady", "white", "white", 0, "golden_core", 0.0, 0.0, 0.25, 0.1);
  EXPECT_NEAR(f["build_score"].get<double>(), 0.55, 1e-12);
  EXPECT_NEAR(f["rate"].get<double>(), 0.55 + 0.25 + 0.1 + 0.3, 1e-12);
}

TEST(NumericModelBreakthrough, ContractSectionsAndFixedAnswers) {
  // Mixes keys the model follows with keys it leaves aside: the injury cap and the pity inherit
  // ratio are written as 0.5 but read back as 0.1 and 0.0.
  QuietContract contract(R"({"breakthrough": {
      "pity": {"rate_bonus_per_failure": 0.1, "rate_bonus_max": 0.3, "inherit_ratio": 0.5},
      "yize": {"step": 0.04},
      "injury_rate_penalty_cap": 0.5,
      "inner_demon_rate_penalty": 0.03,
      "inner_demon_rate_penalty_by_target": {"golden_core": 0.01},
      "possession_rate_bonus_by_target": {"foundation": 0.2},
      "origin_gate_rate_delta_apply_targets": ["golden_core"]}})");
  EXPECT_NEAR(get_breakthrough_pity_bonus(2), 0.2, 1e-12);
  EXPECT_NEAR(get_breakthrough_pity_bonus(9), 0.3, 1e-12);
  // The step argument of 2.0 is taken down to 1, and 1 × 1 = 1 is then cut to the maximum of 0.3.
  EXPECT_NEAR(get_breakthrough_pity_bonus(1, 2.0), 0.3, 1e-12);  // the step stops at 1
  EXPECT_DOUBLE_EQ(get_yize_params().step, 0.04);
  // max is not in the contract and keeps its built-in value, so 0.3 / 0.04 = 7.5 stacks would fill
  // it.
  EXPECT_DOUBLE_EQ(get_yize_params().max, 0.3);
  EXPECT_EQ(get_yize_max_stacks(), 8);  // 7.5 goes up
  EXPECT_DOUBLE_EQ(get_injury_rate_penalty_cap(), 0.1);
  EXPECT_DOUBLE_EQ(get_breakthrough_pity_inherit_ratio(), 0.0);
  EXPECT_DOUBLE_EQ(get_inner_demon_rate_penalty("qi"), 0.03);
  // A target's own penalty goes ahead of the general one, which still holds for qi.
  EXPECT_DOUBLE_EQ(get_inner_demon_rate_penalty("golden_core"), 0.01);
  EXPECT_DOUBLE_EQ(get_possession_rate_bonus_by_target("foundation"), 0.2);
  EXPECT_DOUBLE_EQ(get_possession_rate_bonus_by_target("golden_core"), 0.0);  // replaced whole
  // The list replaces the built-in qi and foundation instead of adding to them.
  EXPECT_EQ(get_origin_gate_rate_delta_targets(), std::vector<std::string>{"golden_core"});
  for (const char* target : {"golden_core", "qi", "foundation"})
    EXPECT_EQ(applies_origin_gate_rate_delta(target), std::string(target) == "golden_core") << target;
  EXPECT_EQ(get_target_rate_cap("foundation"), 0.0);
}

TEST(NumericModelBreakthrough, BuiltinSmallGettersAndPostures) {
  ScopedContract contract(std::nullopt);
  EXPECT_DOUBLE_EQ(get_possession_rate_bonus_by_target("foundation"), 0.4);
  EXPECT_DOUBLE_EQ(get_possession_rate_bonus_by_target("golden_core"), 0.3);
  EXPECT_DOUBLE_EQ(get_possession_rate_bonus_by_target("qi"), 0.0);
  EXPECT_DOUBLE_EQ(get_injury_rate_penalty(), 0.05);
  EXPECT_DOUBLE_EQ(get_origin_gate_rate_delta("hanmen"), 0.0);
  EXPECT_EQ(get_origin_gate_rate_delta_targets(), (std::vector<std::string>{"qi", "foundation"}));
  for (const char* target : {"golden_core", "qi", "foundation"})
    EXPECT_EQ(applies_origin_gate_rate_delta(target), std::string(target) != "golden_core") << target;
  const Json options = get_breakthrough_options();
  ASSERT_EQ(options.size(), 3u);
  EXPECT_EQ(options[2]["id"], "dash");
  EXPECT_DOUBLE_EQ(get_breakthrough_option("full")["base_rate"].get<double>(), 0.7);
  // Ids are matched with their case, and an unknown one gives an empty record.
  EXPECT_TRUE(get_breakthrough_option("Full").empty());
}

// A card works out the life's terms once and prices each posture from them:
// every posture must read exactly what its own full call reads.
TEST(NumericModelBreakthrough, LifeTermsPriceEveryPostureAsItsOwnCall) {
  // Foundation lists steady and dash, golden_core dash alone and qi nothing, so each way of
  // finding a base rate and its delta is met.
  QuietContract contract(R"({"breakthrough": {
      "target_base_rates": {"foundation": {"steady": 0.5, "dash": 0.8}, "golden_core": {"dash": 0.7}},
      "origin_gate_rate_delta_by_origin": {"hanmen": -0.03},
      "inner_demon_rate_penalty_by_target": {"golden_core": 0.013}}})");
  FakeRun run;
  run.talent_id = "danlinggen";
  run.origin_id = "hanmen";
  run.talisman = 0.013;
  run.shentong = 0.021;
  run.ming = 0.007;
  run.origin = 0.03;
  run.possession = 0.4;
  run.stacks["foundation"] = 3;
  run.stacks["golden_core"] = 9;
  struct Case {
    const char* rank;
    const char* rarity;
    std::int64_t demon;
    const char* target;
    double assist, injury, pity, pending;
  };
  // Inputs at the edges: an injury of 0.3 above the cap, an unknown rank, a negative inner demon.
  // No expected numbers are written down, because the full call is the measure.
  const Case cases[] = {
      {"white", "white", 0, "qi", 0.0, 0.0, 0.0, 0.0},
      {"purple", "orange", 7, "foundation", 0.17, 0.3, 0.1, 0.04},
      {"blue", "green", 3, "golden_core", 0.09, 0.06, 0.25, 0.0},
      {"nonsense", "blue", -4, "nascent_soul", 0.33, 0.0, 0.05, 0.12},
      {"white", "white", 60, "foundation", 0.0, 0.1, 0.0, 0.0},  // at the floor
  };
  for (const Case& c : cases) {
    const BreakthroughLifeTerms life =
        get_breakthrough_life_terms(c.rank, c.rarity, c.demon, c.target, c.assist, c.injury, c.pity, c.pending);
    // leap is no posture: priced from filled life terms, it still has to give the same zeros as
    // the full call.
    for (const char* posture : {"steady", "full", "dash", "leap"}) {
      const BreakthroughRateTerms shared = get_breakthrough_rate_terms(posture, life);
      const BreakthroughRateTerms own = get_breakthrough_rate_terms(posture, c.rank, c.rarity, c.demon, c.target,
                                                                    c.assist, c.injury, c.pity, c.pending);
      // Compared exactly. Floating-point sums depend on the order of addition, so both ways have
      // to add their terms in the same order.
      for (std::size_t i = 0; i < own.values.size(); ++i)
        EXPECT_EQ(shared.values[i], own.values[i]) << c.target << " " << posture << " term " << i;
      EXPECT_EQ(shared[RateTerm::rate], get_breakthrough_success_rate(posture, c.rank, c.rarity, c.demon, c.target,
                                                                       c.assist, c.injury, c.pity, c.pending));
    }
  }
}

// The tables the rate reads are kept per contract: a new contract is read anew.
TEST(NumericModelBreakthrough, KeptTablesFollowTheContract) {
  // Outlives both contracts, so the run stays the same and a changed term comes from the contract.
  FakeRun run;
  run.origin_id = "hanmen";
  run.stacks["foundation"] = 2;
  // Works out the life terms anew on each call. They carry numbers of the contract, such as the
  // inner demon penalty, so a set kept from the first one would not fit the second.
  const auto read = [] {
    return get_breakthrough_rate_terms("dash", get_breakthrough_life_terms("white", "white", 4, "foundation"));
  };
  using T = RateTerm;
  BreakthroughRateTerms first;
  {
    QuietContract contract(R"({"breakthrough": {
        "target_base_rates": {"foundation": {"steady": 0.5, "dash": 0.8}},
        "origin_gate_rate_delta_by_origin": {"hanmen": -0.03},
        "inner_demon_rate_penalty_by_target": {"foundation": 0.01},
        "yize": {"step": 0.04}, "pity": {"rate_bonus_per_failure": 0.1}}})");
    first = read();
    EXPECT_DOUBLE_EQ(first[T::base_rate], 0.8);
    EXPECT_NEAR(first[T::posture_delta], 0.3, 1e-12);
    EXPECT_DOUBLE_EQ(first[T::origin_gate_bonus], -0.03);
    // An inner demon of 4 at 0.01 costs 0.04, and two yize stacks at 0.04 bring 0.08.
    EXPECT_NEAR(first[T::demon_penalty], 0.04, 1e-12);
    EXPECT_NEAR(first[T::yize_bonus], 0.08, 1e-12);
    EXPECT_NEAR(get_breakthrough_pity_bonus(2), 0.2, 1e-12);
  }
  // Names no yize or pity section, so both must go back to the built-in step instead of keeping
  // the first contract's: 2 × 0.05 = 0.1 for each.
  QuietContract contract(R"({"breakthrough": {
      "target_base_rates": {"foundation": {"steady": 0.6, "dash": 0.7}},
      "origin_gate_rate_delta_apply_targets": ["golden_core"],
      "inner_demon_rate_penalty_by_target": {"foundation": 0.02}}})");
  const BreakthroughRateTerms second = read();
  EXPECT_DOUBLE_EQ(second[T::base_rate], 0.7);
  EXPECT_NEAR(second[T::posture_delta], 0.1, 1e-12);
  // Zero on two counts: this contract has no delta for hanmen, and foundation is no longer among
  // the targets.
  EXPECT_EQ(second[T::origin_gate_bonus], 0.0);
  EXPECT_NEAR(second[T::demon_penalty], 0.08, 1e-12);
  EXPECT_NEAR(second[T::yize_bonus], 0.1, 1e-12);
  EXPECT_NEAR(get_breakthrough_pity_bonus(2), 0.1, 1e-12);
}

}  // namespace
}  // namespace xianlu
