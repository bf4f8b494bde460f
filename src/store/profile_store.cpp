// ProfileStore: reading the profile file, and writing it whole or as a finished
// life's settlement leaves it, with the ids a life adds to it.

#include "store/profile_store.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <filesystem>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "core/content.h"
#include "core/files.h"
#include "core/format.h"
#include "core/text.h"
#include "core/text_controls.h"
#include "core/text_key_hash.h"
#include "store/ending_archive_store.h"
#include "store/profile_normal_form.h"
#include "store/save_manager.h"

namespace xianlu {

namespace fs = std::filesystem;
using namespace profile_normal_form;

namespace {

bool starts_with_at(std::string_view id) { return !id.empty() && id[0] == '@'; }

// The file order of a clean or settled profile. Its two event-id lists hold
// texts only (the normaliser's or the merges' own): with no keys to order
// they are set aside while the rest is sorted, not walked id by id each save.
// `life_settled`: the meta progression and the lifetime statistics are taken
// as they stand (see save_settled_profile), so they are set aside as well, but
// for the statistics' counts, which are put in file order.
Json profile_into_file_order(Json&& profile, bool life_settled = false) {
  static constexpr std::array<const char*, 4> SET_ASIDE = {"seen_event_ids", "recent_run_event_ids",
                                                           "meta_progression", "lifetime_stats"};
  std::array<Json, SET_ASIDE.size()> aside;
  const std::size_t count = life_settled ? SET_ASIDE.size() : 2;
  if (profile.is_object())
    for (std::size_t i = 0; i < count; ++i)
      if (const auto it = profile.find(SET_ASIDE[i]); it != profile.end() && (i < 2 ? it->is_array() : it->is_object()))
        aside[i] = std::exchange(*it, nullptr);
  if (Json& stats = aside[3]; stats.is_object())
    if (const auto counts = stats.find("ending_type_counts"); counts != stats.end())
      *counts = SaveManager::_into_file_order(std::move(*counts));
  Json sorted = SaveManager::_into_file_order(std::move(profile));
  for (std::size_t i = 0; i < count; ++i)
    if (!aside[i].is_null()) *sorted.find(SET_ASIDE[i]) = std::move(aside[i]);
  return sorted;
}

// The lit marks in file order. With `added` the others are in file order
// already (a written copy's own): the marks are ordered among themselves and
// only the added ones are walked key by key.
Json marks_into_file_order(Json&& nodes, const std::vector<std::string>* added) {
  if (!added || !nodes.is_object()) return SaveManager::_into_file_order(std::move(nodes));
  Json::object_t& marks = nodes.get_ref<Json::object_t&>();
  const auto by_key = [](const auto& a, const auto& b) { return SaveManager::_key_before(a.first, b.first); };
  if (!std::is_sorted(marks.begin(), marks.end(), by_key)) marks.sort_members(by_key);
  for (const std::string& id : *added)
    if (const auto it = marks.find(id); it != marks.end())
      it->second = SaveManager::_into_file_order(std::move(it->second));
  return std::move(nodes);
}

std::string error_code_text(int code) { return std::to_string(code); }

}  // namespace

// --- reading and saving ---

namespace {

// A profile a newer build wrote: read as well as this build can, never dropped unseen.
bool is_newer_profile(const Json& profile) {
  const Json* version = json::find(profile, "version");
  return version && version->is_number() && json::to_int(*version) > SaveManager::USER_PROFILE_VERSION;
}

}  // namespace

Json ProfileStore::get_user_profile() {
  // A copy handed out whole: a key still waiting goes in first.
  _owner.settle_waiting_life_key();
  return *get_user_profile_view();
}

void ProfileStore::patch_held_copies(const std::function<void(Json&)>& patch) {
  if (!_owner.in_memory()) return;
  ++_change_serial;
  // A patch may touch any member: the recent-run ids are read from the list again.
  _recent_ids_serial = 0;
  if (_loaded) patch(*_loaded);
  // In memory the file's record is a copy this store made (never a const one).
  if (const Json* file = _owner._memory_record(_owner._user_profile_path()); file && file != _loaded.get())
    patch(const_cast<Json&>(*file));
}

ProfileStore::View ProfileStore::get_user_profile_view() {
  // Every card's settlement reads the profile: the copy seen to carry the
  // reset, unchanged since, is not searched for it again.
  if (_loaded && _reset_seen_serial != 0 && _reset_seen_serial == _change_serial) return _loaded;
  std::string damaged_reason;
  View profile = _loaded ? _loaded : _load(damaged_reason);
  if (json::get_text(*profile, RANDOM_ALL_RESET_VERSION_KEY) != RANDOM_ALL_RESET_VERSION) {
    Json reset = *profile;
    Json& counters = reset["meta_counters"];
    if (!counters.is_object()) counters = Json::object();
    counters[RANDOM_ALL_RESET_COUNTER] = 0;
    reset[RANDOM_ALL_RESET_VERSION_KEY] = RANDOM_ALL_RESET_VERSION;
    // Unsaved, the reset serves this read only and is tried again next time.
    if (save_user_profile(reset) && _loaded) profile = _loaded;
    else profile = std::make_shared<const Json>(std::move(reset));
  }
  if (!damaged_reason.empty()) _owner._set_last_error(damaged_reason);  // the reason stays visible
  _reset_seen_serial = profile == _loaded && damaged_reason.empty() ? _change_serial : 0;
  return profile;
}

ProfileStore::View ProfileStore::_load(std::string& damaged_reason) {
  // The defaults with the random-all reset already taken: a new profile is
  // written once, not once as defaults and again for the reset.
  auto new_profile = [this] {
    Json profile = normalize_profile(default_profile());
    profile["meta_counters"][RANDOM_ALL_RESET_COUNTER] = 0;
    profile[RANDOM_ALL_RESET_VERSION_KEY] = RANDOM_ALL_RESET_VERSION;
    return profile;
  };
  if (_file_handed_over) {
    // The file in memory went to a settlement whose save has not landed: as
    // for an unreadable file, defaults serve this read only and nothing is
    // written over what the settlement will save.
    return std::make_shared<const Json>(new_profile());
  }
  fs::path path = _owner._user_profile_path();
  SaveManager::FileRead read = _owner._read_store_file(path);
  if (read.status == SaveManager::FileRead::Status::unreadable) {
    // The file may still be intact: serve defaults for this read only, and
    // write nothing (saves are refused until the file reads again).
    std::string error = tfmt("无法读取用户存档：%s", error_code_text(read.error_code));
    _owner._set_last_error(error);
    SaveManager::_warn(error);
    return std::make_shared<const Json>(new_profile());
  }
  if (read.status == SaveManager::FileRead::Status::ok) {
    JsonRead parsed = parse_json_text(read.text);
    if (parsed.ok() && parsed.value.is_object()) {
      if (is_newer_profile(parsed.value)) _newer_text = read.text;
      text::strip_controls_in(parsed.value);
      ++_change_serial;
      _loaded = std::make_shared<Json>(normalize_profile(parsed.value));
      _loaded_is_written = false;  // the file may come from elsewhere, in another key order
      return _loaded;
    }
    damaged_reason = "用户存档 JSON 解析失败";
    SaveManager::_warn(damaged_reason);
    Json profile = new_profile();
    // The damaged file is copied aside before the default replaces it.
    if (!_back_up_damaged_file(read.text)) damaged_reason = _owner.get_last_error();
    else if (_write(profile)) return _loaded;
    return std::make_shared<const Json>(std::move(profile));
  }
  Json profile = new_profile();
  if (_write(profile)) return _loaded;
  return std::make_shared<const Json>(std::move(profile));
}

bool ProfileStore::_back_up_damaged_file(const std::string& text, bool newer) {
  return _owner._back_up_unreadable(_owner._user_profile_path(), text, newer ? "用户存档版本较新" : "用户存档已损坏");
}

bool ProfileStore::_may_replace_stored_file() {
  fs::path path = _owner._user_profile_path();
  SaveManager::FileRead read = _owner._read_store_file(path);
  if (read.status == SaveManager::FileRead::Status::missing) return true;
  if (read.status == SaveManager::FileRead::Status::unreadable) {
    std::string msg = tfmt("用户存档无法读取，已拒绝覆盖：%s", error_code_text(read.error_code));
    _owner._set_last_error(msg);
    SaveManager::_warn(msg);
    return false;
  }
  JsonRead parsed = parse_json_text(read.text);
  if (!parsed.ok() || !parsed.value.is_object()) return _back_up_damaged_file(read.text);
  if (is_newer_profile(parsed.value)) _newer_text = std::move(read.text);  // kept aside by the write
  return true;
}

bool ProfileStore::_write(Json clean) {
  // A newer build's profile is kept aside once, before this one replaces it.
  if (!_newer_text.empty()) {
    if (!_back_up_damaged_file(_newer_text, true)) return false;
    _newer_text.clear();
  }
  // The writer forgets the copy of every profile it writes.
  std::shared_ptr<Json> before = _loaded;
  const bool before_is_written = _loaded_is_written;
  // The Dao-mark normaliser is idempotent on its own output, so its second
  // pass over the sorted record only restores the normaliser's key order: the
  // marks keep their sorted order, the rest is the clean record's.
  const Json& dao = json::object_ref(clean, "dao_marks");
  Json again{{"total_points", json::find(dao, "total_points") ? dao.at("total_points") : Json(0)},
             {"nodes", nullptr},
             {"unlocked_rewards", json::find(dao, "unlocked_rewards") ? dao.at("unlocked_rewards") : Json::array()},
             {"axis_points", json::object_ref(dao, "axis_points")}};
  if (_owner.in_memory()) {
    // In memory the file is the copy itself, its text made only if it is ever
    // read (the sorted copy's text is the file's): the sorted record is needed
    // only to normalise from, so its values move instead of being copied.
    Json ordered = profile_into_file_order(std::move(clean));
    Json& nodes = json::ensure_object(ordered, "dao_marks")["nodes"];
    again["nodes"] = nodes.is_object() ? std::move(nodes) : Json::object();
    auto kept = std::make_shared<Json>(_normalize_profile_of(ordered, &ordered, &again, true, true));
    _owner.write_store_record(_owner._user_profile_path(), kept, false);
    _keep_written(std::move(kept));
    return true;
  }
  // The clean record, sorted, serves the file's text and the copy kept in memory.
  const auto ordered = std::make_shared<const Json>(profile_into_file_order(std::move(clean)));
  if (!_owner.write_store_record(_owner._user_profile_path(), ordered, true)) {
    ++_change_serial;
    _loaded = std::move(before);
    _loaded_is_written = before_is_written;
    return false;
  }
  // What a read of the new file would give, key order included.
  again["nodes"] = json::object_ref(json::object_ref(*ordered, "dao_marks"), "nodes");
  // The clean record's id lists are the normaliser's own, and sorting keeps every list's order.
  // Its first whispers were filtered by the same table a moment ago.
  _keep_written(std::make_shared<Json>(_normalize_profile_of(*ordered, nullptr, &again, true, true)));
  return true;
}

const DaoMarkCatalogView* ProfileStore::_owner_catalog() const { return _owner.dao_mark_catalog(); }
const FirstWhisperView* ProfileStore::_owner_whispers() const { return _owner.first_whispers(); }

void ProfileStore::_keep_written(std::shared_ptr<Json> written) {
  ++_written_serial;
  ++_change_serial;
  _loaded = std::move(written);
  _loaded_is_written = true;
  _loaded_handed_over = false;
  _file_handed_over = false;
  _written_with_catalog = _owner.dao_mark_catalog();
  _written_with_whispers = _owner.first_whispers();
  _owner._clear_last_error();
}

bool ProfileStore::save_user_profile(const Json& profile) {
  Json clean = normalize_profile(profile);
  // A copy in memory means the file holds what was read or last written; a
  // file changed by other means drops the copy first. Only without one must
  // the stored file prove it may be replaced.
  if (!_loaded && !_loaded_handed_over && !_may_replace_stored_file()) return false;
  return _write(std::move(clean));
}

bool ProfileStore::save_settled_profile(Json profile, bool whispers_filtered, bool seen_ids_kept,
                                       const std::vector<std::string>* marks_added, bool life_settled) {
  // The seen ids just merged into this profile go on being indexed once it is
  // the written copy (a save leaves the list as it stands), and so do those
  // of the written copy kept as they were.
  const bool index_pending = std::exchange(_seen_index_pending, false);
  const bool index_kept = seen_ids_kept && _seen_index_serial != 0 && _seen_index_serial == _written_serial;
  // So do the merged recent-run ids, once the saved copy is seen to hold them.
  const bool recent_pending = std::exchange(_recent_ids_pending, false);
  _recent_ids_serial = 0;
  const bool saved = _save_settled(std::move(profile), whispers_filtered, marks_added, life_settled);
  if (saved && (index_pending || index_kept) && _loaded && _loaded_is_written &&
      json::array_ref(*_loaded, "seen_event_ids").size() == _seen_index.size())
    _seen_index_serial = _written_serial;
  if (saved && recent_pending && _loaded && _loaded_is_written && _holds_recent_ids(*_loaded))
    _recent_ids_serial = _written_serial;
  return saved;
}

bool ProfileStore::_holds_recent_ids(const Json& profile) const {
  const Json& list = json::array_ref(profile, "recent_run_event_ids");
  if (list.size() != _recent_ids.size() ||
      json::get_int(profile, "recent_run_boundary", -1) != static_cast<std::int64_t>(_recent_ids_newest))
    return false;
  auto id = _recent_ids.begin();
  for (const Json& v : list)
    if (!v.is_string() || v.get_ref<const std::string&>() != *id++) return false;
  return true;
}

bool ProfileStore::take_recent_run_ids(const View& profile, TextIdSet& ids, std::size_t& newest) {
  if (_recent_ids_serial == 0 || _recent_ids_serial != _written_serial || !is_written_copy(profile)) return false;
  ids.clear();
  std::swap(ids, _recent_ids);
  newest = _recent_ids_newest;
  _recent_ids_serial = 0;
  return true;
}

bool ProfileStore::_save_settled(Json profile, bool whispers_filtered, const std::vector<std::string>* marks_added,
                                 bool life_settled) {
  // Whether this is the written copy a settlement took over, nothing written since.
  const bool from_written = std::exchange(_settling_written_serial, 0) == _written_serial && _written_serial != 0;
  const auto stored = profile.is_object() ? profile.find("dao_marks") : profile.end();
  if (stored == profile.end() || !stored->is_object()) return save_user_profile(profile);
  // The normaliser skips the stored marks and takes these instead.
  Json dao = std::move(*stored);
  if (_owner.in_memory() && _newer_text.empty() && profile.contains(YIZE_GIFT_DONE_KEY) &&
      profile.contains(YIZE_SEEN_FINGERPRINT_KEY) && profile.contains(YIZE_CONSUME_ENABLED_KEY)) {
    // In memory the file is the copy itself, which is what normalising the
    // sorted clean record gives. With every key the normaliser adds already
    // there, normalising the sorted settled record gives it in one pass: the
    // members land in the same places, and the normaliser is idempotent.
    if (!_loaded && !_loaded_handed_over && !_may_replace_stored_file()) return false;
    const auto nodes = dao.find("nodes");
    const bool has_nodes = nodes != dao.end() && nodes->is_object();
    Json marks{{"total_points", json::find(dao, "total_points") ? std::move(dao["total_points"]) : Json(0)},
               {"nodes", has_nodes ? marks_into_file_order(std::move(*nodes), marks_added) : Json::object()},
               {"unlocked_rewards", json::find(dao, "unlocked_rewards") ? std::move(dao["unlocked_rewards"]) : Json::array()},
               {"axis_points", json::object_ref(dao, "axis_points")}};
    std::shared_ptr<Json> kept;
    if (life_settled && whispers_filtered && from_written && _keeps_settled_in_place(profile)) {
      // A finished life's settlement of the written copy: that copy was the
      // normaliser's own, and a settlement changes only what is made again here.
      kept = std::make_shared<Json>(std::move(profile));
      _settle_in_place(*kept, std::move(marks));
    } else {
      Json sorted = profile_into_file_order(std::move(profile), life_settled);
      kept = std::make_shared<Json>(_normalize_profile_of(sorted, &sorted, &marks, true, whispers_filtered, life_settled));
    }
    _owner.write_store_record(_owner._user_profile_path(), kept, false);
    _keep_written(std::move(kept));
    return true;
  }
  Json clean = _normalize_profile_of(profile, &profile, &dao, true, whispers_filtered);
  if (!_loaded && !_loaded_handed_over && !_may_replace_stored_file()) return false;
  return _write(std::move(clean));
}

bool ProfileStore::_keeps_settled_in_place(const Json& profile) const {
  // The members stand where the normaliser puts them: the defaults' first, in
  // their order, then the others by key (a key new to the copy fails this).
  _refresh_defaults();
  const Json::object_t& base = _normalize_base.get_ref<const Json::object_t&>();
  const Json::object_t& members = profile.get_ref<const Json::object_t&>();
  if (members.size() < base.size()) return false;
  auto member = members.begin();
  for (auto it = base.begin(); it != base.end(); ++it, ++member)
    if (member->first != it->first) return false;
  for (const std::string* last = nullptr; member != members.end(); last = &member->first, ++member)
    if ((last && !SaveManager::_key_before(*last, member->first)) || member->first == "dream_codex") return false;
  // The members taken as they stand have the form the normaliser takes.
  const auto is = [&](const char* key, bool (Json::*form)() const noexcept) {
    const Json* v = json::find(profile, key);
    return v && (v->*form)();
  };
  if (!is("meta_progression", &Json::is_object) || !is("lifetime_stats", &Json::is_object) ||
      !is("seen_event_ids", &Json::is_array) || !is("first_whispers_shown", &Json::is_array) ||
      !is("recent_run_event_ids", &Json::is_array))
    return false;
  const Json& recent = json::array_ref(profile, "recent_run_event_ids");
  const Json* boundary = json::find(profile, "recent_run_boundary");
  return recent.size() <= static_cast<std::size_t>(RECENT_CAP) && boundary && boundary->is_number_integer() &&
         !boundary->is_number_unsigned() && boundary->get<std::int64_t>() >= 0 &&
         boundary->get<std::int64_t>() <= static_cast<std::int64_t>(recent.size());
}

void ProfileStore::_settle_in_place(Json& profile, Json marks) const {
  // What normalising the sorted record would change of the written copy's
  // members as a settlement leaves them; the rest stands as it is.
  profile["dao_marks"] = std::move(marks);
  normalize_fulfillment_counts(profile["fulfillment_counts"]);
  const auto sort_member = [](Json& record, const char* key) {
    if (const auto it = record.find(key); it != record.end()) *it = SaveManager::_into_file_order(std::move(*it));
  };
  sort_member(profile["lifetime_stats"], "ending_type_counts");
  // The two a settlement writes anew.
  sort_member(profile, EndingArchiveStore::LAST_SETTLED_LIFE_KEY);
  sort_member(profile, "pending_possession_refund");
  profile["updated_at_unix"] = _owner._now();
}

Json ProfileStore::take_profile_to_settle(View held) {
  // A settled save of the written copy handed over here may keep it member by member.
  _settling_written_serial = marks_normalized_in(held) && whispers_filtered_in(held) ? _written_serial : 0;
  if (!held) return Json::object();
  const bool own_copy = held == _loaded;
  if (!own_copy) return *held;
  held.reset();
  // In memory the file may be this very copy: then it goes over with it, and
  // until the settled save lands there is no file (see _load).
  const fs::path path = _owner._user_profile_path();
  const bool file_is_copy = _owner._memory_file_holds(path, _loaded.get());
  if (_loaded.use_count() != (file_is_copy ? 2 : 1)) return *_loaded;
  Json profile = std::move(*_loaded);
  if (file_is_copy) {
    std::error_code ec;
    _owner._remove_store_file(path, ec);
  }
  forget_loaded_copy();
  _loaded_handed_over = true;
  _file_handed_over = file_is_copy;
  return profile;
}

bool ProfileStore::reset_to_fresh() { return _write(normalize_profile(default_profile())); }

// --- what the archive folds in ---

ProfileStore::PlayedIdsRead::PlayedIdsRead(const std::vector<std::string>& played) {
  _ids.reserve(played.size());
  std::string buffer;
  for (const std::string& raw : played) {
    std::string_view id = text::trim_into(raw, buffer);
    if (id.empty() || starts_with_at(id)) continue;
    // A text trimming made is kept: the buffer serves the next one.
    if (id.data() == buffer.data()) id = _trimmed.emplace_back(buffer);
    _ids.push_back(id);
  }
}

std::int64_t ProfileStore::merge_seen_event_ids(Json& profile, const PlayedIdsRead& played, bool list_clean,
                                                bool written_copy) {
  const std::vector<std::string_view>& played_ids = played.ids();
  const bool index_held = written_copy && _seen_index_serial != 0 && _seen_index_serial == _written_serial;
  // Until the merged list is saved, no index stands for a written copy.
  _seen_index_serial = 0;
  _seen_index_pending = false;
  const auto stored = profile.is_object() ? profile.find("seen_event_ids") : profile.end();
  // The index, built again from the merged list (clean in every path below).
  const auto index_anew = [this](const Json::array_t& list) {
    _seen_index.clear();
    _seen_index_pending = _seen_index.extend(list);
  };
  if (index_held && list_clean && stored != profile.end() && stored->is_array()) {
    Json::array_t& list = stored->get_ref<Json::array_t&>();
    // The index was made of this very list: its length and last entry agree.
    const bool agrees = _seen_index.size() == list.size() &&
                        (list.empty() || (list.back().is_string() &&
                                          _seen_index.find(list, list.back().get_ref<const std::string&>()) ==
                                              static_cast<std::int64_t>(list.size()) - 1));
    if (agrees) {
      // Each played id asked of the index, the new ones added in order, once.
      std::int64_t added = 0;
      for (const std::string_view id : played_ids) {
        if (_seen_index.find(list, id) >= 0) continue;
        list.emplace_back(std::string(id));
        _seen_index.extend(list);
        ++added;
      }
      _seen_index_pending = _seen_index.size() == list.size();
      return added;
    }
  }
  if (list_clean && stored != profile.end() && stored->is_array()) {
    // The played ids not seen yet, in order, each once: one look-up per stored
    // id into their small set, none of the stored ids put in a set.
    std::vector<std::string> fresh;
    fresh.reserve(played_ids.size());
    std::unordered_map<std::string_view, std::size_t, TextKeyHash> place;  // id -> its place in `fresh`
    place.reserve(played_ids.size());
    for (const std::string_view id : played_ids) {
      if (place.contains(id)) continue;
      fresh.emplace_back(id);
      place.emplace(fresh.back(), fresh.size() - 1);
    }
    std::vector<char> stored_already(fresh.size(), 0);
    Json::array_t& list = stored->get_ref<Json::array_t&>();
    if (!place.empty())
      for (const Json& v : list)
        if (auto it = place.find(v.get_ref<const std::string&>()); it != place.end()) stored_already[it->second] = 1;
    place.clear();  // its views are into the texts about to move
    std::int64_t added = 0;
    list.reserve(list.size() + fresh.size());
    for (std::size_t i = 0; i < fresh.size(); ++i) {
      if (stored_already[i]) continue;
      list.emplace_back(std::move(fresh[i]));
      ++added;
    }
    index_anew(list);
    return added;
  }
  // Otherwise a clean stored list is taken over as it stands; its place is filled again below.
  // Room for every id up front (the views the set holds are into the texts
  // themselves); the set that proves the stored list clean then serves as is.
  TextSet known;
  const auto know_all = [&](Json::array_t& list) {
    list.reserve(list.size() + played_ids.size());
    known.reserve(list.size() + played_ids.size());
    for (const Json& v : list) {
      if (!v.is_string()) return false;
      const std::string& id = v.get_ref<const std::string&>();
      if (id.empty() || !is_trimmed(id) || !known.insert(id).second) return false;
    }
    return true;
  };
  Json seen = Json::array();
  if (stored != profile.end()) {
    if (stored->is_array() && know_all(stored->get_ref<Json::array_t&>())) {
      seen = std::move(*stored);
    } else {
      known.clear();
      seen = to_array(clean_text_list(&*stored));
      know_all(seen.get_ref<Json::array_t&>());
    }
  }
  Json::array_t& list = seen.get_ref<Json::array_t&>();
  if (stored == profile.end()) know_all(list);
  std::int64_t added = 0;
  for (const std::string_view id : played_ids) {
    if (known.contains(id)) continue;
    list.emplace_back(std::string(id));
    known.insert(list.back().get_ref<const std::string&>());
    ++added;
  }
  known.clear();
  index_anew(list);
  profile["seen_event_ids"] = std::move(seen);
  return added;
}


}  // namespace xianlu
