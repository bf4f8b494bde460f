#pragma once
// TagTable: the rarity, hiddenness and description of tags, read from three
// content files, and the rule that decides whether the player sees a tag.
// The descriptions are the one writable table: tags made during a life (a
// sect's name) register theirs here for the rest of the process, unsaved.

#include <string>
#include <string_view>

#include "core/json.h"

namespace xianlu::TagTable {

inline constexpr const char* TAG_RARITY_MAP_PATH = "assets/data/v19/tag_rarity_map.json";
inline constexpr const char* HIDDEN_TAGS_PATH = "assets/data/v19/hidden_tags.json";
inline constexpr const char* TAG_DESCRIPTIONS_PATH = "assets/data/v19/tag_descriptions.json";

// The rarity stored for the tag, unchanged; "white" when it is not listed.
std::string get_tag_rarity(std::string_view tag);
// Whether the tag is shown to the player.
bool is_tag_visible(std::string_view tag);

// Read-only view of the tag-to-rarity record (whether a tag is listed matters
// to endings and Dao marks).
const Json& tag_rarity_map();
// The tag's description, or "" when it has none.
std::string get_tag_description(std::string_view tag);
// Adds or replaces the description of a tag for the rest of the process.
void set_tag_description(std::string_view tag, std::string_view description);

// Forgets the loaded files and added descriptions. Tests only.
void reset_for_tests();

}  // namespace xianlu::TagTable
