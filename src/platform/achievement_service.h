#pragma once
// AchievementService: turns the player's lit Dao marks into the platform's
// thirty achievements, five tiers on each of six gauges (the total count and
// the five axes). After every settlement of Dao marks it requests every tier
// reached that the profile has not recorded yet. Achievements exist on the
// phone only; elsewhere it connects nothing and the hook does nothing, while
// the two computations stay available.

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "core/json.h"
#include "core/signal.h"

namespace xianlu {

class SaveManager;
class TapTapService;

// {total, dao_heart, obsession, karma, fame, fate}: each gauge's tier 0..4.
using GaugeTiers = Json;

class AchievementService {
 public:
  static constexpr std::array<std::string_view, 6> GAUGE_ORDER = {"total", "dao_heart", "obsession",
                                                                   "karma", "fame",      "fate"};
  // Each Dao-mark axis feeds the gauge of the same name.
  static const std::map<std::string, std::string>& AXIS_TO_GAUGE();
  // Achievement key ("%s_%d" of gauge and tier) to the id registered with the platform.
  static const std::map<std::string, std::string>& ACHIEVEMENT_IDS();

  AchievementService(TapTapService& platform, SaveManager& saves);
  ~AchievementService();
  AchievementService(const AchievementService&) = delete;
  AchievementService& operator=(const AchievementService&) = delete;

  // The platform confirmed an unlock (the achievement id of the confirmation).
  Signal<const std::string&> achievement_unlocked;

  static GaugeTiers compute_gauge_tiers(const Json& profile);
  // The keys to unlock, gauge by gauge in GAUGE_ORDER, tiers rising.
  static Json compute_unlock_plan(const GaugeTiers& gauge_tiers, const Json& unlocked);
  // Requests the tiers reached and records the keys whose request was issued.
  void on_dao_marks_settled();
  Json show_achievements();

  void _on_achievement_result(const Json& result);

 private:
  TapTapService& _platform;
  SaveManager& _saves;
  bool _on_phone = false;
  std::uint64_t _result_conn = 0;
};

}  // namespace xianlu
