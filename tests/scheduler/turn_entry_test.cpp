/*
 * Checks what one request for the next card answers when the life is over, about to end, or ended
 * by the request itself. A test puts a life into such a state through its game state, event flags
 * or injector table, calls next(), and compares the answer and the state left behind. Forced
 * endings answer at once, while deferred deaths first show a card and stay pending until they are
 * finalised. The later tests replace the first injector row with a lambda, to drive the restart
 * limit and the check made after a row has run.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "scheduler/scheduler_support.h"
#include "support/scheduler_test_peer.h"

namespace xianlu {
namespace {

using test::card_of;
using test::SchedulerLife;

// Compared as a whole object, so an answer with an extra key or a non-empty event fails too.
const Json ENDED = Json{{"status", "ended"}, {"event", Json::object()}};

TEST(SchedulerTurnEntry, RequestAfterTheLifeEndedAnswersEndedAndChangesNothing) {
  struct Case {
    const char* what;
    std::function<void(SchedulerLife&)> end;
  };
  const std::vector<Case> cases = {
      {"an ending was requested", [](SchedulerLife& l) {
         l.state.apply_v19_effects(Json::array({Json{{"type", "forced_ending"}, {"ending", "heng_death"}}}));
       }},
      {"a mortal passed the hard age limit", [](SchedulerLife& l) {
         // Lifespan is set far above the age so that it cannot be the cause: 99 + 5 years gives
         // 104, well short of 500, and only the age limit is left to end this life.
         l.state.get_character_ref()["realm"] = 0;
         l.state.get_character_ref()["age"] = 99;
         l.state.set_stat("lifespan", 500);
         l.state.advance_years(5);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SchedulerLife life;
    life.sched.begin_run(test::three_openings());
    c.end(life);
    ASSERT_FALSE(life.state.is_game_active());
    // Marker values that a request running past the entry gate could overwrite. Finding all three
    // unchanged afterwards shows that the request turned back before it picked or cleared
    // anything.
    life.sched.current_kind = "choice";
    life.sched.current_event = Json{{"id", "event:v19.qi.before"}};
    life.sched.pending_rolled_years = 4;
    const Json events_before = life.events.get_save_data();
    const Json character_before = life.state.get_character();

    EXPECT_EQ(life.next(), ENDED);
    EXPECT_EQ(life.events.get_save_data(), events_before);
    EXPECT_EQ(life.state.get_character(), character_before);
    EXPECT_EQ(life.sched.current_kind, "choice");
    EXPECT_EQ(life.sched.current_event, (Json{{"id", "event:v19.qi.before"}}));
    EXPECT_EQ(life.sched.pending_rolled_years, 4);
    EXPECT_EQ(life.sched.opening_index, 0);
  }

  // A scheduler whose life never began answers the same.
  test::StateFixture idle;
  // No begin_run() here: the state, events and pools are all fresh, so the gate has to cope
  // without a life to look at.
  EventState events;
  EventPool pools(&idle.state);
  EventScheduler sched(idle.state);
  EXPECT_EQ(sched.get_next_presentation(events, pools), ENDED);
}

TEST(SchedulerTurnEntry, DeferredDemonDeathShowsItsClosingCardFirst) {
  SchedulerLife life(1, 30);
  life.state.set_stat("inner_demon", 60);
  life.state.check_v19_aftermath();
  ASSERT_TRUE(life.state.deferred_deaths().is_demon_death_deferred());
  EXPECT_EQ(life.next()["event"]["_v19_kind"], "demon_death_card");
  // Showing the card must not use up the deferral, or the finaliser below would find nothing to
  // close.
  EXPECT_TRUE(life.state.deferred_deaths().is_demon_death_deferred()) << "the card's answer closes the death";
  EXPECT_FALSE(life.state.deferred_deaths().finalize_deferred_demon_death().empty());
  EXPECT_EQ(life.state.get_last_ending()["type"], "demon_death");
  // Nothing is left to finalise.
  EXPECT_TRUE(life.state.deferred_deaths().finalize_deferred_demon_death().empty());
}

TEST(SchedulerTurnEntry, FinalisersWithoutADeferralEndNothing) {
  SchedulerLife life;
  EXPECT_TRUE(life.state.deferred_deaths().finalize_deferred_demon_death().empty());
  // The result is not looked at here; the empty last ending and the still active game show that
  // the call did nothing.
  life.state.deferred_deaths().finalize_deferred_natural_death();
  EXPECT_TRUE(life.state.get_last_ending().empty());
  EXPECT_TRUE(life.state.is_game_active());
}

// Runs the life's lifespan out below the hard age limit, which defers the
// death; its last lifespan card was already resolved.
void defer_natural_death(SchedulerLife& life) {
  // The stage is keyed by the realm index as a string, so the entry has to be written for the
  // realm this life is in.
  life.events.lifespan_stage[std::to_string(life.state.get_realm_index())] = 3;
  // Two years of lifespan less two years lived leaves 0, the point at which the natural death is
  // deferred.
  life.state.set_stat("lifespan", 2);
  life.state.advance_years(2);
  // A failed ASSERT returns from this helper alone, which is why the helper must return void.
  ASSERT_TRUE(life.state.deferred_deaths().is_natural_death_deferred());
  ASSERT_TRUE(life.state.is_game_active());
}

TEST(SchedulerTurnEntry, DeferredNaturalDeathEndsAfterItsFarewell) {
  {
    SCOPED_TRACE("the farewell card comes first, then the death");
    SchedulerLife life(1, 40);
    // The epilogue flag is still unset here, so the first request has a farewell to show and must
    // leave the death pending.
    defer_natural_death(life);
    const Json farewell = life.next();
    EXPECT_EQ(card_of(farewell).value("id", ""), EventScheduler::ENDING_EPILOGUE_EVENT_ID);
    EXPECT_TRUE(life.state.deferred_deaths().is_natural_death_deferred());
    life.events.ending_epilogue_done = true;  // as the settlement marks it
    EXPECT_EQ(life.next(), ENDED);
    EXPECT_FALSE(life.state.deferred_deaths().is_natural_death_deferred());
    EXPECT_FALSE(life.state.is_game_active());
    EXPECT_EQ(life.state.get_last_ending()["type"], "qi_lifespan_end");
  }
  {
    SCOPED_TRACE("epilogue already shown, no save");
    SchedulerLife life(1, 40);
    // With the flag set beforehand there is no card to wait for, so a single request both
    // finalises the death and answers ended.
    life.events.ending_epilogue_done = true;
    defer_natural_death(life);
    EXPECT_EQ(life.next(), ENDED);
    EXPECT_FALSE(life.state.deferred_deaths().is_natural_death_deferred());
    EXPECT_FALSE(life.state.is_game_active());
    EXPECT_EQ(life.state.get_last_ending()["type"], "qi_lifespan_end");
  }
}

TEST(SchedulerTurnEntry, RetireeWithNoKeptSourceDueGetsEnded) {
  for (std::int64_t realm : {0, 1, 3}) {
    SCOPED_TRACE(realm);
    SchedulerLife life(realm, 60);
    life.state.add_tag("散功归凡");
    // Its last lifespan card was shown and its farewell resolved.
    life.events.lifespan_stage[std::to_string(realm)] = 3;
    life.events.ending_epilogue_done = true;
    // A copy taken before the request, so that any change to the mortal flow's record shows up in
    // the comparison.
    const Json shown_before = life.events.mortal_state;
    EXPECT_EQ(life.next(), ENDED);
    // Neither the realm pool nor the mortal flow ran for it.
    EXPECT_EQ(life.events.mortal_state, shown_before);
  }
  // The opening row is kept: a retiree still sees an opening card that is due.
  SchedulerLife life(1, 60);
  life.state.add_tag("散功归凡");
  life.sched.begin_run(test::three_openings());
  EXPECT_EQ(card_of(life.next()).value("_v19_kind", ""), "opening");
}

TEST(SchedulerTurnEntry, SourceThatAlwaysRestartsEndsInTheQuietYear) {
  SchedulerLife life(2, 80);
  int runs = 0;
  // The first row clears nothing and starts the request over, every time.
  life.sched.injector_table().front().run = [&runs](EventScheduler& s, EventState& st, EventPool& p) {
    // Counts each entry into the row, nested ones included, because every restart walks the table
    // from its first row again.
    ++runs;
    return SchedulerTestPeer(s).restart_request(st, p);
  };
  const Json answer = life.next();
  // The first run is not a restart, hence the + 1: a limit of 3 would give 4 runs.
  EXPECT_EQ(runs, EventScheduler::MAX_RESTART_DEPTH + 1);
  EXPECT_EQ(answer.value("status", ""), "event_ready");
  EXPECT_EQ(card_of(answer).value("id", ""), EventScheduler::FALLBACK_EVENT_ID);
  EXPECT_TRUE(answer.value("_v19_fallback", false));
  EXPECT_EQ(life.sched.current_kind, "silent");
  // The limit is reported once per request, not once for each nested level that unwinds.
  EXPECT_EQ(life.log.count("EventScheduler: 同一回合重启已达"), 1);

  // The depth is per request: the next request runs the row afresh.
  runs = 0;
  life.next();
  EXPECT_EQ(runs, EventScheduler::MAX_RESTART_DEPTH + 1);

  // A source that ends the life and restarts gets ended from the nested gate.
  SchedulerLife ending(2, 80);
  ending.sched.injector_table().front().run = [&ending](EventScheduler& s, EventState& st, EventPool& p) {
    // The life is still active when the outer request passes its gate; only the restarted one
    // meets an ended life, and its answer has to come back through this row unchanged.
    ending.state.apply_v19_effects(Json::array({Json{{"type", "forced_ending"}, {"ending", "heng_death"}}}));
    return SchedulerTestPeer(s).restart_request(st, p);
  };
  EXPECT_EQ(ending.next(), ENDED);
}

TEST(SchedulerTurnEntry, RowWhoseSideEffectsEndTheLifeIsNotShown) {
  SchedulerLife life(1, 30);
  life.sched.injector_table().front().run = [&life](EventScheduler& s, EventState&, EventPool&) {
    life.state.apply_v19_effects(Json::array({Json{{"type", "forced_ending"}, {"ending", "heng_death"}}}));
    s.current_kind = "silent";
    // A complete, showable answer, so only a second look at the life after the row returns can
    // turn it into ended.
    return Json{{"status", "event_ready"}, {"event", Json{{"id", "event:v19.qi.last_words"}}}};
  };
  EXPECT_EQ(life.next(), ENDED);
}

}  // namespace
}  // namespace xianlu
