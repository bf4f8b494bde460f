/*
 * Builds new character records by random draws and answers the name, tag and pool questions around
 * them. `generate` draws a name, an origin and a talent, copies a ready-made form for that origin
 * and talent, then fills in what differs from life to life. Resolved pools are kept per thread,
 * while talent fields and forms are kept for the whole process behind mutexes. Forms are found by
 * the addresses of their source records, so those records must stay where they are. Members of a
 * new record are reached by position, which ties the enum, the key list and the copy together.
 */
#include "character/character_generator.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <map>
#include <mutex>

#include "core/random.h"
#include "core/text.h"
#include "data/combat_table.h"
#include "data/origin_definitions.h"
#include "data/talent_definitions.h"
#include "hooks/service_views.h"

namespace xianlu {

namespace {

using Strings = std::vector<std::string>;

// Re-draws of a talent below the origin's floor before the last one stays.
constexpr int TALENT_FLOOR_REDRAWS = 10;
constexpr std::pair<int, int> BASE_CULTIVATION_RANGE = {1, 5};
constexpr std::pair<int, int> BASE_INNER_DEMON_RANGE = {1, 5};

// Keeps the order of first appearance and drops empty strings. Callers rely on the latter: a
// reference that resolves to no name arrives here as an empty string and vanishes from the pool.
void add_unique(Strings& out, const std::string& item) {
  if (!item.empty() && std::find(out.begin(), out.end(), item) == out.end()) out.push_back(item);
}

template <std::size_t N>
Strings to_strings(const std::array<std::string_view, N>& items) {
  return Strings(items.begin(), items.end());
}

// The full names that the allowed references resolve to, in order, once each.
template <typename NameOf>
Strings resolve_pool(const Json& allowed, NameOf name_of) {
  Strings pool;
  for (const auto& ref : OriginDefinitions::_string_array(allowed)) add_unique(pool, text::trim(name_of(ref)));
  return pool;
}

// The last allowed list a draw resolved, with its pool: the catalogues never
// change, and a batch asks the same list for every life.
struct KeptPool {
  // Needed because a fresh `allowed` is JSON null: without the flag, a first request with a null
  // list would look like a hit on a pool that was never built.
  bool held = false;
  Json allowed;
  Strings pool;
  // The kept talent fields of each name in the pool, once asked.
  std::vector<const Json*> fields;
};

// Holds one list at a time, compared by value, so the same ids in another order count as a new
// list and rebuild the pool. The returned reference is to the kept pool itself, whose contents
// change on the next call with a different list.
template <typename NameOf>
const Strings& kept_pool(KeptPool& kept, const Json& allowed, NameOf name_of) {
  if (!kept.held || kept.allowed != allowed) {
    kept.pool = resolve_pool(allowed, name_of);
    // The field pointers match the pool by index, so they must go whenever the pool is replaced; a
    // leftover pointer would answer for the wrong talent.
    kept.fields.clear();
    kept.allowed = allowed;
    kept.held = true;
  }
  return kept.pool;
}

std::string origin_name_of(std::string_view ref) {
  return json::get_string(OriginDefinitions::get_definition(ref), "name");
}

std::string talent_name_of(std::string_view ref) {
  return json::get_string(TalentDefinitions::get_definition(ref), "name");
}

// The size must be above zero, as there is no place to pick in an empty pool. Callers fall back to
// a default pool before they come here.
std::size_t pick_place(std::size_t size) { return global_rng().below(static_cast<std::uint32_t>(size)); }

std::string pick_uniform(const Strings& pool) { return pool[pick_place(pool.size())]; }

// The talent draws' pool, shared by the name draw and the generator's draw of kept fields.
thread_local KeptPool kept_talents;

const Strings& all_talent_names() {
  static const Strings all = TalentDefinitions::get_all_talent_names();
  return all;
}

// The names a talent draw picks from: the allowed ones, else every talent.
const Strings& talent_draw_pool(const Json& allowed) {
  const Strings& pool = kept_pool(kept_talents, allowed, talent_name_of);
  return pool.empty() ? all_talent_names() : pool;
}

// The talent draw's pick answered with the name's kept fields: the same draw
// as the name draw's, without looking the name up again.
const Json& draw_talent_fields(const Json& allowed) {
  const Strings& pool = talent_draw_pool(allowed);
  thread_local std::vector<const Json*> all_fields;
  // The address tells which pool was chosen. When no allowed reference resolves, the full list is
  // used, and its pointers live in `all_fields`, which is never cleared because that list is built
  // once. Otherwise the pointers sit beside the kept pool and are dropped with it.
  std::vector<const Json*>& fields = &pool == &all_talent_names() ? all_fields : kept_talents.fields;
  if (fields.empty())
    for (const std::string& name : pool) fields.push_back(&CharacterGenerator::talent_data(name));
  // Entry i of `fields` belongs to name i of the pool, so a single draw over the pool's size picks
  // the same talent that `random_talent_tag` would pick from the same generator state.
  return *fields[pick_place(pool.size())];
}

// The member at `place` of a record whose members stand in GENERATED_KEYS order.
Json& member_at(Json::object_t& members, std::size_t place) {
  return std::next(members.begin(), static_cast<std::ptrdiff_t>(place))->second;
}

int draw(std::pair<int, int> range) { return static_cast<int>(global_rng().range(range.first, range.second)); }

// A generated character's members, in their order.
enum GeneratedMember : std::size_t {
  // The values are positions in the record, from 0 for NAME to 26 for HISTORY, which makes
  // GENERATED_MEMBERS 27. The origin members must stay together, because `character_form` fills
  // ORIGIN_ID to ORIGIN_POWER in one loop.
  NAME,
  GENDER,
  AGE,
  ORIGIN_ID,
  ORIGIN_TAG,
  ORIGIN_VARIANT,
  ORIGIN_VARIANT_ID,
  ORIGIN_VARIANT_NAME,
  HIDDEN_ORIGIN_TRAITS,
  ORIGIN_CONTENT_TAGS,
  ORIGIN_UNLOCK_STATE,
  ORIGIN_DIFFICULTY,
  ORIGIN_POWER,
  TALENT_ID,
  TALENT_TAG,
  TALENT_RANK,
  TALENT_RANK_LABEL,
  TALENT_TYPE,
  TALENT_TYPE_LABEL,
  TALENT_CONTENT_TAGS,
  TALENT_PROFILE,
  REALM,
  STATS,
  COMBAT_POWER_SCALE_VERSION,
  TAGS,
  POSSESSIONS,
  HISTORY,
  GENERATED_MEMBERS
};
// Must list the keys in exactly the enum's order. The compiler checks only that there are not too
// many; two swapped keys would compile and put values under the wrong names.
constexpr std::array<const char*, GENERATED_MEMBERS> GENERATED_KEYS = {"name",
                                                                       "gender",
                                                                       "age",
                                                                       "origin_id",
                                                                       "origin_tag",
                                                                       "origin_variant",
                                                                       "origin_variant_id",
                                                                       "origin_variant_name",
                                                                       "hidden_origin_traits",
                                                                       "origin_content_tags",
                                                                       "origin_unlock_state",
                                                                       "origin_difficulty",
                                                                       "origin_power",
                                                                       "talent_id",
                                                                       "talent_tag",
                                                                       "talent_rank",
                                                                       "talent_rank_label",
                                                                       "talent_type",
                                                                       "talent_type_label",
                                                                       "talent_content_tags",
                                                                       "talent_profile",
                                                                       "realm",
                                                                       "stats",
                                                                       "combat_power_scale_version",
                                                                       "tags",
                                                                       "possessions",
                                                                       "history"};
// Room for the root's two members and the few the start adds.
constexpr std::size_t CHARACTER_ROOM = 40;

// The members every character of one origin and variant with one talent
// starts with, their keys in place: made once from the origin's and the
// talent's kept records, which never change.
const Json::object_t& character_form(const Json& origin_data, const Json& talent_fields) {
  // The lock covers lookup and building, so a second thread never sees a half-filled form. The
  // caller reads the returned form after the lock is gone, which works because a form is not
  // changed once built.
  static std::mutex guard;
  // Nodes stay put: references stay valid.
  static std::map<std::pair<const Json*, const Json*>, Json::object_t> built;
  const std::lock_guard lock(guard);
  // The key is the pair of addresses, not the contents. Pass only records that live as long as the
  // process, such as those from `talent_data`; a temporary would add a form per call, and a reused
  // address could bring back another origin's form.
  const auto [it, added] = built.try_emplace({&origin_data, &talent_fields});
  if (!added) return it->second;
  Json::object_t& form = it->second;
  // Every key is inserted first, in order, so that the positions hold from here on. Name, gender,
  // age and stats stay null in the form until `generate` sets them in its copy.
  for (const char* key : GENERATED_KEYS) form.emplace(key, Json());
  const auto at = [&](std::size_t place) -> Json& { return member_at(form, place); };
  // Each origin member is copied only if it has the expected type: object for the variant, array
  // for the two lists, string for the rest. Anything else becomes an empty value of that type, so
  // a number under a string key comes out as "".
  for (std::size_t place = ORIGIN_ID; place <= ORIGIN_POWER; ++place) {
    const Json* value = json::find(origin_data, GENERATED_KEYS[place]);
    const bool list = place == HIDDEN_ORIGIN_TRAITS || place == ORIGIN_CONTENT_TAGS;
    if (place == ORIGIN_VARIANT)
      at(place) = value && value->is_object() ? *value : Json::object();
    else if (list)
      at(place) = value && value->is_array() ? *value : Json::array();
    else
      at(place) = value && value->is_string() ? *value : Json(std::string());
  }
  at(TALENT_ID) = json::get_string(talent_fields, "talent_id");
  at(TALENT_TAG) = json::get_string(talent_fields, "talent_tag");
  at(TALENT_RANK) = json::get_string(talent_fields, "talent_rank");
  at(TALENT_RANK_LABEL) = json::get_string(talent_fields, "talent_rank_label");
  at(TALENT_TYPE) = json::get_string(talent_fields, "talent_type");
  at(TALENT_TYPE_LABEL) = json::get_string(talent_fields, "talent_type_label");
  at(TALENT_CONTENT_TAGS) = json::get_array(talent_fields, "talent_content_tags");
  at(TALENT_PROFILE) = json::get_object(talent_fields, "talent_profile");
  at(REALM) = 0;
  at(COMBAT_POWER_SCALE_VERSION) = CombatTable::COMBAT_POWER_SCALE_VERSION;
  at(TAGS) = Json::array();
  at(POSSESSIONS) = Json::array();
  at(HISTORY) = Json::array();
  return form;
}

}  // namespace

// The draws run in a fixed order: name, origin, talent with its re-draws, spirit root, age, then
// the five stats. They share one generator, so moving or adding a draw changes the characters that
// a given seed produces.
Json CharacterGenerator::generate(const Json& options) const {
  Json name_data = random_name_data();
  const Json& origin_pool = json::array_ref(options, "origin_tags");
  const Json& talent_pool = json::array_ref(options, "talent_tags");

  const std::string origin_ref = random_origin_tag(origin_pool);
  const Json& origin_data = OriginDefinitions::character_origin_data(origin_ref);
  const Json* talent = &draw_talent_fields(talent_pool);

  // The floor reads the definition rank, so xuanlinggen counts as red here.
  std::string floor = json::get_string(origin_data, "talent_rank_floor", "white");
  // A negative comparison means the talent ranks below the floor. With ten re-draws there are at
  // most eleven draws in all; if the allowed pool holds nothing high enough, the last one drawn is
  // accepted and the loop still ends.
  for (int redraws = 0; redraws < TALENT_FLOOR_REDRAWS &&
                        TalentDefinitions::compare_ranks(json::get_string(*talent, "talent_rank", "white"), floor) < 0;
       ++redraws) {
    talent = &draw_talent_fields(talent_pool);
  }
  const Json& talent_fields = *talent;

  // The origin's and the talent's members come with the form; the rest are set in their places.
  Json c(Json::value_t::object);
  Json::object_t& members = c.get_ref<Json::object_t&>();
  const Json::object_t& form = character_form(origin_data, talent_fields);
  // The form has 27 members, so this asks for 40 - 27 = 13 spare places. CHARACTER_ROOM must not
  // fall below the member count, since the subtraction is unsigned and would wrap to a huge
  // number.
  members = form.copy_with_room(CHARACTER_ROOM - form.size());
  const auto at = [&](std::size_t place) -> Json& { return member_at(members, place); };
  Json root = TalentDefinitions::roll_talent_root(at(TALENT_ID).get_ref<const std::string&>());
  at(NAME) = json::get_string(name_data, "name", FALLBACK_NAME);
  at(GENDER) = json::get_string(name_data, "gender", FALLBACK_GENDER);
  // Reads the origin tag that came with the form, so the copy has to be made before the age is
  // rolled.
  at(AGE) = roll_age_for_origin(at(ORIGIN_TAG).get_ref<const std::string&>());
  Json stats = Json::object();
  stats["lifespan"] = draw(BASE_LIFESPAN_RANGE);
  stats["cultivation"] = draw(BASE_CULTIVATION_RANGE);
  stats["combat_power"] = draw(BASE_COMBAT_POWER_RANGE);
  stats["fortune"] = draw(BASE_FORTUNE_RANGE);
  stats["inner_demon"] = draw(BASE_INNER_DEMON_RANGE);
  at(STATS) = std::move(stats);
  if (!root.empty()) {
    // The display text is made before the root is moved into the record. Both members are added
    // after the last use of `at`, so they cannot disturb the positions, and a talent without a
    // root gets neither key.
    std::string display = TalentDefinitions::talent_root_display(root);
    members.emplace("talent_root", std::move(root));
    members.emplace("talent_root_display", std::move(display));
  }
  return c;
}

const Json& CharacterGenerator::talent_data(std::string_view reference) {
  static std::mutex guard;
  static std::map<std::string, Json, std::less<>> built;  // nodes stay put: references stay valid
  const std::lock_guard lock(guard);
  // The key is the reference text as given, so a talent asked for by id and by full name has two
  // entries, and through their addresses two forms in `character_form`. The lookup takes the view
  // directly; a string is made only on a miss.
  auto it = built.find(reference);
  if (it == built.end())
    it = built.emplace(std::string(reference), TalentDefinitions::build_character_talent_data(reference)).first;
  return it->second;
}

std::string CharacterGenerator::random_name() const {
  return json::get_string(random_name_data(), "name", FALLBACK_NAME);
}

// Starts from the content loader's record and fills only what is missing, so other members of the
// record survive. With no services running, a request for "female" gives the fallback name with
// gender "female"; with no gender asked, it gives "male".
Json CharacterGenerator::random_name_data(std::string_view gender) const {
  Json record = Json::object();
  if (ContentListView* lists = current_content_lists()) {
    record = gender.empty() ? lists->get_random_name() : lists->get_random_name_by_gender(gender);
    if (!record.is_object()) record = Json::object();
  }
  std::string fallback_gender = gender.empty() ? FALLBACK_GENDER : std::string(gender);
  if (json::get_string(record, "name").empty()) record["name"] = FALLBACK_NAME;
  if (json::get_string(record, "gender").empty()) record["gender"] = fallback_gender;
  return record;
}

std::string CharacterGenerator::random_origin_tag(const Json& allowed) const {
  thread_local KeptPool kept;
  const Strings& pool = kept_pool(kept, allowed, origin_name_of);
  // An empty, missing or wholly unresolved list ends in the default pool, so the pick never meets
  // an empty one. The kept pool here is separate from the talents', so origin and talent draws do
  // not push each other out.
  if (!pool.empty()) return pick_uniform(pool);
  static const Strings initial = to_strings(INITIAL_ORIGIN_TAGS);
  return pick_uniform(initial);
}

std::string CharacterGenerator::random_talent_tag(const Json& allowed) const {
  return pick_uniform(talent_draw_pool(allowed));
}

int CharacterGenerator::roll_age_for_origin(std::string_view origin) const {
  // The catalogue already answers the default range for an unknown origin.
  return draw(OriginDefinitions::get_age_range(origin));
}

std::vector<std::string> CharacterGenerator::get_all_origin_tags() { return to_strings(ORIGIN_TAGS); }

std::vector<std::string> CharacterGenerator::get_initial_origin_tags() { return to_strings(INITIAL_ORIGIN_TAGS); }

std::vector<std::string> CharacterGenerator::get_known_origin_tags() {
  return OriginDefinitions::get_known_origin_names();
}

std::vector<std::string> CharacterGenerator::get_known_talent_tags() {
  return TalentDefinitions::get_all_talent_names();
}

bool CharacterGenerator::is_known_origin_tag(std::string_view text) {
  return OriginDefinitions::is_known_origin(text);
}

bool CharacterGenerator::character_matches_origin(const Json& character, std::string_view expected_origin) {
  return OriginDefinitions::character_matches_origin(character, expected_origin);
}

std::vector<std::string> CharacterGenerator::get_identity_tags(std::string_view origin, std::string_view talent,
                                                               bool randomize_optional_tags) {
  std::string origin_id = OriginDefinitions::get_origin_id(origin);
  const std::array<std::string_view, 3>* optional = nullptr;
  // Stays null for an origin without an entry in the table; all its tags then count as fixed.
  for (const auto& [id, tags] : OPTIONAL_ORIGIN_IDENTITY_TAGS)
    if (id == origin_id) optional = &tags;

  Strings out;
  for (const auto& tag : OriginDefinitions::get_visible_tags(origin)) {
    if (tag.empty()) continue;
    bool is_optional = optional && std::find(optional->begin(), optional->end(), tag) != optional->end();
    // The order of the tests matters: a number is drawn only for an optional tag while
    // randomising, so other calls leave the generator untouched. Each optional tag has its own
    // draw; with a chance of 0.3, a draw of 0.25 keeps the tag and 0.3 itself drops it.
    if (randomize_optional_tags && is_optional && !(global_rng().real() < OPTIONAL_IDENTITY_TAG_CHANCE)) continue;
    add_unique(out, tag);
  }
  // Talent tags are not subject to chance, so a tag dropped above still appears if the talent
  // carries it too.
  for (const auto& tag : TalentDefinitions::get_visible_tags(talent)) add_unique(out, tag);
  return out;
}

std::vector<std::string> CharacterGenerator::get_known_identity_tags() {
  Strings out;
  for (auto id : OriginDefinitions::ALL_ORIGIN_IDS)
    for (const auto& tag : OriginDefinitions::get_visible_tags(id)) add_unique(out, tag);
  for (auto id : TalentDefinitions::ALL_TALENT_IDS)
    for (const auto& tag : TalentDefinitions::get_visible_tags(id)) add_unique(out, tag);
  return out;
}

// Looks for the origin by id, then by tag, then falls back to the default. The variant is looked
// for in its own member, then in the nested object's "id", then in "legacy_origin"; if all are
// empty, an empty variant is passed on.
Json CharacterGenerator::normalize_origin_data(const Json& character) {
  std::string origin = json::get_string(character, "origin_id");
  if (origin.empty()) origin = json::get_string(character, "origin_tag");
  if (origin.empty()) origin = "寒门";
  std::string variant = json::get_string(character, "origin_variant_id");
  const Json& old_variant = json::object_ref(character, "origin_variant");
  if (variant.empty()) variant = json::get_string(old_variant, "id");
  if (variant.empty()) variant = json::get_string(old_variant, "legacy_origin");

  Json data = OriginDefinitions::build_character_origin_data(origin, variant);
  Json out = character.is_object() ? character : Json::object();
  // Only the keys of the rebuilt data are overwritten; the character's other members stay. Input
  // that is not an object yields a record of just the rebuilt fields.
  for (const auto& [key, value] : data.items()) out[key] = value;
  return out;
}

Json CharacterGenerator::normalize_talent_data(const Json& character) {
  std::string talent = json::get_string(character, "talent_id");
  if (talent.empty()) talent = json::get_string(character, "talent_tag");
  if (talent.empty()) talent = "灵心慧性·单灵根";

  Json data = TalentDefinitions::build_character_talent_data(talent);
  Json out = character.is_object() ? character : Json::object();
  for (const auto& [key, value] : data.items()) out[key] = value;
  return out;
}

// Resolves the list afresh instead of going through the kept pools, so a conversion does not push
// out the pool that the draws are using.
std::vector<std::string> CharacterGenerator::origin_ids_to_names(const Json& ids) {
  return resolve_pool(ids, origin_name_of);
}

std::vector<std::string> CharacterGenerator::talent_ids_to_names(const Json& ids) {
  return resolve_pool(ids, talent_name_of);
}

}  // namespace xianlu
