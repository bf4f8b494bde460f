// The event pool's pickers and look-ups: weighted picks, variant groups and
// the finders of single events by id, step or lane.

#include "event/event_pool.h"

#include <algorithm>
#include <array>

#include "core/format.h"
#include "core/lookup.h"
#include "core/random.h"
#include "data/talent_definitions.h"
#include "event/event_pool_readers.h"
#include "event/story_households.h"
#include "numeric/numeric_model.h"

namespace xianlu {

// --- Pickers ---

const Json* EventPool::uniform(const EventList& list) {
  if (list.empty()) return nullptr;
  return list[global_rng().below(static_cast<std::uint32_t>(list.size()))];
}

namespace {

EventList openings(const EventList& list, std::string_view prefix = "") {
  EventList out;
  for (const Json* e : list) {
    const std::string_view id = pool_id_view(*e);
    if (pool_text_contains(id, ".open") && id.starts_with(prefix)) out.push_back(e);
  }
  return out;
}

}  // namespace

const Json* EventPool::pick_unplayed(const Json& pool, const PlayedIds& played, std::string_view origin_id,
                                     bool sect_joined) const {
  return uniform(CrossRunFilter::apply(*_run, unplayed_events(pool, played, origin_id, "", sect_joined)));
}

const Json* EventPool::pick_fd_line_opening(const Json& pool, const PlayedIds& played, std::string_view origin_id,
                                            bool sect_joined) const {
  const EventList opens = openings(unplayed_events(pool, played, origin_id, "", sect_joined));
  const bool ordered = std::any_of(opens.begin(), opens.end(), [](const Json* e) { return json::has(*e, "arc_order"); });
  if (!ordered) return uniform(CrossRunFilter::apply(*_run, opens));
  // Zero-padded so that order 10 sorts after 9; ties go by id text.
  const Json* best = nullptr;
  std::string best_key;
  for (const Json* e : opens) {
    const std::string key = tfmt("%010d|%s", json::get_int(*e, "arc_order", 999999999), pool_id_of(*e));
    if (!best || key < best_key) {
      best = e;
      best_key = key;
    }
  }
  return best;
}

const Json* EventPool::pick_gc_line_opening(const Json& pool, const PlayedIds& played, std::string_view origin_id,
                                            std::string_view sect_tier, bool sect_joined) const {
  return uniform(CrossRunFilter::apply(*_run, openings(unplayed_events(pool, played, origin_id, sect_tier, sect_joined))));
}

const Json* EventPool::pick_ys_line_opening(const Json& pool, const PlayedIds& played, std::string_view origin_id,
                                            bool sect_joined) const {
  return uniform(CrossRunFilter::apply(*_run, openings(unplayed_events(pool, played, origin_id, "", sect_joined))));
}

const Json* EventPool::pick_spouse_opening(const Json& pool, const PlayedIds& played, std::string_view origin_id,
                                           std::string_view variant, bool sect_joined) const {
  const std::string prefix = "event:v19.fd.spouse." + std::string(variant) + ".";
  return uniform(
      CrossRunFilter::apply(*_run, openings(unplayed_events(pool, played, origin_id, "", sect_joined), prefix)));
}

std::string EventPool::pick_spouse_variant() const {
  if (_content->spouse_variants.empty()) return "";
  double sum = 0.0;
  for (const Json& v : _content->spouse_variants) sum += json::get_real(v, "weight", 0.0);
  if (sum <= 0.0) {
    const auto index = global_rng().below(static_cast<std::uint32_t>(_content->spouse_variants.size()));
    return pool_id_of(_content->spouse_variants[index]);
  }
  double r = global_rng().real_range(0.0, sum);
  for (const Json& v : _content->spouse_variants) {
    r -= json::get_real(v, "weight", 0.0);
    if (r <= 0.0) return pool_id_of(v);
  }
  return pool_id_of(_content->spouse_variants.back());
}

// --- Variant groups ---

void EventPool::apply_variant_group_lock(const Json& chosen, const EventList& pool, PlayedIds& played) {
  const std::string_view group = json::get_text(chosen, "variant_group");
  if (group.empty()) return;
  for (const Json* e : pool)
    if (e && e->is_object() && json::get_text(*e, "variant_group") == group) played.add(pool_id_of(*e));
  played.add("@group:" + std::string(group));
}

bool EventPool::is_group_locked(const Json& event, const PlayedIds& played) {
  const std::string_view group = json::get_text(event, "variant_group");
  return !group.empty() && played.has("@group:" + std::string(group));
}

// --- Lookups ---

namespace {

Json copy_or_empty(const Json* event) { return event ? *event : Json::object(); }

}  // namespace

// The lanes each look-up searches, in order: the first lane holding the id wins.
const std::array<std::vector<const char*>, EventPool::FAMILY_COUNT>& EventPool::family_lanes() {
  static const std::array<std::vector<const char*>, FAMILY_COUNT> lanes = {{
      {"qi_regular", "qi_sect_open", "qi_sect", "qi_sect_trio", "qi_found_open", "qi_found_mid", "qi_found_assist",
       "qi_last_stand", "qi_demon_trial", "qi_calamity", "qi_mortal_heart", "qi_beast", "qi_herb", "qi_incense",
       "mortal_demon_trial", "qi_sanxiu", "qi_tag_followup", "qi_tianjiao"},
      {"fd_regular", "fd_sect_role", "fd_sect_ceremony", "fd_sect_refuse", "fd_abode", "fd_spouse",
       "fd_mystic_realm", "fd_clan", "fd_hanmen", "fd_exile", "fd_rural", "fd_medicine", "fd_daoist", "fd_royal",
       "fd_tianjiao", "fd_sanxiu", "fd_core_open", "fd_core_mid", "fd_core_assist", "fd_last_stand", "fd_gearing",
       "fd_beast", "fd_demon_trial", "fd_demon_lure", "fd_herb", "fd_incense", "fd_calamity", "fd_mortal_heart",
       "fd_tag_followup", "fd_tianjiao_arc"},
      {"gc_regular", "gc_reg_chain", "gc_nascent_open", "gc_nascent_mid", "gc_nascent_assist", "gc_last_stand",
       "gc_gearing", "gc_beast", "gc_demon_trial", "gc_elder", "gc_domain", "gc_karma_echo", "gc_reshape", "gc_doom",
       "spouse_echo", "gc_sect_ceremony", "gc_sect_poach", "gc_demon_lure", "gc_herb", "gc_incense", "gc_calamity",
       "gc_mortal_heart", "gc_sanxiu", "gc_sect", "gc_tag_followup", "gc_tianjiao"},
      {"ys_regular", "ys_reg_chain", "ys_spirit_open", "ys_spirit_mid", "ys_spirit_assist", "ys_last_stand",
       "ys_gearing", "ys_beast", "ys_demon_trial", "ys_boundary", "ys_mortal_return", "ys_karma_echo", "ys_wenyang",
       "ys_kalpa", "ys_doom", "spouse_echo", "ys_calamity", "ys_mortal_heart", "ys_incense", "ys_herb", "ys_sanxiu",
       "ys_sect_war", "ys_sect", "ys_tag_followup", "ys_tianjiao"},
      {"st_regular", "st_reg_chain", "st_farewell", "st_karma_echo", "st_ningshen", "st_tribulation_wave", "st_omen",
       "st_gearing", "st_beast", "st_demon_trial", "st_doom", "spouse_echo", "st_calamity", "st_mortal_heart",
       "st_herb", "st_sect", "st_tag_followup"},
      {"mortal_herb", "qi_herb", "fd_herb", "gc_herb", "ys_herb", "st_herb"},
      {"mortal_incense", "qi_incense", "fd_incense", "gc_incense"},
      {"mortal_growth", "mortal_late_dao"},
  }};
  return lanes;
}

void EventPool::build_family_ids(Content& content) {
  for (std::size_t f = 0; f < FAMILY_COUNT; ++f) {
    auto& ids = content.family_ids[f];
    for (const char* name : family_lanes()[f]) {
      const auto lane = content.pools.find(std::string_view(name));
      if (lane == content.pools.end()) continue;
      // emplace keeps the first record of an id: the earlier lane wins.
      for (const Json& event : lane->second)
        if (event.is_object()) ids.emplace(pool_id_view(event), &event);
    }
  }
  for (const auto& [stage, events] : content.mortal_by_stage.items()) {
    (void)stage;
    for (const Json& event : events)
      if (event.is_object()) content.mortal_stage_ids.emplace(pool_id_view(event), &event);
  }
}

const Json* EventPool::family_event(Family family, std::string_view id) const {
  const auto& ids = _content->family_ids[static_cast<std::size_t>(family)];
  const auto hit = ids.find(id);
  return hit == ids.end() ? nullptr : hit->second;
}

Json EventPool::find_qi_event_by_id(std::string_view id) const { return copy_or_empty(qi_event(id)); }
Json EventPool::find_fd_event_by_id(std::string_view id) const { return copy_or_empty(fd_event(id)); }
Json EventPool::find_gc_event_by_id(std::string_view id) const { return copy_or_empty(gc_event(id)); }
Json EventPool::find_ys_event_by_id(std::string_view id) const { return copy_or_empty(ys_event(id)); }
Json EventPool::find_st_event_by_id(std::string_view id) const { return copy_or_empty(st_event(id)); }
Json EventPool::find_herb_event_by_id(std::string_view id) const { return copy_or_empty(herb_event(id)); }
Json EventPool::find_incense_event_by_id(std::string_view id) const { return copy_or_empty(incense_event(id)); }
Json EventPool::find_mortal_event_by_id(std::string_view id) const { return copy_or_empty(mortal_event(id)); }

const Json* EventPool::mortal_event(std::string_view id) const {
  // An empty record of the two lanes counts as not found there.
  if (const Json* found = family_event(Family::mortal, id); found && !found->empty()) return found;
  const auto hit = _content->mortal_stage_ids.find(id);
  return hit == _content->mortal_stage_ids.end() ? nullptr : hit->second;
}

namespace {

// The origin's own cards before the others, and among several one at random;
// a lone fit draws nothing.
const Json* pick_own_first(const EventList& own, const EventList& others) {
  const EventList& from = own.empty() ? others : own;
  if (from.size() < 2) return from.empty() ? nullptr : from.front();
  return from[global_rng().below(static_cast<std::uint32_t>(from.size()))];
}

// The unplayed cards of a mortal step lane that `fits` lets through (of
// step `value` when a `key` is named): the origin's own before the others,
// and among several that fit one at random, so the milestones of one life are
// not the last life's again. A lone fit draws nothing.
template <class Fits>
const Json* pick_step_card(const Json& lane, const PlayedIds& played, std::string_view key, std::int64_t value,
                           const Fits& fits) {
  EventList own;
  EventList others;
  for (const Json& event : lane) {
    if (!event.is_object() || played.has(json::get_text(event, "id"))) continue;
    if (!key.empty() && json::get_int(event, key, -1) != value) continue;
    if (fits(event)) (json::has(event, "origin") ? own : others).push_back(&event);
  }
  return pick_own_first(own, others);
}

// The same draw over the keys found at routing, of the places `at` gives in lane order.
template <class Keys, class Played, class Fits, class Own, class Places>
const Json* pick_step_record(const std::vector<Keys>& keys, const Json& lane, const Played& played,
                             const Fits& fits, const Own& names_origin, const Places& at) {
  EventList own;
  EventList others;
  at([&](std::size_t i) {
    const Keys& k = keys[i];
    if (!k.object || played.has(k.slot) || !fits(k)) return;
    (names_origin(k) ? own : others).push_back(&lane[i]);
  });
  return pick_own_first(own, others);
}

// A step told of one sex, or of a family home some origins were raised
// without: the others find their own card of the step.
bool step_fits_person(const Json& event, std::string_view gender, std::string_view origin_id) {
  if (const std::string_view only = json::get_text(event, "gender"); !only.empty() && only != gender) return false;
  const Json* excluded = json::non_empty_array(event, "exclude_origins");
  return !excluded || !pool_list_holds(*excluded, origin_id);
}

}  // namespace

const Json* EventPool::_find_mortal_step(std::string_view lane, std::string_view key, std::int64_t value,
                                         const PlayedIds& played, std::string_view origin_id) const {
  // The person's facts are read when a step first asks them.
  const auto person = facts();
  const Json& records = pool(lane);
  const auto known = _content->record_keys.find(&records);
  const bool by_step = key.empty() || key == "growth_step" || key == "order";
  if (by_step && known != _content->record_keys.end() && known->second.size() == records.size()) {
    // The step and gates as read at routing: the same walk without a key read per record.
    // A step's age window holds too: a rite of youth is not a life's first step at twenty-three.
    const auto fits = [&](const Content::RecordKeys& k) {
      if (!key.empty() && (key == "order" ? k.order : k.growth_step) != value) return false;
      if ((k.read.min_age > 0 || k.read.max_age > 0) && !story_age_fits(k.read.min_age, k.read.max_age, person.age()))
        return false;
      return passes_person_gates(k.read, origin_id, person) && passes_tag_keys(k.read, person, true);
    };
    const auto own = [](const Content::RecordKeys& k) { return k.read.origin != Content::RecordGates::Names::any; };
    const auto& keys = known->second;
    if (key.empty()) {
      const auto every = [&](auto visit) {
        for (std::size_t i = 0; i < keys.size(); ++i) visit(i);
      };
      return pick_step_record(keys, records, played_bits(played), fits, own, every);
    }
    // Only the records of the step asked are walked; the others would not fit.
    const Content::StepPlaces& places = _content->step_places(records, keys, key == "order");
    const auto step = std::equal_range(places.begin(), places.end(), std::pair<std::int64_t, std::uint32_t>{value, 0},
                                       [](const auto& a, const auto& b) { return a.first < b.first; });
    const auto of_step = [&](auto visit) {
      for (auto it = step.first; it != step.second; ++it) visit(it->second);
    };
    return pick_step_record(keys, records, played_bits(played), fits, own, of_step);
  }
  // A step told with a person gates on them.
  return pick_step_card(pool(lane), played, key, value, [&](const Json& event) {
    return matches_origin(event, origin_id) && matches_talent_id(event, person.talent_id()) &&
           step_fits_person(event, person.gender(), person.origin_id()) && passes_tag_gates(event, person);
  });
}

const EventPool::Content::StepPlaces& EventPool::Content::step_places(const Json& lane,
                                                                     const std::vector<RecordKeys>& keys,
                                                                     bool by_order) const {
  auto [found, made] = (by_order ? order_places : growth_places).try_emplace(&lane);
  StepPlaces& places = found->second;
  if (made) {
    places.reserve(keys.size());
    for (std::size_t i = 0; i < keys.size(); ++i)
      places.emplace_back(by_order ? keys[i].order : keys[i].growth_step, static_cast<std::uint32_t>(i));
    // Stable: a step's places stay in lane order, as a walk of the lane meets them.
    std::stable_sort(places.begin(), places.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  }
  return places;
}

const Json* EventPool::find_mortal_growth_by_step(std::int64_t step, const PlayedIds& played,
                                                  std::string_view origin_id) const {
  return _find_mortal_step("mortal_growth", "growth_step", step, played, origin_id);
}

const Json* EventPool::find_mortal_late_dao(const PlayedIds& played, std::string_view origin_id) const {
  return _find_mortal_step("mortal_late_dao", "", 0, played, origin_id);
}

// Origin-specific steps first, so they win over the generic step of that order.
const Json* EventPool::find_late_life_transition_by_order(std::int64_t order, const PlayedIds& played,
                                                          std::string_view origin_id) const {
  return _find_mortal_step("mortal_late_transition", "order", order, played, origin_id);
}

}  // namespace xianlu
