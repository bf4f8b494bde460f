/*
 * Turns stored or story-supplied sect data into records with a closed vocabulary, and draws sects
 * from the profile table by weight. Text passes through the normalize functions first, so later
 * code can compare ids directly. Profiles load lazily on the first lookup and are shared by the
 * lookups and both selectors. A selector filters and weighs them, then instantiate_definition
 * gives the winner a name and instance id. build_affiliation merges such a profile into a
 * character's record. Beyond the table, the state kept between calls is the id select_candidate
 * chose last.
 */
#include "data/sect_definitions.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "core/content.h"
#include "core/log.h"
#include "core/lookup.h"
#include "core/random.h"
#include "core/text.h"

namespace xianlu::SectDefinitions {

namespace {

// Set before the file is read, so a missing or broken file is reported once and the table then
// stays empty until reset_for_tests.
bool g_sect_loaded = false;
Json g_sect_profiles = Json::array();
// Id of the last sect select_candidate returned. It belongs to the process, not to a character, so
// one life's choice influences the next one's draw.
std::string g_sect_recent;

// Loads on first use and returns the shared table by reference. The selectors hold pointers to its
// elements while they choose, so nothing may change the array during a selection.
const Json& sect_profiles() {
  if (g_sect_loaded) return g_sect_profiles;
  g_sect_loaded = true;
  g_sect_profiles = Json::array();
  if (!ContentDir::exists(SECT_DEFINITIONS_PATH)) {
    logf("SectDefinitions: missing %s", SECT_DEFINITIONS_PATH);
    return g_sect_profiles;
  }
  const JsonRead read = ContentDir::read_json(SECT_DEFINITIONS_PATH);
  if (!read.ok()) {
    logf("SectDefinitions: cannot open %s", SECT_DEFINITIONS_PATH);
    return g_sect_profiles;
  }
  if (!read.value.is_array()) {
    logf("SectDefinitions: root must be an array");
    return g_sect_profiles;
  }
  std::vector<std::string> ids;
  for (const Json& p : read.value) {
    if (!p.is_object()) continue;
    const std::string id = text::trim(json::get_string(p, "id"));
    // A profile without an id cannot be looked up, and of two with the same trimmed id the first
    // in the file wins.
    if (id.empty() || listed(ids, id)) continue;
    ids.push_back(id);
    g_sect_profiles.push_back(p);
  }
  return g_sect_profiles;
}

const Office* find_office(std::string_view id) {
  for (const Office& o : OFFICES)
    if (o.id == id) return &o;
  return nullptr;
}

// True when one text tag is in the group. Tags that are not strings are skipped, and a value that
// is not an array counts as holding nothing.
bool sect_tags_hold(const Json& tags, const auto& group) {
  if (!tags.is_array()) return false;
  for (const Json& t : tags)
    if (t.is_string() && listed(group, std::string_view(t.get_ref<const std::string&>()))) return true;
  return false;
}

std::string trimmed_text(const Json& obj, std::string_view key) { return text::trim(json::get_string(obj, key)); }

std::int64_t clamp_0_100(const Json& v) { return std::clamp<std::int64_t>(json::to_int(v), 0, 100); }

// Hashes whole code points rather than bytes and clears the top bit in every round. Sect names and
// instance ids are derived from the result, so a change to the constants, the mask or their order
// would give the same character other sects.
std::uint32_t sect_code(std::string_view key) {
  std::uint32_t h = 2166136261u;
  for (char32_t cp : text::to_u32(key)) {
    h ^= static_cast<std::uint32_t>(cp);
    h *= 16777619u;
    h &= 0x7fffffffu;
  }
  return h;
}

// A sect the character has left. An age or realm that was not recorded becomes -1, which keeps it
// apart from a real 0.
Json normalize_prior(const Json& p) {
  return Json{{"sect_id", trimmed_text(p, "sect_id")},
              {"sect_name", trimmed_text(p, "sect_name")},
              {"rank", normalize_rank(json::get_string(p, "rank"))},
              {"rank_title", trimmed_text(p, "rank_title")},
              {"left_age", json::get_int(p, "left_age", -1)},
              {"left_realm", json::get_int(p, "left_realm", -1)},
              {"reason", trimmed_text(p, "reason")}};
}

// Trims, drops empty texts and keeps the first of equal ones in their given order: "b", " a", "",
// "a" gives "b", "a".
Json distinct_texts(const Json& v) {
  Json out = Json::array();
  if (!v.is_array()) return out;
  for (const Json& t : v) {
    const std::string s = text::trim(json::loose_text(t));
    if (!s.empty() && std::find(out.begin(), out.end(), Json(s)) == out.end()) out.push_back(s);
  }
  return out;
}

// Guest and elder purposes ask for realm 3 and a switch for realm 2, whatever the profile says.
// Other purposes follow the profile's entry_realms, where an empty list admits every realm.
bool accepts_realm(const Json& profile, std::int64_t realm, std::string_view purpose) {
  if (purpose == "guest_join" || purpose == "guest" || purpose == "elder") return realm >= 3;
  if (purpose == "switch") return realm >= 2;
  const Json& realms = json::array_ref(profile, "entry_realms");
  if (realms.empty()) return true;
  for (const Json& r : realms)
    if (json::to_int(r, -999) == realm) return true;
  return false;
}

std::string talent_type_of(const Json& c) {
  std::string t = json::get_string(c, "talent_type");
  return text::trim(t);
}

// Walks the weights, taking each from a random share of the total until nothing is left. With
// weights 1.0 and 1.35 and a roll of 0.5, r starts at 1.175, drops to 0.175, then goes below zero
// at index 1. An empty list would give -1, so callers must check for one before they cast the
// result to an index.
int pick_weighted(const std::vector<double>& weights) {
  double total = 0;
  for (double w : weights) total += w;
  double r = global_rng().real() * total;
  for (std::size_t i = 0; i < weights.size(); ++i) {
    r -= weights[i];
    if (r <= 0) return static_cast<int>(i);
  }
  // Reached when rounding leaves a trace of r after the last weight.
  return static_cast<int>(weights.size()) - 1;
}

}  // namespace

// Normalizes first, so the alias "leader" finds the title of sect_leader. An unknown office
// becomes "none", which has no row in OFFICES and so gives an empty title.
std::string office_title(std::string_view office) {
  const Office* o = find_office(normalize_office(office));
  return o ? std::string(o->title) : "";
}

std::string normalize_office(std::string_view office) {
  const std::string t = text::trim(office);
  if (t == "leader") return "sect_leader";
  return find_office(t) ? t : "none";
}

// A bare value is read as a list of one, so a record holding a single office text still works.
// "none" and repeats are dropped, which lets callers take an empty array to mean no office.
Json normalize_offices(const Json& offices) {
  Json out = Json::array();
  const Json list = offices.is_array() ? offices : Json::array({offices});
  for (const Json& o : list) {
    const std::string id = normalize_office(json::loose_text(o));
    if (id != "none" && std::find(out.begin(), out.end(), Json(id)) == out.end()) out.push_back(id);
  }
  return out;
}

std::string highest_office(const Json& offices) {
  std::string best = "none";
  int best_priority = -1;
  for (const Json& o : normalize_offices(offices)) {
    const Office* office = find_office(o.get<std::string>());
    // Strictly greater, so on a tie the office listed first stays: teaching_elder and
    // discipline_elder both have 60.
    if (office && office->priority > best_priority) {
      best = std::string(office->id);
      best_priority = office->priority;
    }
  }
  return best;
}

// Also accepts "sect_member" and "sect_guest", the names sect_state_from_affiliation gives out, so
// its answer can be stored back as a state. "clan_tied" has no counterpart here and becomes
// "none".
std::string normalize_state(std::string_view state) {
  const std::string t = text::trim(state);
  if (listed(STATES, std::string_view(t))) return t;
  if (t == "sect_member") return "member";
  if (t == "sect_guest") return "guest";
  if (t == "loose") return "loose_cultivator";
  return "none";
}

// "guest" is a state in STATES but not a rank, so as a rank it is read as guest_elder. Anything
// unknown becomes "none".
std::string normalize_rank(std::string_view rank) {
  const std::string t = text::trim(rank);
  for (const auto& [id, title] : RANKS)
    if (id == t) return t;
  if (t == "outer_disciple") return "outer";
  if (t == "inner_disciple") return "inner";
  if (t == "guest") return "guest_elder";
  return "none";
}

// Elder and leader share one title in RANKS. The head of a sect is told apart by the office title
// instead.
std::string rank_title(const Json& affiliation) {
  return pair_text(RANKS, normalize_rank(json::get_string(affiliation, "rank")));
}

std::string normalize_spirit_vein_status(std::string_view status) {
  const std::string t = text::trim(status);
  return listed(SPIRIT_VEIN_STATUSES, std::string_view(t)) ? t : "none";
}

// The keys here are also the schema: normalize_affiliation copies a given value only for a key
// present here, so a new field must be added here or it is lost. -1 marks an age or realm of
// joining not yet set.
Json empty_affiliation() {
  return Json{{"state", "none"},       {"sect_id", ""},          {"sect_instance_id", ""},   {"sect_name", ""},
              {"grade", ""},           {"alignment", ""},        {"specialty", ""},          {"rank", "none"},
              {"rank_title", ""},      {"offices", Json::array()}, {"primary_office", "none"}, {"primary_office_title", ""},
              {"joined_age", -1},      {"joined_realm", -1},     {"contribution", 0},        {"reputation", 0},
              {"refused_count", 0},    {"switched_count", 0},    {"prior_sects", Json::array()}, {"tags", Json::array()}};
}

// Serves as the schema for normalize_world_state in the same way. A formation starts at half
// strength, 50 of 100, while the pressures start at 0.
Json empty_world_state() {
  return Json{{"version", 2},
              {"rival_sect_id", ""},
              {"rival_sect_instance_id", ""},
              {"rival_sect_name", ""},
              {"ally_sect_id", ""},
              {"ally_sect_instance_id", ""},
              {"ally_sect_name", ""},
              {"tension", 0},
              {"tribute_pressure", 0},
              {"spirit_vein_status", "none"},
              {"formation_integrity", 50},
              {"infiltration_risk", 0},
              {"war_pressure", 0},
              {"flags", Json::array()},
              {"last_intersect_event_id", ""}};
}

// Starts from the empty record and overlays what was given, then repairs it field by field. The
// tags are a fallback for a life without a record and are ignored as soon as raw holds anything.
// They are tried as member, then guest, then loose, so a life with both member and loose tags
// becomes a member.
Json normalize_affiliation(const Json& raw, const Json& tags) {
  Json a = empty_affiliation();
  if (raw.is_object() && !raw.empty()) {
    // Walks the default keys rather than the given ones, so unknown keys do not enter the record.
    for (auto& [k, v] : a.items())
      if (const Json* given = json::find(raw, k)) v = *given;
  } else if (sect_tags_hold(tags, MEMBER_TAGS)) {
    a["state"] = "member";
    a["rank"] = "outer";
  } else if (sect_tags_hold(tags, GUEST_TAGS)) {
    a["state"] = "guest";
    a["rank"] = "guest_elder";
  } else if (sect_tags_hold(tags, LOOSE_TAGS)) {
    a["state"] = "loose_cultivator";
  }
  // State and rank are brought to known ids before the leader test below, which compares the exact
  // text.
  a["state"] = normalize_state(json::loose_text(a["state"]));
  a["rank"] = normalize_rank(json::loose_text(a["rank"]));
  for (const char* key : {"sect_id", "sect_instance_id", "sect_name", "grade", "alignment", "specialty", "rank_title"})
    a[key] = text::trim(json::loose_text(a[key]));
  a["offices"] = normalize_offices(a["offices"]);
  a["primary_office"] = normalize_office(json::loose_text(a["primary_office"]));
  // Leadership is held as an office, not as a rank. Rank "leader" with offices ["deacon"] becomes
  // rank "elder", offices ["deacon", "sect_leader"] and primary office "sect_leader".
  if (a["rank"] == "leader") {
    a["rank"] = "elder";
    if (std::find(a["offices"].begin(), a["offices"].end(), Json("sect_leader")) == a["offices"].end())
      a["offices"].push_back("sect_leader");
    a["primary_office"] = "sect_leader";
  }
  // Keeps two rules: a primary office is also in the list of offices, and a list that is not empty
  // has a primary. A missing primary is filled with the highest: deacon (10) and guardian (55)
  // give guardian.
  const std::string primary = a["primary_office"];
  if (primary != "none" && std::find(a["offices"].begin(), a["offices"].end(), Json(primary)) == a["offices"].end())
    a["offices"].push_back(primary);
  if (primary == "none" && !a["offices"].empty()) a["primary_office"] = highest_office(a["offices"]);
  a["primary_office_title"] = office_title(a["primary_office"].get<std::string>());
  a["joined_age"] = json::to_int(a["joined_age"], -1);
  a["joined_realm"] = json::to_int(a["joined_realm"], -1);
  for (const char* key : {"contribution", "reputation", "refused_count", "switched_count"})
    a[key] = std::max<std::int64_t>(0, json::to_int(a[key]));
  // A former sect is kept if it has an id or a name. With neither there is nothing to recognise it
  // by.
  Json priors = Json::array();
  if (a["prior_sects"].is_array())
    for (const Json& p : a["prior_sects"])
      if (p.is_object() && (!trimmed_text(p, "sect_id").empty() || !trimmed_text(p, "sect_name").empty()))
        priors.push_back(normalize_prior(p));
  a["prior_sects"] = priors;
  a["tags"] = distinct_texts(a["tags"]);
  // For a sect in the table, grade, alignment, specialty and tags are refreshed from the profile,
  // so edits to the content reach old records. The record's own sect name and instance id stay.
  const std::string id = a["sect_id"];
  if (!id.empty() && is_known_sect_id(id)) a = apply_definition_to_affiliation(a, get_definition(id));
  // Fills the title where no profile was applied. A title given for a sect outside the table is
  // kept, while a known sect has had its title recomputed from the rank.
  if (json::get_string(a, "rank_title").empty()) a["rank_title"] = rank_title(a);
  return a;
}

// Overlays raw on the defaults, then checks each side's sect against the profile table, so the
// content must be readable for rival and ally ids to survive.
Json normalize_world_state(const Json& raw) {
  Json w = empty_world_state();
  if (raw.is_object())
    for (auto& [k, v] : w.items())
      if (const Json* given = json::find(raw, k)) v = *given;
  // Raises older versions to 2 and leaves higher ones as they are.
  w["version"] = std::max<std::int64_t>(2, json::to_int(w["version"], 2));
  for (const char* side : {"rival", "ally"}) {
    const std::string s(side);
    const std::string id = text::trim(json::loose_text(w[s + "_sect_id"]));
    // An id that is not in the table is blanked, but the name beside it stays, so the text can
    // still mention that sect.
    w[s + "_sect_id"] = is_known_sect_id(id) ? id : "";
    w[s + "_sect_instance_id"] = text::trim(json::loose_text(w[s + "_sect_instance_id"]));
    w[s + "_sect_name"] = text::trim(json::loose_text(w[s + "_sect_name"]));
  }
  // One sect cannot be rival and ally at once: when the ids match, the rival side is kept and the
  // ally side cleared.
  if (w["rival_sect_id"] == w["ally_sect_id"]) {
    w["ally_sect_id"] = "";
    w["ally_sect_instance_id"] = "";
    w["ally_sect_name"] = "";
  }
  for (const char* side : {"rival", "ally"}) {
    const std::string s(side);
    const std::string id = w[s + "_sect_id"];
    // A known id without a name takes the profile's general name. A name already stored is left
    // alone, since instantiate_definition may have composed it.
    if (!id.empty() && json::get_string(w, s + "_sect_name").empty())
      w[s + "_sect_name"] = json::get_string(get_definition(id), "name");
  }
  w["spirit_vein_status"] = normalize_spirit_vein_status(json::loose_text(w["spirit_vein_status"]));
  for (const char* key : {"tension", "tribute_pressure", "formation_integrity", "infiltration_risk", "war_pressure"})
    w[key] = clamp_0_100(w[key]);
  w["flags"] = distinct_texts(w["flags"]);
  w["last_intersect_event_id"] = text::trim(json::loose_text(w["last_intersect_event_id"]));
  return w;
}

// The record speaks first and the tags only when it names none of the three current ties.
// "applicant", "former" and "rejected" therefore fall through: a former member tagged 散修 gives
// "loose_cultivator". "clan_tied" can come only from tags and is tried last.
std::string sect_state_from_affiliation(const Json& affiliation, const Json& tags) {
  const std::string state = normalize_state(json::get_string(affiliation, "state"));
  if (state == "member") return "sect_member";
  if (state == "guest") return "sect_guest";
  if (state == "loose_cultivator") return "loose_cultivator";
  if (sect_tags_hold(tags, MEMBER_TAGS)) return "sect_member";
  if (sect_tags_hold(tags, GUEST_TAGS)) return "sect_guest";
  if (sect_tags_hold(tags, LOOSE_TAGS)) return "loose_cultivator";
  if (sect_tags_hold(tags, CLAN_TIED_TAGS)) return "clan_tied";
  return "none";
}

// Name and instance id are filled only when empty, because they mark the particular sect this
// character met. Grade, alignment, specialty and tags are overwritten by the profile, and both
// titles are recomputed, so rank and primary office must be set before the call.
Json apply_definition_to_affiliation(const Json& affiliation, const Json& profile) {
  Json a = affiliation;
  a["sect_id"] = json::get_string(profile, "id");
  if (json::get_string(a, "sect_instance_id").empty())
    a["sect_instance_id"] = json::get_string(profile, "instance_id");
  if (json::get_string(a, "sect_name").empty()) a["sect_name"] = json::get_string(profile, "name");
  for (const char* key : {"grade", "alignment", "specialty", "tags"})
    if (const Json* v = json::find(profile, key)) a[key] = *v;
  a["rank_title"] = rank_title(a);
  a["primary_office_title"] = office_title(json::get_string(a, "primary_office"));
  return a;
}

// Cleans the existing record, drops what belonged to another sect, sets state and rank, and lets
// the profile fill the rest. Passing the existing record keeps contribution, reputation and prior
// sects.
Json build_affiliation(const Json& profile, std::string_view state, std::string_view rank, std::int64_t age,
                       std::int64_t realm, const Json& existing) {
  Json a = normalize_affiliation(existing.is_object() && !existing.empty() ? existing : empty_affiliation());
  const std::string id = json::get_string(profile, "id");
  // Must come before the profile is applied, which fills only an empty name or instance id.
  // Otherwise the new sect would carry the old one's name.
  if (!id.empty() && id != json::get_string(a, "sect_id")) {
    a["sect_instance_id"] = "";
    a["sect_name"] = "";
    a["offices"] = Json::array();
    a["primary_office"] = "none";
    a["primary_office_title"] = "";
  }
  a["state"] = normalize_state(state);
  a["rank"] = normalize_rank(rank);
  const std::string s = a["state"];
  if (s == "member" || s == "guest" || s == "applicant") {
    // Filled only while negative, so a later call for a promotion does not move the age and realm
    // of joining.
    if (json::get_int(a, "joined_age", -1) < 0) a["joined_age"] = age;
    if (json::get_int(a, "joined_realm", -1) < 0) a["joined_realm"] = realm;
  }
  return apply_definition_to_affiliation(a, profile);
}

Json get_all_definitions() { return sect_profiles(); }

// Returns a copy, or {} for an empty or unknown id. is_known_sect_id relies on that empty object.
Json get_definition(std::string_view id) {
  const std::string t = text::trim(id);
  if (t.empty()) return Json::object();
  for (const Json& p : sect_profiles())
    if (json::get_string(p, "id") == t) return p;
  return Json::object();
}

bool is_known_sect_id(std::string_view id) { return !get_definition(id).empty(); }

Json get_default_definition() {
  const Json& all = sect_profiles();
  return all.empty() ? Json::object() : all.front();
}

// Makes a particular sect out of a general profile. The result depends only on name, origin, age,
// purpose and profile, not on a random draw, so the same character asking again at the same age
// gets the same sect, while another age or purpose can give another.
Json instantiate_definition(const Json& profile, const Json& character, std::string_view purpose) {
  if (!profile.is_object() || profile.empty()) return Json::object();
  Json p = profile;
  std::string name = json::get_string(character, "name", "无名");
  std::string origin = json::get_string(character, "origin_id");
  if (origin.empty()) origin = json::get_string(character, "origin_tag");
  const std::string key = text::join({name, origin, std::to_string(json::get_int(character, "age")), std::string(purpose),
                                      json::get_string(profile, "id")},
                                     "|");
  const std::uint32_t code = sect_code(key);
  const std::vector<std::string> stems = json::string_list(json::array_ref(profile, "name_stems"));
  const std::vector<std::string> forms = json::string_list(json::array_ref(profile, "name_forms"));
  // One code picks both parts. With 4 stems, 3 forms and code 13, 13 % 4 takes stem 1, and 13 / 4
  // = 3, 3 % 3 takes form 0. Dividing first keeps the form from simply following the stem.
  if (!stems.empty() && !forms.empty())
    p["name"] = stems[code % stems.size()] + forms[(code / stems.size()) % forms.size()];
  char hex[16];
  std::snprintf(hex, sizeof hex, "%08x", code);
  // The hash is padded to eight hex digits, so code 13 ends the id in "_0000000d".
  p["instance_id"] = json::get_string(profile, "id") + "_" + hex;
  return p;
}

// Clamps the index into the list: with three skills, 7 gives the last and -1 the first. The empty
// check has to come first, as the clamp's upper bound would otherwise be -1, below its lower one.
std::string core_skill_for(const Json& profile, std::int64_t index) {
  const std::vector<std::string> skills = json::string_list(json::array_ref(profile, "core_skill_ids"));
  if (skills.empty()) return "";
  return skills[static_cast<std::size_t>(std::clamp<std::int64_t>(index, 0, static_cast<std::int64_t>(skills.size()) - 1))];
}

// Filters by realm and purpose, weighs what is left by the character's stats and talent, draws one
// and returns it instantiated. It also records the choice, so two equal calls in a row can differ
// by more than the roll.
Json select_candidate(const Json& character, std::string_view purpose) {
  const Json& all = sect_profiles();
  if (all.empty()) return Json::object();
  const std::string current = json::get_string(json::object_ref(character, "sect_affiliation"), "sect_id");
  const std::int64_t realm = json::get_int(character, "realm");
  const Json& stats = json::object_ref(character, "stats");
  const std::string talent_type = talent_type_of(character);
  std::vector<const Json*> picks;
  std::vector<double> weights;
  for (const Json& p : all) {
    if (purpose == "switch" && json::get_string(p, "id") == current) continue;
    if (!accepts_realm(p, realm, purpose)) continue;
    const Json& mods = json::object_ref(p, "weight_modifiers");
    double w = 1.0;
    // Each threshold met multiplies the weight, and a missing one defaults to a value meant to be
    // out of reach. A profile matching on fortune and talent type weighs 1.35 * 1.4 = 1.89 against
    // 1.0 for a plain one.
    if (json::get_int(stats, "fortune") >= json::get_int(mods, "fortune_min", 999999)) w *= 1.35;
    if (json::get_int(stats, "combat_power") >= json::get_int(mods, "combat_min", 999999)) w *= 1.35;
    if (json::get_int(stats, "lifespan") >= json::get_int(mods, "lifespan_min", 999999)) w *= 1.2;
    if (json::get_int(stats, "inner_demon") >= json::get_int(mods, "inner_demon_min", 999999)) w *= 1.35;
    if (!talent_type.empty() && listed(json::string_list(json::array_ref(mods, "talent_types")), talent_type))
      w *= 1.4;
    const std::string grade = json::get_string(p, "grade");
    if ((purpose == "guest_join" || purpose == "guest") && (grade == "major" || grade == "hidden")) w *= 1.2;
    picks.push_back(&p);
    weights.push_back(w);
  }
  // Stands when no profile accepts the character: the first of the table is then returned without
  // regard to realm.
  const Json* chosen = &all.front();
  if (!picks.empty()) {
    const bool avoid_recent =
        purpose == "join" || purpose == "guest_join" || purpose == "guest" || purpose == "switch";
    // The sect chosen last is left out, but only while another remains, so the draw below has at
    // least one candidate. Both lists lose the same position, because pick_weighted returns an
    // index that must fit both.
    if (avoid_recent && picks.size() > 1) {
      for (std::size_t i = 0; i < picks.size(); ++i) {
        if (json::get_string(*picks[i], "id") != g_sect_recent) continue;
        picks.erase(picks.begin() + static_cast<std::ptrdiff_t>(i));
        weights.erase(weights.begin() + static_cast<std::ptrdiff_t>(i));
        break;
      }
    }
    chosen = picks[static_cast<std::size_t>(pick_weighted(weights))];
  }
  g_sect_recent = json::get_string(*chosen, "id");
  return instantiate_definition(*chosen, character, purpose);
}

// Chooses a sect to face or ally with, judged against the character's own sect and its current
// rival and ally. Realm and stats play no part, and g_sect_recent is neither read nor written.
Json select_external_candidate(const Json& character, std::string_view purpose) {
  const Json& all = sect_profiles();
  if (all.empty()) return Json::object();
  const Json tags = json::get_array(character, "tags");
  const Json own = normalize_affiliation(json::get_object(character, "sect_affiliation"), tags);
  const Json world = normalize_world_state(json::get_object(character, "sect_world_state"));
  const std::string own_id = own["sect_id"];
  const std::string own_alignment = own["alignment"];
  const bool allying = purpose == "ally" || purpose == "alliance";
  std::vector<const Json*> picks;
  std::vector<double> weights;
  for (const Json& p : all) {
    const std::string id = json::get_string(p, "id");
    if (id.empty() || id == own_id) continue;
    // A new alliance can go neither to the present ally nor to the rival, and a hostile purpose
    // skips the ally. The present rival stays eligible as a foe.
    if (allying && (id == world["ally_sect_id"] || id == world["rival_sect_id"])) continue;
    if ((purpose == "rival" || purpose == "aggressor" || purpose == "tribute") && id == world["ally_sect_id"]) continue;
    const std::string alignment = json::get_string(p, "alignment");
    const std::string grade = json::get_string(p, "grade");
    double w = 1.0;
    // Allies lean towards a shared alignment: a major sect of the same one weighs 2.0 * 1.15 =
    // 2.3. Foes lean the other way: a major sect of a different one weighs 1.25 * 1.65 = 2.0625,
    // and one of the same only 1.25 * 0.75 = 0.9375.
    if (allying) {
      if (!own_alignment.empty() && alignment == own_alignment) w *= 2.0;
      else if (alignment == "neutral") w *= 1.35;
      else if (own_alignment == "righteous" && alignment == "demonic") w *= 0.45;
      if (grade == "major" || grade == "orthodox") w *= 1.15;
    } else {
      if (grade == "major" || grade == "hidden") w *= 1.25;
      if (!own_alignment.empty() && !alignment.empty() && own_alignment != alignment) w *= 1.65;
      else if (own_alignment == alignment) w *= 0.75;
    }
    picks.push_back(&p);
    weights.push_back(w);
  }
  // When the exclusions leave nobody, the first sect other than the character's own is taken, even
  // a present ally. The own sect is returned only if the table holds no other.
  if (picks.empty()) {
    for (const Json& p : all)
      if (json::get_string(p, "id") != own_id) return instantiate_definition(p, character, purpose);
    return instantiate_definition(all.front(), character, purpose);
  }
  return instantiate_definition(*picks[static_cast<std::size_t>(pick_weighted(weights))], character, purpose);
}

// Clearing the loaded flag makes the next lookup read the file again. Forgetting the recent id as
// well keeps one test's choice out of the next one's draw.
void reset_for_tests() {
  g_sect_loaded = false;
  g_sect_profiles = Json::array();
  g_sect_recent.clear();
}

}  // namespace xianlu::SectDefinitions
