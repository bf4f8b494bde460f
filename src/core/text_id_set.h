#pragma once
// A set of short texts (event ids) asked many times a card: the texts in one
// list, their hashes beside them and an open-addressed table of places, so a
// test is a hash, mostly one slot and one compare, all in three flat arrays.
// Equality ignores order, as a set's does; iteration is in insertion order.

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/indexed_map.h"

namespace xianlu {

class TextIdSet {
 public:
  using value_type = std::string;
  using const_iterator = std::vector<std::string>::const_iterator;
  using iterator = const_iterator;

  TextIdSet() = default;
  TextIdSet(std::initializer_list<std::string> ids) {
    reserve(ids.size());
    for (const std::string& id : ids) insert(id);
  }
  // A copy holds the same texts, so it keeps the stamp; a set moved from is given a new one.
  TextIdSet(const TextIdSet&) = default;
  TextIdSet& operator=(const TextIdSet&) = default;
  TextIdSet(TextIdSet&& other) noexcept
      : _ids(std::move(other._ids)), _hashes(std::move(other._hashes)), _slots(std::move(other._slots)),
        _stamp(std::exchange(other._stamp, 0)) {}
  TextIdSet& operator=(TextIdSet&& other) noexcept {
    _ids = std::move(other._ids);
    _hashes = std::move(other._hashes);
    _slots = std::move(other._slots);
    _stamp = std::exchange(other._stamp, 0);
    return *this;
  }

  // Differs between any two sets of the process that may hold different
  // texts, and moves at every change: an answer kept against it stands
  // while it does.
  std::uint64_t stamp() const noexcept {
    if (_stamp == 0) _stamp = _next_stamp();
    return _stamp;
  }

  bool empty() const noexcept { return _ids.empty(); }
  std::size_t size() const noexcept { return _ids.size(); }
  const_iterator begin() const noexcept { return _ids.begin(); }
  const_iterator end() const noexcept { return _ids.end(); }
  // The hash (indexed_map_detail::key_index_hash) of the id at `place` in insertion order.
  std::uint64_t hash_at(std::size_t place) const noexcept { return _hashes[place]; }

  void clear() noexcept {
    _stamp = 0;
    _ids.clear();
    _hashes.clear();
    std::fill(_slots.begin(), _slots.end(), 0u);
  }
  void reserve(std::size_t n) {
    _ids.reserve(n);
    _hashes.reserve(n);
    _grow_to(n);
  }
  // The id's place and whether it was added (false: an equal text was held).
  std::pair<const_iterator, bool> insert(std::string id) {
    const std::uint64_t h = indexed_map_detail::key_index_hash(id);
    return insert(std::move(id), h);
  }
  // The same with the id's hash (indexed_map_detail::key_index_hash) already known.
  std::pair<const_iterator, bool> insert(std::string id, std::uint64_t h) {
    _grow_to(_ids.size() + 1);
    const std::size_t slot = _slot_of(id, h);
    if (_slots[slot] != 0) return {_ids.begin() + static_cast<std::ptrdiff_t>(_slots[slot] - 1), false};
    _stamp = 0;
    _ids.push_back(std::move(id));
    _hashes.push_back(h);
    _slots[slot] = static_cast<std::uint32_t>(_ids.size());
    return {_ids.end() - 1, true};
  }
  bool contains(std::string_view id) const noexcept {
    return !_ids.empty() && _slots[_slot_of(id, indexed_map_detail::key_index_hash(id))] != 0;
  }
  std::size_t count(std::string_view id) const noexcept { return contains(id) ? 1 : 0; }
  // The same with the id's hash (indexed_map_detail::key_index_hash) already known.
  bool contains(std::string_view id, std::uint64_t hash) const noexcept {
    return !_ids.empty() && _slots[_slot_of(id, hash)] != 0;
  }

  // The id's place in insertion order, or npos when it is not held; the hash as for contains.
  static constexpr std::size_t npos = static_cast<std::size_t>(-1);
  std::size_t place_of(std::string_view id, std::uint64_t hash) const noexcept {
    if (_ids.empty()) return npos;
    const std::uint32_t at = _slots[_slot_of(id, hash)];
    return at == 0 ? npos : at - 1;
  }

  friend bool operator==(const TextIdSet& a, const TextIdSet& b) {
    if (a.size() != b.size()) return false;
    for (const std::string& id : a._ids)
      if (!b.contains(id)) return false;
    return true;
  }

 private:
  // The slot holding `id`, or the empty slot where it would go.
  std::size_t _slot_of(std::string_view id, std::uint64_t h) const noexcept {
    const std::size_t mask = _slots.size() - 1;
    for (std::size_t i = static_cast<std::size_t>(h) & mask;; i = (i + 1) & mask) {
      const std::uint32_t at = _slots[i];
      if (at == 0) return i;
      if (_hashes[at - 1] == h && indexed_map_detail::same_key(_ids[at - 1], id)) return i;
    }
  }
  // At most half the slots taken, so a probe ends soon.
  void _grow_to(std::size_t n) {
    if (n * 2 <= _slots.size()) return;
    std::size_t size = 16;
    while (size < n * 2) size <<= 1;
    _slots.assign(size, 0u);
    const std::size_t mask = size - 1;
    for (std::size_t k = 0; k < _ids.size(); ++k) {
      std::size_t i = static_cast<std::size_t>(_hashes[k]) & mask;
      while (_slots[i] != 0) i = (i + 1) & mask;
      _slots[i] = static_cast<std::uint32_t>(k + 1);
    }
  }

  std::vector<std::string> _ids;
  std::vector<std::uint64_t> _hashes;
  std::vector<std::uint32_t> _slots;  // 1 + the id's place in `_ids`; 0 is empty
  static std::uint64_t _next_stamp() noexcept {
    static std::atomic<std::uint64_t> last{0};
    return last.fetch_add(1, std::memory_order_relaxed) + 1;
  }
  // 0 until asked after a change.
  mutable std::uint64_t _stamp = 0;
};

}  // namespace xianlu
