#pragma once
// DaoMarkNodeRowRules: what a Dao-mark card shows, without Qt. One card
// looks the same on every list that shows marks (the setup screen's origin
// marks, the Dao marks screen, the compensation popup, the in-run panel);
// the callers differ only in the states and buttons they ask for. Also the
// axis colours, the description, the setup screen's order and the archived
// life a lit mark came from (its run source).

#include <cstdint>
#include <string>

#include "core/json.h"

namespace xianlu {

class SaveManager;

class DaoMarkNodeRowRules {
 public:
  static constexpr const char* DEFAULT_AXIS_COLOR = "#B9B0A0";
  static constexpr const char* DETAIL_PANEL_TEXTURE = "assets/ui/panels/panel_main_9slice.png";
  static constexpr int DETAIL_PANEL_MARGIN = 52;

  struct Rgba {
    double r = 1, g = 1, b = 1, a = 1;
    bool operator==(const Rgba&) const = default;
  };
  struct RowOptions {
    bool unlocked = false;
    std::string description;
    bool show_source = false;
    Json source = Json::object();  // RunSourceRef: {label, entry} or empty
    bool show_art = false;
    bool has_art_action = false;
    std::string progress_text;
    bool failed = false;
    std::string fail_note;
    bool just_reached = false;
    bool lapsed = false;
  };
  enum class State { lit, failed, lapsed, just_reached, in_progress, unlit };
  struct RowLook {
    State state = State::unlit;
    Rgba tint;
    std::string title, title_color, status, status_color;
    std::string summary;
    bool summary_body_style = false;  // BodyLabel when lit, HintLabel otherwise
    double axis_width = 1;
    std::string axis_color;  // "#AARRGGBB"
    bool fail_visible = false;
    std::string fail_text, fail_color;
    std::string tooltip;
    bool source_visible = false;
    std::string source_label;
    bool art_visible = false;
    bool run_row_visible = false;
  };

  // The card for one catalogue row on its axis.
  static RowLook make_row(const Json& node, const std::string& axis, const RowOptions& options);
  static std::string build_description(const Json& node, bool unlocked);
  // Lit before unlit, then by points.
  static void sort_nodes(Json& nodes, const Json& lit_nodes);
  // The oldest archived life that earned the mark, or an empty record.
  static Json archived_run_source(SaveManager& saves, const std::string& node_id);
  static std::string get_axis_color(const std::string& axis);
  // "#RRGGBB" moved `fraction` of the way to white.
  static std::string lighten(const std::string& color, double fraction);
};

}  // namespace xianlu
