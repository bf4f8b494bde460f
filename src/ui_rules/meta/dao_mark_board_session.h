#pragma once
// The leaderboard overlay without Qt: three tabs (the player's own tier, the
// Dao-mark total and the ending scores), the rank state it holds per board,
// the loading state with its time limit, the rows of an answer and the
// texts of the rank line, the pinned line and the hint. It reads the boards
// through LeaderboardService and changes nothing but the service's rank cache.

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/json.h"

namespace xianlu {

class LeaderboardService;
class SaveManager;
class TapTapService;

class DaohenBoardSession {
 public:
  static constexpr const char* TAB_TIER = "tier";
  static constexpr const char* TAB_TOTAL = "total";
  static constexpr const char* TAB_ENDING = "ending";
  static constexpr int RANK_STATE_UNHEARD = -2;
  static constexpr int MAX_ROWS = 50;
  static constexpr const char* LOADING_TEXT = "榜单加载中…";
  static constexpr const char* TIMEOUT_TEXT = "榜单暂时没有取回来 · 稍后再来";
  static constexpr const char* OFFICIAL_LINK = "好友榜 · 官方界面";

  struct Tab {
    const char* id;
    const char* button;
    const char* rank_prefix;
    const char* empty_text;
    const char* hint;
  };
  static const std::vector<Tab>& TABS();

  struct Row {
    std::int64_t rank = 0;
    std::string rank_text;
    std::string rank_color;  // "#AARRGGBB"
    bool rank_outline = false;
    std::string name;
    bool own = false;
    bool points_visible = false;
    std::string points_text;
    std::string score_text;
    bool bar_visible = false;
    double bar = 0;  // 0..1
  };

  struct Options {
    int tier_index = 0;
    std::int64_t my_progress = 0;
    std::int64_t my_points = 0;
    double load_timeout_sec = 10.0;
  };

  DaohenBoardSession(LeaderboardService& boards, TapTapService& platform, SaveManager& saves, Options options);
  ~DaohenBoardSession();
  DaohenBoardSession(const DaohenBoardSession&) = delete;
  DaohenBoardSession& operator=(const DaohenBoardSession&) = delete;

  // Once on screen: listens and loads the tier tab.
  void open();
  // Leaves the screen: stops listening; later answers change nothing.
  void close();
  void press_tab(const std::string& tab);
  void press_refresh();
  // One frame while on screen: the load time limit.
  void advance(double delta);
  Json open_official();

  const std::string& tab() const { return _tab; }
  std::string board() const;
  std::string title() const;
  std::string rank_line() const;
  std::string pinned_text() const;
  bool hint_visible() const { return state() == 0; }
  std::string hint() const;
  bool loading_done() const { return _done; }
  // The text the list shows instead of rows ("" while it shows rows).
  const std::string& list_text() const { return _list_text; }
  const std::vector<Row>& rows() const { return _rows; }
  // The state held for the current board.
  int state() const;
  int state_of(const std::string& board_id) const;
  std::string nickname() const;
  // Everything shown may have changed.
  std::function<void()> changed;

  // --- the handlers, as the flow names them ---
  void _refresh();
  void _load_board();
  void _on_rank_state(const std::string& board_id, int rank);
  void _on_entries(const std::string& board_id, const Json& entries);
  void _on_auth_state_changed(const std::string& state);

 private:
  const Tab& current() const;
  void notify() const {
    if (changed) changed();
  }

  LeaderboardService& _boards;
  TapTapService& _platform;
  SaveManager& _saves;
  Options _options;
  std::string _tab = TAB_TIER;
  std::map<std::string, int> _states;
  bool _done = false;
  double _elapsed = 0;
  std::string _list_text = LOADING_TEXT;
  std::vector<Row> _rows;
  bool _open = false;
  bool _auth_refreshed = false;
  std::uint64_t _rank_conn = 0, _entries_conn = 0, _auth_conn = 0;
};

}  // namespace xianlu
