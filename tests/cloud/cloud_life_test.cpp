// End to end: two phones of one player, each the whole program's services
// over its own per-user folder, share one cloud archive. A life finished on
// the first reaches a fresh second; after progress on both the second meets
// the conflict, and taking the cloud gives it the first one's progress with
// its own kept in the backup. And on this desktop the service stays inert.

#include <gtest/gtest.h>

#include <algorithm>

#include "character/character_generator.h"
#include "cloud/cloud_fakes.h"
#include "core/format.h"
#include "core/random.h"
#include "core/text.h"
#include "platform/diagnostics_builder.h"
#include "services/services.h"
#include "state/game_state.h"
#include "store/ending_archive_store.h"

namespace xianlu {
namespace {

namespace fs = std::filesystem;

// The repo's content with a configured platform beside it.
struct ConfiguredContent {
  ConfiguredContent() {
    const fs::path repo_assets = test::repo_root() / "assets";
    fs::create_directories(root / "assets/data/platform");
    for (const auto& e : fs::directory_iterator(repo_assets / "data"))
      if (e.path().filename() != "platform") fs::create_directory_symlink(e.path(), root / "assets/data" / e.path().filename());
    for (const auto& e : fs::directory_iterator(repo_assets))
      if (e.path().filename() != "data") fs::create_directory_symlink(e.path(), root / "assets" / e.path().filename());
    root.write(TapTapService::LOCAL_CONFIG_PATH, test::CONFIGURED);
  }
  test::TempDir root;
};

// One phone running the program's services.
struct Phone {
  Phone(test::FakeCloud& cloud, const fs::path& content) : host("Android") {
    host.singleton_registered = true;
    host.singleton = &bridge;
    bridge.answers["initialize"] = Json{{"ok", true}};
    bridge.answers["get_current_account"] = Json{{"openId", "player-open-1"}};
    bridge.answers["start_compliance"] = Json{{"ok", true}};
    cloud.attach(bridge);
    data.write(TapTapService::PRIVACY_CONSENT_PATH, test::CONSENT_V4);
    services = std::make_unique<Services>(ServicesConfig{data.path(), content, false, &host, &clock});
    bridge.emit("compliance_result", Json{{"ok", true}, {"code", "LOGIN_SUCCESS"}});
  }
  CloudSaveService& cloud_save() { return services->cloud_save_service(); }
  SaveManager& saves() { return services->save_manager(); }
  // A short life: started, cut off by the run cap, archived as the run screen does.
  void finish_a_life(std::uint64_t seed) {
    GameState& state = services->game_state();
    seed_global_rng(seed);
    state.start_new_game(CharacterGenerator().generate());
    state.force_run_cap_ending();
    ASSERT_FALSE(state.is_game_active());
    ASSERT_TRUE(saves().archive_completed_run(state.get_character(), state.get_last_ending(),
                                              state.get_run_event_count()));
  }
  void advance(double sec) {
    clock.now += sec;
    services->process_frame();
  }
  Json archive_ids() {
    Json ids = Json::array();
    for (const Json& e : saves().archive_store().get_archived_endings()) ids.push_back(e.value("id", Json()));
    return ids;
  }

  test::FakeHost host;
  test::FakeSignalBridge bridge;
  test::ManualClock clock;
  test::TempDir data;
  std::unique_ptr<Services> services;
};

TEST(CloudLife, TwoPhonesShareOneArchive) {
  ConfiguredContent content;
  test::FakeCloud cloud;
  Phone first(cloud, content.root.path());
  ASSERT_TRUE(first.services->taptap_service().is_ready());
  ASSERT_FALSE(first.cloud_save().is_inert());
  first.cloud_save().set_enabled(true);
  cloud.deliver();
  EXPECT_EQ(first.cloud_save().get_state(), "idle");
  EXPECT_EQ(cloud.creates, 0) << "nothing worth a cloud archive yet";

  // A life ends: 8 seconds later its stores go up.
  first.finish_a_life(11);
  first.advance(8.5);
  cloud.deliver();
  ASSERT_EQ(cloud.creates, 1);
  EXPECT_EQ(first.cloud_save().get_state(), "idle");
  ASSERT_EQ(first.archive_ids().size(), 1u);

  // A fresh second phone takes it down.
  Phone second(cloud, content.root.path());
  second.cloud_save().set_enabled(true);
  cloud.deliver();
  EXPECT_EQ(cloud.downloads, 1);
  EXPECT_EQ(second.cloud_save().get_state(), "idle");
  EXPECT_EQ(second.archive_ids(), first.archive_ids());
  EXPECT_EQ(second.saves().profile_store().get_user_profile()["meta_progression"]["reincarnation_sand"],
            first.saves().profile_store().get_user_profile()["meta_progression"]["reincarnation_sand"]);

  // Progress on both; the first syncs first.
  first.finish_a_life(12);
  first.advance(8.5);
  cloud.deliver();
  ASSERT_EQ(cloud.updates, 1);
  second.finish_a_life(13);
  const Json second_own_archive = second.archive_ids();
  const std::string second_own_profile = test::read_bytes(second.saves()._user_profile_path());
  second.advance(8.5);
  cloud.deliver();
  ASSERT_EQ(second.cloud_save().get_state(), "conflict");
  EXPECT_EQ(second.cloud_save().get_conflict_info().cloud_revision, 2);

  // Choosing the cloud: the first phone's progress, the second's own in the backup.
  EXPECT_EQ(second.cloud_save().resolve_conflict_use_cloud()["code"], "queued");
  cloud.deliver();
  EXPECT_EQ(second.cloud_save().get_state(), "idle");
  EXPECT_EQ(second.archive_ids(), first.archive_ids());
  EXPECT_EQ(second.saves().profile_store().get_user_profile()["dao_marks"],
            first.saves().profile_store().get_user_profile()["dao_marks"]);
  EXPECT_EQ(second.saves().profile_store().get_user_profile()["meta_progression"]["reincarnation_sand"],
            first.saves().profile_store().get_user_profile()["meta_progression"]["reincarnation_sand"]);
  std::vector<fs::path> backups;
  for (const auto& e : fs::directory_iterator(second.data / CloudSaveService::BACKUP_DIR)) backups.push_back(e.path());
  ASSERT_EQ(backups.size(), 2u) << "one for the first download, one for this";
  std::sort(backups.begin(), backups.end());
  EXPECT_EQ(test::read_bytes(backups.back() / "profile.json"), second_own_profile);
  const Json kept = Json::parse(test::read_bytes(backups.back() / "archive.json"));
  Json kept_ids = Json::array();
  for (const Json& e : kept["entries"]) kept_ids.push_back(e.value("id", Json()));
  EXPECT_EQ(kept_ids, second_own_archive);
}

TEST(CloudLife, InertOnTheDesktopUntilSwitchedOnThenRefused) {
  test::TempDir data;
  data.write(TapTapService::PRIVACY_CONSENT_PATH, test::CONSENT_V4);
  // A state file an earlier phone left: the inert service never reads it.
  data.write(CloudSaveService::STATE_FILE, R"({"enabled": true, "dirty": true, "revision": 4})");
  test::ManualClock clock;
  Services services(ServicesConfig{data.path(), test::repo_root(), false, nullptr, &clock});
  CloudSaveService& cs = services.cloud_save_service();
  ASSERT_TRUE(services.taptap_service().is_ready()) << "the desktop's mock account";
  EXPECT_TRUE(cs.is_inert());
  EXPECT_FALSE(cs.is_enabled());
  EXPECT_EQ(cs.get_state(), "disabled");
  clock.now += 600;
  services.process_frame();
  EXPECT_EQ(cs.get_state(), "disabled");
  EXPECT_NE(DiagnosticsBuilder::build_diagnostics_text().find("\n云存档：未开启\n"), std::string::npos);

  cs.set_enabled(true);
  EXPECT_EQ(json::get_bool(read_json_file(data / CloudSaveService::STATE_FILE).value, "enabled"), true);
  EXPECT_EQ(cs.get_state(), "failed");
  EXPECT_EQ(cs.get_last_error(), "云存档仅 Android 真机可用。");
  EXPECT_EQ(cs.get_state_line(), "未同步（云存档仅 Android 真机可用。）· 稍后自动重试");
  const std::string report = DiagnosticsBuilder::build_diagnostics_text();
  EXPECT_NE(report.find("\n云存档：未同步（云存档仅 Android 真机可用。）· 稍后自动重试\n"), std::string::npos);
  EXPECT_EQ(report.find("云包体检："), std::string::npos) << "no pack seen, no pack line";
}

TEST(CloudLife, TheReportCarriesThePackCheckAfterADamagedDownload) {
  test::FakeCloud cloud;
  const Json archive = cloud.seed(test::other_device_pack(2, 500));
  test::write_bytes(cloud.dir / json::get_string(archive, "_file"), "garbage!");
  test::CloudRig rig(cloud);
  rig.started();
  rig.ready();
  rig.service->set_enabled(true);
  cloud.deliver();
  DiagnosticsSources s;
  s.cloud_save = rig.service.get();
  const std::vector<std::string> lines = text::split(DiagnosticsBuilder::build_diagnostics_text(s), "\n");
  ASSERT_GE(lines.size(), 7u);
  EXPECT_EQ(lines[5], "云存档：未同步（云包解析失败·8字节）· 稍后自动重试");
  EXPECT_EQ(lines[6], tfmt("云包体检：服务端登记%dB · 下发8B · 落盘8B · 包头6761726261676521",
                           json::get_int(archive, "save_size")));
}

}  // namespace
}  // namespace xianlu
