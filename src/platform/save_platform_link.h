#pragma once
// SavePlatformLink: the save facade's door onto the platform services (the
// Dao-mark and ending boards, the achievements, the first-session flag,
// rewarded videos and the verified account). Services owns one and
// registers it with the facade.

#include <cstdint>
#include <string>

#include "hooks/archive_hooks.h"

namespace xianlu {

class AchievementService;
class LeaderboardService;
class TapTapService;

class SavePlatformLink : public SavePlatformView {
 public:
  SavePlatformLink(TapTapService& taptap, LeaderboardService& leaderboards, AchievementService& achievements)
      : _taptap(taptap), _leaderboards(leaderboards), _achievements(achievements) {}

  void submit_daohen(std::int64_t lit_count, std::int64_t total_points) override;
  void submit_ending_score(std::int64_t score) override;
  void on_dao_marks_settled() override;
  bool is_first_session() override;
  Json request_rewarded_ad(const std::string& placement, std::int64_t reward_amount) override;
  // The open id of the account, only once sign-in and the compliance check passed.
  std::string verified_account_id() override;

 private:
  TapTapService& _taptap;
  LeaderboardService& _leaderboards;
  AchievementService& _achievements;
};

}  // namespace xianlu
