#pragma once
// The in-run Dao-mark panel without a window: its data refreshed from the
// character and the profile, the reach map with latched and lapsed marks,
// whether the marks within reach changed worth a ripple, the rows of each
// tab in their order, the hint line and the panel's size. Also the reach
// ripple's picture at a time.

#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "core/json.h"
#include "ui_rules/meta/dao_mark_node_row_rules.h"

namespace xianlu {

class DaoMarkPanelState {
 public:
  static constexpr std::string_view TAB_ORIGIN = "origin";
  static constexpr std::string_view TAB_REACHABLE = "reachable";
  static constexpr std::string_view TAB_UNLIT = "unlit";
  static constexpr std::string_view TAB_ORDER[] = {TAB_ORIGIN, TAB_REACHABLE, TAB_UNLIT};
  static constexpr std::int64_t REACH_REVEAL_COUNT = 5;
  static constexpr int PANEL_MAX_WIDTH = 672;
  static constexpr int PANEL_SIDE_MARGIN = 32;
  static constexpr int CONTENT_MIN_WIDTH = 320;
  static constexpr int SCROLL_MIN_HEIGHT = 300;
  static constexpr int SCROLL_MAX_HEIGHT = 620;
  static constexpr std::string_view TAB_ACTIVE_COLOR = "#F0D58C";
  static constexpr std::string_view TAB_IDLE_COLOR = "#7F8492";
  static constexpr std::string_view EMPTY_HINT = "这一签下暂时没有可看的道痕。";
  static constexpr std::string_view LAPSED_NO_TAG = "揭示它的条件命格已不在身";

  // What the panel reads of the services at each refresh.
  struct Sources {
    Json character = Json::object();
    Json dao_mark_profile = Json::object();  // its `nodes` are the lit marks
    Json user_profile = Json::object();      // its `meta_counters`
  };

  void _refresh_data(const Sources& sources);
  // Refreshes and answers whether the reach map changed worth signalling; the
  // first call only primes.
  bool detect_reach_change(const Sources& sources);
  static bool _reach_differs(const Json& baseline, const Json& now);
  // "不再持有「A」、「B」" for the mark's trigger tags held at the previous
  // refresh and gone now, else the fixed reason.
  std::string _lapsed_reason(std::string_view node_id, const std::set<std::string>& current_tags) const;

  // Catalogue rows of the active tab, unlit only, in the panel's order.
  Json _filtered_nodes() const;
  void _sort_nodes(Json& nodes) const;
  DaoMarkNodeRowRules::RowOptions _row_options(const Json& node) const;
  struct RowCounts {
    int shown = 0, failed = 0, lapsed = 0, just_reached = 0;
  };
  RowCounts count_rows(const Json& rows) const;
  std::string _tab_hint(const RowCounts& counts) const;

  // Pressing the active tab does nothing (false); another tab becomes active.
  bool _on_tab_pressed(std::string_view tab);
  // Closing forgets which marks were just reached.
  void close() { triggered_recent_.clear(); }

  struct PanelSize {
    int panel_width = 0, list_height = 0;
    bool applied = false;
  };
  static PanelSize _apply_responsive_layout(double screen_width, double screen_height);

  const std::string& active_tab() const { return active_tab_; }
  const Json& progress() const { return progress_; }
  const Json& reach() const { return reach_; }
  const Json& lit() const { return lit_; }
  const std::string& origin_id() const { return origin_id_; }
  const std::set<std::string>& triggered_recent() const { return triggered_recent_; }

 private:
  std::string active_tab_ = std::string(TAB_ORIGIN);
  Json progress_ = Json::object();
  Json reach_ = Json::object();
  Json latched_ = Json::object();
  std::set<std::string> last_tags_;
  Json baseline_ = Json::object();
  bool primed_ = false;
  std::set<std::string> triggered_recent_;
  Json lit_ = Json::object();
  std::string origin_id_;
};

// The gold flash and two rings drawn around the Dao-mark button.
namespace DaoMarkIconRippleRules {

inline constexpr std::string_view GOLD = "#F0D58C";
inline constexpr int RIPPLE_COUNT = 2;
inline constexpr double RIPPLE_LAUNCH_GAP = 0.26;
inline constexpr double RIPPLE_PERIOD = 0.55;
inline constexpr double DURATION = 0.81;
inline constexpr double RIPPLE_RADIUS_START = 30;
inline constexpr double RIPPLE_RADIUS_SPAN = 34;
inline constexpr double RIPPLE_WIDTH_START = 2.2;
inline constexpr double RIPPLE_WIDTH_SPAN = 1.4;
inline constexpr double RIPPLE_ALPHA = 0.85;
inline constexpr double RIPPLE_FADE_EXPONENT = 0.7;
inline constexpr int RIPPLE_SEGMENTS = 64;
inline constexpr double FLASH_SECONDS = 0.12;
inline constexpr double FLASH_RADIUS_START = 36;
inline constexpr double FLASH_RADIUS_SPAN = 12;
inline constexpr double FLASH_ALPHA = 0.34;

struct Circle {
  bool filled = false;
  double radius = 0.0, width = 0.0, alpha = 0.0;
};
// What is drawn at `t` seconds after `play` (nothing from DURATION on).
std::vector<Circle> frame(double t);

}  // namespace DaoMarkIconRippleRules

}  // namespace xianlu
