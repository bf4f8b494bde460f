#pragma once
// StatTable: the seven stats with their Chinese names, which of them hurt when
// they rise, the texts of stat chips and modifier lists, content-type names,
// and the stat modifiers a tag gives (from tag_stat_modifiers.json).

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "core/json.h"

namespace xianlu::StatTable {

using TextEntry = std::pair<std::string_view, std::string_view>;

inline constexpr const char* TAG_STAT_MODIFIERS_PATH = "assets/data/v19/tag_stat_modifiers.json";

// Stat ids in display order.
inline constexpr std::array<std::string_view, 7> STAT_NAMES = {
    "lifespan", "cultivation", "combat_power", "fortune", "inner_demon", "calamity", "mortal_heart"};
inline constexpr std::array<TextEntry, 7> STAT_NAMES_ZH = {{{"lifespan", "寿元"},
                                                             {"cultivation", "修为"},
                                                             {"combat_power", "战力"},
                                                             {"fortune", "机缘"},
                                                             {"inner_demon", "心魔"},
                                                             {"calamity", "劫数"},
                                                             {"mortal_heart", "凡心"}}};
// Stats that are bad news when they rise.
inline constexpr std::array<std::string_view, 3> STAT_BAD_WHEN_UP = {"inner_demon", "calamity",
                                                                     "mortal_heart"};
// Stats whose chips also show the balance against their threshold.
inline constexpr std::array<std::string_view, 2> STAT_BALANCE_IN_CHIP = {"calamity",
                                                                         "mortal_heart"};

// Display names of content types.
inline constexpr std::array<TextEntry, 8> CONTENT_TYPE_DISPLAY_NAMES = {{{"skills", "功法"},
                                                                          {"books", "典籍"},
                                                                          {"talismans", "法宝"},
                                                                          {"alchemy", "丹药"},
                                                                          {"materials", "灵材"},
                                                                          {"creatures", "灵兽"},
                                                                          {"origin_possession", "命运物"},
                                                                          {"possessions", "所持"}}};
// One-line hints of the content types that have one.
inline constexpr std::array<TextEntry, 5> CONTENT_TYPE_HINTS = {{
    {"books", "前人留下的功法古卷。"},
    {"talismans", "傍身之器，机缘所系。"},
    {"alchemy", "丹药，服下即有所得。"},
    {"materials", "灵材，炼丹破境之资。"},
    {"creatures", "灵兽，滴血为契的伴身之兽。"},
}};

// True for inner_demon, calamity and mortal_heart.
bool is_bad_when_up(std::string_view stat_name);
// The stat's hazard threshold from the numeric model (0 for stats without one).
std::int64_t hazard_threshold(std::string_view stat_name);
// "寿元 +5", "心魔 -3", "修为 0".
std::string stat_delta_text(std::string_view stat_name, std::int64_t delta);
// " · 3/5" against the hazard threshold, or " · 现 3" when there is none.
std::string balance_suffix(std::string_view stat_name, std::int64_t balance);
// The text of a stat chip; calamity and mortal heart add their balance.
std::string stat_chip_text(std::string_view stat_name, std::int64_t delta, std::int64_t balance);
// A copy of the stat modifiers holding `tag` gives, or an empty record.
Json get_tag_stat_modifiers(std::string_view tag);
// The same read in place: the table is read once and then never written
// (reset_for_tests aside), so the record stays as long as the process.
const Json& tag_stat_modifiers(std::string_view tag);
// The content type's display name, or the type itself.
std::string get_content_type_display_name(std::string_view content_type);
// The content type's hint, or "".
std::string get_content_type_hint(std::string_view content_type);
// The multi-line modifier text of tooltips; "无直接属性影响" when nothing changes.
std::string format_stat_modifiers(const Json& modifiers);

// Forgets the loaded modifier file so the next lookup reads it again. Tests only.
void reset_for_tests();

}  // namespace xianlu::StatTable
