// EventSettlement: silent cards — pool cards with one button, the openings of
// a life and the scheduler's own silent cards (epilogue, demon warning, demon
// death card).

#include "core/text.h"
#include "event/event_pool.h"
#include "event/event_state.h"
#include "event/scheduler/event_scheduler.h"
#include "event/settlement/event_settlement.h"
#include "state/game_state.h"

namespace xianlu {

Json EventSettlement::_resolve_silent(const Json& card, std::int64_t /*choice_index*/, EventState& state,
                                      EventPool& pools, EventScheduler& scheduler) {
  // The card does not change while it is settled: its members are found once.
  const CardMembers found(card);
  const std::string_view id = json::text_or(found.id);
  const bool opening = json::text_or(found.stage) == "opening";

  if (id == ENDING_EPILOGUE_EVENT_ID) {
    state.ending_epilogue_done = true;
    // The farewell closes the life: no madness of its last years comes first and spends a save.
    _game.mark_demon_check_grace();
  }
  if (id == DEMON_WARNING_EVENT_ID) state.demon_warning_done = true;

  // The years shown on the button are the years that pass.
  const std::int64_t years =
      opening ? 0 : _resolve_advance_years(found, GateResult::OptionMembers{}, scheduler.pending_rolled_years);

  const Json& effects = json::array_or_empty(found.effects);
  Json outcome = _game.apply_v19_effects(effects, _combat_scale_for_event(card, scheduler), false);
  // The poor family's resolve income joins here with the resolve ledger.

  // The card's effect list is read again after the effects: the card itself does not change.
  const bool suppressed = found.suppress_passive_cultivation && json::to_bool(*found.suppress_passive_cultivation);
  const std::int64_t gain = _apply_cultivation_gain(years, suppressed || _has_forced_ending(effects));
  const std::int64_t age_before = _game.get_age();

  std::string own_text(json::text_or(found.result_text));

  // The card's own text, then the beat's notice line unless the text holds it already.
  if (!own_text.empty() && own_text.find('{') == std::string::npos) {
    // A text without placeholders reads the same after the beat: it is handed
    // over, and the beat's result, which opens with it, is cut to the same end.
    const std::size_t own_size = own_text.size();
    _finish_step(years, outcome, std::move(own_text), state, pools, scheduler, gain);
    _end_with_own_text(outcome, own_size);
  } else {
    _finish_step(years, outcome, own_text, state, pools, scheduler, gain);
    std::string text = own_text.empty() ? std::move(own_text) : _resolve_identity(own_text, state, scheduler);
    if (!text.empty()) {
      const std::string_view notice = json::get_text(outcome, "relic_save_notice_line");
      if (!notice.empty() && !text::contains(text, notice)) {
        text += '\n';
        text += notice;
      }
      outcome["result_text"] = std::move(text);
    }
  }

  if (json::get_text(outcome, "result_text").empty() && !opening) {
    const std::string filler = _filler_years_text(state, age_before);
    if (!filler.empty()) outcome["result_text"] = filler;
  }

  // The farewell closes the life, whatever its years would still allow.
  if (id == ENDING_EPILOGUE_EVENT_ID && _game.is_game_active()) {
    _game.deferred_deaths().end_life_after_farewell();
    if (!_game.is_game_active()) outcome["ending"] = _game.get_last_ending();
  }

  if (id == DEMON_DEATH_CARD_EVENT_ID && _life_running()) {
    Json ending = _game.deferred_deaths().finalize_deferred_demon_death();
    if (ending.is_object() && !ending.empty()) outcome["ending"] = std::move(ending);
  }

  if (opening) scheduler.opening_index += 1;
  return outcome;
}

void EventSettlement::_end_with_own_text(Json& outcome, std::size_t own_size) {
  // The outcome is ours to change: its member is found through the reading look-up.
  const Json* found = json::find(outcome, "result_text");
  if (!found || !found->is_string()) return;
  std::string& text = const_cast<Json*>(found)->get_ref<std::string&>();
  const std::string_view own = std::string_view(text).substr(0, own_size);
  const std::string_view notice = json::get_text(outcome, "relic_save_notice_line");
  if (notice.empty() || text::contains(own, notice)) {
    text.resize(own_size);
    return;
  }
  const std::string_view tail = std::string_view(text).substr(own_size);
  if (tail.size() == notice.size() + 1 && tail[0] == '\n' && tail.substr(1) == notice) return;
  text.resize(own_size);
  text += '\n';
  text += notice;
}

}  // namespace xianlu
