#pragma once
// SutraCardFlavor: the flavour text of the nameless-sutra choice card. Every
// line is picked from a fixed set by a seed text, so the same offer always
// reads the same, also after a saved life is restored.

#include <string>
#include <string_view>

namespace xianlu::SutraCardFlavor {

// "《name》·theme——body" with a praising tail for red and pink techniques.
std::string candidate_line(std::string_view skill_name, std::string_view theme,
                           std::string_view archetype, std::string_view rarity);
// The card's opening line.
std::string intro_line(std::string_view draw_seed);
// The card's closing line.
std::string tail_line(std::string_view draw_seed);
// The result text of choosing the technique.
std::string resolve_line(std::string_view skill_name, std::string_view draw_seed);

}  // namespace xianlu::SutraCardFlavor
