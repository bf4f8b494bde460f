// The settings overlay's and the cloud panel's rules: audio rows, the final
// dialog, deleting all data, the cloud row and the two-tap restore.

#include <gtest/gtest.h>

#include "core/log.h"
#include "platform/cloud_save_service.h"
#include "services/audio/audio_manager.h"
#include "services/services.h"
#include "services/theme_manager.h"
#include "store/ending_archive_store.h"
#include "store/save_manager.h"
#include "support/test_env.h"
#include "ui_rules/cloud/cloud_save_panel.h"
#include "ui_rules/settings/settings_rules.h"

namespace xianlu {
namespace {

// The settings are incomplete on purpose. A missing switch counts as on, a missing music volume
// becomes 0.65, and the volume of 1.4 is held at 1.0. Switching a channel off also locks its row,
// but the volume is still reported.
TEST(AudioSettingsControlsTest, RowsFollowTheSettingsAndDimWhenOff) {
  const Json settings = {{"music_enabled", false}, {"sfx_volume", 1.4}};
  const auto music = AudioControlsRules::row(settings, "music");
  EXPECT_FALSE(music.enabled);
  EXPECT_FALSE(music.editable);
  EXPECT_DOUBLE_EQ(music.opacity, 0.55);
  EXPECT_DOUBLE_EQ(music.volume, 0.65);
  EXPECT_EQ(music.icon, "assets/ui/icons/ui_icon_audio_music_off.png");
  EXPECT_EQ(music.toggle, "assets/ui/controls/ui_toggle_off_flat.png");
  const auto sfx = AudioControlsRules::row(settings, "sfx");
  EXPECT_TRUE(sfx.enabled && sfx.editable);
  EXPECT_DOUBLE_EQ(sfx.opacity, 1.0);
  EXPECT_DOUBLE_EQ(sfx.volume, 1.0);
  EXPECT_EQ(sfx.icon, "assets/ui/icons/ui_icon_audio_sfx.png");
  // The button for the size already in use is the disabled one.
  EXPECT_TRUE(AudioControlsRules::is_font_button_disabled("normal", "normal"));
  EXPECT_FALSE(AudioControlsRules::is_font_button_disabled("large", "normal"));
}

// The widths fit the viewport less 32, kept between 328 and 420: 400 gives 368 and 1280 stops at
// 420. At 300 the lower limit wins, so the panel is wider than the viewport. The final dialog is
// armed from 0.5 itself, not just after it.
TEST(AudioSettingsOverlayTest, PanelWidthAndTheFinalDialogsGuard) {
  for (auto [viewport, width] : {std::pair{1280.0, 420.0}, {400.0, 368.0}, {300.0, 328.0}})
    EXPECT_DOUBLE_EQ(SettingsOverlayRules::panel_width(viewport), width) << viewport;
  EXPECT_FALSE(FinalDeleteRules::is_armed(0.49));
  EXPECT_TRUE(FinalDeleteRules::is_armed(0.5));
  EXPECT_EQ(FinalDeleteRules::warning(true), "将永久删除本机全部数据，并同时删除云端存档。");
  EXPECT_EQ(FinalDeleteRules::warning(false), "将永久删除本机全部存档数据。");
}

TEST(DataWipeTest, AWipeLeavesAFreshProfileWithDefaultSettingsAndTheme) {
  test::TempDir data;
  LogCapture log;
  Services services(ServicesConfig{data.path(), test::repo_root()});
  // Volume and theme are moved away from their defaults first, otherwise the checks below would
  // pass without a wipe.
  services.audio_manager().set_music_volume(0.2);
  services.theme_manager().set_theme("jiaomo_xuanjing");
  std::vector<Json> audio_signals;
  // Connected after the volume change above, so the single signal counted later can only come from
  // the wipe.
  services.audio_manager().settings_changed.connect([&](const Json& s) { audio_signals.push_back(s); });
  const DataWipe::Result result = DataWipe::wipe_all_data(services, false);
  EXPECT_TRUE(result.ok);
  EXPECT_TRUE(result.message.empty());
  EXPECT_DOUBLE_EQ(json::get_real(services.audio_manager().get_audio_settings(), "music_volume"), 0.65);
  ASSERT_EQ(audio_signals.size(), 1u);
  EXPECT_EQ(services.theme_manager().get_theme_id(), "qingluan_jinxi");
  EXPECT_FALSE(services.save_manager().archive_store().has_archived_endings());
}

TEST(DataWipeTest, AFailedLocalDeleteIsToldAndNothingElseMoves) {
  test::TempDir data;
  LogCapture log;
  Services services(ServicesConfig{data.path(), test::repo_root()});
  services.theme_manager().set_theme("jiaomo_xuanjing");
  // A folder where the profile file should be: the reset profile cannot be written.
  const auto profile = services.save_manager()._user_profile_path();
  // The profile file is replaced by a folder that is not empty, so a file cannot be written or
  // moved into its place. The theme is set before this, while the path is still usable.
  std::filesystem::remove(profile);
  std::filesystem::create_directories(profile / "blocked");
  services.save_manager().profile_store().forget_loaded_copy();
  const DataWipe::Result result = DataWipe::wipe_all_data(services, true);
  EXPECT_FALSE(result.ok);
  // Searches for the text instead of comparing the whole message, so the message may say more than
  // this.
  EXPECT_NE(result.message.find(DataWipe::LOCAL_FAILED), std::string::npos);
  EXPECT_TRUE(log.contains("DataWipe: 删除本机数据失败"));
  // The theme set before the wipe is still there, so the failed local step ended the wipe before
  // the theme was reset.
  EXPECT_EQ(services.theme_manager().get_theme_id(), "jiaomo_xuanjing");
}

TEST(CloudSavePanelTest, TheRowLineAndTheRealmAndAgeOfALife) {
  test::TempDir data;
  LogCapture log;
  Services services(ServicesConfig{data.path(), test::repo_root()});
  EXPECT_EQ(CloudRowRules::text(services.cloud_save_service()), "云存档 · 未开启");
  const auto lines = CloudPanelRules::lines(services.cloud_save_service());
  EXPECT_EQ(lines.cloud_line, "云端暂无存档");
  // The sand is read from the service's own summary, so the expected line does not depend on the
  // amount a new profile starts with.
  const std::int64_t sand = json::get_int(services.cloud_save_service().get_local_summary(), "sand");
  EXPECT_EQ(lines.local_line, "道痕点 0 · 轮回沙 " + std::to_string(sand) + " · 前世 0 段");

  const Json run = {{"run", {{"game_state", {{"character", {{"realm", 2}, {"tags", Json::array()}}}}}}}};
  EXPECT_EQ(CloudPanelRules::realm_age_text(run, 58), "筑基58岁");
  // Realm 9 has no name here. The text then falls back to the age alone, as it does when the run
  // holds no character at all.
  const Json far = {{"run", {{"game_state", {{"character", {{"realm", 9}}}}}}}};
  EXPECT_EQ(CloudPanelRules::realm_age_text(far, 58), "58岁");
  EXPECT_EQ(CloudPanelRules::realm_age_text(Json::object(), 12), "12岁");
}

// The two sides name the same figures with different keys, and the local realm comes from the run
// passed beside the summary. Both must give the same wording, as the columns are read side by
// side.
TEST(CloudSavePanelTest, TheConflictColumnsReadBothSides) {
  const Json run = {{"run", {{"game_state", {{"character", {{"realm", 1}}}}}}}};
  const auto local = CloudPanelRules::local_column(
      Json{{"ending_count", 3}, {"dao_mark_points", 40}, {"sand", 120}, {"run_active", true}, {"age", 31}}, run);
  // The summary gives no time, and the column says so in words where it could have been left
  // empty.
  EXPECT_EQ(local.time, "时间未知");
  EXPECT_EQ(local.lives_and_points, "前世 3 段 · 道痕点 40");
  EXPECT_EQ(local.sand, "轮回沙 120");
  EXPECT_EQ(local.run, "局中 炼气31岁");
  const auto cloud = CloudPanelRules::cloud_column(Json{{"ec", 5}, {"dmp", 66}, {"sand", 8}, {"ra", 1}, {"age", 70}});
  EXPECT_EQ(cloud.lives_and_points, "前世 5 段 · 道痕点 66");
  EXPECT_EQ(cloud.run, "局中 70岁") << "an older pack names no realm";
  EXPECT_EQ(CloudPanelRules::cloud_column(Json::object()).run, "未在局中");
  struct Case {
    Json extra;
    const char* run;
  };
  // Here the realm comes from the pack itself. With rl at 5 and dm at 1 the name is "天魔", and an
  // rl of 9, which has no name, leaves the age alone.
  for (const Case& c : {Case{Json{{"ra", 1}, {"age", 88}, {"rl", 2}, {"dm", 0}}, "局中 筑基88岁"},
                        Case{Json{{"ra", 1}, {"age", 900}, {"rl", 5}, {"dm", 1}}, "局中 天魔900岁"},
                        Case{Json{{"ra", 1}, {"age", 40}, {"rl", 9}}, "局中 40岁"}})
    EXPECT_EQ(CloudPanelRules::cloud_column(c.extra).run, c.run) << c.extra.dump();
}

TEST(CloudSavePanelTest, RestoreTakesTwoTapsWithinSixSeconds) {
  CloudPanelRules::RestoreButton button;
  EXPECT_EQ(button.text(0, false), "云端暂无可恢复");
  // A tap with nothing to restore must not arm the button. If it did, the tap at 1.0 would count
  // as the second and return true.
  EXPECT_FALSE(button.tap(0, false));
  EXPECT_EQ(button.text(0, true), "从云端恢复");
  EXPECT_FALSE(button.tap(1.0, true));
  EXPECT_EQ(button.text(2.0, true), "确认恢复？本机将被覆盖");
  EXPECT_EQ(button.text(7.0, true), "从云端恢复");  // the window ran out
  // Armed at 1.0, the button has lapsed at exactly 7.0, so this tap is a first one again. The next
  // comes 5.9 s later, inside the new window, and confirms. The confirmation also disarms the
  // button.
  EXPECT_FALSE(button.tap(7.0, true));
  EXPECT_TRUE(button.tap(12.9, true));
  EXPECT_EQ(button.text(13.0, true), "从云端恢复");

  CloudPanelRules::Notice notice;
  // The notice lasts 2.5 s from the time it is shown and is already gone at 2.5 itself.
  notice.show("上传失败", 0);
  EXPECT_EQ(notice.text(2.4), "上传失败");
  EXPECT_EQ(notice.text(2.5), "");
  EXPECT_EQ(CloudPanelRules::upload_notice(Json{{"ok", false}, {"message", "请先登录 TapTap"}}), "请先登录 TapTap");
  // A failure without a message gets a general text, while one that brings its own, as above,
  // shows that.
  EXPECT_EQ(CloudPanelRules::restore_notice(Json{{"ok", false}}), "恢复失败");
  // This result is marked ok although the upload was already running, so the code has to be looked
  // at as well: the notice tells of progress, not of success.
  EXPECT_EQ(CloudPanelRules::upload_notice(Json{{"ok", true}, {"code", "already_syncing"}}), "正在上传本机进度…");
}

}  // namespace
}  // namespace xianlu
