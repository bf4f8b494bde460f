#pragma once
// TaxonomyResolver classifies skills and held items (category, element,
// lineage, main function) from the taxonomy registry and the archetype and
// talisman name files; sword_intent keeps a character's sword intent and
// grants its three sword-heart tags. Both read their files on every call.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/json.h"

namespace xianlu {

class GameState;

namespace TaxonomyResolver {

inline constexpr const char* TAXONOMY_REGISTRY_PATH = "assets/data/v19/taxonomy_registry.json";

// {category, element, lineage}.
Json resolve_skill(std::string_view archetype_id);
// {func_main, element, lineage} plus an override's further keys.
Json resolve_item(std::string_view item_name);
bool is_heart_method(std::string_view archetype_id);

}  // namespace TaxonomyResolver

namespace sword_intent {

struct SwordHeartLevel {
  std::int64_t threshold;
  std::string_view tag;
  std::string_view rarity;
  std::string_view description;
};
inline constexpr std::array<SwordHeartLevel, 3> SWORD_HEART_LEVELS = {{
    {3, "剑心初醒", "blue", "剑意入微，以剑观世。"},
    {7, "剑心通明", "purple", "剑心澄澈，万物皆可斩。"},
    {12, "剑心大成", "orange", "剑与心合，无剑胜有剑。"},
}};

void feed_possession(Json& character, std::int64_t amount = 1);
void feed_milestone(Json& character, std::int64_t amount = 1);
void feed_delve(Json& character, int layer);
std::int64_t get_sword_intent(const Json& character);
int get_realm(const Json& character);
// Grants, on the live character, the tag of every level the record reached.
void refresh_tags(const Json& character, GameState& game);
int count_sword_possessions(const Json& character);

}  // namespace sword_intent

}  // namespace xianlu
