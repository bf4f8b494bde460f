/*
 * Supplies the tuning numbers for the realm chains by asking the contract first and falling back
 * to built-in values, held in the parameter structs or in the calls below. Record-shaped settings
 * start as a default struct or JSON record and are overlaid key by key, so a partial contract
 * record changes just what it holds. Single numbers are read by path with the default as last
 * argument. The last-stand checks combine the caller's character state with thresholds, age limits
 * and yearly gains computed elsewhere in the model. Results are built afresh per call, except the
 * qi gate delay, which is cached.
 */
#include "numeric/numeric_model_chains.h"

#include <algorithm>
#include <array>
#include <utility>

#include "numeric/numeric_contract.h"
#include "numeric/numeric_model_fate.h"
#include "numeric/numeric_model_frame.h"
#include "numeric/numeric_model_realms.h"

namespace xianlu::NumericModel {

namespace {

using WeightTable = std::initializer_list<std::pair<std::string_view, double>>;

// Scans in order, so the first entry wins if an id is listed twice. The table is an initializer
// list whose elements live only until the caller's full expression ends, so it must not be stored.
double weight_of(WeightTable table, std::string_view id, double other) {
  for (const auto& [k, v] : table)
    if (k == id) return v;
  return other;
}

// The contract's pool weight of `pool_id` in [section, pool_weights], else
// the built-in one.
double pool_weight(std::string_view section, std::string_view pool_id, WeightTable table, double other) {
  // The built-in weight is worked out first and handed over as the fallback. With no contract
  // entry, "gc_sect" gives 0.3, while an id the golden-core table lacks gives that table's own
  // default of 0.4.
  return _contract_real({section, "pool_weights", pool_id}, weight_of(table, pool_id, other));
}

// Override rule: each built-in key present in the contract record, as a real.
RealmLastStandParams last_stand_at(std::string_view section, std::string_view key) {
  // The struct defaults double as the per-key fallbacks. A record holding just
  // `reachability_margin` therefore leaves the failure floor at 2 and the two ratios at 0.7 and
  // 0.25. Other keys of the record are not read.
  RealmLastStandParams p;
  const Json* rec = _contract_find({section, key});
  if (!rec || !rec->is_object()) return p;
  p.reachability_margin = json::get_real(*rec, "reachability_margin", p.reachability_margin);
  p.breakthrough_failure_floor = json::get_real(*rec, "breakthrough_failure_floor", p.breakthrough_failure_floor);
  p.floor_progress_ratio = json::get_real(*rec, "floor_progress_ratio", p.floor_progress_ratio);
  p.floor_lifespan_ratio = json::get_real(*rec, "floor_lifespan_ratio", p.floor_lifespan_ratio);
  return p;
}

// `max_openings` is stored as a real, so line_record(2, ...) holds 2.0. Code that reads it should
// accept any JSON number and not test for an integer type.
Json line_record(std::int64_t max_openings, std::initializer_list<double> milestones) {
  Json list = Json::array();
  for (double m : milestones) list.push_back(m);
  return Json{{"max_openings", static_cast<double>(max_openings)}, {"milestones", std::move(list)}};
}

// A list holding at least one number, as reals; nullopt-like empty otherwise.
std::vector<double> numbers_of(const Json* v) {
  // An absent path (null) and an unusable value both come back as an empty list. A caller that
  // must tell them apart has to look at the pointer first, as chain_milestones does.
  return v ? json::real_list(*v) : std::vector<double>{};
}

// The golden-core and nascent-soul milestones: absent gives the usual list, a
// present value that is no usable list gives a flatter one.
std::vector<double> chain_milestones(std::string_view section) {
  // An empty list in the contract does not switch the chain off: it counts as present but unusable
  // and gives 0.15, 0.3, 0.5, 0.65.
  const Json* v = _contract_find({section, "chain_milestones"});
  if (!v) return {0.25, 0.45, 0.65, 0.85};
  std::vector<double> list = numbers_of(v);
  if (!list.empty()) return list;
  return {0.15, 0.3, 0.5, 0.65};
}

}  // namespace

// The map has no transparent comparator, so the view is copied into a string for the lookup. Using
// `find` keeps the method const and avoids adding an entry for an unknown target.
std::int64_t BreakthroughDelayParams::lifespan_cost_for(std::string_view target) const {
  auto it = lifespan_cost.find(std::string(target));
  return it == lifespan_cost.end() ? 0 : it->second;
}

// --- Spouse doom ---

SpouseDoomParams get_spouse_doom_params() {
  SpouseDoomParams p;
  const Json* rec = _contract_find({"theme_tree", "spouse_doom"});
  if (!rec || !rec->is_object()) return p;
  p.base_rate = json::get_real(*rec, "base_rate", p.base_rate);
  p.per_ratio = json::get_real(*rec, "per_ratio", p.per_ratio);
  p.min_rate = json::get_real(*rec, "min_rate", p.min_rate);
  p.max_rate = json::get_real(*rec, "max_rate", p.max_rate);
  // Weight tables are passed on as the contract gives them.
  const std::pair<const char*, Json*> tables[] = {{"line_weights", &p.line_weights},
                                                  {"tragedy_cause_weights", &p.tragedy_cause_weights},
                                                  {"trial_cause_weights", &p.trial_cause_weights},
                                                  {"joy_weights", &p.joy_weights},
                                                  {"cause_weights", &p.cause_weights}};
  // Each table is replaced whole, not merged: a contract `line_weights` with one key yields a
  // table with one key. The values are not type-checked here, and a table the contract leaves out
  // stays an empty object, so users of these fields must cope with both.
  for (const auto& [key, slot] : tables)
    if (const Json* v = json::find(*rec, key)) *slot = *v;
  return p;
}

double get_spouse_doom_trigger_rate(std::int64_t fortune, std::int64_t realm_index) {
  const SpouseDoomParams p = get_spouse_doom_params();
  const double ref = get_fortune_judge_ref(realm_index);
  // Negative fortune counts as zero, and a reference that is not positive also gives ratio 0,
  // which avoids the division. Ratio 0 yields 0.5 + 0.2 = 0.7 with the built-in numbers.
  const double ratio = ref > 0 ? static_cast<double>(std::max<std::int64_t>(0, fortune)) / ref : 0.0;
  return clamp_low_first(p.base_rate - (ratio - 1.0) * p.per_ratio, p.min_rate, p.max_rate);
}

// --- Foundation realm ---

double get_core_chain_probability(std::int64_t fortune, double extra_bonus) {
  return get_fortune_probability(fortune, 2, extra_bonus);
}

// Unlike chain_milestones, an absent value and an unusable one lead to the same five-step list
// here.
std::vector<double> get_core_chain_milestones() {
  std::vector<double> list = numbers_of(_contract_find({"fd_mechanics", "core_chain_milestones"}));
  if (!list.empty()) return list;
  return {0.15, 0.3, 0.45, 0.6, 0.75};
}

// The line name picks the built-in milestones and is also the contract key. Names outside the
// early list, unknown ones included, are not rejected: they get the later pair 0.3 and 0.65.
ChainLineParams get_fd_opening_params(std::string_view line) {
  static constexpr std::array<std::string_view, 8> EARLY_LINES = {
      "clan", "hanmen", "exile", "rural", "medicine", "daoist", "royal", "tianjiao"};
  const bool early = std::find(EARLY_LINES.begin(), EARLY_LINES.end(), line) != EARLY_LINES.end();
  // This record is the base that the contract's keys then overwrite. Values are copied
  // unconverted, so `milestones` has the contract's type once overridden, and a record without
  // that key keeps the pair chosen here.
  Json params = early ? line_record(2, {0.2, 0.6}) : line_record(2, {0.3, 0.65});
  // Every key of the contract's line record, new ones included.
  if (const Json* rec = _contract_find({"fd_mechanics", line}); rec && rec->is_object())
    for (const auto& [k, v] : rec->items()) params[k] = v;
  return params;
}

// An unlisted pool weighs 0.5, the same as "abode". The contract can still give a weight to an id
// that is missing from this table.
double get_fd_pool_weight(std::string_view pool_id) {
  return pool_weight("fd_mechanics", pool_id,
                     {{"sect_role", 0.4}, {"fd_sect", 0.35}, {"abode", 0.5}, {"abode_sanxiu", 0.9},
                      {"fd_last_stand", 0.4}},
                     0.5);
}

RealmLastStandParams get_fd_last_stand_params() { return last_stand_at("fd_mechanics", "fd_last_stand"); }

// Either sign is enough: progress at or above `floor_progress`, or remaining years at or below a
// share of the hard age limit. The tests before the ratios settle the cases where no ratio is
// needed.
bool is_realm_late_or_near_end(std::int64_t realm_index, std::int64_t cultivation,
                               std::int64_t remaining_lifespan, double floor_progress, double floor_lifespan) {
  if (remaining_lifespan <= 0) return true;
  const std::int64_t threshold = get_next_cultivation_threshold(realm_index);
  // A filled threshold counts as late even if `floor_progress` is set above 1. The test for a
  // positive threshold keeps realms without one from passing here on any cultivation at all.
  if (threshold > 0 && cultivation >= threshold) return true;
  // With no threshold (mortal, top realm) progress is the cultivation itself.
  const double progress = static_cast<double>(cultivation) / static_cast<double>(std::max<std::int64_t>(1, threshold));
  // The boundary is inclusive. With a hard age limit of 200 and `floor_lifespan` 0.25, 50 years
  // left is near the end and 51 is not.
  const bool near_end = static_cast<double>(remaining_lifespan) <=
                        static_cast<double>(get_hard_age_limit(realm_index)) * floor_lifespan;
  return progress >= floor_progress || near_end;
}

// Compares the years still needed at the present yearly gain with the years left, scaled by
// `margin`. The cheap exits come first, and cultivation_per_year is asked only for a character who
// is already late or near the end.
bool is_last_stand_stuck(std::int64_t realm_index, std::int64_t cultivation, std::int64_t remaining_lifespan,
                         std::string_view talent_rank, std::string_view skill_rarity, double margin,
                         double floor_progress, double floor_lifespan) {
  // This comes before the threshold test, so a character with no years left counts as stuck even
  // with enough cultivation for the next realm.
  if (remaining_lifespan <= 0) return true;
  const std::int64_t threshold = get_next_cultivation_threshold(realm_index);
  // With no next threshold, or one already reached, cultivation is not what holds the character
  // back, so the answer is no.
  if (threshold <= 0 || cultivation >= threshold) return false;
  if (!is_realm_late_or_near_end(realm_index, cultivation, remaining_lifespan, floor_progress, floor_lifespan))
    return false;
  const std::int64_t per_year = cultivation_per_year(realm_index, talent_rank, skill_rarity);
  // The division below needs a positive yearly gain.
  if (per_year <= 0) return false;
  const double gap_years =
      (static_cast<double>(threshold) - static_cast<double>(cultivation)) / static_cast<double>(per_year);
  // Example: threshold 1000, cultivation 800 and a gain of 10 a year leave a gap of 20 years. At
  // margin 0.8, 24 years left count as 19.2, so the character is stuck; 25 years count as 20, and
  // the strict comparison says not stuck. The 0.05 minimum keeps a zero or negative margin from
  // making every gap look too long.
  return gap_years > static_cast<double>(remaining_lifespan) * std::max(0.05, margin);
}

std::int64_t get_core_burn_lifespan() { return _contract_int({"fd_mechanics", "burn", "burn_lifespan"}, 25); }
double get_core_burn_rate_bonus() { return _contract_real({"fd_mechanics", "burn", "burn_rate_bonus"}, 0.25); }
std::int64_t get_core_delay_max() { return _contract_int({"fd_mechanics", "delay", "delay_max"}, 3); }

// --- Golden-core realm ---

double get_gc_chain_probability(std::int64_t fortune, double extra_bonus) {
  return get_fortune_probability(fortune, 3, extra_bonus);
}

std::vector<double> get_gc_chain_milestones() { return chain_milestones("gc_mechanics"); }

double get_gc_pool_weight(std::string_view pool_id) {
  return pool_weight("gc_mechanics", pool_id, {{"gc_last_stand", 0.4}, {"gc_sect", 0.3}}, 0.4);
}

RealmLastStandParams get_gc_last_stand_params() { return last_stand_at("gc_mechanics", "gc_last_stand"); }

// The built-in burn choice gets dearer and weaker with each realm: 25 years for 0.25 at the core
// gate, 40 for 0.2 here and 60 for 0.15 in the nascent-soul section. Each number is overridden
// separately, so changing the cost leaves the bonus alone.
std::int64_t get_gc_burn_lifespan() { return _contract_int({"gc_mechanics", "burn", "burn_lifespan"}, 40); }
double get_gc_burn_rate_bonus() { return _contract_real({"gc_mechanics", "burn", "burn_rate_bonus"}, 0.2); }
std::int64_t get_gc_delay_max() { return _contract_int({"gc_mechanics", "delay", "delay_max"}, 3); }

std::int64_t get_false_core_inner_demon() { return _contract_int({"gc_mechanics", "false_core", "inner_demon"}, 8); }
std::int64_t get_false_core_demon_trial_threshold() {
  return _contract_int({"gc_mechanics", "false_core", "demon_trial_threshold"}, 20);
}

// --- Nascent-soul realm ---

double get_ys_chain_probability(std::int64_t fortune, double extra_bonus) {
  return get_fortune_probability(fortune, 4, extra_bonus);
}

std::vector<double> get_ys_chain_milestones() { return chain_milestones("ys_mechanics"); }

double get_ys_pool_weight(std::string_view pool_id) {
  return pool_weight("ys_mechanics", pool_id, {{"ys_last_stand", 0.4}, {"ys_sect", 0.3}}, 0.4);
}

RealmLastStandParams get_ys_last_stand_params() { return last_stand_at("ys_mechanics", "ys_last_stand"); }

std::int64_t get_ys_burn_lifespan() { return _contract_int({"ys_mechanics", "burn", "burn_lifespan"}, 60); }
double get_ys_burn_rate_bonus() { return _contract_real({"ys_mechanics", "burn", "burn_rate_bonus"}, 0.15); }
std::int64_t get_ys_delay_max() { return _contract_int({"ys_mechanics", "delay", "delay_max"}, 3); }

// Built in, the faint infant is harsher than the false core on both counts: 10 inner demon against
// 8, and a trial threshold of 18 against 20.
std::int64_t get_faint_infant_inner_demon() {
  return _contract_int({"ys_mechanics", "faint_infant", "inner_demon"}, 10);
}
std::int64_t get_faint_infant_demon_trial_threshold() {
  return _contract_int({"ys_mechanics", "faint_infant", "demon_trial_threshold"}, 18);
}

ChainLineParams get_ys_line_params(std::string_view line) {
  // Any name other than "mortal_return" gets the second list, and that name is still the contract
  // key looked up below.
  Json params = line == "mortal_return" ? line_record(3, {0.2, 0.5, 0.8}) : line_record(3, {0.25, 0.55, 0.85});
  // Only the two built-in keys are taken; other keys of the record stay out.
  if (const Json* rec = _contract_find({"ys_mechanics", line}); rec && rec->is_object()) {
    // A record holding just `max_openings` keeps the built-in milestones. The values are taken
    // unconverted, as in get_fd_opening_params.
    for (const char* key : {"max_openings", "milestones"})
      if (const Json* v = json::find(*rec, key)) params[key] = *v;
  }
  return params;
}

EchoParams get_ys_echo_params() {
  EchoParams p;
  const Json* rec = _contract_find({"ys_mechanics", "echo"});
  if (!rec || !rec->is_object()) return p;
  // The two bounds are read separately and not put in order. A contract that sets `interval_min`
  // above the built-in maximum of 6 has to set `interval_max` as well.
  p.interval_min = json::get_int(*rec, "interval_min", p.interval_min);
  p.interval_max = json::get_int(*rec, "interval_max", p.interval_max);
  p.max_echoes = json::get_int(*rec, "max_echoes", p.max_echoes);
  return p;
}

YsTribulationParams get_ys_tribulation_params() {
  YsTribulationParams p;
  const Json* rec = _contract_find({"ys_mechanics", "tribulations"});
  if (!rec || !rec->is_object()) return p;
  p.demon = json::get_real(*rec, "demon", p.demon);
  p.decay_ratio = json::get_real(*rec, "decay_ratio", p.decay_ratio);
  p.combat_floor = json::get_real(*rec, "combat_floor", p.combat_floor);
  p.heaven_ratio = json::get_real(*rec, "heaven_ratio", p.heaven_ratio);
  return p;
}

// --- Spirit-transformation realm ---

double get_st_pool_weight(std::string_view pool_id) {
  // Here an unlisted pool keeps the full 1.0, where the lower realms fall back to 0.4 or 0.5.
  return pool_weight("st_mechanics", pool_id, {{"st_sect", 0.3}}, 1.0);
}

std::int64_t get_st_terminal_cap() { return _contract_int({"st_mechanics", "terminal_cap"}, 2000); }

JieqiParams get_st_jieqi_params() {
  JieqiParams p;
  const std::pair<const char*, std::int64_t*> keys[] = {
      {"delay_max", &p.delay_max},
      {"delay_inner_demon", &p.delay_inner_demon},
      {"pending_inner_demon_per_beat", &p.pending_inner_demon_per_beat},
      {"represent_gap_min", &p.represent_gap_min},
      {"represent_gap_max", &p.represent_gap_max}};
  // Each slot supplies its own fallback and then receives the result, so the defaults stay in the
  // struct alone. Reading by full path needs no separate test for a missing record.
  for (const auto& [key, slot] : keys) *slot = _contract_int({"st_mechanics", "tribulation_jieqi", key}, *slot);
  return p;
}

ScatteredShenParams get_scattered_shen_params() {
  ScatteredShenParams p;
  // Built in, this allows one delay instead of two and adds 3 inner demon per beat instead of 2.
  // The other JieqiParams values have no counterpart here.
  p.delay_max = _contract_int({"st_mechanics", "scattered_shen", "delay_max"}, p.delay_max);
  p.pending_inner_demon_per_beat =
      _contract_int({"st_mechanics", "scattered_shen", "pending_inner_demon_per_beat"}, p.pending_inner_demon_per_beat);
  return p;
}

// --- Gearing, delay, warning, quality ---

GearingParams get_gearing_params() {
  GearingParams p;
  const Json* rec = _contract_find({"gearing"});
  if (!rec || !rec->is_object()) return p;
  p.skill_trigger_ratio = json::get_real(*rec, "skill_trigger_ratio", p.skill_trigger_ratio);
  p.choice_trigger_ratio = json::get_real(*rec, "choice_trigger_ratio", p.choice_trigger_ratio);
  // The table is replaced whole. If the contract lists just "foundation", the built-in 45 for
  // "golden_core" is gone and get_gearing_lifespan answers 25 for it.
  if (const Json* v = json::find(*rec, "lifespan_by_realm")) p.lifespan_by_realm = *v;
  return p;
}

namespace {

// One trigger ratio of the gearing record, read alone: the draw asks every beat.
double gearing_trigger_ratio(std::string_view key, double GearingParams::*field) {
  // Built once, because constructing GearingParams also builds its JSON lifespan table. The member
  // pointer takes the default from the struct, so the number is not repeated here.
  static const GearingParams built_in;
  return _contract_real({"gearing", key}, built_in.*field);
}

}  // namespace

double get_gearing_skill_ratio() {
  return gearing_trigger_ratio("skill_trigger_ratio", &GearingParams::skill_trigger_ratio);
}

double get_gearing_choice_ratio(std::int64_t realm_index) {
  const std::string id = get_realm_id(realm_index);
  // Three levels apply in order: the realm's own entry, then the general `choice_trigger_ratio`,
  // then the built-in 0.5.
  return _contract_real({"gearing", "choice_trigger_ratio_by_realm", id},
                        gearing_trigger_ratio("choice_trigger_ratio", &GearingParams::choice_trigger_ratio));
}

std::int64_t get_gearing_lifespan(std::int64_t realm_index) {
  const GearingParams p = get_gearing_params();
  return json::get_int(p.lifespan_by_realm, get_realm_id(realm_index), 25);
}

BreakthroughDelayParams get_breakthrough_delay_params() {
  BreakthroughDelayParams p;
  const Json* rec = _contract_find({"breakthrough", "breakthrough_delay"});
  if (!rec || !rec->is_object()) return p;
  p.inner_demon = json::get_int(*rec, "inner_demon", p.inner_demon);
  p.rate_bonus = json::get_real(*rec, "rate_bonus", p.rate_bonus);
  p.qi_delay_max = json::get_int(*rec, "qi_delay_max", p.qi_delay_max);
  // Costs are merged entry by entry, unlike the gearing lifespan table. A target left out or given
  // a non-number keeps its built-in 0, and a target new to the map is added.
  for (const auto& [target, cost] : json::object_ref(*rec, "lifespan_cost").items())
    if (json::is_number(cost)) p.lifespan_cost[target] = json::to_int(cost);
  return p;
}

// Every qi gate's card asks it: kept until the contract changes.
std::int64_t get_qi_gate_delay_max() {
  // The lambda builds the whole parameter struct, its map of targets included, to get one number,
  // which is why the result is worth keeping.
  static ContractValueCache<std::int64_t> kept;
  return kept.get([] { return get_breakthrough_delay_params().qi_delay_max; });
}

// A pending state has the higher built-in line, 28 against 22, so inner demon needs to fall less
// before the warning can show again.
std::int64_t get_demon_warning_rearm_line(bool pending) {
  return pending ? _contract_int({"inner_demon_warning_rearm_line_pending"}, 28)
                 : _contract_int({"inner_demon_warning_rearm_line"}, 22);
}

double get_quality_rate_modifier(const TagTexts& tags, std::string_view target) {
  const Json* modifiers = _contract_find({"breakthrough", "quality_rate_modifiers"});
  // Without any modifiers the sum could only be zero, so the merged breakthrough table is not
  // fetched at all.
  if (!modifiers || !modifiers->is_object() || modifiers->empty()) return 0.0;

  // The tiers of the gate before the target carry their tags into it.
  const Json& table = _merged_breakthrough();
  const Json* tiers = nullptr;
  // Both of these targets read the base `quality_tiers` list; later targets read a list keyed by
  // the gate before them.
  if (target == "golden_core" || target == "foundation") {
    tiers = json::find(table, "quality_tiers");
  } else {
    // Shifts the target back one gate, so "tribulation" reads the tiers of
    // "spirit_transformation". A target not named here is looked up under its own name, and if
    // that finds no list the result is 0.
    std::string_view from = target;
    if (target == "nascent_soul") from = "golden_core";
    else if (target == "spirit_transformation") from = "nascent_soul";
    else if (target == "tribulation") from = "spirit_transformation";
    tiers = json::at_path(table, {"quality_tiers_by_target", from});
  }
  if (!tiers || !tiers->is_array()) return 0.0;

  // Whether a tier names the tag, read in the tier table itself.
  const auto allowed = [&](std::string_view tag) {
    for (const auto& tier : *tiers)
      if (const Json* named = json::find(tier, "tag"); named && named->is_string() && named->get_ref<const std::string&>() == tag)
        return true;
    return false;
  };
  // A tag counts only if a tier of the chosen gate names it and the contract gives it a modifier,
  // so tags from other gates add nothing. Modifiers of 0.05 and -0.02 total 0.03. The sum is not
  // clamped and can be negative.
  double sum = 0.0;
  tags.for_each([&](std::string_view tag) {
    if (!allowed(tag)) return;
    if (const Json* m = json::find(*modifiers, tag)) sum += json::to_real(*m, 0.0);
  });
  return sum;
}

}  // namespace xianlu::NumericModel
