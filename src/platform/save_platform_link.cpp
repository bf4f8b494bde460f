/*
 * Forwards the save facade's calls to the leaderboard, achievement and TapTap services; it holds
 * only references, so those services must outlive it.
 */
#include "platform/save_platform_link.h"

#include "platform/achievement_service.h"
#include "platform/leaderboard_service.h"
#include "platform/taptap_service.h"

namespace xianlu {

void SavePlatformLink::submit_daohen(std::int64_t lit_count, std::int64_t total_points) {
  _leaderboards.submit_daohen(lit_count, total_points);
}

void SavePlatformLink::submit_ending_score(std::int64_t score) { _leaderboards.submit_ending_score(score); }

void SavePlatformLink::on_dao_marks_settled() { _achievements.on_dao_marks_settled(); }

bool SavePlatformLink::is_first_session() { return _taptap.is_first_session(); }

Json SavePlatformLink::request_rewarded_ad(const std::string& placement, std::int64_t reward_amount) {
  return _taptap.request_rewarded_ad(placement, reward_amount);
}

// An empty text means either that the state is not READY or that the account has no id under
// open_id or openId.
std::string SavePlatformLink::verified_account_id() {
  // An account still in its compliance check has proved nothing yet.
  if (!_taptap.is_ready()) return "";
  return TapTapService::_get_account_user_id(_taptap.get_account());
}

}  // namespace xianlu
