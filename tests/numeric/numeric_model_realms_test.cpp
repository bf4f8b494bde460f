/*
 * Pins what the numeric model answers about realms, cultivation, skills, talismans and life
 * thresholds, with and without a tuning contract. Each test puts a contract in force through a
 * scoped object, calls the free getters and compares the results with literal numbers;
 * std::nullopt stands for the built-in values. The contract, the registered skill view and the
 * random generator are all global state, so every change to the first two is tied to a scope, and
 * tests that roll seed the generator first. Broken contract entries are part of the subject: the
 * getters are expected to fall back, clamp or truncate and still answer.
 */
#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>

#include "core/log.h"
#include "core/random.h"
#include "support/test_env.h"
#include "numeric/contract_fixture.h"
#include "numeric/numeric_model.h"

namespace xianlu {
namespace {

using namespace NumericModel;
using test::ScopedContract;

// A life whose skills add a fixed passive; registered for one scope.
class FakeSkills : public SkillPassiveView {
 public:
  // The passive is moved into place before the body registers this object, so the model can never
  // see a view that is not yet filled. The model gets a bare pointer, which is why the object has
  // to live as long as the calls that should see it.
  explicit FakeSkills(Json passive) : _passive(std::move(passive)) { set_skill_passive_view(this); }
  // Puts null back, not whatever view was registered before. Two of these must therefore not
  // overlap: the end of the inner one would leave the outer one unregistered while it is still
  // alive.
  ~FakeSkills() override { set_skill_passive_view(nullptr); }
  Json get_active_skill_passive() const override { return _passive; }

 private:
  Json _passive;
};

// Indexes -1, 6 and 9 all lead to the same fallback row, so a bad realm index yields usable
// numbers (limit 60, years 1 to 3) and an empty id instead of a failure.
TEST(NumericModelRealms, BuiltinLadderAndOutOfRange) {
  ScopedContract contract(std::nullopt);
  struct Row { std::int64_t i; const char* name; const char* id; std::int64_t limit, cap, lo, hi, threshold, base; };
  // In every row the cap is a fifth of the age limit: 100 gives 20, 900 gives 180, and the
  // fallback 60 gives 12. A changed limit therefore needs a changed cap as well. The threshold is
  // 0 for the first realm and also for the last one.
  const Row rows[] = {
      {0, "凡人", "mortal", 100, 20, 1, 3, 0, 0},
      {1, "炼气", "qi", 150, 30, 2, 5, 300, 5},
      {2, "筑基", "foundation", 250, 50, 3, 6, 1000, 6},
      {3, "金丹", "golden_core", 400, 80, 4, 7, 1500, 7},
      {4, "元婴", "nascent_soul", 600, 120, 5, 9, 2000, 8},
      {5, "化神", "spirit_transformation", 900, 180, 7, 10, 0, 9},
      {-1, "未知", "", 60, 12, 1, 3, 0, 0},
      {6, "未知", "", 60, 12, 1, 3, 0, 0},
      {9, "未知", "", 60, 12, 1, 3, 0, 0},
  };
  EXPECT_EQ(get_realm_count(), 6);
  for (const auto& r : rows) {
    EXPECT_EQ(get_realm_name(r.i), r.name) << r.i;
    EXPECT_EQ(get_realm_id(r.i), r.id) << r.i;
    EXPECT_EQ(get_hard_age_limit(r.i), r.limit) << r.i;
    EXPECT_EQ(get_hard_limit_bonus_cap(r.i), r.cap) << r.i;
    EXPECT_EQ(get_year_interval(r.i), (WholeRange{r.lo, r.hi})) << r.i;
    EXPECT_EQ(get_next_cultivation_threshold(r.i), r.threshold) << r.i;
    EXPECT_EQ(get_cultivation_per_year_base(r.i), r.base) << r.i;
  }
}

// One contract holds a different kind of broken row at each realm index, so the index passed to a
// getter selects the fault being tested. Keys a row lacks come from the built-in row of the same
// realm: realm 2 gives only a minimum of 4 and takes its maximum 6 from the built-in 3 to 6.
TEST(NumericModelRealms, ContractRowsAndBounds) {
  ScopedContract contract(R"({
      "realms": [{"name": 7}, {"year_interval": [2, 4], "year_interval_min": 9},
                 {"year_interval": [8], "year_interval_min": 4, "hard_age_limit": 300.9},
                 {"year_interval_max": null}],
      "hard_limit_overdraw_ratio": 1.5,
      "hard_limit_defying_min_overflow": 0})");
  EXPECT_EQ(get_realm_name(0), "未知");  // a name that is no text
  EXPECT_EQ(get_year_interval(1), (WholeRange{2, 4}));  // the pair wins
  EXPECT_EQ(get_year_interval(2), (WholeRange{4, 6}));  // a short pair is ignored
  // The minimum 4 is the built-in one, while the null maximum counts as present but unusable and
  // becomes 3. The range comes out reversed and is handed on that way, so callers must cope with a
  // low bound above the high one.
  EXPECT_EQ(get_year_interval(3), (WholeRange{4, 3}));  // an unusable key gives 3
  // 300.9 is cut to 300, not rounded to 301.
  EXPECT_EQ(get_hard_age_limit(2), 300);
  EXPECT_DOUBLE_EQ(get_hard_limit_overdraw_ratio(), 1.0);
  // The cap is the limit times the ratio, and the ratio was held to 1.0: 300 × 1.0 = 300. Without
  // that clamp it would be 450.
  EXPECT_EQ(get_hard_limit_bonus_cap(2), 300);
  EXPECT_EQ(get_hard_limit_defying_min_overflow(), 1);
}

// The yearly base and the threshold are kept per realm: each contract, and
// the one before it back again, is read afresh.
TEST(NumericModelRealms, KeptRowNumbersFollowEachContract) {
  // An empty contract means the built-in values. In the third step the row sets only the yearly
  // base, so the threshold must return to 1000 and not stay at the 1234 of the step before.
  struct Step { std::optional<const char*> contract; std::int64_t threshold, base; };
  const Step steps[] = {
      {std::nullopt, 1000, 6},
      {R"({"realms": [{}, {}, {"next_cultivation_threshold": 1234, "cultivation_per_year": 11}]})", 1234, 11},
      {R"({"realms": [{}, {}, {"cultivation_per_year": 2}]})", 1000, 2},
      {std::nullopt, 1000, 6},
  };
  for (const Step& step : steps) {
    // Constructed inside the loop so that each contract is withdrawn before the next one is set
    // up.
    ScopedContract contract(step.contract ? std::optional<std::string>(*step.contract) : std::nullopt);
    // The first ask may have to read the contract and the second may be served from the kept
    // number; both have to agree.
    for (int ask = 0; ask < 2; ++ask) {
      EXPECT_EQ(get_next_cultivation_threshold(2), step.threshold) << step.contract.value_or("built in");
      EXPECT_EQ(get_cultivation_per_year_base(2), step.base) << step.contract.value_or("built in");
      EXPECT_EQ(get_next_cultivation_threshold(1), 300) << "a row the contract leaves alone";
    }
  }
}

TEST(NumericModelRealms, RollAdvanceYearsCoversReversedBounds) {
  ScopedContract contract(R"({"realms": [{"year_interval": [5, 2]}]})");
  // A fixed seed makes the draws repeatable. With 400 draws over four values, missing one of them
  // by chance is practically impossible.
  seed_global_rng(7);
  std::set<std::int64_t> seen;
  for (int i = 0; i < 400; ++i) seen.insert(roll_advance_years(0));
  // Both ends are included, and the reversed pair 5, 2 covers the same years as 2, 5.
  EXPECT_EQ(seen, (std::set<std::int64_t>{2, 3, 4, 5}));
}

// The result is the realm's base times one plus the talent bonus, rounded to the nearest whole
// number. For realm 1 and white that is 5 × 0.75 = 3.75, so 4. Where the base is 0, as for realm 0
// and for the out-of-range realm 6, the answer stays 0 and is not lifted to one. The rarity "red"
// adds nothing in these cases.
TEST(NumericModelRealms, CultivationPerYearFormula) {
  ScopedContract contract(std::nullopt);
  struct Case { std::int64_t realm; const char* talent; std::int64_t expected; };
  const Case cases[] = {
      {1, "green", 5}, {1, "white", 4},  // 3.75 rounds up
      {2, "blue", 7},                    // 6.72
      {2, "white", 5},                   // 4.5 goes away from zero
      {1, "Blue", 5},                    // ranks are not normalised: unknown gives 0
      {0, "pink", 0}, {6, "pink", 0},
  };
  for (const auto& c : cases)
    EXPECT_EQ(cultivation_per_year(c.realm, c.talent, "red"), c.expected) << c.realm << " " << c.talent;
}

TEST(NumericModelRealms, CultivationUsesLiveSkillPassive) {
  ScopedContract contract(std::nullopt);
  EXPECT_DOUBLE_EQ(get_skill_rarity_cultivation_bonus("pink"), 0.0);  // no life
  // Declared after the contract and after the check without a life, because registration takes
  // effect at once and would change that first answer.
  FakeSkills skills(Json{{"cultivation_mult", 0.5}, {"cultivation_scale", 1.5}});
  EXPECT_EQ(cultivation_per_year(3, "green", ""), 16);  // 7 × 1.5 × 1.5 = 15.75
  EXPECT_EQ(cultivation_per_year(1, "white", ""), 8);   // 5 × 0.75 × 1.5 × 1.5 = 8.4375
  // The rarity passed in makes no difference here: the answer is the live passive's
  // cultivation_mult. The getter on the next line does not look at the passive and still says 0.
  EXPECT_DOUBLE_EQ(get_skill_rarity_cultivation_bonus("white"), 0.5);
  EXPECT_DOUBLE_EQ(get_rarity_cultivation_bonus_for("pink"), 0.0);
}

TEST(NumericModelRealms, EmptySkillPassiveIsNeutral) {
  ScopedContract contract(std::nullopt);
  FakeSkills skills(Json::object());
  // A missing cultivation_mult counts as 0 and a missing cultivation_scale as 1. Were the scale
  // read as 0, the product would vanish and the result would be the floor of 1.
  EXPECT_EQ(cultivation_per_year(4, "purple", ""), 10);  // 8 × 1.3 = 10.4
}

TEST(NumericModelRealms, CultivationFloorsAtOne) {
  ScopedContract contract(R"({"talent_cultivation_bonus": {"white": -0.95, "gray": 1.0}})");
  EXPECT_EQ(cultivation_per_year(1, "white", ""), 1);  // 0.25 rounds to 0, floored
  // The contract may name a talent of its own: gray at 1.0 doubles the base, 5 × 2 = 10.
  EXPECT_EQ(cultivation_per_year(1, "gray", ""), 10);
  EXPECT_DOUBLE_EQ(get_talent_cultivation_bonus("blue"), 0.12);  // not in the section: built in
  seed_global_rng(3);
  std::set<std::int64_t> seen;  // 1 + d for d in -1..1, with 0 lifted to 1
  // The floor is applied again after the spread. The rolled values are 0, 1 and 2, and since 0
  // becomes 1 the set holds just two numbers.
  for (int i = 0; i < 100; ++i) seen.insert(roll_cultivation_gain(1, "white", "", 1));
  EXPECT_EQ(seen, (std::set<std::int64_t>{1, 2}));
}

TEST(NumericModelRealms, RollCultivationGainSpreadsByOne) {
  ScopedContract contract(std::nullopt);
  seed_global_rng(11);
  std::set<std::int64_t> seen;
  for (int i = 0; i < 300; ++i) seen.insert(roll_cultivation_gain(1, "green", "", 3));
  // The spread is added once to the total: 3 years × 5 = 15, plus or minus 1. A spread for each
  // year would reach from 12 to 18.
  EXPECT_EQ(seen, (std::set<std::int64_t>{14, 15, 16}));
  // With no years, or with a base of 0 as on the next line, the gain is exactly 0; neither the
  // spread nor the floor of one may turn it into something.
  EXPECT_EQ(roll_cultivation_gain(5, "green", "", 0), 0);
  EXPECT_EQ(roll_cultivation_gain(0, "pink", "", 10), 0);
}

TEST(NumericModelRealms, SkillTunables) {
  ScopedContract contract(R"({
      "skill_quality_attr_k": {"blue": 1.5},
      "skill_stage_contract": {"practice_interval_base_by_realm": [0, 6, "x"],
                               "rarity_stage_cap": {"purple": "dacheng"}}})");
  // Capturing starts after the contract is in place, so the final check covers only the getters:
  // falling back from a bad entry must not write a log line.
  LogCapture cap;
  EXPECT_EQ(get_skill_practice_interval_base_for_realm(0), 4);  // 0 is ignored
  EXPECT_EQ(get_skill_practice_interval_base_for_realm(1), 6);
  EXPECT_EQ(get_skill_practice_interval_base_for_realm(2), 4);
  EXPECT_EQ(get_skill_practice_interval_base_for_realm(3), 4);
  // An index before or past the list gives the same 4 as an unusable entry.
  EXPECT_EQ(get_skill_practice_interval_base_for_realm(-1), 4);
  EXPECT_EQ(get_skill_practice_interval_jitter(), 2);
  EXPECT_DOUBLE_EQ(get_skill_practice_main_weight(), 0.8);
  EXPECT_DOUBLE_EQ(get_skill_trio_side_weight(), 0.5);
  EXPECT_DOUBLE_EQ(get_skill_quality_attr_k("rare"), 1.5);  // normalised to blue
  EXPECT_DOUBLE_EQ(get_skill_quality_attr_k("green"), 1.0);
  EXPECT_EQ(get_rarity_stage_cap("rare"), "yuanman");
  EXPECT_EQ(get_rarity_stage_cap(""), "xiaocheng");
  EXPECT_EQ(get_rarity_stage_cap("green"), "dacheng");
  EXPECT_EQ(get_rarity_stage_cap("epic"), "dacheng");  // the contract's entry
  EXPECT_TRUE(cap.lines().empty());
}

// Each step up the rarity order adds 0.02, counted from white at 0, and growth stops at orange: 4
// × 0.02 = 0.08. Red and pink get the same, and an empty rarity counts as the lowest.
TEST(NumericModelRealms, SkillRarityRateBonusByIndex) {
  ScopedContract contract(std::nullopt);
  struct Case { const char* rarity; double bonus; };
  const Case cases[] = {{"white", 0.0}, {"green", 0.02}, {"rare", 0.04}, {"purple", 0.06},
                        {"orange", 0.08}, {"red", 0.08}, {"pink", 0.08}, {"", 0.0}};
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(get_skill_rarity_rate_bonus_for(c.rarity), c.bonus) << c.rarity;
}

TEST(NumericModelRealms, SkillRarityRateBonusFollowsMergedTable) {
  ScopedContract contract(R"({"breakthrough": {"skill_rarity_rate_bonus": 0.05}})");
  // Purple is three steps up, 3 × 0.05 = 0.15. This is above 0.08, so the highest value in the
  // built-in table is no fixed ceiling.
  EXPECT_DOUBLE_EQ(get_skill_rarity_rate_bonus_for("purple"), 0.15);
}

// Without parameters the line is an empty string, not a line that promises 0%. Once a section
// exists, an unlisted rarity is shown as +0%, and the 10% ceiling appears although the contract
// sets none.
TEST(NumericModelRealms, TalismanLineNeedsParameters) {
  {
    ScopedContract contract(std::nullopt);
    EXPECT_EQ(format_talisman_bonus_line("blue"), "");
    EXPECT_TRUE(get_talisman_rate_params().empty());
    EXPECT_TRUE(get_talisman_quality_curve().is_object());
  }
  ScopedContract contract(R"({"possession_talisman_rate_bonus": {"bonus_by_rarity": {"blue": 0.05}},
                              "shentong_rate_bonus": {"cap": 0.2, "bonus_by_rarity": {}},
                              "ming_rate_bonus": [1]})");
  EXPECT_EQ(format_talisman_bonus_line("blue"), "破境把握 +5%（封顶 +10%）");
  EXPECT_EQ(format_talisman_bonus_line("green"), "破境把握 +0%（封顶 +10%）");
  EXPECT_DOUBLE_EQ(json::get_real(get_shentong_rate_params(), "cap"), 0.2);
  // A section of the wrong type, here an array, is read as an empty object, so callers can look up
  // keys without checking the type.
  EXPECT_TRUE(get_ming_rate_params().is_object());
  EXPECT_TRUE(get_ming_rate_params().empty());
}

TEST(NumericModelRealms, Thresholds) {
  {
    ScopedContract contract(std::nullopt);
    EXPECT_EQ(get_lifespan_base_range(), (WholeRange{45, 58}));
    EXPECT_EQ(get_opening_age_range(), (WholeRange{16, 20}));
    EXPECT_EQ(get_inner_demon_death_threshold(), 35);
    EXPECT_EQ(get_calamity_threshold(), 5);
    EXPECT_EQ(get_mortal_heart_threshold(), 5);
    EXPECT_EQ(get_initiation_cultivation_threshold(), 160);
    EXPECT_EQ(get_initiation_cultivation_grant(), 25);
    EXPECT_EQ(get_demon_death_line_bonus(2), 0);
  }
  ScopedContract contract(R"({"lifespan_base": [50], "opening_age": [17.9, 22, 30],
                              "inner_demon_death_line_bonus_by_stage": {"1": 3, "2": -4, "3": 5.6}})");
  // A pair with one number is dropped whole and the built-in range is used; 50 is not combined
  // with the built-in 58.
  EXPECT_EQ(get_lifespan_base_range(), (WholeRange{45, 58}));
  // 17.9 is truncated and the third number is ignored.
  EXPECT_EQ(get_opening_age_range(), (WholeRange{17, 22}));
  EXPECT_EQ(get_demon_death_line_bonus(1), 3);
  // A negative bonus is held at 0, the same answer as for a stage that is not listed.
  EXPECT_EQ(get_demon_death_line_bonus(2), 0);
  EXPECT_EQ(get_demon_death_line_bonus(3), 5);
  EXPECT_EQ(get_demon_death_line_bonus(4), 0);
  EXPECT_EQ(get_demon_death_line_bonus(0), 0);
}

}  // namespace
}  // namespace xianlu
