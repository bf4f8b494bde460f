/*
 * Turns a stat or combat power into a success rate: base plus value times slope, held between a
 * minimum and a maximum. Both rate functions fill a LinearParams from a built-in profile, let the
 * contract replace single numbers in it, then clamp. Combat first divides power by the stage's
 * reference, lets an overwhelming ratio win outright, and takes penalties off after the clamp. The
 * JSON getters overlay contract values on a built-in record without admitting new keys, and the
 * theme-tree record is cached between calls.
 */
#include "numeric/numeric_model_checks.h"

#include <algorithm>
#include <optional>
#include <string>

#include "numeric/numeric_contract.h"
#include "numeric/numeric_model_fate.h"
#include "numeric/numeric_model_tunables.h"

namespace xianlu::NumericModel {

namespace {

// Fallbacks for a profile key that names no built-in profile.
constexpr double MISSING_BASE = 0.3;
constexpr double MISSING_PER_STAT = 0.05;
constexpr double MISSING_MIN = 0.1;
constexpr double MISSING_MAX = 0.95;

constexpr TunableRow INJURY_YEARLY_DRAIN{{"combat_fail", "injury_yearly_drain"}, 1, 0};
constexpr TunableRow SCARECROW_MIN_LOSS{{"combat_fail", "scarecrow_min_loss"}, 5, 1};

// An empty optional means no built-in profile was found. Since take_number skips empty slots, the
// contract cannot supply numbers for an unknown profile.
struct LinearParams {
  std::optional<double> base, slope, min, max;
};

// Null tells the caller that the key is unknown; get_event_check_rate relies on this both to vet
// the difficulty and to test the combined key.
const EventCheckProfile* event_profile(std::string_view key) {
  for (const auto& p : EVENT_CHECK_PROFILES)
    if (p.key == key) return &p;
  return nullptr;
}

const CombatCheckProfile& combat_profile(std::string_view difficulty) {
  for (const auto& p : COMBAT_CHECK_PROFILES)
    if (p.difficulty == difficulty) return p;
  // This depends on the table's order: the normal profile has to stay its second row.
  return COMBAT_CHECK_PROFILES[1];  // normal
}

bool is_plain_difficulty(std::string_view d) { return d == "easy" || d == "normal" || d == "hard"; }

// A number of the record under `key` replaces `slot`, when the slot is held.
void take_number(const Json& record, std::string_view key, std::optional<double>& slot) {
  if (!slot) return;
  const Json* v = json::find(record, key);
  // A value of another type, such as a number in quotes, is ignored and the built-in one stays.
  if (v && json::is_number(*v)) slot = json::to_real(*v);
}

double crush_ratio() {
  const Json* v = _contract_find({"theme_tree", "event_check", "combat", "crush_ratio"});
  // A contract ratio below 1 is raised to 1, so power under the stage's reference cannot count as
  // a crush through an override.
  return (v && json::is_number(*v)) ? std::max(1.0, json::to_real(*v)) : COMBAT_CRUSH_RATIO;
}

// Combat power over the stage's reference; 0 when the reference is not positive.
double combat_ratio(double combat_abs, std::string_view stage_id) {
  const double reference = get_combat_check_reference(stage_id);
  return reference > 0.0 ? std::max(0.0, combat_abs) / reference : 0.0;
}

// A fresh copy of `builtin` in which each key the contract record at `found`
// also holds takes the contract's value, unconverted.
Json overlay_known_keys(Json builtin, const Json* found) {
  if (!found || !found->is_object()) return builtin;
  for (auto& [key, value] : builtin.items()) {
    // A nested value is replaced whole, not merged. A contract `injury_extra_lifespan` that names
    // one injury drops the other built-in ones.
    if (const Json* v = json::find(*found, key)) value = *v;
  }
  return builtin;
}

}  // namespace

double get_event_check_rate(double stat_value, std::string_view difficulty, std::string_view profile) {
  // The difficulty may itself be a profile key, as "refine" is below; an unknown one becomes
  // "normal".
  std::string key = event_profile(difficulty) ? std::string(difficulty) : "normal";
  // Only easy, normal and hard combine with a profile: "abc" with "hard" gives "abc_hard". If that
  // key is not built in, the MISSING values apply, not the plain "hard" profile.
  if (!profile.empty() && is_plain_difficulty(difficulty)) key = std::string(profile) + "_" + std::string(difficulty);

  LinearParams params;
  if (const EventCheckProfile* p = event_profile(key)) {
    params = {p->base, p->per_stat, p->min, p->max};
    // A contract profile is read only under a built-in key.
    const Json* over = _contract_find({"theme_tree", "event_check", key});
    if (over && over->is_object()) {
      take_number(*over, "base", params.base);
      take_number(*over, "per_stat", params.slope);
      take_number(*over, "min", params.min);
      take_number(*over, "max", params.max);
    }
  }
  // This runs after the contract override, so the bonus builds on the contract's maximum. It lifts
  // only the ceiling: a rate already below it does not change.
  if (key == "refine" && params.max) {
    const TuningRunView* view = tuning_run_view();
    if (view && view->has_tag(DEMONIC_SECT_DISCIPLE_TAG))
      params.max = std::min(REFINE_MAX_CAP, *params.max + get_sect_demonic_refine_max_bonus());
  }
  // With no profile, a stat of 6 gives 0.3 + 6 × 0.05 = 0.6, and from 13 up the rate stays at
  // 0.95.
  const double rate = params.base.value_or(MISSING_BASE) + stat_value * params.slope.value_or(MISSING_PER_STAT);
  return clamp_low_first(rate, params.min.value_or(MISSING_MIN), params.max.value_or(MISSING_MAX));
}

double get_combat_check_rate(double combat_abs, std::string_view stage_id, std::string_view difficulty,
                             std::int64_t inner_demon, double injury_penalty) {
  const std::string key = is_plain_difficulty(difficulty) ? std::string(difficulty) : "normal";
  const CombatCheckProfile& builtin = combat_profile(key);
  // All four slots are filled here and take_number never empties one, so they can be dereferenced
  // below without a test.
  LinearParams params{builtin.base, builtin.span, builtin.min, builtin.max};
  const Json* over = _contract_find({"theme_tree", "event_check", "combat", key});
  if (over && over->is_object()) {
    take_number(*over, "base", params.base);
    take_number(*over, "span", params.slope);
    take_number(*over, "min", params.min);
    take_number(*over, "max", params.max);
  }

  const double ratio = combat_ratio(combat_abs, stage_id);
  if (ratio >= crush_ratio()) return 1.0;  // a crush ignores every penalty

  // Clamping before the penalties makes them count in full. With a maximum of 0.9, a raw 1.1 and
  // penalties of 0.2 end at 0.7, not 0.9. The second clamp uses the general floor, so penalties
  // can push the rate below the profile's own minimum.
  double rate = clamp_low_first(*params.base + ratio * *params.slope, *params.min, *params.max);
  const Json state = _contract_value({"theme_tree", "event_check", "combat", "state"}, Json::object());
  // An absent record becomes an empty object and the built-in penalties apply; a present value
  // that is no object turns both penalties off.
  if (state.is_object()) {
    rate -= static_cast<double>(std::max<std::int64_t>(0, inner_demon)) *
            json::get_real(state, "inner_demon_per", COMBAT_INNER_DEMON_PER);
    if (json::get_bool(state, "injury_penalty", true)) rate -= std::max(0.0, injury_penalty);
  }
  return clamp_low_first(rate, COMBAT_RATE_FLOOR, 1.0);
}

// Uses the same reference and crush ratio as get_combat_check_rate, so true here means a rate of
// 1.0 there. Keep the two in step.
bool is_combat_crush(double combat_abs, std::string_view stage_id) {
  const double reference = get_combat_check_reference(stage_id);
  if (reference <= 0.0) return false;
  return std::max(0.0, combat_abs) / reference >= crush_ratio();
}

double get_combat_check_reference(std::string_view stage_id) {
  const auto index = static_cast<std::size_t>(stage_realm_index(stage_id));
  double ref = 0.0;
  const Json* list = _contract_find({"magnitude", "combat_reference"});
  // A list too short for the realm, or an entry that is not positive, leads to the constant. A
  // negative index would wrap to a huge unsigned value and fail the size test too.
  if (list && list->is_array() && list->size() > index) ref = json::to_real((*list)[index], 0.0);
  return ref > 0.0 ? ref : COMBAT_CHECK_REFERENCE;
}

CombatFailConfig get_combat_fail_config() {
  Json builtin = {{"lifespan_floor", 1.0},
                  {"injury_extra_lifespan", {{"经脉受损", 3.0}, {"婴伤", 4.0}, {"根基受损", 5.0}}},
                  {"injury_inner_demon_bonus", 2.0}};
  return overlay_known_keys(std::move(builtin), _contract_find({"combat_fail"}));
}

std::int64_t get_injury_yearly_drain() { return row_whole(INJURY_YEARLY_DRAIN); }

std::int64_t get_scarecrow_min_loss() { return row_whole(SCARECROW_MIN_LOSS); }

Json get_gc_echo_params() {
  Json out = {{"interval_min", 3}, {"interval_max", 5}, {"max_echoes", 3}};
  const Json* echo = _contract_find({"gc_mechanics", "echo"});
  if (echo && echo->is_object()) {
    for (auto& [key, value] : out.items()) {
      // Values are converted to whole numbers here, with the built-in one as fallback, where
      // overlay_known_keys would copy them as they are.
      if (const Json* v = json::find(*echo, key)) value = json::to_int(*v, value.get<std::int64_t>());
    }
  }
  return out;
}

Json get_gc_line_params(std::string_view line) {
  // `max_openings` is an integer here but a real in the records made by line_record, so shared
  // readers must take both.
  Json builtin = line == "domain" ? Json{{"max_openings", 3}, {"milestones", {0.25, 0.55, 0.85}}}
                                  : Json{{"max_openings", 3}, {"milestones", {0.2, 0.5, 0.8}}};
  return overlay_known_keys(std::move(builtin), _contract_find({"gc_mechanics", line}));
}

const Json& get_theme_tree_params() {
  // The lambda rebuilds the record when the cache needs it. Only the four built-in keys are
  // copied, so larger parts of the same section, such as `event_check`, stay out of the result.
  static ContractRecordCache cache;
  return cache.get([] {
    Json builtin = {{"start_ratio", 0.35}, {"interval_min", 2}, {"interval_max", 4}, {"max_active_trees", 2}};
    return overlay_known_keys(std::move(builtin), _contract_find({"theme_tree"}));
  });
}

}  // namespace xianlu::NumericModel
