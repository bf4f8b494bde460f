/*
 * Reads the tuning numbers of sects, qi-realm events, foundation lines, wandering arcs and sect
 * war from the contract, each with a built-in fallback. Single numbers are described by constant
 * rows: a getter passes its row to row_real or row_whole, which find the value through a small
 * address-keyed table, fall back if it is no number, and clamp it. Records and weight tables are
 * read by functions of their own, some kept until the contract changes. The remembered pointers
 * lead into the contract, so each is tied to the contract generation it was found in. The
 * alignment affinity also reads the registered run view, and answers neutrally without one.
 */
#include "numeric/numeric_model_tunables.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

#include "data/origin_definitions.h"
#include "numeric/numeric_contract.h"
#include "numeric/numeric_model_fate.h"
#include "numeric/numeric_model_frame.h"
#include "numeric/numeric_model_realms.h"

namespace xianlu::NumericModel {

namespace {

// Borrowed from whoever registers it; null means that no life is running.
const TuningRunView* g_run_view = nullptr;

const Json* look_up_row(const TunableRow& row) {
  // A path has one to three keys, filled from the front: the first empty key after the start ends
  // it.
  const auto& p = row.path;
  if (p[1].empty()) return _contract_find({p[0]});
  if (p[2].empty()) return _contract_find({p[0], p[1]});
  return _contract_find({p[0], p[1], p[2]});
}

// Where each row's value sits in the contract, remembered by the row's address
// until the contract is read again: the scheduler asks a few rows every card.
// The contract is not changed once read, so the places stay true.
struct RememberedRows {
  // Must stay a power of two, because find_row wraps its index with SLOTS - 1 as a bit mask.
  static constexpr std::size_t SLOTS = 128;  // more than there are rows
  struct Slot {
    const TunableRow* row = nullptr;
    const Json* value = nullptr;
  };
  std::uint64_t generation = 0;
  std::array<Slot, SLOTS> slots{};
  std::size_t used = 0;
};
RememberedRows g_rows;

// Rows are told apart by address, so a row passed here must live as long as the program. A
// temporary could leave its address to a different row, which would then receive the remembered
// value of the first.
const Json* find_row(const TunableRow& row) {
  // Pointers found in an earlier contract may no longer be valid, so the whole table is emptied
  // before any slot is read.
  if (g_rows.generation != contract_generation()) {
    g_rows.slots = {};
    g_rows.used = 0;
    g_rows.generation = contract_generation();
  }
  const auto key = reinterpret_cast<std::uintptr_t>(&row);
  const std::size_t mask = RememberedRows::SLOTS - 1;
  // Shifting by 3 drops the low bits that 8-byte-aligned rows have in common; mixing in higher
  // bits spreads neighbouring rows over the table.
  std::size_t i = static_cast<std::size_t>((key >> 3) ^ (key >> 11)) & mask;
  // On a collision the search steps to the next slot, wrapping at the end. It stops at the row
  // itself or at an empty slot, and one always exists because at most half of the table is filled.
  for (;; i = (i + 1) & mask) {
    RememberedRows::Slot& slot = g_rows.slots[i];
    // The remembered value can be null: a row absent from the contract is kept as absent too, and
    // is not searched for again.
    if (slot.row == &row) return slot.value;
    if (!slot.row) break;
  }
  const Json* value = look_up_row(row);
  // Once 64 rows are held, further rows are looked up afresh on every call. Their answers are the
  // same, only slower; filling the table completely would leave the probe loop without an empty
  // slot to stop at.
  if (g_rows.used < RememberedRows::SLOTS / 2) {
    g_rows.slots[i] = {&row, value};
    ++g_rows.used;
  }
  return value;
}

double row_number(const TunableRow& row) {
  const Json* v = find_row(row);
  // Text, null or any other value that is no number is treated like a missing one, so the row's
  // fallback serves.
  return (v && json::is_number(*v)) ? json::to_real(*v) : row.fallback;
}

// These defaults feed both the full record and the single-number getters below, which keeps the
// two ways of reading in agreement.
constexpr double LAST_STAND_LIFESPAN_RATIO = 0.5;
constexpr double LAST_STAND_BURN_LIFESPAN = 15;
constexpr double LAST_STAND_BURN_RATE_BONUS = 0.3;
constexpr double LAST_STAND_DEMON_TRIAL_THRESHOLD = 25;
constexpr double LAST_STAND_FAILURE_FLOOR = 2;

constexpr std::array<double, 4> FOUNDATION_CHAIN_MILESTONES = {0.2, 0.35, 0.5, 0.65};

// Each row holds a contract path and a fallback, then, where given, the lowest and highest value
// allowed.
constexpr TunableRow SECT_SECOND_ROLL{{"qi_mechanics", "sect_second_roll_cultivation_ratio"}, 0.6};
constexpr TunableRow SECT_SECOND_CHANCE{{"qi_mechanics", "sect_second_chance_cultivation_ratio"}, 0.8};
constexpr TunableRow FOUNDATION_FIRST_GUARANTEE{{"qi_mechanics", "foundation_chain_first_guarantee_fortune"}, 20};
constexpr TunableRow QI_DELAY_MAX{{"qi_mechanics", "delay", "delay_max"}, 3};
constexpr TunableRow SECT_POOL_WEIGHT{{"qi_mechanics", "sect_pool_weight"}, 0.6};
constexpr TunableRow LAST_STAND_POOL_WEIGHT{{"qi_mechanics", "last_stand_pool_weight"}, 0.4};
constexpr TunableRow LIFESPAN_STAGE1_RATIO{{"lifespan_stages", "stage1_ratio"}, 0.3};
constexpr TunableRow SECT_TRIO_CHANCE{{"sect_tier", "trio_chance"}, 0.5};
constexpr TunableRow DEMONIC_AGE_PRESSURE{{"sect_demonic", "age_pressure_years_multiplier"}, 1.0};
constexpr TunableRow DEMONIC_REFINE_MAX_BONUS{{"sect_demonic", "refine_max_bonus"}, 0.0};
constexpr TunableRow FD_SPOUSE_SECOND_ROLL{{"fd_mechanics", "spouse_second_roll_cultivation_ratio"}, 0.6};
// With bounds of 0 and 1, a contract value of 1.4 reads as 1.0 and -0.2 as 0.0.
constexpr TunableRow MYSTIC_LINE_OPEN{{"fd_mechanics", "mystic_line_open_rate"}, 0.5, 0.0, 1.0};
constexpr TunableRow SANXIU_ARC_OPEN{{"sanxiu_mechanics", "arc_open_rate"}, 0.5, 0.0, 1.0};
constexpr TunableRow SANXIU_MAP_BONUS{{"sanxiu_mechanics", "map_open_rate_bonus"}, 0.25, 0.0, 1.0};
constexpr TunableRow SANXIU_SIEGE_RATIO{{"sanxiu_mechanics", "siege_trigger_ratio"}, 0.5, 0.0, 1.0};
constexpr TunableRow SANXIU_SPACING{{"sanxiu_mechanics", "arc_spacing_turns"}, 3, 1.0};
constexpr TunableRow SANXIU_FAME_BEATS{{"sanxiu_mechanics", "fame_upgrade_min_beats"}, 6, 1.0};
constexpr TunableRow BEAST_APPEARANCE{{"beast_mechanics", "appearance_rate"}, 0.15, 0.0, 1.0};
constexpr TunableRow WAR_TRIGGER_RATIO{{"sect_war_mechanics", "trigger_ratio"}, 0.4, 0.0, 1.0};
constexpr TunableRow WAR_OPEN_RATE{{"sect_war_mechanics", "open_rate"}, 0.6, 0.0, 1.0};
constexpr TunableRow WAR_FORESIGHT_RATE{{"sect_war_mechanics", "foresight_open_rate"}, 0.75, 0.0, 1.0};
constexpr TunableRow WAR_SPACING{{"sect_war_mechanics", "spacing_turns"}, 3, 1.0};

constexpr double SPOUSE_LINE_OPEN_RATE = 0.3;

// A number in `record` under `key`, or nullptr.
const Json* number_at(const Json* record, std::string_view key) {
  // A null record is accepted, so the result of a contract search can be passed in directly
  // without a check.
  if (!record || !record->is_object()) return nullptr;
  const Json* v = json::find(*record, key);
  return (v && json::is_number(*v)) ? v : nullptr;
}

// Tier weights made non-negative and scaled to a sum of 1; empty when the
// sum is not positive.
SectTierWeights normalised_tiers(double blue, double purple, double orange) {
  // Negatives are cut before summing, so they cannot shrink the total: 3, 1 and -2 become 0.75,
  // 0.25 and 0.
  blue = std::max(0.0, blue);
  purple = std::max(0.0, purple);
  orange = std::max(0.0, orange);
  const double sum = blue + purple + orange;
  // Guards the divisions below; callers recognise the lack of usable weights by the empty object.
  if (sum <= 0.0) return Json::object();
  return Json{{"blue", blue / sum}, {"purple", purple / sum}, {"orange", orange / sum}};
}

double weight_of(const Json& record, std::string_view key) {
  const Json* v = number_at(&record, key);
  return v ? json::to_real(*v) : 0.0;
}

// One number of the last-stand record as get_last_stand_params reads it,
// without building the record: the demon-trial check asks every card.
double last_stand_number(std::string_view key, double fallback) {
  static std::uint64_t generation = 0;
  static const Json* section = nullptr;
  // The section pointer is found again whenever the contract changes, since the old one may point
  // into replaced data. A missing section is remembered as null, and the fallback then answers.
  if (generation != contract_generation()) {
    section = _contract_find({"qi_mechanics", "last_stand"});
    generation = contract_generation();
  }
  const Json* v = section && section->is_object() ? json::find(*section, key) : nullptr;
  return v ? json::to_real(*v, fallback) : fallback;
}

}  // namespace

void set_tuning_run_view(const TuningRunView* view) { g_run_view = view; }

const TuningRunView* tuning_run_view() { return g_run_view; }

// The clamp covers the fallback as well as the contract's value, so a row's fallback should lie
// within its own bounds.
double row_real(const TunableRow& row) { return clamp_low_first(row_number(row), row.min, row.max); }

std::int64_t row_whole(const TunableRow& row) {
  // The fraction is dropped before clamping: 5.9 reads as 5, and 0.7 in a row with a minimum of 1
  // becomes 0 and is then raised to 1. Clamping ahead of the integer conversion applies the bounds
  // while the value is still a real.
  return trunc_to_int(clamp_low_first(std::trunc(row_number(row)), row.min, row.max));
}

// --- Lifespan refill ---

std::int64_t get_breakthrough_lifespan_refill(std::int64_t target_realm, std::int64_t age,
                                              std::int64_t current_lifespan) {
  // The refill is the span left up to the target realm's hard age limit, or 0 for a character
  // already past it.
  const std::int64_t refill = std::max<std::int64_t>(0, get_hard_age_limit(target_realm) - age);
  // A breakthrough does not shorten a life: if the character already holds as much as the refill,
  // the lifespan stays as it is.
  if (refill <= current_lifespan) return current_lifespan;
  const double discount = get_refill_discount(get_realm_id(target_realm));
  // The discount scales only the missing part. With a limit of 100, age 40 and lifespan 20, the
  // refill is 60; a discount of 0.5 gives 20 + 40 × 0.5 = 40.
  return round_half_away(static_cast<double>(current_lifespan) +
                         static_cast<double>(refill - current_lifespan) * discount);
}

double get_refill_discount(std::string_view target_id) {
  const Json& table = json::object_ref(_merged_breakthrough(), "refill_discount_by_target");
  const Json* v = number_at(&table, target_id);
  // Despite the name, this is the share that is granted: 1.0, also the answer for an unlisted
  // target, fills the whole gap, and 0.0 adds nothing.
  return v ? clamp_low_first(json::to_real(*v), 0.0, 1.0) : 1.0;
}

// --- Qi realm ---

double get_sect_entry_probability(std::int64_t fortune) { return get_fortune_probability(fortune, 1); }

double get_sect_second_roll_ratio() { return row_real(SECT_SECOND_ROLL); }

double get_sect_second_chance_ratio() { return row_real(SECT_SECOND_CHANCE); }

double get_foundation_chain_probability(std::int64_t fortune, double extra_bonus) {
  return get_fortune_probability(fortune, 1, extra_bonus);
}

std::int64_t get_foundation_first_guarantee_fortune() { return row_whole(FOUNDATION_FIRST_GUARANTEE); }

Json get_foundation_chain_milestones() {
  const Json* v = _contract_find({"qi_mechanics", "foundation_chain_milestones"});
  // A non-empty contract list is copied as it stands, without checking its entries or their order.
  // An empty list counts as missing.
  if (v && v->is_array() && !v->empty()) return *v;
  Json out = Json::array();
  for (double m : FOUNDATION_CHAIN_MILESTONES) out.push_back(m);
  return out;
}

// Built again only after the contract changes: the qi realm asks it every card.
LastStandParams get_last_stand_params() {
  static ContractRecordCache cache;
  return cache.get([] {
    Json out = {{"lifespan_ratio", LAST_STAND_LIFESPAN_RATIO},
                {"burn_lifespan", LAST_STAND_BURN_LIFESPAN},
                {"burn_rate_bonus", LAST_STAND_BURN_RATE_BONUS},
                {"demon_trial_threshold", LAST_STAND_DEMON_TRIAL_THRESHOLD},
                {"breakthrough_failure_floor", LAST_STAND_FAILURE_FLOOR}};
    const Json* section = _contract_find({"qi_mechanics", "last_stand"});
    if (section && section->is_object()) {
      // The loop runs over the built-in keys, so the record always has the same members: extra
      // keys in the contract's section are ignored, and missing ones keep their defaults.
      for (auto& [key, value] : out.items()) {
        if (const Json* v = json::find(*section, key)) value = json::to_real(*v, value.get<double>());
      }
    }
    return out;
  });
}

// Truncated to whole years: 15.9 burns 15.
std::int64_t get_burn_lifespan() { return trunc_to_int(last_stand_number("burn_lifespan", LAST_STAND_BURN_LIFESPAN)); }

double get_burn_rate_bonus() { return last_stand_number("burn_rate_bonus", LAST_STAND_BURN_RATE_BONUS); }

std::int64_t get_demon_trial_threshold() {
  return trunc_to_int(last_stand_number("demon_trial_threshold", LAST_STAND_DEMON_TRIAL_THRESHOLD));
}

std::int64_t get_qi_delay_max() { return row_whole(QI_DELAY_MAX); }

double get_sect_pool_weight() { return row_real(SECT_POOL_WEIGHT); }

double get_last_stand_pool_weight() { return row_real(LAST_STAND_POOL_WEIGHT); }

double get_lifespan_stage1_ratio() { return row_real(LIFESPAN_STAGE1_RATIO); }

// --- Sect tiers and drift ---

SectTierWeights get_sect_tier_pick_weights(std::string_view talent_rank, std::string_view origin_id) {
  // An origin override wins outright, without the origin multiplier.
  const Json* overrides = _contract_find({"sect_tier", "pick_weights_by_origin_override"});
  // Only a non-empty entry counts as an override; otherwise the talent table decides. Once an
  // entry is taken, its result stands even if its weights are all 0 and the answer is empty.
  if (overrides && overrides->is_object()) {
    const Json* entry = json::find(*overrides, origin_id);
    if (entry && entry->is_object() && !entry->empty())
      return normalised_tiers(weight_of(*entry, "blue"), weight_of(*entry, "purple"), weight_of(*entry, "orange"));
  }
  const Json* by_talent = _contract_find({"sect_tier", "pick_weights_by_talent"});
  if (!by_talent || !by_talent->is_object()) return Json::object();
  const Json* entry = json::find(*by_talent, talent_rank);
  if (!entry || !entry->is_object() || entry->empty()) return Json::object();
  // The origin multiplier touches orange alone and applies before scaling, so the other shares
  // shrink to make room. Weights 4, 2, 2 with a multiplier of 2 become 4, 2, 4 and end as 0.4,
  // 0.2, 0.4.
  return normalised_tiers(weight_of(*entry, "blue"), weight_of(*entry, "purple"),
                          weight_of(*entry, "orange") * get_sect_tier_origin_multiplier(origin_id));
}

double get_sect_tier_origin_multiplier(std::string_view origin_id) {
  // The contract lists multipliers by the origin's rarity, not by its id, so origins of equal
  // rarity share one. An unlisted rarity leaves the weight unchanged.
  const std::string rarity = OriginDefinitions::get_rarity(origin_id);
  const Json* v = number_at(_contract_find({"sect_tier", "origin_rarity_multiplier"}), rarity);
  return v ? json::to_real(*v) : 1.0;
}

double get_sect_pool_tier_multiplier(std::string_view tier) {
  const Json* v = number_at(_contract_find({"sect_tier", "pool_weight_multiplier"}), tier);
  return v ? json::to_real(*v) : 1.0;
}

double get_sect_trio_chance() { return row_real(SECT_TRIO_CHANCE); }

SectTypeAffinity get_sect_type_affinity(std::string_view talent_tag) {
  const Json* table = _contract_find({"sect_tier", "type_affinity"});
  if (!table || !table->is_object()) return Json::object();
  const Json* entry = json::find(*table, talent_tag);
  if (!entry || !entry->is_object()) return Json::object();
  const std::string name = json::get_string(*entry, "name_contains");
  const Json* multiplier = number_at(entry, "multiplier");
  // An entry needs both a name part and a numeric multiplier to count. The multiplier is raised to
  // at least 1.0 below, so an affinity can favour a sect type but not put it at a disadvantage.
  if (name.empty() || !multiplier) return Json::object();
  return Json{{"name_contains", name}, {"multiplier", std::max(1.0, json::to_real(*multiplier))}};
}

double get_sect_alignment_affinity() {
  const Json* affinity = _contract_find({"sect_tier", "alignment_affinity"});
  if (!affinity || !affinity->is_object() || affinity->empty()) return 1.0;
  const TuningRunView* view = tuning_run_view();
  if (!view) return 1.0;  // no life: nothing to favour
  // Matches multiply: two tags at 1.5 and 1.2 with an origin at 1.1 give 1.98. A listed value
  // under 1.0 counts as 1.0, so no tag or origin can pull the product down.
  double product = 1.0;
  const Json& by_tag = json::object_ref(*affinity, "by_tag");
  for (const std::string& tag : view->get_tags()) {
    if (const Json* v = number_at(&by_tag, tag)) product *= std::max(1.0, json::to_real(*v));
  }
  if (const Json* v = number_at(&json::object_ref(*affinity, "by_origin"), view->get_origin_id()))
    product *= std::max(1.0, json::to_real(*v));
  return product;
}

const SectDriftParams& get_sect_drift_params() {
  static ContractRecordCache cache;
  return cache.get([] {
    Json out = {{"p_up", {{"blue", 200.0}, {"purple", 100.0}, {"orange", 0.0}}},
                {"p_down", {{"blue", 0.0}, {"purple", 100.0}, {"orange", 150.0}}},
                {"cooldown_years", 8.0},
                {"unit", 10000.0}};
    const Json* drift = _contract_find({"sect_tier", "drift"});
    if (drift && drift->is_object()) {
      for (auto& [key, value] : out.items()) {
        // A member is replaced whole, not merged: a contract `p_up` that lists only blue drops the
        // built-in purple and orange entries.
        if (const Json* v = json::find(*drift, key)) value = *v;
      }
    }
    return out;
  });
}

double get_sect_demonic_age_pressure_multiplier() { return row_real(DEMONIC_AGE_PRESSURE); }

double get_sect_demonic_refine_max_bonus() { return row_real(DEMONIC_REFINE_MAX_BONUS); }

// --- Foundation realm lines ---

double get_fd_spouse_probability(std::int64_t fortune) { return get_fortune_probability(fortune, 2); }

double get_fd_spouse_second_roll_ratio() { return row_real(FD_SPOUSE_SECOND_ROLL); }

double get_spouse_line_open_rate(std::string_view gender) {
  // Only the exact text "female" tries the separate rate. At -1 with a common rate of 0.4 the
  // answer is 0.4, while a female rate of 0 is a real value and stays 0.
  if (gender == "female") {
    const Json* v = _contract_find({"fd_mechanics", "spouse_line_open_rate_female"});
    // A negative female rate means "none of her own": the common rate serves.
    if (v && json::is_number(*v) && json::to_real(*v) >= 0.0)
      return clamp_low_first(json::to_real(*v), 0.0, 1.0);
  }
  const Json* v = _contract_find({"fd_mechanics", "spouse_line_open_rate"});
  // Unlike the female rate, a negative common rate has nothing further to defer to and is clamped
  // to 0.
  if (v && json::is_number(*v)) return clamp_low_first(json::to_real(*v), 0.0, 1.0);
  return SPOUSE_LINE_OPEN_RATE;
}

double get_mystic_line_open_rate() { return row_real(MYSTIC_LINE_OPEN); }

// --- Loose-cultivator arc, beast and sect war ---

double get_sanxiu_arc_open_rate() { return row_real(SANXIU_ARC_OPEN); }

double get_sanxiu_map_open_rate_bonus() { return row_real(SANXIU_MAP_BONUS); }

double get_sanxiu_siege_trigger_ratio() { return row_real(SANXIU_SIEGE_RATIO); }

// The row's minimum of 1 means that a contract value of 0 still leaves one turn of spacing.
std::int64_t get_sanxiu_arc_spacing_turns() { return row_whole(SANXIU_SPACING); }

std::int64_t get_sanxiu_fame_upgrade_min_beats() { return row_whole(SANXIU_FAME_BEATS); }

double get_beast_appearance_rate() { return row_real(BEAST_APPEARANCE); }

double get_sect_war_trigger_ratio() { return row_real(WAR_TRIGGER_RATIO); }

double get_sect_war_open_rate() { return row_real(WAR_OPEN_RATE); }

// Read from a row separate from the ordinary open rate, so changing one in the contract does not
// move the other.
double get_sect_war_foresight_rate() { return row_real(WAR_FORESIGHT_RATE); }

// Whole turns, at least 1: a contract value of 2.9 gives 2.
std::int64_t get_sect_war_spacing_turns() { return row_whole(WAR_SPACING); }

}  // namespace xianlu::NumericModel
