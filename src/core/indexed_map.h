#pragma once
// The object type of `Json`: members in insertion order, as the files and
// several records rely on, with a hash index beside them once an object holds
// more than a few keys, so a look-up or an insertion by key costs one hash
// instead of a walk of every key (a parse of a wide object stays linear).
//
// Members are (key, value) pairs with a key that is not const: a vector of
// them grows by moving, where pairs with const keys copy every value. Keys
// are only ever changed through the map, which keeps the index true.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace xianlu {
namespace indexed_map_detail {

// Unaligned reads of a key's bytes.
inline std::uint64_t load64(const char* p) noexcept {
  std::uint64_t w;
  std::memcpy(&w, p, 8);
  return w;
}
inline std::uint64_t load32(const char* p) noexcept {
  std::uint32_t w;
  std::memcpy(&w, p, 4);
  return w;
}

// A fast hash of a short key (not the game's stable hash: only an index's).
// The first and last words are taken whole (a middle is folded in); two
// products and a fold spread them over the slot bits and the upper tag bits.
[[gnu::always_inline]] inline std::uint64_t key_index_hash_inline(std::string_view s) noexcept {
  const char* p = s.data();
  const std::size_t n = s.size();
  std::uint64_t a = 0;
  std::uint64_t b = 0;
  if (n >= 8) {
    a = load64(p);
    b = load64(p + n - 8);
    for (std::size_t i = 8; i + 8 < n; i += 8) a = ((a << 29) | (a >> 35)) ^ load64(p + i) * 0x9E3779B97F4A7C15ull;
  } else if (n >= 4) {
    a = load32(p);
    b = load32(p + n - 4);
  } else if (n > 0) {
    a = (static_cast<std::uint64_t>(static_cast<unsigned char>(p[0])) << 16) |
        (static_cast<std::uint64_t>(static_cast<unsigned char>(p[n / 2])) << 8) |
        static_cast<unsigned char>(p[n - 1]);
  }
  const std::uint64_t h = (a ^ n) * 0xBF58476D1CE4E5B9ull ^ ((b * 0x94D049BB133111EBull) >> 7);
  return h ^ (h >> 32);
}
inline std::uint64_t key_index_hash(std::string_view s) noexcept { return key_index_hash_inline(s); }

// Whether a stored key is `key`: short keys by a word or two, no call.
[[gnu::always_inline]] inline bool same_key(std::string_view stored, std::string_view key) noexcept {
  const std::size_t n = key.size();
  if (stored.size() != n) return false;
  const char* a = stored.data();
  const char* b = key.data();
  if (n >= 8) {
    if (load64(a) != load64(b) || load64(a + n - 8) != load64(b + n - 8)) return false;
    // The middle word by word, so a look-up calls nothing and saves no registers.
    for (std::size_t i = 8; i + 8 < n; i += 8)
      if (load64(a + i) != load64(b + i)) return false;
    return true;
  }
  if (n >= 4) return load32(a) == load32(b) && load32(a + n - 4) == load32(b + n - 4);
  for (std::size_t i = 0; i < n; ++i)
    if (a[i] != b[i]) return false;
  return true;
}

}  // namespace indexed_map_detail

template <class Key, class T, class IgnoredLess = std::less<Key>,
          class Allocator = std::allocator<std::pair<const Key, T>>>
class IndexedMap {
  static_assert(std::is_same_v<Key, std::string>, "keys are texts");

 public:
  using key_type = Key;
  using mapped_type = T;
  using value_type = std::pair<Key, T>;
  using Container = std::vector<value_type>;
  using iterator = typename Container::iterator;
  using const_iterator = typename Container::const_iterator;
  using size_type = typename Container::size_type;
  using difference_type = typename Container::difference_type;
  using reference = value_type&;
  using const_reference = const value_type&;
  using key_compare = std::equal_to<>;
  using allocator_type = std::allocator<value_type>;

  // Objects up to this size are walked; larger ones keep the index.
  static constexpr size_type INDEX_FROM = 14;

  IndexedMap() noexcept = default;
  explicit IndexedMap(const Allocator&) noexcept {}
  template <class It>
  IndexedMap(It first, It last, const Allocator& = Allocator()) {
    insert(first, last);
  }
  IndexedMap(std::initializer_list<value_type> init, const Allocator& = Allocator()) {
    insert(init.begin(), init.end());
  }

  // --- the vector side ---
  iterator begin() noexcept { return _entries.begin(); }
  iterator end() noexcept { return _entries.end(); }
  const_iterator begin() const noexcept { return _entries.begin(); }
  const_iterator end() const noexcept { return _entries.end(); }
  const_iterator cbegin() const noexcept { return _entries.cbegin(); }
  const_iterator cend() const noexcept { return _entries.cend(); }
  size_type size() const noexcept { return _entries.size(); }
  bool empty() const noexcept { return _entries.empty(); }
  size_type max_size() const noexcept { return _entries.max_size(); }
  const value_type* data() const noexcept { return _entries.data(); }
  // Room for the members only: an object that never reaches INDEX_FROM keys never builds its index.
  void reserve(size_type n) { _entries.reserve(n); }
  // A copy with room for `extra` more members, so the first ones added later do not move it.
  IndexedMap copy_with_room(size_type extra) const {
    IndexedMap out;
    out._entries.reserve(_entries.size() + extra);
    out._entries.insert(out._entries.end(), _entries.begin(), _entries.end());
    out._slots = _slots;
    return out;
  }
  void clear() noexcept {
    _entries.clear();
    _slots.clear();
  }
  // Takes the map apart in one walk: each value is ended by `end_value`, which
  // must leave it with nothing to free, each key here, and the storage goes
  // back. What is left is bare memory: no destructor may run on it.
  template <class EndValue>
  void dissolve(EndValue&& end_value) noexcept {
    for (value_type& e : _entries) {
      end_value(e.second);
      e.first.~basic_string();
    }
    if (value_type* first = _entries.data()) std::allocator<value_type>().deallocate(first, _entries.capacity());
    if (Slot* first = _slots.data()) std::allocator<Slot>().deallocate(first, _slots.capacity());
  }
  // Reorders the members in place by `less` over (key, value) pairs; the index follows.
  // The order is found over pointers, then every member moves once.
  template <class Less>
  void sort_members(Less less) {
    std::vector<value_type*> order;
    order.reserve(_entries.size());
    for (value_type& e : _entries) order.push_back(&e);
    std::sort(order.begin(), order.end(), [&](const value_type* a, const value_type* b) { return less(*a, *b); });
    Container sorted;
    sorted.reserve(_entries.size());
    for (value_type* e : order) sorted.push_back(std::move(*e));
    _entries = std::move(sorted);
    if (!_slots.empty()) _reindex();
  }

  // --- look-ups ---
  // The value of `key`, or nullptr: the walk of a small object stays inline, the index is asked out of line.
  const T* find_value(std::string_view key) const noexcept {
    if (_slots.empty()) return _walk_value(key);
    return _find_indexed(key);
  }
  // The same with the key's index hash already known (a literal's folds at compile time).
  [[gnu::always_inline]] const T* find_value(std::string_view key, std::uint64_t hash) const noexcept {
    if (_slots.empty()) return _walk_value(key);
    return _find_hashed(key, hash);
  }
  // The same for a key of a length known where it is written: the walk compares that length and
  // the key's words, read once.
  template <std::size_t N>
  [[gnu::always_inline]] const T* find_value_of_length(const char* key, std::uint64_t hash) const noexcept {
    const std::string_view k(key, N);
    if (!_slots.empty()) {
      // The index is probed here too, so its key compare also knows the length.
      const std::size_t mask = _slots.size() - 1;
      for (std::size_t i = static_cast<std::size_t>(hash) & mask;; i = (i + 1) & mask) {
        const Slot s = _slots[i];
        if (s == 0) return nullptr;
        if ((s ^ hash) >> 32) continue;
        const value_type& e = _entries[static_cast<std::size_t>(s & 0xFFFFFFFFull) - 1];
        if (indexed_map_detail::same_key(e.first, k)) return &e.second;
      }
    }
    // Walked by pointer here: the indexed walk of `_walk_length` costs more on this, the hottest look-up.
    for (const value_type *e = _entries.data(), *last = e + _entries.size(); e != last; ++e)
      if (indexed_map_detail::same_key(e->first, k)) return &e->second;
    return nullptr;
  }
  template <class K, std::enable_if_t<std::is_convertible_v<const K&, std::string_view>, int> = 0>
  iterator find(const K& key) {
    const std::size_t at = _position(std::string_view(key));
    return at == NONE ? end() : begin() + static_cast<difference_type>(at);
  }
  template <class K, std::enable_if_t<std::is_convertible_v<const K&, std::string_view>, int> = 0>
  const_iterator find(const K& key) const {
    const std::size_t at = _position(std::string_view(key));
    return at == NONE ? end() : begin() + static_cast<difference_type>(at);
  }
  template <class K, std::enable_if_t<std::is_convertible_v<const K&, std::string_view>, int> = 0>
  size_type count(const K& key) const {
    return _position(std::string_view(key)) == NONE ? 0 : 1;
  }
  template <class K, std::enable_if_t<std::is_convertible_v<const K&, std::string_view>, int> = 0>
  T& at(const K& key) {
    const std::size_t p = _position(std::string_view(key));
    if (p == NONE) throw std::out_of_range("key not found");
    return _entries[p].second;
  }
  template <class K, std::enable_if_t<std::is_convertible_v<const K&, std::string_view>, int> = 0>
  const T& at(const K& key) const {
    const std::size_t p = _position(std::string_view(key));
    if (p == NONE) throw std::out_of_range("key not found");
    return _entries[p].second;
  }

  // --- insertion: a key already present keeps its place and value ---
  template <class K, class V, std::enable_if_t<std::is_convertible_v<const K&, std::string_view>, int> = 0>
  std::pair<iterator, bool> emplace(K&& key, V&& value) {
    const std::string_view k(key);
    // A small object is walked and keeps no index: its keys are hashed only when it grows one.
    std::uint64_t h = 0;
    if (_slots.empty()) {
      std::size_t p = NONE;
      if constexpr (std::is_array_v<std::remove_reference_t<K>>) {
        // A literal: the walk compares its length, known here.
        constexpr std::size_t L = std::extent_v<std::remove_reference_t<K>> - 1;
        p = k.size() == L ? _walk_length<L>(k.data()) : _walk(k);
      } else {
        p = _walk(k);
      }
      if (p != NONE) return {begin() + static_cast<difference_type>(p), false};
    } else {
      h = indexed_map_detail::key_index_hash(k);
      if (const std::size_t p = _probe(k, h); p != NONE) return {begin() + static_cast<difference_type>(p), false};
    }
    // A key that is not a std::string is built from its view, whose length is known: no second strlen.
    if constexpr (std::is_same_v<std::remove_cvref_t<K>, std::string>)
      _entries.emplace_back(std::piecewise_construct, std::forward_as_tuple(std::forward<K>(key)),
                            std::forward_as_tuple(std::forward<V>(value)));
    else
      _entries.emplace_back(std::piecewise_construct, std::forward_as_tuple(k.data(), k.size()),
                            std::forward_as_tuple(std::forward<V>(value)));
    _note_appended(h);
    return {std::prev(end()), true};
  }
  template <class K, std::enable_if_t<std::is_convertible_v<const K&, std::string_view>, int> = 0>
  T& operator[](K&& key) {
    return emplace(std::forward<K>(key), T{}).first->second;
  }
  template <class K, std::enable_if_t<std::is_convertible_v<const K&, std::string_view>, int> = 0>
  const T& operator[](const K& key) const {
    return at(key);
  }
  std::pair<iterator, bool> insert(value_type&& value) { return emplace(std::move(value.first), std::move(value.second)); }
  std::pair<iterator, bool> insert(const value_type& value) { return emplace(value.first, value.second); }
  template <class It, class = std::enable_if_t<std::is_convertible_v<
                          typename std::iterator_traits<It>::iterator_category, std::input_iterator_tag>>>
  void insert(It first, It last) {
    if constexpr (std::is_base_of_v<std::forward_iterator_tag, typename std::iterator_traits<It>::iterator_category>)
      reserve(size() + static_cast<size_type>(std::distance(first, last)));
    for (; first != last; ++first) emplace(first->first, first->second);
  }

  // --- removal: order is kept, so later members move up and the index is rebuilt ---
  template <class K, std::enable_if_t<std::is_convertible_v<const K&, std::string_view> &&
                                          !std::is_convertible_v<const K&, const_iterator>,
                                      int> = 0>
  size_type erase(const K& key) {
    const std::size_t p = _position(std::string_view(key));
    if (p == NONE) return 0;
    erase(begin() + static_cast<difference_type>(p));
    return 1;
  }
  iterator erase(const_iterator pos) { return erase(pos, std::next(pos)); }
  iterator erase(iterator pos) { return erase(const_iterator(pos), std::next(const_iterator(pos))); }
  iterator erase(const_iterator first, const_iterator last) {
    const difference_type offset = first - cbegin();
    if (first == last) return begin() + offset;
    // The last members go without a rebuild: only their own slots leave the index.
    if (last == cend() && !_slots.empty() && _entries.size() - static_cast<std::size_t>(last - first) >= INDEX_FROM) {
      for (std::size_t p = _entries.size(); p-- > static_cast<std::size_t>(offset);) {
        _unplace(p);
        _entries.pop_back();
      }
      return end();
    }
    _entries.erase(first, last);
    _reindex();
    return begin() + offset;
  }

  void swap(IndexedMap& other) noexcept {
    _entries.swap(other._entries);
    _slots.swap(other._slots);
  }

  // Members compare in order, as the vector of pairs did.
  friend bool operator==(const IndexedMap& a, const IndexedMap& b) { return a._entries == b._entries; }
  friend bool operator!=(const IndexedMap& a, const IndexedMap& b) { return !(a == b); }
  friend bool operator<(const IndexedMap& a, const IndexedMap& b) { return a._entries < b._entries; }
  friend bool operator<=(const IndexedMap& a, const IndexedMap& b) { return !(b < a); }
  friend bool operator>(const IndexedMap& a, const IndexedMap& b) { return b < a; }
  friend bool operator>=(const IndexedMap& a, const IndexedMap& b) { return !(a < b); }

 private:
  static constexpr std::size_t NONE = static_cast<std::size_t>(-1);
  // A slot holds the upper half of the key's hash and the member's place + 1; 0 is free.
  using Slot = std::uint64_t;

  static size_type slot_count_for(size_type members) {
    size_type n = 16;
    while (n < members * 2) n *= 2;
    return n;
  }
  static Slot slot_of(std::uint64_t h, std::size_t pos) { return (h & 0xFFFFFFFF00000000ull) | (pos + 1); }

  std::size_t _position(std::string_view key) const {
    if (_slots.empty()) return _walk(key);
    return _probe(key, indexed_map_detail::key_index_hash(key));
  }
  [[gnu::noinline]] const T* _find_indexed(std::string_view key) const noexcept {
    const std::size_t p = _probe(key, indexed_map_detail::key_index_hash(key));
    return p == NONE ? nullptr : &_entries[p].second;
  }
  [[gnu::noinline]] const T* _find_hashed(std::string_view key, std::uint64_t h) const noexcept {
    const std::size_t p = _probe(key, h);
    return p == NONE ? nullptr : &_entries[p].second;
  }
  [[gnu::always_inline]] const T* _walk_value(std::string_view key) const noexcept {
    for (const value_type *e = _entries.data(), *last = e + _entries.size(); e != last; ++e)
      if (indexed_map_detail::same_key(e->first, key)) return &e->second;
    return nullptr;
  }
  // The index's answer; only while the object keeps one.
  std::size_t _probe(std::string_view key, std::uint64_t h) const noexcept {
    const std::size_t mask = _slots.size() - 1;
    const std::uint64_t tag = h & 0xFFFFFFFF00000000ull;
    for (std::size_t i = static_cast<std::size_t>(h) & mask;; i = (i + 1) & mask) {
      const Slot s = _slots[i];
      if (s == 0) return NONE;
      if ((s & 0xFFFFFFFF00000000ull) != tag) continue;
      const std::size_t p = static_cast<std::size_t>(s & 0xFFFFFFFFull) - 1;
      if (indexed_map_detail::same_key(_entries[p].first, key)) return p;
    }
  }
  template <std::size_t L>
  std::size_t _walk_length(const char* key) const noexcept {
    const std::string_view k(key, L);
    const std::size_t n = _entries.size();
    for (std::size_t i = 0; i < n; ++i)
      if (indexed_map_detail::same_key(_entries[i].first, k)) return i;
    return NONE;
  }
  std::size_t _walk(std::string_view key) const noexcept {
    const std::size_t n = _entries.size();
    for (std::size_t i = 0; i < n; ++i)
      if (indexed_map_detail::same_key(_entries[i].first, key)) return i;
    return NONE;
  }
  void _place(std::uint64_t h, std::size_t pos) {
    const std::size_t mask = _slots.size() - 1;
    std::size_t i = static_cast<std::size_t>(h) & mask;
    while (_slots[i] != 0) i = (i + 1) & mask;
    _slots[i] = slot_of(h, pos);
  }
  // Takes the last member out of the index. It was placed after every other
  // (members are placed in order, and a rebuild places them in order), so no
  // other key's probe passes over its slot: the slot is simply freed.
  void _unplace(std::size_t pos) {
    const std::size_t mask = _slots.size() - 1;
    std::size_t i = static_cast<std::size_t>(indexed_map_detail::key_index_hash(_entries[pos].first)) & mask;
    while ((_slots[i] & 0xFFFFFFFFull) != pos + 1) i = (i + 1) & mask;
    _slots[i] = 0;
  }
  void _note_appended(std::uint64_t h) {
    const std::size_t n = _entries.size();
    if (_slots.empty()) {
      if (n >= INDEX_FROM) _rebuild(slot_count_for(n));
      return;
    }
    if (n * 2 > _slots.size()) {
      _rebuild(_slots.size() * 2);
      return;
    }
    _place(h, n - 1);
  }
  void _rebuild(size_type slots) {
    _slots.assign(slots, 0);
    for (std::size_t i = 0; i < _entries.size(); ++i) _place(indexed_map_detail::key_index_hash(_entries[i].first), i);
  }
  void _reindex() {
    if (_entries.size() < INDEX_FROM) {
      _slots.clear();
      _slots.shrink_to_fit();
    } else {
      _rebuild(slot_count_for(_entries.size()));
    }
  }

  Container _entries;
  std::vector<Slot> _slots;
};

}  // namespace xianlu
