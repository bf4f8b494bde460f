/*
 * Loads the event files of one content folder and supplies the word lists and key tables their
 * entries are compared with. load_event_files produces the EventFile values, events_of opens the
 * array inside one, and label_of names an entry for messages. check_keys then holds a record
 * against a table from event_keys, option_keys or effect_keys and writes mismatches into a Faults
 * owned by the caller. The lists and tables are function-local statics, built on first use and
 * shared by const reference afterwards. A file that could not be read keeps its status and shows
 * up as having no events, so status has to be looked at separately.
 */
#pragma once
// The shipped event content's files, vocabularies and value shapes, which
// the checks of content_check.h read. Every check appends one line per fault,
// naming the file and the event ("events_qi.json event:v19.qi.regular.x: ..."),
// so one run lists every fault at once instead of stopping at the first.

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "core/content.h"
#include "core/json.h"
#include "core/lookup.h"
#include "core/text.h"
#include "data/rarity_table.h"
#include "data/stat_table.h"
#include "event/event_pool.h"
#include "numeric/numeric_model_checks.h"

namespace xianlu::content_check {

// Passed by reference through a run of checks. Lines stay in the order they were added, so the
// report follows the order in which files and events were visited.
struct Faults {
  std::vector<std::string> lines;

  // The file name and one space come first. The tests match that prefix, so a change to the layout
  // here has to be made there too.
  void add(std::string_view file, std::string_view id, std::string_view what) {
    lines.push_back(std::string(file) + " " + std::string(id) + ": " + std::string(what));
  }
  bool empty() const { return lines.empty(); }
  // With no faults this still returns "0 fault(s):", so test with empty() and not by looking for
  // an empty report.
  std::string report() const {
    std::string out = std::to_string(lines.size()) + " fault(s):";
    for (const std::string& l : lines) out += "\n  " + l;
    return out;
  }
};

// Quotes inside s are not escaped; the result is meant for reading, not for parsing back.
inline std::string q(std::string_view s) { return "'" + std::string(s) + "'"; }

// Which rules apply depends on how the pool reads the file.
enum class FileKind { realm, talent, side };

struct EventFile {
  std::string path;  // content path
  std::string name;  // file name, for messages
  FileKind kind = FileKind::side;
  // Starts as missing so that an EventFile nobody has filled in yields no events from events_of.
  ReadStatus status = ReadStatus::missing;
  Json root;
};

// Has no trailing slash; kind_of and load_event_files put one between the folder and the file
// name.
inline constexpr const char* EVENT_DIR = "assets/data/v19";

inline FileKind kind_of(std::string_view name, const std::vector<std::string>& realm_paths,
                        std::string_view talent_path) {
  // The lists passed in hold whole content paths, so the bare name is expanded before comparing:
  // "events_qi.json" becomes "assets/data/v19/events_qi.json". The match is exact, and a path
  // spelt differently ends up as side.
  const std::string path = std::string(EVENT_DIR) + "/" + std::string(name);
  // Tested before the realm list, so a path present in both counts as talent.
  if (path == talent_path) return FileKind::talent;
  if (std::find(realm_paths.begin(), realm_paths.end(), path) != realm_paths.end()) return FileKind::realm;
  return FileKind::side;
}

// Every events_*.json of the content folder, by name.
inline std::vector<EventFile> load_event_files(const std::vector<std::string>& realm_paths,
                                               std::string_view talent_path) {
  std::vector<EventFile> files;
  std::error_code ec;
  // Given an error_code, the iterator does not throw when the folder cannot be opened but starts
  // at its end. The result is then an empty list, which looks the same as a folder without event
  // files.
  for (const auto& entry : std::filesystem::directory_iterator(ContentDir::resolve(EVENT_DIR), ec)) {
    const std::string name = entry.path().filename().string();
    if (!text::starts_with(name, "events_") || !text::ends_with(name, ".json")) continue;
    EventFile f;
    f.name = name;
    f.path = std::string(EVENT_DIR) + "/" + name;
    f.kind = kind_of(name, realm_paths, talent_path);
    JsonRead read = ContentDir::read_json(f.path);
    // A file that fails to read is still added to the list with its status, so that a check can
    // name it.
    f.status = read.status;
    f.root = std::move(read.value);
    files.push_back(std::move(f));
  }
  // Directory iteration has no defined order. Sorting by name keeps the order of the faults the
  // same on every machine.
  std::sort(files.begin(), files.end(), [](const EventFile& a, const EventFile& b) { return a.name < b.name; });
  return files;
}

// The entries of the file's "events" array, or an empty array.
inline const Json& events_of(const EventFile& f) {
  // An unreadable file, a root that is no object and an absent or mistyped "events" all end as the
  // same empty array. On success the reference points into f.root, so f must outlive its use.
  if (f.status != ReadStatus::ok || !f.root.is_object()) return json::empty_array();
  const Json* events = json::find(f.root, "events");
  return events && events->is_array() ? *events : json::empty_array();
}

inline std::string label_of(const Json& event, std::size_t index) {
  // The index is zero-based but printed from one: index 0 without an id gives "event #1 (no id)".
  // The object test comes first because an array entry may be any JSON value.
  std::string id = event.is_object() ? json::get_string(event, "id") : "";
  return id.empty() ? "event #" + std::to_string(index + 1) + " (no id)" : id;
}

// --- Vocabularies ---

inline const std::vector<std::string_view>& life_stages() {
  // The first three stages belong to mortal life, the other five to the realms. realm_segment and
  // is_realm_stage spell the same names out again, so a new stage has to be added in all three
  // places.
  static const std::vector<std::string_view> v = {"youth",      "mid",         "old",          "qi",
                                                  "foundation", "golden_core", "nascent_soul", "spirit_transformation"};
  return v;
}

// The realm segment of an id for each stage.
inline std::string realm_segment(std::string_view stage) {
  // Three stages share one segment, so a stage gives its segment but "mortal" cannot be turned
  // back into a stage.
  if (stage == "youth" || stage == "mid" || stage == "old") return "mortal";
  if (stage == "qi") return "qi";
  if (stage == "foundation") return "fd";
  if (stage == "golden_core") return "gc";
  if (stage == "nascent_soul") return "ys";
  if (stage == "spirit_transformation") return "st";
  // An empty result marks a word that is no stage. That includes "mortal" itself, which is a
  // segment: realm_segment("mortal") returns "".
  return "";
}

// True for the stages realm_segment does not map to "mortal"; an unknown word gives false, just
// like "old".
inline bool is_realm_stage(std::string_view stage) {
  return stage == "qi" || stage == "foundation" || stage == "golden_core" || stage == "nascent_soul" ||
         stage == "spirit_transformation";
}

// A linear, case-sensitive scan. The elements need only convert to string_view, so arrays of
// literals and of strings both work.
template <typename Array>
bool in(const Array& arr, std::string_view s) {
  for (const auto& x : arr)
    if (std::string_view(x) == s) return true;
  return false;
}
// The same scan for tables of pairs. It compares the first half of each pair and ignores the
// second.
template <typename Pairs>
bool in_keys(const Pairs& arr, std::string_view s) {
  for (const auto& [k, v] : arr)
    if (std::string_view(k) == s) return true;
  return false;
}

// These three ask the game's own tables, so a name added there is accepted here without a change.
inline bool is_stat(std::string_view s) { return in(StatTable::STAT_NAMES, s); }
inline bool is_rarity(std::string_view s) { return in(RarityTable::RARITIES, s); }
// Compares the keys of the table, so a display name is not accepted as a content type.
inline bool is_content_type(std::string_view s) { return in_keys(StatTable::CONTENT_TYPE_DISPLAY_NAMES, s); }

// The profiles are records with a key member and not pairs, hence a loop of its own in place of
// in_keys.
inline bool is_check_difficulty(std::string_view d) {
  for (const auto& p : NumericModel::EVENT_CHECK_PROFILES)
    if (p.key == d) return true;
  return false;
}

// The placeholders the text pipeline fills in.
inline const std::set<std::string, std::less<>>& known_placeholders() {
  // The braces are part of each entry, so look up "{sect_name}" and not "sect_name". std::less<>
  // allows lookup by string_view without building a string.
  static const std::set<std::string, std::less<>> s = {
      "{sect_name}",      "{skill_name}",        "{fresh_skill_name}",  "{skill_theme}",       "{talisman_name}",
      "{high_sect_name}", "{alliance_names}",    "{pill_name}",         "{sect_name_1}",       "{sect_name_2}",
      "{sect_name_3}",    "{sect_align_word_1}", "{sect_align_word_2}", "{sect_align_word_3}", "{player_name}",
      "{dao_title}",      "{dao_honor}",         "{realm_name}",        "{spouse_name}",       "{spouse_she}",
      "{spouse_call}",    "{lover_she}",         "{talent_element}",    "{talent_element_b}"};
  return s;
}

// --- Shapes ---

enum class Kind { any, string, boolean, integer, number, object, array, string_array, object_array, string_or_list };

inline bool is_integer(const Json& v) {
  // Whole numbers written as floats count too: 2 and 2.0 pass, 1.5 does not.
  if (v.is_number_integer() || v.is_number_unsigned()) return true;
  if (!v.is_number_float()) return false;
  double d = v.get<double>();
  // Infinity equals its own truncation, so without the isfinite test it would pass as a whole
  // number.
  return std::isfinite(d) && d == std::trunc(d);
}

// An empty array passes, because all_of is true on an empty range. Use nonblank_list where at
// least one entry is required.
inline bool all_strings(const Json& v) {
  return v.is_array() && std::all_of(v.begin(), v.end(), [](const Json& e) { return e.is_string(); });
}

// Null fits Kind::any and nothing else, so a key of another kind must be left out and not set to
// null.
inline bool has_kind(const Json& v, Kind k) {
  switch (k) {
    case Kind::any: return true;
    case Kind::string: return v.is_string();
    case Kind::boolean: return v.is_boolean();
    case Kind::integer: return is_integer(v);
    case Kind::number: return v.is_number();
    case Kind::object: return v.is_object();
    case Kind::array: return v.is_array();
    case Kind::string_array: return all_strings(v);
    case Kind::object_array:
      return v.is_array() && std::all_of(v.begin(), v.end(), [](const Json& e) { return e.is_object(); });
    case Kind::string_or_list: return v.is_string() || all_strings(v);
  }
  // Reached only by a value outside the enum. With no default label in the switch, compilers can
  // warn when a new Kind has no case here.
  return false;
}

// Each phrase completes the sentence "'delta' should be ..." in check_keys, so it carries its own
// article.
inline const char* kind_name(Kind k) {
  switch (k) {
    case Kind::any: return "anything";
    case Kind::string: return "a string";
    case Kind::boolean: return "true or false";
    case Kind::integer: return "a whole number";
    case Kind::number: return "a number";
    case Kind::object: return "an object";
    case Kind::array: return "an array";
    case Kind::string_array: return "an array of strings";
    case Kind::object_array: return "an array of objects";
    case Kind::string_or_list: return "a string or an array of strings";
  }
  return "";
}

using KeyKinds = std::map<std::string, Kind, std::less<>>;

inline const KeyKinds& event_keys() {
  // The lambda runs once and the map is const afterwards. Groups are assigned in turn, so a key
  // listed in two of them would keep the kind of the later one. The table says which keys may
  // appear, not which must: an absent key is never reported by check_keys.
  static const KeyKinds k = [] {
    KeyKinds m;
    for (const char* s :
         {"id",          "stage",           "lane",        "gender",       "variant_group", "assist_category",
          "talent_rank", "min_talent_rank", "talent_type", "gearing_role", "dual_pool",     "dual_combo",
          "mut_pool",    "mut_element",     "sword_pool",  "echo_kind",    "mode",          "title",
          "text",        "result_text",     "milestone",   "kalpa",        "min_sect_tier", "max_sect_tier"})
      m[s] = Kind::string;
    for (const char* s : {"origin"}) m[s] = Kind::string_or_list;
    for (const char* s : {"requires_talent_id", "exclude_talent_id"})
      m[s] = Kind::any;  // string, list or null: checked on its own
    // "requires_tags" and "require_tags" are separate keys and both are accepted. The singular
    // "requires_tag" is in no group and is reported as unknown.
    for (const char* s : {"requires_tags", "any_tags", "exclude_tags", "require_tags", "exclude_origins", "forbid_tags",
                          "text_variants", "result_texts", "presupposes"})
      m[s] = Kind::string_array;
    for (const char* s : {"sect_only", "name_echo", "suppress_passive_cultivation", "requires_low_lifespan",
                          "tribulation_review", "repeatable"})
      m[s] = Kind::boolean;
    for (const char* s :
         {"min_realm", "max_realm", "min_age", "max_age", "within_years_of_breakthrough", "max_years_left",
          "growth_step", "order", "arc_order", "echo_min_realm", "advance_override", "min_advance", "choice_count",
          "resolve_gain", "wave_order", "fellow_care", "fellow_interest", "fellow_talk"})
      m[s] = Kind::integer;
    // Kept apart from the integers above because a ratio may have a fraction; has_kind accepts
    // whole numbers here as well.
    for (const char* s : {"min_cultivation_ratio", "max_cultivation_ratio"}) m[s] = Kind::number;
    for (const char* s : {"fortune_weight", "text_by_tag", "text_by_realm"}) m[s] = Kind::object;
    for (const char* s : {"choices", "effects", "variant_sets", "repeat_tellings"}) m[s] = Kind::object_array;
    // For these the name alone is checked; whatever value they hold passes check_keys.
    for (const char* s : {"tree_stage", "finale_mode", "reward_chain", "tree_realm_ascend", "tree_demonic_tribulation"})
      m[s] = Kind::any;
    return m;
  }();
  return k;
}

inline const KeyKinds& option_keys() {
  // A table of its own, because an option and an event accept different keys: "fail_text" is known
  // here but not in event_keys, and "stage" the other way round.
  static const KeyKinds k = [] {
    KeyKinds m;
    for (const char* s : {"id",
                          "text",
                          "fail_text",
                          "result_text",
                          "fail_result_text",
                          "crush_text",
                          "require_possession",
                          "tree_outcome",
                          "quality_tier",
                          "confirm_text",
                          "result_success",
                          "result_failure",
                          "herb_recipe",
                          "ordination_change",
                          "fellow_flag",
                          "fellow_tag",
                          "root_tag",
                          "finale",
                          "homeland_stay",
                          "homeland_visit",
                          "pin",
                          "rate_extra",
                          "ordination",
                          "talisman_draw"})
      m[s] = Kind::string;
    for (const char* s : {"choice_text_variants", "result_texts", "fail_result_texts", "crush_texts",
                          "result_successes", "require_tags", "any_tags", "requires_tags_visible"})
      m[s] = Kind::string_array;
    // Just true and false pass here; 1 or "true" is reported.
    for (const char* s : {"always",
                          "talisman_ward_trial",
                          "fellow_cold",
                          "transfer_sect",
                          "dao_attempt",
                          "egg_use",
                          "stain_clear",
                          "demon_sever_bonds",
                          "resolve_fuel_demon",
                          "resolve_karma",
                          "black_market_boost",
                          "black_market_cleanse",
                          "cangzhuo_clear",
                          "cangzhuo_yield",
                          "clan_debt_halve",
                          "clan_sever",
                          "royal_hide",
                          "royal_obligation_clear",
                          "royal_retainer",
                          "royal_retainer_betray",
                          "royal_reveal",
                          "toxin_clear",
                          "incense_clear",
                          "neglect_relieve"})
      m[s] = Kind::boolean;
    for (const char* s : {"advance_override",
                          "min_advance",
                          "failure_lifespan",
                          "failure_inner_demon",
                          "fellow_care",
                          "fellow_interest",
                          "fellow_talk",
                          "resolve_gain",
                          "resolve_spend",
                          "black_market_deal",
                          "cangzhuo_win",
                          "clan_edict",
                          "clan_favor",
                          "clan_ransom",
                          "homeland_decay_relief",
                          "royal_hunt_relief",
                          "royal_obligation_relief",
                          "toxin_gain",
                          "incense_gain",
                          "neglect_gain",
                          "incense_spend"})
      m[s] = Kind::integer;
    for (const char* s : {"rate", "tribulation_delta", "fail_tribulation_delta", "failure_cultivation_retention",
                          "demon_desperation_boost"})
      m[s] = Kind::number;
    // Only the outer type is checked. check_keys does not descend, so the keys inside these
    // objects need a check of their own.
    for (const char* s : {"require", "check", "herb_gain"}) m[s] = Kind::object;
    for (const char* s : {"effects", "fail_effects"}) m[s] = Kind::object_array;
    // The entries may be of any type as far as has_kind is concerned, unlike those of the object
    // arrays above.
    m["branch_next"] = Kind::array;
    // A chain card's next card: an id, or weighted branches.
    m["chain_next"] = Kind::any;
    return m;
  }();
  return k;
}

// Effect type -> its keys.
inline const std::map<std::string, KeyKinds, std::less<>>& effect_keys() {
  // "type" selects the inner table and is not listed in it, so an effect handed whole to
  // check_keys would have its "type" reported as unknown. A type without an entry in the outer map
  // is no known effect.
  static const std::map<std::string, KeyKinds, std::less<>> m = {
      {"stat_delta", {{"stat", Kind::string}, {"delta", Kind::integer}, {"no_mitigate", Kind::boolean}}},
      {"tag_add",
       {{"tag", Kind::string},
        {"category", Kind::string},
        {"rarity", Kind::string},
        {"ladder", Kind::string_array},
        {"upgrade_from", Kind::string_array},
        // A term in years: the tag lapses when it runs out.
        {"years", Kind::integer}}},
      {"tag_remove", {{"tag", Kind::string}}},
      {"possession_gain",
       {{"name", Kind::string},
        {"content_type", Kind::string},
        {"rarity", Kind::string},
        {"possession_id", Kind::string},
        {"stat_modifiers", Kind::object},
        {"archetype", Kind::string},
        {"quality_roll", Kind::string_array},
        {"demon_named", Kind::boolean},
        {"talisman_role", Kind::string}}},
      {"possession_remove",
       {{"name", Kind::string},
        {"mode", Kind::string},
        {"content_type", Kind::string},
        {"fallback_lifespan", Kind::integer}}},
      {"forced_ending", {{"ending", Kind::string}}},
  };
  return m;
}

inline void check_keys(const Json& record, const KeyKinds& keys, std::string_view where, const std::string& file,
                       const std::string& id, Faults& out) {
  // The record must be an object. For an array, items() yields the indices as keys, and "0" or "1"
  // would be reported as unknown.
  for (const auto& [key, value] : record.items()) {
    auto it = keys.find(key);
    if (it == keys.end()) {
      // The text in where, such as "option 2: ", brings its own separator. An unknown key gets
      // this one message, since there is no kind to hold its value against.
      out.add(file, id, std::string(where) + "unknown key " + q(key));
    } else if (!has_kind(value, it->second)) {
      out.add(file, id, std::string(where) + q(key) + " should be " + kind_name(it->second));
    }
  }
}

// Text of nothing but whitespace counts as blank, so "  " is treated like "".
inline bool blank(const Json& record, std::string_view key) {
  return text::trim(json::get_string(record, key)).empty();
}

inline bool nonblank_list(const Json& record, std::string_view key) {
  const Json* v = json::find(record, key);
  // Stricter than Kind::string_array: an absent key, a value that is no array and an empty list
  // all fail, and so does ["a", " "] because of its second entry.
  if (!v || !v->is_array() || v->empty()) return false;
  return std::all_of(v->begin(), v->end(),
                     [](const Json& e) { return e.is_string() && !text::trim(e.get<std::string>()).empty(); });
}

// Turns the zero-based position into the number shown in messages: at_choice(1) gives "option 2:
// ".
inline std::string at_choice(std::size_t i) { return "option " + std::to_string(i + 1) + ": "; }

// A pending gain whose name the text pipeline draws.
inline bool is_pending_skill_gain(const Json& e) {
  if (json::get_string(e, "type") != "possession_gain") return false;
  // The whole name has to be the placeholder. A name that merely contains it, or a fixed name, is
  // not pending.
  const std::string name = json::get_string(e, "name");
  return name == "{skill_name}" || name == "{fresh_skill_name}";
}
inline bool is_pending_talisman_gain(const Json& e) {
  return json::get_string(e, "type") == "possession_gain" && json::get_string(e, "name") == "{talisman_name}";
}
template <typename Pred>
bool any_effect(const Json& record, std::string_view key, Pred pred) {
  // The key is a parameter so that one predicate can be run over "effects" and "fail_effects"
  // alike.
  const Json& list = json::array_ref(record, key);
  // The object test runs first, so pred may read keys without testing the entry itself. An empty
  // list gives false.
  return std::any_of(list.begin(), list.end(), [&](const Json& e) { return e.is_object() && pred(e); });
}

}  // namespace xianlu::content_check
