// GameState: possessions: gaining with the combat set apart, removing with
// the stat changes undone, lookups, talisman scaling and talisman names.

#include <algorithm>

#include "core/format.h"
#include "core/log.h"
#include "core/random.h"
#include "data/name_forge.h"
#include "data/rarity_table.h"
#include "data/skill_archetypes.h"
#include "data/talisman_definitions.h"
#include "hooks/service_views.h"
#include "numeric/numeric_model.h"
#include "state/event_ledger.h"
#include "state/game_state.h"

namespace xianlu {

namespace {

// Adds, removes and looks up the entries of the character's possessions list and draws talisman
// names. add_possession splits a gain in two: ordinary modifiers go into the stats at once, while
// the combat of anything but creatures stays in the record as base_combat, which _live_base_combat
// scales by the current realm whenever it is asked for. remove_possession follows the same split
// backwards, so the two must change together. An entry is known by its name: additions refuse a
// held name and removal searches by it.
int max_level_for(std::string_view rarity) {
  for (const auto& [r, level] : SkillDefinitions::RARITY_MAX_LEVEL)
    if (r == rarity) return level;
  // A rarity the table lacks is capped at level 2.
  return 2;
}

}  // namespace

// The combat this possession gives at the realm held now. The scale counts as at least 1, so a
// base of 10 gives 25 at scale 2.5 and stays 10 at scale 0.8. A record without base_combat gives
// 0; that includes creatures, whose combat stays in stat_modifiers.
std::int64_t GameState::_live_base_combat(const Json& possession) const {
  if (!possession.is_object() || !possession.contains("base_combat")) return 0;
  double scale = NumericModel::get_combat_scale_for_stage(NumericModel::get_realm_id(get_realm_index()));
  return round_half_away(json::get_real(possession, "base_combat") * std::max(1.0, scale));
}

// Returns false without adding when no life is active, or when the name or a non-empty id is
// already held. Modifiers that are no object count as none.
bool GameState::add_possession(std::string_view item_name, std::string_view content_type,
                               std::string_view rarity, std::string_view item_id, const Json& stat_modifiers,
                               std::string_view skill_archetype) {
  if (!_game_active) return false;
  Json& list = _character["possessions"];
  if (!list.is_array()) list = Json::array();

  for (const Json& p : list) {
    if (!p.is_object()) continue;
    if (json::get_string(p, "name") == item_name) return false;
    // Entries without an id all share the empty one, so an empty id must not count as a duplicate.
    if (!item_id.empty() && json::get_string(p, "id") == item_id) return false;
  }

  const std::string norm_rarity = RarityTable::normalize_rarity(rarity);
  Json mods = stat_modifiers.is_object() ? stat_modifiers : Json::object();

  bool has_base = false;
  std::int64_t base_combat = 0;
  // Combat leaves the modifiers here so that _apply_stat_modifiers below does not add it to the
  // stats; left in, it would count twice, once as a fixed stat and once through base_combat. A
  // gain of combat_power 12 and fortune 3 keeps base_combat 12 and the modifier fortune 3.
  // Negative combat is stored as 0.
  if (content_type != "creatures" && mods.contains("combat_power")) {
    base_combat = std::max<std::int64_t>(0, json::to_int(mods["combat_power"]));
    mods.erase("combat_power");
    has_base = true;
  }

  std::string archetype;
  if (content_type == "skills") {
    // An archetype given by the caller is used as it is, with neither a draw nor a look at the
    // name.
    archetype = std::string(skill_archetype);
    if (archetype.empty()) {
      // The draw comes first so the generator advances the same either way.
      std::string drawn = SkillDefinitions::roll_archetype(norm_rarity, &global_rng());
      std::string routed = SkillDefinitions::route_archetype_for_name(item_name);
      archetype = routed.empty() ? drawn : routed;
    }
    has_base = true;
    base_combat = std::max<std::int64_t>(0, base_combat);
    double k = NumericModel::get_skill_quality_attr_k(norm_rarity);
    for (const Json& row : SkillDefinitions::get_archetype_bonus_profile(archetype)) {
      std::string stat = json::get_string(row, "stat");
      if (stat.empty()) continue;
      // Each row is rounded by itself before it is summed: with k 1.5, two rows of 3 on one stat
      // give 5 and 5, so 10 and not 9.
      std::int64_t v = round_half_away(json::get_real(row, "value") * k);
      // Combat from the archetype joins base_combat and so grows with the realm; other stats add
      // to what the caller's modifiers already hold for them.
      if (stat == "combat_power")
        base_combat += v;
      else
        mods[stat] = json::get_int(mods, stat) + v;
    }
    base_combat += 2;
  }

  // The record keeps the final modifiers, archetype bonuses included, because remove_possession
  // reads them from here to undo the gain.
  Json record = {{"id", std::string(item_id)},
                 {"name", std::string(item_name)},
                 {"content_type", std::string(content_type)},
                 {"rarity", norm_rarity},
                 {"obtained_at", get_event_count()},
                 {"stat_modifiers", mods}};
  if (has_base) record["base_combat"] = base_combat;
  if (content_type == "skills") {
    // The scales are baked once at the gain and stored. The generator is used here after any
    // archetype draw, so swapping the two steps would change what a seed gives.
    SkillDefinitions::SkillScales scales = SkillDefinitions::bake_skill_scales(norm_rarity, &global_rng());
    record["level"] = 1;
    record["max_level"] = max_level_for(norm_rarity);
    record["skill_type"] = SkillDefinitions::TYPE_BALANCED;
    record["skill_id"] = std::string(item_id);
    record["archetype"] = archetype;
    record["stage"] = SkillDefinitions::STAGE_ORDER[0];
    record["passive_scale"] = scales.passive_scale;
    record["cultivation_scale"] = scales.cultivation_scale;
  }
  // Taken after the duplicate checks, so a refused gain uses up no uid.
  record["uid"] = EventLedger::next_uid(_character);

  // The record moves into the list; a listener is shown a copy taken first.
  const bool announced = possession_added.connection_count() > 0;
  const Json shown = announced ? record : Json();
  _character["possessions"].push_back(std::move(record));
  // The push here and the erase in remove_possession are both followed by this note; a new write
  // to the list needs it too.
  _held_tags.note_possessions_written();
  _apply_stat_modifiers(mods);
  // Both signals come last, so their listeners find the entry in the list and its modifiers
  // already applied.
  if (announced) possession_added.emit(shown);
  character_updated.emit();
  return true;
}

// Removes the first entry of that name and undoes its modifiers; false when no life is active or
// the name is not held. The changes are summed into reverted_out, so several removals can share
// one object.
bool GameState::remove_possession(std::string_view item_name, Json* reverted_out) {
  if (!_game_active) return false;
  auto it_list = _character.find("possessions");
  if (it_list == _character.end() || !it_list->is_array()) return false;
  Json& list = *it_list;

  auto it = std::find_if(list.begin(), list.end(), [&](const Json& p) {
    return p.is_object() && json::get_string(p, "name") == item_name;
  });
  if (it == list.end()) return false;
  // A copy, because the iterator and the entry behind it may not survive the add_stat calls below.
  const Json item = *it;

  Json scratch = Json::object();
  Json& out = reverted_out ? *reverted_out : scratch;
  if (!out.is_object()) out = Json::object();

  if (item.contains("base_combat")) {
    std::int64_t live = _live_base_combat(item);
    // Reported without add_stat: this combat was never put into the stats and goes away with the
    // entry. The figure follows the realm held now, so a base of 10 gained at scale 1 and lost at
    // scale 3 is reported as -30.
    if (live > 0) out["combat_power"] = json::get_int(out, "combat_power") - live;
  }
  for (const auto& [stat, value] : json::object_ref(item, "stat_modifiers").items()) {
    std::int64_t undo = -json::to_int(value);
    add_stat(stat, undo);
    out[stat] = json::get_int(out, stat) + undo;
  }

  // add_stat may have rebuilt the record; find the item again by name.
  Json& again = _character["possessions"];
  auto pos = std::find_if(again.begin(), again.end(), [&](const Json& p) {
    return p.is_object() && json::get_string(p, "name") == item_name;
  });
  if (pos != again.end()) again.erase(pos);
  _held_tags.note_possessions_written();
  character_updated.emit();
  return true;
}

// ---------------------------------------------------------------------------
// Lookups and display

Json GameState::get_possessions() const { return json::get_array(_character, "possessions"); }

Json GameState::get_skills() const {
  Json out = Json::array();
  for (const Json& p : json::array_ref(_character, "possessions"))
    if (p.is_object() && json::get_string(p, "content_type") == "skills") out.push_back(p);
  return out;
}

bool GameState::has_possession_named(std::string_view item_name) const {
  if (item_name.empty()) return false;
  for (const Json& p : json::array_ref(_character, "possessions"))
    if (p.is_object() && json::get_string(p, "name") == item_name) return true;
  return false;
}

// An unheld name gives an empty text, while a held entry without a rarity reads as white.
std::string GameState::get_possession_rarity_by_name(std::string_view item_name) const {
  if (item_name.empty()) return "";
  for (const Json& p : json::array_ref(_character, "possessions"))
    if (p.is_object() && json::get_string(p, "name") == item_name) return get_possession_rarity(p);
  return "";
}

std::string GameState::get_possession_rarity(const Json& possession) {
  const Json* r = json::find(possession, "rarity");
  return r ? json::to_string(*r) : std::string("white");
}

std::string GameState::get_possession_display_name(const Json& possession) {
  const std::string name = json::get_string(possession, "name");
  const std::string stage = json::get_string(possession, "stage");
  if (json::get_string(possession, "content_type") == "skills" && !stage.empty())
    return tfmt("%s·%s", name, SkillDefinitions::get_stage_label(stage));
  return name;
}

// The entry's modifiers with its live combat merged in: stored fortune 3 and base_combat 12 at
// scale 2 read as fortune 3 and combat_power 24. This is a view for reading; adding it to the
// stats would bring in combat that is deliberately held outside them.
Json GameState::get_possession_stat_modifiers(const Json& possession) const {
  Json out = json::get_object(possession, "stat_modifiers");
  if (possession.is_object() && possession.contains("base_combat")) {
    std::int64_t live = _live_base_combat(possession);
    if (live > 0) out["combat_power"] = json::get_int(out, "combat_power") + live;
  }
  return out;
}

std::vector<std::string> GameState::_held_possession_names() const {
  std::vector<std::string> names;
  for (const Json& p : json::array_ref(_character, "possessions")) {
    std::string name = json::get_string(p, "name");
    if (!name.empty()) names.push_back(std::move(name));
  }
  return names;
}

// ---------------------------------------------------------------------------
// Talismans

Json GameState::_scale_talisman_stat_modifiers(const Json& modifiers, std::string_view content_type,
                                               std::string_view rarity, double /*combat_scale*/) {
  if (!modifiers.is_object() || modifiers.empty() || content_type != "talismans") return modifiers;
  const double base = json::get_real(modifiers, "combat_power");
  // A talisman without combat must leave here, since the floor of 1 below would otherwise give it
  // some. Purple is not scaled, whatever the curve holds for it.
  if (base == 0.0 || rarity == "purple") return modifiers;
  // Held here: find points into the curve, which must outlive the lookup.
  const Json curve = NumericModel::get_talisman_quality_curve();
  const Json* m = json::find(curve, rarity);
  const double multiplier = m ? json::to_real(*m, 1.0) : 1.0;
  if (multiplier == 1.0) return modifiers;
  Json out = modifiers;
  // Scaling down cannot wipe out the combat: a base of 1 at multiplier 0.4 rounds to 0 and is
  // raised to 1.
  out["combat_power"] = std::max<std::int64_t>(1, round_half_away(base * multiplier));
  return out;
}

// Goes through its sources in order: demon names while on the demon path, curated names, the
// content list, then a fixed name. Each pool is checked for being empty before the draw, as an
// index can only be drawn from a size above 0.
std::string GameState::_pick_talisman_name(std::string_view rarity) const {
  Rng& rng = global_rng();
  if (is_demon_path_active()) {
    std::vector<std::string> demon = TalismanDefinitions::demon_curated_talisman_names(rarity);
    if (!demon.empty()) return demon[rng.below(static_cast<std::uint32_t>(demon.size()))];
  }
  std::vector<std::string> curated = TalismanDefinitions::curated_talisman_names(rarity);
  if (!curated.empty()) return curated[rng.below(static_cast<std::uint32_t>(curated.size()))];
  if (_content_lists) {
    Json items = _content_lists->get_by_rarity("talismans", rarity);
    if (items.is_array() && !items.empty()) {
      std::string name = json::get_string(items[rng.below(static_cast<std::uint32_t>(items.size()))], "name");
      if (!name.empty()) return name;
    }
  }
  return "护身玉符";
}

// Draws up to eight times for a name outside exclude, then has NameForge make one with the same
// exclusions. Draws can repeat, so the pool may still hold a free name when the loop ends.
std::string GameState::pick_fresh_talisman_name(std::string_view rarity,
                                                const std::vector<std::string>& exclude) const {
  const bool demon = is_demon_path_active();
  if (demon && TalismanDefinitions::demon_curated_talisman_names(rarity).empty())
    logf("V633 魔道法宝名池缺档→本档回落通用名池：档=%s", std::string(rarity));
  for (int i = 0; i < 8; ++i) {
    std::string name = _pick_talisman_name(rarity);
    if (std::find(exclude.begin(), exclude.end(), name) == exclude.end()) return name;
  }
  if (demon)
    logf("V633 魔道法宝名池枯竭→回落通用名池：档=%s 避让名 %d 枚", std::string(rarity),
         static_cast<std::int64_t>(exclude.size()));
  return NameForge::forge_talisman_name(rarity, exclude);
}

// Has no fallback, unlike pick_fresh_talisman_name: an empty role, an empty pool or eight excluded
// draws give an empty text, which the caller must handle.
std::string GameState::pick_fresh_talisman_name_with_role(std::string_view rarity, std::string_view role,
                                                          const std::vector<std::string>& exclude) const {
  if (role.empty()) return "";
  const std::vector<std::string> pool = is_demon_path_active()
                                            ? TalismanDefinitions::demon_role_talisman_names(rarity, role)
                                            : TalismanDefinitions::role_talisman_names(rarity, role);
  for (int i = 0; i < 8; ++i) {
    if (pool.empty()) return "";
    const std::string& name = pool[global_rng().below(static_cast<std::uint32_t>(pool.size()))];
    if (std::find(exclude.begin(), exclude.end(), name) == exclude.end()) return name;
  }
  return "";
}

}  // namespace xianlu
