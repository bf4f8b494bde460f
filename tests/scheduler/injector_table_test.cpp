#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "event/demon/demon_lines.h"
#include "event/scheduler/text_pipeline.h"
#include "event/tree/tree_sources.h"
#include "numeric/contract_fixture.h"
#include "numeric/numeric_model.h"
#include "scheduler/scheduler_support.h"
#include "support/scheduler_test_peer.h"

namespace xianlu {
namespace {

using test::card_of;
using test::SchedulerLife;

// The table as the game's precedence fixes it: kind, whether the source
// takes the pools, and whether a retiree still sees it.
struct ExpectedRow {
  const char* kind;
  bool pools;
  bool kept;
};
const std::vector<ExpectedRow> TABLE = {
    {"opening", true, true},          {"dao_invitation", true, false},
    {"sutra_choice", false, true},    {"injury_recovery", false, true},
    {"daoist_intercept", false, false},
    {"demon_path_choice", false, true}, {"demon_advance", false, false},
    {"demon_warning", false, true},   {"nameless_flavor", true, false},
    {"sect_drift_notice", false, false}, {"tree_due", true, true},
    {"exile_doom", true, false},      {"xu_zhuangding", true, false},
    {"fellow", true, false},          {"active_chain", true, false},
    {"qi_chain", true, false},        {"fd_chain", true, false},
    {"gc_chain", true, false},        {"ys_chain", true, false},
    {"st_chain", true, false},        {"sequence_container", true, false},
    {"breakthrough_roll", false, true}, {"tribulation_card", false, false},
    {"realm_phase_arm", true, false}, {"breakthrough_ripples", true, true},
    {"sect_first_pending", true, false}, {"fd_sect_ceremony_pending", true, false},
    {"fd_sect_refuse_pending", true, false}, {"fd_sect_role_pending", true, false},
    {"gc_sect_poach_pending", true, false}, {"gc_sect_ceremony_pending", true, false},
    {"tianjiao_beat", true, false},   {"tianjiao_arc", true, false},
    {"sanxiu_arc", true, false},      {"sect_war_arc", true, false},
    {"breakthrough_gap", true, false}, {"egg_offer", true, true},
    {"breakthrough_card", true, true}, {"demon_final_card", false, false},
    {"lifespan_stage", true, true},   {"ending_epilogue", true, true},
    {"skill_practice", true, false},  {"demon_path", true, true},
    {"theme_tree", true, true},       {"dual_ke_hint", true, false},
    {"dual_trial", true, false},      {"mutant_trial", true, false},
    {"sword_trial", true, false},     {"sword_flavor", true, false},
    {"single_flavor", true, false},   {"heaven_flavor", true, false},
    {"mystic_flavor", true, false},   {"xu_awaken", true, false},
    {"tian_awaken", true, false},     {"sword_awaken", true, false},
    {"xu_flavor", true, false},       {"void_flavor", true, false},
    {"xu_arc", true, false},          {"demon_lure", true, false},
    {"tag_followup", true, false},    {"herb", true, false},
    {"incense", true, false},         {"resolve", true, false},
    {"market", true, false},          {"clan", true, false},
    {"hunt", true, false},            {"royal_blood", true, false},
    {"royal_march", true, false},     {"royal_open", true, false},
    {"homeland", true, false},        {"cangzhuo", true, false},
    {"echo", true, false},            {"white_payoff", true, false},
    {"first_whisper", true, true},    {"realm_pool", true, false},
    {"mortal_flow", true, false},
};

TEST(SchedulerInjectorTable, RowsComeInTheirFixedOrder) {
  SchedulerLife life;
  auto& table = life.sched.injector_table();
  ASSERT_EQ(table.size(), EventScheduler::INJECTOR_COUNT);
  ASSERT_EQ(TABLE.size(), EventScheduler::INJECTOR_COUNT);
  for (std::size_t i = 0; i < TABLE.size(); ++i) {
    SCOPED_TRACE("row " + std::to_string(i + 1));
    EXPECT_EQ(table[i].kind, TABLE[i].kind);
    EXPECT_EQ(table[i].takes_pools, TABLE[i].pools);
    EXPECT_EQ(EventScheduler::is_retiree_kept(table[i].kind), TABLE[i].kept);
  }
  EXPECT_EQ(EventScheduler::RETIREE_KEEP_INJECTORS,
            (std::array<std::string_view, 15>{"opening", "first_whisper", "injury_recovery", "breakthrough_ripples",
                                              "lifespan_stage", "ending_epilogue", "theme_tree", "tree_due",
                                              "sutra_choice", "demon_path_choice", "demon_warning", "demon_path",
                                              "breakthrough_roll", "breakthrough_card", "egg_offer"}));
  // Built once: the same rows for the scheduler's life.
  EXPECT_EQ(&life.sched.injector_table(), &table);
  EXPECT_EQ(life.sched.injector_table().size(), EventScheduler::INJECTOR_COUNT);
}

TEST(SchedulerInjectorTable, ThreeOpeningCardsComeInOrderAndWaitForTheirTurn) {
  SchedulerLife life(1, 16);
  life.sched.begin_run(test::three_openings());
  const Json openings = test::three_openings();
  for (std::int64_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    for (int ask = 0; ask < 2; ++ask) {  // the same card until the settlement moves the index
      const Json answer = life.next();
      ASSERT_EQ(answer.value("status", ""), "event_ready");
      const Json& card = card_of(answer);
      EXPECT_EQ(card.value("id", ""), "event:v19.opening." + std::to_string(i));
      EXPECT_EQ(card.value("_v19_kind", ""), "opening");
      EXPECT_EQ(card.value("event_mode", ""), "silent");
      EXPECT_TRUE(card.value("silent", false));
      EXPECT_EQ(card.at("choices"), Json::array());
      EXPECT_EQ(card.value("age", -1), openings[i].value("age", -2));
      EXPECT_EQ(card.value("description_template", ""), openings[i].value("text", ""));
      EXPECT_TRUE(card.value("show_result_chips", false));
      EXPECT_FALSE(card.contains("title"));
      EXPECT_FALSE(card.contains("preview_chips"));
      EXPECT_EQ(life.sched.current_kind, "silent");
      EXPECT_EQ(life.sched.current_event, openings[i]);
      EXPECT_EQ(life.sched.pending_rolled_years, 0);
    }
    life.sched.opening_index += 1;
  }
  // Opening cards are not marked played and leave the presentation clock alone.
  EXPECT_TRUE(life.events.played_ids.empty());
  EXPECT_EQ(json::get_int(life.events.qi_state, "presented_count"), 0);
  // Past the openings the realm pool speaks (a quiet year on empty pools).
  EXPECT_EQ(card_of(life.next()).value("id", ""), EventScheduler::FALLBACK_EVENT_ID);
}

// The opening card is held from the run's own list: a write through the
// current card stays the card's, and a new run lets the card go with its list.
TEST(SchedulerInjectorTable, AnOpeningCardHeldFromItsListLeavesTheListAsItWas) {
  SchedulerLife life(1, 16);
  const Json openings = test::three_openings();
  life.sched.begin_run(openings);
  life.next();
  EXPECT_EQ(life.sched.current_event, openings[0]);
  life.sched.current_event["text"] = "改过的一句";
  EXPECT_EQ(json::get_string(life.sched.current_event, "text"), "改过的一句");
  EXPECT_EQ(life.sched.opening_events[0], openings[0]);
  // Asked again, the card is the list's own once more.
  life.next();
  EXPECT_EQ(life.sched.current_event, openings[0]);
  Json others = test::three_openings();
  others[0]["id"] = "event:v19.opening.other";
  others[0]["text"] = "另一段开场";
  life.sched.begin_run(others);
  EXPECT_EQ(life.sched.current_event, Json::object());
  EXPECT_EQ(card_of(life.next()).value("id", ""), "event:v19.opening.other");
  EXPECT_EQ(json::get_string(life.sched.current_event, "text"), "另一段开场");
}

TEST(SchedulerInjectorTable, OpeningWaitsWhileARecoveryOrRippleIsOwed) {
  struct Case {
    const char* what;
    std::function<void(EventState&)> owe;
  };
  const std::vector<Case> cases = {
      {"recovery", [](EventState& s) { s.recovery_pending = "jingmai"; }},
      {"ripple", [](EventState& s) { s.ripple_pending = "foundation"; }},
      {"ripple queue", [](EventState& s) { s.ripple_queue = Json::array({Json{{"id", "r1"}}}); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SchedulerLife life(1, 16);
    life.sched.begin_run(test::three_openings());
    c.owe(life.events);
    EXPECT_TRUE(SchedulerTestPeer(life.sched).inj_opening(life.events, life.pools).empty());
    EXPECT_NE(card_of(life.next()).value("_v19_kind", ""), "opening");
    life.events.recovery_pending.clear();
    life.events.ripple_pending.clear();
    life.events.ripple_queue = Json::array();
    EXPECT_EQ(card_of(life.next()).value("id", ""), "event:v19.opening.0");
  }
}

TEST(SchedulerInjectorTable, ShortOrEmptyOpeningListsGiveThatManyCards) {
  SchedulerLife life(1, 16);
  Json two = test::three_openings();
  two.erase(2);
  life.sched.begin_run(two);
  EXPECT_EQ(card_of(life.next()).value("id", ""), "event:v19.opening.0");
  life.sched.opening_index = 2;
  EXPECT_TRUE(SchedulerTestPeer(life.sched).inj_opening(life.events, life.pools).empty());

  // A continued life has no openings left to show.
  life.sched.restore_after_continue();
  EXPECT_TRUE(SchedulerTestPeer(life.sched).inj_opening(life.events, life.pools).empty());
  EXPECT_EQ(life.sched.current_kind, "");
}

TEST(SchedulerInjectorTable, BeginRunResetsThePerLifeVariablesOnly) {
  SchedulerLife life;
  life.sched.current_kind = "choice";
  life.sched.current_event = Json{{"id", "x"}};
  life.sched.text_pipeline().pill_names_used_run = {"九转还魂丹"};
  life.sched.demon_lines()._demon_filler_window = {"event:v19.demon.filler.a"};
  SchedulerTestPeer(life.sched).silent_streak() = 5;
  life.sched.pending_rolled_years = 6;
  life.sched.tree_sources()._practice_used_texts = {"剑意初成"};
  life.sched.opening_index = 2;
  life.sched.begin_run(test::three_openings());
  EXPECT_EQ(life.sched.current_kind, "");
  EXPECT_EQ(life.sched.current_event, Json::object());
  EXPECT_TRUE(life.sched.text_pipeline().pill_names_used_run.empty());
  EXPECT_TRUE(life.sched.demon_lines()._demon_filler_window.empty());
  EXPECT_EQ(SchedulerTestPeer(life.sched).silent_streak(), 0);
  EXPECT_EQ(life.sched.opening_index, 0);
  EXPECT_EQ(life.sched.opening_events.size(), 3u);
  // These outlive a new life within one scheduler.
  EXPECT_EQ(life.sched.pending_rolled_years, 6);
  EXPECT_EQ(life.sched.tree_sources()._practice_used_texts.size(), 1u);
}

}  // namespace
}  // namespace xianlu

namespace xianlu {
namespace {

// The rows asked only of some lives: each gate names a row of the table (a
// misspelt kind would gate nothing) and the table's row carries it.
TEST(SchedulerInjectorTable, EveryGateBelongsToARowOfTheTable) {
  const std::vector<std::string_view> gated = {
      "demon_advance", "exile_doom", "fd_sect_refuse_pending", "fd_sect_role_pending", "tianjiao_beat",
      "tianjiao_arc", "sanxiu_arc", "sect_war_arc", "dual_trial", "mutant_trial", "sword_trial",
      "sword_awaken", "herb", "incense", "daoist_intercept", "resolve", "market", "clan", "hunt", "royal_blood",
      "royal_march", "royal_open", "homeland", "cangzhuo", "echo", "white_payoff", "tribulation_card",
      "realm_phase_arm", "sect_first_pending", "fd_sect_ceremony_pending", "gc_sect_ceremony_pending",
      "breakthrough_gap", "demon_final_card", "xu_awaken", "tian_awaken", "demon_lure", "tag_followup",
      "realm_pool", "mortal_flow"};
  test::SchedulerLife life;
  const auto& table = life.sched.injector_table();
  std::size_t with_gate = 0;
  for (const auto& r : table) {
    SCOPED_TRACE(std::string(r.kind));
    const bool listed = std::find(gated.begin(), gated.end(), r.kind) != gated.end();
    const EventScheduler::RowGate* gate = EventScheduler::row_gate(r.kind);
    EXPECT_EQ(gate != nullptr, listed);
    if (!gate) continue;
    ++with_gate;
    EXPECT_EQ(r.gate.origin, gate->origin);
    EXPECT_EQ(r.gate.talent, gate->talent);
    EXPECT_EQ(r.gate.min_realm, gate->min_realm);
    EXPECT_EQ(r.gate.max_realm, gate->max_realm);
    EXPECT_LE(gate->min_realm, gate->max_realm);
  }
  EXPECT_EQ(with_gate, gated.size());
}

// A gate stands for its row's first refusal: asked outside its gate, with
// the row's own state set to go on, the row gives no card and leaves the
// life's records as they were, so skipping it changes nothing.
TEST(SchedulerInjectorTable, ARowOutsideItsGateRefusesAndChangesNothing) {
  struct Case {
    const char* kind;
    std::int64_t realm;
    const char* talent;
    void (*arm)(EventState&, GameState&);
  };
  const auto none = [](EventState&, GameState&) {};
  const Case cases[] = {
      {"tribulation_card", 4, "danlinggen",
       [](EventState& e, GameState&) { e.st_state["tribulation_pending"] = true; }},
      {"realm_phase_arm", 0, "danlinggen", none},
      {"sect_first_pending", 2, "danlinggen", [](EventState& e, GameState&) { e.qi_state["sect_first_pending"] = 1; }},
      {"fd_sect_ceremony_pending", 3, "danlinggen",
       [](EventState& e, GameState&) { e.fd_state["sect_ceremony_pending"] = 1; }},
      {"gc_sect_ceremony_pending", 2, "danlinggen",
       [](EventState& e, GameState&) { e.gc_state["sect_ceremony_pending"] = 1; }},
      {"breakthrough_gap", 5, "danlinggen", [](EventState& e, GameState&) { e.breakthrough_pending = true; }},
      {"demon_final_card", 3, "danlinggen",
       [](EventState&, GameState& g) { g.add_tag(GameState::DEMON_PATH_TAG, "ming"); }},
      {"xu_awaken", 0, "danlinggen", none},
      {"tian_awaken", 0, "danlinggen", none},
      {"demon_lure", 4, "danlinggen", none},
      {"tag_followup", 0, "danlinggen", none},
      {"realm_pool", 0, "danlinggen", none},
      {"mortal_flow", 1, "danlinggen", none},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    SchedulerLife life(c.realm, 40, Json{{"origin_id", "hanmen"}, {"talent_id", c.talent}});
    c.arm(life.events, life.state);
    const auto& table = life.sched.injector_table();
    const auto row = std::find_if(table.begin(), table.end(), [&](const auto& r) { return r.kind == c.kind; });
    ASSERT_NE(row, table.end());
    ASSERT_NE(EventScheduler::row_gate(c.kind), nullptr);
    const Json events_before = life.events.get_save_data();
    const Json character_before = life.state.character();
    EXPECT_TRUE(row->run(life.sched, life.events, life.pools).empty());
    EXPECT_EQ(life.events.get_save_data(), events_before);
    EXPECT_EQ(life.state.character(), character_before);
  }
}

// A row skipped as idle must be one that would give nothing and change
// nothing; and the record its idle test reads, once set, makes it go on.
TEST(SchedulerInjectorTable, AnIdleRowRefusesAndItsOwnRecordWakesIt) {
  for (std::int64_t realm = 0; realm <= 5; ++realm) {
    SchedulerLife life(realm, 40);
    life.events.ending_epilogue_done = true;
    std::size_t idle_rows = 0;
    for (const auto& r : life.sched.injector_table()) {
      if (!r.idle) continue;
      SCOPED_TRACE(std::string(r.kind) + " realm " + std::to_string(realm));
      EXPECT_EQ(r.idle, EventScheduler::row_idle(r.kind));
      // A new life has nothing pending and holds no flavour line's tags but its own root's.
      if (!r.idle(life.events, life.state)) continue;
      ++idle_rows;
      const Json events_before = life.events.get_save_data();
      const Json character_before = life.state.character();
      EXPECT_TRUE(r.run(life.sched, life.events, life.pools).empty());
      EXPECT_EQ(life.events.get_save_data(), events_before);
      EXPECT_EQ(life.state.character(), character_before);
    }
    EXPECT_GE(idle_rows, realm == 0 ? 38u : 37u);
  }
  struct Wake {
    const char* kind;
    void (*set)(EventState&, GameState&);
  };
  const Wake wakes[] = {
      {"injury_recovery", [](EventState& e, GameState&) { e.recovery_pending = "minor"; }},
      {"daoist_intercept", [](EventState& e, GameState&) { e.daoist_intercept = Json{{"choice_index", 0}}; }},
      {"qi_chain", [](EventState& e, GameState&) { e.chain(1).set_event("event:x"); }},
      {"st_chain", [](EventState& e, GameState&) { e.chain(5).set_event("event:x"); }},
      {"breakthrough_card", [](EventState& e, GameState&) { e.breakthrough_pending = true; }},
      {"egg_offer", [](EventState& e, GameState&) { e.breakthrough_pending = true; }},
      {"breakthrough_roll", [](EventState& e, GameState&) { e.pending_breakthrough_roll = Json{{"target", "foundation"}}; }},
      {"gc_sect_poach_pending", [](EventState& e, GameState&) { e.gc_state["poach_pending"] = 1; }},
      {"skill_practice",
       [](EventState& e, GameState&) {
         e.skill_practice_threshold = 2;
         e.skill_practice_counter = 2;
       }},
      {"first_whisper", [](EventState& e, GameState&) { e.first_whisper_queue.push_back("whisper:x"); }},
      {"dual_ke_hint", [](EventState&, GameState& g) { g.get_character_ref()["dual_ke_hint_pending"] = true; }},
      {"demon_path", [](EventState&, GameState& g) { g.add_tag(GameState::DEMON_PATH_TAG, "ming"); }},
      {"xu_arc", [](EventState&, GameState& g) { g.add_tag("墟灵根", "ming"); }},
      {"demon_advance", [](EventState&, GameState& g) { g.add_tag(GameState::DEMON_STAIN_TAGS[1], "ming"); }},
      {"demon_advance",
       [](EventState&, GameState& g) {
         g.add_tag(GameState::DEMON_STAIN_TAGS[0], "ming");
         g.add_tag(GameState::DEMONIC_SECT_TAG, "ming");
       }},
      {"heaven_flavor", [](EventState&, GameState& g) { g.add_tag("知音", "ming"); }},
      {"demon_warning", [](EventState& e, GameState&) { e.demon_warning_done = true; }},
  };
  for (const Wake& w : wakes) {
    SCOPED_TRACE(w.kind);
    SchedulerLife life;
    const EventScheduler::RowIdle idle = EventScheduler::row_idle(w.kind);
    ASSERT_NE(idle, nullptr);
    w.set(life.events, life.state);
    EXPECT_FALSE(idle(life.events, life.state));
  }
}

// The warning row's line is kept between asks and follows the contract: a
// stain between a lower contract's line and the shipped one wakes the row
// only while that contract holds.
TEST(SchedulerInjectorTable, TheDemonWarningRowKeepsItsLineAsTheContractMoves) {
  const EventScheduler::RowIdle idle = EventScheduler::row_idle("demon_warning");
  ASSERT_NE(idle, nullptr);
  SchedulerLife life;
  const std::int64_t shipped = NumericModel::get_inner_demon_warning_threshold();
  ASSERT_GT(shipped, 6);
  life.state.get_character_ref()["stats"]["inner_demon"] = 6;
  EXPECT_TRUE(idle(life.events, life.state));
  EXPECT_TRUE(idle(life.events, life.state));
  {
    test::ScopedContract contract(R"({"inner_demon_warning_threshold": 5})");
    EXPECT_FALSE(idle(life.events, life.state));
  }
  EXPECT_TRUE(idle(life.events, life.state));
}

// The walk keeps the rows the gates let through for the life's origin, talent,
// realm and retirement: each of those, once changed, changes the rows asked.
TEST(SchedulerInjectorTable, TheWalkAsksTheRowsTheLifeNowPassesThrough) {
  SchedulerLife life(1, 40);
  std::vector<std::string_view> asked;
  for (auto& r : life.sched.injector_table())
    r.run = [&asked, kind = r.kind](EventScheduler&, EventState&, EventPool&) {
      asked.push_back(kind);
      return Json();
    };
  auto asks = [&](std::string_view kind) {
    asked.clear();
    life.next();
    return std::find(asked.begin(), asked.end(), kind) != asked.end();
  };
  // The record is taken for each write: the state reads it again after a hand-out.
  const auto c = [&life]() -> Json& { return life.state.get_character_ref(); };
  EXPECT_TRUE(asks("sanxiu_arc"));
  EXPECT_FALSE(asks("sect_war_arc"));
  EXPECT_FALSE(asks("exile_doom"));
  c()["realm"] = 4;
  EXPECT_TRUE(asks("sect_war_arc"));
  EXPECT_FALSE(asks("exile_doom"));
  c()["realm"] = 1;
  EXPECT_FALSE(asks("sect_war_arc"));
  c()["origin_id"] = "exile_people";
  EXPECT_TRUE(asks("exile_doom"));
  EXPECT_FALSE(asks("dual_trial"));
  c()["talent_id"] = "shuanglinggen";
  EXPECT_TRUE(asks("dual_trial"));
  life.state.add_tag(EventScheduler::RETIREE_TAG, "ming");
  EXPECT_FALSE(asks("sanxiu_arc"));
  EXPECT_TRUE(asks("opening"));
  life.state.remove_tag(EventScheduler::RETIREE_TAG);
  EXPECT_TRUE(asks("sanxiu_arc"));
  // A row whose gate changes through the writable table is asked by its new gate.
  for (auto& r : life.sched.injector_table())
    if (r.kind == "sect_war_arc") r.gated = false;
  EXPECT_TRUE(asks("sect_war_arc"));
  // So is a row whose operation or idle test changes there after a walk: the
  // next walk runs the new operation, asks the new test, and leaves out a
  // row left with none.
  int swapped = 0;
  for (auto& r : life.sched.injector_table()) {
    if (r.kind == "sanxiu_arc") r.run = [&swapped](EventScheduler&, EventState&, EventPool&) {
      ++swapped;
      return Json();
    };
    if (r.kind == "sect_war_arc") r.run = InjectorRun();
  }
  EXPECT_FALSE(asks("sect_war_arc"));
  EXPECT_EQ(swapped, 1);
  for (auto& r : life.sched.injector_table())
    if (r.kind == "sanxiu_arc") r.idle = [](const EventState&, const GameState&) { return true; };
  EXPECT_TRUE(asks("opening"));
  EXPECT_EQ(swapped, 1);
}

// A row that asks for a card again walks inside the walk: the inner walk asks
// the rows of the realm the row left, whether it moved or not, and the outer
// one goes on through its own rows, each asked once.
TEST(SchedulerInjectorTable, AWalkInsideARowLeavesTheOuterWalkItsRows) {
  struct Case {
    std::int64_t realm_inside;
    const char* asked_inside;
    const char* not_asked_inside;
  };
  const Case cases[] = {
      {1, "1sanxiu_arc", "1sect_war_arc"},
      {4, "1sect_war_arc", "1demon_lure"},
      {2, "1demon_lure", "1sect_war_arc"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.realm_inside);
    SchedulerLife life(1, 40);
    std::vector<std::string> asked;
    int depth = 0;
    for (auto& r : life.sched.injector_table())
      r.run = [&, kind = std::string(r.kind)](EventScheduler& s, EventState& st, EventPool& p) {
        asked.push_back(std::to_string(depth) + kind);
        if (kind == "opening" && depth == 0) {
          life.state.get_character_ref()["realm"] = c.realm_inside;
          ++depth;
          s.get_next_presentation(st, p);
          --depth;
        }
        return Json();
      };
    life.next();
    auto count = [&](const std::string& entry) { return std::count(asked.begin(), asked.end(), entry); };
    EXPECT_EQ(count(c.asked_inside), 1);
    EXPECT_EQ(count(c.not_asked_inside), 0);
    EXPECT_EQ(count("0sanxiu_arc"), 1);
    EXPECT_EQ(count("0realm_pool"), 1);
    EXPECT_EQ(count("0sect_war_arc") + count("0demon_lure"), 0);
    // The next walk reads the realm the row left.
    asked.clear();
    depth = 1;
    life.next();
    EXPECT_EQ(count(c.asked_inside), 1);
    EXPECT_EQ(count(c.not_asked_inside), 0);
  }
}

// The walk keeps the answers of the idle tests that read the held tags alone:
// every way the tags change, including inside a row of the same walk, must
// wake or quiet those rows at once.
TEST(SchedulerInjectorTable, TagOnlyIdleAnswersFollowEveryChangeOfTheTags) {
  SchedulerLife life(1, 40);
  std::vector<std::string_view> asked;
  std::function<void()> in_nameless;
  for (auto& r : life.sched.injector_table())
    r.run = [&, kind = r.kind](EventScheduler&, EventState&, EventPool&) {
      asked.push_back(kind);
      if (kind == "nameless_flavor" && in_nameless) in_nameless();
      return Json();
    };
  auto asks = [&](std::string_view kind) {
    asked.clear();
    life.next();
    return std::find(asked.begin(), asked.end(), kind) != asked.end();
  };
  GameState& g = life.state;
  EXPECT_FALSE(asks("fellow"));
  EXPECT_FALSE(asks("fellow"));  // the kept answer
  g.add_tag("墟灵根", "ming");
  EXPECT_TRUE(asks("fellow"));
  EXPECT_TRUE(asks("xu_arc"));
  EXPECT_TRUE(asks("xu_flavor"));
  EXPECT_FALSE(asks("heaven_flavor"));
  g.remove_tag("墟灵根");
  EXPECT_FALSE(asks("fellow"));
  EXPECT_FALSE(asks("xu_flavor"));
  // Tags written through the record, with a list of the same length.
  g.add_tag("剑意", "ming");
  EXPECT_FALSE(asks("heaven_flavor"));
  Json tags = g.character().at("tags");
  tags.back() = "知音";
  g.get_character_ref()["tags"] = tags;
  EXPECT_TRUE(asks("heaven_flavor"));
  // A tag-only row that runs gives a tag a later one in the same walk reads.
  g.add_tag("无名真解", "ming");
  EXPECT_FALSE(asks("fellow"));
  in_nameless = [&] {
    if (!g.has_tag("墟灵根")) g.add_tag("墟灵根", "ming");
  };
  EXPECT_TRUE(asks("nameless_flavor"));
  EXPECT_TRUE(std::find(asked.begin(), asked.end(), "fellow") != asked.end());
  in_nameless = [&] { g.remove_tag("墟灵根"); };
  EXPECT_FALSE(asks("fellow"));
}

}  // namespace
}  // namespace xianlu
