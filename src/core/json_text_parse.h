#pragma once
// A quick reader for the JSON texts the game ships: the same values the
// library's parser makes (number kinds, escapes, a repeated key keeping its
// first place and its last value), at a fraction of its cost per byte.
// It answers only for text it is sure of; for anything else (a mistake, a
// byte-order mark, a number out of range, a lone surrogate) it gives up and
// the library parses the text, with its own error and place.

#include <cstddef>
#include <string_view>

#include "core/json.h"

namespace xianlu::json_text {

// True with `out` set when the whole text is one JSON value read here, nested
// at most `max_depth` lists and records deep; false (`out` untouched) when the
// library must read it, or the caller refuse it as too deep.
bool parse_plain(std::string_view text, Json& out, std::size_t max_depth);

}  // namespace xianlu::json_text
