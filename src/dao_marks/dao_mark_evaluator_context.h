#pragma once
// DaoMarkContext: one character snapshot (and, at the end of a life, its
// ending) read once into the shape every mark condition and reach gate
// asks of it. Built by DaoMarkEvaluator::_build_context.
//
// The context keeps pointers to the snapshot and the ending it was built
// from instead of copies: a late-life record is large and the mid-run judge
// runs after every choice. It must not outlive the character and the ending
// passed to _build_context.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <forward_list>
#include <map>
#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

#include "core/indexed_map.h"
#include "core/json.h"
#include "core/text_key_hash.h"

namespace xianlu {

// The held tags as views, open-addressed: a test is a short hash and mostly
// one slot, and a tag added or taken away allocates nothing once the table
// is sized (a life's tags come and go on many cards). Iterated in no order.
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

struct DaoMarkContext {
  // The snapshot; conditions read `possessions`, `dao_counters`, `stats`,
  // `realm`, `age` and `hard_limit_bonus` through it.
  const Json* character = &json::empty_object();
  const Json* ending = &json::empty_object();
  std::string ending_type;
  std::string base_ending_type;
  std::string ending_title;
  // Tags in order, empty ones dropped; `tag_set` answers membership. They
  // view the snapshot's texts, or `loose_tags` for a tag that is no text.
  std::vector<std::string_view> tags;
  TagViewSet tag_set;
  std::forward_list<std::string> loose_tags;
  // Signal counts under "axis:signal" and, for recorded signals, "*:signal".
  std::map<std::string, std::int64_t> signals;
  std::map<std::string, std::int64_t> recorded_signals;
  std::string terminal_state = "inactive";
  std::int64_t realm = 0;
  std::string origin_id;
  std::string origin_tag;
  std::string talent_id;
  std::string talent_tag;
  std::string name;
  Json talent_root = Json::object();
  std::int64_t inner_demon = 0;
  std::int64_t fortune = 0;
  std::int64_t max_possession_rank = -1;
  std::int64_t max_skill_rank = -1;
  std::vector<std::string> shentong_tags;
  bool prelude_relic_triggered = false;
  // Views into the snapshot (or the shared empty record).
  const Json* dao_counters = &json::empty_object();
  const Json* profile_counters = &json::empty_object();
  const Json* resolve_ledger = &json::empty_object();
  const Json* incense_ledger = &json::empty_object();
  std::vector<std::string> chain_flags;
  std::string past_lives_star_faction;

  // The answers of the origin recognisers asked, by their place in
  // DaoMarkEvaluator::origin_recognisers(): 0 not asked, 1 no, 2 yes. The
  // origin and its tag stay as built, and a recogniser searches the tag.
  mutable std::array<std::uint8_t, 8> origin_answers{};

  bool has_tag(std::string_view tag) const { return tag_set.contains(tag); }

  // The ascension picture of the snapshot, worked out only when asked (the
  // report is costly and no mark condition reads it): its own
  // `ascension_dimensions` when it has them, else the ascension report's.
  Json explicit_dimensions() const;
  Json dimensions() const;
  std::string ascension_state() const;
  // The snapshot's inner-demon sources, also worked out only when asked: one
  // condition reads them, behind an origin and a tag.
  std::vector<std::string> inner_demon_sources() const;
};

}  // namespace xianlu
