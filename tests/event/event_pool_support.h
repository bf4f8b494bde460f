#pragma once
// The event pool tests' fixture: a fake life, id readers and the pool over
// the test content folder.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/log.h"
#include "core/random.h"
#include "event/event_pool.h"
#include "state/record_hints.h"
#include "support/test_env.h"
#include "numeric/numeric_contract.h"
#include "numeric/numeric_model.h"

namespace xianlu::event_pool_test {

namespace fs = std::filesystem;

// The life in progress as the pools see it.
class FakeRun final : public EventRunView {
 public:
  std::vector<std::string> tags;
  std::string talent_id = "danlinggen";
  std::string gender = "male";
  std::string origin = "clan_branch";
  int realm = 1;
  std::int64_t age = 20;
  bool dao = false;
  std::int64_t cultivation = 0;
  std::int64_t lifespan = 0;
  std::int64_t realm_age = -1;
  IdSet all, latest, earlier;
  TextViewSet held;
  std::set<std::string> held_texts;  // the texts the held set views

  // With `keeps_held_set`, the tags also answer from a set that moves on at
  // each change, as the game's own does; hold and drop keep both in step.
  bool keeps_held_set = false;
  void hold(const std::string& tag) {
    if (std::find(tags.begin(), tags.end(), tag) != tags.end()) return;
    tags.push_back(tag);
    held.insert(*held_texts.insert(tag).first);
  }
  void drop(const std::string& tag) {
    std::erase(tags, tag);
    held.erase(tag);
    held_texts.erase(tag);
  }
  const TextViewSet* held_tag_view() const override { return keeps_held_set ? &held : nullptr; }

  std::vector<std::string> get_tags() const override { return tags; }
  std::string get_talent_id() const override { return talent_id; }
  std::string get_gender() const override { return gender; }
  std::string get_origin_id() const override { return origin; }
  int get_realm_index() const override { return realm; }
  std::int64_t get_age() const override { return age; }
  std::int64_t get_realm_age() const override { return realm_age; }
  bool is_dao_initiated() const override { return dao; }
  std::int64_t get_stat(std::string_view stat) const override {
    return stat == "cultivation" ? cultivation : stat == "lifespan" ? lifespan : 0;
  }
  bool is_demon_path_active() const override {
    return std::find(tags.begin(), tags.end(), "魔道中人") != tags.end();
  }
  const IdSet& get_recent_run_event_ids() const override { return all; }
  const IdSet& get_recent_run_new_ids() const override { return latest; }
  const IdSet& get_recent_run_old_ids() const override { return earlier; }
  // With `holds_one_set`, the recent ids are also held as the run holds them:
  // `all`, whose first `newest` are the latest life's.
  bool holds_one_set = false;
  std::size_t newest = 0;
  RecentRunIds get_recent_run_ids() const override { return holds_one_set ? RecentRunIds{&all, newest} : RecentRunIds{}; }
};

using Ids = std::vector<std::string>;

inline Ids ids_of(const EventList& list) {
  Ids out;
  for (const Json* e : list) out.push_back(json::get_string(*e, "id"));
  return out;
}

inline Ids ids_of(const Json& events) {
  Ids out;
  for (const Json& e : events) out.push_back(json::get_string(e, "id"));
  return out;
}

inline std::string id_or_none(const Json* e) { return e ? json::get_string(*e, "id") : "<none>"; }

inline PlayedIds played_of(std::initializer_list<const char*> ids) {
  PlayedIds p;
  for (const char* id : ids) p.add(id);
  return p;
}

// Every routed list of a pool: the named pools, the mortal stages and the talent events.
inline std::vector<const Json*> routed_lists(EventPool& pool) {
  std::vector<const Json*> lists;
  for (const std::string& name : EventPool::pool_names()) lists.push_back(&pool.pool(name));
  for (const auto& [stage, list] : pool.mortal_by_stage().items()) lists.push_back(&list);
  lists.push_back(&pool.talent_events());
  return lists;
}

inline const fs::path& fixture_root() {
  static const fs::path root = test::fixtures_dir() / "event_pool";
  return root;
}

// Every test starts from empty process-wide caches and the fixture content.
class EventPoolTest : public ::testing::Test {
 protected:
  void SetUp() override { reset_caches(); }
  void TearDown() override { reset_caches(); }
  static void reset_caches() {
    EventPool::reset_for_tests();
    NumericModel::reset_for_tests();
  }

  // The fixture copied to a scratch root, to break or extend one file.
  void use_scratch_copy() {
    fs::copy(fixture_root(), scratch.path(), fs::copy_options::recursive);
    scratch_root.emplace(scratch.path());
    reset_caches();
  }
  void write(const std::string& rel, const std::string& text) { scratch.write(rel, text); }

  LogCapture log;  // also keeps the expected "missing file" lines off the console
  test::ScopedContentRoot root{fixture_root()};
  test::TempDir scratch;
  std::optional<test::ScopedContentRoot> scratch_root;
  FakeRun run;
};

// --- Loading and routing ---

}  // namespace xianlu::event_pool_test
