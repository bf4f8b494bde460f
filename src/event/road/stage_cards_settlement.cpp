// EventSettlement: cards whose consequences are already prepared. The last
// years' card (a last seclusion or rest), the nameless sutra's pick and the
// three root awakenings. Every one ends its beat with no years passing.

#include <algorithm>

#include "event/event_state.h"
#include "event/scheduler/event_scheduler.h"
#include "event/settlement/event_settlement.h"
#include "event/tree/theme_tree_runtime.h"
#include "state/game_state.h"
#include "numeric/numeric_model.h"

namespace xianlu {

namespace {

// Gives nullptr outside the options; the pointer belongs to the card.
const Json* stage_card_option_at(const Json& card, std::int64_t index) {
  const Json& options = json::array_ref(card, "choices");
  if (index < 0 || index >= static_cast<std::int64_t>(options.size())) return nullptr;
  return &options[static_cast<std::size_t>(index)];
}

std::string stage_card_result_text(const Json& card, std::int64_t index) {
  const Json* option = stage_card_option_at(card, index);
  // A missing option gives an empty text, not an error, so callers can ask after the grant without
  // checking the index again.
  return option && option->is_object() ? json::get_string(*option, "result_text") : "";
}

}  // namespace

// Whether one of the demon path's trees waits for its finale.
bool EventSettlement::_demon_tree_finale_due(const EventState& state) const {
  return ThemeTreeRuntime::demon_tree_finale_due(state.tree_states);
}

// The chosen id may first be turned into rest, and only the final id decides what happens.
// Seclusion fills cultivation and uses up the years, rest ends a retired life here, and any other
// rest is marked as a voluntary death.
Json EventSettlement::_resolve_lifespan_stage(const Json& card, std::int64_t choice_index, EventState& state,
                                              EventPool& pools, EventScheduler& scheduler) {
  const Json* option = stage_card_option_at(card, choice_index);
  if (!option) return invalid_option_outcome();
  std::string id = json::get_string(*option, "id");
  std::string text = json::get_string(*option, "result_text");
  const bool retired = _game.has_tag(EventScheduler::RETIREE_TAG);
  const int realm = _game.get_realm_index();

  // Tested before the demon path, so a retired life on that path gets the retired text.
  if (id == "death_seclusion" && retired) {
    id = "rest";
    text = std::string(LIFESPAN_RETIRED_REST_TEXT);
  } else if (id == "death_seclusion" && _game.is_demon_path_active() &&
             (realm >= 5 || !_demon_tree_finale_due(state))) {
    // On the demon path, seclusion stands only below realm 5 and with a tree's finale due.
    id = "rest";
    text = std::string(LIFESPAN_DEMON_REST_TEXT);
  }

  Json outcome = base_result();
  outcome["success"] = true;
  if (id == "death_seclusion") {
    const std::int64_t hard_limit = NumericModel::get_hard_age_limit(realm);
    const std::int64_t old_lifespan = _game.get_stat("lifespan");
    const std::int64_t old_cultivation = _game.get_stat("cultivation");
    std::int64_t target = 0;
    // From realm 5 on, the target is a cap and no breakthrough is set pending. Below it, the
    // target is the threshold of the next transition and the breakthrough falls due.
    if (realm >= 5) {
      target = NumericModel::get_st_terminal_cap();
    } else {
      target = NumericModel::get_transition_cultivation_threshold(realm, _game.is_dao_initiated());
      state.breakthrough_pending = true;
    }
    target = std::max<std::int64_t>(0, target);
    // The seclusion runs to the last year the life has left, not past it: a
    // lifespan cut short ends before the realm's limit does.
    const std::int64_t last_year = std::min(hard_limit - 1, _game.get_age() + old_lifespan - 1);
    // With a hard limit of 100, age 80 and lifespan 30, the life comes out at 99; with lifespan 5,
    // at 84. A lifespan of 0 would give 79, and the max keeps age from running backwards.
    _game.set_age(std::max(_game.get_age(), last_year));
    _game.set_stat("lifespan", 1);
    _game.set_stat("cultivation", target);
    // The stat is set, not raised, so this can be negative: 120 brought to a target of 100 gives
    // -20, and the chip below changes its wording to match.
    const std::int64_t delta = target - old_cultivation;
    const std::int64_t life_delta = 1 - old_lifespan;
    // set_stat takes absolute values, so the changes are written into the outcome by hand from the
    // old ones read above.
    outcome["stat_changes"] = Json{{"lifespan", life_delta}, {"cultivation", delta}};
    outcome["chips"] = Json::array(
        {Json{{"kind", "stat"}, {"text", "寿元归 1"}, {"stat", "lifespan"}, {"delta", life_delta}},
         Json{{"kind", "stat"},
              {"text", delta >= 0 ? "修为灌满" : "修为敛回冲关之数"},
              {"stat", "cultivation"},
              {"delta", delta}}});
  } else if (retired) {
    _game.end_game(_game.build_ending_with_variants("natural_death"));
  } else {
    _game.mark_voluntary_death();
    // A breakthrough left pending would still count as due, for instance to _inj_egg_offer, so the
    // flag and its prepared roll are dropped together.
    state.breakthrough_pending = false;
    state.pending_breakthrough_roll = Json::object();
  }
  _finish_step(0, outcome, std::move(text), state, pools, scheduler, 0);
  return outcome;
}

Json EventSettlement::_resolve_sutra_choice(const Json& card, std::int64_t choice_index, EventState& state,
                                            EventPool& pools, EventScheduler& scheduler) {
  // The grant comes first and doubles as the check of the index: an empty answer means an invalid
  // option, and nothing is settled.
  const Json granted = _game.skill_offers().resolve_sutra_choice(choice_index);
  if (!granted.is_object() || granted.empty()) return invalid_option_outcome();
  const Json& dao = json::object_ref(granted, "dao");
  Json outcome = base_result();
  outcome["success"] = true;
  outcome["stat_changes"] = json::object_ref(dao, "stat_changes");
  outcome["tags_added"] = json::array_ref(dao, "tags_added");
  outcome["gained_names"] = Json::array({json::get_string(granted, "name")});
  // Asks the life itself, not the grant, so the streak is reset only if the life is now initiated.
  if (_game.is_dao_initiated()) state.fate_state["fail_streak"] = 0;
  _finish_step(0, outcome, stage_card_result_text(card, choice_index), state, pools, scheduler, 0);
  return outcome;
}

// Only reports a grant the caller has already made; the three awakenings share it and differ in
// the resolver they call.
Json EventSettlement::_settle_awakening(const Json& card, std::int64_t choice_index, const Json& granted,
                                        EventState& state, EventPool& pools, EventScheduler& scheduler) {
  if (!granted.is_object() || granted.empty()) return invalid_option_outcome();
  Json outcome = base_result();
  outcome["success"] = true;
  outcome["stat_changes"] = json::object_ref(granted, "stat_changes");
  outcome["tags_added"] = json::array_ref(granted, "tags_added");
  outcome["gained_names"] = json::array_ref(granted, "gained_names");
  _finish_step(0, outcome, stage_card_result_text(card, choice_index), state, pools, scheduler, 0);
  return outcome;
}

Json EventSettlement::_resolve_xu_awakening(const Json& card, std::int64_t choice_index, EventState& state,
                                            EventPool& pools, EventScheduler& scheduler) {
  // The resolver runs as an argument, before _settle_awakening begins. The same index picks the
  // grant and the card's text, so the card's options must keep the order the resolver expects.
  return _settle_awakening(card, choice_index, _game.skill_offers().resolve_xu_awakening(choice_index), state, pools,
                           scheduler);
}

Json EventSettlement::_resolve_tian_awakening(const Json& card, std::int64_t choice_index, EventState& state,
                                              EventPool& pools, EventScheduler& scheduler) {
  return _settle_awakening(card, choice_index, _game.skill_offers().resolve_tian_awakening(choice_index), state, pools,
                           scheduler);
}

Json EventSettlement::_resolve_sword_awakening(const Json& card, std::int64_t choice_index, EventState& state,
                                               EventPool& pools, EventScheduler& scheduler) {
  return _settle_awakening(card, choice_index, _game.skill_offers().resolve_sword_awakening(choice_index), state, pools,
                           scheduler);
}

}  // namespace xianlu
