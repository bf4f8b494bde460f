// The mortal flow over the shipped pools: its talent beats, origin beats and
// the stage pool, in that order.

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "core/content.h"
#include "numeric/numeric_model.h"
#include "scheduler/scheduler_support.h"
#include "support/scheduler_test_peer.h"

namespace xianlu {
namespace {

using test::card_of;
using test::SchedulerLife;

std::string mortal_flow_test_id(const Json& result) { return json::get_string(card_of(result), "id"); }

// The event-pool fixture with a second youth talent beat, so a rural youth
// has two talent beats and one origin beat to meet.
TEST(MortalFlow, AYouthSeesBothTalentBeatsBeforeAnOriginBeat) {
  test::TempDir scratch;
  std::filesystem::copy(test::fixtures_dir() / "event_pool", scratch.path(), std::filesystem::copy_options::recursive);
  const std::filesystem::path talent_file = scratch.path() / "assets/data/v19/events_talent.json";
  Json talents = read_json_file(talent_file).value;
  talents["events"].push_back(Json{{"id", "event:v19.talent.second_youth"}, {"stage", "youth"}, {"lane", ""},
                                   {"mode", "silent"}, {"title", "t"}, {"text", "x"}});
  scratch.write("assets/data/v19/events_talent.json", talents.dump());
  test::ScopedContentRoot root{scratch.path()};
  EventPool::reset_for_tests();

  SchedulerLife life(0, 16, Json{{"origin_id", "rural"}, {"talent_id", "danlinggen"}});
  life.pools.initialize();
  life.pools.begin_run(life.state.get_talent_rank(), "");
  // The growth milestones are their own row; this life has met them all.
  life.events.mortal_state["mortal_growth_shown"] =
      static_cast<std::int64_t>(NumericModel::get_mortal_growth_milestones().size());
  ASSERT_EQ(life.pools.talent_events_for_stage("youth", life.events.played_ids, "rural", false).size(), 2u);

  std::set<std::string> seen;
  for (int i = 0; i < 2; ++i) {
    const std::string id = mortal_flow_test_id(SchedulerTestPeer(life.sched).inj_mortal_flow(life.events, life.pools));
    EXPECT_TRUE(id.starts_with("event:v19.talent.")) << "talent beat " << i << ": " << id;
    EXPECT_TRUE(life.events.played_ids.has(id));
    seen.insert(id);
  }
  EXPECT_EQ(seen, (std::set<std::string>{"event:v19.talent.everyone_youth", "event:v19.talent.second_youth"}));
  EXPECT_EQ(mortal_flow_test_id(SchedulerTestPeer(life.sched).inj_mortal_flow(life.events, life.pools)),
            "event:v19.mortal.beat.rural_youth");
  EXPECT_EQ(json::get_int(life.events.mortal_state["origin_beat_state"], "youth"), 1);
  EventPool::reset_for_tests();
}

TEST(MortalFlow, OnlyTheMortalRealmIsAnswered) {
  SchedulerLife life(1, 20);
  life.pools.initialize();
  EXPECT_TRUE(SchedulerTestPeer(life.sched).inj_mortal_flow(life.events, life.pools).empty());
}

}  // namespace
}  // namespace xianlu
