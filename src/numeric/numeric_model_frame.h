#pragma once
// The four tables NumericModel builds by laying parts of the contract over its
// built-in defaults: the realm ladder, the breakthrough section, the fate
// stages and the fortune-probability record. Each is built on first use and
// rebuilt only when the contract generation changes (tests).
//
// The merged tables are records (Json) because a contract row may add keys or
// give a field a value of another type; each getter applies its own coercion.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "core/json.h"
#include "core/lookup.h"

namespace xianlu::NumericModel {

// One built-in rung of the realm ladder.
struct RealmRow {
  std::string_view id;
  std::string_view name;
  std::int64_t hard_age_limit = 0;
  std::int64_t year_interval_min = 0;
  std::int64_t year_interval_max = 0;
  std::int64_t next_cultivation_threshold = 0;  // 0 for the mortal and the top realm
  std::int64_t cultivation_per_year = 0;
};

inline constexpr std::int64_t REALM_COUNT = 6;

// The built-in ladder, by realm index.
inline constexpr std::array<RealmRow, REALM_COUNT> DEFAULT_REALMS = {{
    {"mortal", "凡人", 100, 1, 3, 0, 0},
    {"qi", "炼气", 150, 2, 5, 300, 5},
    {"foundation", "筑基", 250, 3, 6, 1000, 6},
    {"golden_core", "金丹", 400, 4, 7, 1500, 7},
    {"nascent_soul", "元婴", 600, 5, 9, 2000, 8},
    {"spirit_transformation", "化神", 900, 7, 10, 0, 9},
}};

// One built-in breakthrough posture (a choice on the breakthrough card).
struct BreakthroughPosture {
  std::string_view id;
  std::string_view label;
  double base_rate = 0.0;
  double failure_cultivation_retention = 0.0;  // share of cultivation kept after a failure
  std::int64_t failure_inner_demon = 0;
  std::int64_t failure_lifespan = 0;  // years
};

inline constexpr std::array<BreakthroughPosture, 3> BREAKTHROUGH_OPTIONS = {{
    {"steady", "稳扎稳打", 0.55, 0.8, 3, 12},
    {"full", "全力以赴", 0.7, 0.6, 5, 22},
    {"dash", "冒险强冲", 0.82, 0.4, 8, 40},
}};

// Talent rarity to breakthrough rate bonus.
inline constexpr std::array<std::pair<std::string_view, double>, 7> BREAKTHROUGH_TALENT_RATE_BONUS = {{
    {"white", 0.0}, {"green", 0.04}, {"blue", 0.08}, {"purple", 0.14},
    {"orange", 0.22}, {"red", 0.3}, {"pink", 0.4}}};
inline constexpr double BREAKTHROUGH_SKILL_RARITY_RATE_BONUS = 0.02;
inline constexpr double BREAKTHROUGH_INNER_DEMON_RATE_PENALTY = 0.02;
inline constexpr double BREAKTHROUGH_INJURY_RATE_PENALTY = 0.05;

// One built-in fate stage of a mortal life; ages inclusive.
struct FateStage {
  std::string_view id;
  std::string_view label;
  std::int64_t min_age = 0;
  std::int64_t max_age = 0;
};

inline constexpr std::array<FateStage, 3> FATE_STAGES = {{
    {"youth", "少年", 16, 25},
    {"mid", "中年", 26, 40},
    {"old", "老年", 41, 100},
}};

// Built-in fortune-probability curve: base + fortune / ref × span, within
// [min, cap] of the realm.
inline constexpr double FATE_PROBABILITY_BASE = 0.2;
inline constexpr double FORTUNE_JUDGE_SPAN = 0.7;
inline constexpr double FATE_PROBABILITY_MIN = 0.2;
inline constexpr std::array<double, REALM_COUNT> FORTUNE_JUDGE_REF = {35, 35, 60, 100, 150, 210};
inline constexpr std::array<double, REALM_COUNT> FORTUNE_JUDGE_CAP = {0.9, 0.9, 0.92, 0.94, 0.96, 0.97};

// Record forms of the built-in rows, as the merged tables hold them.
Json to_record(const RealmRow& row);
Json to_record(const BreakthroughPosture& posture);
Json to_record(const FateStage& stage);

// The merged realm ladder: always six records in index order. The reference
// stays valid until the next contract reset; callers outside the model get
// copies through the getters.
const Json& _merged_realms();
// The merged breakthrough table (a record keyed as the breakthrough section).
const Json& _merged_breakthrough();
// The merged fate stages: always three records.
const Json& _merged_fate_stages();
// The merged fortune-probability record (`base`, `span`, `min`,
// `ref_by_realm`, `cap_by_realm`).
const Json& _merged_fate_probability();

// Realm row `realm_index` of the merged ladder, or nullptr outside 0..5.
const Json* _realm_row(std::int64_t realm_index);

// Entry `key` of a built-in table of (key, value) pairs, else `def`.
template <typename Table, typename Value>
Value table_value(const Table& table, std::string_view key, Value def) {
  return pair_value(table, key, def);
}

// A realm-indexed list counts only when it holds at least one number: an
// empty list would leave nothing to clamp an index into.
bool has_number(const Json& list);

}  // namespace xianlu::NumericModel
