#pragma once
// Origin legacy endings: what a quiet end of a life made of its origin. Each
// selector only picks the type; the trigger catalogue words it and the
// selector adds the age and realm. None changes the character.

#include <string_view>

#include "core/json.h"

namespace xianlu::EndingJudge {

inline constexpr std::int64_t LEGACY_COMBAT_HERO = 15;
inline constexpr std::int64_t LEGACY_INNER_DEMON = 30;
inline constexpr const char* DAOIST_DEBT_SENTENCE = "未度之债尚在，观外灯下仍有什么在等。";

Json _rural_legacy_ending(const Json& character, std::string_view scope);
Json _medicine_legacy_ending(const Json& character, std::string_view scope);
Json _daoist_legacy_ending(const Json& character, std::string_view scope);
Json _clan_legacy_ending(const Json& character, std::string_view scope);
Json _exile_legacy_ending(const Json& character, std::string_view scope);
Json _hanmen_legacy_ending(const Json& character, std::string_view scope);
Json _royal_legacy_ending(const Json& character, std::string_view scope);
Json _sect_heaven_legacy_ending(const Json& character, std::string_view scope);

// The selector of the character's origin for the scope ("mortal",
// "foundation", "golden_core", "late"); {} when none serves or holds.
Json origin_legacy_ending(const Json& character, std::string_view scope);

}  // namespace xianlu::EndingJudge
