#pragma once
// FactionBackgroundPicker: the best archived lives (the stars of the
// past-lives screen) and the faction that rules them. The screens, the
// archive and the Dao-mark settlement all ask here, so they agree on one
// answer for one archive. Reads only its arguments.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <utility>

#include "core/json.h"

namespace xianlu::FactionBackgroundPicker {

// How many best lives decide the faction (the star field's star count).
inline constexpr std::int64_t STAR_COUNT = 7;

// Faction -> full-screen background; "归墟" and "" have none.
inline constexpr std::array<std::pair<std::string_view, std::string_view>, 3> FACTION_BG_TEXTURES = {{
    {"飞升", "assets/ui/backgrounds/bg_past_lives_ascend_heijin.png"},
    {"堕魔", "assets/ui/backgrounds/bg_past_lives_demon_heihong.png"},
    {"散仙", "assets/ui/backgrounds/bg_past_lives_sanxian_heilan.png"},
}};

struct ShaderTint {
  std::string_view faction;
  std::array<double, 3> glow;  // red, green, blue in 0..1
  std::array<double, 3> beam;
};
// Faction -> the two colours of the background shader.
inline constexpr std::array<ShaderTint, 3> FACTION_SHADER_TINTS = {{
    {"飞升", {1.0, 0.82, 0.5}, {1.0, 0.9, 0.7}},
    {"堕魔", {1.0, 0.45, 0.35}, {1.0, 0.55, 0.4}},
    {"散仙", {0.6, 0.75, 1.0}, {0.7, 0.8, 1.0}},
}};

// The faction's background image, "" when it has none.
std::string_view background_texture(std::string_view faction);
// The faction's tint row, nullptr when it has none.
const ShaderTint* shader_tint(std::string_view faction);

// The record entries of `entries`, by ending score (higher first) and, on
// equal scores, by completion time (newer first), at most `count` of them.
// Pointers into `entries`; the list itself is not changed.
std::vector<const Json*> top_star_entries(const Json& entries, std::int64_t count);

// "归墟", "散仙", "堕魔", "飞升", or "" when no best life has a faction or
// two factions share the highest count.
std::string pick_faction(const Json& entries);

// The faction of one archived life: only a life at the last realm has one.
std::string faction_of(const Json& entry);

}  // namespace xianlu::FactionBackgroundPicker
