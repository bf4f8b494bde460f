/*
 * Checks the factors by which combat values, rebases and fortune grants grow from realm to realm.
 * The single getters look up one stage in the contract, fall back to the built-in table for that
 * entry and apply bounds, while get_magnitude_params hands out whole tables as they stand. One
 * test ties the scale table to the rebase table, so the two have to be changed together.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "support/test_env.h"
#include "numeric/contract_fixture.h"
#include "numeric/numeric_model.h"

namespace xianlu {
namespace {

using namespace NumericModel;
using test::ScopedContract;

TEST(NumericModelMagnitude, BuiltinScalesRebasesAndGrants) {
  ScopedContract contract(std::nullopt);
  const double by_realm[] = {1.0, 1.0, 2.6, 6.2, 13.7, 27.5};
  for (int i = 0; i < 6; ++i) EXPECT_DOUBLE_EQ(get_combat_scale_for_realm(i), by_realm[i]) << i;
  // An index off the ladder gives the neutral 1.0 on both sides. It is not moved to the nearest
  // realm, as fortune references are.
  EXPECT_DOUBLE_EQ(get_combat_scale_for_realm(9), 1.0);
  EXPECT_DOUBLE_EQ(get_combat_scale_for_realm(-1), 1.0);
  EXPECT_DOUBLE_EQ(get_combat_scale_for_stage("old"), 1.0);
  EXPECT_DOUBLE_EQ(get_combat_scale_for_stage("nascent_soul"), 13.7);
  EXPECT_DOUBLE_EQ(get_combat_scale_for_stage("tribulation"), 1.0);

  struct Case { const char* target; double rebase; std::int64_t fortune; };
  const Case cases[] = {{"qi", 1.0, 0}, {"foundation", 2.6, 5}, {"golden_core", 2.4, 6},
                        {"nascent_soul", 2.2, 8}, {"spirit_transformation", 2.0, 10}, {"mortal", 1.0, 0}};
  for (const auto& c : cases) {
    EXPECT_DOUBLE_EQ(get_combat_rebase_ratio(c.target), c.rebase) << c.target;
    EXPECT_EQ(get_breakthrough_fortune_grants(c.target), c.fortune) << c.target;
  }
}

TEST(NumericModelMagnitude, ScalesTrackTheRebaseProduct) {
  // A character rebased at every gate stays within rounding of content scaled by stage.
  ScopedContract contract(std::nullopt);
  // Multiplying the ratios gives 2.6, 6.24, 13.728 and 27.456 against the table's 2.6, 6.2, 13.7
  // and 27.5. The widest gap is 0.044, so the tolerance of 0.05 leaves little room for changing
  // one table alone.
  double product = 1.0;
  for (int realm = 1; realm < 6; ++realm) {
    product *= get_combat_rebase_ratio(get_realm_id(realm));
    EXPECT_NEAR(get_combat_scale_for_realm(realm), product, 0.05) << realm;
  }
}

TEST(NumericModelMagnitude, ContractEntriesOverrideOneByOne) {
  ScopedContract contract(R"({"magnitude": {
      "combat_scale_by_stage": {"golden_core": 0.5, "nascent_soul": 8, "mortal": 1.5, "qi": "x"},
      "combat_rebase_ratio": {"foundation": 3},
      "breakthrough_fortune_grants": {"spirit_transformation": 7.9, "qi": -2.5}}})");
  // Scales have a floor of 1, which lifts 0.5 to 1.0; the text given for qi leaves its built-in
  // value.
  EXPECT_DOUBLE_EQ(get_combat_scale_for_stage("golden_core"), 1.0);
  EXPECT_DOUBLE_EQ(get_combat_scale_for_stage("nascent_soul"), 8.0);
  EXPECT_DOUBLE_EQ(get_combat_scale_for_realm(0), 1.5);
  EXPECT_DOUBLE_EQ(get_combat_scale_for_stage("qi"), 1.0);
  EXPECT_DOUBLE_EQ(get_combat_scale_for_stage("foundation"), 2.6);
  EXPECT_DOUBLE_EQ(get_combat_rebase_ratio("foundation"), 3.0);
  EXPECT_DOUBLE_EQ(get_combat_rebase_ratio("golden_core"), 2.4);
  // Grants are truncated toward zero and have no floor: 7.9 becomes 7 and -2.5 becomes -2.
  EXPECT_EQ(get_breakthrough_fortune_grants("spirit_transformation"), 7);
  EXPECT_EQ(get_breakthrough_fortune_grants("qi"), -2);
  EXPECT_EQ(get_breakthrough_fortune_grants("foundation"), 5);

  // The params record, by contrast, takes a present table whole.
  const Json params = get_magnitude_params();
  EXPECT_EQ(params["combat_rebase_ratio"], Json({{"foundation", 3}}));
  // All four entries survive, even the text for qi and the 0.5, because bounds and type checks
  // belong to the getters.
  EXPECT_EQ(params["combat_scale_by_stage"].size(), 4u);
}

// A section that holds none of the three tables yields all of them built in, and combat_reference
// is not carried into the result.
TEST(NumericModelMagnitude, ParamsWithoutContractAreTheBuiltinTables) {
  ScopedContract contract(R"({"magnitude": {"combat_reference": 10}})");
  const Json params = get_magnitude_params();
  EXPECT_EQ(params.size(), 3u);
  EXPECT_DOUBLE_EQ(json::get_real(params["combat_scale_by_stage"], "spirit_transformation"), 27.5);
  EXPECT_DOUBLE_EQ(json::get_real(params["combat_rebase_ratio"], "nascent_soul"), 2.2);
  EXPECT_EQ(json::get_int(params["breakthrough_fortune_grants"], "golden_core"), 6);
}

}  // namespace
}  // namespace xianlu
