#pragma once
// What GameState keeps beside its character record to answer the questions
// asked many times a card without walking or hashing the record: the held
// tags as a hashed set, and the places of the members read on nearly every
// card. Both check what they saw against the record before they answer, so a
// record changed behind their back is found again, never misread.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <unordered_set>

#include "core/indexed_map.h"
#include "core/json.h"
#include "core/text_key_hash.h"

namespace xianlu {

// The held tags as a hashed set of views into `tags`. It answers while the
// list it was built from is the record's list, in the same storage and of the
// same length; adding or dropping a tag keeps it up to date, and a new record
// or a hand-out of the live one forgets it.
struct HeldTags {
  const Json::array_t* list = nullptr;
  const void* storage = nullptr;
  std::size_t size = 0;
  std::unordered_set<std::string_view, TextKeyHash> names;
  void forget() { list = nullptr; }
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
};

// Members of the character record read on nearly every card.
enum class HotMember : std::uint8_t {
  tags, realm, age, stats, possessions, talent_id, talent_rank, origin_id, dao_initiated, count
};

// Where each hot member sat when last found. A look-up first reads the member
// at that place and takes it only if its key is the one asked for; otherwise
// (a member erased before it, a new record) it looks the key up as usual.
class MemberHints {
 public:
  static constexpr std::array<std::string_view, static_cast<std::size_t>(HotMember::count)> KEYS = {
      "tags", "realm", "age", "stats", "possessions", "talent_id", "talent_rank", "origin_id", "dao_initiated"};

  // Room for the stats' own places (GameState::STAT_NAMES).
  static constexpr std::size_t STAT_SLOTS = 8;

  const Json* find(const Json& record, HotMember member) const {
    const auto which = static_cast<std::size_t>(member);
    return find_at(record, KEYS[which], _at[which]);
  }
  Json* find(Json& record, HotMember member) const {
    return const_cast<Json*>(find(static_cast<const Json&>(record), member));
  }
  // A stat inside the stats record, by its place in the list of stat names.
  const Json* find_stat(const Json& stats, std::size_t index, std::string_view name) const {
    return find_at(stats, name, _stat_at[index]);
  }
  Json* find_stat(Json& stats, std::size_t index, std::string_view name) const {
    return const_cast<Json*>(find_stat(static_cast<const Json&>(stats), index, name));
  }

  // The member `key` of an object, tried first at `at`, which it updates.
  static const Json* find_at(const Json& record, std::string_view key, std::size_t& at) {
    if (record.is_object()) {
      const Json::object_t& members = record.get_ref<const Json::object_t&>();
      if (at < members.size()) {
        const auto& entry = members.data()[at];
        if (indexed_map_detail::same_key(entry.first, key)) return &entry.second;
      }
    }
    return search(record, key, at);
  }

 private:
  // The look-up by key when the member is not at its last place.
  static const Json* search(const Json& record, std::string_view key, std::size_t& at);

  mutable std::array<std::size_t, static_cast<std::size_t>(HotMember::count)> _at{};
  mutable std::array<std::size_t, STAT_SLOTS> _stat_at{};
};

// A stored whole number as json::to_int reads it (0 when absent), with the
// common case, a signed integer, read in place.
inline std::int64_t whole_or_zero(const Json* v) {
  if (v && v->is_number_integer() && !v->is_number_unsigned()) return v->get_ref<const Json::number_integer_t&>();
  return v ? json::to_int(*v, 0) : 0;
}

}  // namespace xianlu
