// EventSettlement: the beat pipeline every resolver shares — the years of a
// beat, the card's scales, the option gate, passive cultivation, the end of
// the beat, the filler line, the poach and visit triggers and chain branches.

#include <algorithm>
#include <charconv>
#include <cstring>
#include <optional>

#include "core/format.h"
#include "core/hash.h"
#include "core/random.h"
#include "core/text.h"
#include "core/text_variant.h"
#include "data/fortune_table.h"
#include "data/rarity_table.h"
#include "data/sect_definitions.h"
#include "event/demon/demon_lines.h"
#include "event/event_pool.h"
#include "event/event_state.h"
#include "event/road/first_whispers.h"
#include "event/road/road_lines.h"
#include "event/scheduler/event_scheduler.h"
#include "event/scheduler/text_pipeline.h"
#include "event/sect/sect_lines.h"
#include "event/settlement/event_settlement.h"
#include "event/tree/tree_sources.h"
#include "event/upper/upper_realm_lines.h"
#include "numeric/numeric_model.h"
#include "state/game_state.h"

namespace xianlu {

namespace {

// The realm whose years have told their inner-demon pressure in the life's record.
constexpr std::string_view PRESSURE_TOLD_REALM_KEY = "demon_pressure_told_realm";

// A whole number that is really there; a mistyped value counts as absent.
std::optional<std::int64_t> number_of(const Json* v) {
  if (!v || !json::is_number(*v)) return std::nullopt;
  return json::to_int(*v);
}

bool is_stat_delta_on(const Json& effect, std::string_view stat) {
  return json::get_text(effect, "type") == "stat_delta" && json::get_text(effect, "stat") == stat;
}

// One of the variant texts of `list`, or the single `text` (none when it is no text).
std::string pick_variant(const Json& list, const Json* text) {
  if (!list.empty()) {
    const int index = TextVariantRng::roll_index(static_cast<int>(list.size()));
    return json::loose_text(list[static_cast<std::size_t>(index)]);
  }
  return std::string(json::text_or(text));
}

// One of the option's variant texts, or its single text.
std::string pick_variant(const Json& option, std::string_view list_key, std::string_view text_key) {
  const Json& list = json::array_ref(option, list_key);
  return pick_variant(list, list.empty() ? json::find(option, text_key) : nullptr);
}

// The members of an option the gate reads, found in one walk of the option
// instead of a look-up each (an option holds a handful of members).
struct GateKeys {
  const Json* require = nullptr;
  const Json* require_tags = nullptr;
  const Json* any_tags = nullptr;
  const Json* requires_tags_visible = nullptr;
  const Json* require_possession = nullptr;
  const Json* effects = nullptr;
  const Json* result_texts = nullptr;
  const Json* result_text = nullptr;
  const Json* rate = nullptr;
  const Json* check = nullptr;
  // What the steps after the gate read.
  GateResult::OptionMembers after;

  explicit GateKeys(const Json& option) {
    const Json::object_t* members = option.get_ptr<const Json::object_t*>();
    if (!members) return;
    for (const auto& [name, value] : *members) {
      const std::string_view key = name;
      switch (key.size()) {
        case 4: if (text::same_name(key, "rate")) rate = &value; break;
        case 5: if (text::same_name(key, "check")) check = &value; break;
        case 7:
          if (text::same_name(key, "require")) require = &value;
          else if (text::same_name(key, "effects")) effects = &value;
          break;
        case 8: if (text::same_name(key, "any_tags")) any_tags = &value; break;
        case 10: if (text::same_name(key, "chain_next")) after.chain_next = &value; break;
        case 11:
          if (text::same_name(key, "result_text")) result_text = &value;
          else if (text::same_name(key, "min_advance")) after.min_advance = &value;
          else if (text::same_name(key, "dao_attempt")) after.dao_attempt = &value;
          break;
        case 12:
          if (text::same_name(key, "require_tags")) require_tags = &value;
          else if (text::same_name(key, "result_texts")) result_texts = &value;
          else if (text::same_name(key, "fail_effects")) after.fail_effects = &value;
          break;
        case 13: if (text::same_name(key, "transfer_sect")) after.transfer_sect = &value; break;
        case 16: if (text::same_name(key, "advance_override")) after.advance_override = &value; break;
        case 17: if (text::same_name(key, "demon_sever_bonds")) after.demon_sever_bonds = &value; break;
        case 18: if (text::same_name(key, "require_possession")) require_possession = &value; break;
        case 21: if (text::same_name(key, "requires_tags_visible")) requires_tags_visible = &value; break;
        case 28:
          if (text::same_name(key, "suppress_passive_cultivation")) after.suppress_passive_cultivation = &value;
          break;
        default: break;
      }
    }
  }
};

// An inner-demon stat chip, built key by key: a braced list builds every pair as a list first.
void push_demon_chip(Json& chips, std::string text, std::int64_t delta) {
  Json::object_t& chip = chips.emplace_back(Json::value_t::object).get_ref<Json::object_t&>();
  chip.reserve(4);
  chip.emplace("kind", "stat");
  chip.emplace("text", std::move(text));
  chip.emplace("stat", "inner_demon");
  chip.emplace("delta", delta);
}

Json stat_delta(std::string_view stat, std::int64_t delta, bool no_mitigate) {
  Json effect{{"type", "stat_delta"}, {"stat", std::string(stat)}, {"delta", delta}};
  if (no_mitigate) effect["no_mitigate"] = true;
  return effect;
}

}  // namespace

// --- years and scales

std::int64_t EventSettlement::_resolve_advance_years(const Json& card, const Json& option,
                                                     std::int64_t option_index, EventScheduler& /*scheduler*/,
                                                     std::int64_t pre_rolled_years) {
  GateResult::OptionMembers own;
  if (option_index >= 0 && option.is_object() && !option.empty()) {
    own.advance_override = json::find(option, "advance_override");
    own.min_advance = json::find(option, "min_advance");
  }
  return _resolve_advance_years(card, own, pre_rolled_years);
}

std::int64_t EventSettlement::_resolve_advance_years(const Json& card, const GateResult::OptionMembers& option,
                                                     std::int64_t pre_rolled_years) {
  // Only the members read below are looked up.
  CardMembers read;
  read.record = &card;
  read.advance_override = json::find(card, "advance_override");
  read.min_advance = json::find(card, "min_advance");
  return _resolve_advance_years(read, option, pre_rolled_years);
}

std::int64_t EventSettlement::_resolve_advance_years(const CardMembers& card,
                                                     const GateResult::OptionMembers& option,
                                                     std::int64_t pre_rolled_years) {
  std::optional<std::int64_t> override_years = number_of(card.advance_override);
  if (auto own = number_of(option.advance_override)) override_years = own;
  // An override is the beat's length as written: no floor, 0 included.
  if (override_years) return *override_years;

  std::int64_t years = pre_rolled_years;
  if (years <= 0) years = NumericModel::roll_advance_years(_game.get_realm_index());
  std::int64_t floor = std::max<std::int64_t>(0, json::literal::int_or(card.min_advance, 0));
  if (auto own = number_of(option.min_advance)) floor = std::max<std::int64_t>(0, *own);
  return std::max(years, floor);
}

double EventSettlement::_combat_scale_for_event(const Json& card, const EventScheduler& scheduler) const {
  return scheduler.combat_scale_for_event(card);
}

FortuneScale FortuneScale::of_stage(std::string_view stage) {
  FortuneScale scale;
  scale._stage = stage;
  scale._known = false;
  return scale;
}

double FortuneScale::get() const {
  if (!_known) {
    _value = NumericModel::get_fortune_check_divisor(_stage);
    _known = true;
  }
  return _value;
}

FortuneScale EventSettlement::_fortune_scale_for_event(const Json& card) const {
  return FortuneScale::of_stage(json::get_text(card, "stage"));
}

bool EventSettlement::_choice_requirement_met(const Json& option, double combat_scale, double fortune_scale) const {
  return TextPipeline::choice_requirement_met(_game, option, combat_scale, fortune_scale);
}

// --- option gate

GateResult EventSettlement::_chain_gate_choice(const Json& option, double combat_scale, FortuneScale fortune_scale) {
  GateResult gate;
  const GateKeys keys(option);
  gate.option_members = keys.after;
  auto fail_with = [&]() {
    gate.fail_mode = true;
    gate.use_effects(json::array_or_empty(keys.after.fail_effects));
    gate.result_text = _pick_fail_result_text(option);
  };

  // An option without a requirement is met whatever the scales.
  bool met = !keys.require || _choice_requirement_met(option, combat_scale, fortune_scale.get());
  // Most options list no tags: an absent list is not walked.
  const auto tags_of = [](const Json* list) -> const Json::array_t* {
    return list ? list->get_ptr<const Json::array_t*>() : nullptr;
  };
  if (const Json::array_t* required = tags_of(keys.require_tags); met && required) {
    for (const Json& tag : *required)
      if (tag.is_string() && !_game.has_tag(tag.get_ref<const std::string&>())) {
        met = false;
        break;
      }
  }
  // Every tag of the list or none listed; only texts count.
  const auto holds_any = [&](const Json* list) {
    const Json::array_t* tags = tags_of(list);
    if (!tags) return true;
    bool listed_any = false;
    for (const Json& tag : *tags) {
      if (!tag.is_string()) continue;
      if (_game.has_tag(tag.get_ref<const std::string&>())) return true;
      listed_any = true;
    }
    return !listed_any;
  };
  if (met && !holds_any(keys.any_tags)) met = false;
  if (met && !holds_any(keys.requires_tags_visible)) met = false;
  if (met) {
    const std::string_view possession = json::text_or(keys.require_possession);
    if (!possession.empty() && !_game.has_possession_named(possession)) met = false;
  }
  if (!met) {
    // A requirement not met fails without a draw.
    fail_with();
    return gate;
  }
  gate.use_effects(json::array_or_empty(keys.effects));
  gate.result_text = pick_variant(json::array_or_empty(keys.result_texts), keys.result_text);

  if (const Json* rate = keys.rate; rate && json::is_number(*rate)) {
    if (global_rng().real() >= json::to_real(*rate)) fail_with();
  }

  const Json& check = json::object_or_empty(keys.check);
  if (!gate.fail_mode && json::get_text(check, "type") == "random_chance") {
    const double p = FortuneTable::fortune_adjusted_probability(
        json::get_real(check, "base_probability", 0.5), json::get_string(check, "fortune_adjust", "standard"),
        _game.get_stat("fortune"), _game.get_realm_index());
    if (global_rng().real() >= p) fail_with();
  }

  // The check's texts are read in place: the option does not change here.
  const std::string_view stat = json::get_text(check, "stat");
  if (!gate.fail_mode && !stat.empty()) {
    std::string_view difficulty = json::get_text(check, "difficulty");
    if (difficulty.empty()) difficulty = "normal";
    const bool combat = stat == "combat_power";
    const std::string realm_id = NumericModel::get_realm_id(_game.get_realm_index());
    double rate = 0.0;
    if (combat) {
      rate = NumericModel::get_combat_check_rate(static_cast<double>(_game.get_stat("combat_power")), realm_id,
                                                 difficulty, _game.get_stat("inner_demon"),
                                                 _game.breakthroughs().get_injury_breakthrough_penalty());
      if (_game.has_tag("霆元独肇")) rate = clamp_low_first(rate + 0.1, 0.0, 1.0);
      if (_game.has_tag("冰心不染")) rate = clamp_low_first(rate + 0.05, 0.0, 1.0);
    } else {
      double value = static_cast<double>(_game.get_stat(stat));
      if (stat == "fortune" && fortune_scale.get() != 1.0) value /= fortune_scale.get();
      rate = NumericModel::get_event_check_rate(value, difficulty, stat == "fortune" ? "fortune" : "");
    }

    if (global_rng().real() >= rate) {
      if (_mutant_retreat_choice(option)) {
        // The wind-walker slips away: the retreat counts as a success.
        gate.use_effects(json::array_ref(option, "effects"));
        gate.result_text = _pick_result_text(option);
      } else {
        fail_with();
        if (combat) {
          // The option's own failure list, read before the penalty joins it.
          const Json& fail_effects = gate.effects();
          if (_scarecrow_mitigable_loss(fail_effects) >= NumericModel::get_scarecrow_min_loss() &&
              _try_consume_scarecrow()) {
            gate.mitigate_losses = true;
            _game.add_history_entry(Json{{"age", _game.get_age()},
                                         {"content", std::string(SCARECROW_HISTORY_TEXT)},
                                         {"chips", Json::array()},
                                         {"hide_year", false}});
          }
          Json penalty = _build_combat_fail_penalty_effects(fail_effects);
          if (!penalty.empty()) {
            Json& own = gate.own_effects();
            for (Json& extra : penalty) own.push_back(std::move(extra));
          }
        }
      }
    } else if (combat && (json::has(option, "crush_texts") || json::has(option, "crush_text")) &&
               NumericModel::is_combat_crush(static_cast<double>(_game.get_stat("combat_power")), realm_id)) {
      gate.result_text = _pick_crush_text(option);
    }
  }
  return gate;
}

bool EventSettlement::_try_consume_scarecrow() {
  // The substitute holds two uses in all; the last one burns it away.
  return _game.relics().try_consume_relic(SCARECROW_RELIC_ID, "战斗检定失败", 2);
}

std::string EventSettlement::_pick_result_text(const Json& option) const {
  return pick_variant(option, "result_texts", "result_text");
}

std::string EventSettlement::_pick_fail_result_text(const Json& option) const {
  const Json& list = json::array_ref(option, "fail_result_texts");
  if (!list.empty()) return json::loose_text(list[global_rng().next_u32() % list.size()]);
  if (const Json* text = json::find(option, "fail_result_text")) return json::loose_text(*text);
  return std::string(DEFAULT_FAIL_TEXT);
}

std::string EventSettlement::_pick_crush_text(const Json& option) const {
  return pick_variant(option, "crush_texts", "crush_text");
}

bool EventSettlement::_mutant_retreat_choice(const Json& option) const {
  if (!_game.has_tag("风过无痕")) return false;
  const std::string label = json::get_string(option, "text");
  return std::any_of(MUTANT_RETREAT_KEYWORDS.begin(), MUTANT_RETREAT_KEYWORDS.end(),
                     [&](std::string_view word) { return text::contains(label, word); });
}

std::int64_t EventSettlement::_scarecrow_mitigable_loss(const Json& effects) {
  std::int64_t loss = 0;
  for (const Json& effect : effects.is_array() ? effects : json::empty_array()) {
    if (!is_stat_delta_on(effect, "lifespan") && !is_stat_delta_on(effect, "cultivation")) continue;
    const std::int64_t delta = json::get_int(effect, "delta");
    if (delta < 0 && !json::get_bool(effect, "no_mitigate")) loss -= delta;
  }
  return loss;
}

Json EventSettlement::_build_combat_fail_penalty_effects(const Json& fail_effects) const {
  Json penalty = Json::array();
  const Json& list = fail_effects.is_array() ? fail_effects : json::empty_array();
  if (_has_forced_ending(list)) return penalty;

  const Json config = NumericModel::get_combat_fail_config();
  const std::int64_t lifespan_floor = json::get_int(config, "lifespan_floor", 1);
  const Json& injury_extra = json::object_ref(config, "injury_extra_lifespan");
  const std::int64_t demon_bonus = json::get_int(config, "injury_inner_demon_bonus", 2);

  bool has_lifespan_effect = false;
  std::string new_injury;
  for (const Json& effect : list) {
    if (is_stat_delta_on(effect, "lifespan")) has_lifespan_effect = true;
    if (json::get_text(effect, "type") == "tag_add") {
      const std::string tag = json::get_string(effect, "tag");
      if (json::has(injury_extra, tag)) new_injury = tag;
    }
  }
  std::int64_t worst = 0;
  for (std::string_view tag : GameState::INJURY_TAGS)
    if (_game.has_tag(tag)) worst = std::max(worst, json::get_int(injury_extra, tag));
  if (!new_injury.empty()) worst = std::max(worst, json::get_int(injury_extra, new_injury));

  if (!has_lifespan_effect) penalty.push_back(stat_delta("lifespan", -lifespan_floor, true));
  if (worst > 0) {
    penalty.push_back(stat_delta("lifespan", -worst, true));
    penalty.push_back(stat_delta("inner_demon", demon_bonus, false));
  }
  return penalty;
}

// --- cultivation

bool EventSettlement::_gain_suppressed(const Json& card, const Json& option) {
  GateResult::OptionMembers own;
  own.suppress_passive_cultivation = json::find(option, "suppress_passive_cultivation");
  own.fail_effects = json::find(option, "fail_effects");
  return _gain_suppressed(card, own);
}

bool EventSettlement::_gain_suppressed(const Json& card, const GateResult::OptionMembers& option) {
  // Only the members read below are looked up.
  CardMembers read;
  read.record = &card;
  read.suppress_passive_cultivation = json::find(card, "suppress_passive_cultivation");
  return _gain_suppressed(read, option);
}

bool EventSettlement::_gain_suppressed(const CardMembers& card, const GateResult::OptionMembers& option) {
  if (const Json* own = option.suppress_passive_cultivation) return json::to_bool(*own);
  if (const Json* carded = card.suppress_passive_cultivation) return json::to_bool(*carded);
  // A choice whose failure can end the life gains nothing while it is weighed.
  return _has_forced_ending(json::array_or_empty(option.fail_effects));
}

Json EventSettlement::_gain_ctx(const Json& card, const Json& option) {
  if (!_gain_suppressed(card, option)) return Json::object();
  return Json{{"suppress_passive_cultivation", true}};
}

bool EventSettlement::_has_forced_ending(const Json& effects) {
  const Json::array_t& list = items_of(effects);
  return std::any_of(list.begin(), list.end(),
                     [](const Json& e) { return json::get_text(e, "type") == "forced_ending"; });
}

std::int64_t EventSettlement::_apply_cultivation_gain(std::int64_t years, const Json& gain_ctx) {
  return _apply_cultivation_gain(years, json::get_bool(gain_ctx, "suppress_passive_cultivation"));
}

EventSettlement::GainTags& EventSettlement::_gain_tag_answers() {
  const std::uint64_t version = _game.held_tags_version();
  if (!_gain_tags.known || _gain_tags.version != version) {
    _gain_tags = GainTags{};
    _gain_tags.version = version;
    _gain_tags.known = true;
    _gain_tags.scattered = _game.has_tag("散功归凡");
  }
  return _gain_tags;
}

bool EventSettlement::_on_dual_ladder(GainTags& kept) {
  if (!kept.ladder_known) {
    kept.on_ladder = std::any_of(NumericModel::DUAL_LADDER_SPEED.begin(), NumericModel::DUAL_LADDER_SPEED.end(),
                                 [&](const auto& rung) { return _game.has_tag(rung.first); });
    kept.ladder_known = true;
  }
  return kept.on_ladder;
}

std::int64_t EventSettlement::_apply_cultivation_gain(std::int64_t years, bool suppressed) {
  if (years <= 0 || suppressed) return 0;
  // The held tags do not change before the ladder is asked below.
  GainTags& kept = _gain_tag_answers();
  if (kept.scattered) return 0;
  const int realm = _game.get_realm_index();
  const bool initiated = _game.is_dao_initiated();
  const std::string_view rank = _game.get_table_rank();

  if (realm == 0 && !initiated) {
    // A mortal's slow gain knows no threshold.
    const std::int64_t per = NumericModel::get_mortal_passive_cultivation_per_year(_game.get_stat("fortune"), rank);
    if (per <= 0) return 0;
    _game.add_stat("cultivation", per * years);
    return per * years;
  }

  const std::int64_t gain_realm = NumericModel::get_cultivation_gain_realm(realm, initiated);
  if (gain_realm < 0) return 0;
  std::int64_t gain =
      NumericModel::roll_cultivation_gain(gain_realm, rank, _game.skills_held().get_primary_skill_rarity(), years);
  // A life already at its realm's threshold gains nothing, whatever its rung.
  const std::int64_t threshold = NumericModel::get_transition_cultivation_threshold(realm, initiated);
  const std::int64_t room = threshold > 0 ? threshold - _game.get_stat("cultivation") : 0;
  if (threshold > 0 && room <= 0) return 0;
  // Most lives stand on no rung: the kept answer says so without listing the tags.
  const double modifier = _on_dual_ladder(kept) ? NumericModel::get_dual_ladder_speed_modifier(_game.get_tags()) : 0.0;
  if (modifier != 0.0)
    gain = std::max<std::int64_t>(1, round_half_away(static_cast<double>(gain) * (1.0 + modifier)));
  if (gain <= 0) return 0;
  if (threshold > 0) gain = std::min(gain, room);
  _game.add_stat("cultivation", gain);
  return gain;
}

// --- triggers for later cards

void EventSettlement::_maybe_roll_gc_poach(EventState& state) {
  if (_game.get_realm_index() != 3) return;
  if (!json::get_bool(state.qi_state, "sect_joined")) return;
  if (json::get_bool(state.gc_state, "poach_rolled") || json::get_int(state.gc_state, "poach_pending") > 0) return;
  const std::string tier = json::get_string(state.qi_state, "sect_tier");
  if (tier.empty() || tier == "orange") return;
  // One roll per life, seeded by sect and age so a replay answers the same.
  state.gc_state["poach_rolled"] = true;
  const std::string seed =
      "gc_poach|" + json::get_string(state.qi_state, "sect_name") + "|" + std::to_string(_game.get_age());
  if (stable_hash(seed) % 1000 < GC_POACH_TRIGGER_PERMILLE) state.gc_state["poach_pending"] = 1;
}

void EventSettlement::_maybe_roll_xu_zhuangding(EventState& state) {
  if (_game.get_realm_index() != 2) return;
  const Json& fellow = state.fellow_state;
  if (!json::get_bool(fellow, "met") || json::get_bool(fellow, "closed")) return;
  if (json::get_bool(fellow, "zhuangding_rolled") || json::get_int(fellow, "zhuangding_pending") > 0) return;
  const std::int64_t threshold = NumericModel::get_next_cultivation_threshold(2);
  if (threshold <= 0) return;
  const double progress = static_cast<double>(_game.get_stat("cultivation")) / static_cast<double>(threshold);
  if (progress < XU_ZHUANGDING_MID_PROGRESS) return;
  state.fellow_state["zhuangding_rolled"] = true;
  state.fellow_state["zhuangding_pending"] = 1;
}

// --- filler line

std::string EventSettlement::filler_years_words(std::int64_t years) {
  return years == 2 ? std::string("两") : RarityTable::age_to_chinese(years);
}

std::string EventSettlement::_filler_years_text(EventState& state, std::int64_t age_before) {
  if (!_life_running() || state.ending_epilogue_done || _game.deferred_deaths().is_natural_death_deferred() ||
      _game.get_stat("lifespan") <= 0)
    return "";
  const std::int64_t delta = _game.get_age() - age_before;
  if (delta <= 0) return "";
  if (state.realm_turn_count - state.filler_years_last_beat < FILLER_MIN_BEAT_GAP) return "";

  constexpr std::int64_t count = static_cast<std::int64_t>(FILLER_YEARS_TEXTS.size());
  state.filler_years_last_beat = state.realm_turn_count;
  state.filler_years_seq += 1;
  std::int64_t index = (delta + state.filler_years_seq) % count;
  if (index == state.filler_years_last_idx) {
    state.filler_years_seq += 1;
    index = (index + 1) % count;
  }
  state.filler_years_last_idx = index;
  return tfmt(FILLER_YEARS_TEXTS[static_cast<std::size_t>(index)], filler_years_words(delta));
}

// --- end of the beat

Json& EventSettlement::_finish_step(std::int64_t years, Json& result, std::string text, EventState& state,
                                    EventPool& pools, EventScheduler& scheduler, std::int64_t cultivation_gain) {
  if (!result.is_object()) result = base_result();
  // The realm after the resolver's effects: no step of the beat below moves it,
  // so the rooms' checks of other realms are not asked (each still asks its own).
  const int realm = _game.get_realm_index();
  if (_life_running()) {
    const auto used = state.demon_trials_used.find(realm);
    const bool trial_fired = used != state.demon_trials_used.end() && used->second > 0;
    // A blocked opening or a fired trial wants no mood: the stat is not read.
    if (!FirstWhispers::is_opening_blocked() && !trial_fired)
      FirstWhispers::maybe_enqueue_mood(_game.get_stat("inner_demon"), false);
    FirstWhispers::drain_into(state.first_whisper_queue);
  }
  // A walk out of the sect takes the life off its roll: the lines and gates of a member close to it.
  const Json::array_t& removed = items_of(json::array_ref(result, "tags_removed"));
  if (std::any_of(removed.begin(), removed.end(),
                  [](const Json& t) { return t.is_string() && t.get_ref<const std::string&>() == SectDefinitions::ON_ROLL_TAG; }) &&
      !_game.has_tag(SectDefinitions::ON_ROLL_TAG)) {
    state.qi_state["sect_joined"] = false;
    state.qi_state["sect_tier"] = "";
  }
  // The sect drift joins here with its module.
  if (years > 0) {
    if (realm >= 1) _maybe_apply_sect_drift(state);
    if (realm == 3) _maybe_roll_gc_poach(state);
    if (realm == 2) _maybe_roll_xu_zhuangding(state);
  }

  if (text.find('{') != std::string::npos) text = _resolve_identity(text, state, scheduler);
  std::string notice_line;
  if (_game.has_relic_save_notice()) _append_notice(text, notice_line, _game.take_relic_save_notice());

  // A beat that raised the realm is turn 0.
  if (state.last_seen_realm != realm) {
    state.last_seen_realm = realm;
    state.realm_turn_count = 0;
    Json* realm_record = realm <= 1 ? &state.qi_state : realm <= 4 ? state.realm_state(realm) : nullptr;
    if (realm_record) (*realm_record)["last_breakthrough_realm_turn"] = -1;
  } else {
    state.realm_turn_count += 1;
  }

  if (years > 0 && _life_running()) {
    _game.advance_years(years);
    if (_life_running()) scheduler.demon_lines()._run_demon_trial_check(state, pools);
    if (_life_running()) _game.check_v19_aftermath();
    const GameState::DemonPressure pressure = _game.take_demon_pressure();
    const std::int64_t age_part = pressure.age;
    const std::int64_t jieqi_part = pressure.jieqi;
    const std::int64_t sum = age_part + jieqi_part;
    if (sum > 0) {
      Json& changes = json::ensure_object(result, "stat_changes");
      Json& demon = _member(changes, "inner_demon");
      const std::int64_t own = json::to_int(demon);
      demon = own + sum;
      if (own == 0 && _life_running() && !chips_unread) {
        Json& chips = json::ensure_array(result, "chips");
        if (age_part > 0) push_demon_chip(chips, tfmt(AGE_PRESSURE_CHIP, age_part), age_part);
        if (jieqi_part > 0) push_demon_chip(chips, tfmt(JIEQI_PRESSURE_CHIP, jieqi_part), jieqi_part);
      }
      // Told once a realm: the years under the tribulation's clouds are one
      // wait, not a line for each card that spent them.
      if (sum >= 2 && _life_running() &&
          json::get_int(_game.character(), PRESSURE_TOLD_REALM_KEY, -1) != realm) {
        _game.get_character_ref()[std::string(PRESSURE_TOLD_REALM_KEY)] = realm;
        _after_card_entries.push_back(Json{{"age", _game.get_age()},
                                           {"content", std::string(DEMON_PRESSURE_HISTORY_TEXT)},
                                           {"chips", Json::array()},
                                           {"hide_year", false}});
      }
    }
  }

  // The life ended inside the beat: the outcome carries the ending and the
  // later steps do not run; the same after each of the scheduler's checks below.
  auto ended_here = [&]() -> Json& {
    result["ending"] = _ended_life_record();
    result["result_text"] = text;
    return result;
  };
  if (!_life_running()) return ended_here();
  if (realm == 0) scheduler.road_lines()._run_fate_stage_check(state);
  if (!_life_running()) return ended_here();
  // The qi checks (sect steps included) and the foundation checks may arm their slots.
  if (realm == 1) scheduler.road_lines()._run_qi_phase_checks(state, pools);
  if (!_life_running()) return ended_here();
  if (realm == 2) scheduler.sect_lines()._run_fd_phase_checks(state, pools);
  if (realm >= 2 && realm <= 5) scheduler.demon_lines()._maybe_roll_gearing(state, pools);
  scheduler.demon_lines()._run_demon_trial_check(state, pools);
  if (!_life_running()) return ended_here();
  scheduler.demon_lines()._run_calamity_check(state, pools);
  scheduler.demon_lines()._run_mortal_heart_check(state, pools);

  const std::int64_t growth = NumericModel::get_demon_stain_growth_per_beat();
  // The stat first: most beats stand below the warning, and then the tag is not asked.
  if (growth > 0 && _life_running() &&
      _game.get_stat("inner_demon") >= NumericModel::get_inner_demon_warning_threshold() &&
      !_game.has_tag(GameState::DEMON_STAIN_TAGS.back())) {
    _game.add_stat("inner_demon", growth);
    _game.check_v19_aftermath();
  }
  _game.clear_demon_check_grace();
  // A beat that let years pass may bring the gate due. Skill practice and
  // theme-tree counters of the scheduler join here.
  if (years > 0) scheduler.refresh_breakthrough_queue(state);
  scheduler.tree_sources()._advance_skill_practice_counter(state, years);
  scheduler.tree_sources()._advance_theme_tree_counter(state);
  // The karma echo clocks count every settled beat, years or not.
  if (realm == 3) scheduler.upper_realms()._advance_gc_echo_counter(state);
  if (realm == 4) scheduler.upper_realms()._advance_ys_echo_counter(state);

  if (_game.is_dao_initiated()) state.post_dao_event_count += 1;
  if (years > 0 && cultivation_gain > 0 && !chips_unread) {
    Json& chips = _member(result, "chips");
    if (!chips.is_array()) chips = Json::array();
    // Built key by key: a braced list builds every pair as a list first.
    Json::object_t& chip = chips.emplace_back(Json::value_t::object).get_ref<Json::object_t&>();
    chip.reserve(2);
    chip.emplace("kind", "cultivation_gain");
    // The template's one number ends it: appended, without a format pass.
    static_assert(CULTIVATION_GAIN_CHIP.find('%') == CULTIVATION_GAIN_CHIP.size() - 2 &&
                  CULTIVATION_GAIN_CHIP.ends_with("%d"));
    // The prefix outgrows the short-string buffer: one allocation, sized for the digits too.
    constexpr std::string_view prefix = CULTIVATION_GAIN_CHIP.substr(0, CULTIVATION_GAIN_CHIP.size() - 2);
    char digits[24];
    const char* digits_end = std::to_chars(digits, digits + sizeof digits, cultivation_gain).ptr;
    const auto digit_count = static_cast<std::size_t>(digits_end - digits);
    std::string text;
    text.reserve(prefix.size() + digit_count);
    text.append(prefix).append(digits, digit_count);
    chip.emplace("text", std::move(text));
  }
  if (_game.has_relic_save_notice()) _append_notice(text, notice_line, _game.take_relic_save_notice());
  if (!notice_line.empty()) _member(result, "relic_save_notice_line") = notice_line;
  _member(result, "result_text") = std::move(text);
  return result;
}

// --- chain branches

std::string EventSettlement::_resolve_chain_next(const Json& holder) {
  return _resolve_chain_next(json::find(holder, "chain_next"));
}

std::string EventSettlement::_resolve_chain_next(const Json* next) {
  // Most options name no follow-up: the empty answer is built without a text to measure.
  if (!next) return {};
  if (next->is_string()) return next->get<std::string>();
  if (!next->is_array() || next->empty()) return "";

  std::vector<const Json*> kept;
  for (const Json& branch : *next) {
    if (!branch.is_object()) continue;
    if (json::get_text(branch, "id").empty()) continue;
    const std::vector<std::string> needs = json::string_list(json::array_ref(branch, "requires_tags"));
    if (!std::all_of(needs.begin(), needs.end(), [&](const std::string& t) { return _game.has_tag(t); })) continue;
    const std::vector<std::string> bars = json::string_list(json::array_ref(branch, "exclude_tags"));
    if (std::any_of(bars.begin(), bars.end(), [&](const std::string& t) { return _game.has_tag(t); })) continue;
    if (const Json* gate = json::find(branch, "fortune_gate"); gate && json::is_number(*gate)) {
      if (!(global_rng().real() < _fortune_gate_rate(json::to_real(*gate)))) continue;
    }
    kept.push_back(&branch);
  }
  if (kept.empty()) return "";

  auto weight_of = [](const Json* b) { return std::max(0.0, json::get_real(*b, "weight", 1.0)); };
  double total = 0.0;
  for (const Json* b : kept) total += weight_of(b);
  if (total <= 0.0) return json::get_string(*kept.front(), "id");
  double r = global_rng().real() * total;
  for (const Json* b : kept) {
    r -= weight_of(b);
    if (r <= 0.0) return json::get_string(*b, "id");
  }
  return json::get_string(*kept.back(), "id");
}

double EventSettlement::_fortune_gate_rate(double base_chance) const {
  const FortuneTable::FortuneGrade grade =
      FortuneTable::get_fortune_grade(_game.get_stat("fortune"), _game.get_realm_index());
  double multiplier = 1.0;
  for (const auto& [id, value] : FORTUNE_GATE_MULTIPLIERS)
    if (id == grade.id) multiplier = value;
  return clamp_low_first(base_chance * multiplier, 0.05, 1.0);
}

}  // namespace xianlu
