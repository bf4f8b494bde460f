// EventSettlement: the Daoist intercept (a failed check held back, then
// answered on its own card) and the fellow villager's talk with its deferred
// marks.

#include <algorithm>

#include "event/event_pool.h"
#include "event/event_state.h"
#include "event/scheduler/event_scheduler.h"
#include "event/settlement/event_settlement.h"
#include "state/game_state.h"
#include "event/choice_hint_formatter.h"
#include "numeric/numeric_model.h"

namespace xianlu {

namespace {

bool intercept_option_has_check(const Json& option) {
  return !json::get_string(json::object_ref(option, "check"), "stat").empty();
}

}  // namespace

Json EventSettlement::intercept_deferred_outcome() {
  return Json{{"success", false},
              {"stat_changes", Json::object()},
              {"tags_added", Json::array()},
              {"tags_removed", Json::array()},
              {"gained_names", Json::array()},
              {"chips", Json::array()},
              {"event_mode", "choice"}};
}

// Returns true when the failure has been stored in state.daoist_intercept instead of landing.
// Nothing is paid here; _resolve_daoist_intercept takes the charge when the answer comes.
bool EventSettlement::_daoist_intercept_offer(EventState& state, const Json& card, const Json& option,
                                              std::int64_t choice_index, const GateResult& gate, std::int64_t years) {
  if (_game.get_origin_id() != "daoist_disciple" || !_life_running()) return false;
  const int realm = _game.get_realm_index();
  if (realm > 3) return false;
  const bool check = intercept_option_has_check(option);
  if (!check && !json::has(option, "rate")) return false;

  const Json talismans = _game.ledgers().get_talisman_ledger();
  const Json* realm_state = _origin_realm_state_for_stage(state, json::get_text(card, "stage"));
  const Json& check_record = json::object_ref(option, "check");
  // The substitute answers a forced ending, from realm 1 to 3, once per realm record. With no
  // record it reads as unused.
  const bool substitute = realm >= 1 && !(realm_state && json::get_bool(*realm_state, "daoist_substitute_used")) &&
                          json::get_int(talismans, "substitute") >= 1 && _has_forced_ending(gate.effects());
  // Thunder works by lending combat power to a reroll, so it is offered for checks on that stat
  // alone.
  const bool thunder =
      json::get_int(talismans, "thunder") >= 1 && check && json::get_text(check_record, "stat") == "combat_power";
  // The ward lowers a check's difficulty by a step, and is offered where that difficulty is
  // "hard".
  const bool ward =
      json::get_int(talismans, "ward") >= 1 && check && json::get_text(check_record, "difficulty") == "hard";
  if (!substitute && !thunder && !ward && !_game.ledgers().can_consume_miracle()) return false;

  // The first gate's loss halving stays with the stash, so a spent scarecrow
  // charge still halves the loss when the failure lands later.
  state.daoist_intercept = Json{{"event", card},
                                {"choice_index", choice_index},
                                {"years", years},
                                {"fail_effects", gate.effects()},
                                {"fail_text", gate.result_text},
                                {"mitigate_losses", gate.mitigate_losses}};
  return true;
}

// The held failure is the default result. An aid that is paid for replaces its effects, text and
// mitigation, and all these paths then meet at one landing that applies gain and effects once.
Json EventSettlement::_resolve_daoist_intercept(const Json& option, EventState& state, EventPool& pools,
                                                EventScheduler& scheduler) {
  // A copy, because the next line empties the state's field while the card, its choices and the
  // effects are still to be read. Clearing it at once also means a second answer finds nothing to
  // land.
  const Json stash = state.daoist_intercept;
  state.daoist_intercept = Json::object();
  if (stash.empty()) {
    Json outcome = intercept_deferred_outcome();
    return _finish_step(0, outcome, std::string(DAOIST_INTERCEPT_LATE_TEXT), state, pools, scheduler, 0);
  }
  const Json& card = json::object_ref(stash, "event");
  const Json& choices = json::array_ref(card, "choices");
  const std::int64_t index = json::get_int(stash, "choice_index", -1);
  // An index that is missing or out of range gives an empty option rather than a read past the
  // list.
  const Json held = index >= 0 && index < static_cast<std::int64_t>(choices.size()) &&
                            choices[static_cast<std::size_t>(index)].is_object()
                        ? choices[static_cast<std::size_t>(index)]
                        : Json::object();
  const std::int64_t years = json::get_int(stash, "years");
  const double combat_scale = _combat_scale_for_event(card, scheduler);
  const FortuneScale fortune_scale = _fortune_scale_for_event(card);

  // Landing the held-back failure: its effects, its text, its loss halving.
  Json effects = json::get_array(stash, "fail_effects");
  std::string text = json::get_string(stash, "fail_text");
  bool mitigate = json::get_bool(stash, "mitigate_losses");
  bool success = false;
  // A second try that fails says only that it failed: the failure's own words were told when it was held back.
  const auto reroll = [&](const Json& held_option, std::string_view failed_again, std::string_view pass_lead) {
    // The gate chain is rolled again, and effects, success and mitigation are replaced together so
    // that they describe the same roll. The stash's loss halving does not carry over.
    const GateResult again = _chain_gate_choice(held_option, combat_scale, fortune_scale);
    effects = again.effects();
    success = !again.fail_mode;
    mitigate = again.mitigate_losses;
    text = success ? std::string(pass_lead) + again.result_text : std::string(failed_again);
  };

  const std::string id = json::get_string(option, "id");
  // The id is tested before the charge is taken, so an aid that was not picked costs nothing. If
  // payment fails, no branch runs and the stashed failure lands.
  if (id == "burn_incense" && _game.ledgers().try_consume_miracle()) {
    reroll(held, "香灰落尽，转机终究没有来。", "");
  } else if (id == "use_thunder" && _game.ledgers().try_consume_talisman("thunder")) {
    // With a combat scale of 1.5 the bonus is 3. Under the "lingyan" title a factor of 1.5 makes
    // that 4.5, rounded to 5; a factor below 1 is read as 1, so the title cannot shrink the bonus.
    std::int64_t bonus = round_half_away(2.0 * combat_scale);
    if (json::get_string(_game.ledgers().get_talisman_ledger(), "dao_title") == "lingyan")
      bonus = round_half_away(static_cast<double>(bonus) *
                              std::max(1.0, NumericModel::get_origin_daotitle_lingyan_talisman_scale()));
    // The bonus is lent for the reroll and taken off again before the effects are applied, so both
    // calls must use the same amount.
    _game.add_stat("combat_power", bonus);
    reroll(held, "雷符炸响，你借势再扑上去，仍未能翻盘。", "雷符炸响，气势陡涨——");
    _game.add_stat("combat_power", -bonus);
  } else if (id == "use_ward" && _game.ledgers().try_consume_talisman("ward")) {
    Json eased = held;
    if (eased.contains("check") && eased["check"].is_object()) {
      const std::string difficulty = json::get_string(eased["check"], "difficulty", "hard");
      // "hard" becomes "normal" and anything else becomes "easy"; a check with no difficulty is
      // taken as "hard".
      eased["check"]["difficulty"] = difficulty == "hard" ? "normal" : "easy";
    }
    reroll(eased, "镇符护住了心神，只是这一关，终究还差了半分。", "镇符护住心神，这一关险险稳住——");
  } else if (id == "use_substitute" && _game.ledgers().try_consume_talisman("substitute")) {
    if (Json* realm_state = _origin_realm_state_for_stage(state, json::get_text(card, "stage")))
      (*realm_state)["daoist_substitute_used"] = true;
    // The forced ending is filtered out and the failure's other effects stay, followed by the
    // price: three lifespan lost and one inner demon gained. success stays false.
    Json kept = Json::array();
    for (const Json& e : effects)
      if (json::get_text(e, "type") != "forced_ending") kept.push_back(e);
    kept.push_back(Json{{"type", "stat_delta"}, {"stat", "lifespan"}, {"delta", -3}});
    kept.push_back(Json{{"type", "stat_delta"}, {"stat", "inner_demon"}, {"delta", 1}});
    effects = std::move(kept);
    // Loss halving is switched off, so it does not cut the lifespan price just added.
    mitigate = false;
    text = std::string(DAOIST_SUBSTITUTE_TEXT);
  }
  // Any other answer, or an aid that can no longer be paid, lands the failure as it was. Defeat accepted
  // says its own words: the failure's were told when it was held back.
  if (id == "accept_defeat") {
    if (std::string own = json::get_string(option, "result_text"); !own.empty()) text = std::move(own);
    _game.record_dao_counter(EventScheduler::DAOIST_DEFEATS_COUNTER);
  }

  // The years are the stashed ones, and suppression is judged on the card and option that failed,
  // not on the intercept's answer.
  const std::int64_t gain = _apply_cultivation_gain(years, _gain_suppressed(card, held));
  Json outcome = _game.apply_v19_effects(effects, combat_scale, mitigate);
  outcome["success"] = success;
  return _finish_step(years, outcome, std::move(text), state, pools, scheduler, gain);
}

// --- the rural origin's informed failure

void EventSettlement::_apply_informed_failure(const Json& card, const Json& option) {
  // Applies to the rural origin alone, and to failures whose base danger level was 1 or more; a
  // level of 0 leaves no mark.
  const Json& character = _game.character();
  if (json::get_text(character, "origin_id") != "rural") return;
  if (ChoiceHintFormatter::choice_danger_level_base(option, character, card) < 1) return;
  _game.ledgers().add_informed_fail();
  const std::int64_t demon = std::max<std::int64_t>(0, NumericModel::get_origin_rural_informed_fail_demon());
  if (demon > 0) _game.add_stat("inner_demon", demon);
}

// --- the fellow villager

namespace {

// The members `names` of a record, found in one walk of it: an option holds a
// handful of members, so one walk costs less than a look-up for each.
template <std::size_t N>
std::array<const Json*, N> find_members(const Json& record, const std::array<std::string_view, N>& names) {
  // The result follows the order of names, with nullptr for a name not found. The pointers lead
  // into the record, so they hold only while it stays unchanged.
  std::array<const Json*, N> found{};
  if (const Json::object_t* members = record.get_ptr<const Json::object_t*>()) {
    // The names' lengths: a member of any other length (most of a record's) is passed at once.
    std::uint64_t lengths = 0;
    // One bit per length: the fellow keys set bits 6, 8, 10, 11 and 15, so "text" with 4 letters
    // is dropped without a compare. Lengths from 64 up wrap round, which the full compare below
    // sorts out.
    for (const std::string_view name : names) lengths |= std::uint64_t{1} << (name.size() & 63);
    for (const auto& [key, value] : *members) {
      if (!(lengths >> (key.size() & 63) & 1)) continue;
      for (std::size_t i = 0; i < N; ++i)
        // The first byte before the rest: many keys share a name's length.
        if (key.size() == names[i].size() && key[0] == names[i][0] && std::string_view(key) == names[i]) {
          found[i] = &value;
          break;
        }
    }
  }
  return found;
}

// These values index FELLOW_KEYS and the array found from it, so both lists must keep the same
// order. TALK, CARE and INTEREST must stay first because carded holds just those three.
enum FellowKey : std::size_t { TALK, CARE, INTEREST, FLAG, FINALE, ROOT_TAG, COLD, TAG };
constexpr std::array<std::string_view, 8> FELLOW_KEYS = {"fellow_talk", "fellow_care", "fellow_interest",
                                                         "fellow_flag", "finale",      "root_tag",
                                                         "fellow_cold", "fellow_tag"};

std::int64_t amount_of(const Json* v) { return v ? json::to_int(*v) : 0; }

// The view points into the option's own string and must not outlive it; a missing member or one
// that is not a string reads as empty.
std::string_view text_of(const Json* v) {
  return v && v->is_string() ? std::string_view(v->get_ref<const std::string&>()) : std::string_view();
}

}  // namespace

void EventSettlement::_apply_fellow_talk(const Json& card, const Json& option, EventState& state, bool failed) {
  if (failed) return;
  // Only the members read below are looked up.
  CardMembers read;
  read.record = &card;
  read.fellow_talk = json::find(card, FELLOW_KEYS[TALK]);
  read.fellow_care = json::find(card, FELLOW_KEYS[CARE]);
  read.fellow_interest = json::find(card, FELLOW_KEYS[INTEREST]);
  _apply_fellow_talk(read, option, state, failed);
}

void EventSettlement::_apply_fellow_talk(const CardMembers& card, const Json& option, EventState& state,
                                         bool failed) {
  if (failed) return;
  Json& fellow = state.fellow_state;
  const std::array<const Json*, 8> own = find_members(option, FELLOW_KEYS);
  // Three entries against eight keys: fellow_amount may be asked for TALK, CARE or INTEREST and no
  // later key.
  const std::array<const Json*, 3> carded = {card.fellow_talk, card.fellow_care, card.fellow_interest};
  // Each amount is the option's own, else the card's.
  const auto fellow_amount = [&](FellowKey key) { return amount_of(own[key] ? own[key] : carded[key]); };
  // A zero on the option overrides the card: card 2 and option 0 add nothing, while card 2 and no
  // option member add 2.
  if (const std::int64_t talk = fellow_amount(TALK); talk != 0)
    fellow["score"] = json::get_int(fellow, "score") + talk;
  if (const std::int64_t care = fellow_amount(CARE); care != 0)
    fellow["care"] = json::get_int(fellow, "care") + care;
  // The option's texts are read in place: only the fellow record and the tags change below.
  const std::string_view flag = text_of(own[FLAG]);
  if (flag == "met" || flag == "glimpsed" || flag == "missed") fellow[std::string(flag)] = true;
  if (flag == "stop_coming") {
    fellow["closed"] = true;
    fellow["early_closed"] = true;
  }
  if (const std::string_view finale = text_of(own[FINALE]); !finale.empty())
    fellow["finale"] = std::string(finale);
  // The visitor tag goes in with a root tag that is new to the life; when the root is already
  // held, neither is added.
  if (const std::string_view root = text_of(own[ROOT_TAG]); !root.empty() && !_game.has_tag(root)) {
    _game.add_tag("同乡来客", "ming");
    _game.add_tag(root, "ming");
  }
  if (own[COLD] && json::to_bool(*own[COLD])) fellow["cold"] = true;
  if (const std::string_view tag = text_of(own[TAG]); !tag.empty() && !_game.has_tag(tag))
    _game.add_tag(tag, "ming");
  if (const std::int64_t interest = fellow_amount(INTEREST); interest != 0)
    _game.record_meta_counter("fellow.interest", interest);
}

// Marks put aside for a later card are applied when the settled card has the pending card's id;
// for another card they stay where they are.
void EventSettlement::_commit_fellow_pending(const Json& card, EventState& state) {
  Json& fellow = state.fellow_state;
  const Json& pending = json::object_ref(fellow, "pending_evt");
  if (pending.empty() || json::get_text(pending, "id") != json::get_text(card, "id")) return;
  // Copied because the loop below writes into the very record that holds the marks.
  const Json marks = json::get_object(fellow, "pending_marks");
  for (const auto& [key, value] : json::object_ref(marks, "state").items()) fellow[key] = value;
  for (const Json& tag : json::array_ref(marks, "tags"))
    if (tag.is_string() && !tag.get<std::string>().empty()) _game.add_tag(tag.get<std::string>(), "ming");
  for (const auto& [name, amount] : json::object_ref(marks, "meta").items())
    _game.record_meta_counter(name, json::to_int(amount));
  // Both members go together, so a second call finds nothing pending and the marks land once.
  fellow.erase("pending_evt");
  fellow.erase("pending_marks");
}

}  // namespace xianlu
