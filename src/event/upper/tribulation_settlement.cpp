// The tribulation's answers: the card's method or delay, the waves that move
// the chance, and the final step that rolls the outcome and ends the life.

#include <algorithm>

#include "core/log.h"
#include "core/random.h"
#include "event/event_pool.h"
#include "event/event_state.h"
#include "event/scheduler/event_scheduler.h"
#include "event/settlement/event_settlement.h"
#include "state/game_state.h"
#include "state/live_stats_loan.h"
#include "endings/late_game_definitions.h"
#include "numeric/numeric_model.h"

namespace xianlu {

namespace {

constexpr const char* TRIB_DELAY_DEFAULT_TEXT = "你按住神念，静待劫期。";
constexpr const char* TRIB_FIRST_WAVE_TEXT = "你踏上劫台，天地骤然无声。第一波劫雷已在云中成形。";
// Counts toward the ±0.1 bound kept by _add_tribulation_delta: from a stored 0, two delays reach
// 0.1 and a third adds nothing to the chance, though it still costs its inner demon.
constexpr double TRIB_DELAY_DELTA = 0.05;

// Whether the life holds every (`all`) or any of the wanted tags; only texts count.
bool trib_tags_hold(const GameState& game, const Json& wanted, bool all) {
  // An empty or missing list answers `all` itself, which suits both callers: no requires_tags lets
  // a wave through (true), no forbid_tags blocks nothing (false).
  if (!wanted.is_array() || wanted.empty()) return all;
  for (const auto& w : wanted) {
    // An entry that is not text counts as not held, so it fails a required list but is passed over
    // in a forbidden one.
    const bool held = w.is_string() && game.has_tag(w.get_ref<const std::string&>());
    if (all && !held) return false;
    if (!all && held) return true;
  }
  return all;
}

}  // namespace

// Settles one answer of the card in one of three ways: "delay" pushes the card into the future,
// three ids go straight to the final step, and any other id is stored as the method and starts the
// waves. The final step is also taken when no first wave fits.
Json EventSettlement::_resolve_tribulation_card(const Json& card, std::int64_t choice_index, EventState& state,
                                                EventPool& pools, EventScheduler& scheduler) {
  const Json& options = json::array_ref(card, "choices");
  if (choice_index < 0 || choice_index >= static_cast<std::int64_t>(options.size())) return invalid_option_outcome();
  const Json& option = options[static_cast<std::size_t>(choice_index)];
  const std::string id = json::get_string(option, "id");
  if (id == "delay") {
    const auto params = NumericModel::get_st_jieqi_params();
    // The `+ 1` works from a missing field too, which reads as 0 on the first delay.
    state.st_state["tribulation_delay_count"] = json::get_int(state.st_state, "tribulation_delay_count") + 1;
    const std::int64_t lo = params.represent_gap_min;
    // Keeps the range from turning upside down: a minimum of 4 with a maximum of 2 gives 4 to 4,
    // not 4 to 2.
    const std::int64_t hi = std::max(lo, params.represent_gap_max);
    // The next showing is an absolute mark on post_dao_event_count, not a countdown: at count 20 a
    // drawn gap of 3 stores 23.
    state.st_state["tribulation_card_next"] = state.post_dao_event_count + global_rng().range(lo, hi);
    _game.add_stat("inner_demon", params.delay_inner_demon);
    _add_tribulation_delta(state.st_state, TRIB_DELAY_DELTA);
    Json outcome = base_result();
    outcome["stat_changes"] = Json{{"inner_demon", params.delay_inner_demon}};
    const std::string text = json::get_string(option, "result_text");
    _finish_step(0, outcome, text.empty() ? std::string(TRIB_DELAY_DEFAULT_TEXT) : text, state, pools, scheduler);
    return outcome;
  }
  // These ids take no waves and leave tribulation_method unwritten, since the method is handed on
  // directly. Of the three, only the two "xu_" ids have their success forced later; "stay" keeps
  // the outcome it is given.
  if (id == "stay" || id == "xu_departure" || id == "xu_ascending")
    return _finish_tribulation_with_method(id, state, pools, scheduler);
  // Kept in st_state because the roll comes beats later, when _finish_tribulation_roll reads it
  // back. The index must be set before _pick_next_wave, which looks for the wave_order equal to
  // it.
  state.st_state["tribulation_method"] = id;
  state.st_state["tribulation_wave_index"] = 0;
  const Json* wave = _pick_next_wave(state, pools, scheduler);
  if (!wave) return _finish_tribulation_with_method(id, state, pools, scheduler);
  std::string wave_id = json::get_string(*wave, "id");
  // Marked as played before the string is moved into the slot; after the move wave_id no longer
  // holds a usable id.
  state.played_ids.add(wave_id);
  state.chain(5).set_event(std::move(wave_id));
  Json outcome = base_result();
  _finish_step(0, outcome, TRIB_FIRST_WAVE_TEXT, state, pools, scheduler);
  return outcome;
}

// Finds the waves whose order equals the stored index and whose tag gates the life meets, then
// draws one evenly. It neither marks the wave as played nor moves the index: both callers mark and
// arm it themselves. The pointer leads to the record itself, not a copy, and null means the waves
// are over.
const Json* EventSettlement::_pick_next_wave(EventState& state, EventPool& pools, EventScheduler& scheduler) {
  const std::int64_t wanted = json::get_int(state.st_state, "tribulation_wave_index");
  EventList candidates;
  for (const Json* e : pools.unplayed_events(pools.pool("st_tribulation_wave"), state.played_ids, _game.get_origin_id(),
                                             "", json::get_bool(state.qi_state, "sect_joined"))) {
    // A record without wave_order reads as 99, so it stays out of the early waves instead of
    // passing for wave 0.
    if (json::get_int(*e, "wave_order", 99) != wanted) continue;
    if (!trib_tags_hold(_game, json::array_ref(*e, "requires_tags"), true)) continue;
    if (trib_tags_hold(_game, json::array_ref(*e, "forbid_tags"), false)) continue;
    candidates.push_back(e);
  }
  // Runs after the gates and may change the list, so emptiness is tested only on what it returns.
  candidates = scheduler.apply_cross_run_filter_graduated(candidates);
  if (candidates.empty()) return nullptr;
  // A single candidate is taken without using up a random number. Otherwise both ends of the range
  // can be drawn, hence the `- 1`: three candidates give 0 to 2.
  const Json* picked = candidates.size() == 1
                           ? candidates.front()
                           : candidates[static_cast<std::size_t>(
                                 global_rng().range(0, static_cast<std::int64_t>(candidates.size()) - 1))];
  // An empty record stands for no wave, as it did when the wave was copied out.
  return picked->empty() ? nullptr : picked;
}

// Settles one wave, then arms the next one or the roll. Unlike the card, it does not refuse a bad
// index: the option becomes an empty object, no gate is run and no chance moves, yet the wave
// index still goes up and the chain goes on.
Json EventSettlement::_resolve_tribulation_wave(const Json& card, std::int64_t choice_index, EventState& state,
                                                EventPool& pools, EventScheduler& scheduler) {
  const Json& options = json::array_ref(card, "choices");
  const bool in_range = choice_index >= 0 && choice_index < static_cast<std::int64_t>(options.size());
  const Json& option = in_range && options[static_cast<std::size_t>(choice_index)].is_object()
                           ? options[static_cast<std::size_t>(choice_index)]
                           : json::empty_object();
  const double combat_scale = _combat_scale_for_event(card, scheduler);
  GateResult gate;
  if (!option.empty()) {
    gate = _chain_gate_choice(option, combat_scale, _fortune_scale_for_event(card));
    // A failed gate uses fail_tribulation_delta only if the option has that field; otherwise the
    // ordinary delta applies to failure as well. With 0.04 and a fail value of -0.02, failing
    // moves the chance by -0.02.
    double delta = json::get_real(option, "tribulation_delta");
    if (gate.fail_mode && json::has(option, "fail_tribulation_delta"))
      delta = json::get_real(option, "fail_tribulation_delta");
    if (delta != 0.0) _add_tribulation_delta(state.st_state, delta);
  }
  Json outcome = _game.apply_v19_effects(gate.effects(), combat_scale, gate.mitigate_losses);
  outcome["success"] = !gate.fail_mode;
  // Must come before _pick_next_wave, which reads this index. Orders have to be unbroken: with
  // waves 0 and 2 only, index 1 finds nothing and the roll follows at once.
  state.st_state["tribulation_wave_index"] = json::get_int(state.st_state, "tribulation_wave_index") + 1;
  if (const Json* next = _pick_next_wave(state, pools, scheduler); !next) {
    // The stored method stays in st_state for the roll to use.
    state.chain(5).set_event(EventScheduler::TRIBULATION_ROLL_EVENT_ID);
  } else {
    std::string wave_id = json::get_string(*next, "id");
    state.played_ids.add(wave_id);
    state.chain(5).set_event(std::move(wave_id));
  }
  _finish_step(0, outcome, std::move(gate.result_text), state, pools, scheduler);
  return outcome;
}

Json EventSettlement::_resolve_tribulation_roll(const Json& card, std::int64_t choice_index, EventState& state,
                                                EventPool& pools, EventScheduler& scheduler) {
  (void)card;
  (void)choice_index;
  // The answer given makes no difference, so the index is not checked.
  return _finish_tribulation_roll(state, pools, scheduler);
}

Json EventSettlement::_finish_tribulation_roll(EventState& state, EventPool& pools, EventScheduler& scheduler) {
  std::string method = json::get_string(state.st_state, "tribulation_method");
  // Stands in when the roll is reached with no method stored.
  if (method.empty()) method = "steady";
  return _finish_tribulation_with_method(method, state, pools, scheduler);
}

// Fixes the method, rolls the outcome, builds the ending from it and ends the life, in that order.
// `finish_beat` is false when the caller's beat is already over; the ending text is then put into
// the result directly.
Json EventSettlement::_finish_tribulation_with_method(std::string method, EventState& state, EventPool& pools,
                                                      EventScheduler& scheduler, bool finish_beat) {
  // Replaces the method before anything reads it, so on the demon path even "xu_departure" and
  // "xu_ascending" lose their forced success.
  if (_game.is_demon_path_active()) method = "demonic";
  const std::vector<std::string> tags = _game.get_tags();
  const double delta = _tribulation_final_delta(state.st_state, tags);
  // The roll and the ending read the life lent with its live stats; the
  // demonic ceremony staged between them writes nothing of the record.
  const bool demonic = method == "demonic";
  // Declared outside the block because both are needed after the loan is gone; `live` must not be
  // used past the closing brace.
  Json outcome;
  Json ending;
  {
    const LiveStatsLoan loan(_game);
    const Json& live = loan.view();
    const bool guaranteed = LateGameDefinitions::tribulation_guarantee_qualified(live);
    // Also called for the two "xu_" methods. Their success, ending type and failure reasons are
    // then overwritten, while the other fields, such as chance and score, stay as computed.
    outcome = LateGameDefinitions::get_tribulation_outcome(live, method, delta, guaranteed);
    if (method == "xu_departure" || method == "xu_ascending") {
      outcome["success"] = true;
      outcome["ending_type"] = method;
      outcome["failure_reasons"] = Json::array();
    }
    logf("GameState: 渡劫掷定 — chance=%.2f score=%d method=%s guaranteed=%s", json::get_real(outcome, "chance"),
         static_cast<int>(json::get_int(outcome, "score")), method, guaranteed ? "true" : "false");
    // Needs the final success, so it follows the overwrite above.
    if (demonic) _game.breakthroughs().stage_tribulation_ceremony(json::get_bool(outcome, "success"));
    ending = LateGameDefinitions::build_tribulation_ending(live, outcome);
  }
  _game.breakthroughs().set_terminal_state("resolved");
  Json result = base_result();
  // A beat that already ended (a tree finale) is not ended a second time.
  if (finish_beat)
    _finish_step(0, result, json::get_string(ending, "text"), state, pools, scheduler);
  else
    result["result_text"] = json::get_string(ending, "text");
  // Cleared after the beat's own checks, which could arm a card for a life that ends here.
  state.chain(5).clear_event();
  // Comes last, once the beat is finished and the slot is empty.
  _game.end_game(ending);
  return result;
}

// The sum is bounded at every step, not at the end, so order matters: 0.08 + 0.05 is cut to 0.1,
// and a later -0.05 leaves 0.05, not 0.08.
void EventSettlement::_add_tribulation_delta(Json& st_state, double delta) {
  st_state["tribulation_chance_delta"] =
      std::clamp(json::get_real(st_state, "tribulation_chance_delta") + delta, -0.1, 0.1);
}

// The quality modifier and the tag bonus are added outside the ±0.1 bound: a stored 0.1 with the
// tag gives 0.15 before the modifier.
double EventSettlement::_tribulation_final_delta(const Json& st_state, const std::vector<std::string>& tags) {
  double delta = json::get_real(st_state, "tribulation_chance_delta") +
                 NumericModel::get_quality_rate_modifier(tags, "tribulation");
  if (std::find(tags.begin(), tags.end(), "雷破万障") != tags.end()) delta += 0.05;
  return delta;
}

}  // namespace xianlu

