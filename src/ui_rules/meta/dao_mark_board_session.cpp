/*
 * Runs a ranking screen with three tabs, each showing one leaderboard. Opening it connects to the
 * services' signals and requests the player's rank and the top entries; the replies come back
 * through the handlers, which match them by board id. Rank states are kept per board, while rows
 * and list text belong to the current board alone. A load ends when entries arrive or when
 * advance() runs out of time, and both set _done.
 */
#include "ui_rules/meta/dao_mark_board_session.h"

#include <algorithm>

#include "core/format.h"
#include "dao_marks/dao_mark_definitions.h"
#include "dao_marks/dao_mark_tier_rules.h"
#include "platform/leaderboard_score_codec.h"
#include "platform/leaderboard_service.h"
#include "platform/taptap_service.h"
#include "store/ending_archive_store.h"
#include "store/save_manager.h"

namespace xianlu {

namespace Codec = LeaderboardScoreCodec;

// The table is static, so the references current() returns stay valid. Its first entry is also the
// fallback there.
const std::vector<DaohenBoardSession::Tab>& DaohenBoardSession::TABS() {
  static const char* DAO_HINT = "道痕在每次登录后自动上报 · 可点右上角刷新重查";
  static const std::vector<Tab> tabs = {
      {TAB_TIER, "同阶", "同阶排名", "本档还没有道友上榜", DAO_HINT},
      {TAB_TOTAL, "总榜", "总榜排名", "总榜还没有道友上榜", DAO_HINT},
      {TAB_ENDING, "结局", "排名", "还没有道友留下结局分", "结局分在每次终局后自动上报 · 可点右上角刷新重查"},
  };
  return tabs;
}

DaohenBoardSession::DaohenBoardSession(LeaderboardService& boards, TapTapService& platform, SaveManager& saves,
                                       Options options)
    : _boards(boards), _platform(platform), _saves(saves), _options(options) {}

// The signal handlers capture `this`, so they must be disconnected before the object goes.
DaohenBoardSession::~DaohenBoardSession() { close(); }

const DaohenBoardSession::Tab& DaohenBoardSession::current() const {
  for (const Tab& t : TABS())
    if (_tab == t.id) return t;
  return TABS().front();
}

std::string DaohenBoardSession::board() const {
  if (_tab == TAB_TOTAL) return Codec::BOARD_DAOHEN_TOTAL;
  if (_tab == TAB_ENDING) return Codec::BOARD_ENDING_SCORE;
  return Codec::board_for_tier(_options.tier_index);
}

std::string DaohenBoardSession::title() const {
  if (_tab == TAB_TOTAL) return "道痕 · 总榜";
  if (_tab == TAB_ENDING) return "结局分榜";
  const std::string text = DaoMarkTierRules::tier_text("total", std::clamp(_options.tier_index, 0, 4));
  return tfmt("道痕 · %s", text.empty() ? std::string("道痕榜") : text);
}

// A state below 0 is shown as "--", 0 means not on the board, and 1 or more is the rank itself. A
// board with no state stored yet counts as unheard.
int DaohenBoardSession::state_of(const std::string& board_id) const {
  auto it = _states.find(board_id);
  return it == _states.end() ? RANK_STATE_UNHEARD : it->second;
}

int DaohenBoardSession::state() const { return state_of(board()); }

std::string DaohenBoardSession::rank_line() const {
  const int s = state();
  const std::string prefix = current().rank_prefix;
  if (s < 0) return tfmt("%s --", prefix);
  if (s == 0) return tfmt("%s 未上榜", prefix);
  return tfmt("%s %d", prefix, s);
}

std::string DaohenBoardSession::hint() const { return current().hint; }

std::string DaohenBoardSession::nickname() const {
  const Json account = _platform.get_account();
  std::string name = json::get_string(account, "nickname");
  if (name.empty()) name = json::get_string(account, "name");
  return name;
}

std::string DaohenBoardSession::pinned_text() const {
  const int s = state();
  const std::string prefix = current().rank_prefix;
  const std::string rank = s == 0 ? std::string("未上榜") : s >= 1 ? tfmt("%s %d", prefix, s) : tfmt("%s --", prefix);
  std::string name = nickname();
  if (name.empty()) name = "我";
  if (_tab == TAB_ENDING) {
    // Tells "no scored life" apart from a best score of 0, so only the former shows "--".
    bool any = false;
    std::int64_t best = 0;
    for (const Json& life : _saves.archive_store().get_archived_endings()) {
      const Json* score = json::at_path(life, {"ending", "score"});
      if (!score || !score->is_number()) continue;
      const std::int64_t v = json::to_int(*score);
      best = any ? std::max(best, v) : v;
      any = true;
    }
    return tfmt("%s · %s · 结局分 %s", rank, name, any ? std::to_string(best) : std::string("--"));
  }
  // At least 1, so the division below holds even without nodes. 30 reached of 120 gives 25.0%.
  const auto size = std::max<std::int64_t>(1, static_cast<std::int64_t>(DaoMarkDefinitions::NODES().size()));
  const std::int64_t progress = std::max<std::int64_t>(0, _options.my_progress);
  return tfmt("%s · %s · 达成 %d（%s）", rank, name, progress,
              tfmt("%.1f%%", static_cast<double>(progress) / static_cast<double>(size) * 100.0));
}

void DaohenBoardSession::open() {
  if (_open) return;
  // Must be set before loading: _load_board may call _on_rank_state directly, and that ignores
  // everything while closed.
  _open = true;
  // The handlers are connected before the requests go out, so a prompt reply finds them in place.
  _rank_conn = _boards.daohen_rank_state.connect(
      [this](const std::string& board_id, int rank) { _on_rank_state(board_id, rank); });
  _entries_conn = _boards.board_entries_loaded.connect(
      [this](const std::string& board_id, const Json& entries) { _on_entries(board_id, entries); });
  _auth_conn = _platform.auth_state_changed.connect(
      [this](const std::string& state, const Json&) { _on_auth_state_changed(state); });
  _done = false;
  _elapsed = 0;
  _list_text = LOADING_TEXT;
  _load_board();
  notify();
}

// Disconnects once per open(); a repeated call returns at once, so the destructor may follow an
// explicit close().
void DaohenBoardSession::close() {
  if (!_open) return;
  _open = false;
  _boards.daohen_rank_state.disconnect(_rank_conn);
  _boards.board_entries_loaded.disconnect(_entries_conn);
  _platform.auth_state_changed.disconnect(_auth_conn);
}

void DaohenBoardSession::_load_board() {
  const std::string id = board();
  const Json cached = _boards.get_cached_rank(id);
  // A cached rank goes through the same handler as a fresh one, so it can show while the requests
  // run.
  if (cached.is_object() && json::has(cached, "rank")) _on_rank_state(id, static_cast<int>(json::get_int(cached, "rank")));
  _boards.fetch_my_rank(id);
  _boards.fetch_top_entries(id);
}

// The load state is reset before the requests, since a reply sets _done and fills the rows. The
// rank cache is invalidated before _load_board reads it. _states is left alone, so a rank already
// known stays visible until a new one arrives.
void DaohenBoardSession::_refresh() {
  _done = false;
  _elapsed = 0;
  _rows.clear();
  _list_text = LOADING_TEXT;
  _boards.invalidate_rank_cache(board());
  _load_board();
  notify();
}

// Unknown ids leave the current tab as it is. Unlike press_refresh, switching also works while a
// load is running.
void DaohenBoardSession::press_tab(const std::string& tab) {
  if (tab == _tab) return;
  bool known = false;
  for (const Tab& t : TABS()) known = known || tab == t.id;
  if (!known) return;
  _tab = tab;
  _refresh();
}

void DaohenBoardSession::press_refresh() {
  // Ignored during a load, so repeated presses do not pile up requests.
  if (!_done) return;
  _refresh();
}

void DaohenBoardSession::advance(double delta) {
  if (!_open || _done) return;
  _elapsed += delta;
  // The small tolerance absorbs rounding in the summed steps: ten steps of 0.1 add up to slightly
  // less than 1.
  if (_elapsed + 1e-9 < _options.load_timeout_sec) return;
  _done = true;
  _rows.clear();
  // Entries that arrive after this still replace the text, because _on_entries does not look at
  // _done.
  _list_text = TIMEOUT_TEXT;
  notify();
}

Json DaohenBoardSession::open_official() { return _boards.open_official_board(Codec::BOARD_DAOHEN_TOTAL, "PUBLIC"); }

void DaohenBoardSession::_on_rank_state(const std::string& board_id, int rank) {
  if (!_open) return;
  // Stored for any board, so its rank is at hand when its tab is chosen; only the current board's
  // change is announced.
  _states[board_id] = rank;
  if (board_id == board()) notify();
}

void DaohenBoardSession::_on_entries(const std::string& board_id, const Json& entries) {
  // Entries are not kept per board, so a late reply for a tab already left has to be dropped.
  if (!_open || board_id != board()) return;
  _done = true;
  _rows.clear();
  _list_text.clear();
  if (!entries.is_array() || entries.empty()) {
    _list_text = current().empty_text;
    notify();
    return;
  }
  const bool ending = _tab == TAB_ENDING;
  const std::string nick = nickname();
  const int s = state();
  const auto size = std::max<std::int64_t>(1, static_cast<std::int64_t>(DaoMarkDefinitions::NODES().size()));
  std::int64_t number = 0;
  for (const Json& entry : entries) {
    // Counts positions, not rows: a malformed entry is skipped but still uses up its number and
    // its share of MAX_ROWS.
    ++number;
    if (number > MAX_ROWS) break;
    if (!entry.is_object()) continue;
    Row row;
    const Json* rank = json::find(entry, "rank");
    // An entry without a numeric rank takes its position in the list.
    row.rank = rank && rank->is_number() ? json::to_int(*rank) : number;
    row.rank_text = std::to_string(row.rank);
    switch (row.rank) {
      case 1: row.rank_color = "#FFF0D68C"; break;
      case 2: row.rank_color = "#FFD9D9D9"; break;
      case 3: row.rank_color = "#FFB88C66"; break;
      default: row.rank_color = "#9EFFFFFF"; break;
    }
    row.rank_outline = row.rank >= 1 && row.rank <= 3;
    row.name = json::get_string(entry, "name");
    if (row.name.empty()) row.name = "无名道友";
    // Names may repeat, so once the player's rank is known it must match too: at rank 5, a
    // namesake at rank 3 is not marked. Without a known rank the name alone decides.
    row.own = !nick.empty() && nick == json::get_string(entry, "name") && (s < 1 || row.rank == s);
    const std::int64_t score = json::get_int(entry, "score");
    if (ending) {
      row.score_text = tfmt("结局分 %d", score);
    } else {
      // This board's score is an encoded number, so the count has to be decoded before it is
      // shown.
      const std::int64_t count = json::get_int(Codec::decode_daohen(score), "count");
      row.score_text = tfmt("达成 %d", count);
      row.bar_visible = true;
      // A count above the number of nodes fills the bar and no more; 30 of 120 gives 0.25.
      row.bar = std::clamp(static_cast<double>(count) / static_cast<double>(size), 0.0, 1.0);
      // The points come from this session's options, not from the entry, so they fit the player's
      // own row only.
      if (row.own) {
        row.points_visible = true;
        row.points_text = tfmt("道点 %d", _options.my_points);
      }
    }
    _rows.push_back(std::move(row));
  }
  notify();
}

void DaohenBoardSession::_on_auth_state_changed(const std::string& state) {
  // The flag lets the first ready state reload the board; later ones do not disturb the list.
  if (!_open || _auth_refreshed || state != TapTapService::STATE_READY) return;
  _auth_refreshed = true;
  _refresh();
}

}  // namespace xianlu
