#pragma once
// A suite over the shipped event pools: loaded once for the suite, whether a
// named pool holds an id, and how long a line runs from its opening.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "core/json.h"
#include "event/event_pool.h"
#include "event/scheduler/realm_lookup.h"

namespace xianlu::content_check {

class ShippedPoolTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    EventPool::reset_for_tests();
    holder() = std::make_unique<EventPool>();
    pool().initialize();
  }
  static void TearDownTestSuite() {
    holder().reset();
    EventPool::reset_for_tests();
  }
  static EventPool& pool() { return *holder(); }
  static bool in_pool(std::string_view name, std::string_view id) {
    for (const Json& e : pool().pool(name))
      if (json::get_string(e, "id") == id) return true;
    return false;
  }
  // Longest walk from `id` along chain_next through realm `realm`'s cards; -1 when a link is missing or loops.
  static int line_length(int realm, const std::string& id, std::set<std::string> seen = {}) {
    const Json card = find_realm_event_by_id(pool(), realm, id);
    if (card.empty() || !seen.insert(id).second) return -1;
    int longest = 0;
    for (const Json& c : json::array_ref(card, "choices")) {
      const std::string next = json::get_string(c, "chain_next");
      if (next.empty()) continue;
      const int n = line_length(realm, next, seen);
      if (n < 0) return -1;
      longest = std::max(longest, n);
    }
    return longest + 1;
  }

 private:
  static std::unique_ptr<EventPool>& holder() {
    static std::unique_ptr<EventPool> p;
    return p;
  }
};

}  // namespace xianlu::content_check
