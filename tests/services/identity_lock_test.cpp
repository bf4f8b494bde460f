// The setup identity lock and the key-value file it lives in.

#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "core/config_file.h"
#include "data/identity_lock.h"
#include "services/services.h"
#include "store/save_manager.h"
#include "support/test_env.h"

namespace xianlu {
namespace {

namespace fs = std::filesystem;

// Reads a file as raw bytes; binary mode leaves line ends untouched, so two results can be
// compared byte for byte. A file that cannot be opened gives an empty string, not an error.
std::string slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

TEST(ConfigFile, ReadsSectionsKeysAndTypedValues) {
  ConfigFile cfg;
  ASSERT_TRUE(cfg.parse("; note\n[identity_lock]\nname_locked=true\nname = \"沈 青舟\"\n\n[other]\nlevel=3\n"));
  EXPECT_EQ(cfg.get_value("identity_lock", "name_locked"), true);
  EXPECT_EQ(cfg.get_value("identity_lock", "name"), "沈 青舟");
  EXPECT_EQ(cfg.get_value("other", "level"), 3);
  // The third argument is the answer for an absent key; it is not written into the config.
  EXPECT_EQ(cfg.get_value("other", "missing", "def"), "def");
  EXPECT_EQ(cfg.sections(), (std::vector<std::string>{"identity_lock", "other"}));

  // The written form is stable: the note line and the spaces around "=" are gone after the first
  // to_text, so parsing that text and writing it again changes nothing.
  ConfigFile again;
  ASSERT_TRUE(again.parse(cfg.to_text()));
  EXPECT_EQ(again.to_text(), cfg.to_text());
  EXPECT_EQ(cfg.to_text(), "[identity_lock]\nname_locked=true\nname=\"沈 青舟\"\n\n[other]\nlevel=3\n");
}

TEST(ConfigFile, MalformedTextLeavesNothing) {
  // In order: a key before a section header, a line without "=", a text value without quotes, an
  // unclosed header. The middle two open [s] correctly first, so an empty section list shows that
  // a failed parse drops what it had already read.
  for (const char* text : {"name=1\n", "[s]\nno equals\n", "[s]\nname=unquoted\n", "[s\nname=1\n"}) {
    SCOPED_TRACE(text);
    ConfigFile cfg;
    EXPECT_FALSE(cfg.parse(text));
    EXPECT_TRUE(cfg.sections().empty());
  }
}

class IdentityLockTest : public ::testing::Test {
 protected:
  IdentityLockTest() : services(ServicesConfig{dir.path(), test::repo_root()}) {}
  fs::path cfg_path() const { return dir / CharacterIdentityLock::CFG_FILE_NAME; }

  // Must stay declared before services. Members are built in declaration order and the constructor
  // hands dir.path() to services; destruction runs in reverse, so services is torn down while the
  // directory object still exists.
  test::TempDir dir;
  Services services;
};

TEST_F(IdentityLockTest, MissingOrMalformedFileGivesTheDefaults) {
  // The lock's functions are static and are given no services, yet they must resolve to the
  // directory this fixture's services were built on.
  EXPECT_EQ(CharacterIdentityLock::CFG_PATH(), cfg_path());
  EXPECT_EQ(CharacterIdentityLock::load_state(), CharacterIdentityLock::default_state());
  // The unnamed stream is destroyed at the end of the statement, which flushes and closes the file
  // before load_state reads it. The unquoted value makes the whole text malformed, so the defaults
  // come back, not a half-read lock.
  std::ofstream(cfg_path()) << "[identity_lock]\nname_locked=yes please\n";
  EXPECT_EQ(CharacterIdentityLock::load_state(), CharacterIdentityLock::default_state());
}

TEST_F(IdentityLockTest, StoredValuesAreNormalisedOnLoad) {
  std::ofstream(cfg_path()) << "[identity_lock]\nname_locked=true\ngender_locked=true\n"
                               "name=\"  林晚  \"\ngender=\"Female\"\n";
  IdentityLockState s = CharacterIdentityLock::load_state();
  EXPECT_TRUE(s.name_locked);
  EXPECT_TRUE(s.gender_locked);
  EXPECT_EQ(s.name, "林晚");
  EXPECT_EQ(s.gender, "male");  // only exactly "female" is female
}

TEST_F(IdentityLockTest, SaveKeepsTheFilesOtherKeysAndRoundTrips) {
  // One foreign key sits inside the lock's own section and one in another section. Both survive
  // only if the save merges into the file's present content and does not write a fresh one.
  std::ofstream(cfg_path()) << "[identity_lock]\nnote=\"keep\"\n\n[window]\nwidth=720\n";
  IdentityLockState s;
  s.name_locked = true;
  s.name = " 沈青舟 ";
  s.gender_locked = true;
  s.gender = "female";
  CharacterIdentityLock::save_state(s);
  IdentityLockState back = CharacterIdentityLock::load_state();
  EXPECT_EQ(back.name, "沈青舟");
  EXPECT_EQ(back.gender, "female");
  EXPECT_TRUE(back.name_locked && back.gender_locked);
  ConfigFile cfg;
  ASSERT_EQ(cfg.load(cfg_path()), ConfigFile::LoadStatus::ok);
  EXPECT_EQ(cfg.get_value("identity_lock", "note"), "keep");
  EXPECT_EQ(cfg.get_value("window", "width"), 720);
}

TEST_F(IdentityLockTest, SaveGoesThroughATemporaryFile) {
  CharacterIdentityLock::save_state(IdentityLockState{true, false, "旧名", "male"});
  std::string before = slurp(cfg_path());
  // With the temporary file blocked the write fails whole; the lock on disk stays.
  fs::create_directories(fs::path(cfg_path().string() + ".tmp") / "x");
  CharacterIdentityLock::save_state(IdentityLockState{true, false, "新名", "male"});
  EXPECT_EQ(slurp(cfg_path()), before);
  EXPECT_EQ(CharacterIdentityLock::load_state().name, "旧名");
  // The blocking directory has a child, so remove_all is needed; while it stands, the next save
  // could not create its temporary file either.
  fs::remove_all(fs::path(cfg_path().string() + ".tmp"));

  // It is the facade's writer, renames and retries included.
  std::vector<fs::path> renamed;
  services.save_manager().set_write_hooks_for_tests(
      [&](const fs::path& from, const fs::path& to) {
        renamed.push_back(to);
        // The first call answers -1 without touching the disk, the second does the real rename.
        // One retry therefore leaves the same target in the list twice, and the new name on disk.
        return renamed.size() == 1 ? -1 : std::rename(from.c_str(), to.c_str());
      },
      [](int) {});
  CharacterIdentityLock::save_state(IdentityLockState{true, false, "新名", "male"});
  EXPECT_EQ(renamed, (std::vector<fs::path>{cfg_path(), cfg_path()}));
  EXPECT_EQ(CharacterIdentityLock::load_state().name, "新名");
}

// An interrupted write can leave the lock only in its temporary file (the
// target already removed); the next read or save must not fall back to the
// defaults over it.
TEST_F(IdentityLockTest, LeftoverTemporaryFileIsRecoveredOrDropped) {
  const std::string kept = "[identity_lock]\nname_locked=true\nname=\"旧名\"\n";
  const std::string whole = "[identity_lock]\nname_locked=true\nname=\"新名\"\n\n[window]\nwidth=720\n";
  // Cut off inside the quoted name, so it cannot parse as a whole file.
  const std::string torn = "[identity_lock]\nname_locked=true\nname=\"新";
  struct Case {
    const char* name;
    const std::string* target;  // nullptr: no target file
    const std::string* tmp;
    const char* expect_name;  // "": the defaults
  } cases[] = {
      {"target missing, whole tmp", nullptr, &whole, "新名"},
      {"target whole, whole tmp", &kept, &whole, "旧名"},
      {"target missing, torn tmp", nullptr, &torn, ""},
  };
  fs::path tmp = cfg_path().string() + ".tmp";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove(cfg_path());
    // A whole target wins over a whole temporary file: the second case keeps 旧名 although the
    // leftover holds 新名.
    if (c.target) std::ofstream(cfg_path()) << *c.target;
    std::ofstream(tmp) << *c.tmp;
    IdentityLockState s = CharacterIdentityLock::load_state();
    EXPECT_EQ(s.name, c.expect_name);
    // The flag must agree with the name: both whole texts lock it, while the defaults leave it off
    // with an empty name.
    EXPECT_EQ(s.name_locked, std::string(c.expect_name) != "");
    EXPECT_FALSE(fs::exists(tmp));
  }

  // A save recovers first too, so the other sections of the lost write survive.
  fs::remove(cfg_path());
  std::ofstream(tmp) << whole;
  // This save changes just the lock, so a width of 720 afterwards can come only from the leftover
  // file.
  CharacterIdentityLock::save_state(IdentityLockState{false, true, "", "female"});
  ConfigFile cfg;
  ASSERT_EQ(cfg.load(cfg_path()), ConfigFile::LoadStatus::ok);
  EXPECT_EQ(cfg.get_value("window", "width"), 720);
  EXPECT_EQ(cfg.get_value("identity_lock", "gender"), "female");
}

TEST(IdentityLock, ApplyToCandidate) {
  struct Case {
    const char* name;
    IdentityLockState lock;
    Json candidate;
    bool changed;
    Json expected;
  } cases[] = {
      {"both off", {false, false, "林晚", "female"}, {{"name", "沈青舟"}, {"gender", "male"}}, false,
       {{"name", "沈青舟"}, {"gender", "male"}}},
      {"locked empty name", {true, false, "  ", "male"}, {{"name", "沈青舟"}}, false, {{"name", "沈青舟"}}},
      {"already equal", {true, true, "林晚", "female"}, {{"name", "林晚"}, {"gender", "female"}}, false,
       {{"name", "林晚"}, {"gender", "female"}}},
      {"name taken", {true, false, " 林晚 ", "male"}, {{"name", "沈青舟"}, {"gender", "male"}}, true,
       {{"name", "林晚"}, {"gender", "male"}}},
      {"gender taken", {false, true, "", "female"}, {{"name", "沈青舟"}, {"gender", "Male"}}, true,
       {{"name", "沈青舟"}, {"gender", "female"}}},
      {"odd gender counts as male", {false, true, "", "male"}, {{"name", "a"}, {"gender", "其他"}}, false,
       {{"name", "a"}, {"gender", "其他"}}},
      {"empty candidate", {true, true, "林晚", "female"}, Json::object(), false, Json::object()},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    // apply_to_candidate edits its argument in place and returns whether it altered something, so
    // each case works on a copy. An unchanged case must leave the Json equal to its input; an
    // empty candidate gains no keys even with both locks on.
    Json candidate = c.candidate;
    EXPECT_EQ(CharacterIdentityLock::apply_to_candidate(c.lock, candidate), c.changed);
    EXPECT_EQ(candidate, c.expected);
  }
}

TEST(IdentityLock, ButtonLabels) {
  EXPECT_EQ(CharacterIdentityLock::button_label("锁名字", true), "锁名字：开");
  EXPECT_EQ(CharacterIdentityLock::button_label("锁性别", false), "锁性别：关");
  EXPECT_EQ(CharacterIdentityLock::normalize_gender("female"), "female");
  // Gender is matched without trimming, unlike the name, so one leading space is enough to turn
  // "female" into "male".
  EXPECT_EQ(CharacterIdentityLock::normalize_gender(" female"), "male");
}

}  // namespace
}  // namespace xianlu
