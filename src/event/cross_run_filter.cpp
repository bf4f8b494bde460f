#include "event/cross_run_filter.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <utility>

#include "event/event_pool.h"

namespace xianlu::CrossRunFilter {

namespace {

using Named = EventPool::RecordId;

// Whether `recent` names the candidate. A routed record keeps the answer
// beside it under the set's stamp, so while the set stays the same (through
// a life, most often) the id is looked up once; any other record each time.
// `place` is the set's among the three the filter is handed.
bool named_in(const Json* c, const IdSet& recent, std::uint64_t stamp, std::size_t place) {
  if (const std::optional<Named> routed = EventPool::shared_record_id(c)) {
    EventPool::RecentMarks& kept = *routed->recent;
    const auto bit = static_cast<std::uint8_t>(1u << place);
    if (kept.stamps[place] != stamp) {
      kept.stamps[place] = stamp;
      const bool named = routed->object && recent.contains(routed->id, routed->hash);
      kept.named = static_cast<std::uint8_t>(named ? kept.named | bit : kept.named & ~bit);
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
std::size_t mark(const Candidates& candidates, const IdSet& recent, std::size_t place, Marks& marks) {
  std::size_t marked = 0;
  const std::uint64_t stamp = recent.stamp();
  for (std::size_t i = 0; i < candidates.size(); ++i) {
    if (named_in(candidates[i], recent, stamp, place)) {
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
  dropped = mark(candidates, recent_all, 0, marks);
  if (dropped == 0) return false;
  if (n - dropped >= floor) return true;
  for (const auto& [step, place] : {std::pair{&recent_new, std::size_t{1}}, std::pair{&recent_old, std::size_t{2}}}) {
    if (step->empty()) continue;
    marks.clear();
    dropped = mark(candidates, *step, place, marks);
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
