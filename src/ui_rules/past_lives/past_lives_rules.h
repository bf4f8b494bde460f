#pragma once
// The past-lives screen's rules without the toolkit: the lifetime statistics
// text, the list's two orders and its row text, which entry a delete means,
// the random life and the entry animation's timing.

#include <cstdint>
#include <string>
#include <string_view>

#include "core/json.h"
#include "core/random.h"

namespace xianlu::PastLivesRules {

inline constexpr const char* START_SCREEN_PATH = "scenes/start_screen";
inline constexpr const char* ENDING_SCREEN_PATH = "scenes/ending_screen";
inline constexpr const char* SELF_SCENE_PATH = "scenes/past_lives_screen";
inline constexpr double FACTION_BG_FADE = 0.6;
inline constexpr double ENTRY_BLACK_FADE = 0.45;
inline constexpr double ENTRY_TITLE_FADE = 0.3;
inline constexpr double ENTRY_STATS_DELAY = 0.1;
inline constexpr double ENTRY_BAR_DELAY = 0.15;
inline constexpr double ENTRY_STAR_FADE = 0.25;
inline constexpr double ENTRY_STAR_STAGGER = 0.06;
inline constexpr int LIST_CONTENT_WIDTH = 500;
inline constexpr int LIST_ROW_HEIGHT = 72;
inline constexpr int LIST_ROW_SEPARATION = 10;
inline constexpr int DELETE_TOUCH_WIDTH = 64;
inline constexpr int DELETE_ICON_SIZE = 52;
inline constexpr int VIEW_BUTTON_WIDTH = LIST_CONTENT_WIDTH - DELETE_TOUCH_WIDTH - LIST_ROW_SEPARATION;
inline constexpr int DELETE_SCROLLBAR_GUTTER = 24;
inline constexpr const char* SORT_RECENT = "recent";
inline constexpr const char* SORT_REALM = "realm";
inline constexpr const char* GOLD = "#F0D58C";
inline constexpr const char* WARM_WHITE = "#DDD0B8";
inline constexpr const char* DELETE_ICON = "assets/ui/buttons/ui_button_delete_save.png";

inline constexpr std::string_view EMPTY_STATS_TEXT = "[center]星河尚待第一笔[/center]";
inline constexpr std::string_view EMPTY_LIST_TEXT = "尚无前世记录。";
inline constexpr std::string_view RANDOM_TOOLTIP = "随机回溯某一世";
inline constexpr std::string_view RANDOM_EMPTY_TOOLTIP = "尚无前世可溯";
inline constexpr std::string_view DELETE_TOOLTIP = "删除前世记录";

// The statistics text (BBCode): the archive newest first, the profile's
// `fulfillment_counts` and the lifetime statistics.
std::string stats_text(const Json& archive, const Json& fulfillment_counts, const Json& lifetime_stats);

// The record entries of the archive in a list order ("recent" or "realm").
Json sorted_entries(const Json& archive, std::string_view mode);

// "%s · %s · %s · %s岁": name, realm name, ending title, age in numerals.
std::string list_row_text(const Json& entry);

// The archive index of the first entry whose id (as text) is `id`; -1 for none.
std::int64_t delete_index(const Json& archive, std::string_view id);

// The record entries of the archive, and one of them drawn uniformly; {} when none.
Json random_entry(const Json& archive, Rng& rng);

// The entry animation: the star at display position i fades in after this
// many seconds; the whole entry takes entry_total_seconds.
double star_fade_delay(std::size_t index);
double entry_total_seconds(std::size_t star_count);

}  // namespace xianlu::PastLivesRules
