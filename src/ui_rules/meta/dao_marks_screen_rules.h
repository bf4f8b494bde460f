#pragma once
// What the Dao marks screen shows, without Qt: the lit map it keeps, the
// counter's tooltip, the tier block, the next unlock and the track of unlocks
// ahead, where the orbs and the back button sit, the lists of the detail
// overlay with their point filters, and the entry animation's fades.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/json.h"

namespace xianlu::DaoMarksScreenRules {

inline constexpr double ORB_WIDTH = 170, ORB_HEIGHT = 196;
inline constexpr double ORB_SAFE_MARGIN = 16;
inline constexpr double RETURN_BUTTON_MIN_SIZE = 68, RETURN_BUTTON_MAX_SIZE = 96;
inline constexpr double DETAIL_CONTENT_MIN_WIDTH = 320, DETAIL_CONTENT_MAX_WIDTH = 600;
inline constexpr double ENTRY_BACKGROUND_FADE_DURATION = 0.35;
inline constexpr double ENTRY_AXIS_FADE_DURATION = 0.14;
inline constexpr double ENTRY_UNLOCK_FADE_DURATION = 0.22;
inline constexpr double ENTRY_TOTAL_SECONDS =
    ENTRY_BACKGROUND_FADE_DURATION + 5 * ENTRY_AXIS_FADE_DURATION + 2 * ENTRY_UNLOCK_FADE_DURATION;
inline constexpr int UNLOCK_TRACK_MAX_ROWS = 6;
inline constexpr double UNLOCK_TRACK_FADE_IN = 0.12;
inline constexpr double UNLOCK_TRACK_STAY_SECONDS = 4.0;
inline constexpr double UNLOCK_TRACK_FADE_OUT = 0.35;
inline constexpr double UNLOCK_TRACK_GAP = 12;
inline constexpr int POINT_FILTER_ALL = 0;
inline constexpr const char* FILTER_ACTIVE_COLOR = "#F0D58C";
inline constexpr const char* EMPTY_LIST_HINT = "这一档下暂时没有道痕。";
inline constexpr const char* ALL_UNLOCKED_LINE = "所有局外解锁已点亮";
inline constexpr const char* RETURN_SCENE = "scenes/start_screen";
inline constexpr const char* SCENE_PATH = "scenes/dao_marks_screen";

struct AxisPosition {
  std::string_view axis;
  double x, y;
};
// Each orb's centre as a share of the screen's width and height.
inline constexpr std::array<AxisPosition, 5> AXIS_POSITIONS = {{
    {"dao_heart", 0.27, 0.22}, {"obsession", 0.73, 0.20}, {"fame", 0.22, 0.62},
    {"karma", 0.76, 0.52},     {"fate", 0.50, 0.76}}};

struct Point {
  double x = 0, y = 0;
};
struct Rect {
  double x = 0, y = 0, w = 0, h = 0;
};

struct Layout {
  Rect return_button;
  double detail_width = 0;
  double list_width = 0, list_height = 0;
};
Layout responsive_layout(double width, double height);
// The orb's centre, kept clear of the edges and of the back button's top edge.
Point orb_center(std::string_view axis, double width, double height, double return_top);

std::string axis_logo_path(std::string_view axis);
std::string tier_icon_path(std::int64_t tier);

// The profile's lit marks: string keys, deep copies of the records, other values dropped.
Json lit_map(const Json& dao_mark_profile);
std::int64_t lit_count_on_axis(const Json& lit, std::string_view axis);
std::int64_t catalogue_count_on_axis(std::string_view axis);

// "下一步解锁：%s · 还需 %d 进度", or the all-unlocked line.
std::string next_reward_line(const Json& meta_progression);
std::string counter_tooltip(const Json& meta_progression);

struct TierBlock {
  int tier = 0;
  std::string icon;
  std::string label;
  std::uint32_t color = 0;
  std::string progress;  // "道点 %d（%.1f%%）"
};
TierBlock tier_block(std::int64_t lit_count, std::int64_t points);

struct NextUnlock {
  bool visible = false;
  std::string title;
  std::string progress;  // "解锁进度 %d/%d"
};
NextUnlock next_unlock(const Json& meta_progression);

struct UnlockTrack {
  std::string header;
  std::vector<std::string> lines;  // at most six rows, then the rest's count
};
// The milestones still ahead that are not latched; none when every one is passed.
std::optional<UnlockTrack> unlock_track(const Json& meta_progression);
// Centred above the block, or below it when its top would lie above 8.
Point unlock_track_position(const Rect& block, double tooltip_width, double tooltip_height, double screen_width);
// The tooltip's opacity `t` seconds after it opened; < 0 once it is gone.
double unlock_track_opacity(double t);

std::string rank_text(int rank);

// A list of the detail overlay.
struct MarkList {
  std::string title, title_color;
  std::string subtitle, subtitle_color;
  bool filter_visible = false;
  Json marks = Json::array();  // catalogue rows in list order
};
MarkList axis_list(std::string_view axis, const Json& lit);
// The gallery's list over the art pages.
MarkList gallery_list(const Json& pages);
std::string gallery_link_text(const Json& pages);
// The index of the mark's page, 0 when it has none.
std::int64_t page_index_of(const Json& pages, std::string_view node_id);

struct FilterPill {
  int points = POINT_FILTER_ALL;
  std::string text, tooltip;
};
// "全部", then one pill per points value present, from 30 down to 10.
std::vector<FilterPill> filter_pills(const Json& marks);
Json filtered_marks(const Json& marks, int filter);

// Opacities of the entry animation `t` seconds after it began.
struct EntryFrame {
  double veil = 1, counter = 0, tier = 0, unlock = 0;
  std::array<double, 5> orbs{};
  bool done = false;
};
EntryFrame entry_frame(double t);

std::string color_text(std::uint32_t rgb);

}  // namespace xianlu::DaoMarksScreenRules
