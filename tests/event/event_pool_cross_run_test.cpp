// The cross-run filter over the event pool's lists: routed records against
// their copies, the run's one set of recent ids, and what the filter keeps.

#include <deque>
#include <functional>
#include <optional>
#include <set>

#include "event/cross_run_filter.h"
#include "event/event_pool_support.h"

namespace xianlu {
namespace {

using namespace event_pool_test;

// The cross-run filter takes a routed record's id from routing and reads any
// other record's: over every shipped list both give the same records.
TEST_F(EventPoolTest, CrossRunFilterAnswersRoutedRecordsAsTheirCopies) {
  test::ScopedContentRoot shipped{test::repo_root()};
  reset_caches();
  EventPool pool(&run);
  pool.initialize();
  std::size_t dropped = 0;
  for (const Json* list : routed_lists(pool)) {
    if (list->size() < 2) continue;
    std::deque<Json> copies(list->begin(), list->end());
    CrossRunFilter::Candidates routed, copied;
    IdSet all, latest, earlier;
    for (std::size_t i = 0; i < list->size(); ++i) {
      const Json& record = (*list)[i];
      routed.push_back(&record);
      copied.push_back(&copies[i]);
      const std::optional<EventPool::RecordId> id = EventPool::shared_record_id(&record);
      ASSERT_TRUE(id.has_value());
      EXPECT_EQ(id->id, json::get_text(record, "id"));
      EXPECT_EQ(id->hash, PlayedIds::hash_of(id->id));
      EXPECT_EQ(id->object, record.is_object());
      EXPECT_FALSE(EventPool::shared_record_id(&copies[i]).has_value());
      // Seen in the latest lives, earlier ones, or not at all, in turn.
      if (i % 3 == 2) continue;
      all.insert(json::get_string(record, "id"));
      (i % 3 == 0 ? latest : earlier).insert(json::get_string(record, "id"));
    }
    const auto ids_of = [](const CrossRunFilter::Candidates& kept) {
      std::vector<std::string> out;
      for (const Json* c : kept) out.push_back(json::get_string(*c, "id"));
      return out;
    };
    const auto from_routed = CrossRunFilter::filter_graduated(routed, all, latest, earlier);
    EXPECT_EQ(ids_of(from_routed), ids_of(CrossRunFilter::filter_graduated(copied, all, latest, earlier)));
    dropped += routed.size() - from_routed.size();
  }
  EXPECT_GT(dropped, 0u);
}

// The run holds its recent ids as one set, the latest life's first: the
// filter reads it as the three sets made from it, over candidates of
// several routed lists met out of order, repeated, and mixed with copies.
TEST_F(EventPoolTest, CrossRunFilterReadsTheRunsOneSetAsItsThreeSets) {
  test::ScopedContentRoot shipped{test::repo_root()};
  reset_caches();
  EventPool pool(&run);
  pool.initialize();
  std::vector<const Json*> lists;
  for (const Json* l : routed_lists(pool)) {
    std::set<std::string> distinct;
    for (const Json& r : *l) distinct.insert(json::get_string(r, "id"));
    if (distinct.size() == l->size() && l->size() >= 12) lists.push_back(l);
    if (lists.size() == 2) break;
  }
  ASSERT_EQ(lists.size(), 2u);
  const Json& a = *lists[0];
  const Json& b = *lists[1];
  std::deque<Json> copies;
  CrossRunFilter::Candidates routed, copied;
  const auto add = [&](const Json& record, bool as_copy) {
    copies.push_back(record);
    copied.push_back(&copies.back());
    routed.push_back(as_copy ? &copies.back() : &record);
  };
  // A's records last to first, each third of them twice; B's between them; every fifth a copy.
  for (std::size_t i = 0; i < 12; ++i) {
    add(a[11 - i], i % 5 == 4);
    if (i % 3 == 0) add(a[11 - i], false);
    add(b[i], false);
  }
  // The recent ids: most of A's and B's (too many to drop at once), and an id no candidate carries.
  IdSet ids;
  for (std::size_t i = 0; i < 11; ++i) ids.insert(json::get_string(a[i], "id"));
  ids.insert("event:not.a.candidate");
  for (std::size_t i = 0; i < 10; ++i) ids.insert(json::get_string(b[i], "id"));
  const auto ids_of = [](const CrossRunFilter::Candidates& kept) {
    std::vector<std::string> out;
    for (const Json* c : kept) out.push_back(json::get_string(*c, "id"));
    return out;
  };
  struct Split {
    std::size_t newest;
    IdSet latest, earlier;
    std::vector<std::string> expected;
  };
  std::vector<Split> splits;
  std::set<std::vector<std::string>> distinct_answers;
  for (const std::size_t newest : {std::size_t{0}, std::size_t{3}, ids.size() / 2, ids.size(), std::size_t{1}}) {
    Split& s = splits.emplace_back();
    s.newest = newest;
    for (std::size_t place = 0; place < ids.size(); ++place)
      (place < newest ? s.latest : s.earlier).insert(*(ids.begin() + static_cast<std::ptrdiff_t>(place)));
    s.expected = ids_of(CrossRunFilter::filter_graduated(copied, ids, s.latest, s.earlier));
    distinct_answers.insert(s.expected);
  }
  EXPECT_EQ(distinct_answers.size(), 4u);
  run.all = ids;
  run.latest = IdSet{"event:only.in.the.three.sets"};
  run.earlier = IdSet{};
  run.holds_one_set = true;
  // The same set with one split after another: what was kept for one is not the next one's.
  for (const Split& s : splits) {
    SCOPED_TRACE(s.newest);
    run.newest = s.newest;
    EXPECT_EQ(ids_of(CrossRunFilter::apply(run, routed)), s.expected);
  }
  // The three sets asked in between, and the one set again.
  for (const Split& s : splits) {
    SCOPED_TRACE(s.newest);
    run.newest = s.newest;
    EXPECT_EQ(ids_of(CrossRunFilter::filter_graduated(routed, ids, s.latest, s.earlier)), s.expected);
    EXPECT_EQ(ids_of(CrossRunFilter::apply(run, routed)), s.expected);
  }
}

// What the filter kept of a routed record stands only while the sets it was
// asked against do: after each change below, a routed list is thinned as
// its copies are (whose answers are never kept).
TEST_F(EventPoolTest, CrossRunFilterKeptAnswersFollowEveryChangeOfTheSets) {
  test::ScopedContentRoot shipped{test::repo_root()};
  reset_caches();
  EventPool pool(&run);
  pool.initialize();
  const Json* list = nullptr;
  for (const Json* l : routed_lists(pool)) {
    std::set<std::string> distinct;
    for (const Json& r : *l) distinct.insert(json::get_string(r, "id"));
    if (distinct.size() == l->size() && l->size() >= 12) {
      list = l;
      break;
    }
  }
  ASSERT_NE(list, nullptr);
  const std::size_t n = list->size();
  std::deque<Json> copies(list->begin(), list->end());
  CrossRunFilter::Candidates routed, copied;
  for (std::size_t i = 0; i < n; ++i) {
    routed.push_back(&(*list)[i]);
    copied.push_back(&copies[i]);
  }
  const auto id = [&](std::size_t i) { return json::get_string((*list)[i], "id"); };
  const auto ids_of = [](const CrossRunFilter::Candidates& kept) {
    std::vector<std::string> out;
    for (const Json* c : kept) out.push_back(json::get_string(*c, "id"));
    return out;
  };

  IdSet all{id(0), id(1)}, latest{id(0)}, earlier{id(1)};
  IdSet spare, other_all{id(9)}, other_latest{id(9)}, other_earlier;
  struct Step {
    const char* what;
    std::function<void()> change;
    bool other_sets = false;  // filtered against the second three sets
  };
  const std::vector<Step> steps = {
      {"as first set", [] {}},
      {"an id added to every life's", [&] { all.insert(id(2)); }},
      {"cleared and one other id added", [&] {
         all.clear();
         all.insert(id(3));
       }},
      {"another set moved in", [&] {
         IdSet moved{id(4), id(5)};
         all = std::move(moved);
       }},
      {"the set moved from, refilled and copied in", [&] {
         spare = std::move(all);
         all = IdSet{id(6)};
         spare.insert(id(7));
         all = spare;
       }},
      {"the second three sets", [] {}, true},
      {"the first three again", [] {}},
      {"every id seen: the latest life's alone go", [&] {
         for (std::size_t i = 0; i < n; ++i) all.insert(id(i));
       }},
      {"an id added to the latest life's", [&] { latest.insert(id(8)); }},
      {"the latest and the earlier lives swapped", [&] { std::swap(latest, earlier); }},
      {"the second three sets again", [] {}, true},
      {"nothing seen", [&] {
         all.clear();
         latest.clear();
         earlier.clear();
       }},
  };
  std::vector<std::string> before;
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    step.change();
    const IdSet& a = step.other_sets ? other_all : all;
    const IdSet& l = step.other_sets ? other_latest : latest;
    const IdSet& e = step.other_sets ? other_earlier : earlier;
    const std::vector<std::string> expected = ids_of(CrossRunFilter::filter_graduated(copied, a, l, e));
    EXPECT_EQ(ids_of(CrossRunFilter::filter_graduated(routed, a, l, e)), expected);
    // Each step thins the list otherwise than the one before it.
    EXPECT_NE(expected, before);
    before = expected;
  }
}

}  // namespace
}  // namespace xianlu
