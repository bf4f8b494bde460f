#include "event/cross_run_filter.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <utility>

#include "event/event_pool.h"

namespace xianlu::CrossRunFilter {

namespace {

using Named = EventPool::RecordId;

// The three recent sets, one bit each in a record's kept marks.
constexpr std::uint8_t ALL_SET = 1, NEW_SET = 2, OLD_SET = 4;

// The filter's number for the three sets it was handed: a new one whenever
// any of them may hold other ids. The sets stay the same through a life, so
// what a routed record's id is found in is kept beside the record under it.
std::uint64_t sets_number(const IdSet& all, const IdSet& fresh, const IdSet& old) {
  static std::atomic<std::uint64_t> numbers{0};
  thread_local struct {
    std::uint64_t all = 0, fresh = 0, old = 0, number = 0;
  } last;
  const std::uint64_t a = all.stamp(), f = fresh.stamp(), o = old.stamp();
  if (last.number == 0 || a != last.all || f != last.fresh || o != last.old)
    last = {a, f, o, numbers.fetch_add(1, std::memory_order_relaxed) + 1};
  return last.number;
}

// Whether `recent` (the set at `bit`) names the candidate: a routed record's
// answer is asked once under the sets' number, any other record's each time.
bool named_in(const Json* c, const IdSet& recent, std::uint8_t bit, std::uint64_t sets) {
  if (const std::optional<Named> routed = EventPool::shared_record_id(c)) {
    EventPool::RecentMarks& kept = *routed->recent;
    if (kept.sets != sets) kept = {sets, 0, 0};
    if (!(kept.asked & bit)) {
      kept.asked |= bit;
      if (routed->object && recent.contains(routed->id, routed->hash)) kept.named |= bit;
    }
    return kept.named & bit;
  }
  if (!c->is_object()) return false;
  const std::string_view id = json::get_text(*c, "id");
  return recent.contains(id, PlayedIds::hash_of(id));
}

// Which candidates one recent set names, one bit each: on the stack for the
// lists a draw meets, on the heap only for a longer one.
class Marks {
 public:
  explicit Marks(std::size_t n) {
    if (n > kOnStack * 64) {
      _heap.assign((n + 63) / 64, 0);
      _bits = _heap.data();
    }
  }
  Marks(const Marks&) = delete;
  Marks& operator=(const Marks&) = delete;
  void clear() { std::fill(_bits, _bits + (_heap.empty() ? kOnStack : _heap.size()), 0); }
  void set(std::size_t i) { _bits[i / 64] |= std::uint64_t{1} << (i % 64); }
  bool test(std::size_t i) const { return (_bits[i / 64] >> (i % 64)) & 1u; }

 private:
  static constexpr std::size_t kOnStack = 4;
  std::array<std::uint64_t, kOnStack> _stack{};
  std::vector<std::uint64_t> _heap;
  std::uint64_t* _bits = _stack.data();
};

// Marks the records among the candidates whose id is in `recent`; the number marked.
std::size_t mark(const Candidates& candidates, const IdSet& recent, std::uint8_t bit, std::uint64_t sets,
                 Marks& marks) {
  std::size_t marked = 0;
  for (std::size_t i = 0; i < candidates.size(); ++i) {
    if (named_in(candidates[i], recent, bit, sets)) {
      marks.set(i);
      ++marked;
    }
  }
  return marked;
}

// Which set's ids go: marks filled for it and how many it names; none when
// every step would fall below the floor (or nothing is named).
bool choose(const Candidates& candidates, const IdSet& recent_all, const IdSet& recent_new,
            const IdSet& recent_old, Marks& marks, std::size_t& dropped) {
  const std::size_t n = candidates.size();
  if (recent_all.empty() || n < 2) return false;
  const std::size_t floor = std::min<std::size_t>(n, std::max<std::size_t>(2, n * 2 / 5));
  const std::uint64_t sets = sets_number(recent_all, recent_new, recent_old);
  dropped = mark(candidates, recent_all, ALL_SET, sets, marks);
  if (dropped == 0) return false;
  if (n - dropped >= floor) return true;
  for (const auto& [step, bit] : {std::pair{&recent_new, NEW_SET}, std::pair{&recent_old, OLD_SET}}) {
    if (step->empty()) continue;
    marks.clear();
    dropped = mark(candidates, *step, bit, sets, marks);
    if (n - dropped >= floor) return dropped > 0;
  }
  return false;
}

}  // namespace

Candidates filter_out_recent(const Candidates& candidates, const IdSet& recent) {
  Candidates out;
  out.reserve(candidates.size());
  for (const Json* c : candidates) {
    if (!c->is_object() || !recent.count(json::get_text(*c, "id"))) out.push_back(c);
  }
  return out;
}

Candidates filter_graduated(const Candidates& candidates, const IdSet& recent_all,
                            const IdSet& recent_new, const IdSet& recent_old) {
  return filter_graduated(Candidates(candidates), recent_all, recent_new, recent_old);
}

Candidates filter_graduated(Candidates&& candidates, const IdSet& recent_all, const IdSet& recent_new,
                            const IdSet& recent_old) {
  Marks marks(candidates.size());
  std::size_t dropped = 0;
  if (choose(candidates, recent_all, recent_new, recent_old, marks, dropped)) {
    std::size_t to = 0;
    for (std::size_t i = 0; i < candidates.size(); ++i)
      if (!marks.test(i)) candidates[to++] = candidates[i];
    candidates.resize(to);
  }
  return std::move(candidates);
}

Candidates apply(const EventRunView& run, const Candidates& candidates) {
  return filter_graduated(candidates, run.get_recent_run_event_ids(), run.get_recent_run_new_ids(),
                          run.get_recent_run_old_ids());
}

Candidates apply(const EventRunView& run, Candidates&& candidates) {
  return filter_graduated(std::move(candidates), run.get_recent_run_event_ids(), run.get_recent_run_new_ids(),
                          run.get_recent_run_old_ids());
}

}  // namespace xianlu::CrossRunFilter
