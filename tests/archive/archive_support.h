/*
 * Wires a SaveManager on a temporary folder to in-memory fakes, so a test steers the inputs of a
 * settlement and reads back what came out. The test fills the judge's id lists and calls the save
 * manager; the judge turns those ids into copies of catalogue rows and keeps the snapshots it was
 * handed, while the platform and event fakes record the calls that reach them. Stored state is
 * read back through the profile store, not from the fakes. The save manager holds raw pointers
 * into the fixture, so the fakes have to live as long as it does.
 */
#pragma once
// A save facade in a temporary folder with a small fixture catalogue, a
// judge that lights the marks a test names, a recording platform and an
// analytics capture: what the archive, settlement, sand and redeem tests share.

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "core/json.h"
#include "core/sha256.h"
#include "store/save_fakes.h"
#include "state/platform_sink.h"
#include "store/save_manager.h"
#include "support/test_env.h"
#include "hooks/archive_hooks.h"

namespace xianlu::test {

// The life key as archives already store it: the sha256 of the compact text
// of the sorted copy of {character, ending, event_count}.
inline std::string stored_form_of_life_key(const Json& character, const Json& ending, std::int64_t event_count) {
  // A negative count hashes like zero: -3 and 0 give the same key for the same character and
  // ending.
  Json life{{"character", character}, {"ending", ending}, {"event_count", std::max<std::int64_t>(0, event_count)}};
  // The dump arguments are part of the key. No indent and no ASCII escaping means Chinese text is
  // hashed as its UTF-8 bytes, and invalid bytes are replaced instead of throwing. Changing any of
  // them gives a different hash for the same life.
  return sha256_hex(SaveManager::_file_order(life).dump(-1, ' ', false, Json::error_handler_t::replace));
}

// Twenty plain rows (mark_01..mark_20, 10 points), two epic rows (one of them
// lit by a profile counter) and the two star-field marks.
class FixtureCatalog : public DaoMarkCatalogView {
 public:
  FixtureCatalog() {
    for (int i = 1; i <= 20; ++i) {
      char id[16];
      // Zero padding makes the first id mark_01, not mark_1; tests must name it that way. The
      // longest id takes 7 characters and a terminator, well inside the buffer.
      std::snprintf(id, sizeof id, "mark_%02d", i);
      add({{"id", id}, {"axis", "karma"}, {"points", 10}, {"title", std::string("印记") + id}, {"summary", "你做过一件事。"}});
    }
    add({{"id", "epic_sword"}, {"axis", "fate"}, {"points", 30}, {"title", "一剑开天"}, {"summary", "你一剑开天。"}});
    // The anchor is only data here: FixtureJudge copies it along with the row but never compares
    // the counter with its minimum.
    add({{"id", "epic_counter"}, {"axis", "fate"}, {"points", 30}, {"title", "百世轮回"}, {"summary", "你历经百世。"},
         {"counter_anchor", {{"scope", "profile"}, {"name", "random_all.starts"}, {"min", 1}}}});
    add({{"id", "past_lives_demon_starfield"}, {"axis", "fate"}, {"points", 25}, {"title", "群星堕魔"},
         {"summary", "前世群星尽染魔气。"}});
    add({{"id", "past_lives_sanxian_starfield"}, {"axis", "fate"}, {"points", 25}, {"title", "散仙星野"},
         {"summary", "前世多作散仙。"}});
  }
  Json get_node(const std::string& node_id) const override {
    for (const Json& r : rows)
      if (json::get_string(r, "id") == node_id) return r;
    // An unknown id yields an empty object, not null, so callers can still add keys to the result.
    return Json::object();
  }
  std::vector<std::string> get_unlocked_rewards(std::int64_t) const override { return {}; }
  std::vector<std::string> lifespan_natural_endings() const override { return {}; }
  Json get_nodes() const override { return rows; }
  // Keys are the faction names a snapshot carries, values are ids that must also exist in rows,
  // because the judge looks them up there.
  Json star_field_faction_nodes() const override {
    return Json{{"堕魔", "past_lives_demon_starfield"}, {"散仙", "past_lives_sanxian_starfield"}};
  }
  Json rows = Json::array();

 private:
  void add(Json row) { rows.push_back(std::move(row)); }
};

// Lights the ids it is told to, as catalogue rows with evidence; the star
// marks only when the snapshot carries their faction.
class FixtureJudge : public DaoMarkJudge {
 public:
  // Keeps a reference, so the catalogue must outlive the judge.
  explicit FixtureJudge(const FixtureCatalog& catalog) : _catalog(catalog) {}
  std::vector<std::string> end_ids;
  std::vector<std::string> mid_ids;
  // Mutable because the evaluate methods are const. End and mid-run calls append to this one list
  // in call order.
  mutable std::vector<Json> snapshots;

  // Returns the end_ids marks in their given order, then at most one star mark. With faction 堕魔
  // the last entry is past_lives_demon_starfield; a faction the catalogue does not map adds
  // nothing. A star id also listed in end_ids would appear twice, as duplicates are not removed.
  Json evaluate(const Json& snapshot, const Json&) const override {
    snapshots.push_back(snapshot);
    Json out = marks(end_ids);
    const std::string faction = json::get_string(snapshot, "past_lives_star_faction");
    const std::string star = json::get_string(_catalog.star_field_faction_nodes(), faction);
    if (!star.empty()) out.push_back(mark(star));
    return out;
  }
  Json evaluate_mid_run(const Json& snapshot) const override {
    snapshots.push_back(snapshot);
    return marks(mid_ids);
  }

 private:
  // An id absent from the catalogue still produces a mark, holding evidence but no id.
  Json mark(const std::string& id) const {
    Json m = _catalog.get_node(id);
    m["evidence"] = "测试所见：" + id;
    return m;
  }
  Json marks(const std::vector<std::string>& ids) const {
    Json out = Json::array();
    for (const auto& id : ids) out.push_back(mark(id));
    return out;
  }
  const FixtureCatalog& _catalog;
};

class FakePlatform : public SavePlatformView {
 public:
  std::vector<std::pair<std::int64_t, std::int64_t>> daohen;
  std::vector<std::int64_t> ending_scores;
  int settled_calls = 0;
  std::string account;
  std::vector<std::pair<std::string, std::int64_t>> ad_requests;

  void submit_daohen(std::int64_t lit, std::int64_t points) override { daohen.emplace_back(lit, points); }
  void submit_ending_score(std::int64_t score) override { ending_scores.push_back(score); }
  void on_dao_marks_settled() override { ++settled_calls; }
  bool is_first_session() override { return true; }
  // Answers that the request is queued and grants nothing itself; a test that needs the reward has
  // to deliver it separately.
  Json request_rewarded_ad(const std::string& placement, std::int64_t amount) override {
    ad_requests.emplace_back(placement, amount);
    return Json{{"ok", true}, {"code", "rewarded_ad_request_queued"}, {"placement", placement}};
  }
  std::string verified_account_id() override { return account; }
};

// Every track_event of the scope.
class EventCapture {
 public:
  // The handler is set through a static call and captures this, so the destructor has to clear it
  // before the event list goes away. Clearing sets null and does not restore an earlier handler,
  // so keep one capture alive at a time.
  EventCapture() {
    PlatformSink::set_track_event_handler([this](const std::string& name, const Json& properties) {
      events.emplace_back(name, properties);
      return Json{{"ok", true}};
    });
  }
  ~EventCapture() { PlatformSink::set_track_event_handler(nullptr); }
  std::vector<Json> named(const std::string& name) const {
    std::vector<Json> out;
    for (const auto& [n, p] : events)
      if (n == name) out.push_back(p);
    return out;
  }
  std::vector<std::pair<std::string, Json>> events;
};

// Binary mode keeps line endings as stored, for byte comparisons. A file that cannot be opened
// reads as an empty string, the same as an empty file.
inline std::string read_text(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Counts how often the run state is told to read its recent-run sets again.
class ForgettingRunState : public FakeRunState {
 public:
  int forgets = 0;
  void forget_recent_run_memory() override { ++forgets; }
};

// Members are built in declaration order, whatever the initialiser list says: dir before sm, which
// takes its path, and catalog before judge, which refers to it. With sm last, it is destroyed
// first, while the fakes it points to still exist.
class ArchiveFixture : public ::testing::Test {
 protected:
  ArchiveFixture() : judge(catalog), sm(dir.path()) {
    sm.set_dao_mark_catalog(&catalog);
    sm.set_dao_mark_judge(&judge);
    sm.set_platform(&platform);
    sm.set_analytics(&analytics);
    sm.set_run_state(&run_state);
    // Reads the member at each call, so a test moves time by assigning to now.
    sm.set_clock_for_tests([this] { return now; });
  }

  // The next profile write cannot open its temporary file.
  void block_profile_save() { block(sm._user_profile_path()); }
  void block_archive_save() { block(sm._ending_archive_path()); }
  // Works whichever of the two was blocked, or neither, since removing an absent path is not an
  // error. The error code keeps other failures from throwing.
  void unblock_saves() {
    std::error_code ec;
    std::filesystem::remove_all(std::filesystem::path(sm._user_profile_path().string() + ".tmp"), ec);
    std::filesystem::remove_all(std::filesystem::path(sm._ending_archive_path().string() + ".tmp"), ec);
  }

  // A missing balance reads as -1, which tells it apart from a real balance of 0.
  std::int64_t balance() {
    return json::get_int(sm.profile_store().get_meta_progression_profile(), "reincarnation_sand", -1);
  }
  // Rewrites the whole stored profile with one field changed, so call it before
  // block_profile_save. A failed assertion leaves only this helper; the calling test carries on.
  void set_balance(std::int64_t sand) {
    Json p = sm.profile_store().get_user_profile();
    p["meta_progression"]["reincarnation_sand"] = sand;
    ASSERT_TRUE(sm.profile_store().save_user_profile(p));
  }
  // Lights the given fixture marks in the stored profile.
  void light(const std::vector<std::string>& ids) {
    Json p = sm.profile_store().get_user_profile();
    for (const auto& id : ids) {
      Json e = catalog.get_node(id);
      e["evidence"] = "早已点亮";
      e["unlocked_at_unix"] = 1;
      p["dao_marks"]["nodes"][id] = e;
    }
    ASSERT_TRUE(sm.profile_store().save_user_profile(p));
  }
  std::set<std::string> lit_ids() {
    std::set<std::string> out;
    const Json dao = sm.profile_store().get_dao_mark_profile();
    // The nodes reference points into dao, so the profile copy is held in a named local for the
    // whole loop.
    const Json& nodes = json::object_ref(dao, "nodes");
    for (auto it = nodes.begin(); it != nodes.end(); ++it) out.insert(it.key());
    return out;
  }

  static Json character(const std::string& name = "沈青舟", std::int64_t realm = 3) {
    return Json{{"name", name},         {"age", 180},         {"realm", realm},
                {"origin_id", "hanmen"}, {"talent_id", "wulinggen"}, {"tags", Json::array()},
                {"stats", {{"combat_power", 40}, {"fortune", 8}}}};
  }
  // 2 + realm 3 (4) + this ending (6) with no events or marks: 12 sand.
  static Json ending(const std::string& type = "golden_core_success") {
    return Json{{"type", type}, {"title", "金丹大成"}, {"fulfillment_tier", "renown"}};
  }

  // Keeps list order and duplicates, unlike lit_ids, so tests can check both.
  static std::vector<std::string> ids_of(const Json& list) {
    std::vector<std::string> out;
    for (const Json& e : list) out.push_back(json::get_string(e, "id"));
    return out;
  }

  TempDir dir;
  FixtureCatalog catalog;
  FixtureJudge judge;
  FakePlatform platform;
  FakeAnalytics analytics;
  ForgettingRunState run_state;
  EventCapture events;
  double now = 1790000000.5;
  SaveManager sm;

 private:
  void block(const std::filesystem::path& target) {
    // A directory standing at the temporary file's path cannot be opened as a file for writing.
    // The child x keeps it non-empty, so a plain remove of that path fails too and the block stays
    // until unblock_saves.
    std::filesystem::create_directories(std::filesystem::path(target.string() + ".tmp") / "x");
  }
};

}  // namespace xianlu::test
