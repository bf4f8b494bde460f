// GameState: drawing skill names for gains, Dao skills and offers, with the
// demon-path names kept apart and a forged name when the lists run dry.

#include <algorithm>
#include <optional>
#include <utility>

#include "core/log.h"
#include "core/random.h"
#include "data/name_forge.h"
#include "data/skill_names.h"
#include "hooks/service_views.h"
#include "state/game_state.h"

namespace xianlu {

namespace {

// Draws skill names from ever more general sources while keeping to the caller's excluded names.
// _pick_skill_name gives one candidate without looking at exclusions; pick_fresh_skill_name tries
// it up to eight times and then has a name forged. pick_fresh_demon_skill_name makes eight tries
// of its own first and hands over to pick_fresh_skill_name when they fail.
constexpr const char* LAST_FALLBACK_SKILL_NAME = "龟息功";

bool excluded(const std::vector<std::string>& exclude, const std::string& name) {
  return std::find(exclude.begin(), exclude.end(), name) != exclude.end();
}

}  // namespace

std::string GameState::_pick_skill_name(std::string_view rarity,
                                        const std::vector<std::string>& preferred_traits) const {
  if (!preferred_traits.empty()) {
    std::string name = SkillDefinitions::trait_weighted_skill_name(rarity, preferred_traits);
    if (!name.empty()) return name;
  }
  Rng& rng = global_rng();
  if (std::optional<std::string> name = SkillDefinitions::pick_curated_skill_name(rarity, is_demon_path_active(), rng))
    return std::move(*name);
  if (_content_lists) {
    Json items = _content_lists->get_by_rarity("skills", rarity);
    if (items.is_array() && !items.empty()) {
      std::string name = json::get_string(items[rng.below(static_cast<std::uint32_t>(items.size()))], "name");
      if (!name.empty()) return name;
    }
  }
  // Reached when the curated pick gives nothing and the content list is absent, empty or yields an
  // entry without a name.
  return LAST_FALLBACK_SKILL_NAME;
}

std::string GameState::pick_fresh_skill_name(std::string_view rarity, const std::vector<std::string>& exclude,
                                             const std::vector<std::string>& preferred_traits) const {
  for (int i = 0; i < 8; ++i) {
    std::string name = _pick_skill_name(rarity, preferred_traits);
    if (!excluded(exclude, name)) return name;
  }
  // The bounded loop matters here: when only the fixed fallback name is left and exclude holds it,
  // every try fails the same way.
  return NameForge::forge_skill_name(rarity, exclude);
}

std::string GameState::pick_fresh_demon_skill_name(std::string_view rarity,
                                                   const std::vector<std::string>& exclude) const {
  for (int i = 0; i < 8; ++i) {
    std::string name = SkillDefinitions::pick_demon_skill_name(rarity);
    // An empty pick uses up a try just as an excluded one does.
    if (!name.empty() && !excluded(exclude, name)) return name;
  }
  logf("V617 F1 魔道功法名池枯竭→回落通用名池：档=%s 避让名 %d 枚", std::string(rarity),
       static_cast<std::int64_t>(exclude.size()));
  // The fallback runs without preferred traits, so it begins at the curated names.
  return pick_fresh_skill_name(rarity, exclude);
}

}  // namespace xianlu
