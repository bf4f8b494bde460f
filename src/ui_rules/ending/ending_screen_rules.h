#pragma once
// The ending screen's rules without the toolkit: which toasts a fresh
// settlement owes, whether the claim popup opens by itself, the ending text
// cut into clauses, the title colour and summary line, the pill lists of the
// fate modal and the card, the tooltips read from the shown life, the fit of
// the Dao-mark grid, the modal widths, the background pick and the way out.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/json.h"

namespace xianlu::EndingScreenRules {

inline constexpr double ENTRY_BG_START_SCALE = 1.05;
inline constexpr double ENTRY_FULL_BLACK_FADE = 0.7;
inline constexpr double ENTRY_FULL_BG_PUSH = 0.7;
inline constexpr double ENTRY_FULL_HOLD = 1.0;
inline constexpr double ENTRY_DIM_FADE = 0.35;
inline constexpr double ENTRY_DIM_ALPHA = 0.4;
inline constexpr double ENTRY_FULL_LAYER_DELAY = 2.1;
inline constexpr double ENTRY_FULL_LAYER_FADE = 0.4;
inline constexpr double ENTRY_FULL_LAYER_INTERVAL = 0.2;
inline constexpr int ENTRY_LAYER_COUNT = 5;
// A life seen again (a star, a row, a random life) skips the settlement's
// black and hold: its first layer stands at the tap, the others follow.
inline constexpr double REPLAY_ENTRY_SKIP = ENTRY_FULL_LAYER_DELAY + ENTRY_FULL_LAYER_FADE;
inline constexpr double SAND_CLAIM_TOAST_WAIT = 5.3;
inline constexpr int ENDING_PILL_MAX_WIDTH = 168;
inline constexpr int CONTENT_MIN_WIDTH = 320;
inline constexpr int MODAL_MAX_WIDTH = 560;
inline constexpr int FATE_MODAL_MAX_WIDTH = 640;
inline constexpr int MODAL_SIDE_MARGIN = 32;

inline constexpr std::string_view BIO_SECTION_COLOR = "#C9B889";
inline constexpr std::string_view BIO_META_COLOR = "#9E9484";
inline constexpr std::string_view BIO_HIGHLIGHT_COLOR = "#F0D58C";
inline constexpr std::string_view BIO_DETAIL_COLOR = "#B9B0A0";
inline constexpr int BIO_AGE_COLUMN_WIDTH = 86;
inline constexpr double DAO_GRID_TAG_ALIGN_MIN_RATIO = 0.6;
inline constexpr double DAO_GRID_EDGE_BREATH = 8.0;
inline constexpr double DAO_GRID_ROW_END_TOLERANCE = 2.0;

inline constexpr std::string_view EMPTY_PILL_COLOR = "#B9B0A0";
inline constexpr std::string_view EMPTY_CHRONICLE_TEXT = "一生平淡，无可详述之处。";
inline constexpr std::string_view HIGHLIGHT_TOOLTIP_HEAD = "此生圆满之证";

// The screen's three modes, fixed at build.
enum class Mode { fresh_settlement, archive_view, unstaged_view };

// End-earned marks, then the epic marks achieved again, then the unlock notices.
Json build_fresh_settlement_toasts(const Json& entry);
// {auto_open, show_intro}.
Json build_sand_claim_auto_plan(bool fresh_settlement, bool intro_ever_shown);
// The seconds after build at which the claim popup opens by itself.
double auto_open_delay(bool had_toasts);
// The seconds after the start at which the cover is gone.
double entry_total_seconds();

// The ending text one clause a line, no punctuation, the opening age clause dropped.
std::string _format_ending_body_text(std::string_view text);
// The title's colour by ending type.
std::string title_color(std::string_view ending_type);
// "%s · 享年%s岁 · %s"; the years of a life that left alive as "在人间%s载".
std::string summary_line(const Json& character, const Json& ending);

// One pill to make: its text and `TagPillOptions`.
struct PillLook {
  std::string text;
  Json options = Json::object();
};

// The tooltips of the shown life (not the life GameState holds).
std::string tag_tooltip(const Json& character, const std::string& tag);
std::string possession_tooltip(const Json& character, const Json& possession);
// "段位：%s" before a skill's tooltip when it has a stage label.
std::string possession_tooltip_with_stage(const Json& character, const Json& possession);

// The fate modal's tag pills ("无名散修" when none is visible).
std::vector<PillLook> tag_pills(const Json& character, int font_size);
// The fate modal's possession pills; empty hides the section.
std::vector<PillLook> possession_pills(const Json& character, int font_size);
// The Dao-mark pills, highlighted axes first ("此世未留道痕" when none).
std::vector<PillLook> dao_mark_pills(const Json& marks, const std::vector<std::string>& highlight_axes,
                                     int font_size);
// The card's key tag and key possession pills.
std::vector<PillLook> key_tag_pills(const Json& character, const Json& entries, int font_size);
std::vector<PillLook> key_possession_pills(const Json& character, const Json& entries, int font_size);
// A Dao mark's pill colour by axis.
std::string axis_color(std::string_view axis);
// The grade's colour.
std::string grade_color(std::string_view grade);

// A laid-out pill of the tag flow.
struct PillBox {
  double x = 0, y = 0, width = 0;
};
// The grid's minimum width that lines it up with most tag rows, or -1 to keep
// its layout width.
double fit_dao_grid_width(const std::vector<PillBox>& tag_pills, double flow_width, double grid_min_content_width);

// Modal panel widths and the scroll areas' minimum height for a viewport.
int bio_modal_width(double viewport_width);
int fate_modal_width(double viewport_width);
int modal_scroll_min_height(double viewport_height);

// The life's normalised fulfillment tier.
std::string resolve_tier(const Json& character, const Json& ending, const Json& entry, const Json& dao_marks);

// The background of the shown life. `exists` tests a content path.
std::string pick_ending_background(std::string_view ending_type, std::string_view tier, std::string_view entry_id,
                                   bool female, const Json& tags,
                                   const std::function<bool(std::string_view)>& exists);

// Where the bottom button goes: the screen path and whether the title skips its entry.
struct LeaveTarget {
  std::string scene;
  bool mark_return_entry = false;
  bool clear_run = false;
};
LeaveTarget leave_target(bool staged_view, const std::string& staged_return_scene);

// The narrative text: the stored narrative, else the stored biography, else "".
std::string stored_narrative(const Json& entry);

}  // namespace xianlu::EndingScreenRules
