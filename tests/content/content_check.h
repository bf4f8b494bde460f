/*
 * Tests one event's JSON at a time against the content rules and adds each breach to the caller's
 * Faults list instead of stopping at the first. The id, shape, effect and placeholder checks are
 * separate entry points in no fixed order, and the fault list is the only thing they write to. The
 * shape check goes down into options and gate values, the effect check into the effect lists of
 * the card and its options. The placeholder check skips strings inside effects, because the effect
 * check judges those names, so an event needs both. The tag collectors instead fill a map from
 * granted tag to its source.
 */
#pragma once
// Checks of one event of the shipped content (ids, effects, options, gate
// values, placeholders) and the tags the events grant, over the files,
// vocabularies and shapes of content_check_shapes.h.

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "content/content_check_shapes.h"
#include "data/origin_definitions.h"
#include "data/talent_definitions.h"
#include "event/origin/origin_beats.h"
#include "event/scheduler/event_scheduler.h"

namespace xianlu::content_check {

// --- Checks on one event ---

// Lane and id family of the origin-resource cards, as "lane.family": the
// beats find them by their family's ids, while the lane keeps them out of
// the regular pools (the nascent-soul and spirit-transformation homeland
// cards ride lanes whose pools are drawn only by other ids).
inline const std::vector<std::string>& origin_resource_families() {
  // check_id joins the event's lane and the second segment of its id with a dot and looks the
  // result up here. Lane "resolve" with id family "hanmen" gives "resolve.hanmen" and passes; the
  // same family on lane "market" does not, since the pair counts and not its halves.
  static const std::vector<std::string> v = {"incense.daoist",    "resolve.hanmen",      "market.exile",
                                             "clan_ledger.clan_branch", "royal_hunt.royal", "homeland.rural",
                                             "mortal_return.rural", "omen.rural", "herb.medicine"};
  return v;
}

// Whether the scheduler's tag follow-up table names the id.
inline bool is_tag_followup_id(std::string_view id) {
  // Reads the scheduler's own table, so a row added there is accepted here without a second list
  // to maintain.
  const auto& table = OriginBeats::TAG_FOLLOWUP_TABLE();
  return std::any_of(table.begin(), table.end(), [&](const auto& row) { return row.event_id == id; });
}

// The id scheme "event:v19.<realm>.<lane>.<name>", lower-case segments.
inline void check_id(const Json& event, FileKind kind, const std::string& file, const std::string& label,
                     Faults& out) {
  // The form of the id is settled first, then its realm segment, then its lane segment. The
  // indexing of segments further down relies on the early return for a malformed id, which
  // guarantees at least three of them.
  const std::string id = json::get_string(event, "id");
  if (id.empty()) {
    out.add(file, label, "has no id");
    return;
  }
  constexpr std::string_view prefix = "event:v19.";
  std::vector<std::string> segs;
  bool ok = text::starts_with(id, prefix);
  if (ok) {
    segs = text::split(std::string_view(id).substr(prefix.size()), ".");
    // "event:v19.qi.sect.trio.01" leaves qi, sect, trio and 01 after the prefix: four segments,
    // all in the allowed characters. Two dots in a row give an empty segment and fail.
    ok = segs.size() >= 3 && std::all_of(segs.begin(), segs.end(), [](const std::string& s) {
           return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) {
             return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
           });
         });
  }
  // The fellow's end cards are named by their verdict keys, which are words of the game.
  constexpr std::string_view fellow_end = "event:v19.talent.fellow.end.";
  // Only the part after the fixed beginning is compared with the verdict keys. Such an id still
  // splits into enough segments for the code below, because its beginning alone holds three.
  if (!ok && text::starts_with(id, fellow_end)) {
    const auto& ends = EventScheduler::FELLOW_END_TAGS_V2;
    ok = std::any_of(ends.begin(), ends.end(),
                     [&](const auto& row) { return std::string_view(id).substr(fellow_end.size()) == row.first; });
  }
  if (!ok) {
    out.add(file, label, "id does not follow \"event:v19.<realm>.<lane>.<name>\" (lower-case segments)");
    return;
  }
  // Talent events are held only to their first segment; they are not compared with a stage or
  // lane.
  if (kind == FileKind::talent) {
    if (segs[0] != "talent") out.add(file, label, "talent event id should begin \"event:v19.talent.\"");
    return;
  }
  if (kind != FileKind::realm) return;
  // The tag follow-ups keep the ids the scheduler's table names them by ("event:v19.demon.fd.stage2").
  if (json::get_string(event, "lane") == "tag_followup" && is_tag_followup_id(id)) return;
  // The demon lure and its variants keep the fixed ids the lure finds them by.
  if (json::get_string(event, "lane") == "demon_lure") return;
  const std::string stage = json::get_string(event, "stage");
  std::string lane = json::get_string(event, "lane");
  // An event without a lane is treated as "regular", so its id has to carry that word as its
  // second segment.
  if (lane.empty()) lane = "regular";
  const std::string want_realm = realm_segment(stage);
  // The poor family's closing cards keep the "ns" ids the resolve beat names them by.
  const bool ns_closing = segs[0] == "ns" && stage == "nascent_soul" && lane == "resolve";
  // A stage that yields no realm segment leaves nothing to compare with, so the realm part of the
  // id then goes unchecked.
  if (!want_realm.empty() && segs[0] != want_realm && !ns_closing)
    out.add(file, label, "id names realm " + q(segs[0]) + " but the stage " + q(stage) + " is " + q(want_realm));
  // A last-stand prompt keeps the fixed id its realm's line arms ("event:v19.qi.last.prompt").
  const bool armed_prompt = segs[1] == "last" && segs[2] == "prompt" && text::ends_with(lane, "last_stand_prompt");
  // The sect line's cards keep the fixed "sect" ids the code arms them by ("event:v19.qi.sect.trio.01").
  const bool sect_family = segs[1] == "sect" && text::starts_with(lane, "sect_");
  // Karma echoes keep the "echo" ids the echo clock prefers by ("event:v19.gc.echo.07").
  const bool echo_family = segs[1] == "echo" && text::ends_with(lane, "karma_echo");
  // Origin-resource cards keep their family's name ("event:v19.fd.hanmen.yuju" on lane "resolve").
  const bool origin_family = in(origin_resource_families(), lane + "." + segs[1]);
  // An arc's fixed cards keep their line's name on a lane of their own ("event:v19.fd.tianjiao.sect.open" on
  // lane "tianjiao_arc"), out of the line's own draw.
  const bool arc_family = lane == segs[1] + "_arc";
  // The exceptions above excuse the lane segment only. The realm was compared before them, so a
  // last-stand prompt whose id says "fd" while its stage belongs to "qi" is still reported.
  if (segs[1] != lane && !armed_prompt && !sect_family && !echo_family && !origin_family && !arc_family)
    out.add(file, label, "id names lane " + q(segs[1]) + " but the event's lane is " + q(lane));
}

// Looks the effect type up for its permitted keys, then applies the rules of that type; a type
// without a branch below gets the key check alone. The text in "where" goes in front of each
// message to say which effect is meant.
inline void check_effect(const Json& effect, std::string_view where, const std::string& file,
                         const std::string& id, Faults& out) {
  const std::string w(where);
  const std::string type = json::get_string(effect, "type");
  // An unknown type ends the check, since there is no key list to hold the effect to.
  auto keys = effect_keys().find(type);
  if (keys == effect_keys().end()) {
    out.add(file, id, w + "unknown effect type " + q(type));
    return;
  }
  // A copy, so that adding the "type" key, which every effect carries, does not alter the shared
  // table.
  KeyKinds with_type = keys->second;
  with_type["type"] = Kind::string;
  check_keys(effect, with_type, w, file, id, out);

  // Complains only when the key is present: a rarity may be left out but not misspelled. The
  // content type check below works the same way.
  auto rarity_ok = [&](std::string_view key) {
    const std::string r = json::get_string(effect, key);
    if (json::has(effect, key) && !is_rarity(r)) out.add(file, id, w + "unknown rarity " + q(r));
  };
  auto content_type_ok = [&] {
    const std::string ct = json::get_string(effect, "content_type");
    if (json::has(effect, "content_type") && !is_content_type(ct))
      out.add(file, id, w + "unknown content type " + q(ct));
  };
  if (type == "stat_delta") {
    const std::string stat = json::get_string(effect, "stat");
    if (!is_stat(stat)) out.add(file, id, w + "unknown stat " + q(stat));
    // A missing delta reads as zero, so leaving it out and writing 0 give the same fault.
    if (json::get_int(effect, "delta") == 0) out.add(file, id, w + "stat_delta without a delta does nothing");
  } else if (type == "tag_add" || type == "tag_remove") {
    if (blank(effect, "tag")) out.add(file, id, w + type + " without a tag does nothing");
    rarity_ok("rarity");
    const std::string cat = json::get_string(effect, "category", "suo");
    if (cat != "ming" && cat != "suo") out.add(file, id, w + "unknown tag category " + q(cat));
    // Entries are trimmed before the test, so a tag of spaces counts as blank. Entries that are
    // not strings are passed over here.
    for (std::string_view key : {"ladder", "upgrade_from"})
      for (const Json& t : json::array_ref(effect, key))
        if (t.is_string() && text::trim(t.get<std::string>()).empty())
          out.add(file, id, w + "blank tag in " + q(key));
  } else if (type == "possession_gain") {
    rarity_ok("rarity");
    content_type_ok();
    for (const Json& r : json::array_ref(effect, "quality_roll"))
      if (r.is_string() && !is_rarity(r.get<std::string>()))
        out.add(file, id, w + "unknown rarity " + q(r.get<std::string>()) + " in quality_roll");
    const std::string name = json::get_string(effect, "name");
    const bool braces = text::contains(name, "{") || text::contains(name, "}");
    // Braces in a gain name are accepted only if one of these two tests recognises the gain as one
    // whose name is drawn later.
    const bool pending = is_pending_skill_gain(effect) || is_pending_talisman_gain(effect);
    if (braces && !pending)
      out.add(file, id, w + "gain name " + q(name) + " is no placeholder the pipeline draws a name for");
    // Stricter than the general content type test, which lets a missing type through: a drawn
    // skill or talisman has to state its type.
    if (is_pending_skill_gain(effect) && json::get_string(effect, "content_type") != "skills")
      out.add(file, id, w + "a drawn skill should have content type 'skills'");
    if (is_pending_talisman_gain(effect) && json::get_string(effect, "content_type") != "talismans")
      out.add(file, id, w + "a drawn talisman should have content type 'talismans'");
    // Either one is enough: a gain may be named, or leave the name open and give only a content
    // type.
    if (text::trim(name).empty() && blank(effect, "content_type"))
      out.add(file, id, w + "possession_gain with neither name nor content type gains nothing");
    for (const auto& [stat, v] : json::object_ref(effect, "stat_modifiers").items()) {
      if (!is_stat(stat)) out.add(file, id, w + "unknown stat " + q(stat) + " in stat_modifiers");
      if (!is_integer(v)) out.add(file, id, w + "stat_modifiers " + q(stat) + " should be a whole number");
    }
  } else if (type == "possession_remove") {
    content_type_ok();
    const std::string mode = json::get_string(effect, "mode");
    // The mode is either absent or "highest". With "highest" no name is needed; without a mode the
    // name is the only thing that says what to remove.
    if (!mode.empty() && mode != "highest") out.add(file, id, w + "unknown possession_remove mode " + q(mode));
    if (mode.empty() && blank(effect, "name"))
      out.add(file, id, w + "possession_remove without a name or mode does nothing");
  }
}

inline void check_effect_list(const Json& owner, std::string_view key, std::string_view where,
                              const std::string& file, const std::string& id, Faults& out) {
  const Json* list = json::find(owner, key);
  // A missing list, or a value that is not an array, passes without a fault from here.
  if (!list || !list->is_array()) return;
  for (std::size_t i = 0; i < list->size(); ++i) {
    // Positions in messages count from 1, so index 0 of "effects" reads "effects 1: ", after the
    // option's own prefix when there is one.
    const std::string w = std::string(where) + std::string(key) + " " + std::to_string(i + 1) + ": ";
    if (!(*list)[i].is_object())
      out.add(file, id, w + "is not an object");
    else
      check_effect((*list)[i], w, file, id, out);
  }
}

// Effects sit in three places: on the card, on an option, and in an option's fail_effects. A new
// place for effects has to be added here or its entries go unchecked.
inline void check_effects(const Json& event, const std::string& file, const std::string& id, Faults& out) {
  check_effect_list(event, "effects", "", file, id, out);
  const Json& choices = json::array_ref(event, "choices");
  for (std::size_t i = 0; i < choices.size(); ++i) {
    if (!choices[i].is_object()) continue;
    check_effect_list(choices[i], "effects", at_choice(i), file, id, out);
    check_effect_list(choices[i], "fail_effects", at_choice(i), file, id, out);
  }
}

inline void check_gate_values(const Json& event, const std::string& file, const std::string& id, Faults& out) {
  // Accepts a single id or a list of ids, turning the former into a list of one so that both take
  // the same path.
  auto origins_ok = [&](const Json& v, std::string_view key) {
    std::vector<std::string> list = v.is_string() ? std::vector<std::string>{v.get<std::string>()} : json::string_list(v);
    for (const std::string& o : list)
      if (!in(OriginDefinitions::ALL_ORIGIN_IDS, o)) out.add(file, id, q(key) + " names unknown origin " + q(o));
  };
  if (const Json* o = json::find(event, "origin")) {
    origins_ok(*o, "origin");
    std::vector<std::string> list = o->is_string() ? std::vector<std::string>{o->get<std::string>()} : json::string_list(*o);
    // A known origin may still be one no life starts from, and a card gated to such origins alone
    // could never come up. One playable origin in the list is enough; an empty list is a fault,
    // because none_of is true for it.
    if (std::none_of(list.begin(), list.end(),
                     [](const std::string& id) { return in(OriginDefinitions::PLAYABLE_ORIGIN_IDS, id); }))
      out.add(file, id, "'origin' admits no origin a life can start from");
  }
  if (const Json* o = json::find(event, "exclude_origins")) origins_ok(*o, "exclude_origins");
  for (std::string_view key : {"requires_talent_id", "exclude_talent_id"}) {
    const Json* t = json::find(event, key);
    // An explicit null is treated like an absent key.
    if (!t || t->is_null()) continue;
    if (!has_kind(*t, Kind::string_or_list)) {
      out.add(file, id, q(key) + " should be a string or an array of strings");
    } else {
      std::vector<std::string> list = t->is_string() ? std::vector<std::string>{t->get<std::string>()} : json::string_list(*t);
      for (const std::string& talent : list)
        if (!in(TalentDefinitions::ALL_TALENT_IDS, talent)) out.add(file, id, q(key) + " names unknown talent " + q(talent));
    }
  }
  for (std::string_view key : {"min_sect_tier", "max_sect_tier"}) {
    const std::string tier = json::get_string(event, key);
    // The tier is compared only when the key exists, so leaving it out is fine while an empty
    // string is a fault. The rank, talent type and gender checks below follow the same pattern.
    if (json::has(event, key) && tier != "blue" && tier != "purple" && tier != "orange")
      out.add(file, id, q(key) + " should be 'blue', 'purple' or 'orange', not " + q(tier));
  }
  for (std::string_view key : {"talent_rank", "min_talent_rank"}) {
    const std::string rank = json::get_string(event, key);
    if (json::has(event, key) && !is_rarity(rank)) out.add(file, id, q(key) + " names unknown rank " + q(rank));
  }
  const std::string type = json::get_string(event, "talent_type");
  if (json::has(event, "talent_type") && !in_keys(TalentDefinitions::TYPE_LABELS, type))
    out.add(file, id, "'talent_type' names unknown talent type " + q(type));
  const std::string gender = json::get_string(event, "gender");
  if (json::has(event, "gender") && gender != "male" && gender != "female")
    out.add(file, id, "'gender' should be 'male' or 'female', not " + q(gender));
}

// Checks one option's keys first, then the texts it must have, then its require, check, rate and
// pin values where it gives them.
inline void check_option(const Json& option, std::size_t i, const std::string& file, const std::string& id,
                         Faults& out) {
  const std::string w = at_choice(i);
  check_keys(option, option_keys(), w, file, id, out);
  if (blank(option, "text") && !nonblank_list(option, "choice_text_variants"))
    out.add(file, id, w + "has no text");
  // Any one of three sources will do: a single result text, a list of them, or the success text of
  // an option that can fail.
  if (blank(option, "result_text") && !nonblank_list(option, "result_texts") && blank(option, "result_success"))
    out.add(file, id, w + "has no result text");
  if (const Json* r = json::find(option, "require"); r && r->is_object()) {
    const std::string stat = json::get_string(*r, "stat");
    if (!is_stat(stat)) out.add(file, id, w + "require names unknown stat " + q(stat));
    // The key is looked for before it is indexed, because indexing a const object with a missing
    // key is not allowed.
    if (!json::has(*r, "gte") || !is_integer((*r)["gte"])) out.add(file, id, w + "require needs a whole-number 'gte'");
  }
  // A check without a type is a stat check and needs a known stat; its difficulty defaults to
  // "normal". A random_chance check reads a missing probability as 0.5 and so passes without one.
  if (const Json* c = json::find(option, "check"); c && c->is_object()) {
    const std::string type = json::get_string(*c, "type");
    if (type == "random_chance") {
      double p = json::get_real(*c, "base_probability", 0.5);
      if (p < 0.0 || p > 1.0) out.add(file, id, w + "check base_probability should lie in 0..1");
    } else if (!type.empty()) {
      out.add(file, id, w + "unknown check type " + q(type));
    } else {
      const std::string stat = json::get_string(*c, "stat");
      if (!is_stat(stat)) out.add(file, id, w + "check names unknown stat " + q(stat));
      const std::string diff = json::get_string(*c, "difficulty", "normal");
      if (!is_check_difficulty(diff)) out.add(file, id, w + "check names unknown difficulty " + q(diff));
    }
  }
  if (const Json* r = json::find(option, "rate"); r && r->is_number()) {
    double p = r->get<double>();
    // Both ends are allowed, so a rate of exactly 0 or 1 passes.
    if (p < 0.0 || p > 1.0) out.add(file, id, w + "'rate' should lie in 0..1");
  }
  const std::string pin = json::get_string(option, "pin", "last");
  if (pin != "first" && pin != "last" && pin != "any") out.add(file, id, w + "unknown pin " + q(pin));
}

// Keys, value shapes, mode, options and gate values of one event.
inline void check_event_shape(const Json& event, const std::string& file, const std::string& id, Faults& out) {
  // Runs the key check, then the rules of the mode, then the gates. An unknown mode is reported
  // but does not stop the gate values from being checked.
  check_keys(event, event_keys(), "", file, id, out);
  const std::string mode = json::get_string(event, "mode");
  const Json& choices = json::array_ref(event, "choices");
  // A variant set counts as text even when the card has no text of its own; the silent branch
  // below treats a missing result text alike.
  const bool has_text = !blank(event, "text") || nonblank_list(event, "text_variants") ||
                        !json::array_ref(event, "variant_sets").empty();
  if (!has_text) out.add(file, id, "has no text");
  if (mode == "choice") {
    // A positive choice_count lifts the limit of four. Six options with a choice_count of 3 pass;
    // six without one are a fault, unless the id is a brew card's.
    const std::int64_t sample = json::get_int(event, "choice_count");
    if (choices.size() < 2) out.add(file, id, "a choice event needs at least two options");
    // A brew card is cut to three recipes and the pass before it is shown.
    if (sample <= 0 && choices.size() > 4 && !listed(EventScheduler::HERB_BREW_EVENT_IDS, id))
      out.add(file, id, "shows more than four options (no choice_count)");
    for (std::size_t i = 0; i < choices.size(); ++i)
      if (choices[i].is_object()) check_option(choices[i], i, file, id, out);
  } else if (mode == "silent") {
    if (!choices.empty()) out.add(file, id, "a silent event's options are never shown");
    if (blank(event, "result_text") && json::array_ref(event, "variant_sets").empty())
      out.add(file, id, "a silent event needs a result text");
  } else {
    out.add(file, id, "mode should be 'choice' or 'silent', not " + q(mode));
  }
  check_gate_values(event, file, id, out);
}

// --- Placeholders ---

// Visits every string of a record with its path ("choices[1].text").
template <typename Fn>
void walk_strings(const Json& v, const std::string& path, Fn& fn) {
  // Descends with the path built so far: object keys are joined by a dot, except at the root where
  // the path is empty, and list positions go in brackets. Numbers, booleans and nulls are skipped.
  // The visitor is taken by non-const reference, so a caller has to name its lambda first, as
  // check_placeholders does.
  if (v.is_string()) {
    fn(path, v.get<std::string>());
  } else if (v.is_object()) {
    for (const auto& [k, child] : v.items()) walk_strings(child, path.empty() ? k : path + "." + k, fn);
  } else if (v.is_array()) {
    for (std::size_t i = 0; i < v.size(); ++i) walk_strings(v[i], path + "[" + std::to_string(i) + "]", fn);
  }
}

// The "{...}" tokens of a text; sets `unpaired` when braces do not pair up.
inline std::vector<std::string> tokens_of(std::string_view s, bool& unpaired) {
  std::vector<std::string> out;
  unpaired = false;
  std::size_t pos = 0;
  while (pos < s.size()) {
    std::size_t open = s.find_first_of("{}", pos);
    if (open == std::string_view::npos) break;
    if (s[open] == '}') {
      unpaired = true;
      pos = open + 1;
      continue;
    }
    // Searches for either kind of brace, so an opening brace met before a closing one shows that
    // the first was never closed.
    std::size_t close = s.find_first_of("{}", open + 1);
    if (close == std::string_view::npos || s[close] == '{') {
      unpaired = true;
      // Steps past the first brace only, so the second can still open a token. "{a{b}" marks the
      // text as unpaired at position 0, then finds "{b}" from position 2.
      pos = open + 1;
      continue;
    }
    out.emplace_back(s.substr(open, close - open + 1));
    pos = close + 1;
  }
  return out;
}

// Field path -> the part after an option prefix ("choices[2].text" -> 2, "text").
inline bool option_field(const std::string& path, std::size_t& index, std::string& field) {
  if (!text::starts_with(path, "choices[")) return false;
  std::size_t close = path.find(']');
  if (close == std::string::npos) return false;
  // The 8 is the length of "choices[". In "choices[2].text" the bracket closes at 9, so one
  // character is read and gives 2. The conversion throws on anything but digits, which
  // walk_strings writes there for a list.
  index = std::stoul(path.substr(8, close - 8));
  // Skips the bracket and the dot after it: position 11 in "choices[2].text" starts "text". For a
  // bare "choices[2]", 11 lies beyond the length of 10, and substr would throw without this test.
  field = close + 2 <= path.size() ? path.substr(close + 2) : "";
  return true;
}

// Strips a list index: "result_texts[0]" -> "result_texts".
inline std::string base_field(const std::string& field) {
  std::size_t b = field.find('[');
  return b == std::string::npos ? field : field.substr(0, b);
}

// Every placeholder is one the pipeline knows, standing where it is filled.
inline void check_placeholders(const Json& event, const std::string& file, const std::string& id, Faults& out) {
  const std::string stage = json::get_string(event, "stage");
  const std::string lane = json::get_string(event, "lane");
  const Json& choices = json::array_ref(event, "choices");
  // Tells whether option i holds an effect that satisfies the predicate, in its fail_effects too
  // if asked. The index comes from a path, so the range and the type of the entry are checked
  // before use.
  auto option_has = [&](std::size_t i, auto pred, bool fail_too) {
    if (i >= choices.size() || !choices[i].is_object()) return false;
    return any_effect(choices[i], "effects", pred) || (fail_too && any_effect(choices[i], "fail_effects", pred));
  };
  // True when the card or any of its options draws a skill on success; fail_effects do not count.
  const bool card_skill_gain = any_effect(event, "effects", is_pending_skill_gain) ||
                               std::any_of(choices.begin(), choices.end(), [](const Json& c) {
                                 return c.is_object() && any_effect(c, "effects", is_pending_skill_gain);
                               });
  const std::string card_text = json::get_string(event, "text");
  // When the card's own text names the skill, options may name it too, even those that do not draw
  // it themselves.
  const bool shared_skill = text::contains(card_text, "{skill_name}") || text::contains(card_text, "{fresh_skill_name}");
  // Card-level texts the skill step rewrites (text variants are drawn before it runs).
  const std::set<std::string> card_fields = {"title",           "text",           "result_text", "result_texts",
                                             "text_variants",   "variant_sets",   "text_by_tag", "text_by_realm"};
  const std::set<std::string> option_text_fields = {"text", "result_text", "result_texts", "fail_result_texts",
                                                    "choice_text_variants"};

  // The sect and its skill come from the character's sect: blank without one.
  const bool sect_gated = json::get_bool(event, "sect_only") || json::has(event, "min_sect_tier") ||
                          json::has(event, "max_sect_tier") || lane == "sect" || lane == "sect_open" ||
                          std::any_of(SECT_MEMBER_GATE_TAGS.begin(), SECT_MEMBER_GATE_TAGS.end(),
                                      [&](const std::string& t) {
                                        // One required tag out of the member tags is enough to
                                        // count as gated.
                                        for (const std::string& r : json::string_list(json::array_ref(event, "requires_tags")))
                                          if (r == t) return true;
                                        return false;
                                      });
  auto never = [&](const std::string& token, const std::string& path, const std::string& why) {
    out.add(file, id, q(token) + " in " + path + " is never filled: " + why);
  };
  // Called for every string of the event. An unknown token is reported and skipped; a known one is
  // then held to the places and conditions in which it gets filled.
  auto visit = [&](const std::string& path, const std::string& s) {
    bool unpaired = false;
    for (const std::string& token : tokens_of(s, unpaired)) {
      if (!known_placeholders().count(token)) {
        out.add(file, id, "unknown placeholder " + q(token) + " in " + path);
        continue;
      }
      std::size_t oi = 0;
      std::string field;
      const bool in_option = option_field(path, oi, field);
      // Reduces the path to the field it belongs to: "variant_sets[1].text" is cut at the dot and
      // then at the bracket, giving "variant_sets". For an option the choices prefix is already
      // gone, so "result_texts[0]" gives "result_texts".
      const std::string top = base_field(in_option ? field : path.substr(0, path.find('.')));
      const bool in_effect = in_option ? text::starts_with(field, "effects") || text::starts_with(field, "fail_effects")
                                       : text::starts_with(path, "effects");
      if (in_effect) continue;  // gain names were checked with the effects
      // "{skill_name}" has two possible sources. If the card draws a skill it needs no sect;
      // otherwise it means the sect's skill and falls under the same gate as the sect's name.
      if (token == "{sect_name}" || (token == "{skill_name}" && !card_skill_gain)) {
        if (!sect_gated) out.add(file, id, q(token) + " in " + path + " is blank for a character without a sect");
      } else if (text::starts_with(token, "{sect_name_") || text::starts_with(token, "{sect_align_word_")) {
        if (lane != "sect_trio") never(token, path, "only lane 'sect_trio' names three sects");
      } else if (token == "{pill_name}") {
        if (!in_option || !option_text_fields.count(top))
          never(token, path, "pill names go into option texts only");
        else if (!is_realm_stage(stage))
          never(token, path, "stage " + q(stage) + " has no pill names");
      } else if (token == "{talisman_name}") {
        // Option variants are excluded here although pill names may stand in them. A draw in
        // fail_effects counts, since a failure text may name the talisman as well.
        if (!in_option || !option_text_fields.count(top) || top == "choice_text_variants")
          never(token, path, "talisman names go into option texts only");
        else if (!option_has(oi, is_pending_talisman_gain, true))
          never(token, path, "the option draws no talisman");
      } else if (token == "{fresh_skill_name}" || token == "{skill_theme}") {
        // An option may name the skill if it draws one, or if the card text already names the
        // skill and something on the card draws it. With the token in the card text and the draw
        // on option 0, option 1 may use it too.
        const bool option_ok = in_option && (top == "text" || top == "result_text" || top == "result_texts" ||
                                             top == "choice_text_variants") &&
                               (option_has(oi, is_pending_skill_gain, false) || (shared_skill && card_skill_gain));
        // Outside the options the field must be one of the card texts listed above, and the skill
        // may be drawn by the card or by any option.
        const bool card_ok = !in_option && card_fields.count(top) && card_skill_gain;
        if (!option_ok && !card_ok) never(token, path, "no skill is drawn for it there");
      }
    }
    // Reported once for each string, however many braces in it fail to pair.
    if (unpaired) out.add(file, id, "unpaired brace in " + path);
  };
  walk_strings(event, "", visit);
}

// Tags that an event grants: tag_add tags and ladder rungs.
inline void collect_granted_tags(const Json& event, const std::string& source,
                                 std::map<std::string, std::string>& granted) {
  auto from = [&](const Json& list) {
    for (const Json& e : list) {
      if (!e.is_object() || json::get_string(e, "type") != "tag_add") continue;
      // The ladder's rungs and the effect's own tag go into one list, so each rung counts as
      // granted even if only one is handed out at a time.
      std::vector<std::string> tags = json::string_list(json::array_ref(e, "ladder"));
      tags.push_back(json::get_string(e, "tag"));
      for (std::string& t : tags) {
        t = text::trim(t);
        // Tags are trimmed first, so stray spaces do not make a second entry. emplace leaves an
        // existing key alone, so the first source found for a tag is the one kept.
        if (!t.empty()) granted.emplace(t, source);
      }
    }
  };
  from(json::array_ref(event, "effects"));
  for (const Json& c : json::array_ref(event, "choices")) {
    if (!c.is_object()) continue;
    from(json::array_ref(c, "effects"));
    // A tag handed out only when an option fails can still be earned, so it counts as granted.
    from(json::array_ref(c, "fail_effects"));
  }
}

// Tags the theme trees' cards grant (theme_tree_*.json of the content folder).
inline void collect_theme_tree_granted_tags(std::map<std::string, std::string>& granted) {
  std::error_code ec;
  // With the error code, a folder that cannot be opened gives an empty walk instead of an
  // exception, and no tags are added.
  for (const auto& entry : std::filesystem::directory_iterator(ContentDir::resolve(EVENT_DIR), ec)) {
    const std::string name = entry.path().filename().string();
    if (!text::starts_with(name, "theme_tree_") || !text::ends_with(name, ".json")) continue;
    // Kept as a local value so that the event list walked below stays alive for the whole loop.
    const Json root = ContentDir::read_json(std::string(EVENT_DIR) + "/" + name).value;
    for (const Json& e : json::array_ref(root, "events")) collect_granted_tags(e, name + " " + label_of(e, 0), granted);
  }
}

}  // namespace xianlu::content_check

// The routing checks over the loaded pools stand in a header of their own.
#include "content/content_routing.h"
