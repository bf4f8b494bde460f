/*
 * Keeps one label showing the player's rank on the board of the current tier. A refresh picks the
 * board, then query answers from the cache or asks the service, whose signal returns through
 * _on_rank_state. The signal handlers capture this object, so the destructor disconnects them.
 */
#include "ui_rules/meta/same_tier_rank.h"

#include "core/json.h"
#include "platform/leaderboard_score_codec.h"
#include "platform/leaderboard_service.h"
#include "platform/taptap_service.h"
#include "ui_rules/meta/dao_marks_screen_rules.h"

namespace xianlu {

SameTierRank::SameTierRank(LeaderboardService& boards, TapTapService& platform)
    : _boards(boards), _platform(platform) {
  // Entering while already logged in is not a login during this visit.
  _queried_after_login = _platform.is_ready();
  _auth_conn = _platform.auth_state_changed.connect(
      [this](const std::string& state, const Json&) { _on_auth_state_changed(state); });
}

SameTierRank::~SameTierRank() {
  if (_rank_conn) _boards.daohen_rank_state.disconnect(_rank_conn);
  _platform.auth_state_changed.disconnect(_auth_conn);
}

void SameTierRank::refresh(int tier) {
  _board = LeaderboardScoreCodec::board_for_tier(tier);
  query();
}

void SameTierRank::query() {
  const Json cached = _boards.get_cached_rank(_board);
  if (cached.is_object() && json::has(cached, "rank")) {
    set_label(DaoMarksScreenRules::rank_text(static_cast<int>(json::get_int(cached, "rank"))));
    return;
  }
  // Connecting once avoids doubled answers, and doing so before the fetch catches an answer sent
  // during that call.
  if (!_rank_conn)
    _rank_conn = _boards.daohen_rank_state.connect(
        [this](const std::string& board_id, int rank) { _on_rank_state(board_id, rank); });
  _boards.fetch_my_rank(_board);
}

void SameTierRank::_on_rank_state(const std::string& board_id, int rank) {
  // A failure leaves the present label standing.
  if (board_id != _board || rank == LeaderboardService::RANK_STATE_FAILED) return;
  set_label(DaoMarksScreenRules::rank_text(rank));
}

void SameTierRank::_on_auth_state_changed(const std::string& state) {
  if (state != TapTapService::STATE_READY || _queried_after_login || !_shown || _board.empty()) return;
  // Set before the query so that a repeated ready state does nothing. The cache is dropped first,
  // or query could answer with a rank stored before the login.
  _queried_after_login = true;
  _boards.invalidate_rank_cache(_board);
  set_label(LOADING_TEXT);
  query();
}

void SameTierRank::set_label(std::string text) {
  if (text == _label) return;
  _label = std::move(text);
  if (changed) changed();
}

}  // namespace xianlu
