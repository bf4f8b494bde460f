#pragma once
// TagViewSet: tag names held as views, open-addressed, for the Dao-mark
// judgements that ask of a life's tags again and again.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

#include "core/indexed_map.h"

namespace xianlu {

// Views of texts, open-addressed: a test is a short hash and mostly one
// slot, and a tag added or taken away allocates nothing once the table is
// sized (a life's tags come and go on many cards). Iterated in no order.
class TagViewSet {
 public:
  TagViewSet() = default;
  TagViewSet(const TagViewSet&) = default;
  TagViewSet& operator=(const TagViewSet&) = default;
  TagViewSet(TagViewSet&& other) noexcept
      : _slots(std::move(other._slots)), _count(std::exchange(other._count, 0)) {
    other._slots.clear();
  }
  TagViewSet& operator=(TagViewSet&& other) noexcept {
    _slots = std::move(other._slots);
    _count = std::exchange(other._count, 0);
    other._slots.clear();
    return *this;
  }

  bool empty() const noexcept { return _count == 0; }
  std::size_t size() const noexcept { return _count; }
  bool contains(std::string_view key) const noexcept {
    if (_count == 0) return false;
    const std::uint64_t h = indexed_map_detail::key_index_hash(key);
    const std::size_t mask = _slots.size() - 1;
    for (std::size_t i = static_cast<std::size_t>(h) & mask;; i = (i + 1) & mask) {
      const Slot& s = _slots[i];
      if (!s.data) return false;
      if (s.hash == h && indexed_map_detail::same_key(s.view(), key)) return true;
    }
  }
  // Adds the view unless an equal text is held already.
  void insert(std::string_view key) {
    if ((_count + 1) * 2 > _slots.size()) _resize(std::max<std::size_t>(16, 2 * _slots.size()));
    const std::uint64_t h = indexed_map_detail::key_index_hash(key);
    const std::size_t mask = _slots.size() - 1;
    for (std::size_t i = static_cast<std::size_t>(h) & mask;; i = (i + 1) & mask) {
      Slot& s = _slots[i];
      if (!s.data) {
        s = Slot{h, key.data() ? key.data() : "", key.size()};
        ++_count;
        return;
      }
      if (s.hash == h && indexed_map_detail::same_key(s.view(), key)) return;
    }
  }
  void erase(std::string_view key) noexcept {
    if (_count == 0) return;
    const std::uint64_t h = indexed_map_detail::key_index_hash(key);
    const std::size_t mask = _slots.size() - 1;
    std::size_t i = static_cast<std::size_t>(h) & mask;
    for (;; i = (i + 1) & mask) {
      const Slot& s = _slots[i];
      if (!s.data) return;
      if (s.hash == h && indexed_map_detail::same_key(s.view(), key)) break;
    }
    // Close the gap: later slots of the run move back to where a probe finds them.
    for (std::size_t j = (i + 1) & mask;; j = (j + 1) & mask) {
      const Slot& s = _slots[j];
      if (!s.data) break;
      const std::size_t home = static_cast<std::size_t>(s.hash) & mask;
      if (((j - home) & mask) >= ((j - i) & mask)) {
        _slots[i] = s;
        i = j;
      }
    }
    _slots[i] = Slot{};
    --_count;
  }
  void clear() noexcept {
    if (_count == 0) return;
    std::fill(_slots.begin(), _slots.end(), Slot{});
    _count = 0;
  }
  void reserve(std::size_t n) {
    std::size_t size = 16;
    while (size < 2 * n) size *= 2;
    if (size > _slots.size()) _resize(size);
  }

 private:
  struct Slot {
    std::uint64_t hash = 0;
    const char* data = nullptr;  // null: an empty slot
    std::size_t size = 0;
    std::string_view view() const noexcept { return {data, size}; }
  };
  void _resize(std::size_t size) {
    std::vector<Slot> old(size);
    old.swap(_slots);
    const std::size_t mask = size - 1;
    for (const Slot& s : old) {
      if (!s.data) continue;
      std::size_t i = static_cast<std::size_t>(s.hash) & mask;
      while (_slots[i].data) i = (i + 1) & mask;
      _slots[i] = s;
    }
  }
  std::vector<Slot> _slots;
  std::size_t _count = 0;

 public:
  class const_iterator {
   public:
    using value_type = std::string_view;
    using difference_type = std::ptrdiff_t;
    const_iterator(const Slot* at, const Slot* end) : _at(at), _end(end) { _skip(); }
    std::string_view operator*() const noexcept { return _at->view(); }
    const_iterator& operator++() noexcept {
      ++_at;
      _skip();
      return *this;
    }
    bool operator==(const const_iterator& other) const noexcept { return _at == other._at; }

   private:
    void _skip() noexcept {
      while (_at != _end && !_at->data) ++_at;
    }
    const Slot* _at;
    const Slot* _end;
  };
  const_iterator begin() const noexcept { return {_slots.data(), _slots.data() + _slots.size()}; }
  const_iterator end() const noexcept { return {_slots.data() + _slots.size(), _slots.data() + _slots.size()}; }
};

}  // namespace xianlu
