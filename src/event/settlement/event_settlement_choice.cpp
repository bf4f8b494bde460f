// EventSettlement: the general choice card — every ordinary event of a life
// and the scheduler's own choice cards, with the one-time reveals a choice
// earns. The steps run in a fixed order; the origin hooks, the Daoist
// intercept, the late-life Dao attempt, the sect transfer and the theme-tree
// cooling join at their places with their modules.

#include <algorithm>
#include <string_view>

#include "core/text.h"
#include "event/event_pool.h"
#include "event/event_state.h"
#include "event/origin/origin_beats.h"
#include "event/scheduler/event_scheduler.h"
#include "event/sect/sect_lines.h"
#include "event/story_time.h"
#include "event/settlement/event_settlement.h"
#include "event/tree/theme_tree_runtime.h"
#include "state/game_state.h"
#include "numeric/numeric_model.h"

namespace xianlu {

namespace {

constexpr std::array<std::pair<std::string_view, std::string_view>, 11> LANE_FLAGS = {{
    {"clan", "clan_line"},
    {"hanmen", "hanmen_line"},
    {"exile", "exile_line"},
    {"rural", "rural_line"},
    {"medicine", "medicine_line"},
    {"daoist", "daoist_line"},
    {"royal", "royal_line"},
    {"tianjiao", "tianjiao_line"},
    {"tianjiao_arc", "tianjiao_line"},
    {"mystic_realm", "mystic_line"},
    {"spouse", "spouse_line"},
}};

}  // namespace

Json* EventSettlement::_origin_realm_state_for_stage(EventState& state, std::string_view stage) {
  return state.state_for_stage(stage);
}

std::string_view EventSettlement::line_flag_for_lane(std::string_view lane) {
  if (lane.empty()) return {};
  // Asked on most choices, whose lanes are mostly in no line: told apart by the inlined compare.
  for (const auto& [from, flag] : LANE_FLAGS)
    if (text::same_text(from, lane)) return flag;
  return {};
}

void EventSettlement::_record_line_chain_flag(const CardMembers& card) {
  const std::string_view lane = json::text_or(card.lane);
  const std::string_view flag = line_flag_for_lane(lane);
  if (!flag.empty()) _game.record_chain_flag(flag);
}

std::int64_t EventSettlement::_set_realm_chain_from_pool(EventState& state, const std::string& event_id,
                                                        const Json& card, const Json& option, std::int64_t years) {
  const int realm = _game.get_realm_index();
  // A mortal has no chain slot: the card is only marked as played.
  if (realm < 1) return years;
  Json* record = state.realm_state(realm);
  if (!record) return years;
  std::int64_t promised = story_time::promised_years(json::get_string(option, "result_text"));
  if (promised < 0) promised = story_time::promised_years(json::get_string(card, "text"));
  if (promised >= 0) years = std::min(years, std::max<std::int64_t>(1, promised));
  const std::int64_t span = NumericModel::get_year_interval(realm).second;
  const story_time::ChainWindow window = story_time::chain_window(_game.get_age(), promised, span);
  state.chain(realm).set_due(event_id, window.due, window.latest);
  return years;
}

namespace {

// The fact a bond made leaves for good, and the loss's line for one who never made it.
constexpr std::string_view COMPANION_BOND_TAG = "曾结道侣";
constexpr std::string_view UNBOUND_LOSS_LINE = "那个人终究没有走到你身边——往后的路，只剩你一个人。";

// The tags of the outcome that earn a reveal, read in one walk.
struct RevealTags {
  bool slay = false;
  bool dao_wed = false;
  bool champion = false;
  bool dao_fallen = false;
};

RevealTags reveal_tags_gained(const Json& added) {
  RevealTags found;
  for (const Json& t : items_of(added)) {
    if (!t.is_string()) continue;
    const std::string& tag = t.get_ref<const std::string&>();
    if (tag == "斩妖") found.slay = true;
    else if (tag == "道侣同修") found.dao_wed = true;
    else if (tag == "魁首") found.champion = true;
    else if (tag == "永失道侣") found.dao_fallen = true;
  }
  return found;
}

// The first red possession gain of the option that `fits`, or nullptr.
template <typename Fits>
const Json* first_red_gain(const Json& option, Fits fits) {
  for (const Json& effect : items_of(json::array_ref(option, "effects"))) {
    if (json::get_text(effect, "type") != "possession_gain" || json::get_text(effect, "rarity") != "red") continue;
    if (fits(effect)) return &effect;
  }
  return nullptr;
}

// A found flag, read as json::get_bool reads it.
bool flag_of(const Json* v) { return v && json::to_bool(*v); }

// A companion wed on a card of her own, outside the spouse line, is given the
// line's name so later cards call her by it; the line then brings no second.
void name_companion_wed(const Json& outcome, Json& fd, const SectLines& sect) {
  if (!reveal_tags_gained(json::array_ref(outcome, "tags_added")).dao_wed) return;
  if (!json::get_string(fd, "spouse_name").empty()) return;
  sect.name_spouse(fd);
  fd["spouse_state"] = std::max<std::int64_t>(1, json::get_int(fd, "spouse_state"));
}

Json gain_reveal_overrides(const std::string& name) {
  if (name.empty()) return Json::object();
  return Json{{"chips", Json::array({Json{{"text", "所得·" + name}, {"tone", "gain"}}})}};
}

}  // namespace

void EventSettlement::_queue_choice_reveals(const CardMembers& card, const Json& option, const Json& outcome,
                                            bool failed) {
  const std::string_view id = json::text_or(card.id);
  if (text::same_text(id, DEMON_PATH_CHOICE_EVENT_ID) && _game.has_tag(GameState::DEMON_PATH_TAG))
    _game.relics().queue_reveal_once("demon_path", GameState::REVEAL_TIER_IDENTITY);
  if (failed) return;

  const RevealTags gained = reveal_tags_gained(json::array_ref(outcome, "tags_added"));
  if (gained.slay) {
    const std::string_view stage = json::text_or(card.stage);
    const bool high = stage == "nascent_soul" || stage == "spirit_transformation";
    _game.relics().queue_reveal_once(high ? "high_slay" : "first_slay", GameState::REVEAL_TIER_ACHIEVEMENT);
  }
  if (text::same_text(json::text_or(card.lane), "beast")) {
    const Json* tamed = first_red_gain(
        option, [](const Json& e) { return json::get_text(e, "content_type") == "creatures"; });
    if (tamed)
      _game.relics().queue_reveal_once("rare_tame", GameState::REVEAL_TIER_IDENTITY,
                                       gain_reveal_overrides(json::get_string(*tamed, "name")));
  }
  if (text::same_text(id, YS_SHENTONG_EVENT_ID)) {
    const std::string label = json::get_string(option, "text");
    _game.relics().queue_reveal_once("shentong", GameState::REVEAL_TIER_IDENTITY,
                                     Json{{"title", label},
                                          {"line", json::get_string(option, "result_text")},
                                          {"chips", Json::array({Json{{"text", "觉醒·" + label}, {"tone", "gain"}}})}});
  }
  if (gained.dao_wed) _game.relics().queue_reveal_once("dao_wed", GameState::REVEAL_TIER_IDENTITY);
  if (gained.champion) _game.relics().queue_reveal_once("dabi_champion", GameState::REVEAL_TIER_ACHIEVEMENT);
  // A name still holding a brace is not a finished treasure; the search goes on.
  const Json* treasure = first_red_gain(option, [](const Json& e) {
    return json::get_text(e, "content_type") != "creatures" && !text::contains(json::get_text(e, "name"), "{");
  });
  if (treasure)
    _game.relics().queue_reveal_once(
        "rare_treasure", GameState::REVEAL_TIER_ACHIEVEMENT,
        Json{
            {"chips", Json::array({Json{{"text", "所得·" + json::get_string(*treasure, "name")}, {"tone", "gain"}}})}});
  // One lost at the vow, before any bond, held no hand to let go of: the reveal says so.
  if (gained.dao_fallen)
    _game.relics().queue_reveal_once("dao_fallen", GameState::REVEAL_TIER_IDENTITY,
                                     _game.has_tag(COMPANION_BOND_TAG) ? Json::object()
                                                                       : Json{{"line", std::string(UNBOUND_LOSS_LINE)}});
}

Json EventSettlement::_resolve_choice(const Json& card, std::int64_t choice_index, EventState& state,
                                      EventPool& pools, EventScheduler& scheduler) {
  // Its members are found once: the card stands unchanged while the option, read in place, is settled.
  const CardMembers found(card);
  const Json& options = json::array_or_empty(found.choices);
  if (choice_index < 0 || choice_index >= static_cast<std::int64_t>(options.size())) return invalid_option_outcome();
  const Json& picked = options[static_cast<std::size_t>(choice_index)];
  const Json& option = picked.is_object() ? picked : json::empty_object();

  const std::string_view id = json::text_or(found.id);
  const std::string_view stage = json::text_or(found.stage);
  if (text::same_text(id, DAOIST_INTERCEPT_EVENT_ID)) return _resolve_daoist_intercept(option, state, pools, scheduler);

  if (text::same_text(id, DEMON_PATH_CHOICE_EVENT_ID)) _game.clear_demon_choice_pending();
  if (text::same_text(id, DEMON_LURE_FD_EVENT_ID)) state.fd_state["demon_lure_done"] = true;
  if (text::same_text(id, DEMON_LURE_GC_EVENT_ID)) state.gc_state["demon_lure_done"] = true;

  // Brews and passes count before the gate, whatever follows.
  if (std::any_of(HERB_BREW_EVENT_IDS.begin(), HERB_BREW_EVENT_IDS.end(),
                  [&](std::string_view brew) { return text::same_text(brew, id); })) {
    if (Json* realm_record = _origin_realm_state_for_stage(state, stage)) {
      const char* key = json::get_text(option, "herb_recipe").empty() ? "herb_brew_passes" : "herb_brews";
      (*realm_record)[key] = json::get_int(*realm_record, key) + 1;
    }
  }

  const double combat_scale = _combat_scale_for_event(card, scheduler);
  GateResult gate = _chain_gate_choice(option, combat_scale, FortuneScale::of_stage(stage));
  const bool gate_failed = gate.fail_mode;
  if (!gate.fail_mode && _origin_gate_refuses(card, option, state)) {
    gate.fail_mode = true;
    gate.use_effects(json::empty_array());
    gate.result_text = json::get_string(option, "fail_text");
  }
  const bool failed = gate.fail_mode;

  // The option's members after the gate were found in its walk.
  const GateResult::OptionMembers& own = gate.option_members;
  std::int64_t years = _resolve_advance_years(found, own, 0);

  // A Daoist disciple's failure may wait for the intercept card: no effect, no years yet.
  if (gate_failed && state.daoist_intercept.empty() &&
      _daoist_intercept_offer(state, card, option, choice_index, gate, years)) {
    Json deferred = intercept_deferred_outcome();
    return _finish_step(0, deferred, std::move(gate.result_text), state, pools, scheduler, 0);
  }

  Json outcome = _game.apply_v19_effects(gate.effects(), combat_scale, gate.mitigate_losses);
  outcome["success"] = !failed;
  _queue_choice_reveals(found, option, outcome, failed);
  if (!failed) name_companion_wed(outcome, state.fd_state, scheduler.sect_lines());
  if (!failed) _settle_demon_card_choice(card, option, outcome, state);
  // Embracing the demon path breaks off every running theme tree.
  if (!failed && flag_of(own.demon_sever_bonds)) ThemeTreeRuntime::force_cool_active_trees(state.tree_states);
  std::string result_text = std::move(gate.result_text);
  _apply_origin_hooks(found, option, outcome, state, failed, years, combat_scale, result_text);
  _apply_fellow_talk(found, option, state, failed);

  // The siege comes in skins; each is the army at the gates.
  if (OriginBeats::is_beat_family_member(id, ROYAL_PRESS_EVENT_ID) && _life_running())
    _game.record_dao_counter("royal.press");
  if (!failed && flag_of(own.dao_attempt)) _attempt_late_life_dao(option, outcome, result_text, state);
  if (!failed && flag_of(own.transfer_sect)) _apply_poach_transfer(outcome, state);

  if (!failed) {
    const std::string next = _resolve_chain_next(own.chain_next);
    // A follow-up the life has already met is not told a second time.
    if (!next.empty() && !state.played_ids.has(next)) {
      state.played_ids.add(next);
      years = _set_realm_chain_from_pool(state, next, card, option, years);
    } else {
      _record_line_chain_flag(found);
    }
  }

  const std::int64_t gain = _apply_cultivation_gain(years, _gain_suppressed(found, own));
  _finish_step(years, outcome, std::move(result_text), state, pools, scheduler, gain);
  return outcome;
}

}  // namespace xianlu
