#pragma once
// EndingArtResolver: what the ending gallery shows: the types the player has
// reached, the images that exist for a type, the newest archived life of a
// type and where a thumbnail of an image is cached.

#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/json.h"

namespace xianlu::EndingArtResolver {

inline constexpr const char* THUMB_CACHE_DIR = "gallery_thumbs";
inline constexpr int THUMB_CACHE_VERSION = 1;
inline constexpr double THUMB_JPEG_QUALITY = 0.85;
inline constexpr std::pair<int, int> THUMB_DEFAULT_SIZE = {220, 391};

// Never empty: the fallback image stands in when nothing else exists.
std::vector<std::string> art_variants_for_type(std::string_view ending_type, const Json& tags = Json::array(),
                                               std::string_view tier_id = "");
std::string display_path(std::string_view path, bool female);
std::vector<std::string> display_variants_for_type(std::string_view ending_type, bool female,
                                                   const Json& tags = Json::array());
// From the archive of the running services; {} and false without one.
Json latest_entry_for_type(std::string_view ending_type);
bool first_seen_female_for_type(std::string_view ending_type);
std::vector<std::string> unlocked_types();
std::string _entry_type(const Json& archived);
// In the per-user data folder of the running services (else the default one).
std::filesystem::path thumbnail_cache_path(std::string_view image_path, std::pair<int, int> size = THUMB_DEFAULT_SIZE);

}  // namespace xianlu::EndingArtResolver
