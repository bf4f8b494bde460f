/*
 * Classifies skills and items by searching JSON files and falling back to fixed defaults, then
 * builds sword intent on top of that. An item is looked up first among the registry's overrides
 * and then in the talisman role lists. Sword intent is a counter under the character's dao_intent;
 * the feed functions raise it, get_realm turns it into a level from 0 to 3, and refresh_tags
 * grants the matching tags. Feeding does not grant tags by itself, so refresh_tags has to be
 * called afterwards.
 */
#include "data/taxonomy_resolver.h"

#include "core/content.h"
#include "core/text.h"
#include "data/skill_archetypes.h"
#include "data/tag_table.h"
#include "data/talisman_definitions.h"
#include "state/game_state.h"

namespace xianlu {

namespace {

// A failed read and a non-object file both become {}, which sends the resolvers to their defaults.
Json taxonomy_object_file(std::string_view path) {
  const JsonRead read = ContentDir::read_json(path);
  return read.ok() && read.value.is_object() ? read.value : Json::object();
}

// Returns the category itself where it doubles as a lineage; "heart" and unknown categories give
// "", which resolve_skill then turns into "spell".
std::string lineage_of_category(std::string_view category) {
  if (category == "heart") return "";
  for (std::string_view c : {"sword", "spell", "talisman", "body", "art", "heresy"})
    if (c == category) return std::string(c);
  return "";
}

}  // namespace

namespace TaxonomyResolver {

Json resolve_skill(std::string_view archetype_id) {
  const Json file = taxonomy_object_file(SkillDefinitions::ARCHETYPE_PATH);
  for (const Json& row : json::array_ref(file, "archetypes")) {
    // The first row with the id wins; later duplicates are never reached.
    if (!row.is_object() || json::get_string(row, "id") != archetype_id) continue;
    const std::string category = json::get_string(row, "category", "spell");
    std::string lineage = json::get_string(row, "lineage");
    // The row's own lineage comes first, then the category, then "spell". A "heart" row without a
    // lineage therefore ends as category "heart", lineage "spell", which is why is_heart_method
    // tests the category.
    if (lineage.empty()) lineage = lineage_of_category(category);
    if (lineage.empty()) lineage = "spell";
    return Json{{"category", category}, {"element", json::get_string(row, "element_default", "none")},
                {"lineage", lineage}};
  }
  return Json{{"category", "spell"}, {"element", "none"}, {"lineage", "spell"}};
}

Json resolve_item(std::string_view item_name) {
  const Json registry = taxonomy_object_file(TAXONOMY_REGISTRY_PATH);
  // An override ends the search, even for a name that the role lists also hold.
  if (const Json* o = json::find(json::object_ref(registry, "overrides"), item_name); o && o->is_object()) {
    Json out = *o;
    for (const char* key : {"func_main", "element", "lineage"}) {
      const Json* v = json::find(*o, key);
      // A missing or null key becomes "none" and other values become text, so these three keys are
      // present as strings whatever the override holds. Its further keys pass through unchanged.
      out[key] = v && !v->is_null() ? json::loose_text(*v) : "none";
    }
    return out;
  }
  const Json* roles = json::find(registry, "pool_role_map");
  if (roles && roles->is_object()) {
    const Json names = taxonomy_object_file(TalismanDefinitions::TALISMAN_NAMES_PATH);
    // The order matters for a name in both sections: by_role is searched first and decides.
    for (const char* section : {"by_role", "demon_by_role"}) {
      const Json* by_rarity = json::find(names, section);
      if (!by_rarity || !by_rarity->is_object()) continue;
      for (const auto& [rarity, lists] : by_rarity->items()) {
        if (!lists.is_object()) continue;
        for (const char* role : {"blade", "guard", "shift"}) {
          const Json& list = json::array_ref(lists, role);
          // The whole string must match exactly; nothing is trimmed or folded here.
          if (std::find(list.begin(), list.end(), Json(std::string(item_name))) == list.end()) continue;
          const bool demon = std::string_view(section) == "demon_by_role";
          const std::string func = json::get_string(json::object_ref(*roles, section), role, "none");
          // A match in by_role gives lineage "", while an unmatched name gives "none" below, so
          // the two outcomes stay distinguishable.
          return Json{{"func_main", func.empty() ? "none" : func},
                      {"element", "none"},
                      {"lineage", demon ? json::get_string(registry, "demon_pool_lineage") : ""}};
        }
      }
    }
  }
  return Json{{"func_main", "none"}, {"element", "none"}, {"lineage", "none"}};
}

bool is_heart_method(std::string_view archetype_id) { return resolve_skill(archetype_id)["category"] == "heart"; }

}  // namespace TaxonomyResolver

namespace sword_intent {

namespace {
// Repairs the record while fetching it: a non-object character or dao_intent is replaced, losing
// its old value. An existing dao_intent object keeps its other keys.
Json& sword_record(Json& character) {
  if (!character.is_object()) character = Json::object();
  Json& intent = character["dao_intent"];
  if (!intent.is_object()) intent = Json{{"sword", 0}};
  return intent;
}
}  // namespace

void feed_possession(Json& character, std::int64_t amount) {
  Json& intent = sword_record(character);
  intent["sword"] = json::get_int(intent, "sword") + amount;
}

void feed_milestone(Json& character, std::int64_t amount) { feed_possession(character, amount); }

// Layer 3 feeds 2 and layer 4 feeds 3; every other layer, including those above 4, feeds 1.
void feed_delve(Json& character, int layer) { feed_possession(character, layer == 3 ? 2 : layer == 4 ? 3 : 1); }

std::int64_t get_sword_intent(const Json& character) {
  const Json* intent = json::find(character, "dao_intent");
  return intent && intent->is_object() ? json::get_int(*intent, "sword") : 0;
}

int get_realm(const Json& character) {
  const std::int64_t v = get_sword_intent(character);
  int level = 0;
  // Relies on ascending thresholds, since the last one reached sets the level: an intent of 8
  // passes 3 and 7 but not 12, giving 2.
  for (std::size_t i = 0; i < SWORD_HEART_LEVELS.size(); ++i)
    if (v >= SWORD_HEART_LEVELS[i].threshold) level = static_cast<int>(i) + 1;
  return level;
}

void refresh_tags(const Json& character, GameState& game) {
  const int level = get_realm(character);
  // Walks every level up to the current one, so a jump from 0 to 7 still grants the first tag.
  // Tags already held are skipped, and none is removed if the intent falls.
  for (int i = 0; i < level; ++i) {
    const SwordHeartLevel& l = SWORD_HEART_LEVELS[static_cast<std::size_t>(i)];
    if (game.has_tag(l.tag)) continue;
    game.add_tag(l.tag, "dao_intent", l.rarity);
    TagTable::set_tag_description(l.tag, l.description);
  }
}

int count_sword_possessions(const Json& character) {
  int count = 0;
  for (const Json& p : json::array_ref(character, "possessions")) {
    if (!p.is_object()) continue;
    const std::string type = json::get_string(p, "content_type");
    const std::string name = json::get_string(p, "name");
    if (type == "talismans") {
      // A talisman counts once, by lineage or by name. The name test matters for ordinary
      // role-list talismans, whose resolved lineage is "".
      if (TaxonomyResolver::resolve_item(name)["lineage"] == "sword" || text::contains(name, "剑")) ++count;
    } else if (type == "skills" && text::contains(name, "剑")) {
      ++count;
    }
  }
  return count;
}

}  // namespace sword_intent

}  // namespace xianlu
