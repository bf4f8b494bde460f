#include <gtest/gtest.h>

#include <string>

#include "event/scheduler/realm_lookup.h"

namespace xianlu {
namespace {

// A milestone's key is kept once printed: asked again, or after other
// fractions were added, it prints the same and still stands where it was.
TEST(RealmLookup, AMilestoneKeyPrintsItsFractionAndStaysPut) {
  struct Case {
    double fraction;
    const char* key;
  };
  const Case cases[] = {{0.25, "0.25"}, {0.8, "0.8"},   {1.0, "1"},  {0.1 + 0.2, "0.30000000000000004"},
                        {0.3, "0.3"},   {-0.0, "-0"},   {0.0, "0"},  {0.5, "0.5"}};
  const std::string& first = milestone_key(0.25);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(milestone_key(c.fraction), c.key);
    EXPECT_EQ(&milestone_key(c.fraction), &milestone_key(c.fraction));
  }
  for (int i = 0; i < 200; ++i) milestone_key(0.001 * i);
  EXPECT_EQ(&milestone_key(0.25), &first);
  EXPECT_EQ(first, "0.25");
}

}  // namespace
}  // namespace xianlu
