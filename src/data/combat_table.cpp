/*
 * Looks up per-realm and per-grade tables and turns numbers into grades, wording, odds and losses.
 * The realm lookups go through realm_slot, so an out-of-range realm lands on the nearest end
 * instead of outside the array. A check would normally pass its threshold through
 * effective_combat_check_threshold, feed the result to combat_check_rate, and word that rate with
 * odds_label or odds_band_label. Nothing here keeps state, so calls may come in whatever order.
 */
#include "data/combat_table.h"

#include <algorithm>

#include "core/format.h"
#include "core/text.h"
#include "data/rarity_table.h"

namespace xianlu::CombatTable {

namespace {

// Clamping comes before the cast: a realm of -1 becomes slot 0, where a bare cast would wrap to a
// huge index. The bound 5 matches the six-entry realm tables and must move with their size.
std::size_t realm_slot(std::int64_t realm_index) {
  return static_cast<std::size_t>(clamp_low_first<std::int64_t>(realm_index, 0, 5));
}

// Odds floors from the top, with their words and the floor in percent.
struct OddsFloor {
  double floor;
  std::int64_t percent;
  std::string_view word;
};
// Must stay in descending order: lookups take the first floor the rate reaches, and the band reads
// the entry above for its upper end.
constexpr std::array<OddsFloor, 8> ODDS_FLOORS = {{
    {1.0, 100, "胜券在握"},
    {0.9, 90, "十拿九稳"},
    {0.8, 80, "胸有成竹"},
    {0.6, 60, "胜负可期"},
    {0.4, 40, "小有把握"},
    {0.2, 20, "艰险难料"},
    {0.1, 10, "凶多吉少"},
    {0.0, 0, "九死一生"},
}};
constexpr std::string_view WORST_ODDS = "九死一生";

}  // namespace

std::int64_t get_combat_reference(std::int64_t realm_index) {
  return std::max<std::int64_t>(0, COMBAT_REFERENCE_BY_REALM[realm_slot(realm_index)]);
}

CombatGrade get_combat_grade(std::int64_t combat_power, std::int64_t realm_index) {
  const std::int64_t reference = get_combat_reference(realm_index);
  const double ratio = reference <= 0 ? 0.0
                                      : static_cast<double>(std::max<std::int64_t>(0, combat_power)) /
                                            static_cast<double>(reference);
  // Starting on the first row means a grade is always found; the early break relies on ascending
  // min_ratio. In realm 2 (reference 190), power 250 gives ratio 1.32 and stays "peer", while 257
  // gives 1.353 and becomes "elite".
  const CombatGradeRow* kept = &COMBAT_GRADE_DEFINITIONS.front();
  for (const auto& row : COMBAT_GRADE_DEFINITIONS) {
    if (row.min_ratio > ratio) break;
    kept = &row;
  }
  return CombatGrade{std::string(kept->id), std::string(kept->label), kept->min_ratio,
                     ratio,                 reference,                combat_power};
}

std::string get_combat_grade_label(std::int64_t combat_power, std::int64_t realm_index) {
  std::string label = get_combat_grade(combat_power, realm_index).label;
  return label.empty() ? "凡手" : label;
}

bool is_combat_strong_in_realm(std::int64_t combat_power, std::int64_t realm_index) {
  const std::string id = get_combat_grade(combat_power, realm_index).id;
  return id == "elite" || id == "apex";
}

std::string odds_label(double rate) {
  for (const auto& f : ODDS_FLOORS)
    if (rate >= f.floor) return std::string(f.word);
  return std::string(WORST_ODDS);
}

std::string odds_band_label(double rate) {
  for (std::size_t i = 0; i < ODDS_FLOORS.size(); ++i) {
    const auto& f = ODDS_FLOORS[i];
    if (rate < f.floor) continue;
    // The top entry has none above it to supply an upper end, so the actual rate is printed, which
    // may exceed 100.
    if (i == 0) return tfmt("%s%d%%", std::string(f.word), round_half_away(rate * 100.0));
    // The printed low end sits ten points under the word's own floor, but never under 5: a rate of
    // 0.15 reads 5-20%.
    const std::int64_t low = std::max<std::int64_t>(f.percent - 10, 5);
    const std::int64_t high = ODDS_FLOORS[i - 1].percent;
    return tfmt("%s%d-%d%%", std::string(f.word), low, high);
  }
  return std::string(WORST_ODDS);  // below 0 (or not a number): the word alone
}

std::string combat_rate_hint(double rate) { return odds_label(rate); }

std::pair<std::int64_t, std::int64_t> get_realm_combat_requirement_range(std::int64_t realm_index) {
  return REALM_COMBAT_REQUIREMENT_RANGES[realm_slot(realm_index)];
}

double combat_check_rate(std::int64_t combat_power, std::int64_t threshold) {
  // A check without a positive threshold gets the cap straight away, which also avoids dividing by
  // zero.
  if (threshold <= 0) return 0.92;
  const double ratio = static_cast<double>(combat_power) / static_cast<double>(threshold);
  // Matching the threshold exactly gives 0.52, and 150 against 100 gives 0.69. Zero power still
  // gives 0.18, so the 0.08 floor is reached only by negative power.
  return clamp_low_first(0.52 + (ratio - 1.0) * 0.34, 0.08, 0.92);
}

std::int64_t effective_combat_check_threshold(std::int64_t raw_threshold,
                                              std::int64_t event_min_realm,
                                              std::int64_t character_realm) {
  if (raw_threshold <= 0) return raw_threshold;
  const std::size_t source = realm_slot(event_min_realm);
  const std::size_t target = realm_slot(character_realm);
  // Thresholds only grow: an event from the same or a higher realm is left as written.
  if (target <= source) return raw_threshold;
  const auto [sx, sy] = REALM_COMBAT_REQUIREMENT_RANGES[source];
  const auto [tx, ty] = REALM_COMBAT_REQUIREMENT_RANGES[target];
  const double width = static_cast<double>(std::max<std::int64_t>(1, sy - sx));
  // Keeps the relative place within the range: raw 100 from realm 1 (50-155) lies at 0.476, which
  // in realm 2 (145-325) becomes 231. Values outside the source range count as its nearest end.
  const double position =
      clamp_low_first(static_cast<double>(raw_threshold - sx) / width, 0.0, 1.0);
  const std::int64_t scaled =
      round_half_away(static_cast<double>(tx) + static_cast<double>(ty - tx) * position);
  return std::max(raw_threshold, scaled);
}

std::int64_t combat_failure_lifespan_loss(std::int64_t realm_index) {
  return COMBAT_FAILURE_LIFESPAN_LOSS[realm_slot(realm_index)];
}

std::int64_t combat_failure_cultivation_loss(std::int64_t realm_index) {
  return COMBAT_FAILURE_CULTIVATION_LOSS[realm_slot(realm_index)];
}

double combat_death_rate(const Json& character, double base_probability) {
  double rate = base_probability;
  if (rate < 0.0) rate = COMBAT_DEATH_BASE_RATES[realm_slot(json::get_int(character, "realm", 0))];
  // Leaves before the final clamp, so realms 0 to 2, whose base is zero, stay at no risk instead
  // of being lifted to the minimum. The negated test also catches a NaN base.
  if (!(rate > 0.0)) return 0.0;

  const std::string rank = json::get_string(character, "talent_rank", "green");
  rate *= RarityTable::table_get(COMBAT_DEATH_TALENT_RANK_MULTIPLIERS, rank, 1.0);

  // The origin id decides; the origin tag only speaks when the id gave nothing.
  double origin = 1.0;
  const std::string origin_id = text::trim(json::get_string(character, "origin_id"));
  if (!origin_id.empty())
    origin = RarityTable::table_get(COMBAT_DEATH_ORIGIN_MULTIPLIERS, origin_id, 1.0);
  const std::string origin_tag = text::trim(json::get_string(character, "origin_tag"));
  if (origin == 1.0 && !origin_tag.empty())
    origin = RarityTable::table_get(COMBAT_DEATH_ORIGIN_MULTIPLIERS, origin_tag, 1.0);
  rate *= origin;

  // A small positive base is raised here: 0.01 ends at 0.04. Realm 3 with orange talent and
  // sect_heaven_chosen gives 0.12 * 0.75 * 0.82 = 0.0738, shown as 7 percent.
  return clamp_low_first(rate, COMBAT_DEATH_RATE_MIN, COMBAT_DEATH_RATE_MAX);
}

std::int64_t combat_death_rate_percent(const Json& character, double base_probability) {
  return round_half_away(combat_death_rate(character, base_probability) * 100.0);
}

}  // namespace xianlu::CombatTable
