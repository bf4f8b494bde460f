// GameState: the terms of the breakthrough rate that the life itself holds:
// talismans, divine-ability tags, fate tags, the origin's lit Dao marks and
// the two relics that arm a gate; and the engagement mark of a relic.

#include <algorithm>
#include <optional>

#include "core/content.h"
#include "core/text.h"
#include "data/possession_definitions.h"
#include "data/tag_table.h"
#include "hooks/origin_mark_count_view.h"
#include "hooks/service_views.h"
#include "numeric/numeric_contract.h"
#include "numeric/numeric_model.h"
#include "state/game_state.h"

namespace xianlu {

namespace {

// A positive sum held to the parameters' cap (0.1 when absent).
double capped(double sum, const Json& params) {
  if (sum <= 0.0) return 0.0;
  return std::min(sum, json::get_real(params, "cap", 0.1));
}

double bonus_of(const Json& params, std::string_view rarity) {
  return json::get_real(json::object_ref(params, "bonus_by_rarity"), rarity, 0.0);
}

// Whether a valid UTF-8 text opens or closes with a character text::trim cuts.
bool opens_with_space(std::string_view t) {
  const char c = t.front();
  return c == ' ' || (c >= '\t' && c <= '\r') || text::starts_with(t, "\u3000") || text::starts_with(t, "\u00A0") ||
         text::starts_with(t, "\uFEFF");
}
bool closes_with_space(std::string_view t) {
  const char c = t.back();
  return c == ' ' || (c >= '\t' && c <= '\r') || text::ends_with(t, "\u3000") || text::ends_with(t, "\u00A0") ||
         text::ends_with(t, "\uFEFF");
}

// The text of a rarity record's entry, or `absent` when it has none; null
// when the entry is no text (get_tag_rarity then says how it reads).
std::optional<std::string_view> rarity_text(const Json& rarities, std::string_view tag, std::string_view absent) {
  const Json* v = json::find(rarities, tag);
  if (!v) return absent;
  if (!v->is_string()) return std::nullopt;
  return std::string_view(v->get_ref<const std::string&>());
}

// GameState::get_tag_rarity of a held tag, read in place (the life's own
// rarities, then the table's) when the tag is its own trim and the entries
// read are texts; any other tag is asked of it.
std::string held_tag_rarity(const GameState& game, const std::string& tag, const Json& stored) {
  if (tag.empty() || !text::is_valid_utf8(tag) || opens_with_space(tag) || closes_with_space(tag))
    return game.get_tag_rarity(tag);
  const std::optional<std::string_view> own = rarity_text(stored, tag, {});
  if (!own) return game.get_tag_rarity(tag);
  if (!own->empty()) return std::string(*own);
  const std::optional<std::string_view> listed = rarity_text(TagTable::tag_rarity_map(), tag, "white");
  return listed ? std::string(*listed) : game.get_tag_rarity(tag);
}

}  // namespace

double GameState::get_talisman_breakthrough_bonus(std::string_view target) const {
  const Json& params = NumericModel::get_talisman_rate_params();
  if (params.empty()) return 0.0;
  // No targets means no gate qualifies; a value that is no list restricts nothing.
  const Json* targets = json::find(params, "targets");
  if (!targets) return 0.0;
  if (targets->is_array() &&
      std::none_of(targets->begin(), targets->end(),
                   [&](const Json& t) { return t.is_string() && t.get_ref<const std::string&>() == target; }))
    return 0.0;
  double sum = 0.0;
  for (const Json& p : json::array_ref(_character, "possessions"))
    if (p.is_object() && json::get_text(p, "content_type") == "talismans")
      sum += bonus_of(params, json::get_text(p, "rarity", "white"));
  return capped(sum, params);
}

const Json& GameState::_get_shentong_rarity_index() const {
  // An empty index is read again at the next use, so a file that appears
  // later still counts.
  if (!_shentong_rarity_index.empty()) return _shentong_rarity_index;
  const JsonRead read = ContentDir::read_json(SHENTONG_PATH);
  if (!read.ok() || !read.value.is_object()) return _shentong_rarity_index;
  Json index = Json::object();
  for (const char* list : {"shentong", "demon_shentong"})
    for (const Json& entry : json::array_ref(read.value, list))
      if (entry.is_object()) index[json::get_string(entry, "tag")] = json::get_string(entry, "rarity");
  _shentong_rarity_index = std::move(index);
  return _shentong_rarity_index;
}

// Both tag sums are asked at every breakthrough roll and preview: they are
// kept beside the held-tag set until a tag comes or goes or the contract
// changes (the categories and rarities they read are written with the tags).
// A sum read while the divine-ability file is missing is not kept, as the
// file is looked for again.
namespace {
constexpr std::size_t SHENTONG_SUM = 0;
constexpr std::size_t MING_SUM = 1;
static_assert(MING_SUM < HeldTags::KEPT_SUMS);
}  // namespace

double GameState::get_shentong_breakthrough_bonus() const {
  const Json& params = NumericModel::get_shentong_rate_params();
  if (params.empty()) return 0.0;
  const Json& index = _get_shentong_rarity_index();
  if (index.empty()) return 0.0;
  const HeldTags& held = _held_tag_set();
  const std::uint64_t generation = NumericModel::contract_generation();
  if (const double* kept = held.kept_sum(SHENTONG_SUM, generation)) return *kept;
  double sum = 0.0;
  for (const Json& tag : json::array_ref(_character, "tags"))
    if (tag.is_string())
      if (const Json* rarity = json::find(index, tag.get_ref<const std::string&>()))
        sum += bonus_of(params, rarity->is_string() ? std::string_view(rarity->get_ref<const std::string&>()) : "");
  const double value = capped(sum, params);
  held.keep_sum(SHENTONG_SUM, generation, value);
  return value;
}

double GameState::get_ming_breakthrough_bonus() const {
  const Json& params = NumericModel::get_ming_rate_params();
  if (params.empty()) return 0.0;
  const Json& index = _get_shentong_rarity_index();
  const HeldTags& held = _held_tag_set();
  const std::uint64_t generation = NumericModel::contract_generation();
  if (!index.empty())
    if (const double* kept = held.kept_sum(MING_SUM, generation)) return *kept;
  const Json& categories = json::object_ref(_character, "tag_categories");
  const Json& stored = json::object_ref(_character, "tag_rarities");
  double sum = 0.0;
  for (const Json& listed : json::array_ref(_character, "tags")) {
    if (!listed.is_string()) continue;
    const std::string& tag = listed.get_ref<const std::string&>();
    // A divine ability counts under its own bonus, never twice (a tag with no
    // category reads as "suo").
    if (json::get_text(categories, tag) != "ming" || json::has(index, tag)) continue;
    sum += bonus_of(params, held_tag_rarity(*this, tag, stored));
  }
  const double value = capped(sum, params);
  if (!index.empty()) held.keep_sum(MING_SUM, generation, value);
  return value;
}

double GameState::get_origin_breakthrough_bonus() const {
  if (!_profile_access || !_origin_mark_counter) return 0.0;
  // Read in place: this is asked at every breakthrough roll. A profile
  // without marks has no lit nodes, as its normalised default says.
  const auto profile = _profile_access->get_user_profile_view();
  const Json* marks = json::find(*profile, "dao_marks");
  const Json* nodes = marks && marks->is_object() ? json::find(*marks, "nodes") : nullptr;
  if (!nodes || !nodes->is_object()) return 0.0;
  const std::int64_t lit = _origin_mark_counter->count_origin_exclusive_lit(get_origin_id(), *nodes);
  return static_cast<double>(std::max<std::int64_t>(0, lit)) / 100.0;
}

double GameState::get_possession_breakthrough_bonus(std::string_view target) const {
  const bool egg = target == "foundation" && json::get_bool(_character, "egg_bonus_armed");
  // The ember is never spent: it counts at every golden-core roll.
  const bool ember = target == "golden_core" && _relics.has_relic(PossessionDefinitions::PILL_FIRE_EMBER);
  return (egg || ember) ? NumericModel::get_possession_rate_bonus_by_target(target) : 0.0;
}

void GameState::mark_relic_engaged(std::string_view relic_id, std::string_view reason) {
  if (!_relics.has_relic(relic_id)) return;
  Json& states = _character["prelude_relic_states"];
  _note_records_written();
  if (!states.is_object()) states = Json::object();
  const std::string id = PossessionDefinitions::normalize_id(relic_id);
  Json state = states.contains(id) && states[id].is_object() ? states[id] : Json::object();
  if (json::get_int(state, "uses_used") > 0) return;
  // One use of 999 recorded: still held, and skipped by the refund of
  // relics that never triggered.
  state["uses_total"] = 999;
  state["uses_used"] = 1;
  state["trigger_reason"] = std::string(reason);
  state["triggered_at"] = get_event_count();
  states[id] = std::move(state);
}

}  // namespace xianlu
