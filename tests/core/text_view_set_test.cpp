// The set of text views against a plain set, through the adds, takes
// and clears a life's tags go through, across the table's growth.

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "core/text_view_set.h"

namespace xianlu {
namespace {

// Drives the set and a std::set model through the same operations and compares the two. held_of
// copies the listed views into strings and reports a text listed twice, which the copy alone would
// hide. expect_same then compares the size, the answer for each candidate text, held or not, and
// the listing.
std::set<std::string> held_of(const TextViewSet& set) {
  std::set<std::string> out;
  for (const std::string_view tag : set) EXPECT_TRUE(out.emplace(tag).second) << "listed twice: " << tag;
  return out;
}

void expect_same(const TextViewSet& set, const std::set<std::string>& model, const std::vector<std::string>& texts,
                 const std::string& when) {
  ASSERT_EQ(set.size(), model.size()) << when;
  EXPECT_EQ(set.empty(), model.empty()) << when;
  for (const std::string& t : texts) EXPECT_EQ(set.contains(t), model.count(t) == 1) << when << ": " << t;
  EXPECT_EQ(held_of(set), model) << when;
}

TEST(TextViewSet, AnswersAsAPlainSetThroughAddsTakesAndGrowth) {
  // Short and long texts, Chinese and ASCII; sixty of them make the table grow twice.
  std::vector<std::string> texts = {"", "剑", "魔道中人", "天生神力", "a", "ab", "abcdefgh", "abcdefghi"};
  // 101 is prime and does not divide 7919, so i from 0 to 59 gives sixty different numbers: 0, 41,
  // 82, 22 and so on.
  for (int i = 0; i < 60; ++i) texts.push_back("机缘" + std::to_string(i * 7919 % 101));
  TextViewSet set;
  std::set<std::string> model;
  std::uint32_t x = 12345;
  for (int step = 0; step < 3000; ++step) {
    // The unsigned product wraps, and the run is the same each time. The low bits of such a
    // generator repeat soon, so the picks use bits from 8 and from 20 up.
    x = x * 1103515245u + 12345u;
    const std::string& t = texts[(x >> 8) % texts.size()];
    // Of sixteen values nine add, six take and one clears, the last on one step in five, so the
    // set has time to grow between clears.
    const std::uint32_t what = (x >> 20) % 16;
    if (what < 9) {
      set.insert(t);
      model.insert(t);
    } else if (what < 15) {
      set.erase(t);
      model.erase(t);
    } else if (step % 5 == 0) {
      set.clear();
      model.clear();
    }
    if (step % 97 == 0) expect_same(set, model, texts, "step " + std::to_string(step));
  }
  expect_same(set, model, texts, "at the end");
}

TEST(TextViewSet, ACopyStandsApartAndASetMovedFromIsEmptyAndUsable) {
  const std::vector<std::string> texts = {"剑", "魔道中人", "天生神力", "药王谷弟子"};
  TextViewSet set;
  // Room for three, then four texts: the set has to go past what it reserved.
  set.reserve(3);
  for (const std::string& t : texts) set.insert(t);
  TextViewSet copy = set;
  copy.erase("剑");
  expect_same(set, {texts.begin(), texts.end()}, texts, "the original after its copy lost one");
  TextViewSet moved = std::move(set);
  expect_same(moved, {texts.begin(), texts.end()}, texts, "moved into");
  expect_same(set, {}, texts, "moved from");
  set.insert("剑");
  expect_same(set, {"剑"}, texts, "moved from, then added to");
  moved = std::move(copy);
  expect_same(moved, {"魔道中人", "天生神力", "药王谷弟子"}, texts, "assigned from the copy");
  expect_same(copy, {}, texts, "the copy moved from");
}

}  // namespace
}  // namespace xianlu
