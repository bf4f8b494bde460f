/*
 * Prices a breakthrough attempt by adding the terms of the life and the gate to a posture's base
 * rate. Work runs in two stages: the life terms are gathered once from the registered run view,
 * the merged contract table and the caller's arguments, then a posture is priced on them. The
 * calls that take loose arguments run both stages and hand back numbers, a keyed record or just
 * the final rate. Answers that depend on the contract alone are kept until its generation changes,
 * while anything read from the view is asked afresh, so the view has to be registered before a
 * life is priced.
 */
#include "numeric/numeric_model_breakthrough.h"

#include <algorithm>
#include <array>
#include <optional>
#include <utility>

#include "data/talent_definitions.h"
#include "numeric/numeric_contract.h"
#include "numeric/numeric_model_assists.h"
#include "numeric/numeric_model_frame.h"
#include "numeric/numeric_model_realms.h"

namespace xianlu::NumericModel {

namespace {

// Borrowed, not owned: null means no life is active. What it answers may change between calls
// under one contract, so none of it may go into the contract caches below.
const BreakthroughRunView* g_breakthrough_view = nullptr;

// The entry of a merged per-target (or per-origin) record when it is a number.
const Json* number_in(std::string_view table, std::string_view key) {
  const Json* v = json::find(json::object_ref(_merged_breakthrough(), table), key);
  // An entry of another type counts as absent, so the caller's own fallback applies to both cases.
  return (v && json::is_number(*v)) ? v : nullptr;
}

// Must list the names in the order of RateTerm. The assertion below compares only the counts, so
// two swapped names would compile and put values under the wrong keys.
constexpr std::array<std::string_view, 18> FACTOR_KEYS = {
    "base_rate",      "talent_bonus",   "skill_bonus",      "assist_bonus",      "ming_bonus",
    "demon_penalty",  "injury_penalty", "pity_bonus",       "pending_bonus",     "talisman_bonus",
    "shentong_bonus", "origin_bonus",   "possession_bonus", "origin_gate_bonus", "yize_bonus",
    "posture_delta",  "build_score",    "rate"};

// The factors as a record, in the order of FACTOR_KEYS: a copy of the keyed
// record built once, its values written in place.
static_assert(FACTOR_KEYS.size() == static_cast<std::size_t>(RateTerm::count));
// Relies on the Json object keeping insertion order and having random-access iterators, since
// values are matched to keys by position alone.
Json factors_record(const std::array<double, FACTOR_KEYS.size()>& values) {
  static const Json keyed = [] {
    Json out = Json::object();
    Json::object_t& members = out.get_ref<Json::object_t&>();
    members.reserve(FACTOR_KEYS.size());
    for (std::string_view key : FACTOR_KEYS) members.emplace(std::string(key), 0.0);
    return out;
  }();
  Json out = keyed;
  Json::object_t& members = out.get_ref<Json::object_t&>();
  // Writing by index spares a key lookup per term: values[5], for example, lands under
  // demon_penalty, the sixth key.
  for (std::size_t i = 0; i < FACTOR_KEYS.size(); ++i) (members.begin() + static_cast<std::ptrdiff_t>(i))->second = values[i];
  return out;
}

// Scans in list order, so the first of several postures with one id wins. The result points into
// the merged table and is only good while that table stands.
const Json* find_option(std::string_view option_id) {
  for (const Json& posture : json::array_ref(_merged_breakthrough(), "options")) {
    const Json* id = json::find(posture, "id");
    if (id && id->is_string() && id->get_ref<const std::string&>() == option_id) return &posture;
  }
  return nullptr;
}

// A posture's base rate at one gate and its distance from the steady one.
struct PostureRates {
  double base_rate = 0.0;
  // Stays 0.0 unless the gate has its own rate both for this posture and for the steady one.
  double posture_delta = 0.0;
};

// The postures' base rates read out of the merged table once per contract:
// the first posture of each id, and each gate's own rates by posture.
struct PostureRateTable {
  // The contract generation the lists were read under; a mismatch with the current one triggers a
  // full rebuild.
  std::uint64_t generation = 0;
  // Also decides which ids are known: a posture named only under a gate still counts as unknown.
  std::vector<std::pair<std::string, double>> postures;
  struct Gate {
    std::string target;
    std::vector<std::pair<std::string, double>> rates;
  };
  std::vector<Gate> gates;
};

// Returns a pointer so that an absent id differs from a stored rate of 0.0. It points into the
// table and dies with the next rebuild.
const double* rate_of(const std::vector<std::pair<std::string, double>>& rates, std::string_view id) {
  for (const auto& [key, value] : rates)
    if (key == id) return &value;
  return nullptr;
}

// Rebuilds in place when the generation has moved on, so references and pointers taken from an
// earlier call must not be held across a contract change.
PostureRateTable& posture_rate_table() {
  static PostureRateTable table;
  if (table.generation == contract_generation()) return table;
  table = PostureRateTable{};
  for (const Json& posture : json::array_ref(_merged_breakthrough(), "options")) {
    const Json* id = json::find(posture, "id");
    if (!id || !id->is_string()) continue;
    const std::string& name = id->get_ref<const std::string&>();
    // Keeps the first posture of a repeated id, matching find_option. A posture without a
    // base_rate is still known, at 0.0.
    if (!rate_of(table.postures, name)) table.postures.emplace_back(name, json::get_real(posture, "base_rate", 0.0));
  }
  for (const auto& [target, per_target] : json::object_ref(_merged_breakthrough(), "target_base_rates").items()) {
    if (!per_target.is_object()) continue;
    PostureRateTable::Gate& gate = table.gates.emplace_back();
    gate.target = target;
    for (const auto& [option, value] : per_target.items()) gate.rates.emplace_back(option, json::to_real(value));
  }
  // Stamped last, after the merged table has been read, so the lists are marked current only once
  // they are complete.
  table.generation = contract_generation();
  return table;
}

// The posture's rates at the target, or none for an unknown posture.
std::optional<PostureRates> posture_rates(std::string_view option_id, std::string_view target) {
  const PostureRateTable& table = posture_rate_table();
  const double* own_base = rate_of(table.postures, option_id);
  if (!own_base) return std::nullopt;
  // Starts from the posture's general rate, which the gate's own rate replaces if there is one.
  // With a general rate of 0.5 and gate rates of 0.4 for the posture and 0.3 for steady, the
  // result is a base of 0.4 and a delta of 0.1.
  PostureRates rates{*own_base, 0.0};
  const auto gate = std::find_if(table.gates.begin(), table.gates.end(),
                                 [&](const PostureRateTable::Gate& g) { return g.target == target; });
  if (gate != table.gates.end()) {
    if (const double* own = rate_of(gate->rates, option_id)) {
      rates.base_rate = *own;
      if (const double* steady = rate_of(gate->rates, POSTURE_NEUTRAL_OPTION))
        rates.posture_delta = rates.base_rate - *steady;
    }
  }
  return rates;
}

}  // namespace

void set_breakthrough_run_view(const BreakthroughRunView* view) { g_breakthrough_view = view; }
const BreakthroughRunView* breakthrough_run_view() { return g_breakthrough_view; }

// --- Postures ---

const Json& get_breakthrough_options() {
  const Json& options = json::array_ref(_merged_breakthrough(), "options");
  return options.is_array() ? options : json::empty_array();
}

Json get_breakthrough_option(std::string_view option_id) {
  const Json* posture = find_option(option_id);
  return posture ? *posture : Json::object();
}

// --- The rate ---

BreakthroughRateFactors get_breakthrough_rate_factors(std::string_view option_id, std::string_view talent_rank,
                                                      std::string_view skill_rarity, std::int64_t inner_demon,
                                                      std::string_view target, double assist_bonus,
                                                      double injury_penalty, double pity_bonus,
                                                      double pending_bonus) {
  return factors_record(get_breakthrough_rate_terms(option_id, talent_rank, skill_rarity, inner_demon, target,
                                                    assist_bonus, injury_penalty, pity_bonus, pending_bonus)
                            .values);
}

BreakthroughRateTerms get_breakthrough_rate_terms(std::string_view option_id, std::string_view talent_rank,
                                                  std::string_view skill_rarity, std::int64_t inner_demon,
                                                  std::string_view target, double assist_bonus,
                                                  double injury_penalty, double pity_bonus, double pending_bonus) {
  // Leaves before the life terms are gathered, so an unknown posture costs no queries to the view.
  // The pricing call below looks the posture up again for itself.
  if (!posture_rates(option_id, target)) return {};
  return get_breakthrough_rate_terms(option_id, get_breakthrough_life_terms(talent_rank, skill_rarity, inner_demon,
                                                                            target, assist_bonus, injury_penalty,
                                                                            pity_bonus, pending_bonus));
}

// Takes a snapshot: the terms don't follow later changes to the life or the contract, so gather
// them again after either one changes.
BreakthroughLifeTerms get_breakthrough_life_terms(std::string_view talent_rank, std::string_view skill_rarity,
                                                  std::int64_t inner_demon, std::string_view target,
                                                  double assist_bonus, double injury_penalty, double pity_bonus,
                                                  double pending_bonus) {
  const BreakthroughRunView* view = g_breakthrough_view;
  BreakthroughLifeTerms life;
  // Copied into a string of its own, because the terms may outlive the text the caller's view
  // points at.
  life.target = std::string(target);

  const std::string talent_id = view ? view->get_talent_id() : std::string();
  // The rank used for the table comes from the talent id and the passed rank together; with no
  // life the id is empty.
  const std::string rate_rank = TalentDefinitions::get_rate_table_rank(talent_id, talent_rank);
  static ContractTextCache<double> talent_by_rank;
  // Keyed by the resolved rank rather than the talent id, so a change of life simply picks another
  // entry and nothing goes stale. The lambda may depend only on its key and the contract.
  life.talent_bonus = talent_by_rank.get(rate_rank, [&] {
    return json::get_real(json::object_ref(_merged_breakthrough(), "talent_rate_bonus"), rate_rank, 0.0);
  });

  // A held skill always brings its passive record, even at 0.0; the rarity
  // rule only stands in when no skill is held.
  const SkillPassiveSum passive = active_skill_passive_sum();
  life.skill_bonus =
      passive.has_breakthrough_bonus ? passive.breakthrough_bonus : get_skill_rarity_rate_bonus_for(skill_rarity);

  // Kept as a positive amount that the sum subtracts. Negative inner demon counts as 0, and 20
  // points at a penalty of 0.01 each give 0.2.
  life.demon_penalty =
      static_cast<double>(std::max<std::int64_t>(0, inner_demon)) * get_inner_demon_rate_penalty(target);

  life.talisman_bonus = view ? view->get_talisman_breakthrough_bonus(target) : 0.0;
  life.shentong_bonus = view ? view->get_shentong_breakthrough_bonus() : 0.0;
  life.ming_bonus = view ? view->get_ming_breakthrough_bonus() : 0.0;
  life.origin_bonus = view ? view->get_origin_breakthrough_bonus() : 0.0;
  life.possession_bonus = view ? view->get_possession_breakthrough_bonus(target) : 0.0;

  const bool at_gate = applies_origin_gate_rate_delta(target);
  // The origin id is a temporary string that lives until this call returns, long enough for the
  // string_view parameter.
  life.origin_gate_bonus = at_gate ? get_origin_gate_rate_delta(view ? view->get_origin_id() : "") : 0.0;

  life.yize_bonus = get_yize_breakthrough_bonus(target);
  // An injury penalty of 0.25 enters as 0.1 under the built-in cap. The assist, pity and pending
  // amounts below are taken just as the caller gives them, so their own caps must be applied
  // beforehand.
  life.injury_penalty = std::min(injury_penalty, get_injury_rate_penalty_cap());
  life.assist_bonus = assist_bonus;
  life.pity_bonus = pity_bonus;
  life.pending_bonus = pending_bonus;
  return life;
}

BreakthroughRateTerms get_breakthrough_rate_terms(std::string_view option_id, const BreakthroughLifeTerms& life) {
  const std::optional<PostureRates> own = posture_rates(option_id, life.target);
  // All terms are zero here, the rate included. A known posture can't go below the floor, so a
  // rate of 0.0 marks an unknown one.
  if (!own) return {};
  const double base_rate = own->base_rate;
  const double posture_delta = own->posture_delta;
  const BreakthroughLifeTerms& l = life;
  // Summed in this order on every path, so a card's preview and the roll agree to the last bit.
  const double total = base_rate + l.talent_bonus + l.skill_bonus + l.assist_bonus + l.talisman_bonus +
                       l.shentong_bonus + l.ming_bonus + l.origin_bonus + l.possession_bonus - l.demon_penalty -
                       l.injury_penalty;
  // Scores the build as if the steady posture were chosen, before pity, pending, origin gate and
  // yize. With base 0.4, delta 0.1, talent 0.05, demon penalty 0.2 and the rest 0, the total is
  // 0.25 and the score 0.15; a pity bonus of 0.1 then makes the rate 0.35.
  const double build_score = std::max(total - posture_delta, BREAKTHROUGH_RATE_FLOOR);
  const double rate =
      std::max(total + l.pity_bonus + l.pending_bonus + l.origin_gate_bonus + l.yize_bonus, BREAKTHROUGH_RATE_FLOOR);

  // Follows the order of RateTerm, not that of the sum above: ming_bonus, for one, comes before
  // the penalties and talisman_bonus after them. Every entry is a double, so a swapped pair would
  // compile unnoticed.
  return {{base_rate, l.talent_bonus, l.skill_bonus, l.assist_bonus, l.ming_bonus, l.demon_penalty,
           l.injury_penalty, l.pity_bonus, l.pending_bonus, l.talisman_bonus, l.shentong_bonus, l.origin_bonus,
           l.possession_bonus, l.origin_gate_bonus, l.yize_bonus, posture_delta, build_score, rate}};
}

double get_breakthrough_success_rate(std::string_view option_id, std::string_view talent_rank,
                                     std::string_view skill_rarity, std::int64_t inner_demon,
                                     std::string_view target, double assist_bonus, double injury_penalty,
                                     double pity_bonus, double pending_bonus) {
  return get_breakthrough_rate_terms(option_id, talent_rank, skill_rarity, inner_demon, target, assist_bonus,
                                     injury_penalty, pity_bonus, pending_bonus)[RateTerm::rate];
}

// --- Terms and caps ---

// The getters the rate asks at every card keep their answers until the contract changes.
double get_inner_demon_rate_penalty(std::string_view target) {
  static ContractTextCache<double> by_target;
  return by_target.get(target, [&] {
    // The target's own number wins, then the table's general penalty, then the built-in constant.
    if (const Json* v = number_in("inner_demon_rate_penalty_by_target", target)) return json::to_real(*v);
    return json::get_real(_merged_breakthrough(), "inner_demon_rate_penalty", BREAKTHROUGH_INNER_DEMON_RATE_PENALTY);
  });
}

double get_target_rate_cap(std::string_view /*target*/) { return 0.0; }

// The merged table never holds these keys, so a contract cannot move them.
double get_injury_rate_penalty_cap() { return INJURY_RATE_PENALTY_CAP; }
double get_breakthrough_pity_inherit_ratio() { return 0.0; }

double get_origin_gate_rate_delta(std::string_view origin_id) {
  static ContractTextCache<double> by_origin;
  return by_origin.get(origin_id, [&] {
    const Json* v = number_in("origin_gate_rate_delta_by_origin", origin_id);
    return v ? json::to_real(*v) : 0.0;
  });
}

std::vector<std::string> get_origin_gate_rate_delta_targets() {
  const Json& list = json::array_ref(_merged_breakthrough(), "origin_gate_rate_delta_apply_targets");
  // An empty list means the built-in pair, so a contract can't switch the origin deltas off by
  // emptying it. The same pair is spelled out again in applies_origin_gate_rate_delta, and the two
  // must change together.
  if (list.empty()) return {"qi", "foundation"};
  return json::string_list(list);
}

// Whether `target` is among get_origin_gate_rate_delta_targets, read in place.
bool applies_origin_gate_rate_delta(std::string_view target) {
  static ContractTextCache<bool> by_target;
  // Keeps the answer per target, which avoids building a vector of strings for each rate.
  return by_target.get(target, [&] {
    const Json& list = json::array_ref(_merged_breakthrough(), "origin_gate_rate_delta_apply_targets");
    if (list.empty()) return target == "qi" || target == "foundation";
    return std::any_of(list.begin(), list.end(), [target](const Json& t) {
      return t.is_string() && t.get_ref<const std::string&>() == target;
    });
  });
}

double get_possession_rate_bonus_by_target(std::string_view target) {
  const Json* v = number_in("possession_rate_bonus_by_target", target);
  return v ? json::to_real(*v) : 0.0;
}

double get_injury_rate_penalty() {
  return json::get_real(_merged_breakthrough(), "injury_rate_penalty", BREAKTHROUGH_INJURY_RATE_PENALTY);
}

// --- Pity and yize ---

double get_breakthrough_pity_bonus(std::int64_t failures, double step_adjust) {
  static ContractValueCache<std::pair<double, double>> params;
  // Only the two contract numbers are kept; failures and step_adjust differ from call to call and
  // are applied outside the cache.
  const auto [per, cap] = params.get([] {
    std::pair<double, double> read{PITY_RATE_BONUS_PER_FAILURE, PITY_RATE_BONUS_MAX};
    const Json* pity = _contract_find({"breakthrough", "pity"});
    if (pity && pity->is_object()) {
      // Each key falls back by itself, so a contract may set the step and leave the built-in
      // maximum, or the reverse.
      read.first = json::get_real(*pity, "rate_bonus_per_failure", PITY_RATE_BONUS_PER_FAILURE);
      read.second = json::get_real(*pity, "rate_bonus_max", PITY_RATE_BONUS_MAX);
    }
    return read;
  });
  // Clamped before it is multiplied, so a strongly negative adjustment brings the bonus down to 0
  // instead of making failures cost rate.
  const double step = clamp_low_first(per + step_adjust, 0.0, 1.0);
  // With the built-in numbers, 3 failures give 0.15, while 7 would give 0.35 and are held at 0.25.
  return clamp_low_first(static_cast<double>(std::max<std::int64_t>(0, failures)) * step, 0.0, cap);
}

YizeParams get_yize_params() {
  static ContractValueCache<YizeParams> kept;
  return kept.get([] {
    YizeParams params;
    const Json* yize = _contract_find({"breakthrough", "yize"});
    // Without a yize record the defaults of YizeParams stand, and that answer is kept until the
    // contract changes as well.
    if (!yize || !yize->is_object()) return params;
    params.step = json::get_real(*yize, "step", YIZE_STEP);
    params.max = json::get_real(*yize, "max", YIZE_MAX);
    return params;
  });
}

std::int64_t get_yize_max_stacks() {
  const YizeParams params = get_yize_params();
  // A step of 0 would divide into nothing useful; one stack is the least.
  if (params.step <= 0.0) return 1;
  // Rounding matters: the built-in 0.3 / 0.05 comes out just under 6 in doubles, and cutting off
  // the fraction would lose a stack.
  return std::max<std::int64_t>(1, round_half_away(params.max / params.step));
}

double get_yize_breakthrough_bonus(std::string_view target) {
  const BreakthroughRunView* view = g_breakthrough_view;
  // Needs a registered view to switch the bonus off; with none, the code goes on and arrives at
  // 0.0 through zero stacks.
  if (view && !view->is_yize_consume_enabled()) return 0.0;
  const YizeParams params = get_yize_params();
  const std::int64_t stacks = view ? std::max<std::int64_t>(0, view->get_yize_stacks(target)) : 0;
  // Extra stacks do no harm but add nothing: at the built-in step 4 stacks give 0.2, while 8 would
  // give 0.4 and are held at 0.3.
  return clamp_low_first(static_cast<double>(stacks) * params.step, 0.0, params.max);
}

}  // namespace xianlu::NumericModel
