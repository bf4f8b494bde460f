// The player profile: defaults, the normaliser, the lists of events seen,
// lifetime statistics, the one-time counter reset and damaged files.

#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "core/log.h"
#include "core/text.h"
#include "economy/sand_economy.h"
#include "store/save_fakes.h"
#include "store/save_manager.h"
#include "support/test_env.h"

namespace xianlu {
namespace {

namespace fs = std::filesystem;

// The tests here drive the profile store through a SaveManager rooted in a temporary folder. Many
// put raw JSON in the profile's place, read it back through the store and check which values were
// kept, clamped, dropped or filled in; others hand a record straight to the merge and normalise
// functions. The store keeps a loaded copy in memory, so a file changed from outside counts only
// once that copy is forgotten. Views of the copy, saves, settlements and the raw bytes on disk are
// compared with one another to show that memory and file agree.
std::string slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

std::vector<std::string> strings(const Json& arr) { return json::string_list(arr); }

// The range is half open: ids("e", 0, 450) gives e0 to e449, so the number of ids is to minus
// from.
std::vector<std::string> ids(const std::string& prefix, int from, int to) {
  std::vector<std::string> out;
  for (int i = from; i < to; ++i) out.push_back(prefix + std::to_string(i));
  return out;
}

// The points matter to the test that sums them: the three fate marks are worth 30, 25 and 15,
// together 70, and the karma mark 10.
class FakeCatalog : public DaoMarkCatalogView {
 public:
  // An id that is not in the table gives an empty object, which is how a mark no longer in the
  // catalogue looks to the store.
  Json get_node(const std::string& id) const override {
    // Built at the first call and shared by later ones; rows are returned by value, so a caller
    // cannot change the table.
    static const Json rows = Json{
        {"fate_gate_opened", {{"id", "fate_gate_opened"}, {"axis", "fate"}, {"points", 30},
                              {"title", "天门洞开"}, {"summary", "你推开了天门。"}}},
        {"fate_half_ascended", {{"id", "fate_half_ascended"}, {"axis", "fate"}, {"points", 25},
                                {"title", "半步登仙"}, {"summary", "你离仙只差一步。"}}},
        {"karma_first_debt", {{"id", "karma_first_debt"}, {"axis", "karma"}, {"points", 10},
                              {"title", "初欠因果"}, {"summary", "你欠下第一笔因果。"}}},
        {"fate_full_lifespan", {{"id", "fate_full_lifespan"}, {"axis", "fate"}, {"points", 15},
                                {"title", "寿终正寝"}, {"summary", "你活满了天年。"}}},
    };
    const Json* row = json::find(rows, id);
    return row ? *row : Json::object();
  }
  std::vector<std::string> get_unlocked_rewards(std::int64_t) const override { return {}; }
  // The mark test gives fate_full_lifespan the second of these as its ending type and expects its
  // stored evidence to stand.
  std::vector<std::string> lifespan_natural_endings() const override {
    return {"mortal_old_age", "qi_lifespan_end"};
  }
};

class FakeWhispers : public FirstWhisperView {
 public:
  // Exactly one id is known, so any other stands for a whisper that the game does not have.
  bool has_id(const std::string& id) const override { return id == "whisper_qi"; }
};

class ProfileStoreTest : public ::testing::Test {
 protected:
  ProfileStoreTest() : sm(dir.path()) {}
  // A file put in place from outside: the copy in memory is dropped with it.
  void write_profile(const Json& raw) {
    // The stream is a temporary that closes at the end of this statement, so the whole text is on
    // disk before the store is told to forget its copy.
    std::ofstream(sm._user_profile_path()) << raw.dump();
    sm.profile_store().forget_loaded_copy();
  }
  ProfileStore& store() { return sm.profile_store(); }

  // Declared before the manager, so the folder exists when the manager is built and outlives it at
  // teardown.
  test::TempDir dir;
  SaveManager sm;
};

TEST_F(ProfileStoreTest, OldProfileGainsDefaultsAndKeepsWhatOthersStored) {
  // Almost every entry is wrong in its own way: an unknown theme and font size, volumes outside 0
  // to 1, a flag written as text, and counts that are negative or fractional. The lists and
  // statistics that are absent must appear with their defaults.
  write_profile(Json{{"version", 1},
                     {"theme", "midnight"},
                     {"font_size", "huge"},
                     {"audio", {{"music_volume", 1.7}, {"sfx_volume", -3}, {"reverb", 2}}},
                     {"favorite_color", "青"},
                     {"achievement_unlocked", {"daohen_t0"}},
                     {"dream_codex", {{"pages", 3}}},
                     {"yize_consume_enabled", "false"},
                     {"yize_stacks", {{"qi", 2.9}, {"moon", 4}, {"foundation", -1}}},
                     {"meta_counters", {{"daofu.draw", -2}, {"homeland", 3.7}}}});
  Json p = sm.profile_store().get_user_profile();
  EXPECT_EQ(p["version"], 3);
  EXPECT_EQ(p["theme"], "qingluan_jinxi");
  EXPECT_EQ(p["font_size"], "normal");
  // The music volume 1.7 is held to 1.0 and the effects volume -3 to 0.0; the two missing switches
  // come in as true, and the unknown reverb key goes.
  EXPECT_EQ(p["audio"], (Json{{"music_enabled", true}, {"sfx_enabled", true},
                              {"music_volume", 1.0}, {"sfx_volume", 0.0}}));
  EXPECT_EQ(p["favorite_color"], "青");
  EXPECT_EQ(strings(p["achievement_unlocked"]), std::vector<std::string>{"daohen_t0"});
  // Not every extra key is treated alike: favorite_color passes through untouched while
  // dream_codex is removed, from the record here and from the saved file below.
  EXPECT_FALSE(p.contains("dream_codex"));
  // The text "false" is not a boolean, so it is not read as one and the default true stands.
  EXPECT_EQ(p["yize_consume_enabled"], true);
  EXPECT_EQ(p["yize_gift_done"], false);
  EXPECT_EQ(p["yize_seen_fingerprint"], "");
  // Fractions are cut, not rounded, so 2.9 becomes 2; -1 is raised to 0, and moon is dropped as an
  // unknown key.
  EXPECT_EQ(p["yize_stacks"], (Json{{"qi", 2}, {"foundation", 0}}));
  // Counters follow the same rule as the stacks: -2 becomes 0 and 3.7 becomes 3.
  EXPECT_EQ(p["meta_counters"]["daofu.draw"], 0);
  EXPECT_EQ(p["meta_counters"]["homeland"], 3);
  EXPECT_EQ(p["lifetime_stats"], (Json{{"demon_deaths", 0}, {"ending_types", Json::array()},
                                       {"ending_type_counts", Json::object()}, {"max_realm", 0},
                                       {"max_age", 0}}));
  // The file held no unlocks at all, so all six flags come from the normaliser.
  EXPECT_EQ(p["unlocks"].size(), 6u);
  EXPECT_EQ(json::get_int(p["meta_progression"], "reincarnation_sand"), 100);

  // The next save writes it so.
  ASSERT_TRUE(sm.profile_store().save_user_profile(p));
  // Parses the file directly and not through the store, whose copy in memory could hide a wrong
  // write.
  Json stored = parse_json_text(slurp(sm._user_profile_path())).value;
  EXPECT_EQ(stored["version"], 3);
  EXPECT_EQ(stored["favorite_color"], "青");
  EXPECT_FALSE(stored.contains("dream_codex"));
}

TEST_F(ProfileStoreTest, ANewerBuildsProfileIsKeptAsideBeforeThisOneReplacesIt) {
  // This build writes version 3, so 1 stands for an older profile and 4 for a newer one; only the
  // newer may leave a backup.
  for (const int version : {1, 4}) {
    SCOPED_TRACE(version);
    // Empties the folder so that files left by the previous pass cannot be counted as backups of
    // this one.
    for (const auto& e : fs::directory_iterator(dir.path())) fs::remove_all(e.path());
    // The record carries a key, future_ledger, that this build does not define, so the backup can
    // be checked for data beyond what this build understands.
    const Json raw{{"version", version}, {"meta_counters", {{"homeland", 3}}}, {"future_ledger", {{"x", 1}}}};
    write_profile(raw);
    LogCapture cap;
    EXPECT_EQ(sm.profile_store().get_user_profile()["meta_counters"]["homeland"], 3)
        << "read as well as this build can";
    Json p = sm.profile_store().get_user_profile();
    p["meta_counters"]["homeland"] = 4;
    ASSERT_TRUE(sm.profile_store().save_user_profile(p));
    // The second save is deliberate: a store that made a backup at every write would leave two
    // files, and the count below would fail.
    ASSERT_TRUE(sm.profile_store().save_user_profile(p));
    std::vector<std::string> kept;
    for (const auto& e : fs::directory_iterator(dir.path()))
      if (e.path().filename().string().starts_with("user_profile.json.damaged-")) kept.push_back(slurp(e.path()));
    if (version == 1) {
      EXPECT_TRUE(kept.empty()) << "an older profile is this build's to migrate";
    } else {
      ASSERT_EQ(kept.size(), 1u) << "kept once, before the first write";
      // Comparing with the whole raw record shows that the copy was taken before any write of this
      // build had replaced the file.
      EXPECT_EQ(parse_json_text(kept[0]).value, raw);
      EXPECT_TRUE(cap.contains("用户存档版本较新，原文件已备份为 user_profile.json.damaged-"));
    }
    // Whichever version was read, the file that ends up in place is in this build's version.
    EXPECT_EQ(parse_json_text(slurp(sm._user_profile_path())).value["version"], 3);
  }
}

TEST_F(ProfileStoreTest, FirstReadOfAFreshInstallResetsTheRandomStartCounter) {
  // No file exists yet; the read alone must set the counter, leave the marker and create the file,
  // since nothing is saved explicitly before the checks.
  Json p = sm.profile_store().get_user_profile();
  EXPECT_EQ(p["meta_counters"]["random_all.starts"], 0);
  EXPECT_EQ(p["random_all_counter_reset_version"], "v544");
  EXPECT_TRUE(fs::exists(sm._user_profile_path()));

  // An older profile loses its count once; after that the counter is kept.
  write_profile(Json{{"meta_counters", {{"random_all.starts", 7}}}});
  // The stored 7 comes without the marker, so it is taken as a count from before the reset and
  // becomes 0.
  EXPECT_EQ(sm.profile_store().get_user_profile()["meta_counters"]["random_all.starts"], 0);
  Json q = sm.profile_store().get_user_profile();
  // This record came from the store and so carries the marker; the 4 must now survive the save and
  // the next read, or every read would wipe the count.
  q["meta_counters"]["random_all.starts"] = 4;
  ASSERT_TRUE(sm.profile_store().save_user_profile(q));
  EXPECT_EQ(sm.profile_store().get_user_profile()["meta_counters"]["random_all.starts"], 4);
}

// A read hands the copy in memory as it is while nothing changed it since it
// was seen to carry the reset; a change in place that drops the reset is
// read again, and the reset taken once more.
TEST_F(ProfileStoreTest, ACopyThatLosesItsResetInPlaceIsResetAgainAtTheNextRead) {
  test::TempDir here;
  // Built over its own folder in the mode that holds records in memory, so the fixture's files
  // play no part.
  SaveManager memory(here.path(), true, true);
  ProfileStore& store = memory.profile_store();
  const ProfileStore::View first = store.get_user_profile_view();
  // Compares the views themselves, not the contents they lead to: an unchanged profile is handed
  // out again as the same copy.
  EXPECT_EQ(store.get_user_profile_view(), first);
  // Removing the marker and setting the count to 7 go together. With only the marker gone, a count
  // still at 0 would not show whether the reset had run again.
  const auto drop_reset = [](Json& p) {
    p.erase(ProfileStore::RANDOM_ALL_RESET_VERSION_KEY);
    p["meta_counters"]["random_all.starts"] = 7;
  };
  store.patch_held_copies(drop_reset);
  const ProfileStore::View again = store.get_user_profile_view();
  EXPECT_EQ(json::get_text(*again, ProfileStore::RANDOM_ALL_RESET_VERSION_KEY), "v544");
  // The fallback of -1 tells a counter that is missing apart from one that was really set to 0.
  EXPECT_EQ(json::get_int(json::object_ref(*again, "meta_counters"), "random_all.starts", -1), 0);
}

TEST_F(ProfileStoreTest, RecentIdsAreCappedAndTheBoundaryFollows) {
  // The list is 50 over the cap of 400. The cut falls on the end, so e0 stays first and e399
  // becomes the last.
  write_profile(Json{{"recent_run_event_ids", ids("e", 0, 450)}});
  Json p = sm.profile_store().get_user_profile();
  EXPECT_EQ(p["recent_run_event_ids"].size(), 400u);
  EXPECT_EQ(p["recent_run_event_ids"][0], "e0");
  // No boundary was stored, so the whole list counts as the latest life and the boundary equals
  // its capped length.
  EXPECT_EQ(p["recent_run_boundary"], 400);

  // A boundary of 9 points past the end of three ids and is pulled back to 3, so it can always be
  // used to split the list.
  write_profile(Json{{"recent_run_event_ids", {"a", "b", "c"}}, {"recent_run_boundary", 9}});
  EXPECT_EQ(sm.profile_store().get_user_profile()["recent_run_boundary"], 3);
}

TEST_F(ProfileStoreTest, MergingAFinishedLifeKeepsTheLatestTwoLives) {
  // A stored list known clean (a written copy's own) is merged without
  // indexing its ids: the same list either way.
  for (const bool known_clean : {false, true}) {
    SCOPED_TRACE(known_clean ? "known clean" : "checked");
    // The previous life: 300 ids before the boundary, one older life after it.
    Json profile = sm.profile_store().get_user_profile();
    // The boundary splits the list by life: the 300 ids before it belong to the latest finished
    // life, and the 50 after it to the one before that.
    std::vector<std::string> stored = ids("prev", 0, 300);
    for (const auto& id : ids("older", 0, 50)) stored.push_back(id);
    profile["recent_run_event_ids"] = stored;
    profile["recent_run_boundary"] = 300;

    std::vector<std::string> played = ids("new", 0, 250);
    // Ids that begin with "@" are not events to remember, so this one must not reach the merged
    // list.
    played.insert(played.begin() + 10, "@opening_card");
    played.push_back("prev5");  // seen again this life: listed once, among the new
    // The new life takes the front of the list and the previous one follows; ids beyond the old
    // boundary are dropped.
    store().merge_recent_run_ids(profile, played, known_clean);

    std::vector<std::string> list = strings(profile["recent_run_event_ids"]);
    ASSERT_EQ(list.size(), 400u);
    // Without the "@" id the life played 251 ids. The front half holds 200, so the first 51 go and
    // new51 to new249 stay, 199 ids, with prev5 as the 200th.
    std::vector<std::string> expected = ids("new", 51, 250);
    expected.push_back("prev5");
    EXPECT_EQ(std::vector<std::string>(list.begin(), list.begin() + 200), expected);
    // The other half starts again from the front of the previous life: prev0 to prev200 is 201
    // ids, less prev5, which makes exactly 200.
    EXPECT_EQ(list[200], "prev0");
    EXPECT_EQ(list[399], "prev200");  // prev5 is not repeated, so one more fits
    EXPECT_EQ(profile["recent_run_boundary"], 200);
    for (const auto& id : list) {
      // A search pinned to position 0 finds the prefix only at the start, so any other result
      // means that the id is not from the older life.
      EXPECT_NE(id.rfind("older", 0), 0u);
      EXPECT_NE(id[0], '@');
    }

    // A short life met two of the previous life's ids again, one twice.
    Json small = sm.profile_store().get_user_profile();
    // With a boundary of 3, a, b and c are the previous life and d is an older one. The list is
    // far below the cap, so d can disappear only because of its age.
    small["recent_run_event_ids"] = {"a", "b", "c", "d"};
    small["recent_run_boundary"] = 3;
    store().merge_recent_run_ids(small, {"c", "x", " c ", "a"}, known_clean);
    // The new life gives c, x and a, with the padded c trimmed and met as a repeat. Only b is left
    // to add from the previous life, and the boundary is the three new ids.
    EXPECT_EQ(strings(small["recent_run_event_ids"]), (std::vector<std::string>{"c", "x", "a", "b"}));
    EXPECT_EQ(small["recent_run_boundary"], 3);
  }
}

TEST_F(ProfileStoreTest, SeenIdsCountOnlyFirstSightings) {
  Json profile = sm.profile_store().get_user_profile();
  // One stored id is padded, so an incoming qi_b is recognised only if the stored list is trimmed
  // as well.
  profile["seen_event_ids"] = {"qi_a", " qi_b "};
  std::int64_t added =
      store().merge_seen_event_ids(profile, {"qi_b", "  qi_c", "@whisper", "", "qi_c", "qi_d"});
  // Only qi_c and qi_d are counted: qi_b is known, the "@" id and the empty text are skipped, and
  // the second qi_c repeats the first.
  EXPECT_EQ(added, 2);
  EXPECT_EQ(strings(profile["seen_event_ids"]),
            (std::vector<std::string>{"qi_a", "qi_b", "qi_c", "qi_d"}));

  // A list known clean is merged without a set of its own ids: the same answer.
  for (const bool known_clean : {false, true}) {
    SCOPED_TRACE(known_clean ? "known clean" : "checked");
    Json clean = sm.profile_store().get_user_profile();
    clean["seen_event_ids"] = {"qi_a", "qi_b", "仙路"};
    // Two ids are new again, qi_c and the padded qi_d; the known, empty, marked and repeated ones
    // add nothing. Leaving out the index of stored ids must not let them in.
    EXPECT_EQ(store().merge_seen_event_ids(clean, {"仙路", " qi_c", "@w", "", "qi_c", "qi_a", "qi_d "}, known_clean), 2);
    EXPECT_EQ(strings(clean["seen_event_ids"]), (std::vector<std::string>{"qi_a", "qi_b", "仙路", "qi_c", "qi_d"}));
    // Merging nothing adds nothing and leaves the five ids alone.
    EXPECT_EQ(store().merge_seen_event_ids(clean, {}, known_clean), 0);
    EXPECT_EQ(clean["seen_event_ids"].size(), 5u);
  }
}

// A list already clean is taken as it stands; any other is cleaned, for the
// normaliser and for the merge alike.
TEST_F(ProfileStoreTest, EventIdListsAreCleanedUnlessCleanAlready) {
  struct Case {
    const char* what;
    Json stored;
    std::vector<std::string> cleaned;
  };
  // The byte 0xff never occurs in valid UTF-8, so this text cannot be decoded whole.
  const std::string bad_utf8 = std::string("qi_") + "\xff";
  // The first case is the one that may be taken as it stands. Each of the others breaks one
  // condition that a shortcut has to notice: padding, including the wide space U+3000, a repeat,
  // an empty text, a number, or a value that is no list.
  const std::vector<Case> cases = {
      {"clean ids", {"qi_a", "qi_b", "仙路"}, {"qi_a", "qi_b", "仙路"}},
      {"ascii spaces at the ends", {"qi_a", "\tqi_b", "qi_c\n"}, {"qi_a", "qi_b", "qi_c"}},
      {"a wide space at the end", {"qi_a", "仙路\u3000"}, {"qi_a", "仙路"}},
      {"a repeat and an empty text", {"qi_a", "", "qi_b", "qi_a"}, {"qi_a", "qi_b"}},
      {"a repeat once trimmed", {"qi_a", " qi_a"}, {"qi_a"}},
      {"a number", {"qi_a", 7}, {"qi_a", "7"}},
      {"not a list", Json::object(), {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Json raw = sm.profile_store().get_user_profile();
    // The same stored value goes into both id lists, because both have to follow the same rules.
    raw["seen_event_ids"] = c.stored;
    raw["recent_run_event_ids"] = c.stored;
    const Json clean = store().normalize_profile(raw);
    EXPECT_EQ(strings(clean["seen_event_ids"]), c.cleaned);
    EXPECT_EQ(strings(clean["recent_run_event_ids"]), c.cleaned);
    // The merge gets the raw record, not the normalised one. Even with no new ids it must clean
    // the stored list, and the cleaning must not be counted as a first sighting.
    EXPECT_EQ(store().merge_seen_event_ids(raw, {}), 0);
    EXPECT_EQ(strings(raw["seen_event_ids"]), c.cleaned);
  }
  // A text that is not whole UTF-8 is cleaned as trimming reads it, never kept as stored.
  Json raw = sm.profile_store().get_user_profile();
  raw["seen_event_ids"] = Json::array({bad_utf8});
  // The expected text comes from the trim function itself, which ties the normaliser to that
  // function's reading of broken bytes and not to a fixed result.
  EXPECT_EQ(strings(store().normalize_profile(raw)["seen_event_ids"]),
            (std::vector<std::string>{text::trim(bad_utf8)}));
}

// The defaults are made once per catalogue, and every profile made from them
// takes the clock's time.
TEST_F(ProfileStoreTest, DefaultsFollowTheCatalogueAndTheClock) {
  // Grants its reward for any total, so the reward can appear in a fresh profile only if the
  // defaults were made with this catalogue.
  struct RewardsFromNothing : DaoMarkCatalogView {
    Json get_node(const std::string&) const override { return Json::object(); }
    std::vector<std::string> get_unlocked_rewards(std::int64_t) const override { return {"starter_reward"}; }
    std::vector<std::string> lifespan_natural_endings() const override { return {}; }
  };
  double now = 100;
  // The clock captures the variable by reference, so a later change to now moves the store's time
  // without setting the clock again.
  sm.set_clock_for_tests([&] { return now; });
  const Json before = store().default_profile();
  EXPECT_EQ(json::get_real(before, "created_at_unix"), 100.0);
  EXPECT_TRUE(json::array_ref(before["dao_marks"], "unlocked_rewards").empty());

  RewardsFromNothing catalog;
  // Defaults have already been made without a catalogue; setting one must make them anew, or the
  // reward would be missing below.
  sm.set_dao_mark_catalog(&catalog);
  now = 200;
  const Json with = store().default_profile();
  EXPECT_EQ(strings(with["dao_marks"]["unlocked_rewards"]), (std::vector<std::string>{"starter_reward"}));
  // The second profile has to show 200, not the 100 of the first: the times are filled in for each
  // profile, even where the rest of the defaults is reused.
  EXPECT_EQ(json::get_real(with, "created_at_unix"), 200.0);
  EXPECT_EQ(json::get_real(with, "updated_at_unix"), 200.0);

  // Taking the catalogue away must also take its reward out of the next defaults.
  sm.set_dao_mark_catalog(nullptr);
  EXPECT_TRUE(json::array_ref(store().default_profile()["dao_marks"], "unlocked_rewards").empty());
}

// A settled profile is handed over whole: what is kept and written is what a
// save of the same record keeps and writes, the flags the normaliser reads
// twice and the id lists it takes as they stand included.
TEST_F(ProfileStoreTest, ASettledProfileSavesAsTheSameRecordWould) {
  // A fixed clock gives both saves the same times, which lets the two files be compared byte by
  // byte.
  sm.set_clock_for_tests([] { return 300.0; });
  Json raw = sm.profile_store().get_user_profile();
  // The flag is stored as a number and the fingerprint as a number too, so both need converting,
  // to true and to "42". A path that skipped the conversion would write a different file.
  raw["yize_gift_done"] = 1;
  raw["yize_seen_fingerprint"] = 42;
  raw["yize_consume_enabled"] = false;
  raw["favorite_color"] = "青";
  raw["seen_event_ids"] = {"qi_a", "qi_b"};
  raw["recent_run_event_ids"] = {"qi_b"};
  raw["last_settled_life"] = {{"key", "k"}, {"score", 3}};
  ASSERT_TRUE(sm.profile_store().save_user_profile(raw));
  const Json saved = sm.profile_store().get_user_profile();
  const std::string saved_text = slurp(sm._user_profile_path());

  // Saves the same raw record by the other path; the memory and the file must then match what the
  // ordinary save left.
  ASSERT_TRUE(store().save_settled_profile(raw));
  // Comparing the dumped texts is stricter than comparing values, since it also catches a change
  // of form such as 3 turning into 3.0.
  EXPECT_EQ(sm.profile_store().get_user_profile().dump(), saved.dump());
  EXPECT_EQ(slurp(sm._user_profile_path()), saved_text);
  EXPECT_EQ(saved["yize_gift_done"], true);
  EXPECT_EQ(saved["yize_seen_fingerprint"], "42");
  EXPECT_EQ(saved["yize_consume_enabled"], false);
  EXPECT_EQ(strings(saved["seen_event_ids"]), (std::vector<std::string>{"qi_a", "qi_b"}));
}

// A settlement takes the store's own copy only when nothing else reads it: a
// view held elsewhere stays whole, and until the settled save lands a read
// serves the file.
TEST_F(ProfileStoreTest, AProfileHandedToASettlementLeavesHeldViewsWhole) {
  Json raw = sm.profile_store().get_user_profile();
  raw["favorite_color"] = "青";
  ASSERT_TRUE(sm.profile_store().save_user_profile(raw));
  {
    const ProfileStore::View view = store().get_user_profile_view();
    // The outer view is still held during this call, so the store has to give out a copy of the
    // record and keep its own.
    const Json copy = store().take_profile_to_settle(store().get_user_profile_view());
    EXPECT_EQ(copy["favorite_color"], "青");
    EXPECT_EQ((*view)["favorite_color"], "青");
    EXPECT_EQ(store().get_user_profile_view(), view);  // the store kept its copy
  }
  // No other view is alive here, so this call may take the store's own record.
  Json taken = store().take_profile_to_settle(store().get_user_profile_view());
  EXPECT_EQ(taken["favorite_color"], "青");
  // The taken record was never saved, yet the read still finds the colour, because it comes from
  // the file.
  EXPECT_EQ(sm.profile_store().get_user_profile()["favorite_color"], "青");

  // The read just above loaded the profile again, so there is a record to take a second time.
  Json settled = store().take_profile_to_settle(store().get_user_profile_view());
  settled["favorite_color"] = "赤";
  ASSERT_TRUE(store().save_settled_profile(std::move(settled)));
  EXPECT_EQ(sm.profile_store().get_user_profile()["favorite_color"], "赤");
  // Checks the file as well as the read, so that a settled save kept only in memory would not
  // pass.
  EXPECT_EQ(parse_json_text(slurp(sm._user_profile_path())).value["favorite_color"], "赤");
}

TEST_F(ProfileStoreTest, LifetimeStatsFoldInAFinishedLife) {
  // A stored profile's statistics taken as they stand fold in alike.
  for (const bool clean : {false, true}) {
    SCOPED_TRACE(clean ? "taken as they stand" : "normalised");
    Json profile = sm.profile_store().get_user_profile();
    // Realm 9 is above the highest that the statistics hold, so it is recorded as 5 and not as
    // given.
    store().accumulate_lifetime_stats(profile, Json{{"realm", 9}, {"age", 88}},
                                      Json{{"type", "demon_death"}}, clean);
    store().accumulate_lifetime_stats(profile, Json{{"realm", 2}, {"age", 40}},
                                      Json{{"type", " demon_death "}}, clean);
    // This life has no age; the missing value must not disturb the maximum of 88.
    store().accumulate_lifetime_stats(profile, Json{{"realm", 1}}, Json{{"type", "ascended"}}, clean);
    const Json& s = profile["lifetime_stats"];
    EXPECT_EQ(s["demon_deaths"], 1);  // the padded type is no demon death
    EXPECT_EQ(strings(s["ending_types"]), (std::vector<std::string>{"demon_death", "ascended"}));
    // The padded type is trimmed before it is counted, so it joins demon_death to make 2, even
    // though it was not added to demon_deaths.
    EXPECT_EQ(s["ending_type_counts"], (Json{{"demon_death", 2}, {"ascended", 1}}));
    EXPECT_EQ(s["max_realm"], 5);
    EXPECT_EQ(s["max_age"], 88);
    // Normalising the result changes nothing, so the statistics stay clean enough for the next
    // life to take them as they stand.
    EXPECT_EQ(s, ProfileStore::normalize_lifetime_stats(s));
  }
}

// Counts and types already clean come back as they stand, in their order;
// any other is cleaned whole, as a hand-edited file may hold it.
TEST(ProfileStoreLifetimeStats, CleanCountsStandAndOthersAreCleaned) {
  struct Case {
    const char* what;
    Json counts;
    Json types;
    Json counts_after;
    std::vector<std::string> types_after;
  };
  // In the second case the keys "a" and " a " are the same name once trimmed, so their counts are
  // added, 1 + 2 = 3. In the third, -3 is raised to 0, the empty name is dropped and the type 5
  // becomes the text "5".
  const std::vector<Case> cases = {
      {"clean, out of key order", Json{{"b", 2}, {"a", 0}}, Json::array({"y", "x"}), Json{{"b", 2}, {"a", 0}}, {"y", "x"}},
      {"a padded key joins its twin", Json{{"a", 1}, {" a ", 2}}, Json::array({" x", "x"}), Json{{"a", 3}}, {"x"}},
      {"below zero and an empty name", Json{{"a", -3}, {"", 4}}, Json::array({"", 5}), Json{{"a", 0}}, {"5"}},
      {"a count written as a real", Json{{"a", 2.0}}, Json::array(), Json{{"a", 2}}, {}},
      {"an unsigned count", Json{{"a", std::uint64_t{5}}}, Json::array(), Json{{"a", 5}}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Json stats = ProfileStore::normalize_lifetime_stats(
        Json{{"ending_type_counts", c.counts}, {"ending_types", c.types}, {"max_realm", 2}});
    const Json& counts = stats["ending_type_counts"];
    // The texts are compared so that key order counts too: b before a must come back as b before
    // a.
    EXPECT_EQ(counts.dump(), c.counts_after.dump());
    // A signed and an unsigned 5 compare equal and print alike, so neither check on the counts
    // would notice the difference; the number's own type has to be asked.
    for (const auto& [name, n] : counts.items()) EXPECT_FALSE(n.is_number_unsigned()) << name;
    EXPECT_EQ(strings(stats["ending_types"]), c.types_after);
    EXPECT_EQ(stats["max_realm"], 2);
    // A second pass must leave the result alone, whatever state the first one started from.
    EXPECT_EQ(ProfileStore::normalize_lifetime_stats(stats), stats);
  }
}

TEST_F(ProfileStoreTest, DaoMarksAreRecomputedFromTheCatalogue) {
  FakeCatalog catalog;
  sm.set_dao_mark_catalog(&catalog);
  // The stored totals are deliberately wrong, 9999 points and 999 for fate, and one node carries
  // 99 points. None of them may influence the result.
  write_profile(Json{
      {"dao_marks",
       {{"total_points", 9999},
        {"axis_points", {{"fate", 999}}},
        {"nodes",
         {{"fate_gate_opened", {{"evidence", "终局：飞升而去"}, {"ending_type", "ascended"}, {"age", 300}}},
          {"fate_half_ascended", {{"evidence", "终局：飞升而去"}, {"ending_type", "ascended"}}},
          {"karma_first_debt", {{"evidence", " 此生留下了可辨的命运信号。 "}, {"points", 99}}},
          {"fate_full_lifespan", {{"evidence", "终局：寿尽"}, {"ending_type", "qi_lifespan_end"}}},
          {"removed_mark", {{"evidence", "旧"}}}}}}}});
  Json dao = sm.profile_store().get_dao_mark_profile();
  const Json& nodes = dao["nodes"];
  EXPECT_FALSE(nodes.contains("removed_mark"));
  // The same evidence is stored under two marks. It stands for fate_gate_opened, while
  // fate_half_ascended, which cannot fit an ascended ending, takes the catalogue's summary
  // instead.
  EXPECT_EQ(nodes["fate_gate_opened"]["evidence"], "终局：飞升而去");
  EXPECT_EQ(nodes["fate_gate_opened"]["age"], 300);
  EXPECT_EQ(nodes["fate_gate_opened"]["title"], "天门洞开");
  EXPECT_EQ(nodes["fate_half_ascended"]["evidence"], "你离仙只差一步。");
  // The stock sentence says nothing about this mark, so it gives way to the summary; the spaces
  // around it must not prevent the match.
  EXPECT_EQ(nodes["karma_first_debt"]["evidence"], "你欠下第一笔因果。");
  EXPECT_EQ(nodes["karma_first_debt"]["points"], 10);
  EXPECT_EQ(nodes["fate_full_lifespan"]["evidence"], "终局：寿尽");
  // Fate is 30 + 25 + 15 = 70 and karma 10, which makes the total of 80 below; axes without a mark
  // are still listed, at 0.
  EXPECT_EQ(dao["axis_points"], (Json{{"dao_heart", 0}, {"obsession", 0}, {"karma", 10},
                                      {"fame", 0}, {"fate", 70}}));
  EXPECT_EQ(dao["total_points"], 80);
  EXPECT_EQ(json::get_int(sm.profile_store().get_meta_progression_profile(), "dao_progress"), 4);
  EXPECT_EQ(json::get_int(sm.profile_store().get_meta_progression_profile(), "dao_points_available"), 80);
}

TEST_F(ProfileStoreTest, WithoutTheCatalogueStoredMarksAreKept) {
  // With no catalogue set, the store cannot tell which marks still exist. It keeps both,
  // later_mark included, and adds up their own points, 10 + 20 = 30.
  write_profile(Json{{"dao_marks", {{"nodes", {{"karma_first_debt", {{"axis", "karma"}, {"points", 10}}},
                                               {"later_mark", {{"axis", "fate"}, {"points", 20}}}}}}}});
  Json dao = sm.profile_store().get_dao_mark_profile();
  EXPECT_EQ(dao["nodes"].size(), 2u);
  EXPECT_EQ(dao["total_points"], 30);
}

TEST_F(ProfileStoreTest, UnlockFlagsFollowProgressAndLatchedKeysOnly) {
  // Two known flags are stored as true without the progress or latched key that would earn them,
  // so both must fall back to false.
  write_profile(Json{{"unlocks", {{"origin_editor_unlocked", true}, {"royal_orphan_unlocked", true},
                                  {"custom_flag", 1}}},
                     {"meta_progression",
                      {{"milestone_table_version", 5},
                       {"milestone_latched_keys", {"content:origin:medicine_child"}}}}});
  Json unlocks = sm.profile_store().get_user_profile()["unlocks"];
  EXPECT_EQ(unlocks["dao_mark_gallery_unlocked"], true);  // threshold 0
  EXPECT_EQ(unlocks["origin_editor_unlocked"], false);
  EXPECT_EQ(unlocks["talent_preview_unlocked"], false);
  EXPECT_EQ(unlocks["royal_orphan_unlocked"], false);
  // Comes from the latched key content:origin:medicine_child; the file stores no such flag.
  EXPECT_EQ(unlocks["medicine_child_unlocked"], true);
  EXPECT_EQ(unlocks["sect_heaven_chosen_unlocked"], false);
  // A flag the store has no rule for is kept, with the stored 1 turned into a boolean.
  EXPECT_EQ(unlocks["custom_flag"], true);
}

TEST_F(ProfileStoreTest, FirstWhispersKeepOnlyKnownIds) {
  FakeWhispers whispers;
  sm.set_first_whispers(&whispers);
  EXPECT_TRUE(sm.profile_store().mark_first_whisper_shown("whisper_qi"));
  EXPECT_TRUE(sm.profile_store().mark_first_whisper_shown("whisper_qi"));
  // Marking an unknown id still reports success, but the id is not kept, as the next checks show.
  EXPECT_TRUE(sm.profile_store().mark_first_whisper_shown("no_such_whisper"));
  EXPECT_TRUE(sm.profile_store().is_first_whisper_shown("whisper_qi"));
  EXPECT_FALSE(sm.profile_store().is_first_whisper_shown("no_such_whisper"));
  // The known id was marked twice and appears once, so marking can be repeated without the list
  // growing.
  EXPECT_EQ(strings(sm.profile_store().get_user_profile()["first_whispers_shown"]),
            std::vector<std::string>{"whisper_qi"});
}

TEST_F(ProfileStoreTest, SettingsAreStoredNormalised) {
  // Only part of the settings is given. The missing ones are filled in, the effects volume with
  // 0.75, and the unknown key x is dropped.
  EXPECT_TRUE(sm.profile_store().save_audio_settings(Json{{"music_volume", 0.3}, {"sfx_enabled", false}, {"x", 1}}));
  EXPECT_EQ(sm.profile_store().get_audio_settings(),
            (Json{{"music_enabled", true}, {"sfx_enabled", false}, {"music_volume", 0.3}, {"sfx_volume", 0.75}}));
  EXPECT_TRUE(sm.profile_store().save_visual_theme("jiaomo_xuanjing"));
  EXPECT_EQ(sm.profile_store().get_visual_theme(), "jiaomo_xuanjing");
  // Saving an unknown theme succeeds, but what is stored is the default and not the theme saved
  // before it.
  EXPECT_TRUE(sm.profile_store().save_visual_theme("neon"));
  EXPECT_EQ(sm.profile_store().get_visual_theme(), "qingluan_jinxi");
  EXPECT_TRUE(sm.profile_store().save_font_size("large"));
  EXPECT_EQ(sm.profile_store().get_font_size(), "large");
}

TEST_F(ProfileStoreTest, RefundNoticeIsShownOnce) {
  ASSERT_TRUE(store().set_pending_possession_refund(Json{{"sand", 25}, {"items", {"清心铃"}}}));
  // Reading the notice leaves it in place, so the consuming call that follows still finds it.
  EXPECT_EQ(sm.get_possession_refund_notice()["sand"], 25);
  EXPECT_EQ(sm.consume_possession_refund_notice()["sand"], 25);
  EXPECT_TRUE(sm.consume_possession_refund_notice().empty());
  // Consuming removes the key itself and does not leave an empty record behind.
  EXPECT_FALSE(sm.profile_store().get_user_profile().contains("pending_possession_refund"));
}

TEST_F(ProfileStoreTest, SmallFlagsOfTheAboutPageAndChangelog) {
  EXPECT_FALSE(sm.has_sand_claim_intro_done());
  EXPECT_TRUE(sm.mark_sand_claim_intro_done());
  EXPECT_TRUE(sm.has_sand_claim_intro_done());
  EXPECT_TRUE(sm.mark_changelog_seen(""));
  EXPECT_EQ(sm.get_changelog_seen_version(), "");
  EXPECT_TRUE(sm.mark_changelog_seen("1.4.0"));
  EXPECT_EQ(sm.get_changelog_seen_version(), "1.4.0");
  EXPECT_FALSE(sm.sand().has_claimed_update_sand(""));
  // Finishing the claim intro and marking a changelog as seen are separate from claiming, so
  // neither may count as a claim.
  EXPECT_FALSE(sm.sand().has_claimed_about_sand());
}

TEST_F(ProfileStoreTest, DamagedProfileIsBackedUpBeforeDefaultsReplaceIt) {
  // The text breaks off before its closing brackets, as a half-written file would, though the part
  // that is there looks sound.
  const std::string damaged = "{\"meta_counters\": {\"years\": 12}, \"seen_event_ids\": [\"qi_a\"";
  std::ofstream(sm._user_profile_path()) << damaged;
  // Opened before the first read, because that is when the damage is found and logged.
  LogCapture cap;
  Json p = sm.profile_store().get_user_profile();
  EXPECT_EQ(sm.get_last_error(), "用户存档 JSON 解析失败");
  EXPECT_TRUE(p["seen_event_ids"].empty());
  std::vector<fs::path> backups;
  for (const auto& e : fs::directory_iterator(dir.path()))
    if (e.path().filename().string().rfind("user_profile.json.damaged-", 0) == 0) backups.push_back(e.path());
  ASSERT_EQ(backups.size(), 1u);
  // The backup holds the damaged bytes unchanged, so whatever can still be recovered from them is
  // not lost.
  EXPECT_EQ(slurp(backups[0]), damaged);
  // Nothing was saved explicitly: the read itself has already put a valid profile in place of the
  // damaged one.
  EXPECT_TRUE(parse_json_text(slurp(sm._user_profile_path())).ok());
  EXPECT_EQ(cap.count("SaveManager: 用户存档 JSON 解析失败"), 1);
}

TEST_F(ProfileStoreTest, UnreadableProfileIsNeverOverwritten) {
  // Something sits at the profile's place that cannot be read as a file.
  fs::create_directories(sm._user_profile_path() / "inner");
  Json p = sm.profile_store().get_user_profile();
  EXPECT_EQ(sm.get_last_error(), "无法读取用户存档：21");
  EXPECT_EQ(p["version"], 3);  // defaults serve this read
  p["meta_counters"]["x"] = 1;
  // The record in hand was built from defaults because the real one could not be read, so writing
  // it could destroy a profile that still exists. The save is refused instead.
  EXPECT_FALSE(sm.profile_store().save_user_profile(p));
  EXPECT_EQ(sm.get_last_error(), "用户存档无法读取，已拒绝覆盖：21");
  EXPECT_TRUE(fs::is_directory(sm._user_profile_path() / "inner"));
}

TEST_F(ProfileStoreTest, FailedSaveKeepsThePreviousFile) {
  Json p = sm.profile_store().get_user_profile();
  p["meta_counters"]["kept"] = 1;
  ASSERT_TRUE(sm.profile_store().save_user_profile(p));
  std::string before = slurp(sm._user_profile_path());
  // A folder with something in it occupies the temporary file's name, so that file cannot be
  // opened and the save fails before the real profile is touched.
  fs::create_directories(fs::path(sm._user_profile_path().string() + ".tmp") / "x");
  p["meta_counters"]["kept"] = 2;
  EXPECT_FALSE(sm.profile_store().save_user_profile(p));
  // A save goes to the temporary file first, so a failure there leaves the old bytes whole.
  EXPECT_EQ(slurp(sm._user_profile_path()), before);
  EXPECT_NE(sm.get_last_error().find("无法写入临时文件"), std::string::npos);
}

}  // namespace
}  // namespace xianlu
