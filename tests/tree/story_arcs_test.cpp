// The heaven-chosen beats and arc, the loose-cultivator and sect-war arcs:
// the open rates, the gates that hold each realm's one roll back until they
// are met, and which fixed card comes at which turn.

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/random.h"
#include "event/origin/origin_beats.h"
#include "event/tree/tree_sources.h"
#include "hooks/run_end_views.h"
#include "numeric/numeric_model.h"
#include "scheduler/scheduler_support.h"

namespace xianlu {
namespace {

// A life on the pools of the shipped content, for tests that ask about rates and rolls and not
// about which card comes. The Dao is marked as begun by hand.
struct ArcLife : test::SchedulerLife {
  explicit ArcLife(std::int64_t realm) : SchedulerLife(realm, 120) {
    pools.initialize();
    state.get_character_ref()["dao_initiated"] = true;
  }
  // Always measured against the threshold for realm 4, so the share means something only for a
  // life in that realm. The cast drops the fraction, so the stored value can lie a hair under the
  // share asked for.
  void cultivation_share(double share) {
    state.get_character_ref()["stats"]["cultivation"] = static_cast<std::int64_t>(
        share * static_cast<double>(NumericModel::get_transition_cultivation_threshold(4, true)));
  }
  // Tells whether the one roll was made, not how it fell; the outcome is kept beside it under
  // `opened`.
  bool rolled(const Json& dict, const char* key) { return json::get_bool(json::object_ref(dict, key), "open_rolled"); }
};

// Realm files holding only the arcs' own cards, under the code's ids, less
// those a case leaves out; routed into this life's pools, after which the
// shipped content root is back in place for the text pipeline.
struct FixtureArcLife : test::SchedulerLife {
  // `left_out` names cards that get no record at all, and `gates` adds fields, such as
  // exclude_tags, to the card of a given id. The default origin is the heaven-chosen one, so tests
  // of the other arcs pass "hanmen".
  explicit FixtureArcLife(std::int64_t realm, const std::set<std::string>& left_out = {},
                          const char* origin = "sect_heaven_chosen", const std::map<std::string, Json>& gates = {})
      : SchedulerLife(realm, 120, Json{{"origin_id", origin}, {"talent_id", "danlinggen"}}) {
    state.get_character_ref()["dao_initiated"] = true;
    state.set_reveal_catalog(&catalog);
    Json files = Json::object();
    auto card = [&](std::string_view id, const char* lane) {
      const std::string name(id);
      if (left_out.count(name)) return;
      // The ids start with the ten characters "event:v19.", so the two after them name the realm:
      // "event:v19.fd.sanxiu.03" gives "fd" and goes to the foundation file. Any key other than
      // the first three falls through to the nascent soul.
      const std::string key = name.substr(10, 2);  // "qi", "fd", "gc", "ys"
      const char* stage = key == "qi" ? "qi" : key == "fd" ? "foundation" : key == "gc" ? "golden_core" : "nascent_soul";
      files[stage].push_back(Json{{"id", name},        {"stage", stage},          {"lane", lane},
                                  {"mode", "silent"},  {"title", "试卡"},         {"text", "一段试用的文字。"},
                                  {"effects", Json::array()}});
      // The gate's fields are merged into the card just added and win over its own where both have
      // the same key.
      if (const auto g = gates.find(name); g != gates.end()) files[stage].back().update(g->second);
    };
    for (std::string_view id : EventScheduler::QI_TIANJIAO_BEAT_IDS) card(id, "tianjiao");
    // A second skin for the opening beat only, so that its family has two cards to choose from and
    // a test can mark one of them as played.
    card(std::string(EventScheduler::QI_TIANJIAO_BEAT_IDS[0]) + ".v2", "tianjiao");
    for (const auto& row : EventScheduler::TIANJIAO_ARC_IDS)
      card(row.id, row.realm == 1 ? "tianjiao" : "tag_followup");
    for (const auto& row : EventScheduler::SANXIU_QI_ARC_IDS) card(row.id, "sanxiu");
    for (const auto& row : EventScheduler::SANXIU_FD_ARC_IDS) card(row.id, "sanxiu");
    for (const auto& row : EventScheduler::SANXIU_GC_ARC_IDS) card(row.id, "sanxiu");
    for (const auto& row : EventScheduler::SANXIU_YS_ARC_IDS) card(row.id, "sanxiu");
    for (const auto& row : EventScheduler::SECT_WAR_ARC_RIGHTEOUS) card(row.id, "sect_war");
    for (const auto& row : EventScheduler::SECT_WAR_ARC_DEMONIC) card(row.id, "sect_war");
    const std::pair<const char*, const char*> file_of[] = {{"qi", "events_qi.json"},
                                                           {"foundation", "events_foundation.json"},
                                                           {"golden_core", "events_golden_core.json"},
                                                           {"nascent_soul", "events_nascent_soul.json"}};
    // Each of the four files is written even when its stage got no card, with an empty list in it.
    for (const auto& [stage, file] : file_of)
      dir.write(std::string("assets/data/v19/") + file,
                Json{{"events", files.contains(stage) ? files[stage] : Json::array()}}.dump());
    // The root moves only after the files are written, and moves back when the constructor ends.
    test::ScopedContentRoot root(dir.path());
    // Has to come before initialize(): the pools' content is cached for the whole process, and a
    // copy left by an earlier life would be used in place of the files just written.
    EventPool::reset_for_tests();
    pools.initialize();
  }
  // Clears the fixture cards out of the process-wide cache, so that the next test to load pools
  // does not get them.
  ~FixtureArcLife() { EventPool::reset_for_tests(); }

  // One settled beat later in the realm.
  Json turn(Json (TreeSources::*source)(EventState&, EventPool&)) {
    // Calls the given source alone, so no other row can take the turn.
    return (sched.tree_sources().*source)(events, pools);
  }
  // No answer gives an empty id, so a test comparing with "" asks that no card came.
  static std::string id_of(const Json& answer) {
    return answer.empty() ? "" : json::get_string(test::card_of(answer), "id");
  }
  // Taking the triggers empties the queue, so each call counts only what was queued since the last
  // one.
  std::size_t reveals_queued() { return state.relics().take_possession_triggers().size(); }

  // Knows the heaven-chosen mechanism alone. Any other id gets an empty object, so the reveal
  // count does not hang on the shipped catalogue.
  struct OnlyTianjiao : RevealCatalogView {
    Json get_payload(const std::string& id) const override {
      return id == "mech_tianjiao" ? Json{{"id", id}, {"kind", "mechanism"}, {"title", "天骄"}, {"line", "试"}, {"icon_path", "x.png"}}
                                   : Json::object();
    }
  } catalog;
  test::TempDir dir;
};

// Taken from the scheduler's own table by position, so the order of that table matters here: the
// opening beat first, the hostile seed second.
constexpr std::string_view DABI_OPEN = EventScheduler::QI_TIANJIAO_BEAT_IDS[0];
constexpr std::string_view HOSTILE_SEED = EventScheduler::QI_TIANJIAO_BEAT_IDS[1];

// These turns go through next(), so what follows the beats is tested too: once they are spent, the
// arc's untagged rows take over, starting with the mentor's exam. With the ".v2" skin already
// played, the whole opening family counts as played, so the hostile seed moves up to the first
// turn and brings the reveal with it.
TEST(HeavenChosenBeats, TheTwoBeatsComeOnTheNextTwoTurnsAndTheRevealWithTheFirstShown) {
  struct Case {
    const char* name;
    std::vector<std::string> played;  // before the first turn
    std::vector<std::string> shown;   // the next turns' cards; "dabi" stands for any skin of the opening
  };
  const std::vector<Case> cases = {
      {"fresh", {}, {"dabi", std::string(HOSTILE_SEED), "event:v19.qi.tianjiao.mentor.exam"}},
      {"a skin already played", {std::string(DABI_OPEN) + ".v2"},
       {std::string(HOSTILE_SEED), "event:v19.qi.tianjiao.mentor.exam", "event:v19.qi.tianjiao.unburden.seed"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FixtureArcLife life(1);
    for (const std::string& id : c.played) life.events.played_ids.add(id);
    for (std::size_t i = 0; i < c.shown.size(); ++i) {
      SCOPED_TRACE(i);
      const Json answer = life.next();
      ASSERT_EQ(json::get_string(answer, "status"), "event_ready");
      const std::string id = FixtureArcLife::id_of(answer);
      if (c.shown[i] == "dabi")
        EXPECT_TRUE(id == DABI_OPEN || id == std::string(DABI_OPEN) + ".v2") << id;
      else
        EXPECT_EQ(id, c.shown[i]);
      EXPECT_EQ(life.sched.current_kind, "silent");
      EXPECT_EQ(life.reveals_queued(), i == 0 ? 1u : 0u) << "the reveal comes with the first beat shown, once";
    }
    const Json& beats = json::object_ref(life.events.qi_state, "tianjiao_beat_state");
    // `done` counts the beats shown and not those passed over: 2 for the fresh life, 1 when the
    // opening was already played.
    EXPECT_EQ(json::get_int(beats, "done"), static_cast<std::int64_t>(c.played.empty() ? 2 : 1));
    EXPECT_TRUE(life.events.played_ids.has(HOSTILE_SEED));
    // The base id stands for the whole family once a skin was shown; a passed-over beat stays unmarked.
    EXPECT_EQ(life.events.played_ids.has(DABI_OPEN), c.played.empty());
    // Whichever skin came, the family is spent: the opening beat never comes again.
    EXPECT_TRUE(life.sched.origin_beats()._pick_beat_variant(DABI_OPEN, OriginBeats::beat_finder(life.pools, "qi"),
                                              life.events.played_ids)
                    .empty());
    EXPECT_TRUE(life.turn(&TreeSources::_inj_tianjiao_beat).empty());
  }
}

// Each case breaks one condition and keeps the other: another origin in the right realm, then the
// right origin one realm too late.
TEST(HeavenChosenBeats, OnlyAHeavenChosenQiCultivatorMeetsThem) {
  const struct {
    const char* origin;
    std::int64_t realm;
  } cases[] = {{"hanmen", 1}, {"sect_heaven_chosen", 2}};
  for (const auto& c : cases) {
    FixtureArcLife life(c.realm, {}, c.origin);
    EXPECT_TRUE(life.turn(&TreeSources::_inj_tianjiao_beat).empty()) << c.origin << " " << c.realm;
    // A refused turn must not leave a progress record behind either.
    EXPECT_FALSE(json::has(life.events.qi_state, "tianjiao_beat_state"));
  }
}

// The arc keeps a set of the rows it is done with and looks through its table again on each turn,
// so a row without its tag is put off and not lost. The reward card is left out of the files to
// show the other kind of waiting, where the tag is held and the card is missing.
TEST(HeavenChosenArc, ARowWaitingForItsTagComesInTheSameRealmOnceItIsHeld) {
  FixtureArcLife life(1, {"event:v19.qi.tianjiao.dabi.reward"});
  const auto step = [&] { return FixtureArcLife::id_of(life.turn(&TreeSources::_inj_tianjiao_arc)); };
  // Returns a copy, so each check has to call it again to see the set as it stands.
  const auto seen = [&](const Json& dict) { return json::object_ref(dict, "tianjiao_arc_state"); };
  // Untagged rows first, in table order, one a turn.
  EXPECT_EQ(step(), "event:v19.qi.tianjiao.mentor.exam");
  EXPECT_EQ(step(), "event:v19.qi.tianjiao.unburden.seed");
  EXPECT_EQ(step(), "");
  // A tag arriving later brings its row, above the rows already shown.
  life.state.add_tag("天骄宿敌");
  EXPECT_EQ(step(), "event:v19.qi.tianjiao.hostile.simmer");
  life.state.add_tag("大比揭榜");
  EXPECT_EQ(step(), "event:v19.qi.tianjiao.dabi.round");
  // A row whose card no pool holds waits, out of the set, for a later pass.
  life.state.add_tag("魁首");
  EXPECT_EQ(step(), "");
  EXPECT_FALSE(json::has(seen(life.events.qi_state), "event:v19.qi.tianjiao.dabi.reward"));
  // A row played elsewhere joins the set without being shown.
  life.events.played_ids.add("event:v19.qi.tianjiao.dabi.final");
  life.state.add_tag("大比连胜");
  // Marking the row as done uses no card, and since no other row is ready the turn comes back
  // empty.
  EXPECT_EQ(step(), "");
  EXPECT_TRUE(json::get_bool(seen(life.events.qi_state), "event:v19.qi.tianjiao.dabi.final"));
  EXPECT_EQ(life.sched.current_kind, "silent");

  // The foundation keeps a set of its own and its rows in table order.
  life.state.get_character_ref()["realm"] = 2;
  EXPECT_EQ(step(), "event:v19.fd.tianjiao.sect.open");
  EXPECT_EQ(step(), "event:v19.fd.tianjiao.rival.open");
  EXPECT_EQ(step(), "");
  EXPECT_EQ(seen(life.events.fd_state).size(), 2u);
  // The five are the exam, the unburdening seed, the simmer, the round and the final that joined
  // unseen. The reward is not among them, as its card was missing.
  EXPECT_EQ(seen(life.events.qi_state).size(), 5u);
  // Past the nascent soul the arc has nothing.
  life.state.get_character_ref()["realm"] = 5;
  EXPECT_EQ(step(), "");
}

// Both lives hold the tag that the mantle row asks for; only the one that moved also holds the tag
// its card excludes. That makes it a row to drop, unlike a missing tag or card, which makes it
// wait.
TEST(HeavenChosenArc, ACardClosedByAFactTakenOnSinceIsDroppedForGood) {
  // The old line's mantle is no longer handed to one who moved to a great sect.
  for (const bool moved : {false, true}) {
    SCOPED_TRACE(moved ? "moved to a great sect" : "still in its own sect");
    FixtureArcLife life(3, {}, "sect_heaven_chosen",
                        {{"event:v19.gc.tianjiao.yibo", Json{{"exclude_tags", Json::array({"改投大宗"})}}}});
    const auto step = [&] { return FixtureArcLife::id_of(life.turn(&TreeSources::_inj_tianjiao_arc)); };
    life.state.add_tag("真传弟子");
    if (moved) life.state.add_tag("改投大宗");
    // The dropped row costs no turn: the same call goes on to the seats card.
    EXPECT_EQ(step(), moved ? "event:v19.gc.tianjiao.seats" : "event:v19.gc.tianjiao.yibo");
    // A dropped card was never shown, so it must not be recorded as played.
    EXPECT_EQ(life.events.played_ids.has("event:v19.gc.tianjiao.yibo"), !moved);
    // Once passed, the row stays passed even if the fact were gone.
    life.state.remove_tag("改投大宗");
    // Several turns are tried, because a row that was merely waiting would come back now that the
    // excluding tag is gone.
    for (int i = 0; i < 4; ++i) EXPECT_NE(step(), "event:v19.gc.tianjiao.yibo");
  }
}

// The arc opened in its realm: which rows come at which realm turns.
TEST(LooseCultivatorArc, CardsComeFromRealmTurnTwoThreeTurnsApartAndPassedRowsNeverReturn) {
  // `shown` lists every card the walk should give, by realm turn. A row without a card or without
  // its tag is stepped over within the same turn: with card 03 left out of qi, 02 comes at turn 5
  // and 04 at turn 8, still only three turns later.
  struct Case {
    const char* name;
    std::int64_t realm;
    std::set<std::string> left_out;
    std::vector<std::string> tags;
    std::map<std::int64_t, std::string> shown;  // realm turn -> card
  };
  const std::vector<Case> cases = {
      {"qi, a card missing",
       1,
       {"event:v19.qi.sanxiu.03"},
       {},
       {{2, "event:v19.qi.sanxiu.01.open"}, {5, "event:v19.qi.sanxiu.02"}, {8, "event:v19.qi.sanxiu.04"},
        {11, "event:v19.qi.sanxiu.05"}, {14, "event:v19.qi.sanxiu.06"}, {17, "event:v19.qi.sanxiu.07"},
        {20, "event:v19.qi.sanxiu.08"}}},
      {"foundation, a card missing and a tag lacking",
       2,
       {"event:v19.fd.sanxiu.03"},
       {},
       {{2, "event:v19.fd.sanxiu.01.open"}, {5, "event:v19.fd.sanxiu.02"}, {8, "event:v19.fd.sanxiu.04"},
        {11, "event:v19.fd.sanxiu.06"}}},
      {"nascent soul, one of two tags held",
       4,
       {},
       {"盟会之人"},
       {{2, "event:v19.ys.sanxiu.s01.open"}, {5, "event:v19.ys.sanxiu.s02"}, {8, "event:v19.ys.sanxiu.s03"},
        {11, "event:v19.ys.sanxiu.s04"}, {14, "event:v19.ys.sanxiu.s06"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FixtureArcLife life(c.realm, c.left_out, "hanmen");
    life.state.add_tag("散修");
    for (const std::string& t : c.tags) life.state.add_tag(t);
    Json& dict = *life.events.realm_state(static_cast<int>(c.realm));
    // The roll is recorded as made and won, so no random draw decides whether there are cards to
    // check.
    dict["sanxiu_state"] = Json{{"open_rolled", true}, {"opened", true}};
    std::map<std::int64_t, std::string> shown;
    // The walk runs well past the last card expected. In qi that is turn 20, so the next could
    // come from 23 on; the tags given at 24 therefore meet an arc free to show a card, and its
    // silence shows that passed rows stay passed, not that the gap holds them back.
    for (std::int64_t turn = 0; turn <= 26; ++turn) {
      if (turn == 24)  // every tag of the list arrives once the walk has passed its rows
        for (const std::string_view t : {"小有凶名", "盟会之人", "名动天下"}) life.state.add_tag(t);
      life.events.realm_turn_count = turn;
      const Json answer = life.turn(&TreeSources::_inj_sanxiu_arc);
      if (answer.empty()) continue;
      shown[turn] = FixtureArcLife::id_of(answer);
      EXPECT_EQ(json::get_string(test::card_of(answer), "_v19_kind"), "sanxiu_arc");
      // The gap of three turns is counted from this value, so it has to move with each card shown.
      EXPECT_EQ(json::get_int(json::object_ref(dict, "sanxiu_state"), "last_turn"), turn);
    }
    // Comparing the whole map catches a card at an unexpected turn as well as one that is absent.
    EXPECT_EQ(shown, c.shown);
  }
}

// A seed whose first draw falls between the plain and the raised rate decides
// the one roll apart: open with what raises the rate, closed without.
TEST(StoryArcs, WhatRaisesAnOpenRateRaisesTheRollItself) {
  // `setup` meets the gates of the roll so that it is made in both runs; `raise` adds only the
  // thing that lifts the rate from `plain` to `raised`.
  struct Case {
    const char* name;
    std::int64_t realm;
    double plain, raised;
    Json (TreeSources::*source)(EventState&, EventPool&);
    const char* key;
    std::function<void(FixtureArcLife&)> setup, raise;
  };
  const std::vector<Case> cases = {
      {"the map fragment, foundation", 2, 0.5, 0.75, &TreeSources::_inj_sanxiu_arc, "sanxiu_state",
       [](FixtureArcLife& l) {
         l.state.add_tag("散修");
         l.state.add_tag("小有凶名");
       },
       [](FixtureArcLife& l) {
         l.state.get_character_ref()["possessions"].push_back(Json{{"name", "残破舆图"}, {"content_type", "relics"}});
       }},
      {"foresight, sect war", 4, 0.6, 0.75, &TreeSources::_inj_sect_war_arc, "sect_war_state",
       [](FixtureArcLife& l) {
         l.events.qi_state["sect_joined"] = true;
         l.state.add_tag("宗门长老");
         // The full threshold, so the sect war's share gate cannot be what holds the roll back.
         l.state.get_character_ref()["stats"]["cultivation"] = NumericModel::get_transition_cultivation_threshold(4, true);
       },
       [](FixtureArcLife& l) { l.state.add_tag("先见之明"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::uint64_t seed = 1;
    // Looks for a seed whose first draw lies in [plain, raised). For rates 0.5 and 0.75 a draw of
    // 0.6 would do: it fails the plain rate and passes the raised one. The search reads the same
    // generator as the roll, so it holds as long as the roll is the first draw after seeding.
    for (;; ++seed) {
      seed_global_rng(seed);
      const double draw = global_rng().real();
      if (draw >= c.plain && draw < c.raised) break;
    }
    for (const bool raised : {false, true}) {
      FixtureArcLife life(c.realm, {}, "hanmen");
      c.setup(life);
      if (raised) c.raise(life);
      // Seeded after the life is built and set up, since a draw made in between would use up the
      // chosen number.
      seed_global_rng(seed);
      life.turn(c.source);
      const Json& arc = json::object_ref(*life.events.realm_state(static_cast<int>(c.realm)), c.key);
      // Checked for both runs: without it, a roll never made would look the same as one that
      // failed.
      EXPECT_TRUE(json::get_bool(arc, "open_rolled"));
      EXPECT_EQ(json::get_bool(arc, "opened"), raised);
    }
  }
}

// Realms 2 and 3 roll once any one of their gates holds, and not before (the
// foundation's fearsome-name gate is tested below).
TEST(LooseCultivatorArc, TheFoundationAndCoreRollsOpenOnAnyOneOfTheirGates) {
  // `rolls` asks only whether the roll was made. How it falls is left to chance here, so the test
  // does not look at it.
  struct Case {
    const char* name;
    std::int64_t realm;
    std::function<void(FixtureArcLife&)> gate;  // null: no gate held
    bool rolls;
  };
  // Builds a gate that records an earlier realm's arc as opened. "qi" writes to the qi record; any
  // other key writes to the foundation's.
  const auto opened_in = [](const char* realm_key) {
    return [realm_key](FixtureArcLife& l) {
      Json& dict = std::string_view(realm_key) == "qi" ? l.events.qi_state : l.events.fd_state;
      dict["sanxiu_state"] = Json{{"open_rolled", true}, {"opened", true}};
    };
  };
  const std::vector<Case> cases = {
      {"foundation, the qi arc opened", 2, opened_in("qi"), true},
      {"foundation, the fallback grant", 2, [](FixtureArcLife& l) { l.events.qi_state["sanxiu_fallback_granted"] = true; },
       true},
      {"core, nothing held", 3, nullptr, false},
      {"core, the fallback grant alone", 3,
       [](FixtureArcLife& l) { l.events.qi_state["sanxiu_fallback_granted"] = true; }, false},
      {"core, the foundation arc opened", 3, opened_in("fd"), true},
      {"core, a small fearsome name", 3, [](FixtureArcLife& l) { l.state.add_tag("小有凶名"); }, true},
  };
  for (const Case& c : cases) {
    FixtureArcLife life(c.realm, {}, "hanmen");
    life.state.add_tag("散修");
    // The case with nothing held has a null function, and calling an empty std::function throws.
    if (c.gate) c.gate(life);
    life.turn(&TreeSources::_inj_sanxiu_arc);
    const Json& dict = *life.events.realm_state(static_cast<int>(c.realm));
    EXPECT_EQ(json::get_bool(json::object_ref(dict, "sanxiu_state"), "open_rolled"), c.rolls) << c.name;
  }
}

// A lost roll is final for its realm: twelve turns, well past the first turn for cards, bring
// none. The foundation reads its own record, so once its gate is met it rolls again, and the qi
// record still says closed afterwards. Whether the second roll wins is random and is not checked.
TEST(LooseCultivatorArc, AClosedRollKeepsItsRealmClosedWhileTheNextRealmRollsAfresh) {
  FixtureArcLife life(1, {}, "hanmen");
  life.state.add_tag("散修");
  life.events.qi_state["sanxiu_state"] = Json{{"open_rolled", true}, {"opened", false}};
  for (std::int64_t turn = 0; turn < 12; ++turn) {
    life.events.realm_turn_count = turn;
    EXPECT_TRUE(life.turn(&TreeSources::_inj_sanxiu_arc).empty());
  }
  life.state.get_character_ref()["realm"] = 2;
  life.events.realm_turn_count = 0;
  life.state.add_tag("小有凶名");
  life.turn(&TreeSources::_inj_sanxiu_arc);
  EXPECT_TRUE(json::get_bool(json::object_ref(life.events.fd_state, "sanxiu_state"), "open_rolled"));
  EXPECT_FALSE(json::get_bool(json::object_ref(life.events.qi_state, "sanxiu_state"), "opened"));
}

// The position is an index that both lists share. The righteous list gives entries 0, 1 and 2 at
// turns 0, 3 and 6; the demonic tag arrives at 7, so turn 9 reads entry 3 of the demonic list
// instead of starting it from the top.
TEST(SectWarArc, AMemberWhoTurnsDemonicGoesOnAtTheNextRowOfTheDemonicList) {
  FixtureArcLife life(4, {}, "hanmen");
  life.events.qi_state["sect_joined"] = true;
  life.state.add_tag("宗门长老");
  // Recorded as already won, so the random roll cannot close the arc.
  life.events.ys_state["sect_war_state"] = Json{{"open_rolled", true}, {"opened", true}};
  std::map<std::int64_t, std::string> shown;
  for (std::int64_t turn = 0; turn <= 13; ++turn) {
    if (turn == 7) life.state.add_tag(GameState::DEMONIC_SECT_TAG);
    if (turn == 10) life.state.add_tag("参战记名");
    life.events.realm_turn_count = turn;
    const Json answer = life.turn(&TreeSources::_inj_sect_war_arc);
    if (answer.empty()) continue;
    shown[turn] = FixtureArcLife::id_of(answer);
    EXPECT_EQ(json::get_string(test::card_of(answer), "_v19_kind"), "sect_war_arc");
  }
  // No minimum realm turn; three turns apart; one position for both lists.
  const std::map<std::int64_t, std::string> expected = {{0, "event:v19.ys.sect.warfront.levy"},
                                                        {3, "event:v19.ys.sect.warfront.vigil"},
                                                        {6, "event:v19.ys.sect.warfront.hold"},
                                                        {9, "event:v19.ys.sect.warfront.sway"},
                                                        {12, "event:v19.ys.sect.warfront.grain"}};
  EXPECT_EQ(shown, expected);
  // Five cards shown leave the index on the sixth row, counting from 0, with no restart at the
  // change of lists.
  EXPECT_EQ(json::get_int(json::object_ref(life.events.ys_state, "sect_war_state"), "next_idx"), 5);
}

// Progress keys missing, empty or of the wrong shape (an old or damaged
// save) read as a fresh start of each arc.
TEST(StoryArcs, ADictionaryWithoutTheirKeysBehavesAsAFreshOne) {
  // The null value stands for "absent": its keys are not written at all. The list and the number
  // are there because reading a field from them as if they were objects would fail.
  const std::vector<std::pair<const char*, Json>> cases = {
      {"absent", Json()}, {"empty", Json::object()}, {"a list", Json::array({1})}, {"a number", 3}};
  for (const auto& [name, stored] : cases) {
    SCOPED_TRACE(name);
    FixtureArcLife life(1);
    life.state.add_tag("散修");
    if (!stored.is_null()) {
      for (const char* key : {"tianjiao_beat_state", "tianjiao_arc_state", "sanxiu_state"}) life.events.qi_state[key] = stored;
      life.events.ys_state["sect_war_state"] = stored;
    }
    const std::string beat = FixtureArcLife::id_of(life.turn(&TreeSources::_inj_tianjiao_beat));
    // Searching from position 0 only makes this a test of the beginning, so the base card and its
    // ".v2" skin both pass.
    EXPECT_EQ(beat.rfind(DABI_OPEN, 0), 0u) << beat;
    EXPECT_EQ(json::get_int(json::object_ref(life.events.qi_state, "tianjiao_beat_state"), "done"), 1);
    EXPECT_EQ(FixtureArcLife::id_of(life.turn(&TreeSources::_inj_tianjiao_arc)), "event:v19.qi.tianjiao.mentor.exam");
    // The loose cultivator's first card comes at realm turn 2, so the turn count is moved there
    // before the arc is asked.
    life.events.realm_turn_count = 2;
    life.turn(&TreeSources::_inj_sanxiu_arc);
    EXPECT_TRUE(json::get_bool(json::object_ref(life.events.qi_state, "sanxiu_state"), "open_rolled"));

    life.state.get_character_ref()["realm"] = 4;
    // The same life goes on to the sect war, and the loose cultivator's tag would keep it from
    // rolling there.
    life.state.remove_tag("散修");
    life.events.qi_state["sect_joined"] = true;
    life.state.add_tag("宗门长老");
    life.state.get_character_ref()["stats"]["cultivation"] = NumericModel::get_transition_cultivation_threshold(4, true);
    life.turn(&TreeSources::_inj_sect_war_arc);
    EXPECT_TRUE(json::get_bool(json::object_ref(life.events.ys_state, "sect_war_state"), "open_rolled"));
  }
}

// Two fragments are held on purpose: the rate goes from 0.5 to 0.75 once and does not rise again
// with the second.
TEST(LooseCultivatorArc, TheFoundationRateRisesWithTheMapFragment) {
  ArcLife life(2);
  EXPECT_DOUBLE_EQ(life.sched.tree_sources()._sanxiu_fd_open_rate(), 0.5);
  life.state.get_character_ref()["possessions"].push_back(Json{{"name", "残破舆图"}, {"content_type", "relics"}});
  life.state.get_character_ref()["possessions"].push_back(Json{{"name", "残破舆图"}, {"content_type", "relics"}});
  EXPECT_DOUBLE_EQ(life.sched.tree_sources()._sanxiu_fd_open_rate(), 0.75);
}

// In each block one life is asked before and after its gate is met, so the gate alone explains the
// change. The foundation waits for a fearsome name. The nascent soul wants a share of cultivation
// besides its tag: 0.4 is too little and 0.5 is enough. Only the roll's record is checked, since
// its outcome is random.
TEST(LooseCultivatorArc, EachRealmsRollWaitsForItsGate) {
  {
    ArcLife life(2);
    life.state.add_tag("散修");
    EXPECT_TRUE(life.sched.tree_sources()._inj_sanxiu_arc(life.events, life.pools).empty());
    EXPECT_FALSE(life.rolled(life.events.fd_state, "sanxiu_state"));
    life.state.add_tag("小有凶名");
    life.sched.tree_sources()._inj_sanxiu_arc(life.events, life.pools);
    EXPECT_TRUE(life.rolled(life.events.fd_state, "sanxiu_state"));
  }
  {
    ArcLife life(4);
    life.state.add_tag("散修");
    life.state.add_tag("凶名赫赫");
    life.cultivation_share(0.4);
    life.sched.tree_sources()._inj_sanxiu_arc(life.events, life.pools);
    EXPECT_FALSE(life.rolled(life.events.ys_state, "sanxiu_state"));
    life.cultivation_share(0.5);
    life.sched.tree_sources()._inj_sanxiu_arc(life.events, life.pools);
    EXPECT_TRUE(life.rolled(life.events.ys_state, "sanxiu_state"));
  }
  {
    ArcLife life(1);
    life.sched.tree_sources()._inj_sanxiu_arc(life.events, life.pools);
    EXPECT_FALSE(life.rolled(life.events.qi_state, "sanxiu_state")) << "only a loose cultivator rolls";
  }
}

// The needed share lies above 0.3 and no higher than 0.4, lower than the loose cultivator's in the
// same realm. The last two cases stand at 0.9, so the share cannot be what stops them: one lacks
// the elder's tag, the other holds it together with the loose cultivator's tag, which wins.
TEST(SectWarArc, OnlyAnEnlistedMemberRollsAndNotBelowTheTriggerShare) {
  struct Case {
    const char* name;
    std::vector<std::string> tags;
    double share;
    bool rolls;
  };
  const std::vector<Case> cases = {
      {"enlisted", {"宗门长老"}, 0.4, true},
      {"below the share", {"宗门长老"}, 0.3, false},
      {"no standing", {}, 0.9, false},
      {"a loose cultivator", {"宗门长老", "散修"}, 0.9, false},
  };
  for (const Case& c : cases) {
    ArcLife life(4);
    // Set for every case, so having joined a sect is shown not to be enough without the standing.
    life.events.qi_state["sect_joined"] = true;
    for (const std::string& t : c.tags) life.state.add_tag(t);
    life.cultivation_share(c.share);
    life.sched.tree_sources()._inj_sect_war_arc(life.events, life.pools);
    EXPECT_EQ(life.rolled(life.events.ys_state, "sect_war_state"), c.rolls) << c.name;
  }
}

}  // namespace
}  // namespace xianlu
