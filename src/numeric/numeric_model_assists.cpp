/*
 * Turns the four assist catalogues and the merged breakthrough table into success bonuses, failure
 * costs and event weights. Catalogues load on first use, and the name map flattens them so that a
 * tag or variant name leads straight to its target, category and rate. Held assists are summed by
 * category id and held tags through the name map, and both sums end in the same scale and cap. The
 * caches compare their generation with contract_generation(), so a contract reset also renews the
 * catalogues, the name map and the per-text lookups.
 */
#include "numeric/numeric_model_assists.h"

#include <algorithm>
#include <array>
#include <functional>
#include <map>
#include <unordered_map>

#include "core/content.h"
#include "core/text.h"
#include "core/text_key_hash.h"
#include "numeric/numeric_contract.h"
#include "numeric/numeric_model_frame.h"

namespace xianlu::NumericModel {

namespace {

constexpr double ASSIST_RATE_SCALE = 1.0;
constexpr double ASSIST_RATE_BONUS_CAP = 0.2;

struct CatalogueFile {
  const char* path;
  std::string_view target;
};

// In the order the name map walks them: a later catalogue wins a shared name.
constexpr std::array<CatalogueFile, 4> CATALOGUES = {{
    {FOUNDATION_ASSISTS_PATH, "foundation"},
    {GOLDEN_CORE_ASSISTS_PATH, "golden_core"},
    {NASCENT_SOUL_ASSISTS_PATH, "nascent_soul"},
    {SPIRIT_ASSISTS_PATH, "spirit_transformation"},
}};

// A loaded catalogue and the contract generation it belongs to (0: never
// loaded). A failed load stays empty until the next reset.
struct CachedCatalogue {
  std::uint64_t generation = 0;
  Json categories = Json::array();
};

struct CachedNameMap {
  std::uint64_t generation = 0;
  // std::less<> allows lookup by string_view without building a string. Map nodes do not move on
  // insertion, so tag_entry can keep pointers to the values until the map is cleared.
  std::map<std::string, AssistVariantInfo, std::less<>> entries;
};

// Slots follow the order of CATALOGUES; catalogue_index and the numbered getters below depend on
// that order.
std::array<CachedCatalogue, 4> g_catalogues;
CachedNameMap g_name_map;

Json load_categories(const char* path) {
  Json out = Json::array();
  JsonRead read = ContentDir::read_json(path);
  if (!read.ok() || !read.value.is_object()) return out;  // silent by design
  for (const Json& entry : json::array_ref(read.value, "categories")) {
    // Entries that are not objects are dropped here, so the loops over a catalogue read category
    // fields without checking the type again.
    if (entry.is_object()) out.push_back(entry);
  }
  return out;
}

const Json& catalogue(std::size_t index) {
  CachedCatalogue& c = g_catalogues[index];
  const std::uint64_t gen = contract_generation();
  if (c.generation != gen) {
    c.generation = gen;  // set first: a failed load is never retried
    c.categories = load_categories(CATALOGUES[index].path);
  }
  return c.categories;
}

// The catalogue a target reads; any other text reads the foundation file.
std::size_t catalogue_index(std::string_view target) {
  if (target == "golden_core") return 1;
  if (target == "nascent_soul") return 2;
  if (target == "spirit_transformation") return 3;
  return 0;
}

// Builds a short list with id, name and rate per category, leaving out variants and other fields.
Json summaries(std::size_t index) {
  Json out = Json::array();
  for (const Json& category : catalogue(index)) {
    out.push_back(Json{{"id", json::get_string(category, "id")},
                       {"name", json::get_string(category, "name")},
                       {"rate_bonus", json::get_real(category, "rate_bonus", 0.0)}});
  }
  return out;
}

const std::map<std::string, AssistVariantInfo, std::less<>>& name_map() {
  CachedNameMap& m = g_name_map;
  const std::uint64_t gen = contract_generation();
  if (m.generation == gen) return m.entries;
  m.generation = gen;
  m.entries.clear();
  for (std::size_t i = 0; i < CATALOGUES.size(); ++i) {
    const std::string target(CATALOGUES[i].target);
    for (const Json& category : catalogue(i)) {
      const std::string category_id = json::get_string(category, "id");
      const double category_rate = json::get_real(category, "rate_bonus", 0.0);
      const std::string tag = text::trim(json::get_string(category, "tag"));
      // The tag goes in before the variants, so a variant of the same name replaces it. Blank tags
      // and names are skipped, since an empty key would match no real tag.
      if (!tag.empty())
        m.entries[tag] = Json{{"target", target}, {"category_id", category_id}, {"rate_bonus", category_rate}};
      for (const Json& variant : json::array_ref(category, "variants")) {
        if (!variant.is_object()) continue;
        const std::string name = text::trim(json::get_string(variant, "name"));
        if (name.empty()) continue;
        // A variant without its own rate inherits the category's: with 0.05 on the category and
        // none on the variant, the entry holds 0.05.
        const double rate = json::get_real(variant, "rate_bonus", category_rate);
        m.entries[name] = Json{{"target", target}, {"category_id", category_id}, {"rate_bonus", rate}};
      }
    }
  }
  return m.entries;
}

// Multiplier and cap of the assist sums at a target, from the merged
// breakthrough table.
double assist_rate_scale(std::string_view target) {
  const Json* v = json::find(json::object_ref(_merged_breakthrough(), "assist_rate_scale_by_target"), target);
  return v ? json::to_real(*v, ASSIST_RATE_SCALE) : ASSIST_RATE_SCALE;
}

double assist_rate_bonus_cap() {
  return json::get_real(_merged_breakthrough(), "assist_rate_bonus_cap", ASSIST_RATE_BONUS_CAP);
}

// Scales first, then caps: a total of 0.15 at scale 1.5 gives 0.225, which the built-in cap cuts
// to 0.2. There is no lower bound, so a negative total passes through.
double scaled_and_capped(double total, std::string_view target) {
  return std::min(total * assist_rate_scale(target), assist_rate_bonus_cap());
}

// The first posture with the id wins. The pointer leads into the merged table, so use it at once
// and do not store it.
const Json* find_posture(std::string_view option_id) {
  for (const Json& posture : json::array_ref(_merged_breakthrough(), "options")) {
    if (posture.is_object() && json::get_string(posture, "id") == option_id) return &posture;
  }
  return nullptr;
}

// Anything but a list counts as holding nothing, and the is_string test must come before get_ref,
// which requires a string.
bool contains_text(const Json& list, std::string_view value) {
  if (!list.is_array()) return false;
  return std::any_of(list.begin(), list.end(),
                     [&](const Json& e) { return e.is_string() && e.get_ref<const std::string&>() == value; });
}

}  // namespace

// --- Failure cost ---

BreakthroughFailureParams get_breakthrough_failure_params(std::string_view option_id, std::string_view target,
                                                          std::int64_t failures) {
  // The cost is built in layers: posture, then per-target override, then escalation. Escalation
  // has to come last because it multiplies whatever the earlier layers left. An unknown option
  // keeps these defaults but can still be overridden and escalated.
  Json out = {{"failure_cultivation_retention", UNKNOWN_POSTURE_RETENTION},
              {"failure_inner_demon", UNKNOWN_POSTURE_INNER_DEMON},
              {"failure_lifespan", UNKNOWN_POSTURE_LIFESPAN}};
  if (const Json* posture = find_posture(option_id)) {
    out["failure_cultivation_retention"] =
        json::get_real(*posture, "failure_cultivation_retention", UNKNOWN_POSTURE_RETENTION);
    out["failure_inner_demon"] = json::get_int(*posture, "failure_inner_demon", UNKNOWN_POSTURE_INNER_DEMON);
    out["failure_lifespan"] = json::get_int(*posture, "failure_lifespan", UNKNOWN_POSTURE_LIFESPAN);
  }

  // The contract's per-target override keeps its numbers as given.
  const Json* by_target = json::find(json::object_ref(_merged_breakthrough(), "target_failure_params"), target);
  const Json* over = by_target && by_target->is_object() ? json::find(*by_target, option_id) : nullptr;
  if (over && over->is_object()) {
    // Walks the keys of the result, not those of the override, so extra override keys are ignored
    // and a value that is not a number leaves the posture's cost in place.
    for (auto& [key, value] : out.items()) {
      const Json* v = json::find(*over, key);
      if (v && json::is_number(*v)) value = *v;
    }
  }

  const Json& escalation = get_failure_escalation(target);
  if (!escalation.empty() && failures > 0) {
    // Stacks stop growing at max_stacks. With the built-in ratios and 6 failures, 4 stacks count:
    // a lifespan cost of 10 becomes 10 * (1 + 0.5 * 4) = 30, and an inner demon cost of 8 becomes
    // 8 * (1 + 0.25 * 4) = 16. Retention is not escalated.
    const double stacks =
        static_cast<double>(std::min<std::int64_t>(failures, json::get_int(escalation, "max_stacks", 4)));
    const double lifespan_ratio = json::get_real(escalation, "lifespan_ratio_per_failure", 0.5);
    const double demon_ratio = json::get_real(escalation, "inner_demon_ratio_per_failure", 0.25);
    out["failure_lifespan"] =
        round_half_away(json::get_real(out, "failure_lifespan") * (1.0 + lifespan_ratio * stacks));
    out["failure_inner_demon"] =
        round_half_away(json::get_real(out, "failure_inner_demon") * (1.0 + demon_ratio * stacks));
  }
  return out;
}

const Json& get_failure_escalation(std::string_view target) {
  const Json& escalation = json::object_ref(_merged_breakthrough(), "failure_escalation");
  if (escalation.empty()) return json::empty_object();
  const std::string_view min_realm = json::get_text(escalation, "min_target_realm", "golden_core");
  // Realms are compared by their row position in the merged realm table, so the order of those
  // rows decides which targets escalate. The first row with a matching id counts.
  std::int64_t target_index = -1;
  std::int64_t min_index = -1;
  std::int64_t i = 0;
  for (const Json& row : _merged_realms()) {
    const std::string_view id = json::get_text(row, "id");
    if (target_index < 0 && id == target) target_index = i;
    if (min_index < 0 && id == min_realm) min_index = i;
    ++i;
  }
  if (min_index < 0) min_index = 0;  // no such realm: every realm escalates
  // An unknown target never escalates. With the minimum at position 2, a target at position 1 gets
  // the empty object, while one at 2 or later gets the escalation row.
  if (target_index < 0 || target_index < min_index) return json::empty_object();
  return escalation;
}

// --- Catalogues ---

Json get_assist_categories() { return catalogue(0); }
// These getters return copies, so a caller may change the result without touching the cached
// catalogue.
Json get_core_assist_categories() { return catalogue(1); }
Json get_nascent_assist_categories() { return catalogue(2); }
Json get_spirit_assist_categories() { return catalogue(3); }

Json get_breakthrough_assists() { return summaries(0); }
Json get_core_breakthrough_assists() { return summaries(1); }
Json get_nascent_breakthrough_assists() { return summaries(2); }
Json get_spirit_breakthrough_assists() { return summaries(3); }

// --- Assist sums ---

double get_variant_rate_bonus(std::string_view category_id, std::string_view variant_id, std::string_view target) {
  // The first category with the id settles the answer, and an unknown category adds nothing.
  for (const Json& category : catalogue(catalogue_index(target))) {
    if (json::get_string(category, "id") != category_id) continue;
    if (!variant_id.empty()) {
      for (const Json& variant : json::array_ref(category, "variants")) {
        if (!variant.is_object() || json::get_string(variant, "id") != variant_id) continue;
        // A rate present on the variant is final, even when it is 0. The category rate below
        // serves an empty or unknown variant id, or a variant without the key.
        if (const Json* own = json::find(variant, "rate_bonus")) return json::to_real(*own, 0.0);
      }
    }
    return json::get_real(category, "rate_bonus", 0.0);
  }
  return 0.0;
}

double get_assists_rate_bonus(const Json& assists, std::string_view /*talent_rank*/, std::string_view target,
                              const Json& assist_variants) {
  // Each listed category adds its rate, and one listed twice counts twice. assist_variants maps a
  // category id to the chosen variant id; without it, the category rates apply.
  if (!assists.is_array()) return 0.0;
  double total = 0.0;
  for (const Json& entry : assists) {
    const std::string category_id = json::to_string(entry);
    const std::string variant_id =
        assist_variants.is_object() ? json::get_string(assist_variants, category_id) : std::string();
    total += get_variant_rate_bonus(category_id, variant_id, target);
  }
  return scaled_and_capped(total, target);
}

namespace {

// The name map's entry for a text as the tag sum reads it (trimmed first), or
// null, kept per text until the map is built again: every breakthrough roll
// and preview asks it for each tag held.
const AssistVariantInfo* tag_entry(const std::map<std::string, AssistVariantInfo, std::less<>>& map,
                                   std::string_view raw) {
  struct Kept {
    std::uint64_t generation = ~std::uint64_t{0};
    const void* map = nullptr;
    std::unordered_map<std::string, const AssistVariantInfo*, TextKeyHash, std::equal_to<>> entries;
  };
  // One table per thread, so lookups here need no lock. The starting generation differs from the
  // counter's first value, which makes the first call set the table up.
  thread_local Kept kept;
  const std::uint64_t gen = contract_generation();
  // The kept pointers lead into the name map, so they must go when its generation changes. The
  // size limit stops a stream of distinct texts from growing the table without end.
  if (kept.generation != gen || kept.map != &map || kept.entries.size() > 4096) {
    kept.entries.clear();
    kept.generation = gen;
    kept.map = &map;
  }
  if (const auto it = kept.entries.find(raw); it != kept.entries.end()) return it->second;
  // The key is the untrimmed text, so trimming is done once per spelling. Misses are stored as
  // null, which spares unknown tags the second search as well.
  const std::string tag = text::trim(raw);
  const auto it = tag.empty() ? map.end() : map.find(tag);
  const AssistVariantInfo* found = it == map.end() ? nullptr : &it->second;
  kept.entries.emplace(raw, found);
  return found;
}

}  // namespace

double get_tag_breakthrough_bonus(const TagTexts& tags, std::string_view target,
                                  const Json& registered, std::string_view /*talent_rank*/) {
  // Fetch the map before calling tag_entry: this call rebuilds it after a reset, so the pointers
  // kept there belong to the current entries.
  const auto& map = name_map();
  if (map.empty() || tags.empty()) return 0.0;
  double total = 0.0;
  tags.for_each([&](std::string_view raw) {
    const AssistVariantInfo* entry = tag_entry(map, raw);
    if (!entry) return;
    const Json& info = *entry;
    if (json::get_string(info, "target") != target) return;
    // A held category is counted by the assist sum already.
    if (contains_text(registered, json::get_string(info, "category_id"))) return;
    total += json::get_real(info, "rate_bonus", 0.0);
  });
  // The cap covers the tag sum alone; get_assists_rate_bonus caps its own sum separately.
  return scaled_and_capped(total, target);
}

AssistVariantInfo get_assist_variant_info(std::string_view variant_name) {
  // The name is looked up as given, while the map's keys are trimmed, so a name with surrounding
  // spaces finds nothing. An unknown name gives an empty object.
  const auto& map = name_map();
  const auto it = map.find(variant_name);
  return it == map.end() ? Json::object() : it->second;
}

std::int64_t get_assist_variant_display_rate(std::string_view variant_name) {
  const AssistVariantInfo info = get_assist_variant_info(variant_name);
  if (info.empty()) return 0;
  // Whole percent after the target's scale, without the cap: a rate of 0.125 at scale 1.0 is 12.5
  // and shows as 13.
  return round_half_away(json::get_real(info, "rate_bonus", 0.0) *
                         assist_rate_scale(json::get_string(info, "target")) * 100.0);
}

// --- Weights ---

Json get_event_forest_params() {
  const Json* v = _contract_find({"event_forest", "fortune_weight"});
  return (v && v->is_object()) ? *v : Json::object();
}

double get_assist_difficulty_weight(std::string_view difficulty, std::int64_t fortune) {
  const Json* found = _contract_find({"assist_difficulty_weights"});
  const Json& weights = (found && found->is_object()) ? *found : json::empty_object();
  const double min_weight = json::get_real(weights, "min_weight", ASSIST_MIN_DIFFICULTY_WEIGHT);
  const Json* entry = json::find(weights, difficulty);
  // An unknown difficulty reads the "easy" row. If that is absent too, the empty row gives a base
  // of 1.0 and no effect from fortune.
  if (!entry || !entry->is_object()) entry = json::find(weights, "easy");
  const Json& row = (entry && entry->is_object()) ? *entry : json::empty_object();
  const double weight =
      json::get_real(row, "base", 1.0) + static_cast<double>(fortune) * json::get_real(row, "per_fortune", 0.0);
  // The floor matters when per_fortune is negative: base 0.5 with -0.1 per point at fortune 10
  // gives -0.5, which is raised to min_weight.
  return std::max(min_weight, weight);
}

double get_assist_milestone_fortune_bonus() { return _contract_real({"assist_milestone_fortune_bonus"}, 0.0); }

// Exposes the file-local lookups, so callers get the same scale and cap that the sums apply.
double get_assist_rate_scale(std::string_view target) { return assist_rate_scale(target); }
double get_assist_rate_bonus_cap() { return assist_rate_bonus_cap(); }

}  // namespace xianlu::NumericModel
