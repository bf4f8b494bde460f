#pragma once
// ChoiceHintFormatter: what an option of a card reads as on its button (text
// with its odds word, hint line, danger level). The run screen marks its
// buttons by the danger level, and the settlement judges an informed failure
// by the same rule, so both see one danger.

#include <cstdint>
#include <string>

#include "core/json.h"

namespace xianlu::ChoiceHintFormatter {

// What one option's button shows.
struct ChoiceParts {
  std::string text;
  std::string hint;               // "" for none
  std::int64_t danger_level = 0;  // 0 none, 1 risky, 2 grave
};

// The button text, hint line and danger level of an option for a character on a card.
ChoiceParts format_choice_parts(const Json& option, const Json& character = Json::object(),
                                const Json& card = Json::object());

// 0 none, 1 risky, 2 grave: a forced ending on failure, an unmet or bare
// requirement, a hard combat check short of certain, or a significant cost.
std::int64_t choice_danger_level_base(const Json& option, const Json& character = Json::object(),
                                      const Json& card = Json::object());
// The level shown on the button: a risky option reads one step graver to a rural character.
std::int64_t choice_danger_level(const Json& option, const Json& character = Json::object(),
                                 const Json& card = Json::object());

}  // namespace xianlu::ChoiceHintFormatter
