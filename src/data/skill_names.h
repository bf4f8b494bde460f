#pragma once
// SkillDefinitions, name half: the curated skill names by rarity with this
// life's share of each list, the demon-path names, the trait label of a
// curated name and the trait-weighted pick, the demon test and the rarity
// that owns a curated name. Static operations over skill_names.json.

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace xianlu {
class Rng;
}

namespace xianlu::SkillDefinitions {

inline constexpr const char* NAMES_PATH = "assets/data/v19/skill_names.json";

using TraitEntry = std::pair<std::string_view, std::string_view>;

// Curated name -> trait label (an element or the sword).
extern const std::array<TraitEntry, 121> TRAIT_LABELS;
// Warding words: a name holding one escapes the demon keyword test.
inline constexpr std::array<std::string_view, 12> NAMES_REVERSE = {
    "镇魔", "封魔", "伏魔", "缚魔", "破煞", "灭魂", "安魂", "辟邪", "诛邪", "锁魂", "护魂", "净魂"};

// The trait label of a curated name; "" when it has none.
std::string trait_label(std::string_view skill_name);

// This life's share of the rarity's curated names.
std::vector<std::string> curated_skill_names(std::string_view rarity);
// Every curated name of the rarity.
std::vector<std::string> raw_skill_names(std::string_view rarity);
// The rarity's curated names (whole list) whose label is one of `traits`.
std::vector<std::string> labeled_skill_names(std::string_view rarity,
                                             const std::vector<std::string>& traits);
// A name of this life's share favouring the traits; "" without traits.
std::string trait_weighted_skill_name(std::string_view rarity, const std::vector<std::string>& traits);
// A pick from `pool` favouring names labelled with one of `traits`; demon
// skills are left out off the demon path. "" when nothing can be picked.
std::string trait_weighted_pick_from_pool(const std::vector<std::string>& pool,
                                          const std::vector<std::string>& traits);
// A uniform pick from this life's share of the rarity's curated names; off
// the demon path a demon name only when the share holds nothing else.
// nullopt (and no draw) when the share is empty.
std::optional<std::string> pick_curated_skill_name(std::string_view rarity, bool demon_path, Rng& rng);

// This life's share of the rarity's demon names.
std::vector<std::string> demon_curated_skill_names(std::string_view rarity);
// Every demon name of the rarity.
std::vector<std::string> raw_demon_skill_names(std::string_view rarity);
// A uniform pick from this life's demon names; "" when there are none.
std::string pick_demon_skill_name(std::string_view rarity);
// The rarity under which the name is a demon name; "".
std::string demon_skill_rarity_of(std::string_view skill_name);
// The rarity under which the name is curated (the demon list wins); "".
std::string curated_rarity_of(std::string_view skill_name);
// Whether the name is a demon-path skill.
bool is_demon_skill(std::string_view skill_name);

// Forgets the loaded name lists. For tests.
void reset_names_for_tests();

}  // namespace xianlu::SkillDefinitions
