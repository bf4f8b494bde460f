/*
 * Turns fortune, age, stage ids and tags into the probabilities, divisors and pacing numbers of a
 * mortal's road and of fortune checks. Fortune rolls meet in get_fortune_probability, which takes
 * base, span and min from the merged fate table and the reference and cap from the per-realm
 * getters; the fortune check divisor reuses the same references. Many settings come from the
 * contract with a built-in fallback, but the late-life Dao chance, passive cultivation and
 * dual-root ladders use constants alone. Some values sit in function-local caches that refill
 * after the contract changes.
 */
#include "numeric/numeric_model_fate.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "numeric/numeric_contract.h"
#include "numeric/numeric_model_frame.h"

namespace xianlu::NumericModel {

namespace {

std::size_t builtin_realm_slot(std::int64_t realm_index) {
  return static_cast<std::size_t>(std::clamp<std::int64_t>(realm_index, 0, REALM_COUNT - 1));
}

// Entry `realm_index` of a realm-indexed list, the index clamped into it; a
// non-number entry gives `def`. The merged lists always hold a number.
double realm_list_entry(const Json& list, std::int64_t realm_index, double def) {
  if (!list.is_array() || list.empty()) return def;
  // A list may be shorter than the realm count; its last entry then serves the higher realms. With
  // 3 entries, realm 5 reads entry 2.
  const auto last = static_cast<std::int64_t>(list.size()) - 1;
  const auto i = static_cast<std::size_t>(std::clamp<std::int64_t>(realm_index, 0, last));
  return json::to_real(list[i], def);
}

struct FateStageSpan {
  std::int64_t min_age = 0;
  std::int64_t max_age = 0;
  std::string id;
};

// The fate stages' age spans as the merged table gives them, read again only
// after the contract changes: the mortal road asks the stage of an age every card.
const std::vector<FateStageSpan>& fate_stage_spans() {
  static std::uint64_t generation = 0;
  static std::vector<FateStageSpan> spans;
  if (generation != contract_generation()) {
    // Without the clear, stages of the former contract would stay in front and answer first.
    spans.clear();
    for (const auto& stage : _merged_fate_stages())
      spans.push_back({json::get_int(stage, "min_age", 0), json::get_int(stage, "max_age", 999),
                       json::get_string(stage, "id", "")});
    // Stored last, so a read that throws halfway is done again on the next call.
    generation = contract_generation();
  }
  return spans;
}

}  // namespace

std::int64_t stage_realm_index(std::string_view stage_id) {
  if (stage_id == "youth" || stage_id == "mid" || stage_id == "old" || stage_id == "mortal") return 0;
  if (stage_id == "foundation") return 2;
  if (stage_id == "golden_core") return 3;
  if (stage_id == "nascent_soul") return 4;
  if (stage_id == "spirit_transformation") return 5;
  return 1;
}

Json get_fate_stages() { return _merged_fate_stages(); }

std::string get_fate_stage_for_age(std::int64_t age) {
  // Both ends count, and the first match wins where spans overlap: with 0..25 followed by 25..40,
  // age 25 is in the first.
  for (const FateStageSpan& stage : fate_stage_spans())
    if (stage.min_age <= age && age <= stage.max_age) return stage.id;
  return "";
}

std::string get_fate_stage_label(std::string_view stage_id) {
  for (const auto& stage : _merged_fate_stages()) {
    if (json::get_string(stage, "id", "") == stage_id)
      return json::get_string(stage, "label", std::string(stage_id));
  }
  return std::string(stage_id);
}

std::int64_t get_fate_youth_max_age() {
  for (const auto& stage : _merged_fate_stages()) {
    if (json::get_string(stage, "id", "") == "youth") return json::get_int(stage, "max_age", 25);
  }
  return 25;
}

std::int64_t get_fate_min_mortal_events() {
  static ContractValueCache<std::int64_t> kept;
  return kept.get([] { return _contract_int({"fate_min_mortal_events"}, FATE_MIN_MORTAL_EVENTS); });
}

std::int64_t get_fate_lucky_min_fortune() {
  return _contract_int({"fate_lucky_min_fortune"}, FATE_LUCKY_MIN_FORTUNE);
}

double get_fate_roll_probability(std::int64_t fortune, double pity_bonus) {
  // Realm 0 selects the mortal reference and cap. The pity goes in before the clamp, so it cannot
  // lift the chance over that cap.
  return get_fortune_probability(fortune, 0, pity_bonus);
}

double get_fate_pity_bonus(std::int64_t fail_streak) {
  if (fail_streak <= 0) return 0.0;
  double step = FATE_PITY_STEP;
  double cap = FATE_PITY_MAX;
  if (const Json* pity = _contract_find({"fate_chain", "pity"}); pity && pity->is_object()) {
    step = json::get_real(*pity, "step", step);
    cap = json::get_real(*pity, "max", cap);
  }
  // With the built-in numbers a streak of 2 gives 0.16 and 3 gives 0.24; 4 would give 0.32 but
  // stays at 0.24.
  return clamp_low_first(static_cast<double>(fail_streak) * step, 0.0, cap);
}

std::int64_t get_fate_miss_compensation(std::string_view step_name) {
  return _contract_int({"fate_chain", "miss_fortune_compensation", step_name}, 0);
}

double get_fortune_probability(std::int64_t fortune, std::int64_t realm_index, double extra_bonus) {
  const Json& rec = _merged_fate_probability();
  const double ref = get_fortune_judge_ref(realm_index);
  const double cap = get_fortune_judge_cap(realm_index);
  const double base = json::get_real(rec, "base", FATE_PROBABILITY_BASE);
  const double span = json::get_real(rec, "span", FORTUNE_JUDGE_SPAN);
  const double min = json::get_real(rec, "min", FATE_PROBABILITY_MIN);
  // Negative fortune counts as 0. Fortune equal to ref adds one whole span, half of ref adds half;
  // ref is at least 1, so the division never meets a zero.
  const double rate = base + (static_cast<double>(std::max<std::int64_t>(0, fortune)) / ref) * span + extra_bonus;
  return clamp_low_first(rate, min, cap);
}

double get_fortune_judge_ref(std::int64_t realm_index) {
  const double builtin = FORTUNE_JUDGE_REF[builtin_realm_slot(realm_index)];
  const double ref = realm_list_entry(json::array_ref(_merged_fate_probability(), "ref_by_realm"),
                                      realm_index, builtin);
  return std::max(1.0, ref);
}

double get_fortune_judge_cap(std::int64_t realm_index) {
  const double builtin = FORTUNE_JUDGE_CAP[builtin_realm_slot(realm_index)];
  const double cap = realm_list_entry(json::array_ref(_merged_fate_probability(), "cap_by_realm"),
                                      realm_index, builtin);
  return clamp_low_first(cap, 0.5, 1.0);
}

double get_fortune_check_divisor(std::string_view stage_id) {
  const std::int64_t realm = stage_realm_index(stage_id);
  const auto read = [realm] {
    // The fallback measures the realm against realm 1: references of 60 and 20 would give a
    // divisor of 3, and realm 1 itself gives 1.
    const double by_ref = get_fortune_judge_ref(realm) / get_fortune_judge_ref(1);
    // An empty list, or one without numbers, counts as absent.
    const Json* list = _contract_find({"fortune_fate_probability", "fortune_check_divisor_by_realm"});
    if (list && has_number(*list)) return std::max(0.0001, realm_list_entry(*list, realm, by_ref));
    return by_ref;
  };
  // Every fortune-scaled card asks it: kept per realm until the contract changes.
  static std::array<ContractValueCache<double>, REALM_COUNT> by_realm;
  if (realm < 0 || realm >= REALM_COUNT) return read();
  return by_realm[static_cast<std::size_t>(realm)].get(read);
}

double get_cultivation_check_divisor(std::string_view stage_id) {
  const double builtin = table_value(CULTIVATION_CHECK_DIVISOR_BY_STAGE, stage_id, CULTIVATION_CHECK_DIVISOR_DEFAULT);
  // A contract entry for this very stage id wins over the table; an id in neither gets 300.
  return std::max(1.0, _contract_real({"magnitude", "cultivation_check_divisor", stage_id}, builtin));
}

// Kept per contract: the mortal road asks it every card.
std::int64_t get_late_life_stage_age() {
  static ContractValueCache<std::int64_t> kept;
  return kept.get([] { return _contract_int({"late_life_stage_age"}, LATE_LIFE_STAGE_AGE); });
}

std::int64_t get_late_life_transition_spacing() {
  return _contract_int({"late_life_transition_spacing"}, LATE_LIFE_TRANSITION_SPACING);
}

Json get_mortal_growth_milestones() {
  const Json* v = _contract_find({"mortal_growth_milestones"});
  // A contract list is passed on whole and unconverted; an empty one or another type falls back to
  // the built-in ages, written as reals.
  if (v && v->is_array() && !v->empty()) return *v;
  Json out = Json::array();
  for (std::int64_t age : MORTAL_GROWTH_MILESTONES) out.push_back(static_cast<double>(age));
  return out;
}

double get_late_life_dao_probability(std::int64_t fortune, double pity_bonus) {
  // Fortune 10 without pity gives 0.13 + 0.2 = 0.33, and fortune 31 reaches the 0.75 limit.
  // Fortune is not raised to 0 here, so -1 lands on the floor of 0.11.
  const double p = LATE_DAO_BASE + static_cast<double>(fortune) * LATE_DAO_PER_FORTUNE + pity_bonus;
  return clamp_low_first(p, LATE_DAO_MIN, LATE_DAO_MAX);
}

std::int64_t get_mortal_passive_cultivation_per_year(std::int64_t fortune, std::string_view talent_rank) {
  const double factor = table_value(MORTAL_PASSIVE_TALENT_FACTOR, talent_rank, MORTAL_PASSIVE_TALENT_FACTOR_DEFAULT);
  // At fortune 0, white gives 2 × 0.6 = 1.2, rounded to 1, while green gives 1.6, rounded to 2.
  // White needs fortune 13 to reach 2 (1.512); the upper limit hides whatever the higher factors
  // add.
  const double per = static_cast<double>(MORTAL_PASSIVE_CULTIVATION_PER_YEAR) *
                     (1.0 + static_cast<double>(fortune) * 0.02) * factor;
  return clamp_low_first(round_half_away(per), MORTAL_PASSIVE_CULTIVATION_MIN,
                         MORTAL_PASSIVE_CULTIVATION_PER_YEAR);
}

double get_dual_ladder_speed_modifier(const std::vector<std::string>& tags) {
  // The order of `tags` decides, not that of the table, and modifiers do not add up: 水火不容 before
  // 阴阳两仪 gives -0.05.
  for (const auto& tag : tags) {
    for (const auto& [ladder, modifier] : DUAL_LADDER_SPEED)
      if (ladder == tag) return modifier;
  }
  return 0.0;
}

}  // namespace xianlu::NumericModel
