#pragma once
// TextListIndex: where each text of a list of distinct texts stands, found by
// hash. It holds no text: every answer is checked against the list itself,
// which may only grow at its end between calls (the seen-event ids of a
// profile, asked once per played id of every settled life).

#include <cstdint>
#include <string_view>
#include <vector>

#include "core/indexed_map.h"
#include "core/json.h"

namespace xianlu {

class TextListIndex {
 public:
  void clear() {
    _slots.clear();
    _count = 0;
  }
  // Room for a list of `n` texts, made while the index is empty.
  void reserve(std::size_t n) {
    if (_count == 0 && (n + 1) * 2 > _slots.size()) _slots.assign(room_for(n), 0);
  }
  // How many of the list's first entries it holds.
  std::size_t size() const { return _count; }

  // Takes in the entries added at the end of `list` since; false (and empty)
  // when one is no text.
  bool extend(const Json::array_t& list) {
    if (list.size() < _count) {
      clear();
      return false;
    }
    if ((list.size() + 1) * 2 > _slots.size()) grow(list);
    for (std::size_t i = _count; i < list.size(); ++i) {
      if (!list[i].is_string()) {
        clear();
        return false;
      }
      place(hash(list[i].get_ref<const std::string&>()), i);
    }
    _count = list.size();
    return true;
  }

  // The place of `text` among the list's first size() entries, or -1.
  std::int64_t find(const Json::array_t& list, std::string_view text) const {
    if (_slots.empty()) return -1;
    const std::uint64_t h = hash(text);
    const std::size_t mask = _slots.size() - 1;
    for (std::size_t s = static_cast<std::size_t>(h) & mask;; s = (s + 1) & mask) {
      const std::uint64_t slot = _slots[s];
      if (slot == 0) return -1;
      if ((slot >> 32) != (h >> 32)) continue;
      const std::size_t at = static_cast<std::uint32_t>(slot) - 1;
      if (at < _count && at < list.size() && list[at].is_string() &&
          indexed_map_detail::same_key(list[at].get_ref<const std::string&>(), text))
        return static_cast<std::int64_t>(at);
    }
  }

 private:
  static std::uint64_t hash(std::string_view s) { return indexed_map_detail::key_index_hash(s); }

  // A slot holds the upper half of the hash and the place + 1; 0 is empty.
  void place(std::uint64_t h, std::size_t at) {
    const std::size_t mask = _slots.size() - 1;
    std::size_t s = static_cast<std::size_t>(h) & mask;
    while (_slots[s] != 0) s = (s + 1) & mask;
    _slots[s] = (h & 0xFFFFFFFF00000000ull) | static_cast<std::uint32_t>(at + 1);
  }

  static std::size_t room_for(std::size_t n) {
    std::size_t room = 64;
    while (room < (n + 1) * 4) room *= 2;
    return room;
  }

  void grow(const Json::array_t& list) {
    const std::size_t room = room_for(list.size());
    _slots.assign(room, 0);
    for (std::size_t i = 0; i < _count; ++i) {
      if (!list[i].is_string()) {  // not the list it was built from: built again
        _slots.assign(room, 0);
        _count = 0;
        return;
      }
      place(hash(list[i].get_ref<const std::string&>()), i);
    }
  }

  std::vector<std::uint64_t> _slots;
  std::size_t _count = 0;
};

}  // namespace xianlu
