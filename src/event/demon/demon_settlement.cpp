// The demon path's answers that do more than their effects: asking heaven on
// the final card and seizing the gate of the ascend fallback.

#include "event/scheduler/event_scheduler.h"
#include "event/settlement/event_settlement.h"
#include "state/game_state.h"
#include "state/live_stats_loan.h"
#include "endings/late_game_tribulation.h"
#include "endings/late_game_tribulation_endings.h"

namespace xianlu {

void EventSettlement::_settle_demon_card_choice(const Json& card, const Json& option, Json& outcome,
                                                EventState& state) {
  if (!_life_running()) return;
  // Read in place: only the two fixed ids below are answered.
  const std::string_view id = json::get_text(card, "id");
  const std::string_view answer = json::get_text(option, "id");
  if (id == EventScheduler::DEMON_FINAL_CARD_EVENT_ID && answer == "ask_heaven") {
    if (!_game.has_tag(EventScheduler::DEMON_ASK_HEAVEN_TAG)) {
      _game.add_tag(EventScheduler::DEMON_ASK_HEAVEN_TAG, "ming");
      outcome["tags_added"].push_back(std::string(EventScheduler::DEMON_ASK_HEAVEN_TAG));
    }
    Json trial;
    Json ending;
    {
      // The life as it mounts the platform, lent with its live stats; the
      // ceremony staged before the ending writes nothing of the record.
      const LiveStatsLoan mounted(_game);
      trial = LateGameDefinitions::get_tribulation_outcome(
          mounted.view(), "demonic", json::get_real(state.st_state, "tribulation_chance_delta"), false);
      const bool success = json::get_bool(trial, "success");
      state.st_state["tribulation_method"] = "demonic";
      _game.breakthroughs().stage_tribulation_ceremony(success);
      // The tribulation's own ending: a breach of heaven is no death of old age.
      ending = LateGameDefinitions::build_tribulation_ending(mounted.view(), trial);
    }
    _game.end_game(ending);
    outcome["ending"] = std::move(ending);
    outcome["tribulation"] = trial;
    return;
  }
  if (id == EventScheduler::DEMON_ASCEND_FALLBACK_EVENT_ID && answer == "seize_gate") {
    Json rise = _game.breakthroughs().apply_demon_realm_ascend("spirit_transformation");
    if (rise.empty()) return;
    for (auto& [stat, delta] : json::object_ref(rise, "stat_changes").items())
      outcome["stat_changes"][stat] = json::get_int(outcome["stat_changes"], stat) + delta.get<std::int64_t>();
    for (const Json& chip : json::array_ref(rise, "chips")) outcome["chips"].push_back(chip);
  }
}

}  // namespace xianlu
