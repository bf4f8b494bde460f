/*
 * Grades fortune against a per-realm reference and shifts an event's probability by that grade.
 * fortune_adjust_context does the main work: it grades the fortune, finds the named profile, adds
 * the profile's delta for that grade and bounds the result. fortune_adjusted_probability runs the
 * same path and keeps just the final number.
 */
#include "data/fortune_table.h"

#include <algorithm>

#include "core/format.h"
#include "core/json.h"
#include "core/text.h"

namespace xianlu::FortuneTable {

namespace {

// Matches the id exactly, without trimming; null means unknown. The pointer refers to the table's
// own entry, so callers must not free it.
const FortuneAdjustProfile* find_profile(std::string_view id) {
  for (const auto& p : FORTUNE_ADJUST_PROFILES)
    if (p.id == id) return &p;
  return nullptr;
}

}  // namespace

std::int64_t get_fortune_reference(std::int64_t realm_index) {
  const auto slot = static_cast<std::size_t>(clamp_low_first<std::int64_t>(realm_index, 0, 5));
  // The floor of 1 lets get_fortune_ratio divide without a check of its own.
  return std::max<std::int64_t>(1, FORTUNE_REFERENCE_BY_REALM[slot]);
}

double get_fortune_ratio(std::int64_t fortune, std::int64_t realm_index) {
  return static_cast<double>(std::max<std::int64_t>(0, fortune)) /
         static_cast<double>(get_fortune_reference(realm_index));
}

FortuneGrade get_fortune_grade(std::int64_t fortune, std::int64_t realm_index) {
  const std::int64_t reference = get_fortune_reference(realm_index);
  const double ratio = get_fortune_ratio(fortune, realm_index);
  const FortuneGradeRow* kept = &FORTUNE_GRADE_DEFINITIONS.front();
  for (const auto& row : FORTUNE_GRADE_DEFINITIONS) {
    if (row.min_ratio > ratio) break;
    kept = &row;
  }
  // The ratio was judged with negative fortune counted as zero, but the fortune stored here is the
  // value as given.
  return FortuneGrade{std::string(kept->id), std::string(kept->label), kept->min_ratio,
                      ratio,                 reference,                fortune};
}

std::string format_fortune_grade(std::int64_t fortune, std::int64_t realm_index,
                                 bool include_value) {
  std::string label = get_fortune_grade(fortune, realm_index).label;
  if (label.empty()) label = "有缘";
  return include_value ? tfmt("%d · %s", fortune, label) : label;
}

bool is_valid_fortune_adjust_profile(std::string_view profile) {
  return find_profile(profile) != nullptr;
}

FortuneAdjustContext fortune_adjust_context(double base_probability, std::string_view profile,
                                            std::int64_t fortune, std::int64_t realm_index) {
  FortuneAdjustContext ctx;
  ctx.profile = text::trim(profile);
  const double base = clamp_low_first(base_probability, 0.0, 1.0);
  ctx.base_probability = base;
  ctx.grade = get_fortune_grade(fortune, realm_index);
  const FortuneAdjustProfile* p = find_profile(ctx.profile);
  // With an unknown profile the base, already clamped to 0..1, passes through and no profile
  // bounds apply.
  if (!p) {
    ctx.probability = base;
    ctx.delta = 0.0;
    return ctx;
  }
  double delta = 0.0;
  // Deltas are matched by position, so a profile's list must follow the order of the grade
  // definitions.
  for (std::size_t i = 0; i < FORTUNE_GRADE_DEFINITIONS.size(); ++i)
    if (FORTUNE_GRADE_DEFINITIONS[i].id == ctx.grade.id) delta = p->deltas[i];
  // A valid profile always bounds the chance, even when the grade adds nothing.
  double probability = base + delta;
  if (probability < p->min_probability) probability = p->min_probability;
  else if (probability > p->max_probability) probability = p->max_probability;
  ctx.probability = probability;
  // Records the shift that really took effect, after bounding: base 0.85 with a table delta of 0.1
  // and a maximum of 0.9 would report 0.05.
  ctx.delta = probability - base;
  return ctx;
}

double fortune_adjusted_probability(double base_probability, std::string_view profile,
                                    std::int64_t fortune, std::int64_t realm_index) {
  return fortune_adjust_context(base_probability, profile, fortune, realm_index).probability;
}

}  // namespace xianlu::FortuneTable
