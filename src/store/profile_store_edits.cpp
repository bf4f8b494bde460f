// ProfileStore: the small saves a life makes card by card (a meta counter, a
// first whisper shown, a yize stack). They change the copy in memory in place and write it
// once: the file and the copy are what a whole save of the changed profile
// gives, without normalising and copying the whole profile for one number.
// Also what a finished life adds to the lifetime statistics of a profile and
// to its recent-run ids.

#include <algorithm>
#include <optional>
#include <utility>

#include "core/text.h"
#include "data/realm_table.h"
#include "store/profile_store.h"
#include "store/save_manager.h"

namespace xianlu {

std::shared_ptr<Json> ProfileStore::_copy_to_edit(std::shared_ptr<Json>& shared) {
  {
    // The read loads the file or applies a pending reset first, as a whole save would.
    const View served = get_user_profile_view();
    // Only a copy written here is in the order and shape a whole save leaves.
    if (!_loaded || served.get() != _loaded.get() || !_loaded_is_written ||
        _written_with_catalog != _owner.dao_mark_catalog() || _written_with_whispers != _owner.first_whispers())
      return nullptr;
  }
  // In memory the file may be this very copy (written as it stands): it
  // follows the edit, which is written at once.
  const long holders =
      _loaded.use_count() - (_owner._memory_file_holds(_owner._user_profile_path(), _loaded.get()) ? 1 : 0);
  // The copy itself is edited: whatever comes back in its place is another.
  ++_change_serial;
  if (holders == 1) return std::move(_loaded);
  // A reader holds this copy and must go on seeing it as it was.
  shared = _loaded;
  return std::make_shared<Json>(*_loaded);
}

bool ProfileStore::_write_edited(std::shared_ptr<Json> edited, std::shared_ptr<Json> shared,
                                 const std::function<void(Json&)>& undo) {
  ++_change_serial;
  Json& stamp = (*edited)["updated_at_unix"];
  Json stamp_before = stamp;
  stamp = _owner._now();
  // Writing forgets the copy in memory; this store puts back the right one.
  _loaded.reset();
  // No small save touches the seen ids: their index stays the written copy's.
  const bool seen_indexed = _seen_index_serial != 0 && _seen_index_serial == _written_serial;
  // Nor the recent-run ids: their set stays the written copy's.
  const bool recent_held = _recent_ids_serial != 0 && _recent_ids_serial == _written_serial;
  // The copy itself is the record: a disk write sorts it into its text, and in
  // memory the file is this copy, its text made only if it is ever read.
  if (_owner.write_store_record(_owner._user_profile_path(), edited, false)) {
    _keep_written(std::move(edited));
    if (seen_indexed) _seen_index_serial = _written_serial;
    if (recent_held) _recent_ids_serial = _written_serial;
    return true;
  }
  ++_change_serial;
  if (shared) {
    _loaded = std::move(shared);
  } else {
    (*edited)["updated_at_unix"] = std::move(stamp_before);
    undo(*edited);
    _loaded = std::move(edited);
  }
  _loaded_is_written = true;  // the copy is the one written before
  return false;
}

bool ProfileStore::_save_whole(const std::function<void(Json&)>& change) {
  Json profile = get_user_profile();
  change(profile);
  return save_user_profile(profile);
}

bool ProfileStore::add_meta_counter(std::string_view name, std::int64_t amount) {
  const std::string key(name);
  std::shared_ptr<Json> shared;
  std::shared_ptr<Json> edited = _copy_to_edit(shared);
  if (!edited)
    return _save_whole([&](Json& profile) {
      Json& counters = json::ensure_object(profile, "meta_counters");
      counters[key] = json::get_int(counters, key) + amount;
    });
  // A written copy holds the counters as an object, its names in ascending order.
  Json& counters = (*edited)["meta_counters"];
  Json::object_t& entries = counters.get_ref<Json::object_t&>();
  const auto place = std::find_if(entries.begin(), entries.end(),
                                  [&](const Json::object_t::value_type& e) { return !(e.first < key); });
  const bool present = place != entries.end() && place->first == key;
  const std::int64_t next = std::max<std::int64_t>(0, (present ? json::to_int(place->second) : 0) + amount);
  Json value_before;
  if (present) {
    value_before = std::exchange(place->second, Json(next));
  } else {
    // A new name goes where the sorted file puts it.
    Json::object_t sorted;
    sorted.reserve(entries.size() + 1);
    for (auto it = entries.begin(); it != entries.end(); ++it) {
      if (it == place) sorted.emplace(key, next);
      sorted.emplace(it->first, std::move(it->second));
    }
    if (place == entries.end()) sorted.emplace(key, next);
    counters = Json::object();
    counters.get_ref<Json::object_t&>() = std::move(sorted);
  }
  return _write_edited(std::move(edited), std::move(shared), [&](Json& profile) {
    Json& restored = profile["meta_counters"];
    if (present) restored[key] = std::move(value_before);
    else restored.erase(key);
  });
}

bool ProfileStore::set_yize_stacks(std::string_view target, std::optional<std::int64_t> stacks) {
  const std::string key(target);
  std::shared_ptr<Json> shared;
  std::shared_ptr<Json> edited = _copy_to_edit(shared);
  if (!edited)
    return _save_whole([&](Json& profile) {
      Json& table = json::ensure_object(profile, "yize_stacks");
      if (stacks) table[key] = *stacks;
      else table.erase(key);
    });
  // The normaliser keeps the five targets only, in their fixed order.
  Json& table = (*edited)["yize_stacks"];
  Json before = table;
  Json rebuilt = Json::object();
  for (std::string_view known : YIZE_TARGETS) {
    if (known == target) {
      if (stacks) rebuilt[key] = std::max<std::int64_t>(0, *stacks);
    } else if (const Json* held = json::find(table, known)) {
      rebuilt[std::string(known)] = *held;
    }
  }
  table = std::move(rebuilt);
  return _write_edited(std::move(edited), std::move(shared),
                       [&](Json& profile) { profile["yize_stacks"] = std::move(before); });
}

bool ProfileStore::mark_first_whisper_shown(std::string_view id) {
  if (is_first_whisper_shown(id)) return true;
  std::shared_ptr<Json> shared;
  std::shared_ptr<Json> edited = _copy_to_edit(shared);
  if (!edited)
    return _save_whole(
        [&](Json& profile) { json::ensure_array(profile, "first_whispers_shown").push_back(text::trim(id)); });
  // What the normaliser would keep: a known, non-empty id not shown before.
  const std::string key = text::trim(id);
  const FirstWhisperView* table = _owner.first_whispers();
  const bool kept = !key.empty() && (!table || table->has_id(key));
  if (kept) (*edited)["first_whispers_shown"].push_back(key);
  return _write_edited(std::move(edited), std::move(shared), [kept](Json& profile) {
    Json& shown = profile["first_whispers_shown"];
    if (kept) shown.erase(shown.size() - 1);
  });
}

void ProfileStore::accumulate_lifetime_stats(Json& profile, const Json& character,
                                             const Json& ending, bool stats_clean) {
  // Normalising the normaliser's own statistics gives them back as they are.
  const auto stored = stats_clean && profile.is_object() ? profile.find("lifetime_stats") : profile.end();
  Json stats = stored != profile.end() && stored->is_object()
                   ? std::move(*stored)
                   : normalize_lifetime_stats(json::object_ref(profile, "lifetime_stats"));
  std::string type = json::get_string(ending, "type");
  if (type == "demon_death") stats["demon_deaths"] = saturating_add(json::to_int(stats["demon_deaths"]), 1);
  std::string trimmed = text::trim(type);
  if (!trimmed.empty()) {
    // The normalised list holds texts only.
    Json& types = stats["ending_types"];
    if (!types.is_array()) types = Json::array();
    const Json::array_t& listed = types.get_ref<const Json::array_t&>();
    if (std::none_of(listed.begin(), listed.end(),
                     [&](const Json& t) { return t.is_string() && t.get_ref<const std::string&>() == trimmed; }))
      types.push_back(trimmed);
    Json& counts = stats["ending_type_counts"];
    counts[trimmed] = saturating_add(json::get_int(counts, trimmed, 0), 1);
  }
  std::int64_t top_realm = static_cast<std::int64_t>(RealmTable::REALMS.size()) - 1;
  std::int64_t realm = clamp_low_first<std::int64_t>(json::get_int(character, "realm", 0), 0, top_realm);
  stats["max_realm"] = std::max(json::to_int(stats["max_realm"]), realm);
  stats["max_age"] = std::max(json::to_int(stats["max_age"]), json::get_int(character, "age", 0));
  profile["lifetime_stats"] = std::move(stats);
}

void ProfileStore::merge_recent_run_ids(Json& profile, const PlayedIdsRead& played, bool list_clean) {
  const std::vector<std::string_view>& played_ids = played.ids();
  // The new list is built in place: this life's ids first, each once, then
  // the previous life's. The set of the list's ids tells an id already in;
  // it stands for the list once the settled save lands (take_recent_run_ids).
  // The stored list is replaced below: its texts move into the new one.
  Json* stored_list = nullptr;
  if (profile.is_object())
    if (const auto it = profile.find("recent_run_event_ids"); it != profile.end() && it->is_array()) stored_list = &*it;
  // A clean stored list holds each id once, trimmed.
  const bool stored_clean = list_clean && stored_list;
  const Json& stored = stored_list ? *stored_list : json::array_ref(profile, "recent_run_event_ids");
  std::int64_t len = static_cast<std::int64_t>(stored.size());
  std::int64_t boundary = json::has(profile, "recent_run_boundary")
                              ? clamp_low_first<std::int64_t>(json::get_int(profile, "recent_run_boundary", len), 0, len)
                              : len;
  // Only the stored ids before the boundary are read.
  const std::size_t room = played_ids.size() + static_cast<std::size_t>(boundary);
  Json merged = Json::array();
  Json::array_t& list = merged.get_ref<Json::array_t&>();
  list.reserve(room);
  _recent_ids_pending = false;
  _recent_ids_serial = 0;
  TextIdSet& in_list = _recent_ids;
  in_list.clear();
  in_list.reserve(room);
  const auto index_anew = [&] {
    in_list.clear();
    for (const Json& v : list) in_list.insert(v.get_ref<const std::string&>());
  };
  for (const std::string_view id : played_ids) {
    if (!in_list.insert(std::string(id)).second) continue;
    list.emplace_back(std::string(id));
  }
  if (list.size() > static_cast<std::size_t>(RECENT_PER_RUN)) {
    list.erase(list.begin(), list.end() - RECENT_PER_RUN);
    index_anew();
  }
  const std::int64_t fresh_count = static_cast<std::int64_t>(list.size());

  std::string buffer;
  for (std::int64_t i = 0; i < boundary; ++i) {
    Json& v = stored_list->get_ref<Json::array_t&>()[static_cast<std::size_t>(i)];
    if (stored_clean) {
      // The stored text itself moves over, not a text made from it.
      if (in_list.insert(v.get_ref<const std::string&>()).second) list.push_back(std::move(v));
      continue;
    }
    if (v.is_string()) {
      std::string& text = v.get_ref<std::string&>();
      const std::string_view id = text::trim_into(text, buffer);
      if (id.empty() || !in_list.insert(std::string(id)).second) continue;
      list.emplace_back(id.data() == text.data() ? std::move(text) : std::string(id));
    } else {
      std::string id = text::trim(json::loose_text(v));
      if (id.empty() || !in_list.insert(id).second) continue;
      list.emplace_back(std::move(id));
    }
  }
  if (list.size() > static_cast<std::size_t>(RECENT_CAP)) {
    list.resize(static_cast<std::size_t>(RECENT_CAP));
    index_anew();
  }
  _recent_ids_newest = static_cast<std::size_t>(std::min<std::int64_t>(fresh_count, RECENT_CAP));
  _recent_ids_pending = true;
  profile["recent_run_event_ids"] = std::move(merged);
  profile["recent_run_boundary"] = std::min<std::int64_t>(fresh_count, RECENT_CAP);
}

}  // namespace xianlu
