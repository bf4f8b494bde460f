// The loose-cultivator and sect-war arcs: the open rates and the gates that
// hold each realm's one roll back until they are met.

#include <gtest/gtest.h>

#include "scheduler/scheduler_support.h"
#include "systems/numeric_model.h"

namespace xianlu {
namespace {

struct ArcLife : test::SchedulerLife {
  explicit ArcLife(std::int64_t realm) : SchedulerLife(realm, 120) {
    pools.initialize();
    state.get_character_ref()["dao_initiated"] = true;
  }
  void cultivation_share(double share) {
    state.get_character_ref()["stats"]["cultivation"] = static_cast<std::int64_t>(
        share * static_cast<double>(NumericModel::get_transition_cultivation_threshold(4, true)));
  }
  bool rolled(const Json& dict, const char* key) { return json::get_bool(json::object_ref(dict, key), "open_rolled"); }
};

TEST(LooseCultivatorArc, TheFoundationRateRisesWithTheMapFragment) {
  ArcLife life(2);
  EXPECT_DOUBLE_EQ(life.sched._sanxiu_fd_open_rate(), 0.5);
  life.state.get_character_ref()["possessions"].push_back(Json{{"name", "残破舆图"}, {"content_type", "relics"}});
  life.state.get_character_ref()["possessions"].push_back(Json{{"name", "残破舆图"}, {"content_type", "relics"}});
  EXPECT_DOUBLE_EQ(life.sched._sanxiu_fd_open_rate(), 0.75);
}

TEST(LooseCultivatorArc, EachRealmsRollWaitsForItsGate) {
  {
    ArcLife life(2);
    life.state.add_tag("散修");
    EXPECT_TRUE(life.sched._inj_sanxiu_arc(life.events, life.pools).empty());
    EXPECT_FALSE(life.rolled(life.events.fd_state, "sanxiu_state"));
    life.state.add_tag("小有凶名");
    life.sched._inj_sanxiu_arc(life.events, life.pools);
    EXPECT_TRUE(life.rolled(life.events.fd_state, "sanxiu_state"));
  }
  {
    ArcLife life(4);
    life.state.add_tag("散修");
    life.state.add_tag("凶名赫赫");
    life.cultivation_share(0.4);
    life.sched._inj_sanxiu_arc(life.events, life.pools);
    EXPECT_FALSE(life.rolled(life.events.ys_state, "sanxiu_state"));
    life.cultivation_share(0.5);
    life.sched._inj_sanxiu_arc(life.events, life.pools);
    EXPECT_TRUE(life.rolled(life.events.ys_state, "sanxiu_state"));
  }
  {
    ArcLife life(1);
    life.sched._inj_sanxiu_arc(life.events, life.pools);
    EXPECT_FALSE(life.rolled(life.events.qi_state, "sanxiu_state")) << "only a loose cultivator rolls";
  }
}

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
    life.events.qi_state["sect_joined"] = true;
    for (const std::string& t : c.tags) life.state.add_tag(t);
    life.cultivation_share(c.share);
    life.sched._inj_sect_war_arc(life.events, life.pools);
    EXPECT_EQ(life.rolled(life.events.ys_state, "sect_war_state"), c.rolls) << c.name;
  }
}

}  // namespace
}  // namespace xianlu
