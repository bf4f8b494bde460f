#pragma once
// Small readers the event pool's files share: ids, list membership, the
// quiet read of a side file and the process's cache of side files.

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/content.h"
#include "core/json.h"
#include "core/text_key_hash.h"
#include "event/event_pool.h"
#include "state/record_hints.h"

namespace xianlu {

// What the gates read of the character, each fact asked of the life the
// first time a gate needs it in one filter.
struct EventPool::CharacterFacts {
  const EventRunView* run = nullptr;
  bool holds(std::string_view tag) const { return run->has_tag(tag); }
  // The held set is asked of the life once per filter; a view without one answers each tag.
  bool holds(const Content::RecordGates::Tag& tag) const {
    const TextViewSet* held = held_set();
    return held ? held->contains(tag.text, tag.hash) : run->has_tag(tag.text);
  }
  // The life's held set (null when the view keeps none), asked of the life once per filter.
  const TextViewSet* held_set() const {
    if (!_held_asked) {
      _held = run->held_tag_view();
      _held_asked = true;
    }
    return _held;
  }
  // Read in the life's own texts where its view holds them: the filters ask
  // them of every lane, and a copy of each would cost more than the gate.
  std::string_view talent_id() const {
    return identity().held ? _identity.talent_id : _text(_talent, [&] { return run->get_talent_id(); });
  }
  std::string_view gender() const {
    return identity().held ? _identity.gender : _text(_gender, [&] { return run->get_gender(); });
  }
  std::string_view origin_id() const {
    return identity().held ? _identity.origin_id : _text(_origin, [&] { return run->get_origin_id(); });
  }
  int realm() const {
    if (!_realm) _realm = run->get_realm_index();
    return *_realm;
  }
  bool demon() const {
    if (!_demon) _demon = run->is_demon_path_active();
    return *_demon;
  }
  std::int64_t age() const {
    if (!_age) _age = run->get_age();
    return *_age;
  }

 private:
  template <typename Read>
  static const std::string& _text(std::optional<std::string>& slot, Read read) {
    if (!slot) slot = read();
    return *slot;
  }
  const EventRunView::HeldIdentity& identity() const {
    if (!_identity_asked) {
      _identity = run->held_identity();
      _identity_asked = true;
    }
    return _identity;
  }
  mutable EventRunView::HeldIdentity _identity;
  mutable bool _identity_asked = false;
  mutable std::optional<std::string> _talent, _gender, _origin;
  mutable std::optional<int> _realm;
  mutable std::optional<bool> _demon;
  mutable std::optional<std::int64_t> _age;
  mutable const TextViewSet* _held = nullptr;
  mutable bool _held_asked = false;
};

// The run state's demon-path tag; kept here so the pools need not include it.
inline constexpr std::string_view POOL_DEMON_PATH_TAG = "魔道中人";

// The keys a filter of unplayed_events reads, besides the id; a record's
// bits say which it carries, so a filter runs only where its key is.
enum PoolGateBit : std::uint16_t {
  G_ORIGIN = 1 << 0,
  G_TALENT = 1 << 1,
  G_TAGS = 1 << 2,        // requires_tags, any_tags, exclude_tags
  G_SECT_TIER = 1 << 3,   // min_sect_tier, max_sect_tier
  G_SECT_ONLY = 1 << 4,   // sect_only and the tag lists it reads
  G_PROGRESS = 1 << 5,    // gender, exclude_origins, min_realm, the cultivation ratios, the ages
};

inline std::string pool_id_of(const Json& event) { return json::get_string(event, "id"); }
// The id without a copy; "" when it is missing or not a text.
inline std::string_view pool_id_view(const Json& event) { return json::get_text(event, "id"); }

inline bool pool_text_contains(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

// Whether a list value holds the text (non-text entries never match).
inline bool pool_list_holds(const Json& list, std::string_view text) {
  if (!list.is_array()) return false;
  for (const Json& e : list)
    if (e.is_string() && e.get_ref<const std::string&>() == text) return true;
  return false;
}

// Side files: content path -> object entries, read once per process.
inline std::unordered_map<std::string, Json>& side_file_cache() {
  static std::unordered_map<std::string, Json> cache;
  return cache;
}

// The fellow file's cards by id, pointing into side_file_cache(); cleared with it.
inline std::optional<std::unordered_map<std::string, const Json*, TextKeyHash, std::equal_to<>>>& side_fellow_index() {
  static std::optional<std::unordered_map<std::string, const Json*, TextKeyHash, std::equal_to<>>> index;
  return index;
}

// The object entries under "events" of a file, or an empty array; silent.
inline Json pool_read_events_quietly(const std::string& path) {
  Json out = Json::array();
  JsonRead read = ContentDir::read_json(path);
  if (!read.ok() || !read.value.is_object()) return out;
  auto it = read.value.find("events");
  if (it == read.value.end() || !it->is_array()) return out;
  for (Json& entry : *it)
    if (entry.is_object()) out.push_back(std::move(entry));
  return out;
}

}  // namespace xianlu
