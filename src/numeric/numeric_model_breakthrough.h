#pragma once
// NumericModel getters that price a breakthrough: the postures, every term of
// the success rate, the small penalties and caps around it, the pity bonus of
// failed attempts and the yize bonus of the stacks earlier lives left.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/json.h"

namespace xianlu::NumericModel {

// What the rate formula reads of the life in progress besides the skill
// passive. GameState implements it; with none registered no life is active
// and every one of these terms is 0 (the yize switch reads as on).
class BreakthroughRunView {
 public:
  virtual ~BreakthroughRunView() = default;
  virtual std::string get_talent_id() const = 0;
  virtual std::string get_origin_id() const = 0;
  virtual double get_talisman_breakthrough_bonus(std::string_view target) const = 0;
  virtual double get_shentong_breakthrough_bonus() const = 0;
  virtual double get_ming_breakthrough_bonus() const = 0;
  virtual double get_origin_breakthrough_bonus() const = 0;
  virtual double get_possession_breakthrough_bonus(std::string_view target) const = 0;
  // The player's yize switch and the stacks of a target, from the profile.
  virtual bool is_yize_consume_enabled() const = 0;
  virtual std::int64_t get_yize_stacks(std::string_view target) const = 0;
};

// Registers the live run (null: none). The view must outlive its registration.
void set_breakthrough_run_view(const BreakthroughRunView* view);
const BreakthroughRunView* breakthrough_run_view();

// The posture every posture delta is measured against.
inline constexpr std::string_view POSTURE_NEUTRAL_OPTION = "steady";
inline constexpr double INJURY_RATE_PENALTY_CAP = 0.1;
inline constexpr double POSSESSION_RATE_BONUS_FOUNDATION = 0.4;
inline constexpr double POSSESSION_RATE_BONUS_GOLDEN_CORE = 0.3;
inline constexpr double PITY_RATE_BONUS_PER_FAILURE = 0.05;
inline constexpr double PITY_RATE_BONUS_MAX = 0.25;
inline constexpr double YIZE_STEP = 0.05;
inline constexpr double YIZE_MAX = 0.3;
inline constexpr double BREAKTHROUGH_RATE_FLOOR = 0.05;

// The 18 terms of a rate, in this key order, every value a real:
// base_rate, talent_bonus, skill_bonus, assist_bonus, ming_bonus,
// demon_penalty, injury_penalty, pity_bonus, pending_bonus, talisman_bonus,
// shentong_bonus, origin_bonus, possession_bonus, origin_gate_bonus,
// yize_bonus, posture_delta, build_score, rate.
using BreakthroughRateFactors = Json;
// The same terms as numbers, indexed in that order.
enum class RateTerm : std::size_t {
  base_rate, talent_bonus, skill_bonus, assist_bonus, ming_bonus, demon_penalty, injury_penalty, pity_bonus,
  pending_bonus, talisman_bonus, shentong_bonus, origin_bonus, possession_bonus, origin_gate_bonus, yize_bonus,
  posture_delta, build_score, rate, count
};
struct BreakthroughRateTerms {
  std::array<double, static_cast<std::size_t>(RateTerm::count)> values{};
  double operator[](RateTerm t) const { return values[static_cast<std::size_t>(t)]; }
};

struct YizeParams {
  double step = YIZE_STEP;
  double max = YIZE_MAX;
};

// --- Postures ---

// The merged postures, in list order (an empty array when there are none).
const Json& get_breakthrough_options();
// A copy of the first posture with exactly that id, or an empty record.
Json get_breakthrough_option(std::string_view option_id);

// --- The rate ---

// Every term of the rate. An unknown posture gives all 18 terms at 0.0.
BreakthroughRateFactors get_breakthrough_rate_factors(std::string_view option_id, std::string_view talent_rank,
                                                      std::string_view skill_rarity, std::int64_t inner_demon,
                                                      std::string_view target = "qi", double assist_bonus = 0.0,
                                                      double injury_penalty = 0.0, double pity_bonus = 0.0,
                                                      double pending_bonus = 0.0);
// The same terms without a record, for a reader that only reads them.
BreakthroughRateTerms get_breakthrough_rate_terms(std::string_view option_id, std::string_view talent_rank,
                                                  std::string_view skill_rarity, std::int64_t inner_demon,
                                                  std::string_view target = "qi", double assist_bonus = 0.0,
                                                  double injury_penalty = 0.0, double pity_bonus = 0.0,
                                                  double pending_bonus = 0.0);
// What a rate reads of the life and the gate but not of the posture. A card
// prices every posture of one gate: it works these out once and prices each
// posture from them, to the same numbers as the calls above.
struct BreakthroughLifeTerms {
  std::string target;
  double talent_bonus = 0.0, skill_bonus = 0.0, assist_bonus = 0.0, ming_bonus = 0.0, demon_penalty = 0.0,
         injury_penalty = 0.0, pity_bonus = 0.0, pending_bonus = 0.0, talisman_bonus = 0.0, shentong_bonus = 0.0,
         origin_bonus = 0.0, possession_bonus = 0.0, origin_gate_bonus = 0.0, yize_bonus = 0.0;
};
BreakthroughLifeTerms get_breakthrough_life_terms(std::string_view talent_rank, std::string_view skill_rarity,
                                                  std::int64_t inner_demon, std::string_view target = "qi",
                                                  double assist_bonus = 0.0, double injury_penalty = 0.0,
                                                  double pity_bonus = 0.0, double pending_bonus = 0.0);
// One posture priced on terms worked out before. An unknown posture gives all 18 terms at 0.0.
BreakthroughRateTerms get_breakthrough_rate_terms(std::string_view option_id, const BreakthroughLifeTerms& life);
// The `rate` of the factors: at least 0.05 for a known posture, no upper bound.
double get_breakthrough_success_rate(std::string_view option_id, std::string_view talent_rank,
                                     std::string_view skill_rarity, std::int64_t inner_demon,
                                     std::string_view target = "qi", double assist_bonus = 0.0,
                                     double injury_penalty = 0.0, double pity_bonus = 0.0,
                                     double pending_bonus = 0.0);

// --- Terms and caps ---

// Rate lost per point of inner demon at the target.
double get_inner_demon_rate_penalty(std::string_view target = "qi");
// No rate has an upper cap: 0.0 for every target.
double get_target_rate_cap(std::string_view target);
// Cap of the injury penalty inside a rate: always 0.1.
double get_injury_rate_penalty_cap();
// Share of lower-target failures counting towards a higher target's pity: always 0.0.
double get_breakthrough_pity_inherit_ratio();
// Rate delta of an origin at the early gates (may be negative).
double get_origin_gate_rate_delta(std::string_view origin_id);
// The targets at which the origin delta applies.
std::vector<std::string> get_origin_gate_rate_delta_targets();
bool applies_origin_gate_rate_delta(std::string_view target);
// What a possession that arms the target adds (built in: foundation 0.4, golden_core 0.3).
double get_possession_rate_bonus_by_target(std::string_view target);
// The per-injury penalty of the table (the rate takes its injury term from the caller).
double get_injury_rate_penalty();

// --- Pity and yize ---

// Bonus after `failures` failed attempts at one target, within [0, max].
double get_breakthrough_pity_bonus(std::int64_t failures, double step_adjust = 0.0);
YizeParams get_yize_params();
// Largest useful stack count: max / step to the nearest whole number, at least 1.
std::int64_t get_yize_max_stacks();
// Bonus of the target's stacks; 0.0 while the player's switch is off.
double get_yize_breakthrough_bonus(std::string_view target);

}  // namespace xianlu::NumericModel
