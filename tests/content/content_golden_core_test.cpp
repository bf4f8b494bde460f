// The golden core's lines: every id the phase checks arm is found by the
// golden-core finder and stands in no regular pool, and every line opening
// leads through cards the finder can reach to an end within four cards.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "core/content.h"
#include "event/event_pool.h"
#include "event/scheduler/event_scheduler.h"
#include "support/test_env.h"

namespace xianlu {
namespace {

class ContentGoldenCore : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    EventPool::reset_for_tests();
    pool().initialize();
  }
  static void TearDownTestSuite() { EventPool::reset_for_tests(); }
  static EventPool& pool() {
    static EventPool p;
    return p;
  }
  static bool in_pool(std::string_view name, std::string_view id) {
    for (const Json& e : pool().pool(name))
      if (json::get_string(e, "id") == id) return true;
    return false;
  }
  // Longest walk from `id` along chain_next; -1 when a link is missing or loops.
  static int line_length(const std::string& id, std::set<std::string>& seen) {
    const Json card = pool().find_gc_event_by_id(id);
    if (card.empty() || !seen.insert(id).second) return -1;
    int longest = 0;
    for (const Json& c : json::array_ref(card, "choices")) {
      const std::string next = json::get_string(c, "chain_next");
      if (next.empty()) continue;
      std::set<std::string> branch = seen;
      const int n = line_length(next, branch);
      if (n < 0) return -1;
      longest = std::max(longest, n);
    }
    return longest + 1;
  }
};

TEST_F(ContentGoldenCore, ArmedIdsAreFoundAndNeverDrawnAsRegularCards) {
  const struct {
    const char* id;
    const char* pool;
  } armed[] = {{EventScheduler::GC_LAST_STAND_PROMPT_ID, "gc_last_stand"},
               {"event:v19.gc.echo.07", "gc_karma_echo"}};
  for (const auto& a : armed) {
    EXPECT_FALSE(pool().find_gc_event_by_id(a.id).empty()) << a.id;
    EXPECT_TRUE(in_pool(a.pool, a.id)) << a.id;
    EXPECT_FALSE(in_pool("gc_regular", a.id)) << a.id;
  }
  // The prompt and at least four measures to draw after it.
  EXPECT_GE(pool().pool("gc_last_stand").size(), 5u);
  EXPECT_GE(pool().pool("gc_karma_echo").size(), 8u);
  EXPECT_GE(pool().pool("gc_sect_ceremony").size(), 5u);
}

TEST_F(ContentGoldenCore, EveryLineOpensAndEndsWithinFourCards) {
  const struct {
    const char* pool;
    std::size_t openings;
  } lines[] = {{"gc_elder", 3}, {"gc_domain", 3}, {"gc_reshape", 1}};
  for (const auto& line : lines) {
    std::size_t openings = 0;
    for (const Json& e : pool().pool(line.pool)) {
      const std::string id = json::get_string(e, "id");
      if (id.find(".open") == std::string::npos) continue;
      ++openings;
      std::set<std::string> seen;
      const int n = line_length(id, seen);
      EXPECT_GE(n, 2) << id;
      EXPECT_LE(n, 4) << id;
      // The elder line only runs for sect members; its cards say so.
      if (std::string_view(line.pool) == "gc_elder") EXPECT_TRUE(json::get_bool(e, "sect_only")) << id;
    }
    EXPECT_GE(openings, line.openings) << line.pool;
  }
}

}  // namespace
}  // namespace xianlu
