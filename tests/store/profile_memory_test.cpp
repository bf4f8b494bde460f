// The profile in memory: read from disk once, changed only by a save that
// reached the disk, dropped when something else replaces the file.

#include <fstream>
#include <optional>
#include <sstream>

#include <gtest/gtest.h>

#include "core/log.h"
#include "store/save_fakes.h"
#include "store/save_manager.h"
#include "support/test_env.h"

namespace xianlu {
namespace {

namespace fs = std::filesystem;

std::string slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

std::int64_t counter(const Json& profile, const char* name) {
  return json::get_int(json::object_ref(profile, "meta_counters"), name, -1);
}

int files_in(const fs::path& dir) {
  int n = 0;
  for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir)) ++n;
  return n;
}

class ProfileMemoryTest : public ::testing::Test {
 protected:
  ProfileMemoryTest() : sm(dir.path()) {}
  // Loads a profile with a counter of its own and returns the file's text.
  std::string load_with_counter(std::int64_t value) {
    Json p = sm.profile_store().get_user_profile();
    p["meta_counters"]["fellow.lore"] = value;
    EXPECT_TRUE(sm.profile_store().save_user_profile(p));
    return slurp(sm._user_profile_path());
  }
  fs::path tmp_path() const { return fs::path(sm._user_profile_path().string() + ".tmp"); }

  test::TempDir dir;
  SaveManager sm;
};

TEST_F(ProfileMemoryTest, ReadsAfterTheFirstLoadNeverTouchTheFile) {
  struct Case {
    const char* what;
    void (*change)(const fs::path& profile);
  };
  const Case cases[] = {
      {"file removed", [](const fs::path& p) { fs::remove(p); }},
      {"file replaced by another profile",
       [](const fs::path& p) { std::ofstream(p) << R"({"meta_counters": {"fellow.lore": 99}})"; }},
      {"file damaged", [](const fs::path& p) { std::ofstream(p) << "{\"meta_counters\": "; }},
      {"a folder in its place",
       [](const fs::path& p) {
         fs::remove(p);
         fs::create_directories(p / "inner");
       }},
  };
  for (const Case& c : cases) {
    test::TempDir here;
    SaveManager manager(here.path());
    Json p = manager.profile_store().get_user_profile();
    p["meta_counters"]["fellow.lore"] = 3;
    ASSERT_TRUE(manager.profile_store().save_user_profile(p));
    ProfileStore::View first = manager.profile_store().get_user_profile_view();
    c.change(manager._user_profile_path());
    const int files_before = files_in(here.path());
    const std::string disk_before = fs::is_regular_file(manager._user_profile_path())
                                        ? slurp(manager._user_profile_path())
                                        : "";
    LogCapture cap;

    EXPECT_EQ(manager.profile_store().get_user_profile_view().get(), first.get()) << c.what;
    EXPECT_EQ(counter(manager.profile_store().get_user_profile(), "fellow.lore"), 3) << c.what;
    EXPECT_EQ(manager.profile_store().get_visual_theme(), "qingluan_jinxi") << c.what;
    EXPECT_FALSE(manager.profile_store().is_first_whisper_shown("whisper_qi")) << c.what;
    EXPECT_EQ(json::get_int(manager.profile_store().get_lifetime_stats(), "demon_deaths", -1), 0) << c.what;
    // Nothing was read, recreated, backed up or reported.
    EXPECT_EQ(files_in(here.path()), files_before) << c.what;
    if (fs::is_regular_file(manager._user_profile_path())) {
      EXPECT_EQ(slurp(manager._user_profile_path()), disk_before) << c.what;
    }
    EXPECT_TRUE(cap.lines().empty()) << c.what;
    EXPECT_EQ(manager.get_last_error(), "") << c.what;
  }
}

// A save with the profile in memory writes it without reading the stored file
// again: what the file held was read or written by this store.
TEST_F(ProfileMemoryTest, ASaveAfterTheFirstLoadDoesNotReadTheStoredFile) {
  load_with_counter(3);
  std::ofstream(sm._user_profile_path()) << "{\"meta_counters\": ";  // damaged behind the store's back
  const int files_before = files_in(dir.path());
  LogCapture cap;
  Json p = sm.profile_store().get_user_profile();
  p["meta_counters"]["fellow.lore"] = 4;
  ASSERT_TRUE(sm.profile_store().save_user_profile(p));
  EXPECT_EQ(files_in(dir.path()), files_before) << "no backup of a file the store never read";
  sm.profile_store().forget_loaded_copy();
  EXPECT_EQ(counter(sm.profile_store().get_user_profile(), "fellow.lore"), 4);
}

TEST_F(ProfileMemoryTest, AFailedWriteLeavesMemoryAndFileAsTheyWere) {
  const std::string before = load_with_counter(1);
  fs::create_directories(tmp_path() / "x");  // the temporary file cannot be opened
  LogCapture cap;

  Json p = sm.profile_store().get_user_profile();
  p["meta_counters"]["fellow.lore"] = 2;
  EXPECT_FALSE(sm.profile_store().save_user_profile(p));
  EXPECT_FALSE(sm.profile_store().save_visual_theme("jiaomo_xuanjing"));
  EXPECT_FALSE(sm.mark_sand_claim_intro_done());

  EXPECT_EQ(counter(sm.profile_store().get_user_profile(), "fellow.lore"), 1);
  EXPECT_EQ(sm.profile_store().get_visual_theme(), "qingluan_jinxi");
  EXPECT_FALSE(sm.has_sand_claim_intro_done());
  EXPECT_EQ(slurp(sm._user_profile_path()), before);
  EXPECT_NE(sm.get_last_error().find("无法写入临时文件"), std::string::npos);

  // Once the disk takes writes again, the next save goes through whole.
  fs::remove_all(tmp_path());
  p["meta_counters"]["fellow.lore"] = 2;
  ASSERT_TRUE(sm.profile_store().save_user_profile(p));
  EXPECT_EQ(counter(sm.profile_store().get_user_profile(), "fellow.lore"), 2);
  SaveManager fresh(dir.path());
  EXPECT_EQ(counter(fresh.profile_store().get_user_profile(), "fellow.lore"), 2);
}

TEST_F(ProfileMemoryTest, ASavedProfileIsWhatTheNextReadGives) {
  load_with_counter(4);
  ProfileStore::View held = sm.profile_store().get_user_profile_view();
  Json p = sm.profile_store().get_user_profile();
  p["meta_counters"]["fellow.lore"] = 5;
  p["favorite_color"] = "青";
  ASSERT_TRUE(sm.profile_store().save_user_profile(p));
  // A view held across the save stays what it was when taken.
  EXPECT_EQ(counter(*held, "fellow.lore"), 4);
  Json now = sm.profile_store().get_user_profile();
  EXPECT_EQ(counter(now, "fellow.lore"), 5);
  EXPECT_EQ(now["favorite_color"], "青");
  // The copy in memory is the normalised record the file holds.
  SaveManager fresh(dir.path());
  Json from_disk = fresh.profile_store().get_user_profile();
  from_disk.erase("updated_at_unix");
  now.erase("updated_at_unix");
  EXPECT_EQ(now, from_disk);
}

TEST_F(ProfileMemoryTest, ReplacingTheFileFromOutsideDropsTheCopy) {
  struct Case {
    const char* what;
    void (*replace)(SaveManager& sm, const std::string& text);
    std::int64_t seen;
  };
  const Case cases[] = {
      // The cloud restore writes through the facade's writer.
      {"atomic writer",
       [](SaveManager& sm, const std::string& text) {
         ASSERT_TRUE(sm.atomic_write_text(sm._user_profile_path(), text));
       },
       42},
      {"file edited, then the copy dropped",
       [](SaveManager& sm, const std::string& text) {
         std::ofstream(sm._user_profile_path()) << text;
         sm.profile_store().forget_loaded_copy();
       },
       42},
      {"delete all data", [](SaveManager& sm, const std::string&) { sm.delete_all_data(); }, -1},
  };
  for (const Case& c : cases) {
    test::TempDir here;
    SaveManager manager(here.path());
    Json p = manager.profile_store().get_user_profile();
    p["meta_counters"]["fellow.lore"] = 7;
    ASSERT_TRUE(manager.profile_store().save_user_profile(p));
    c.replace(manager, R"({"meta_counters": {"fellow.lore": 42}, "random_all_counter_reset_version": "v544"})");
    Json now = manager.profile_store().get_user_profile();
    EXPECT_EQ(counter(now, "fellow.lore"), c.seen) << c.what;
    EXPECT_EQ(now["random_all_counter_reset_version"], "v544") << c.what;
  }
}

TEST_F(ProfileMemoryTest, AnUnreadableFileIsNotRememberedAsDefaults) {
  fs::create_directories(sm._user_profile_path() / "inner");
  {
    LogCapture cap;
    EXPECT_EQ(counter(sm.profile_store().get_user_profile(), "fellow.lore"), -1);
    EXPECT_EQ(sm.get_last_error(), "无法读取用户存档：21");
  }
  // Once the file reads again, its record is what the next read gives.
  fs::remove_all(sm._user_profile_path());
  std::ofstream(sm._user_profile_path()) << R"({"meta_counters": {"fellow.lore": 8}})";
  EXPECT_EQ(counter(sm.profile_store().get_user_profile(), "fellow.lore"), 8);
}

// The copy kept after a save is the one a fresh read of the written file
// gives, key order included, and the file holds that copy's sorted text:
// counters, unknown keys and nested records saved out of order included.
TEST_F(ProfileMemoryTest, TheCopyKeptAfterASaveIsWhatARereadOfTheFileGives) {
  sm.set_clock_for_tests([] { return 1700000000.0; });
  Json p = sm.profile_store().get_user_profile();
  p["zz_unknown"] = Json{{"b", 1}, {"a", 2}};
  p["aa_unknown"] = "kept";
  p["meta_counters"]["zeta.count"] = 2;
  p["meta_counters"]["alpha.count"] = 1;
  p["audio"] = Json{{"music_volume", 0.5}, {"bgm_enabled", false}};
  ASSERT_TRUE(sm.profile_store().save_user_profile(p));
  const std::string kept = sm.profile_store().get_user_profile_view()->dump();
  const std::string file = slurp(sm._user_profile_path());
  EXPECT_EQ(file, SaveManager::_to_file_text(*sm.profile_store().get_user_profile_view()));

  sm.profile_store().forget_loaded_copy();
  EXPECT_EQ(sm.profile_store().get_user_profile_view()->dump(), kept);
  EXPECT_EQ(counter(sm.profile_store().get_user_profile(), "zeta.count"), 2);
  EXPECT_EQ(json::get_string(sm.profile_store().get_user_profile(), "aa_unknown"), "kept");
}

// A settled profile kept in memory (where the file is the copy itself) is
// the copy a store on disk keeps, members in the same places.
TEST(ProfileSettledInMemory, KeepsTheCopyADiskStoreKeeps) {
  struct Case {
    const char* what;
    void (*settle)(Json& profile);
  };
  const Case cases[] = {
      {"unknown keys, counters and marks out of order",
       [](Json& p) {
         p["zz_unknown"] = Json{{"b", 1}, {"a", Json{{"y", 1}, {"x", 2}}}};
         p["aa_unknown"] = "kept";
         p["meta_counters"]["zeta.count"] = 2;
         p["meta_counters"]["alpha.count"] = 1;
         p["seen_event_ids"] = Json::array({"e2", "e1"});
         p["unlocks"]["zz_flag"] = true;
         Json& dao = p["dao_marks"];
         dao["nodes"]["z_mark"] = Json{{"title", "乙"}, {"id", "z_mark"}, {"points", 3}, {"axis", "fate"}};
         dao["nodes"]["a_mark"] = Json{{"points", 1}, {"id", "a_mark"}, {"axis", "karma"}, {"title", "甲"}};
         p["last_settled_life"] = Json{{"key", "k"}, {"id", "1_2"}, {"dao_marks_earned", Json::array()}};
       }},
      {"a record without the keys the normaliser adds",
       [](Json& p) {
         p.erase(ProfileStore::YIZE_GIFT_DONE_KEY);
         p.erase(ProfileStore::YIZE_CONSUME_ENABLED_KEY);
         p["b_unknown"] = 1;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::DiskAndMemory stores;
    for (SaveManager* m : stores.both()) {
      Json p = m->profile_store().get_user_profile();
      c.settle(p);
      ASSERT_TRUE(m->profile_store().save_settled_profile(p));
    }
    EXPECT_EQ(stores.kept(stores.memory), stores.kept(stores.disk));
  }
}

// A finished life's settled save of the written copy it took over, in
// memory, keeps what a store on disk keeps after normalising it whole, key
// order included: whatever the settlement writes of the members it may
// write, and when it brings a member the copy did not hold.
TEST(ProfileSettledInMemory, AFinishedLifesSaveOfTheWrittenCopyKeepsWhatADiskStoreKeeps) {
  struct Case {
    const char* what;
    void (*settle)(Json& profile);
  };
  const Case cases[] = {
      {"the last life's record, out of order",
       [](Json& p) {
         p["last_settled_life"] = Json{{"score", 9}, {"key", "k"}, {"id", "1_2"},
                                       {"dao_marks_earned", Json::array({Json{{"title", "乙"}, {"id", "z_mark"}}})}};
       }},
      {"a refund notice", [](Json& p) { p["pending_possession_refund"] = Json{{"sand", 30}, {"items", {"玉佩"}}}; }},
      {"a tier counted for the first time, before the others",
       [](Json& p) {
         p["fulfillment_counts"]["fulfilled"] = 1;
         p["fulfillment_counts"]["bleak"] = 2;
       }},
      {"tiers of the order counted, in that order",
       [](Json& p) { p["fulfillment_counts"] = Json{{"lineage", 1}, {"content", 2}}; }},
      {"tiers of the order counted out of it",
       [](Json& p) { p["fulfillment_counts"] = Json{{"content", 2}, {"lineage", 1}}; }},
      {"counts that are no whole number at least zero",
       [](Json& p) { p["fulfillment_counts"] = Json{{"sect_founder", -1}, {"lineage", 2.5}, {"renown", "3"}}; }},
      {"a new ending type and its count",
       [](Json& p) {
         p["lifetime_stats"]["ending_types"].push_back("zz_end");
         p["lifetime_stats"]["ending_type_counts"]["zz_end"] = 1;
         p["lifetime_stats"]["ending_type_counts"]["aa_end"] = 1;
       }},
      {"a member the copy did not hold", [](Json& p) { p["aa_unknown"] = Json{{"b", 1}, {"a", 2}}; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::DiskAndMemory stores;
    for (SaveManager* m : stores.both()) {
      ProfileStore& store = m->profile_store();
      // Two lives: the second settles the copy the first one's save wrote.
      for (int life = 0; life < 2; ++life) {
        ProfileStore::View held = store.get_user_profile_view();
        const bool whispers = store.whispers_filtered_in(held);
        Json p = store.take_profile_to_settle(std::move(held));
        store.accumulate_lifetime_stats(p, Json{{"realm", 1}, {"age", 30}}, Json{{"type", "qi_old_age"}});
        if (life == 1) c.settle(p);
        ASSERT_TRUE(store.save_settled_profile(std::move(p), whispers, false, nullptr, true));
      }
    }
    EXPECT_EQ(stores.kept(stores.memory), stores.kept(stores.disk));
    EXPECT_EQ(stores.file_text(stores.memory), stores.file_text(stores.disk));
  }
}

// In memory the file can be the very copy a settlement takes over: until the
// settled save lands, a read gets defaults and writes nothing, and the save
// then holds the settled profile.
TEST(ProfileSettledInMemory, TheFileTakenOverByASettlementReadsAsDefaultsUntilItsSave) {
  test::TempDir here;
  SaveManager memory(here.path(), true, true);
  ASSERT_TRUE(memory.profile_store().add_meta_counter("fellow.lore", 5));  // the file is now the copy itself
  ProfileStore& store = memory.profile_store();
  Json settling = store.take_profile_to_settle(memory.profile_store().get_user_profile_view());
  EXPECT_EQ(counter(settling, "fellow.lore"), 5);
  EXPECT_EQ(counter(*memory.profile_store().get_user_profile_view(), "fellow.lore"), -1);
  EXPECT_EQ(counter(*memory.profile_store().get_user_profile_view(), "fellow.lore"), -1);  // nothing was written
  settling["meta_counters"]["fellow.lore"] = 6;
  ASSERT_TRUE(store.save_settled_profile(std::move(settling)));
  EXPECT_EQ(counter(*memory.profile_store().get_user_profile_view(), "fellow.lore"), 6);
  memory.profile_store().forget_loaded_copy();  // the next read is the file's
  EXPECT_EQ(counter(*memory.profile_store().get_user_profile_view(), "fellow.lore"), 6);
}

// Lives settled one after another, each save taking the store's own copy as
// the archive does, keep and write what one full save of the same record
// keeps and writes: on disk and in memory, after every kind of change, the
// copy in memory (key order included) and the file's text alike. A settled
// save is told which marks were lit since the written copy, as a settlement
// tells it, unless the change normalised every mark again.
TEST(ProfileSettledInMemory, SettledSavesInTurnKeepAndWriteWhatAFullSaveWould) {
  struct Change {
    const char* what;
    void (*apply)(ProfileStore& store, Json& profile);
    std::optional<std::vector<std::string>> marks_lit = std::vector<std::string>{};
  };
  const Change changes[] = {
      {"counters added out of order and raised",
       [](ProfileStore&, Json& p) {
         p["meta_counters"]["zeta.count"] = 2;
         p["meta_counters"]["alpha.count"] = 1;
         p["ending_text_counts"]["old_age.2"] = 1;
       }},
      {"the lists of events seen grow",
       [](ProfileStore& store, Json& p) {
         store.merge_seen_event_ids(p, {"qi_b", "qi_a", "qi_b"});
         store.merge_recent_run_ids(p, {"qi_b", "qi_a"});
       }},
      {"a life folds into the statistics",
       [](ProfileStore& store, Json& p) {
         store.accumulate_lifetime_stats(p, Json{{"realm", 2}, {"age", 61}}, Json{{"type", "qi_lifespan_end"}});
       }},
      {"a mark is lit and an unknown record is nested out of order",
       [](ProfileStore& store, Json& p) {
         Json nodes = json::object_ref(p["dao_marks"], "nodes");
         nodes["z_mark"] = Json{{"title", "乙"}, {"id", "z_mark"}, {"points", 3}, {"axis", "fate"}};
         p["dao_marks"] = store.normalize_dao_mark_profile(Json{{"nodes", std::move(nodes)}});
         p["zz_unknown"] = Json{{"b", 1}, {"a", Json{{"y", 1}, {"x", Json::array({Json{{"q", 1}, {"p", 2}}})}}}};
       },
       std::nullopt},
      {"two marks are lit after it, keys and places out of order",
       [](ProfileStore& store, Json& p) {
         Json& nodes = p["dao_marks"]["nodes"];
         nodes["m_mark"] = Json{{"title", "丙"}, {"points", 2}, {"id", "m_mark"}, {"axis", "karma"},
                                {"evidence", Json{{"z", 1}, {"a", Json::array({Json{{"y", 1}, {"b", 2}}})}}}};
         nodes["a_mark"] = Json{{"points", 1}, {"id", "a_mark"}, {"axis", "fame"}, {"title", "甲"}};
         p["dao_marks"] = store.normalize_dao_mark_profile_with(std::move(p["dao_marks"]), {"m_mark", "a_mark"});
       },
       std::vector<std::string>{"m_mark", "a_mark"}},
      {"the lists grow again, another life and the last life's record",
       [](ProfileStore& store, Json& p) {
         store.merge_seen_event_ids(p, {"qi_c", "qi_a"});
         store.merge_recent_run_ids(p, {"qi_c"});
         store.accumulate_lifetime_stats(p, Json{{"realm", 1}, {"age", 30}}, Json{{"type", "demon_death"}});
         p["meta_counters"]["alpha.count"] = 4;
         p["last_settled_life"] = Json{{"key", "k"}, {"id", "1_2"}, {"score", 9},
                                       {"dao_marks_earned", Json::array({Json{{"title", "乙"}, {"id", "z_mark"}}})}};
       }},
      {"statistics without their counts, counts not clean",
       [](ProfileStore&, Json& p) {
         p["lifetime_stats"].erase("ending_type_counts");
         p["meta_counters"]["beta.count"] = -3;
         p["ending_text_counts"][" padded "] = 2;
       }},
      {"the statistics and the unknown record change once more",
       [](ProfileStore& store, Json& p) {
         store.accumulate_lifetime_stats(p, Json{{"realm", 3}, {"age", 90}}, Json{{"type", "ascended"}});
         p["zz_unknown"]["c"] = Json{{"n", 2}, {"m", 1}};
       }},
  };
  for (const bool in_memory : {false, true}) {
    SCOPED_TRACE(in_memory ? "in memory" : "on disk");
    test::TempDir settled_dir, full_dir;
    SaveManager settled(settled_dir.path(), in_memory, in_memory);
    SaveManager full(full_dir.path(), in_memory, in_memory);
    const auto file_text = [](SaveManager& sm) { return sm._read_store_file(sm._user_profile_path()).text; };
    for (SaveManager* sm : {&settled, &full}) sm->set_clock_for_tests([] { return 1700000000.0; });
    for (const Change& change : changes) {
      SCOPED_TRACE(change.what);
      ProfileStore& store = settled.profile_store();
      Json p = store.take_profile_to_settle(store.get_user_profile_view());
      change.apply(store, p);
      const std::vector<std::string>* lit = change.marks_lit ? &*change.marks_lit : nullptr;
      ASSERT_TRUE(store.save_settled_profile(std::move(p), true, false, lit));
      Json q = full.profile_store().get_user_profile();
      change.apply(full.profile_store(), q);
      ASSERT_TRUE(full.profile_store().save_user_profile(q));
      const std::string kept = store.get_user_profile_view()->dump();
      EXPECT_EQ(kept, full.profile_store().get_user_profile_view()->dump());
      EXPECT_EQ(file_text(settled), file_text(full));
      // What a fresh read of the file gives, key order included.
      EXPECT_EQ(kept, store.normalize_profile(parse_json_text(file_text(settled)).value).dump());
    }
    const Json& kept = *settled.profile_store().get_user_profile_view();
    EXPECT_EQ(json::string_list(kept["seen_event_ids"]), (std::vector<std::string>{"qi_b", "qi_a", "qi_c"}));
    EXPECT_EQ(json::string_list(kept["recent_run_event_ids"]), (std::vector<std::string>{"qi_c", "qi_b", "qi_a"}));
    EXPECT_EQ(kept["lifetime_stats"]["ending_type_counts"], (Json{{"ascended", 1}}));
    EXPECT_EQ(json::string_list(kept["lifetime_stats"]["ending_types"]),
              (std::vector<std::string>{"qi_lifespan_end", "demon_death", "ascended"}));
    EXPECT_EQ(counter(kept, "alpha.count"), 4);
  }
}

// A settlement as the archive makes one: the store's own copy taken, this
// life's ids merged into its recent-run list, `write` then the settled save.
bool settle_recent(ProfileStore& store, const std::vector<std::string>& played,
                   void (*write)(Json& settling) = nullptr) {
  ProfileStore::View held = store.get_user_profile_view();
  const bool clean = store.is_written_copy(held);
  Json p = store.take_profile_to_settle(std::move(held));
  store.merge_recent_run_ids(p, played, clean);
  if (write) write(p);
  return store.save_settled_profile(std::move(p));
}

std::vector<std::string> texts_of(const Json& list) {
  std::vector<std::string> out;
  for (const Json& v : list) out.push_back(v.get<std::string>());
  return out;
}

// The set a merge made is the list it made, in order, its leading ids the
// latest life's: life after life, with ids repeated, padded, hidden, empty,
// met again from the life before, and more than a life keeps.
TEST(ProfileRecentIds, AHandedSetIsTheListItsMergeMade) {
  std::vector<std::string> many;
  for (int i = 0; i < 250; ++i) many.push_back("e" + std::to_string(i));
  const std::vector<std::vector<std::string>> lives = {
      {"a", " b ", "a", "@hidden", "", "c"}, {"c", "b", "d"}, many, {"e249", "a", "e3"}, {}};
  for (const bool in_memory : {false, true}) {
    SCOPED_TRACE(in_memory ? "in memory" : "on disk");
    test::TempDir here;
    SaveManager sm(here.path(), true, in_memory);
    ProfileStore& store = sm.profile_store();
    for (std::size_t life = 0; life < lives.size(); ++life) {
      SCOPED_TRACE(life);
      ASSERT_TRUE(settle_recent(store, lives[life]));
      const ProfileStore::View view = store.get_user_profile_view();
      TextIdSet ids{"left over"};
      std::size_t newest = 99;
      ASSERT_TRUE(store.take_recent_run_ids(view, ids, newest));
      EXPECT_EQ(std::vector<std::string>(ids.begin(), ids.end()), texts_of(json::array_ref(*view, "recent_run_event_ids")));
      EXPECT_EQ(static_cast<std::int64_t>(newest), json::get_int(*view, "recent_run_boundary"));
      for (std::size_t i = 0; i < ids.size(); ++i) EXPECT_TRUE(ids.contains(*(ids.begin() + i)));
      // Handed once: a second reader reads the list.
      EXPECT_FALSE(store.take_recent_run_ids(view, ids, newest));
    }
  }
}

// The set stands for the written copy only while that copy holds the merged
// list as it stands: a small save keeps it; a change of the list or its
// boundary before the save, a whole save, a patch or a reread of the file
// after it leave the list to be read again.
TEST(ProfileRecentIds, NoWriteOfTheListSlipsPastTheSet) {
  struct Case {
    const char* what;
    void (*before_save)(Json& settling);
    void (*after_save)(ProfileStore& store);
    bool handed;
  };
  const Case cases[] = {
      {"nothing else", nullptr, nullptr, true},
      {"a small save after it", nullptr, [](ProfileStore& s) { ASSERT_TRUE(s.add_meta_counter("fellow.lore", 1)); },
       true},
      {"an id replaced before the save, the length kept",
       [](Json& p) { p["recent_run_event_ids"][0] = "qi_other"; }, nullptr, false},
      {"the boundary moved before the save", [](Json& p) { p["recent_run_boundary"] = 0; }, nullptr, false},
      {"a whole save of another list after it", nullptr,
       [](ProfileStore& s) {
         Json p = s.get_user_profile();
         p["recent_run_event_ids"][0] = "qi_x";
         ASSERT_TRUE(s.save_user_profile(p));
       },
       false},
      {"a patch of the copy in memory",
       nullptr, [](ProfileStore& s) { s.patch_held_copies([](Json& p) { p["recent_run_event_ids"][0] = "qi_x"; }); },
       false},
      {"the copy forgotten and read again", nullptr,
       [](ProfileStore& s) {
         s.forget_loaded_copy();
         s.get_user_profile_view();
       },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::TempDir here;
    SaveManager sm(here.path(), true, true);
    ProfileStore& store = sm.profile_store();
    ASSERT_TRUE(settle_recent(store, {"qi_a", "qi_b"}));
    ASSERT_TRUE(settle_recent(store, {"qi_c", "qi_a"}, c.before_save));
    if (c.after_save) c.after_save(store);
    TextIdSet ids;
    std::size_t newest = 0;
    EXPECT_EQ(store.take_recent_run_ids(store.get_user_profile_view(), ids, newest), c.handed);
  }
}

}  // namespace
}  // namespace xianlu
