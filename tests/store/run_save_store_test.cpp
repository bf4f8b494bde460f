// The run save: version gate, saving and restoring a life, the order of
// events played, the stale-save migration and deletion.

#include <fstream>
#include <functional>
#include <sstream>

#include <gtest/gtest.h>

#include "core/log.h"
#include "event/event_state.h"
#include "store/save_fakes.h"
#include "store/save_manager.h"
#include "support/test_env.h"

namespace xianlu {
namespace {

namespace fs = std::filesystem;

// The tests here save, hold, restore, migrate and delete a run in progress, using a fake run state
// as the source and target of the snapshot and a fake archiver that records what it is given. A
// SaveManager can be rebuilt over the same folder to act as a restart, after which the fakes have
// to be connected again. Files are also written behind the manager's back to show how it treats
// foreign, torn or incomplete saves. The checks cover the returned results, the last error, the
// signals sent and the bytes left on disk.
std::string slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// The file is written with sorted keys, so a record comes back with its keys
// in ascending order: compare values, not key order.
::testing::AssertionResult same_record(const Json& a, const Json& b) {
  // The plain nlohmann::json type keeps object keys sorted, so parsing both texts into it removes
  // any difference in key order and leaves only the values to compare.
  if (nlohmann::json::parse(a.dump()) == nlohmann::json::parse(b.dump()))
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << a.dump() << "\n  vs\n" << b.dump();
}

class RunSaveTest : public ::testing::Test {
 protected:
  RunSaveTest() : sm(std::make_unique<SaveManager>(dir.path())) { wire(); }
  // Must run for each new manager, which starts without these pointers and connections; a save
  // with no run state is refused.
  void wire() {
    sm->set_run_state(&state);
    sm->set_life_archiver(&archiver);
    // The signals are kept in order, so a test can check how many were sent as well as their
    // values. A restart does not clear the list.
    sm->save_changed.connect([this](bool has) { signals.push_back(has); });
  }
  // A fresh facade over the same folder, as after a restart.
  void restart() {
    // The new manager is fully built before the assignment destroys the old one.
    sm = std::make_unique<SaveManager>(dir.path());
    wire();
  }
  // Writes past the store, in the order the record holds its keys, so tests can set up files that
  // the store would not write itself.
  void write_run_save(const Json& file) { std::ofstream(sm->_run_save_path()) << file.dump(); }
  static Json file_with(const Json& run) { return Json{{"version", 44}, {"run", run}}; }

  test::TempDir dir;
  test::FakeRunState state;
  test::FakeArchiver archiver;
  // Declared after the folder and the two fakes, so it is destroyed before the objects it points
  // to.
  std::unique_ptr<SaveManager> sm;
  std::vector<bool> signals;
};

TEST_F(RunSaveTest, ForeignRunSavesAreKeptAsideAtStart) {
  // Only the whole number 44 in a readable object is accepted. The neighbours on both sides, the
  // text "44", a bare list and a torn file must all be refused.
  struct Case {
    const char* name;
    std::string text;
  } cases[] = {
      {"version 43", "{\"version\": 43, \"run\": {}}"},
      {"version 45", "{\"version\": 45, \"run\": {}}"},
      {"version as text", "{\"version\": \"44\", \"run\": {}}"},
      {"not an object", "[44]"},
      {"bad JSON", "{\"version\": 44, \"run\": "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::ofstream(sm->_run_save_path()) << c.text;
    // The capture has to be open before the restart, because the file is judged while the new
    // manager starts or is first wired.
    LogCapture cap;
    restart();
    EXPECT_EQ(cap.count("SaveManager: 已清理不兼容的开发期存档 run_save.json"), 1);
    EXPECT_FALSE(sm->has_save());
    // A newer build's life is moved out of the way, not thrown away.
    int kept = 0;
    // Backups from earlier cases stay in the same folder. Comparing the contents counts only the
    // one made from this case's text, so the result is 1 in every pass.
    for (const auto& f : fs::directory_iterator(sm->_run_save_path().parent_path()))
      if (f.path().filename().string().starts_with("run_save.json.damaged-")) {
        std::ifstream in(f.path());
        kept += std::string(std::istreambuf_iterator<char>(in), {}) == c.text;
      }
    EXPECT_EQ(kept, 1);
  }
}

// A store held in memory judges the record it keeps as its text would be
// judged, and loads what it keeps.
TEST(RunSaveInMemory, HeldRecordsAreJudgedAsTheirText) {
  struct Case {
    const char* name;
    Json record;
    bool kept;
  } cases[] = {
      {"this version", Json{{"version", 44}, {"run", {{"phase", "main"}}}}, true},
      {"this version as a real", Json{{"version", 44.0}, {"run", {{"phase", "main"}}}}, true},
      {"version 43", Json{{"version", 43}, {"run", Json::object()}}, false},
      {"version as text", Json{{"version", "44"}, {"run", Json::object()}}, false},
      {"not an object", Json::array({44}), false},
  };
  test::TempDir dir;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SaveManager sm(dir.path(), true, true);
    // Puts the record straight into the store, without passing it through text, so the version
    // check meets the value in its original number type.
    ASSERT_TRUE(sm.write_store_record(sm._run_save_path(), std::make_shared<const Json>(c.record), false));
    LogCapture cap;
    EXPECT_EQ(sm.has_save(), c.kept);
    EXPECT_EQ(cap.count("SaveManager: 已清理不兼容的开发期存档 run_save.json"), c.kept ? 0 : 1);
    // A refused record must also leave the store's memory, not merely be reported as absent.
    EXPECT_EQ(sm._store_file_present(sm._run_save_path()), c.kept);
    if (c.kept) {
      // The record with 44.0 loads as well, and its version reads as the integer 44.
      EXPECT_EQ(json::get_int(sm.run_store().load_save_data(), "version"), 44);
    }
  }
  // Nothing in these cases may reach the folder, neither a save nor a copy put aside.
  EXPECT_TRUE(fs::is_empty(dir.path()));
}

TEST_F(RunSaveTest, DamagedRunSaveIsDeletedByTheNextQuestion) {
  ASSERT_TRUE(sm->save_current_game());
  // Overwrites a good save while the manager is running, so the damage has to be noticed by the
  // next question and not only at a start.
  std::ofstream(sm->_run_save_path()) << "{ torn";
  EXPECT_FALSE(sm->has_save());
  EXPECT_FALSE(fs::exists(sm->_run_save_path()));
}

TEST_F(RunSaveTest, LegacyFileIsAlwaysDeleted) {
  // The content carries the accepted version; the file is removed because of its place, not
  // because of what it says.
  std::ofstream(sm->_legacy_save_path()) << "{\"version\": 44, \"run\": {}}";
  LogCapture cap;
  restart();
  EXPECT_FALSE(fs::exists(sm->_legacy_save_path()));
  EXPECT_EQ(cap.count("已清理不兼容的开发期存档 savegame.json"), 1);
}

TEST_F(RunSaveTest, RunSaveThatCannotBeOpenedIsLeftAloneAndReported) {
  fs::create_directories(sm->_run_save_path() / "life");
  LogCapture cap;
  restart();
  // A save that cannot be opened is not the same as no save: the life may still be there, so it is
  // reported as present and left in place.
  EXPECT_TRUE(sm->has_save());
  EXPECT_TRUE(fs::is_directory(sm->_run_save_path() / "life"));
  EXPECT_TRUE(sm->run_store().load_save_data().empty());
  EXPECT_EQ(sm->get_last_error(), "无法读取存档：21");
  // At least one, because more than one of the calls above may try to read the save and log the
  // failure.
  EXPECT_GE(cap.count("SaveManager: 无法读取存档：21"), 1);
}

TEST_F(RunSaveTest, AnEndedLifeIsNeverSaved) {
  ASSERT_TRUE(sm->save_current_game());
  std::string before = slurp(sm->_run_save_path());
  state.active = false;
  LogCapture cap;
  EXPECT_FALSE(sm->save_current_game());
  EXPECT_EQ(sm->get_last_error(), "本局已结束，无法写入进行中存档");
  EXPECT_EQ(slurp(sm->_run_save_path()), before);
  // Refusing to save an ended life is an expected answer, so it sets the last error but writes
  // nothing to the log.
  EXPECT_EQ(cap.count("SaveManager:"), 0);

  sm->set_run_state(nullptr);  // no run state at all: no life either
  EXPECT_FALSE(sm->save_current_game());
  EXPECT_EQ(sm->get_last_error(), "本局已结束，无法写入进行中存档");
}

TEST_F(RunSaveTest, EmptySnapshotIsRefused) {
  state.snapshot = Json::object();
  // The life is active but has nothing to store; the refusal comes before any file is created.
  EXPECT_FALSE(sm->save_current_game());
  EXPECT_EQ(sm->get_last_error(), "当前没有可保存的角色状态");
  EXPECT_FALSE(fs::exists(sm->_run_save_path()));
}

TEST_F(RunSaveTest, SavedLifeComesBackAfterARestart) {
  Json flow{{"state", {{"step", 4}}}, {"runtime", {{"played_ids", {{"qi_open", 1}}}, {"beats", {1, 2}}}}};
  ASSERT_TRUE(sm->save_current_game("main", flow));
  EXPECT_EQ(signals, std::vector<bool>{true});
  EXPECT_EQ(sm->get_last_error(), "");
  Json file = sm->run_store().load_save_data();
  EXPECT_EQ(file["version"], 44);
  // The reference carries the profile's own version, 3, which is counted apart from the run save's
  // 44.
  EXPECT_EQ(file["profile_ref"], (Json{{"profile_id", "local"}, {"version", 3}}));

  restart();
  // Cleared so that the single entry checked below can only come from this restore.
  state.restored.clear();
  ASSERT_TRUE(sm->has_save());
  RestoreResult r = sm->run_store().restore_saved_game();
  ASSERT_TRUE(r.ok);
  EXPECT_EQ(r.phase, "main");
  EXPECT_EQ(r.flow["runtime"]["beats"], (Json{1, 2}));
  ASSERT_EQ(state.restored.size(), 1u);
  EXPECT_TRUE(same_record(state.restored[0], state.snapshot));
  // The restored flow is handed out once: this call takes it, and the next one finds an empty
  // record.
  EXPECT_EQ(sm->run_store().consume_restored_flow_data()["state"]["step"], 4);
  EXPECT_TRUE(sm->run_store().consume_restored_flow_data().empty());
}

// A save held back stays off the disk until it is written or something
// reads the run save; a newer save or a deletion stands for it.
TEST_F(RunSaveTest, AHeldSaveReachesTheDiskBeforeTheRunSaveIsNextRead) {
  // Each case begins with age 17 on disk and age 18 held back, then does one thing. The last
  // column is the age the file must show afterwards.
  struct Case {
    const char* name;
    std::function<void(SaveManager&)> then;
    int age_on_disk;  // 0: no run save
  } cases[] = {
      {"written when asked", [](SaveManager& s) { EXPECT_TRUE(s.run_store().write_held_save()); }, 18},
      {"asked whether a life is saved", [](SaveManager& s) { EXPECT_TRUE(s.has_save()); }, 18},
      {"restored", [](SaveManager& s) { EXPECT_TRUE(s.run_store().restore_saved_game().ok); }, 18},
      {"a newer save", [this](SaveManager& s) {
         // The newer save replaces the held one, so 19 is written and the 18 must not come after
         // it.
         state.snapshot["character"]["age"] = 19;
         EXPECT_TRUE(s.save_current_game());
       }, 19},
      {"a save refused once the life has ended", [this](SaveManager& s) {
         // The new save is refused, but the held one was made while the life was active and still
         // has to be written.
         state.active = false;
         EXPECT_FALSE(s.save_current_game());
         state.active = true;
       }, 18},
      {"the life deleted", [](SaveManager& s) { EXPECT_TRUE(s.run_store().delete_save()); }, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Starts each case with neither a file nor a held save, so nothing carries over from the case
    // before.
    ASSERT_TRUE(sm->run_store().delete_save());
    state.snapshot["character"]["age"] = 17;
    ASSERT_TRUE(sm->save_current_game());
    state.snapshot["character"]["age"] = 18;
    // The third argument holds the save back; the call succeeds although the file does not change
    // yet.
    ASSERT_TRUE(sm->run_store().save_current_game("main", Json::object(), true));
    // Reads the bytes directly, since asking the manager about the run save would itself write the
    // held one.
    const std::string before = slurp(sm->_run_save_path());
    EXPECT_NE(before.find("\"age\": 17"), std::string::npos) << before;
    c.then(*sm);
    // Nothing is left to write once it has gone either way.
    EXPECT_TRUE(sm->run_store().write_held_save());
    if (c.age_on_disk == 0) {
      EXPECT_FALSE(fs::exists(sm->_run_save_path()));
      continue;
    }
    const std::string after = slurp(sm->_run_save_path());
    EXPECT_NE(after.find("\"age\": " + std::to_string(c.age_on_disk)), std::string::npos) << after;
  }
}

// A card's save writes the file member by member where each part lives: the
// text is the one the whole record, sorted, gives.
TEST_F(RunSaveTest, TheFileIsTheSortedTextOfItsWholeRecord) {
  struct Case {
    const char* what;
    Json snapshot, flow;
  };
  // The cases copy the fixture's snapshot before the loop changes it, so the last one still uses
  // the original and not the one from the second.
  const std::vector<Case> cases = {
      {"the plain snapshot", state.snapshot, Json{{"state", 2}, {"runtime", {{"played_ids", {{"b", 1}, {"a", 0}}}}}}},
      {"keys out of order at every depth, texts to escape",
       Json{{"zeta", {{"y", Json::array({Json{{"q", 0.25}, {"b", "引\"号\n"}}, Json::object()})}, {"a", nullptr}}},
            {"character", {{"名", std::string("坏\xff字")}, {"age", -3}, {"real", 1e-7}}},
            {"alpha", true}},
       Json{{"z", Json::array()}, {"a", {{"k", "v"}}}}},
      {"a flow that is not a record is saved as an empty one", state.snapshot, Json::array({1, 2})},
  };
  // The save time is part of the text, so it has to be fixed for the two texts to match.
  sm->set_clock_for_tests([] { return 1700000000.5; });
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    state.snapshot = c.snapshot;
    ASSERT_TRUE(sm->save_current_game("main", c.flow));
    // The members are listed out of order on purpose; sorting them is left to the call below.
    const Json whole{{"version", 44},
                     {"saved_at_unix", 1700000000.5},
                     {"profile_ref", {{"version", 3}, {"profile_id", "local"}}},
                     {"run", {{"phase", "main"}, {"game_state", c.snapshot},
                              {"flow", c.flow.is_object() ? c.flow : Json::object()}}}};
    // The file is indented with tabs and ends in a newline. The replace handler puts the Unicode
    // replacement character where the snapshot has its broken byte; with the strict handler the
    // dump would throw.
    EXPECT_EQ(slurp(sm->_run_save_path()),
              SaveManager::_file_order(whole).dump(1, '\t', false, Json::error_handler_t::replace) + "\n");
  }
}

TEST_F(RunSaveTest, LifeSavedRightAfterSetupRestoresWithEmptyFlow) {
  ASSERT_TRUE(sm->save_current_game());
  RestoreResult r = sm->run_store().restore_saved_game();
  ASSERT_TRUE(r.ok);
  // An empty flow is a valid result here, so success has to be read from ok and not from the flow.
  EXPECT_TRUE(r.flow.empty());
  EXPECT_TRUE(sm->run_store().consume_restored_flow_data().empty());
}

TEST_F(RunSaveTest, OrderOfFirstPlaySurvivesTheSortedFile) {
  // The event state's own save record, as the flow controller hands it over.
  EventState events;
  // The repeated qi_alpha keeps its first place. Sorted keys would give alpha, mid, zeta, so the
  // order of play has to be recovered from what is stored with each id.
  for (const char* id : {"qi_zeta", "qi_alpha", "qi_mid", "qi_alpha"}) events.played_ids.add(id);
  const std::vector<std::string> order{"qi_zeta", "qi_alpha", "qi_mid"};
  ASSERT_TRUE(sm->save_current_game("main", Json{{"runtime", events.get_save_data()}}));
  restart();
  RestoreResult r = sm->run_store().restore_saved_game();
  ASSERT_TRUE(r.ok);
  EXPECT_EQ(RunSaveStore::played_ids_of_flow(r.flow), order);
  EventState continued;
  continued.restore_from_save_data(sm->run_store().consume_restored_flow_data()["runtime"]);
  // The order must hold both in the list read from the flow and in an event state rebuilt from it.
  EXPECT_EQ(continued.played_ids.keys(), order);

  // An older file holds plain flags: read in the order the file gives them.
  std::ofstream(sm->_run_save_path())
      << R"({"version": 44, "run": {"game_state": {"character": {"name": "a"}},
            "flow": {"runtime": {"played_ids": {"b_first": true, "a_second": true}}}}})";
  r = sm->run_store().restore_saved_game();
  // Plain flags carry no position, so the file's own order is all there is; sorting would have put
  // a_second first.
  EXPECT_EQ(RunSaveStore::played_ids_of_flow(r.flow),
            (std::vector<std::string>{"b_first", "a_second"}));
}

TEST_F(RunSaveTest, BrokenFilesGiveTheirReasons) {
  // Each file gets one step further than the one before, and the last is complete enough to reach
  // the run state, which then refuses it.
  struct Case {
    const char* name;
    Json file;
    bool restore_accepted;
    const char* error;
  } cases[] = {
      {"no run", Json{{"version", 44}}, true, "当前版本存档缺少 run 节点"},
      {"run not an object", file_with("x"), true, "存档缺少本局数据"},
      {"no game state", file_with(Json{{"phase", "main"}}), true, "存档缺少角色状态"},
      {"refused by the run state", file_with(Json{{"game_state", {{"character", {{"name", "a"}}}}}}),
       false, "角色状态恢复失败"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    write_run_save(c.file);
    state.accept_restore = c.restore_accepted;
    // Clears the error left by the previous case, so an old message cannot pass for the new one.
    sm->_set_last_error("");
    EXPECT_FALSE(sm->run_store().restore_saved_game().ok);
    EXPECT_EQ(sm->get_last_error(), c.error);
    EXPECT_TRUE(fs::exists(sm->_run_save_path()));  // a failed restore changes nothing on disk
  }
  fs::remove(sm->_run_save_path());
  EXPECT_TRUE(sm->run_store().load_save_data().empty());
  EXPECT_EQ(sm->get_last_error(), "没有存档文件");
}

TEST_F(RunSaveTest, StaleSaveOfAnEndedLifeIsArchivedOnceAndDeleted) {
  // The number and the place in the file both put qi_b first, although it would come second by
  // name.
  Json played = Json::object();
  played["qi_b"] = 1;
  played["qi_a"] = 2;
  write_run_save(file_with(Json{
      {"phase", "ending"},
      {"game_state", {{"character", {{"name", "沈青舟"}}}, {"last_ending", {{"type", "ascended"}}},
                      {"event_count", 120}}},
      {"flow", {{"runtime", {{"played_ids", played}}}}}}));
  sm->run_store().migrate_stale_run_save();
  // The ending in the saved state shows that the life is over, so it is archived with its ending,
  // event count and played ids before the file goes.
  ASSERT_EQ(archiver.calls.size(), 1u);
  EXPECT_EQ(archiver.calls[0].ending["type"], "ascended");
  EXPECT_EQ(archiver.calls[0].event_count, 120);
  EXPECT_EQ(archiver.calls[0].played, (std::vector<std::string>{"qi_b", "qi_a"}));
  EXPECT_FALSE(fs::exists(sm->_run_save_path()));

  // An ended life with no ending is only deleted.
  write_run_save(file_with(Json{{"phase", "main"},
                                {"game_state", {{"character", {{"name", "a"}}}, {"game_active", false}}}}));
  sm->run_store().migrate_stale_run_save();
  // The count is still 1 from the first part: with no ending recorded there is nothing to archive,
  // yet the inactive life's file is removed.
  EXPECT_EQ(archiver.calls.size(), 1u);
  EXPECT_FALSE(fs::exists(sm->_run_save_path()));

  // A life in progress is left as it is.
  ASSERT_TRUE(sm->save_current_game());
  sm->run_store().migrate_stale_run_save();
  EXPECT_TRUE(fs::exists(sm->_run_save_path()));
}

TEST_F(RunSaveTest, StaleSaveWaitsWhenNothingCanArchiveIt) {
  sm->set_life_archiver(nullptr);
  write_run_save(file_with(Json{
      {"phase", "ending"},
      {"game_state", {{"character", {{"name", "a"}}}, {"last_ending", {{"type", "ascended"}}}}}}));
  sm->run_store().migrate_stale_run_save();
  // Deleting the file now would lose an ended life that was never archived, so it stays until a
  // manager with an archiver migrates it.
  EXPECT_TRUE(fs::exists(sm->_run_save_path()));
}

TEST_F(RunSaveTest, DeletingSignalsEvenWhenNothingWasThere) {
  EXPECT_TRUE(sm->run_store().delete_save());
  // The signal reports the state after the call, so it is sent with false even though no file was
  // there.
  EXPECT_EQ(signals, std::vector<bool>{false});

  ASSERT_TRUE(sm->save_current_game());
  ASSERT_TRUE(sm->run_store().restore_saved_game().ok);
  // A leftover temporary file must not bring the deleted life back.
  std::ofstream(sm->_run_save_path().string() + ".tmp") << slurp(sm->_run_save_path());
  EXPECT_TRUE(sm->run_store().delete_save());
  // The restore left a flow waiting in memory; the deletion has to drop it too, or it could be
  // handed to the next life.
  EXPECT_TRUE(sm->run_store().consume_restored_flow_data().empty());
  EXPECT_FALSE(sm->has_save());
  // One signal for each deletion and one for the save; restoring and asking add none.
  EXPECT_EQ(signals, (std::vector<bool>{false, true, false}));
}

TEST_F(RunSaveTest, FailedDeletionReportsAndKeepsTheSignalBack) {
  // A folder that is not empty cannot be removed like a single file, so the deletion fails.
  fs::create_directories(sm->_run_save_path() / "x");
  signals.clear();
  EXPECT_FALSE(sm->run_store().delete_save());
  EXPECT_EQ(sm->get_last_error().rfind("删除存档失败：", 0), 0u);
  // Listeners must not hear that the save is gone while something still sits in its place.
  EXPECT_TRUE(signals.empty());
}

}  // namespace
}  // namespace xianlu
