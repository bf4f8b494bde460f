#pragma once
// peer_arc: a small cast of same-generation peers on a character record,
// each with a story arc, a fate, a personality and a bond and enmity with
// the character. Changes the record passed in place.

#include <array>
#include <cstdint>
#include <string_view>

#include "core/json.h"

namespace xianlu::peer_arc {

inline constexpr std::array<std::string_view, 7> ALL_ARCS = {"rival",   "confidant",  "fallen",  "demonic",
                                                            "mundane", "forerunner", "stagnant"};
inline constexpr std::array<std::string_view, 4> FATES = {"alive", "died", "demonic", "retired"};
inline constexpr std::array<std::string_view, 8> PEER_TRAITS = {"骄傲", "厚道", "执拗", "凉薄",
                                                               "沉静", "热烈", "谨慎", "莽直"};
inline constexpr std::array<std::string_view, 5> PEER_NAME_SUFFIXES = {"甲", "乙", "丙", "丁", "戊"};
inline constexpr std::int64_t PEER_DEFAULT_SEED = 818;

Json generate_peers(Json& character, int count = 3, std::int64_t seed = 0);
bool pivot_befriend(Json& character, std::int64_t peer_index);
bool pivot_break(Json& character, std::int64_t peer_index);
bool interrupt_fate(Json& character, std::int64_t peer_index, std::string_view fate);
Json get_tribute_eligible(const Json& character);

}  // namespace xianlu::peer_arc
