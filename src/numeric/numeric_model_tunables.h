#pragma once
// NumericModel getters that tune the middle of a life: the lifespan refill of
// a breakthrough, sect entry, sect tiers and drift, the qi-realm last stand
// and pools, the spouse and mystic-realm lines, the loose-cultivator arc, the
// beast encounter and the sect war. Also the row type that the plain scalar
// getters of the model are built from, and the view of the life in progress
// that these tuning getters read.

#include <array>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "core/json.h"

namespace xianlu::NumericModel {

// What the tuning getters read of the life in progress. GameState implements
// it; with none registered no life is active: no tags, no origin, no stain.
class TuningRunView {
 public:
  virtual ~TuningRunView() = default;
  // Whether the character holds the tag.
  virtual bool has_tag(std::string_view tag) const = 0;
  // The character's tags, in the character's order.
  virtual std::vector<std::string> get_tags() const = 0;
  // The character's origin id.
  virtual std::string get_origin_id() const = 0;
  // Demon-stain stage 0..3 (the highest of the three stain tags held).
  virtual std::int64_t demon_stain_stage() const = 0;
};

// Registers the live run (null: no life active). The view must outlive its
// registration.
void set_tuning_run_view(const TuningRunView* view);
// The registered view, or nullptr.
const TuningRunView* tuning_run_view();

// --- Scalar rows ---

inline constexpr double NO_BOUND = std::numeric_limits<double>::infinity();

// One scalar tunable: its contract key path (unused trailing keys empty), its
// built-in value and its bounds. A value that is not a number gives the
// built-in value; a whole row truncates toward zero before the bounds apply,
// and the lower bound is tested first.
struct TunableRow {
  std::array<std::string_view, 3> path;
  double fallback = 0.0;
  double min = -NO_BOUND;
  double max = NO_BOUND;
};

// The row's value as a real, within its bounds.
double row_real(const TunableRow& row);
// The row's value truncated toward zero, within its bounds.
std::int64_t row_whole(const TunableRow& row);

// --- Record types (string-keyed records, as the callers read them) ---

// `lifespan_ratio`, `burn_lifespan`, `burn_rate_bonus`,
// `demon_trial_threshold`, `breakthrough_failure_floor`.
using LastStandParams = Json;
// `p_up`, `p_down` (tier → parts of `unit`), `cooldown_years`, `unit`.
using SectDriftParams = Json;
// `name_contains` and `multiplier`, or an empty record.
using SectTypeAffinity = Json;
// `blue`, `purple`, `orange` adding up to 1, or an empty record.
using SectTierWeights = Json;

// --- Lifespan refill ---

// The new lifespan after a successful breakthrough to `target_realm`; never
// below `current_lifespan`.
std::int64_t get_breakthrough_lifespan_refill(std::int64_t target_realm, std::int64_t age,
                                              std::int64_t current_lifespan);
// Share of the missing lifespan a refill towards the target restores (0..1).
double get_refill_discount(std::string_view target_id);

// --- Qi realm: sect entry, foundation chain, last stand, pools ---

// Chance of the sect-entry rolls of the qi realm.
double get_sect_entry_probability(std::int64_t fortune);
// Share of the qi threshold at which a sectless character rolls again.
double get_sect_second_roll_ratio();
// Share of the qi threshold at which a decliner is offered a second chance.
double get_sect_second_chance_ratio();
// Chance of a foundation-chain opening at a milestone.
double get_foundation_chain_probability(std::int64_t fortune, double extra_bonus = 0.0);
// Below this fortune the first foundation-chain milestone always opens.
std::int64_t get_foundation_first_guarantee_fortune();
// Shares of the qi threshold at which the foundation-chain roll is made.
Json get_foundation_chain_milestones();
// The qi-realm last stand, each of its five values a number.
LastStandParams get_last_stand_params();
// Lifespan spent by burning life at the qi and foundation gates.
std::int64_t get_burn_lifespan();
// Success rate that burning life adds at those gates.
double get_burn_rate_bonus();
// Inner demon at which the first demon trial of a realm may come.
std::int64_t get_demon_trial_threshold();
// How many times the foundation breakthrough may be put off.
std::int64_t get_qi_delay_max();
// Weight of the sect pool in the qi realm's pool draw.
double get_sect_pool_weight();
// Weight of the last-stand pool in the same draw.
double get_last_stand_pool_weight();
// Share of the hard age limit at which the first old-age event is due.
double get_lifespan_stage1_ratio();

// --- Sect tiers and drift ---

// Tier weights of the sect drawn for the character; empty: no tier weights.
SectTierWeights get_sect_tier_pick_weights(std::string_view talent_rank, std::string_view origin_id);
// Factor on the orange tier weight by the rarity of the origin (unbounded).
double get_sect_tier_origin_multiplier(std::string_view origin_id);
// Factor on the sect pool's weight by the joined sect's tier.
double get_sect_pool_tier_multiplier(std::string_view tier);
// Chance that an eligible character is offered three sects at once.
double get_sect_trio_chance();
// Sect names a talent tag favours, and by how much; empty when none.
SectTypeAffinity get_sect_type_affinity(std::string_view talent_tag);
// Factor (at least 1) on the weight of demonic sects for the live character.
double get_sect_alignment_affinity();
// The joined sect's drift between tiers.
const SectDriftParams& get_sect_drift_params();
// Factor on the age-pressure beats while in a demonic sect.
double get_sect_demonic_age_pressure_multiplier();
// Raise of the refine check's maximum for a demonic-sect disciple.
double get_sect_demonic_refine_max_bonus();

// --- Foundation realm: spouse and mystic-realm lines ---

// Chance of the spouse rolls and of later foundation-line milestones.
double get_fd_spouse_probability(std::int64_t fortune);
// Share of the foundation threshold at which a spouseless open line rolls again.
double get_fd_spouse_second_roll_ratio();
// Chance, once per life, that the spouse line is open (0..1).
double get_spouse_line_open_rate(std::string_view gender = "");
// Chance, once per life, that the mystic-realm line is open (0..1).
double get_mystic_line_open_rate();

// --- Loose-cultivator arc, beast and sect war ---

// Chance per realm that the loose-cultivator arc opens (0..1).
double get_sanxiu_arc_open_rate();
// Added to that chance in the foundation realm while holding the torn map.
double get_sanxiu_map_open_rate_bonus();
// Share of the nascent-soul threshold from which the arc is rolled there.
double get_sanxiu_siege_trigger_ratio();
// Least realm turns between two arc events.
std::int64_t get_sanxiu_arc_spacing_turns();
// Arc beats before the loose cultivator's fame may rise.
std::int64_t get_sanxiu_fame_upgrade_min_beats();
// Chance per realm that a beast event comes (0..1).
double get_beast_appearance_rate();
// Share of the nascent-soul threshold from which the sect war is rolled.
double get_sect_war_trigger_ratio();
// Chance that the sect-war arc opens (0..1).
double get_sect_war_open_rate();
// The same chance with foresight (0..1).
double get_sect_war_foresight_rate();
// Least realm turns between two sect-war events.
std::int64_t get_sect_war_spacing_turns();

}  // namespace xianlu::NumericModel
