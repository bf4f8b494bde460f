/*
 * Tracks how many uses each prelude relic has spent and queues the reveals shown when one
 * triggers. Use states live in the character record, keyed by relic id, while the reveal queue,
 * its budgets and the ids already fired live in GameState. A spent use is stored first; the reveal
 * is then built from that stored state and goes through queue_reveal, which queues it, moves it to
 * the degraded list or refuses it. Taking either list empties it.
 */
#include "state/relics.h"

#include <algorithm>

#include "core/log.h"
#include "core/text.h"
#include "data/possession_definitions.h"
#include "data/stat_table.h"
#include "numeric/numeric_model.h"
#include "state/game_state.h"

namespace xianlu {

namespace {

Json chip(const std::string& text, const char* tone) { return Json{{"text", text}, {"tone", tone}}; }

// A tier missing from the table gives -1, which queue_reveal reads as having no budget at all.
std::int64_t tier_limit(std::string_view tier) {
  for (const auto& [name, limit] : GameState::REVEAL_TIER_BUDGET)
    if (name == tier) return limit;
  return -1;
}

// The scene of a relic's trigger reveal, read off the caller's reason.
std::string trigger_scene(const std::string& reason) {
  // The first match wins, so a reason that mentions both 走火 and 寿尽 gives the demon scene.
  if (reason.find("走火") != std::string::npos) return "demon_death";
  if (reason.find("破境") != std::string::npos) return "breakthrough_death";
  if (reason.find("寿元耗尽") != std::string::npos || reason.find("寿尽") != std::string::npos) return "natural_death";
  return "default";
}

}  // namespace

// ---------------------------------------------------------------------------
// Relic use states

Json Relics::get_prelude_relic_state(std::string_view relic_id) const {
  // Returns a copy, so changing it does not touch the record. A relic with no stored state reads
  // as not triggered, with its id filled in.
  const std::string id(relic_id);
  const Json& states = json::object_ref(_game._character, "prelude_relic_states");
  const Json* stored = json::find(states, id);
  Json out = stored && stored->is_object() ? *stored : Json{{"triggered", false}};
  out["id"] = id;
  return out;
}

// True only for a relic that can still be used: held, not marked triggered, and with uses left.
// Holding the item alone is not enough.
bool Relics::has_relic(std::string_view relic_id) const {
  const std::string id = PossessionDefinitions::normalize_id(relic_id);
  if (id == PossessionDefinitions::NONE_ID) return false;
  const Json& state = json::object_ref(json::object_ref(_game._character, "prelude_relic_states"), id);
  if (json::get_bool(state, "triggered")) return false;
  for (const Json& p : json::array_ref(_game._character, "possessions")) {
    if (!p.is_object() || json::get_string(p, "id") != id) continue;
    const std::int64_t used = std::max<std::int64_t>(0, json::get_int(state, "uses_used", 0));
    // With no stored state this reads as 0 used of 1, so a fresh relic has one use. The floors
    // keep a negative count or a zero total from distorting the comparison.
    const std::int64_t total = std::max<std::int64_t>(1, json::get_int(state, "uses_total", 1));
    return used < total;
  }
  return false;
}

bool Relics::try_consume_relic(std::string_view relic_id, std::string_view reason, std::int64_t uses_total,
                               const Json& facts) {
  if (!has_relic(relic_id)) return false;
  const std::string id = PossessionDefinitions::normalize_id(relic_id);
  Json& states = _game._character["prelude_relic_states"];
  _game._note_records_written();
  if (!states.is_object()) states = Json::object();
  const Json* stored = json::find(states, id);
  Json state = stored && stored->is_object() ? *stored : Json::object();
  // The total can grow between uses but never shrink: a stored 2 stays 2 when the caller passes 1,
  // and a stored 1 becomes 3 when it passes 3.
  const std::int64_t total = stored && stored->is_object()
                                 ? std::max({std::int64_t{1}, uses_total, json::get_int(state, "uses_total", 1)})
                                 : std::max<std::int64_t>(1, uses_total);
  state["uses_total"] = total;
  state["uses_used"] = json::get_int(state, "uses_used", 0) + 1;
  state["trigger_reason"] = std::string(reason);
  state["triggered_at"] = _game.get_event_count();
  // Facts only fill keys the state lacks, so they cannot overwrite the use counts above, and a
  // second use keeps the first one's value for the same key.
  if (facts.is_object())
    for (const auto& [key, value] : facts.items())
      if (!state.contains(key)) state[key] = value;
  // With a total of 2, the first use leaves the relic held at 1 of 2; the second marks it
  // triggered and removes the possession. This is worked out before the state is moved into the
  // record.
  const bool used_up = json::get_int(state, "uses_used") >= total;
  if (used_up) state["triggered"] = true;
  states[id] = std::move(state);
  const std::string name = PossessionDefinitions::get_relic_name(id);
  if (used_up) _game.remove_possession(name);
  logf("GameState: 所持触发 — %s（%s）", name, std::string(reason));
  // Has to come after the state is stored, because the reveal reads the use counts back from the
  // record.
  _queue_relic_trigger(id, std::string(reason));
  _game.character_updated.emit();
  return true;
}

void Relics::_queue_relic_trigger(const std::string& relic_id, const std::string& reason) {
  if (relic_id == PossessionDefinitions::NONE_ID) return;
  const Json presentation = PossessionDefinitions::get_trigger_presentation(relic_id, trigger_scene(reason));
  const std::string title = json::get_string(presentation, "title");
  // The purely passive relics have nothing to show.
  if (title.empty()) return;
  const Json def = PossessionDefinitions::get_definition(relic_id);
  const Json state = get_prelude_relic_state(relic_id);
  const std::int64_t used = json::get_int(state, "uses_used", 1);
  const std::int64_t total = json::get_int(state, "uses_total", 1);

  Json chips = Json::array();
  const bool demon = reason.find("走火") != std::string::npos;
  // The jade's chips follow the reason: a demon trigger shows relief and one year, a lifespan or
  // breakthrough trigger shows the revival years, and the rest show one year at the cost of inner
  // demon.
  if (relic_id == PossessionDefinitions::TWIN_FISH_JADE) {
    if (demon) {
      // The relief really applied, which the warning line can make larger than the tunable.
      const std::int64_t relief = _game._jade_demon_relief >= 0 ? _game._jade_demon_relief
                                                                : NumericModel::get_twin_fish_demon_relief();
      chips.push_back(chip(tfmt("心魔 -%d", relief), "gain"));
      chips.push_back(chip("寿元 +1", "gain"));
    } else if (reason.find("寿元耗尽") != std::string::npos || reason.find("破境") != std::string::npos) {
      chips.push_back(chip(tfmt("寿元 +%d", NumericModel::get_twin_fish_revival_years()), "gain"));
    } else {
      chips.push_back(chip("寿元 +1", "gain"));
      chips.push_back(chip("心魔 +2", "cost"));
    }
  } else if (relic_id == PossessionDefinitions::PURE_HEART_BELL) {
    chips.push_back(chip(tfmt("心魔 -%d", NumericModel::get_pure_heart_bell_reduction()), "gain"));
  } else if (relic_id == PossessionDefinitions::BREAKTHROUGH_TALISMAN) {
    chips.push_back(chip("改判成功", "gain"));
  } else if (relic_id == PossessionDefinitions::MERIDIAN_SILVER_NEEDLE) {
    // The flag is read from the stored use state, where the facts given to try_consume_relic can
    // place it.
    if (json::get_bool(state, "needle_full"))
      chips.push_back(chip("修为全保", "gain"));
    else
      chips.push_back(
          chip(tfmt("修为保留 +%d%%", round_half_away(NumericModel::get_meridian_needle_retention_bonus() * 100.0)),
               "gain"));
    chips.push_back(chip("伤势免除", "gain"));
  } else if (relic_id == PossessionDefinitions::SUBSTITUTE_SCARECROW) {
    // Shows which use this was: the first reads 壹, later ones 贰.
    chips.push_back(chip(tfmt("替劫·%s", used <= 1 ? "壹" : "贰"), "gain"));
    chips.push_back(chip("损伤减半", "gain"));
  } else if (relic_id == PossessionDefinitions::NAMELESS_HEART_SUTRA) {
    chips.push_back(chip("四选一授法", "gain"));
  } else if (relic_id == PossessionDefinitions::STYX_LIFE_TALISMAN) {
    chips.push_back(chip(tfmt("寿元 +%d", NumericModel::get_styx_life_talisman_bonus_years()), "gain"));
  }
  const std::string name = json::get_string(def, "name");
  // The same comparison that removes the relic in try_consume_relic, so the loss chip appears only
  // on the last use.
  if (used >= total) chips.push_back(chip(tfmt("失：%s", name), "lost"));

  const std::string rarity = json::get_string(def, "rarity");
  Json payload{{"kind", "possession"},
               {"possession_id", relic_id},
               {"name", name},
               {"icon_path", json::get_string(def, "icon_path")},
               {"rarity", rarity.empty() ? std::string("white") : rarity},
               {"title", title},
               {"line", json::get_string(presentation, "line")},
               {"chips", std::move(chips)},
               {"merge_into_breakthrough", relic_id == PossessionDefinitions::BREAKTHROUGH_TALISMAN}};
  queue_reveal(payload, GameState::REVEAL_TIER_POSSESSION);
}

// ---------------------------------------------------------------------------
// The reveal queue

bool Relics::queue_reveal(const Json& payload, std::string_view tier) {
  const std::string t(tier);
  // Refused before the budget is looked at, so an incomplete payload costs nothing and reaches
  // neither list.
  if (json::get_string(payload, "title").empty() || json::get_string(payload, "icon_path").empty()) {
    logf("GameState.queue_reveal: 载荷缺题字/图标，拒收（tier=%s）", t);
    return false;
  }
  const std::int64_t limit = tier_limit(tier);
  // A tier without a limit skips the global budget as well and is always queued.
  if (limit < 0) {
    _game._pending_possession_triggers.push_back(payload);
    return true;
  }
  const std::int64_t used = json::get_int(_game._reveal_budget_used, t);
  // Either limit is enough to degrade a reveal: a tier at 2 of 2 is full even while the global
  // budget has room. The payload is kept on the degraded list, though the call returns false.
  if (used >= limit || _game._reveal_budget_global_used >= GameState::REVEAL_BUDGET_GLOBAL) {
    logf("GameState.queue_reveal: 预算池降级一件（tier=%s %d/%d，全局 %d/%d）", t, used, limit,
         _game._reveal_budget_global_used, GameState::REVEAL_BUDGET_GLOBAL);
    _game._pending_reveal_degraded.push_back(payload);
    return false;
  }
  if (!_game._reveal_budget_used.is_object()) _game._reveal_budget_used = Json::object();
  _game._reveal_budget_used[t] = used + 1;
  ++_game._reveal_budget_global_used;
  _game._pending_possession_triggers.push_back(payload);
  return true;
}

bool Relics::queue_reveal_once(std::string_view reveal_id, std::string_view tier, const Json& overrides) {
  const std::string id(reveal_id);
  // A repeat answers true without queueing anything, so true does not mean that a new reveal was
  // added.
  if (json::has(_game._reveal_once_fired, id)) return true;
  Json payload = _game._reveal_catalog ? _game._reveal_catalog->get_payload(id) : Json::object();
  // An id without a payload is not marked as fired, so it can be tried again later.
  if (!payload.is_object() || payload.empty()) return false;
  // Marked before queueing, so a reveal that is then degraded or refused is not tried again until
  // the budget is reset.
  _game._reveal_once_fired[id] = true;
  for (const char* key : {"chips", "title", "line"})
    if (const Json* v = json::find(overrides, key)) payload[key] = *v;
  return queue_reveal(payload, tier);
}

Json Relics::take_possession_triggers() {
  Json out = std::move(_game._pending_possession_triggers);
  // The moved-from value is replaced at once, so later pushes and peeks find an empty array.
  _game._pending_possession_triggers = Json::array();
  return out.is_array() ? out : Json::array();
}

Json Relics::peek_possession_triggers() const { return _game._pending_possession_triggers; }

void Relics::clear_possession_triggers() { _game._pending_possession_triggers = Json::array(); }

Json Relics::take_reveal_degraded() {
  Json out = std::move(_game._pending_reveal_degraded);
  _game._pending_reveal_degraded = Json::array();
  return out.is_array() ? out : Json::array();
}

Json Relics::get_reveal_budget_state() const {
  // degraded_count covers only reveals still waiting, so it falls to 0 once take_reveal_degraded
  // has run.
  return Json{{"used", _game._reveal_budget_used.is_object() ? _game._reveal_budget_used : Json::object()},
              {"global_used", _game._reveal_budget_global_used},
              {"degraded_count", static_cast<std::int64_t>(_game._pending_reveal_degraded.size())}};
}

// Also lets once-only reveals fire again and drops untaken degraded ones. Reveals already queued
// stay in place; clear_possession_triggers removes those.
void Relics::_reset_reveal_budget() {
  _game._reveal_budget_used = Json::object();
  _game._reveal_budget_global_used = 0;
  _game._pending_reveal_degraded = Json::array();
  _game._reveal_once_fired = Json::object();
}

}  // namespace xianlu
