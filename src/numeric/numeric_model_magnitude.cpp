#include "numeric/numeric_model_magnitude.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "numeric/numeric_contract.h"
#include "numeric/numeric_model_frame.h"
#include "numeric/numeric_model_realms.h"

namespace xianlu::NumericModel {

namespace {

template <typename Table>
Json table_record(const Table& table) {
  Json out = Json::object();
  for (const auto& [k, v] : table) out[std::string(k)] = static_cast<double>(v);
  return out;
}

// The contract entry of `id` in [magnitude, key] when it has one (a number),
// else the built-in entry; never below 1.
template <typename Table>
double scale_entry(std::string_view key, const Table& table, std::string_view id) {
  const double builtin = table_value(table, id, 1.0);
  return std::max(1.0, _contract_real({"magnitude", key, id}, builtin));
}

}  // namespace

// Every card's combat scale asks it by stage: the stages' answers are kept
// until the contract changes.
double get_combat_scale_for_stage(std::string_view stage_id) {
  static ContractTextCache<double> kept;
  return kept.get(stage_id, [&] { return scale_entry("combat_scale_by_stage", COMBAT_SCALE_BY_STAGE, stage_id); });
}

double get_combat_scale_for_realm(std::int64_t realm_index) {
  const auto read = [realm_index] { return get_combat_scale_for_stage(get_realm_id(realm_index)); };
  // Asked for every held possession's combat: kept per realm until a reset.
  static std::array<ContractValueCache<double>, REALM_COUNT> by_realm;
  if (realm_index < 0 || realm_index >= REALM_COUNT) return read();
  return by_realm[static_cast<std::size_t>(realm_index)].get(read);
}

double get_combat_rebase_ratio(std::string_view target) {
  return scale_entry("combat_rebase_ratio", COMBAT_REBASE_RATIO, target);
}

std::int64_t get_breakthrough_fortune_grants(std::string_view target) {
  const std::int64_t builtin = table_value(BREAKTHROUGH_FORTUNE_GRANTS, target, std::int64_t{0});
  return _contract_int({"magnitude", "breakthrough_fortune_grants", target}, builtin);
}

Json get_magnitude_params() {
  Json out = Json::object();
  out["combat_scale_by_stage"] = table_record(COMBAT_SCALE_BY_STAGE);
  out["combat_rebase_ratio"] = table_record(COMBAT_REBASE_RATIO);
  out["breakthrough_fortune_grants"] = table_record(BREAKTHROUGH_FORTUNE_GRANTS);
  const Json* section = _contract_find({"magnitude"});
  if (section && section->is_object()) {
    for (const char* key : {"combat_scale_by_stage", "combat_rebase_ratio", "breakthrough_fortune_grants"})
      if (const Json* v = json::find(*section, key)) out[key] = *v;
  }
  return out;
}

}  // namespace xianlu::NumericModel
