/*
 * Builds the merged tables of realms, breakthrough, fate stages and fate probability that the
 * getters read. Each builder starts from built-in constants turned into records, lays the matching
 * contract section over them and hands the result to a cache, which runs the builder again after a
 * contract reset. A section of the wrong type leaves the built-in values standing. How a contract
 * value is merged differs by table: rows by index, breakthrough keys by a rule table, fate
 * probability by number checks.
 */
#include "numeric/numeric_model_frame.h"

#include <algorithm>

#include "numeric/numeric_contract.h"

namespace xianlu::NumericModel {

namespace {

// Merged tables, each rebuilt after a reset of the contract.
ContractRecordCache g_realms;
ContractRecordCache g_breakthrough;
ContractRecordCache g_fate_stages;
ContractRecordCache g_fate_probability;

// Lays the keys of each record among the first rows.size() entries of the
// contract list at `key` over the row of the same index (Algorithms 3 and 5).
Json overlay_rows(Json rows, std::string_view key) {
  const Json list = _contract_value({key}, Json::array());
  if (!list.is_array()) return rows;
  // Contract entries past the built-in rows are dropped and missing ones leave their rows alone,
  // so the row count stays fixed; _realm_row indexes without looking at the size.
  const std::size_t n = std::min(rows.size(), list.size());
  for (std::size_t i = 0; i < n; ++i) {
    const Json& entry = list[i];
    // The index still advances, so in [null, {"max_age": 30}] the record changes row 1 and row 0
    // stays built in.
    if (!entry.is_object()) continue;
    for (const auto& [k, v] : entry.items()) rows[i][k] = v;
  }
  return rows;
}

Json build_realms() {
  Json rows = Json::array();
  for (const auto& row : DEFAULT_REALMS) rows.push_back(to_record(row));
  return overlay_rows(std::move(rows), "realms");
}

Json build_fate_stages() {
  Json rows = Json::array();
  for (const auto& stage : FATE_STAGES) rows.push_back(to_record(stage));
  return overlay_rows(std::move(rows), "fate_stages");
}

// Gives a starting value to every key of the rule table except the cap named at the end. The keys
// merged by overlay_record start as filled records, so a partial contract record has entries to
// fall back on.
Json builtin_breakthrough() {
  Json t = Json::object();
  Json options = Json::array();
  for (const auto& p : BREAKTHROUGH_OPTIONS) options.push_back(to_record(p));
  t["options"] = std::move(options);
  t["target_base_rates"] = Json::object();
  t["target_failure_params"] = Json::object();
  t["quality_tiers"] = Json::array();
  t["quality_tiers_by_target"] = Json::object();
  Json talent = Json::object();
  for (const auto& [rarity, bonus] : BREAKTHROUGH_TALENT_RATE_BONUS) talent[std::string(rarity)] = bonus;
  t["talent_rate_bonus"] = std::move(talent);
  t["skill_rarity_rate_bonus"] = BREAKTHROUGH_SKILL_RARITY_RATE_BONUS;
  t["inner_demon_rate_penalty"] = BREAKTHROUGH_INNER_DEMON_RATE_PENALTY;
  t["inner_demon_rate_penalty_by_target"] = Json::object();
  t["injury_rate_penalty"] = BREAKTHROUGH_INJURY_RATE_PENALTY;
  t["failure_escalation"] = Json{{"min_target_realm", "golden_core"},
                                 {"lifespan_ratio_per_failure", 0.5},
                                 {"inner_demon_ratio_per_failure", 0.25},
                                 {"max_stacks", 4.0}};
  t["refill_discount_by_target"] =
      Json{{"golden_core", 1.0}, {"nascent_soul", 0.85}, {"spirit_transformation", 0.75}};
  t["ripple_counts"] = Json::object();
  t["assist_rate_scale_by_target"] = Json::object();
  t["origin_gate_rate_delta_by_origin"] = Json::object();
  t["origin_gate_rate_delta_apply_targets"] = Json::array({"qi", "foundation"});
  t["possession_rate_bonus_by_target"] = Json{{"foundation", 0.4}, {"golden_core", 0.3}};
  // assist_rate_bonus_cap is absent built in: its getter answers 0.2.
  return t;
}

// How the contract's value of one breakthrough key changes the merged table.
enum class Rule {
  replace_record,   // a record replaces it whole, an empty one too
  records_of_list,  // the records among a list's entries replace it, if any
  overlay_record,   // a record is laid over it key by key
  real,             // a number is taken as a real
  nonempty_record,  // a non-empty record replaces it
  nonempty_list,    // a non-empty list replaces it
};

struct KeyRule {
  std::string_view key;
  Rule rule;
};

// A contract key without a row here is ignored, apart from `options`, which build_breakthrough
// merges itself. The array size must match the rows: a larger one would add rows with an empty
// key.
constexpr std::array<KeyRule, 17> BREAKTHROUGH_RULES = {{
    {"target_base_rates", Rule::replace_record},
    {"target_failure_params", Rule::replace_record},
    {"quality_tiers", Rule::records_of_list},
    {"quality_tiers_by_target", Rule::replace_record},
    {"talent_rate_bonus", Rule::overlay_record},
    {"skill_rarity_rate_bonus", Rule::real},
    {"inner_demon_rate_penalty", Rule::real},
    {"inner_demon_rate_penalty_by_target", Rule::nonempty_record},
    {"injury_rate_penalty", Rule::real},
    {"failure_escalation", Rule::overlay_record},
    {"refill_discount_by_target", Rule::overlay_record},
    {"ripple_counts", Rule::nonempty_record},
    {"assist_rate_scale_by_target", Rule::nonempty_record},
    {"origin_gate_rate_delta_by_origin", Rule::nonempty_record},
    {"origin_gate_rate_delta_apply_targets", Rule::nonempty_list},
    {"possession_rate_bonus_by_target", Rule::nonempty_record},
    {"assist_rate_bonus_cap", Rule::real},
}};

// A value of the wrong type for its rule changes nothing, so the built-in one stays.
void apply_rule(Json& table, std::string_view key, Rule rule, const Json& v) {
  const std::string k(key);
  switch (rule) {
    case Rule::replace_record:
      if (v.is_object()) table[k] = v;
      break;
    case Rule::records_of_list: {
      if (!v.is_array()) break;
      Json records = Json::array();
      for (const auto& e : v)
        if (e.is_object()) records.push_back(e);
      if (!records.empty()) table[k] = std::move(records);
      break;
    }
    case Rule::overlay_record:
      if (!v.is_object()) break;
      // Keys not given survive: {"nascent_soul": 0.8} for refill_discount_by_target leaves
      // golden_core at 1.0 and spirit_transformation at 0.75.
      for (const auto& [ek, ev] : v.items()) table[k][ek] = ev;
      break;
    case Rule::real:
      // A value that is no number keeps the built-in one.
      if (json::is_number(v)) table[k] = json::to_real(v);
      break;
    case Rule::nonempty_record:
      // Replaces the whole record, unlike the overlay: {"golden_core": 0.5} for
      // possession_rate_bonus_by_target drops the built-in foundation entry of 0.4.
      if (v.is_object() && !v.empty()) table[k] = v;
      break;
    case Rule::nonempty_list:
      if (v.is_array() && !v.empty()) table[k] = v;
      break;
  }
}

Json build_breakthrough() {
  Json table = builtin_breakthrough();
  // Kept in a named local, since the pointers from json::find below lead into it.
  const Json section = _contract_value({"breakthrough"}, Json::object());
  if (!section.is_object()) return table;

  // Postures: one per record among the first three entries, each laid over
  // the built-in posture of the same index.
  if (const Json* options = json::find(section, "options"); options && options->is_array()) {
    Json merged = Json::array();
    const std::size_t n = std::min(BREAKTHROUGH_OPTIONS.size(), options->size());
    for (std::size_t i = 0; i < n; ++i) {
      const Json& entry = (*options)[i];
      // Unlike in overlay_rows, a skipped entry loses its posture: [{}, null, {}] gives two, the
      // built-in first and third, with the third now at position 1.
      if (!entry.is_object()) continue;
      Json posture = to_record(BREAKTHROUGH_OPTIONS[i]);
      for (const auto& [k, v] : entry.items()) posture[k] = v;
      merged.push_back(std::move(posture));
    }
    // Without a single record the built-in postures stay; a list with one record leaves one
    // posture.
    if (!merged.empty()) table["options"] = std::move(merged);
  }

  for (const auto& [key, rule] : BREAKTHROUGH_RULES)
    if (const Json* v = json::find(section, key)) apply_rule(table, key, rule, *v);
  return table;
}

Json build_fate_probability() {
  Json rec = Json::object();
  rec["base"] = FATE_PROBABILITY_BASE;
  rec["span"] = FORTUNE_JUDGE_SPAN;
  rec["min"] = FATE_PROBABILITY_MIN;
  rec["ref_by_realm"] = Json(FORTUNE_JUDGE_REF);
  rec["cap_by_realm"] = Json(FORTUNE_JUDGE_CAP);

  const Json section = _contract_value({"fortune_fate_probability"}, Json::object());
  if (!section.is_object()) return rec;
  for (std::string_view key : {"base", "span", "min"}) {
    const Json* v = json::find(section, key);
    if (v && json::is_number(*v)) rec[std::string(key)] = json::to_real(*v);
  }
  for (std::string_view key : {"ref_by_realm", "cap_by_realm"}) {
    const Json* v = json::find(section, key);
    // A list holding at least one number replaces the built-in one whole. With [null, 40], realm 0
    // still gets its built-in value through realm_list_entry, and realms above 1 reuse 40.
    if (v && has_number(*v)) rec[std::string(key)] = *v;
  }
  return rec;
}

}  // namespace

// The keys are the names under which overlay_rows merges contract fields; one changed here alone
// would leave the contract's value beside it instead of over it. Whole numbers are stored as
// reals.
Json to_record(const RealmRow& row) {
  return Json{{"id", row.id},
              {"name", row.name},
              {"hard_age_limit", static_cast<double>(row.hard_age_limit)},
              {"year_interval_min", static_cast<double>(row.year_interval_min)},
              {"year_interval_max", static_cast<double>(row.year_interval_max)},
              {"next_cultivation_threshold", static_cast<double>(row.next_cultivation_threshold)},
              {"cultivation_per_year", static_cast<double>(row.cultivation_per_year)}};
}

Json to_record(const BreakthroughPosture& posture) {
  return Json{{"id", posture.id},
              {"label", posture.label},
              {"base_rate", posture.base_rate},
              {"failure_cultivation_retention", posture.failure_cultivation_retention},
              {"failure_inner_demon", static_cast<double>(posture.failure_inner_demon)},
              {"failure_lifespan", static_cast<double>(posture.failure_lifespan)}};
}

Json to_record(const FateStage& stage) {
  return Json{{"id", stage.id},
              {"label", stage.label},
              {"min_age", static_cast<double>(stage.min_age)},
              {"max_age", static_cast<double>(stage.max_age)}};
}

// These getters return a reference into their cache; do not hold it, or a pointer into a row,
// across a contract reset, since the table is then built anew.
const Json& _merged_realms() { return g_realms.get(build_realms); }
const Json& _merged_breakthrough() { return g_breakthrough.get(build_breakthrough); }
const Json& _merged_fate_stages() { return g_fate_stages.get(build_fate_stages); }
const Json& _merged_fate_probability() { return g_fate_probability.get(build_fate_probability); }

// Answers null for an index such as -1 or REALM_COUNT instead of clamping it, so the caller has to
// test the result.
const Json* _realm_row(std::int64_t realm_index) {
  if (realm_index < 0 || realm_index >= REALM_COUNT) return nullptr;
  return &_merged_realms()[static_cast<std::size_t>(realm_index)];
}

// One number is enough, and an empty list has none. The realm lists of the fate probability and
// the fortune check divisor list must pass this test before they replace a built-in value.
bool has_number(const Json& list) {
  if (!list.is_array()) return false;
  return std::any_of(list.begin(), list.end(), [](const Json& e) { return json::is_number(e); });
}

}  // namespace xianlu::NumericModel
