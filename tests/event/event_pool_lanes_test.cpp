// A life's lanes over the routed lists: what they keep between calls must
// follow the life as its tags, age and realm move.

#include <functional>
#include <optional>

#include "event/event_pool_support.h"

namespace xianlu {
namespace {

using namespace event_pool_test;

// One pool walked again and again as a single life changes: every routed
// list must answer as a copy of it read key by key, both the plain filter
// and the draw that writes a record of one origin several times.
TEST_F(EventPoolTest, LanesFollowTheLifeAsItsHeldTagsChange) {
  test::ScopedContentRoot shipped{test::repo_root()};
  reset_caches();
  run.keeps_held_set = true;
  run.origin = "exile_people";
  EventPool pool(&run);
  pool.initialize();
  const std::vector<const Json*> lists = routed_lists(pool);

  std::vector<std::string> gate_tags;
  for (const Json* list : lists)
    for (const Json& e : *list)
      for (const char* key : {"requires_tags", "any_tags", "exclude_tags", "presupposes"})
        for (const Json& t : json::array_ref(e, key))
          if (t.is_string() && std::find(gate_tags.begin(), gate_tags.end(), t.get<std::string>()) == gate_tags.end())
            gate_tags.push_back(t.get<std::string>());
  ASSERT_GT(gate_tags.size(), 10u);

  struct Step {
    const char* what;
    std::function<void(FakeRun&)> change;
  };
  const auto every_other = [&](FakeRun& r, std::size_t from, bool hold) {
    for (std::size_t i = from; i < gate_tags.size(); i += 2) hold ? r.hold(gate_tags[i]) : r.drop(gate_tags[i]);
  };
  const std::vector<Step> steps = {
      {"a child holding nothing", [](FakeRun& r) { r.realm = 0, r.age = 8; }},
      {"the same again: kept answers stand", [](FakeRun&) {}},
      {"half the tags gained", [&](FakeRun& r) { every_other(r, 0, true), r.age = 30; }},
      {"the other half gained", [&](FakeRun& r) { every_other(r, 1, true); }},
      {"the first half lost, older and in a higher realm", [&](FakeRun& r) { every_other(r, 0, false), r.age = 70, r.realm = 2; }},
      {"one tag lost alone", [&](FakeRun& r) { r.drop(gate_tags[1]); }},
      {"everything lost", [&](FakeRun& r) { every_other(r, 1, false), r.age = 16, r.realm = 0; }},
  };
  const PlayedIds played;
  std::vector<Json> copies;
  for (const Json* list : lists) copies.push_back(*list);
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    step.change(run);
    // One origin throughout: a lane is kept only while the life's fixed facts hold.
    for (std::size_t i = 0; i < lists.size(); ++i) {
      EXPECT_EQ(ids_of(pool.unplayed_events(*lists[i], played, run.origin, "blue", false)),
                ids_of(pool.unplayed_events(copies[i], played, run.origin, "blue", false)));
      for (const bool echo_spent : {false, true}) {
        EventPool::DrawList shared, copied;
        pool.append_drawable(*lists[i], played, run.origin, "blue", false, echo_spent, shared, 3);
        pool.append_drawable(copies[i], played, run.origin, "blue", false, echo_spent, copied, 3);
        EXPECT_EQ(ids_of(shared.events), ids_of(copied.events));
        EXPECT_EQ(shared.any_weighted, copied.any_weighted);
      }
      // The draw asks a list it may not choose only whether it has an open record.
      const bool open = !pool.unplayed_events(copies[i], played, run.origin, "blue", false).empty();
      EXPECT_EQ(pool.has_unplayed(*lists[i], played, run.origin, "blue", false), open);
      EXPECT_EQ(pool.has_unplayed(copies[i], played, run.origin, "blue", false), open);
    }
  }
}

// Each life starts a pool of its own, and what its fixed gates let through
// is noted once per process for those facts: a later life with other facts
// must not take an earlier life's records, and one with the same facts must
// find what a fresh reading finds.
TEST_F(EventPoolTest, ALaterLifeWithOtherFixedFactsKeepsItsOwnRecords) {
  test::ScopedContentRoot shipped{test::repo_root()};
  reset_caches();
  struct Life {
    const char* origin;
    const char* talent;
    const char* gender;
  };
  const Life lives[] = {
      {"exile_people", "danlinggen", "male"},   {"exile_people", "danlinggen", "female"},
      {"exile_people", "tianlinggen", "female"}, {"royal_orphan", "tianlinggen", "female"},
      {"exile_people", "danlinggen", "male"},
  };
  std::vector<Json> copies;
  const PlayedIds played;
  for (const Life& life : lives) {
    SCOPED_TRACE(std::string(life.origin) + " " + life.talent + " " + life.gender);
    FakeRun one;
    one.origin = life.origin;
    one.talent_id = life.talent;
    one.gender = life.gender;
    one.realm = 0;
    one.age = 12;
    EventPool pool(&one);
    pool.initialize();
    const std::vector<const Json*> lists = routed_lists(pool);
    if (copies.empty())
      for (const Json* list : lists) copies.push_back(*list);
    ASSERT_EQ(copies.size(), lists.size());
    std::size_t differing = 0;
    for (std::size_t i = 0; i < lists.size(); ++i) {
      const Ids shared = ids_of(pool.unplayed_events(*lists[i], played, one.origin));
      EXPECT_EQ(shared, ids_of(pool.unplayed_events(copies[i], played, one.origin)));
      // The origin a caller asks about may differ from the life's own.
      EXPECT_EQ(ids_of(pool.unplayed_events(*lists[i], played, "rural")),
                ids_of(pool.unplayed_events(copies[i], played, "rural")));
      differing += shared != ids_of(pool.unplayed_events(*lists[i], played, "rural"));
    }
    EXPECT_GT(differing, 0u);  // the origin gates do tell the lives apart
  }
}

// The lists' walks are made once for the process: lives of other origins,
// roots and sexes, walked in turn, and one life whose root and origin change,
// each keep just what a copy of the list read key by key keeps for them.
TEST_F(EventPoolTest, LanesFollowTheFactsEachLifeKeepsFromBirth) {
  test::ScopedContentRoot shipped{test::repo_root()};
  reset_caches();
  FakeRun other;
  other.origin = "royal_orphan";
  other.talent_id = "xulinggen";
  other.gender = "female";
  other.realm = 0;
  other.age = 12;
  run.origin = "exile_people";
  run.talent_id = "jianlinggen";
  EventPool pool(&run);
  pool.initialize();
  const std::vector<const Json*> lists = routed_lists(pool);
  EventPool second(&other);
  second.initialize();
  std::vector<Json> copies;
  for (const Json* list : lists) copies.push_back(*list);
  const PlayedIds played;
  std::size_t gated_apart = 0;
  const auto same_as_copies = [&](EventPool& p, const FakeRun& life) {
    for (std::size_t i = 0; i < lists.size(); ++i) {
      const Ids shared = ids_of(p.unplayed_events(*lists[i], played, life.origin, "purple", true));
      EXPECT_EQ(shared, ids_of(p.unplayed_events(copies[i], played, life.origin, "purple", true)));
      if (shared != ids_of(p.unplayed_events(copies[i], played, "hanmen", "purple", true))) ++gated_apart;
    }
  };
  struct Step {
    const char* what;
    std::function<void(FakeRun&)> change;
  };
  const std::vector<Step> steps = {
      {"as born", [](FakeRun&) {}},
      {"the root revealed as another", [](FakeRun& r) { r.talent_id = "tianlinggen"; }},
      {"another sex", [](FakeRun& r) { r.gender = "female"; }},
      {"another origin", [](FakeRun& r) { r.origin = "medicine_child"; }},
      {"back as born", [](FakeRun& r) { r.origin = "exile_people", r.talent_id = "jianlinggen", r.gender = "male"; }},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    step.change(run);
    same_as_copies(pool, run);
    same_as_copies(second, other);
  }
  // The origins' own lists were among those walked.
  EXPECT_GT(gated_apart, 10u);
}

// Lives with the same fixed facts share one list of a lane's records, and the
// records keep the tag answers of the life that walked them last. A life must
// never take another's: not one walked in turn with it, nor a later one whose
// held set stands where the last one's stood, at the same version.
TEST_F(EventPoolTest, LivesSharingALanesRecordsKeepTheirOwnTagAnswers) {
  test::ScopedContentRoot shipped{test::repo_root()};
  reset_caches();
  std::vector<std::string> gate_tags;
  {
    EventPool probe(&run);
    probe.initialize();
    for (const Json* list : routed_lists(probe))
      for (const Json& e : *list)
        for (const char* key : {"requires_tags", "any_tags", "exclude_tags"})
          for (const Json& t : json::array_ref(e, key))
            if (t.is_string() && std::find(gate_tags.begin(), gate_tags.end(), t.get<std::string>()) == gate_tags.end())
              gate_tags.push_back(t.get<std::string>());
  }
  ASSERT_GT(gate_tags.size(), 10u);
  // The same facts and as many tag changes (so the held sets' versions agree), other tags held.
  const auto life = [&](FakeRun& r, std::size_t from) {
    r.keeps_held_set = true;
    r.origin = "hanmen";
    r.realm = 0;
    r.age = 30;
    // As many tags for either half, whatever the content's count of gate tags.
    for (std::size_t k = 0; k < gate_tags.size() / 2; ++k) r.hold(gate_tags[2 * k + from]);
  };
  const PlayedIds played;
  std::vector<Json> copies;
  const auto same_as_copies = [&](EventPool& pool, const FakeRun& r) {
    const std::vector<const Json*> lists = routed_lists(pool);
    if (copies.empty())
      for (const Json* list : lists) copies.push_back(*list);
    std::size_t differing = 0;
    for (std::size_t i = 0; i < lists.size(); ++i) {
      const Ids shared = ids_of(pool.unplayed_events(*lists[i], played, r.origin));
      EXPECT_EQ(shared, ids_of(pool.unplayed_events(copies[i], played, r.origin)));
      differing += !shared.empty();
    }
    return differing;
  };

  FakeRun evens, odds;
  life(evens, 0);
  life(odds, 1);
  ASSERT_EQ(evens.held.version(), odds.held.version());
  EventPool first(&evens), second(&odds);
  first.initialize();
  second.initialize();
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    EXPECT_GT(same_as_copies(first, evens), 0u);
    same_as_copies(second, odds);
  }

  // A later life's set in the place of the last one's, at its version.
  std::optional<FakeRun> later;
  std::optional<EventPool> pool;
  for (const std::size_t from : {std::size_t{0}, std::size_t{1}}) {
    SCOPED_TRACE(from);
    pool.reset();
    later.reset();
    life(later.emplace(), from);
    pool.emplace(&*later);
    pool->initialize();
    same_as_copies(*pool, *later);
  }
}


// A walk takes what is played from a mirror of the list it is handed, kept in
// step by the ids added since the last walk. Every way the list changes must
// reach it: ids added between walks, the list cleared for a new life, restored
// from a save to as many other ids, copied, and two lists walked in turn.
// Each answer must be what a copy of the routed list, read key by key, and a
// pool that never walked before give.
TEST_F(EventPoolTest, LanesFollowThePlayedIdsThroughEveryChange) {
  test::ScopedContentRoot shipped{test::repo_root()};
  reset_caches();
  run.origin = "exile_people";
  run.realm = 0;
  run.age = 30;
  EventPool pool(&run);
  pool.initialize();
  const std::vector<const Json*> lists = routed_lists(pool);
  std::vector<Json> copies;
  for (const Json* list : lists) copies.push_back(*list);
  Ids every;  // each id of the routed lists once, in list order
  for (const Json* list : lists)
    for (const std::string& id : ids_of(*list))
      if (std::find(every.begin(), every.end(), id) == every.end()) every.push_back(id);
  ASSERT_GT(every.size(), 1000u);
  const auto some = [&](std::size_t from, std::size_t step) {
    Ids out;
    for (std::size_t i = from; i < every.size(); i += step) out.push_back(every[i]);
    return out;
  };

  PlayedIds played, other;
  const PlayedIds* asked = &played;
  struct Step {
    const char* what;
    std::function<void()> change;
  };
  const std::vector<Step> steps = {
      {"nothing played", [] {}},
      {"every fifth id played", [&] { for (const std::string& id : some(0, 5)) played.add(id); }},
      {"more played since the last walk", [&] { for (const std::string& id : some(1, 7)) played.add(id); }},
      {"an id again and one no list holds", [&] { played.add(every[0]), played.add("@group:none"); }},
      {"cleared for a new life", [&] { played.clear(); }},
      {"played again after the clear", [&] { for (const std::string& id : some(2, 9)) played.add(id); }},
      {"restored from a save of as many other ids",
       [&] {
         // As many ids as are played, none of them played: counted, not strided, so the content's size can't
         // leave the save short.
         Ids others;
         for (const std::string& id : every)
           if (others.size() < played.size() && !played.has(id)) others.push_back(id);
         ASSERT_EQ(others.size(), played.size());
         Json saved = Json::object();
         for (std::size_t i = 0; i < played.size(); ++i) saved[others[i]] = static_cast<std::int64_t>(i + 1);
         const std::size_t before = played.size();
         played = PlayedIds::from_json(saved);
         ASSERT_EQ(played.size(), before);
       }},
      {"another list walked in turn",
       [&] {
         for (const std::string& id : some(0, 2)) other.add(id);
         asked = &other;
       }},
      {"the first list again", [&] { asked = &played; }},
      {"the first a copy of the other", [&] { played = other; }},
      {"the copy gains an id its source lacks", [&] { played.add(every[1]); }},
      {"the source walked after its copy moved on", [&] { asked = &other; }},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    step.change();
    EventPool fresh(&run);
    fresh.initialize();
    for (std::size_t i = 0; i < lists.size(); ++i) {
      const Ids read = ids_of(pool.unplayed_events(copies[i], *asked, run.origin));
      EXPECT_EQ(ids_of(pool.unplayed_events(*lists[i], *asked, run.origin)), read);
      EXPECT_EQ(ids_of(fresh.unplayed_events(*lists[i], *asked, run.origin)), read);
      // The routed records picked out of their list, filtered again.
      EventList picked;
      for (const Json& e : *lists[i]) picked.push_back(&e);
      EXPECT_EQ(ids_of(pool.unplayed_events(picked, *asked, run.origin)), read);
    }
    for (const char* stage : {"youth", "mid", "old"}) {
      EXPECT_EQ(ids_of(pool.origin_beat_events_for_stage(stage, *asked, run.origin)),
                ids_of(fresh.origin_beat_events_for_stage(stage, *asked, run.origin)));
      for (const std::string& id : ids_of(pool.exile_doom_events_for_stage(stage, *asked, run.origin)))
        EXPECT_FALSE(asked->has(id)) << id;
    }
  }
}


// A pool draw's list is written by the walk itself: a choice with nothing to
// choose never reaches it, a name echo only while the life's echoes last, a
// card of the life's own origin as many times as the draw leans, and the
// list knows whether anything it kept bends its weight by fortune.
TEST_F(EventPoolTest, ADrawListKeepsWhatTheDrawMayTakeInLaneOrder) {
  use_scratch_copy();
  write("assets/data/v19/events_qi.json", R"({"events": [
      {"id": "event:v19.qi.t.plain", "stage": "qi", "mode": "silent"},
      {"id": "event:v19.qi.t.stuck", "stage": "qi", "mode": "choice", "choices": []},
      {"id": "event:v19.qi.t.echo", "stage": "qi", "mode": "silent", "name_echo": true},
      {"id": "event:v19.qi.t.lucky", "stage": "qi", "mode": "silent", "fortune_weight": {"base": 1.0}},
      {"id": "event:v19.qi.t.own", "stage": "qi", "mode": "silent", "origin": "clan_branch"},
      {"id": "event:v19.qi.t.other", "stage": "qi", "mode": "silent", "origin": "rural"}]})");
  write("assets/data/v19/events_sword_tomb.json", R"({"events": []})");  // its qi card would join the lane
  EventPool pool(&run);
  pool.initialize();
  const Json& lane = pool.pool("qi_regular");
  ASSERT_EQ(lane.size(), 6u);
  const Json copy = lane;  // read key by key
  struct Case {
    const char* what;
    bool echo_spent;
    std::size_t copies;
    std::vector<const char*> played;
    Ids kept;
    bool weighted;
  };
  const auto ids = [](std::initializer_list<const char*> tails) {
    Ids out;
    for (const char* t : tails) out.push_back(std::string("event:v19.qi.t.") + t);
    return out;
  };
  const std::vector<Case> cases = {
      {"echoes left", false, 1, {}, ids({"plain", "echo", "lucky", "own"}), true},
      {"echoes spent", true, 1, {}, ids({"plain", "lucky", "own"}), true},
      {"leaning thrice to the own origin", false, 3, {}, ids({"plain", "echo", "lucky", "own", "own", "own"}), true},
      {"the weighted card played", true, 2, {"event:v19.qi.t.lucky"}, ids({"plain", "own", "own"}), false},
  };
  // One played list through the cases, as one life's: what the lane keeps
  // must follow the echoes, the lean and the ids as they move.
  PlayedIds played;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const char* id : c.played) played.add(id);
    for (const Json* list : {&lane, &copy}) {
      EventPool::DrawList& draw = pool.start_draw();
      pool.append_drawable(*list, played, run.origin, "", true, c.echo_spent, draw, c.copies);
      EXPECT_EQ(ids_of(draw.events), c.kept);
      EXPECT_EQ(draw.any_weighted, c.weighted);
    }
  }
  // The records picked out of the lane are written once each, whatever the lean.
  EventList picked;
  for (const Json& e : lane) picked.push_back(&e);
  EventPool::DrawList& draw = pool.start_draw();
  pool.append_drawable(picked, PlayedIds{}, run.origin, "", true, true, draw);
  EXPECT_EQ(ids_of(draw.events), ids({"plain", "lucky", "own"}));
  EXPECT_TRUE(draw.any_weighted);
}


// What a lane keeps between draws (its tag answers, the played bits) must
// follow one life drawn card by card, each drawn card played, with tags
// gained and lost, ages crossing the records' windows, a realm and a sect
// changing: every draw must be the one a copy of its list, read key by key,
// gives.
TEST_F(EventPoolTest, ADrawFollowsTheLifeCardByCard) {
  test::ScopedContentRoot shipped{test::repo_root()};
  reset_caches();
  run.keeps_held_set = true;
  run.origin = "exile_people";
  run.realm = 0;
  run.age = 6;
  run.lifespan = 60;
  EventPool pool(&run);
  pool.initialize();
  const std::vector<const Json*> lists = routed_lists(pool);
  std::vector<Json> copies;
  for (const Json* list : lists) copies.push_back(*list);

  // The tags the mortal stages gate on, and the first edges of their age windows.
  std::vector<std::string> asked_tags;
  std::set<std::int64_t> edges;
  for (const auto& [stage, list] : pool.mortal_by_stage().items())
    for (const Json& e : list) {
      for (const char* key : {"requires_tags", "any_tags", "exclude_tags"})
        for (const Json& t : json::array_ref(e, key))
          if (t.is_string() && std::find(asked_tags.begin(), asked_tags.end(), t.get<std::string>()) == asked_tags.end())
            asked_tags.push_back(t.get<std::string>());
      for (const char* key : {"min_age", "max_age"})
        if (const std::int64_t edge = json::get_int(e, key, 0); edge > 0) edges.insert(edge);
    }
  ASSERT_GT(asked_tags.size(), 3u);
  ASSERT_GT(edges.size(), 3u);
  const std::int64_t edge = *std::next(edges.begin(), 2);

  PlayedIds played, other;
  const PlayedIds* asked = &played;
  std::string tier;
  bool joined = false, echo_spent = false;
  std::size_t lean = 2;
  std::vector<EventPool::DrawList> last(lists.size());
  const auto play_drawn = [&](std::size_t from) {
    for (std::size_t i = from; i < last.size(); i += 3)
      if (!last[i].events.empty()) played.add(json::get_string(*last[i].events.back(), "id"));
  };
  struct Step {
    const char* what;
    std::function<void()> change;
  };
  const std::vector<Step> steps = {
      {"the first draw", [] {}},
      {"the same again", [] {}},
      {"a drawn card of every third list played", [&] { play_drawn(0); }},
      {"more drawn cards played", [&] { play_drawn(1), play_drawn(2); }},
      {"tags gained", [&] { for (std::size_t i = 0; i < asked_tags.size(); i += 2) run.hold(asked_tags[i]); }},
      {"one tag lost", [&] { run.drop(asked_tags[0]); }},
      {"a year short of an age window's edge", [&] { run.age = edge - 1; }},
      {"at the edge", [&] { run.age = edge; }},
      {"past it", [&] { run.age = edge + 1; }},
      {"a card played by its id alone, and one no list holds",
       [&] { played.add(json::get_string(lists.back()->at(0), "id")), played.add("@group:none"); }},
      {"the name echoes spent", [&] { echo_spent = true; }},
      {"leaning three times to the own origin", [&] { lean = 3; }},
      // A tag seen held at a change of lean, then lost: the next draw must read it lost.
      {"a tag gained as the lean goes back to two", [&] { run.hold(asked_tags[1]), lean = 2; }},
      {"that tag lost again", [&] { run.drop(asked_tags[1]); }},
      {"in a sect of the blue tier", [&] { tier = "blue", joined = true; }},
      {"a higher realm reached, old and short of years",
       [&] { run.realm = 2, run.realm_age = edge, run.age = 90, run.lifespan = 3, run.cultivation = 500; }},
      {"more drawn cards played there", [&] { play_drawn(0); }},
      {"back among mortals, every tag lost",
       [&] {
         run.realm = 0, run.age = 12;
         for (const std::string& t : std::vector<std::string>(run.tags)) run.drop(t);
       }},
      {"another played list asked", [&] { other.add(json::get_string(lists[0]->at(0), "id")), asked = &other; }},
      {"the first list again, cleared for a new life", [&] { played.clear(), asked = &played; }},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    step.change();
    for (std::size_t i = 0; i < lists.size(); ++i) {
      EventPool::DrawList kept, read;
      pool.append_drawable(*lists[i], *asked, run.origin, tier, joined, echo_spent, kept, lean);
      pool.append_drawable(copies[i], *asked, run.origin, tier, joined, echo_spent, read, lean);
      EXPECT_EQ(ids_of(kept.events), ids_of(read.events)) << "list " << i;
      EXPECT_EQ(kept.any_weighted, read.any_weighted) << "list " << i;
      last[i] = std::move(kept);
    }
  }
}


// The gearing and assist-opening rolls read a routed lane's records once, and
// its gate rows with them: over a table of lives, each must answer as the
// same records read key by key (a copy of the lane, which nothing routed).
TEST_F(EventPoolTest, GearingAndAssistOpeningsAnswerAsTheirRecordsReadKeyByKey) {
  test::ScopedContentRoot shipped{test::repo_root()};
  reset_caches();
  run.keeps_held_set = true;
  EventPool pool(&run);
  pool.initialize();
  const std::vector<const char*> gearing = {"fd_gearing", "gc_gearing", "ys_gearing", "st_gearing"};
  const std::vector<std::pair<const char*, const char*>> openings = {{"foundation", "qi_found_open"},
                                                                     {"golden_core", "fd_core_open"},
                                                                     {"nascent_soul", "gc_nascent_open"},
                                                                     {"spirit_transformation", "ys_spirit_open"}};
  Ids lane_ids, gate_tags, categories, talents;
  std::vector<std::int64_t> fortunes = {0};
  const auto note = [](Ids& to, const std::string& text) {
    if (!text.empty() && std::find(to.begin(), to.end(), text) == to.end()) to.push_back(text);
  };
  std::vector<const char*> lanes = gearing;
  for (const auto& [target, lane] : openings) {
    lanes.push_back(lane);
    for (const auto& [id, gate] : pool.assist_gating(target).items()) {
      const std::int64_t floor = json::get_int(gate, "min_fortune", 0);
      fortunes.insert(fortunes.end(), {floor, floor - 1});
    }
  }
  for (const char* lane : lanes) {
    ASSERT_FALSE(pool.pool(lane).empty()) << lane;
    for (const Json& e : pool.pool(lane)) {
      note(lane_ids, json::get_string(e, "id"));
      note(categories, json::get_string(e, "assist_category"));
      for (const char* key : {"requires_tags", "any_tags", "exclude_tags", "presupposes"})
        for (const Json& t : json::array_ref(e, key))
          if (t.is_string()) note(gate_tags, t.get<std::string>());
      for (const char* key : {"requires_talent_id", "exclude_talent_id"}) {
        const Json* named = json::find(e, key);
        if (named && named->is_string()) note(talents, named->get<std::string>());
        if (named && named->is_array())
          for (const Json& t : *named)
            if (t.is_string()) note(talents, t.get<std::string>());
      }
    }
  }
  ASSERT_GT(gate_tags.size(), 2u);

  struct Life {
    const char* what;
    std::function<void(FakeRun&, PlayedIds&)> change;
    bool sect = true;
    const char* tier = "";
    double ratio = 0.0;
  };
  const auto every_other = [](const Ids& from, std::size_t first, const std::function<void(const std::string&)>& f) {
    for (std::size_t i = first; i < from.size(); i += 2) f(from[i]);
  };
  const std::vector<Life> lives = {
      {"a new life outside a sect", [](FakeRun&, PlayedIds&) {}, false},
      {"in a blue sect, half the gate tags held",
       [&](FakeRun& r, PlayedIds&) { every_other(gate_tags, 0, [&](const std::string& t) { r.hold(t); }); }, true,
       "blue", 0.5},
      {"the other half too, a third of the lanes played",
       [&](FakeRun& r, PlayedIds& p) {
         every_other(gate_tags, 1, [&](const std::string& t) { r.hold(t); });
         for (std::size_t i = 0; i < lane_ids.size(); i += 3) p.add(lane_ids[i]);
       },
       true, "purple", 1.0},
      {"on the demon path, of another origin",
       [](FakeRun& r, PlayedIds&) {
         r.hold("魔道中人");
         r.origin = "rural";
       },
       true, "orange", 2.0},
      {"the first half lost, the rest played, outside a sect",
       [&](FakeRun& r, PlayedIds& p) {
         every_other(gate_tags, 0, [&](const std::string& t) { r.drop(t); });
         for (const std::string& id : lane_ids) p.add(id);
       },
       false},
  };
  std::map<std::string, Json> copies;
  for (const char* lane : lanes) copies[lane] = pool.pool(lane);
  PlayedIds played;
  talents.push_back("danlinggen");  // a root no lane names
  for (const Life& life : lives) {
    SCOPED_TRACE(life.what);
    life.change(run, played);
    // Each life under every root a lane names.
    for (const std::string& talent : talents) {
      SCOPED_TRACE(talent);
      run.talent_id = talent;
      for (const char* lane : gearing)
        for (const char* role : {"skill", "choice", ""}) {
          SCOPED_TRACE(std::string(lane) + " " + role);
          EXPECT_EQ(ids_of(pool.available_gearing_in(pool.pool(lane), role, played, life.sect)),
                    ids_of(pool.available_gearing_in(copies[lane], role, played, life.sect)));
        }
      for (const auto& [target, lane] : openings)
        for (const std::int64_t fortune : fortunes)
          for (std::size_t held = 0; held <= categories.size(); held += 2) {
            SCOPED_TRACE(std::string(target) + " fortune " + std::to_string(fortune));
            Json assists = Json::array();
            for (std::size_t i = 0; i < held; ++i) assists.push_back(categories[i]);
            EXPECT_EQ(ids_of(pool.available_opens_in(pool.pool(lane), target, assists, fortune, life.ratio,
                                                     run.origin, played, life.tier)),
                      ids_of(pool.available_opens_in(copies[lane], target, assists, fortune, life.ratio, run.origin,
                                                     played, life.tier)));
          }
    }
  }
}

}  // namespace
}  // namespace xianlu
