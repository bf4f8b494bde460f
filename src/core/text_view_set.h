#pragma once
// TextViewSet: texts held as views in an open-addressed table, for the
// questions asked of a life's tags many times a card.

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

#include "core/indexed_map.h"

namespace xianlu {

// A set of text views, open-addressed: a test costs a short hash and, mostly,
// one slot. The texts stay where they are; the set only views them.
class TextViewSet {
 public:
  TextViewSet() = default;
  TextViewSet(const TextViewSet&) = default;
  TextViewSet& operator=(const TextViewSet&) = default;
  // A set moved from is empty and usable, not one of no slots that still counts texts.
  TextViewSet(TextViewSet&& other) noexcept
      : _slots(std::move(other._slots)),
        _mask(std::exchange(other._mask, 0)),
        _count(std::exchange(other._count, 0)),
        _version(other._version++) {
    other._slots.clear();
  }
  TextViewSet& operator=(TextViewSet&& other) noexcept {
    _slots = std::move(other._slots);
    _mask = std::exchange(other._mask, 0);
    _count = std::exchange(other._count, 0);
    ++_version;
    ++other._version;
    other._slots.clear();
    return *this;
  }

  bool empty() const noexcept { return _count == 0; }
  std::size_t size() const noexcept { return _count; }
  // Moves on at every change, so an answer kept beside the set knows when it is stale.
  std::uint64_t version() const noexcept { return _version; }
  void clear() noexcept {
    for (Slot& s : _slots) s = Slot{};
    _count = 0;
    ++_version;
  }
  [[gnu::always_inline]] bool contains(std::string_view key) const noexcept { return contains(key, hash(key)); }
  // The same with the key's hash found beforehand (hash_of), for keys asked again and again.
  [[gnu::always_inline]] bool contains(std::string_view key, std::uint64_t h) const noexcept {
    if (_count == 0) return false;
    for (std::size_t i = static_cast<std::size_t>(h) & _mask;; i = (i + 1) & _mask) {
      const Slot& s = _slots[i];
      if (!s.data) return false;
      if (s.hash == h && same_text(s, key)) return true;
    }
  }
  // Adds the view unless an equal text is already held.
  void insert(std::string_view key) {
    ++_version;
    if ((_count + 1) * 2 > _slots.size()) _grow();
    const std::uint64_t h = hash(key);
    for (std::size_t i = static_cast<std::size_t>(h) & _mask;; i = (i + 1) & _mask) {
      Slot& s = _slots[i];
      if (!s.data) {
        s = Slot{h, key.data() ? key.data() : "", key.size()};
        ++_count;
        return;
      }
      if (s.hash == h && same_text(s, key)) return;
    }
  }
  static std::uint64_t hash_of(std::string_view key) noexcept { return hash(key); }
  void erase(std::string_view key) noexcept {
    ++_version;
    if (_count == 0) return;
    const std::uint64_t h = hash(key);
    std::size_t i = static_cast<std::size_t>(h) & _mask;
    for (;; i = (i + 1) & _mask) {
      const Slot& s = _slots[i];
      if (!s.data) return;
      if (s.hash == h && same_text(s, key)) break;
    }
    // Close the gap: later slots of the run move back to where a probe finds them.
    for (std::size_t j = (i + 1) & _mask;; j = (j + 1) & _mask) {
      const Slot& s = _slots[j];
      if (!s.data) break;
      const std::size_t home = static_cast<std::size_t>(s.hash) & _mask;
      if (((j - home) & _mask) >= ((j - i) & _mask)) {
        _slots[i] = s;
        i = j;
      }
    }
    _slots[i] = Slot{};
    --_count;
  }
  // Room for `n` texts without growing.
  void reserve(std::size_t n) {
    std::size_t size = 16;
    while (size < 2 * n) size *= 2;
    if (size > _slots.size()) _rehash(size);
  }

 private:
  struct Slot {
    std::uint64_t hash = 0;
    const char* data = nullptr;  // null: an empty slot
    std::size_t size = 0;
  };

 public:
  // The texts held, in no order.
  class const_iterator {
   public:
    using value_type = std::string_view;
    using difference_type = std::ptrdiff_t;
    const_iterator(const Slot* at, const Slot* end) : _at(at), _end(end) { _skip(); }
    std::string_view operator*() const noexcept { return {_at->data, _at->size}; }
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

 private:
  // The object index's short hash, inlined in every test.
  [[gnu::always_inline]] static std::uint64_t hash(std::string_view s) noexcept {
    return indexed_map_detail::key_index_hash_inline(s);
  }
  [[gnu::always_inline]] static bool same_text(const Slot& s, std::string_view key) noexcept {
    return indexed_map_detail::same_key(std::string_view(s.data, s.size), key);
  }
  void _grow() { _rehash(_slots.empty() ? 32 : _slots.size() * 2); }
  void _rehash(std::size_t size) {
    std::vector<Slot> old = std::move(_slots);
    _slots.assign(size, Slot{});
    _mask = _slots.size() - 1;
    _count = 0;
    for (const Slot& s : old)
      if (s.data) insert(std::string_view(s.data, s.size));
  }

  std::vector<Slot> _slots;
  std::size_t _mask = 0;
  std::size_t _count = 0;
  std::uint64_t _version = 0;
};

}  // namespace xianlu
