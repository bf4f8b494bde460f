#pragma once
// CrossRunFilter: thins a candidate list of events the player saw in the last
// lives, but never below a floor, so draws keep variety and never run dry.
// Which sets name a routed record is found once while the sets stay the
// same (through a life, most often), a bit per set by the record's slot.

#include <cstdint>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/json.h"
#include "core/text_key_hash.h"
#include "state/event_run_view.h"

namespace xianlu::CrossRunFilter {

using Candidates = std::vector<const Json*>;

// The graduated filter with the run's three recent sets.
Candidates apply(const EventRunView& run, const Candidates& candidates);
// The same, thinning the list it is handed in place (no second list).
Candidates apply(const EventRunView& run, Candidates&& candidates);
Candidates filter_graduated(const Candidates& candidates, const IdSet& recent_all,
                            const IdSet& recent_new, const IdSet& recent_old);
Candidates filter_graduated(Candidates&& candidates, const IdSet& recent_all, const IdSet& recent_new,
                            const IdSet& recent_old);
// The candidates whose id is not in `recent`, in order; non-records stay.
Candidates filter_out_recent(const Candidates& candidates, const IdSet& recent);

// Which of the three recent sets name each routed record: one byte per
// record slot (ALL, LATEST, EARLIER bits), found from the sets' own ids
// when any of them changed, and read per candidate by the record's address.
// The routed content owns one; it is read and written on the game's thread.
class RoutedMarks {
 public:
  static constexpr std::uint8_t ALL = 1, LATEST = 2, EARLIER = 4;
  static constexpr std::uint8_t NOT_ROUTED = 0x80;
  using SlotsById = std::unordered_map<std::string_view, std::vector<std::uint32_t>, TextKeyHash>;

  // Built with the content: a routed list's `count` records from `first`
  // in place, their slots running from `first_slot`.
  void add_list(const Json* first, std::size_t count, std::uint32_t first_slot);
  // After the last list: the content's ids with their slots (held by reference).
  void seal(const SlotsById& slots_by_id, std::uint32_t slot_count);
  // Brought to the three sets, their ids looked up again only if one of them changed.
  void follow(const IdSet& all, const IdSet& latest, const IdSet& earlier);
  // The same for the ids held as one set, whose first `newest` are the latest life's.
  void follow(const IdSet& ids, std::size_t newest);
  // Each record's bits against the sets last followed into `out`,
  // NOT_ROUTED for a record the content did not route, and the routed
  // records without ALL, in order, into `unmet` (`unmet_count` of them);
  // answers how many carry ALL and whether any was not routed.
  std::size_t mark(const Json* const* records, std::size_t n, std::uint8_t* out, const Json** unmet,
                   std::size_t& unmet_count, bool& unrouted) const;

 private:
  struct Span {
    std::uintptr_t begin = 0;
    std::uintptr_t size = 0;  // in bytes
    std::uint32_t first_slot = 0;
  };
  // An id of the content, found by the hash a set keeps beside it.
  struct IdSlots {
    std::uint64_t hash = 0;
    std::string_view id;
    const std::vector<std::uint32_t>* slots = nullptr;  // null: an empty place
  };
  const Span* _span_of(std::uintptr_t at) const;
  // Whether `_bytes` was found for these stamps; if not, they are taken and `_bytes` emptied.
  bool _kept_for(const std::uint64_t (&stamps)[3]);
  void _mark_ids(const IdSet& set, std::uint8_t bit, std::size_t from, std::size_t to);
  const std::vector<std::uint32_t>* _slots_of(std::string_view id, std::uint64_t hash) const;

  std::vector<Span> _spans;  // by address
  std::vector<IdSlots> _ids;  // open addressing, at most half full
  std::vector<std::uint8_t> _bytes;  // by slot
  std::vector<std::uint32_t> _marked;  // the slots `_bytes` names, to empty it again
  // The stamps of the sets `_bytes` was found for (of one set: its stamp, 0
  // and `newest`, which three sets never give); 0 before any.
  std::uint64_t _stamps[3] = {0, 0, 0};
  mutable Span _last;  // the span the last record was found in: a list's run of candidates stays in one
};

}  // namespace xianlu::CrossRunFilter
