#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core/text_id_set.h"

namespace xianlu {
namespace {

// Many ids of one prefix, as event ids are: the table grows several times
// and every id is still found, none twice, none that was never added.
TEST(TextIdSet, FindsEveryIdThroughGrowthAndClear) {
  TextIdSet set;
  std::vector<std::string> added;
  for (int i = 0; i < 1000; ++i) added.push_back("event:v19.qi.regular." + std::to_string(i));
  for (const std::string& id : added) EXPECT_TRUE(set.insert(id).second);
  for (const std::string& id : added) EXPECT_FALSE(set.insert(id).second) << id;
  EXPECT_EQ(set.size(), added.size());
  for (const std::string& id : added) EXPECT_TRUE(set.contains(id)) << id;
  for (const char* never : {"", "event:v19.qi.regular.1000", "event:v19.qi.regular.", "e", "event:v19.qi.regular.01"})
    EXPECT_EQ(set.count(never), 0u) << never;

  // Cleared, it holds nothing of before and takes new ids at once.
  set.clear();
  EXPECT_TRUE(set.empty());
  EXPECT_FALSE(set.contains(added[5]));
  EXPECT_TRUE(set.insert("").second);
  EXPECT_TRUE(set.contains(""));
  EXPECT_EQ(set.size(), 1u);
}

// An answer kept against a stamp stands only while the texts do: the stamp
// moves with every change of them, and two sets that may hold different
// texts never share one.
TEST(TextIdSet, StampMovesWithTheTextsAndNoOtherSetHoldsIt) {
  struct Step {
    const char* what;
    std::function<void(TextIdSet& set, TextIdSet& other)> change;
    bool moves;
  };
  const std::vector<Step> steps = {
      {"a new id", [](TextIdSet& s, TextIdSet&) { s.insert("e9"); }, true},
      {"an id held already", [](TextIdSet& s, TextIdSet&) { s.insert("e1"); }, false},
      {"room reserved", [](TextIdSet& s, TextIdSet&) { s.reserve(500); }, false},
      {"cleared", [](TextIdSet& s, TextIdSet&) { s.clear(); }, true},
      {"copied from the other", [](TextIdSet& s, TextIdSet& o) { s = o; }, true},
      {"moved from the other", [](TextIdSet& s, TextIdSet& o) { s = std::move(o); }, true},
      {"moved into the other and back", [](TextIdSet& s, TextIdSet& o) {
         o = std::move(s);
         s = std::move(o);
       }, false},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    TextIdSet set{"e1", "e2"};
    TextIdSet other{"e3"};
    const std::uint64_t before = set.stamp();
    const std::uint64_t others_before = other.stamp();
    EXPECT_NE(before, others_before);
    step.change(set, other);
    EXPECT_EQ(set.stamp() != before, step.moves);
    // Whatever the other holds now, it holds it under a stamp of its own
    // unless it holds the very texts of the set.
    if (other == set) continue;
    EXPECT_NE(other.stamp(), set.stamp());
  }
  // A copy holds the same texts and keeps a stamp already given, until either changes.
  TextIdSet set{"e1"};
  const std::uint64_t given = set.stamp();
  TextIdSet copy = set;
  EXPECT_EQ(copy.stamp(), given);
  copy.insert("e2");
  EXPECT_NE(copy.stamp(), set.stamp());
  TextIdSet moved = std::move(set);
  EXPECT_NE(moved.stamp(), set.stamp());
}

TEST(TextIdSet, EqualityIgnoresOrder) {
  struct Case {
    const char* what;
    TextIdSet a, b;
    bool equal;
  };
  const std::vector<Case> cases = {
      {"both empty", {}, {}, true},
      {"same ids, other order", {"e1", "e2", "e3"}, {"e3", "e1", "e2"}, true},
      {"a repeat counts once", {"e1", "e1", "e2"}, {"e2", "e1"}, true},
      {"one more id", {"e1", "e2"}, {"e1", "e2", "e3"}, false},
      {"same size, other ids", {"e1", "e2"}, {"e1", "e4"}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.a == c.b, c.equal);
    EXPECT_EQ(c.b == c.a, c.equal);
  }
}

}  // namespace
}  // namespace xianlu
