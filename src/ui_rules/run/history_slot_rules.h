#pragma once
// The rules of a life-log row: the entry's text with its closing mark, the
// year line, the tone colour and compact height of the text, and how each
// `HistoryChip` becomes a tag pill (colour, removal border, width, tooltip).

#include <cstdint>
#include <string>

#include "core/json.h"
#include "ui_rules/kit/cjk_text_wrap.h"
#include "ui_rules/kit/ui_colour.h"

namespace xianlu {

class GameState;

namespace HistorySlotRules {

inline constexpr int COMPACT_MAX_LINES = 4;
inline constexpr int COMPACT_SINGLE_LINE_MIN_HEIGHT = 36;
inline constexpr int COMPACT_TEXT_VERTICAL_PADDING = 6;
inline constexpr int COMPACT_LINE_SPACING = 8;
inline constexpr int EXPANDED_TEXT_MIN_HEIGHT = 38;
inline constexpr int COMPACT_CHIP_SEPARATION = 3;
inline constexpr int EXPANDED_CHIP_SEPARATION = 5;
inline constexpr int COMPACT_CHIP_V_SEP = 3;
inline constexpr int EXPANDED_CHIP_V_SEP = 4;
inline constexpr int CHIP_H_SEP = 6;
inline constexpr int CHIP_MIN_HEIGHT = 30;
inline constexpr int CHIP_MAX_WIDTH = 236;
inline constexpr int CHIP_MIN_WIDTH = 58;
inline constexpr int CHIP_WIDTH_PADDING = 26;
inline constexpr int CHIP_WIDTH_PER_CHAR = 20;
inline constexpr int CHIP_FONT_SIZE = 20;
inline constexpr double CHIP_BG_ALPHA = 0.22;
inline constexpr int LOSS_BORDER_WIDTH = 2;
inline constexpr double RARITY_LIGHTEN = 0.18;
inline constexpr std::string_view YEAR_LINE = "[u]第 %d 年[/u]";

// An entry as a row shows it.
struct Entry {
  std::string content;
  Json chips = Json::array();
  std::int64_t age = -1;
  bool hide_year = false;
};

// The text, closed with "。" unless it ends in a closing mark already.
std::string ensure_closing_mark(std::string_view text);
// A `HistoryEntry` record, or any other value as its text.
Entry normalize_entry(const Json& entry);
// The year line, or "" when it is not shown.
std::string year_line(const Entry& entry, bool show_year);
// The colour of a text by the first rule whose words it holds.
std::string tone_colour(std::string_view text);
// On the ink theme's paper the tones and the name highlight meant for the
// night ground are inked down, or they would vanish into the paper.
inline constexpr std::string_view PAPER_INK = "#2E2922";
inline constexpr std::string_view PAPER_HIGHLIGHT = "#9B4B34";
inline constexpr double PAPER_INK_MIX = 0.7;
std::string tone_on_paper(std::string_view colour);
// The highlighted markup with the highlight colour swapped for the paper's.
std::string highlight_on_paper(std::string_view markup);
// A story or result text with its names highlighted for the ground it stands on.
std::string decorate_for_ground(std::string_view text, const GameState* state, bool paper);
// Most lines of a compact row: one more in the large font mode.
int compact_max_lines(bool large);
// The text height of a compact row of `lines` lines at a text size.
double compact_height(int lines, int text_size, int max_lines);

// The rarity colour lightened, for a rarity id ("white" when empty).
Rgba rarity_chip_colour(std::string_view rarity);
// The colour of a chip by its kind, rarity or stat change; the tag rarity is
// read from the life when the chip names a tag without a rarity.
Rgba chip_colour(const Json& chip, const GameState* state);
// Whether a removal chip repairs an injury.
bool is_repair(const Json& chip);
// The chip's tooltip: its own, else its tag's text and origin note.
std::string chip_tooltip(const Json& chip, const GameState* state);
// The pill width a chip text asks for.
int chip_width(std::string_view text, const TextMeasurer& measure);
// The `TagPillOptions` of a chip's pill; empty when the chip gets none.
Json chip_pill_options(const Json& chip, const GameState* state, const TextMeasurer& measure);

}  // namespace HistorySlotRules
}  // namespace xianlu
