#pragma once
// EndingJudge: turns the kind of death a life ended by and the live character
// into the ending record: the final type, a title and one paragraph worded
// for the character's origin, with the age and the realm. It keeps nothing
// between calls and never changes the character.

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/json.h"
#include "endings/ending_text_variants.h"

namespace xianlu::EndingJudge {

using EndingTextVariants::OriginTexts;

// The ending types of a death by exhausted lifespan; only these take the
// dao-partner note.
inline constexpr std::array<std::string_view, 6> LIFESPAN_ENDING_TYPES = {
    "mortal_old_age",           "qi_lifespan_end",      "foundation_lifespan_end",
    "golden_core_lifespan_end", "nascent_lifespan_end", "spirit_lifespan_end"};

// Endings the trigger catalogue words (until it is registered they take the
// generic row).
inline constexpr std::array<std::string_view, 7> TRIGGER_ENDING_TYPES = {
    "demonic_path_bound", "sanxian_dominion", "sanxian_slaughter",  "sanxian_hermit",
    "sanxian_truce",      "tribulation_failed", "mortal_luck_backlash"};

inline constexpr const char* DEMON_PATH_TAG = "魔道中人";
inline constexpr const char* LOST_PARTNER_TAG = "永失道侣";
// A bond once made, which its loss leaves behind: the vow refused before any bond leaves only the loss.
inline constexpr const char* PARTNER_BOND_TAG = "曾结道侣";
inline constexpr const char* TRIBULATION_DUE_TAG = "天劫将至";
inline constexpr const char* DEMON_LINEAGE_TAG = "师徒名分";
inline constexpr const char* DEMON_HONOUR_TAG = "一诺千金";
inline constexpr const char* LOOSE_CULTIVATOR_TAG = "散修";
inline constexpr std::array<std::string_view, 2> MARTIAL_SAGE_TAGS = {"铜皮铁骨", "凡武有成"};
inline constexpr std::int64_t MARTIAL_SAGE_COMBAT = 18;
// The hero of the rivers and lakes is strong, and did not spend the life at
// a desk: tags of the lettered road (letters, the examinations), and of a
// fighter's training, which outweighs them.
inline constexpr std::array<std::string_view, 3> LETTERED_ROAD_TAGS = {"识文断字", "科场屡试", "秀才功名"};
inline constexpr std::array<std::string_view, 5> MARTIAL_ROAD_TAGS = {"拳脚根底", "凡武有成", "铜皮铁骨", "剑心初悟",
                                                                     "武馆之主"};
inline constexpr std::int64_t OLD_AGE_CLOSING_TAG_COUNT = 6;

// --- hooks the later ending catalogues register; unset, they answer none.

// Origin legacy ending of the character at a scope ("mortal", "foundation",
// "golden_core", "late"), or an empty record.
using LegacySelector = std::function<Json(const Json& character, std::string_view scope)>;
void set_legacy_selector(LegacySelector selector);
// {type, title, text} of a trigger ending, or an empty record.
using TriggerEndingBuilder = std::function<Json(std::string_view type, const Json& character)>;
void set_trigger_ending_builder(TriggerEndingBuilder builder);

// The ending record of a life that ended by `type_name`. Never empty.
Json build_ending(std::string_view type_name, const Json& character, std::string_view foundation_quality = "");

// Display name of the realm, the index clamped into the ladder.
std::string _realm_name(std::int64_t realm_index);
// The ending with the dao-partner note appended when it applies.
Json _with_dao_partner_note(const Json& character, Json ending);
// The base text of the character's origin slot (hanmen always its own; an
// empty slot text falls back to the clan text).
std::string _origin_text(const Json& character, std::string_view clan_text, std::string_view hanmen_text = "",
                         std::string_view exile_text = "", std::string_view rural_text = "",
                         std::string_view medicine_text = "", std::string_view daoist_text = "",
                         std::string_view royal_text = "", std::string_view sect_text = "");
// The element of the origin's slot, the last one when the array is shorter.
std::string _origin_text_arr(const Json& character, const std::vector<std::string>& texts);
// The mortal's death of old age: the martial sage or the old-age text.
Json _mortal_old_age_ending(const Json& character);
// Stored combat plus what possessions (creatures excepted) give at the clamped realm.
std::int64_t _combat_total(const Json& character);

// --- the judge's own wordings (ending_judge_texts.cpp)

struct BaseTexts {
  std::string_view key;
  OriginTexts texts;
  int placeholders = 2;
};
struct SingleText {
  std::string_view key;
  std::string_view text;
  int placeholders = 2;
};
// Every eight-slot table and every single text, for the content check.
const std::vector<BaseTexts>& base_text_tables();
const std::vector<SingleText>& single_texts();
const OriginTexts& base_texts(std::string_view key);
std::string_view single_text(std::string_view key);

}  // namespace xianlu::EndingJudge
