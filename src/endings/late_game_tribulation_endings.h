#pragma once
// Tribulation endings: a rolled tribulation outcome becomes the ending record
// {type, title, text} of the life, worded from the ascension report, the
// late-life review and, for a loose cultivator, one closing sentence.

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "core/json.h"

namespace xianlu::LateGameDefinitions {

inline constexpr std::int64_t XU_DEPARTURE_HIGH_SCORE = 14;
inline constexpr const char* TRIBULATION_WEAK_NOTE = "劫考照见短处：%s。";

inline constexpr std::array<std::pair<std::string_view, std::string_view>, 12> TRIBULATION_ENDING_TITLES = {{
    {"ascended", "白日飞升"},
    {"spouse_ascended", "携手飞升"},
    {"heart_demon_ascension", "斩魔飞升"},
    {"demonic_ascension", "堕魔破界"},
    {"half_ascended", "半步飞升"},
    {"legacy_chosen", "留道在人间"},
    {"legacy_seated", "坐化传道"},
    {"karma_tribulation_failed", "因果劫败"},
    {"heart_tribulation_failed", "心劫陨落"},
    {"tribulation_failed", "天门不纳"},
    {"xu_departure", "兴尽归墟"},
    {"xu_ascending", "灵界一游"},
}};

// Wordings of each tribulation type, keyed by type.
const std::vector<std::pair<std::string_view, std::vector<std::string_view>>>& TRIBULATION_ENDING_TEXTS();
const std::vector<std::string_view>& TRIBULATION_HALF_ASCENDED_WITH_HEIRS();
const std::vector<std::string_view>& TRIBULATION_KARMA_FAILED_DEMON();
const std::vector<std::string_view>& TRIBULATION_XU_DEPARTURE_RICH();
const std::vector<std::string_view>& TRIBULATION_XU_DEPARTURE_PLAIN();
const std::vector<std::string_view>& TRIBULATION_XU_ASCENDING();
// Two closing sentences per tribulation type, plus "_default".
const std::vector<std::pair<std::string_view, std::array<std::string_view, 2>>>& SANXIU_TRIBULATION_FLAVOR();
// A loose cultivator holding any of these opened a gate of its own and took
// disciples there, or took an heir to carry his lineage: those sentences of
// one with no sect are not its.
inline constexpr std::array<std::string_view, 3> SANXIU_OWN_GATE_TAGS = {"开宗立派", "开山收徒", "承道之重"};

// The ending record of a rolled outcome; one draw of the text-variant stream.
Json build_tribulation_ending(const Json& character, const Json& outcome);
// The trigger-ending route of the twelve tribulation types: an outcome of the
// type with the report's score and no reasons, worded as above.
Json tribulation_trigger_route(const Json& character, std::string_view ending_type);
// The rolled outcome of a top-realm life, or the lifespan end when the years ran out.
Json get_six_realm_terminal_resolution(const Json& character, std::string_view method = "",
                                       bool lifespan_terminal = false);

}  // namespace xianlu::LateGameDefinitions
