#pragma once
// FortuneTable: grades a character's fortune against the reference of its
// realm and bends a chance check by that grade. Fixed in code; it reads
// neither content nor the tuning contract.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace xianlu::FortuneTable {

// Fortune reference by realm index.
inline constexpr std::array<std::int64_t, 6> FORTUNE_REFERENCE_BY_REALM = {20, 53, 75, 120, 152, 196};

// Grade ids, read by the settlement and the theme trees.
inline constexpr std::string_view FORTUNE_GRADE_THIN = "thin";
inline constexpr std::string_view FORTUNE_GRADE_PRESENT = "present";
inline constexpr std::string_view FORTUNE_GRADE_DEEP = "deep";
inline constexpr std::string_view FORTUNE_GRADE_FATED = "fated";
inline constexpr std::string_view FORTUNE_GRADE_HEAVEN = "heaven";

struct FortuneGradeRow {
  std::string_view id;
  std::string_view label;
  double min_ratio;
};
// Grades in ascending order of min_ratio.
inline constexpr std::array<FortuneGradeRow, 5> FORTUNE_GRADE_DEFINITIONS = {{
    {FORTUNE_GRADE_THIN, "缘薄", 0.0},
    {FORTUNE_GRADE_PRESENT, "有缘", 0.6},
    {FORTUNE_GRADE_DEEP, "机缘深厚", 0.95},
    {FORTUNE_GRADE_FATED, "天命牵引", 1.35},
    {FORTUNE_GRADE_HEAVEN, "天命所钟", 1.9},
}};

struct FortuneAdjustProfile {
  std::string_view id;
  double min_probability;
  double max_probability;
  // Delta per grade, in the order of FORTUNE_GRADE_DEFINITIONS.
  std::array<double, 5> deltas;
};
inline constexpr std::array<FortuneAdjustProfile, 3> FORTUNE_ADJUST_PROFILES = {{
    {"minor", 0.08, 0.92, {0.0, 0.0, 0.02, 0.04, 0.06}},
    {"standard", 0.08, 0.9, {-0.04, 0.0, 0.03, 0.06, 0.09}},
    {"major", 0.06, 0.9, {-0.08, 0.0, 0.05, 0.09, 0.13}},
}};

// A grade row with the ratio it was judged on.
struct FortuneGrade {
  std::string id;
  std::string label;
  double min_ratio = 0.0;
  double ratio = 0.0;
  std::int64_t reference = 0;
  std::int64_t fortune = 0;  // as given
};

// A chance check after the fortune grade has bent it.
struct FortuneAdjustContext {
  std::string profile;  // trimmed
  double probability = 0.0;
  double base_probability = 0.0;
  double delta = 0.0;  // probability - base_probability
  FortuneGrade grade;
};

// The realm's fortune reference (realm clamped into 0..5), at least 1.
std::int64_t get_fortune_reference(std::int64_t realm_index);
// max(0, fortune) over the realm's reference.
double get_fortune_ratio(std::int64_t fortune, std::int64_t realm_index);
// The grade of a fortune in a realm.
FortuneGrade get_fortune_grade(std::int64_t fortune, std::int64_t realm_index);
// The grade's label, or "%d · %s" with the fortune in front.
std::string format_fortune_grade(std::int64_t fortune, std::int64_t realm_index,
                                 bool include_value = false);
// True for "minor", "standard" and "major" exactly.
bool is_valid_fortune_adjust_profile(std::string_view profile);
// A chance bent by the fortune grade under a profile; an unknown profile
// leaves the (clamped) base as it is.
FortuneAdjustContext fortune_adjust_context(double base_probability, std::string_view profile,
                                            std::int64_t fortune, std::int64_t realm_index);
// The probability of that context.
double fortune_adjusted_probability(double base_probability, std::string_view profile,
                                    std::int64_t fortune, std::int64_t realm_index);

}  // namespace xianlu::FortuneTable
