/*
 * Names the image paths and declares the lookups that choose among them. get_run_background_path
 * tries the special images first and ends in get_background_path, which the setup screen can call
 * directly. The order of entries in the tables is part of the behaviour, not just layout.
 */
#pragma once
// OriginBackgrounds: the full-screen background of the setup screen (by
// origin) and of the run screen (demon path, breakthrough quality, sect,
// origin). Stateless; depends only on its arguments and the shipped images.

#include <array>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace xianlu::OriginBackgrounds {

inline constexpr const char* DEFAULT_BACKGROUND = "assets/ui/backgrounds/bg_main_dark.jpg";
inline constexpr const char* TIANMO_BACKGROUND = "assets/ui/backgrounds/bg_main_tianmo.jpg";
// An id listed here also fixes its file name: "rural" means bg_origin_rural.jpg.
inline constexpr std::array<std::string_view, 8> BY_ORIGIN_IDS = {
    "hanmen", "rural", "clan_branch", "exile_people", "royal_orphan", "medicine_child", "daoist_disciple",
    "sect_heaven_chosen"};
// Scanned from the top, and the first tag the character holds whose image exists wins. With both
// 凝神之姿 and 九转丹成 held, the former is shown because it stands earlier.
inline constexpr std::array<std::pair<std::string_view, std::string_view>, 9> QUALITY_BACKGROUNDS = {{
    {"神威凛然", "assets/ui/backgrounds/bg_main_realm_st_divine.jpg"},
    {"凝神之姿", "assets/ui/backgrounds/bg_main_realm_st_focused.jpg"},
    {"散神之质", "assets/ui/backgrounds/bg_main_realm_st_scattered.jpg"},
    {"圆满婴成", "assets/ui/backgrounds/bg_main_realm_ns_perfect.jpg"},
    {"凝实婴成", "assets/ui/backgrounds/bg_main_realm_ns_solid.jpg"},
    {"虚影婴成", "assets/ui/backgrounds/bg_main_realm_ns_faint.jpg"},
    {"九转丹成", "assets/ui/backgrounds/bg_main_realm_gc_nine.jpg"},
    {"三转丹成", "assets/ui/backgrounds/bg_main_realm_gc_three.jpg"},
    {"假丹之瑕", "assets/ui/backgrounds/bg_main_realm_gc_false.jpg"},
}};
inline constexpr const char* SECT_DEMONIC_BACKGROUND = "assets/ui/backgrounds/bg_main_sect_demonic.jpg";
inline constexpr const char* SECT_TEMPLE_BACKGROUND = "assets/ui/backgrounds/bg_main_sect_temple.jpg";
inline constexpr const char* SECT_SWORD_BACKGROUND = "assets/ui/backgrounds/bg_main_sect_sword.jpg";
inline constexpr const char* SECT_TAOIST_BACKGROUND = "assets/ui/backgrounds/bg_main_sect_taoist.jpg";
inline constexpr const char* SECT_HERMIT_BACKGROUND = "assets/ui/backgrounds/bg_main_sect_hermit.jpg";
// Both pairs are indexed by a hash modulo 2, so a change of array size needs the same change
// there.
inline constexpr std::array<std::string_view, 2> SECT_ORANGE_BACKGROUNDS = {
    "assets/ui/backgrounds/bg_main_sect_orange_a.jpg", "assets/ui/backgrounds/bg_main_sect_orange_b.jpg"};
inline constexpr std::array<std::string_view, 2> SECT_PURPLE_BACKGROUNDS = {
    "assets/ui/backgrounds/bg_main_sect_purple_a.jpg", "assets/ui/backgrounds/bg_main_sect_purple_b.jpg"};
inline constexpr const char* SECT_BLUE_BACKGROUND = "assets/ui/backgrounds/bg_main_sect_blue.jpg";

std::string get_background_path(std::string_view origin_id);
// With the defaults no special rule can apply: there are no tags, and realm -1 matches neither 5
// nor 1 and 2. The call then equals get_background_path(origin_id).
std::string get_run_background_path(std::string_view origin_id, const std::vector<std::string>& tags = {},
                                    int realm_index = -1, std::string_view sect_tier = "",
                                    std::string_view sect_name = "");
// "temple", "sword", "taoist", "hermit" or "".
std::string get_sect_flavor_class(std::string_view sect_name);

}  // namespace xianlu::OriginBackgrounds
