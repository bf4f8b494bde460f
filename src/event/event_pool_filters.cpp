// The event pool's gates and filters: which records of a list a life may
// meet, read from the keys found at routing where a list was routed.

#include "event/event_pool.h"

#include <algorithm>
#include <atomic>
#include <type_traits>

#include "core/content.h"
#include "core/json.h"
#include "core/lookup.h"
#include "core/text_view_set.h"
#include "event/event_pool_readers.h"
#include "event/story_households.h"
#include "state/record_hints.h"
#include "numeric/numeric_model.h"

namespace xianlu {

// A record without the key is open to every origin. A list needs the id in it, a text must equal
// it, and a value of another type refuses everyone. read_gates stores the same outcomes as names
// kinds, so a change here belongs there too.
bool EventPool::matches_origin(const Json& event, std::string_view origin_id) {
  const Json* origin = json::find(event, "origin");
  if (!origin) return true;
  if (origin->is_array()) return pool_list_holds(*origin, origin_id);
  return origin->is_string() && origin->get_ref<const std::string&>() == origin_id;
}

bool EventPool::matches_talent_id(const Json& event, std::string_view talent_id) {
  // A card whose words do not hold for one root names it to keep it away.
  if (const Json* barred = json::find(event, "exclude_talent_id")) {
    // The ban is read before the requirement, so a record that both requires and bars one talent
    // refuses it. A ban that is neither list nor text bars nobody.
    if (barred->is_array() ? pool_list_holds(*barred, talent_id)
                           : barred->is_string() && barred->get_ref<const std::string&>() == talent_id)
      return false;
  }
  const Json* req = json::find(event, "requires_talent_id");
  // A null requirement counts as no requirement, unlike a null in matches_origin, which refuses.
  // The null_passes flag in read_gates carries this difference over.
  if (!req || req->is_null()) return true;
  if (req->is_array()) return pool_list_holds(*req, talent_id);
  return req->is_string() && req->get_ref<const std::string&>() == talent_id;
}

// Each entry must be a text found in the tags. One entry of another type shuts the record for
// everyone: ["a", 7] fails even for a life holding "a". A missing or empty list asks nothing.
bool EventPool::matches_requires_tags(const Json& event, const std::vector<std::string>& tags) {
  const Json* list = json::non_empty_array(event, "requires_tags");
  if (!list) return true;
  return std::all_of(list->begin(), list->end(),
                     [&](const Json& t) { return t.is_string() && listed(tags, t.get_ref<const std::string&>()); });
}

// One listed tag is enough. Entries that are not text can't match, so a list holding only such
// entries refuses everyone, while a missing or empty list passes.
bool EventPool::matches_any_tags(const Json& event, const std::vector<std::string>& tags) {
  const Json* list = json::non_empty_array(event, "any_tags");
  if (!list) return true;
  return std::any_of(list->begin(), list->end(),
                     [&](const Json& t) { return t.is_string() && listed(tags, t.get_ref<const std::string&>()); });
}

// Here an entry that is not text does no harm: it can't match, so it bars nobody.
bool EventPool::matches_exclude_tags(const Json& event, const std::vector<std::string>& tags) {
  const Json* list = json::non_empty_array(event, "exclude_tags");
  if (!list) return true;
  return std::none_of(list->begin(), list->end(),
                      [&](const Json& t) { return t.is_string() && listed(tags, t.get_ref<const std::string&>()); });
}

bool EventPool::matches_sect_only(const Json& event, bool sect_joined) {
  if (sect_joined) return true;
  if (json::get_bool(event, "sect_only")) return false;
  // An outsider is also refused when one of these lists consists of member tags alone. A list
  // mixing a member tag with another tag is let through here, and the tag gates then decide it by
  // what the life holds.
  for (std::string_view key : {"any_tags", "requires_tags", "require_tags"}) {
    const Json* list = json::non_empty_array(event, key);
    if (!list) continue;
    const bool only_member_tags = std::all_of(list->begin(), list->end(), [](const Json& t) {
      return t.is_string() && listed(SECT_MEMBER_GATE_TAGS, t.get_ref<const std::string&>());
    });
    if (only_member_tags) return false;
  }
  return true;
}

// A tier text that is not one of the three ranks 0, below "blue". A floor of that kind admits any
// life with a tier, and a ceiling of that kind admits only lives whose own tier ranks 0.
int EventPool::sect_tier_rank(std::string_view tier) {
  if (tier == "blue") return 1;
  if (tier == "purple") return 2;
  if (tier == "orange") return 3;
  return 0;
}

bool EventPool::matches_min_sect_tier(const Json& event, std::string_view current_tier) {
  const std::string_view floor = json::get_text(event, "min_sect_tier");
  if (floor.empty()) return true;
  // A life with no tier fails any floor, even one ranked 0. With a floor of "purple" (2), "blue"
  // (1) is refused and "orange" (3) passes.
  return !current_tier.empty() && sect_tier_rank(current_tier) >= sect_tier_rank(floor);
}

bool EventPool::matches_max_sect_tier(const Json& event, std::string_view current_tier) {
  const std::string_view ceiling = json::get_text(event, "max_sect_tier");
  if (ceiling.empty()) return true;
  // No tier is not the same as a low tier: a life without one fails a ceiling too, so a record
  // with either bound is closed to it.
  return !current_tier.empty() && sect_tier_rank(current_tier) <= sect_tier_rank(ceiling);
}

// Cultivation held as a share of what the next transition asks: 50 against a threshold of 200
// gives 0.25. Nothing clamps the result, so it passes 1.0 once the life holds more than the
// threshold.
double EventPool::current_cultivation_ratio() const {
  const int realm = _run->get_realm_index();
  std::int64_t threshold = NumericModel::get_transition_cultivation_threshold(realm, _run->is_dao_initiated());
  // The last realm may have no transition threshold, so the terminal cap stands in for it. If
  // there is still nothing positive to divide by, the ratio is 0.0, which callers keep as a
  // measured value because only a negative one means unmeasured.
  if (threshold <= 0 && realm >= NumericModel::get_realm_count() - 1) threshold = NumericModel::get_st_terminal_cap();
  if (threshold <= 0) return 0.0;
  return static_cast<double>(_run->get_stat("cultivation")) / static_cast<double>(threshold);
}

// The demon tag counts in either list, required or merely one of several. A record that only names
// it in exclude_tags or presupposes is not addressed to demons.
bool EventPool::event_addressed_to_demon(const Json& event) {
  if (!event.is_object() || event.empty()) return false;
  return pool_list_holds(json::array_ref(event, "requires_tags"), POOL_DEMON_PATH_TAG) ||
         pool_list_holds(json::array_ref(event, "any_tags"), POOL_DEMON_PATH_TAG);
}

bool EventPool::chain_event_is_demon_gearing(std::string_view event_id) const {
  if (event_id.empty()) return false;
  // The id is sought through the four pools in this order and the first record bearing it settles
  // the answer. An id found in none of them counts as not demon gearing.
  for (const char* name : {"fd_gearing", "gc_gearing", "ys_gearing", "st_gearing"}) {
    for (const Json& event : pool(name))
      if (event.is_object() && pool_id_of(event) == event_id) return event_addressed_to_demon(event);
  }
  return false;
}

// Only the run is set here. The gates ask the rest through the facts' own methods, and
// passes_life_clock allows for facts that have no run.
EventPool::CharacterFacts EventPool::facts() const {
  CharacterFacts f;
  f.run = _run;
  return f;
}

bool EventPool::passes_tag_gates(const Json& event, const CharacterFacts& f) const {
  // The same three gates as the list forms above, asked of the held set.
  const auto held = [&](const Json& t) { return t.is_string() && f.holds(t.get_ref<const std::string&>()); };
  if (const Json* list = json::non_empty_array(event, "requires_tags"); list && !std::all_of(list->begin(), list->end(), held))
    return false;
  if (const Json* list = json::non_empty_array(event, "any_tags"); list && !std::any_of(list->begin(), list->end(), held))
    return false;
  // Presupposed tags work like any_tags: one held tag satisfies the list. A list that is not empty
  // but holds no text refuses everyone.
  if (const Json* list = json::non_empty_array(event, "presupposes"); list && !std::any_of(list->begin(), list->end(), held))
    return false;
  const Json* list = json::non_empty_array(event, "exclude_tags");
  return !list || std::none_of(list->begin(), list->end(), held);
}

// A scene told of a realm's first years (a realm not passed, reached not
// long ago), or of the last ones of a life.
bool EventPool::passes_life_clock(std::int64_t max_realm, std::int64_t years, std::int64_t years_left,
                                  const CharacterFacts& f) {
  // Each limit is switched off by a negative value, so 0 is a real one: max_realm 0 keeps the
  // scene to realm 0.
  if (max_realm >= 0 && f.realm() > max_realm) return false;
  // The lifespan stat is compared as the years still left. Without a run it can't be read, so a
  // scene that asks for it is refused.
  if (years_left >= 0 && (!f.run || f.run->get_stat("lifespan") > years_left)) return false;
  if (years < 0) return true;
  const std::int64_t reached = f.run ? f.run->get_realm_age() : -1;
  // A negative reached age means no breakthrough to count from, and the scene is refused. With a
  // limit of 5, a life of 30 that reached its realm at 27 passes (3 years), and at 40 it fails (13
  // years).
  return reached >= 0 && f.age() - reached <= years;
}

// Reads the personal and progress gates straight from the JSON. ratio_cache belongs to the caller
// and is shared over a whole list, so the cultivation ratio is worked out at most once as long as
// it comes out at 0 or more.
bool EventPool::passes_progression(const Json& event, const CharacterFacts& f, double& ratio_cache) const {
  const std::string_view gender = json::get_text(event, "gender");
  if (!gender.empty() && gender != f.gender()) return false;
  if (const Json* excluded = json::non_empty_array(event, "exclude_origins"); excluded && pool_list_holds(*excluded, f.origin_id()))
    return false;
  // Zero means no bound on that side, and the age is only asked when at least one side is set.
  if (const std::int64_t low = json::get_int(event, "min_age", 0), high = json::get_int(event, "max_age", 0);
      (low > 0 || high > 0) && !story_age_fits(low, high, f.age()))
    return false;
  if (!passes_life_clock(json::get_int(event, "max_realm", -1), json::get_int(event, "within_years_of_breakthrough", -1),
                         json::get_int(event, "max_years_left", -1), f))
    return false;
  const std::int64_t min_realm = json::get_int(event, "min_realm", 0);
  const double min_ratio = json::get_real(event, "min_cultivation_ratio", 0.0);
  const double max_ratio = json::get_real(event, "max_cultivation_ratio", 0.0);
  if (min_realm <= 0 && min_ratio <= 0.0 && max_ratio <= 0.0) return true;
  if (min_realm > 0 && f.realm() < min_realm) return false;
  if (min_ratio > 0.0 || max_ratio > 0.0) {
    // A negative cache marks a ratio not yet measured, so callers must start it below zero.
    // Starting it at 0.0 would make every min_cultivation_ratio fail.
    if (ratio_cache < 0.0) ratio_cache = current_cultivation_ratio();
    if (min_ratio > 0.0 && ratio_cache < min_ratio) return false;
    // Both bounds are inclusive. A ceiling of 0.0 reads as no ceiling, so a record can't use it to
    // ask for a life with no cultivation at all.
    if (max_ratio > 0.0 && ratio_cache > max_ratio) return false;
  }
  return true;
}

// --- Lists ---

namespace {

// The text entries of a list.
std::vector<std::string_view> texts_of(const Json& list) {
  // The views point into the list's own strings, so the JSON must stay alive and unchanged for as
  // long as the result is used. Entries of other types are dropped, which callers detect by
  // comparing sizes.
  std::vector<std::string_view> out;
  for (const Json& t : list)
    if (t.is_string()) out.emplace_back(t.get_ref<const std::string&>());
  return out;
}

bool names(const std::vector<std::string_view>& list, std::string_view text) {
  return std::find(list.begin(), list.end(), text) != list.end();
}

}  // namespace

// Of the three kinds, any passes every text, listed asks for a match, and the remaining one, set
// for a value of the wrong type, refuses everyone.
bool EventPool::names_fit(Content::RecordGates::Names kind, const std::vector<std::string_view>& list,
                          std::string_view text) {
  return kind == Content::RecordGates::Names::any || (kind == Content::RecordGates::Names::listed && names(list, text));
}

// Turns a record's gate keys into plain fields, so a walk need not search the JSON again. Several
// fields are written only when their key is present, so g must come in fresh with its defaults.
// The text views borrow from the event, which must outlive g.
void EventPool::read_gates(const Json& event, Content::RecordGates& g) {
  using Names = Content::RecordGates::Names;
  const auto read_names = [](const Json* v, bool null_passes, Names& kind, std::vector<std::string_view>& out) {
    if (!v || (null_passes && v->is_null())) kind = Names::any;
    else if (v->is_array()) kind = Names::listed, out = texts_of(*v);
    else if (v->is_string()) kind = Names::listed, out = {std::string_view(v->get_ref<const std::string&>())};
    else kind = Names::none;
  };
  // The tag gates keep each text's hash beside it.
  const auto tags_of = [](const Json& list) {
    std::vector<Content::RecordGates::Tag> out;
    for (std::string_view t : texts_of(list)) out.push_back({t, TextViewSet::hash_of(t)});
    return out;
  };
  read_names(json::find(event, "origin"), false, g.origin, g.origins);
  read_names(json::find(event, "requires_talent_id"), true, g.talent, g.talents);
  if (const Json* barred = json::find(event, "exclude_talent_id"))
    g.exclude_talents = barred->is_array() ? texts_of(*barred)
                        : barred->is_string() ? std::vector<std::string_view>{barred->get_ref<const std::string&>()}
                                              : std::vector<std::string_view>{};
  if (const Json* list = json::non_empty_array(event, "requires_tags")) {
    g.requires_tags = tags_of(*list);
    // Dropped entries show up as a shorter list: three entries with one number among them leave
    // two tags, and 2 != 3 marks the record as one nobody can meet, as matches_requires_tags would
    // decide.
    g.requires_untexted = g.requires_tags.size() != list->size();
  }
  if (const Json* list = json::non_empty_array(event, "any_tags")) {
    // Kept apart from the tags because a list such as [7] leaves any_tags empty and must still
    // refuse. Without the flag it would look like a record that asks nothing.
    g.any_listed = true;
    g.any_tags = tags_of(*list);
  }
  if (const Json* list = json::non_empty_array(event, "exclude_tags")) g.exclude_tags = tags_of(*list);
  const std::string floor = json::get_string(event, "min_sect_tier");
  // The rank is stored only for a bound that was given. An unknown tier text stores 0, and since
  // readers test for 0 or more, it still counts as a gate.
  if (!floor.empty()) g.min_tier = sect_tier_rank(floor);
  const std::string ceiling = json::get_string(event, "max_sect_tier");
  if (!ceiling.empty()) g.max_tier = sect_tier_rank(ceiling);
  // A joined life passes this gate whatever the record says, so the outsider's answer is the only
  // one worth storing.
  g.outsiders_barred = !matches_sect_only(event, false);
  g.gender = json::get_text(event, "gender");
  if (const Json* list = json::non_empty_array(event, "exclude_origins")) g.exclude_origins = texts_of(*list);
  g.min_realm = json::get_int(event, "min_realm", 0);
  g.min_ratio = json::get_real(event, "min_cultivation_ratio", 0.0);
  g.max_ratio = json::get_real(event, "max_cultivation_ratio", 0.0);
  g.min_age = json::get_int(event, "min_age", 0);
  g.max_age = json::get_int(event, "max_age", 0);
  // These three default to -1 because 0 is a meaningful limit for them, whereas the minimums and
  // ages above use 0 for no limit.
  g.max_realm = json::get_int(event, "max_realm", -1);
  g.breakthrough_years = json::get_int(event, "within_years_of_breakthrough", -1);
  g.max_years_left = json::get_int(event, "max_years_left", -1);
  if (const Json* list = json::non_empty_array(event, "presupposes")) {
    g.presupposes = tags_of(*list);
    g.presupposes_listed = true;
  }
}

// The gates a life keeps from birth to death.
template <typename Talent, typename Gender, typename OwnOrigin>
bool EventPool::passes_fixed_gates(const Content::RecordGates& g, std::string_view origin_id, Talent talent_id,
                                   Gender gender, OwnOrigin own_origin) {
  // Two origins are in play: origin_id comes from the caller and answers the origin key, while
  // own_origin is the life's own and answers exclude_origins. Talent, gender and own origin come
  // as callables, so each is fetched only when a gate asks for it.
  if (!names_fit(g.origin, g.origins, origin_id)) return false;
  if (has_talent_gates(g) && !talent_fits(g, talent_id())) return false;
  if (!g.gender.empty() && g.gender != gender()) return false;
  return g.exclude_origins.empty() || !names(g.exclude_origins, own_origin());
}

bool EventPool::talent_fits(const Content::RecordGates& g, std::string_view talent_id) {
  if (g.talent != Content::RecordGates::Names::any && !names_fit(g.talent, g.talents, talent_id)) return false;
  return g.exclude_talents.empty() || !names(g.exclude_talents, talent_id);
}

// Must name each gate that passes_fixed_gates tests, with the same conditions for being set. A
// gate added there but not here would leave a record looking as if it had nothing fixed to ask.
bool EventPool::has_fixed_gates(const Content::RecordGates& g) {
  using Names = Content::RecordGates::Names;
  return g.origin != Names::any || g.talent != Names::any || !g.exclude_talents.empty() || !g.gender.empty() ||
         !g.exclude_origins.empty();
}

// Covers what passes_moving_gates tests: tags by their bit in gates, ages and standing gates by
// their stored values. The thresholds follow the defaults of read_gates, so > 0 and >= 0 are not
// interchangeable.
bool EventPool::has_moving_gates(const Content::RecordKeys& k) {
  const Content::RecordGates& g = k.read;
  return (k.gates & G_TAGS) || g.min_tier >= 0 || g.max_tier >= 0 || g.outsiders_barred || g.min_realm > 0 ||
         g.min_ratio > 0.0 || g.max_ratio > 0.0 || g.min_age > 0 || g.max_age > 0 || g.max_realm >= 0 ||
         g.breakthrough_years >= 0 || g.max_years_left >= 0;
}

namespace {

// The tag gates of a record's routed keys; inlined into each filter's walk.
template <typename Gates, typename Facts>
[[gnu::always_inline]] inline bool tag_keys_pass(const Gates& g, const Facts& f, bool listed_presupposes) {
  const auto held = [&](const auto& t) { return f.holds(t); };
  if (g.requires_untexted || !std::all_of(g.requires_tags.begin(), g.requires_tags.end(), held)) return false;
  if (g.any_listed && !std::any_of(g.any_tags.begin(), g.any_tags.end(), held)) return false;
  if (std::any_of(g.exclude_tags.begin(), g.exclude_tags.end(), held)) return false;
  // The flag decides what a presupposes list without any text means. For [7] no tag is stored but
  // presupposes_listed is set: with the flag true the record is refused, with it false the list is
  // ignored.
  const bool asks = listed_presupposes ? g.presupposes_listed : !g.presupposes.empty();
  return !asks || std::any_of(g.presupposes.begin(), g.presupposes.end(), held);
}

}  // namespace

// A stuck choice is never drawn. A name echo is drawn only until the echo is spent.
bool EventPool::drawable(const DrawTraits& t, bool echo_spent) { return !t.stuck_choice && !(echo_spent && t.name_echo); }

bool EventPool::passes_tag_keys(const Content::RecordGates& g, const CharacterFacts& f, bool listed_presupposes) {
  return tag_keys_pass(g, f, listed_presupposes);
}

bool EventPool::passes_moving_gates(const Content::RecordGates& g, std::uint16_t gates, const CharacterFacts& f,
                                    std::string_view sect_tier, bool sect_joined, double& ratio) const {
  // The bit spares the tag walk for records without tag gates. Tags and ages are checked apart
  // from the standing gates because walk_lane handles each of the three under its own ask bit.
  if ((gates & G_TAGS) && !tag_keys_pass(g, f, false)) return false;
  if ((g.min_age > 0 || g.max_age > 0) && !story_age_fits(g.min_age, g.max_age, f.age())) return false;
  return passes_standing_gates(g, f, sect_tier, sect_joined, ratio);
}

// life_lane sets ASK_STANDING from this answer, and walk_lane skips passes_standing_gates when the
// bit is absent. A gate added to that method must be added here as well, or routed lanes will
// ignore it.
bool EventPool::has_standing_gates(const Content::RecordGates& g) {
  return g.min_tier >= 0 || g.max_tier >= 0 || g.outsiders_barred || g.min_realm > 0 || g.min_ratio > 0.0 ||
         g.max_ratio > 0.0 || g.max_realm >= 0 || g.breakthrough_years >= 0 || g.max_years_left >= 0;
}

// ratio goes in and out: a negative value means not measured yet, and the first record that asks
// fills it in for the rest of the caller's walk.
bool EventPool::passes_standing_gates(const Content::RecordGates& g, const CharacterFacts& f,
                                      std::string_view sect_tier, bool sect_joined, double& ratio) const {
  if (g.min_tier >= 0 && (sect_tier.empty() || sect_tier_rank(sect_tier) < g.min_tier)) return false;
  if (g.max_tier >= 0 && (sect_tier.empty() || sect_tier_rank(sect_tier) > g.max_tier)) return false;
  if (!sect_joined && g.outsiders_barred) return false;
  if ((g.max_realm >= 0 || g.breakthrough_years >= 0 || g.max_years_left >= 0) &&
      !passes_life_clock(g.max_realm, g.breakthrough_years, g.max_years_left, f))
    return false;
  if (g.min_realm <= 0 && g.min_ratio <= 0.0 && g.max_ratio <= 0.0) return true;
  if (g.min_realm > 0 && f.realm() < g.min_realm) return false;
  if (g.min_ratio > 0.0 || g.max_ratio > 0.0) {
    if (ratio < 0.0) ratio = current_cultivation_ratio();
    if (g.min_ratio > 0.0 && ratio < g.min_ratio) return false;
    if (g.max_ratio > 0.0 && ratio > g.max_ratio) return false;
  }
  return true;
}

bool EventPool::passes_person_gates(const Content::RecordGates& g, std::string_view origin_id, const CharacterFacts& f) {
  // The facts are wrapped in lambdas, so a record with no talent, gender or excluded origins never
  // has them looked up.
  return passes_fixed_gates(
      g, origin_id, [&] { return std::string_view(f.talent_id()); }, [&] { return std::string_view(f.gender()); },
      [&] { return std::string_view(f.origin_id()); });
}

bool EventPool::passes_noted_gates(const Content::RecordKeys& k, const CharacterFacts& f, std::string_view origin_id,
                                   std::string_view sect_tier, bool sect_joined, double& ratio) const {
  return passes_person_gates(k.read, origin_id, f) && passes_moving_gates(k.read, k.gates, f, sect_tier, sect_joined, ratio);
}

// Gives the records of a pool this life can meet as far as its lasting facts go. The lane
// remembers the facts it was built for and is rebuilt only when one changes. The filtered records
// live in the content and can serve several lives. keys must match the pool index for index.
const EventPool::LifeLane& EventPool::life_lane(const Json& pool, const std::vector<Content::RecordKeys>& keys,
                                                const CharacterFacts& f, std::string_view origin_id) const {
  LifeLane& lane = _life_lanes[&pool];
  if (lane.built && lane.origin == origin_id && lane.talent == f.talent_id() && lane.gender == f.gender() &&
      lane.own_origin == f.origin_id())
    return lane;
  lane.built = true;
  lane.origin = origin_id;
  lane.talent = f.talent_id();
  lane.gender = f.gender();
  lane.own_origin = f.origin_id();
  lane.tags_of = nullptr;
  const auto [named, fresh] = _content->lane_facts.try_emplace(&pool, std::uint8_t{0});
  // Notes once per pool which of the four facts its records ask about at all. These bits decide
  // what goes into the lane key below.
  if (fresh) {
    for (const Content::RecordKeys& k : keys) {
      if (!k.object || !k.fixed) continue;
      const Content::RecordGates& g = k.read;
      if (g.origin != Content::RecordGates::Names::any) named->second |= FACT_ORIGIN;
      if (has_talent_gates(g)) named->second |= FACT_TALENT;
      if (!g.gender.empty()) named->second |= FACT_GENDER;
      if (!g.exclude_origins.empty()) named->second |= FACT_OWN_ORIGIN;
    }
  }
  // The key is written into one held text: a lane met before costs no allocation.
  static thread_local std::string key;
  // The pool's address opens the key, so two pools never share a lane even when the facts are
  // alike. The address must therefore stay the same while the content is in use.
  const Json* const list = &pool;
  key.assign(reinterpret_cast<const char*>(&list), sizeof list);
  const std::pair<LaneFact, const std::string*> facts_named[] = {{FACT_ORIGIN, &lane.origin},
                                                                 {FACT_TALENT, &lane.talent},
                                                                 {FACT_GENDER, &lane.gender},
                                                                 {FACT_OWN_ORIGIN, &lane.own_origin}};
  for (const auto& [fact, text] : facts_named) {
    // Only facts the pool asks about enter the key, so lives that differ in gender alone share a
    // lane where no record names a gender. The closing zero is added even for a skipped fact,
    // which keeps "ab" then "" apart from "a" then "b".
    if (named->second & fact) key.append(*text);
    key.push_back('\0');
  }
  auto found = _content->fixed_lanes.find(key);
  if (found == _content->fixed_lanes.end()) {
    found = _content->fixed_lanes.emplace(key, Content::LaneRecords{}).first;
    Content::LaneRecords& made = found->second;
    const auto text = [](const std::string& s) { return [&s] { return std::string_view(s); }; };
    // Records are reached by offset from the first one, which works because a JSON array holds its
    // elements side by side. An empty pool has no first element to point at.
    const Json* records = keys.empty() ? nullptr : &pool[0];
    for (std::size_t i = 0; i < keys.size(); ++i) {
      const Content::RecordKeys& k = keys[i];
      if (!k.object) continue;
      if (k.fixed && !passes_fixed_gates(k.read, lane.origin, text(lane.talent), text(lane.gender), text(lane.own_origin)))
        continue;
      // What the walk needs is copied beside the event pointer, so a record with no moving gates
      // is settled without opening its keys. The event and keys pointers borrow from the pool and
      // from keys.
      LifeLane::Kept& r = made.kept.emplace_back();
      r.event = records + i;
      r.keys = &k;
      r.id = k.id;
      r.id_hash = k.id_hash;
      r.slot = k.slot;
      r.draw = k.draw;
      // Counts the records that name an origin, so append_drawable can tell beforehand how much
      // room their extra copies need.
      made.origin_named += k.draw.origin_named;
      // With no moving gates asks stays empty, and the walk then checks only whether the record
      // was played.
      if (!k.moving) continue;
      const Content::RecordGates& g = k.read;
      if (k.gates & G_TAGS) r.asks |= ASK_TAGS;
      if (g.min_age > 0 || g.max_age > 0) {
        r.asks |= ASK_AGE;
        r.min_age = g.min_age;
        r.max_age = g.max_age;
      }
      if (has_standing_gates(g)) r.asks |= ASK_STANDING;
      made.any_tags = made.any_tags || (r.asks & ASK_TAGS);
    }
  }
  lane.records = &found->second;
  static std::atomic<std::uint64_t> serials{0};
  // The kept records hold tag answers but can be shared between lanes, so each build takes a new
  // number. walk_lane compares it to learn whether the stored answers were made for this lane.
  lane.serial = ++serials;
  return lane;
}

// Hands each unplayed record that passes its moving gates to keep, in pool order. A keep that
// returns bool ends the walk with false, and one that returns nothing sees them all.
template <typename Keep>
void EventPool::walk_lane(const LifeLane& lane, const PlayedIds& played, const CharacterFacts& f,
                          std::string_view sect_tier, bool sect_joined, Keep keep) const {
  double ratio = -1.0;  // measured on the first record that asks
  // The tag gates read the held tags alone: an answer stands until the set moves on.
  const Content::LaneRecords& records = *lane.records;
  const TextViewSet* held = records.any_tags ? f.held_set() : nullptr;
  // Stored tag answers are dropped when they came from another held set or another lane. Version
  // numbers of two different sets can coincide, so the version alone would not tell them apart.
  if (held != lane.tags_of || records.answers_of != lane.serial) {
    for (const LifeLane::Kept& r : records.kept) r.tags_seen = 0;
    lane.tags_of = held;
    records.answers_of = lane.serial;
  }
  // One is added so that a set at version 0 gives 1, since 0 in tags_seen means never answered. At
  // version 4 the mark is 5: later walks reuse the answer until the version moves and the mark
  // differs.
  const std::uint64_t seen = held ? held->version() + 1 : 0;
  const PlayedBits& bits = played_bits(played);
  for (const LifeLane::Kept& r : records.kept) {
    if (bits.has(r.slot)) continue;
    if (r.asks) {
      if ((r.asks & ASK_AGE) && !story_age_fits(r.min_age, r.max_age, f.age())) continue;
      if (r.asks & ASK_TAGS) {
        if (!held) {
          // Without a held set there is no version to tie an answer to, so the tags are asked
          // afresh each time and nothing is stored.
          if (!tag_keys_pass(r.keys->read, f, false)) continue;
        } else {
          if (r.tags_seen != seen) {
            r.tags_ok = tag_keys_pass(r.keys->read, f, false);
            r.tags_seen = seen;
          }
          if (!r.tags_ok) continue;
        }
      }
      // Tier, realm, lifespan and cultivation can move without the tag set changing, so these
      // gates are asked on every walk and their answer is not kept.
      if ((r.asks & ASK_STANDING) && !passes_standing_gates(r.keys->read, f, sect_tier, sect_joined, ratio)) continue;
    }
    if constexpr (std::is_same_v<decltype(keep(r)), bool>) {
      if (!keep(r)) return;
    } else {
      keep(r);
    }
  }
}

const EventPool::LifeLane* EventPool::routed_lane(const Json& pool, const CharacterFacts& f,
                                                  std::string_view origin_id) const {
  const auto known = _content->record_keys.find(&pool);
  // Keys are matched to records by index, so they are used only while the pool still has the
  // length it was routed with. Otherwise null is returned and the callers read the JSON key by
  // key.
  if (known == _content->record_keys.end() || known->second.size() != pool.size()) return nullptr;
  return &life_lane(pool, known->second, f, origin_id);
}

EventList EventPool::unplayed_events(const Json& pool, const PlayedIds& played, std::string_view origin_id,
                                     std::string_view sect_tier, bool sect_joined,
                                     std::vector<DrawTraits>* traits) const {
  EventList out;
  if (!pool.is_array()) return out;
  const CharacterFacts f = facts();
  if (const LifeLane* lane = routed_lane(pool, f, origin_id)) {
    // The room is shared with append_drawable and overwritten by the next call that uses it, which
    // is why the result is copied out and no pointer into it leaves this method.
    if (!traits) {
      // Written into the pool's kept room, then copied out at its length: one allocation, no growth.
      if (_draw_room.size() < lane->records->kept.size()) _draw_room.resize(lane->records->kept.size());
      const Json** const start = _draw_room.data();
      const Json** end = start;
      walk_lane(*lane, played, f, sect_tier, sect_joined, [&end](const LifeLane::Kept& r) { *end++ = r.event; });
      return EventList(start, end);
    }
    // Written in place and cut to length after: the walk asks no growth per record.
    out.resize(lane->records->kept.size());
    // Traits are added after whatever the caller already had. With 3 there, 10 kept records and 4
    // passing, the list grows to 13 and is cut back to 7, while out goes from 10 to 4.
    const std::size_t base = traits->size();
    traits->resize(base + lane->records->kept.size());
    std::size_t n = 0;
    walk_lane(*lane, played, f, sect_tier, sect_joined, [&](const LifeLane::Kept& r) {
      (*traits)[base + n] = r.draw;
      out[n++] = r.event;
    });
    out.resize(n);
    traits->resize(base + n);
    return out;
  }
  double ratio = -1.0;  // measured on the first event that asks
  for (const Json& event : pool) {
    if (!passes_list_gates(event, played, f, origin_id, sect_tier, sect_joined, ratio)) continue;
    out.push_back(&event);
    if (traits) traits->push_back(draw_traits(event));
  }
  return out;
}

bool EventPool::has_unplayed(const Json& pool, const PlayedIds& played, std::string_view origin_id,
                             std::string_view sect_tier, bool sect_joined) const {
  if (!pool.is_array()) return false;
  const CharacterFacts f = facts();
  if (const LifeLane* lane = routed_lane(pool, f, origin_id)) {
    bool open = false;
    // Returning false stops the walk at the first open record, since one is enough for the answer.
    walk_lane(*lane, played, f, sect_tier, sect_joined, [&open](const LifeLane::Kept&) {
      open = true;
      return false;
    });
    return open;
  }
  double ratio = -1.0;
  return std::any_of(pool.begin(), pool.end(), [&](const Json& event) {
    return passes_list_gates(event, played, f, origin_id, sect_tier, sect_joined, ratio);
  });
}

void EventPool::append_drawable(const Json& pool, const PlayedIds& played, std::string_view origin_id,
                                std::string_view sect_tier, bool sect_joined, bool echo_spent, DrawList& out,
                                std::size_t named_copies) const {
  if (!pool.is_array()) return;
  const CharacterFacts f = facts();
  if (const LifeLane* lane = routed_lane(pool, f, origin_id)) {
    // Written into room the pool keeps for every kept record at its copies,
    // then handed over in one copy: the walk asks no growth per record.
    const Content::LaneRecords& records = *lane->records;
    // An upper bound, as origin-named records are counted once in kept and again at their copies:
    // 10 kept with 2 named and 3 copies reserve 16 places, though at most 8 + 6 = 14 are written.
    // The writes below are unchecked and rely on this.
    const std::size_t room = records.kept.size() + records.origin_named * named_copies;
    if (_draw_room.size() < room) _draw_room.resize(room);
    const Json** const start = _draw_room.data();
    const Json** end = start;
    bool weighted = false;
    walk_lane(*lane, played, f, sect_tier, sect_joined, [&](const LifeLane::Kept& r) {
      if (!drawable(r.draw, echo_spent)) return;
      // Only records that can be drawn set the flag, so a weighted record left out as stuck or
      // echoed does not make the list weighted.
      weighted |= r.draw.fortune_weighted;
      if (!r.draw.origin_named) {
        *end++ = r.event;
        return;
      }
      // An origin-named record is entered several times to raise its odds in the draw. With
      // named_copies at 0 it is left out entirely.
      for (std::size_t copy = 0; copy < named_copies; ++copy) *end++ = r.event;
    });
    out.events.insert(out.events.end(), start, end);
    out.any_weighted |= weighted;
    return;
  }
  std::vector<DrawTraits> traits;
  const EventList open = unplayed_events(pool, played, origin_id, sect_tier, sect_joined, &traits);
  append_kept(open, traits, echo_spent, named_copies, out);
}

void EventPool::append_drawable(const EventList& events, const PlayedIds& played, std::string_view origin_id,
                                std::string_view sect_tier, bool sect_joined, bool echo_spent, DrawList& out) const {
  std::vector<DrawTraits> traits;
  const EventList open = unplayed_events(events, played, origin_id, sect_tier, sect_joined, &traits);
  // For a list of records the copy count is fixed at 1, so origin-named ones gain no extra weight
  // here.
  append_kept(open, traits, echo_spent, 1, out);
}

// open and traits must run in step, entry i of one describing entry i of the other, as
// unplayed_events fills them. New entries go after those already in out.
void EventPool::append_kept(const EventList& open, const std::vector<DrawTraits>& traits, bool echo_spent,
                            std::size_t named_copies, DrawList& out) {
  for (std::size_t i = 0; i < open.size(); ++i) {
    if (!drawable(traits[i], echo_spent)) continue;
    out.any_weighted = out.any_weighted || traits[i].fortune_weighted;
    out.events.insert(out.events.end(), traits[i].origin_named ? named_copies : 1, open[i]);
  }
}

// The records here may come from several pools, so there is no lane to walk. Each is looked up by
// its own address, and no tag answers are kept between calls. The order of the list is preserved.
EventList EventPool::unplayed_events(const EventList& events, const PlayedIds& played, std::string_view origin_id,
                                     std::string_view sect_tier, bool sect_joined,
                                     std::vector<DrawTraits>* traits) const {
  EventList out;
  out.reserve(events.size());
  const CharacterFacts f = facts();
  double ratio = -1.0;
  const auto& noted = _content->keys_by_record;
  const PlayedBits* bits = nullptr;  // synced on the first routed record
  for (const Json* event : events) {
    // A routed record's keys were found once; any other record is read key by key.
    if (const Content::RecordKeys* k = noted.find(event)) {
      if (!bits) bits = &played_bits(played);
      if (!k->object || bits->has(k->slot)) continue;
      if (!passes_noted_gates(*k, f, origin_id, sect_tier, sect_joined, ratio)) continue;
      out.push_back(event);
      if (traits) traits->push_back(k->draw);
      continue;
    }
    if (!passes_list_gates(*event, played, f, origin_id, sect_tier, sect_joined, ratio)) continue;
    out.push_back(event);
    if (traits) traits->push_back(draw_traits(*event));
  }
  return out;
}

bool EventPool::passes_list_gates(const Json& event, const PlayedIds& played, const CharacterFacts& f,
                                  std::string_view origin_id, std::string_view sect_tier, bool sect_joined,
                                  double& ratio) const {
  // The object test comes first because the later gates look up keys in the record. Played records
  // are dropped next, before any gate is read.
  if (!event.is_object() || played.has(pool_id_view(event))) return false;
  if (!matches_origin(event, origin_id) || !matches_talent_id(event, f.talent_id())) return false;
  if (!passes_tag_gates(event, f)) return false;
  if (!matches_min_sect_tier(event, sect_tier) || !matches_max_sect_tier(event, sect_tier)) return false;
  return matches_sect_only(event, sect_joined) && passes_progression(event, f, ratio);
}

// A narrower filter than unplayed_events: it asks stage, played, origin, talent and tags, but not
// gender, age, realm, cultivation or sect. A null stage means records of every stage are taken.
EventList EventPool::gated_records(const Json& pool, const std::string_view* stage, const PlayedIds& played,
                                   std::string_view origin_id) const {
  EventList out;
  // A lane the content leaves empty (most cards ask one) reads nothing of the life.
  if (pool.is_array() && pool.empty()) return out;
  const CharacterFacts f = facts();
  const auto known = _content->record_keys.find(&pool);
  if (known != _content->record_keys.end() && known->second.size() == pool.size()) {
    const Json* records = pool.empty() ? nullptr : &pool[0];
    const PlayedBits& bits = played_bits(played);
    for (std::size_t i = 0; i < known->second.size(); ++i) {
      const Content::RecordKeys& k = known->second[i];
      if (!k.object || (stage && k.stage != *stage) || bits.has(k.slot)) continue;
      if (!names_fit(k.read.origin, k.read.origins, origin_id)) continue;
      if (has_talent_gates(k.read) && !talent_fits(k.read, f.talent_id())) continue;
      // The flag is true so that a presupposes list without text refuses, as passes_tag_gates does
      // for pools that were not routed.
      if (passes_tag_keys(k.read, f, true)) out.push_back(records + i);
    }
    return out;
  }
  if (!pool.is_array()) return out;
  for (const Json& event : pool) {
    if (!event.is_object() || (stage && json::get_text(event, "stage") != *stage)) continue;
    if (played.has(json::get_text(event, "id"))) continue;
    if (matches_origin(event, origin_id) && matches_talent_id(event, f.talent_id()) && passes_tag_gates(event, f))
      out.push_back(&event);
  }
  return out;
}

EventList EventPool::origin_beat_events_for_stage(std::string_view stage, const PlayedIds& played,
                                                  std::string_view origin_id) const {
  return gated_records(*_content->origin_beat_lane, &stage, played, origin_id);
}

EventList EventPool::exile_doom_events_for_stage(std::string_view stage, const PlayedIds& played,
                                                 std::string_view origin_id) const {
  return gated_records(*_content->exile_doom_lane, &stage, played, origin_id);
}

EventList EventPool::exile_doom_events_for_realm(int realm, const PlayedIds& played,
                                                 std::string_view origin_id) const {
  // Only realms 1 to 3 have a pool here. Any other realm gets an empty list.
  const char* name = realm == 1 ? "qi_exile_doom" : realm == 2 ? "fd_exile_doom" : realm == 3 ? "gc_exile_doom" : nullptr;
  if (!name) return {};
  return gated_records(pool(name), nullptr, played, origin_id);
}

EventList EventPool::available_beast(int realm, const PlayedIds& played, std::string_view origin_id,
                                     bool sect_joined) const {
  // The sect tier is passed as empty, so a beast record with a tier floor or ceiling is refused
  // even for a life that has joined a sect.
  return CrossRunFilter::apply(*_run, unplayed_events(beast_pool_for(realm), played, origin_id, "", sect_joined));
}

EventList EventPool::available_gearing(int realm, std::string_view role, const PlayedIds& played,
                                       bool sect_joined) const {
  return available_gearing_in(gearing_pool_for(realm), role, played, sect_joined);
}

// Reads each gearing record's role, sect flag and demon address once and keeps the rows with the
// content. Returns null under the same length rule as routed_lane. The rows point into the pool
// and its keys, so both must stay in place.
const std::vector<EventPool::Content::GearingRow>* EventPool::gearing_rows_of(const Json& pool) const {
  const auto known = _content->record_keys.find(&pool);
  if (known == _content->record_keys.end() || known->second.size() != pool.size()) return nullptr;
  const auto [rows, fresh] = _content->gearing_rows.try_emplace(&pool);
  if (fresh) {
    const std::vector<Content::RecordKeys>& keys = known->second;
    for (std::size_t i = 0; i < keys.size(); ++i) {
      if (!keys[i].object) continue;
      const Json& event = pool[i];
      rows->second.push_back({&event, &keys[i], json::get_text(event, "gearing_role"), json::get_bool(event, "sect_only"),
                              event_addressed_to_demon(event)});
    }
  }
  return &rows->second;
}

// Asks role, played, sect membership, talent, tags and the demon path. Origin, age, realm, tier
// and cultivation gates on a gearing record have no effect here.
EventList EventPool::available_gearing_in(const Json& pool, std::string_view role, const PlayedIds& played,
                                          bool sect_joined) const {
  const CharacterFacts f = facts();
  EventList out;
  // Asked every card of a realm until both its rolls are spent: a routed
  // lane's records are read once, and the played ones found by their bit.
  if (const std::vector<Content::GearingRow>* rows = gearing_rows_of(pool)) {
    // Once the ratio is reached a role with nothing left is asked again every
    // card: its dry answer is kept while nothing it read has moved.
    const TextViewSet* held = f.held_set();
    // Lists what the loop below reads besides pool and role. A new condition in the loop needs its
    // input compared here and stored in DryGearing, or an old dry answer would hide records that
    // have since opened. It must be called only with a held set.
    const auto same_read = [&](const DryGearing& d) {
      return d.played_epoch == played.epoch() && d.held == held && d.tags_version == held->version() &&
             d.sect_joined == sect_joined && d.demon == f.demon() && d.talent == f.talent_id();
    };
    DryGearing* dry = nullptr;
    if (held) {
      // There is at most one entry for a pool and role, because a found one is overwritten below
      // and a new one is added only when none was found.
      for (DryGearing& d : _dry_gearing)
        if (d.pool == &pool && d.role == role) dry = &d;
      if (dry && same_read(*dry)) return out;
    }
    const PlayedBits& bits = played_bits(played);
    for (const Content::GearingRow& r : *rows) {
      const Content::RecordGates& g = r.keys->read;
      if (r.role != role || bits.has(r.keys->slot) || (r.sect_only && !sect_joined)) continue;
      if ((has_talent_gates(g) && !talent_fits(g, f.talent_id())) || !tag_keys_pass(g, f, true)) continue;
      // A life on the demon path gets only records addressed to it. For other lives this line
      // filters nothing, and their tags decide.
      if (f.demon() && !r.to_demon) continue;
      out.push_back(r.event);
    }
    // Dryness is judged before the cross-run filter. A list emptied by that filter alone is not
    // remembered, since same_read compares nothing the filter depends on.
    if (held && out.empty()) {
      DryGearing now{&pool, std::string(role), played.epoch(), held, held->version(), std::string(f.talent_id()),
                     sect_joined, f.demon()};
      if (dry)
        *dry = std::move(now);
      else
        _dry_gearing.push_back(std::move(now));
    }
    return CrossRunFilter::apply(*_run, std::move(out));
  }
  // A pool that was not routed is asked the same questions from its JSON. No dry answer is kept,
  // so each call walks the whole pool.
  for (const Json& event : pool) {
    if (!event.is_object() || played.has(json::get_text(event, "id"))) continue;
    if (json::get_text(event, "gearing_role") != role) continue;
    if (json::get_bool(event, "sect_only") && !sect_joined) continue;
    if (!matches_talent_id(event, f.talent_id()) || !passes_tag_gates(event, f)) continue;
    if (f.demon() && !event_addressed_to_demon(event)) continue;
    out.push_back(&event);
  }
  return CrossRunFilter::apply(*_run, std::move(out));
}

}  // namespace xianlu
