#pragma once
// LeaderboardService: puts the player's lit-mark count and ending scores on
// the platform boards and asks for ranks and board entries, through the
// leaderboard wrappers of TapTapService. One submission, one rank query and
// one entry request are in flight at a time; failed items wait in a retry
// queue for the next READY. Off the phone nothing is connected and every
// call is refused by the wrappers, so nothing reaches a board.

#include <array>
#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "core/json.h"
#include "core/signal.h"
#include "platform/leaderboard_score_codec.h"

namespace xianlu {

class SaveManager;
class TapTapService;

class LeaderboardService {
 public:
  static constexpr int RANK_STATE_UNRANKED = 0;
  static constexpr int RANK_STATE_FAILED = -1;
  static constexpr std::size_t RETRY_QUEUE_MAX = 32;
  static constexpr double SUBMIT_RECEIPT_TIMEOUT_SEC = 10.0;
  static constexpr std::array<const char*, 3> NON_RETRYABLE_SUBMIT_CODES = {
      "privacy_consent_required", "leaderboard_unavailable_desktop", "leaderboard_bridge_missing"};

  // Connects to the platform on Android only, and runs the ready steps at
  // once when the platform is already READY.
  LeaderboardService(TapTapService& platform, SaveManager& saves);
  ~LeaderboardService();
  LeaderboardService(const LeaderboardService&) = delete;
  LeaderboardService& operator=(const LeaderboardService&) = delete;

  // A rank answer: 1 or more, RANK_STATE_UNRANKED or RANK_STATE_FAILED.
  Signal<const std::string&, int> daohen_rank_state;
  Signal<const std::string&, const Json&> board_entries_loaded;

  // Submits the lit-mark count to the total board and the tier board of its tier.
  void submit_daohen(std::int64_t progress, std::int64_t points);
  void submit_ending_score(std::int64_t score);
  // The cached {rank, score}, or {} after issuing a query answered on daohen_rank_state.
  Json fetch_my_rank(const std::string& board_id, const std::string& collection = "PUBLIC");
  // Queue an entries request answered on board_entries_loaded; both return {}.
  Json fetch_top_entries(const std::string& board_id, const std::string& collection = "PUBLIC");
  Json fetch_centered_entries(const std::string& board_id, std::int64_t max_count = 9,
                              const std::string& collection = "PUBLIC");
  Json open_official_board(const std::string& board_id, const std::string& collection = "PUBLIC");
  Json get_cached_rank(const std::string& board_id) const;
  // "" clears the whole cache.
  void invalidate_rank_cache(const std::string& board_id = "");
  // The six state lines of the diagnostics report.
  std::vector<std::string> get_diagnostics_lines() const;

  // One frame: the time limits of the queries and of the submission receipt.
  void process_frame(double delta_sec);

  double rank_query_timeout_sec = 10.0;
  double entries_query_timeout_sec = 10.0;

  // --- internals, named as the platform flow names them ---
  void _submit_items(const Json& items);
  void _enqueue_retry(const Json& items);
  void _on_leaderboard_result(const LeaderboardResult& result);
  void _on_auth_state_changed(const std::string& state, const Json& payload);
  void _on_platform_ready();
  void _send_entries_head();
  static std::string _brief(const Json& items);
  static std::string _result_text(const Json& result);
  // {count, points} read from the profile's Dao-mark record.
  std::pair<std::int64_t, std::int64_t> _profile_progress() const;
  std::size_t retry_queue_size() const { return _retry_queue.size(); }
  std::size_t waiting_size() const { return _waiting.size(); }
  bool submission_in_flight() const { return _submit_in_flight; }
  Json retry_queue() const;

 private:
  void _handle_submit_receipt(const Json& result);
  void _handle_rank_receipt(const Json& result);
  void _handle_entries_receipt(const Json& result);
  static bool _non_retryable(const std::string& code);

  TapTapService& _platform;
  SaveManager& _saves;
  std::uint64_t _result_conn = 0;
  std::uint64_t _auth_conn = 0;

  // submission
  bool _submit_in_flight = false;
  Json _in_flight_items = Json::array();
  std::string _in_flight_brief = "（无）";
  double _submit_elapsed = 0.0;
  std::vector<Json> _waiting;
  std::vector<Json> _retry_queue;
  bool _resubmitted_once = false;

  // rank
  std::map<std::string, Json> _rank_cache;
  std::string _rank_in_flight;
  double _rank_elapsed = 0.0;

  // entries
  std::deque<Json> _entries_queue;
  double _entries_elapsed = 0.0;

  // diagnostics
  std::string _submit_line = "（本会话未提交）";
  std::string _rank_line = "（本会话未查询）";
  std::string _entries_line = "（本会话未拉明细）";
};

}  // namespace xianlu
