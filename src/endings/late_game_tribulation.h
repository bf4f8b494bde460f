#pragma once
// The heavenly tribulation's rules: the methods, the success chance, the
// guaranteed tribulation with its two lines, the one roll that decides the
// outcome, and the ending route at the end of a demon-path life.

#include <array>
#include <string>
#include <string_view>

#include "core/json.h"

namespace xianlu::LateGameDefinitions {

inline constexpr std::array<std::string_view, 5> TERMINAL_METHODS = {"stay", "steady", "artifact", "demonic",
                                                                     "ascension_gap"};
inline constexpr double TRIB_CHANCE_BASE = 0.1;
inline constexpr double TRIB_CHANCE_SCORE_DIVISOR = 70.0;
inline constexpr double TRIB_CHANCE_CLAMP_MIN = 0.1;
inline constexpr double TRIB_CHANCE_CLAMP_MAX = 0.85;
inline constexpr double TRIBULATION_STEADY_BONUS = 0.04;
inline constexpr double TRIBULATION_ARTIFACT_BONUS = 0.06;
inline constexpr double TRIBULATION_ARTIFACT_EMPTY_PENALTY = 0.05;
inline constexpr double TRIBULATION_GAP_BONUS = 0.08;
inline constexpr double TRIBULATION_GAP_PENALTY = 0.06;

inline constexpr const char* TRIBULATION_GUARANTEE_TEXT =
    "（五维俱严阵，根基厚实，渡劫准备完毕——雷落必渡，此番无失。）";
inline constexpr const char* TRIBULATION_GAP_ONLY_PREP_TEXT = "（五维俱严阵，根基亦厚——只差渡劫准备未毕。）";
inline constexpr const char* TRIBULATION_GAP_TEXT = "（距周全尚差：%s";

bool is_valid_terminal_method(std::string_view method);
// Chance in 0.1..0.85 of a rolled method; `report` is the same character's.
double _tribulation_chance(const Json& character, std::string_view method, const Json& report,
                           double extra_delta = 0.0);
bool tribulation_guarantee_qualified(const Json& character);
std::string tribulation_guarantee_line(const Json& character);
std::string tribulation_guarantee_gap_line(const Json& character);
// The review block with the guarantee line or the gap line (the other one
// empty), read from one ascension report.
struct TribulationReview {
  std::string block;
  std::string guarantee;
  std::string gap;
};
TribulationReview tribulation_review(const Json& character);
// "demon_death", "demonic_path_bound" or "spirit_lifespan_end".
std::string demon_attain_route(const Json& tags);
// {ending_type, success, chance, score, dimensions, failure_reasons[, voluntary]}.
// Draws one real from the process-wide generator unless the method is "stay".
Json get_tribulation_outcome(const Json& character, std::string_view method = "", double extra_delta = 0.0,
                             bool guaranteed = false);

}  // namespace xianlu::LateGameDefinitions
