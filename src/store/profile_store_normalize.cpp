// ProfileStore: the default profile and the normaliser every save and read
// passes a profile through (settings, lifetime statistics, the id lists and
// counts, the unlock flags and the meta progression).

#include <algorithm>
#include <array>
#include <unordered_set>
#include <utility>

#include "core/text.h"
#include "core/text_controls.h"
#include "data/realm_table.h"
#include "dao_marks/dao_mark_conditions.h"
#include "progression/fulfillment_tier_definitions.h"
#include "progression/meta_progression_definitions.h"
#include "store/profile_normal_form.h"
#include "store/profile_store.h"
#include "store/save_manager.h"

namespace xianlu {

using MPD = MetaProgressionDefinitions;
using namespace profile_normal_form;

std::vector<std::string> profile_normal_form::clean_text_list(const Json* stored) {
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

Json profile_normal_form::to_array(std::vector<std::string> list) {
  Json out = Json::array();
  Json::array_t& items = out.get_ref<Json::array_t&>();
  items.reserve(list.size());
  for (auto& s : list) items.emplace_back(std::move(s));
  return out;
}

bool profile_normal_form::is_trimmed(const std::string& s) {
  std::string trimmed;
  return text::trim_into(s, trimmed) == s;
}

namespace {

constexpr std::array<std::string_view, 6> UNLOCK_FLAGS = {
    "origin_editor_unlocked",   "talent_preview_unlocked", "dao_mark_gallery_unlocked",
    "royal_orphan_unlocked",    "medicine_child_unlocked", "sect_heaven_chosen_unlocked"};

std::int64_t whole_at_least_zero(const Json& v) {
  return std::max<std::int64_t>(0, json::to_int(v, 0));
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

// A stored member read in place, null when missing: what `src.at(key)` or a
// null gives, without copying the member.
const Json& member_or_null(const Json& src, std::string_view key) {
  static const Json null;
  const Json* v = json::find(src, key);
  return v ? *v : null;
}

}  // namespace

Json profile_normal_form::normal_fulfillment_counts(const Json* stored) {
  Json fulfillment = clean_count_map(stored);
  Json tiers = Json::object();
  for (auto tier : FulfillmentTierDefinitions::TIER_ORDER)
    if (const Json* n = json::find(fulfillment, tier)) tiers[std::string(tier)] = *n;
  return tiers;
}

void profile_normal_form::normalize_fulfillment_counts(Json& counts) {
  // Normal counts are tiers of the order, in that order, each a whole number at least zero.
  const auto& order = FulfillmentTierDefinitions::TIER_ORDER;
  bool normal = counts.is_object();
  auto next = order.begin();
  for (auto it = counts.begin(); normal && it != counts.end(); ++it) {
    next = std::find(next, order.end(), it.key());
    const Json& n = it.value();
    normal = next != order.end() && n.is_number_integer() && !n.is_number_unsigned() && n.get<std::int64_t>() >= 0;
    if (normal) ++next;
  }
  if (!normal) counts = normal_fulfillment_counts(&counts);
}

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

}  // namespace xianlu
