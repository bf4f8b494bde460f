#pragma once
// What GameState keeps beside its character record to answer the questions
// asked many times a card without walking or hashing the record: the held
// tags as a hashed set, and the places of the members read on nearly every
// card. Both check what they saw against the record before they answer, so a
// record changed behind their back is found again, never misread.

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "core/indexed_map.h"
#include "core/json.h"
#include "core/text_view_set.h"

namespace xianlu {

// Text compares for the look-ups below, inlined wherever they are asked, so
// a look-up never pays a call however the compiler weighs the unit.
namespace hint_text {

// Two texts of one length, 4 to 16 bytes.
[[gnu::always_inline]] inline bool same_short_text(const char* a, const char* b, std::size_t n) noexcept {
  using indexed_map_detail::load32;
  using indexed_map_detail::load64;
  if (n >= 8) return load64(a) == load64(b) && load64(a + n - 8) == load64(b + n - 8);
  return load32(a) == load32(b) && load32(a + n - 4) == load32(b + n - 4);
}
// Whether two texts are the same: the map's own inlined key compare.
[[gnu::always_inline]] inline bool same_text(std::string_view stored, std::string_view key) noexcept {
  return indexed_map_detail::same_key(stored, key);
}

}  // namespace hint_text

// The held tags as a hashed set of views into `tags`. It answers while the
// list it was built from is the record's list, in the same storage and of the
// same length; adding or dropping a tag keeps it up to date, and a new record
// or a hand-out of the live one forgets it.
struct HeldTags {
  const Json::array_t* list = nullptr;
  const void* storage = nullptr;
  std::size_t size = 0;
  TextViewSet names;
  // Moves on at each hand-out or replacement of the record (a forget) and at
  // each write of the possessions: answers kept from the possessions compare it.
  std::uint64_t epoch = 0;
  void forget() {
    list = nullptr;
    ++epoch;
  }
  void note_possessions_written() { ++epoch; }
  // Whether `tag` is held, kept for the one tag asked most until the set
  // changes (the tag must be a text that outlives the set, e.g. a constant).
  bool holds_kept(std::string_view tag) const {
    if (_kept_version != names.version() || _kept_tag.data() != tag.data() || _kept_tag.size() != tag.size()) {
      _kept_answer = names.contains(tag);
      _kept_tag = tag;
      _kept_version = names.version();
    }
    return _kept_answer;
  }
  // The place after the last tag of a constant list that is held (0 when
  // none is), kept for two such lists until the set changes.
  template <std::size_t N>
  std::size_t last_held_of_kept(const std::array<std::string_view, N>& list) const {
    const std::size_t at = _kept_lists[0].list == list.data()   ? 0
                           : _kept_lists[1].list == list.data() ? 1
                           : _kept_lists[0].list                ? 1
                                                                : 0;
    KeptList& kept = _kept_lists[at];
    if (kept.list != list.data() || kept.version != names.version()) {
      kept.answer = 0;
      for (std::size_t i = N; i > 0; --i)
        if (names.contains(list[i - 1])) {
          kept.answer = i;
          break;
        }
      kept.list = list.data();
      kept.version = names.version();
    }
    return kept.answer;
  }
  // A sum worked out from the held tags and their records (categories,
  // rarities), kept until the set changes or `generation` (the contract it
  // also reads) moves on. Which sum is a place below KEPT_SUMS.
  static constexpr std::size_t KEPT_SUMS = 2;
  const double* kept_sum(std::size_t which, std::uint64_t generation) const {
    const KeptSum& k = _kept_sums[which];
    return k.known && k.version == names.version() && k.generation == generation ? &k.value : nullptr;
  }
  void keep_sum(std::size_t which, std::uint64_t generation, double value) const {
    _kept_sums[which] = KeptSum{true, names.version(), generation, value};
  }
  bool matches(const Json::array_t& tags) const {
    return list == &tags && storage == tags.data() && size == tags.size();
  }
  // The list grew by one tag at its end (its texts stay where they were).
  void note_added(const Json::array_t& tags) {
    names.insert(tags.back().get_ref<const std::string&>());
    note_resized(tags);
  }
  // The list closed up in place after its tags left the set.
  void note_resized(const Json::array_t& tags) {
    list = &tags;
    storage = tags.data();
    size = tags.size();
  }

 private:
  mutable std::string_view _kept_tag;
  mutable std::uint64_t _kept_version = ~std::uint64_t{0};
  mutable bool _kept_answer = false;
  struct KeptList {
    const std::string_view* list = nullptr;
    std::uint64_t version = 0;
    std::size_t answer = 0;
  };
  mutable std::array<KeptList, 2> _kept_lists{};
  struct KeptSum {
    bool known = false;
    std::uint64_t version = 0;
    std::uint64_t generation = 0;
    double value = 0.0;
  };
  mutable std::array<KeptSum, KEPT_SUMS> _kept_sums{};
};

// An answer worked out from the possessions (and the contract and content
// they are read with), kept while nothing it read may have moved: the same
// list, in the same storage and of the same length, at the same record
// epoch (HeldTags::epoch) and content generations.
template <class T>
class KeptFromPossessions {
 public:
  struct Key {
    const Json* list = nullptr;
    const void* storage = nullptr;
    std::size_t size = 0;
    std::uint64_t epoch = 0;
    std::uint64_t contract = 0;
    std::uint64_t content = 0;
    bool operator==(const Key&) const = default;
  };
  static Key key_of(const Json* list, std::uint64_t epoch, std::uint64_t contract, std::uint64_t content) {
    const Json::array_t* items = list ? list->get_ptr<const Json::array_t*>() : nullptr;
    return Key{list, items ? static_cast<const void*>(items->data()) : nullptr, items ? items->size() : 0,
               epoch, contract, content};
  }
  const T* find(const Key& key) const { return _known && _key == key ? &_value : nullptr; }
  const T& keep(const Key& key, T value) const {
    _key = key;
    _value = std::move(value);
    _known = true;
    return _value;
  }

 private:
  mutable Key _key;
  mutable T _value{};
  mutable bool _known = false;
};

// Members of the character record read on nearly every card.
enum class HotMember : std::uint8_t {
  tags, realm, age, stats, possessions, talent_id, talent_rank, origin_id, dao_initiated, hard_limit_bonus,
  age_pressure_carry, gender, tag_categories, tag_obtained_at, tag_rarities, tag_expires_at, history, count
};

// Where each hot member sat when last found. A look-up first reads the member
// at that place and takes it only if its key is the one asked for; otherwise
// (a member erased before it, a new record) it looks the key up as usual.
class MemberHints {
 public:
  static constexpr std::array<std::string_view, static_cast<std::size_t>(HotMember::count)> KEYS = {
      "tags",          "realm",       "age",           "stats",
      "possessions",   "talent_id",   "talent_rank",   "origin_id",
      "dao_initiated", "hard_limit_bonus", "inner_demon_age_pressure_carry_beats", "gender",
      "tag_categories", "tag_obtained_at", "tag_rarities", "tag_expires_at", "history"};

  // Room for the stats' own places (GameState::STAT_NAMES).
  static constexpr std::size_t STAT_SLOTS = 8;

  // Inlined where it is asked, so the key is a constant and its check a word or two.
  [[gnu::always_inline]] const Json* find(const Json& record, HotMember member) const {
    const auto which = static_cast<std::size_t>(member);
    const std::string_view key = KEYS[which];
    std::size_t& at = _at[which];
    if (const auto* entry = member_at(record, at); entry && hint_text::same_text(entry->first, key))
      return &entry->second;
    return search(record, key, at);
  }
  [[gnu::always_inline]] Json* find(Json& record, HotMember member) const {
    return const_cast<Json*>(find(static_cast<const Json&>(record), member));
  }
  // A stat inside the stats record, by its place in the list of stat names.
  // A stat name is 4 to 15 bytes, so two overlapping words compare it whole.
  [[gnu::always_inline]] const Json* find_stat(const Json& stats, std::size_t index, std::string_view name) const {
    std::size_t& at = _stat_at[index];
    if (const auto* entry = member_at(stats, at);
        entry && entry->first.size() == name.size() && same_short_text(entry->first.data(), name.data(), name.size()))
      return &entry->second;
    return search(stats, name, at);
  }
  [[gnu::always_inline]] Json* find_stat(Json& stats, std::size_t index, std::string_view name) const {
    return const_cast<Json*>(find_stat(static_cast<const Json&>(stats), index, name));
  }

  [[gnu::always_inline]] static bool same_short_text(const char* a, const char* b, std::size_t n) noexcept {
    return hint_text::same_short_text(a, b, n);
  }

  // The member `key` of an object, tried first at `at`, which it updates.
  [[gnu::always_inline]] static const Json* find_at(const Json& record, std::string_view key, std::size_t& at) {
    if (const auto* entry = member_at(record, at); entry && hint_text::same_text(entry->first, key))
      return &entry->second;
    return search(record, key, at);
  }

  // The member at place `at` of an object, or null (not an object, or too
  // short). Measured in bytes, so the test needs no division by the member's size.
  [[gnu::always_inline]] static const Json::object_t::value_type* member_at(const Json& record, std::size_t at) {
    const Json::object_t* members = record.get_ptr<const Json::object_t*>();
    if (!members) return nullptr;
    const auto* first = reinterpret_cast<const char*>(members->data());
    const auto* last = reinterpret_cast<const char*>(std::to_address(members->end()));
    const std::size_t offset = at * sizeof(Json::object_t::value_type);
    return offset < static_cast<std::size_t>(last - first)
               ? reinterpret_cast<const Json::object_t::value_type*>(first + offset)
               : nullptr;
  }

 private:
  // The look-up by key when the member is not at its last place.
  static const Json* search(const Json& record, std::string_view key, std::size_t& at);

  mutable std::array<std::size_t, static_cast<std::size_t>(HotMember::count)> _at{};
  mutable std::array<std::size_t, STAT_SLOTS> _stat_at{};
};

// The stats (in the order of GameState::STAT_NAMES), the realm index and the
// age as whole numbers, read from the record once and then kept in step by
// GameState's own writers, which write both. A hand-out or replacement of the
// record forgets them, and the next read reads the record again.
struct HeldReads {
  std::array<std::int64_t, MemberHints::STAT_SLOTS> stats{};
  int realm = 0;  // clamped to the ladder
  std::int64_t age = 0;
  bool dao_initiated = false;  // asked several times a card, set once a life
  // Whether the record may hold a tag's term: read with the rest, and set
  // when the state writes one (most lives hold none, and years pass often).
  bool may_hold_terms = false;
  // The origin and the talent, as their getters answer them: set when a life starts.
  std::string origin_id;
  std::string talent_id;
  bool known = false;
};

// One key read from many records of one shape (the possessions, an effect
// list): tried first where it was last found, as records built by one writer
// keep their keys in one order. Kept per thread, so the place needs no lock.
struct ShapeKey {
  std::string_view key;
  std::size_t at = 0;
  [[gnu::always_inline]] const Json* find(const Json& record) { return MemberHints::find_at(record, key, at); }
  // As json::get_text reads it.
  [[gnu::always_inline]] std::string_view text(const Json& record, std::string_view fallback = {}) {
    return json::text_or(find(record), fallback);
  }
};

// A stored whole number as json::to_int reads it (0 when absent), with the
// common case, a signed integer, read in place.
inline std::int64_t whole_or_zero(const Json* v) {
  if (v && v->is_number_integer() && !v->is_number_unsigned()) return v->get_ref<const Json::number_integer_t&>();
  return v ? json::to_int(*v, 0) : 0;
}

}  // namespace xianlu
