// EventSettlement: the breakthrough card and the roll. A delay ends the beat;
// any other answer stores the attempt, and the roll runs at once or after the
// gate's assist ceremonies, then lands success, resonance or failure.

#include <algorithm>
#include <vector>

#include "core/format.h"
#include "core/random.h"
#include "data/rarity_table.h"
#include "data/talent_definitions.h"
#include "event/breakthrough/breakthrough_event.h"
#include "event/event_pool.h"
#include "event/event_state.h"
#include "event/scheduler/event_scheduler.h"
#include "event/settlement/event_settlement.h"
#include "state/game_state.h"
#include "numeric/numeric_model.h"

namespace xianlu {

namespace {

// Per target: the ceremony queue and the realm that holds it, the recovery
// group after a survived failure, the dividend note and the burn terms.
struct RollGate {
  // Matched exactly against the attempt's target by roll_gate_for, so each row needs its own
  // string.
  std::string_view target;
  int queue_realm;  // realm record index of the queue and its slot
  // Key of an array inside that realm record. While the array holds anything, the roll waits for
  // the queued ceremonies.
  const char* queue_key;
  // Copied into recovery_pending after a failure the life survives. The qi row leaves it empty, so
  // that failure sets no recovery group.
  const char* recovery;
  // Index into a list of four notes, used only after that list's size is checked to be 4, so it
  // must stay within 0 to 3.
  std::size_t dividend_index;
  // Called only for the burn_life option: the bonus is added to the rate and the years are taken
  // from the lifespan stat.
  double (*burn_bonus)();
  std::int64_t (*burn_years)();
};

// The foundation row must stay second, because roll_gate_for falls back to index 1. The qi and
// foundation rows share one realm and one queue.
constexpr RollGate ROLL_GATES[] = {
    {"qi", 1, "pending_foundation_finals", "", 0, &NumericModel::get_burn_rate_bonus, &NumericModel::get_burn_lifespan},
    {"foundation", 1, "pending_foundation_finals", "qi", 0, &NumericModel::get_burn_rate_bonus,
     &NumericModel::get_burn_lifespan},
    {"golden_core", 2, "pending_core_finals", "foundation", 1, &NumericModel::get_core_burn_rate_bonus,
     &NumericModel::get_core_burn_lifespan},
    {"nascent_soul", 3, "pending_finals", "golden_core", 2, &NumericModel::get_gc_burn_rate_bonus,
     &NumericModel::get_gc_burn_lifespan},
    {"spirit_transformation", 4, "pending_finals", "nascent_soul", 3, &NumericModel::get_ys_burn_rate_bonus,
     &NumericModel::get_ys_burn_lifespan},
};

// Linear search by target. It never fails: an unknown target gets the foundation row, so callers
// use the reference without a check.
const RollGate& roll_gate_for(std::string_view target) {
  for (const RollGate& g : ROLL_GATES)
    if (g.target == target) return g;
  return ROLL_GATES[1];
}

// Prefix test: rfind started at position 0 can match only at the very start, so it returns 0 or
// npos and never scans the rest of the id.
bool is_xu_return(std::string_view option_id) {
  return option_id.rfind(EventSettlement::XU_RETURN_PREFIX, 0) == 0;
}

// Appends to the outcome's chip list, first creating it when the key is absent. A value there that
// is not an array is replaced, since push_back on it would throw.
void push_chip(Json& outcome, Json chip) {
  if (!outcome.contains("chips") || !outcome["chips"].is_array()) outcome["chips"] = Json::array();
  outcome["chips"].push_back(std::move(chip));
}

// The gate's card will come back with no failure since: why, and at which count.
void note_gate_return(Json& record, std::string_view by, std::int64_t failures) {
  record[BreakthroughEvent::RETURN_BY] = std::string(by);
  // The failure count at the time of the return is kept beside the reason, so a later reader can
  // tell whether another failure has come since.
  record[BreakthroughEvent::RETURN_AT] = failures;
  if (by == BreakthroughEvent::RETURN_BY_RESONANCE)
    record[BreakthroughEvent::RESONANCE_COUNT] = json::get_int(record, BreakthroughEvent::RESONANCE_COUNT) + 1;
}

}  // namespace

// Derived from the current realm on every call, so it must be read before a success can change the
// realm. The roll itself uses the target stored with the attempt.
std::string EventSettlement::_breakthrough_target_now() const {
  return EventScheduler::breakthrough_target(_game.get_realm_index());
}

Json EventSettlement::_resolve_breakthrough(const Json& card, std::int64_t choice_index, EventState& state,
                                            EventPool& pools, EventScheduler& scheduler) {
  const std::string target = _breakthrough_target_now();
  const Json& options = json::array_ref(card, "choices");
  // The index is checked before any state is touched, so a bad choice leaves the pending
  // breakthrough as it was.
  if (choice_index < 0 || choice_index >= static_cast<std::int64_t>(options.size())) return invalid_option_outcome();
  const Json& picked = options[static_cast<std::size_t>(choice_index)];
  const Json& option = picked.is_object() ? picked : json::empty_object();
  // An option without an id, or one that is not an object, counts as a steady attempt.
  const std::string option_id = json::get_string(option, "id", "steady");

  if (option_id == "delay") {
    state.breakthrough_pending = false;
    _game.egg_offer().reset_egg_offer_shown();
    // A target with no record skips only the delay count and the return note; the costs and gains
    // of the delay below still apply.
    if (Json* record = state.state_for_target(target)) {
      (*record)["delay_count"] = json::get_int(*record, "delay_count") + 1;
      note_gate_return(*record, BreakthroughEvent::RETURN_BY_DELAY,
                       _game.yize().get_breakthrough_failures_by_target(target));
    }
    // For holders of this tag a delay is also counted overall and per realm: at realm index 2 the
    // second counter is "xu.delay.r2". The other tag is added once at most.
    if (_game.has_tag("墟灵根")) {
      _game.record_dao_counter("xu.delay");
      _game.record_meta_counter("xu.delay.r" + std::to_string(_game.get_realm_index()));
      if (!_game.has_tag("再游初见")) _game.add_tag("再游初见", "ming");
    }
    const NumericModel::BreakthroughDelayParams params = NumericModel::get_breakthrough_delay_params();
    // Delays add up, but the sum is held within 0.0 and 0.3: with 0.25 stored and a bonus of 0.10,
    // the result is 0.30 and not 0.35. The next roll spends it all.
    state.breakthrough_chance_delta =
        clamp_low_first(state.breakthrough_chance_delta + params.rate_bonus, 0.0, 0.3);
    _game.add_stat("inner_demon", params.inner_demon);
    // The years come first because the cultivation gain is computed from them, and _finish_step
    // needs both.
    const std::int64_t years = _resolve_advance_years(card, option, choice_index, scheduler, 0);
    const std::int64_t gain = _apply_cultivation_gain(years);
    Json outcome = base_result();
    outcome["success"] = true;
    if (params.inner_demon != 0) outcome["stat_changes"]["inner_demon"] = params.inner_demon;
    // The default is applied twice on purpose: once here for a missing text, and again below for
    // one that is present but empty.
    const std::string text = json::get_string(option, "result_text", std::string(BREAKTHROUGH_DELAY_DEFAULT_TEXT));
    _finish_step(years, outcome, text.empty() ? std::string(BREAKTHROUGH_DELAY_DEFAULT_TEXT) : text, state, pools,
                 scheduler, gain);
    return outcome;
  }

  // A try: the card that comes back after it tells what came of it.
  if (Json* record = state.state_for_target(target)) {
    record->erase(BreakthroughEvent::RETURN_BY);
    record->erase(BreakthroughEvent::RETURN_AT);
  }
  // Built key by key: a braced list builds every pair as a list first.
  Json roll(Json::value_t::object);
  Json::object_t& members = roll.get_ref<Json::object_t&>();
  members.reserve(5);
  members.emplace("target", target);
  members.emplace("option_id", option_id);
  // Both result texts and the quality tier travel with the attempt, because the finishing step
  // receives no card and may run only after other cards have been played.
  members.emplace("result_success", json::get_string(option, "result_success", DEFAULT_BREAKTHROUGH_SUCCESS_TEXT));
  members.emplace("result_failure", json::get_string(option, "result_failure", DEFAULT_BREAKTHROUGH_FAILURE_TEXT));
  members.emplace("quality_override", json::get_string(option, "quality_tier"));
  // Stored before the queue is looked at, since the immediate path below also reads the attempt
  // back from the state.
  state.pending_breakthrough_roll = std::move(roll);
  state.breakthrough_pending = false;
  // The gap flag is cleared in all four realm records, not just in the one that belongs to this
  // target.
  for (Json* r : {&state.qi_state, &state.fd_state, &state.gc_state, &state.ys_state}) (*r)["breakthrough_gap"] = false;

  const RollGate& gate = roll_gate_for(target);
  Json* queue_record = state.realm_state(gate.queue_realm);
  // A missing realm record counts as an empty queue, so the roll then runs at once.
  const Json& queue = queue_record ? json::array_ref(*queue_record, gate.queue_key) : json::empty_array();
  if (queue.empty()) return _finish_breakthrough_roll(state, pools, scheduler);

  // Only the first queued ceremony is put into the chain slot, and it is not removed from the
  // queue here. The attempt stays in pending_breakthrough_roll meanwhile.
  state.chain(gate.queue_realm).set_event(json::loose_text(queue.front()));
  Json outcome = base_result();
  outcome["success"] = true;
  std::string confirm = json::get_string(option, "confirm_text");
  if (confirm.empty()) confirm = std::string(BreakthroughEvent::DEFAULT_CONFIRM_TEXT);
  // Confirming an attempt passes zero years, and success in this outcome means only that the
  // choice was accepted, not that the breakthrough was won.
  _finish_step(0, outcome, std::move(confirm), state, pools, scheduler);
  return outcome;
}

// Reached when the roll was held back. The card and the choice are ignored, because everything the
// roll needs was stored when the option was picked.
Json EventSettlement::_resolve_breakthrough_roll(const Json& /*card*/, std::int64_t /*choice_index*/,
                                                 EventState& state, EventPool& pools, EventScheduler& scheduler) {
  return _finish_breakthrough_roll(state, pools, scheduler);
}

// Works from the stored attempt alone. It gathers the rate, draws, tries the rescues and then ends
// in exactly one of success, resonance or failure, each of which closes with a zero-year
// _finish_step.
Json EventSettlement::_finish_breakthrough_roll(EventState& state, EventPool& pools, EventScheduler& scheduler) {
  // 1. The attempt leaves the state before anything can fail.
  const Json pending = std::move(state.pending_breakthrough_roll);
  // A moved-from Json should not be relied on, so the slot is reset to an empty object. Running
  // again without a new attempt would read the defaults: foundation and steady.
  state.pending_breakthrough_roll = Json::object();
  const std::string target = json::get_string(pending, "target", "foundation");
  const std::string option_id = json::get_string(pending, "option_id", "steady");
  const bool burn = option_id == "burn_life";
  const bool xu = is_xu_return(option_id);
  // Both burn options and the xu return are rated as steady. What the burns add comes on top
  // further down, so passing their own ids here could count it differently.
  const std::string rate_option = (burn || option_id == "burn_resolve" || xu) ? "steady" : option_id;
  const RollGate& gate = roll_gate_for(target);
  BreakthroughOriginView& origin = breakthrough_origin_view();

  // 2. Inputs.
  const std::string_view rank = _game.get_table_rank();
  const std::string_view rarity = _game.skills_held().get_primary_skill_rarity();
  // The stain surcharge is rounded to whole points and counts for this roll only; the inner_demon
  // stat itself is not changed.
  const std::int64_t inner_demon =
      _game.get_stat("inner_demon") +
      round_half_away(NumericModel::get_origin_stain_demon_surcharge(origin.black_market_stains()));
  double assist_bonus = 0.0;
  if (BreakthroughEvent::is_assist_target(target)) {
    AssistContainers held = state.assist_containers_for_target(target);
    const Json& assists = held.valid ? *held.assists : json::empty_array();
    const Json& variants = held.valid ? *held.variants : json::empty_object();
    assist_bonus = NumericModel::get_assists_rate_bonus(assists, rank, target, variants) +
                   NumericModel::get_tag_breakthrough_bonus(NumericModel::TagTexts(_game.tag_list()), target, assists, rank);
  }
  if (_game.demon_stain_stage() >= 2) assist_bonus += NumericModel::get_demon_stain_rate_bonus(target);
  if (_game.has_tag(BreakthroughEvent::THUNDER_TAG)) assist_bonus += BreakthroughEvent::THUNDER_BONUS;
  const double injury = _game.breakthroughs().get_injury_breakthrough_penalty();
  const double pity = NumericModel::get_breakthrough_pity_bonus(_game.yize().get_breakthrough_pity_failures(target));
  const double delay_bonus = state.breakthrough_chance_delta;
  // Spent by the roll whatever its result, so the bonus from delays never carries over to a second
  // attempt.
  state.breakthrough_chance_delta = 0.0;

  // 3.-6.
  const NumericModel::BreakthroughRateTerms terms = NumericModel::get_breakthrough_rate_terms(
      rate_option, rank, rarity, inner_demon, target, assist_bonus, injury, pity, delay_bonus);
  double rate = terms[NumericModel::RateTerm::rate];
  const double build_score = terms[NumericModel::RateTerm::build_score];
  if (target == "golden_core" || target == "nascent_soul" || target == "spirit_transformation")
    rate += NumericModel::get_quality_rate_modifier(NumericModel::TagTexts(_game.tag_list()), target);
  if (burn) {
    rate += gate.burn_bonus();
    // The years are paid before the draw, so they are gone on success and resonance too, and the
    // death check after a failure already sees the lowered lifespan.
    _game.add_stat("lifespan", -gate.burn_years());
  }
  if (option_id == "burn_resolve") {
    const std::int64_t burned = origin.burn_resolve_for_breakthrough();
    // The gain grows with the points burned up to the cap. If a point gave 0.01 and the cap were
    // 0.15, burning 20 would add 0.15 and not 0.20.
    if (burned > 0)
      rate += std::min(static_cast<double>(burned) * NumericModel::get_origin_resolve_rate_per_point(),
                       NumericModel::get_origin_resolve_burn_rate_cap());
  }

  // 7. The draw.
  rate = std::max(rate, BreakthroughEvent::RATE_FLOOR);
  // A rate of 1.0 or more skips the noise, so such a roll takes one random number instead of two.
  // Moving or adding a draw shifts the sequence for everything drawn afterwards.
  if (rate < 1.0) {
    rate += global_rng().real() * NumericModel::get_breakthrough_roll_noise();
    // Floored a second time so that the noise term cannot bring the rate below the limit set just
    // above.
    rate = std::max(rate, BreakthroughEvent::RATE_FLOOR);
  }
  bool success = global_rng().real() < rate;

  // 8.
  if (target == "foundation") {
    // Done after the draw and before the result is acted on, so the egg bonus is consumed by a
    // foundation attempt whether it succeeds or not.
    _game.egg_offer().consume_egg_bonus();
    _game.egg_offer().reset_egg_offer_shown();
  }
  if (target == "golden_core") _game.mark_relic_engaged("pill_fire_ember", "结丹冲关");

  // 9. Rescues.
  bool talisman_rescued = false;
  // A xu return cannot fail. It is settled before the talisman is tried, so the relic is not used
  // up on a roll that is already won.
  if (!success && xu) success = true;
  // The order of the test matters: try_consume_relic runs only while the roll is still lost.
  if (!success && _game.relics().try_consume_relic("breakthrough_talisman", "破境失败改判")) {
    success = true;
    talisman_rescued = true;
  }

  // 10. Success.
  if (success) {
    const Json consumed = _settle_pending_assists_on_advance(state, target);
    std::vector<std::string> names;
    for (const Json& entry : consumed) {
      const std::string name = json::get_string(entry, "name");
      // Keeps the first appearance of each name and drops empty ones: A, B, A becomes A, B.
      if (!name.empty() && std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
    }
    // The rate handed over is the final one, with burn bonus, noise and floor included, even when
    // a rescue decided the result.
    Json outcome = _game.breakthroughs().apply_breakthrough_success(target, rate, burn, build_score, !xu, names,
                                                                    json::get_string(pending, "quality_override"));
    outcome["success"] = true;
    if (option_id == "burn_resolve") _game.record_dao_counter("resolve.burn_win");
    state.breakthrough_tiers[target] = json::get_string(outcome, "quality_id");
    const std::int64_t ripples = NumericModel::get_breakthrough_ripple_count(target);
    // With no ripples due the target is cleared as well, so nothing is left from an earlier
    // breakthrough.
    state.ripple_pending = ripples > 0 ? target : "";
    state.ripple_remaining = ripples;

    std::string text = json::get_string(pending, "result_success", DEFAULT_BREAKTHROUGH_SUCCESS_TEXT);
    // The talisman text wraps the plain success text, so this must come before the dividend note
    // and the commentary are appended.
    if (talisman_rescued) text = tfmt(TALISMAN_RESCUE_TEXT, text);
    const std::string element = json::get_string(outcome, "dividend_element");
    if (!element.empty()) {
      const std::vector<std::string> notes = TalentDefinitions::single_dividend_notes(element);
      if (notes.size() == 4) text += "\n" + tfmt(DIVIDEND_NOTE_TEXT, notes[gate.dividend_index]);
    }
    if (xu) {
      const std::string remark = origin.xu_commentary_for(target);
      if (!remark.empty()) text += " " + remark;
    }
    _finish_step(0, outcome, std::move(text), state, pools, scheduler);
    return outcome;
  }

  // 11. Mystic resonance takes the calamity over.
  if (origin.consume_mystic_ganying(target)) {
    if (Json* record = state.state_for_target(target))
      note_gate_return(*record, BreakthroughEvent::RETURN_BY_RESONANCE,
                       _game.yize().get_breakthrough_failures_by_target(target));
    const std::string name = _grant_ganying_assist(state, pools, target);
    // Follows the grant, so the assist view is refreshed with the new assist in place.
    sync_assist_view_for_target(state, target);
    Json outcome = base_result();
    outcome["ok"] = false;
    outcome["success"] = false;
    outcome["event_mode"] = "choice";
    // The grant may return no name; then the tag and the second chip are left out, while the
    // resonance chip is still shown.
    if (!name.empty()) outcome["tags_added"].push_back(name);
    push_chip(outcome, Json{{"kind", "tag_added"}, {"text", std::string(RESONANCE_CHIP_TEXT)}});
    if (!name.empty()) push_chip(outcome, Json{{"kind", "stat"}, {"text", tfmt(RESONANCE_ASSIST_CHIP, name)}});
    _finish_step(0, outcome, std::string(RESONANCE_TEXT), state, pools, scheduler);
    return outcome;
  }

  // 12. Failure.
  const std::string fail_option = option_id == "burn_resolve" ? "steady" : option_id;
  // The terms use the failure count from before this attempt, so this call must stay ahead of
  // record_breakthrough_failure.
  const Json params = NumericModel::get_breakthrough_failure_params(
      fail_option, target, _game.yize().get_breakthrough_failures_by_target(target));
  Json outcome = _game.breakthroughs().apply_breakthrough_failure(params, target);
  outcome["success"] = false;
  const double yize_before = NumericModel::get_yize_breakthrough_bonus(target);
  _game.yize().record_breakthrough_failure(target);
  // The bonus is read before and after the failure is recorded, and the difference is what this
  // one failure earned.
  const double pity_gain = NumericModel::get_yize_breakthrough_bonus(target) - yize_before;
  if (option_id == "burn_resolve") _game.add_stat("inner_demon", 2);
  if (burn && target == "spirit_transformation" && _life_running() && !_game.has_tag("婴伤"))
    _game.add_tag("婴伤", "suo");

  // The revival is tried only when the lifespan has run out and the life is still running. If it
  // succeeds, the ending is skipped and the steps below treat the life as a survivor.
  if (_game.get_stat("lifespan") <= 0 && _life_running() && !_game.try_twin_fish_breakthrough_revival())
    _game.end_game(_game.build_ending_with_variants("breakthrough_death"));

  std::int64_t refund = 0;
  // The refund comes after the death check, so it cannot save a life that has just ended.
  if (_life_running()) {
    refund = origin.apply_xuan_jiehui_refund(json::get_int(params, "failure_lifespan"));
    if (refund > 0)
      push_chip(outcome,
                Json{{"kind", "stat"}, {"text", tfmt("寿元 +%d", refund)}, {"stat", "lifespan"}, {"delta", refund}});
  }
  if (_life_running()) {
    // Recovery and the reroll go to survivors only, which is why the running state is asked again
    // after the possible ending.
    state.recovery_pending = gate.recovery;
    _grant_rearm_reroll(target, state, pools);
  }
  const bool died = !_life_running();
  // This count already includes the failure just recorded, unlike the one used for the failure
  // terms.
  _game.breakthroughs().stage_breakthrough_failure_reveal(_game.get_realm_index() + 1, died ? "death" : "fail",
                                                          _game.yize().get_breakthrough_failures_by_target(target));

  std::string text;
  if (died) {
    // The search stops one row short of the end, so an unmatched target yields the last row as the
    // default and the iterator can always be read.
    const auto row = std::find_if(BREAKTHROUGH_DEATH_TEXTS.begin(), BREAKTHROUGH_DEATH_TEXTS.end() - 1,
                                  [&](const auto& p) { return p.first == target; });
    text = std::string(row->second);
  } else {
    text = json::get_string(pending, "result_failure", DEFAULT_BREAKTHROUGH_FAILURE_TEXT);
    const std::int64_t lifespan_change = json::get_int(json::object_ref(outcome, "stat_changes"), "lifespan");
    if (lifespan_change < 0) {
      const std::int64_t loss = -lifespan_change;
      const std::int64_t remaining = _game.get_stat("lifespan");
      // The tail compares the years left with the loss. For a loss of 10, 60 or more left gives
      // the first tail, 30 to 59 the second and anything below 30 the last.
      const std::string_view tail = remaining >= 6 * loss   ? LIFESPAN_LOSS_TAIL_DEEP
                                    : remaining >= 3 * loss ? LIFESPAN_LOSS_TAIL_SOME
                                                            : LIFESPAN_LOSS_TAIL_LAST;
      text += "\n" + tfmt(LIFESPAN_LOSS_TEXT, RarityTable::age_to_chinese(loss), tail);
    }
    // The gain is a fraction shown as whole points: 0.03 becomes 3 before it is written in Chinese
    // numerals. No line is added when the failure earned nothing.
    if (pity_gain > 0.0) text += "\n" + tfmt(YIZE_GAIN_TEXT, RarityTable::age_to_chinese(round_half_away(pity_gain * 100.0)));
    if (refund > 0) text += "\n" + std::string(XUAN_REFUND_TEXT);
  }
  _finish_step(0, outcome, std::move(text), state, pools, scheduler);
  return outcome;
}

}  // namespace xianlu
