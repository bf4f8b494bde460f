/*
 * Picks the texts and short events that follow a breakthrough out of three content files. The
 * catalogues share one loader, which fills a cache on first use and hands out references into it.
 * Lookups go from a key (realm, target, group or entry id) down to a line list or an entry, and a
 * miss ends in an empty string, list or object. Reveal lines are drawn at random, setback lines
 * are computed from the counts passed in, and ripple entries are filtered by tags and quality
 * tiers.
 */
#include "event/breakthrough/breakthrough_aftermath.h"

#include <algorithm>

#include "core/content.h"
#include "core/log.h"
#include "core/text_variant.h"
#include "state/game_state.h"

namespace xianlu {

namespace {

struct AftermathFileCache {
  bool loaded = false;
  // Object-valued targets (reveals, setbacks) or array-valued groups (ripples),
  // in file order.
  Json entries = Json::object();
};

AftermathFileCache& reveals_cache() {
  static AftermathFileCache c;
  return c;
}
AftermathFileCache& setbacks_cache() {
  static AftermathFileCache c;
  return c;
}
AftermathFileCache& ripples_cache() {
  static AftermathFileCache c;
  return c;
}

// Reads the file once; keeps only the values of the wanted kind under `key`.
const Json& load_aftermath(AftermathFileCache& cache, const char* catalogue, const char* path, const char* key,
                           bool groups) {
  if (cache.loaded) return cache.entries;
  // Set before the read, so a missing or broken file is logged once and leaves an empty object
  // that later calls return at once.
  cache.loaded = true;
  JsonRead read = ContentDir::read_json(path);
  switch (read.status) {
    case ReadStatus::missing:
      logf("%s: 缺少 %s", catalogue, path);
      return cache.entries;
    case ReadStatus::unreadable:
      logf("%s: 无法读取 %s", catalogue, path);
      return cache.entries;
    case ReadStatus::empty:
    case ReadStatus::bad_json:
      logf("%s: %s 解析失败", catalogue, path);
      return cache.entries;
    case ReadStatus::ok:
      break;
  }
  if (!read.value.is_object()) {
    logf("%s: %s 解析失败", catalogue, path);
    return cache.entries;
  }
  for (const auto& [name, value] : json::object_ref(read.value, key).items()) {
    if (groups) {
      // A group that is not a list is dropped, and so are its elements that are not objects, which
      // lets find_entry walk the groups without type checks. A group of three records and one
      // string is kept with three.
      if (!value.is_array()) continue;
      Json kept = Json::array();
      for (const Json& e : value)
        if (e.is_object()) kept.push_back(e);
      cache.entries[name] = std::move(kept);
    } else if (value.is_object()) {
      cache.entries[name] = value;
    }
  }
  return cache.entries;
}

const Json& reveal_targets() {
  return load_aftermath(reveals_cache(), "BreakthroughReveals", BreakthroughReveals::CONTENT_PATH, "targets", false);
}
const Json& setback_targets() {
  return load_aftermath(setbacks_cache(), "BreakthroughSetbacks", BreakthroughSetbacks::CONTENT_PATH, "targets",
                        false);
}
const Json& ripple_groups() {
  return load_aftermath(ripples_cache(), "BreakthroughRippleEvent", BreakthroughRippleEvent::CONTENT_PATH, "groups",
                        true);
}

// Resolves realm, then tier, to the record that both reveal lookups read. A tier that is present
// but not an object gives the empty record, not the default one. Realm 6 has no target key and
// ends here at once.
const Json& reveal_tier_group(std::int64_t realm_index, std::string_view tier_id) {
  const std::string key = BreakthroughReveals::target_key_for_realm(realm_index);
  if (key.empty()) return json::empty_object();
  const Json& tiers = json::object_ref(json::object_ref(reveal_targets(), key), "tiers");
  const Json* group = json::find(tiers, tier_id);
  if (!group) group = json::find(tiers, "default");
  return group && group->is_object() ? *group : json::empty_object();
}

// Requiring at least one line keeps the modulo in BreakthroughSetbacks::pick_line from dividing by
// zero.
bool usable_stage(const Json& stages, std::string_view name) {
  const Json* s = json::find(stages, name);
  return s && s->is_object() && !json::array_ref(*s, "lines").empty();
}

}  // namespace

// --- reveals

std::string BreakthroughReveals::target_key_for_realm(std::int64_t realm_index) {
  switch (realm_index) {
    case 1: return "qi";
    case 2: return "foundation";
    case 3: return "golden_core";
    case 4: return "nascent_soul";
    case 5: return "spirit_transformation";
    default: return "";
  }
}

std::string BreakthroughReveals::pick_line(std::int64_t realm_index, std::string_view tier_id) {
  const Json& lines = json::array_ref(reveal_tier_group(realm_index, tier_id), "lines");
  if (lines.empty()) return "";
  return json::loose_text(lines[static_cast<std::size_t>(TextVariantRng::roll_index(static_cast<int>(lines.size())))]);
}

std::string BreakthroughReveals::history_line(std::int64_t realm_index, std::string_view tier_id) {
  return json::get_string(reveal_tier_group(realm_index, tier_id), "history_line");
}

void BreakthroughReveals::reset_for_tests() { reveals_cache() = AftermathFileCache{}; }

// --- setbacks

std::string BreakthroughSetbacks::pick_line(std::string_view target_key, std::int64_t failure_count,
                                            std::int64_t cycle_seed) {
  const Json* target = json::find(setback_targets(), target_key);
  if (!target || !target->is_object()) return "";
  const Json* stages = json::find(*target, "stages");
  if (!stages || !stages->is_object()) return "";
  const char* order[2] = {"first", "repeat"};
  // From the second failure on, "repeat" is tried first; the other stage remains the fallback when
  // the preferred one has no lines.
  if (failure_count >= 2) std::swap(order[0], order[1]);
  for (const char* name : order) {
    if (!usable_stage(*stages, name)) continue;
    const Json& lines = json::array_ref(json::object_ref(*stages, name), "lines");
    const std::int64_t n = static_cast<std::int64_t>(lines.size());
    // With five lines, seed 7 and failure 2 this gives (7 + 2 - 1) % 5 = 3. The remainder keeps
    // the sign of the dividend, so seed 0 and failure 0 give -1, which the next step turns into 4.
    std::int64_t index = (cycle_seed + failure_count - 1) % n;
    if (index < 0) index += n;
    return json::loose_text(lines[static_cast<std::size_t>(index)]);
  }
  return "";
}

void BreakthroughSetbacks::reset_for_tests() { setbacks_cache() = AftermathFileCache{}; }

// --- ripples

Json BreakthroughRippleEvent::get_group(std::string_view group_id) { return group_ref(group_id); }

const Json& BreakthroughRippleEvent::group_ref(std::string_view group_id) {
  // Static, so that a reference to the empty list can be returned.
  static const Json none = Json::array();
  const Json* group = json::find(ripple_groups(), group_id);
  return group && group->is_array() ? *group : none;
}

Json BreakthroughRippleEvent::find_entry(std::string_view entry_id) {
  for (const auto& [name, group] : ripple_groups().items()) {
    (void)name;
    for (const Json& e : group)
      if (json::get_text(e, "id") == entry_id) return e;
  }
  return Json::object();
}

bool BreakthroughRippleEvent::passes_gates(const GameState& game, const Json& entry, const Json& tiers) {
  if (const Json* req = json::find(entry, "requires_tags"); req && req->is_array())
    for (const Json& t : *req)
      if (!game.has_tag(json::loose_text(t))) return false;
  if (const Json* any = json::find(entry, "any_tags"); any && any->is_array() && !any->empty()) {
    const bool held = std::any_of(any->begin(), any->end(), [&](const Json& t) { return game.has_tag(json::loose_text(t)); });
    if (!held) return false;
  }
  if (const Json* gate = json::find(entry, "quality_gate"); gate && gate->is_object() && !gate->empty()) {
    const Json* allowed = json::find(*gate, "tiers");
    // A filled quality gate without a tier list stays shut, unlike the tag gates, where a missing
    // list lets the entry through.
    if (!allowed || !allowed->is_array()) return false;
    const std::string reached = json::get_string(tiers, json::get_string(*gate, "target"));
    const bool listed_tier =
        std::any_of(allowed->begin(), allowed->end(), [&](const Json& t) { return json::loose_text(t) == reached; });
    if (!listed_tier) return false;
  }
  return true;
}

Json BreakthroughRippleEvent::build_event(const Json& entry) { return entry.is_object() ? entry : Json::object(); }

Json BreakthroughRippleEvent::build_event(Json&& entry) {
  return entry.is_object() ? std::move(entry) : Json::object();
}

// A fresh cache clears the loaded flag, so the next lookup reads the file again; references taken
// before are no longer valid.
void BreakthroughRippleEvent::reset_for_tests() { ripples_cache() = AftermathFileCache{}; }

}  // namespace xianlu
