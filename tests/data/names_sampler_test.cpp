/*
 * Pins down how RunNameSampler cuts a list of names or records to the share one life may use. A
 * ScopedNameRun registers a fake life, the sampler reads its salt through that view, and list
 * length and key complete the input of a draw. The view is shared static state, so each test
 * declares its own life and the scope's end unregisters it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <tuple>
#include <string>
#include <vector>

#include "data/run_name_sampler.h"
#include "names_fake_run.h"

namespace xianlu {
namespace {

std::vector<std::string> numbered(std::size_t n) {
  std::vector<std::string> out;
  for (std::size_t i = 0; i < n; ++i) out.push_back("名" + std::to_string(i));
  return out;
}

TEST(RunNameSampler, SubPoolSizesDuringALife) {
  test::ScopedNameRun life(0x5eed);
  struct Case {
    std::size_t length;
    std::size_t retained;
  };
  // From 8 entries on, the share is 60 % of the length, rounded to nearest: 8 gives 4.8 and keeps
  // 5, 12 gives 7.2 and keeps 7. Lists of 0 and 7 stay whole.
  for (Case c : {Case{0, 0}, Case{7, 7}, Case{8, 5}, Case{9, 5}, Case{10, 6}, Case{11, 7}, Case{12, 7},
                 Case{13, 8}, Case{16, 10}, Case{20, 12}, Case{22, 13}, Case{24, 14}, Case{25, 15},
                 Case{40, 24}}) {
    EXPECT_EQ(RunNameSampler::subpool(numbered(c.length), "skill:white").size(), c.retained)
        << "length " << c.length;
  }
}

TEST(RunNameSampler, NoLifeGivesTheWholeListInOrder) {
  auto names = numbered(20);
  // No view is registered yet, so this is the case without a run.
  EXPECT_EQ(RunNameSampler::subpool(names, "skill:white"), names);
  test::ScopedNameRun life(0);  // a registered run with salt 0 is no life either
  EXPECT_EQ(RunNameSampler::subpool(names, "skill:white"), names);
  EXPECT_FALSE(RunNameSampler::subpool_indices(20, "skill:white").has_value());
}

TEST(RunNameSampler, StableWithinALifeAndKeyed) {
  auto names = numbered(40);
  test::ScopedNameRun life(123456789);
  auto a = RunNameSampler::subpool(names, "skill:blue");
  EXPECT_EQ(RunNameSampler::subpool(names, "skill:blue"), a);
  EXPECT_NE(RunNameSampler::subpool(names, "skill:red"), a);
  EXPECT_NE(a, std::vector<std::string>(names.begin(), names.begin() + 24));  // shuffled order
  // The registered view points at this object, so the next call must read the new salt.
  life.run.salt = 987654321;
  EXPECT_NE(RunNameSampler::subpool(names, "skill:blue"), a);
}

TEST(RunNameSampler, PicksDistinctPositionsSoRepeatsSurvive) {
  std::vector<std::string> names = {"甲", "甲", "甲", "甲", "甲", "甲", "甲", "乙", "乙", "乙"};
  test::ScopedNameRun life(42);
  auto idx = RunNameSampler::subpool_indices(names.size(), "pill:qi");
  ASSERT_TRUE(idx.has_value());
  std::set<std::size_t> distinct(idx->begin(), idx->end());
  // Sampling by text could give at most two entries here; by position, 60 % of ten gives six.
  EXPECT_EQ(distinct.size(), 6u);
  for (std::size_t i : *idx) EXPECT_LT(i, names.size());
}

TEST(RunNameSampler, RecordsAreSampledLikeTexts) {
  Json records = Json::array();
  for (int i = 0; i < 10; ++i) records.push_back(Json{{"id", i}, {"name", "神通" + std::to_string(i)}});
  EXPECT_EQ(RunNameSampler::subpool(records, "shentong"), records);
  test::ScopedNameRun life(7);
  Json picked = RunNameSampler::subpool(records, "shentong");
  auto idx = RunNameSampler::subpool_indices(10, "shentong");
  // Both draws share salt, length and key, so they must agree entry by entry.
  ASSERT_EQ(picked.size(), idx->size());
  for (std::size_t k = 0; k < idx->size(); ++k) EXPECT_EQ(picked[k], records[(*idx)[k]]);
}

// The same character must get the same sub-pools on every device and build.
TEST(RunNameSampler, SelectionIsPinnedForAGivenSaltAndKey) {
  test::ScopedNameRun life(20240601);
  auto idx = RunNameSampler::subpool_indices(10, "skill:white");
  ASSERT_TRUE(idx.has_value());
  // Order counts too: a changed draw could still pass the size and distinctness tests but fails
  // here.
  EXPECT_EQ(*idx, (std::vector<std::size_t>{6, 9, 1, 4, 5, 0}));
}


// The last shares drawn are kept: asked in any order, past what is kept, each
// (salt, length, key) still gets its own share, the one first drawn for it.
TEST(RunNameSampler, KeptSharesAnswerAsTheyWereDrawn) {
  test::ScopedNameRun life(1);
  using Ask = std::tuple<std::uint32_t, std::size_t, std::string>;
  // Two salts, two lengths and five keys make 20 asks; "skill:whit" is a prefix of "skill:white"
  // and must not be taken for it.
  std::vector<Ask> asks;
  for (std::uint32_t salt : {1u, 2u})
    for (std::size_t n : {10u, 11u})
      for (const char* key : {"skill:white", "skill:green", "pill:qi", "shentong", "skill:whit"})
        asks.emplace_back(salt, n, key);
  std::map<Ask, std::vector<std::size_t>> first;
  for (int round = 0; round < 3; ++round) {
    for (const Ask& a : asks) {
      life.run.salt = std::get<0>(a);
      const auto idx = RunNameSampler::subpool_indices(std::get<1>(a), std::get<2>(a));
      ASSERT_TRUE(idx.has_value());
      // emplace leaves an existing entry alone, so at->second stays the share from round one.
      const auto [at, fresh] = first.emplace(a, *idx);
      EXPECT_EQ(*idx, at->second) << std::get<0>(a) << " " << std::get<1>(a) << " " << std::get<2>(a);
    }
    // The next round asks backwards, so the last shares drawn are asked for first.
    std::reverse(asks.begin(), asks.end());
  }
  std::set<std::vector<std::size_t>> distinct;
  for (const auto& [ask, idx] : first) distinct.insert(idx);
  EXPECT_GT(distinct.size(), asks.size() / 2);  // the keys, lengths and salts really draw apart
  life.run.salt = 20240601;
  EXPECT_EQ(*RunNameSampler::subpool_indices(10, "skill:white"), (std::vector<std::size_t>{6, 9, 1, 4, 5, 0}));
}

}  // namespace
}  // namespace xianlu
