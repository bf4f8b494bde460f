// The event pool's look-ups, pickers, talent events, assist gates and side files.

#include <fstream>
#include <functional>
#include <set>
#include <tuple>

#include "core/random.h"
#include "event/event_pool_support.h"
#include "event/spirit_root/fellow_lookup.h"

namespace xianlu {
namespace {

using namespace event_pool_test;

// Drives the per-realm finders from one table. A hit must hand back the record with the very id
// asked for, and a miss must still hand back a JSON object, only one without an id. The second
// half compares these copying finders with the pointer forms, which give the address inside the
// pool.
TEST_F(EventPoolTest, LookupsSearchTheirRealmAndHandOutCopies) {
  EventPool pool(&run);
  pool.initialize();
  struct Case {
    // A pointer to member, so that one loop can call a different finder for each row.
    Json (EventPool::*find)(std::string_view) const;
    const char* id;
    bool found;
  };
  // The negative rows reuse ids that another row finds, or that belong to another realm, so a miss
  // shows that the finder keeps to its own pools and not that the id is unknown. The id's spelling
  // does not decide the realm: the golden core finder owns an id with "ys" in it, and the incense
  // finder misses an "incense" id that the ys finder holds.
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
    // On a miss get_string falls back to "", which is why the expected id is "" and why a caller
    // can read fields from the result without a null check.
    const Json got = (pool.*c.find)(c.id);
    EXPECT_TRUE(got.is_object());
    EXPECT_EQ(json::get_string(got, "id"), c.found ? c.id : "");
  }
  // The reading forms find the same shared records.
  EXPECT_EQ(pool.qi_event("event:v19.qi.found.open_a"), &pool.pool("qi_found_open")[0]);
  // Compares addresses, not contents: both realms must lead to one shared record, not to two equal
  // ones.
  EXPECT_EQ(pool.gc_event("event:v19.ys.echo.e1"), pool.ys_event("event:v19.ys.echo.e1"));
  EXPECT_EQ(pool.incense_event("event:v19.ys.incense.i1"), nullptr);
  EXPECT_NE(pool.mortal_event("event:v19.mortal.old.o1"), nullptr);
  // The finder returns by value. The title is changed in the copy and the record is then looked up
  // again; "t" must still be there, or one caller's edit would leak into later look-ups.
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
  // At order 2 a clan_branch life gets trans.clan first. Once that and generic_b are played, only
  // trans.generic is left, so the second row has one possible answer and needs no fixed seed.
  const std::vector<Case> cases = {
      {"the origin's own step wins though the generic comes first", 2, {}, "clan_branch", "event:v19.mortal.trans.clan"},
      {"a played step gives way", 2, played_of({"event:v19.mortal.trans.clan", "event:v19.mortal.trans.generic_b"}),
       "clan_branch", "event:v19.mortal.trans.generic"},
      {"no step of that order", 3, {}, "clan_branch", "<none>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(id_or_none(pool.find_late_life_transition_by_order(c.order, c.played, c.origin)), c.expected);
  }
  // Where several generic steps fit, each life draws one of them, so lives
  // do not all pass the same milestone.
  std::set<std::string> drawn;
  // Each seed stands for a new life. "rural" has no step of its own at order 2, so the draw is
  // between the two generic steps, and over the 40 seeds both must turn up and nothing else.
  for (std::uint64_t seed = 1; seed <= 40; ++seed) {
    seed_global_rng(seed);
    drawn.insert(id_or_none(pool.find_late_life_transition_by_order(2, {}, "rural")));
  }
  EXPECT_EQ(drawn, (std::set<std::string>{"event:v19.mortal.trans.generic", "event:v19.mortal.trans.generic_b"}));
  EXPECT_EQ(id_or_none(pool.find_mortal_growth_by_step(1, {}, "clan_branch")), "event:v19.mortal.youth.y1");
  // No fallback to a neighbouring step: step 2 has no record, and step 1 has none left once y1 is
  // played, so both give null.
  EXPECT_EQ(pool.find_mortal_growth_by_step(2, {}, "clan_branch"), nullptr);
  EXPECT_EQ(pool.find_mortal_growth_by_step(1, played_of({"event:v19.mortal.youth.y1"}), "clan_branch"), nullptr);
  EXPECT_EQ(pool.find_mortal_late_dao({}, "clan_branch"), nullptr);
}

// A step's look-up walks only the records of its own step, found once per
// lane: with every other record of the shipped lane played, each record whose
// gates the life meets is what its own step finds, and no other step finds it.
TEST_F(EventPoolTest, EachMortalStepFindsItsOwnRecordAlone) {
  // The order matters: the content root is switched first, then the caches are dropped, and only
  // then is the pool filled, so that it holds the shipped records and not the ones the fixture set
  // up.
  test::ScopedContentRoot shipped{test::repo_root()};
  reset_caches();
  EventPool pool(&run);
  pool.initialize();
  // One row per lane: the pool's name, the JSON field that holds the step number in that lane, and
  // the finder that searches it.
  struct Lane {
    const char* name;
    const char* key;
    const Json* (EventPool::*find)(std::int64_t, const PlayedIds&, std::string_view) const;
  };
  const Lane lanes[] = {
      {"mortal_growth", "growth_step", &EventPool::find_mortal_growth_by_step},
      {"mortal_late_transition", "order", &EventPool::find_late_life_transition_by_order},
  };
  for (const Lane& lane : lanes) {
    const Json& records = pool.pool(lane.name);
    std::map<std::string, int> ids;
    // Played steps are known by id alone. If two records share an id, marking the twin as played
    // would close the record under test as well, so the loop skips ids counted more than once.
    for (const Json& r : records) ++ids[json::get_string(r, "id")];
    // These counters keep the test from passing on nothing, since the filter below could skip
    // every record.
    std::size_t alone = 0;
    std::size_t windowed = 0;
    for (const Json& r : records) {
      const std::string id = json::get_string(r, "id");
      // Only a record whose gates a life can meet by its person alone.
      if (ids[id] > 1 || json::has(r, "requires_tags") || json::has(r, "any_tags") || json::has(r, "presupposes") ||
          json::has(r, "exclude_tags") || json::has(r, "exclude_origins"))
        continue;
      // An origin or talent given as something other than a string, such as a list, is skipped,
      // because the code below copies the value straight into the run.
      const Json* origin = json::find(r, "origin");
      const Json* talent = json::find(r, "requires_talent_id");
      if ((origin && !origin->is_string()) || (talent && !talent->is_string())) continue;
      SCOPED_TRACE(id);
      // The run is fitted to the record: its own origin, talent and gender where it names them,
      // else defaults. The pool was built on a pointer to this run, so the changes count at the
      // next look-up without a new initialize.
      run.origin = origin ? origin->get<std::string>() : "clan_branch";
      run.talent_id = talent ? talent->get<std::string>() : "danlinggen";
      run.gender = json::get_string(r, "gender", "male");
      // A step with an age window is found inside it only.
      const std::int64_t low = json::get_int(r, "min_age", 0);
      // Zero means no bound on that side. A window of 60 to 80 is tried at age 60, a record with
      // only max_age 30 at 30, and a record without a window at 20.
      const std::int64_t high = json::get_int(r, "max_age", 0);
      run.age = low > 0 ? low : (high > 0 ? high : 20);
      // Everything but the record itself is marked as played, which leaves the finder one
      // candidate at most and makes its answer independent of the random draw.
      PlayedIds others;
      for (const Json& o : records)
        if (&o != &r) others.add(json::get_string(o, "id"));
      const std::int64_t step = json::get_int(r, lane.key, -1);
      EXPECT_EQ((pool.*lane.find)(step, others, run.origin), &r);
      // The record is still unplayed here, so a null answer shows that the step number alone keeps
      // it out.
      EXPECT_EQ((pool.*lane.find)(step + 1, others, run.origin), nullptr);
      if (low > 0 || high > 0) {
        // One year beyond the bound that was just met: 59 for a window that opens at 60, or 31 for
        // one that only closes at 30. Only the age differs from the successful look-up above.
        run.age = low > 0 ? low - 1 : high + 1;
        EXPECT_EQ((pool.*lane.find)(step, others, run.origin), nullptr) << "outside its window at " << run.age;
        ++windowed;
      }
      // Added last, because the checks above need the record unplayed.
      others.add(id);
      EXPECT_EQ((pool.*lane.find)(step, others, run.origin), nullptr);
      ++alone;
    }
    EXPECT_GT(alone, 2u) << lane.name;
    if (std::string_view(lane.name) == "mortal_growth") {
      // Only the growth lane is required to hold records with an age window.
      EXPECT_GT(windowed, 0u);
    }
  }
}

// Lists are compared whole, so a beat that wrongly appears fails as surely as one that is missing.
// Stage, origin, played ids and the exile tag each get a row in which only that gate closes the
// list.
TEST_F(EventPoolTest, OriginBeatAndExileDoomLists) {
  EventPool pool(&run);
  pool.initialize();
  struct Case {
    const char* what;
    // A callable and not a ready list, so that each look-up runs inside the loop, in table order,
    // and sees the run as the rows before it left it.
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
         // The tag is set when this row runs and stays on the run for the rows after it, so the qi
         // exile row has it too. The row that expects nothing without the tag must therefore come
         // earlier.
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
  // The active list stays empty until begin_run, which filters the talent events for the life's
  // rank and type. The test checks that filter directly, then the list begin_run keeps, then the
  // stage lists drawn from it.
  EventPool pool(&run);
  pool.initialize();
  EXPECT_TRUE(pool.active_talent_events().empty());  // before the first life
  EXPECT_TRUE(pool.talent_events_unplayed({}, "clan_branch").empty());

  // These fit whatever rank and type are given. The expected lists are compared in order, so
  // plus() puts the events of one case in front of them, as the pool does.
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
  // "purple" and "pink" both get min_purple, so that gate is a floor, while blue_rank goes to
  // "blue" alone. The type gate adds to either: "purple" with "dual" yields min_purple and
  // dual_type, then the shared four.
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
    // The same pool starts a new life for every row, so each call must replace the active list of
    // the one before and not add to it.
    pool.begin_run(c.rank, c.type);
    EXPECT_EQ(ids_of(pool.active_talent_events()), c.expected);
    // Each life's stage lists follow its own events, in their order across the other stages.
    Ids qi;
    // The youth and golden core events belong to other stages. What remains must keep the order of
    // the active list.
    for (const std::string& id : c.expected)
      if (id != "event:v19.talent.everyone_youth" && id != "event:v19.talent.everyone_gc") qi.push_back(id);
    EXPECT_EQ(ids_of(pool.talent_events_for_stage("qi", {}, "clan_branch")), qi);
    EXPECT_EQ(ids_of(pool.talent_events_for_stage("golden_core", {}, "clan_branch")),
              Ids{"event:v19.talent.everyone_gc"});
    EXPECT_EQ(ids_of(pool.talent_events_for_stage("no_such_stage", {}, "clan_branch")), Ids{});
  }
  // Active events are the pool's own records.
  EXPECT_EQ(pool.active_talent_events().back(), &pool.talent_events().back());
}

TEST_F(EventPoolTest, TalentEventListsByStageAndRealm) {
  EventPool pool(&run);
  pool.initialize();
  // Rank "white" without a type meets no rank, floor or type gate, so only the events open to
  // everyone are active and the rows below differ by realm alone.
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
    // talent_events_unplayed reads the realm from the run at each call, so the loop needs neither
    // a new begin_run nor a new pool. Realm 3 adds the golden core event to the two that realm 1
    // already had.
    run.realm = c.realm;
    EXPECT_EQ(ids_of(pool.talent_events_unplayed({}, "clan_branch")), c.unplayed);
  }
  // The stage list asks no realm: youth events come only through it.
  run.realm = 0;
  EXPECT_EQ(ids_of(pool.talent_events_for_stage("youth", {}, "clan_branch")), Ids{"event:v19.talent.everyone_youth"});

  // Locked groups and the progression gates apply too.
  run.realm = 1;
  // At ratio 1 half_ratio has closed, so the qi list shrinks from two events to group_a. Playing
  // the marker "@group:tg" locks that one as well and leaves the list empty.
  run.cultivation = NumericModel::get_transition_cultivation_threshold(1, false);  // ratio 1
  EXPECT_EQ(ids_of(pool.talent_events_for_stage("qi", played_of({"@group:tg"}), "clan_branch")), Ids{});
  EXPECT_EQ(ids_of(pool.talent_events_for_stage("qi", {}, "clan_branch")), Ids{"event:v19.talent.group_a"});
}

// --- Assist-chain openings ---

TEST_F(EventPoolTest, AssistGatesComeFromTheChainsOfTheCatalogue) {
  EventPool pool(&run);
  pool.initialize();
  const Json& gates = pool.assist_gating("foundation");
  // The gates are keyed by the id of the opening, the final rows by the id of the closing event.
  // open_b has no gate row, and the table below shows what that means: neither fortune, ratio nor
  // tier holds it back.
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
  // A target without chains and a target nobody knows both answer with an empty object, so callers
  // need not check the name first.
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
  // The floors are inclusive: fortune 10 opens open_a with its min_fortune of 10, and ratio 0.3
  // with tier "purple" opens open_c exactly at its gate. "blue" is too low for it and "orange" is
  // enough. A held category closes its opening whatever else is met: "dan" shuts open_a, and "fu"
  // shuts even the ungated open_b.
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
    // The yes-or-no form and the picker must agree with the list under the same arguments: true
    // and non-null exactly when the list has something in it.
    EXPECT_EQ(pool.has_found_open(c.assists, c.fortune, c.ratio, "clan_branch", {}, c.tier), !c.expected.empty());
    const Json* picked = pool.pick_found_open(c.assists, c.fortune, c.ratio, "clan_branch", {}, c.tier);
    EXPECT_EQ(picked != nullptr, !c.expected.empty());
  }
  // Fortune 5 leaves open_b as the only opening, so playing it empties the list.
  EXPECT_EQ(ids_of(pool.available_found_opens(Json::array(), 5, 0.0, "clan_branch",
                                              played_of({"event:v19.qi.found.open_b"}))),
            Ids{});
  // The golden core pool does have an opening, but for a rural origin; high fortune and ratio do
  // not open it to clan_branch.
  EXPECT_TRUE(pool.available_core_opens(Json::array(), 99, 1.0, "clan_branch", {}).empty());
}

// An opening told of a standing some origin never had names it barred, and the
// offer keeps away from that origin as any other card would.
TEST_F(EventPoolTest, AnOpeningKeepsAwayFromTheOriginsItBars) {
  // The content is edited below, so the test works on a scratch copy. The copy has to be in place
  // before the file is read and written back.
  use_scratch_copy();
  const std::string rel = "assets/data/v19/events_qi.json";
  std::ifstream in(scratch.path() / rel);
  Json file = Json::parse(in);
  for (Json& e : file["events"])
    if (json::get_string(e, "id") == "event:v19.qi.found.open_b")
      e["exclude_origins"] = Json::array({"sect_heaven_chosen"});
  write(rel, file.dump());
  // After the write and before the new pool, so that the pool reads the edited file and not
  // records kept from an earlier load.
  EventPool::reset_for_tests();
  EventPool pool(&run);
  pool.initialize();
  EXPECT_EQ(ids_of(pool.available_found_opens(Json::array(), 5, 0.0, "clan_branch", {})),
            Ids{"event:v19.qi.found.open_b"});
  // Only the origin differs from the call above, where fortune 5 offers open_b alone, so an empty
  // list can come only from the bar. The picker must respect it too and return null.
  EXPECT_EQ(ids_of(pool.available_found_opens(Json::array(), 5, 0.0, "sect_heaven_chosen", {})), Ids{});
  EXPECT_EQ(pool.pick_found_open(Json::array(), 5, 0.0, "sect_heaven_chosen", {}), nullptr);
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
  // Ties a target's name to its three named methods, so that the named forms and the generic
  // available_opens, which takes the name as an argument, can be held to the same answer.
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
  // Held categories for the closing half of the loop. With both held, the list must be empty, the
  // yes-or-no form false and the pick null for every target.
  const Json held = Json::array({"dan", "fu"});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.target);
    EXPECT_EQ(ids_of((pool.*c.list)(none, 0, 0.0, "rural", {}, "")), c.expected);
    EXPECT_EQ(ids_of(pool.available_opens(c.target, none, 0, 0.0, "rural", {}, "")), c.expected);
    EXPECT_TRUE((pool.*c.has)(none, 0, 0.0, "rural", {}, ""));
    // With one opening on offer the weighted pick has no choice, so it can be compared with a
    // fixed id.
    EXPECT_EQ(id_or_none((pool.*c.pick)(none, 0, 0.0, "rural", {}, "")), c.expected.front());
    // Every opening here belongs to a held category.
    EXPECT_TRUE((pool.*c.list)(held, 0, 0.0, "rural", {}, "").empty());
    EXPECT_FALSE((pool.*c.has)(held, 0, 0.0, "rural", {}, ""));
    EXPECT_EQ((pool.*c.pick)(held, 0, 0.0, "rural", {}, ""), nullptr);
  }
  // "qi" is a realm but not a target that assists lead to, so even the highest fortune and ratio
  // used here open nothing.
  EXPECT_TRUE(pool.available_opens("qi", none, 99, 1.0, "rural", {}, "").empty());
  EXPECT_EQ(pool.pick_open("qi", none, 99, 1.0, "rural", {}, ""), nullptr);
}

// Checks the share of hard openings over many draws. At fortune 10 and ratio 0 the candidates are
// open_a, which is hard, and open_b; open_c stays shut behind its ratio of 0.3.
TEST_F(EventPoolTest, OpeningPickWeighsDifficultyAtTheFortune) {
  use_scratch_copy();
  struct Case {
    const char* what;
    const char* weights;
    double share_of_hard;
  };
  // At fortune 10 the hard weight is 1 + 0.2 * 10 = 3 and the easy one 1 + 0 * 10 = 1, hence a
  // share of 3 / 4. When every weight is zero there is nothing to weigh by, and the pick must fall
  // back to even odds and still return an opening.
  const std::vector<Case> cases = {
      {"hard weighs three", R"({"easy": {"base": 1, "per_fortune": 0}, "hard": {"base": 1, "per_fortune": 0.2}})",
       0.75},
      {"all weights zero: uniform", R"({"min_weight": 0, "easy": {"base": 0}, "hard": {"base": 0}})", 0.5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    write(NumericModel::CONTRACT_PATH, std::string(R"({"assist_difficulty_weights": )") + c.weights + "}");
    // The weights are read from the contract file, so the caches are dropped after each write;
    // otherwise the second row would still draw with the weights of the first.
    reset_caches();
    EventPool pool(&run);
    pool.initialize();
    // A fixed seed makes the counts the same on every run, so the statistical check below cannot
    // fail by chance now and then.
    seed_global_rng(3);
    const int draws = 4000;
    int hard = 0, easy = 0;
    for (int i = 0; i < draws; ++i) {
      const std::string id = id_or_none(pool.pick_found_open(Json::array(), 10, 0.0, "clan_branch", {}));
      hard += id == "event:v19.qi.found.open_a";
      easy += id == "event:v19.qi.found.open_b";
    }
    // Any third id, or a draw that returned nothing, would be missing from this sum. The share is
    // worth testing only when all draws are accounted for.
    ASSERT_EQ(hard + easy, draws);
    const double want_hard = draws * c.share_of_hard, want_easy = draws - want_hard;
    // A chi-square over the two counts. In the first row 3000 and 1000 are expected, so a miss by
    // d gives d * d / 3000 + d * d / 1000, and the limit is passed at about 91 draws off. In the
    // even row, with 2000 each, it takes about 105.
    const double chi2 = std::pow(hard - want_hard, 2) / want_hard + std::pow(easy - want_easy, 2) / want_easy;
    EXPECT_LT(chi2, 10.83) << hard << " hard of " << draws;
  }
}

// The draw is among the final rows of the target's chains, less the held categories. With "dan"
// held only "jing" is left, so the whole object can be compared. Both held, or a target without
// chains, gives an empty object.
TEST_F(EventPoolTest, GanyingAssistDrawsAnUnheldCategory) {
  EventPool pool(&run);
  pool.initialize();
  EXPECT_EQ(pool.pick_ganying_assist("foundation", Json::array({"dan"})),
            (Json{{"category", "jing"}, {"variant_id", "v3"}, {"name", "凝元露"}}));
  EXPECT_TRUE(pool.pick_ganying_assist("foundation", Json::array({"dan", "jing"})).empty());
  EXPECT_TRUE(pool.pick_ganying_assist("golden_core", Json::array()).empty());
  EXPECT_TRUE(pool.pick_ganying_assist("qi", Json::array()).empty());
  std::set<std::string> seen;
  // The set must hold both categories and no third one: "fu" has an opening but no final row, so
  // it can never be granted here.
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

// No initialize here: these pickers must answer on a pool that has not been filled. Played ids are
// passed in by the caller.
TEST_F(EventPoolTest, TrialPickers) {
  EventPool pool(&run);
  const PlayedIds none;
  EXPECT_EQ(draw_ids([&] { return pool.pick_dual_trial("ke_qi", "薪火不绝", none); }),
            std::set<std::string>{"event:v19.dual.ke_qi.muhuo"});
  // A tag outside the table matches only trials without a combo.
  EXPECT_EQ(draw_ids([&] { return pool.pick_dual_trial("ke_qi", "剑修", none); }),
            std::set<std::string>{"event:v19.dual.ke_qi.none"});
  // With the muhuo trial played the pick is empty. It does not fall back to the trial without a
  // combo, which only a tag outside the table receives.
  EXPECT_TRUE(pool.pick_dual_trial("ke_qi", "焚炎噬根", played_of({"event:v19.dual.ke_qi.muhuo"})).empty());
  EXPECT_EQ(json::get_string(pool.pick_dual_ke_hint(), "id"), "event:v19.dual.hint");  // played or not
  EXPECT_EQ(EventPool::dual_tag_combo("生杀合枢"), "jinmu");

  EXPECT_EQ(draw_ids([&] { return pool.pick_sword_trial("sword_qi", none, false); }),
            std::set<std::string>{"event:v19.sword.trial.open"});
  // The last argument adds the sect trial to the open one and does not replace it, so both must be
  // drawn.
  EXPECT_EQ(draw_ids([&] { return pool.pick_sword_trial("sword_qi", none, true); }),
            (std::set<std::string>{"event:v19.sword.trial.open", "event:v19.sword.trial.sect"}));
  EXPECT_TRUE(pool.pick_mutant_trial("mut_qi", "ice", none).empty());  // no such file here

  // Side picks are copies.
  Json hint = pool.pick_dual_ke_hint();
  hint["id"] = "changed";
  EXPECT_EQ(json::get_string(pool.pick_dual_ke_hint(), "id"), "event:v19.dual.hint");
}

// The flavour pickers take realm and tags from the run, so the test walks one run through several
// realms on a single pool. The steps build on each other: each block sets the realm it needs, and
// the tags carry over from one to the next.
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
  // Realm 2 has no heaven card in this content, and the pick must then be empty and not borrow a
  // card from a neighbouring realm.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.realm);
    run.realm = c.realm;
    EXPECT_EQ(draw_ids([&] { return pool.pick_heaven_flavor(none); }), c.heaven);
  }
  // A card of one's own sect is closed once the life moved to a great sect.
  run.realm = 3;
  EXPECT_EQ(draw_ids([&] { return pool.pick_heaven_flavor(none); }), std::set<std::string>{"event:v19.heaven.gc.own_sect"});
  run.tags.push_back("改投大宗");
  EXPECT_EQ(draw_ids([&] { return pool.pick_heaven_flavor(none); }), std::set<std::string>{"<none>"});
  // The sect tag is taken off again, so the picks below run with just the two tags set at the top.
  run.tags.pop_back();
  run.realm = 1;
  EXPECT_EQ(draw_ids([&] { return pool.pick_tian_awaken_observation(none); }),
            std::set<std::string>{"event:v19.heaven.awaken.obs.o1"});
  EXPECT_EQ(draw_ids([&] { return pool.pick_xu_flavor(none); }), std::set<std::string>{"event:v19.xu.plain"});
  EXPECT_EQ(draw_ids([&] { return pool.pick_xu_awaken_observation(none); }),
            std::set<std::string>{"event:v19.xu.awaken.obs.o1"});
  // Arcs ignore tags and sect membership.
  EXPECT_EQ(json::get_string(pool.pick_xu_arc("moon", none), "id"), "event:v19.xu.arc.moon.a1");
  EXPECT_TRUE(pool.pick_xu_arc("moon", played_of({"event:v19.xu.arc.moon.a1"})).empty());
  // "moo" is the beginning of "moon". The arc's name must match as a whole, or a shorter name
  // would pick up another arc's cards.
  EXPECT_TRUE(pool.pick_xu_arc("moo", none).empty());
  run.realm = 2;
  // The same arc gives a different card in the next realm: a1 at realm 1, a2 at realm 2.
  EXPECT_EQ(json::get_string(pool.pick_xu_arc("moon", none), "id"), "event:v19.xu.arc.moon.a2");

  run.realm = 1;
  EXPECT_TRUE(pool.pick_sword_flavor(none).empty());  // not a sword cultivator
  run.tags.push_back("剑修");
  EXPECT_EQ(json::get_string(pool.pick_sword_flavor(none), "id"), "event:v19.sword.flavor.qi");
  EXPECT_TRUE(pool.pick_sword_flavor(played_of({"event:v19.sword.flavor.qi"})).empty());
}

// The realm of an echo is a floor: e1 opens at 2 and is still offered at 4, where the late one
// joins it. Played ids drop out one by one, and a kind with no events gives an empty list.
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
  // An unknown id gives an empty object, not an error.
  EXPECT_TRUE(pool.get_fellow_event("event:v19.talent.fellow.nobody").empty());
}

// The first look at a side file settles its content for the whole process, even when it finds
// nothing. The test looks first, writes the file afterwards, and expects the old answer until the
// reset.
TEST_F(EventPoolTest, SideFileIsReadOncePerProcessAndSilently) {
  use_scratch_copy();
  run.tags = {"虚空"};
  EventPool early(&run);
  EXPECT_TRUE(early.pick_void_flavor({}).empty());
  // The bare 7 among the events is there to be passed over: a stray entry that is no object must
  // not spoil the card beside it.
  write("assets/data/v19/events_void_flavor.json",
        R"({"events": [{"id": "event:v19.void.v1", "stage": "qi", "requires_tags": ["虚空"]}, 7]})");
  EXPECT_TRUE(early.pick_void_flavor({}).empty());  // the process already looked
  EventPool sibling(&run);
  // A second pool gets the same empty answer, so what was read is shared between pools and not
  // kept in each.
  EXPECT_TRUE(sibling.pick_void_flavor({}).empty());

  EventPool::reset_for_tests();
  EventPool later(&run);
  EXPECT_EQ(json::get_string(later.pick_void_flavor({}), "id"), "event:v19.void.v1");
  // Neither the absent file nor the stray entry may leave a line in the log, since side files are
  // optional.
  EXPECT_EQ(log.count("events_void_flavor"), 0);

  // Text that is not JSON counts as an empty file, again without a log line. No reset is needed
  // before this, because nobody has asked for this file since the last one.
  write("assets/data/v19/events_single_flavor.json", "{not json");
  EXPECT_TRUE(later.pick_single_flavor({}).empty());
  EXPECT_EQ(log.count("events_single_flavor"), 0);
}

// Fellow cards are found through an id index over the cached file: the first
// card of an id wins, and a cleared cache takes the index with it.
TEST_F(EventPoolTest, FellowIndexAnswersAsTheFileReadsAndFollowsAReset) {
  use_scratch_copy();
  // The two cards with id "event:f.a" differ in mode, so the mode tells which one the index kept.
  // The card with a number for an id must neither break the index nor hide the card after it.
  write("assets/data/v19/events_fellow.json",
        R"({"events": [{"id": "event:f.a", "mode": "choice"}, {"id": "event:f.a", "mode": "silent"},
                       {"id": 9, "mode": "odd"}, {"id": "event:f.b", "mode": "silent"}]})");
  EventPool::reset_for_tests();
  EventPool pool(&run);
  struct Case {
    const char* id;
    const char* mode;  // nullptr: not found
  };
  for (const Case& c : std::vector<Case>{{"event:f.a", "choice"}, {"event:f.b", "silent"}, {"event:f.c", nullptr}}) {
    SCOPED_TRACE(c.id);
    const Json* found = EventPool::find_fellow_event(c.id);
    // An ASSERT, since the lines below read through the pointer.
    ASSERT_EQ(found != nullptr, c.mode != nullptr);
    if (c.mode) {
      EXPECT_EQ(json::get_string(*found, "mode"), c.mode);
    }
    // The static finder says null for an unknown id, while the two copying forms say an empty
    // object.
    EXPECT_EQ(pool.get_fellow_event(c.id), found ? *found : Json::object());
    // The scheduler's lookup of the fellow arc answers the same, in place.
    EXPECT_EQ(pools_safe_get(c.id), found ? *found : Json::object());
  }

  write("assets/data/v19/events_fellow.json", R"({"events": [{"id": "event:f.c", "mode": "choice"}]})");
  EventPool::reset_for_tests();
  // An index that outlived the reset would show itself both ways: the old id would still be found
  // and the new one would not. The pointers taken in the loop are not used again, as the records
  // they led to went with the cache.
  EXPECT_EQ(EventPool::find_fellow_event("event:f.a"), nullptr);
  ASSERT_NE(EventPool::find_fellow_event("event:f.c"), nullptr);
  EXPECT_EQ(json::get_string(*EventPool::find_fellow_event("event:f.c"), "mode"), "choice");
}

// What a draw asks of a candidate is found once per routed record through an
// index of record addresses; every record must get its own answer, the one a
// copy outside the routed content reads afresh.
TEST_F(EventPoolTest, DrawTraitsOfEveryRoutedRecordAnswerAsTheRecordReads) {
  test::ScopedContentRoot shipped{test::repo_root()};
  reset_caches();
  EventPool pool(&run);
  pool.initialize();
  const std::vector<const Json*> lists = routed_lists(pool);

  std::size_t named = 0, weighted = 0;
  std::set<const std::uint32_t*> notes;
  for (const Json* list : lists)
    for (const Json& record : *list) {
      // Equal content at another address. The index does not know that address, so the calls on
      // the copy must read the fields themselves.
      const Json copy = record;
      const EventPool::DrawTraits routed = EventPool::draw_traits(record);
      const EventPool::DrawTraits read = EventPool::draw_traits(copy);
      SCOPED_TRACE(json::get_string(record, "id"));
      EXPECT_EQ(routed.stuck_choice, read.stuck_choice);
      EXPECT_EQ(routed.fortune_weighted, read.fortune_weighted);
      EXPECT_EQ(routed.origin_named, read.origin_named);
      // The fortune weight kept at routing is the one the record reads.
      const EventPool::FortuneWeight kept = EventPool::fortune_weight(record);
      const EventPool::FortuneWeight fresh = EventPool::fortune_weight(copy);
      // Two separate sources for one fact, the draw traits and the kept weight, must not disagree.
      EXPECT_EQ(kept.weighted, routed.fortune_weighted);
      EXPECT_EQ(std::tie(kept.weighted, kept.base, kept.per_given, kept.per_fortune),
                std::tie(fresh.weighted, fresh.base, fresh.per_given, fresh.per_fortune));
      weighted += kept.weighted;
      named += routed.origin_named;
      // Each routed record has a word of its own; a copy has none.
      EXPECT_TRUE(notes.insert(EventPool::shared_record_note(&record)).second);
      EXPECT_EQ(EventPool::shared_record_note(&copy), nullptr);
    }
  // A null would slip through the insert check once, as the first one is new to the set. Looking
  // for it after the loop catches even a single routed record without a word.
  EXPECT_FALSE(notes.count(nullptr));
  // With no named or weighted record in the content, the comparisons above would hold only for the
  // plain case.
  EXPECT_GT(named, 0u);
  EXPECT_GT(weighted, 0u);
}

}  // namespace
}  // namespace xianlu
