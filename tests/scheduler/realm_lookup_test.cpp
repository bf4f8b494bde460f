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

// A member record is the one the key holds when it is a record, and made
// afresh otherwise, exactly as the making form does; both key forms agree.
TEST(RealmLookup, AMemberRecordIsFoundInPlaceOrMadeAsEnsureObjectWould) {
  struct Case {
    const char* name;
    Json holder;
  };
  const Case cases[] = {
      {"missing", Json{{"other", 1}}},
      {"a record", Json{{"other", 1}, {"beats", Json{{"youth", 2}}}}},
      {"an empty record", Json{{"beats", Json::object()}}},
      {"a number", Json{{"beats", 3}, {"other", 1}}},
      {"a list", Json{{"beats", Json::array({1, 2})}}},
      {"null", Json{{"beats", nullptr}}},
      {"no record at all", Json()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Json expected = c.holder;
    json::ensure_object(expected, "beats")["seen"] = true;
    Json by_literal = c.holder;
    Json by_text = c.holder;
    const std::string key = "beats";
    member_object(by_literal, "beats")["seen"] = true;
    member_object(by_text, key)["seen"] = true;
    EXPECT_EQ(by_literal, expected);
    EXPECT_EQ(by_text, expected);
    EXPECT_EQ(by_literal.dump(), expected.dump());  // the members' order too
  }
  // A held record is the holder's own, not a copy.
  Json holder = {{"beats", Json{{"youth", 1}}}};
  EXPECT_EQ(&member_object(holder, "beats"), &holder["beats"]);
}

}  // namespace
}  // namespace xianlu
