#pragma once
// Lookups the scheduler's card sources share: one realm's event by id,
// whether a lane holds a gate's assist ceremonies, a milestone's key and a card's answer.

#include <bit>
#include <charconv>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>

#include "core/json.h"
#include "core/text.h"
#include "event/event_pool.h"

namespace xianlu {

// The event of realm 1 to 5 with this id, read in place, or null.
inline const Json* realm_event(const EventPool& pools, int realm, std::string_view id) {
  switch (realm) {
    case 1: return pools.qi_event(id);
    case 2: return pools.fd_event(id);
    case 3: return pools.gc_event(id);
    case 4: return pools.ys_event(id);
    case 5: return pools.st_event(id);
    default: return nullptr;
  }
}

// A looked-up record, or the shared empty one: read without a copy.
inline const Json& or_empty(const Json* record) { return record ? *record : json::empty_object(); }

// The event of realm 1 to 5 with this id, or an empty record.
inline Json find_realm_event_by_id(const EventPool& pools, int realm, std::string_view id) {
  return or_empty(realm_event(pools, realm, id));
}

// A card's "event_ready" answer, its two members placed in order: a braced
// record would copy the card, and a key looked up first would cost a search.
inline Json event_ready_answer(Json&& card) {
  Json answer(Json::value_t::object);
  Json::object_t& members = answer.get_ref<Json::object_t&>();
  members.reserve(2);
  members.emplace("status", "event_ready");
  members.emplace("event", std::move(card));
  return answer;
}

// The same in the storage of a spent answer, when it has that shape.
inline Json event_ready_answer(Json&& card, Json&& spent) {
  static const Json::object_t form = [] {
    Json::object_t members;
    members.emplace("status", "event_ready");
    members.emplace("event", Json());
    return members;
  }();
  if (!json::refill_from_form(spent, form)) return event_ready_answer(std::move(card));
  std::next(spent.get_ref<Json::object_t&>().begin())->second = std::move(card);
  return std::move(spent);
}

// A member record by its literal key, found in place when it is one already
// (no key text is built); otherwise made, replacing what the key held.
template <std::size_t N>
inline Json& member_object(Json& obj, const char (&key)[N]) {
  if (const Json* found = json::find(obj, key); found && found->is_object()) return const_cast<Json&>(*found);
  return json::ensure_object(obj, key);
}

// The same for a key spelled at run time.
inline Json& member_object(Json& obj, std::string_view key) {
  if (const Json* found = json::find(obj, key); found && found->is_object()) return const_cast<Json&>(*found);
  return json::ensure_object(obj, key);
}

inline bool is_assist_lane(std::string_view lane) { return text::ends_with(lane, "_assist"); }

// A milestone's key in a realm's record: its fraction as the number prints ("0.25", "0.8").
// The fractions are the content's few: each is printed once and kept (a deque
// keeps every key where it is while more are added).
inline const std::string& milestone_key(double fraction) {
  struct Kept {
    std::uint64_t bits;
    std::string key;
  };
  static thread_local std::deque<Kept> kept;
  const auto bits = std::bit_cast<std::uint64_t>(fraction);
  for (const Kept& k : kept)
    if (k.bits == bits) return k.key;
  char buf[32];
  const auto res = std::to_chars(buf, buf + sizeof buf, fraction);
  kept.push_back({bits, std::string(buf, res.ptr)});
  return kept.back().key;
}

}  // namespace xianlu
