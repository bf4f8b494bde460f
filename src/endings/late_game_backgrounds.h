#pragma once
// Ending art: each ending type's background slot and its numbered images,
// pinned images, the demon path's overrides, female variants and the
// fulfillment-tier pictures. Only gendered_background_path looks at disk.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/json.h"

namespace xianlu::LateGameDefinitions {

inline constexpr const char* ENDING_BACKGROUND_DIR = "assets/ui/backgrounds/";
inline constexpr const char* ENDING_BACKGROUND_FALLBACK = "assets/ui/backgrounds/bg_ending_celestial.png";
inline constexpr int ENDING_BACKGROUND_VARIANTS = 6;
inline constexpr const char* DEMON_BACKGROUND_TAG = "魔道中人";
inline constexpr const char* CONTENT_DEATH_TIER_BACKGROUND = "assets/ui/backgrounds/bg_ending_tier_content_v2.png";

// Ending type -> slot (98 types on 56 slots).
const std::vector<std::pair<std::string_view, std::string_view>>& ENDING_BACKGROUND_SLOT_BY_TYPE();
const std::vector<std::pair<std::string_view, std::vector<std::string_view>>>& ENDING_BACKGROUND_PINNED_BY_TYPE();
const std::vector<std::pair<std::string_view, std::vector<std::string_view>>>& DEMON_ENDING_BG_OVERRIDES();
const std::vector<std::string_view>& CONTENT_DEATH_ENDING_TYPES();

std::vector<std::string> ending_background_candidates(std::string_view ending_type);
std::vector<std::string> demon_ending_background_candidates(std::string_view ending_type, const Json& tags);
std::string gendered_background_path(std::string_view path, bool female);
std::string ending_tier_background(std::string_view tier_id, std::string_view ending_type);

}  // namespace xianlu::LateGameDefinitions
