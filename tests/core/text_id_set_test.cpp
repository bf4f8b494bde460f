#include <gtest/gtest.h>

#include <string>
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
