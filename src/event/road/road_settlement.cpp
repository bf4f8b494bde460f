// EventSettlement: the answers of the mortal road's cards. The fate chain's
// two riddles, the invitation quiz, the boiled egg and the first whisper.

#include <array>

#include "core/random.h"
#include "core/text_variant.h"
#include "data/possession_definitions.h"
#include "event/event_state.h"
#include "event/road/dao_initiation.h"
#include "event/road/fate_chain.h"
#include "event/scheduler/event_scheduler.h"
#include "event/settlement/event_settlement.h"
#include "state/game_state.h"
#include "numeric/numeric_model.h"

namespace xianlu {

namespace {

// The option at the index, or nullptr outside the card's options.
const Json* road_option_at(const Json& card, std::int64_t index) {
  const Json& options = json::array_ref(card, "choices");
  // The sign is tested before the cast, since a negative index would turn into a huge size_t. With
  // two options, 0 and 1 pass while -1 and 2 give nullptr. The pointer reaches into the card and
  // holds only as long as the card does.
  if (index < 0 || index >= static_cast<std::int64_t>(options.size())) return nullptr;
  return &options[static_cast<std::size_t>(index)];
}

}  // namespace

void EventSettlement::_merge_initiation(Json& outcome, const Json& initiation) {
  _merge_stat_changes_into(_member(outcome, "stat_changes"), json::object_ref(initiation, "stat_changes"));
  _merge_string_arrays_into(_member(outcome, "tags_added"), json::array_ref(initiation, "tags_added"));
  _merge_string_arrays_into(_member(outcome, "gained_names"), json::array_ref(initiation, "gained_names"));
  // Unlike the merged fields above, chips replace whatever the outcome held, and only when the
  // initiation brings an array.
  if (const Json* chips = json::find(initiation, "chips"); chips && chips->is_array()) outcome["chips"] = *chips;
}

void EventSettlement::_append_initiation_line(std::string& text, const Json& initiation) {
  const std::string_view line = json::get_text(initiation, "line");
  if (line.empty()) return;
  // The break is added only between two texts, so a line standing alone does not start with an
  // empty row.
  if (!text.empty()) text += "\n";
  text += line;
}

// Grants the fortune, records it in the outcome and returns a line for the caller to append. A
// compensation of zero or less changes nothing and returns an empty text.
std::string EventSettlement::_apply_fate_miss_compensation(Json& outcome, std::string_view step) {
  const std::int64_t comp = NumericModel::get_fate_miss_compensation(step);
  if (comp <= 0) return "";
  _game.add_stat("fortune", comp);
  Json& changes = outcome["stat_changes"];
  if (!changes.is_object()) changes = Json::object();
  // Added to what the option's effects already recorded: a recorded 2 and a compensation of 3 show
  // as 5.
  changes["fortune"] = json::get_int(changes, "fortune") + comp;
  return std::string(FATE_MISS_LINES[static_cast<std::size_t>(TextVariantRng::roll_index(static_cast<int>(FATE_MISS_LINES.size())))]);
}

void EventSettlement::_attempt_late_life_dao(const Json& option, Json& outcome, std::string& result_text,
                                            const EventState& state) {
  // The fate chain's pity counts here too, but the attempt never moves it.
  const double rate = NumericModel::get_late_life_dao_probability(
      _game.get_stat("fortune"), NumericModel::get_fate_pity_bonus(json::get_int(state.fate_state, "fail_streak")));
  // The comparison is strict: at a rate of 0.3 a draw of 0.29 opens the gate and 0.3 does not.
  const bool opened = global_rng().real() < rate;
  if (opened) _merge_initiation(outcome, _game.dao_entry().initiate_dao(Json::object(), Json::object(), /*told_by_card=*/true));
  const Json* own = json::find(option, opened ? "result_success" : "result_failure");
  // Most lives that make the attempt see the gate open, so that line has tellings of its own.
  const Json& tellings = json::array_ref(option, "result_successes");
  // A failure skips the tellings even when the option has them. With neither tellings nor a text
  // of its own, the caller's result_text stays, and the note below is still added.
  if (opened && !tellings.empty())
    result_text = json::loose_text(
        tellings[static_cast<std::size_t>(TextVariantRng::roll_index(static_cast<int>(tellings.size())))]);
  else if (own)
    result_text = json::loose_text(*own);
  result_text += "\n";
  result_text += opened ? LATE_DAO_OPENED_NOTE : LATE_DAO_CLOSED_NOTE;
}

// A right answer to a1 leaves the chain active at a2, so _inj_active_chain can present the second
// riddle. A miss at a1 ends the chain, and a2 ends it either way.
Json EventSettlement::_resolve_fate_chain(const Json& card, std::int64_t choice_index, EventState& state,
                                          EventPool& pools, EventScheduler& scheduler) {
  Json& fate = state.fate_state;
  const std::string stage = json::get_string(fate, "chain_stage");
  const std::string step = json::get_string(fate, "chain_step", "a1");
  const Json* option = road_option_at(card, choice_index);
  // Leaves before anything is written, so a bad index keeps the chain at its step.
  if (!option) return invalid_option_outcome();
  // _present_chain_event stores the variant it settled on, so the answer is judged against the
  // telling that was shown.
  const std::int64_t variant = json::get_int(fate, "chain_variant");
  const std::string origin = _game.get_origin_id();
  const bool right = FateChain::is_correct_choice(origin, stage, step, variant, choice_index) ||
                     FateChain::is_lucky_pass(origin, stage, step, variant);
  // Tested by presence, not by value: an override of 0 means no years pass, and only a missing one
  // falls back to the step's years.
  const std::int64_t years = json::has(card, "advance_override") ? json::get_int(card, "advance_override")
                                                                 : FateChain::get_step_advance_years();
  // Applied before right and wrong part ways, so a wrong answer has its option's effects too, with
  // the compensation on top.
  Json outcome = _game.apply_v19_effects(json::array_ref(*option, "effects"), _combat_scale_for_event(card, scheduler));
  std::string text = json::get_string(*option, "result_text");
  if (step == "a1") {
    if (right)
      fate["chain_step"] = "a2";
    else {
      fate["chain_active"] = false;
      text += _apply_fate_miss_compensation(outcome, "a1");
    }
  } else if (step == "a2") {
    fate["chain_active"] = false;
    if (right) {
      // The card that opens the Dao says what was given: the life's record lists it at this age.
      const Json initiation = _game.dao_entry().initiate_dao();
      _merge_initiation(outcome, initiation);
      _append_initiation_line(text, initiation);
      fate["fail_streak"] = 0;
    } else {
      text += _apply_fate_miss_compensation(outcome, "a2");
    }
  }
  outcome["success"] = right;
  // Runs after the riddle is settled, so it works on the life as an initiation has left it.
  const std::int64_t gain = _apply_cultivation_gain(years);
  _finish_step(years, outcome, std::move(text), state, pools, scheduler, gain);
  return outcome;
}

Json EventSettlement::_resolve_dao_invitation(const Json& card, std::int64_t choice_index, EventState& state,
                                              EventPool& pools, EventScheduler& scheduler) {
  const Json* option = road_option_at(card, choice_index);
  if (!option) return invalid_option_outcome();
  // The pity card carries one option, so its index is 0 whatever place the right answer had in the
  // full list. If that was 2, comparing indexes would call the only answer wrong, so the flag
  // decides first.
  const bool right = json::get_bool(card, "dao_pity_single") ||
                     DaoInitiation::is_correct_choice(json::get_string(card, "id"), choice_index);
  std::int64_t years = json::get_int(card, "advance_override");
  Json outcome = _game.apply_v19_effects(json::array_ref(*option, "effects"), _combat_scale_for_event(card, scheduler));
  std::string text = json::get_string(*option, "result_text");
  if (right) {
    _game.dao_entry().mark_dao_invitation_used();
    _game.dao_entry().clear_dao_invitation();
    const Json initiation = _game.dao_entry().initiate_dao();
    _merge_initiation(outcome, initiation);
    _append_initiation_line(text, initiation);
    // The invitation and the fate chain lead to the same initiation, so success here also resets
    // the streak that feeds the chain's pity bonus.
    state.fate_state["fail_streak"] = 0;
  } else {
    // The invitation is not cleared here. _inj_dao_invitation reads the miss count and narrows the
    // quiz once it reaches DAO_INVITATION_MISS_PITY.
    _game.dao_entry().dao_invitation_register_miss();
    // A miss replaces the card's own years, so this has to come before the gain and the step are
    // worked out from them.
    years = DaoEntry::DAO_INVITATION_MISS_YEARS;
  }
  outcome["success"] = right;
  const std::int64_t gain = _apply_cultivation_gain(years);
  _finish_step(years, outcome, std::move(text), state, pools, scheduler, gain);
  return outcome;
}

Json EventSettlement::_resolve_egg_offer(const Json& card, std::int64_t choice_index, EventState& state,
                                         EventPool& pools, EventScheduler& scheduler) {
  const Json* option = road_option_at(card, choice_index);
  if (!option) return invalid_option_outcome();
  const std::int64_t years = json::get_int(card, "advance_override");
  Json outcome = _game.apply_v19_effects(json::array_ref(*option, "effects"), _combat_scale_for_event(card, scheduler));
  // The bonus waits only when the egg was really eaten.
  if (json::get_bool(*option, "egg_use") &&
      _game.relics().try_consume_relic(PossessionDefinitions::SUPREME_BOILED_EGG, "冲关择用"))
    _game.egg_offer().arm_egg_bonus();
  // Marked for eating and keeping alike, but not for an invalid index, which has already returned.
  _game.egg_offer().mark_egg_offer_shown();
  const std::int64_t gain = _apply_cultivation_gain(years);
  _finish_step(years, outcome, json::get_string(*option, "result_text"), state, pools, scheduler, gain);
  return outcome;
}

Json EventSettlement::_resolve_first_whisper(const Json& card, std::int64_t choice_index, EventState& state,
                                             EventPool& pools, EventScheduler& scheduler) {
  // The whisper's card passes no years: its override is 0.
  const std::int64_t years =
      _resolve_advance_years(card, Json::object(), choice_index, scheduler, scheduler.pending_rolled_years);
  // No option is looked up, so any index settles the whisper the same way and the result text
  // stays empty.
  Json outcome = base_result();
  outcome["removed_names"] = Json::array();
  outcome["success"] = true;
  const std::int64_t gain = _apply_cultivation_gain(years);
  _finish_step(years, outcome, "", state, pools, scheduler, gain);
  return outcome;
}

}  // namespace xianlu
