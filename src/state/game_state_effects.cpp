// GameState: the effect interpreter.

#include <algorithm>
#include <array>
#include <cstddef>
#include <iterator>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/literal_key.h"
#include "core/text.h"
#include "data/rarity_table.h"
#include "data/stat_table.h"
#include "endings/ending_judge.h"
#include "event/road/first_whispers.h"
#include "hooks/service_views.h"
#include "state/game_state.h"

namespace xianlu {

namespace {

bool is_blank_name(const std::string& name) {
  return name.find('{') != std::string::npos && name.find('}') != std::string::npos;
}

// Adds to the stat's change, placing it last when it is the first.
void add_change(Json& changes, std::string_view stat, std::int64_t delta) {
  if (delta == 0) return;
  Json::object_t& members = changes.get_ref<Json::object_t&>();
  // Room for a few stats at the first: an effect list seldom touches more.
  if (members.empty()) members.reserve(4);
  // One walk finds the stat or places it.
  const auto [it, placed] = members.emplace(stat, delta);
  if (!placed) it->second = json::to_int(it->second, 0) + delta;
}

// The members of an effect outcome, in their order.
enum class Outcome : std::size_t {
  ok, stat_changes, tags_added, tags_new, tags_removed, gained_names, removed_names,
  removed_tag_rarities, removed_possession_rarities, ending, count
};
constexpr std::array<std::string_view, static_cast<std::size_t>(Outcome::count)> OUTCOME_KEYS = {
    "ok",           "stat_changes",  "tags_added",           "tags_new",
    "tags_removed", "gained_names",  "removed_names",        "removed_tag_rarities",
    "removed_possession_rarities",   "ending"};

// The kind of value a member holds before any effect.
constexpr Json::value_t empty_kind(Outcome at) {
  if (at == Outcome::ok) return Json::value_t::boolean;
  return at >= Outcome::tags_added && at <= Outcome::removed_names ? Json::value_t::array : Json::value_t::object;
}

// The outcome before any effect, built once: each application copies it.
const Json& empty_outcome() {
  static const Json outcome = [] {
    Json result = Json::object();
    Json::object_t& members = result.get_ref<Json::object_t&>();
    members.reserve(std::size(OUTCOME_KEYS));
    for (std::size_t i = 0; i < OUTCOME_KEYS.size(); ++i) {
      const auto at = static_cast<Outcome>(i);
      members.emplace(OUTCOME_KEYS[i], at == Outcome::ok ? Json(true) : Json(empty_kind(at)));
    }
    return result;
  }();
  return outcome;
}

// Whether the record opens with the outcome's members in their order: each
// key is told by the object index's inlined compare, written out for each
// place so that the key's size and words are known where it is compared.
template <std::size_t... I>
[[gnu::always_inline]] inline bool opens_with_outcome_keys(const Json::object_t& members, std::index_sequence<I...>) {
  const auto* at = members.data();
  return members.size() >= sizeof...(I) && (indexed_map_detail::same_key(at[I].first, OUTCOME_KEYS[I]) && ...);
}

// Makes an outcome given back the outcome before any effect, in its own
// storage, as json::refill_from_form would from empty_outcome(): its ten
// members emptied in place and the members after them dropped. False, with
// the record untouched, when it does not open with the ten keys.
bool refill_spent_outcome(Json& spent) {
  Json::object_t* members = spent.get_ptr<Json::object_t*>();
  if (!members || !opens_with_outcome_keys(*members, std::make_index_sequence<OUTCOME_KEYS.size()>{})) return false;
  auto at = members->begin();
  for (std::size_t i = 0; i < OUTCOME_KEYS.size(); ++i, ++at) {
    const Json::value_t kind = empty_kind(static_cast<Outcome>(i));
    Json& have = at->second;
    if (kind == Json::value_t::boolean)
      have = true;
    else if (kind == Json::value_t::array && have.is_array())
      have.get_ref<Json::array_t&>().clear();
    else if (kind == Json::value_t::object && have.is_object())
      have.get_ref<Json::object_t&>().clear();
    else
      have = Json(kind);
  }
  members->erase(at, members->end());
  return true;
}

// What an effect does, told by its type.
enum class EffectType { other, stat_delta, tag_add, tag_remove, possession_gain, possession_remove, forced_ending };

// The members of an effect the interpreter reads, found in one walk of the
// effect (it holds a handful) instead of a look-up each: null when absent.
// They point into the effect, which does not change while it is applied.
struct EffectKeys {
  EffectType type = EffectType::other;
  const Json* stat = nullptr;
  const Json* delta = nullptr;
  const Json* no_mitigate = nullptr;
  const Json* tag = nullptr;
  const Json* ladder = nullptr;
  const Json* upgrade_from = nullptr;
  const Json* category = nullptr;
  const Json* rarity = nullptr;
  const Json* years = nullptr;

  explicit EffectKeys(const Json::object_t& members) {
    const Json* type_text = nullptr;
    for (const auto& [name, value] : members) {
      const std::string_view key = name;
      switch (key.size()) {
        case 3: if (text::same_name(key, "tag")) tag = &value; break;
        case 4:
          if (text::same_name(key, "type")) type_text = &value;
          else if (text::same_name(key, "stat")) stat = &value;
          break;
        case 5:
          if (text::same_name(key, "delta")) delta = &value;
          else if (text::same_name(key, "years")) years = &value;
          break;
        case 6:
          if (text::same_name(key, "ladder")) ladder = &value;
          else if (text::same_name(key, "rarity")) rarity = &value;
          break;
        case 8: if (text::same_name(key, "category")) category = &value; break;
        case 11: if (text::same_name(key, "no_mitigate")) no_mitigate = &value; break;
        case 12: if (text::same_name(key, "upgrade_from")) upgrade_from = &value; break;
        default: break;
      }
    }
    type = type_of(json::text_or(type_text));
  }

  static EffectType type_of(std::string_view text) {
    switch (text.size()) {
      case 7: return text::same_name(text, "tag_add") ? EffectType::tag_add : EffectType::other;
      case 10:
        if (text::same_name(text, "stat_delta")) return EffectType::stat_delta;
        return text::same_name(text, "tag_remove") ? EffectType::tag_remove : EffectType::other;
      case 13: return text::same_name(text, "forced_ending") ? EffectType::forced_ending : EffectType::other;
      case 15: return text::same_name(text, "possession_gain") ? EffectType::possession_gain : EffectType::other;
      case 17: return text::same_name(text, "possession_remove") ? EffectType::possession_remove : EffectType::other;
      default: return EffectType::other;
    }
  }
};

// The texts of a list read in place (non-texts skipped), as json::string_list copies them.
template <typename Each>
void for_each_text(const Json* list, Each each) {
  if (!list || !list->is_array()) return;
  for (const Json& item : list->get_ref<const Json::array_t&>())
    if (item.is_string()) each(item.get_ref<const std::string&>());
}

// The places of the stats an effect treats apart.
constexpr int MORTAL_HEART_AT = stat_places::of("mortal_heart");
constexpr int COMBAT_POWER_AT = stat_places::of("combat_power");
constexpr int LIFESPAN_AT = stat_places::of("lifespan");
constexpr int CULTIVATION_AT = stat_places::of("cultivation");

}  // namespace

// ---------------------------------------------------------------------------
// Ending a life

Json GameState::_build_ending(std::string_view type_name) const {
  return EndingJudge::build_ending(type_name, _character);
}


// ---------------------------------------------------------------------------
// The interpreter

Json GameState::_apply_possession_effect(const Json& effect, double /*combat_scale*/) {
  std::string name = json::get_string(effect, "name");
  const std::string content_type = json::get_string(effect, "content_type");
  const std::string rarity = json::get_string(effect, "rarity", "white");
  std::string possession_id = json::get_string(effect, "possession_id");
  const Json* raw_mods = json::find(effect, "stat_modifiers");
  Json mods = raw_mods && raw_mods->is_object() ? *raw_mods : Json::object();
  mods = _scale_talisman_stat_modifiers(mods, content_type, rarity, 1.0);

  if (is_blank_name(name)) name.clear();
  if (text::trim(name).empty() && !content_type.empty()) {
    if (content_type == "talismans") {
      name = pick_fresh_talisman_name(rarity, _held_possession_names());
      if (name.empty()) return Json::object();
    } else {
      if (!_content_lists) return Json::object();
      Json item = _content_lists->get_random_by_rarity(content_type, rarity);
      if (!item.is_object() || item.empty()) return Json::object();
      name = json::get_string(item, "name");
      if (possession_id.empty()) possession_id = json::get_string(item, "id");
    }
  }
  if (text::trim(name).empty()) return Json::object();

  const bool added =
      add_possession(name, content_type, rarity, possession_id, mods, json::get_string(effect, "archetype"));
  // Only a possession really gained is named: one already held, or one offered
  // while no life is active, was not gained.
  if (!added) return Json::object();
  return Json{{"name", name}};
}

Json GameState::apply_v19_effects(const Json& effects, double combat_scale, bool mitigate_losses) {
  // Room for the members the settlement adds after (success, chips, result text),
  // so they do not move the ten copied here.
  Json result = std::move(_spent_effect_result);  // leaves null behind
  if (!refill_spent_outcome(result)) {
    result = Json(Json::value_t::object);
    result.get_ref<Json::object_t&>() = empty_outcome().get_ref<const Json::object_t&>().copy_with_room(4);
  }
  // The members stay where they are: nothing is added to the result in this function.
  const auto member = [&result](Outcome at) -> Json& {
    return (result.get_ref<Json::object_t&>().begin() + static_cast<std::ptrdiff_t>(at))->second;
  };
  Json& changes = member(Outcome::stat_changes);
  Json& tags_added = member(Outcome::tags_added);
  Json& tags_new = member(Outcome::tags_new);
  Json& tags_removed = member(Outcome::tags_removed);
  Json& gained_names = member(Outcome::gained_names);
  Json& removed_names = member(Outcome::removed_names);
  Json& removed_tag_rarities = member(Outcome::removed_tag_rarities);
  Json& removed_possession_rarities = member(Outcome::removed_possession_rarities);
  Json& ending = member(Outcome::ending);

  auto remove_noted_tag = [&](const std::string& tag) {
    removed_tag_rarities[tag] = get_tag_rarity(tag);
    remove_tag(tag);
    tags_removed.push_back(tag);
  };

  const Json& list = effects.is_array() ? effects : json::empty_array();
  for (const Json& effect : list.get_ref<const Json::array_t&>()) {
    const Json::object_t* members = effect.get_ptr<const Json::object_t*>();
    if (!members) continue;
    const EffectKeys keys(*members);
    const EffectType type = keys.type;

    if (type == EffectType::stat_delta) {
      const std::string_view stat = json::text_or(keys.stat);
      // A place names its stat exactly: the stats treated apart are told by their places.
      const int index = stat_place(stat);
      std::int64_t delta = keys.delta ? json::to_int(*keys.delta, 0) : 0;
      if (index == MORTAL_HEART_AT && delta != 0 && (has_tag("斩断尘缘") || has_tag("散功归凡"))) continue;
      if (index == COMBAT_POWER_AT && combat_scale != 1.0 && delta != 0)
        delta = round_half_away(static_cast<double>(delta) * combat_scale);
      if (mitigate_losses && delta < 0 && (index == LIFESPAN_AT || index == CULTIVATION_AT) &&
          !(keys.no_mitigate && json::to_bool(*keys.no_mitigate)))
        delta = round_half_away(static_cast<double>(delta) * 0.5);
      if (index >= 0 && delta != 0) {
        // The stored value is read before and after: what possessions add to combat
        // power cannot move in a stat change (it touches neither possessions nor realm).
        const auto at = static_cast<std::size_t>(index);
        const std::int64_t before = _reads().stats[at];
        _add_stat_at(index, stat, delta);
        add_change(changes, stat, _reads().stats[at] - before);
      }
    } else if (type == EffectType::tag_add) {
      // add_tag stores the trimmed text, so the result reports and compares that.
      const std::string given = text::trim(json::text_or(keys.tag));
      if (given.empty()) continue;
      std::vector<std::string_view> ladder;
      for_each_text(keys.ladder, [&](const std::string& rung) { ladder.push_back(rung); });
      std::string tag = given;
      if (!ladder.empty()) {
        int highest = -1;
        for (std::size_t i = 0; i < ladder.size(); ++i)
          if (has_tag(ladder[i])) highest = static_cast<int>(i);
        const std::size_t next =
            highest < 0 ? 0 : std::min<std::size_t>(static_cast<std::size_t>(highest) + 1, ladder.size() - 1);
        tag = text::trim(ladder[next]);
        for (const std::string_view rung : ladder)
          if (rung != tag && has_tag(rung)) remove_noted_tag(std::string(rung));
        if (tag.empty()) continue;
      }
      const bool held_before = has_tag(tag);
      for_each_text(keys.upgrade_from, [&](const std::string& old) {
        if (!old.empty() && old != tag && has_tag(old)) remove_noted_tag(old);
      });

      // The stacking stats' values before the tag, in the modifiers' order.
      std::vector<std::pair<std::string, std::int64_t>> before;
      const bool stacks =
          held_before &&
          std::find(REPEAT_STACK_TAGS.begin(), REPEAT_STACK_TAGS.end(), tag) != REPEAT_STACK_TAGS.end() &&
          _can_repeat_stack(tag);
      if (stacks) {
        const Json& mods = StatTable::tag_stat_modifiers(tag);
        for (const auto& [stat, value] : mods.items()) {
          (void)value;
          if (is_stat_name(stat)) before.emplace_back(stat, get_stat(stat));
        }
      }
      _add_trimmed_tag(tag, json::text_or(keys.category, "suo"), json::text_or(keys.rarity));
      note_tag_term(tag, json::literal::int_or(keys.years, 0), held_before);
      tags_added.push_back(tag);
      if (!held_before) tags_new.push_back(tag);
      for (const auto& [stat, value] : before) add_change(changes, stat, get_stat(stat) - value);
    } else if (type == EffectType::tag_remove) {
      const std::string tag = json::get_string(effect, "tag");
      if (!tag.empty() && has_tag(tag)) remove_noted_tag(tag);
    } else if (type == EffectType::possession_gain) {
      Json gained = _apply_possession_effect(effect, combat_scale);
      const std::string name = json::get_string(gained, "name");
      if (!name.empty()) gained_names.push_back(name);
    } else if (type == EffectType::possession_remove) {
      if (json::get_string(effect, "mode") == "highest") {
        const std::string content_type = json::get_string(effect, "content_type", "talismans");
        Json candidates = Json::array();
        for (const Json& p : json::array_ref(_character, "possessions"))
          if (p.is_object() && json::get_string(p, "content_type") == content_type) candidates.push_back(p);
        if (candidates.empty()) {
          const std::int64_t fallback = json::get_int(effect, "fallback_lifespan", -8);
          if (fallback != 0) {
            const std::int64_t before = get_stat("lifespan");
            add_stat("lifespan", fallback);
            add_change(changes, "lifespan", get_stat("lifespan") - before);
          }
        } else {
          const Json best = RarityTable::sort_by_rarity_and_recent(candidates).at(0);
          const std::string name = json::get_string(best, "name");
          if (remove_possession(name, &changes)) {
            if (!name.empty()) removed_possession_rarities[name] = get_possession_rarity(best);
            removed_names.push_back(name);
          }
        }
      } else {
        const std::string name = json::get_string(effect, "name");
        if (name.empty()) continue;
        const std::string rarity = get_possession_rarity_by_name(name);
        if (remove_possession(name, &changes)) {
          if (!rarity.empty()) removed_possession_rarities[name] = rarity;
          removed_names.push_back(name);
        }
      }
    } else if (type == EffectType::forced_ending) {
      // "chosen": the option itself ends the life; a failure's death may still be saved.
      if (ending.empty()) ending = build_ending_with_variants(json::get_string(effect, "ending", "heng_death"));
      end_game(ending, json::get_bool(effect, "chosen"));
      if (_game_active) {
        ending = Json::object();
        continue;
      }
      break;
    }
  }
  FirstWhispers::on_stats_touched(changes);
  return result;
}

}  // namespace xianlu
