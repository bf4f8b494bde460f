// The qi realm's pool draw over the shipped pools.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "numeric/numeric_model.h"
#include "scheduler/scheduler_support.h"
#include "support/scheduler_test_peer.h"

namespace xianlu {
namespace {

using test::card_of;
using test::SchedulerLife;

TEST(QiPoolDraw, TheTalentBeatComesFirstThenThePoolsAndTheCooldownEnds) {
  SchedulerLife life(1, 20);
  life.pools.initialize();
  life.pools.begin_run(life.state.get_talent_rank(), json::get_string(life.state.get_character_ref(), "talent_type"));
  // The chain starts in cooldown with two beats left, so the checks below show that one draw ends
  // it outright instead of counting it down to 1.
  life.events.chain(1).set_cooldown(true);
  life.events.chain(1).set_cooldown_beats(2);
  // Read before the draw, which may use the beat up. The expectation then follows the shipped
  // pools whether or not they hold a talent beat for this life.
  const bool has_talent = !life.pools.talent_events_unplayed(life.events.played_ids, "hanmen").empty();
  const Json first = SchedulerTestPeer(life.sched).present_qi_pool_event(life.events, life.pools);
  EXPECT_FALSE(first.empty());
  EXPECT_FALSE(life.events.chain(1).cooling());
  EXPECT_EQ(life.events.chain(1).cooldown_beats(), 0);
  EXPECT_EQ(json::get_bool(life.events.qi_state["talent_beat_state"], "qi"), has_talent);
  // A pending first sect card comes from the sect pool.
  life.events.qi_state["sect_joined"] = true;
  life.events.qi_state["sect_tier"] = "blue";
  life.events.qi_state["sect_first_pending"] = 1;
  const Json sect = SchedulerTestPeer(life.sched).present_qi_pool_event(life.events, life.pools);
  EXPECT_FALSE(sect.empty());
  // Presenting the card uses up the pending mark, 1 to 0.
  EXPECT_EQ(json::get_int(life.events.qi_state, "sect_first_pending"), 0);
  std::set<std::string> sect_ids;
  // Membership in the pool is checked instead of a fixed id, so the test doesn't depend on which
  // sect card is drawn.
  for (const Json& e : life.pools.pool("qi_sect")) sect_ids.insert(json::get_string(e, "id"));
  EXPECT_TRUE(sect_ids.count(json::get_string(card_of(sect), "id")));
}

}  // namespace
}  // namespace xianlu
