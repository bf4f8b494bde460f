#include "store/profile_store.h"

#include <algorithm>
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
#include "data/realm_table.h"
#include "dao_marks/dao_mark_conditions.h"
#include "progression/fulfillment_tier_definitions.h"
#include "progression/meta_progression_definitions.h"
#include "store/ending_archive_store.h"
#include "store/save_manager.h"

namespace xianlu {

namespace fs = std::filesystem;
using MPD = MetaProgressionDefinitions;

namespace {

// Sets of ids and texts looked up once each: a word or two of the text hashed, no call.
using TextSet = std::unordered_set<std::string_view, TextKeyHash>;

constexpr std::array<std::string_view, 6> UNLOCK_FLAGS = {
    "origin_editor_unlocked",   "talent_preview_unlocked", "dao_mark_gallery_unlocked",
    "royal_orphan_unlocked",    "medicine_child_unlocked", "sect_heaven_chosen_unlocked"};



std::int64_t whole_at_least_zero(const Json& v) {
  return std::max<std::int64_t>(0, json::to_int(v, 0));
}

// Trimmed texts, empty and repeated entries dropped, first occurrence kept.
std::vector<std::string> clean_text_list(const Json* stored) {
  std::vector<std::string> out;
  if (!stored || !stored->is_array()) return out;
  // Room for every entry up front, so the views the set holds into `out` stay put.
  out.reserve(stored->size());
  TextSet seen;
  seen.reserve(stored->size());
  for (const Json& v : *stored) {
    std::string s = v.is_string() ? text::trim(v.get_ref<const std::string&>()) : text::trim(json::loose_text(v));
    if (s.empty() || seen.contains(s)) continue;
    out.push_back(std::move(s));
    seen.insert(out.back());
  }
  return out;
}

// The texts move into the array: every caller is done with its list.
Json to_array(std::vector<std::string> list) {
  Json out = Json::array();
  Json::array_t& items = out.get_ref<Json::array_t&>();
  items.reserve(list.size());
  for (auto& s : list) items.emplace_back(std::move(s));
  return out;
}

// Whether trimming leaves the text as it is.
bool is_trimmed(const std::string& s) {
  std::string trimmed;
  return text::trim_into(s, trimmed) == s;
}

// Whether `clean_text_list` would give the list back as it is: texts only,
// trimmed, none empty, none twice.
bool is_clean_text_list(const Json& list) {
  if (!list.is_array()) return false;
  TextSet seen;
  seen.reserve(list.size());
  for (const Json& v : list) {
    if (!v.is_string()) return false;
    const std::string& s = v.get_ref<const std::string&>();
    if (s.empty() || !is_trimmed(s) || !seen.insert(s).second) return false;
  }
  return true;
}

// `to_array(clean_text_list(stored))`, without rebuilding a list that is clean already.
Json clean_text_array(const Json* stored) {
  if (stored && is_clean_text_list(*stored)) return *stored;
  return to_array(clean_text_list(stored));
}

// Whether a map of counts is as the normaliser leaves one: names trimmed and
// never empty, counts whole numbers of their own kind and never below 0.
bool is_clean_count_map(const Json& counts) {
  if (!counts.is_object()) return false;
  for (auto it = counts.begin(); it != counts.end(); ++it) {
    const Json& n = it.value();
    if (it.key().empty() || !is_trimmed(it.key())) return false;
    if (!n.is_number_integer() || n.is_number_unsigned() || n.get<std::int64_t>() < 0) return false;
  }
  return true;
}

// Counter maps: names as text, counts whole and never below 0.
Json clean_count_map(const Json* stored) {
  Json out = Json::object();
  if (!stored || !stored->is_object()) return out;
  Json::object_t& counts = out.get_ref<Json::object_t&>();
  counts.reserve(stored->size());
  for (auto it = stored->begin(); it != stored->end(); ++it)
    counts.emplace(it.key(), whole_at_least_zero(it.value()));
  return out;
}

// Members of the default profile that the normaliser rebuilds from the stored
// record without reading what the copy step put there.
constexpr std::array<std::string_view, 12> REBUILT_DEFAULT_KEYS = {
    "version",        "theme",         "font_size",          "seen_event_ids",      "first_whispers_shown",
    "fulfillment_counts", "lifetime_stats", "meta_counters", "ending_text_counts", "yize_stacks",
    "recent_run_event_ids", "recent_run_boundary"};

bool is_rebuilt_default_key(std::string_view k) {
  return std::find(REBUILT_DEFAULT_KEYS.begin(), REBUILT_DEFAULT_KEYS.end(), k) != REBUILT_DEFAULT_KEYS.end();
}

// Stored members the normaliser does not copy over: the four it builds from
// the stored record in steps of their own, and the rebuilt defaults.
bool is_built_apart(std::string_view k) {
  static constexpr std::array<std::string_view, 4> OWN_STEPS = {"unlocks", "audio", "dao_marks", "meta_progression"};
  return std::find(OWN_STEPS.begin(), OWN_STEPS.end(), k) != OWN_STEPS.end() || is_rebuilt_default_key(k);
}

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

// A stored member read in place, null when missing: what `src.at(key)` or a
// null gives, without copying the member.
const Json& member_or_null(const Json& src, std::string_view key) {
  static const Json null;
  const Json* v = json::find(src, key);
  return v ? *v : null;
}

std::string error_code_text(int code) { return std::to_string(code); }

// The fulfillment counts as the normaliser keeps them: clean, in tier order.
Json normal_fulfillment_counts(const Json* stored) {
  Json fulfillment = clean_count_map(stored);
  Json tiers = Json::object();
  for (auto tier : FulfillmentTierDefinitions::TIER_ORDER)
    if (const Json* n = json::find(fulfillment, tier)) tiers[std::string(tier)] = *n;
  return tiers;
}

}  // namespace

// --- defaults and normalisation ---

void ProfileStore::_refresh_defaults() const {
  // Every save normalises onto the defaults: but for its two times they
  // follow only the catalogue and the starting sand, so they are made once.
  const DaoMarkCatalogView* catalog = _owner.dao_mark_catalog();
  const std::int64_t sand = MPD::initial_reincarnation_sand();
  if (!_defaults.is_null() && _defaults_catalog == catalog && _defaults_sand == sand) return;
  _defaults = _build_default_profile();
  _defaults_catalog = catalog;
  _defaults_sand = sand;
  // The normaliser builds these again from the stored record whatever it
  // holds: their places are kept, their defaults never copied.
  _normalize_base = _defaults;
  for (auto it = _normalize_base.begin(); it != _normalize_base.end(); ++it)
    if (is_rebuilt_default_key(it.key()) || it.key() == "audio" || it.key() == "dao_marks" ||
        it.key() == "meta_progression" || it.key() == "updated_at_unix")
      it.value() = nullptr;
}

Json ProfileStore::default_profile() const {
  double now = _owner._now();
  _refresh_defaults();
  Json profile = _defaults;
  profile["created_at_unix"] = now;
  profile["updated_at_unix"] = now;
  return profile;
}

Json ProfileStore::_build_default_profile() const {
  const double now = 0;
  Json unlocks = Json::object();
  for (auto flag : UNLOCK_FLAGS) unlocks[std::string(flag)] = false;
  Json profile{
      {"version", SaveManager::USER_PROFILE_VERSION},
      {"profile_id", "local"},
      {"theme", SaveManager::DEFAULT_VISUAL_THEME},
      {"font_size", SaveManager::DEFAULT_FONT_SIZE},
      {"created_at_unix", now},
      {"updated_at_unix", now},
      {"unlocks", unlocks},
      {"audio", SaveManager::DEFAULT_AUDIO_SETTINGS()},
      {"dao_marks", normalize_dao_mark_profile(Json::object())},
      {"meta_progression", MPD::default_meta_progression(0, 0)},
      {"seen_event_ids", Json::array()},
      {"first_whispers_shown", Json::array()},
      {"fulfillment_counts", Json::object()},
      {"lifetime_stats", normalize_lifetime_stats(Json::object())},
      {"meta_counters", Json::object()},
      {"ending_text_counts", Json::object()},
      {"recent_run_event_ids", Json::array()},
      {"recent_run_boundary", 0},
      {"sand_claim_intro_done", false},
      {"yize_stacks", Json::object()},
      {"cs_redeemed_codes", Json::array()},
      {"sand_promo_redeemed_codes", Json::array()},
  };
  return profile;
}

Json ProfileStore::normalize_audio_settings(const Json& raw) {
  // Every save normalises the settings: the defaults are built once and copied.
  static const Json defaults = SaveManager::DEFAULT_AUDIO_SETTINGS();
  Json out = defaults;
  if (!raw.is_object()) return out;
  for (auto it = out.begin(); it != out.end(); ++it) {
    const Json* v = json::find(raw, it.key());
    if (!v) continue;
    if (text::ends_with(it.key(), "_enabled"))
      it.value() = json::loose_bool(*v, it.value().get<bool>());
    else if (v->is_number())
      it.value() = clamp_low_first(json::to_real(*v), 0.0, 1.0);
  }
  return out;
}

std::string ProfileStore::normalize_theme(const Json& theme) {
  std::string t = json::loose_text(theme);
  for (auto id : SaveManager::SUPPORTED_VISUAL_THEMES)
    if (t == id) return t;
  return SaveManager::DEFAULT_VISUAL_THEME;
}

std::string ProfileStore::normalize_font_size(const Json& mode) {
  std::string m = json::loose_text(mode);
  for (auto id : SaveManager::SUPPORTED_FONT_SIZES)
    if (m == id) return m;
  return SaveManager::DEFAULT_FONT_SIZE;
}

Json ProfileStore::normalize_lifetime_stats(const Json& raw) { return lifetime_stats_of(raw, false); }

Json ProfileStore::normalize_lifetime_stats(Json&& raw) { return lifetime_stats_of(raw, true); }

Json ProfileStore::lifetime_stats_of(const Json& raw, bool take) {
  const Json& src = raw.is_object() ? raw : json::empty_object();
  std::int64_t top_realm = static_cast<std::int64_t>(RealmTable::REALMS.size()) - 1;
  const Json* counts_found = json::find(src, "ending_type_counts");
  const Json& stored_counts = json::object_ref(src, "ending_type_counts");
  // Clean lists and counts are given back as they stand, in their order:
  // moved out of a record handed over, copied otherwise (never the shared empty record).
  const auto kept = [take](const Json& v) { return take ? Json(std::move(const_cast<Json&>(v))) : Json(v); };
  const Json* stored_types = json::find(src, "ending_types");
  Json types = stored_types && is_clean_text_list(*stored_types) ? kept(*stored_types)
                                                                 : to_array(clean_text_list(stored_types));
  Json counts = !is_clean_count_map(stored_counts) ? Json::object()
                : &stored_counts == counts_found  ? kept(stored_counts)
                                                  : Json::object();
  if (counts.empty())
    for (auto it = stored_counts.begin(); it != stored_counts.end(); ++it) {
      std::string key = text::trim(it.key());
      if (key.empty()) continue;
      std::int64_t n = whole_at_least_zero(it.value());
      counts[key] = counts.contains(key) ? saturating_add(json::to_int(counts[key]), n) : n;
    }
  // Member by member: a braced record would copy the two lists once more.
  Json out = Json::object();
  Json::object_t& members = out.get_ref<Json::object_t&>();
  members.reserve(5);
  members.emplace("demon_deaths", std::max<std::int64_t>(0, json::get_int(src, "demon_deaths", 0)));
  members.emplace("ending_types", std::move(types));
  members.emplace("ending_type_counts", std::move(counts));
  members.emplace("max_realm", clamp_low_first<std::int64_t>(json::get_int(src, "max_realm", 0), 0, top_realm));
  members.emplace("max_age", std::max<std::int64_t>(0, json::get_int(src, "max_age", 0)));
  return out;
}

Json ProfileStore::normalize_profile(const Json& raw) const { return _normalize_profile(raw, nullptr); }

Json ProfileStore::_normalize_profile(const Json& raw, Json* dao_marks, bool id_lists_clean) const {
  return _normalize_profile_of(raw, nullptr, dao_marks, id_lists_clean);
}

Json ProfileStore::_normalize_profile(Json&& raw, Json* dao_marks, bool id_lists_clean) const {
  return _normalize_profile_of(raw, &raw, dao_marks, id_lists_clean);
}

Json ProfileStore::_normalize_profile_of(const Json& raw, Json* owned, Json* dao_marks, bool id_lists_clean,
                                         bool whispers_filtered, bool life_settled) const {
  const Json& src = raw.is_object() ? raw : json::empty_object();
  if (!raw.is_object()) owned = nullptr;
  // A stored value the result keeps as it is: moved out of a record the
  // normaliser was handed (`owned` is `raw` itself), copied otherwise.
  const auto take = [owned](const Json& v) { return owned ? Json(std::move(const_cast<Json&>(v))) : Json(v); };
  // 1-2. Defaults, then every stored key but the four rebuilt below.
  const double now = _owner._now();
  _refresh_defaults();
  Json p = _normalize_base;
  p["created_at_unix"] = now;
  for (auto it = src.begin(); it != src.end(); ++it) {
    const std::string& k = it.key();
    // Keys of the defaults that are rebuilt below from `src` keep their place
    // there: a copy of their stored value would only be thrown away.
    if (is_built_apart(k)) continue;
    // The three below are read from `src` again.
    const bool read_again = k == YIZE_GIFT_DONE_KEY || k == YIZE_SEEN_FINGERPRINT_KEY || k == YIZE_CONSUME_ENABLED_KEY;
    p[k] = read_again ? Json(it.value()) : take(it.value());
  }
  // 3. Stored unlock flags merge in as bools; the sync below recomputes the six.
  for (auto it = json::object_ref(src, "unlocks").begin(); it != json::object_ref(src, "unlocks").end();
       ++it)
    p["unlocks"][it.key()] = json::loose_bool(it.value(), false);
  // 4.
  p["version"] = SaveManager::USER_PROFILE_VERSION;
  p["theme"] = normalize_theme(member_or_null(src, "theme"));
  p["font_size"] = normalize_font_size(member_or_null(src, "font_size"));
  p["audio"] = normalize_audio_settings(json::object_ref(src, "audio"));
  p["dao_marks"] = dao_marks ? std::move(*dao_marks) : normalize_dao_mark_profile(json::object_ref(src, "dao_marks"));
  // 5.
  // Lists known clean are taken as they stand (cleaning gives them back unchanged).
  const auto id_list = [&](const char* key) {
    const Json* stored = json::find(src, key);
    return id_lists_clean && stored && stored->is_array() ? take(*stored) : clean_text_array(stored);
  };
  p["seen_event_ids"] = id_list("seen_event_ids");
  const Json* shown = json::find(src, "first_whispers_shown");
  if (whispers_filtered && shown && shown->is_array()) {
    // Cleaning and filtering give such a list back unchanged.
    p["first_whispers_shown"] = take(*shown);
  } else {
    std::vector<std::string> whispers = clean_text_list(shown);
    if (const FirstWhisperView* table = _owner.first_whispers())
      std::erase_if(whispers, [&](const std::string& id) { return !table->has_id(id); });
    p["first_whispers_shown"] = to_array(std::move(whispers));
  }
  p["fulfillment_counts"] = normal_fulfillment_counts(json::find(src, "fulfillment_counts"));
  const Json& stats = json::object_ref(src, "lifetime_stats");
  // A settled life's statistics are the normaliser's own with that life folded in.
  if (life_settled && json::find(src, "lifetime_stats") == &stats)
    p["lifetime_stats"] = take(stats);
  else
    p["lifetime_stats"] = owned ? normalize_lifetime_stats(std::move(const_cast<Json&>(stats)))
                                : normalize_lifetime_stats(stats);
  // A clean map is what cleaning gives back: one handed over is taken as it stands.
  const auto count_map = [&](const char* key) {
    const Json* stored = json::find(src, key);
    return owned && stored && is_clean_count_map(*stored) ? take(*stored) : clean_count_map(stored);
  };
  p["meta_counters"] = count_map("meta_counters");
  p["ending_text_counts"] = count_map("ending_text_counts");
  p["sand_claim_intro_done"] = json::loose_bool(p["sand_claim_intro_done"], false);
  Json yize = Json::object();
  const Json& stacks = json::object_ref(src, "yize_stacks");
  for (auto target : YIZE_TARGETS)
    if (const Json* v = json::find(stacks, target)) yize[std::string(target)] = whole_at_least_zero(*v);
  p["yize_stacks"] = std::move(yize);
  p[YIZE_GIFT_DONE_KEY] = json::loose_bool(member_or_null(src, YIZE_GIFT_DONE_KEY), false);
  p[YIZE_SEEN_FINGERPRINT_KEY] = json::loose_text(member_or_null(src, YIZE_SEEN_FINGERPRINT_KEY));
  p[YIZE_CONSUME_ENABLED_KEY] = json::get_bool(src, YIZE_CONSUME_ENABLED_KEY, true);
  // 6.
  p.erase("dream_codex");
  // 7.
  Json recent = id_list("recent_run_event_ids");
  if (recent.size() > static_cast<std::size_t>(RECENT_CAP))
    recent.get_ref<Json::array_t&>().resize(static_cast<std::size_t>(RECENT_CAP));
  std::int64_t len = static_cast<std::int64_t>(recent.size());
  p["recent_run_event_ids"] = std::move(recent);
  p["recent_run_boundary"] = json::has(src, "recent_run_boundary")
                                 ? clamp_low_first<std::int64_t>(json::get_int(src, "recent_run_boundary", 0), 0, len)
                                 : len;
  // 8-9. A settled life's progression is what normalising it again with these
  // marks gives (the normaliser is idempotent on it), and its flags follow it already.
  const Json* progression = life_settled ? json::find(src, "meta_progression") : nullptr;
  if (progression && progression->is_object()) {
    p["meta_progression"] = take(*progression);
  } else {
    std::int64_t lit = static_cast<std::int64_t>(json::object_ref(p["dao_marks"], "nodes").size());
    p["meta_progression"] = MPD::normalize_meta_progression(member_or_null(src, "meta_progression"),
                                                            json::get_int(p["dao_marks"], "total_points"), lit);
    _apply_unlock_flags(p);
  }
  // 10.
  p["updated_at_unix"] = _owner._now();
  return p;
}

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
  Json& counts = profile["fulfillment_counts"];
  counts = normal_fulfillment_counts(&counts);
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

std::int64_t ProfileStore::merge_seen_event_ids(Json& profile, const std::vector<std::string>& played_ids,
                                                bool list_clean, bool written_copy) {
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
      std::string buffer;
      for (const auto& raw : played_ids) {
        const std::string_view id = text::trim_into(raw, buffer);
        if (id.empty() || starts_with_at(id) || _seen_index.find(list, id) >= 0) continue;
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
    for (const auto& raw : played_ids) {
      std::string id = text::trim(raw);
      if (id.empty() || starts_with_at(id) || place.contains(id)) continue;
      fresh.push_back(std::move(id));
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
  for (const auto& raw : played_ids) {
    std::string id = text::trim(raw);
    if (id.empty() || starts_with_at(id) || known.contains(id)) continue;
    list.emplace_back(std::move(id));
    known.insert(list.back().get_ref<const std::string&>());
    ++added;
  }
  known.clear();
  index_anew(list);
  profile["seen_event_ids"] = std::move(seen);
  return added;
}


}  // namespace xianlu
