#include <gtest/gtest.h>

#include <functional>

#include "state/record_hints.h"

namespace xianlu {
namespace {

// A member found again at its last place must be the member asked for: after
// members before it go, after the record is replaced, after it goes and comes
// back elsewhere, a hinted look-up answers as a plain one does.
TEST(MemberHints, AnswerAsThePlainLookUpAfterEveryChange) {
  struct Case {
    const char* what;
    std::function<void(Json&)> change;
  };
  const std::vector<Case> cases = {
      {"unchanged", [](Json&) {}},
      {"a member before it erased", [](Json& r) { r.erase("name"); }},
      {"erased then another member added",
       [](Json& r) {
         r.erase("name");
         r["later"] = 1;
       }},
      {"gone and back at the end",
       [](Json& r) {
         r.erase("realm");
         r["realm"] = 4;
       }},
      {"gone", [](Json& r) { r.erase("realm"); }},
      {"record replaced by a shorter one", [](Json& r) { r = Json{{"age", 9}, {"realm", 1}}; }},
      {"record no object", [](Json& r) { r = Json::array(); }},
      {"grown past the index",
       [](Json& r) {
         for (int i = 0; i < 40; ++i) r["k" + std::to_string(i)] = i;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Json record = Json{{"name", "陆青"}, {"tags", Json::array({"剑意"})}, {"age", 16}, {"realm", 2}};
    MemberHints hints;
    for (HotMember m : {HotMember::tags, HotMember::age, HotMember::realm}) ASSERT_NE(hints.find(record, m), nullptr);
    c.change(record);
    for (HotMember m : {HotMember::tags, HotMember::age, HotMember::realm, HotMember::stats}) {
      const Json* plain = json::find(record, MemberHints::KEYS[static_cast<std::size_t>(m)]);
      EXPECT_EQ(hints.find(record, m), plain) << MemberHints::KEYS[static_cast<std::size_t>(m)];
    }
  }
}

}  // namespace
}  // namespace xianlu
