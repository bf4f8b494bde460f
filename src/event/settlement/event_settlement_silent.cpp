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

Json EventSettlement::_resolve_silent(const Json& card, std::int64_t choice_index, EventState& state,
                                      EventPool& pools, EventScheduler& scheduler) {
  const std::string id = json::get_string(card, "id");
  const bool opening = json::get_string(card, "stage") == "opening";

  if (id == ENDING_EPILOGUE_EVENT_ID) state.ending_epilogue_done = true;
  if (id == DEMON_WARNING_EVENT_ID) state.demon_warning_done = true;

  // The years shown on the button are the years that pass.
  const std::int64_t years =
      opening ? 0
              : _resolve_advance_years(card, Json::object(), choice_index, scheduler, scheduler.pending_rolled_years);

  Json outcome = _game.apply_v19_effects(json::array_ref(card, "effects"), _combat_scale_for_event(card, scheduler),
                                         false);
  // The poor family's resolve income joins here with the resolve ledger.

  Json gain_ctx = Json::object();
  gain_ctx["suppress_passive_cultivation"] =
      json::get_bool(card, "suppress_passive_cultivation") || _has_forced_ending(json::array_ref(card, "effects"));
  const std::int64_t gain = _apply_cultivation_gain(years, gain_ctx);
  const std::int64_t age_before = _game.get_age();

  const Json* own_raw = json::find(card, "result_text");
  const std::string own_text = own_raw && own_raw->is_string() ? own_raw->get<std::string>() : "";

  _finish_step(years, outcome, own_text, state, pools, scheduler, gain);

  const std::string own_resolved = _resolve_identity(own_text, state, scheduler);
  if (!own_resolved.empty()) {
    std::string text = own_resolved;
    const std::string notice = json::get_string(outcome, "relic_save_notice_line");
    if (!notice.empty() && !text::contains(text, notice)) text = text.empty() ? notice : text + "\n" + notice;
    outcome["result_text"] = text;
  }

  if (json::get_string(outcome, "result_text").empty() && !opening) {
    const std::string filler = _filler_years_text(state, age_before);
    if (!filler.empty()) outcome["result_text"] = filler;
  }

  // The farewell closes the life, whatever its years would still allow.
  if (id == ENDING_EPILOGUE_EVENT_ID && _game.is_game_active()) {
    _game.end_life_after_farewell();
    if (!_game.is_game_active()) outcome["ending"] = _game.get_last_ending();
  }

  if (id == DEMON_DEATH_CARD_EVENT_ID && _life_running()) {
    Json ending = _game.finalize_deferred_demon_death();
    if (ending.is_object() && !ending.empty()) outcome["ending"] = std::move(ending);
  }

  if (opening) scheduler.opening_index += 1;
  return outcome;
}

}  // namespace xianlu
