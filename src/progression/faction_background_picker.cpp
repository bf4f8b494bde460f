/*
 * Ranks archived lives, gives each of the best ones a faction and lets them vote on the faction
 * that rules the archive. pick_faction drives this: it takes the top entries, asks faction_of
 * about each and counts the answers, with a tie giving no faction. The resulting name is then the
 * key for the background image and shader tint lookups, which answer with an empty view or null
 * for a name they do not hold. Nothing is kept between calls, and the ranked list points into the
 * caller's JSON, which must outlive it unchanged.
 */
#include "progression/faction_background_picker.h"

#include <algorithm>
#include <map>

#include "data/realm_table.h"
#include "progression/fulfillment_tier_definitions.h"

namespace xianlu::FactionBackgroundPicker {

namespace {

// Missing keys read as 0; a fractional score is cut toward zero.
std::int64_t ending_score(const Json& entry) {
  return json::get_int(json::object_ref(entry, "ending"), "score", 0);
}

std::int64_t completed_at(const Json& entry) { return json::get_int(entry, "completed_at_unix", 0); }

}  // namespace

std::vector<const Json*> top_star_entries(const Json& entries, std::int64_t count) {
  std::vector<const Json*> out;
  if (!entries.is_array() || count <= 0) return out;
  // Each entry's score and time are read once, not at every comparison.
  struct Ranked {
    std::int64_t score, at;
    const Json* entry;
  };
  std::vector<Ranked> ranked;
  ranked.reserve(entries.size());
  // Entries that are not objects are skipped and take no place among the best.
  for (const Json& e : entries)
    if (e.is_object()) ranked.push_back({ending_score(e), completed_at(e), &e});
  // Scores 90, 95, 90 with times 5, 1, 9 come out as 95, then 90 at time 9, then 90 at time 5. The
  // stable sort keeps archive order when both score and time are equal.
  std::stable_sort(ranked.begin(), ranked.end(), [](const Ranked& a, const Ranked& b) {
    if (a.score != b.score) return a.score > b.score;
    return a.at > b.at;
  });
  // The cast is sound only because a count of zero or less has already returned; a negative one
  // would turn into a huge size.
  const std::size_t kept = std::min(ranked.size(), static_cast<std::size_t>(count));
  out.reserve(kept);
  for (std::size_t i = 0; i < kept; ++i) out.push_back(ranked[i].entry);
  return out;
}

std::string faction_of(const Json& entry) {
  const Json* character = json::find(entry, "character");
  if (!character || !character->is_object()) return "";
  const std::int64_t last_realm = static_cast<std::int64_t>(RealmTable::REALMS.size()) - 1;
  // A missing realm reads as 0, the first realm, and so gives no faction.
  if (json::get_int(*character, "realm", 0) != last_realm) return "";
  const std::string type = json::get_string(json::object_ref(entry, "ending"), "type");
  // A display alias wins over the ascended list.
  for (const auto& [alias_type, alias] : RealmTable::ENDING_TYPE_DISPLAY_ALIASES)
    if (alias_type == type) return std::string(alias);
  for (std::string_view ascended : FulfillmentTierDefinitions::ASCENDED_TYPES)
    if (ascended == type) return "飞升";
  // A life at the last realm whose ending is in neither list still fills one of the top places but
  // casts no vote.
  return "";
}

std::string pick_faction(const Json& entries) {
  std::map<std::string, int> counts;
  for (const Json* entry : top_star_entries(entries, STAR_COUNT)) {
    std::string faction = faction_of(*entry);
    if (!faction.empty()) ++counts[faction];
  }
  std::string best;
  int best_count = 0;
  bool tied = false;
  // Counts of 2, 2, 3 set the tie at the second and clear it at the third, which wins; 3, 3, 1
  // stay tied. Map order therefore never decides the result.
  for (const auto& [faction, n] : counts) {
    if (n > best_count) {
      best = faction;
      best_count = n;
      tied = false;
    } else if (n == best_count) {
      tied = true;
    }
  }
  return tied ? "" : best;
}

std::string_view background_texture(std::string_view faction) {
  for (const auto& [f, image] : FACTION_BG_TEXTURES)
    if (f == faction) return image;
  return {};
}

const ShaderTint* shader_tint(std::string_view faction) {
  for (const ShaderTint& t : FACTION_SHADER_TINTS)
    if (t.faction == faction) return &t;
  return nullptr;
}

}  // namespace xianlu::FactionBackgroundPicker
