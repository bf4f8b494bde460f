#pragma once
// The same-tier rank of the Dao marks screen: the board of the player's tier,
// its rank from the service's cache or one query, answers for other boards
// or failed ones ignored, and one query again when the login becomes ready
// during a visit that began without it.

#include <cstdint>
#include <functional>
#include <string>

namespace xianlu {

class LeaderboardService;
class TapTapService;

class SameTierRank {
 public:
  static constexpr const char* LOADING_TEXT = "--";

  SameTierRank(LeaderboardService& boards, TapTapService& platform);
  ~SameTierRank();
  SameTierRank(const SameTierRank&) = delete;
  SameTierRank& operator=(const SameTierRank&) = delete;

  // Every refresh of the screen: the board of this tier, cached or asked.
  void refresh(int tier);
  // Whether the screen is on display; a READY only counts while it is.
  void set_shown(bool shown) { _shown = shown; }

  const std::string& label() const { return _label; }
  const std::string& board() const { return _board; }
  bool queried_after_login() const { return _queried_after_login; }
  // The label changed.
  std::function<void()> changed;

  void _on_rank_state(const std::string& board_id, int rank);
  void _on_auth_state_changed(const std::string& state);

 private:
  void query();
  void set_label(std::string text);

  LeaderboardService& _boards;
  TapTapService& _platform;
  std::string _board;
  std::string _label = LOADING_TEXT;
  bool _shown = true;
  bool _queried_after_login = false;
  std::uint64_t _rank_conn = 0;
  std::uint64_t _auth_conn = 0;
};

}  // namespace xianlu
