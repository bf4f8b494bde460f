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
#include "support/test_env.h"
#include "systems/numeric_contract.h"
#include "systems/numeric_model.h"

namespace xianlu {
namespace {

namespace fs = std::filesystem;

// The life in progress as the pools see it.
class FakeRun final : public EventRunView {
 public:
  std::vector<std::string> tags;
  std::string talent_id = "danlinggen";
  std::string gender = "male";
  std::string origin = "clan_branch";
  int realm = 1;
  bool dao = false;
  std::int64_t cultivation = 0;
  IdSet all, latest, earlier;

  std::vector<std::string> get_tags() const override { return tags; }
  std::string get_talent_id() const override { return talent_id; }
  std::string get_gender() const override { return gender; }
  std::string get_origin_id() const override { return origin; }
  int get_realm_index() const override { return realm; }
  bool is_dao_initiated() const override { return dao; }
  std::int64_t get_stat(std::string_view stat) const override { return stat == "cultivation" ? cultivation : 0; }
  bool is_demon_path_active() const override {
    return std::find(tags.begin(), tags.end(), "魔道中人") != tags.end();
  }
  const IdSet& get_recent_run_event_ids() const override { return all; }
  const IdSet& get_recent_run_new_ids() const override { return latest; }
  const IdSet& get_recent_run_old_ids() const override { return earlier; }
};

using Ids = std::vector<std::string>;

Ids ids_of(const EventList& list) {
  Ids out;
  for (const Json* e : list) out.push_back(json::get_string(*e, "id"));
  return out;
}

Ids ids_of(const Json& events) {
  Ids out;
  for (const Json& e : events) out.push_back(json::get_string(e, "id"));
  return out;
}

std::string id_or_none(const Json* e) { return e ? json::get_string(*e, "id") : "<none>"; }

PlayedIds played_of(std::initializer_list<const char*> ids) {
  PlayedIds p;
  for (const char* id : ids) p.add(id);
  return p;
}

const fs::path& fixture_root() {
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

TEST_F(EventPoolTest, LanePoolsKeepTheFirstEventsUpToTheirCap) {
  EventPool pool(&run);
  pool.initialize();

  EXPECT_EQ(ids_of(pool.pool("qi_sect_open")),
            (Ids{"event:v19.qi.sect_open.s01", "event:v19.qi.sect_open.s02", "event:v19.qi.sect_open.s03",
                 "event:v19.qi.sect_open.s04", "event:v19.qi.sect_open.s05", "event:v19.qi.sect_open.s06",
                 "event:v19.qi.sect_open.s07", "event:v19.qi.sect_open.s08", "event:v19.qi.sect_open.s09",
                 "event:v19.qi.sect_open.s10"}));
  EXPECT_TRUE(pool.find_qi_event_by_id("event:v19.qi.sect_open.s11").empty());
  // Nor any later one.
  EXPECT_TRUE(pool.find_qi_event_by_id("event:v19.qi.sect_open.s12").empty());

  // One cap of 8 over the three late realms, in load order.
  EXPECT_EQ(ids_of(pool.pool("spouse_echo")),
            (Ids{"event:v19.gc.echo.e1", "event:v19.gc.echo.e2", "event:v19.gc.echo.e3", "event:v19.ys.echo.e1",
                 "event:v19.ys.echo.e2", "event:v19.ys.echo.e3", "event:v19.st.echo.e1", "event:v19.st.echo.e2"}));
  EXPECT_TRUE(pool.find_st_event_by_id("event:v19.st.echo.e3").empty());
}

TEST_F(EventPoolTest, EveryEventLandsInTheLaneOfItsStage) {
  EventPool pool(&run);
  pool.initialize();

  // Where each kept event is, over all lane pools and the mortal stage pools.
  std::map<std::string, std::vector<std::string>> homes;
  for (const std::string& name : EventPool::pool_names())
    for (const Json& e : pool.pool(name)) homes[json::get_string(e, "id")].push_back(name);
  for (const auto& [stage, events] : pool.mortal_by_stage().items())
    for (const Json& e : events) homes[json::get_string(e, "id")].push_back("mortal_by_stage/" + stage);

  const std::vector<std::pair<const char*, const char*>> cases = {
      {"event:v19.gc.regular.trio", "gc_regular"},  // "sect_trio" is a qi lane only
      {"event:v19.ys.market.m1", "ys_regular"},
      {"event:v19.ys.incense.i1", "ys_incense"},
      {"event:v19.ys.resolve.r1", "ys_incense"},
      {"event:v19.st.incense.i1", "st_regular"},
      {"event:v19.st.sanxiu.s1", "st_regular"},
      {"event:v19.mortal.youth.y1", "mortal_growth"},
      {"event:v19.mortal.trans.generic", "mortal_late_transition"},
      {"event:v19.mortal.old.o1", "mortal_by_stage/old"},
      {"event:v19.fd.gearing.demon", "fd_gearing"},
      {"event:v19.fd.abode.open_ten", "fd_abode"},
      {"event:v19.fd.spouse.qingmei.open", "fd_spouse"},
      {"event:v19.qi.found.open_a", "qi_found_open"},
      {"event:v19.qi.regular.plain", "qi_regular"},
      {"event:v19.qi.tianjiao.t1", "qi_tianjiao"},  // the heaven-chosen arc's, never drawn
      {"event:v19.fd.tianjiao.arc.open", "fd_tianjiao_arc"},  // not the home lane's "fd_tianjiao"
      {"event:v19.gc.tianjiao.t1", "gc_tianjiao"},  // never the capped "gc_regular"
      {"event:v19.ys.tianjiao.t1", "ys_tianjiao"},
      {"event:v19.tomb.qi_stage", "qi_regular"},  // the stage decides, not the file
  };
  for (const auto& [id, expected] : cases) {
    SCOPED_TRACE(id);
    EXPECT_EQ(homes[id], std::vector<std::string>{expected});
  }
  for (const auto& [id, places] : homes) EXPECT_EQ(places.size(), 1u) << id << " is in more than one pool";

  // Stage "mortal", an empty stage and non-record entries are not loaded.
  EXPECT_FALSE(homes.count("event:v19.mortal.bad.m1"));
  EXPECT_FALSE(homes.count("event:v19.tomb.no_stage"));
  EXPECT_EQ(pool.mortal_by_stage().size(), 1u);
  // Files load in order: the sword-tomb qi event comes after the qi file's own.
  EXPECT_EQ(json::get_string(pool.pool("qi_regular").back(), "id"), "event:v19.tomb.qi_stage");
}

TEST_F(EventPoolTest, PoolNamesAndRealmAccessors) {
  const auto& names = EventPool::pool_names();
  EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), 125u);
  EXPECT_EQ(names.size(), 125u);

  EventPool pool(&run);
  pool.initialize();
  EXPECT_TRUE(pool.pool("no_such_pool").is_array());
  EXPECT_TRUE(pool.pool("no_such_pool").empty());

  using Accessor = const Json& (EventPool::*)(int) const;
  struct Case {
    const char* what;
    Accessor accessor;
    std::vector<const char*> by_realm;  // realm 0..5, "" for none
  };
  const std::vector<Case> cases = {
      {"gearing", &EventPool::gearing_pool_for, {"", "", "fd_gearing", "gc_gearing", "ys_gearing", "st_gearing"}},
      {"beast", &EventPool::beast_pool_for, {"", "qi_beast", "fd_beast", "gc_beast", "ys_beast", "st_beast"}},
      {"herb", &EventPool::herb_pool_for, {"mortal_herb", "qi_herb", "fd_herb", "gc_herb", "ys_herb", "st_herb"}},
      {"incense", &EventPool::incense_pool_for, {"mortal_incense", "qi_incense", "fd_incense", "gc_incense", "", ""}},
  };
  for (const Case& c : cases) {
    for (int realm = -1; realm <= 6; ++realm) {
      SCOPED_TRACE(std::string(c.what) + " realm " + std::to_string(realm));
      const Json& got = (pool.*c.accessor)(realm);
      const bool has_pool = realm >= 0 && realm <= 5 && *c.by_realm[realm];
      if (has_pool) {
        EXPECT_EQ(&got, &pool.pool(c.by_realm[realm]));
      } else {
        EXPECT_TRUE(got.is_array() && got.empty());
        for (const std::string& name : names) EXPECT_NE(&got, &pool.pool(name));
      }
    }
  }
}

TEST_F(EventPoolTest, InitializeLoadsOnceAndEveryPoolSharesTheRecords) {
  EventPool first(&run);
  EXPECT_FALSE(first.loaded());
  EXPECT_TRUE(first.pool("qi_sect_open").empty());
  first.initialize();
  first.initialize();
  EXPECT_TRUE(first.loaded());
  EXPECT_EQ(first.pool("qi_sect_open").size(), 10u);
  EXPECT_EQ(first.pool("spouse_echo").size(), 8u);

  // A later pool routes nothing again: it reads the very same records.
  EventPool second(&run);
  second.initialize();
  EXPECT_EQ(&first.pool("fd_abode")[0], &second.pool("fd_abode")[0]);
  EXPECT_EQ(&first.talent_events()[0], &second.talent_events()[0]);
  EXPECT_EQ(&first.mortal_by_stage(), &second.mortal_by_stage());
  EXPECT_EQ(&first.assist_gating("foundation"), &second.assist_gating("foundation"));

  // Each pool keeps its own life's talent list over the shared records.
  first.begin_run("blue", "dual");
  second.begin_run("white", "single");
  EXPECT_NE(first.active_talent_events().size(), second.active_talent_events().size());
  const Json& shared = first.talent_events();
  for (const Json* e : second.active_talent_events())
    EXPECT_TRUE(e >= &shared.front() && e <= &shared.back()) << "a pointer into the shared records";

  // Records the pools handed out outlive a reset of the caches.
  const Json& kept = first.pool("fd_abode")[0];
  const Json copy = kept;
  EventPool::reset_for_tests();
  EventPool third(&run);
  third.initialize();
  EXPECT_EQ(kept, copy);
  EXPECT_NE(&third.pool("fd_abode")[0], &kept);
}

TEST_F(EventPoolTest, EventWithoutIdRoutesAndCountsAsTheEmptyId) {
  EventPool pool(&run);
  pool.initialize();
  const Json& elder = pool.pool("gc_elder");
  ASSERT_EQ(elder.size(), 1u);
  EXPECT_FALSE(json::has(elder[0], "id"));
  EXPECT_EQ(pool.find_gc_event_by_id(""), elder[0]);
  EXPECT_EQ(pool.unplayed_events(elder, {}, "clan_branch").size(), 1u);
  EXPECT_TRUE(pool.unplayed_events(elder, played_of({""}), "clan_branch").empty());
}

TEST_F(EventPoolTest, BrokenRealmFileIsReportedOnceAndTheOtherFilesStillLoad) {
  const std::string qi = "assets/data/v19/events_qi.json";
  struct Case {
    const char* what;
    std::function<void(const fs::path&)> breaker;
    std::string message;  // "" for a silent failure
  };
  const std::vector<Case> cases = {
      {"missing", [](const fs::path& p) { fs::remove(p); }, "EventRuntime: 缺少 assets/data/v19/events_qi.json"},
      {"a folder, not a file",
       [](const fs::path& p) {
         fs::remove(p);
         fs::create_directory(p);
       },
       "EventRuntime: 无法读取 assets/data/v19/events_qi.json"},
      {"not JSON", [](const fs::path& p) { std::ofstream(p) << "{\"events\": ["; },
       "EventRuntime: assets/data/v19/events_qi.json 解析失败"},
      {"root is not an object", [](const fs::path& p) { std::ofstream(p) << "[]"; },
       "EventRuntime: assets/data/v19/events_qi.json 解析失败"},
      {"events is not a list", [](const fs::path& p) { std::ofstream(p) << "{\"events\": {}}"; }, ""},
  };
  use_scratch_copy();
  const fs::path file = scratch.path() / qi;
  const std::string good = read_text_file(file).text;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EventPool::reset_for_tests();
    log.clear();
    c.breaker(file);

    EventPool first(&run);
    first.initialize();
    first.initialize();
    EventPool second(&run);
    second.initialize();
    if (c.message.empty()) {
      EXPECT_EQ(log.count("events_qi.json"), 0);
    } else {
      EXPECT_EQ(log.count(c.message), 1);  // the second pool shares what the first routed
      EXPECT_EQ(log.count("events_qi.json"), 1);
    }
    EXPECT_TRUE(first.pool("qi_sect_open").empty());
    EXPECT_TRUE(second.pool("qi_sect_open").empty());
    EXPECT_FALSE(first.pool("fd_abode").empty());  // the other files still load

    // The failed file itself is not cached: once mended, the next routing reads it.
    fs::remove_all(file);
    write(qi, good);
    EventPool same_process(&run);
    same_process.initialize();
    EXPECT_TRUE(same_process.pool("qi_sect_open").empty());
    EventPool::reset_for_tests();
    EventPool mended(&run);
    mended.initialize();
    EXPECT_EQ(mended.pool("qi_sect_open").size(), 10u);
  }
}

// --- Gates ---

TEST(EventPoolGates, OriginAndTalentId) {
  struct Case {
    Json event;
    const char* value;
    bool expected;
  };
  const std::vector<Case> origin_cases = {
      {Json::object(), "rural", true},
      {{{"origin", Json::array()}}, "rural", false},
      {{{"origin", {"rural", "exile_people"}}}, "exile_people", true},
      {{{"origin", {"rural"}}}, "clan_branch", false},
      {{{"origin", "rural"}}, "rural", true},
      {{{"origin", "rural"}}, "clan_branch", false},
  };
  for (const Case& c : origin_cases)
    EXPECT_EQ(EventPool::matches_origin(c.event, c.value), c.expected) << c.event.dump() << " / " << c.value;

  const std::vector<Case> talent_cases = {
      {Json::object(), "danlinggen", true},
      {{{"requires_talent_id", nullptr}}, "danlinggen", true},
      {{{"requires_talent_id", "tianlinggen"}}, "tianlinggen", true},
      {{{"requires_talent_id", {"tianlinggen"}}}, "tianlinggen", true},
      {{{"requires_talent_id", "tianlinggen"}}, "danlinggen", false},
      {{{"requires_talent_id", {"tianlinggen"}}}, "danlinggen", false},
  };
  for (const Case& c : talent_cases)
    EXPECT_EQ(EventPool::matches_talent_id(c.event, c.value), c.expected) << c.event.dump() << " / " << c.value;
}

TEST(EventPoolGates, TagLists) {
  using Tags = std::vector<std::string>;
  struct Case {
    Json event;
    Tags tags;
    bool requires_ok, any_ok, exclude_ok;
  };
  const Json both = Json::array({"甲", "乙"});
  const std::vector<Case> cases = {
      {Json::object(), {}, true, true, true},
      {{{"requires_tags", Json::array()}, {"any_tags", Json::array()}, {"exclude_tags", Json::array()}}, {"甲"}, true,
       true, true},
      {{{"requires_tags", "甲"}, {"any_tags", "甲"}, {"exclude_tags", "甲"}}, {"甲"}, true, true, true},
      {{{"requires_tags", both}, {"any_tags", both}, {"exclude_tags", both}}, {"甲"}, false, true, false},
      {{{"requires_tags", both}, {"any_tags", both}, {"exclude_tags", both}}, {"乙", "甲"}, true, true, false},
      {{{"requires_tags", both}, {"any_tags", both}, {"exclude_tags", both}}, {"丙"}, false, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.event.dump());
    EXPECT_EQ(EventPool::matches_requires_tags(c.event, c.tags), c.requires_ok);
    EXPECT_EQ(EventPool::matches_any_tags(c.event, c.tags), c.any_ok);
    EXPECT_EQ(EventPool::matches_exclude_tags(c.event, c.tags), c.exclude_ok);
  }
}

TEST(EventPoolGates, SectOnlyAndSectTiers) {
  struct SectCase {
    Json event;
    bool joined;
    bool expected;
  };
  const std::vector<SectCase> sect_cases = {
      {Json::object(), false, true},
      {{{"sect_only", true}}, false, false},
      {{{"sect_only", true}}, true, true},
      {{{"requires_tags", {"外门弟子"}}}, false, false},
      {{{"requires_tags", {"外门弟子", "剑修"}}}, false, true},
      {{{"any_tags", {"内门弟子", "真传弟子"}}}, false, false},
      {{{"require_tags", {"宗门执事"}}}, false, false},
      {{{"requires_tags", Json::array()}}, false, true},
      {{{"requires_tags", {"外门弟子"}}}, true, true},
  };
  for (const SectCase& c : sect_cases)
    EXPECT_EQ(EventPool::matches_sect_only(c.event, c.joined), c.expected) << c.event.dump() << " joined " << c.joined;

  struct TierCase {
    const char* tier;
    bool min_purple, max_blue;
  };
  const std::vector<TierCase> tier_cases = {
      {"", false, false}, {"blue", false, true}, {"purple", true, false}, {"orange", true, false}, {"gold", false, true},
  };
  const Json min_purple = {{"min_sect_tier", "purple"}};
  const Json max_blue = {{"max_sect_tier", "blue"}};
  for (const TierCase& c : tier_cases) {
    SCOPED_TRACE(c.tier);
    EXPECT_EQ(EventPool::matches_min_sect_tier(min_purple, c.tier), c.min_purple);
    EXPECT_EQ(EventPool::matches_max_sect_tier(max_blue, c.tier), c.max_blue);
    EXPECT_TRUE(EventPool::matches_min_sect_tier(Json::object(), c.tier));
    EXPECT_TRUE(EventPool::matches_max_sect_tier({{"max_sect_tier", ""}}, c.tier));
  }
  EXPECT_EQ(EventPool::sect_tier_rank("blue"), 1);
  EXPECT_EQ(EventPool::sect_tier_rank("purple"), 2);
  EXPECT_EQ(EventPool::sect_tier_rank("orange"), 3);
  EXPECT_EQ(EventPool::sect_tier_rank(""), 0);
  EXPECT_EQ(EventPool::sect_tier_rank("gold"), 0);
}

TEST_F(EventPoolTest, UnplayedEventsAppliesEveryGateInOnePass) {
  EventPool pool(&run);
  pool.initialize();
  const Json& regular = pool.pool("qi_regular");
  // A list the pools did not route is filtered record by record; it must agree.
  const Json unrouted = regular;
  PlayedIds played = played_of({"event:v19.qi.regular.group_b"});

  struct Case {
    const char* what;
    std::function<void(FakeRun&)> setup;
    std::string sect_tier;
    bool sect_joined;
    Ids expected;
  };
  const Ids base = {"event:v19.qi.regular.plain", "event:v19.qi.regular.half_ratio", "event:v19.qi.regular.group_a",
                    "event:v19.qi.regular.not_for_rural", "event:v19.tomb.qi_stage"};
  auto with = [&](std::initializer_list<const char*> extra) {
    Ids out = base;
    out.insert(out.end(), extra.begin(), extra.end());
    return out;
  };
  const std::vector<Case> cases = {
      {"plain character", [](FakeRun&) {}, "", true, base},
      {"purple sect", [](FakeRun&) {}, "purple", true, with({"event:v19.qi.regular.purple_sect"})},
      {"blue sect", [](FakeRun&) {}, "blue", true, with({"event:v19.qi.regular.ceiling_blue"})},
      {"the right talent", [](FakeRun& r) { r.talent_id = "tianlinggen"; }, "", true,
       with({"event:v19.qi.regular.talent"})},
      {"female", [](FakeRun& r) { r.gender = "female"; }, "", true, with({"event:v19.qi.regular.female"})},
      {"realm 2", [](FakeRun& r) { r.realm = 2; }, "", true, with({"event:v19.qi.regular.min_realm"})},
      {"rural character: the record's origin, not the asked one", [](FakeRun& r) { r.origin = "rural"; }, "", true,
       {"event:v19.qi.regular.plain", "event:v19.qi.regular.half_ratio", "event:v19.qi.regular.group_a",
        "event:v19.tomb.qi_stage"}},
      {"member tags in a sect", [](FakeRun& r) { r.tags = {"外门弟子", "剑修"}; }, "", true,
       with({"event:v19.qi.regular.sect_member", "event:v19.qi.regular.sect_member_mixed"})},
      // Out of a sect, a list of member tags alone fails; a mixed list is left to the requires test.
      {"member tags out of a sect", [](FakeRun& r) { r.tags = {"外门弟子", "剑修"}; }, "", false,
       with({"event:v19.qi.regular.sect_member_mixed"})},
      {"member tag alone out of a sect", [](FakeRun& r) { r.tags = {"外门弟子"}; }, "", false, base},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    run = FakeRun{};
    c.setup(run);
    Ids got = ids_of(pool.unplayed_events(regular, played, "clan_branch", c.sect_tier, c.sect_joined));
    EXPECT_EQ(ids_of(pool.unplayed_events(unrouted, played, "clan_branch", c.sect_tier, c.sect_joined)), got);
    Ids want = c.expected;
    std::sort(got.begin(), got.end());
    std::sort(want.begin(), want.end());
    EXPECT_EQ(got, want);
  }
  // The asked origin decides "origin"; pool order is kept.
  run = FakeRun{};
  EXPECT_EQ(ids_of(pool.unplayed_events(regular, played, "rural")),
            (Ids{"event:v19.qi.regular.plain", "event:v19.qi.regular.rural_only", "event:v19.qi.regular.half_ratio",
                 "event:v19.qi.regular.group_a", "event:v19.qi.regular.not_for_rural", "event:v19.tomb.qi_stage"}));
}

// The routed lists are filtered through what was found of each record at
// routing; on the shipped content, whose events use every gate, that must
// agree with reading each record afresh, for every list and character.
TEST_F(EventPoolTest, RoutedListsFilterAsTheirRecordsRead) {
  test::ScopedContentRoot shipped{test::repo_root()};
  reset_caches();
  EventPool pool(&run);
  pool.initialize();

  std::vector<const Json*> lists;
  for (const std::string& name : EventPool::pool_names()) lists.push_back(&pool.pool(name));
  for (const auto& [stage, list] : pool.mortal_by_stage().items()) lists.push_back(&list);
  lists.push_back(&pool.talent_events());

  // Every tag a gate names, so some characters hold them and some do not.
  std::set<std::string> gate_tags;
  std::size_t records = 0;
  for (const Json* list : lists) {
    records += list->size();
    for (const Json& e : *list)
      for (const char* key : {"requires_tags", "any_tags", "exclude_tags", "require_tags"})
        for (const Json& t : json::array_ref(e, key))
          if (t.is_string()) gate_tags.insert(t.get<std::string>());
  }
  ASSERT_GT(records, 100u);
  ASSERT_FALSE(gate_tags.empty());
  std::vector<std::string> every(gate_tags.begin(), gate_tags.end()), alternate;
  for (std::size_t i = 0; i < every.size(); i += 2) alternate.push_back(every[i]);

  struct Case {
    const char* what;
    std::function<void(FakeRun&)> setup;
    const char* origin;
    const char* sect_tier;
    bool sect_joined;
  };
  const std::vector<Case> cases = {
      {"plain mortal", [](FakeRun& r) { r.realm = 0; }, "hanmen", "", false},
      {"every gate tag, in a purple sect", [&](FakeRun& r) { r.tags = every; }, "clan_branch", "purple", true},
      {"half the tags, out of a sect", [&](FakeRun& r) { r.tags = alternate; }, "rural", "blue", false},
      {"female, high realm, half cultivated",
       [&](FakeRun& r) {
         r.gender = "female";
         r.realm = 3;
         r.cultivation = 5000;
         r.talent_id = "tianlinggen";
       },
       "sect_heaven_chosen", "orange", true},
  };
  const PlayedIds played;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    run = FakeRun{};
    c.setup(run);
    for (const Json* list : lists) {
      const Json copy = *list;
      EXPECT_EQ(ids_of(pool.unplayed_events(*list, played, c.origin, c.sect_tier, c.sect_joined)),
                ids_of(pool.unplayed_events(copy, played, c.origin, c.sect_tier, c.sect_joined)));
      // Picked-out records: the shared ones answer from their routed keys, the copies key by key.
      EventList shared, copied;
      for (std::size_t i = 0; i < list->size(); ++i) {
        shared.push_back(&(*list)[i]);
        copied.push_back(&copy[i]);
      }
      EXPECT_EQ(ids_of(pool.unplayed_events(shared, played, c.origin, c.sect_tier, c.sect_joined)),
                ids_of(pool.unplayed_events(copied, played, c.origin, c.sect_tier, c.sect_joined)));
    }
  }
}

TEST_F(EventPoolTest, CultivationRatioGates) {
  EventPool pool(&run);
  pool.initialize();
  const std::int64_t threshold = NumericModel::get_transition_cultivation_threshold(1, false);
  ASSERT_GT(threshold, 0);
  ASSERT_EQ(threshold % 100, 0) << "the cases below need a threshold in whole hundreds";

  struct Case {
    std::int64_t cultivation;
    double ratio;
    bool offered;
  };
  const std::vector<Case> cases = {
      {0, 0.0, true},
      {threshold / 2, 0.5, true},
      {threshold * 51 / 100, 0.51, false},
      {threshold * 2, 2.0, false},
  };
  const Json& half = pool.pool("qi_regular");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ratio);
    run.cultivation = c.cultivation;
    EXPECT_DOUBLE_EQ(pool.current_cultivation_ratio(), c.ratio);
    const Ids got = ids_of(pool.unplayed_events(half, PlayedIds{}, "clan_branch"));
    EXPECT_EQ(std::count(got.begin(), got.end(), "event:v19.qi.regular.half_ratio"), c.offered ? 1 : 0);
  }
  // A floor is a floor: the same gate from below.
  Json floor_event = {{"id", "f"}, {"min_cultivation_ratio", 0.5}};
  Json floor_pool = Json::array({floor_event});
  run.cultivation = threshold / 2;
  EXPECT_EQ(pool.unplayed_events(floor_pool, PlayedIds{}, "clan_branch").size(), 1u);
  run.cultivation = threshold / 2 - 1;
  EXPECT_TRUE(pool.unplayed_events(floor_pool, PlayedIds{}, "clan_branch").empty());

  // The top realm has no transition threshold: the terminal cap stands in.
  run.realm = static_cast<int>(NumericModel::get_realm_count()) - 1;
  ASSERT_LE(NumericModel::get_transition_cultivation_threshold(run.realm, false), 0);
  run.cultivation = 1000;
  EXPECT_DOUBLE_EQ(pool.current_cultivation_ratio(),
                   1000.0 / static_cast<double>(NumericModel::get_st_terminal_cap()));
  // A mortal off the Dao has no threshold at all.
  run.realm = 0;
  EXPECT_DOUBLE_EQ(pool.current_cultivation_ratio(), 0.0);
}

// --- Pickers ---

TEST_F(EventPoolTest, PickUnplayedPassesNoSectTierAndThinsRecentLives) {
  EventPool pool(&run);
  pool.initialize();
  seed_global_rng(7);
  // Six candidates: four seen last life leave two, the floor for six.
  run.all = {"event:v19.qi.regular.plain", "event:v19.qi.regular.half_ratio", "event:v19.qi.regular.group_a",
             "event:v19.qi.regular.group_b"};
  run.latest = run.all;
  std::set<std::string> drawn;
  for (int i = 0; i < 200; ++i) drawn.insert(id_or_none(pool.pick_unplayed(pool.pool("qi_regular"), {}, "clan_branch")));
  EXPECT_EQ(drawn, (std::set<std::string>{"event:v19.qi.regular.not_for_rural", "event:v19.tomb.qi_stage"}));

  EXPECT_EQ(pool.pick_unplayed(json::empty_array(), {}, "clan_branch"), nullptr);
  // The record handed out is the pool's own.
  const Json* picked = pool.pick_unplayed(pool.pool("qi_sect_trio"), {}, "clan_branch");
  EXPECT_EQ(picked, nullptr);
  picked = pool.pick_unplayed(pool.pool("qi_found_open"), {}, "clan_branch");
  ASSERT_NE(picked, nullptr);
  EXPECT_GE(picked, &pool.pool("qi_found_open").front());
  EXPECT_LE(picked, &pool.pool("qi_found_open").back());
}

TEST_F(EventPoolTest, PickersPassNoSectTierAndThinRecentLives) {
  EventPool pool(&run);
  pool.initialize();
  seed_global_rng(13);
  const std::string open = "event:v19.fd.spouse.qingmei.open.";
  Json candidates = Json::array();
  for (const char* n : {"1", "2", "3", "4", "5"}) candidates.push_back({{"id", open + n}});
  candidates.push_back({{"id", open + "tiered"}, {"min_sect_tier", "blue"}});
  candidates.push_back({{"id", open + "capped"}, {"max_sect_tier", "orange"}});
  candidates.push_back({{"id", "event:v19.fd.spouse.qingmei.step"}});
  // Two of the five untiered openings were seen last life; three stay above the floor of two.
  run.all = {open + "1", open + "2"};
  run.latest = run.all;

  using Pick = std::function<const Json*()>;
  struct Case {
    const char* what;
    Pick pick;
    std::set<std::string> drawn;
  };
  const std::set<std::string> unseen = {open + "3", open + "4", open + "5"};
  const std::vector<Case> cases = {
      {"pick_unplayed", [&] { return pool.pick_unplayed(candidates, {}, "clan_branch"); },
       {open + "3", open + "4", open + "5", "event:v19.fd.spouse.qingmei.step"}},
      {"foundation opening", [&] { return pool.pick_fd_line_opening(candidates, {}, "clan_branch"); }, unseen},
      {"nascent-soul opening", [&] { return pool.pick_ys_line_opening(candidates, {}, "clan_branch"); }, unseen},
      {"spouse opening", [&] { return pool.pick_spouse_opening(candidates, {}, "clan_branch", "qingmei"); }, unseen},
      {"golden-core opening without a tier", [&] { return pool.pick_gc_line_opening(candidates, {}, "clan_branch"); },
       unseen},
      {"golden-core opening of a blue sect",
       [&] { return pool.pick_gc_line_opening(candidates, {}, "clan_branch", "blue"); },
       {open + "3", open + "4", open + "5", open + "tiered", open + "capped"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::set<std::string> drawn;
    for (int i = 0; i < 200; ++i) drawn.insert(id_or_none(c.pick()));
    EXPECT_EQ(drawn, c.drawn);
  }
  run.realm = 1;
  EXPECT_EQ(ids_of(pool.available_beast(1, {}, "clan_branch")), Ids{"event:v19.qi.beast.plain"});
}

TEST_F(EventPoolTest, FoundationOpeningsGoByZeroPaddedArcOrderThenId) {
  EventPool pool(&run);
  pool.initialize();
  // Ordered openings ignore the cross-run filter.
  run.all = {"event:v19.fd.abode.open_a"};
  run.latest = run.all;
  PlayedIds played;
  Ids order;
  for (int i = 0; i < 6; ++i) {
    const Json* e = pool.pick_fd_line_opening(pool.pool("fd_abode"), played, "clan_branch");
    order.push_back(id_or_none(e));
    if (e) played.add(json::get_string(*e, "id"));
  }
  EXPECT_EQ(order, (Ids{"event:v19.fd.abode.open_a", "event:v19.fd.abode.open_b", "event:v19.fd.abode.open_nine",
                        "event:v19.fd.abode.open_ten", "event:v19.fd.abode.open_none", "<none>"}));
}

TEST_F(EventPoolTest, SpouseOpeningsMatchTheirVariant) {
  EventPool pool(&run);
  pool.initialize();
  for (int i = 0; i < 20; ++i) {
    EXPECT_EQ(id_or_none(pool.pick_spouse_opening(pool.pool("fd_spouse"), {}, "clan_branch", "qingmei")),
              "event:v19.fd.spouse.qingmei.open");
    EXPECT_EQ(id_or_none(pool.pick_spouse_opening(pool.pool("fd_spouse"), {}, "clan_branch", "yaoxiu")),
              "event:v19.fd.spouse.yaoxiu.open");
  }
  EXPECT_EQ(pool.pick_spouse_opening(pool.pool("fd_spouse"), {}, "clan_branch", "qing"), nullptr);
}

TEST_F(EventPoolTest, GearingOnTheDemonPathOffersOnlyDemonEvents) {
  EventPool pool(&run);
  pool.initialize();
  run.realm = 2;
  EXPECT_EQ(ids_of(pool.available_gearing(2, "skill", {}, true)), Ids{"event:v19.fd.gearing.plain"});
  run.tags = {"魔道中人"};
  EXPECT_EQ(ids_of(pool.available_gearing(2, "skill", {}, true)), Ids{"event:v19.fd.gearing.demon"});
  EXPECT_TRUE(pool.available_gearing(2, "choice", {}, true).empty());
  EXPECT_TRUE(pool.available_gearing(1, "skill", {}, true).empty());

  EXPECT_TRUE(pool.chain_event_is_demon_gearing("event:v19.fd.gearing.demon"));
  EXPECT_FALSE(pool.chain_event_is_demon_gearing("event:v19.fd.gearing.plain"));
  EXPECT_FALSE(pool.chain_event_is_demon_gearing("event:v19.qi.regular.plain"));
  EXPECT_FALSE(pool.chain_event_is_demon_gearing(""));
  EXPECT_FALSE(EventPool::event_addressed_to_demon(Json::object()));
  EXPECT_TRUE(EventPool::event_addressed_to_demon({{"any_tags", {"剑修", "魔道中人"}}}));
}

TEST_F(EventPoolTest, SpouseVariantsDrawByWeight) {
  use_scratch_copy();
  write("assets/data/v19/daolv_variants.json",
        R"({"variants": [{"id": "light", "weight": 1}, {"id": "heavy", "weight": 3}, {"id": "none"}]})");
  EventPool pool(&run);
  pool.initialize();
  seed_global_rng(11);
  std::map<std::string, int> counts;
  const int draws = 4000;
  for (int i = 0; i < draws; ++i) ++counts[pool.pick_spouse_variant()];
  EXPECT_EQ(counts.count("none"), 0u);
  const double expected_light = draws * 0.25, expected_heavy = draws * 0.75;
  const double chi2 = std::pow(counts["light"] - expected_light, 2) / expected_light +
                      std::pow(counts["heavy"] - expected_heavy, 2) / expected_heavy;
  EXPECT_LT(chi2, 10.83);  // one degree of freedom, p = 0.001
}

TEST_F(EventPoolTest, SpouseVariantsWithoutWeightsDrawUniformlyAndNoneGiveNothing) {
  EventPool pool(&run);
  pool.initialize();  // the fixture's two variants carry no weight
  seed_global_rng(5);
  std::map<std::string, int> counts;
  for (int i = 0; i < 2000; ++i) ++counts[pool.pick_spouse_variant()];
  ASSERT_EQ(counts.size(), 2u);
  const double chi2 = std::pow(counts["qingmei"] - 1000.0, 2) / 1000.0 + std::pow(counts["yaoxiu"] - 1000.0, 2) / 1000.0;
  EXPECT_LT(chi2, 10.83);

  use_scratch_copy();
  fs::remove(scratch.path() / "assets/data/v19/daolv_variants.json");
  EventPool bare(&run);
  bare.initialize();
  EXPECT_EQ(bare.pick_spouse_variant(), "");
  EXPECT_EQ(log.count("EventRuntime: 缺少 assets/data/v19/daolv_variants.json"), 1);
}

// --- Variant groups and lookups ---

TEST_F(EventPoolTest, VariantGroupLockMarksTheDrawnSiblings) {
  EventPool pool(&run);
  pool.initialize();
  const Json a = pool.find_qi_event_by_id("event:v19.qi.regular.group_a");
  const EventList drawn_from = pool.unplayed_events(pool.pool("qi_regular"), {}, "clan_branch");

  PlayedIds untouched;
  EventPool::apply_variant_group_lock(pool.find_qi_event_by_id("event:v19.qi.regular.plain"), drawn_from, untouched);
  EXPECT_TRUE(untouched.empty());

  PlayedIds played;
  EventPool::apply_variant_group_lock(a, drawn_from, played);
  EXPECT_EQ(played.keys(), (Ids{"event:v19.qi.regular.group_a", "event:v19.qi.regular.group_b", "@group:g1"}));

  // Siblings outside the list drawn from stay unmarked, but the group locks.
  PlayedIds narrow;
  EventPool::apply_variant_group_lock(a, EventList{&pool.pool("qi_regular")[0]}, narrow);
  EXPECT_EQ(narrow.keys(), Ids{"@group:g1"});
  EXPECT_TRUE(EventPool::is_group_locked(a, narrow));
  EXPECT_FALSE(EventPool::is_group_locked(a, PlayedIds{}));
}

TEST_F(EventPoolTest, LookupsSearchTheirRealmAndHandOutCopies) {
  EventPool pool(&run);
  pool.initialize();
  struct Case {
    Json (EventPool::*find)(std::string_view) const;
    const char* id;
    bool found;
  };
  const std::vector<Case> cases = {
      {&EventPool::find_qi_event_by_id, "event:v19.qi.found.open_a", true},
      {&EventPool::find_qi_event_by_id, "event:v19.fd.abode.open_a", false},
      {&EventPool::find_qi_event_by_id, "event:v19.qi.tianjiao.t1", true},
      {&EventPool::find_fd_event_by_id, "event:v19.fd.spouse.yaoxiu.open", true},
      {&EventPool::find_fd_event_by_id, "event:v19.fd.tianjiao.arc.open", true},
      {&EventPool::find_gc_event_by_id, "event:v19.gc.tianjiao.t1", true},
      {&EventPool::find_ys_event_by_id, "event:v19.ys.tianjiao.t1", true},
      {&EventPool::find_ys_event_by_id, "event:v19.gc.tianjiao.t1", false},
      {&EventPool::find_gc_event_by_id, "event:v19.ys.echo.e1", true},  // the shared echo pool
      {&EventPool::find_ys_event_by_id, "event:v19.ys.incense.i1", true},
      {&EventPool::find_incense_event_by_id, "event:v19.ys.incense.i1", false},
      {&EventPool::find_st_event_by_id, "event:v19.st.sanxiu.s1", true},
      {&EventPool::find_mortal_event_by_id, "event:v19.mortal.old.o1", true},
      {&EventPool::find_mortal_event_by_id, "event:v19.mortal.trans.clan", false},
      {&EventPool::find_herb_event_by_id, "event:v19.qi.regular.plain", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    const Json got = (pool.*c.find)(c.id);
    EXPECT_TRUE(got.is_object());
    EXPECT_EQ(json::get_string(got, "id"), c.found ? c.id : "");
  }
  // The reading forms find the same shared records.
  EXPECT_EQ(pool.qi_event("event:v19.qi.found.open_a"), &pool.pool("qi_found_open")[0]);
  EXPECT_EQ(pool.gc_event("event:v19.ys.echo.e1"), pool.ys_event("event:v19.ys.echo.e1"));
  EXPECT_EQ(pool.incense_event("event:v19.ys.incense.i1"), nullptr);
  EXPECT_NE(pool.mortal_event("event:v19.mortal.old.o1"), nullptr);
  Json copy = pool.find_qi_event_by_id("event:v19.qi.found.open_a");
  copy["title"] = "changed";
  EXPECT_EQ(json::get_string(pool.find_qi_event_by_id("event:v19.qi.found.open_a"), "title"), "t");
}

TEST_F(EventPoolTest, MortalStepLookups) {
  EventPool pool(&run);
  pool.initialize();
  struct Case {
    const char* what;
    std::int64_t order;
    PlayedIds played;
    const char* origin;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {"the origin's own step wins though the generic comes first", 2, {}, "clan_branch", "event:v19.mortal.trans.clan"},
      {"other origins get the generic step", 2, {}, "rural", "event:v19.mortal.trans.generic"},
      {"a played step gives way", 2, played_of({"event:v19.mortal.trans.clan"}), "clan_branch",
       "event:v19.mortal.trans.generic"},
      {"no step of that order", 3, {}, "clan_branch", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(json::get_string(pool.find_late_life_transition_by_order(c.order, c.played, c.origin), "id"), c.expected);
  }
  EXPECT_EQ(json::get_string(pool.find_mortal_growth_by_step(1, {}, "clan_branch"), "id"), "event:v19.mortal.youth.y1");
  EXPECT_TRUE(pool.find_mortal_growth_by_step(2, {}, "clan_branch").empty());
  EXPECT_TRUE(pool.find_mortal_growth_by_step(1, played_of({"event:v19.mortal.youth.y1"}), "clan_branch").empty());
  EXPECT_TRUE(pool.find_mortal_late_dao({}, "clan_branch").empty());
}

TEST_F(EventPoolTest, OriginBeatAndExileDoomLists) {
  EventPool pool(&run);
  pool.initialize();
  struct Case {
    const char* what;
    std::function<EventList()> list;
    Ids expected;
  };
  const std::vector<Case> cases = {
      {"beat of the origin", [&] { return pool.origin_beat_events_for_stage("youth", {}, "rural"); },
       {"event:v19.mortal.beat.rural_youth"}},
      {"beat of another origin", [&] { return pool.origin_beat_events_for_stage("youth", {}, "clan_branch"); }, {}},
      {"beat of another stage", [&] { return pool.origin_beat_events_for_stage("mid", {}, "clan_branch"); },
       {"event:v19.mortal.beat.any_mid"}},
      {"played beat",
       [&] { return pool.origin_beat_events_for_stage("mid", played_of({"event:v19.mortal.beat.any_mid"}), "rural"); },
       {}},
      {"exile doom needs its tag", [&] { return pool.exile_doom_events_for_stage("youth", {}, "clan_branch"); }, {}},
      {"exile doom with its tag",
       [&] {
         run.tags = {"流放"};
         return pool.exile_doom_events_for_stage("youth", {}, "clan_branch");
       },
       {"event:v19.mortal.exile.youth"}},
      {"qi exile doom", [&] { return pool.exile_doom_events_for_realm(1, {}, "clan_branch"); },
       {"event:v19.qi.exile_doom.d1"}},
      {"a realm without exile doom", [&] { return pool.exile_doom_events_for_realm(4, {}, "clan_branch"); }, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(ids_of(c.list()), c.expected);
  }
}

// --- Talent events ---

TEST_F(EventPoolTest, TalentEventsFitRankThenFloorThenType) {
  EventPool pool(&run);
  pool.initialize();
  EXPECT_TRUE(pool.active_talent_events().empty());  // before the first life
  EXPECT_TRUE(pool.talent_events_unplayed({}, "clan_branch").empty());

  const Ids everyone = {"event:v19.talent.everyone_youth", "event:v19.talent.everyone_gc",
                        "event:v19.talent.group_a", "event:v19.talent.half_ratio"};
  auto plus = [&](Ids first) {
    first.insert(first.end(), everyone.begin(), everyone.end());
    return first;
  };
  struct Case {
    const char* rank;
    const char* type;
    Ids expected;
  };
  const std::vector<Case> cases = {
      // A rank gate wins over the type given beside it.
      {"blue", "single", plus({"event:v19.talent.blue_rank"})},
      {"blue", "dual", plus({"event:v19.talent.blue_rank", "event:v19.talent.dual_type"})},
      {"purple", "dual", plus({"event:v19.talent.min_purple", "event:v19.talent.dual_type"})},
      {"pink", "", plus({"event:v19.talent.min_purple"})},
      {"white", "dual", plus({"event:v19.talent.dual_type"})},
      {"no_such_rank", "", everyone},  // off the ladder counts as the lowest
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.rank) + "/" + c.type);
    EXPECT_EQ(ids_of(pool.filter_talent_events(c.rank, c.type)), c.expected);
    pool.begin_run(c.rank, c.type);
    EXPECT_EQ(ids_of(pool.active_talent_events()), c.expected);
  }
  // Active events are the pool's own records.
  EXPECT_EQ(pool.active_talent_events().back(), &pool.talent_events().back());
}

TEST_F(EventPoolTest, TalentEventListsByStageAndRealm) {
  EventPool pool(&run);
  pool.initialize();
  pool.begin_run("white", "");
  struct Case {
    int realm;
    Ids unplayed;
  };
  const std::vector<Case> cases = {
      {0, {}},
      {1, {"event:v19.talent.group_a", "event:v19.talent.half_ratio"}},
      {3, {"event:v19.talent.everyone_gc", "event:v19.talent.group_a", "event:v19.talent.half_ratio"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.realm);
    run.realm = c.realm;
    EXPECT_EQ(ids_of(pool.talent_events_unplayed({}, "clan_branch")), c.unplayed);
  }
  // The stage list asks no realm: youth events come only through it.
  run.realm = 0;
  EXPECT_EQ(ids_of(pool.talent_events_for_stage("youth", {}, "clan_branch")), Ids{"event:v19.talent.everyone_youth"});

  // Locked groups and the progression gates apply too.
  run.realm = 1;
  run.cultivation = NumericModel::get_transition_cultivation_threshold(1, false);  // ratio 1
  EXPECT_EQ(ids_of(pool.talent_events_for_stage("qi", played_of({"@group:tg"}), "clan_branch")), Ids{});
  EXPECT_EQ(ids_of(pool.talent_events_for_stage("qi", {}, "clan_branch")), Ids{"event:v19.talent.group_a"});
}

// --- Assist-chain openings ---

TEST_F(EventPoolTest, AssistGatesComeFromTheChainsOfTheCatalogue) {
  EventPool pool(&run);
  pool.initialize();
  const Json& gates = pool.assist_gating("foundation");
  EXPECT_EQ(gates, (Json{{"event:v19.qi.found.open_a",
                          {{"min_fortune", 10}, {"min_cultivation_ratio", 0.0}, {"difficulty", "hard"},
                           {"min_sect_tier", ""}}},
                         {"event:v19.qi.found.open_c",
                          {{"min_fortune", 0}, {"min_cultivation_ratio", 0.3}, {"difficulty", "easy"},
                           {"min_sect_tier", "purple"}}}}));
  // A chain of one id gives neither a gate nor a final row.
  EXPECT_EQ(pool.assist_final_info("foundation"),
            (Json{{"event:v19.qi.found.final_a", {{"category", "dan"}, {"variant_id", "v1"}, {"name", "筑基丹"}}},
                  {"event:v19.qi.found.final_c", {{"category", "jing"}, {"variant_id", "v3"}, {"name", "凝元露"}}}}));
  EXPECT_TRUE(pool.assist_gating("golden_core").empty());
  EXPECT_TRUE(pool.assist_gating("elsewhere").empty());

  struct Case {
    const char* what;
    Json assists;
    std::int64_t fortune;
    double ratio;
    const char* tier;
    Ids expected;
  };
  const std::vector<Case> cases = {
      {"low fortune: only the ungated opening", Json::array(), 5, 0.0, "", {"event:v19.qi.found.open_b"}},
      {"fortune reaches the floor", Json::array(), 10, 0.0, "", {"event:v19.qi.found.open_a", "event:v19.qi.found.open_b"}},
      {"ratio and tier reached", Json::array(), 10, 0.3, "purple",
       {"event:v19.qi.found.open_a", "event:v19.qi.found.open_b", "event:v19.qi.found.open_c"}},
      {"tier below the gate", Json::array(), 10, 0.3, "blue", {"event:v19.qi.found.open_a", "event:v19.qi.found.open_b"}},
      {"held category skipped", Json::array({"dan"}), 10, 0.3, "orange",
       {"event:v19.qi.found.open_b", "event:v19.qi.found.open_c"}},
      {"everything held", Json::array({"dan", "fu", "jing"}), 99, 1.0, "orange", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(ids_of(pool.available_found_opens(c.assists, c.fortune, c.ratio, "clan_branch", {}, c.tier)), c.expected);
    EXPECT_EQ(pool.has_found_open(c.assists, c.fortune, c.ratio, "clan_branch", {}, c.tier), !c.expected.empty());
    const Json* picked = pool.pick_found_open(c.assists, c.fortune, c.ratio, "clan_branch", {}, c.tier);
    EXPECT_EQ(picked != nullptr, !c.expected.empty());
  }
  EXPECT_EQ(ids_of(pool.available_found_opens(Json::array(), 5, 0.0, "clan_branch",
                                              played_of({"event:v19.qi.found.open_b"}))),
            Ids{});
  EXPECT_TRUE(pool.available_core_opens(Json::array(), 99, 1.0, "clan_branch", {}).empty());
}

TEST_F(EventPoolTest, EachTargetOffersTheOpeningsOfItsOwnPool) {
  EventPool pool(&run);
  pool.initialize();
  using List = EventList (EventPool::*)(const Json&, std::int64_t, double, std::string_view, const PlayedIds&,
                                        std::string_view) const;
  using Has = bool (EventPool::*)(const Json&, std::int64_t, double, std::string_view, const PlayedIds&,
                                  std::string_view) const;
  using Pick = const Json* (EventPool::*)(const Json&, std::int64_t, double, std::string_view, const PlayedIds&,
                                          std::string_view) const;
  struct Case {
    const char* target;
    List list;
    Has has;
    Pick pick;
    Ids expected;  // a rural character at fortune 0, ratio 0, no sect
  };
  const std::vector<Case> cases = {
      {"foundation", &EventPool::available_found_opens, &EventPool::has_found_open, &EventPool::pick_found_open,
       {"event:v19.qi.found.open_b"}},
      {"golden_core", &EventPool::available_core_opens, &EventPool::has_core_open, &EventPool::pick_core_open,
       {"event:v19.fd.core.open_rural"}},
      {"nascent_soul", &EventPool::available_nascent_opens, &EventPool::has_nascent_open,
       &EventPool::pick_nascent_open, {"event:v19.gc.nascent.open_rural"}},
      {"spirit_transformation", &EventPool::available_spirit_opens, &EventPool::has_spirit_open,
       &EventPool::pick_spirit_open, {"event:v19.ys.spirit.open_rural"}},
  };
  const Json none = Json::array();
  const Json held = Json::array({"dan", "fu"});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.target);
    EXPECT_EQ(ids_of((pool.*c.list)(none, 0, 0.0, "rural", {}, "")), c.expected);
    EXPECT_EQ(ids_of(pool.available_opens(c.target, none, 0, 0.0, "rural", {}, "")), c.expected);
    EXPECT_TRUE((pool.*c.has)(none, 0, 0.0, "rural", {}, ""));
    EXPECT_EQ(id_or_none((pool.*c.pick)(none, 0, 0.0, "rural", {}, "")), c.expected.front());
    // Every opening here belongs to a held category.
    EXPECT_TRUE((pool.*c.list)(held, 0, 0.0, "rural", {}, "").empty());
    EXPECT_FALSE((pool.*c.has)(held, 0, 0.0, "rural", {}, ""));
    EXPECT_EQ((pool.*c.pick)(held, 0, 0.0, "rural", {}, ""), nullptr);
  }
  EXPECT_TRUE(pool.available_opens("qi", none, 99, 1.0, "rural", {}, "").empty());
  EXPECT_EQ(pool.pick_open("qi", none, 99, 1.0, "rural", {}, ""), nullptr);
}

TEST_F(EventPoolTest, OpeningPickWeighsDifficultyAtTheFortune) {
  use_scratch_copy();
  struct Case {
    const char* what;
    const char* weights;
    double share_of_hard;
  };
  const std::vector<Case> cases = {
      {"hard weighs three", R"({"easy": {"base": 1, "per_fortune": 0}, "hard": {"base": 1, "per_fortune": 0.2}})",
       0.75},
      {"all weights zero: uniform", R"({"min_weight": 0, "easy": {"base": 0}, "hard": {"base": 0}})", 0.5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    write(NumericModel::CONTRACT_PATH, std::string(R"({"assist_difficulty_weights": )") + c.weights + "}");
    reset_caches();
    EventPool pool(&run);
    pool.initialize();
    seed_global_rng(3);
    const int draws = 4000;
    int hard = 0, easy = 0;
    for (int i = 0; i < draws; ++i) {
      const std::string id = id_or_none(pool.pick_found_open(Json::array(), 10, 0.0, "clan_branch", {}));
      hard += id == "event:v19.qi.found.open_a";
      easy += id == "event:v19.qi.found.open_b";
    }
    ASSERT_EQ(hard + easy, draws);
    const double want_hard = draws * c.share_of_hard, want_easy = draws - want_hard;
    const double chi2 = std::pow(hard - want_hard, 2) / want_hard + std::pow(easy - want_easy, 2) / want_easy;
    EXPECT_LT(chi2, 10.83) << hard << " hard of " << draws;
  }
}

TEST_F(EventPoolTest, GanyingAssistDrawsAnUnheldCategory) {
  EventPool pool(&run);
  pool.initialize();
  EXPECT_EQ(pool.pick_ganying_assist("foundation", Json::array({"dan"})),
            (Json{{"category", "jing"}, {"variant_id", "v3"}, {"name", "凝元露"}}));
  EXPECT_TRUE(pool.pick_ganying_assist("foundation", Json::array({"dan", "jing"})).empty());
  EXPECT_TRUE(pool.pick_ganying_assist("golden_core", Json::array()).empty());
  EXPECT_TRUE(pool.pick_ganying_assist("qi", Json::array()).empty());
  std::set<std::string> seen;
  for (int i = 0; i < 100; ++i)
    seen.insert(json::get_string(pool.pick_ganying_assist("foundation", Json::array()), "category"));
  EXPECT_EQ(seen, (std::set<std::string>{"dan", "jing"}));
}

// --- Side pools ---

std::set<std::string> draw_ids(const std::function<Json()>& pick, int times = 60) {
  std::set<std::string> out;
  for (int i = 0; i < times; ++i) {
    const Json e = pick();
    out.insert(e.empty() ? "<none>" : json::get_string(e, "id"));
  }
  return out;
}

TEST_F(EventPoolTest, TrialPickers) {
  EventPool pool(&run);
  const PlayedIds none;
  EXPECT_EQ(draw_ids([&] { return pool.pick_dual_trial("ke_qi", "薪火不绝", none); }),
            std::set<std::string>{"event:v19.dual.ke_qi.muhuo"});
  // A tag outside the table matches only trials without a combo.
  EXPECT_EQ(draw_ids([&] { return pool.pick_dual_trial("ke_qi", "剑修", none); }),
            std::set<std::string>{"event:v19.dual.ke_qi.none"});
  EXPECT_TRUE(pool.pick_dual_trial("ke_qi", "焚炎噬根", played_of({"event:v19.dual.ke_qi.muhuo"})).empty());
  EXPECT_EQ(json::get_string(pool.pick_dual_ke_hint(), "id"), "event:v19.dual.hint");  // played or not
  EXPECT_EQ(EventPool::dual_tag_combo("生杀合枢"), "jinmu");

  EXPECT_EQ(draw_ids([&] { return pool.pick_sword_trial("sword_qi", none, false); }),
            std::set<std::string>{"event:v19.sword.trial.open"});
  EXPECT_EQ(draw_ids([&] { return pool.pick_sword_trial("sword_qi", none, true); }),
            (std::set<std::string>{"event:v19.sword.trial.open", "event:v19.sword.trial.sect"}));
  EXPECT_TRUE(pool.pick_mutant_trial("mut_qi", "ice", none).empty());  // no such file here

  // Side picks are copies.
  Json hint = pool.pick_dual_ke_hint();
  hint["id"] = "changed";
  EXPECT_EQ(json::get_string(pool.pick_dual_ke_hint(), "id"), "event:v19.dual.hint");
}

TEST_F(EventPoolTest, FlavourPickersFollowTheRealmOfTheirStage) {
  EventPool pool(&run);
  const PlayedIds none;
  run.tags = {"天灵根", "虚灵根"};
  struct Case {
    int realm;
    std::set<std::string> heaven;
  };
  // "youth" belongs to the mortal realm; "old" is no flavour stage at all.
  const std::vector<Case> cases = {
      {0, {"event:v19.heaven.youth"}},
      {1, {"event:v19.heaven.qi"}},
      {2, {"<none>"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.realm);
    run.realm = c.realm;
    EXPECT_EQ(draw_ids([&] { return pool.pick_heaven_flavor(none); }), c.heaven);
  }
  run.realm = 1;
  EXPECT_EQ(draw_ids([&] { return pool.pick_tian_awaken_observation(none); }),
            std::set<std::string>{"event:v19.heaven.awaken.obs.o1"});
  EXPECT_EQ(draw_ids([&] { return pool.pick_xu_flavor(none); }), std::set<std::string>{"event:v19.xu.plain"});
  EXPECT_EQ(draw_ids([&] { return pool.pick_xu_awaken_observation(none); }),
            std::set<std::string>{"event:v19.xu.awaken.obs.o1"});
  // Arcs ignore tags and sect membership.
  EXPECT_EQ(json::get_string(pool.pick_xu_arc("moon", none), "id"), "event:v19.xu.arc.moon.a1");
  EXPECT_TRUE(pool.pick_xu_arc("moon", played_of({"event:v19.xu.arc.moon.a1"})).empty());
  EXPECT_TRUE(pool.pick_xu_arc("moo", none).empty());
  run.realm = 2;
  EXPECT_EQ(json::get_string(pool.pick_xu_arc("moon", none), "id"), "event:v19.xu.arc.moon.a2");

  run.realm = 1;
  EXPECT_TRUE(pool.pick_sword_flavor(none).empty());  // not a sword cultivator
  run.tags.push_back("剑修");
  EXPECT_EQ(json::get_string(pool.pick_sword_flavor(none), "id"), "event:v19.sword.flavor.qi");
  EXPECT_TRUE(pool.pick_sword_flavor(played_of({"event:v19.sword.flavor.qi"})).empty());
}

TEST_F(EventPoolTest, EchoAndFellowEvents) {
  EventPool pool(&run);
  struct Case {
    const char* kind;
    int realm;
    PlayedIds played;
    Ids expected;
  };
  const std::vector<Case> cases = {
      {"spouse", 1, {}, {}},
      {"spouse", 2, {}, {"event:v19.echo.spouse.e1"}},
      {"spouse", 4, {}, {"event:v19.echo.spouse.e1", "event:v19.echo.spouse.late"}},
      {"spouse", 4, played_of({"event:v19.echo.spouse.e1"}), {"event:v19.echo.spouse.late"}},
      {"beast", 2, {}, {"event:v19.echo.beast.b1"}},
      {"qiling", 5, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.kind) + " " + std::to_string(c.realm));
    EXPECT_EQ(ids_of(pool.available_echo_events(c.kind, c.realm, c.played)), c.expected);
  }
  EXPECT_EQ(json::get_string(pool.get_fellow_event("event:v19.talent.fellow.meet"), "mode"), "choice");
  EXPECT_TRUE(pool.get_fellow_event("event:v19.talent.fellow.nobody").empty());
}

TEST_F(EventPoolTest, SideFileIsReadOncePerProcessAndSilently) {
  use_scratch_copy();
  run.tags = {"虚空"};
  EventPool early(&run);
  EXPECT_TRUE(early.pick_void_flavor({}).empty());
  write("assets/data/v19/events_void_flavor.json",
        R"({"events": [{"id": "event:v19.void.v1", "stage": "qi", "requires_tags": ["虚空"]}, 7]})");
  EXPECT_TRUE(early.pick_void_flavor({}).empty());  // the process already looked
  EventPool sibling(&run);
  EXPECT_TRUE(sibling.pick_void_flavor({}).empty());

  EventPool::reset_for_tests();
  EventPool later(&run);
  EXPECT_EQ(json::get_string(later.pick_void_flavor({}), "id"), "event:v19.void.v1");
  EXPECT_EQ(log.count("events_void_flavor"), 0);

  write("assets/data/v19/events_single_flavor.json", "{not json");
  EXPECT_TRUE(later.pick_single_flavor({}).empty());
  EXPECT_EQ(log.count("events_single_flavor"), 0);
}

}  // namespace
}  // namespace xianlu
