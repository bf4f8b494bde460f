// The golden core's and the nascent soul's lines: every id the phase checks
// arm is found by the realm's finder and stands in no regular pool, each realm
// tribulation kind has a card, and every line opening leads through cards the
// finder can reach to an end within four cards.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "core/content.h"
#include "content/shipped_pool.h"
#include "event/event_pool.h"
#include "event/scheduler/event_scheduler.h"
#include "event/scheduler/realm_lookup.h"
#include "support/test_env.h"

namespace xianlu {
namespace {

class ContentGoldenCore : public content_check::ShippedPoolTest {};

TEST_F(ContentGoldenCore, ArmedIdsAreFoundAndNeverDrawnAsRegularCards) {
  const struct {
    int realm;
    const char* id;
    const char* pool;
    const char* regular;
  } armed[] = {{3, EventScheduler::GC_LAST_STAND_PROMPT_ID, "gc_last_stand", "gc_regular"},
               {3, "event:v19.gc.echo.07", "gc_karma_echo", "gc_regular"},
               {4, EventScheduler::YS_LAST_STAND_PROMPT_ID, "ys_last_stand", "ys_regular"}};
  for (const auto& a : armed) {
    EXPECT_FALSE(find_realm_event_by_id(pool(), a.realm, a.id).empty()) << a.id;
    EXPECT_TRUE(in_pool(a.pool, a.id)) << a.id;
    EXPECT_FALSE(in_pool(a.regular, a.id)) << a.id;
  }
  // The prompts and at least four measures to draw after each.
  EXPECT_GE(pool().pool("gc_last_stand").size(), 5u);
  EXPECT_GE(pool().pool("ys_last_stand").size(), 5u);
  EXPECT_GE(pool().pool("gc_karma_echo").size(), 8u);
  EXPECT_GE(pool().pool("ys_karma_echo").size(), 6u);
  EXPECT_GE(pool().pool("gc_sect_ceremony").size(), 5u);
}

TEST_F(ContentGoldenCore, EveryRealmTribulationKindHasItsCards) {
  for (std::string_view kind : EventScheduler::YS_KALPA_KINDS) {
    std::size_t cards = 0;
    for (const Json& e : pool().pool("ys_kalpa")) {
      if (json::get_string(e, "kalpa") != kind) continue;
      ++cards;
      EXPECT_FALSE(pool().find_ys_event_by_id(json::get_string(e, "id")).empty()) << json::get_string(e, "id");
    }
    EXPECT_GE(cards, 2u) << kind;
  }
  // A card of an unknown kind would never be drawn.
  for (const Json& e : pool().pool("ys_kalpa"))
    EXPECT_TRUE(std::find(EventScheduler::YS_KALPA_KINDS.begin(), EventScheduler::YS_KALPA_KINDS.end(),
                          json::get_string(e, "kalpa")) != EventScheduler::YS_KALPA_KINDS.end())
        << json::get_string(e, "id");
}

TEST_F(ContentGoldenCore, EveryLineOpensAndEndsWithinFourCards) {
  const struct {
    int realm;
    const char* pool;
    std::size_t openings;
  } lines[] = {{3, "gc_elder", 3},    {3, "gc_domain", 3},        {3, "gc_reshape", 1},
               {4, "ys_boundary", 3}, {4, "ys_mortal_return", 3}, {4, "ys_wenyang", 1}};
  for (const auto& line : lines) {
    std::size_t openings = 0;
    for (const Json& e : pool().pool(line.pool)) {
      const std::string id = json::get_string(e, "id");
      if (id.find(".open") == std::string::npos) continue;
      ++openings;
      std::set<std::string> seen;
      const int n = line_length(line.realm, id, seen);
      EXPECT_GE(n, 2) << id;
      EXPECT_LE(n, 4) << id;
      // The elder line only runs for sect members; its cards say so.
      if (std::string_view(line.pool) == "gc_elder") {
        EXPECT_TRUE(json::get_bool(e, "sect_only")) << id;
      }
    }
    EXPECT_GE(openings, line.openings) << line.pool;
  }
}

}  // namespace
}  // namespace xianlu
