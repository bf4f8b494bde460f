// The golden-core phase checks: the title card on entry behind the cooldown,
// the line milestones, the echo clock and the last stand.

#include <gtest/gtest.h>

#include <algorithm>

#include "event/settlement/event_settlement.h"
#include "event/upper/upper_realm_lines.h"
#include "numeric/contract_fixture.h"
#include "numeric/numeric_model.h"
#include "scheduler/scheduler_support.h"
#include "support/scheduler_test_peer.h"

namespace xianlu {
namespace {

// A life in which none of the checks has cause to fire by itself: 400 years keep the last stand
// away and zero cultivation reaches no milestone. Each test then raises just the stat or flag it
// is about. The pools are initialized here because the tests look up armed events in them.
struct CoreLife : test::SchedulerLife {
  CoreLife() : SchedulerLife(3, 120, Json{{"origin_id", "hanmen"}, {"talent_id", "danlinggen"}}, 5) {
    pools.initialize();
    set_stat("lifespan", 400);
    set_stat("cultivation", 0);
  }
  // Writes straight into the character record with no limit applied, so a value such as fortune
  // 200 is stored as given.
  void set_stat(const char* stat, std::int64_t v) { state.get_character_ref()["stats"][stat] = v; }
};

TEST(GoldenCoreChecks, TheCooldownHoldsTheTitleCardThenTheEntryArmsIt) {
  CoreLife life;
  // The cooldown stops the whole pass, including the entry mark. If entered_gc were set here, the
  // title card could be lost, because entry would already count as done.
  life.events.chain(3).set_cooldown(true);
  life.sched.upper_realms()._run_gc_phase_checks(life.events, life.pools);
  EXPECT_FALSE(json::get_bool(life.events.gc_state, "entered_gc"));
  EXPECT_EQ(std::string(life.events.chain(3).event_id()), "");

  EXPECT_FALSE(
      life.sched.upper_realms()._present_gc_pool_event(life.events, life.pools).empty());  // a golden-core pool card
  // Presenting a pool card is what ends the cooldown, so this step has to come before the arming
  // below.
  EXPECT_FALSE(life.events.chain(3).cooling());
  // With the chain free, one call marks the entry, arms the title event and returns its card,
  // which is also recorded as the current kind and as played.
  const Json shown = SchedulerTestPeer(life.sched).inj_realm_phase_arm(life.events, life.pools);
  EXPECT_TRUE(json::get_bool(life.events.gc_state, "entered_gc"));
  EXPECT_EQ(life.events.chain(3).event_id(), EventScheduler::GC_DAOHAO_EVENT_ID);
  ASSERT_FALSE(shown.empty());
  EXPECT_EQ(life.sched.current_kind, "gc_chain");
  EXPECT_GE(test::card_of(shown)["choices"].size(), 1u);
  EXPECT_TRUE(life.events.played_ids.has(EventScheduler::GC_DAOHAO_EVENT_ID));
}

TEST(GoldenCoreChecks, TheFounderSkipsTheElderLineWhileTheDomainLineConsumesItsMilestones) {
  CoreLife life;
  // The entry is marked by hand, as the milestone roll is called directly without the phase check
  // that would do it.
  life.events.gc_state["entered_gc"] = true;
  life.events.qi_state["sect_joined"] = true;
  life.state.add_tag("开宗立派");
  // Full cultivation has every milestone reached, so the empty elder_rolls can come only from the
  // 开宗立派 tag and not from a lack of progress. The domain line then rolls on the very same numbers.
  life.set_stat("cultivation", life.sched.upper_realms()._gc_threshold());
  life.sched.upper_realms()._roll_gc_line_milestones(life.events, life.pools, "elder");
  EXPECT_TRUE(json::object_ref(life.events.gc_state, "elder_rolls").empty());
  life.set_stat("fortune", 200);  // every roll all but certain
  life.sched.upper_realms()._roll_gc_line_milestones(life.events, life.pools, "domain");
  EXPECT_FALSE(json::object_ref(life.events.gc_state, "domain_rolls").empty());
  EXPECT_LE(json::object_ref(life.events.gc_state, "domain_rolls").size(), 3u);
  // The chain holds only an id, so the lane is read back from the pool to show that the armed card
  // belongs to the domain line.
  EXPECT_EQ(json::get_string(life.pools.find_gc_event_by_id(std::string(life.events.chain(3).event_id())),
                             "lane"),
            "domain");
  EXPECT_EQ(json::get_int(life.events.gc_state, "sect_ceremony_pending"), 1);
}

// The line's milestones are kept between checks, and follow the contract when
// it changes: a bar between a contract's first milestone and the built-in
// first one rolls only under that contract, before it and after it alike.
TEST(GoldenCoreChecks, TheLineMilestonesFollowTheContractAcrossChecks) {
  // Sets cultivation to 15% of the threshold, past the contract's 0.1 and 0.12 but short of the
  // built-in first milestone. Multiplying before dividing keeps the integer result from dropping
  // to zero, as 15 / 100 alone would.
  auto rolled_at_an_eighth = [](CoreLife& life) {
    life.set_stat("cultivation", life.sched.upper_realms()._gc_threshold() * 15 / 100);
    life.set_stat("fortune", 0);
    life.sched.upper_realms()._roll_gc_line_milestones(life.events, life.pools, "domain");
    life.sched.upper_realms()._roll_gc_line_milestones(life.events, life.pools, "domain");  // asked again: nothing new
    return json::object_ref(life.events.gc_state, "domain_rolls");
  };
  {
    // Each block builds its own life and the contract ends with its block, so the three results
    // differ only by the contract in force.
    CoreLife life;
    EXPECT_TRUE(rolled_at_an_eighth(life).empty());
  }
  {
    CoreLife life;
    test::QuietContract contract(R"({"gc_mechanics": {"domain": {"milestones": [0.1, 0.12], "max_openings": 1}}})");
    const Json rolls = rolled_at_an_eighth(life);
    // Both 0.1 and 0.12 are reached at 15%, yet with max_openings at 1 only the first is recorded,
    // even after the second call.
    EXPECT_EQ(rolls, Json::parse(R"({"0.1": true})"));
  }
  {
    // Back on the built-in milestones: a list still kept from the contract would roll 0.1 here and
    // fail.
    CoreLife life;
    EXPECT_TRUE(rolled_at_an_eighth(life).empty());
  }
}

TEST(GoldenCoreChecks, AnEmptyTitleListGoesOnToTheLaterChecksInTheSamePass) {
  CoreLife life;
  // Out of years, so the last stand is the later check that has something to arm once the title
  // offer turns out empty.
  life.set_stat("lifespan", 0);
  {
    // No title file: the offer is empty.
    test::TempDir empty;
    test::ScopedContentRoot root(empty.path());
    // Drops what the scheduler has kept from earlier tests, so that the titles are looked for
    // under the empty root. The second reset, after the root is restored, keeps the empty list
    // from reaching the tests that follow.
    EventScheduler::reset_for_tests();
    life.sched.upper_realms()._run_gc_phase_checks(life.events, life.pools);
  }
  EventScheduler::reset_for_tests();
  // The entry counts although no title was offered, and dao_hao_done stays false because none was
  // chosen.
  EXPECT_TRUE(json::get_bool(life.events.gc_state, "entered_gc"));
  EXPECT_FALSE(json::get_bool(life.events.gc_state, "dao_hao_done"));
  EXPECT_EQ(life.events.chain(3).event_id(), EventScheduler::GC_LAST_STAND_PROMPT_ID);
}

TEST(GoldenCoreChecks, AVoidRootWinsNoAssistOpeningsWhileOthersRollEachReachedMilestone) {
  const struct {
    const char* talent;
    bool opens;
  } cases[] = {{"xulinggen", false}, {"danlinggen", true}};
  for (const auto& c : cases) {
    CoreLife life;
    life.state.get_character_ref()["talent_id"] = c.talent;
    life.set_stat("fortune", 200);
    // At 90% of the threshold with high fortune, a roll is all but sure to open something, so an
    // empty result for xulinggen means that its milestones were not rolled at all.
    life.set_stat("cultivation", life.sched.upper_realms()._gc_threshold() * 9 / 10);
    life.sched.upper_realms()._roll_gc_milestones(life.events, life.pools);
    const std::string id = std::string(life.events.chain(3).event_id());
    EXPECT_EQ(!json::object_ref(life.events.gc_state, "milestones_checked").empty(), c.opens) << c.talent;
    // Both sides are booleans: the armed card must be in the nascent_open lane exactly when the
    // talent opens. With nothing armed the id is empty and no such lane is found.
    EXPECT_EQ(json::get_string(life.pools.find_gc_event_by_id(id), "lane") == "nascent_open", c.opens) << c.talent;
  }
}

TEST(GoldenCoreChecks, TheSwordPickReplacesExactlyOneEntry) {
  const Json three = Json::array({Json{{"name", "甲"}}, Json{{"name", "乙"}}, Json{{"name", "丙"}}});
  const Json sword{{"name", "剑"}};
  const Json out = UpperRealmLines::_inject_sword_pick(three, sword);
  ASSERT_EQ(out.size(), 3u);
  // Which entry gives way is left open; only the length of 3 and the single sword are fixed. An
  // empty sword changes nothing, and an empty list stays empty instead of gaining an entry.
  EXPECT_EQ(std::count(out.begin(), out.end(), sword), 1);
  EXPECT_EQ(UpperRealmLines::_inject_sword_pick(three, Json::object()), three);
  EXPECT_EQ(UpperRealmLines::_inject_sword_pick(Json::array(), sword), Json::array());
}

TEST(GoldenCoreChecks, APoorCoreCarriesTheFlawThatOpensTheReshapeLine) {
  const struct {
    double build_score;
    const char* tag;
  } cases[] = {{0.1, "假丹之瑕"}, {0.5, "三转丹成"}, {0.9, "九转丹成"}};
  for (const auto& c : cases) {
    test::SchedulerLife life(2, 90);
    // The build score alone picks the tag here: 0.1 leaves the flaw, 0.5 gives the middle core and
    // 0.9 the best one.
    life.state.breakthroughs().apply_breakthrough_success("golden_core", c.build_score, false, c.build_score);
    EXPECT_TRUE(life.state.has_tag(c.tag)) << c.build_score;
  }
  CoreLife life;
  // The flaw tag is given directly and cultivation is set to 30% of the threshold, so the reshape
  // check can be tested without playing the breakthrough first.
  life.state.add_tag("假丹之瑕", "suo");
  life.set_stat("cultivation", life.sched.upper_realms()._gc_threshold() * 3 / 10);
  life.sched.upper_realms()._check_gc_reshape(life.events, life.pools);
  EXPECT_EQ(std::string(life.events.chain(3).event_id()), "event:v19.gc.reshape.open");
  EXPECT_TRUE(json::get_bool(life.events.gc_state, "reshape_started"));
}

TEST(GoldenCoreChecks, TheEchoClockRollsItsThresholdAndResetsWhenDue) {
  CoreLife life;
  Json& gc = life.events.gc_state;
  // The first check finds no threshold yet, so it rolls one instead of arming an echo.
  life.sched.upper_realms()._check_gc_echo(life.events, life.pools);
  const std::int64_t threshold = json::get_int(gc, "echo_threshold");
  EXPECT_GE(threshold, 3);
  EXPECT_LE(threshold, 5);
  // Advances exactly as often as the rolled threshold asks: with a 4, four steps make the next
  // check due. That check then puts both numbers back to 0.
  for (int i = 0; i < threshold; ++i) life.sched.upper_realms()._advance_gc_echo_counter(life.events);
  life.sched.upper_realms()._check_gc_echo(life.events, life.pools);
  EXPECT_EQ(json::get_int(gc, "echo_counter"), 0);
  EXPECT_EQ(json::get_int(gc, "echo_threshold"), 0);
}

TEST(GoldenCoreChecks, TheBloodOathPrefersItsEchoWhileItCanStillBeDrawn) {
  const struct {
    bool oath, echo07_played;
    std::size_t used_before;
    const char* expect;  // "07", "other" or "" (nothing armed)
  } cases[] = {{true, false, 0, "07"}, {true, true, 0, "other"}, {false, false, 0, "other"}, {true, false, 3, ""}};
  for (const auto& c : cases) {
    CoreLife life;
    Json& gc = life.events.gc_state;
    if (c.oath) life.state.add_tag("血脉旧誓");
    if (c.echo07_played) life.events.played_ids.add("event:v19.gc.echo.07");
    // Invented ids that only fill the count of used echoes; three of them are enough to close the
    // line.
    for (std::size_t i = 0; i < c.used_before; ++i) gc["echo_used"].push_back("event:v19.gc.echo.used" + std::to_string(i));
    // Threshold and counter are set equal, which makes the clock due at once and leaves no random
    // threshold in the test.
    gc["echo_threshold"] = 3;
    gc["echo_counter"] = 3;
    life.sched.upper_realms()._check_gc_echo(life.events, life.pools);
    const std::string armed = std::string(life.events.chain(3).event_id());
    const std::string expect = c.expect;
    SCOPED_TRACE(testing::Message() << c.oath << c.echo07_played << c.used_before);
    if (expect.empty()) {
      EXPECT_EQ(armed, "");
      EXPECT_EQ(json::get_int(gc, "echo_counter"), 3);  // a full clock waits untouched
    } else {
      // Compares two booleans: the armed id must be echo 07 in the "07" case and must not be in
      // the "other" cases. The lane check below keeps an empty id from passing as "other".
      EXPECT_EQ(armed == "event:v19.gc.echo.07", expect == "07") << armed;
      EXPECT_EQ(json::get_string(life.pools.find_gc_event_by_id(armed), "lane"), "karma_echo");
      EXPECT_EQ(json::get_int(gc, "echo_counter"), 0);
    }
  }
}

TEST(GoldenCoreChecks, ReachingTheThresholdLeavesNoLastStandEvenAfterTwoFailures) {
  const struct {
    double ratio;
    bool prompted;
  } cases[] = {{1.0, false}, {0.5, true}};
  for (const auto& c : cases) {
    CoreLife life;
    // Two failures are on record in both cases while 400 years remain, so at half the threshold it
    // is the failures that bring the prompt, not the years. At the full threshold the next gate is
    // open and the prompt must stay away.
    life.state.yize().record_breakthrough_failure("nascent_soul");
    life.state.yize().record_breakthrough_failure("nascent_soul");
    life.set_stat("cultivation",
                  static_cast<std::int64_t>(static_cast<double>(life.sched.upper_realms()._gc_threshold()) * c.ratio));
    life.sched.upper_realms()._check_gc_last_stand(life.events);
    EXPECT_EQ(json::get_bool(life.events.gc_state, "last_stand_prompted"), c.prompted) << c.ratio;
  }
}

TEST(GoldenCoreChecks, ALonerWithoutThePromptDrawsTheRegularPool) {
  CoreLife life;
  // Draws vary, so ten are taken, and each has to come from gc_regular. A single draw could land
  // there by chance.
  for (int i = 0; i < 10; ++i) {
    const Json drawn = life.sched.upper_realms()._present_gc_pool_event(life.events, life.pools);
    const std::string id = json::get_string(test::card_of(drawn), "id");
    bool regular = false;
    for (const Json& e : life.pools.pool("gc_regular")) regular = regular || json::get_string(e, "id") == id;
    EXPECT_TRUE(regular) << id;
  }
}

TEST(GoldenCoreChecks, ALifeOutOfYearsArmsTheLastStandOnce) {
  CoreLife life;
  life.set_stat("lifespan", 0);
  life.sched.upper_realms()._check_gc_last_stand(life.events);
  EXPECT_EQ(life.events.chain(3).event_id(), EventScheduler::GC_LAST_STAND_PROMPT_ID);
  EXPECT_TRUE(json::get_bool(life.events.gc_state, "last_stand_prompted"));
  // Frees the chain while the life is still out of years, so the second check can be held back
  // only by last_stand_prompted and not by an occupied chain.
  life.events.chain(3).clear_event();
  life.sched.upper_realms()._check_gc_last_stand(life.events);
  EXPECT_EQ(std::string(life.events.chain(3).event_id()), "");
}

}  // namespace
}  // namespace xianlu

namespace xianlu {
namespace {

TEST(GoldenCoreChecks, TheTitleCardsPickBecomesTheDaoTitle) {
  CoreLife life;
  EventSettlement settle{life.state};
  SchedulerTestPeer(life.sched).inj_realm_phase_arm(life.events, life.pools);
  const Json& choices = life.events.gc_state["dao_hao_choices"];
  ASSERT_FALSE(choices.empty());
  // The name is copied before settling, because choices refers into gc_state, which the settlement
  // is free to change.
  const std::string name = choices[0]["name"];
  // Settling the card has three effects: the picked name becomes the Dao title, the chain is
  // emptied, and its cooldown starts so that the next check has to wait.
  settle.resolve_choice("gc_chain", life.sched.current_event, 0, life.events, life.pools, life.sched);
  EXPECT_EQ(life.state.get_dao_title_name(), name);
  EXPECT_EQ(std::string(life.events.chain(3).event_id()), "");
  EXPECT_TRUE(life.events.chain(3).cooling());
}

// The answer that accepts the realm's years leaves 认命安度: from then on the
// realm offers no assist toward the next gate and no last-stand card.
TEST(AcceptedYears, NoAssistNorLastStandAfterTheLifeAcceptsItsYears) {
  // Both lives get the same fortune and 90% cultivation, so the tag is the only difference. The
  // life without it shows that the setup really does roll milestones.
  for (const bool accepted : {false, true}) {
    CoreLife life;
    if (accepted) life.state.add_tag("认命安度");
    life.set_stat("fortune", 200);
    life.set_stat("cultivation", life.sched.upper_realms()._gc_threshold() * 9 / 10);
    life.sched.upper_realms()._roll_gc_milestones(life.events, life.pools);
    EXPECT_EQ(json::object_ref(life.events.gc_state, "milestones_checked").empty(), accepted) << accepted;
    // The life without the tag may have armed an opening; it is cleared so that the draws below
    // come from the pools.
    life.events.chain(3).clear_event();
    // With every other card of the realm played, only the last stand is left to draw.
    for (const char* realm : {"gc", "ys"}) {
      const std::string prefix(realm);
      for (const char* pool : {"_regular", "_sect"})
        for (const Json& e : life.pools.pool(prefix + pool)) life.events.played_ids.add(json::get_string(e, "id"));
      Json& record = prefix == "gc" ? life.events.gc_state : life.events.ys_state;
      // Set for both lives, so a missing last-stand card cannot be put down to a prompt that never
      // came.
      record["last_stand_prompted"] = true;
      const Json shown = prefix == "gc" ? life.sched.upper_realms()._present_gc_pool_event(life.events, life.pools)
                                        : life.sched.upper_realms()._present_ys_pool_event(life.events, life.pools);
      // An empty draw gives an empty id, which holds no last-stand part and so counts as none.
      // That is a valid result for the accepting life, whose other cards are all played.
      const std::string id = shown.contains("event") ? json::get_string(shown["event"], "id") : "";
      EXPECT_EQ(id.find("." + prefix + "_last_stand.") != std::string::npos, !accepted) << realm << " " << id;
    }
  }
}

}  // namespace
}  // namespace xianlu
