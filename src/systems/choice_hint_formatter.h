#pragma once
// ChoiceHintFormatter: how dangerous an option of a card reads. The run
// screen marks its buttons by this level, and the settlement judges an
// informed failure by the same rule, so both see one danger.

#include <cstdint>

#include "core/json.h"

namespace xianlu::ChoiceHintFormatter {

// 0 none, 1 risky, 2 grave: a forced ending on failure, an unmet or bare
// requirement, a hard combat check short of certain, or a significant cost.
std::int64_t choice_danger_level_base(const Json& option, const Json& character = Json::object(),
                                      const Json& card = Json::object());
// The level shown on the button: a risky option reads one step graver to a rural character.
std::int64_t choice_danger_level(const Json& option, const Json& character = Json::object(),
                                 const Json& card = Json::object());

}  // namespace xianlu::ChoiceHintFormatter
