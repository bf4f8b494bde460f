/*
 * Checks how the model loads the numeric contract and lays it over its built-in tables. A test
 * installs contract text, the first read builds the merged realm, breakthrough, fate stage and
 * fortune tables, and the getters answer from those. The sections do not merge alike: some overlay
 * row by row, some key by key, and some take the contract's value whole, so each has its own test.
 * The merged tables live until the model is reset, and the log is captured where the number of
 * warnings matters.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "core/log.h"
#include "support/test_env.h"
#include "numeric/contract_fixture.h"
#include "numeric/numeric_model.h"

namespace xianlu {
namespace {

using namespace NumericModel;
using test::ScopedContract;

// A content root holding the given contract text (none: no file), with the
// model reset on both sides so no test sees another's contract.
TEST(NumericModelFrame, NoContractWarnsOncePerProcessAndBuiltinsServe) {
  // The capture has to exist before the first read, because the warning is issued while the
  // contract is being looked for.
  LogCapture cap;
  ScopedContract contract(std::nullopt);
  EXPECT_EQ(_merged_realms().size(), 6u);
  EXPECT_EQ(_merged_breakthrough()["options"].size(), 3u);
  EXPECT_EQ(_merged_fate_stages().size(), 3u);
  EXPECT_EQ(get_realm_name(3), "金丹");
  EXPECT_DOUBLE_EQ(get_fortune_judge_ref(5), 210.0);
  EXPECT_EQ(_contract_int({"calamity_threshold"}, 5), 5);
  EXPECT_EQ(cap.count("NumericModel: 缺少 assets/data/v19/numeric_contract.json，使用内置回退数值"), 1);
  // Six reads over different tables and getters leave a single line, so a missing file is reported
  // once and not per table.
  EXPECT_EQ(cap.lines().size(), 1u);
}

// "[1, 2]" is valid JSON but no record, and the model treats it like broken or blank text: one
// parse warning, then built-in values throughout.
TEST(NumericModelFrame, UnparsableContractWarnsOnceAndBuiltinsServe) {
  for (const char* text : {"[1, 2]", "{not json", "   "}) {
    LogCapture cap;
    // The braces matter: with parentheses this line would declare a function taking a string, and
    // no contract would be installed.
    ScopedContract contract{std::string(text)};
    EXPECT_EQ(get_realm_id(5), "spirit_transformation") << text;
    EXPECT_EQ(json::get_string(_merged_breakthrough()["options"][2], "id"), "dash") << text;
    EXPECT_EQ(get_hard_age_limit(2), 250) << text;
    // Every pass has a new capture and a new contract, so a count of 1 each time also shows that a
    // reset lets the warning appear again.
    EXPECT_EQ(cap.count("NumericModel: assets/data/v19/numeric_contract.json 解析失败"), 1) << text;
  }
}

// The fallback is for absent paths. A key that is present with null answers null and not the 7
// offered here.
TEST(NumericModelFrame, LookupReturnsPresentValueWhateverItHolds) {
  ScopedContract contract(R"({"a": {"b": null, "c": [1, 2]}, "n": 3})");
  EXPECT_TRUE(_contract_value({"a", "b"}, Json(7)).is_null());
  EXPECT_EQ(_contract_value({"a", "c"}, Json()).size(), 2u);  // a path ends at a list
  // Path steps go through record keys and do not index lists, so "0" finds nothing in [1, 2].
  EXPECT_EQ(_contract_value({"a", "c", "0"}, Json("fb")), "fb");
  EXPECT_EQ(_contract_value({"n", "x"}, Json("fb")), "fb");  // through a non-record
  EXPECT_EQ(_contract_value({"missing"}, Json("fb")), "fb");
}

// Entries past the sixth are dropped, so a longer contract list cannot create realm 6, which
// answers 未知 like any index off the ladder.
TEST(NumericModelFrame, RealmLadderAlwaysHasSixRows) {
  std::string eight = "[";
  for (int i = 0; i < 8; ++i) eight += std::string(i ? "," : "") + R"({"name": "境)" + std::to_string(i) + "\"}";
  eight += "]";
  ScopedContract contract(R"({"realms": )" + eight + "}");
  ASSERT_EQ(_merged_realms().size(), 6u);
  EXPECT_EQ(get_realm_name(0), "境0");
  EXPECT_EQ(get_realm_name(5), "境5");
  EXPECT_EQ(get_realm_id(5), "spirit_transformation");  // other fields stay built in
  EXPECT_EQ(get_realm_name(6), "未知");
}

// Entries that are not records still hold their position. The null and the 5 leave rows 0 and 2
// built in, and "core" lands on row 3 and not on row 1.
TEST(NumericModelFrame, RealmRowsOverlayOnlyRecords) {
  ScopedContract contract(R"({"realms": [null, {"name": "练气", "extra": 1}, 5, {"id": "core"}]})");
  EXPECT_EQ(_merged_realms()[0], to_record(DEFAULT_REALMS[0]));
  EXPECT_EQ(get_realm_name(1), "练气");
  EXPECT_EQ(get_hard_age_limit(1), 150);
  EXPECT_EQ(json::get_int(_merged_realms()[1], "extra"), 1);  // new keys join the row
  EXPECT_EQ(get_realm_name(2), "筑基");
  EXPECT_EQ(get_realm_id(3), "core");
}

// A record with numeric keys is not read as a list, even though "0" looks like an index.
TEST(NumericModelFrame, RealmsThatAreNoListLeaveTheLadder) {
  ScopedContract contract(R"({"realms": {"0": {"name": "x"}}})");
  for (std::size_t i = 0; i < DEFAULT_REALMS.size(); ++i)
    EXPECT_EQ(_merged_realms()[i], to_record(DEFAULT_REALMS[i]));
}

// The posture list takes its length from the contract, unlike the realm ladder: one entry here
// means one posture, filled up with the built-in fields of the same index.
TEST(NumericModelFrame, BreakthroughPosturesOverlayByIndex) {
  {
    ScopedContract contract(R"({"breakthrough": {"options": [{"base_rate": 0.6}]}})");
    const Json& options = _merged_breakthrough()["options"];
    ASSERT_EQ(options.size(), 1u);
    EXPECT_EQ(json::get_string(options[0], "id"), "steady");
    EXPECT_EQ(json::get_string(options[0], "label"), "稳扎稳打");
    EXPECT_DOUBLE_EQ(json::get_real(options[0], "base_rate"), 0.6);
    EXPECT_DOUBLE_EQ(json::get_real(options[0], "failure_cultivation_retention"), 0.8);
  }
  {
    // A non-record drops its posture; entries after the third are ignored.
    ScopedContract contract(
        R"({"breakthrough": {"options": ["x", {"label": "倾力"}, {}, {"id": "fourth"}]}})");
    const Json& options = _merged_breakthrough()["options"];
    // The match is made by the original index, before dropped entries close the gap: 倾力 stands at
    // index 1 and so becomes "full", although it ends up first. The empty record at index 2 yields
    // the built-in third posture unchanged.
    ASSERT_EQ(options.size(), 2u);
    EXPECT_EQ(json::get_string(options[0], "label"), "倾力");
    EXPECT_EQ(json::get_string(options[0], "id"), "full");
    EXPECT_EQ(options[1], to_record(BREAKTHROUGH_OPTIONS[2]));
  }
  {
    // No record at all keeps the three built-in postures.
    ScopedContract contract(R"({"breakthrough": {"options": [1, 2]}})");
    EXPECT_EQ(_merged_breakthrough()["options"].size(), 3u);
  }
}

// Every key of the section has its own merge rule, and the contract below gives each an awkward
// value. When adding a key, decide what an empty record, a wrong type and a partial record should
// mean for it.
TEST(NumericModelFrame, BreakthroughKeysFollowTheirRules) {
  ScopedContract contract(R"({"breakthrough": {
      "possession_rate_bonus_by_target": {},
      "target_base_rates": {},
      "target_failure_params": {"qi": {"steady": {"failure_lifespan": 1}}},
      "failure_escalation": {"max_stacks": 2},
      "talent_rate_bonus": {"blue": 0.1, "gold": 0.5},
      "quality_tiers": [1, {"id": "a", "min_rate": 0.3}, "b"],
      "quality_tiers_by_target": "not a record",
      "inner_demon_rate_penalty": 3,
      "injury_rate_penalty": "high",
      "inner_demon_rate_penalty_by_target": {},
      "ripple_counts": {"foundation": 2},
      "origin_gate_rate_delta_apply_targets": [],
      "pity": {"rate_bonus_per_failure": 0.1},
      "unknown_key": 1}})");
  const Json& t = _merged_breakthrough();
  // An empty record leaves this table built in, while the same empty record for target_base_rates
  // below replaces the whole table.
  EXPECT_EQ(t["possession_rate_bonus_by_target"], Json({{"foundation", 0.4}, {"golden_core", 0.3}}));
  EXPECT_TRUE(t["target_base_rates"].is_object());
  EXPECT_TRUE(t["target_base_rates"].empty());
  EXPECT_EQ(t["target_failure_params"]["qi"]["steady"]["failure_lifespan"], 1);
  // Escalation merges key by key: the contract's max_stacks sits beside three built-in settings.
  const Json& esc = t["failure_escalation"];
  EXPECT_EQ(esc["max_stacks"], 2);
  EXPECT_EQ(esc["min_target_realm"], "golden_core");
  EXPECT_DOUBLE_EQ(json::get_real(esc, "lifespan_ratio_per_failure"), 0.5);
  EXPECT_DOUBLE_EQ(json::get_real(esc, "inner_demon_ratio_per_failure"), 0.25);
  // Talent bonuses merge the same way, and a rank without a built-in row, such as gold, is added.
  EXPECT_DOUBLE_EQ(json::get_real(t["talent_rate_bonus"], "blue"), 0.1);
  EXPECT_DOUBLE_EQ(json::get_real(t["talent_rate_bonus"], "pink"), 0.4);
  EXPECT_DOUBLE_EQ(json::get_real(t["talent_rate_bonus"], "gold"), 0.5);
  // Elements that are not records are filtered out, so three entries become one.
  ASSERT_EQ(t["quality_tiers"].size(), 1u);
  EXPECT_EQ(t["quality_tiers"][0]["id"], "a");
  // A value of the wrong type still ends up as a record, which lets readers index it without
  // checking.
  EXPECT_TRUE(t["quality_tiers_by_target"].is_object());
  // Penalties accept any number without a bound, so 3 stays 3, while text leaves the built-in
  // 0.05.
  EXPECT_DOUBLE_EQ(json::get_real(t, "inner_demon_rate_penalty"), 3.0);
  EXPECT_DOUBLE_EQ(json::get_real(t, "injury_rate_penalty"), 0.05);
  EXPECT_TRUE(t["inner_demon_rate_penalty_by_target"].empty());
  EXPECT_EQ(t["ripple_counts"]["foundation"], 2);
  EXPECT_EQ(t["origin_gate_rate_delta_apply_targets"], Json::array({"qi", "foundation"}));
  EXPECT_DOUBLE_EQ(json::get_real(t["refill_discount_by_target"], "nascent_soul"), 0.85);
  EXPECT_FALSE(json::has(t, "pity"));  // read by its own getter, never merged
  EXPECT_FALSE(json::has(t, "unknown_key"));
  EXPECT_FALSE(json::has(t, "assist_rate_bonus_cap"));
}

// A section of the wrong type is ignored as a whole, without any attempt to match its elements to
// keys.
TEST(NumericModelFrame, BreakthroughSectionOfOtherTypeKeepsTable) {
  ScopedContract contract(R"({"breakthrough": [1, 2, 3]})");
  const Json& t = _merged_breakthrough();
  EXPECT_EQ(t["options"].size(), 3u);
  EXPECT_DOUBLE_EQ(json::get_real(t, "skill_rarity_rate_bonus"), 0.02);
  EXPECT_DOUBLE_EQ(json::get_real(t["talent_rate_bonus"], "orange"), 0.22);
}

// The ladder keeps three stages whatever the list holds: "x" leaves the middle stage built in,
// where a breakthrough posture would have been dropped, and the fourth entry is ignored.
TEST(NumericModelFrame, FateStagesOverlayByIndex) {
  ScopedContract contract(R"({"fate_stages": [{"max_age": 30}, "x", {"label": "暮年"}, {"id": "extra"}]})");
  const Json& stages = _merged_fate_stages();
  ASSERT_EQ(stages.size(), 3u);
  EXPECT_EQ(stages[0]["max_age"], 30);
  EXPECT_EQ(stages[0]["id"], "youth");
  EXPECT_EQ(stages[1], to_record(FATE_STAGES[1]));
  EXPECT_EQ(stages[2]["label"], "暮年");
}

TEST(NumericModelFrame, FortuneRecordTakesNumbersAndUsableLists) {
  ScopedContract contract(R"({"fortune_fate_probability": {
      "base": 0.1, "span": "wide", "ref_by_realm": [], "cap_by_realm": [0.8, 0.85],
      "fortune_check_divisor_by_realm": [2]}})");
  const Json& rec = _merged_fate_probability();
  EXPECT_DOUBLE_EQ(json::get_real(rec, "base"), 0.1);
  EXPECT_DOUBLE_EQ(json::get_real(rec, "span"), 0.7);
  EXPECT_DOUBLE_EQ(json::get_real(rec, "min"), 0.2);
  EXPECT_EQ(rec["ref_by_realm"], Json(FORTUNE_JUDGE_REF));  // an empty list counts as absent
  // A usable list is taken at its own length and not padded to six realms; the getters deal with
  // realms beyond its end.
  EXPECT_EQ(rec["cap_by_realm"], Json::array({0.8, 0.85}));
  // The divisor list stays out of the merged record, although get_fortune_check_divisor honours
  // it.
  EXPECT_FALSE(json::has(rec, "fortune_check_divisor_by_realm"));
}

// One number is enough to keep a list, with bad entries then handled one at a time; a list with no
// number at all is replaced whole. The probability is therefore back on the built-in curve, 0.2 +
// 0.7 * 10 / 35 = 0.4.
TEST(NumericModelFrame, RealmListsWithoutNumbersCountAsAbsent) {
  ScopedContract contract(R"({"fortune_fate_probability": {"ref_by_realm": ["a", null], "cap_by_realm": [{}]}})");
  const Json& rec = _merged_fate_probability();
  EXPECT_EQ(rec["ref_by_realm"], Json(FORTUNE_JUDGE_REF));
  EXPECT_EQ(rec["cap_by_realm"], Json(FORTUNE_JUDGE_CAP));
  EXPECT_DOUBLE_EQ(get_fortune_probability(10, 0), 0.4);
}

// The merged tables are cached, so without the reset between blocks the second read would still
// answer 甲.
TEST(NumericModelFrame, TablesRebuildAfterReset) {
  {
    ScopedContract contract(R"({"realms": [{"name": "甲"}]})");
    EXPECT_EQ(get_realm_name(0), "甲");
  }
  {
    ScopedContract contract(R"({"realms": [{"name": "乙"}]})");
    EXPECT_EQ(get_realm_name(0), "乙");
  }
  ScopedContract contract(std::nullopt);
  EXPECT_EQ(get_realm_name(0), "凡人");
}

}  // namespace
}  // namespace xianlu
