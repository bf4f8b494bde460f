// Settling a theme-tree card: the silent path with the finale hooks that end
// a demonic arc (the forced ascent, the demonic tribulation, the inner-sect
// reward), and the choice path with its own option gate. Either way the
// tree is told how the stage went.

#include <algorithm>

#include "event/event_pool.h"
#include "event/event_state.h"
#include "event/scheduler/event_scheduler.h"
#include "event/settlement/event_settlement.h"
#include "event/tree/theme_tree_runtime.h"
#include "state/game_state.h"
#include "numeric/numeric_model.h"

namespace xianlu {

namespace {

constexpr std::string_view SECT_INNER_TREE_ID = "sect_inner";

void tree_append_chips(Json& outcome, const Json& chips) {
  if (!chips.is_array() || chips.empty()) return;
  Json& list = outcome["chips"];
  if (!list.is_array()) list = Json::array();
  for (const Json& chip : chips) list.push_back(chip);
}

}  // namespace

Json EventSettlement::_resolve_theme_tree(const Json& card, std::int64_t choice_index, EventState& state,
                                          EventPool& pools, EventScheduler& scheduler) {
  TreeGameScope scope(_game);
  if (json::get_text(card, "mode") == "silent")
    return _resolve_theme_tree_silent(card, choice_index, state, pools, scheduler);

  const Json& choices = json::array_ref(card, "choices");
  if (choice_index < 0 || choice_index >= static_cast<std::int64_t>(choices.size())) return invalid_option_outcome();
  const Json& option = choices[static_cast<std::size_t>(choice_index)];
  const std::string_view tree_id = json::get_text(card, "_tree_id");
  const std::string_view stage = json::get_text(card, "tree_stage");

  // Requirements on tree cards are not scaled by the card.
  GateResult gate = _chain_gate_choice(option, 1.0, _fortune_scale_for_event(card));
  const bool failed = gate.fail_mode;
  const std::int64_t years = _resolve_advance_years(card, gate.option_members, 0);
  Json outcome = _game.apply_v19_effects(gate.effects(), _combat_scale_for_event(card, scheduler), gate.mitigate_losses);
  outcome["success"] = !failed;
  tree_append_chips(outcome, _apply_daoist_settlement(card, option, state, failed));
  _apply_fellow_talk(card, option, state, failed);
  const std::int64_t gain = _apply_cultivation_gain(years);
  _finish_step(years, outcome, std::move(gate.result_text), state, pools, scheduler, gain);
  ThemeTreeRuntime::on_resolved(state.tree_states, tree_id, stage, json::get_text(card, "id"),
                                json::get_text(option, "tree_outcome"), !failed);
  return outcome;
}

Json EventSettlement::_resolve_theme_tree_silent(const Json& card, std::int64_t choice_index, EventState& state,
                                                 EventPool& pools, EventScheduler& scheduler) {
  const std::string_view tree_id = json::get_text(card, "_tree_id");
  const std::string_view stage = json::get_text(card, "tree_stage");
  const std::string ascend = json::get_string(card, "tree_realm_ascend");
  const bool demonic = json::get_bool(card, "tree_demonic_tribulation");
  const bool finale = stage == "finale";
  const bool hook = finale && (demonic || !ascend.empty());

  std::int64_t years = _resolve_advance_years(card, json::empty_object(), choice_index, scheduler,
                                              scheduler.pending_rolled_years);
  Json outcome =
      _game.apply_v19_effects(json::array_ref(card, "effects"), _combat_scale_for_event(card, scheduler), false);
  if (hook) {
    // The years may not end the life before its hook: the yearly injury
    // drain counts against the lifespan as well.
    const bool injured = std::any_of(GameState::INJURY_TAGS.begin(), GameState::INJURY_TAGS.end(),
                                     [&](std::string_view t) { return _game.has_tag(t); });
    const std::int64_t drain = injured ? std::max<std::int64_t>(0, NumericModel::get_injury_yearly_drain()) : 0;
    const std::int64_t safe = std::min((_game.get_stat("lifespan") - 1) / (1 + drain),
                                       _game.get_effective_hard_age_limit() - _game.get_age() - 1);
    years = std::clamp<std::int64_t>(years, 0, std::max<std::int64_t>(0, safe));
  }
  const std::int64_t gain = _apply_cultivation_gain(years);
  const std::int64_t age_before = _game.get_age();
  _finish_step(years, outcome, json::get_string(card, "result_text"), state, pools, scheduler, gain);

  if (finale && !ascend.empty() && _life_running()) {
    const Json ascent = _game.breakthroughs().apply_demon_realm_ascend(ascend);
    if (json::get_bool(ascent, "ok")) {
      _settle_pending_assists_on_advance(state, _prev_gate_target(ascend));
      Json& changes = outcome["stat_changes"];
      if (!changes.is_object()) changes = Json::object();
      for (const auto& [stat, value] : json::object_ref(ascent, "stat_changes").items()) changes[stat] = value;
      tree_append_chips(outcome, json::array_ref(ascent, "chips"));
    }
  }
  if (stage != "cooled")
    ThemeTreeRuntime::on_resolved(state.tree_states, tree_id, stage, json::get_text(card, "id"), "accept", true);

  if (finale && demonic && _life_running()) {
    Json end = _finish_tribulation_with_method("demonic", state, pools, scheduler, false);
    // The beat ended once, above: its chips and notice stay with the tribulation.
    Json chips = json::array_ref(outcome, "chips");
    for (const Json& chip : json::array_ref(end, "chips")) chips.push_back(chip);
    end["chips"] = std::move(chips);
    const std::string notice = json::get_string(outcome, "relic_save_notice_line");
    if (!notice.empty()) end["relic_save_notice_line"] = notice;
    return end;
  }
  if (finale && tree_id == SECT_INNER_TREE_ID) {
    const std::string chain = json::get_string(card, "reward_chain");
    // The reward is the pill toward foundation: a life that met it already, or
    // that reached foundation before the tree ended, is not offered it again.
    if (!chain.empty() && !state.played_ids.has(chain) && _game.get_realm_index() == 1) {
      state.chain(1).set_event(chain);
      state.played_ids.add(chain);
    }
  }
  if (json::get_text(outcome, "result_text").empty()) {
    const std::string filler = _filler_years_text(state, age_before);
    if (!filler.empty()) outcome["result_text"] = filler;
  }
  return outcome;
}

}  // namespace xianlu
