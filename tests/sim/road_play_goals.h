#pragma once
// The chooser of the playing reachability batch: it answers every card
// toward the goal its life seeks (road_play_goal_reads.h). Defined here, as
// a test folder builds only its *_test.cpp files.

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "core/content.h"
#include "core/json.h"
#include "core/random.h"
#include "dao_marks/dao_mark_condition_form.h"
#include "dao_marks/dao_mark_conditions.h"
#include "data/origin_definitions.h"
#include "data/talent_definitions.h"
#include "endings/ending_judge.h"
#include "event/road/dao_initiation.h"
#include "event/road/fate_chain.h"
#include "endings/ending_judge_identity.h"
#include "endings/ending_judge_legacy.h"
#include "endings/late_game_ascension.h"
#include "endings/late_game_trigger_endings.h"
#include "event/scheduler/event_scheduler.h"
#include "numeric/numeric_model_assists.h"
#include "numeric/numeric_model_breakthrough.h"
#include "numeric/numeric_model_checks.h"
#include "numeric/numeric_model_realms.h"
#include "state/game_state.h"

#include "sim/road_play_goal_reads.h"

namespace xianlu {

// Answers each card toward the life's goal; what the goal does not decide
// goes to what the batch has had least, then to the dice.
class GoalChooser {
 public:
  GoalChooser();
  void set_goal(const RoadGoal* goal) { _goal = goal; }
  std::int64_t choose(const Json& card, const GameState& state);
  // After each life: the tags it held count as seen.
  void note_life(const GameState& state, const std::string& ending);

 private:
  const RoadGoal* _goal = nullptr;
  std::set<std::string> _rule_tags;
  std::set<std::string> _ascent_good, _ascent_bad;  // tags the final tribulation's review counts for or against
  std::map<std::string, int> _held;     // tag -> lives that held it at the end
  std::map<std::string, int> _endings;  // ending type -> lives that had it
  std::map<std::string, std::string> _first_trial;  // this life: tree -> its first trial's answer

  double score_of(const Json& card, const Json& option, const GameState& state) const;
};

inline GoalChooser::GoalChooser() {
  for (const std::string& t : DaoMarkEvaluator::tags_read_by_conditions()) _rule_tags.insert(t);
  for (std::string_view t : EndingJudge::LEGACY_TESTED_TAGS) _rule_tags.emplace(t);
  for (std::string_view t : LateGameDefinitions::DEMON_ATTAIN_GATE_TAGS) _rule_tags.emplace(t);
  for (std::string_view dim : LateGameDefinitions::ASCENSION_DIMENSIONS) {
    for (std::string_view t : LateGameDefinitions::POSITIVE_TAGS(dim)) _ascent_good.emplace(t);
    for (std::string_view t : LateGameDefinitions::NEGATIVE_TAGS(dim)) _ascent_bad.emplace(t);
  }
}

inline std::int64_t GoalChooser::choose(const Json& card, const GameState& state) {
  const Json& choices = json::array_ref(card, "choices");
  // A goal is sought as a cultivator: the riddles that open the Dao are
  // answered as a player who reads them answers.
  if (_goal && _goal->settle_realm != 0) {
    const std::string_view id = json::get_text(card, "id");
    const std::int64_t n = static_cast<std::int64_t>(choices.size());
    if (const std::int64_t right = DaoInitiation::get_correct_index(id); right >= 0 && right < n) return right;
    const std::int64_t right = FateChain::pick_presented_choice(id, choices, true);
    if (right != FateChain::pick_presented_choice(id, choices, false)) return right;
  }
  std::int64_t best = -1;
  double best_score = -1e9;
  for (std::size_t i = 0; i < choices.size(); ++i) {
    const double score = score_of(card, choices[i], state) + global_rng().real();
    if (score > best_score) best_score = score, best = static_cast<std::int64_t>(i);
  }
  if (road_goal_detail::tree_stage(card) == "trial" && best >= 0)
    _first_trial.emplace(road_goal_detail::tree_of(card),
                         json::get_string(choices[static_cast<std::size_t>(best)], "tree_outcome"));
  return best;
}

inline void GoalChooser::note_life(const GameState& state, const std::string& ending) {
  _first_trial.clear();
  ++_endings[ending];
  for (const std::string& t : state.get_tags()) ++_held[t];
}

namespace road_goal_detail {

inline int seen(const std::map<std::string, int>& counts, const std::string& key) {
  const auto it = counts.find(key);
  return it == counts.end() ? 0 : it->second;
}

// The years a failure of this posture at the life's next gate costs.
inline double gate_failure_years(std::string_view posture, const GameState& state) {
  const std::string target = EventScheduler::breakthrough_target(state.get_realm_index());
  const Json fail = NumericModel::get_breakthrough_failure_params(
      posture, target, state.yize().get_breakthrough_failures_by_target(target));
  return static_cast<double>(json::get_int(fail, "failure_lifespan"));
}

// Whether a failure of some posture at the next gate leaves no lifespan.
inline bool gate_can_kill(const GameState& state) {
  const double left = static_cast<double>(state.get_stat("lifespan"));
  for (const Json& posture : NumericModel::get_breakthrough_options())
    if (gate_failure_years(json::get_text(posture, "id"), state) >= left) return true;
  return false;
}

// A gate posture weighed for a fall: a failure that leaves no lifespan is
// the fall itself; short of that, the years a failure burns bring it nearer.
inline double fatal_gate_score(const Json& option, const GameState& state, double rate) {
  const double left = std::max<double>(1, static_cast<double>(state.get_stat("lifespan")));
  const double years = gate_failure_years(json::get_text(option, "id"), state);
  return years >= left ? 40 * (1 - rate) : 10 * (1 - rate) * years / left;
}

// What a card's effects are worth, in years of the road, to a life grown
// for the top realm: cultivation at the realm's yearly pace, lifespan as it
// stands, the inner demon as the gates and the death line weigh it, an
// elixir or treasure as an aid; an ending not sought ends the climb.
inline double effects_years(const Json& effects, const GameState& state, const RoadGoal& goal, double per_year) {
  const double demon = static_cast<double>(state.get_stat("inner_demon"));
  const double line = static_cast<double>(state.get_effective_demon_death_threshold());
  const bool top = state.get_realm_index() >= static_cast<int>(NumericModel::get_realm_count()) - 1;
  double years = 0;
  for (const Json& e : effects) {
    const std::string_view type = json::get_text(e, "type");
    if (type == "forced_ending") years += goal.endings.count(json::get_string(e, "ending")) ? 0 : -300;
    if (type == "possession_gain") years += 6;
    if (type != "stat_delta") continue;
    const std::string_view stat = json::get_text(e, "stat");
    const double delta = static_cast<double>(json::get_int(e, "delta"));
    if (stat == "cultivation") years += std::clamp(delta / per_year, -30.0, 30.0);
    if (stat == "lifespan") years += delta;
    if (stat == "combat_power") years += 1.5 * delta;
    if (stat == "fortune") years += 0.5 * delta;
    if (stat == "calamity") years -= delta;
    if (stat == "inner_demon") {
      // Near the death line every point is a risk of the life; a heavy demon
      // sought at the top realm is fed up to its floor.
      const bool feed = top && goal.demon_floor > 0 && demon + delta <= goal.demon_floor + 4;
      years += feed ? 2 * delta : demon + delta >= line - 3 ? -8 * delta : -1.5 * delta;
    }
  }
  return years;
}

// The odds an option's check passes, as the settlement rolls them.
inline double check_rate(const Json& option, const GameState& state) {
  double rate = 1.0;
  if (const Json* r = json::find(option, "rate"); r && json::is_number(*r)) rate = json::to_real(*r);
  const Json& check = json::object_ref(option, "check");
  const std::string_view stat = json::get_text(check, "stat");
  if (stat.empty()) return rate;
  std::string_view difficulty = json::get_text(check, "difficulty");
  if (difficulty.empty()) difficulty = "normal";
  if (stat == "combat_power")
    return rate * NumericModel::get_combat_check_rate(static_cast<double>(state.get_stat("combat_power")),
                                                      NumericModel::get_realm_id(state.get_realm_index()), difficulty,
                                                      state.get_stat("inner_demon"), 0.0);
  return rate * NumericModel::get_event_check_rate(static_cast<double>(state.get_stat(std::string(stat))), difficulty,
                                                   stat == "fortune" ? "fortune" : "");
}

// An option weighed for the climb: its effects by the odds of its check and
// its failure's by the rest; an aid's chain followed to its ceremony.
inline double climb_score(const Json& card, const Json& option, const GameState& state, const RoadGoal& goal) {
  const double per_year = std::max<double>(
      1, static_cast<double>(NumericModel::cultivation_per_year(state.get_realm_index(), state.get_talent_rank(), "")));
  const double rate = check_rate(option, state);
  double score = rate * effects_years(json::array_ref(option, "effects"), state, goal, per_year);
  if (rate < 1) score += (1 - rate) * effects_years(json::array_ref(option, "fail_effects"), state, goal, per_year);
  const std::string_view lane = json::get_text(card, "lane");
  if (json::has(option, "chain_next") && (lane.ends_with("_open") || lane.ends_with("_mid"))) score += 10 * rate;
  return score;
}

}  // namespace road_goal_detail

inline double GoalChooser::score_of(const Json& card, const Json& option, const GameState& state) const {
  const RoadGoal* g = _goal;
  const int realm = state.get_realm_index();
  // On the demon road's side of nascent soul the inner demon is fed; below
  // it, and for every other goal, kept down so the life lives to climb.
  const bool on_demon_road = state.has_tag(GameState::DEMON_PATH_TAG);
  const bool feed_demon = g && (g->demon_rush || (g->demon && realm >= 4 && !(g->calm && on_demon_road)));
  // A fall sought spends the lifespan a failed gate would need to spare.
  const bool fall_now = g && g->fall_at_gate && realm >= g->min_realm &&
                        (g->fall_tags.empty() || std::any_of(g->fall_tags.begin(), g->fall_tags.end(),
                                                             [&](const std::string& t) { return state.has_tag(t); }));
  const bool spend_life = fall_now;
  double score = 0;
  // A realm gate or the final tribulation: climb, unless the goal is a fall.
  if (const Json* hint = json::find(option, "breakthrough_rate_hint"); hint && hint->is_object()) {
    const double rate = json::get_real(*hint, "rate");
    const bool tribulation = json::has(option, "method");
    const bool settled = g && g->settle_realm >= 0 && realm >= g->settle_realm;
    const bool fall = g && (tribulation ? g->fail_tribulation : fall_now || settled);
    score += 20 * (fall ? 1 - rate : rate);
    if (spend_life && !tribulation) score += road_goal_detail::fatal_gate_score(option, state, rate);
    // Climbing, a gate is taken at the posture whose odds most outweigh the
    // years its failure burns, and never one whose failure ends the life.
    if (g && g->climb && !fall && !tribulation && json::has(option, "id")) {
      const double left = static_cast<double>(state.get_stat("lifespan"));
      const double years = road_goal_detail::gate_failure_years(json::get_text(option, "id"), state);
      score += 60 * rate - (1 - rate) * (years >= left ? 300 : years);
    }
    if (g && g->climb && tribulation) score += 60 * rate;
  }
  // A fall sought waits at the gate while no posture's failure would end the life;
  // a life that grows old in its realm waits there for good.
  if (spend_life && json::get_text(option, "breakthrough_action") == "delay")
    score += road_goal_detail::gate_can_kill(state) ? -30 : 30;
  else if (g && !g->fall_at_gate && g->settle_realm >= 0 && realm >= g->settle_realm &&
           json::get_text(option, "breakthrough_action") == "delay")
    score += 40;
  if (g && g->demon && json::get_text(option, "method") == "demonic") score += 40;
  // Resolve burned at a gate for the counters of the burn, or kept unspent.
  if (g && json::get_text(option, "id") == "burn_resolve")
    score += g->hoard_resolve ? -40 : g->hooks.count("resolve_burn") ? 30 : 0;
  if (g && g->hoard_resolve) {
    if (json::has(option, "resolve_gain")) score += 20;
    if (json::has(option, "resolve_spend") || json::get_bool(option, "resolve_fuel_demon")) score -= 20;
  }
  if (g && g->stay && json::get_text(option, "method") == "stay") score += 100;
  for (const Json& e : json::array_ref(option, "effects")) {
    const std::string_view type = json::get_text(e, "type");
    if (type == "forced_ending") {
      const std::string ending = json::get_string(e, "ending");
      // A goal's own ending is taken; another ends the search early.
      score += g && g->endings.count(ending) ? 100 : 10.0 / (1 + road_goal_detail::seen(_endings, ending)) - (g ? 15 : 0);
    } else if (type == "stat_delta") {
      const std::string_view stat = json::get_text(e, "stat");
      const double delta = static_cast<double>(json::get_int(e, "delta"));
      // A fall sought at a gate whose odds pass certainty is brought within
      // reach by the demon's weight on the odds, kept short of its line.
      const bool weigh_gate = g && g->fall_at_gate &&
                              state.get_stat("inner_demon") + delta < state.get_effective_demon_death_threshold() - 4;
      if (stat == "inner_demon")
        score += feed_demon || weigh_gate ? delta : g && g->calm && on_demon_road ? -2 * delta : -0.5 * delta;
      if (stat == "cultivation") score += delta > 0 ? 1 : -1;
      if (stat == "lifespan") score += ((delta > 0) != spend_life ? 0.5 : -0.5) * (g && g->long_life ? 8 : 1);
      if (stat == "combat_power" && g && g->combat) score += 3 * delta;
      if (stat == "combat_power" && g && g->meek) score -= 2 * delta;
    } else if (type == "tag_add") {
      const std::string tag = json::get_string(e, "tag");
      if (g && g->again.count(tag)) score += 20;
      if (state.has_tag(tag)) continue;
      if (tag == GameState::DEMON_PATH_TAG) score += g && g->demon ? 60 : -10;
      // Climbing, the tribulation's review is readied along the way.
      if (g && g->climb) score += _ascent_good.count(tag) ? 15 : _ascent_bad.count(tag) ? -15 : 0;
      if (g && g->tags.count(tag)) score += 40;
      else if (g && g->shun.count(tag)) score -= 40;
      else score += (_rule_tags.count(tag) ? 12.0 : 4.0) / (1 + road_goal_detail::seen(_held, tag));
    } else if (type == "possession_gain" && g && g->treasure) {
      const std::string_view rarity = json::get_text(e, "rarity");
      if (rarity == "purple" || rarity == "orange" || rarity == "red") score += 30;
    } else if (type == "tag_remove") {
      const std::string tag = json::get_string(e, "tag");
      if (g && state.has_tag(tag)) score += g->tags.count(tag) ? -40 : g->shun.count(tag) ? 20 : 0;
    }
  }
  // A tag sought that only the option's failure gives: the option is taken for it.
  if (g)
    for (const Json& e : json::array_ref(option, "fail_effects")) {
      if (json::get_text(e, "type") == "tag_add" && g->tags.count(json::get_string(e, "tag")) &&
          !state.has_tag(json::get_string(e, "tag")))
        score += 25;
      // So is an ending sought that only its failure brings.
      if (json::get_text(e, "type") == "forced_ending" && g->endings.count(json::get_string(e, "ending"))) score += 25;
    }
  if (g)
    for (const std::string& key : g->hooks)
      if (json::has(option, key)) score += 30;
  if (g && g->climb) score += road_goal_detail::climb_score(card, option, state, *g);
  if (const road_goal_detail::FellowAim* aim = g ? road_goal_detail::fellow_aim(*g) : nullptr)
    score += road_goal_detail::fellow_score(*aim, card, option, state);
  // Trees carried to their trials; a trial itself is left to the dice, as
  // its wins, losses and avoids choose among the finales.
  if (json::get_text(option, "tree_outcome") == "accept" && road_goal_detail::tree_stage(card) != "trial") score += 3;
  // A loose cultivator turns every sect's offer away; a tree of a sect's
  // disciples wants one joined.
  const bool loose = g && g->tags.count(std::string(road_goal_detail::LOOSE_TAG));
  if (g && (loose || g->sect) && !state.has_tag(road_goal_detail::LOOSE_TAG)) {
    const std::string_view lane = json::get_text(card, "lane");
    if ((lane == "sect_open" || lane == "sect_trio") && json::get_text(option, "id").starts_with("join"))
      score += loose ? -40 : 40;
  }
  if (g && g->avoid_trials && road_goal_detail::tree_stage(card) == "trial" &&
      json::get_text(option, "tree_outcome") == "avoid")
    score += 40;
  // The trees sought are taken up and their supports accepted; another
  // tree's offer is turned down, as only so many run at once.
  const std::string_view stage = road_goal_detail::tree_stage(card);
  if (g && !g->trees.empty() && json::get_text(option, "tree_outcome") == "accept" && stage != "trial" &&
      !stage.empty())
    score += g->trees.count(std::string(road_goal_detail::tree_id_of(card))) ? 50 : stage == "offer" ? -20 : 0;
  // Their triumphs and costly wins are fought for: every trial taken on.
  if (g && !g->trees.empty() && !g->avoid_trials && !g->trial_mix && road_goal_detail::tree_stage(card) == "trial" &&
      json::get_text(option, "tree_outcome") == "accept")
    score += 40;
  // The truce: the first trial answered by its odds, the second the other way.
  if (g && g->trial_mix && road_goal_detail::tree_stage(card) == "trial") {
    const auto first = _first_trial.find(road_goal_detail::tree_of(card));
    const bool avoid = json::get_text(option, "tree_outcome") == "avoid";
    if (first != _first_trial.end()) score += (first->second == "avoid") != avoid ? 60 : -60;
    else score += avoid != (road_goal_detail::check_rate(option, state) >= 0.75) ? 50 : -50;
  }
  // The hunt fled and the seal shown, not buried.
  if (json::get_bool(option, "royal_hide")) score -= 6;
  if (json::get_int(option, "royal_hunt_relief") < 0 || json::get_bool(option, "royal_reveal")) score += 6;
  // The seal's command is shown where it takes hold, on the demon road or at
  // the third stain; in the upper realms elsewhere the realm's one showing is kept.
  if (g && g->seal_command && json::get_bool(option, "royal_reveal"))
    score += state.has_tag(GameState::DEMON_PATH_TAG) || state.demon_stain_stage() >= 3 ? 60 : realm >= 4 ? -20 : 0;
  return score;
}

}  // namespace xianlu
