#pragma once
// Trigger endings: an ending type decided before anyone words it (a forced
// ending, the demon path's last choice, the loose immortal's four ends, an
// origin legacy) becomes {type, title, text}. The caller adds age and realm.

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/json.h"

namespace xianlu::LateGameDefinitions {

inline constexpr std::array<std::string_view, 12> TRIBULATION_TRIGGER_ENDING_TYPES = {
    "ascended",          "spouse_ascended",  "heart_demon_ascension",    "demonic_ascension",
    "half_ascended",     "legacy_chosen",    "legacy_seated",            "karma_tribulation_failed",
    "heart_tribulation_failed", "tribulation_failed", "xu_departure",    "xu_ascending"};

inline constexpr const char* TRIGGER_FALLBACK_TITLE = "意外身亡";
inline constexpr const char* TRIGGER_FALLBACK_TEXT = "%s在%s岁意外身亡。";
inline constexpr const char* TRIGGER_DEFAULT_NAME = "修士";
inline constexpr const char* DEMON_CAUSE_SENTENCE = "其心魔多由%s而起，";
inline constexpr std::int64_t LINEAGE_DEFAULT_EXPECTATION = 6;

// Which values fill a wording's "%s" slots, in order.
enum class TriggerSlot { Name, Age, Cause };

struct TriggerEntry {
  std::string_view type;
  std::string_view title;
  std::vector<TriggerSlot> slots;
  std::vector<std::string_view> wordings;  // one, or the loose immortal's list
};
// The 57 worded types (tribulation types excepted), by family.
const std::vector<TriggerEntry>& trigger_catalogue();
// The three wordings of `sect_heaven_lineage`: hidden talent, sharp blade, returned fame.
const std::array<std::string_view, 3>& SECT_HEAVEN_LINEAGE_TEXTS();
const std::vector<std::string_view>& SANXIAN_DOMINION_TEXTS();
const std::vector<std::string_view>& SANXIAN_SLAUGHTER_TEXTS();
const std::vector<std::string_view>& SANXIAN_HERMIT_TEXTS();
const std::vector<std::string_view>& SANXIAN_TRUCE_TEXTS();

// {type, title, text} of the type for the character; never empty.
Json build_trigger_ending(const Json& character, std::string_view ending_type);

// The tribulation-ending builder words the twelve tribulation types; it
// registers itself. Unset, those types get the fallback record.
using TribulationRoute = std::function<Json(const Json& character, std::string_view ending_type)>;
void set_tribulation_route(TribulationRoute route);
bool has_tribulation_route();

}  // namespace xianlu::LateGameDefinitions
