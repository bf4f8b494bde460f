#pragma once
// CombatTable: grades a character's combat power against the reference of its
// realm, words the odds of a check, scales combat thresholds written for a
// lower realm, and gives combat-failure losses and the combat death rate.
// Fixed in code; it reads neither content nor the tuning contract.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "core/json.h"

namespace xianlu::CombatTable {

// Version of the combat-power scale stamped on generated characters.
inline constexpr std::int64_t COMBAT_POWER_SCALE_VERSION = 2;

// Combat reference by realm index.
inline constexpr std::array<std::int64_t, 6> COMBAT_REFERENCE_BY_REALM = {10,   30,   190,
                                                                          860,  2450, 6100};

struct CombatGradeRow {
  std::string_view id;
  std::string_view label;
  double min_ratio;
};
// Grades in ascending order of min_ratio.
inline constexpr std::array<CombatGradeRow, 5> COMBAT_GRADE_DEFINITIONS = {{
    {"novice", "凡手", 0.0},
    {"trained", "登堂", 0.65},
    {"peer", "同道", 1.0},
    {"elite", "翘楚", 1.35},
    {"apex", "绝顶", 1.75},
}};

// Combat requirement range (low, high) by realm index.
inline constexpr std::array<std::pair<std::int64_t, std::int64_t>, 6>
    REALM_COMBAT_REQUIREMENT_RANGES = {{{10, 55}, {50, 155}, {145, 325},
                                        {290, 560}, {500, 855}, {765, 1220}}};

// What a lost fight costs, by realm index.
inline constexpr std::array<std::int64_t, 6> COMBAT_FAILURE_LIFESPAN_LOSS = {1, 2, 3, 5, 7, 9};
inline constexpr std::array<std::int64_t, 6> COMBAT_FAILURE_CULTIVATION_LOSS = {0, 8, 18, 35, 60, 90};

// Combat death rate: base by realm, bounds, and talent and origin multipliers.
inline constexpr std::array<double, 6> COMBAT_DEATH_BASE_RATES = {0.0, 0.0, 0.0, 0.12, 0.14, 0.16};
inline constexpr double COMBAT_DEATH_RATE_MIN = 0.04;
inline constexpr double COMBAT_DEATH_RATE_MAX = 0.32;
inline constexpr std::array<std::pair<std::string_view, double>, 7>
    COMBAT_DEATH_TALENT_RANK_MULTIPLIERS = {{{"white", 1.15}, {"green", 1.0}, {"blue", 0.95},
                                             {"purple", 0.9}, {"orange", 0.75}, {"red", 0.68},
                                             {"pink", 0.6}}};
// Keyed by origin id and by origin tag alike.
inline constexpr std::array<std::pair<std::string_view, double>, 19>
    COMBAT_DEATH_ORIGIN_MULTIPLIERS = {{
        {"hanmen", 1.05},          {"寒门", 1.05},
        {"rural", 0.9},            {"乡野出身", 0.9},
        {"clan_branch", 0.95},     {"世家旁支", 0.95},
        {"exile_people", 0.88},    {"流放之民", 0.88},
        {"royal_orphan", 1.1},     {"王族遗孤", 1.1},
        {"medicine_child", 0.92},  {"药庐童子", 0.92},
        {"daoist_disciple", 0.96}, {"道门弟子", 0.96},
        {"道家弟子", 0.96},        {"tomb_guardian", 1.03},
        {"守陵人", 1.03},          {"sect_heaven_chosen", 0.82},
        {"宗门天骄", 0.82},
    }};

// A grade row with the ratio it was judged on.
struct CombatGrade {
  std::string id;
  std::string label;
  double min_ratio = 0.0;
  double ratio = 0.0;
  std::int64_t reference = 0;
  std::int64_t combat_power = 0;  // as given, not floored
};

// The realm's combat reference (realm clamped into 0..5), at least 0.
std::int64_t get_combat_reference(std::int64_t realm_index);
// The grade of a combat power in a realm.
CombatGrade get_combat_grade(std::int64_t combat_power, std::int64_t realm_index);
// The grade's label.
std::string get_combat_grade_label(std::int64_t combat_power, std::int64_t realm_index);
// True when the grade is elite or apex.
bool is_combat_strong_in_realm(std::int64_t combat_power, std::int64_t realm_index);
// The odds word of a success rate ("小有把握").
std::string odds_label(double rate);
// The odds word with its band ("小有把握30-60%", "胜券在握123%").
std::string odds_band_label(double rate);
// The hint shown on combat choices: the odds word.
std::string combat_rate_hint(double rate);
// The realm's combat requirement range (low, high).
std::pair<std::int64_t, std::int64_t> get_realm_combat_requirement_range(std::int64_t realm_index);
// Success rate of a combat check against a threshold.
double combat_check_rate(std::int64_t combat_power, std::int64_t threshold);
// A threshold written for a lower realm, grown to the same place in the
// character's realm range; never smaller than the raw threshold.
std::int64_t effective_combat_check_threshold(std::int64_t raw_threshold,
                                              std::int64_t event_min_realm,
                                              std::int64_t character_realm);
std::int64_t combat_failure_lifespan_loss(std::int64_t realm_index);
std::int64_t combat_failure_cultivation_loss(std::int64_t realm_index);
// Chance that a lost fight kills the character (reads realm, talent_rank,
// origin_id, origin_tag); a negative base means the realm's own base.
double combat_death_rate(const Json& character, double base_probability = -1.0);
// That rate in whole percent.
std::int64_t combat_death_rate_percent(const Json& character, double base_probability = -1.0);

}  // namespace xianlu::CombatTable
