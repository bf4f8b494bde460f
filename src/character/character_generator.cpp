#include "character/character_generator.h"

#include <algorithm>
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
  bool held = false;
  Json allowed;
  Strings pool;
};

template <typename NameOf>
const Strings& kept_pool(KeptPool& kept, const Json& allowed, NameOf name_of) {
  if (!kept.held || kept.allowed != allowed) {
    kept.pool = resolve_pool(allowed, name_of);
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

std::string pick_uniform(const Strings& pool) { return pool[global_rng().below(static_cast<std::uint32_t>(pool.size()))]; }

int draw(std::pair<int, int> range) { return static_cast<int>(global_rng().range(range.first, range.second)); }

// A member of a record built for the caller alone, handed over instead of
// copied; read as json::get_string / get_object / get_array would read it.
Json* member_of(Json& record, const char* key) { return const_cast<Json*>(json::find(record, key)); }

std::string take_text(Json& record, const char* key) {
  Json* v = member_of(record, key);
  if (v && v->is_string()) return std::move(v->get_ref<std::string&>());
  return {};
}

Json take_member(Json& record, const char* key, bool object) {
  Json* v = member_of(record, key);
  if (v && (object ? v->is_object() : v->is_array())) return std::move(*v);
  return object ? Json::object() : Json::array();
}

}  // namespace

Json CharacterGenerator::generate(const Json& options) const {
  Json name_data = random_name_data();
  const Json& origin_pool = json::array_ref(options, "origin_tags");
  const Json& talent_pool = json::array_ref(options, "talent_tags");

  Json origin_data = OriginDefinitions::build_character_origin_data(random_origin_tag(origin_pool));
  const Json* talent = &talent_data(random_talent_tag(talent_pool));

  // The floor reads the definition rank, so xuanlinggen counts as red here.
  std::string floor = json::get_string(origin_data, "talent_rank_floor", "white");
  for (int redraws = 0; redraws < TALENT_FLOOR_REDRAWS &&
                        TalentDefinitions::compare_ranks(json::get_string(*talent, "talent_rank", "white"), floor) < 0;
       ++redraws) {
    talent = &talent_data(random_talent_tag(talent_pool));
  }
  const Json& talent_fields = *talent;

  std::string talent_id = json::get_string(talent_fields, "talent_id");
  Json root = TalentDefinitions::roll_talent_root(talent_id);
  std::string origin_tag = json::get_string(origin_data, "origin_tag");

  Json c = Json::object();
  // Room for every member below and the few the start adds.
  c.get_ref<Json::object_t&>().reserve(40);
  c["name"] = json::get_string(name_data, "name", FALLBACK_NAME);
  c["gender"] = json::get_string(name_data, "gender", FALLBACK_GENDER);
  c["age"] = roll_age_for_origin(origin_tag);
  // The origin's record is this character's alone: its members move over.
  c["origin_id"] = take_text(origin_data, "origin_id");
  c["origin_tag"] = origin_tag;
  c["origin_variant"] = take_member(origin_data, "origin_variant", true);
  c["origin_variant_id"] = take_text(origin_data, "origin_variant_id");
  c["origin_variant_name"] = take_text(origin_data, "origin_variant_name");
  c["hidden_origin_traits"] = take_member(origin_data, "hidden_origin_traits", false);
  c["origin_content_tags"] = take_member(origin_data, "origin_content_tags", false);
  c["origin_unlock_state"] = take_text(origin_data, "origin_unlock_state");
  c["origin_difficulty"] = take_text(origin_data, "origin_difficulty");
  c["origin_power"] = take_text(origin_data, "origin_power");
  c["talent_id"] = talent_id;
  c["talent_tag"] = json::get_string(talent_fields, "talent_tag");
  c["talent_rank"] = json::get_string(talent_fields, "talent_rank");
  c["talent_rank_label"] = json::get_string(talent_fields, "talent_rank_label");
  c["talent_type"] = json::get_string(talent_fields, "talent_type");
  c["talent_type_label"] = json::get_string(talent_fields, "talent_type_label");
  c["talent_content_tags"] = json::get_array(talent_fields, "talent_content_tags");
  c["talent_profile"] = json::get_object(talent_fields, "talent_profile");
  c["realm"] = 0;
  Json stats = Json::object();
  stats["lifespan"] = draw(BASE_LIFESPAN_RANGE);
  stats["cultivation"] = draw(BASE_CULTIVATION_RANGE);
  stats["combat_power"] = draw(BASE_COMBAT_POWER_RANGE);
  stats["fortune"] = draw(BASE_FORTUNE_RANGE);
  stats["inner_demon"] = draw(BASE_INNER_DEMON_RANGE);
  c["stats"] = std::move(stats);
  c["combat_power_scale_version"] = CombatTable::COMBAT_POWER_SCALE_VERSION;
  c["tags"] = Json::array();
  c["possessions"] = Json::array();
  c["history"] = Json::array();
  if (!root.empty()) {
    std::string display = TalentDefinitions::talent_root_display(root);
    c["talent_root"] = std::move(root);
    c["talent_root_display"] = display;
  }
  return c;
}

const Json& CharacterGenerator::talent_data(std::string_view reference) {
  static std::mutex guard;
  static std::map<std::string, Json, std::less<>> built;  // nodes stay put: references stay valid
  const std::lock_guard lock(guard);
  auto it = built.find(reference);
  if (it == built.end())
    it = built.emplace(std::string(reference), TalentDefinitions::build_character_talent_data(reference)).first;
  return it->second;
}

std::string CharacterGenerator::random_name() const {
  return json::get_string(random_name_data(), "name", FALLBACK_NAME);
}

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
  if (!pool.empty()) return pick_uniform(pool);
  static const Strings initial = to_strings(INITIAL_ORIGIN_TAGS);
  return pick_uniform(initial);
}

std::string CharacterGenerator::random_talent_tag(const Json& allowed) const {
  thread_local KeptPool kept;
  const Strings& pool = kept_pool(kept, allowed, talent_name_of);
  if (!pool.empty()) return pick_uniform(pool);
  static const Strings all = TalentDefinitions::get_all_talent_names();
  return pick_uniform(all);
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
  for (const auto& [id, tags] : OPTIONAL_ORIGIN_IDENTITY_TAGS)
    if (id == origin_id) optional = &tags;

  Strings out;
  for (const auto& tag : OriginDefinitions::get_visible_tags(origin)) {
    if (tag.empty()) continue;
    bool is_optional = optional && std::find(optional->begin(), optional->end(), tag) != optional->end();
    if (randomize_optional_tags && is_optional && !(global_rng().real() < OPTIONAL_IDENTITY_TAG_CHANCE)) continue;
    add_unique(out, tag);
  }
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

std::vector<std::string> CharacterGenerator::origin_ids_to_names(const Json& ids) {
  return resolve_pool(ids, origin_name_of);
}

std::vector<std::string> CharacterGenerator::talent_ids_to_names(const Json& ids) {
  return resolve_pool(ids, talent_name_of);
}

}  // namespace xianlu
