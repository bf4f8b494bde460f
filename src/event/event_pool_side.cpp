// The event pool's side pools: trial and flavour files read once per
// process, the talent events of a life, and the gating of assist chains.

#include "event/event_pool.h"

#include <algorithm>
#include <unordered_map>

#include "core/content.h"
#include "core/format.h"
#include "core/log.h"
#include "core/lookup.h"
#include "core/random.h"
#include "data/talent_definitions.h"
#include "event/event_pool_readers.h"
#include "event/story_households.h"
#include "numeric/numeric_model.h"

namespace xianlu {

namespace {

// Null marks a target that has no opening pool; available_opens then gives an empty list without
// asking for one.
const char* opening_pool_for_target(std::string_view target) {
  if (target == "foundation") return "qi_found_open";
  if (target == "golden_core") return "fd_core_open";
  if (target == "nascent_soul") return "gc_nascent_open";
  if (target == "spirit_transformation") return "ys_spirit_open";
  return nullptr;
}

// Side files.
constexpr const char* DUAL_TRIAL_PATH = "assets/data/v19/events_dual_trial.json";
constexpr const char* MUTANT_TRIAL_PATH = "assets/data/v19/events_mutant_trial.json";
constexpr const char* SWORD_TRIAL_PATH = "assets/data/v19/events_sword_trial.json";
constexpr const char* SWORD_FLAVOR_PATH = "assets/data/v19/events_sword_flavor.json";
constexpr const char* NAMELESS_FLAVOR_PATH = "assets/data/v19/events_nameless_flavor.json";
constexpr const char* VOID_FLAVOR_PATH = "assets/data/v19/events_void_flavor.json";
constexpr const char* XU_FLAVOR_PATH = "assets/data/v19/events_xu_flavor.json";
constexpr const char* MYSTIC_FLAVOR_PATH = "assets/data/v19/events_mystic_flavor.json";
constexpr const char* HEAVEN_FLAVOR_PATH = "assets/data/v19/events_heaven_flavor.json";
constexpr const char* SINGLE_FLAVOR_PATH = "assets/data/v19/events_single_flavor.json";
constexpr const char* FELLOW_PATH = "assets/data/v19/events_fellow.json";
constexpr const char* ECHO_PATH = "assets/data/v19/events_echo.json";

}  // namespace

// --- Side pools ---

const Json& EventPool::side_cache(const std::string& path) {
  // The map's nodes stay in place when it grows, so a reference given out here outlives later
  // reads of other files. The event pointers of the echo list and of the fellow index rest on
  // this, and they end when the cache is cleared.
  auto& cache = side_file_cache();
  auto it = cache.find(path);
  if (it != cache.end()) return it->second;
  // Marked before reading: a missing or bad file is not read again in this process.
  Json& slot = cache[path] = Json::array();
  slot = pool_read_events_quietly(path);
  return slot;
}

// Gathers pointers to the events that pass, draws one and hands back a copy, so a caller may
// change the card without touching the cached file. When nothing passes, the answer is an empty
// object.
Json EventPool::pick_side(const std::string& path, const std::function<bool(const Json&)>& keep) {
  EventList candidates;
  for (const Json& event : side_cache(path))
    if (keep(event)) candidates.push_back(&event);
  const Json* chosen = uniform(candidates);
  return chosen ? *chosen : Json::object();
}

std::string EventPool::dual_tag_combo(std::string_view tag) {
  for (const auto& [t, combo] : DUAL_TAG_COMBO)
    if (t == tag) return std::string(combo);
  return "";
}

// Stages outside the table answer -1, which equals none of the realms 0 to 5, so an event with a
// missing or misspelt stage stays out of the flavour draws. For talents the fallback is 0 instead,
// which lets the event in.
int EventPool::flavor_stage_realm(std::string_view stage) {
  for (const auto& [s, realm] : FLAVOR_STAGE_REALM)
    if (s == stage) return realm;
  return -1;
}

namespace {

// At least one of the event's "requires_tags" is held; an empty list never matches.
bool holds_any_required(const Json& event, const EventRunView& run) {
  for (const Json& t : json::array_ref(event, "requires_tags"))
    if (t.is_string() && run.has_tag(t.get_ref<const std::string&>())) return true;
  return false;
}

}  // namespace

Json EventPool::pick_dual_trial(std::string_view pool_key, std::string_view current_tag, const PlayedIds& played) {
  const std::string combo = dual_tag_combo(current_tag);
  return pick_side(DUAL_TRIAL_PATH, [&](const Json& e) {
    return json::get_text(e, "dual_pool") == pool_key && json::get_text(e, "dual_combo") == combo &&
           !played.has(json::get_text(e, "id"));
  });
}

// The hints lie in the dual trial file under their own pool name. Played ids are not asked, so the
// same hint can be drawn again.
Json EventPool::pick_dual_ke_hint() {
  return pick_side(DUAL_TRIAL_PATH, [](const Json& e) { return json::get_text(e, "dual_pool") == "hint"; });
}

Json EventPool::pick_mutant_trial(std::string_view pool_key, std::string_view element_key, const PlayedIds& played) {
  return pick_side(MUTANT_TRIAL_PATH, [&](const Json& e) {
    return json::get_text(e, "mut_pool") == pool_key && json::get_text(e, "mut_element") == element_key &&
           !played.has(json::get_text(e, "id"));
  });
}

Json EventPool::pick_sword_trial(std::string_view pool_key, const PlayedIds& played, bool sect_joined) {
  // Neither realm nor tags are read here, so passing a pool key that suits the character is up to
  // the caller.
  return pick_side(SWORD_TRIAL_PATH, [&](const Json& e) {
    return json::get_text(e, "sword_pool") == pool_key && !played.has(json::get_text(e, "id")) && matches_sect_only(e, sect_joined);
  });
}

Json EventPool::pick_sword_flavor(const PlayedIds& played, bool sect_joined) {
  // Puts the file into the cache whatever the tag check below decides; pick_side then finds it
  // there without a read.
  side_cache(SWORD_FLAVOR_PATH);
  const CharacterFacts f = facts();
  if (!f.holds("剑修")) return Json::object();
  return pick_side(SWORD_FLAVOR_PATH, [&](const Json& e) {
    // The played test stands first, so the realm is asked of the run only when an unplayed event
    // turns up, and f keeps the answer for the events after it.
    return !played.has(json::get_text(e, "id")) && flavor_stage_realm(json::get_text(e, "stage")) == f.realm() &&
           matches_sect_only(e, sect_joined);
  });
}

Json EventPool::pick_nameless_flavor(const PlayedIds& played, bool sect_joined) {
  side_cache(NAMELESS_FLAVOR_PATH);
  const CharacterFacts f = facts();
  if (!f.holds("无名真解")) return Json::object();
  return pick_side(NAMELESS_FLAVOR_PATH, [&](const Json& e) {
    return !played.has(json::get_text(e, "id")) && flavor_stage_realm(json::get_text(e, "stage")) == f.realm() &&
           matches_sect_only(e, sect_joined);
  });
}

namespace {

// Unplayed, of the current realm, open to the sect state, (when asked)
// addressed to a tag the character holds, and not closed by one it holds.
auto tagged_flavor(const PlayedIds& played, int realm, bool sect_joined, const EventRunView& run) {
  // The filter keeps references to the played ids and the run, so it must not outlive either; the
  // realm is copied in. The run's tag list is asked for last, and just for an event that passed
  // the other tests and has a non-empty exclude_tags.
  return [&played, realm, sect_joined, &run](const Json& e) {
    return !played.has(json::get_text(e, "id")) && EventPool::flavor_stage_realm(json::get_text(e, "stage")) == realm &&
           EventPool::matches_sect_only(e, sect_joined) && holds_any_required(e, run) &&
           (!json::non_empty_array(e, "exclude_tags") || EventPool::matches_exclude_tags(e, run.get_tags()));
  };
}

}  // namespace

// No single tag opens this file. Each event names its own in requires_tags, and one without such a
// list is not drawn. The mystic and single flavours run the same filter over their files.
Json EventPool::pick_void_flavor(const PlayedIds& played, bool sect_joined) {
  const CharacterFacts f = facts();
  return pick_side(VOID_FLAVOR_PATH, tagged_flavor(played, f.realm(), sect_joined, *f.run));
}

Json EventPool::pick_mystic_flavor(const PlayedIds& played, bool sect_joined) {
  const CharacterFacts f = facts();
  return pick_side(MYSTIC_FLAVOR_PATH, tagged_flavor(played, f.realm(), sect_joined, *f.run));
}

Json EventPool::pick_single_flavor(const PlayedIds& played, bool sect_joined) {
  const CharacterFacts f = facts();
  return pick_side(SINGLE_FLAVOR_PATH, tagged_flavor(played, f.realm(), sect_joined, *f.run));
}

Json EventPool::pick_heaven_flavor(const PlayedIds& played, bool sect_joined) {
  const CharacterFacts f = facts();
  const auto flavor = tagged_flavor(played, f.realm(), sect_joined, *f.run);
  // Ids with an awaken part are kept out of the ordinary draw; the ".awaken.obs." ones come
  // through pick_tian_awaken_observation.
  return pick_side(HEAVEN_FLAVOR_PATH, [&](const Json& e) { return !pool_text_contains(pool_id_view(e), ".awaken.") && flavor(e); });
}

Json EventPool::pick_xu_flavor(const PlayedIds& played, bool sect_joined) {
  const CharacterFacts f = facts();
  const auto flavor = tagged_flavor(played, f.realm(), sect_joined, *f.run);
  // Several draws share this file, split by a part of the id: arcs go through pick_xu_arc,
  // awakening observations through pick_xu_awaken_observation, and what carries neither part is
  // drawn here. An id given the wrong part lands in the wrong draw, with no error.
  return pick_side(XU_FLAVOR_PATH, [&](const Json& e) {
    const std::string_view id = pool_id_view(e);
    return !pool_text_contains(id, ".arc.") && !pool_text_contains(id, ".awaken.") && flavor(e);
  });
}

Json EventPool::pick_xu_arc(std::string_view arc, const PlayedIds& played) {
  // The dots on both sides make the arc a whole part of the id: arc "1" looks for ".arc.1." and so
  // does not catch an id with ".arc.10.".
  const std::string part = ".arc." + std::string(arc) + ".";
  const int realm = _run->get_realm_index();
  return pick_side(XU_FLAVOR_PATH, [&](const Json& e) {
    const std::string_view id = pool_id_view(e);
    return pool_text_contains(id, part) && !played.has(id) && flavor_stage_realm(json::get_text(e, "stage")) == realm;
  });
}

namespace {

auto awaken_observation(const PlayedIds& played, int realm) {
  // Serves both awakening picks, which differ in their file alone. An ".awaken." id without the
  // "obs." part is refused here and by the flavour draws of both files.
  return [&played, realm](const Json& e) {
    const std::string_view id = pool_id_view(e);
    return pool_text_contains(id, ".awaken.obs.") && !played.has(id) &&
           EventPool::flavor_stage_realm(json::get_text(e, "stage")) == realm;
  };
}

}  // namespace

Json EventPool::pick_xu_awaken_observation(const PlayedIds& played) {
  return pick_side(XU_FLAVOR_PATH, awaken_observation(played, _run->get_realm_index()));
}

Json EventPool::pick_tian_awaken_observation(const PlayedIds& played) {
  return pick_side(HEAVEN_FLAVOR_PATH, awaken_observation(played, _run->get_realm_index()));
}

// The pointer leads into the cached file and is good until that cache is cleared; get_fellow_event
// gives a copy for longer keeping.
const Json* EventPool::find_fellow_event(std::string_view event_id) {
  auto& index = side_fellow_index();
  // An index that is set but empty still counts as built, so a missing file costs one try and not
  // one for each lookup.
  if (!index) {
    // Built once from the cached file; the first card of an id wins, as a scan would.
    index.emplace();
    for (const Json& event : side_cache(FELLOW_PATH)) index->emplace(pool_id_of(event), &event);
  }
  const auto it = index->find(event_id);
  return it == index->end() ? nullptr : it->second;
}

Json EventPool::get_fellow_event(std::string_view event_id) {
  const Json* event = find_fellow_event(event_id);
  return event ? *event : Json::object();
}

EventList EventPool::available_echo_events(std::string_view kind, int realm, const PlayedIds& played) {
  EventList out;
  for (const Json& event : side_cache(ECHO_PATH)) {
    if (json::get_text(event, "echo_kind") != kind) continue;
    // An event without echo_min_realm opens at realm 2: realm 1 is refused, 2 and above pass. The
    // limit is a floor, so an echo stays on offer in higher realms until it is played.
    if (realm < json::get_int(event, "echo_min_realm", 2) || played.has(json::get_text(event, "id"))) continue;
    out.push_back(&event);
  }
  return out;
}

// --- Talent events ---

int EventPool::talent_stage_min_realm(std::string_view stage) {
  for (const auto& [s, realm] : TALENT_STAGE_MIN_REALM)
    if (s == stage) return realm;
  return 0;
}

EventList EventPool::filter_talent_events(const std::string& rank, const std::string& talent_type) const {
  EventList out;
  for (const Json& event : _content->talent_events) {
    // The first key present decides alone, in the order exact rank, lowest rank, type. An event
    // naming both talent_rank and talent_type is judged by its rank, with the type unread; one
    // with none of the three suits each life.
    bool keep = true;
    // Read in place: a value that is no text reads as "".
    if (const Json* r = json::find(event, "talent_rank")) {
      keep = json::text_or(r) == rank;
    } else if (const Json* floor = json::find(event, "min_talent_rank")) {
      keep = TalentDefinitions::compare_ranks(rank, json::text_or(floor)) >= 0;
    } else if (const Json* type = json::find(event, "talent_type")) {
      keep = json::text_or(type) == talent_type;
    }
    if (keep) out.push_back(&event);
  }
  return out;
}

// Must run before the two talent queries below, which read the lists made here. The lists point
// into the content's talent events, so that array has to stay unchanged while they are in use. A
// new call replaces both lists.
void EventPool::begin_run(const std::string& rank, const std::string& talent_type) {
  _active_talent_events = filter_talent_events(rank, talent_type);
  // A stage's draw reads only its own events: each stage keeps its list, in the life's order.
  _talent_by_stage.clear();
  for (const Json* e : _active_talent_events) {
    const std::string_view stage = json::get_text(*e, "stage");
    auto bucket = std::find_if(_talent_by_stage.begin(), _talent_by_stage.end(),
                               [&](const auto& b) { return b.first == stage; });
    if (bucket == _talent_by_stage.end()) bucket = _talent_by_stage.insert(bucket, {stage, {}});
    bucket->second.push_back(e);
  }
}

namespace {

template <typename Gates>
EventList talent_list(const EventList& active, Gates gates) {
  EventList out;
  for (const Json* e : active)
    if (gates(*e)) out.push_back(e);
  return out;
}

}  // namespace

EventList EventPool::talent_events_for_stage(std::string_view stage, const PlayedIds& played,
                                             std::string_view origin_id, bool sect_joined) const {
  const auto bucket = std::find_if(_talent_by_stage.begin(), _talent_by_stage.end(),
                                   [&](const auto& b) { return b.first == stage; });
  if (bucket == _talent_by_stage.end()) return {};
  const CharacterFacts f = facts();
  double ratio = -1.0;
  const auto& noted = _content->keys_by_record;
  const PlayedBits& bits = played_bits(played);
  return talent_list(bucket->second, [&](const Json& e) {
    // The gates as read at routing (a talent draw asks no sect tier, so a
    // record naming one is read key by key).
    const Content::RecordKeys* k = noted.find(&e);
    if (k && k->object && k->read.min_tier < 0 && k->read.max_tier < 0) {
      const Content::RecordGates& g = k->read;
      // An age limit of 0 or less means none: with both at 0 the run is not asked its age, while a
      // min_age of 16 alone is enough to ask it.
      return !bits.has(k->slot) && !is_group_locked(e, played) && passes_person_gates(g, origin_id, f) &&
             (sect_joined || !g.outsiders_barred) && passes_tag_keys(g, f, true) &&
             ((g.min_age <= 0 && g.max_age <= 0) || story_age_fits(g.min_age, g.max_age, f.age())) &&
             passes_standing_gates(g, f, "", true, ratio);
    }
    // The same rules read from the event's own keys. A gate added above has to be added here as
    // well, or an event would pass or fail by whether it was noted at routing.
    return !played.has(json::get_text(e, "id")) && !is_group_locked(e, played) &&
           matches_origin(e, origin_id) && matches_talent_id(e, f.talent_id()) && matches_sect_only(e, sect_joined) &&
           passes_tag_gates(e, f) && passes_progression(e, f, ratio);
  });
}

EventList EventPool::talent_events_unplayed(const PlayedIds& played, std::string_view origin_id,
                                            bool sect_joined) const {
  const CharacterFacts f = facts();
  double ratio = -1.0;
  return talent_list(_active_talent_events, [&](const Json& e) {
    const std::string_view stage = json::get_text(e, "stage");
    // Youth events are left out whatever the realm, and a stage stays open once reached: one that
    // begins at realm 3 is closed at 2 and still open at 4. Unlike the draw for one stage, this
    // goes through the life's whole list and reads each event key by key.
    return stage != "youth" && talent_stage_min_realm(stage) <= f.realm() && !played.has(json::get_text(e, "id")) &&
           !is_group_locked(e, played) && matches_origin(e, origin_id) && matches_talent_id(e, f.talent_id()) &&
           matches_sect_only(e, sect_joined) && passes_tag_gates(e, f) && passes_progression(e, f, ratio);
  });
}

// --- Assist-chain gating ---

void EventPool::build_assist_gating(Content& content) {
  // Pairs each target with the function that gives its categories. A new target needs a row here,
  // a pool name in opening_pool_for_target and its keys in the event state's assist_keys.
  const std::pair<const char*, Json (*)()> targets[] = {
      {"foundation", &NumericModel::get_assist_categories},
      {"golden_core", &NumericModel::get_core_assist_categories},
      {"nascent_soul", &NumericModel::get_nascent_assist_categories},
      {"spirit_transformation", &NumericModel::get_spirit_assist_categories},
  };
  for (const auto& [target, categories_of] : targets) {
    Json gates = Json::object();
    Json finals = Json::object();
    const Json categories = categories_of();
    for (const Json& category : categories) {
      if (!category.is_object()) continue;
      const std::string category_id = json::get_string(category, "id");
      for (const Json& variant : json::array_ref(category, "variants")) {
        if (!variant.is_object()) continue;
        const Json& chain = json::array_ref(variant, "chain");
        // The two ends of a chain feed the two tables, so a lone id cannot serve. From ["a", "b",
        // "c"] the gates get a row for "a" and the finals one for "c"; "b" gets none.
        if (chain.size() < 2) continue;
        // A later variant naming the same opening or final replaces the row in place.
        gates[json::to_string(chain.front())] = Json{
            {"min_fortune", json::get_int(variant, "min_fortune", 0)},
            {"min_cultivation_ratio", json::get_real(variant, "min_cultivation_ratio", 0.0)},
            {"difficulty", json::get_string(variant, "difficulty", "easy")},
            {"min_sect_tier", json::get_string(variant, "min_sect_tier", "")},
        };
        finals[json::to_string(chain.back())] = Json{
            {"category", category_id},
            {"variant_id", json::get_string(variant, "id")},
            {"name", json::get_string(variant, "name")},
        };
      }
    }
    // Has to be done before openings are asked for: open_rows_of knows a gate table by its
    // address, and assigning here fills the same place, so rows made earlier would not be made
    // again.
    content.gating[target] = std::move(gates);
    content.final_info[target] = std::move(finals);
  }
}

const Json& EventPool::assist_gating(std::string_view target) const {
  auto it = _content->gating.find(target);
  return it == _content->gating.end() ? json::empty_object() : it->second;
}

const Json& EventPool::assist_final_info(std::string_view target) const {
  auto it = _content->final_info.find(target);
  return it == _content->final_info.end() ? json::empty_object() : it->second;
}

// Joins each opening with its noted keys and its gate row, once for a pool and gate table, so that
// later calls need not look these up again. Null sends the caller to the reading key by key.
const std::vector<EventPool::Content::OpenRow>* EventPool::open_rows_of(const Json& pool, const Json& gates) const {
  const auto known = _content->record_keys.find(&pool);
  // Keys and events are matched by index, so a pool whose length does not agree with its keys is
  // not read this way.
  if (known == _content->record_keys.end() || known->second.size() != pool.size()) return nullptr;
  Content::OpenRows& made = _content->open_rows[&pool];
  // Rows hold the limits of one gate table. The same pool asked with another target's table has
  // its rows made anew.
  if (made.gates != &gates) {
    made.gates = &gates;
    made.rows.clear();
    const std::vector<Content::RecordKeys>& keys = known->second;
    for (std::size_t i = 0; i < keys.size(); ++i) {
      if (!keys[i].object) continue;
      const Json& event = pool[i];
      // An opening without a gate row is open to everyone.
      const Json& gate = json::object_ref(gates, keys[i].id);
      made.rows.push_back({&event, &keys[i], json::get_text(event, "assist_category"), json::get_bool(event, "sect_only"),
                           json::get_int(gate, "min_fortune", 0), json::get_real(gate, "min_cultivation_ratio", 0.0),
                           json::get_text(gate, "min_sect_tier")});
    }
  }
  return &made.rows;
}

EventList EventPool::available_opens(std::string_view target, const Json& assists, std::int64_t fortune,
                                     double cultivation_ratio, std::string_view origin_id, const PlayedIds& played,
                                     std::string_view sect_tier) const {
  const char* pool_name = opening_pool_for_target(target);
  if (!pool_name) return {};
  return available_opens_in(pool(pool_name), target, assists, fortune, cultivation_ratio, origin_id, played, sect_tier);
}

EventList EventPool::available_opens_in(const Json& openings, std::string_view target, const Json& assists,
                                        std::int64_t fortune, double cultivation_ratio, std::string_view origin_id,
                                        const PlayedIds& played, std::string_view sect_tier) const {
  EventList out;
  const Json& gates = assist_gating(target);
  const CharacterFacts f = facts();
  // The limits are inclusive: with min_fortune 5 and min_ratio 0.5, a fortune of 5 at 0.5 passes
  // and a fortune of 4 does not. The sect tier is compared by rank, and just when the gate names
  // one.
  const auto gated_open = [&](std::int64_t min_fortune, double min_ratio, std::string_view min_tier) {
    if (fortune < min_fortune || cultivation_ratio < min_ratio) return false;
    return min_tier.empty() || sect_tier_rank(sect_tier) >= sect_tier_rank(min_tier);
  };
  // Asked on every card that may offer an assist: a routed lane's records
  // and gate rows are read once, and the played ones found by their bit.
  if (const std::vector<Content::OpenRow>* rows = open_rows_of(openings, gates)) {
    const PlayedBits& bits = played_bits(played);
    // This loop and the one after it apply the same rules to two forms of the data; a change to
    // one belongs in both.
    for (const Content::OpenRow& r : *rows) {
      const Content::RecordGates& g = r.keys->read;
      if (bits.has(r.keys->slot) || !names_fit(g.origin, g.origins, origin_id) ||
          (has_talent_gates(g) && !talent_fits(g, f.talent_id())) || !passes_tag_keys(g, f, true))
        continue;
      // The assists list holds the categories already gathered, so a category that is held gets no
      // second opening.
      if (pool_list_holds(assists, r.category)) continue;
      if (std::find(g.exclude_origins.begin(), g.exclude_origins.end(), origin_id) != g.exclude_origins.end()) continue;
      if (sect_tier.empty() && r.sect_only) continue;
      if (!gated_open(r.min_fortune, r.min_ratio, r.min_tier)) continue;
      out.push_back(r.event);
    }
    return out;
  }
  for (const Json& event : openings) {
    if (!event.is_object()) continue;
    const std::string_view id = pool_id_view(event);
    if (played.has(id) || !matches_origin(event, origin_id) || !matches_talent_id(event, f.talent_id()) ||
        !passes_tag_gates(event, f))
      continue;
    if (pool_list_holds(assists, json::get_text(event, "assist_category"))) continue;
    // An offer told of a standing some origins never had keeps away from them.
    if (const Json* barred = json::non_empty_array(event, "exclude_origins"); barred && pool_list_holds(*barred, origin_id))
      continue;
    // A sect's own offer (its pill hall, its elders) waits for a sect.
    if (sect_tier.empty() && json::get_bool(event, "sect_only")) continue;
    const Json& gate = json::object_ref(gates, id);
    if (!gated_open(json::get_int(gate, "min_fortune", 0), json::get_real(gate, "min_cultivation_ratio", 0.0),
                    json::get_text(gate, "min_sect_tier")))
      continue;
    out.push_back(&event);
  }
  return out;
}

const Json* EventPool::pick_open(std::string_view target, const Json& assists, std::int64_t fortune,
                                 double cultivation_ratio, std::string_view origin_id, const PlayedIds& played,
                                 std::string_view sect_tier) const {
  const EventList candidates = CrossRunFilter::apply(
      *_run, available_opens(target, assists, fortune, cultivation_ratio, origin_id, played, sect_tier));
  if (candidates.empty()) return nullptr;
  const Json& gates = assist_gating(target);
  std::vector<double> weights;
  weights.reserve(candidates.size());
  double sum = 0.0;
  for (const Json* e : candidates) {
    const Json& gate = json::object_ref(gates, pool_id_view(*e));
    // An opening without a gate row weighs as "easy". The weights follow the candidates' order,
    // which the draw below needs to pair them by index.
    weights.push_back(NumericModel::get_assist_difficulty_weight(json::get_text(gate, "difficulty", "easy"), fortune));
    sum += weights.back();
  }
  // Weights that add up to nothing give no proportions to draw by, so the choice falls to uniform.
  if (sum <= 0.0) return uniform(candidates);
  double r = global_rng().real_range(0.0, sum);
  for (std::size_t i = 0; i < candidates.size(); ++i) {
    // Takes off each weight in turn until r is used up. With weights 1 and 3 and r = 2.5, the
    // first leaves 1.5 and the second goes below 0, so the second is chosen; it covers three
    // quarters of the range.
    r -= weights[i];
    if (r <= 0.0) return candidates[i];
  }
  // Rounding may leave a trace of r after the last weight; the last candidate takes it.
  return candidates.back();
}

Json EventPool::pick_ganying_assist(std::string_view target, const Json& held_categories) const {
  // One entry for each final, not for each category: a category with three of four rows takes
  // three of the four places in the draw. A row without a category is left out.
  std::vector<const Json*> rows;
  for (const auto& [final_id, row] : assist_final_info(target).items()) {
    (void)final_id;
    const std::string_view category = json::get_text(row, "category");
    if (!category.empty() && !pool_list_holds(held_categories, category)) rows.push_back(&row);
  }
  if (rows.empty()) return Json::object();
  return *rows[global_rng().below(static_cast<std::uint32_t>(rows.size()))];
}

}  // namespace xianlu
