// What a settled life keeps from the last one instead of reading it again:
// the seen-event ids' index finds what a walk of the list finds, a life's
// first sightings are the same whether the index answers or the list is
// walked, and the star field's reading of the archive is a fresh one's,
// whatever was saved between two lives.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "archive/archive_support.h"
#include "store/ending_archive_store.h"
#include "store/save_manager.h"
#include "store/text_list_index.h"
#include "support/test_env.h"

namespace xianlu {
namespace {

std::int64_t scan(const Json::array_t& list, std::string_view text) {
  for (std::size_t i = 0; i < list.size(); ++i)
    if (list[i].get_ref<const std::string&>() == text) return static_cast<std::int64_t>(i);
  return -1;
}

TEST(TextListIndex, FindsWhatAWalkFindsAsTheListGrows) {
  Json list = Json::array();
  Json::array_t& items = list.get_ref<Json::array_t&>();
  TextListIndex index;
  EXPECT_EQ(index.find(items, "qi_a"), -1);
  // Short, long, shared-prefix and Chinese ids, added a few at a time past
  // several regrowths of the table.
  std::vector<std::string> asked = {"", "q", "qi_a", "仙路", "qi_event_000_tail", "qi_event_000_tai"};
  for (int i = 0; i < 300; ++i) {
    items.emplace_back(i % 3 == 0 ? "qi_event_" + std::to_string(i) + "_tail" : "路" + std::to_string(i));
    if (i % 7 == 0) {
      ASSERT_TRUE(index.extend(items));
    }
    asked.push_back("qi_event_" + std::to_string(i) + "_tai");  // a near miss
  }
  ASSERT_TRUE(index.extend(items));
  EXPECT_EQ(index.size(), items.size());
  for (const Json& v : items) asked.push_back(v.get_ref<const std::string&>());
  for (const std::string& text : asked) EXPECT_EQ(index.find(items, text), scan(items, text)) << text;

  // A text the index never took in is not found, even once it is in the list.
  items.emplace_back("qi_late");
  EXPECT_EQ(index.find(items, "qi_late"), -1);
  // An entry that is no text empties the index.
  items.emplace_back(7);
  EXPECT_FALSE(index.extend(items));
  EXPECT_EQ(index.size(), 0u);
  EXPECT_EQ(index.find(items, "qi_late"), -1);
}

// Lives archived one after another through a manager on disk or in memory,
// with saves of every kind between them: each life's first sightings and the
// stored list are what a walk of the list gives.
class SeenIdsAcrossLives : public ::testing::TestWithParam<bool> {
 protected:
  SeenIdsAcrossLives() : judge(catalog), sm(dir.path(), false, GetParam()) {
    sm.set_dao_mark_catalog(&catalog);
    sm.set_dao_mark_judge(&judge);
    sm.set_clock_for_tests([] { return 1790000000.5; });
  }
  std::vector<std::string> seen() {
    std::vector<std::string> out;
    const Json profile = sm.profile_store().get_user_profile();
    for (const Json& v : json::array_ref(profile, "seen_event_ids")) out.push_back(v.get<std::string>());
    return out;
  }

  test::TempDir dir;
  test::FixtureCatalog catalog;
  test::FixtureJudge judge;
  SaveManager sm;
};

TEST_P(SeenIdsAcrossLives, FirstSightingsFollowTheStoredList) {
  struct Life {
    const char* before;  // what is saved after the previous life
    std::vector<std::string> played;
  };
  const std::vector<Life> lives = {
      {"", {"qi_a", "qi_b", " qi_c", "@whisper", "qi_a"}},
      {"", {"qi_b", "qi_d", "", "仙路"}},
      {"counter", {"qi_d", "qi_e", "qi_a"}},
      {"counter while read", {"qi_e", "qi_f"}},
      {"yize while read", {"qi_g", "qi_f ", "qi_b"}},
      // The same number of ids, other ones: the index must not answer for them.
      {"whole save, same length", {"qi_a", "qi_x0", "qi_h"}},
      {"", {"qi_x1", "qi_a", "qi_h", "qi_i"}},
      {"whole save, one removed", {"qi_i", "qi_x0", "qi_j"}},
      {"", {"qi_j", "qi_k"}},
  };
  std::vector<std::string> model;
  int n = 0;
  for (const Life& life : lives) {
    SCOPED_TRACE(std::string("life ") + std::to_string(n) + " after: " + life.before);
    const std::string before = life.before;
    if (before == "counter") {
      ASSERT_TRUE(sm.profile_store().add_meta_counter("fellow.lore", 1));
    } else if (before == "counter while read" || before == "yize while read") {
      const ProfileStore::View held = sm.profile_store().get_user_profile_view();  // the edit copies the profile
      ASSERT_TRUE(before == "counter while read" ? sm.profile_store().add_meta_counter("fellow.lore", 1)
                                                 : sm.profile_store().set_yize_stacks("qi", 2));
    } else if (before.starts_with("whole save")) {
      Json profile = sm.profile_store().get_user_profile();
      std::vector<std::string> replaced;
      const std::size_t length = model.size() - (before == "whole save, one removed" ? 1 : 0);
      // Other ids but for the last, which a quick check of the list would compare.
      for (std::size_t i = 0; i + 1 < length; ++i) replaced.push_back("qi_x" + std::to_string(i));
      replaced.push_back(model.back());
      profile["seen_event_ids"] = replaced;
      ASSERT_TRUE(sm.profile_store().save_user_profile(profile));
      model = replaced;
    }
    std::int64_t first = 0;
    for (const std::string& raw : life.played) {
      std::string id = raw;
      id.erase(0, id.find_first_not_of(' '));
      id.erase(id.find_last_not_of(' ') + 1);
      if (id.empty() || id[0] == '@' || std::find(model.begin(), model.end(), id) != model.end()) continue;
      model.push_back(id);
      ++first;
    }
    const Json character{{"name", "沈青舟" + std::to_string(n++)}, {"age", 80}, {"realm", 1}, {"tags", Json::array()}};
    ASSERT_TRUE(sm.archive_completed_run(character, Json{{"type", "mortal_old_age"}}, 3, life.played));
    EXPECT_EQ(json::get_int(sm.archive_store().get_archived_endings()[0], "first_seen_count"), first);
    EXPECT_EQ(seen(), model);
  }
}

// The star field read afresh from every entry.
Json fresh_lights(const Json& entries) {
  Json out = Json::array();
  for (const Json& e : entries)
    out.push_back(Json{{"completed_at_unix", e.at("completed_at_unix")},
                       {"character", {{"realm", e.at("character").at("realm")}}},
                       {"ending", {{"type", e.at("ending").at("type")}, {"score", e.at("ending").at("score")}}}});
  return out;
}

TEST_P(SeenIdsAcrossLives, TheKeptStarFieldIsAFreshReading) {
  EndingArchiveStore& archive = sm.archive_store();
  const std::vector<std::string> types = {"mortal_old_age", "demon_death", "qi_lifespan_end"};
  double clock = 1790000000.5;
  sm.set_clock_for_tests([&clock] { return clock; });
  for (int n = 0; n < 34; ++n) {  // past the cap of the archive
    SCOPED_TRACE("life " + std::to_string(n));
    clock += 1.0;
    if (n == 12) {
      ASSERT_TRUE(sm.archive_store().delete_archived_ending(3));
    } else if (n == 20) {
      // The file replaced as a whole: the same ids, other scores.
      Json whole = archive._load_ending_archive();
      for (Json& e : whole["entries"]) e["ending"]["score"] = 7;
      ASSERT_TRUE(archive._save_ending_archive(whole));
    }
    const Json character{{"name", "沈青舟" + std::to_string(n)}, {"age", 60 + n}, {"realm", n % 4}, {"tags", Json::array()}};
    ASSERT_TRUE(sm.archive_completed_run(character, Json{{"type", types[n % 3]}}, 3, {}));
    const Json* entries = archive._held_entries();
    ASSERT_NE(entries, nullptr);
    const Json expected = fresh_lights(*entries);
    EXPECT_EQ(archive._star_lights_of(*entries, true), expected);
    EXPECT_EQ(archive._star_lights_of(*entries, true), expected) << "asked again";
  }
  EXPECT_EQ(archive._held_entries()->size(), static_cast<std::size_t>(SaveManager::MAX_ARCHIVED_ENDINGS));
}

INSTANTIATE_TEST_SUITE_P(DiskAndMemory, SeenIdsAcrossLives, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "in_memory" : "on_disk"; });

}  // namespace
}  // namespace xianlu
