#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <random>
#include <set>
#include <string>
#include <vector>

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
    Json record = Json{{"name", "陆青"},
                       {"tags", Json::array({"剑意"})},
                       {"age", 16},
                       {"realm", 2},
                       {"inner_demon_age_pressure_carry_beats", 3}};
    MemberHints hints;
    for (HotMember m : {HotMember::tags, HotMember::age, HotMember::realm, HotMember::age_pressure_carry})
      ASSERT_NE(hints.find(record, m), nullptr);
    c.change(record);
    for (HotMember m : {HotMember::tags, HotMember::age, HotMember::realm, HotMember::stats,
                        HotMember::age_pressure_carry}) {
      const Json* plain = json::find(record, MemberHints::KEYS[static_cast<std::size_t>(m)]);
      EXPECT_EQ(hints.find(record, m), plain) << MemberHints::KEYS[static_cast<std::size_t>(m)];
    }
  }
}

// The inlined compare agrees with == for texts of every length up to past
// three words, whichever byte differs.
TEST(HintText, SameTextAgreesWithPlainCompare) {
  for (std::size_t n = 0; n <= 40; ++n) {
    const std::string a(n, 'x');
    EXPECT_TRUE(hint_text::same_text(a, std::string(n, 'x'))) << n;
    EXPECT_FALSE(hint_text::same_text(a, std::string(n + 1, 'x'))) << n;
    for (std::size_t at = 0; at < n; ++at) {
      std::string b = a;
      b[at] = 'y';
      EXPECT_FALSE(hint_text::same_text(a, b)) << n << " at " << at;
    }
  }
}

// One key read across records of several shapes answers as json::get_text
// and json::find do, whether the key sits at its last place, elsewhere, is
// missing, holds no text, or the record is no object.
TEST(ShapeKey, AnswersAsThePlainLookUpAcrossShapes) {
  const std::vector<Json> records = {
      Json{{"name", "青锋"}, {"content_type", "skills"}, {"rarity", "gold"}},
      Json{{"name", "残页"}, {"content_type", "skills"}},
      Json{{"content_type", "talismans"}, {"name", "护身符"}},
      Json{{"name", "玉简"}},
      Json{{"name", "铜镜"}, {"content_type", 7}},
      Json::array({"content_type"}),
      Json("content_type"),
      Json{{"name", "青锋"}, {"content_type", "skills"}, {"rarity", "gold"}},
  };
  ShapeKey key{"content_type"};
  for (int round = 0; round < 2; ++round)
    for (std::size_t i = 0; i < records.size(); ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(key.find(records[i]), json::find(records[i], "content_type"));
      EXPECT_EQ(key.text(records[i], "none"), json::get_text(records[i], "content_type", "none"));
    }
}

// The held-tag set answers as an ordered set of the same texts through a long
// run of adds and removals: removing from the middle of a probe run must leave
// every later text of the run findable, and growing must keep them all.
TEST(TextViewSet, AnswersAsAPlainSetThroughAddsAndRemovals) {
  std::vector<std::string> texts;
  for (int i = 0; i < 120; ++i) texts.push_back((i % 3 ? "灵根" : "剑意") + std::to_string(i * 7));
  texts.push_back("");
  texts.push_back("a");
  texts.push_back("一个足够长而跨过十六字节的名字");
  std::mt19937 rng(7);
  TextViewSet set;
  std::set<std::string> plain;
  for (int step = 0; step < 4000; ++step) {
    const std::string& t = texts[rng() % texts.size()];
    if (rng() % 3) {
      set.insert(t);
      plain.insert(t);
    } else {
      set.erase(t);
      plain.erase(t);
    }
    ASSERT_EQ(set.size(), plain.size()) << "step " << step;
    if (step % 97 == 0 || step > 3900) {
      for (const std::string& q : texts) ASSERT_EQ(set.contains(q), plain.count(q) == 1) << q << " at " << step;
    }
  }
  set.clear();
  EXPECT_TRUE(set.empty());
  for (const std::string& q : texts) EXPECT_FALSE(set.contains(q));
}

// The kept answer for a constant list follows every add and removal, with
// three lists asked in turn through the two kept places.
TEST(HeldTags, LastHeldOfAListFollowsTheSet) {
  static constexpr std::array<std::string_view, 3> injuries = {"经脉受损", "根基受损", "婴伤"};
  static constexpr std::array<std::string_view, 3> stains = {"心生魔种", "魔染道基", "魔心"};
  static constexpr std::array<std::string_view, 3> others = {"剑意", "婴伤", "魔心"};
  const auto plain = [](const std::set<std::string>& held, const std::array<std::string_view, 3>& list) {
    for (std::size_t i = list.size(); i > 0; --i)
      if (held.count(std::string(list[i - 1]))) return i;
    return std::size_t{0};
  };
  std::vector<std::string> texts;
  for (const auto* list : {&injuries, &stains, &others})
    for (std::string_view t : *list) texts.emplace_back(t);
  std::mt19937 rng(11);
  HeldTags tags;
  std::set<std::string> held;
  for (int step = 0; step < 600; ++step) {
    const std::string& t = texts[rng() % texts.size()];
    if (rng() % 2) {
      tags.names.insert(t);
      held.insert(t);
    } else {
      tags.names.erase(t);
      held.erase(t);
    }
    for (const auto* list : {&injuries, &stains, &others, &injuries})
      ASSERT_EQ(tags.last_held_of_kept(*list), plain(held, *list)) << "step " << step;
  }
}

}  // namespace
}  // namespace xianlu
