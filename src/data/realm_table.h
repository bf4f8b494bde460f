#pragma once
// RealmTable: the six realm ids with their fixed Chinese names, the name a
// top-realm life is shown under, and the talent lifespan bonus of a
// breakthrough. Unlike the numeric model's ladder, these names never follow
// the tuning contract.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace xianlu::RealmTable {

// Realm ids by realm index.
inline constexpr std::array<std::string_view, 6> REALM_IDS = {
    "mortal", "qi", "foundation", "golden_core", "nascent_soul", "spirit_transformation"};
// Realm names by realm index.
inline constexpr std::array<std::string_view, 6> REALMS = {"凡人", "炼气", "筑基",
                                                           "金丹", "元婴", "化神"};

// How a life that reached the top realm is shown, by its ending type.
inline constexpr std::array<std::pair<std::string_view, std::string_view>, 6>
    ENDING_TYPE_DISPLAY_ALIASES = {{{"xu_departure", "归墟"},
                                    {"sanxian_dominion", "散仙"},
                                    {"sanxian_slaughter", "散仙"},
                                    {"sanxian_hermit", "散仙"},
                                    {"sanxian_truce", "散仙"},
                                    {"demonic_ascension", "堕魔"}}};

// Top-realm cultivation at which a life counts as fully prepared.
inline constexpr std::int64_t TERMINAL_PREPARATION_CAP = 720;

struct TalentLifespanBonus {
  std::string_view talent_rank;
  std::array<std::int64_t, 6> by_target_realm;
};
// Lifespan years a breakthrough grants by talent rank and target realm index.
inline constexpr std::array<TalentLifespanBonus, 3> TALENT_BREAKTHROUGH_LIFESPAN_BONUS = {{
    {"good", {0, 0, 0, 0, 8, 8}},
    {"high", {0, 0, 0, 0, 12, 12}},
    {"supreme", {0, 0, 0, 0, 16, 16}},
}};

// The realm name a living or finished character is shown with.
std::string get_display_name(std::int64_t realm_index, const std::vector<std::string>& tags = {},
                             std::string_view ending_type = "");
// Lifespan bonus of the (trimmed) talent rank at the target realm; 0 otherwise.
std::int64_t get_talent_breakthrough_lifespan_bonus(std::string_view talent_rank,
                                                    std::int64_t target_realm);

}  // namespace xianlu::RealmTable
