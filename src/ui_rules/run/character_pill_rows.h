#pragma once
// The character panel's two pill rows: the tag row (identity pills for the
// talent and the Dao title, then the visible tags) and the possession row.
// A row shows a fixed number of pills under a limit, or as many as fit two
// lines by an estimate of their widths; an overflow pill "+N" sums up the rest.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/json.h"

namespace xianlu {

class GameState;

namespace CharacterPillRows {

inline constexpr int MAX_TAG_ROWS = 2;
inline constexpr int MAX_POSSESSION_ROWS = 2;
inline constexpr int PILL_WIDTH_PADDING = 22;
inline constexpr int PILL_WIDTH_PER_CHAR = 20;
inline constexpr int PILL_WIDTH_MIN = 54;
inline constexpr int PILL_WIDTH_MAX = 220;
inline constexpr int PILL_MIN_HEIGHT = 32;
inline constexpr int PILL_FONT_SIZE = 20;
inline constexpr double UNLAID_ROW_WIDTH = 720.0;
inline constexpr std::string_view EMPTY_TAGS_TEXT = "初入道途";
inline constexpr std::string_view EMPTY_POSSESSIONS_TEXT = "尚无所得";
inline constexpr std::string_view EMPTY_TOOLTIP = "无直接属性影响";
inline constexpr std::string_view TAGS_OVERFLOW_TOOLTIP = "另有%d道命格余痕未显示";
inline constexpr std::string_view POSSESSIONS_OVERFLOW_TOOLTIP = "另有%d件随身遗物未显示";

// One pill of a row. `name` is what the fit measures; `text` what it shows
// (a stacking tag reads " ×N" after its name).
struct IdentityPillEntry {
  std::string name;
  std::string text;
  std::string kind;           // identity, tag, item, empty, summary
  std::string identity_kind;  // talent or dao_title for an identity pill
  std::string rarity = "white";
  std::string tooltip;
  std::int64_t obtained_at = 0;
  int overflow_count = 0;  // the summary pill's count
  std::string overflow_kind;  // "tags" or "possessions": what its tap opens
};

// The width a row may need for a text, by how many characters it has.
using WidthMeasurer = std::function<double(std::string_view text)>;
int estimate_pill_width(std::string_view text);
// Rarer first, then gained later, then by name, by the rarity table's rule.
void sort_by_rarity_and_recent(std::vector<IdentityPillEntry>& entries);

// How many leading entries a two-line fit keeps and how many it sums up.
struct FlowFit {
  std::size_t kept = 0;
  int overflow = 0;
};
// Fits entries measured by `names` into `lines` lines of a row `row_width`
// wide (720 when not laid out, 0 or less) with `gap` between pills; when not
// all fit, drops entries from the end until the overflow pill fits too.
FlowFit collect_flow_visible(const std::vector<std::string>& names, double row_width, double gap, int lines,
                             const WidthMeasurer& measure = estimate_pill_width);
// The second step of the fit: from the `kept_by_walk` entries that fit, drops
// the last ones until the overflow pill "+N" fits within the lines too.
FlowFit clamp_overflow_rows(const std::vector<double>& widths, std::size_t kept_by_walk, double row_width, double gap,
                            int lines, const WidthMeasurer& measure = estimate_pill_width);

// How a row is laid out: a fixed limit (above 0) or the fit.
struct RowLayout {
  int limit = 0;
  double row_width = 0.0;
  double gap = 0.0;
  WidthMeasurer measure = estimate_pill_width;
};

// The row from sorted entries: the pinned pills first (never counted against
// a limit), the entries the limit or fit keeps, then the overflow pill.
std::vector<IdentityPillEntry> assemble_row(const std::vector<IdentityPillEntry>& pinned,
                                            const std::vector<IdentityPillEntry>& entries, const RowLayout& layout,
                                            int lines, std::string_view overflow_kind);

// The talent and Dao-title pills of a character summary, in that order.
std::vector<IdentityPillEntry> identity_tag_entries(const GameState& state, const Json& summary);
// The whole tag row; "初入道途" when there is nothing to show.
std::vector<IdentityPillEntry> tag_row(const GameState& state, const Json& summary, const RowLayout& layout);
// The whole possession row; "尚无所得" when the character holds nothing.
std::vector<IdentityPillEntry> possession_row(const GameState& state, const RowLayout& layout);

// The panel's row limits: negative values count as 0 (fit to two lines).
struct DisplayLimits {
  int tags = 0;
  int possessions = 0;
  void set_display_item_limits(int tag_limit = 0, int possession_limit = 0);
};

}  // namespace CharacterPillRows
}  // namespace xianlu
