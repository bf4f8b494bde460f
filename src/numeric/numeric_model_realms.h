#pragma once
// NumericModel getters of the realm ladder, the years one turn advances, the
// yearly cultivation, the skill tunables, the breakthrough-bonus parameters of
// talismans, divine abilities and fate tags, and the fixed life thresholds.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "core/json.h"

namespace xianlu::NumericModel {

// What the yearly-gain formula reads of the life in progress, through the view
// registered below; with none registered no life is active and no skill counts.
// The summary's numbers as the formulas read them: a missing member reads as
// its default, and `has_breakthrough_bonus` says whether the record held one.
struct SkillPassiveSum {
  double cultivation_mult = 0.0;
  double breakthrough_bonus = 0.0;
  double cultivation_scale = 1.0;
  bool has_breakthrough_bonus = false;
  static SkillPassiveSum of(const Json& passive);
};

class SkillPassiveView {
 public:
  virtual ~SkillPassiveView() = default;
  // The SkillPassiveSummary of the three highest skills (`cultivation_mult`,
  // `breakthrough_bonus`, `cultivation_scale`); empty when no skill is held.
  virtual Json get_active_skill_passive() const = 0;
  // The same summary as numbers; a view may answer it without the record.
  virtual SkillPassiveSum get_active_skill_passive_sum() const {
    return SkillPassiveSum::of(get_active_skill_passive());
  }
};

// Registers the live run (null: no life active). The view must outlive its
// registration.
void set_skill_passive_view(const SkillPassiveView* view);
// The registered view, or nullptr.
const SkillPassiveView* skill_passive_view();
// The live skill passive, or an empty record when no life is active.
Json active_skill_passive();
// The live skill passive as numbers (the defaults when no life is active).
SkillPassiveSum active_skill_passive_sum();

using WholeRange = std::pair<std::int64_t, std::int64_t>;  // (min, max), inclusive

// Talent rank (a rarity id) to its factor on the yearly cultivation.
inline constexpr std::array<std::pair<std::string_view, double>, 7> TALENT_CULTIVATION_BONUS = {{
    {"white", -0.25}, {"green", 0.0}, {"blue", 0.12}, {"purple", 0.3},
    {"orange", 0.5}, {"red", 0.55}, {"pink", 0.6}}};
inline constexpr std::int64_t INNER_DEMON_DEATH_THRESHOLD = 35;
inline constexpr std::int64_t LIFESPAN_BASE_MIN = 45;
inline constexpr std::int64_t LIFESPAN_BASE_MAX = 58;
inline constexpr std::int64_t OPENING_AGE_MIN = 16;
inline constexpr std::int64_t OPENING_AGE_MAX = 20;
inline constexpr std::int64_t INITIATION_CULTIVATION_THRESHOLD = 160;
inline constexpr std::int64_t INITIATION_CULTIVATION_GRANT = 25;

// --- Realm ladder and years ---

// Number of realms: always 6.
std::int64_t get_realm_count();
// Display name of the realm; "未知" out of range.
std::string get_realm_name(std::int64_t realm_index);
// Realm id (`mortal` ... `spirit_transformation`); "" out of range.
std::string get_realm_id(std::int64_t realm_index);
// Age a character of the realm cannot outlive; 60 out of range.
std::int64_t get_hard_age_limit(std::int64_t realm_index);
// Share of the hard age limit that lifespan overflow may add, within 0..1.
double get_hard_limit_overdraw_ratio();
// Cap of the run's hard-limit bonus in the realm.
std::int64_t get_hard_limit_bonus_cap(std::int64_t realm_index);
// Smallest lifespan overflow that earns the defying tag (at least 1).
std::int64_t get_hard_limit_defying_min_overflow();
// Years one turn may advance in the realm; (1, 3) out of range.
WholeRange get_year_interval(std::int64_t realm_index);
// Draws the years of the next turn from the realm's interval.
std::int64_t roll_advance_years(std::int64_t realm_index);
// Cultivation needed to leave the realm (0 for the mortal and top realm).
std::int64_t get_next_cultivation_threshold(std::int64_t realm_index);
// Base yearly cultivation of the realm.
std::int64_t get_cultivation_per_year_base(std::int64_t realm_index);

// --- Cultivation ---

// Talent factor of the yearly gain for a table rank (not normalised).
double get_talent_cultivation_bonus(std::string_view talent_rank);
// Cultivation per year with the live skill passive: 0 where the realm's base
// is 0, otherwise at least 1. `skill_rarity` plays no part.
std::int64_t cultivation_per_year(std::int64_t realm_index, std::string_view talent_rank,
                                  std::string_view skill_rarity);
// Cultivation gained over `years`, with a draw of -1..1: 0 or at least 1.
std::int64_t roll_cultivation_gain(std::int64_t realm_index, std::string_view talent_rank,
                                   std::string_view skill_rarity, std::int64_t years);
// Rarity share of a skill's yearly multiplier: always 0.
double get_rarity_cultivation_bonus_for(std::string_view rarity);
// The live skill multiplier (`cultivation_mult`), whatever the rarity.
double get_skill_rarity_cultivation_bonus(std::string_view rarity);

// --- Skills ---

// Factor on the archetype stat bonuses of a new skill of the rarity.
double get_skill_quality_attr_k(std::string_view rarity);
// Breakthrough bonus of a skill without a stage passive: rarity index × 0.02.
double get_skill_rarity_rate_bonus_for(std::string_view rarity);
// Turns between skill-practice beats.
std::int64_t get_skill_practice_interval_base();
// Per-realm practice interval; the base when the realm has no positive entry.
std::int64_t get_skill_practice_interval_base_for_realm(std::int64_t realm);
// The practice interval varies by up to this many turns either way.
std::int64_t get_skill_practice_interval_jitter();
// Chance that a practice beat goes to the main skill.
double get_skill_practice_main_weight();
// Weight of the second and third skill in the skill passive.
double get_skill_trio_side_weight();
// Highest stage a skill of the rarity can reach.
std::string get_rarity_stage_cap(std::string_view rarity);

// --- Breakthrough-bonus parameters (no built-in values: empty records) ---
// The contract's own records, read in place (valid until the contract is loaded again).

// Talisman breakthrough bonus (`bonus_by_rarity`, `cap`, `targets`).
const Json& get_talisman_rate_params();
// Divine-ability tag bonus.
const Json& get_shentong_rate_params();
// Fate-tag bonus.
const Json& get_ming_rate_params();
// Talisman combat multiplier by rarity.
const Json& get_talisman_quality_curve();
// The talisman bonus line of tooltips; "" without talisman parameters.
std::string format_talisman_bonus_line(std::string_view rarity);

// --- Thresholds ---

// Range of the starting lifespan.
WholeRange get_lifespan_base_range();
// Range of the starting age.
WholeRange get_opening_age_range();
// Inner demon at which the character dies.
std::int64_t get_inner_demon_death_threshold();
// How far a demon-stain stage raises the death line (0 or more).
std::int64_t get_demon_death_line_bonus(std::int64_t stain_stage);
// Calamity at which a calamity chain opens; also the limit shown by the stat.
std::int64_t get_calamity_threshold();
// The same for the mortal heart.
std::int64_t get_mortal_heart_threshold();
// Cultivation needed to leave the mortal realm once on the Dao.
std::int64_t get_initiation_cultivation_threshold();
// Cultivation granted on entering the Dao.
std::int64_t get_initiation_cultivation_grant();

}  // namespace xianlu::NumericModel
