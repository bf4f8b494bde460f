// The save facade's door onto the platform as Services wires it: the
// account counts only once it is verified, rewarded-ad results reach the
// sand flow, and the archive count answers the first-session question.

#include <gtest/gtest.h>

#include "economy/sand_economy.h"
#include "platform/taptap_service.h"
#include "services/services.h"
#include "store/save_manager.h"
#include "support/test_env.h"

namespace xianlu {
namespace {

TEST(SavePlatformLink, TheAccountCountsOnlyOnceVerified) {
  test::TempDir data;
  Services services(ServicesConfig{data.path(), test::repo_root()});
  SavePlatformView* platform = services.save_manager().platform();
  ASSERT_NE(platform, nullptr);
  TapTapService& tap = services.taptap_service();
  ASSERT_NE(tap.get_auth_state(), "READY");
  EXPECT_EQ(platform->verified_account_id(), "");
  ASSERT_EQ(tap.set_privacy_consent_granted(true)["code"], "desktop_mock_ready");
  const std::string id = TapTapService::_get_account_user_id(tap.get_account());
  ASSERT_FALSE(id.empty());
  EXPECT_EQ(platform->verified_account_id(), id);
}

TEST(SavePlatformLink, RewardedAdResultsReachTheSandFlow) {
  test::TempDir data;
  Services services(ServicesConfig{data.path(), test::repo_root()});
  SaveManager& saves = services.save_manager();
  std::vector<Json> failures;
  saves.sand().sand_ad_result.connect([&](const Json& r) { failures.push_back(r); });
  const Json closed{{"ok", false}, {"code", "rewarded_ad_failed_to_load"}, {"placement", "character_setup_sand"}};
  services.taptap_service().rewarded_ad_result.emit(closed);
  ASSERT_EQ(failures.size(), 1u);
  EXPECT_EQ(failures[0], closed);
  EXPECT_EQ(services.archived_life_count(), 0);
}

}  // namespace
}  // namespace xianlu
