/*
 * Checks how the cross-run filter thins event candidates by the ids met in recent lives. The tests
 * build small JSON records with ids such as "e3", hand the filter pointers to them, and compare
 * what stays by id or by address, in order. The stepwise rule, the plain removal by id and the
 * entry point that reads a run's sets are each tested alone. The last test drives the marks table
 * directly: lists are added, the table is sealed, then a follow with the current ids comes before
 * each mark.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <string>
#include <vector>

#include "event/cross_run_filter.h"

namespace xianlu {
namespace {

// Only the recent-life sets matter to the filter.
class RecentLives final : public EventRunView {
 public:
  // Set independently by each test, so a test has to keep them consistent itself: ids in latest or
  // earlier belong in all too. The getters return references to these fields, so a change shows at
  // the next call.
  IdSet all, latest, earlier;

  std::vector<std::string> get_tags() const override { return {}; }
  std::string get_talent_id() const override { return ""; }
  std::string get_gender() const override { return "male"; }
  std::string get_origin_id() const override { return "clan_branch"; }
  int get_realm_index() const override { return 0; }
  std::int64_t get_age() const override { return 20; }
  bool is_dao_initiated() const override { return false; }
  std::int64_t get_stat(std::string_view) const override { return 0; }
  bool is_demon_path_active() const override { return false; }
  const IdSet& get_recent_run_event_ids() const override { return all; }
  const IdSet& get_recent_run_new_ids() const override { return latest; }
  const IdSet& get_recent_run_old_ids() const override { return earlier; }
};

// Candidates "e0".."e<n-1>", owned by the test.
struct Deck {
  // A deque because push_back leaves existing elements where they are; in a growing vector the
  // pointers in list would dangle. A copied Deck would still point into the source's records, so
  // use it in place.
  std::deque<Json> records;
  CrossRunFilter::Candidates list;
  explicit Deck(int n) {
    for (int i = 0; i < n; ++i) {
      records.push_back(Json{{"id", "e" + std::to_string(i)}});
      list.push_back(&records.back());
    }
  }
};

IdSet ids(std::initializer_list<int> numbers) {
  IdSet out;
  for (int n : numbers) out.insert("e" + std::to_string(n));
  return out;
}

std::vector<std::string> ids_of(const CrossRunFilter::Candidates& list) {
  std::vector<std::string> out;
  for (const Json* c : list) out.push_back(json::get_string(*c, "id"));
  return out;
}

std::vector<std::string> names(std::initializer_list<int> numbers) {
  std::vector<std::string> out;
  for (int n : numbers) out.push_back("e" + std::to_string(n));
  return out;
}

// Ids "e<from>".."e<to - 1>", as a set and as the list the filter keeps.
IdSet id_range(int from, int to) {
  IdSet out;
  for (int i = from; i < to; ++i) out.insert("e" + std::to_string(i));
  return out;
}

// Each span excludes its end, and spans are joined in the order given: {{0, 150}, {180, 200}}
// yields 170 names, with e150 to e179 absent.
std::vector<std::string> name_range(std::vector<std::pair<int, int>> spans) {
  std::vector<std::string> out;
  for (const auto& [from, to] : spans)
    for (int i = from; i < to; ++i) out.push_back("e" + std::to_string(i));
  return out;
}

TEST(CrossRunFilter, GraduatedStepsKeepTheFloor) {
  struct Case {
    const char* what;
    int n;
    IdSet all, latest, earlier;
    std::vector<std::string> expected;
  };
  // Expected lists follow a fixed order of attempts: drop everything seen, else just the latest
  // life's ids, else just the earlier ones, else keep the whole list. An attempt that leaves too
  // few is abandoned. With ten candidates and eight seen, two would remain; a latest set of seven
  // leaves three, still too few; an earlier set of one leaves nine, which is accepted.
  const std::vector<Case> cases = {
      {"no finished life: unchanged", 5, {}, {}, {}, names({0, 1, 2, 3, 4})},
      {"one candidate seen last life: unchanged", 1, ids({0}), ids({0}), {}, names({0})},
      {"enough unseen remain: all seen dropped", 10, ids({0, 1, 2}), ids({0, 1, 2}), {},
       names({3, 4, 5, 6, 7, 8, 9})},
      {"7 of 10 seen, 3 of them in the latest life: only those 3 go", 10, ids({0, 1, 2, 3, 4, 5, 6}), ids({0, 1, 2}),
       ids({3, 4, 5, 6}), names({3, 4, 5, 6, 7, 8, 9})},
      {"latest life saw too many: the earlier life's ids go", 10, ids({0, 1, 2, 3, 4, 5, 6, 7}),
       ids({0, 1, 2, 3, 4, 5, 6}), ids({7}), names({0, 1, 2, 3, 4, 5, 6, 8, 9})},
      {"latest set empty: the earlier set is tried", 10, ids({0, 1, 2, 3, 4, 5, 6, 7}), {}, ids({6, 7}),
       names({0, 1, 2, 3, 4, 5, 8, 9})},
      {"every step below the floor: whole list", 10, ids({0, 1, 2, 3, 4, 5, 6, 7, 8}), ids({0, 1, 2, 3, 4, 5, 6}),
       ids({0, 1, 2, 3, 4, 5, 6, 7, 8}), names({0, 1, 2, 3, 4, 5, 6, 7, 8, 9})},
      {"two candidates keep two: one seen gives the whole list", 2, ids({0}), ids({0}), {}, names({0, 1})},
      {"25 candidates keep 10", 25, ids({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}), {}, {},
       names({15, 16, 17, 18, 19, 20, 21, 22, 23, 24})},
      {"300 candidates, the first 150 seen: the last 150 stay", 300,
       [] {
         IdSet seen;
         for (int i = 0; i < 150; ++i) seen.insert("e" + std::to_string(i));
         return seen;
       }(),
       {}, {},
       [] {
         std::vector<std::string> rest;
         for (int i = 150; i < 300; ++i) rest.push_back("e" + std::to_string(i));
         return rest;
       }()},
      // Lists longer than the marks kept on the stack take each step the same way.
      {"300 candidates, 250 seen: only the latest life's 100 go", 300, id_range(0, 250), id_range(0, 100),
       id_range(100, 250), name_range({{100, 300}})},
      {"200 candidates, the latest life saw too many: the earlier life's 30 go", 200, id_range(0, 180),
       id_range(0, 150), id_range(150, 180), name_range({{0, 150}, {180, 200}})},
      {"25 candidates, only 9 unseen: whole list", 25, ids({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}),
       {}, {}, [] {
         std::vector<std::string> all;
         for (int i = 0; i < 25; ++i) all.push_back("e" + std::to_string(i));
         return all;
       }()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Deck deck(c.n);
    // Passed as an lvalue, so deck.list stays complete for the second call and for the address
    // check below.
    const auto out = CrossRunFilter::filter_graduated(deck.list, c.all, c.latest, c.earlier);
    EXPECT_EQ(ids_of(out), c.expected);
    // A list handed over is thinned in place to the same records.
    EXPECT_EQ(CrossRunFilter::filter_graduated(CrossRunFilter::Candidates(deck.list), c.all, c.latest, c.earlier),
              out);
    // The same records come back, never copies.
    for (const Json* kept : out) {
      bool from_deck = false;
      // Compares addresses, not contents: an equal copy of a record would pass the id comparison
      // above but fail here.
      for (const Json* original : deck.list) from_deck |= original == kept;
      EXPECT_TRUE(from_deck);
    }
  }
}

TEST(CrossRunFilter, FilterOutRecentKeepsOrderAndNonRecords) {
  std::deque<Json> records = {Json{{"id", "a"}}, Json("not a record"), Json{{"id", "b"}}, Json{{"id", "c"}},
                              Json::object()};
  CrossRunFilter::Candidates list;
  for (const Json& r : records) list.push_back(&r);
  // Of the five elements, b and the empty object go. The bare string stays although it has no id
  // either, because it is not an object.
  const auto out = CrossRunFilter::filter_out_recent(list, IdSet{"b", ""});
  // An element without an id counts as id "", which the set names.
  ASSERT_EQ(out.size(), 3u);
  EXPECT_EQ(out[0], &records[0]);
  EXPECT_EQ(out[1], &records[1]);
  EXPECT_EQ(out[2], &records[3]);
}

TEST(CrossRunFilter, ApplyReadsTheRunsSetsOnEveryCall) {
  RecentLives run;
  Deck deck(10);
  EXPECT_EQ(CrossRunFilter::apply(run, deck.list).size(), 10u);

  // A life archived between two calls counts at once: nothing is cached.
  run.all = ids({0, 1, 2, 3, 4, 5, 6});
  run.latest = ids({0, 1, 2});
  run.earlier = ids({3, 4, 5, 6});
  // Seven of ten are seen, so dropping them all would leave three; the filter falls back to the
  // latest life's e0 to e2.
  EXPECT_EQ(ids_of(CrossRunFilter::apply(run, deck.list)), names({3, 4, 5, 6, 7, 8, 9}));

  // One seen id leaves nine, so the first attempt succeeds. An answer kept from the previous sets
  // would still hold e9 and lack e0 to e2.
  run.all = ids({9});
  run.latest = ids({9});
  run.earlier.clear();
  EXPECT_EQ(ids_of(CrossRunFilter::apply(run, deck.list)), names({0, 1, 2, 3, 4, 5, 6, 7, 8}));
}

TEST(CrossRunFilter, RoutedMarksNameEachRecordAndKeepThoseNoRecentLifeMet) {
  // Two routed lists of the content (e0..e4, then e5..e7) and one record it did not route.
  std::vector<Json> first, second;
  // Both vectors are filled before their data() is handed over and must not grow afterwards:
  // records are recognised by address, and a reallocation would move them.
  for (int i = 0; i < 5; ++i) first.push_back(Json{{"id", "e" + std::to_string(i)}});
  for (int i = 5; i < 8; ++i) second.push_back(Json{{"id", "e" + std::to_string(i)}});
  // Shares its id with first[1], so an answer of NOT_ROUTED proves that the address decides and
  // not the id.
  const Json stray{{"id", "e1"}};
  CrossRunFilter::RoutedMarks::SlotsById slots;
  std::vector<std::string> texts;
  for (int i = 0; i < 8; ++i) texts.push_back("e" + std::to_string(i));
  // Slot i belongs to id "e<i>", one slot per id here, though the map's value can hold several.
  for (std::uint32_t i = 0; i < 8; ++i) slots[texts[i]].push_back(i);
  CrossRunFilter::RoutedMarks marks;
  // The last argument is the list's first slot: second takes 5 to 7 and first takes 0 to 4. They
  // are added out of slot order on purpose of coverage, and sealed once both are in.
  marks.add_list(second.data(), second.size(), 5);
  marks.add_list(first.data(), first.size(), 0);
  marks.seal(slots, 8);

  using M = CrossRunFilter::RoutedMarks;
  // A record met in either group also carries the ALL bit, so the expected bytes are combinations
  // and are compared exactly.
  constexpr std::uint8_t LATEST = M::ALL | M::LATEST, EARLIER = M::ALL | M::EARLIER;
  struct Case {
    const char* what;
    std::vector<int> recent;  // the latest life's first
    std::size_t newest;
    std::vector<int> asked;   // by number, -1 for the stray record
    std::vector<std::uint8_t> bits;
    std::vector<int> unmet;
    bool unrouted;
  };
  // The cases share one marks table and run in this order. In the third, e1 and e6 must read 0
  // although the second had marked them, which shows that following new ids clears the old ones.
  const Case cases[] = {
      {"no recent life", {}, 0, {0, 6, 2}, {0, 0, 0}, {0, 6, 2}, false},
      {"latest and earlier, across both lists", {6, 1, 3}, 1, {0, 1, 6, 3, 7}, {0, EARLIER, LATEST, EARLIER, 0}, {0, 7},
       false},
      {"the sets moved on: old names are gone", {2}, 1, {1, 2, 6}, {0, LATEST, 0}, {1, 6}, false},
      {"a record out of the content", {2}, 1, {2, -1, 4}, {LATEST, M::NOT_ROUTED, 0}, {4}, true},
      {"runs of one list broken by a stray and by the other list", {0, 6}, 1, {0, 1, -1, 2, 6, 5, 0},
       {LATEST, 0, M::NOT_ROUTED, 0, EARLIER, 0, LATEST}, {1, 2, 5}, true},
  };
  for (const Case& c : cases) {
    // Insertion order matters: the first newest ids count as the latest life's. With {6, 1, 3} and
    // newest 1, e6 is LATEST while e1 and e3 are EARLIER.
    IdSet recent;
    for (const int n : c.recent) recent.insert(texts[static_cast<std::size_t>(n)]);
    marks.follow(recent, c.newest);
    std::vector<const Json*> asked;
    // Numbers below 5 index first and the rest index second from 5, so 6 becomes &second[1]; -1
    // becomes the stray.
    for (const int n : c.asked)
      asked.push_back(n < 0 ? &stray : n < 5 ? &first[static_cast<std::size_t>(n)] : &second[static_cast<std::size_t>(n - 5)]);
    // The caller provides the room: one byte per asked record, and as many unmet places in case
    // none was met. Entries past unmet_count stay null and are not read.
    std::vector<std::uint8_t> bits(asked.size());
    std::vector<const Json*> unmet(asked.size());
    std::size_t unmet_count = 0;
    bool unrouted = false;
    const std::size_t named = marks.mark(asked.data(), asked.size(), bits.data(), unmet.data(), unmet_count, unrouted);
    EXPECT_EQ(bits, c.bits) << c.what;
    EXPECT_EQ(unrouted, c.unrouted) << c.what;
    // The return value counts asked places, not distinct ids: in the last case e0 is asked twice
    // and e6 once, giving 3. NOT_ROUTED is ruled out before the bit test so that its own bits
    // cannot count as a match.
    EXPECT_EQ(named, static_cast<std::size_t>(std::count_if(c.bits.begin(), c.bits.end(), [](std::uint8_t b) {
                return b != M::NOT_ROUTED && (b & M::ALL);
              }))) << c.what;
    // Unmet records come back in the order asked, and the stray is absent from them; it shows up
    // through its byte and the unrouted flag.
    std::vector<std::string> kept;
    for (std::size_t i = 0; i < unmet_count; ++i) kept.push_back(json::get_string(*unmet[i], "id"));
    std::vector<std::string> expected;
    for (const int n : c.unmet) expected.push_back(texts[static_cast<std::size_t>(n)]);
    EXPECT_EQ(kept, expected) << c.what;
  }
}

}  // namespace
}  // namespace xianlu
