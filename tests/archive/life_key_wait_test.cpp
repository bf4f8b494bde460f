// In memory a batch's life key waits for a reader: however it is read (asked
// for, a file's text, a read of the archive, a copy of the profile) it is the
// key an archive on disk stores at once, and a life archived again pays once.

#include <gtest/gtest.h>

#include <functional>

#include "archive/archive_support.h"
#include "store/ending_archive_store.h"

namespace xianlu {
namespace {

class LifeKeyWaitTest : public test::ArchiveFixture {};

std::string held_key(SaveManager& m) {
  const ProfileStore::View profile = m.profile_store().get_user_profile_view();
  return json::get_string(json::object_ref(*profile, EndingArchiveStore::LAST_SETTLED_LIFE_KEY), "key");
}

TEST_F(LifeKeyWaitTest, AWaitingKeyReadsAsTheStoredFormsKeyAndARepeatPaysOnce) {
  struct Reader {
    const char* what;
    std::function<void(SaveManager&)> read;
  };
  const std::vector<Reader> readers = {
      {"asked for", [](SaveManager& m) { m.archive_store().settled_life_key(); }},
      {"the profile's text", [](SaveManager& m) { m._read_store_file(m._user_profile_path()); }},
      {"the archive read", [](SaveManager& m) { m.archive_store().get_archived_endings(); }},
      {"a copy of the profile", [](SaveManager& m) { m.profile_store().get_user_profile(); }},
  };
  // The entry's character gains a marks member: a life may hold one of its own.
  for (const bool own_marks : {false, true}) {
    for (const Reader& reader : readers) {
      SCOPED_TRACE(std::string(reader.what) + (own_marks ? ", the life with marks of its own" : ""));
      test::TempDir own;
      SaveManager m(own.path() / "never_made", false, true);
      m.set_dao_mark_catalog(&catalog);
      m.set_dao_mark_judge(&judge);
      m.set_clock_for_tests([this] { return now; });
      const auto life = [own_marks](const char* name) {
        Json c = character(name);
        if (own_marks) c["dao_marks_earned"] = Json::array({"旧痕"});
        return c;
      };
      // The third life follows one of another count: its key waits.
      ASSERT_TRUE(m.archive_finished_life(life("一世"), ending(), 1, {"event:a"}));
      ASSERT_TRUE(m.archive_finished_life(life("二世"), ending(), 2, {"event:b"}));
      ASSERT_TRUE(m.archive_finished_life(life("三世"), ending(), 3, {"event:c"}));
      ASSERT_EQ(held_key(m), "");
      const auto balance_of = [&m] {
        return json::get_int(m.profile_store().get_meta_progression_profile(), "reincarnation_sand", -1);
      };
      reader.read(m);
      EXPECT_EQ(held_key(m), test::stored_form_of_life_key(life("三世"), ending(), 3));
      // The same life again finds itself settled: no second entry, no second pay.
      const std::int64_t paid = balance_of();
      ASSERT_TRUE(m.archive_finished_life(life("三世"), ending(), 3, {"event:c"}));
      EXPECT_EQ(m.archive_store().get_archived_endings().size(), 3u);
      EXPECT_EQ(balance_of(), paid);
      // A life with that very ending and count is another life all the same,
      // and one of another count after it waits and is read again.
      ASSERT_TRUE(m.archive_finished_life(life("四世"), ending(), 3, {"event:d"}));
      ASSERT_TRUE(m.archive_finished_life(life("五世"), ending(), 4, {"event:e"}));
      EXPECT_EQ(m.archive_store().get_archived_endings().size(), 5u);
      EXPECT_EQ(m.archive_store().settled_life_key(), test::stored_form_of_life_key(life("五世"), ending(), 4));
    }
  }
}

}  // namespace
}  // namespace xianlu
