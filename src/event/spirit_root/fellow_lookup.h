#pragma once
// The fellow file's lookup, which the fellow arc and its finale share.

#include <string_view>

#include "core/json.h"

namespace xianlu {

// The card of that event id in the fellow file, in place (the file is read
// once per process), or an empty record when the file lacks it.
const Json& pools_safe_get(std::string_view event_id);
// One of the arc's fixed cards: FELLOW_CARD_PREFIX and its suffix.
const Json& fellow_card(std::string_view suffix);

}  // namespace xianlu
