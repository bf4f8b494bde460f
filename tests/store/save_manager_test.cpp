// The save facade: the atomic writer and its degraded paths, crash safety,
// staging, delete all data, headless storage and the file layout.

#include <algorithm>
#include <csignal>
#include <fstream>
#include <sstream>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include <gtest/gtest.h>

#include "core/content.h"
#include "core/log.h"
#include "core/random.h"
#include "store/save_fakes.h"
#include "services/services.h"
#include "store/profile_store.h"
#include "store/player_notices.h"
#include "store/save_manager.h"
#include "support/test_env.h"

namespace xianlu {
namespace {

namespace fs = std::filesystem;

// Reads in binary, so comparisons are byte for byte. A file that cannot be opened gives an empty
// string instead of a failure, so an expected non-empty text also proves that the file exists.
std::string slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// The suffix is added to the whole name instead of replacing the extension: run_save.json gives
// run_save.json.tmp in the same folder. Tests block or inspect the writer's temporary file through
// this path.
fs::path tmp_of(const fs::path& p) { return fs::path(p.string() + ".tmp"); }

// Each test gets a folder, fakes and facade of its own. The facade is handed the addresses of the
// fakes, so they are declared before sm and are destroyed after it; dir also comes first because
// its path is needed to build sm.
class SaveManagerTest : public ::testing::Test {
 protected:
  SaveManagerTest() : sm(dir.path()) {
    sm.set_analytics(&analytics);
    sm.set_run_state(&run_state);
  }
  // Renames fail `failures` times, then behave; waits are counted, not slept.
  void rename_fails(int failures) {
    // Both hooks capture the fixture, and the failure count is copied into the first one.
    // Installing them with 0 failures changes no outcome and only makes the renames countable.
    sm.set_write_hooks_for_tests(
        [this, failures](const fs::path& from, const fs::path& to) {
          // Failed attempts count too, and the count runs on across writes: with failures = 1,
          // only the first rename of the whole test fails.
          ++renames;
          if (renames <= failures) return -1;
          return std::rename(from.c_str(), to.c_str());
        },
        [this](int ms) { waits.push_back(ms); });
  }

  test::TempDir dir;
  test::FakeAnalytics analytics;
  test::FakeRunState run_state;
  SaveManager sm;
  int renames = 0;
  std::vector<int> waits;
};

TEST_F(SaveManagerTest, RenameThatFailsOnceSucceedsAfterOneWait) {
  rename_fails(1);
  fs::path target = dir / "cloud_save_state.json";
  EXPECT_TRUE(sm.atomic_write_text(target, "{\"a\": 1}"));
  EXPECT_EQ(slurp(target), "{\"a\": 1}");
  // One failed rename leads to one requested wait of 20 ms, then the second attempt succeeds. A
  // plain retry is not reported as a degraded save, so no event is expected either.
  EXPECT_EQ(waits, std::vector<int>{20});
  EXPECT_TRUE(analytics.sent.empty());
  EXPECT_FALSE(fs::exists(tmp_of(target)));
}

TEST_F(SaveManagerTest, ANewProfileIsWrittenOnceWithItsResetTaken) {
  // A first start writes its profile once (every write waits for the disk),
  // already holding what the first read would otherwise save again.
  rename_fails(0);
  const Json profile = sm.profile_store().get_user_profile();
  EXPECT_EQ(renames, 1);
  const JsonRead written = parse_json_text(slurp(dir / "user_profile.json"));
  ASSERT_TRUE(written.ok());
  EXPECT_EQ(written.value.size(), profile.size());
  EXPECT_EQ(written.value[ProfileStore::RANDOM_ALL_RESET_VERSION_KEY], profile[ProfileStore::RANDOM_ALL_RESET_VERSION_KEY]);
  EXPECT_EQ(written.value["meta_counters"], profile["meta_counters"]);
  // The second read must find nothing left to save. If the reset were applied only in memory, this
  // read would write again and the count would reach 2.
  sm.profile_store().get_user_profile();
  EXPECT_EQ(renames, 1);
}

TEST_F(SaveManagerTest, EmptyDirectoryInTheWayIsRemovedAndReplaced) {
  fs::path target = dir / "ending_archive.json";
  // No hooks are installed here, so the real file system refuses to rename a file over a
  // directory. Because the directory is empty it can be removed, and the rename after that
  // succeeds.
  fs::create_directory(target);
  LogCapture cap;
  EXPECT_TRUE(sm.atomic_write_text(target, "{}"));
  EXPECT_TRUE(fs::is_regular_file(target));
  EXPECT_EQ(cap.count("SaveManager: 覆盖式rename失败，已降级为移除后rename：" + target.string()), 1);
  ASSERT_EQ(analytics.sent.size(), 1u);
  EXPECT_EQ(analytics.sent[0].first, "save_degraded");
  // The event carries a short label for the file and the stage that finally worked, not the full
  // path; the path appears only in the log line above.
  EXPECT_EQ(analytics.sent[0].second, (Json{{"target", "ending_archive"}, {"stage", "rename_after_remove"}}));
}

TEST_F(SaveManagerTest, RenameThatNeverWorksFallsBackToDirectWrite) {
  // 1000 is far more than one write attempts, so the rename after removing the target fails as
  // well and only writing straight into the target is left.
  rename_fails(1000);
  fs::path target = sm._user_profile_path();
  // The temporary stream closes at the end of the statement, so the old content is on disk before
  // the writer runs.
  std::ofstream(target) << "{\"old\": true}";
  LogCapture cap;
  EXPECT_TRUE(sm.atomic_write_text(target, "{\"new\": true}"));
  EXPECT_EQ(slurp(target), "{\"new\": true}");
  EXPECT_FALSE(fs::exists(tmp_of(target)));
  EXPECT_EQ(waits.size(), 2u);  // never a wait after the third attempt
  EXPECT_EQ(cap.count("rename两路均失败，已降级为直写目标"), 1);
  ASSERT_EQ(analytics.sent.size(), 1u);
  EXPECT_EQ(analytics.sent[0].second, (Json{{"target", "profile"}, {"stage", "direct_write"}}));
}

TEST_F(SaveManagerTest, WhenEveryPathFailsTheReasonNamesTheState) {
  rename_fails(1000);
  fs::path target = sm._run_save_path();
  fs::create_directories(target / "keep");  // a full directory: cannot be removed or opened
  EXPECT_FALSE(sm.atomic_write_text(target, "{}"));
  // The state in the message is taken before clean-up: it says the temporary file exists, while
  // the check below finds it gone. A directory in the target's place is reported as "not existing"
  // plus "is a directory".
  EXPECT_EQ(sm.get_last_error(),
            "存档落盘失败（rename与降级链全挂，tmp存在=true 目标存在=false 目标是目录=true）：" +
                target.string());
  EXPECT_FALSE(fs::exists(tmp_of(target)));
  ASSERT_EQ(analytics.sent.size(), 1u);
  EXPECT_EQ(analytics.sent[0].first, "save_failed");
  EXPECT_EQ(analytics.sent[0].second["target"], "run_save");
}

TEST_F(SaveManagerTest, ThePlayerIsToldOfAFailingFileOnceInPlainWords) {
  // Notices are shared by the whole process, so any left by earlier tests are dropped before
  // counting.
  PlayerNotices::take();
  rename_fails(1000);
  const fs::path run = sm._run_save_path();
  fs::create_directories(run / "keep");  // cannot be replaced by any path of the writer
  const fs::path profile = sm._user_profile_path();
  fs::create_directories(tmp_of(profile) / "x");  // its temporary file cannot be opened
  // Three rounds over two files make six failed writes but only two notices, one for each file, in
  // the order in which the files first failed. The two obstacles differ, so each sentence gives
  // its own reason.
  for (int card = 0; card < 3; ++card) {
    EXPECT_FALSE(sm.atomic_write_text(run, "{}"));
    EXPECT_FALSE(sm.atomic_write_text(profile, "{}"));
  }
  EXPECT_EQ(PlayerNotices::take(),
            (std::vector<std::string>{
                "这一世的进度没能存下（旧的存档文件无法替换）。此时关闭游戏，这一世将无法接续。",
                "轮回进度没能存下（存档文件夹无法写入）。此时关闭游戏，新得的轮回沙、道痕和改过的设置都会丢失。"}));
  EXPECT_TRUE(PlayerNotices::take().empty()) << "taken once";

  // A write that works again ends the failure; the next one is told anew.
  fs::remove_all(run);
  // The rename hook still fails here, so this success must come from a fallback, now that the
  // directory is gone. Even a degraded success ends the run save's failure, while the profile's
  // failure stays open.
  EXPECT_TRUE(sm.atomic_write_text(run, "{}"));
  EXPECT_FALSE(sm.atomic_write_text(profile, "{}"));
  EXPECT_TRUE(PlayerNotices::take().empty()) << "the profile still fails: told already";
  // This time the obstacle is at the temporary file, so the new notice must give the unwritable
  // folder as its reason and not repeat the earlier one about the old file.
  fs::create_directories(run.string() + ".tmp/x");
  EXPECT_FALSE(sm.atomic_write_text(run, "{}"));
  const std::vector<std::string> again = PlayerNotices::take();
  ASSERT_EQ(again.size(), 1u);
  // rfind with position 0 can match only at the start, which makes it a prefix test.
  EXPECT_EQ(again[0].rfind("这一世的进度没能存下（存档文件夹无法写入）", 0), 0u) << again[0];
}

TEST(SaveNotices, AFileSetAsideIsToldWithTheNameItIsKeptUnder) {
  struct Case {
    const char* file;
    std::string text;
    const char* told;  // the start of the sentence
  };
  // The cases are a profile cut off in the middle, a profile with a version above the supported
  // one, and a run save with an unusable version. The expected texts stop at "damaged-" because
  // the rest of the kept name varies.
  const Case cases[] = {
      {SaveManager::USER_PROFILE_FILE, "{\"version\": 3, torn", "存档已损坏，读不出来：原文件已另存为 user_profile.json.damaged-"},
      {SaveManager::USER_PROFILE_FILE, "{\"version\": 99}", "存档出自更新版本的游戏，本版只读得懂其中一部分：原文件已另存为 user_profile.json.damaged-"},
      {SaveManager::RUN_SAVE_FILE, "{\"version\": -1}", "上次未完的一世与本版游戏不符，无法接续：存档已另存为 run_save.json.damaged-"},
  };
  PlayerNotices::take();
  for (const Case& c : cases) {
    test::TempDir dir;
    dir.write(c.file, c.text);
    SaveManager sm(dir.path());
    sm.profile_store().save_user_profile(
        sm.profile_store().get_user_profile());  // a newer build's file is kept aside when replaced
    // Asking for a run save is what makes the facade look at run_save.json, which the third case
    // depends on. In the first two cases there is no such file, and the call must add no notice.
    sm.has_save();
    const std::vector<std::string> told = PlayerNotices::take();
    // Exactly one notice is expected even though both the profile and the run save were touched,
    // so creating a missing file or finding none must stay silent.
    ASSERT_EQ(told.size(), 1u) << c.text;
    EXPECT_EQ(told[0].rfind(c.told, 0), 0u) << told[0];
    EXPECT_EQ(told[0].find("SaveManager"), std::string::npos);
  }
}

TEST_F(SaveManagerTest, FourFailingWritesSendThreeEventsAndStillSetTheError) {
  // Each round uses a new target, so the limit on events is shown to hold across files and not per
  // file.
  for (int i = 1; i <= 4; ++i) {
    fs::path target = dir / ("blocked_" + std::to_string(i) + ".json");
    fs::create_directories(tmp_of(target) / "x");  // the temporary file cannot be opened
    EXPECT_FALSE(sm.atomic_write_text(target, "{}"));
    EXPECT_EQ(sm.get_last_error(), "无法写入临时文件：" + tmp_of(target).string() + "（21）");
    EXPECT_FALSE(fs::exists(target));
  }
  // All four failures ask for an event, but the fake sends only while its earlier count is below
  // the cap. With a cap of 3, counts 0, 1 and 2 pass and 3 is dropped, while the error text is
  // still set each time.
  EXPECT_EQ(analytics.requested["save_failed"], 4);
  EXPECT_EQ(analytics.sent_count("save_failed"), 3);
  EXPECT_EQ(analytics.sent[0].second["target"], "other");
}

// Files may grow no larger than `bytes` while it lives: a write past that
// fails as on a full disk.
struct FileSizeLimit {
  rlimit before{};
  explicit FileSizeLimit(rlim_t bytes) {
    // By default the signal raised on passing the limit ends the process. Ignoring it turns the
    // oversized write into an ordinary error that the writer can handle.
    std::signal(SIGXFSZ, SIG_IGN);
    getrlimit(RLIMIT_FSIZE, &before);
    // Only the soft limit is lowered. The hard limit keeps its value, so the destructor may raise
    // the soft one again without special rights.
    rlimit small = before;
    small.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &small);
  }
  ~FileSizeLimit() {
    // The limit goes back up before the signal regains its default action; in the other order, a
    // write in between could end the process.
    setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, SIG_DFL);
  }
};

TEST_F(SaveManagerTest, FullDiskNeverReplacesAGoodFile) {
  fs::path target = sm._user_profile_path();
  std::ofstream(target) << "{\"good\": true}";
  {
    // The limit covers the whole process, so the inner scope holds only the write under test. The
    // text is 100000 bytes against a limit of 50000, so it can never fit.
    const FileSizeLimit full(50000);  // the second half of the text finds no room
    EXPECT_FALSE(sm.atomic_write_text(target, std::string(100000, 'x')));
  }
  EXPECT_EQ(slurp(target), "{\"good\": true}");
  EXPECT_EQ(sm.get_last_error(), "临时文件未落盘（疑似存储空间不足）：" + tmp_of(target).string());
  // symlink_status does not follow links, so even a dangling link left at the temporary path would
  // be noticed.
  EXPECT_FALSE(fs::exists(fs::symlink_status(tmp_of(target))));
}

TEST_F(SaveManagerTest, ALinkAtTheTemporaryFileIsNeverWrittenThrough) {
  test::TempDir outside;
  const fs::path victim = outside / "victim.txt";
  std::ofstream(victim) << "keep me";
  const fs::path target = sm._user_profile_path();
  // Opening this path for writing in the ordinary way would follow the link and overwrite the
  // victim. The checks below also rule out the link itself being renamed into place as the
  // profile.
  fs::create_symlink(victim, tmp_of(target));
  EXPECT_TRUE(sm.atomic_write_text(target, "{\"written\": true}"));
  EXPECT_EQ(slurp(victim), "keep me");
  EXPECT_EQ(slurp(target), "{\"written\": true}");
  EXPECT_FALSE(fs::is_symlink(target));
}

TEST_F(SaveManagerTest, SuccessfulWriteKeepsTheLastError) {
  // The last error is kept until another replaces it, so callers must judge a write by its return
  // value and not by whether this text is empty.
  sm._set_last_error("旧错误");
  EXPECT_TRUE(sm.atomic_write_text(dir / "x.json", "{}"));
  EXPECT_EQ(sm.get_last_error(), "旧错误");
}

// What a crash (or a failed write after the target went) can leave behind,
// and what the next read must make of it.
TEST_F(SaveManagerTest, LeftoverTemporaryFileIsRecoveredOrDropped) {
  // The marks show which file the read used: 7 comes from the target, 8 from the temporary file
  // and 0 from defaults. A readable target wins even when the temporary file is newer, as in the
  // third case.
  const std::string whole = "{\"meta_counters\": {\"mark\": 7}, \"version\": 3}";
  const std::string newer = "{\"meta_counters\": {\"mark\": 8}, \"version\": 3}";
  const std::string torn = "{\"meta_counters\": {\"ma";
  struct Case {
    const char* name;
    const char* target;  // nullptr: no target file
    const char* tmp;
    std::int64_t expect_mark;  // 0: defaults
  } cases[] = {
      {"target missing, whole tmp", nullptr, newer.c_str(), 8},
      {"target torn, whole tmp", torn.c_str(), newer.c_str(), 8},
      {"target whole, whole tmp", whole.c_str(), newer.c_str(), 7},
      {"target whole, torn tmp", whole.c_str(), torn.c_str(), 7},
      {"target missing, torn tmp", nullptr, torn.c_str(), 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    test::TempDir d;
    // Each case has its own folder and facade instead of the fixture's, so nothing read or cached
    // in one case can affect the next.
    SaveManager m(d.path());
    fs::path target = m._user_profile_path();
    if (c.target) std::ofstream(target) << c.target;
    std::ofstream(tmp_of(target)) << c.tmp;
    Json profile = m.profile_store().get_user_profile();
    EXPECT_EQ(json::get_int(profile["meta_counters"], "mark", 0), c.expect_mark);
    EXPECT_FALSE(fs::exists(tmp_of(target)));
    // The read must also repair the disk: the temporary file is gone and the target parses, even
    // when neither file was usable at the start.
    EXPECT_TRUE(parse_json_text(slurp(target)).ok());
  }
}

TEST_F(SaveManagerTest, StagedEntryAndReturnScreenAreConsumedOnce) {
  sm.stage_ending_entry_for_view(Json{{"id", "1.5_7"}, {"_fresh_settlement", true}});
  // The return screen is staged apart from the entry, so consuming the entry, even twice, must
  // leave the screen's name in place until it is consumed itself.
  sm.set_staged_ending_return_scene("past_lives");
  EXPECT_EQ(json::get_string(sm.consume_staged_ending_entry(), "id"), "1.5_7");
  EXPECT_TRUE(sm.consume_staged_ending_entry().empty());
  EXPECT_EQ(sm.consume_staged_ending_return_scene(), "past_lives");
  EXPECT_EQ(sm.consume_staged_ending_return_scene(), "");
  sm.stage_ending_entry_for_view(Json{{"id", "a"}});
  sm.stage_ending_entry_for_view(Json::object());  // empty clears
  EXPECT_TRUE(sm.consume_staged_ending_entry().empty());
}

TEST_F(SaveManagerTest, DeleteAllDataWipesProgressAndLeavesTheOtherFilesAlone) {
  const std::map<std::string, std::string> untouched = {
      {"character_identity_lock.cfg", "[identity_lock]\nname=\"沈青舟\"\nname_locked=true\n"},
      {"taptap_privacy_consent_v1.json", "{\"granted\": true}"},
      {"cloud_save_state.json", "{\"enabled\": true}"},
      {"cloud_pack.json", "{\"pack\": 1}"},
  };
  for (const auto& [name, text] : untouched) std::ofstream(dir / name) << text;
  ASSERT_TRUE(sm.save_current_game());
  std::ofstream(sm._legacy_save_path()) << "{}";
  Json profile = sm.profile_store().get_user_profile();
  profile["meta_counters"]["kept"] = 5;
  ASSERT_TRUE(sm.profile_store().save_user_profile(profile));
  sm.stage_ending_entry_for_view(Json{{"id", "x"}});
  std::vector<bool> signals;
  // Connected only after the saves that set up the test, so the list holds just what the deletion
  // emits: one signal, saying that no save is left.
  sm.save_changed.connect([&](bool has) { signals.push_back(has); });

  EXPECT_TRUE(sm.delete_all_data());
  EXPECT_FALSE(fs::exists(sm._run_save_path()));
  EXPECT_FALSE(fs::exists(sm._legacy_save_path()));
  EXPECT_FALSE(sm.profile_store().get_user_profile()["meta_counters"].contains("kept"));
  // The archive is reset to an empty one and not removed, unlike the run save and the legacy file,
  // so its exact text is compared.
  EXPECT_EQ(slurp(sm._ending_archive_path()), "{\n\t\"entries\": [],\n\t\"version\": 1\n}\n");
  EXPECT_TRUE(sm.consume_staged_ending_entry().empty());
  EXPECT_EQ(run_state.cross_run_resets, 1);
  EXPECT_EQ(signals, std::vector<bool>{false});
  for (const auto& [name, text] : untouched) EXPECT_EQ(slurp(dir / name), text) << name;
}

TEST(SaveManagerHeadless, EachProcessWritesToItsOwnFolder) {
  test::TempDir dir;
  // The fork comes before any facade exists, so each process builds its own and the folder is
  // chosen from its own process id.
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    SaveManager m(dir.path(), true);
    Json p = m.profile_store().get_user_profile();
    p["meta_counters"]["who"] = 2;
    // _exit skips destructors, so the child's copy of dir does not clean up the folder the parent
    // still uses, and the child never goes on into the rest of the test run.
    _exit(m.profile_store().save_user_profile(p) ? 0 : 1);
  }
  SaveManager m(dir.path(), true);
  Json p = m.profile_store().get_user_profile();
  p["meta_counters"]["who"] = 1;
  ASSERT_TRUE(m.profile_store().save_user_profile(p));
  int status = 0;
  // Waiting for the child guarantees that its file is complete before the parent reads it. fork
  // returned the child's process id, which is also the name of its folder.
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

  fs::path root = dir / SaveManager::HEADLESS_STORAGE_ROOT;
  EXPECT_EQ(m._user_profile_path(), root / std::to_string(getpid()) / "user_profile.json");
  EXPECT_EQ(m._run_save_path().parent_path(), root / std::to_string(getpid()));
  EXPECT_EQ(json::get_int(m.profile_store().get_user_profile()["meta_counters"], "who"), 1);
  Json theirs = parse_json_text(slurp(root / std::to_string(child) / "user_profile.json")).value;
  EXPECT_EQ(json::get_int(theirs["meta_counters"], "who"), 2);
  EXPECT_FALSE(fs::exists(dir / "user_profile.json"));
}

TEST(SaveManagerServices, ServicesOwnTheFacadeOverTheirDataFolder) {
  test::TempDir dir;
  dir.write("run_save.json", "{\"version\": 43, \"run\": {}}");
  LogCapture cap;
  Services services(ServicesConfig{dir.path(), test::repo_root()});
  EXPECT_EQ(services.save_manager().data_dir(), dir.path());
  // The message is already counted before has_save() is called, so the unusable run save is
  // cleared while the services start up. The capture must therefore exist before them.
  EXPECT_EQ(cap.count("SaveManager: 已清理不兼容的开发期存档 run_save.json"), 1);
  EXPECT_FALSE(services.save_manager().has_save());
}

// The written files keep the layout of the format: keys in ascending order,
// one tab per level; checked byte for byte against small fixtures.
TEST(SaveManagerLayout, ProfileAndRunSaveMatchTheirFixturesByteForByte) {
  test::TempDir dir;
  SaveManager sm(dir.path());
  // A fixed clock keeps the saved times identical on each run; otherwise the files could not match
  // their fixtures byte for byte.
  sm.set_clock_for_tests([] { return 1700000000.25; });
  test::FakeRunState run_state;
  run_state.snapshot = Json{{"character", {{"name", "沈青舟"}, {"realm", 1}}},
                            {"event_count", 2},
                            {"choice_log", Json::array({0, 1})}};
  sm.set_run_state(&run_state);

  JsonRead input = read_json_file(test::fixtures_dir() / "save" / "user_profile_v1.json");
  ASSERT_TRUE(input.ok());
  ASSERT_TRUE(sm.profile_store().save_user_profile(input.value));
  EXPECT_EQ(slurp(sm._user_profile_path()),
            slurp(test::fixtures_dir() / "save" / "user_profile_v1_saved.json"));

  // qi_b is given before qi_a on purpose: the fixture comparison covers the key order of nested
  // objects as well.
  Json flow{{"state", "running"}, {"runtime", {{"played_ids", {{"qi_b", 1}, {"qi_a", 2}}}}}};
  ASSERT_TRUE(sm.save_current_game("main", flow));
  EXPECT_EQ(slurp(sm._run_save_path()), slurp(test::fixtures_dir() / "save" / "run_save_saved.json"));
}

// A child saves the profile and the run save in a loop and is killed at a
// random moment; whatever is on disk must then read as a whole record the
// child wrote, never a mix, never defaults over real data, never older than
// what an earlier round found. The run save of life n is written after the
// profile of n, so it may lag the profile but never lead it.
TEST(SaveManagerCrash, KilledWhileSavingLeavesOldOrNewContent) {
  test::TempDir dir;
  Rng rng(20240607);
  // 48 KiB in both files makes each write longer, so a kill is more likely to land inside one, and
  // a shortened or damaged record shows up when the padding is compared.
  const std::string padding(48 * 1024, 'x');
  std::int64_t last_profile = 0, last_run = 0;
  int rounds = 0, rounds_without_run_save = 0;
  auto start = std::chrono::steady_clock::now();
  auto deadline = start + std::chrono::milliseconds(1500);
  // A slow machine (sanitizers, a loaded host) may not reach the first run
  // save within the usual delays: keep going, with longer delays, until it has.
  auto hard_deadline = start + std::chrono::seconds(30);
  // Until a run save has been seen, only the 30 second limit ends the loop. After that it stops at
  // 40 rounds or 1.5 seconds, whichever comes first.
  auto more_rounds = [&] {
    auto now = std::chrono::steady_clock::now();
    if (last_run == 0) return now < hard_deadline;
    return rounds < 40 && now < deadline;
  };
  while (more_rounds()) {
    ++rounds;
    SCOPED_TRACE("round " + std::to_string(rounds));
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      SaveManager m(dir.path());
      test::FakeRunState state;
      m.set_run_state(&state);
      for (;;) {
        Json p = m.profile_store().get_user_profile();
        // Counting goes on from what is on disk, so the number keeps rising across rounds and
        // children, and any step back means that a finished save was lost.
        std::int64_t n = json::get_int(p["meta_counters"], "crash.n", 0) + 1;
        p["meta_counters"]["crash.n"] = n;
        p["padding"] = padding;
        if (!m.profile_store().save_user_profile(p)) _exit(2);
        state.snapshot["event_count"] = n;
        state.snapshot["character"]["padding"] = padding;
        // The same n is stored in the game state and in the flow, so the parent can detect a run
        // save put together from two different saves.
        if (!m.save_current_game("main", Json{{"state", n}})) _exit(3);
      }
    }
    // The base delay is about 0.5 to 25 ms. Each round without a run save adds 20 ms, for at most
    // 50 rounds: three such rounds add 60 ms, and the addition never exceeds one second.
    std::int64_t delay_us = rng.range(500, 25000) + 20000 * std::min(rounds_without_run_save, 50);
    std::this_thread::sleep_for(std::chrono::microseconds(delay_us));
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    // The child's loop has no normal end. It exits with 2 or 3 only when a save fails, and that
    // shows here as an exit instead of a death by signal.
    ASSERT_TRUE(WIFSIGNALED(status)) << "the child stopped by itself: a save failed";

    // A new facade has nothing in memory, so it sees only what the kill left on disk and goes
    // through the same recovery as a real restart.
    SaveManager m(dir.path());
    Json profile = m.profile_store().get_user_profile();
    std::int64_t n = json::get_int(profile["meta_counters"], "crash.n", 0);
    EXPECT_GE(n, last_profile) << "the profile went back";
    // If the child died before its first profile save, n is 0 and the profile holds defaults
    // without padding, so there is nothing to compare.
    if (n > 0) {
      EXPECT_EQ(json::get_string(profile, "padding"), padding);
    }
    std::int64_t events = 0;
    if (m.has_save()) {
      Json save = m.run_store().load_save_data();
      ASSERT_FALSE(save.empty()) << m.get_last_error();
      // A missing count reads as -1, which fails the check against last_run, instead of passing as
      // 0, which stands for no run save yet.
      events = json::get_int(save["run"]["game_state"], "event_count", -1);
      EXPECT_EQ(json::get_string(save["run"]["game_state"]["character"], "padding"), padding);
      EXPECT_EQ(json::get_int(save["run"]["flow"], "state", -1), events);
    }
    // With no run save, events stays 0. That is accepted only until one has been seen; afterwards
    // a vanished file fails here.
    EXPECT_GE(events, last_run) << "the run save went back or was lost";
    EXPECT_LE(events, n) << "the run save is ahead of the profile";
    for (const char* name : {"user_profile.json.tmp", "run_save.json.tmp"})
      EXPECT_FALSE(fs::exists(dir / name)) << name << " left behind after a read";
    last_profile = n;
    last_run = events;
    if (events == 0) ++rounds_without_run_save;
  }
  // Without this, a machine too slow to produce a run save would pass without its recovery ever
  // being tested.
  EXPECT_GT(last_run, 0);
}

}  // namespace
}  // namespace xianlu
