// The small saves of a life's cards (a meta counter, a first whisper shown,
// a yize stack) change the profile in memory in place: the file and the copy
// they leave must be exactly what a whole save of the changed profile leaves,
// and a failed write must leave both as they were.

#include <algorithm>
#include <fstream>
#include <functional>
#include <sstream>

#include <gtest/gtest.h>

#include "core/log.h"
#include "core/text.h"
#include "store/save_manager.h"
#include "support/test_env.h"

namespace xianlu {
namespace {

namespace fs = std::filesystem;

// Opened in binary so the comparison sees the exact bytes, with no newline translation. A file
// that cannot be opened gives an empty string.
std::string slurp_profile(const SaveManager& sm) {
  std::ifstream in(sm._user_profile_path(), std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// The default of -1 marks an absent counter, so a test can tell a name that is not stored from one
// stored as 0.
std::int64_t counter_of(const Json& profile, const std::string& name) {
  return json::get_int(json::object_ref(profile, "meta_counters"), name, -1);
}

// A fixed table of two ids. STORED_PROFILE already lists whisper_body as shown, which leaves
// whisper_qi as the one known whisper still to be marked.
class KnownWhispers : public FirstWhisperView {
 public:
  bool has_id(const std::string& id) const override { return id == "whisper_qi" || id == "whisper_body"; }
};

// A profile as another program might leave it: keys out of order, keys the
// normaliser does not know, counters unsorted.
const char* const STORED_PROFILE = R"({
  "zz_unknown": {"b": 1, "a": [3, {"y": 1, "x": 2}]},
  "meta_counters": {"mid.b": 4, "beat.clan_a": 2, "zeta": 1},
  "first_whispers_shown": ["whisper_body"],
  "aa_unknown": "kept",
  "random_all_counter_reset_version": "v544",
  "audio": {"music_volume": 0.5},
  "yize_stacks": {"spirit_transformation": 1, "foundation": 2}
})";

// The whole save the small saves stand in for, as it was written before them.
bool add_by_whole_save(SaveManager& sm, const std::string& name, std::int64_t amount) {
  Json profile = sm.profile_store().get_user_profile();
  Json& counters = profile["meta_counters"];
  // The sum is not clamped here: with mid.b at 6, adding -50 puts -44 into the profile, and the 0
  // read back at the end of the first test comes from the store.
  counters[name] = json::get_int(counters, name) + amount;
  return sm.profile_store().save_user_profile(profile);
}

bool whisper_by_whole_save(SaveManager& sm, const std::string& id) {
  // A whisper already shown counts as success and writes nothing, so a repeat neither fails nor
  // adds a second entry.
  if (sm.profile_store().is_first_whisper_shown(id)) return true;
  Json profile = sm.profile_store().get_user_profile();
  // Unknown and blank ids are appended as well. What becomes of them is left to save_user_profile,
  // and that outcome is what the small save has to match.
  profile["first_whispers_shown"].push_back(text::trim(id));
  return sm.profile_store().save_user_profile(profile);
}

// A missing or negative count reads as 0, so the first stack added to a target is always 1.
std::int64_t stacks_of(SaveManager& sm, const std::string& target) {
  return std::max<std::int64_t>(
      0, json::get_int(json::object_ref(*sm.profile_store().get_user_profile_view(), "yize_stacks"), target));
}

bool add_stack_by_whole_save(SaveManager& sm, const std::string& target) {
  Json profile = sm.profile_store().get_user_profile();
  Json stacks = json::get_object(profile, "yize_stacks");
  // The count comes from the store, not from the local copy. The two agree because nothing has
  // been saved since the copy was taken.
  stacks[target] = stacks_of(sm, target) + 1;
  profile["yize_stacks"] = std::move(stacks);
  return sm.profile_store().save_user_profile(profile);
}

bool drop_stacks_by_whole_save(SaveManager& sm, const std::string& target) {
  Json profile = sm.profile_store().get_user_profile();
  Json stacks = json::get_object(profile, "yize_stacks");
  // Erasing a target that has no entry changes nothing, yet the profile is still saved, as in the
  // nascent_soul step.
  stacks.erase(target);
  profile["yize_stacks"] = std::move(stacks);
  return sm.profile_store().save_user_profile(profile);
}

// One change in two forms. Each form runs on its own SaveManager, and the returned results are
// compared as well as the profiles.
struct Step {
  const char* what;
  std::function<bool(SaveManager&)> small;
  std::function<bool(SaveManager&)> whole;
};

Step counter_step(const char* what, std::string name, std::int64_t amount) {
  // The lambdas capture by value because they run long after this function's parameters are gone.
  return {what, [=](SaveManager& sm) { return sm.profile_store().add_meta_counter(name, amount); },
          [=](SaveManager& sm) { return add_by_whole_save(sm, name, amount); }};
}

Step whisper_step(const char* what, std::string id) {
  return {what, [=](SaveManager& sm) { return sm.profile_store().mark_first_whisper_shown(id); },
          [=](SaveManager& sm) { return whisper_by_whole_save(sm, id); }};
}

Step stack_step(const char* what, std::string target) {
  // set_yize_stacks takes the new total, not an increment. The current count is read when the step
  // runs, not when the list is built, so the second golden_core step builds on what the first one
  // left.
  return {what, [=](SaveManager& sm) { return sm.profile_store().set_yize_stacks(target, stacks_of(sm, target) + 1); },
          [=](SaveManager& sm) { return add_stack_by_whole_save(sm, target); }};
}

Step drop_step(const char* what, std::string target) {
  // nullopt asks for the entry to be removed, so the matching whole save erases the key instead of
  // storing 0.
  return {what, [=](SaveManager& sm) { return sm.profile_store().set_yize_stacks(target, std::nullopt); },
          [=](SaveManager& sm) { return drop_stacks_by_whole_save(sm, target); }};
}

// Two managers over separate directories that start from the same file. The directories are
// declared before the managers because members are built in declaration order and each manager
// needs its path.
struct Pair {
  test::TempDir small_dir, whole_dir;
  SaveManager small{small_dir.path()}, whole{whole_dir.path()};
  KnownWhispers whispers;
  Pair() {
    for (SaveManager* sm : {&small, &whole}) {
      // Both managers get the same fixed time, so nothing taken from the clock can make their
      // files differ.
      sm->set_clock_for_tests([] { return 1700000000.0; });
      sm->set_first_whispers(&whispers);
      // The stream is a temporary, so the file is flushed and closed at the end of this statement,
      // before a test first asks for the profile.
      std::ofstream(sm->_user_profile_path()) << STORED_PROFILE;
    }
  }
};

TEST(ProfileSmallSaves, LeaveTheFileAndTheCopyAWholeSaveLeaves) {
  // The steps build on each other, so their order matters: mid.b goes from 4 to 6 before the fall
  // of 50, and the repeated whisper needs the padded one before it.
  const Step steps[] = {
      // The first small save after reading another program's file takes the whole save.
      counter_step("existing counter", "mid.b", 2),
      counter_step("new name sorted first", "aaa.first", 1),
      counter_step("new name sorted in the middle", "beat.clan_b", 3),
      counter_step("new name sorted last", "zzz.last", 1),
      counter_step("a fall below zero stops at zero", "mid.b", -50),
      counter_step("a beat skin moved back", "beat.clan_a", -1),
      counter_step("an empty name", "", 2),
      whisper_step("a known whisper, padded", "  whisper_qi "),
      whisper_step("the same whisper again", "whisper_qi"),
      whisper_step("a whisper the table does not know", "no_such_whisper"),
      whisper_step("an empty whisper id", "   "),
      stack_step("a yize stack", "golden_core"),
      stack_step("a stack of a lower target", "qi"),
      stack_step("a second stack", "golden_core"),
      stack_step("a target the table does not keep", "mortal"),
      drop_step("the stacks of a target used up", "golden_core"),
      drop_step("a target without stacks", "nascent_soul"),
      counter_step("a counter after the whispers and stacks", "zeta", 5),
  };
  Pair pair;
  for (const Step& step : steps) {
    // This compares the two results and does not require success, so a step that both ways refuse
    // also passes. A mismatch ends the test, since later steps would start from different
    // profiles.
    ASSERT_EQ(step.small(pair.small), step.whole(pair.whole)) << step.what;
    EXPECT_EQ(pair.small.profile_store().get_user_profile_view()->dump(),
              pair.whole.profile_store().get_user_profile_view()->dump())
        << step.what;
    EXPECT_EQ(slurp_profile(pair.small), slurp_profile(pair.whole)) << step.what;
  }
  // What the small saves wrote reads back as the copy they kept.
  const std::string kept = pair.small.profile_store().get_user_profile_view()->dump();
  // A new manager has no copy in memory, so its profile has to come from the file.
  SaveManager reread(pair.small_dir.path());
  reread.set_clock_for_tests([] { return 1700000000.0; });
  reread.set_first_whispers(&pair.whispers);
  EXPECT_EQ(reread.profile_store().get_user_profile_view()->dump(), kept);
  EXPECT_EQ(counter_of(reread.profile_store().get_user_profile(), "mid.b"), 0);
  EXPECT_EQ(counter_of(reread.profile_store().get_user_profile(), "aaa.first"), 1);
}

TEST(ProfileSmallSaves, AViewHeldAcrossASmallSaveStaysAsItWas) {
  Pair pair;
  // The first save after the file is read takes the whole save, so this one comes before the view
  // is taken. It brings mid.b from 4 to 5.
  ASSERT_TRUE(pair.small.profile_store().add_meta_counter("mid.b", 1));
  ProfileStore::View held = pair.small.profile_store().get_user_profile_view();
  // The view is still alive here, so the store must not change the object it points to.
  ASSERT_TRUE(pair.small.profile_store().add_meta_counter("mid.b", 1));
  ASSERT_TRUE(pair.small.profile_store().mark_first_whisper_shown("whisper_qi"));
  EXPECT_EQ(counter_of(*held, "mid.b"), 5);
  EXPECT_EQ(json::array_ref(*held, "first_whispers_shown").size(), 1u);
  EXPECT_EQ(counter_of(*pair.small.profile_store().get_user_profile_view(), "mid.b"), 6);
}

TEST(ProfileSmallSaves, AFailedWriteLeavesTheCopyAndTheFileAsTheyWere) {
  struct Case {
    const char* what;
    bool hold_a_view;  // a reader holds the copy, so the save edits a copy of it
  };
  for (const Case& c : {Case{"edited in place", false}, Case{"edited on a copy", true}}) {
    Pair pair;
    SaveManager& sm = pair.small;
    ASSERT_TRUE(sm.profile_store().add_meta_counter("mid.b", 1));
    const std::string file_before = slurp_profile(sm);
    // The view used here is a temporary that is gone after this statement, so it does not count as
    // a reader in the case edited in place.
    const std::string copy_before = sm.profile_store().get_user_profile_view()->dump();
    ProfileStore::View held = c.hold_a_view ? sm.profile_store().get_user_profile_view() : nullptr;
    const fs::path tmp = sm._user_profile_path().string() + ".tmp";
    // A directory at the temporary file's path makes opening it for writing fail, and the child
    // keeps it from being removed as an empty directory.
    fs::create_directories(tmp / "x");  // the temporary file cannot be opened
    {
      LogCapture quiet;
      EXPECT_FALSE(sm.profile_store().add_meta_counter("mid.b", 1)) << c.what;
      // Here the undo has to take out a name that was not there before, while for mid.b it has to
      // bring back the old value of 5.
      EXPECT_FALSE(sm.profile_store().add_meta_counter("new.name", 1)) << c.what;
      EXPECT_FALSE(sm.profile_store().mark_first_whisper_shown("whisper_qi")) << c.what;
    }
    EXPECT_EQ(sm.profile_store().get_user_profile_view()->dump(), copy_before) << c.what;
    EXPECT_EQ(slurp_profile(sm), file_before) << c.what;
    EXPECT_FALSE(sm.get_last_error().empty()) << c.what;

    // Once the disk takes writes again, the next small save goes through.
    fs::remove_all(tmp);
    // The amount differs from the failed attempt's 1, so a leftover from that attempt would show
    // as 3 instead of 2.
    ASSERT_TRUE(sm.profile_store().add_meta_counter("new.name", 2)) << c.what;
    SaveManager fresh(pair.small_dir.path());
    EXPECT_EQ(counter_of(fresh.profile_store().get_user_profile(), "new.name"), 2) << c.what;
    // 5 is the stored 4 plus the one add that succeeded; a failed add that had stuck would give 6.
    EXPECT_EQ(counter_of(fresh.profile_store().get_user_profile(), "mid.b"), 5) << c.what;
    EXPECT_TRUE(sm.get_last_error().empty()) << c.what;
  }
}

TEST(ProfileSmallSaves, AFileReplacedFromOutsideIsReadBeforeTheNextSmallSave) {
  Pair pair;
  SaveManager& sm = pair.small;
  ASSERT_TRUE(sm.profile_store().add_meta_counter("mid.b", 1));
  // The cloud restore replaces the file through the facade's writer.
  ASSERT_TRUE(sm.atomic_write_text(sm._user_profile_path(),
                                   R"({"meta_counters": {"mid.b": 40}, "random_all_counter_reset_version": "v544"})"));
  // The new file must be read first: 40 + 2 gives 42, while adding to the old copy would give 5 +
  // 2 = 7.
  ASSERT_TRUE(sm.profile_store().add_meta_counter("mid.b", 2));
  SaveManager fresh(pair.small_dir.path());
  EXPECT_EQ(counter_of(fresh.profile_store().get_user_profile(), "mid.b"), 42);
  EXPECT_EQ(counter_of(fresh.profile_store().get_user_profile(), "zeta"), -1) << "the replaced file's counters only";
}

}  // namespace
}  // namespace xianlu
