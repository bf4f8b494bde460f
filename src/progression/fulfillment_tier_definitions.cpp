/*
 * Judges a finished life by testing the tiers from the highest down and returning at the first
 * match. Ending types, Dao marks and realm-bound tags are compared in place through a short-lived
 * reading of the JSON, while text sets are built only where distinct tags must be counted. Tier
 * names are turned into positions in TIER_ORDER, which index the score floor and highlight tables.
 * One shared pointer holds the evaluator in use and falls back to a built-in one that forwards to
 * the free function here.
 */
#include "progression/fulfillment_tier_definitions.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "core/lookup.h"
#include "core/text.h"
#include "data/tag_table.h"

namespace xianlu::FulfillmentTierDefinitions {

namespace {

// An unknown name gets the last position, which is content, so the result can always index the
// per-tier tables.
std::size_t tier_index(std::string_view tier) {
  for (std::size_t i = 0; i < TIER_ORDER.size(); ++i)
    if (TIER_ORDER[i] == tier) return i;
  return TIER_ORDER.size() - 1;
}

class BuiltInEvaluator : public TierEvaluator {
 public:
  std::string evaluate_tier(const Json& character, const Json& ending, const Json& mark_ids) const override {
    // The namespace must be spelled out: a bare evaluate_tier would find this member and call
    // itself without end.
    return FulfillmentTierDefinitions::evaluate_tier(character, ending, mark_ids);
  }
};

const BuiltInEvaluator g_built_in;
// Never null, so callers of tier_evaluator need no check. A registered evaluator is not owned here
// and must stay alive until it is replaced.
const TierEvaluator* g_evaluator = &g_built_in;

}  // namespace

void set_tier_evaluator(const TierEvaluator* evaluator) { g_evaluator = evaluator ? evaluator : &g_built_in; }
const TierEvaluator* tier_evaluator() { return g_evaluator; }

std::int64_t get_score_floor(std::string_view tier) { return TIER_SCORE_FLOOR[tier_index(tier)]; }

std::vector<std::string> get_highlight_axes(std::string_view tier) {
  std::vector<std::string> out;
  for (std::string_view axis : TIER_HIGHLIGHT_AXES[tier_index(tier)]) out.emplace_back(axis);
  return out;
}

// Trims before inserting, so "a" and " a " count as one tag; blank texts and values that are not
// text are left out.
TextSet _string_set(const Json& values) {
  TextSet out;
  if (!values.is_array()) return out;
  for (const Json& v : values) {
    if (!v.is_string()) continue;
    std::string t = text::trim(v.get_ref<const std::string&>());
    if (!t.empty()) out.insert(std::move(t));
  }
  return out;
}

TextSet _mark_id_set(const Json& marks) {
  TextSet out;
  if (!marks.is_array()) return out;
  for (const Json& m : marks) {
    // A text id is trimmed where it stands; anything else as its text.
    const Json* own = m.is_object() ? json::find(m, "id") : nullptr;
    std::string id = own && own->is_string() ? text::trim(own->get_ref<const std::string&>())
                                             : text::trim(m.is_object() ? json::get_string(m, "id") : json::to_string(m));
    if (!id.empty()) out.insert(std::move(id));
  }
  return out;
}

// Looks only at distinct tags, since the set has already merged repeats.
std::size_t _count_registered_tags(const TextSet& tags) {
  const Json& map = TagTable::tag_rarity_map();
  return static_cast<std::size_t>(
      std::count_if(tags.begin(), tags.end(), [&](const std::string& t) { return json::has(map, t); }));
}

namespace {

// Whether the text trims to `want`, a constant with nothing to trim: only a
// text holding it with more around it is trimmed to tell.
bool trims_to(std::string_view text, std::string_view want) {
  if (text == want) return true;
  // The length and substring tests are cheap and spare most texts the trim. " renown " passes them
  // and trims to "renown"; "renowned" passes them too, but trims to itself and fails.
  return text.size() > want.size() && text.find(want) != std::string_view::npos && text::trim(text) == want;
}

// The tags and marks the tier reads, asked in place: what _string_set and
// _mark_id_set would hold, without building either.
struct TierReading {
  // A reference, like the views below, so the character and marks must outlive this object.
  const Json& tags;
  std::int64_t realm;
  // Each mark's id text, read once: in place for a text id.
  std::vector<std::string_view> mark_texts;
  // Owns the id texts that do not stand as text in the JSON; mark_texts points into it.
  std::vector<std::string> made_texts;

  TierReading(const Json& tag_list, const Json& marks, std::int64_t realm_index) : tags(tag_list), realm(realm_index) {
    if (!marks.is_array()) return;
    // Counted first so that made_texts never grows past its reserve. Growth would move the
    // strings, and with short texts stored inside the string object, earlier views would dangle.
    // The test here must stay the exact opposite of the one in the second loop.
    std::size_t made = 0;
    for (const Json& m : marks) {
      const Json* own = m.is_object() ? json::find(m, "id") : nullptr;
      if (!own || !own->is_string()) ++made;
    }
    made_texts.reserve(made);  // the views below stay put
    mark_texts.reserve(marks.size());
    for (const Json& m : marks) {
      const Json* own = m.is_object() ? json::find(m, "id") : nullptr;
      if (own && own->is_string()) {
        mark_texts.emplace_back(own->get_ref<const std::string&>());
      } else {
        made_texts.push_back(m.is_object() ? json::get_string(m, "id") : json::to_string(m));
        mark_texts.emplace_back(made_texts.back());
      }
    }
  }

  bool holds_tag(std::string_view want) const {
    for (const Json& v : tags)
      if (v.is_string() && trims_to(v.get_ref<const std::string&>(), want)) return true;
    return false;
  }
  template <std::size_t N>
  bool any_mark(const std::array<std::string_view, N>& ids) const {
    for (std::string_view text : mark_texts)
      for (std::string_view id : ids)
        if (trims_to(text, id)) return true;
    return false;
  }
  template <std::size_t N>
  bool any_tag_at_realm(const std::array<std::pair<std::string_view, std::int64_t>, N>& map) const {
    // A tag counts only from its own realm up: "开宗立派" needs realm 3 and is ignored at 2, while
    // "仙族鼎盛" counts from 0. The realm is compared first, which saves the tag search when it is too
    // low.
    for (const auto& [tag, min_realm] : map)
      if (realm >= min_realm && holds_tag(tag)) return true;
    return false;
  }
};

}  // namespace

// The order of the tests is the rule: a "golden_core_success" ending alone gives renown, but with
// the mark "legacy_seated" it gives lineage, as that tier is tested first. A tier's types, marks
// and tags must all be tried before the next tier's.
std::string evaluate_tier(const Json& character, const Json& ending, const Json& dao_marks) {
  const std::string type = json::get_string(ending, "type");
  const Json& tag_list = json::array_ref(character, "tags");
  const TierReading life(tag_list, dao_marks, json::get_int(character, "realm"));

  if (listed(ASCENDED_TYPES, type)) return TIER_ASCENDED_DAO;
  if (listed(SECT_FOUNDER_TYPES, type)) return TIER_SECT_FOUNDER;
  if (life.any_mark(SECT_FOUNDER_MARKS) || life.any_tag_at_realm(SECT_FOUNDER_TAGS)) return TIER_SECT_FOUNDER;
  if (listed(LINEAGE_TYPES, type)) return TIER_LINEAGE;
  if (life.any_mark(LINEAGE_MARKS) || life.any_tag_at_realm(LINEAGE_TAGS)) return TIER_LINEAGE;
  if (listed(RENOWN_TYPES, type)) return TIER_RENOWN;
  if (life.any_mark(RENOWN_MARKS) || life.any_tag_at_realm(RENOWN_TAGS)) return TIER_RENOWN;
  // Six distinct registered tags are needed, so a tag listed twice helps once. This stands last
  // and checks the type first, so the set is built only for such an ending that reached no tier
  // above.
  if (type == "mortal_old_age" && _count_registered_tags(_string_set(tag_list)) >= MORTAL_RENOWN_TAG_COUNT)
    return TIER_RENOWN;
  return TIER_CONTENT;
}

}  // namespace xianlu::FulfillmentTierDefinitions
