/*
 * Thins a candidate list by the ids met in recent lives, working out a byte of bits per candidate
 * and then dropping at most one group of them. `apply` wraps the run's recent ids as OneSet or
 * ThreeSets, and both go through the same `thin` templates. The bits come from RoutedMarks by
 * record address where the content routed the record, and from an id lookup otherwise. `choose`
 * then picks the group whose loss keeps the floor. RoutedMarks needs its calls in order:
 * `add_list` for the lists, `seal`, then `follow` before each `mark`, since `mark` reads what the
 * last `follow` left.
 */
#include "event/cross_run_filter.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <utility>

#include "event/event_pool.h"

namespace xianlu::CrossRunFilter {

namespace {

// The recent sets as the filter is handed them: three sets of any texts.
struct ThreeSets {
  const IdSet& all;
  const IdSet& latest;
  const IdSet& earlier;
  bool latest_empty() const { return latest.empty(); }
  bool earlier_empty() const { return earlier.empty(); }
  void follow(RoutedMarks& marks) const { marks.follow(all, latest, earlier); }
  // The bits of a record the content did not route, from its own id.
  std::uint8_t by_id(std::string_view id, std::size_t hash) const {
    // The sets are asked one by one, so an id held by `latest` but not by `all` carries LATEST
    // without ALL.
    return static_cast<std::uint8_t>((all.contains(id, hash) ? RoutedMarks::ALL : 0) |
                                     (latest.contains(id, hash) ? RoutedMarks::LATEST : 0) |
                                     (earlier.contains(id, hash) ? RoutedMarks::EARLIER : 0));
  }
};

// The same ids as the run holds them: one set, the latest life's first.
struct OneSet {
  const IdSet& all;
  // Places 0 to newest - 1 are the latest life's, the rest the earlier ones'.
  std::size_t newest;
  bool latest_empty() const { return newest == 0; }
  bool earlier_empty() const { return all.size() == newest; }
  void follow(RoutedMarks& marks) const { marks.follow(all, newest); }
  std::uint8_t by_id(std::string_view id, std::size_t hash) const {
    const std::size_t place = all.place_of(id, hash);
    if (place == IdSet::npos) return 0;
    // With newest 3, place 2 gives ALL | LATEST and place 3 gives ALL | EARLIER.
    return place < newest ? RoutedMarks::ALL | RoutedMarks::LATEST : RoutedMarks::ALL | RoutedMarks::EARLIER;
  }
};

template <typename Recent>
std::uint8_t bits_by_id(const Json* c, const Recent& recent) {
  // Zero bits keep a non-record in the list, as no drop can name it.
  if (!c->is_object()) return 0;
  const std::string_view id = json::get_text(*c, "id");
  return recent.by_id(id, PlayedIds::hash_of(id));
}

// Per candidate, on the stack for the lists a draw meets and on the heap
// only for a longer one.
template <typename T>
class PerCandidate {
 public:
  // Up to 256 items stay on the stack, and 257 go to the heap. Stack items start unset, so a place
  // must be written before it is read.
  explicit PerCandidate(std::size_t n) {
    if (n > kOnStack) {
      _heap.resize(n);
      _items = _heap.data();
    }
  }
  // `_items` may point into the object's own `_stack`; a copied pointer would still aim at the
  // source's.
  PerCandidate(const PerCandidate&) = delete;
  PerCandidate& operator=(const PerCandidate&) = delete;
  T* data() { return _items; }
  T& operator[](std::size_t i) { return _items[i]; }
  const T& operator[](std::size_t i) const { return _items[i]; }

 private:
  static constexpr std::size_t kOnStack = 256;
  std::array<T, kOnStack> _stack;
  std::vector<T> _heap;
  T* _items = _stack.data();
};
// Each candidate's bits.
using Bits = PerCandidate<std::uint8_t>;

std::size_t count_named(const Bits& bits, std::size_t n, std::uint8_t set) {
  std::size_t named = 0;
  for (std::size_t i = 0; i < n; ++i) named += (bits[i] & set) != 0;
  return named;
}

// Which set's ids go (one of RoutedMarks' bits), or 0 when every step
// would fall below the floor or nothing is named. The first set's count is
// found with the bits; the later ones only when the first goes too far.
template <typename Recent>
std::uint8_t choose(const Bits& bits, std::size_t n, std::size_t named_all, const Recent& recent) {
  // The floor is two fifths rounded down, at least 2, at most n. Ten candidates give 4, three give
  // 2, and two give 2, so a pair loses nothing.
  const std::size_t floor = std::min<std::size_t>(n, std::max<std::size_t>(2, n * 2 / 5));
  if (named_all == 0) return 0;
  // Of ten, 6 named leave 4 and may go; 7 named leave 3, so the narrower sets are tried.
  if (n - named_all >= floor) return RoutedMarks::ALL;
  for (const auto& [empty, set] : {std::pair{recent.latest_empty(), RoutedMarks::LATEST},
                                   std::pair{recent.earlier_empty(), RoutedMarks::EARLIER}}) {
    // An empty set names nobody and would pass the floor test below with 0, ending the search
    // before the earlier lives were tried.
    if (empty) continue;
    const std::size_t named = count_named(bits, n, set);
    // A set that names nobody also ends the search: where `all` is the union of both, the earlier
    // set then names as many as ALL did, which was already too many.
    if (n - named >= floor) return named > 0 ? set : 0;
  }
  return 0;
}

template <typename Recent>
Candidates thin_named(Candidates&& candidates, const Recent& recent);

// A life with no recent lives behind it (every plain batch) pays only this test.
template <typename Recent>
Candidates thin(Candidates&& candidates, const Recent& recent) {
  if (recent.all.empty() || candidates.size() < 2) return std::move(candidates);
  return thin_named(std::move(candidates), recent);
}

template <typename Recent>
Candidates thin_named(Candidates&& candidates, const Recent& recent) {
  const std::size_t n = candidates.size();
  RoutedMarks* routed = EventPool::routed_marks();
  if (routed) recent.follow(*routed);
  Bits bits(n);
  // The candidates no recent life met, kept as they are marked: most lists lose those that one did.
  PerCandidate<const Json*> unmet(n);
  std::size_t unmet_count = 0;
  std::size_t named_all = 0;
  // Starts true so that, with no marks to read, the id pass below covers the whole list.
  bool unrouted = true;
  if (routed) named_all = routed->mark(candidates.data(), n, bits.data(), unmet.data(), unmet_count, unrouted);
  if (unrouted) {
    for (std::size_t i = 0; i < n; ++i) {
      // Bits already read by address stand; the NOT_ROUTED ones are replaced by real bits before
      // `choose` counts them.
      if (routed && bits[i] != RoutedMarks::NOT_ROUTED) continue;
      bits[i] = bits_by_id(candidates[i], recent);
      named_all += bits[i] & RoutedMarks::ALL;
    }
  }
  if (const std::uint8_t drop = choose(bits, n, named_all, recent)) {
    // `unmet` holds routed records alone, so this shortcut would lose the unrouted ones and is
    // taken when there are none.
    if (drop == RoutedMarks::ALL && routed && !unrouted) {
      std::copy(unmet.data(), unmet.data() + unmet_count, candidates.begin());
      candidates.resize(unmet_count);
      return std::move(candidates);
    }
    // Compacts in place and in order: `to` never passes `i`, so no unread candidate is
    // overwritten.
    std::size_t to = 0;
    for (std::size_t i = 0; i < n; ++i)
      if (!(bits[i] & drop)) candidates[to++] = candidates[i];
    candidates.resize(to);
  }
  return std::move(candidates);
}

}  // namespace

void RoutedMarks::add_list(const Json* first, std::size_t count, std::uint32_t first_slot) {
  // An empty span could share its begin with a real one and hide it from `_span_of`.
  if (count == 0) return;
  // Records are known by address from here on, so the list must not move or grow afterwards.
  _spans.push_back({reinterpret_cast<std::uintptr_t>(first), count * sizeof(Json), first_slot});
}

void RoutedMarks::seal(const SlotsById& slots_by_id, std::uint32_t slot_count) {
  std::sort(_spans.begin(), _spans.end(), [](const Span& a, const Span& b) { return a.begin < b.begin; });
  // A power of two, so that a mask can wrap the probe, and at least twice the ids: 20 ids give 64.
  // The empty places this leaves are what end a probe in `_slots_of`.
  std::size_t size = 16;
  while (size < 2 * slots_by_id.size()) size *= 2;
  _ids.assign(size, {});
  for (const auto& [id, slots] : slots_by_id) {
    // Must agree with the hash an IdSet keeps, because `_slots_of` compares the two.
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
    // The text is compared as well, so two ids with one hash stay apart.
    if (at.hash == hash && indexed_map_detail::same_key(at.id, id)) return at.slots;
  }
}

bool RoutedMarks::_kept_for(const std::uint64_t (&stamps)[3]) {
  if (std::equal(stamps, stamps + 3, _stamps)) return true;
  std::copy(stamps, stamps + 3, _stamps);
  // Clears just the slots marked last time, so the cost follows the recent ids and not the size of
  // the content.
  for (const std::uint32_t slot : _marked) _bytes[slot] = 0;
  _marked.clear();
  return false;
}

void RoutedMarks::_mark_ids(const IdSet& set, std::uint8_t bit, std::size_t from, std::size_t to) {
  for (std::size_t place = from; place < to; ++place) {
    const std::vector<std::uint32_t>* slots =
        _slots_of(*(set.begin() + static_cast<std::ptrdiff_t>(place)), set.hash_at(place));
    if (!slots) continue;
    for (const std::uint32_t slot : *slots) {
      // Tested before the bit goes in, so a slot named by several sets enters `_marked` once.
      if (_bytes[slot] == 0) _marked.push_back(slot);
      _bytes[slot] |= bit;
    }
  }
}

void RoutedMarks::follow(const IdSet& all, const IdSet& latest, const IdSet& earlier) {
  // One changed set redoes all three, since their bits share a byte.
  if (_kept_for({all.stamp(), latest.stamp(), earlier.stamp()})) return;
  _mark_ids(all, ALL, 0, all.size());
  _mark_ids(latest, LATEST, 0, latest.size());
  _mark_ids(earlier, EARLIER, 0, earlier.size());
}

void RoutedMarks::follow(const IdSet& ids, std::size_t newest) {
  // `newest` is part of the key: the same ids split elsewhere give other bits.
  if (_kept_for({ids.stamp(), 0, newest})) return;
  _mark_ids(ids, ALL | LATEST, 0, newest);
  _mark_ids(ids, ALL | EARLIER, newest, ids.size());
}

std::size_t RoutedMarks::mark(const Json* const* records, std::size_t n, std::uint8_t* out, const Json** unmet,
                              std::size_t& unmet_count, bool& unrouted) const {
  // Kept in locals: the stores through `out` would make every member be read again.
  Span last = _last;
  std::size_t named = 0;
  std::size_t kept = 0;
  bool missed = false;
  for (std::size_t i = 0; i < n;) {
    // Unsigned subtraction checks both ends at once: an address below `begin` wraps to a huge
    // value. The initial span has size 0, so the first record is looked up.
    if (reinterpret_cast<std::uintptr_t>(records[i]) - last.begin >= last.size) {
      const Span* span = _span_of(reinterpret_cast<std::uintptr_t>(records[i]));
      if (!span) {
        out[i++] = NOT_ROUTED;
        missed = true;
        continue;
      }
      last = *span;
    }
    // A run of candidates in one list, with nothing called: a list's
    // candidates mostly come one after another.
    const std::uintptr_t begin = last.begin;
    const std::uintptr_t size = last.size;
    const std::uint8_t* bytes = _bytes.data() + last.first_slot;
    const std::size_t run_from = i;
    const std::size_t kept_from = kept;
    for (; i < n; ++i) {
      const std::uintptr_t at = reinterpret_cast<std::uintptr_t>(records[i]) - begin;
      if (at >= size) break;
      // The byte offset divided by the record size is the index in the list, and `bytes` already
      // starts at the list's first slot.
      const std::uint8_t b = bytes[at / sizeof(Json)];
      out[i] = b;
      // Written without a branch; `kept` moves on only when ALL is clear (b = 0 adds 1, b = 3 adds
      // 0), so the next record overwrites a met one. `unmet` needs room for n.
      unmet[kept] = records[i];
      kept += (b & ALL) ^ ALL;
    }
    // Those of the run not kept carry ALL.
    named += (i - run_from) - (kept - kept_from);
  }
  _last = last;
  unrouted = missed;
  unmet_count = kept;
  return named;
}

const RoutedMarks::Span* RoutedMarks::_span_of(std::uintptr_t at) const {
  const auto after = std::upper_bound(_spans.begin(), _spans.end(), at,
                                      [](std::uintptr_t a, const Span& s) { return a < s.begin; });
  if (after == _spans.begin()) return nullptr;
  // The last span starting at or before the address; an address in a gap between lists fails the
  // size test.
  const Span& span = *(after - 1);
  return at - span.begin < span.size ? &span : nullptr;
}

// Unlike the graduated filter this keeps no floor, so the result can be empty.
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
  return thin(std::move(candidates), ThreeSets{recent_all, recent_new, recent_old});
}

Candidates apply(const EventRunView& run, const Candidates& candidates) {
  return apply(run, Candidates(candidates));
}

Candidates apply(const EventRunView& run, Candidates&& candidates) {
  // Without a single held set, the run's three separate sets are used.
  if (const RecentRunIds held = run.get_recent_run_ids(); held.ids)
    return thin(std::move(candidates), OneSet{*held.ids, held.newest});
  return filter_graduated(std::move(candidates), run.get_recent_run_event_ids(), run.get_recent_run_new_ids(),
                          run.get_recent_run_old_ids());
}

}  // namespace xianlu::CrossRunFilter
