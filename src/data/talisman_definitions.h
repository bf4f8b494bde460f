#pragma once
// TalismanDefinitions: the curated talisman names by rarity, by role
// ("blade", "guard", "shift") and their demon-path twins, from
// talisman_names.json. The general lists are narrowed per life; the role
// lists are not.

#include <string>
#include <string_view>
#include <vector>

namespace xianlu::TalismanDefinitions {

inline constexpr const char* TALISMAN_NAMES_PATH = "assets/data/v19/talisman_names.json";

// This life's share of the rarity's names.
std::vector<std::string> curated_talisman_names(std::string_view rarity);
// Every name of the rarity.
std::vector<std::string> raw_talisman_names(std::string_view rarity);
// The names of the rarity and role; [] when either is missing.
std::vector<std::string> role_talisman_names(std::string_view rarity, std::string_view role);
// This life's share of the rarity's demon-path names.
std::vector<std::string> demon_curated_talisman_names(std::string_view rarity);
// Every demon-path name of the rarity.
std::vector<std::string> raw_demon_talisman_names(std::string_view rarity);
// The demon-path names of the rarity and role.
std::vector<std::string> demon_role_talisman_names(std::string_view rarity, std::string_view role);

// Forgets the loaded sections. For tests.
void reset_for_tests();

}  // namespace xianlu::TalismanDefinitions
