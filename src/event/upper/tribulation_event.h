#pragma once
// The heavenly tribulation's card and the void root's stay-or-go card, built
// already in the presentation form the scheduler shows unchanged. No state.

#include <array>
#include <string_view>

#include "core/json.h"

namespace xianlu::TribulationEvent {

inline constexpr const char* TRIBULATION_CARD_ID = "event:v19.tribulation.card";
inline constexpr const char* XU_CARD_ID = "event:v19.tribulation.xu_card";

struct MethodMeta {
  std::string_view id;
  std::string_view text;
  std::string_view result_text;
};
// The five ways to answer, in the order the options appear.
const std::array<MethodMeta, 5>& METHOD_META();
const std::array<std::string_view, 5>& CARD_TEXT_VARIANTS();
const std::array<std::string_view, 3>& XU_CARD_TEXT_VARIANTS();

// The tribulation card for a live-stats copy of the character.
Json build_tribulation_card(const Json& live_character, double chance_delta = 0.0, int delay_count = 0,
                            int delay_max = 2, bool scattered = false);
// The same for the life in progress (GameState's live copy); {} without one.
Json build_tribulation_card(double chance_delta = 0.0, int delay_count = 0, int delay_max = 2,
                            bool scattered = false);
Json build_xu_terminal_card();

}  // namespace xianlu::TribulationEvent
