// The event pool's routing, its gates and filters, and the openings and variants it offers.

#include "event/event_pool_support.h"

namespace xianlu {
namespace {

using namespace event_pool_test;

// Both lists are compared whole, so the check covers which events survive the cap, how many there
// are and the order they keep. A change of load order shows here even when the counts stay right.
TEST_F(EventPoolTest, LanePoolsKeepTheFirstEventsUpToTheirCap) {
  EventPool pool(&run);
  pool.initialize();

  EXPECT_EQ(ids_of(pool.pool("qi_sect_open")),
            (Ids{"event:v19.qi.sect_open.s01", "event:v19.qi.sect_open.s02", "event:v19.qi.sect_open.s03",
                 "event:v19.qi.sect_open.s04", "event:v19.qi.sect_open.s05", "event:v19.qi.sect_open.s06",
                 "event:v19.qi.sect_open.s07", "event:v19.qi.sect_open.s08", "event:v19.qi.sect_open.s09",
                 "event:v19.qi.sect_open.s10"}));
  // An event past the cap is dropped altogether, not just left out of the drawn list, so the
  // lookup by id answers with an empty value for it.
  EXPECT_TRUE(pool.find_qi_event_by_id("event:v19.qi.sect_open.s11").empty());
  // Nor any later one.
  EXPECT_TRUE(pool.find_qi_event_by_id("event:v19.qi.sect_open.s12").empty());

  // One cap of 8 over the three late realms, in load order.
  EXPECT_EQ(ids_of(pool.pool("spouse_echo")),
            (Ids{"event:v19.gc.echo.e1", "event:v19.gc.echo.e2", "event:v19.gc.echo.e3", "event:v19.ys.echo.e1",
                 "event:v19.ys.echo.e2", "event:v19.ys.echo.e3", "event:v19.st.echo.e1", "event:v19.st.echo.e2"}));
  // Three events of the first realm and three of the second use six of the eight places. The third
  // realm gets the two that are left, and its third event falls away.
  EXPECT_TRUE(pool.find_st_event_by_id("event:v19.st.echo.e3").empty());
}

// The map of homes is built from what the pools hold after routing, not from the files. An event
// held twice therefore shows two places, and one held nowhere shows none.
TEST_F(EventPoolTest, EveryEventLandsInTheLaneOfItsStage) {
  EventPool pool(&run);
  pool.initialize();

  // Where each kept event is, over all lane pools and the mortal stage pools.
  std::map<std::string, std::vector<std::string>> homes;
  for (const std::string& name : EventPool::pool_names())
    for (const Json& e : pool.pool(name)) homes[json::get_string(e, "id")].push_back(name);
  // The stage name is put behind a prefix so that a mortal stage can't be mistaken for a lane pool
  // of the same name.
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
    // Reading a missing id from the map yields an empty list, so comparing with a list of exactly
    // one name rejects an event that was dropped as well as one that was misplaced or doubled.
    EXPECT_EQ(homes[id], std::vector<std::string>{expected});
  }
  // This sweep also covers the events that the table above doesn't name.
  for (const auto& [id, places] : homes) EXPECT_EQ(places.size(), 1u) << id << " is in more than one pool";

  // Stage "mortal", an empty stage and non-record entries are not loaded.
  EXPECT_FALSE(homes.count("event:v19.mortal.bad.m1"));
  EXPECT_FALSE(homes.count("event:v19.tomb.no_stage"));
  // The single stage left is "old": the youth and transition events of the table went to lane
  // pools of their own, so their stages leave no entry here.
  EXPECT_EQ(pool.mortal_by_stage().size(), 1u);
  // Files load in order: the sword-tomb qi event comes after the qi file's own.
  EXPECT_EQ(json::get_string(pool.pool("qi_regular").back(), "id"), "event:v19.tomb.qi_stage");
}

TEST_F(EventPoolTest, PoolNamesAndRealmAccessors) {
  const auto& names = EventPool::pool_names();
  // Counting the names as a set as well as a list shows that no name is repeated. A repeated one
  // would make code that walks the names visit its pool twice.
  EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), 125u);
  EXPECT_EQ(names.size(), 125u);

  EventPool pool(&run);
  pool.initialize();
  // An unknown name gives an empty array that callers can loop over, not an error.
  EXPECT_TRUE(pool.pool("no_such_pool").is_array());
  EXPECT_TRUE(pool.pool("no_such_pool").empty());

  using Accessor = const Json& (EventPool::*)(int) const;
  struct Case {
    const char* what;
    Accessor accessor;
    std::vector<const char*> by_realm;  // realm 0..5, "" for none
  };
  // A gap in a row is deliberate. Incense stops after realm 3 even though a pool called
  // "ys_incense" exists, so asking for realm 4 must not return that pool.
  const std::vector<Case> cases = {
      {"gearing", &EventPool::gearing_pool_for, {"", "", "fd_gearing", "gc_gearing", "ys_gearing", "st_gearing"}},
      {"beast", &EventPool::beast_pool_for, {"", "qi_beast", "fd_beast", "gc_beast", "ys_beast", "st_beast"}},
      {"herb", &EventPool::herb_pool_for, {"mortal_herb", "qi_herb", "fd_herb", "gc_herb", "ys_herb", "st_herb"}},
      {"incense", &EventPool::incense_pool_for, {"mortal_incense", "qi_incense", "fd_incense", "gc_incense", "", ""}},
  };
  for (const Case& c : cases) {
    // The loop runs one step past each end of the realms, so -1 and 6 check that an index out of
    // range gets the empty answer.
    for (int realm = -1; realm <= 6; ++realm) {
      SCOPED_TRACE(std::string(c.what) + " realm " + std::to_string(realm));
      const Json& got = (pool.*c.accessor)(realm);
      // The range is tested first because the table has entries for 0 to 5 only. The last term
      // reads the first character of the name, which is zero for "".
      const bool has_pool = realm >= 0 && realm <= 5 && *c.by_realm[realm];
      if (has_pool) {
        // Addresses are compared, so the accessor has to return the pool itself. An equal copy
        // would not pass, and code that recognises routed lists by address depends on that.
        EXPECT_EQ(&got, &pool.pool(c.by_realm[realm]));
      } else {
        EXPECT_TRUE(got.is_array() && got.empty());
        // An empty answer must not be one of the named pools that merely happens to hold nothing,
        // hence the comparison of its address with each of them.
        for (const std::string& name : names) EXPECT_NE(&got, &pool.pool(name));
      }
    }
  }
}

// Most checks here compare addresses, since equal contents would also be found in a second,
// separately loaded copy.
TEST_F(EventPoolTest, InitializeLoadsOnceAndEveryPoolSharesTheRecords) {
  EventPool first(&run);
  EXPECT_FALSE(first.loaded());
  // Asking before initialize is allowed and finds an empty pool. The reading of the files waits
  // for the explicit call.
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
  // The gating data made from the records is shared in the same way as the records themselves.
  EXPECT_EQ(&first.assist_gating("foundation"), &second.assist_gating("foundation"));

  // Each pool keeps its own life's talent list over the shared records.
  first.begin_run("blue", "dual");
  second.begin_run("white", "single");
  // The two lives differ in both arguments given to begin_run, and the fixture offers them
  // different numbers of talent events. Had the second call overwritten a shared list, the two
  // sizes would be equal.
  EXPECT_NE(first.active_talent_events().size(), second.active_talent_events().size());
  // The records of one array lie next to each other in memory, so a pointer between the first and
  // the last is a pointer into that array and not to a copy.
  const Json& shared = first.talent_events();
  for (const Json* e : second.active_talent_events())
    EXPECT_TRUE(e >= &shared.front() && e <= &shared.back()) << "a pointer into the shared records";

  // Records the pools handed out outlive a reset of the caches.
  const Json& kept = first.pool("fd_abode")[0];
  // This is a copy by value, taken while the records are certainly alive. The reference beside it
  // still points into the shared records and is compared with the copy after the reset.
  const Json copy = kept;
  EventPool::reset_for_tests();
  EventPool third(&run);
  third.initialize();
  EXPECT_EQ(kept, copy);
  // The old record is still alive at this point, so its address can't have been reused. A
  // different address therefore shows that the third pool routed the content afresh.
  EXPECT_NE(&third.pool("fd_abode")[0], &kept);
}

TEST_F(EventPoolTest, EventWithoutIdRoutesAndCountsAsTheEmptyId) {
  EventPool pool(&run);
  pool.initialize();
  const Json& elder = pool.pool("gc_elder");
  // An assertion that stops the test, because the lines below read the first element and an empty
  // pool has none.
  ASSERT_EQ(elder.size(), 1u);
  EXPECT_FALSE(json::has(elder[0], "id"));
  // A missing id is read as "", so the lookup with an empty id finds this record, where an unknown
  // id elsewhere finds nothing.
  EXPECT_EQ(pool.find_gc_event_by_id(""), elder[0]);
  EXPECT_EQ(pool.unplayed_events(elder, {}, "clan_branch").size(), 1u);
  // The played mark works by the same empty id: once "" counts as played, the record is no longer
  // offered.
  EXPECT_TRUE(pool.unplayed_events(elder, played_of({""}), "clan_branch").empty());
}

// Each case damages the qi file, routes twice through two pools, then mends the file and routes
// again. The steps must keep that order, since each case relies on the good file that the one
// before it put back.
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
         // The file has to go first, because a folder can't be created under a name that a file
         // still holds.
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
  // The damage is done to a scratch copy, so the fixture shared by the other tests stays whole.
  // This call also moves the content root, so it must come before any pool is made.
  use_scratch_copy();
  const fs::path file = scratch.path() / qi;
  // The good text is read before the first case touches the file, and it is what each case
  // restores at its end.
  const std::string good = read_text_file(file).text;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Without this reset the case would be answered from the routing of the case before, and the
    // damaged file would not be read at all.
    EventPool::reset_for_tests();
    // The log is emptied so that the counts below belong to this case alone.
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
      // The count above looks for the exact message and this one for any line that names the file.
      // Both being one means that no second, different complaint was logged.
      EXPECT_EQ(log.count("events_qi.json"), 1);
    }
    EXPECT_TRUE(first.pool("qi_sect_open").empty());
    EXPECT_TRUE(second.pool("qi_sect_open").empty());
    // This also keeps the emptiness checks above meaningful: the pools did load, and only the lane
    // of the damaged file is bare.
    EXPECT_FALSE(first.pool("fd_abode").empty());  // the other files still load

    // The failed file itself is not cached: once mended, the next routing reads it.
    fs::remove_all(file);
    // Whatever the case left behind, a missing file, a folder or bad text, has been cleared by
    // now, so the good text can be written under the old name.
    write(qi, good);
    EventPool same_process(&run);
    same_process.initialize();
    // The mended file isn't noticed yet: a new pool still shares the routing made while the file
    // was damaged. Only the reset below makes the next pool read the files again.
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
  // A missing origin is open to everyone, while an empty list is open to no one. A plain string
  // works like a list with that one entry.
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

  // Null counts as no gate, and a string and a one-entry list mean the same. When both keys name a
  // talent the exclusion wins: "xulinggen" is on the required list of the last record and is still
  // refused.
  const std::vector<Case> talent_cases = {
      {Json::object(), "danlinggen", true},
      {{{"requires_talent_id", nullptr}}, "danlinggen", true},
      {{{"requires_talent_id", "tianlinggen"}}, "tianlinggen", true},
      {{{"requires_talent_id", {"tianlinggen"}}}, "tianlinggen", true},
      {{{"requires_talent_id", "tianlinggen"}}, "danlinggen", false},
      {{{"requires_talent_id", {"tianlinggen"}}}, "danlinggen", false},
      {{{"exclude_talent_id", "xulinggen"}}, "xulinggen", false},
      {{{"exclude_talent_id", {"tianlinggen", "xulinggen"}}}, "xulinggen", false},
      {{{"exclude_talent_id", {"xulinggen"}}}, "danlinggen", true},
      {{{"exclude_talent_id", "xulinggen"}, {"requires_talent_id", {"xulinggen", "tianlinggen"}}}, "tianlinggen", true},
      {{{"exclude_talent_id", "xulinggen"}, {"requires_talent_id", {"xulinggen", "tianlinggen"}}}, "xulinggen", false},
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
  // Holding only the first of the two tags fails the list that needs both, passes the one that
  // needs any, and fails the exclusion because one match is enough. Empty lists gate nothing. A
  // bare string gates nothing either, unlike the origin and talent keys: the third record excludes
  // a tag the character holds and still passes.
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
  // A record whose tag list holds nothing but sect member tags is treated as if it were sect only,
  // under any of the three keys used here. One other tag in the list, such as the sword tag, lifts
  // that, and an empty list doesn't count. The held tags aren't an input, only whether the
  // character has joined.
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
  // No tier and an unknown tier both rank 0, but they part at the ceiling. Rank 0 is below blue,
  // so "gold" passes it, while "" fails it because a ceiling needs a sect to measure. Both fail
  // the floor of purple.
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
    // An empty ceiling counts as no ceiling, so it passes even for the character without a tier,
    // whom a real ceiling turns away.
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
  // One sibling of the variant group is marked as played, yet "group_a" stays in the expected list
  // below. A played id blocks only itself; closing the whole group takes the separate group key.
  PlayedIds played = played_of({"event:v19.qi.regular.group_b"});

  struct Case {
    const char* what;
    std::function<void(FakeRun&)> setup;
    std::string sect_tier;
    bool sect_joined;
    Ids expected;
  };
  // This is what the default character gets: male, "danlinggen", "clan_branch", realm 1, no tags.
  // The cases below each change one thing and name what that adds or takes away.
  const Ids base = {"event:v19.qi.regular.plain", "event:v19.qi.regular.half_ratio", "event:v19.qi.regular.group_a",
                    "event:v19.qi.regular.not_for_rural", "event:v19.tomb.qi_stage"};
  // Extra ids are put at the end and not in pool order, which is why both sides are sorted before
  // they are compared.
  auto with = [&](std::initializer_list<const char*> extra) {
    Ids out = base;
    out.insert(out.end(), extra.begin(), extra.end());
    return out;
  };
  // The two tier cases mirror each other: purple meets the floor but exceeds the blue ceiling, and
  // blue does the reverse. In the rural case the asked origin stays "clan_branch", so "rural_only"
  // stays out, while the exclusion looks at the character's own origin and removes
  // "not_for_rural".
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
    // The pool holds a pointer to this object, so it is given new contents in place. A fresh
    // object elsewhere would not be seen by the pool.
    run = FakeRun{};
    c.setup(run);
    Ids got = ids_of(pool.unplayed_events(regular, played, "clan_branch", c.sect_tier, c.sect_joined));
    // This comparison comes before the sorting, so the routed list and the plain copy must agree
    // on order as well as on members.
    EXPECT_EQ(ids_of(pool.unplayed_events(unrouted, played, "clan_branch", c.sect_tier, c.sect_joined)), got);
    Ids want = c.expected;
    std::sort(got.begin(), got.end());
    std::sort(want.begin(), want.end());
    EXPECT_EQ(got, want);
  }
  // The asked origin decides "origin"; pool order is kept.
  run = FakeRun{};
  // The character's own origin is the default again while "rural" is asked for. That lets
  // "rural_only" in and leaves "not_for_rural" in place, the opposite pairing of the rural case
  // above.
  EXPECT_EQ(ids_of(pool.unplayed_events(regular, played, "rural")),
            (Ids{"event:v19.qi.regular.plain", "event:v19.qi.regular.rural_only", "event:v19.qi.regular.half_ratio",
                 "event:v19.qi.regular.group_a", "event:v19.qi.regular.not_for_rural", "event:v19.tomb.qi_stage"}));
}

// The routed lists are filtered through what was found of each record at
// routing; on the shipped content, whose events use every gate, that must
// agree with reading each record afresh, for every list and character.
TEST_F(EventPoolTest, RoutedListsFilterAsTheirRecordsRead) {
  test::ScopedContentRoot shipped{test::repo_root()};
  // Anything cached from the fixture has to go before the pool below is initialized, or it could
  // answer in place of the shipped content.
  reset_caches();
  EventPool pool(&run);
  pool.initialize();

  // These pointers lead into the pool's own records. The addresses matter, because they are how a
  // list is known as a routed one.
  const std::vector<const Json*> lists = routed_lists(pool);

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
  // Guards against an empty success: had the shipped content failed to load, the comparisons below
  // would match nothing with nothing and pass.
  ASSERT_GT(records, 100u);
  ASSERT_FALSE(gate_tags.empty());
  std::vector<std::string> every(gate_tags.begin(), gate_tags.end()), alternate;
  // The tags come sorted out of a set, so taking each second one gives the same half on every run.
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
      // Only the talent and gender move from the case before: a list kept for that life must not answer.
      {"the same origin, another talent and gender",
       [&](FakeRun& r) {
         r.realm = 3;
         r.cultivation = 5000;
       },
       "sect_heaven_chosen", "orange", true},
  };
  // Nothing is marked as played, so the played filter hides no difference between the two ways of
  // reading the gates.
  const PlayedIds played;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    run = FakeRun{};
    c.setup(run);
    for (const Json* list : lists) {
      // A copy has the same contents at other addresses, so the pool can't take it for a routed
      // list and has to read its records key by key.
      const Json copy = *list;
      EXPECT_EQ(ids_of(pool.unplayed_events(*list, played, c.origin, c.sect_tier, c.sect_joined)),
                ids_of(pool.unplayed_events(copy, played, c.origin, c.sect_tier, c.sect_joined)));
      // Picked-out records: the shared ones answer from their routed keys, the copies key by key.
      EventList shared, copied;
      // Both lists are filled index by index to have the same order. The second points into the
      // copy made above, which must stay alive while the list is used.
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
  // Realm 1 is the default realm of the fake life, so this is the threshold that the pool measures
  // its cultivation against.
  const std::int64_t threshold = NumericModel::get_transition_cultivation_threshold(1, false);
  ASSERT_GT(threshold, 0);
  // Whole hundreds keep the integer divisions exact: with a threshold of 1000, half is 500 and 51
  // percent is 510, so the ratios come out as 0.5 and 0.51 with nothing cut off.
  ASSERT_EQ(threshold % 100, 0) << "the cases below need a threshold in whole hundreds";

  struct Case {
    std::int64_t cultivation;
    double ratio;
    bool offered;
  };
  // The ceiling of one half includes its limit: 0.5 is still offered and 0.51 is not. The last row
  // shows that the ratio isn't cut off at 1, since twice the threshold gives 2.0.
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
    // Only the one gated event is counted, so other events of the pool may come or go without
    // upsetting the case.
    EXPECT_EQ(std::count(got.begin(), got.end(), "event:v19.qi.regular.half_ratio"), c.offered ? 1 : 0);
  }
  // A floor is a floor: the same gate from below.
  Json floor_event = {{"id", "f"}, {"min_cultivation_ratio", 0.5}};
  Json floor_pool = Json::array({floor_event});
  run.cultivation = threshold / 2;
  EXPECT_EQ(pool.unplayed_events(floor_pool, PlayedIds{}, "clan_branch").size(), 1u);
  // One point short is enough to fail the floor: with a threshold of 1000, 499 gives 0.499.
  // Exactly 500 passed above, so the floor includes its limit too.
  run.cultivation = threshold / 2 - 1;
  EXPECT_TRUE(pool.unplayed_events(floor_pool, PlayedIds{}, "clan_branch").empty());

  // The top realm has no transition threshold: the terminal cap stands in.
  run.realm = static_cast<int>(NumericModel::get_realm_count()) - 1;
  // Checks the premise of this step. If the top realm had a threshold of its own, the fallback to
  // the terminal cap would not be what is measured.
  ASSERT_LE(NumericModel::get_transition_cultivation_threshold(run.realm, false), 0);
  run.cultivation = 1000;
  EXPECT_DOUBLE_EQ(pool.current_cultivation_ratio(),
                   1000.0 / static_cast<double>(NumericModel::get_st_terminal_cap()));
  // A mortal off the Dao has no threshold at all.
  run.realm = 0;
  // The cultivation is still 1000 here, so the zero comes from having no threshold and not from
  // having no progress.
  EXPECT_DOUBLE_EQ(pool.current_cultivation_ratio(), 0.0);
}

// A scene of a realm's first years, of the last years of a life, or one that
// takes a craft or a tie as had: the same answer from the record read key by
// key and from the gates read once at routing.
TEST_F(EventPoolTest, LifeClockAndPresupposedGates) {
  EventPool pool(&run);
  pool.initialize();
  const Json events = Json::array({
      Json{{"id", "feast"}, {"max_realm", 2}, {"within_years_of_breakthrough", 2}},
      Json{{"id", "farewell"}, {"max_years_left", 2}},
      Json{{"id", "promise"}, {"presupposes", Json::array({"青梅之约", "守村之约"})}},
  });
  struct Case {
    const char* what;
    int realm;
    // The first number is the age at which the realm was reached, with -1 for unknown. The last is
    // the years still to live, not the age of death: the case with two years left has a lifespan
    // of 2 at age 70.
    std::int64_t reached, age, lifespan;
    std::vector<std::string> tags;
    Ids offered;
  };
  // The window includes its last year: reached at 40, age 42 is two years on and passes, and 43 is
  // three and fails. Realm 3 fails on the realm ceiling even one year in, and an unknown start
  // closes the window. For the promise, holding one of the two listed ties is enough.
  const Case cases[] = {
      {"a year after the foundation", 2, 40, 41, 90, {}, {"feast"}},
      {"the last day of the window", 2, 40, 42, 90, {}, {"feast"}},
      {"three years after", 2, 40, 43, 90, {}, {}},
      {"past the realm", 3, 40, 41, 90, {}, {}},
      {"the realm's age unknown", 2, -1, 41, 90, {}, {}},
      {"two years left", 1, 10, 70, 2, {}, {"farewell"}},
      {"the promise made", 1, 10, 30, 50, {"守村之约"}, {"promise"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    run = FakeRun{};
    run.realm = c.realm;
    run.realm_age = c.reached;
    run.age = c.age;
    run.lifespan = c.lifespan;
    run.tags = c.tags;
    EXPECT_EQ(ids_of(pool.unplayed_events(events, PlayedIds{}, "clan_branch")), c.offered);
    // The same records are asked for a second time as a list of pointers, the other form that the
    // filter accepts. The two forms must give the same ids.
    EventList listed;
    for (const Json& e : events) listed.push_back(&e);
    EXPECT_EQ(ids_of(pool.unplayed_events(listed, PlayedIds{}, "clan_branch")), c.offered);
  }
  run = FakeRun{};
}

TEST_F(EventPoolTest, ShippedBreakthroughCeremoniesKeepToTheirFirstYears) {
  // Read through the gates noted at routing.
  test::ScopedContentRoot shipped{test::repo_root()};
  reset_caches();
  EventPool pool(&run);
  pool.initialize();
  // The life is rebuilt for each call so that age alone differs. The tier and the membership are
  // passed in to let the sect gates through, leaving the years since the breakthrough to decide.
  const auto ceremonies = [&](std::int64_t age) {
    run = FakeRun{};
    run.realm = 2;
    run.realm_age = 40;
    run.age = age;
    return pool.unplayed_events(pool.pool("fd_sect_ceremony"), PlayedIds{}, "clan_branch", "blue", true).size();
  };
  // One year after the breakthrough there must be something to offer, or the zero expected twenty
  // years after it would prove nothing about the window.
  EXPECT_GT(ceremonies(41), 0u);
  EXPECT_EQ(ceremonies(60), 0u);
  run = FakeRun{};
}

// --- Pickers ---

TEST_F(EventPoolTest, PickUnplayedPassesNoSectTierAndThinsRecentLives) {
  EventPool pool(&run);
  pool.initialize();
  // A fixed seed makes the draws repeat from run to run, so the set collected below doesn't depend
  // on chance.
  seed_global_rng(7);
  // Six candidates: four seen last life leave two, the floor for six.
  run.all = {"event:v19.qi.regular.plain", "event:v19.qi.regular.half_ratio", "event:v19.qi.regular.group_a",
             "event:v19.qi.regular.group_b"};
  // The same ids are given as the recent ones and as those of the latest life, leaving the older
  // set empty.
  run.latest = run.all;
  std::set<std::string> drawn;
  for (int i = 0; i < 200; ++i) drawn.insert(id_or_none(pool.pick_unplayed(pool.pool("qi_regular"), {}, "clan_branch")));
  // The equality works both ways: neither a recently seen event nor one that needs a sect tier was
  // drawn, and both of the remaining candidates can be reached.
  EXPECT_EQ(drawn, (std::set<std::string>{"event:v19.qi.regular.not_for_rural", "event:v19.tomb.qi_stage"}));

  EXPECT_EQ(pool.pick_unplayed(json::empty_array(), {}, "clan_branch"), nullptr);
  // The record handed out is the pool's own.
  const Json* picked = pool.pick_unplayed(pool.pool("qi_sect_trio"), {}, "clan_branch");
  EXPECT_EQ(picked, nullptr);
  picked = pool.pick_unplayed(pool.pool("qi_found_open"), {}, "clan_branch");
  // Stops the test on null, since comparing a null pointer with the ends of the pool would say
  // nothing useful.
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
  // This event and the next need a known tier. Without one both are out, even the one with only a
  // ceiling. Blue ranks 1, which meets the floor of blue and lies under the ceiling of orange at
  // 3.
  candidates.push_back({{"id", open + "tiered"}, {"min_sect_tier", "blue"}});
  candidates.push_back({{"id", open + "capped"}, {"max_sect_tier", "orange"}});
  // This id has no opening part, so the opening pickers pass it over while the general picker may
  // draw it.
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
  // The counts follow from two events being seen. The general picker has five openings and the
  // step, so four remain. The opening pickers start from five and keep three. With a blue sect
  // there are seven candidates, and five remain.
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
  // Six rounds are run over five openings, so the last one shows that an exhausted line gives
  // null.
  for (int i = 0; i < 6; ++i) {
    const Json* e = pool.pick_fd_line_opening(pool.pool("fd_abode"), played, "clan_branch");
    order.push_back(id_or_none(e));
    // Marking the event as played is what moves the next pick on. Without it each round would find
    // the same first opening.
    if (e) played.add(json::get_string(*e, "id"));
  }
  // Sorting by id alone would put "open_none" between "open_nine" and "open_ten", so its last
  // place shows that something else ranks first. Padding matters because text order puts "10"
  // before "9", but after "09".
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
  // "qing" is the beginning of "qingmei", so null here means that a variant has to match as a
  // whole and not by its first letters.
  EXPECT_EQ(pool.pick_spouse_opening(pool.pool("fd_spouse"), {}, "clan_branch", "qing"), nullptr);
}

TEST_F(EventPoolTest, GearingOnTheDemonPathOffersOnlyDemonEvents) {
  EventPool pool(&run);
  pool.initialize();
  run.realm = 2;
  EXPECT_EQ(ids_of(pool.available_gearing(2, "skill", {}, true)), Ids{"event:v19.fd.gearing.plain"});
  // The fake life reads its demon path from this tag, so adding it is all that switches the answer
  // of the same call below.
  run.tags = {"魔道中人"};
  EXPECT_EQ(ids_of(pool.available_gearing(2, "skill", {}, true)), Ids{"event:v19.fd.gearing.demon"});
  EXPECT_TRUE(pool.available_gearing(2, "choice", {}, true).empty());
  // Gearing has no pool for realm 1, so the list is empty whatever the character's path is.
  EXPECT_TRUE(pool.available_gearing(1, "skill", {}, true).empty());

  EXPECT_TRUE(pool.chain_event_is_demon_gearing("event:v19.fd.gearing.demon"));
  EXPECT_FALSE(pool.chain_event_is_demon_gearing("event:v19.fd.gearing.plain"));
  // An id outside the gearing pools and an empty id both answer false, so a caller may ask about
  // any event of a chain.
  EXPECT_FALSE(pool.chain_event_is_demon_gearing("event:v19.qi.regular.plain"));
  EXPECT_FALSE(pool.chain_event_is_demon_gearing(""));
  EXPECT_FALSE(EventPool::event_addressed_to_demon(Json::object()));
  // Naming the demon tag among others in the list is enough; it needn't stand alone.
  EXPECT_TRUE(EventPool::event_addressed_to_demon({{"any_tags", {"剑修", "魔道中人"}}}));
}

TEST_F(EventPoolTest, SpouseVariantsDrawByWeight) {
  // The copy must be in place before the variants file is overwritten, and the pool is made after
  // both so that it reads the new weights.
  use_scratch_copy();
  write("assets/data/v19/daolv_variants.json",
        R"({"variants": [{"id": "light", "weight": 1}, {"id": "heavy", "weight": 3}, {"id": "none"}]})");
  EventPool pool(&run);
  pool.initialize();
  seed_global_rng(11);
  std::map<std::string, int> counts;
  const int draws = 4000;
  for (int i = 0; i < draws; ++i) ++counts[pool.pick_spouse_variant()];
  // Once other variants carry weights, one without a weight counts as zero and isn't drawn. The
  // lookup used here doesn't add an entry, as the bracket form would.
  EXPECT_EQ(counts.count("none"), 0u);
  // Weights 1 and 3 make shares of 1/4 and 3/4, so 1000 and 3000 draws are expected out of 4000.
  const double expected_light = draws * 0.25, expected_heavy = draws * 0.75;
  const double chi2 = std::pow(counts["light"] - expected_light, 2) / expected_light +
                      std::pow(counts["heavy"] - expected_heavy, 2) / expected_heavy;
  // With these expectations the bound allows the light count to be about 90 off. A count of 1040
  // gives 1600/1000 + 1600/3000, about 2.13, and passes.
  EXPECT_LT(chi2, 10.83);  // one degree of freedom, p = 0.001
}

TEST_F(EventPoolTest, SpouseVariantsWithoutWeightsDrawUniformlyAndNoneGiveNothing) {
  EventPool pool(&run);
  pool.initialize();  // the fixture's two variants carry no weight
  seed_global_rng(5);
  std::map<std::string, int> counts;
  for (int i = 0; i < 2000; ++i) ++counts[pool.pick_spouse_variant()];
  // Checked before the bracket lookups below, which would themselves add a missing name with a
  // count of zero.
  ASSERT_EQ(counts.size(), 2u);
  const double chi2 = std::pow(counts["qingmei"] - 1000.0, 2) / 1000.0 + std::pow(counts["yaoxiu"] - 1000.0, 2) / 1000.0;
  EXPECT_LT(chi2, 10.83);

  // The scratch copy also resets the caches, so the next pool reads the variants anew. The file is
  // removed before that pool is initialized.
  use_scratch_copy();
  fs::remove(scratch.path() / "assets/data/v19/daolv_variants.json");
  EventPool bare(&run);
  bare.initialize();
  // With no variants to draw from the answer is an empty string, which callers must be ready for.
  EXPECT_EQ(bare.pick_spouse_variant(), "");
  EXPECT_EQ(log.count("EventRuntime: 缺少 assets/data/v19/daolv_variants.json"), 1);
}

// --- Variant groups and lookups ---

TEST_F(EventPoolTest, VariantGroupLockMarksTheDrawnSiblings) {
  EventPool pool(&run);
  pool.initialize();
  const Json a = pool.find_qi_event_by_id("event:v19.qi.regular.group_a");
  // No event is played here, so both siblings of the group are in the list, as they would be at
  // the moment of a draw.
  const EventList drawn_from = pool.unplayed_events(pool.pool("qi_regular"), {}, "clan_branch");

  PlayedIds untouched;
  EventPool::apply_variant_group_lock(pool.find_qi_event_by_id("event:v19.qi.regular.plain"), drawn_from, untouched);
  // For an event without a group the call does nothing at all: the event's own id isn't marked
  // either, so that is left to the caller.
  EXPECT_TRUE(untouched.empty());

  PlayedIds played;
  EventPool::apply_variant_group_lock(a, drawn_from, played);
  // The drawn event is marked along with its sibling, in the order of the list, and the group key
  // comes last.
  EXPECT_EQ(played.keys(), (Ids{"event:v19.qi.regular.group_a", "event:v19.qi.regular.group_b", "@group:g1"}));

  // Siblings outside the list drawn from stay unmarked, but the group locks.
  PlayedIds narrow;
  EventPool::apply_variant_group_lock(a, EventList{&pool.pool("qi_regular")[0]}, narrow);
  EXPECT_EQ(narrow.keys(), Ids{"@group:g1"});
  // The group key alone closes the group, even though neither sibling's id was marked in this
  // narrow case.
  EXPECT_TRUE(EventPool::is_group_locked(a, narrow));
  EXPECT_FALSE(EventPool::is_group_locked(a, PlayedIds{}));
}

// The mortal draw counts a card of the life's own origin two or three times:
// only a card that names one origin alone is that; a scene several origins
// share weighs as an open one, or it crowds their stages out.
TEST(EventPoolGates, OnlyACardOfOneOriginWeighsAsTheOriginsOwn) {
  const struct {
    const char* record;
    bool own;
  } cases[] = {
      {R"({"origin": "hanmen"})", true},
      {R"({"origin": ["hanmen"]})", true},
      {R"({"origin": ["hanmen", "rural", "clan_branch", "royal_orphan", "medicine_child"]})", false},
      {R"({"exclude_origins": ["exile_people"]})", false},
      {R"({})", false},
  };
  // A list with one entry counts the same as a plain string. Excluding an origin isn't naming one,
  // so the record with only an exclusion weighs as an open one.
  for (const auto& c : cases)
    EXPECT_EQ(EventPool::read_draw_traits(Json::parse(c.record)).origin_named, c.own) << c.record;
}

// A fortune-weighted draw reads each candidate's weight as decoded once; the
// decoded weight must give what the record's own keys give at any fortune,
// with the contract's per-fortune default where the record has no number.
TEST(EventPoolGates, ADecodedFortuneWeightAnswersAsTheRecordsKeys) {
  const char* cases[] = {
      R"({})",
      R"({"fortune_weight": 2})",
      R"({"fortune_weight": "heavy"})",
      R"({"fortune_weight": [1, 0.1]})",
      R"({"fortune_weight": null})",
      R"({"fortune_weight": {}})",
      R"({"fortune_weight": {"base": 0.05}})",
      R"({"fortune_weight": {"base": 3}})",
      R"({"fortune_weight": {"base": "3"}})",
      R"({"fortune_weight": {"per_fortune": 0.1}})",
      R"({"fortune_weight": {"per_fortune": 2}})",
      R"({"fortune_weight": {"per_fortune": true}})",
      R"({"fortune_weight": {"per_fortune": null}})",
      R"({"fortune_weight": {"base": 1.5, "per_fortune": -0.03}})",
  };
  // The same default is used on both sides of the comparison below, so it stands in for whatever
  // the contract supplies.
  const double per_default = 0.02;
  for (const char* text : cases) {
    SCOPED_TRACE(text);
    const Json record = Json::parse(text);
    const EventPool::FortuneWeight w = EventPool::fortune_weight(record);
    const Json* raw = json::find(record, "fortune_weight");
    // Only an object counts as a weight. A number, text, a list and null are all read as no
    // weight, while an empty object is a weight made entirely of defaults.
    ASSERT_EQ(w.weighted, raw && raw->is_object());
    EXPECT_EQ(EventPool::read_draw_traits(record).fortune_weighted, w.weighted);
    // Without a weight there is no object to read the keys from, so the comparison below would
    // have nothing to work on.
    if (!w.weighted) continue;
    // At fortune 0 the second term vanishes and the base is checked alone; the other two values
    // bring in the share per point.
    for (const double fortune : {0.0, 7.0, 63.0}) {
      const double from_keys =
          json::get_real(*raw, "base", 1.0) + fortune * json::get_real(*raw, "per_fortune", per_default);
      // Exact equality is fair because both sides do the same arithmetic. A base of 0.05 with the
      // default share gives 0.05 + 7 * 0.02 = 0.19 at fortune 7. A base of 1.5 with a share of
      // -0.03 gives about -0.39 at 63, so no lower limit is applied at this stage.
      EXPECT_EQ(w.base + fortune * (w.per_given ? w.per_fortune : per_default), from_keys) << fortune;
    }
  }
}

}  // namespace
}  // namespace xianlu
