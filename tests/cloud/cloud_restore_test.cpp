// Restoring a downloaded pack: all three stores or none, the backup first,
// an empty run save left alone; and what a wipe of the local data does.

#include <gtest/gtest.h>

#include <algorithm>

#include "cloud/cloud_fakes.h"
#include "progression/meta_progression_definitions.h"
#include "store/ending_archive_store.h"
#include "store/profile_store.h"

namespace xianlu {
namespace {

using test::CloudRig;
using test::FakeCloud;
using test::other_device_pack;

namespace fs = std::filesystem;

// The error_code overload turns a missing backup folder into an empty list instead of an
// exception, and sorting is needed because directory order is unspecified.
std::vector<fs::path> backup_folders(const CloudRig& rig) {
  std::vector<fs::path> out;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(rig.dirs.data / CloudSaveService::BACKUP_DIR, ec)) out.push_back(e.path());
  std::sort(out.begin(), out.end());
  return out;
}

// A device with a life in progress, two archived lives and sand, meeting a
// newer cloud: the conflict it reports, answered with the cloud's side.
struct ConflictedDevice {
  // The stores are written and their bytes recorded before the service starts. Sand of 260 is
  // progress that has not been synced, so the listing answered by deliver() ends in a conflict and
  // leaves the files alone.
  explicit ConflictedDevice(const CloudPack& cloud_pack) : rig(cloud) {
    cloud.seed(cloud_pack);
    rig.set_sand(260);
    rig.set_archive_entries(2);
    rig.set_run_age(20);
    for (const char* key : {"run", "profile", "archive"}) before.push_back(rig.store_bytes(key));
    rig.started();
    rig.ready();
    rig.service->set_enabled(true);
    rig.cloud.deliver();
  }
  // The ASSERT macros leave just this helper, not the calling test. Resolving queues the download;
  // the restore runs while the cloud's answers are delivered.
  void use_cloud() {
    ASSERT_EQ(rig.service->get_state(), "conflict");
    ASSERT_EQ(rig.service->resolve_conflict_use_cloud()["code"], "queued");
    rig.cloud.deliver();
  }
  std::vector<std::string> now() const {
    std::vector<std::string> out;
    for (const char* key : {"run", "profile", "archive"}) out.push_back(rig.store_bytes(key));
    return out;
  }
  // The cloud is declared ahead of the rig because the rig is constructed with it, and members are
  // destroyed in reverse, so it also outlives the rig.
  FakeCloud cloud;
  CloudRig rig;
  std::vector<std::string> before;
};

TEST(CloudRestore, UsingTheCloudBacksUpThenReplacesAllThree) {
  // The pack carries revision 5, 500 sand and three archived lives against 260 sand and two lives
  // on the device.
  ConflictedDevice device(other_device_pack(5, 500, 3));
  int restored = 0;
  device.rig.service->restored_from_cloud.connect([&] { ++restored; });
  device.use_cloud();
  EXPECT_EQ(restored, 1);
  EXPECT_EQ(device.rig.service->get_state(), "idle");
  EXPECT_EQ(device.rig.saves->archive_store().get_archived_endings().size(), 3u);
  EXPECT_EQ(
      json::get_int(device.rig.saves->profile_store().get_user_profile()["meta_progression"], "reincarnation_sand"),
      500);
  EXPECT_EQ(test::read_bytes(device.rig.service->_store_path("run")).find("\"age\": 20"), std::string::npos);

  const std::vector<fs::path> folders = backup_folders(device.rig);
  ASSERT_EQ(folders.size(), 1u);
  // The folder takes its name from the rig's clock in unix seconds.
  EXPECT_EQ(folders[0].filename(), "1767160000");
  EXPECT_EQ(test::read_bytes(folders[0] / "run.json"), device.before[0]);
  EXPECT_EQ(test::read_bytes(folders[0] / "profile.json"), device.before[1]);
  EXPECT_EQ(test::read_bytes(folders[0] / "archive.json"), device.before[2]);
  // Restored files are what the stores write: sorted keys, tab indentation.
  EXPECT_NE(device.rig.store_bytes("archive").find("\n\t\"entries\""), std::string::npos);

  // A second restore in the same second gets a folder of its own.
  ASSERT_EQ(device.rig.service->restore_from_cloud()["code"], "queued");
  device.cloud.deliver();
  EXPECT_EQ(restored, 2);
  EXPECT_EQ(backup_folders(device.rig).size(), 2u);
}

TEST(CloudRestore, AFailedWriteOrMoveLeavesTheThreeFilesAsTheyWere) {
  struct Case {
    const char* what;
    int failing_write;   // of the staged stores, 0 for none
    int failing_rename;  // of the moves into place, 0 for none
  };
  // When the second or third move fails, earlier stores are already in place and must be put back.
  const Case cases[] = {
      {"the second staged write fails", 2, 0},
      {"the first staged write fails", 1, 0},
      {"the second move into place fails", 0, 2},
      {"the third move into place fails", 0, 3},
  };
  for (const Case& c : cases) {
    ConflictedDevice device(other_device_pack(5, 500, 3));
    CloudRig& rig = device.rig;
    int writes = 0, renames = 0;
    rig.service->set_file_hooks_for_tests(
        [&](const fs::path& p, std::string_view text) {
          // The suffix test comes first, so other writes do not advance the count and pass through
          // to the real writer.
          if (p.string().ends_with(".cloud_restore") && ++writes == c.failing_write) return false;
          return rig.saves->atomic_write_text(p, text);
        },
        [&](const fs::path& from, const fs::path& to) {
          // Counting starts at 1, so 0 fails nothing, and the equality fails a single rename:
          // moves made afterwards to put files back still work.
          if (++renames == c.failing_rename) return false;
          std::error_code ec;
          fs::rename(from, to, ec);
          return !ec;
        });
    device.use_cloud();
    EXPECT_EQ(rig.service->get_state(), "failed") << c.what;
    EXPECT_EQ(rig.service->get_last_error(), "本地写入失败") << c.what;
    EXPECT_EQ(device.now(), device.before) << c.what;
    EXPECT_EQ(json::get_int(rig.saves->profile_store().get_user_profile()["meta_progression"], "reincarnation_sand"),
              260)
        << c.what << ": the profile in memory is the file's again";
    for (const char* key : {"run", "profile", "archive"}) {
      fs::path staged = rig.service->_store_path(key);
      // Appending with += keeps the store's file name and adds the suffix; the / operator would
      // make it a child path.
      staged += ".cloud_restore";
      EXPECT_FALSE(fs::exists(staged)) << c.what;
    }
    // The revision stays at 0, so a later listing still sees the pack's revision 5 as newer.
    EXPECT_EQ(rig.service->_cloud_revision_for_tests(), 0) << c.what;
  }
}

TEST(CloudRestore, ABackupThatCannotBeMadeRefusesTheRestore) {
  ConflictedDevice device(other_device_pack(5, 500, 3));
  // A file where the backup folder should go.
  test::write_bytes(device.rig.dirs.data / CloudSaveService::BACKUP_DIR, "in the way");
  device.use_cloud();
  // Without a backup there is no restore: it fails with the same text as a failed store write, and
  // the three files keep their bytes.
  EXPECT_EQ(device.rig.service->get_last_error(), "本地写入失败");
  EXPECT_EQ(device.now(), device.before);
}

TEST(CloudRestore, APackWithoutARunSaveLeavesTheLocalOne) {
  // The fourth argument of 0 leaves the run save out, and an absent run is no reason to clear the
  // local life. The archive is still replaced, two lives becoming three.
  ConflictedDevice device(other_device_pack(5, 500, 3, 0));
  device.use_cloud();
  EXPECT_EQ(device.rig.service->get_state(), "idle");
  EXPECT_EQ(device.rig.store_bytes("run"), device.before[0]);
  EXPECT_EQ(device.rig.saves->archive_store().get_archived_endings().size(), 3u);
}

TEST(CloudWipe, AWipeThatKeepsTheArchiveNeverUploadsTheEmptiedStores) {
  FakeCloud cloud;
  CloudRig rig(cloud);
  rig.set_sand(300);
  rig.set_archive_entries(2);
  CloudSaveService& cs = rig.started();
  rig.ready();
  cs.set_enabled(true);
  cloud.deliver();
  ASSERT_EQ(cloud.creates, 1);

  ASSERT_TRUE(rig.saves->delete_all_data());
  // The service is told after the files are gone, so what it takes as its baseline is the wiped
  // state.
  cs.on_local_data_wiped();
  EXPECT_EQ(cs.get_state(), "idle");
  // Forgetting the revision makes the kept archive, at revision 1, count as newer than this
  // device.
  EXPECT_EQ(rig.state_file()["revision"], 0);
  // Sixty seconds cover a heartbeat, which would mark the service dirty if the wipe counted as a
  // change.
  rig.advance(60);
  EXPECT_EQ(cloud.lists, 1) << "the wipe itself is no change to upload";
  cs.upload_now();
  cloud.deliver();
  EXPECT_EQ(cloud.creates + cloud.updates, 1) << "no upload over the kept archive";
  EXPECT_EQ(cloud.downloads, 1) << "a fresh device takes the archive back";
  EXPECT_EQ(rig.saves->archive_store().get_archived_endings().size(), 2u);
}

TEST(CloudWipe, NewProgressAfterAWipeMeetsAConflict) {
  FakeCloud cloud;
  CloudRig rig(cloud);
  rig.set_sand(300);
  CloudSaveService& cs = rig.started();
  rig.ready();
  cs.set_enabled(true);
  cloud.deliver();
  ASSERT_TRUE(rig.saves->delete_all_data());
  cs.on_local_data_wiped();
  // 140 is above the 100 sand that does not count as progress, so revision 1 in the cloud against
  // a forgotten revision is a conflict rather than a download.
  rig.set_sand(140);
  cs.upload_now();
  cloud.deliver();
  EXPECT_EQ(cs.get_state(), "conflict");
  EXPECT_EQ(cloud.creates + cloud.updates, 1);
}

TEST(CloudWipe, AConflictPendingAtTheWipeIsAskedAnewAndNeverUploadsTheWipedStores) {
  FakeCloud cloud;
  cloud.seed(other_device_pack(2, 500));
  CloudRig rig(cloud);
  rig.set_sand(260);
  CloudSaveService& cs = rig.started();
  rig.ready();
  cs.set_enabled(true);
  cloud.deliver();
  ASSERT_EQ(cs.get_state(), "conflict");
  ASSERT_TRUE(rig.saves->delete_all_data());
  cs.on_local_data_wiped();
  // The wipe drops the pending question; answering it with this side would otherwise upload the
  // emptied stores over the cloud's 500 sand.
  EXPECT_FALSE(cs.has_pending_conflict());
  EXPECT_EQ(cs.resolve_conflict_keep_local()["code"], "no_conflict");
  cs.upload_now();
  cloud.deliver();
  EXPECT_EQ(cloud.creates + cloud.updates, 0);
  EXPECT_EQ(cloud.downloads, 1);
  EXPECT_EQ(json::get_int(rig.saves->profile_store().get_user_profile()["meta_progression"], "reincarnation_sand"),
            500);
}

TEST(CloudWipe, AnArchiveWhoseDeletionWasAskedIsNeverDownloaded) {
  FakeCloud cloud;
  CloudRig rig(cloud);
  rig.set_sand(300);
  CloudSaveService& cs = rig.started();
  rig.ready();
  cs.set_enabled(true);
  cloud.deliver();
  // The platform refuses the delete: the archive stays in the cloud.
  cloud.fail_next["delete"] = Json{{"ok", false}, {"code", "E_NET"}};
  EXPECT_EQ(cs.delete_cloud_archive()["code"], "queued");
  // The wipe falls between the delete request and the platform's answer, so the refusal arrives at
  // a service that has already been reset.
  ASSERT_TRUE(rig.saves->delete_all_data());
  cs.on_local_data_wiped();
  cloud.deliver();
  ASSERT_EQ(cloud.archives().size(), 1u);
  // The archive is still listed and the device is empty, which would otherwise lead to a download.
  // The deletion request is remembered even though it failed, so nothing is fetched.
  cs.upload_now();
  cloud.deliver();
  EXPECT_EQ(cloud.downloads, 0);
  EXPECT_EQ(json::get_int(rig.saves->profile_store().get_user_profile()["meta_progression"], "reincarnation_sand"),
            MetaProgressionDefinitions::INITIAL_REINCARNATION_SAND);
  EXPECT_EQ(cs.get_state(), "idle");
}

}  // namespace
}  // namespace xianlu
