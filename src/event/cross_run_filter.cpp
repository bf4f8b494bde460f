#include "event/cross_run_filter.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <utility>

#include "event/event_pool.h"

namespace xianlu::CrossRunFilter {

namespace {

// The bits of a record the content did not route, from its own id.
std::uint8_t bits_by_id(const Json* c, const IdSet& all, const IdSet& latest, const IdSet& earlier) {
  if (!c->is_object()) return 0;
  const std::string_view id = json::get_text(*c, "id");
  const std::size_t hash = PlayedIds::hash_of(id);
  return static_cast<std::uint8_t>((all.contains(id, hash) ? RoutedMarks::ALL : 0) |
                                   (latest.contains(id, hash) ? RoutedMarks::LATEST : 0) |
                                   (earlier.contains(id, hash) ? RoutedMarks::EARLIER : 0));
}

// Each candidate's bits, on the stack for the lists a draw meets and on
// the heap only for a longer one.
class Bits {
 public:
  explicit Bits(std::size_t n) {
    if (n > kOnStack) {
      _heap.resize(n);
      _bits = _heap.data();
    }
  }
  Bits(const Bits&) = delete;
  Bits& operator=(const Bits&) = delete;
  std::uint8_t& operator[](std::size_t i) { return _bits[i]; }
  std::uint8_t operator[](std::size_t i) const { return _bits[i]; }

 private:
  static constexpr std::size_t kOnStack = 256;
  std::array<std::uint8_t, kOnStack> _stack;
  std::vector<std::uint8_t> _heap;
  std::uint8_t* _bits = _stack.data();
};

std::size_t count_named(const Bits& bits, std::size_t n, std::uint8_t set) {
  std::size_t named = 0;
  for (std::size_t i = 0; i < n; ++i) named += (bits[i] & set) != 0;
  return named;
}

// Which set's ids go (one of RoutedMarks' bits), or 0 when every step
// would fall below the floor or nothing is named. The first set's count is
// found with the bits; the later ones only when the first goes too far.
std::uint8_t choose(const Bits& bits, std::size_t n, std::size_t named_all, const IdSet& recent_new,
                    const IdSet& recent_old) {
  const std::size_t floor = std::min<std::size_t>(n, std::max<std::size_t>(2, n * 2 / 5));
  if (named_all == 0) return 0;
  if (n - named_all >= floor) return RoutedMarks::ALL;
  for (const auto& [step, set] :
       {std::pair{&recent_new, RoutedMarks::LATEST}, std::pair{&recent_old, RoutedMarks::EARLIER}}) {
    if (step->empty()) continue;
    const std::size_t named = count_named(bits, n, set);
    if (n - named >= floor) return named > 0 ? set : 0;
  }
  return 0;
}

}  // namespace

void RoutedMarks::add_list(const Json* first, std::size_t count, std::uint32_t first_slot) {
  if (count == 0) return;
  _spans.push_back({reinterpret_cast<std::uintptr_t>(first), count * sizeof(Json), first_slot});
}

void RoutedMarks::seal(const SlotsById& slots_by_id, std::uint32_t slot_count) {
  std::sort(_spans.begin(), _spans.end(), [](const Span& a, const Span& b) { return a.begin < b.begin; });
  std::size_t size = 16;
  while (size < 2 * slots_by_id.size()) size *= 2;
  _ids.assign(size, {});
  for (const auto& [id, slots] : slots_by_id) {
    const std::uint64_t hash = indexed_map_detail::key_index_hash(id);
    std::size_t i = hash & (size - 1);
    while (_ids[i].slots) i = (i + 1) & (size - 1);
    _ids[i] = {hash, id, &slots};
  }
  _bytes.assign(slot_count, 0);
}

const std::vector<std::uint32_t>* RoutedMarks::_slots_of(std::string_view id, std::uint64_t hash) const {
  if (_ids.empty()) return nullptr;
  const std::size_t mask = _ids.size() - 1;
  for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
    const IdSlots& at = _ids[i];
    if (!at.slots) return nullptr;
    if (at.hash == hash && indexed_map_detail::same_key(at.id, id)) return at.slots;
  }
}

void RoutedMarks::follow(const IdSet& all, const IdSet& latest, const IdSet& earlier) {
  const std::uint64_t stamps[3] = {all.stamp(), latest.stamp(), earlier.stamp()};
  if (std::equal(stamps, stamps + 3, _stamps)) return;
  std::copy(stamps, stamps + 3, _stamps);
  std::fill(_bytes.begin(), _bytes.end(), 0);
  for (const auto& [set, bit] : {std::pair{&all, ALL}, std::pair{&latest, LATEST}, std::pair{&earlier, EARLIER}}) {
    for (std::size_t place = 0; place < set->size(); ++place) {
      const std::vector<std::uint32_t>* slots = _slots_of(*(set->begin() + place), set->hash_at(place));
      if (!slots) continue;
      for (const std::uint32_t slot : *slots) _bytes[slot] |= bit;
    }
  }
}

std::size_t RoutedMarks::mark(const Json* const* records, std::size_t n, std::uint8_t* out, bool& unrouted) const {
  // Kept in locals: the stores through `out` would make every member be read again.
  Span last = _last;
  const std::uint8_t* bytes = _bytes.data() + last.first_slot;
  std::size_t named = 0;
  bool missed = false;
  for (std::size_t i = 0; i < n; ++i) {
    const auto at = reinterpret_cast<std::uintptr_t>(records[i]);
    if (at - last.begin >= last.size) {
      const Span* span = _span_of(at);
      if (!span) {
        out[i] = NOT_ROUTED;
        missed = true;
        continue;
      }
      last = *span;
      bytes = _bytes.data() + last.first_slot;
    }
    const std::uint8_t b = bytes[(at - last.begin) / sizeof(Json)];
    out[i] = b;
    named += b & ALL;
  }
  _last = last;
  unrouted = missed;
  return named;
}

const RoutedMarks::Span* RoutedMarks::_span_of(std::uintptr_t at) const {
  const auto after = std::upper_bound(_spans.begin(), _spans.end(), at,
                                      [](std::uintptr_t a, const Span& s) { return a < s.begin; });
  if (after == _spans.begin()) return nullptr;
  const Span& span = *(after - 1);
  return at - span.begin < span.size ? &span : nullptr;
}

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
  const std::size_t n = candidates.size();
  if (recent_all.empty() || n < 2) return std::move(candidates);
  RoutedMarks* routed = EventPool::routed_marks();
  if (routed) routed->follow(recent_all, recent_new, recent_old);
  Bits bits(n);
  std::size_t named_all = 0;
  bool unrouted = true;
  if (routed) named_all = routed->mark(candidates.data(), n, &bits[0], unrouted);
  if (unrouted) {
    for (std::size_t i = 0; i < n; ++i) {
      if (routed && bits[i] != RoutedMarks::NOT_ROUTED) continue;
      bits[i] = bits_by_id(candidates[i], recent_all, recent_new, recent_old);
      named_all += bits[i] & RoutedMarks::ALL;
    }
  }
  if (const std::uint8_t drop = choose(bits, n, named_all, recent_new, recent_old)) {
    std::size_t to = 0;
    for (std::size_t i = 0; i < n; ++i)
      if (!(bits[i] & drop)) candidates[to++] = candidates[i];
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
