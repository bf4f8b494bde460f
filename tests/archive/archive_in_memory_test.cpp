// The stores kept in memory read as the files would, and what a settled
// profile keeps: its first whispers under the current table, added marks
// normalised as the whole record.

#include <gtest/gtest.h>

#include "archive/archive_support.h"
#include "core/content.h"
#include "core/log.h"
#include "core/random.h"
#include "endings/ending_text_variants.h"
#include "progression/meta_progression_definitions.h"
#include "store/ending_archive_store.h"

namespace xianlu {
namespace {

namespace fs = std::filesystem;
using MPD = MetaProgressionDefinitions;

class ArchiveInMemoryTest : public test::ArchiveFixture {};

// In memory the stores keep what they wrote and no folder is ever made; a
// copy dropped is read back from the record it was written from.
TEST_F(ArchiveInMemoryTest, AnInMemoryManagerReadsBackWhatItWroteAndTouchesNoDisk) {
  const fs::path never = dir.path() / "never_made";
  SaveManager mem(never, false, true);
  mem.set_dao_mark_catalog(&catalog);
  mem.set_dao_mark_judge(&judge);
  mem.set_clock_for_tests([this] { return now; });
  for (int life = 0; life < 2; ++life)
    ASSERT_TRUE(mem.archive_finished_life(character("一世", 1 + life), ending(), life, {"event:a", "event:b"}));
  ASSERT_TRUE(mem.profile_store().add_meta_counter("fellow.lore", 2));
  const std::string archive = mem.archive_store().get_archived_endings().dump();
  const std::string profile = mem.profile_store().get_user_profile().dump();
  EXPECT_EQ(mem.archive_store().get_archived_endings().size(), 2u);
  EXPECT_FALSE(mem.has_save()) << "the ended life's run save went once archived";
  mem.archive_store().forget_loaded_copy();
  mem.profile_store().forget_loaded_copy();
  EXPECT_EQ(mem.archive_store().get_archived_endings().dump(), archive);
  EXPECT_EQ(mem.profile_store().get_user_profile().dump(), profile);
  EXPECT_FALSE(fs::exists(never));
}

// In memory the ended life's run save is written only when archiving fails:
// a failure leaves the run save and the error a disk manager leaves, and a
// success leaves no run save, even over one written before.
TEST_F(ArchiveInMemoryTest, InMemoryAFinishedLifeLeavesTheRunSaveADiskManagerLeaves) {
  struct Case {
    const char* what;
    Json character, ending;
    bool archived;
  };
  const std::vector<Case> cases = {
      {"archived", character("一世"), ending(), true},
      {"no ending", character("一世"), Json::object(), false},
      {"no character", Json::object(), ending(), false},
  };
  for (const Case& c : cases) {
    for (bool saved_in_play : {false, true}) {
      SCOPED_TRACE(std::string(c.what) + (saved_in_play ? ", over a run save" : ""));
      test::TempDir disk_dir;
      SaveManager disk(disk_dir.path(), false, false);
      SaveManager mem(disk_dir.path() / "never_made", false, true);
      std::string reasons[2];
      std::string texts[2];
      SaveManager* managers[2] = {&disk, &mem};
      for (int i = 0; i < 2; ++i) {
        SaveManager& m = *managers[i];
        m.set_dao_mark_catalog(&catalog);
        m.set_dao_mark_judge(&judge);
        m.set_clock_for_tests([this] { return now; });
        if (saved_in_play) {
          ASSERT_TRUE(m.save_ended_life(character("前世"), ending(), 3, {"event:z"}));
        }
        reasons[i] = "untouched";
        EXPECT_EQ(m.archive_finished_life(c.character, c.ending, 7, {"event:a", "event:b"}, &reasons[i]),
                  c.archived);
        EXPECT_EQ(m.has_save(), !c.archived);
        EXPECT_EQ(m.archive_store().has_archived_endings(), c.archived);
        texts[i] = m.has_save() ? m._read_store_file(m._run_save_path()).text : "";
        texts[i] += "|" + m.get_last_error();
      }
      EXPECT_EQ(reasons[1], reasons[0]);
      EXPECT_EQ(texts[1], texts[0]);
    }
  }
}

// In memory, an archive held as damaged text must be kept aside before it is
// replaced; when that fails, the ended life waits whole as its run save.
TEST_F(ArchiveInMemoryTest, InMemoryALifeWhoseDamagedArchiveCannotBeKeptAsideWaitsWhole) {
  test::TempDir own;
  std::ofstream(own.path() / "a_file") << "not a folder";
  SaveManager mem(own.path() / "a_file" / "data", false, true);
  mem.set_dao_mark_catalog(&catalog);
  mem.set_dao_mark_judge(&judge);
  mem.set_clock_for_tests([this] { return now; });
  ASSERT_TRUE(mem.atomic_write_text(mem._ending_archive_path(), "{ torn"));
  LogCapture cap;
  EXPECT_FALSE(mem.archive_finished_life(character("一世"), ending(), 7, {"event:a"}));
  ASSERT_TRUE(mem.has_save());
  const Json saved = mem.run_store().load_save_data();
  EXPECT_EQ(json::get_string(saved["run"]["game_state"]["character"], "name"), "一世");
  EXPECT_FALSE(json::has(saved["run"]["game_state"]["character"], "dao_marks_earned"));
}

// A settled profile keeps the first whispers it held only while the table
// that filtered them is still the one in use; under another table they are
// filtered again, on disk and in memory alike.
TEST_F(ArchiveInMemoryTest, ASettledProfileFiltersItsFirstWhispersByTheCurrentTable) {
  struct Known : FirstWhisperView {
    std::vector<std::string> ids;
    explicit Known(std::vector<std::string> known) : ids(std::move(known)) {}
    bool has_id(const std::string& id) const override { return std::find(ids.begin(), ids.end(), id) != ids.end(); }
  };
  const Known both({"whisper_qi", "whisper_old"});
  const Known qi_only({"whisper_qi"});
  for (const bool in_memory : {false, true}) {
    for (const bool table_changed : {false, true}) {
      SCOPED_TRACE(std::string(in_memory ? "in memory" : "on disk") + (table_changed ? ", table changed" : ""));
      test::TempDir own;
      SaveManager m(own.path() / "data", false, in_memory);
      m.set_dao_mark_catalog(&catalog);
      m.set_dao_mark_judge(&judge);
      m.set_clock_for_tests([this] { return now; });
      m.set_first_whispers(&both);
      ASSERT_TRUE(m.profile_store().mark_first_whisper_shown("whisper_qi"));
      ASSERT_TRUE(m.profile_store().mark_first_whisper_shown("whisper_old"));
      if (table_changed) m.set_first_whispers(&qi_only);
      ASSERT_TRUE(m.archive_finished_life(character("一世"), ending(), 3, {"event:a"}));
      const std::vector<std::string> expected =
          table_changed ? std::vector<std::string>{"whisper_qi"} : std::vector<std::string>{"whisper_qi", "whisper_old"};
      std::vector<std::string> shown;
      for (const Json& id : json::array_ref(*m.profile_store().get_user_profile_view(), "first_whispers_shown"))
        shown.push_back(id.get<std::string>());
      EXPECT_EQ(shown, expected);
    }
  }
}

// In memory the newest lives take their file order only when the archive is
// read: every way of reading it, and a copy dropped, finds them in it.
TEST_F(ArchiveInMemoryTest, InMemoryTheNewestLivesReadInFileOrderWhicheverWayTheyAreRead) {
  SaveManager mem(dir.path() / "never_made", false, true);
  mem.set_dao_mark_catalog(&catalog);
  mem.set_dao_mark_judge(&judge);
  mem.set_clock_for_tests([this] { return now; });
  int lives = 0;
  const auto archive_lives = [&](int n) {
    for (int i = 0; i < n; ++i, ++lives)
      ASSERT_TRUE(mem.archive_finished_life(character("一世", 1 + lives), ending(), lives, {"event:a"}));
  };
  const auto in_file_order = [](const Json& entries) {
    for (const Json& e : entries)
      if (e.dump() != SaveManager::_file_order(e).dump()) return false;
    return true;
  };
  // The file's text: a sorted record written as it stands.
  archive_lives(2);
  const SaveManager::FileRead read = mem._read_store_file(mem._ending_archive_path());
  const JsonRead parsed = parse_json_text(read.text);
  ASSERT_TRUE(parsed.ok());
  EXPECT_EQ(read.text, SaveManager::_to_file_text(parsed.value));
  EXPECT_EQ(json::array_ref(parsed.value, "entries").size(), 2u);
  // The public read.
  archive_lives(1);
  const Json entries = mem.archive_store().get_archived_endings();
  EXPECT_EQ(entries.size(), 3u);
  EXPECT_TRUE(in_file_order(entries));
  // A copy dropped right after an archiving is read back from its record.
  archive_lives(1);
  mem.archive_store().forget_loaded_copy();
  const Json again = mem.archive_store().get_archived_endings();
  EXPECT_EQ(again.size(), 4u);
  EXPECT_TRUE(in_file_order(again));
  EXPECT_EQ(json::get_int(again[0]["character"], "realm"), 4);
}

// In memory an entry's biography is written only once the archive is read,
// yet reads as the one an archive on disk writes at once: the same life, its
// ending texts varying as they did when it was archived.
TEST_F(ArchiveInMemoryTest, InMemoryABiographyWrittenLateReadsAsOneWrittenAtOnce) {
  struct Telling : BiographyWriter {
    std::string build(const Json& c, const Json& e) const override { return build_narrative(c, e); }
    std::string build_narrative(const Json& c, const Json& e) const override {
      return json::get_string(c, "name") + "·" + json::get_string(e, "type") + "·" +
             std::to_string(json::array_ref(c, "dao_marks_earned").size()) +
             (EndingTextVariants::variants_enabled() ? "·变" : "");
    }
    std::string build_chronicle(const Json& c, const Json&) const override {
      return "年表·" + json::get_string(c, "name");
    }
  } writer;
  const bool forced = EndingTextVariants::force_enabled();
  std::vector<Json> archives;
  for (const bool in_memory : {false, true}) {
    SCOPED_TRACE(in_memory ? "in memory" : "on disk");
    test::TempDir own;
    SaveManager m(own.path() / "data", false, in_memory);
    m.set_dao_mark_catalog(&catalog);
    m.set_dao_mark_judge(&judge);
    m.set_clock_for_tests([this] { return now; });
    m.set_biography_writer(&writer);
    for (int i = 0; i < 3; ++i) {
      EndingTextVariants::set_force_enabled(i == 1);
      ASSERT_TRUE(m.archive_finished_life(character("第" + std::to_string(i) + "世"), ending(), i, {"event:a"}));
    }
    // Read under texts that vary, as none of the three lives but one did.
    EndingTextVariants::set_force_enabled(true);
    archives.push_back(m.archive_store().get_archived_endings());
    EndingTextVariants::set_force_enabled(forced);
  }
  const std::vector<std::string> told = {"第2世·golden_core_success·0", "第1世·golden_core_success·0·变",
                                         "第0世·golden_core_success·0"};
  for (const Json& entries : archives) {
    ASSERT_EQ(entries.size(), told.size());
    for (std::size_t i = 0; i < told.size(); ++i) {
      EXPECT_EQ(json::get_string(entries[i], "biography"), told[i]);
      EXPECT_EQ(json::get_string(entries[i], "biography_narrative"), told[i]);
      EXPECT_EQ(json::get_string(entries[i], "biography_chronicle"),
                "年表·" + json::get_string(entries[i]["character"], "name"));
    }
  }
  // The entries keep their keys in file order, biography and all.
  for (const Json& e : archives[1]) EXPECT_EQ(e.dump(), SaveManager::_file_order(e).dump());
}

// Marks added to a record the normaliser gave are normalised as the whole
// record would be: same marks, same order, same totals.
TEST_F(ArchiveInMemoryTest, AddedMarksNormaliseAsTheWholeRecordWould) {
  ProfileStore& store = sm.profile_store();
  const Json normalized = store.normalize_dao_mark_profile(
      Json{{"nodes",
            {{"mark_02", {{"evidence", " 旧事 "}, {"axis", "x"}}}, {"mark_01", {{"evidence", ""}}}, {"gone", {{"points", 99}}}}}});
  struct Case {
    const char* what;
    std::vector<std::pair<std::string, Json>> added;
  };
  const std::vector<Case> cases = {
      {"one in the catalogue", {{"mark_05", {{"evidence", "你斩了一蛟。"}, {"points", 1}, {"axis", "fate"}}}}},
      {"several: one gone from the catalogue, one with the generic evidence",
       {{"mark_07", Json::object()},
        {"retired", {{"evidence", "x"}}},
        {"epic_sword", {{"evidence", SaveManager::GENERIC_DAO_MARK_SIGNAL_EVIDENCE}}}}},
      {"a mark that is not a record", {{"mark_09", 3}}},
      {"none", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Json with = normalized;
    std::vector<std::string> ids;
    for (const auto& [id, mark] : c.added) {
      with["nodes"][id] = mark;
      ids.push_back(id);
    }
    const Json whole = store.normalize_dao_mark_profile(with);
    EXPECT_EQ(store.normalize_dao_mark_profile_with(std::move(with), ids).dump(), whole.dump());
  }
}

// Lives archived one after another in memory, where a settled profile takes
// its progression as the settlement left it, keep the profile and write the
// text an archive on disk keeps and writes, whose save normalises it whole:
// marks lit past the milestones, an epic mark met again, a refund over the
// cap, new ending types and the star field's mark.
TEST_F(ArchiveInMemoryTest, LivesArchivedInMemoryKeepTheProfileADiskArchiveKeeps) {
  struct Life {
    const char* what;
    std::vector<std::string> lit;
    std::int64_t realm;
    const char* type;
    Json refund_costs = Json::object();
  };
  const std::vector<Life> lives = {
      {"nothing lit", {}, 1, "mortal_old_age"},
      {"two marks", {"mark_01", "mark_02"}, 2, "golden_core_success"},
      {"many marks and an epic one", {"mark_03", "mark_04", "mark_05", "mark_06", "mark_07", "mark_08", "epic_sword"}, 3,
       "demon_death"},
      {"the epic mark met again, paid relics never used", {"epic_sword", "mark_09"}, 4, "golden_core_success",
       Json{{"twin_fish_jade", 30}, {"breakthrough_talisman", 3000}}},
      {"a demon ascension at the top realm", {"mark_10"}, 5, "demonic_ascension"},
      {"another: the star field lights its mark", {"mark_11", "mark_12", "mark_13"}, 5, "demonic_ascension"},
      {"all the rest", {"mark_14", "mark_15", "mark_16", "mark_17", "mark_18", "mark_19", "mark_20"}, 2, "qi_old_age"},
  };
  test::TempDir disk_dir, memory_dir;
  SaveManager disk(disk_dir.path() / "data", false, false);
  SaveManager memory(memory_dir.path() / "data", false, true);
  for (SaveManager* m : {&disk, &memory}) {
    m->set_dao_mark_catalog(&catalog);
    m->set_dao_mark_judge(&judge);
    m->set_clock_for_tests([this] { return now; });
  }
  const auto file_text = [](SaveManager& m) { return m._read_store_file(m._user_profile_path()).text; };
  std::uint64_t seed = 70;
  for (const Life& life : lives) {
    SCOPED_TRACE(life.what);
    judge.end_ids = life.lit;
    Json ch = character("一世", life.realm);
    ch["paid_possession_costs"] = life.refund_costs;
    for (SaveManager* m : {&disk, &memory}) {
      seed_global_rng(seed);  // the same entry id on both
      ASSERT_TRUE(m->archive_finished_life(ch, ending(life.type), 40, {"event:a", "event:" + std::string(life.type)}));
    }
    ++seed;
    EXPECT_EQ(memory.profile_store().get_user_profile().dump(), disk.profile_store().get_user_profile().dump());
    EXPECT_EQ(file_text(memory), file_text(disk));
  }
  const Json profile = memory.profile_store().get_user_profile();
  EXPECT_TRUE(json::has(json::object_ref(profile["dao_marks"], "nodes"), "past_lives_demon_starfield"));
  EXPECT_FALSE(json::array_ref(profile["meta_progression"], "unlocked_milestones").empty());
  EXPECT_GT(json::get_int(profile["meta_progression"], "reincarnation_sand"), MPD::REINCARNATION_SAND_CAP);
}

}  // namespace
}  // namespace xianlu
