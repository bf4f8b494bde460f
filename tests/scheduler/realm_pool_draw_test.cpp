#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "core/random.h"
#include "event/scheduler/realm_lookup.h"
#include "numeric/numeric_model.h"
#include "scheduler/scheduler_support.h"
#include "support/scheduler_test_peer.h"

namespace xianlu {
namespace {

using test::card_of;
using test::SchedulerLife;

std::string id_of(const Json& result) { return card_of(result).value("id", ""); }

TEST(SchedulerPoolDraw, AfterThreeSilentCardsAChoiceComesWhenThePoolHasOne) {
  SchedulerLife life;
  for (int i = 0; i < 3; ++i) life.draw("silent_only");
  ASSERT_EQ(SchedulerTestPeer(life.sched).silent_streak(), 3);
  const Json choice = life.draw("mixed");
  EXPECT_EQ(id_of(choice), "event:v19.qi.test.fork");
  EXPECT_EQ(card_of(choice).value("event_mode", ""), "choice");
  EXPECT_FALSE(card_of(choice).value("silent", true));
  EXPECT_EQ(life.sched.current_kind, "choice");
  EXPECT_EQ(SchedulerTestPeer(life.sched).silent_streak(), 0);

  // A silent-only pool still gives a silent card, and the streak grows on.
  for (int i = 0; i < 3; ++i) life.draw("mixed");  // the two silent ones, then the quiet year
  for (int i = 0; i < 3 - SchedulerTestPeer(life.sched).silent_streak(); ++i) life.draw("silent_only");
  ASSERT_EQ(SchedulerTestPeer(life.sched).silent_streak(), 3);
  const Json silent = life.draw("silent_only");
  EXPECT_EQ(card_of(silent).value("event_mode", ""), "silent");
  EXPECT_EQ(life.sched.current_kind, "silent");
  EXPECT_EQ(SchedulerTestPeer(life.sched).silent_streak(), 4);
}

TEST(SchedulerPoolDraw, DrawnEventsArePlayedAndAnEmptyDrawIsAQuietYear) {
  SchedulerLife life;
  std::vector<std::string> seen;
  for (int i = 0; i < 3; ++i) seen.push_back(id_of(life.draw("mixed")));
  std::sort(seen.begin(), seen.end());
  EXPECT_EQ(seen, (std::vector<std::string>{"event:v19.qi.test.fork", "event:v19.qi.test.still_a",
                                            "event:v19.qi.test.still_b"}));
  for (const std::string& id : seen) EXPECT_TRUE(life.events.played_ids.has(id));

  const std::int64_t streak = SchedulerTestPeer(life.sched).silent_streak();
  const Json quiet = life.draw("mixed");
  EXPECT_EQ(id_of(quiet), EventScheduler::FALLBACK_EVENT_ID);
  EXPECT_TRUE(quiet.value("_v19_fallback", false));
  EXPECT_EQ(SchedulerTestPeer(life.sched).silent_streak(), streak + 1)
      << "a draw with no candidate counts toward the streak";
}

TEST(SchedulerPoolDraw, TwoNameEchoesALifeThenTheQuietYear) {
  SchedulerLife life;
  life.draw("name_echo");
  life.draw("name_echo");
  EXPECT_EQ(life.events.name_echo_count, 2);
  const Json third = life.draw("name_echo");
  EXPECT_EQ(id_of(third), EventScheduler::FALLBACK_EVENT_ID);
  EXPECT_EQ(life.events.name_echo_count, 2);
  EXPECT_EQ(life.events.played_ids.size(), 2u);
}

TEST(SchedulerPoolDraw, VariantGroupsLockTheirSiblingsAndGatesHold) {
  SchedulerLife life;
  const std::string first = id_of(life.draw("variant_group"));
  EXPECT_TRUE(first == "event:v19.qi.test.well" || first == "event:v19.qi.test.well.v2") << first;
  EXPECT_TRUE(life.events.played_ids.has("event:v19.qi.test.well"));
  EXPECT_TRUE(life.events.played_ids.has("event:v19.qi.test.well.v2"));
  EXPECT_TRUE(life.events.played_ids.has("@group:well"));
  // The gated event is never a candidate: the next draw is a quiet year.
  EXPECT_EQ(id_of(life.draw("variant_group")), EventScheduler::FALLBACK_EVENT_ID);
}

TEST(SchedulerPoolDraw, MortalPrefixCountsTheMortalCards) {
  SchedulerLife life(0, 20);
  life.draw("silent_only", "mortal");
  life.draw("silent_only", "qi");
  EXPECT_EQ(json::get_int(life.events.mortal_state, "mortal_events_shown"), 1);
}

TEST(SchedulerPoolDraw, SharedPoolRecordsStayAsLoaded) {
  SchedulerLife life;
  const Json before = test::fixture_pools();
  for (int i = 0; i < 6; ++i) {
    life.draw("mixed");
    life.draw("silent_only");
  }
  EXPECT_EQ(test::fixture_pools(), before);
}

// The share of draws that pick `id`, over many seeded draws.
double share_of(const char* fixture, const char* id, std::int64_t fortune) {
  SchedulerLife life;
  life.state.set_stat("fortune", fortune);
  seed_global_rng(99);
  EventList candidates;
  for (const Json& e : test::fixture_pool(fixture)) candidates.push_back(&e);
  const int n = 20000;
  int hits = 0;
  for (int i = 0; i < n; ++i)
    if (SchedulerTestPeer(life.sched).pick_weighted_by_fortune(candidates)->value("id", "") == id) ++hits;
  return static_cast<double>(hits) / n;
}

TEST(SchedulerPoolDraw, FortuneWeightingGoesByCopies) {
  // Fortune 50: base 1.0 weighs 2.0, 20 copies against 10.
  EXPECT_NEAR(share_of("fortune", "event:v19.qi.test.lucky", 50), 20.0 / 30.0, 0.015);
  // Fortune 0: base 0.05 is raised to the minimum 0.1, 1 copy against 10.
  EXPECT_NEAR(share_of("unlucky", "event:v19.qi.test.faint", 0), 1.0 / 11.0, 0.01);
  // Without any weighted candidate the pick is uniform.
  EXPECT_NEAR(share_of("silent_only", "event:v19.qi.test.quiet_c", 0), 0.2, 0.015);
}

// The whole draw notes a weighted candidate while it sorts out the stuck
// ones, and must then weigh the pick as the picker alone does.
TEST(SchedulerPoolDraw, TheWholeDrawWeighsAFortuneWeightedCandidate) {
  SchedulerLife life;
  life.state.set_stat("fortune", 50);
  seed_global_rng(99);
  const int n = 3000;
  int lucky = 0;
  for (int i = 0; i < n; ++i) {
    life.events.played_ids.clear();
    if (id_of(life.draw("fortune")) == "event:v19.qi.test.lucky") ++lucky;
  }
  EXPECT_NEAR(static_cast<double>(lucky) / n, 20.0 / 30.0, 0.03);
}

TEST(SchedulerQuietYear, LinesComeInOrderAndOldMortalsPassThreeYears) {
  SchedulerLife life(0, 30);
  const auto& lines = EventScheduler::FALLBACK_POOLS()[0];
  for (std::size_t i = 0; i <= lines.size(); ++i) {
    SCOPED_TRACE(i);
    const Json answer = SchedulerTestPeer(life.sched).present_fallback(life.events);
    const Json& card = card_of(answer);
    EXPECT_EQ(card.value("description_template", ""), std::string(lines[i % lines.size()]));
    EXPECT_EQ(card.value("continue_button_text", ""), "度过 … 年");
    EXPECT_TRUE(answer.value("_v19_fallback", false));
  }
  EXPECT_EQ(json::get_int(life.events.mortal_state, "fallback_shown"), 10);
  EXPECT_EQ(SchedulerTestPeer(life.sched).silent_streak(), 0) << "a quiet year asked directly leaves the streak alone";

  life.state.get_character_ref()["age"] = NumericModel::get_late_life_stage_age();
  const Json old = card_of(SchedulerTestPeer(life.sched).present_fallback(life.events));
  EXPECT_EQ(old.value("continue_button_text", ""), "度过 3 年");
  EXPECT_EQ(life.sched.current_event.value("advance_override", 0), 3);
  EXPECT_EQ(life.sched.roll_silent_display_year(), 3);

  // The count runs on across realms; only mortals get the three years.
  life.state.get_character_ref()["realm"] = 1;
  const Json qi = card_of(SchedulerTestPeer(life.sched).present_fallback(life.events));
  EXPECT_EQ(qi.value("description_template", ""),
            std::string(EventScheduler::FALLBACK_POOLS()[1][11 % EventScheduler::FALLBACK_POOLS()[1].size()]));
  EXPECT_FALSE(life.sched.current_event.contains("advance_override"));
}

TEST(SchedulerQuietYear, XuanlinggenKeepsItsLedgerInOrder) {
  SchedulerLife life(3, 200);
  life.state.get_character_ref()["talent_id"] = "xuanlinggen";
  ASSERT_EQ(life.state.get_talent_id(), "xuanlinggen");
  const auto& lines = EventScheduler::FALLBACK_POOLS_XUAN()[3];
  for (std::size_t i = 0; i < 3; ++i)
    EXPECT_EQ(card_of(SchedulerTestPeer(life.sched).present_fallback(life.events)).value("description_template", ""),
              std::string(lines[i]));
}

TEST(SchedulerQuietYear, PoolsHoldTheirLinesAndPlaceholders) {
  const std::vector<std::size_t> counts = {9, 5, 5, 5, 4, 4};
  for (int xuan = 0; xuan < 2; ++xuan) {
    const auto& pools = xuan ? EventScheduler::FALLBACK_POOLS_XUAN() : EventScheduler::FALLBACK_POOLS();
    for (std::size_t realm = 0; realm < 6; ++realm) {
      SCOPED_TRACE(std::to_string(xuan) + " realm " + std::to_string(realm));
      ASSERT_EQ(pools[realm].size(), xuan ? 3u : counts[realm]);
      for (std::size_t i = 0; i < pools[realm].size(); ++i) {
        const std::string line(pools[realm][i]);
        const bool wants_name = realm == 5 && i == 0;
        EXPECT_EQ(line.find("{realm_name}") != std::string::npos, wants_name) << line;
        // No other placeholder and no stray brace.
        std::string rest = line;
        if (wants_name) rest.erase(rest.find("{realm_name}"), 12);
        EXPECT_EQ(rest.find_first_of("{}%"), std::string::npos) << line;
        for (std::size_t j = 0; j < i; ++j) EXPECT_NE(pools[realm][j], pools[realm][i]);
      }
    }
  }
}

TEST(SchedulerRealmPoolRow, ServesTheUpperRealmsAndLeavesTheRestAlone) {
  struct Case {
    const char* what;
    std::int64_t realm;
    bool demon;
    bool answers;
  };
  const std::vector<Case> cases = {
      {"mortal realm: the mortal flow's", 0, false, false},
      {"qi realm", 1, false, true},
      {"spirit transformation", 5, false, true},
      {"on the demon path", 3, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SchedulerLife life(c.realm, 100);
    if (c.demon) life.state.add_tag("魔道中人");
    const Json answer = SchedulerTestPeer(life.sched).inj_realm_pool(life.events, life.pools);
    EXPECT_EQ(!answer.empty(), c.answers);
    // The mortal flow speaks for realm 0 only.
    EXPECT_EQ(!SchedulerTestPeer(life.sched).inj_mortal_flow(life.events, life.pools).empty(), c.realm == 0);
  }
}

// A realm's weighted draw takes a list the pool filter kept, with the life's
// own gates, as it is; on the shipped lanes the filter must keep such a list
// whole, played cards, sect tiers and gate tags included.
TEST(SchedulerPoolDraw, TheFilterKeepsWholeAListItKept) {
  struct Case {
    const char* what;
    std::int64_t realm;
    const char* lane;
    const char* tier;
    bool joined;
    std::vector<const char*> tags;
  };
  const std::vector<Case> cases = {
      {"qi, out of a sect", 1, "qi", "", false, {}},
      {"qi, a purple sect's sword cultivator", 1, "qi", "purple", true, {"外门弟子", "剑修"}},
      {"foundation, a blue sect", 2, "fd", "blue", true, {"内门弟子"}},
      {"golden core, out of a sect", 3, "gc", "", false, {"假丹之瑕"}},
      {"nascent soul, an orange sect", 4, "ys", "orange", true, {"真传弟子"}},
      {"spirit transformation, a purple sect", 5, "st", "purple", true, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SchedulerLife life(c.realm, 120, Json{{"origin_id", "clan_branch"}, {"talent_id", "danlinggen"}});
    life.pools.initialize();
    for (const char* tag : c.tags) life.state.add_tag(tag);
    const std::string prefix = c.lane;
    // A few cards of the lane already shown.
    const Json& regular = life.pools.pool(prefix + "_regular");
    ASSERT_GT(regular.size(), 4u);
    for (std::size_t i = 0; i < regular.size(); i += 4) life.events.played_ids.add(json::get_string(regular[i], "id"));
    for (const char* suffix : {"_regular", "_sect", "_last_stand"}) {
      for (const char* tier : {"", c.tier}) {
        const EventList kept =
            life.pools.unplayed_events(life.pools.pool(prefix + suffix), life.events.played_ids, "clan_branch", tier,
                                       c.joined);
        if (std::string_view(suffix) == "_regular") { EXPECT_FALSE(kept.empty()); }
        EXPECT_EQ(life.pools.unplayed_events(kept, life.events.played_ids, "clan_branch", tier, c.joined), kept)
            << suffix << " with the tier \"" << tier << "\"";
        // A list kept with no tier holds no record with a tier gate: the life's own tier keeps it whole too.
        if (std::string_view(tier).empty()) {
          EXPECT_EQ(life.pools.unplayed_events(kept, life.events.played_ids, "clan_branch", c.tier, c.joined), kept)
              << suffix << " kept with no tier, then with \"" << c.tier << "\"";
        }
      }
    }
  }
}

// A realm's draw asks a list it may not choose only whether it has an open
// record, and finds its records once it is chosen: with every card of the
// realm played but the sect cards only a high sect tier opens, the draw must
// still find those through the sect list's own tier.
TEST(SchedulerPoolDraw, AListAskedOnlyIfOpenIsDrawnThroughItsOwnTier) {
  struct Case {
    std::int64_t realm;
    const char* lane;
    std::vector<const char*> other_lists;
  };
  const std::vector<Case> cases = {
      {1, "qi", {"qi_regular", "qi_last_stand"}},
      {2, "fd", {"fd_regular", "fd_sect_role", "fd_abode", "fd_last_stand"}},
      {3, "gc", {"gc_regular", "gc_last_stand"}},
      {4, "ys", {"ys_regular", "ys_last_stand"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lane);
    SchedulerLife life(c.realm, 120, Json{{"origin_id", "clan_branch"}, {"talent_id", "danlinggen"}});
    life.pools.initialize();
    life.events.qi_state["sect_joined"] = true;
    life.events.qi_state["sect_tier"] = "orange";
    // The realm's talent beat is spent.
    member_object(life.events.qi_state, "talent_beat_state")["qi"] = true;
    member_object(life.events.fd_state, "talent_beat_state")["foundation"] = true;
    for (const char* name : c.other_lists)
      for (const Json& e : life.pools.pool(name)) life.events.played_ids.add(json::get_string(e, "id"));
    for (const Json& e : life.pools.talent_events()) life.events.played_ids.add(json::get_string(e, "id"));
    std::vector<std::string> tiered;
    for (const Json& e : life.pools.pool(std::string(c.lane) + "_sect")) {
      if (json::has(e, "min_sect_tier") || json::has(e, "max_sect_tier"))
        tiered.push_back(json::get_string(e, "id"));
      else
        life.events.played_ids.add(json::get_string(e, "id"));
    }
    ASSERT_FALSE(tiered.empty());
    const Json drawn = SchedulerTestPeer(life.sched).inj_realm_pool(life.events, life.pools);
    ASSERT_TRUE(drawn.contains("event"));
    const std::string id = id_of(drawn);
    EXPECT_NE(std::find(tiered.begin(), tiered.end(), id), tiered.end()) << id;
  }
}

}  // namespace
}  // namespace xianlu
