/*
 * Answers questions about a realm, a talent rank or a skill rarity by reading the numeric
 * contract, with a built-in default wherever the contract holds nothing usable. Realm getters go
 * through one realm row; the values asked most often are kept until the contract changes, while
 * indexes off the ladder skip the kept tables. The yearly gain joins the realm's base, the talent
 * factor and the live skill passive, which comes through a registered view shared by the whole
 * namespace. That view has to be registered before the gain reflects any skill; until then neutral
 * numbers are used. The two rolls draw from the global random source, so calling them moves the
 * sequence for later draws.
 */
#include "numeric/numeric_model_realms.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "core/format.h"
#include "core/random.h"
#include "data/rarity_table.h"
#include "numeric/numeric_contract.h"
#include "numeric/numeric_model_frame.h"
#include "numeric/numeric_model_quality.h"

namespace xianlu::NumericModel {

namespace {

// Borrowed, not owned: nothing here deletes it, and null stands for no active life.
const SkillPassiveView* g_skill_passive_view = nullptr;

std::int64_t row_int(std::int64_t realm_index, std::string_view key, std::int64_t def) {
  const Json* row = _realm_row(realm_index);
  return row ? json::get_int(*row, key, def) : def;
}

// A realm row's whole number, kept per realm until the contract changes.
using KeptRowInts = std::array<ContractValueCache<std::int64_t>, REALM_COUNT>;
// The slot is chosen by realm alone, not by key or default, so each KeptRowInts table must serve
// one key with one default. Sharing a table between two getters would let one receive the other's
// number. The range check comes first because the index goes straight into a fixed array.
std::int64_t kept_row_int(KeptRowInts& kept, std::int64_t realm_index, std::string_view key, std::int64_t def) {
  if (realm_index < 0 || realm_index >= REALM_COUNT) return row_int(realm_index, key, def);
  return kept[static_cast<std::size_t>(realm_index)].get([&] { return row_int(realm_index, key, def); });
}

std::string row_text(std::int64_t realm_index, std::string_view key, const std::string& def) {
  const Json* row = _realm_row(realm_index);
  return row ? json::get_string(*row, key, def) : def;
}

// Callers get a reference in either case: a missing key or a value that is no object yields the
// shared empty object, so they can look up members without a null check.
const Json& record_at(std::string_view key) {
  const Json* v = _contract_find({key});
  return (v && v->is_object()) ? *v : json::empty_object();
}

// The first two entries of a contract list of at least two, else the default.
WholeRange pair_at(std::string_view key, WholeRange def) {
  // A list of one entry counts as missing, and entries past the second are ignored. The pair comes
  // back in the contract's order, with no sorting.
  const Json* v = _contract_find({key});
  if (!v || !v->is_array() || v->size() < 2) return def;
  return {json::to_int((*v)[0], def.first), json::to_int((*v)[1], def.second)};
}

}  // namespace

void set_skill_passive_view(const SkillPassiveView* view) { g_skill_passive_view = view; }
const SkillPassiveView* skill_passive_view() { return g_skill_passive_view; }

Json active_skill_passive() {
  if (!g_skill_passive_view) return Json::object();
  // The view's answer is checked because callers rely on an object; any other kind of value
  // becomes an empty record.
  Json passive = g_skill_passive_view->get_active_skill_passive();
  return passive.is_object() ? passive : Json::object();
}

SkillPassiveSum SkillPassiveSum::of(const Json& passive) {
  if (!passive.is_object()) return {};
  // The scale defaults to 1.0 because it multiplies the gain, while the two bonuses default to 0.0
  // because they are added. The last member tells a stored bonus of 0 from one that is absent,
  // which the number alone cannot show.
  return {json::get_real(passive, "cultivation_mult", 0.0), json::get_real(passive, "breakthrough_bonus", 0.0),
          json::get_real(passive, "cultivation_scale", 1.0), json::has(passive, "breakthrough_bonus")};
}

SkillPassiveSum active_skill_passive_sum() {
  return g_skill_passive_view ? g_skill_passive_view->get_active_skill_passive_sum() : SkillPassiveSum{};
}

// --- Realm ladder and years ---

// The merged table has the built-in rows' count: an overlay edits rows, never adds them.
std::int64_t get_realm_count() { return REALM_COUNT; }

std::string get_realm_name(std::int64_t realm_index) { return row_text(realm_index, "name", "未知"); }

std::string get_realm_id(std::int64_t realm_index) { return row_text(realm_index, "id", ""); }

// Kept per contract: every passing year and lifespan reading asks it.
std::int64_t get_hard_age_limit(std::int64_t realm_index) {
  // Out-of-range realms leave before the table below is indexed.
  if (realm_index < 0 || realm_index >= REALM_COUNT) return row_int(realm_index, "hard_age_limit", 60);
  static std::uint64_t generation = 0;
  static std::array<std::int64_t, REALM_COUNT> limits{};
  // One contract change refills the whole table, not just the realm asked for, so the kept limits
  // all come from the same contract.
  if (generation != contract_generation()) {
    for (std::int64_t i = 0; i < REALM_COUNT; ++i)
      limits[static_cast<std::size_t>(i)] = row_int(i, "hard_age_limit", 60);
    generation = contract_generation();
  }
  return limits[static_cast<std::size_t>(realm_index)];
}

double get_hard_limit_overdraw_ratio() {
  return clamp_low_first(_contract_real({"hard_limit_overdraw_ratio"}, 0.2), 0.0, 1.0);
}

// The product is cut, not rounded: a limit of 64 with a ratio of 0.2 gives 12.8, so the cap is 12.
// Since the ratio stays within 0..1, the cap cannot exceed the limit itself.
std::int64_t get_hard_limit_bonus_cap(std::int64_t realm_index) {
  return trunc_to_int(static_cast<double>(get_hard_age_limit(realm_index)) *
                      get_hard_limit_overdraw_ratio());
}

std::int64_t get_hard_limit_defying_min_overflow() {
  // The floor of 1 keeps an overflow of 0 from reaching the line, even if the contract holds 0 or
  // less.
  return std::max<std::int64_t>(1, _contract_int({"hard_limit_defying_min_overflow"}, 5));
}

WholeRange get_year_interval(std::int64_t realm_index) {
  const auto read = [realm_index]() -> WholeRange {
    const Json* row = _realm_row(realm_index);
    if (!row) return {1, 3};
    WholeRange out{json::get_int(*row, "year_interval_min", 1), json::get_int(*row, "year_interval_max", 3)};
    // A contract pair wins over the two keys.
    const Json& pair = json::array_ref(*row, "year_interval");
    // The values read from the two keys serve as the fallback for each entry of the pair, so this
    // has to run after them. A pair shorter than two is ignored.
    if (pair.size() >= 2) out = {json::to_int(pair[0], out.first), json::to_int(pair[1], out.second)};
    return out;
  };
  // Every card's passing years ask it: kept per realm until the contract changes.
  static std::array<ContractValueCache<WholeRange>, REALM_COUNT> by_realm;
  if (realm_index < 0 || realm_index >= REALM_COUNT) return read();
  return by_realm[static_cast<std::size_t>(realm_index)].get(read);
}

std::int64_t roll_advance_years(std::int64_t realm_index) {
  const auto [lo, hi] = get_year_interval(realm_index);
  return global_rng().range(lo, hi);  // reversed bounds are swapped
}

// Every yearly gain and every card's breakthrough check ask it.
std::int64_t get_next_cultivation_threshold(std::int64_t realm_index) {
  // A table of its own, apart from the one in get_cultivation_per_year_base, since the slots do
  // not record which key filled them.
  static KeptRowInts kept;
  return kept_row_int(kept, realm_index, "next_cultivation_threshold", 0);
}

// Every yearly gain asks it.
std::int64_t get_cultivation_per_year_base(std::int64_t realm_index) {
  static KeptRowInts kept;
  return kept_row_int(kept, realm_index, "cultivation_per_year", 0);
}

// --- Cultivation ---

// Every yearly gain asks it: the ranks' answers are kept until the contract changes.
double get_talent_cultivation_bonus(std::string_view talent_rank) {
  static ContractTextCache<double> kept;
  return kept.get(talent_rank, [&] {
    // The contract's entry for the rank wins over the built-in table. A rank found in neither
    // gives 0.0, which leaves the yearly gain unchanged.
    return _contract_real({"talent_cultivation_bonus", talent_rank}, table_value(TALENT_CULTIVATION_BONUS, talent_rank, 0.0));
  });
}

std::int64_t cultivation_per_year(std::int64_t realm_index, std::string_view talent_rank,
                                  std::string_view /*skill_rarity*/) {
  const std::int64_t base = get_cultivation_per_year_base(realm_index);
  // A realm without a base yields nothing at all; this must come before the floor of 1 at the end,
  // which would otherwise grant 1 a year there.
  if (base <= 0) return 0;
  const double talent = get_talent_cultivation_bonus(talent_rank);
  const SkillPassiveSum passive = active_skill_passive_sum();
  const double stage_sum = passive.cultivation_mult;
  const double scale = passive.cultivation_scale;
  // Talent and skill bonuses multiply each other instead of being summed. Base 10 with a white
  // talent (-0.25), a skill multiplier of 0.2 and scale 1 gives 10 × 0.75 × 1.2 = 9.
  const double n = static_cast<double>(base) * (1.0 + talent) * (1.0 + stage_sum) * scale;
  return std::max<std::int64_t>(1, round_half_away(n));
}

std::int64_t roll_cultivation_gain(std::int64_t realm_index, std::string_view talent_rank,
                                   std::string_view skill_rarity, std::int64_t years) {
  const std::int64_t per_year = cultivation_per_year(realm_index, talent_rank, skill_rarity);
  // Returning before the draw means that a turn without gain uses up no random number.
  if (per_year <= 0 || years <= 0) return 0;
  // One draw covers the whole span, not one per year: 9 a year over 3 years gives 26 to 28. With 1
  // a year over 1 year, a draw of -1 would give 0, which the floor raises to 1.
  const std::int64_t d = global_rng().range(-1, 1);
  // A contract can hold any size of yearly gain: the product stops at the whole range.
  return std::max<std::int64_t>(1, saturating_add(saturating_mul(per_year, years), d));
}

double get_rarity_cultivation_bonus_for(std::string_view /*rarity*/) { return 0.0; }

double get_skill_rarity_cultivation_bonus(std::string_view /*rarity*/) {
  return active_skill_passive_sum().cultivation_mult;
}

// --- Skills ---

double get_skill_quality_attr_k(std::string_view rarity) {
  // The rarity is normalised first so that the id matches the contract's keys; a rarity without an
  // entry leaves the stats unscaled at 1.0.
  const std::string id = RarityTable::normalize_rarity(rarity);
  return _contract_real({"skill_quality_attr_k", id}, 1.0);
}

double get_skill_rarity_rate_bonus_for(std::string_view rarity) {
  const double per = json::get_real(_merged_breakthrough(), "skill_rarity_rate_bonus",
                                    BREAKTHROUGH_SKILL_RARITY_RATE_BONUS);
  // With a step of 0.02 a blue skill (index 2) adds 0.04 and a white one adds nothing.
  return static_cast<double>(_rarity_index(rarity)) * per;
}

std::int64_t get_skill_practice_interval_base() {
  return _contract_int({"skill_stage_contract", "practice_interval_base"}, 4);
}

std::int64_t get_skill_practice_interval_base_for_realm(std::int64_t realm) {
  const Json* list = _contract_find({"skill_stage_contract", "practice_interval_base_by_realm"});
  // The list may be shorter than the realm ladder. With [4, 0, 6], realm 0 gets 4 and realm 2 gets
  // 6, while realm 1 (not positive) and realm 3 (past the end) use the common base.
  if (list && list->is_array() && realm >= 0 && realm < static_cast<std::int64_t>(list->size())) {
    const std::int64_t v = json::to_int((*list)[static_cast<std::size_t>(realm)], 0);
    if (v > 0) return v;
  }
  return get_skill_practice_interval_base();
}

std::int64_t get_skill_practice_interval_jitter() {
  return _contract_int({"skill_stage_contract", "practice_interval_jitter"}, 2);
}

double get_skill_practice_main_weight() {
  return _contract_real({"skill_stage_contract", "practice_main_weight"}, 0.8);
}

double get_skill_trio_side_weight() {
  return _contract_real({"skill_stage_contract", "trio_side_weight"}, 0.5);
}

std::string get_rarity_stage_cap(std::string_view rarity) {
  const std::string id = RarityTable::normalize_rarity(rarity);
  // Built-in caps rise with rarity: white and green have their own, and every other id shares the
  // highest. The contract can replace the cap of a single rarity without touching the others.
  const std::string builtin = id == "white" ? "xiaocheng" : id == "green" ? "dacheng" : "yuanman";
  return _contract_string({"skill_stage_contract", "rarity_stage_cap", id}, builtin);
}

// --- Breakthrough-bonus parameters ---

const Json& get_talisman_rate_params() { return record_at("possession_talisman_rate_bonus"); }
const Json& get_shentong_rate_params() { return record_at("shentong_rate_bonus"); }
const Json& get_ming_rate_params() { return record_at("ming_rate_bonus"); }
const Json& get_talisman_quality_curve() { return record_at("talisman_quality_curve"); }

std::string format_talisman_bonus_line(std::string_view rarity) {
  const Json& params = get_talisman_rate_params();
  const Json& table = json::object_ref(params, "bonus_by_rarity");
  if (table.empty()) return "";
  // Shares become whole percents for display: 0.04 shows as 4. The rarity is looked up as given,
  // and one that the table lacks shows as 0.
  const std::int64_t per = round_half_away(json::get_real(table, rarity, 0.0) * 100.0);
  const std::int64_t cap = round_half_away(json::get_real(params, "cap", 0.1) * 100.0);
  return tfmt("破境把握 +%d%%（封顶 +%d%%）", per, cap);
}

// --- Thresholds ---

WholeRange get_lifespan_base_range() { return pair_at("lifespan_base", {LIFESPAN_BASE_MIN, LIFESPAN_BASE_MAX}); }

WholeRange get_opening_age_range() { return pair_at("opening_age", {OPENING_AGE_MIN, OPENING_AGE_MAX}); }

std::int64_t get_inner_demon_death_threshold() {
  static ContractValueCache<std::int64_t> cache;
  return cache.get([] { return _contract_int({"inner_demon_death_threshold"}, INNER_DEMON_DEATH_THRESHOLD); });
}

std::int64_t get_demon_death_line_bonus(std::int64_t stain_stage) {
  if (stain_stage <= 0) return 0;
  // Contract keys are text, so stage 2 is looked up as "2". The floor of 0 below means that a
  // stain stage can raise the death line but not lower it.
  const std::string key = std::to_string(stain_stage);
  return std::max<std::int64_t>(0, _contract_int({"inner_demon_death_line_bonus_by_stage", key}, 0));
}

std::int64_t get_calamity_threshold() {
  static ContractValueCache<std::int64_t> cache;
  return cache.get([] { return _contract_int({"calamity_threshold"}, 5); });
}

std::int64_t get_mortal_heart_threshold() {
  static ContractValueCache<std::int64_t> cache;
  return cache.get([] { return _contract_int({"mortal_heart_threshold"}, 5); });
}

std::int64_t get_initiation_cultivation_threshold() {
  return _contract_int({"initiation_cultivation_threshold"}, INITIATION_CULTIVATION_THRESHOLD);
}

std::int64_t get_initiation_cultivation_grant() {
  return _contract_int({"initiation_cultivation_grant"}, INITIATION_CULTIVATION_GRANT);
}

}  // namespace xianlu::NumericModel
