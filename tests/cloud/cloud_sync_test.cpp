// The sync against a fake cloud: what a listing decides, uploads and their
// revisions, downloads of newer, older and damaged packs, results that come
// too late, failures and their analytics, the triggers and the state line.

#include <gtest/gtest.h>

#include "cloud/cloud_fakes.h"
#include "core/log.h"
#include "core/text.h"
#include "store/ending_archive_store.h"

namespace xianlu {
namespace {

using test::CloudRig;
using test::FakeCloud;
using test::other_device_pack;

// Switches the service on while the platform is ready and lets the cloud answer.
void enable_and_settle(CloudRig& rig) {
  // The platform is made ready first, so enabling starts a listing at once. deliver() goes on
  // until the requests that follow the listing, such as an upload or a download, are answered too.
  rig.ready();
  rig.service->set_enabled(true);
  rig.cloud.deliver();
}

// Reads the profile store in memory, so it also shows whether a restore reloaded the store and not
// just its file.
std::int64_t local_sand(CloudRig& rig) {
  return json::get_int(rig.saves->profile_store().get_user_profile()["meta_progression"], "reincarnation_sand");
}

TEST(CloudSyncListing, FreshInstallDownloadsTheCloudWithoutAsking) {
  FakeCloud cloud;
  cloud.seed(other_device_pack(3, 500, 2));
  CloudRig rig(cloud);
  CloudSaveService& cs = rig.started();
  int restored = 0;
  cs.restored_from_cloud.connect([&] { ++restored; });
  enable_and_settle(rig);
  // A higher revision in the cloud and no progress on this side lead straight to the download.
  EXPECT_EQ(cloud.downloads, 1);
  EXPECT_EQ(restored, 1);
  EXPECT_TRUE(rig.dialogs.empty()) << "nothing to lose, nothing to ask";
  EXPECT_EQ(cs.get_state(), "idle");
  // The device takes over the pack's revision, 3, which lets a later listing see both sides as
  // equal.
  EXPECT_EQ(cs._cloud_revision_for_tests(), 3);
  EXPECT_EQ(local_sand(rig), 500);
  EXPECT_EQ(rig.saves->archive_store().get_archived_endings().size(), 2u);
  EXPECT_TRUE(rig.saves->has_save()) << "the cloud's life in progress came along";
  EXPECT_EQ(cs.get_cloud_summary_line(), "道痕点 7 · 轮回沙 500 · 前世 2 段");
  EXPECT_EQ(rig.state_file()["revision"], 3);
  EXPECT_EQ(rig.state_file()["dirty"], false);
  // The restored stores count as already synced; without that the restore would send them back up
  // as a local change.
  EXPECT_EQ(cloud.creates + cloud.updates, 0);
}

TEST(CloudSyncListing, ProgressThatNeverSyncedMeetsAConflict) {
  FakeCloud cloud;
  cloud.seed(other_device_pack(2, 500));
  CloudRig rig(cloud);
  // 260 is above the 100 sand that counts as no progress, and the known revision is still 0
  // against the cloud's 2, so neither side may win by itself.
  rig.set_sand(260);
  const std::string profile_before = rig.store_bytes("profile");
  CloudSaveService& cs = rig.started();
  std::vector<CloudConflictInfo> found;
  cs.conflict_detected.connect([&](const CloudConflictInfo& info) { found.push_back(info); });
  enable_and_settle(rig);
  EXPECT_EQ(cs.get_state(), "conflict");
  EXPECT_TRUE(cs.has_pending_conflict());
  EXPECT_EQ(cs.get_state_line(), "进度冲突 · 待处理");
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].cloud_revision, 2);
  EXPECT_EQ(found[0].extra["sand"], 500);
  EXPECT_EQ(rig.dialogs, std::vector<std::string>{"conflict"});
  EXPECT_EQ(cloud.downloads + cloud.creates + cloud.updates, 0);
  EXPECT_EQ(rig.store_bytes("profile"), profile_before);
  // A pending conflict blocks the upload command, which would otherwise bypass the player's
  // answer.
  EXPECT_EQ(cs.upload_now()["code"], "conflict_pending");

  // Keeping this side uploads it over the cloud at the cloud's revision + 1.
  EXPECT_EQ(cs.resolve_conflict_keep_local()["code"], "queued");
  cloud.deliver();
  EXPECT_EQ(cloud.updates, 1);
  // Revision 2 in the cloud gives 2 + 1 = 3, so another device that knows revision 2 sees a newer
  // archive.
  EXPECT_EQ(CloudPackBuilder::parse_extra(cloud.archives()[0]["extra"].get<std::string>())["revision"], 3);
  EXPECT_EQ(cs.get_state(), "idle");
  EXPECT_EQ(cs.resolve_conflict_keep_local()["code"], "no_conflict");
}

TEST(CloudSyncListing, UploadsCreateOnceThenUpdateOnDrift) {
  // Progress and no archive: revision 1 through create.
  FakeCloud cloud;
  CloudRig rig(cloud);
  rig.set_sand(300);
  CloudSaveService& cs = rig.started();
  enable_and_settle(rig);
  ASSERT_EQ(cloud.creates, 1);
  EXPECT_EQ(cloud.updates, 0);
  const Json archive = cloud.archives()[0];
  EXPECT_EQ(CloudPackBuilder::parse_extra(archive["extra"].get<std::string>())["revision"], 1);
  EXPECT_EQ(cloud.pack_of(archive)["stores"]["user_profile"]["meta_progression"]["reincarnation_sand"], 300);
  EXPECT_EQ(cs.get_state(), "idle");
  EXPECT_TRUE(cs.has_cloud_archive());
  EXPECT_EQ(cs.get_cloud_summary_line(), "道痕点 0 · 轮回沙 300 · 前世 0 段");
  EXPECT_EQ(rig.state_file()["revision"], 1);
  EXPECT_TRUE(cs.get_state_line().starts_with("已同步 · "));
  const Json local = cs.get_local_summary();
  EXPECT_EQ(local["sand"], 300);
  EXPECT_EQ(local["last_played_unix"], 1767160000) << "the profile's last save";
  EXPECT_EQ(cs.get_local_summary_line(), "道痕点 0 · 轮回沙 300 · 前世 0 段");

  // A status failure only leaves its text.
  rig.singleton.emit("cloud_save_result", Json{{"op", "status"}, {"ok", false}, {"code", "CLOUD_SAVE_NEED_LOGIN"}});
  EXPECT_EQ(cs.get_last_error(), "需登录 TapTap");
  EXPECT_EQ(cs.get_state(), "idle");

  // Nothing changed: a listing ends idle without an upload.
  EXPECT_EQ(cs.upload_now()["code"], "queued");
  // The revision is equal on both sides and the counters match, so the create from before remains
  // the one upload.
  cloud.deliver();
  EXPECT_EQ(cloud.creates + cloud.updates, 1);

  // Same revision in the cloud, but its sand differs: drift, revision 2 through update.
  Json list = cloud.archives();
  // The extra is text inside the listing, so it has to be parsed, changed and dumped again. The
  // stored pack itself keeps 300 sand.
  Json extra = CloudPackBuilder::parse_extra(list[0]["extra"].get<std::string>());
  extra["sand"] = 999;
  list[0]["extra"] = extra.dump();
  cloud.set_archives(list);
  LogCapture log;
  cs.upload_now();
  cloud.deliver();
  EXPECT_EQ(cloud.updates, 1);
  // The local side is sent with revision 1 + 1 = 2, which replaces the differing entry.
  EXPECT_EQ(CloudPackBuilder::parse_extra(cloud.archives()[0]["extra"].get<std::string>())["revision"], 2);
  // The counters are compared pairwise; sand 300 against 999 is the one difference.
  EXPECT_TRUE(log.contains("[CloudSave] content drift: local=sand300/ec0/dmp0 ra0 age0 cloud=sand999/ec0/dmp0 ra0 age0"));
  EXPECT_TRUE(log.contains("[CloudSave] upload rev=2 道痕点 0 · 轮回沙 300 · 前世 0 段"));
  EXPECT_EQ(cs._cloud_revision_for_tests(), 2);
}

TEST(CloudSyncListing, NothingOnEitherSideEndsIdle) {
  FakeCloud cloud;
  CloudRig rig(cloud);
  CloudSaveService& cs = rig.started();
  enable_and_settle(rig);
  EXPECT_EQ(cloud.lists, 1);
  EXPECT_EQ(cloud.creates + cloud.updates + cloud.downloads, 0);
  EXPECT_EQ(cs.get_state(), "idle");
  EXPECT_FALSE(cs.has_cloud_archive());
  // A sync that moves no data still records its time.
  EXPECT_EQ(rig.state_file()["last_sync_unix"], 1767160000);
  // The expected text comes from the service's own formatter because the local zone depends on the
  // machine.
  EXPECT_EQ(cs.get_state_line(), "已同步 · " + CloudSaveService::format_local_datetime(1767160000));
}

TEST(CloudSyncListing, OnlyTheFirstArchiveOfThePackNameCounts) {
  FakeCloud cloud;
  // The other name is skipped despite its revision 8, and among the two that match, position
  // decides: revision 2 is used although 9 follows it.
  cloud.seed(other_device_pack(8, 900), "some_other_game");
  cloud.seed(other_device_pack(2, 500));
  cloud.seed(other_device_pack(9, 777));
  CloudRig rig(cloud);
  CloudSaveService& cs = rig.started();
  LogCapture log;
  enable_and_settle(rig);
  EXPECT_EQ(local_sand(rig), 500);
  EXPECT_EQ(cs._cloud_revision_for_tests(), 2);
  EXPECT_TRUE(log.contains("[CloudSave] list: rev=2 save_size="));
}

TEST(CloudSyncDownload, ANewerPackWritesNothingAndIsNoFailure) {
  FakeCloud cloud;
  // Save version 45 is one above what this game reads, so the versions compare as newer.
  cloud.seed(other_device_pack(4, 500, 1, 45));
  CloudRig rig(cloud);
  CloudSaveService& cs = rig.started();
  LogCapture log;
  enable_and_settle(rig);
  EXPECT_EQ(cloud.downloads, 1);
  EXPECT_NE(cs.get_state(), "failed");
  EXPECT_EQ(cs.get_state(), "idle");
  EXPECT_EQ(cs.get_last_error(), "云端来自更新版本");
  EXPECT_TRUE(log.contains("CloudSaveService: 云端存档来自更新的游戏版本，已拒绝恢复。"));
  EXPECT_FALSE(std::filesystem::exists(rig.service->_store_path("archive")));
  // The refusal comes before the backup, so no folder is left behind.
  EXPECT_FALSE(std::filesystem::exists(rig.dirs.data / CloudSaveService::BACKUP_DIR));
  // The revision is not taken as seen, unlike after cancelling an older pack, so a later listing
  // tries the download again.
  EXPECT_EQ(cs._cloud_revision_for_tests(), 0);
  // The next listing finds it newer again.
  cs.upload_now();
  cloud.deliver();
  EXPECT_EQ(cloud.downloads, 2);
}

TEST(CloudSyncDownload, AnOlderPackWaitsForThePlayer) {
  // Cancelling takes its revision as seen: no second prompt, no second download.
  {
    FakeCloud cloud;
    // Save version 43 against 44 makes the pack older, which can be restored once the player
    // agrees.
    cloud.seed(other_device_pack(4, 500, 1, 43));
    CloudRig rig(cloud);
    CloudSaveService& cs = rig.started();
    std::vector<Json> asked;
    cs.restore_needs_confirm.connect([&](const Json& v) { asked.push_back(v); });
    enable_and_settle(rig);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0]["save"], 43);
    EXPECT_EQ(rig.dialogs, std::vector<std::string>{"older"});
    EXPECT_FALSE(std::filesystem::exists(rig.service->_store_path("archive"))) << "nothing written yet";
    cs.cancel_older_restore();
    // Taking revision 4 as known makes the next listing find equal revisions, so it does not
    // download.
    EXPECT_EQ(cs._cloud_revision_for_tests(), 4);
    EXPECT_EQ(rig.state_file()["revision"], 4);
    EXPECT_EQ(cs.confirm_older_restore()["code"], "no_pending_confirm");
    cs.upload_now();
    cloud.deliver();
    EXPECT_EQ(cloud.downloads, 1);
    EXPECT_EQ(rig.dialogs.size(), 1u);
  }
  // Confirming downloads again and writes without asking again.
  {
    FakeCloud cloud;
    cloud.seed(other_device_pack(4, 500, 1, 43));
    CloudRig rig(cloud);
    CloudSaveService& cs = rig.started();
    enable_and_settle(rig);
    ASSERT_EQ(rig.dialogs, std::vector<std::string>{"older"});
    EXPECT_EQ(cs.confirm_older_restore()["code"], "queued");
    cloud.deliver();
    EXPECT_EQ(cloud.downloads, 2);
    EXPECT_EQ(rig.dialogs.size(), 1u);
    EXPECT_EQ(local_sand(rig), 500);
    EXPECT_EQ(cs._cloud_revision_for_tests(), 4);
    EXPECT_EQ(cs.get_state(), "idle");
  }
}

TEST(CloudSyncDownload, ADamagedPackFailsWithItsBytesInThePackCheck) {
  struct Case {
    std::string bytes;
    std::string error;
    std::string head;
  };
  // The head is the hex of at most the first 24 bytes: three blanks give 202020, and the 29-byte
  // text stops before its last word. Zero bytes get their own error and no head.
  const Case cases[] = {
      {"", "云端数据为空", ""},
      {"   ", "云包解析失败·3字节", "202020"},
      {"not a pack at all, just noise", "云包解析失败·29字节", "6e6f742061207061636b20617420616c6c2c206a75737420"},
  };
  for (const Case& c : cases) {
    FakeCloud cloud;
    const Json archive = cloud.seed(other_device_pack(2, 500));
    // The file is replaced after the archive was registered, so the listing keeps the original
    // save_size while the other two figures follow the new bytes.
    test::write_bytes(cloud.dir / json::get_string(archive, "_file"), c.bytes);
    CloudRig rig(cloud);
    CloudSaveService& cs = rig.started();
    enable_and_settle(rig);
    EXPECT_EQ(cs.get_state(), "failed") << c.error;
    EXPECT_EQ(cs.get_last_error(), c.error);
    std::string line = tfmt("服务端登记%dB · 下发%dB · 落盘%dB", json::get_int(archive, "save_size"),
                            static_cast<std::int64_t>(c.bytes.size()), static_cast<std::int64_t>(c.bytes.size()));
    if (!c.head.empty()) line += " · 包头" + c.head;
    EXPECT_EQ(cs.get_pack_forensics_line(), line);
  }
}

TEST(CloudSyncFailures, ALateCreatedIsIgnoredAndTheNextListingFindsAConflict) {
  FakeCloud cloud;
  CloudRig rig(cloud);
  rig.set_sand(300);
  CloudSaveService& cs = rig.started();
  rig.ready();
  cs.set_enabled(true);
  cloud.deliver_once();  // the listing; the create now waits in the cloud
  ASSERT_EQ(cs._sync_phase_for_tests(), "upload");
  // The time limit lies just after this point: at 24.9 seconds the upload is still waiting, and at
  // 24.9 + 0.2 = 25.1 it has been given up.
  rig.advance(24.9);
  EXPECT_EQ(cs.get_state(), "syncing");
  rig.advance(0.2);
  EXPECT_EQ(cs.get_state(), "failed");
  EXPECT_EQ(cs.get_last_error(), "同步超时");
  cloud.deliver();  // "created" arrives late
  EXPECT_EQ(cs.get_state(), "failed");
  // A result that belongs to a sync already given up must not change the revision or clear the
  // dirty flag, since the timeout has settled the state.
  EXPECT_EQ(cs._cloud_revision_for_tests(), 0);
  EXPECT_TRUE(cs._dirty_for_tests());
  // The listing finds revision 1 above the known 0 while 300 sand is unsynced, so the player is
  // asked instead of a second archive being created.
  cs.upload_now();
  cloud.deliver();
  EXPECT_EQ(cs.get_state(), "conflict") << "the archive it made is above the revision it knows";
  EXPECT_EQ(cloud.creates, 1);
}

TEST(CloudSyncFailures, StateLineCutsTheErrorAndOnlyThreeFailureEventsGo) {
  FakeCloud cloud;
  CloudRig rig(cloud);
  rig.set_sand(300);
  CloudSaveService& cs = rig.started();
  test::EventRecorder events(*rig.tap);
  const std::string thirty = "一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十";
  // Thirty characters take 90 bytes in UTF-8, so the cut at 24 has to count characters; cutting
  // bytes would keep just eight of them.
  ASSERT_EQ(text::length(thirty), 30u);
  cloud.fail_next["list"] = Json{{"ok", false}, {"code", "E_NET"}, {"message", thirty}};
  enable_and_settle(rig);
  EXPECT_EQ(cs.get_state(), "failed");
  EXPECT_EQ(cs.get_state_line(), "未同步（" + text::substr(thirty, 0, 24) + "）· 稍后自动重试");

  struct Case {
    const char* op;
    Json result;
    const char* error;
  };
  // Known codes decide the text ahead of the message, so busy is not shown, and a longer code that
  // contains the login code gets the login text. An unknown code without a message is shown as it
  // is.
  const Case more[] = {
      {"list", Json{{"ok", false}, {"code", "CLOUD_SAVE_NEED_LOGIN_EXPIRED"}}, "需登录 TapTap"},
      {"list", Json{{"ok", false}, {"code", "CLOUD_SAVE_ERROR_400001"}, {"message", "busy"}}, "操作过频"},
      {"create", Json{{"ok", false}, {"code", "E_DISK"}}, "E_DISK"},
  };
  for (const Case& c : more) {
    // In the create row the listing succeeds first and the upload that follows it fails, which
    // ends in the same failed state.
    cloud.fail_next[c.op] = c.result;
    cs.upload_now();
    cloud.deliver();
    EXPECT_EQ(cs.get_last_error(), c.error);
    EXPECT_EQ(cs.get_state(), "failed");
  }
  // One failure before the loop and three in it make four, so one of them sends no event.
  EXPECT_EQ(events.count("cloud_sync_failed"), 3) << "four failures in flight, three events";
  // The next operation that ends well clears the failure.
  cs.upload_now();
  cloud.deliver();
  EXPECT_EQ(cs.get_state(), "idle");

  rig.service->set_enabled(false);
  EXPECT_EQ(cs.get_state_line(), "未开启");
}

TEST(CloudSyncTriggers, HeartbeatDebounceLifeEndAndAppPause) {
  FakeCloud cloud;
  {
    // Outlives the rig: the service disconnects from it when it goes.
    Signal<const Json&> game_ended;
    CloudRig rig(cloud);
    rig.service->start(&game_ended);
    CloudSaveService& cs = *rig.service;
    enable_and_settle(rig);
    ASSERT_EQ(cloud.lists, 1);
    // A store written in play: the next heartbeat, then the 30-second debounce.
    rig.set_sand(420);
    // 59 + 1 = 60 seconds reach the heartbeat, which notices the changed store; the write itself
    // does not mark the service dirty.
    rig.advance(59);
    EXPECT_EQ(cs.get_state(), "idle");
    rig.advance(1);
    EXPECT_EQ(cs.get_state(), "dirty");
    EXPECT_EQ(cs.get_state_line(), "待上传 · 稍后自动");
    // 29 + 1 = 30 seconds of debounce, counted from the heartbeat that found the change and not
    // from the write.
    rig.advance(29);
    EXPECT_EQ(cloud.lists, 1);
    rig.advance(1);
    EXPECT_EQ(cloud.lists, 2);
    cloud.deliver();
    EXPECT_EQ(cloud.creates, 1);

    // The end of a life: 8 seconds later, replacing a running debounce.
    rig.set_archive_entries(1);
    game_ended.emit(Json{{"type", "run_cap"}});
    // 7.9 + 0.2 = 8.1 seconds pass the shorter delay; the listing count stays at 2 until then.
    rig.advance(7.9);
    EXPECT_EQ(cloud.lists, 2);
    rig.advance(0.2);
    EXPECT_EQ(cloud.lists, 3);
    cloud.deliver();
    EXPECT_EQ(cloud.updates, 1);

    // Sent to the background with a change pending: at once.
    rig.set_sand(480);
    rig.advance(60);
    ASSERT_EQ(cs.get_state(), "dirty");
    // The state is still dirty, so the debounce has not started a sync; pausing does not wait for
    // it.
    cs.on_app_paused();
    EXPECT_EQ(cloud.lists, 4);
    cloud.deliver();
    EXPECT_EQ(cloud.updates, 2);
  }
}

TEST(CloudSyncTriggers, AChangeLeftInTheStateFileSyncsFiveSecondsAfterStart) {
  FakeCloud cloud;
  CloudRig rig(cloud);
  rig.set_sand(300);
  // These are the fingerprints of the stores as they are. Altering one makes the saved state
  // disagree with the profile, as if it had changed since the last sync.
  const Json baseline = rig.service->_current_fingerprints();
  Json changed = baseline;
  changed["profile"] = "1:1";
  // The file has to be in place before started(), which reads it; the enabled flag comes from
  // there, with no call to set_enabled.
  rig.dirs.data.write(CloudSaveService::STATE_FILE,
                      Json{{"enabled", true}, {"revision", 0}, {"fingerprints", changed}}.dump());
  rig.ready();
  CloudSaveService& cs = rig.started();
  EXPECT_TRUE(cs.is_enabled());
  EXPECT_EQ(cs.get_state(), "dirty");
  // 4.9 + 0.2 = 5.1 seconds pass the start delay, well short of a heartbeat or the 30-second
  // debounce.
  rig.advance(4.9);
  EXPECT_EQ(cloud.lists, 0);
  rig.advance(0.2);
  EXPECT_EQ(cloud.lists, 1);
  cloud.deliver();
  EXPECT_EQ(cloud.creates, 1);
  EXPECT_EQ(cs.get_state(), "idle");
}

TEST(CloudSyncTriggers, NotReadyRecordsTheLoginTextAndReadySyncs) {
  FakeCloud cloud;
  CloudRig rig(cloud);
  rig.set_sand(300);
  CloudSaveService& cs = rig.started();
  // Enabling is accepted while the platform is not ready, but it starts no listing.
  cs.set_enabled(true);
  EXPECT_EQ(cloud.lists, 0);
  EXPECT_EQ(cs.upload_now()["code"], "not_logged_in");
  EXPECT_EQ(cs.restore_from_cloud()["code"], "not_logged_in");
  // The missing archive is checked ahead of the sign-in, so this refusal differs from the two
  // above.
  EXPECT_EQ(cs.delete_cloud_archive()["code"], "no_cloud_save");
  rig.advance(60);  // heartbeat: nothing starts while the platform is not ready
  EXPECT_EQ(cloud.lists, 0);
  rig.ready();
  EXPECT_EQ(cloud.lists, 1) << "READY syncs";
  cloud.deliver();
  EXPECT_EQ(cloud.creates, 1);
}

TEST(CloudSyncTriggers, ALifeEndingBeforeSignInWaitsForReady) {
  FakeCloud cloud;
  Signal<const Json&> game_ended;  // outlives the rig, as above
  CloudRig rig(cloud);
  rig.service->start(&game_ended);
  CloudSaveService& cs = *rig.service;
  cs.set_enabled(true);
  rig.set_sand(300);
  game_ended.emit(Json{{"type", "run_cap"}});
  // 8.1 seconds pass the life-end delay, yet without sign-in no request goes out. The change stays
  // pending, and the login text is stored without the failed state.
  rig.advance(8.1);
  EXPECT_EQ(cs.get_last_error(), "未登录 TapTap");
  EXPECT_EQ(cs.get_state(), "dirty") << "not signed in is no failure";
  EXPECT_EQ(cloud.lists, 0);
  rig.ready();
  EXPECT_EQ(cloud.lists, 1);
  cloud.deliver();
  EXPECT_EQ(cloud.creates, 1);
}

TEST(CloudSyncTriggers, ChangesMadeWhileOffCountOnceSwitchedOnAgain) {
  FakeCloud cloud;
  CloudRig rig(cloud);
  rig.set_sand(300);
  CloudSaveService& cs = rig.started();
  enable_and_settle(rig);
  ASSERT_EQ(cloud.creates, 1);
  cs.set_enabled(false);
  EXPECT_EQ(cs.get_state(), "disabled");
  EXPECT_EQ(rig.state_file()["enabled"], false);
  rig.set_archive_entries(1);
  rig.advance(120);
  EXPECT_EQ(cloud.lists, 1) << "nothing runs while off";
  cs.set_enabled(true);
  EXPECT_EQ(cloud.lists, 2) << "a sync at once";
  // Switching on compares the stores with what was last synced, so the archive entry written while
  // off shows up without waiting for a heartbeat.
  EXPECT_TRUE(cs._dirty_for_tests());
  cloud.deliver();
  EXPECT_EQ(cloud.updates, 1);
  EXPECT_EQ(cloud.pack_of(cloud.archives()[0])["summary"]["ending_count"], 1);
}

TEST(CloudSyncCommands, NeitherARestoreAskedDuringAConflictNorAnUnansweredOlderPackOverwritesLaterOn) {
  // A restore asked while a conflict waits starts nothing, and keeping this
  // side afterwards still uploads it.
  {
    FakeCloud cloud;
    cloud.seed(other_device_pack(2, 500));
    CloudRig rig(cloud);
    rig.set_sand(260);
    CloudSaveService& cs = rig.started();
    enable_and_settle(rig);
    ASSERT_EQ(cs.get_state(), "conflict");
    // The command answers queued although no request goes out: the listing count stays at 1 and
    // the conflict remains to be answered.
    EXPECT_EQ(cs.restore_from_cloud()["code"], "queued");
    EXPECT_EQ(cloud.lists, 1);
    // A restore kept for later would overwrite the 260 sand after this answer.
    cs.resolve_conflict_keep_local();
    cloud.deliver();
    EXPECT_EQ(cloud.downloads, 0);
    EXPECT_EQ(cloud.updates, 1);
    EXPECT_EQ(local_sand(rig), 260);
  }
  // An older pack met again by a listing before the player answered is not written.
  {
    FakeCloud cloud;
    cloud.seed(other_device_pack(4, 500, 1, 43));
    CloudRig rig(cloud);
    CloudSaveService& cs = rig.started();
    enable_and_settle(rig);
    ASSERT_EQ(rig.dialogs.size(), 1u);
    // The listing meets revision 4 again because the unanswered pack has not been taken as seen.
    // It downloads, but neither writes nor asks twice.
    cs.upload_now();
    cloud.deliver();
    EXPECT_EQ(cloud.downloads, 2);
    EXPECT_EQ(rig.dialogs.size(), 1u) << "one prompt";
    EXPECT_FALSE(std::filesystem::exists(rig.service->_store_path("archive")));
    EXPECT_EQ(cs.confirm_older_restore()["code"], "queued") << "the question still stands";
    cloud.deliver();
    EXPECT_EQ(local_sand(rig), 500);
  }
}

TEST(CloudSyncCommands, RefusalsInTheirOrder) {
  FakeCloud cloud;
  CloudRig rig(cloud);
  CloudSaveService& cs = rig.started();
  rig.ready();
  EXPECT_EQ(cs.upload_now(), (Json{{"ok", false}, {"code", "disabled"}, {"message", "云存档未开启"}}));
  EXPECT_EQ(cs.restore_from_cloud()["code"], "disabled");
  cs.set_enabled(true);  // listing in flight
  // An upload asked during a sync is already being served and reports ok; a restore wants a
  // different result and is refused as busy.
  EXPECT_EQ(cs.upload_now(), (Json{{"ok", true}, {"code", "already_syncing"}}));
  EXPECT_EQ(cs.restore_from_cloud(), (Json{{"ok", false}, {"code", "busy"}, {"message", "同步进行中"}}));
  cloud.deliver();
  // The finished listing found no archive, so busy gives way to the next refusal.
  EXPECT_EQ(cs.restore_from_cloud(), (Json{{"ok", false}, {"code", "no_cloud_save"}, {"message", "云端没有存档"}}));
  EXPECT_EQ(cs.resolve_conflict_use_cloud()["code"], "no_conflict");
}

TEST(CloudSyncCommands, RestoreFromCloudDownloadsWhateverTheRevisions) {
  FakeCloud cloud;
  CloudRig rig(cloud);
  rig.set_sand(300);
  CloudSaveService& cs = rig.started();
  enable_and_settle(rig);  // uploads revision 1
  // This change has not been uploaded and is lost in the restore: the explicit command overrides
  // it without raising a conflict.
  rig.set_sand(350);
  EXPECT_EQ(cs.restore_from_cloud()["code"], "queued");
  cloud.deliver();
  EXPECT_EQ(cloud.downloads, 1);
  EXPECT_EQ(local_sand(rig), 300) << "the cloud's copy came back";
  EXPECT_EQ(cs.get_state(), "idle");
}

TEST(CloudSyncCommands, DeleteForgetsTheArchiveOnlyWhenConfirmed) {
  FakeCloud cloud;
  CloudRig rig(cloud);
  rig.set_sand(300);
  CloudSaveService& cs = rig.started();
  enable_and_settle(rig);
  ASSERT_TRUE(cs.has_cloud_archive());
  int summaries = 0;
  cs.cloud_summary_updated.connect([&] { ++summaries; });
  EXPECT_EQ(cs.delete_cloud_archive()["code"], "queued");
  // A queued request changes nothing yet; if the platform refused it, forgetting the archive here
  // would hide one that still exists.
  EXPECT_TRUE(cs.has_cloud_archive());
  cloud.deliver();
  EXPECT_FALSE(cs.has_cloud_archive());
  EXPECT_EQ(cs.get_cloud_summary_line(), "");
  EXPECT_EQ(summaries, 1);
  EXPECT_EQ(rig.state_file()["revision"], 0);
  EXPECT_EQ(rig.state_file()["uuid"], "");
}

TEST(CloudSyncFormat, DateTimeWithTheZoneBias) {
  // The bias is in minutes and is added to UTC: 480 is eight hours ahead, taking 05:46:40 to
  // 13:46:40, and -300 is five hours back, giving 00:46:40 on the same day.
  EXPECT_EQ(CloudSaveService::format_datetime_with_bias(0, 0), "1970-01-01 00:00:00");
  EXPECT_EQ(CloudSaveService::format_datetime_with_bias(1767160000, 480), "2025-12-31 13:46:40");
  EXPECT_EQ(CloudSaveService::format_datetime_with_bias(1767160000, -300), "2025-12-31 00:46:40");
}

}  // namespace
}  // namespace xianlu
