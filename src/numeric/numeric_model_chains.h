#pragma once
// NumericModel getters of the realm-chain mechanics above the qi realm: assist
// chain milestones and pools, last stands, burn-life and delay choices, lines,
// echoes and tribulations of each realm, spouse-doom lines, gearing events,
// the breakthrough delay, the inner-demon warning and the quality-rate
// modifier carried into the next gate.
//
// Sections by realm: `fd_mechanics` foundation (2), `gc_mechanics` golden
// core (3), `ys_mechanics` nascent soul (4), `st_mechanics` spirit
// transformation (5).

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "core/json.h"
#include "numeric/tag_texts.h"

namespace xianlu::NumericModel {

// Spouse-doom lines: the four rates of the trigger rate and the weight
// tables the scheduler picks a line and a cause by.
struct SpouseDoomParams {
  double base_rate = 0.5;
  double per_ratio = 0.2;
  double min_rate = 0.1;
  double max_rate = 0.75;
  Json line_weights = Json::object();           // tragedy / trial / joy
  Json tragedy_cause_weights = Json::object();
  Json trial_cause_weights = Json::object();
  Json joy_weights = Json::object();             // one weight table per realm key
  Json cause_weights = Json::object();
};

// Milestone rolls of one chain line: a record with `max_openings`,
// `milestones` (fractions of the realm's transition threshold) and, for a
// foundation line, any further keys the contract gives it (`forbid_tags`).
using ChainLineParams = Json;

// When a realm's last stand is prompted.
struct RealmLastStandParams {
  double reachability_margin = 0.8;
  double breakthrough_failure_floor = 2;  // consecutive failures at the next target
  double floor_progress_ratio = 0.7;
  double floor_lifespan_ratio = 0.25;
};

// Karma echoes of the nascent-soul realm.
struct EchoParams {
  std::int64_t interval_min = 4;
  std::int64_t interval_max = 6;
  std::int64_t max_echoes = 2;
};

// The four tribulation triggers of the nascent-soul realm.
struct YsTribulationParams {
  double demon = 30;           // inner demon at least this
  double decay_ratio = 0.25;   // lifespan left at most hard age limit × this
  double combat_floor = 50;    // combat power below this
  double heaven_ratio = 0.7;   // cultivation at least transition threshold × this
};

// The top realm's pending tribulation.
struct JieqiParams {
  std::int64_t delay_max = 2;
  std::int64_t delay_inner_demon = 5;
  std::int64_t pending_inner_demon_per_beat = 2;
  std::int64_t represent_gap_min = 4;
  std::int64_t represent_gap_max = 6;
};

// Replaces the matching JieqiParams values for a holder of "散神之质".
struct ScatteredShenParams {
  std::int64_t delay_max = 1;
  std::int64_t pending_inner_demon_per_beat = 3;
};

// Gearing events of the realms from foundation up.
struct GearingParams {
  double skill_trigger_ratio = 0.1;
  double choice_trigger_ratio = 0.5;
  // Realm id to years; the contract's value as given (a record built in).
  Json lifespan_by_realm = Json{{"foundation", 25.0}, {"golden_core", 45.0},
                                {"nascent_soul", 40.0}, {"spirit_transformation", 30.0}};
};

// Delaying a breakthrough.
struct BreakthroughDelayParams {
  // Lifespan a delay costs, by breakthrough target (0 each built in).
  std::map<std::string, std::int64_t> lifespan_cost = {
      {"qi", 0}, {"foundation", 0}, {"golden_core", 0}, {"nascent_soul", 0}, {"spirit_transformation", 0}};
  std::int64_t inner_demon = 1;
  double rate_bonus = 0.05;
  std::int64_t qi_delay_max = 3;

  // The lifespan cost at `target`; 0 for a target without an entry.
  std::int64_t lifespan_cost_for(std::string_view target) const;
};

// --- Spouse doom ---

// Spouse-doom parameters from [theme_tree, spouse_doom].
SpouseDoomParams get_spouse_doom_params();
// Chance that a spouse-doom line triggers: falls as fortune passes the realm's reference.
double get_spouse_doom_trigger_rate(std::int64_t fortune, std::int64_t realm_index);

// --- Foundation realm (the core chain) ---

// Chance that a core-chain milestone opens a chain (fortune curve at realm 2).
double get_core_chain_probability(std::int64_t fortune, double extra_bonus = 0.0);
// Fractions of the foundation threshold at which the core chain is rolled.
std::vector<double> get_core_chain_milestones();
// Milestone rolls of a foundation origin line.
ChainLineParams get_fd_opening_params(std::string_view line);
// Weight of a foundation-realm pool against the regular pool's 1.0.
double get_fd_pool_weight(std::string_view pool_id);
// Last stand of the foundation realm.
RealmLastStandParams get_fd_last_stand_params();
// Whether the character is late in its realm or near its end.
bool is_realm_late_or_near_end(std::int64_t realm_index, std::int64_t cultivation,
                               std::int64_t remaining_lifespan, double floor_progress = 0.7,
                               double floor_lifespan = 0.25);
// Whether the next breakthrough is out of reach within the remaining lifespan.
bool is_last_stand_stuck(std::int64_t realm_index, std::int64_t cultivation, std::int64_t remaining_lifespan,
                         std::string_view talent_rank, std::string_view skill_rarity, double margin,
                         double floor_progress = 0.7, double floor_lifespan = 0.25);
// Years burnt by the burn-life choice at the golden-core gate.
std::int64_t get_core_burn_lifespan();
// Rate bonus of that choice.
double get_core_burn_rate_bonus();
// Delays allowed at the golden-core gate.
std::int64_t get_core_delay_max();

// --- Golden-core realm ---

// Chance of a golden-core chain roll (fortune curve at realm 3).
double get_gc_chain_probability(std::int64_t fortune, double extra_bonus = 0.0);
// Milestones of the nascent-soul assist chain.
std::vector<double> get_gc_chain_milestones();
// Golden-core pool weights.
double get_gc_pool_weight(std::string_view pool_id);
// Last stand of the golden-core realm.
RealmLastStandParams get_gc_last_stand_params();
// Burn life at the nascent-soul gate.
std::int64_t get_gc_burn_lifespan();
// Its rate bonus.
double get_gc_burn_rate_bonus();
// Delays at the nascent-soul gate.
std::int64_t get_gc_delay_max();
// Inner demon added when a golden-core breakthrough lands on `false_core`.
std::int64_t get_false_core_inner_demon();
// First demon-trial threshold for a holder of "假丹之瑕" at realm 3 and up.
std::int64_t get_false_core_demon_trial_threshold();

// --- Nascent-soul realm ---

// Chance of a nascent-soul chain roll (fortune curve at realm 4).
double get_ys_chain_probability(std::int64_t fortune, double extra_bonus = 0.0);
// Milestones of the spirit assist chain.
std::vector<double> get_ys_chain_milestones();
// Nascent-soul pool weights.
double get_ys_pool_weight(std::string_view pool_id);
// Last stand of the nascent-soul realm.
RealmLastStandParams get_ys_last_stand_params();
// Burn life at the spirit-transformation gate.
std::int64_t get_ys_burn_lifespan();
// Its rate bonus.
double get_ys_burn_rate_bonus();
// Delays at the spirit-transformation gate.
std::int64_t get_ys_delay_max();
// Inner demon added when a nascent-soul breakthrough lands on `faint`.
std::int64_t get_faint_infant_inner_demon();
// First demon-trial threshold for a holder of "虚影婴成" at realm 4 and up.
std::int64_t get_faint_infant_demon_trial_threshold();
// Milestone rolls of a nascent-soul line (`boundary`, `mortal_return`).
ChainLineParams get_ys_line_params(std::string_view line);
// Karma echoes of the nascent-soul realm.
EchoParams get_ys_echo_params();
// Tribulation triggers of the nascent-soul realm.
YsTribulationParams get_ys_tribulation_params();

// --- Spirit-transformation realm ---

// Top-realm pool weights.
double get_st_pool_weight(std::string_view pool_id);
// Cultivation the top realm counts as full.
std::int64_t get_st_terminal_cap();
// The top realm's pending tribulation.
JieqiParams get_st_jieqi_params();
// The same for "散神之质".
ScatteredShenParams get_scattered_shen_params();

// --- Gearing, delay, warning, quality ---

// Gearing events.
GearingParams get_gearing_params();
// The skill step's trigger ratio alone.
double get_gearing_skill_ratio();
// Cultivation ratio that opens the realm's gearing choice event.
double get_gearing_choice_ratio(std::int64_t realm_index);
// Lifespan of the realm's gearing event; 25 without an entry.
std::int64_t get_gearing_lifespan(std::int64_t realm_index);
// Delaying a breakthrough.
BreakthroughDelayParams get_breakthrough_delay_params();
// Delays allowed at the qi gate.
std::int64_t get_qi_gate_delay_max();
// Inner demon the warning must fall to before it shows again.
std::int64_t get_demon_warning_rearm_line(bool pending = false);
// Rate change that the quality-tier tags among `tags` carry into `target`.
double get_quality_rate_modifier(const TagTexts& tags,
                                 std::string_view target = "nascent_soul");

}  // namespace xianlu::NumericModel
