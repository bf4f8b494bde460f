#pragma once
// Texts the game did not write itself (a progress file, a cloud restore)
// lose what could drive a terminal or reorder a line before anything prints
// them: C0 controls and DEL, C1 controls and the bidirectional controls.

#include <string>
#include <string_view>

#include "core/json.h"

namespace xianlu::text {

// Drops those from `s` (line feed and tab kept when `keep_line_breaks`); true when anything went.
bool strip_controls(std::string& s, bool keep_line_breaks = false);
std::string without_controls(std::string_view s, bool keep_line_breaks = false);
// The same for every text of a record read from a file: line breaks are kept,
// except in names (a key "name" or ending in "_name").
void strip_controls_in(Json& record);

}  // namespace xianlu::text
