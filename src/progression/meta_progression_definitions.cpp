/*
 * Works out what a profile has unlocked, what contents cost and how much sand a finished life
 * earns, from fixed tables and a progress number. The feature and content tables are joined once
 * into a sorted milestone list, with a key list parallel to it; the unlock queries and the record
 * builders read those cached lists. Content queries first normalise category and id, since the
 * tables and the latched keys are matched by exact text. A milestone counts as unlocked when
 * progress reaches its threshold or when its key is latched, so latched keys survive a change of
 * thresholds. The cached lists are the only state and stay unchanged once built, while the test
 * channel switch overrides the unlock checks and the starting sand.
 */
#include "progression/meta_progression_definitions.h"

#include <algorithm>

#include "core/format.h"
#include "core/text.h"
#include "data/origin_definitions.h"
#include "data/possession_definitions.h"
#include "data/rarity_table.h"
#include "data/talent_definitions.h"
#include "data/test_channel.h"
#include "progression/fulfillment_tier_definitions.h"

namespace xianlu {

namespace {

using MPD = MetaProgressionDefinitions;

// The views point at string literals, which live as long as the program, so rows can be constexpr
// and handed around by pointer.
struct FeatureRow {
  std::string_view id;
  std::int64_t threshold;
  std::string_view title;
  std::string_view summary;
};

// An id is unique only within its category, so a row is found by both fields together.
struct ContentRow {
  std::string_view category;
  std::string_view id;
  std::int64_t threshold;
  std::string_view title;
};

constexpr std::array<FeatureRow, 5> FEATURE_MILESTONES = {{
    {"dao_marks_screen", 0, "道痕界面", "查看已点亮道痕与局外养成资源。"},
    {"possession_selection", 0, "得奇物", "开局可携带所持。"},
    {"origin_selection", 10, "改命", "开局可手动选择已拥有的出身。"},
    {"talent_selection", 12, "天赋", "开局可手动选择已拥有的资质。"},
    {"second_possession_slot", 33, "获异宝", "开局可携带两件不同所持。"},
}};

// dao_marks_screen has no entry here and gets the default label of get_feature_enable_label.
constexpr std::array<std::pair<std::string_view, std::string_view>, 4> FEATURE_ENABLE_LABELS = {{
    {"origin_selection", "改命"},
    {"talent_selection", "天赋"},
    {"possession_selection", "得奇物"},
    {"second_possession_slot", "获异宝"},
}};

// Origins, then talents, then possessions; each by threshold and title.
constexpr std::array<ContentRow, 33> CONTENT_MILESTONES = {{
    {"origin", "clan_branch", 0, "世家旁支"},
    {"origin", "rural", 0, "乡野"},
    {"origin", "hanmen", 0, "寒门"},
    {"origin", "exile_people", 22, "流放之民"},
    {"origin", "daoist_disciple", 30, "道门弟子"},
    {"origin", "medicine_child", 36, "药庐童子"},
    {"origin", "royal_orphan", 46, "王族遗孤"},
    {"origin", "tomb_guardian", 47, "守陵人（制作中）"},
    {"origin", "sect_heaven_chosen", 52, "宗门天骄"},
    {"talent", "shuanglinggen", 0, "两仪相济·双灵根"},
    {"talent", "zhuolinggen", 0, "凡骨岐脉·浊灵根"},
    {"talent", "zalinggen", 0, "朴讷迟悟·杂灵根"},
    {"talent", "danlinggen", 20, "灵心慧性·单灵根"},
    {"talent", "yilinggen", 30, "五行异变·异灵根"},
    {"talent", "jianlinggen", 37, "剑道奇才·剑灵根"},
    {"talent", "tianlinggen", 42, "真元不二·天灵根"},
    {"talent", "xuanlinggen", 44, "通灵之体·玄灵根"},
    {"talent", "xulinggen", 55, "先天道体·墟灵根"},
    {"possession", "pill_fire_ember", 0, "丹火余烬"},
    {"possession", "none", 0, "无根灵草"},
    {"possession", "supreme_boiled_egg", 0, "极品煮鸡蛋"},
    {"possession", "fortune_longevity_gourd", 0, "福寿葫芦"},
    {"possession", "peachwood_sword", 0, "辟邪桃木剑"},
    {"possession", "dao_invitation_card", 0, "问仙帖"},
    {"possession", "qi_gathering_amber", 8, "凝气珀"},
    {"possession", "dragon_seeking_disc", 31, "寻龙盘"},
    {"possession", "substitute_scarecrow", 35, "替劫草人"},
    {"possession", "meridian_silver_needle", 38, "补脉银针"},
    {"possession", "styx_life_talisman", 40, "冥河渡命符"},
    {"possession", "pure_heart_bell", 41, "清心铃"},
    {"possession", "twin_fish_jade", 48, "双鱼玉佩"},
    {"possession", "breakthrough_talisman", 50, "破境护符"},
    {"possession", "nameless_heart_sutra", 90, "无名心经"},
}};

// Free means no sand is charged, not that the content is open: exile_people is listed here yet
// still needs progress 22 or a latch.
constexpr std::array<std::pair<std::string_view, std::string_view>, 9> FREE_CONTENT = {{
    {"origin", "rural"}, {"origin", "clan_branch"}, {"origin", "hanmen"},
    {"origin", "exile_people"}, {"talent", "zalinggen"}, {"talent", "zhuolinggen"},
    {"talent", "shuanglinggen"}, {"possession", "none"}, {"possession", "peachwood_sword"},
}};

// Keyed by "category:id", without the "content:" prefix that milestone keys carry. With
// FREE_CONTENT this covers all 33 content milestones (9 free, 24 priced), so a new milestone left
// out of both falls back to the price by rarity.
constexpr std::array<std::pair<std::string_view, std::int64_t>, 24> CONTENT_PRICE_OVERRIDES = {{
    {"origin:daoist_disciple", 15}, {"origin:medicine_child", 20},
    {"origin:royal_orphan", 25}, {"origin:sect_heaven_chosen", 35},
    {"origin:tomb_guardian", 15}, {"talent:danlinggen", 15},
    {"talent:yilinggen", 20}, {"talent:jianlinggen", 40},
    {"talent:tianlinggen", 50}, {"talent:xuanlinggen", 30},
    {"talent:xulinggen", 40}, {"possession:fortune_longevity_gourd", 10},
    {"possession:qi_gathering_amber", 10}, {"possession:dragon_seeking_disc", 15},
    {"possession:substitute_scarecrow", 20}, {"possession:meridian_silver_needle", 20},
    {"possession:styx_life_talisman", 25}, {"possession:pure_heart_bell", 25},
    {"possession:twin_fish_jade", 30}, {"possession:breakthrough_talisman", 40},
    {"possession:nameless_heart_sutra", 60}, {"possession:supreme_boiled_egg", 25},
    {"possession:dao_invitation_card", 20}, {"possession:pill_fire_ember", 30},
}};

// Multiplies the price for one life into the price of a permanent unlock. A rarity missing from
// this list makes get_content_early_unlock_cost answer -1.
constexpr std::array<std::pair<std::string_view, std::int64_t>, 7> EARLY_UNLOCK_QUALITY_COEFF = {{
    {"white", 3}, {"green", 3}, {"blue", 3}, {"purple", 4},
    {"orange", 6}, {"red", 8}, {"pink", 10},
}};

// Enable price by rarity band when a content has no listed price:
// {red or pink, orange, purple, blue} for origin, talent, possession.
struct RarityPrices {
  std::string_view category;
  // Index 0 is the highest band. get_content_enable_cost picks the index from the rarity rank, so
  // the order must match its chain of tests.
  std::array<std::int64_t, 4> by_band;
};
constexpr std::array<RarityPrices, 3> PRICE_BY_RARITY = {{
    {"origin", {30, 20, 10, 5}},
    {"talent", {35, 25, 15, 0}},
    {"possession", {40, 20, 10, 5}},
}};

// Together with ENDING_BONUS_2 and ENDING_BONUS_1 this grades an ending by its type. ending_bonus
// tests the lists from the highest bonus down, so a type entered in two of them would get the
// larger one.
constexpr std::array<std::string_view, 5> ENDING_BONUS_6 = {
    "golden_core_success", "foundation_success", "ascended", "heart_demon_ascension",
    "demonic_ascension"};
constexpr std::array<std::string_view, 27> ENDING_BONUS_2 = {
    "legacy_chosen", "legacy_seated", "hanmen_jianghu_hero", "hanmen_martial_master",
    "hanmen_school_founder", "hanmen_family_ancestor", "hanmen_late_dao_return",
    "exile_people_free_settlement", "exile_people_sand_vow", "exile_people_wasteland_hero",
    "rural_mountain_hermit", "rural_village_elder", "rural_hermit_wanderer",
    "daoist_incense_legacy", "daoist_wandering_talisman", "daoist_temple_keeper",
    "tomb_guardian_oath_lantern", "tomb_guardian_hidden_tablet", "sect_heaven_lineage",
    "sect_heaven_peer_legend", "medicine_child_healer_legacy", "medicine_child_life_for_all",
    "medicine_child_apothecary", "royal_orphan_released", "royal_orphan_hidden_life",
    "royal_orphan_people_debt", "royal_orphan_restored"};
constexpr std::array<std::string_view, 5> ENDING_BONUS_1 = {
    "mortal_old_age", "run_cap", "path_unfinished", "late_path_unfinished",
    "ascension_unresolved"};

template <typename List>
bool in_list(const List& list, std::string_view value) {
  return std::find(list.begin(), list.end(), value) != list.end();
}

bool contains_key(const std::vector<std::string>& keys, const std::string& key) {
  return std::find(keys.begin(), keys.end(), key) != keys.end();
}

Json feature_json(const FeatureRow& r) {
  return Json{{"id", r.id}, {"threshold", r.threshold}, {"title", r.title}, {"summary", r.summary}};
}

Json content_json(const ContentRow& r) {
  return Json{{"id", r.id}, {"category", r.category}, {"threshold", r.threshold}, {"title", r.title}};
}

// Milestone keys and latch checks both use this form, and profiles store it, so changing the
// format would orphan the latched keys already saved.
std::string content_key(std::string_view category, std::string_view id) {
  return tfmt("content:%s:%s", std::string(category), std::string(id));
}

// The joined, sorted milestone list is fixed: build it once.
const Json& all_milestones() {
  // A function-local static is initialised once, on first use, even when several threads arrive
  // together. Callers share the same object by reference and must not expect it to change.
  static const Json rows = [] {
    std::vector<Json> list;
    for (const auto& r : FEATURE_MILESTONES) {
      Json row = feature_json(r);
      row["kind"] = "feature";
      list.push_back(std::move(row));
    }
    for (const auto& r : CONTENT_MILESTONES) {
      Json row = content_json(r);
      row["kind"] = "content";
      list.push_back(std::move(row));
    }
    // Sorting by threshold is what lets other code stop at the first row above a progress. At
    // threshold 30 two rows tie, and 五行异变·异灵根 comes before 道门弟子 by title.
    std::stable_sort(list.begin(), list.end(), [](const Json& a, const Json& b) {
      std::int64_t ta = json::get_int(a, "threshold"), tb = json::get_int(b, "threshold");
      if (ta != tb) return ta < tb;
      return json::get_string(a, "title") < json::get_string(b, "title");  // UTF-8 bytes sort by code point
    });
    Json out = Json::array();
    for (auto& r : list) out.push_back(std::move(r));
    return out;
  }();
  return rows;
}

const std::vector<std::string>& all_milestone_keys() {
  // Entry i is the key of row i in all_milestones, and the unlock queries index both lists with
  // the same i. Each row has its kind set by then, so get_milestone_key finds a key for it.
  static const std::vector<std::string> keys = [] {
    std::vector<std::string> out;
    for (const Json& m : all_milestones()) out.push_back(MPD::get_milestone_key(m));
    return out;
  }();
  return keys;
}

// Each milestone key once, at its first row, with that row's threshold. The
// rows run by threshold, so the keys unlocked at a progress are a prefix.
struct FirstMilestoneKey {
  std::int64_t threshold;
  // Points into the static vector of all_milestone_keys, which is never altered after it is built,
  // so the pointer stays valid.
  const std::string* key;
};
const std::vector<FirstMilestoneKey>& first_milestone_keys() {
  // Building this list calls all_milestone_keys first, so that vector is complete before pointers
  // to it are taken and is destroyed after this one at exit.
  static const std::vector<FirstMilestoneKey> firsts = [] {
    std::vector<FirstMilestoneKey> out;
    const Json& rows = all_milestones();
    const std::vector<std::string>& keys = all_milestone_keys();
    for (std::size_t i = 0; i < rows.size(); ++i) {
      const bool seen = std::any_of(out.begin(), out.end(), [&](const auto& f) { return *f.key == keys[i]; });
      if (!seen) out.push_back({json::get_int(rows[i], "threshold"), &keys[i]});
    }
    return out;
  }();
  return firsts;
}

// Expects a normalised category and id; returns nullptr when the content has no milestone.
const ContentRow* find_content_row(std::string_view category, std::string_view id) {
  for (const auto& r : CONTENT_MILESTONES)
    if (r.category == category && r.id == id) return &r;
  return nullptr;
}

const FeatureRow* find_feature_row(std::string_view id) {
  for (const auto& r : FEATURE_MILESTONES)
    if (r.id == id) return &r;
  return nullptr;
}

// Category must already be normalised, as only the three exact names reach a catalogue; anything
// else yields an empty object, whose fields then read as missing.
Json catalogue_definition(std::string_view category, const std::string& id) {
  if (category == MPD::CATEGORY_ORIGIN) return OriginDefinitions::get_definition(id);
  if (category == MPD::CATEGORY_TALENT) return TalentDefinitions::get_definition(id);
  if (category == MPD::CATEGORY_POSSESSION) return PossessionDefinitions::get_definition(id);
  return Json::object();
}

// A definition without a rarity counts as white, so the price and coefficient lookups get a usable
// name instead of an empty one.
std::string catalogue_rarity(std::string_view category, const std::string& id) {
  std::string rarity = json::get_string(catalogue_definition(category, id), "rarity");
  return rarity.empty() ? "white" : rarity;
}


// Keeps the values that name one of the 38 milestones, first occurrence only.
std::vector<std::string> sanitize_keys(const Json* stored) {
  std::vector<std::string> out;
  if (!stored || !stored->is_array()) return out;
  for (const Json& v : *stored) {
    // Values are turned into text before the comparison, so an entry of another type is dropped by
    // the key check below rather than stopping the load.
    std::string key = json::loose_text(v);
    if (contains_key(all_milestone_keys(), key) && !contains_key(out, key)) out.push_back(key);
  }
  return out;
}

Json string_array(const std::vector<std::string>& list) {
  Json out = Json::array();
  for (const auto& s : list) out.push_back(s);
  return out;
}

// Bonus from the ending's type alone, before any fulfilment tier is considered.
std::int64_t ending_bonus(const Json& ending) {
  std::string type = json::get_string(ending, "type");
  if (in_list(ENDING_BONUS_6, type)) return 6;
  if (type == "half_ascended") return 4;
  if (in_list(ENDING_BONUS_2, type)) return 2;
  if (in_list(ENDING_BONUS_1, type)) return 1;
  // sanxian_slaughter is let through to the title rule, so it earns 1 with a title and 0 without,
  // while the other zero types stop at 0. It stays in the zero list so that
  // calculate_reincarnation_sand does not raise it by tier.
  if (in_list(MPD::ENDING_BONUS_ZERO_TYPES, type) && type != "sanxian_slaughter") return 0;
  // An unlisted type still earns 1 if its title is more than blanks.
  return text::trim(json::get_string(ending, "title")).empty() ? 0 : 1;
}

// Realms 1 to 5 give 1, 2, 4, 6 and 8. A higher realm is held at 5, which keeps the index within
// the array: realm 7 becomes index 4 and gives 8.
std::int64_t realm_bonus(std::int64_t realm) {
  if (realm <= 0) return 0;
  static constexpr std::array<std::int64_t, 5> BONUS = {1, 2, 4, 6, 8};
  return BONUS[static_cast<std::size_t>(std::min<std::int64_t>(realm, 5) - 1)];
}

}  // namespace

// Surrounding blanks are trimmed, but the match is exact, including letter case.
std::string MPD::normalize_category(std::string_view category) {
  std::string c = text::trim(category);
  if (c == CATEGORY_ORIGIN || c == CATEGORY_TALENT || c == CATEGORY_POSSESSION) return c;
  return "";
}

// Each category has its own catalogue to resolve the id. Public methods normalise their arguments
// and then call one another, so an id may pass through here more than once and a catalogue id has
// to map to itself.
std::string MPD::normalize_content_id(std::string_view category, std::string_view content_id) {
  std::string c = normalize_category(category);
  std::string id = text::trim(content_id);
  if (c == CATEGORY_ORIGIN) return OriginDefinitions::get_origin_id(id);
  if (c == CATEGORY_TALENT) return TalentDefinitions::get_talent_id(id);
  if (c == CATEGORY_POSSESSION) return PossessionDefinitions::normalize_id(id);
  return "";
}

// An id that cannot be resolved gives an empty name, which tells the caller nothing was found; a
// known id without a name shows as the id.
std::string MPD::get_content_name(std::string_view category, std::string_view content_id) {
  std::string c = normalize_category(category);
  std::string id = normalize_content_id(c, content_id);
  if (id.empty()) return id;
  std::string name = json::get_string(catalogue_definition(c, id), "name");
  return name.empty() ? id : name;
}

Json MPD::get_feature_milestones() {
  Json out = Json::array();
  for (const auto& r : FEATURE_MILESTONES) out.push_back(feature_json(r));
  return out;
}

Json MPD::get_content_milestones() {
  Json out = Json::array();
  for (const auto& r : CONTENT_MILESTONES) out.push_back(content_json(r));
  return out;
}

Json MPD::get_all_milestones() { return all_milestones(); }

// Accepts rows with or without `kind`, so the rows of get_feature_milestones and
// get_content_milestones work too. {"id": "origin_selection"} gives "feature:origin_selection",
// and {"id": "rural", "category": "origin"} gives "content:origin:rural".
std::string MPD::get_milestone_key(const Json& milestone) {
  std::string id = json::get_string(milestone, "id");
  if (id.empty()) return "";
  std::string kind = json::get_string(milestone, "kind");
  std::string category = json::get_string(milestone, "category");
  // Without a kind or a category, the id must be in the feature table; a bare content id is
  // ambiguous between categories and gets no key.
  if (kind == "feature" || (kind.empty() && category.empty() && find_feature_row(id)))
    return tfmt("feature:%s", id);
  if ((kind == "content" || kind.empty()) && !category.empty()) return content_key(category, id);
  return "";
}

// Progress 10 yields 16 keys: the 14 with threshold 0, then those at 8 and 10. A negative progress
// yields none, not even the threshold-0 ones.
std::vector<std::string> MPD::get_unlocked_milestone_keys(std::int64_t progress) {
  std::vector<std::string> out;
  for (const FirstMilestoneKey& first : first_milestone_keys()) {
    if (first.threshold > progress) break;
    out.push_back(*first.key);
  }
  return out;
}

// The range excludes the old progress and includes the new one, so successive calls report no
// milestone twice. Going from 10 to 12 returns only talent_selection; from 12 to 12, or downwards,
// the result is empty.
Json MPD::get_newly_unlocked_milestones(std::int64_t old_progress, std::int64_t new_progress,
                                        const std::vector<std::string>& latched_keys) {
  Json out = Json::array();
  const Json& rows = all_milestones();
  for (std::size_t i = 0; i < rows.size(); ++i) {
    std::int64_t t = json::get_int(rows[i], "threshold");
    // Threshold-0 milestones were there from the start: never new.
    if (t > 0 && old_progress < t && t <= new_progress &&
        !contains_key(latched_keys, all_milestone_keys()[i]))
      out.push_back(rows[i]);
  }
  return out;
}

// The rows are sorted, so the first match is the nearest. At progress 22 with nothing latched that
// is the 异灵根 talent at 30; if its key is latched, the origin 道门弟子 at 30 follows.
Json MPD::get_next_unlock(std::int64_t progress, const std::vector<std::string>& latched_keys) {
  const Json& rows = all_milestones();
  for (std::size_t i = 0; i < rows.size(); ++i)
    if (json::get_int(rows[i], "threshold") > progress &&
        !contains_key(latched_keys, all_milestone_keys()[i]))
      return rows[i];
  return Json::object();
}

bool MPD::is_feature_unlocked(std::string_view feature_id, std::int64_t progress,
                              const std::vector<std::string>& latched_keys) {
  // On the test channel this holds for unknown ids too, because the table has not been consulted
  // yet.
  if (TestChannel::active()) return true;
  const FeatureRow* row = find_feature_row(feature_id);
  if (!row) return false;
  return row->threshold <= progress ||
         contains_key(latched_keys, tfmt("feature:%s", std::string(feature_id)));
}

// An unknown category or id gets the same NO_THRESHOLD as a known content without a milestone, so
// callers cannot tell the two apart from the result.
std::int64_t MPD::get_content_threshold(std::string_view category, std::string_view content_id) {
  std::string c = normalize_category(category);
  std::string id = normalize_content_id(c, content_id);
  if (c.empty() || id.empty()) return NO_THRESHOLD;
  const ContentRow* row = find_content_row(c, id);
  return row ? row->threshold : NO_THRESHOLD;
}

bool MPD::is_content_progress_unlocked(std::string_view category, std::string_view content_id,
                                       std::int64_t progress,
                                       const std::vector<std::string>& latched_keys) {
  if (TestChannel::active()) return true;
  // Normalised once for the threshold and the latch both.
  const std::string c = normalize_category(category);
  const std::string id = normalize_content_id(c, content_id);
  // Compares with NO_THRESHOLD just as a content without a milestone would, and skips the latch
  // check because no meaningful key can be formed.
  if (c.empty() || id.empty()) return progress >= NO_THRESHOLD;
  const ContentRow* row = find_content_row(c, id);
  if (progress >= (row ? row->threshold : NO_THRESHOLD)) return true;
  return contains_key(latched_keys, content_key(c, id));
}

bool MPD::is_free_content(std::string_view category, std::string_view content_id) {
  std::string c = normalize_category(category);
  std::string id = normalize_content_id(c, content_id);
  if (c.empty() || id.empty()) return false;
  for (const auto& [fc, fid] : FREE_CONTENT)
    if (fc == c && fid == id) return true;
  return false;
}

std::int64_t MPD::get_feature_enable_cost(std::string_view) { return 0; }

std::string MPD::get_feature_enable_label(std::string_view feature_id) {
  for (const auto& [id, label] : FEATURE_ENABLE_LABELS)
    if (id == feature_id) return std::string(label);
  return "启用";
}

// Tries free content first, then the listed price, then the rarity band. An unresolved id also
// costs 0, so a result of 0 does not prove that the content exists.
std::int64_t MPD::get_content_enable_cost(std::string_view category, std::string_view content_id) {
  std::string c = normalize_category(category);
  std::string id = normalize_content_id(c, content_id);
  if (id.empty() || is_free_content(c, id)) return 0;
  std::string price_key = c + ":" + id;
  for (const auto& [key, price] : CONTENT_PRICE_OVERRIDES)
    if (key == price_key) return price;
  for (const auto& row : PRICE_BY_RARITY) {
    if (row.category != c) continue;
    // Ranks 5 and up share the first band and ranks below 2 cost nothing: an origin of rank 4
    // without a listed price costs 20.
    int rank = RarityTable::rarity_rank(catalogue_rarity(c, id));
    if (rank >= 5) return row.by_band[0];
    if (rank == 4) return row.by_band[1];
    if (rank == 3) return row.by_band[2];
    if (rank == 2) return row.by_band[3];
    return 0;
  }
  return 0;
}

// Several conditions must hold before an offer is made, and each failure returns -1, which
// is_content_early_unlockable reads as "not offered". A price of 15 at purple rarity becomes 15 *
// 4 = 60.
std::int64_t MPD::get_content_early_unlock_cost(std::string_view category,
                                                std::string_view content_id) {
  std::string c = normalize_category(category);
  std::string id = normalize_content_id(c, content_id);
  if (c.empty() || id.empty() || is_free_content(c, id)) return -1;
  // A threshold of 0 is open from the start, leaving nothing to unlock early, even where enabling
  // it costs sand, as with fortune_longevity_gourd.
  if (get_content_threshold(c, id) <= 0) return -1;
  // Only origins have this extra test, so that sand is not taken for an origin that cannot be
  // played.
  if (c == CATEGORY_ORIGIN && !OriginDefinitions::is_playable_origin(id)) return -1;
  std::int64_t price = get_content_enable_cost(c, id);
  if (price <= 0) return -1;
  std::string rarity = catalogue_rarity(c, id);
  for (const auto& [r, coeff] : EARLY_UNLOCK_QUALITY_COEFF)
    if (r == rarity) return price * coeff;
  return -1;
}

bool MPD::is_content_early_unlockable(std::string_view category, std::string_view content_id) {
  return get_content_early_unlock_cost(category, content_id) > 0;
}

std::int64_t MPD::initial_reincarnation_sand() {
  return TestChannel::active() ? TestChannel::TEST_INITIAL_REINCARNATION_SAND
                               : INITIAL_REINCARNATION_SAND;
}

// normalize_meta_progression starts from this record, so a field added to the form also appears in
// older profiles, but its stored value is lost unless that method copies it.
Json MPD::default_meta_progression(std::int64_t dao_points, std::int64_t dao_progress) {
  // The record's form is built once; each call fills in its numbers and list.
  static const Json form{
      {"dao_progress", 0},
      {"dao_points_available", 0},
      {"reincarnation_sand", 0},
      {"unlocked_milestones", Json::array()},
      {MILESTONE_LATCHED_KEYS, Json::array()},
      {MILESTONE_TABLE_VERSION_KEY, MILESTONE_TABLE_VERSION},
      {ABOUT_PAGE_SAND_FLAG, false},
      {UPDATE_SAND_VERSION_KEY, ""},
      {CHANGELOG_SEEN_VERSION_KEY, ""},
      {AD_SAND_DAY_KEY, ""},
      {AD_SAND_COUNT_KEY, 0},
  };
  // The default argument of -1 becomes 0 here, so a new record already lists the 14 threshold-0
  // milestones.
  std::int64_t progress = std::max<std::int64_t>(0, dao_progress);
  Json out = form;
  out["dao_progress"] = progress;
  out["dao_points_available"] = std::max<std::int64_t>(0, dao_points);
  out["reincarnation_sand"] = initial_reincarnation_sand();
  Json& unlocked = out["unlocked_milestones"];
  for (const FirstMilestoneKey& first : first_milestone_keys()) {
    if (first.threshold > progress) break;
    unlocked.push_back(*first.key);
  }
  return out;
}

// Builds a fresh record and copies chosen fields over it, instead of editing the stored one. If
// raw is not an object, the result is simply the defaults.
Json MPD::normalize_meta_progression(const Json& raw, std::int64_t dao_points,
                                     std::int64_t dao_progress) {
  std::int64_t points = std::max<std::int64_t>(0, dao_points);
  std::int64_t progress = std::max<std::int64_t>(0, dao_progress);
  Json out = default_meta_progression(points, progress);
  std::vector<std::string> latched;
  if (raw.is_object()) {
    // A missing balance becomes the starting sand, while a stored 0 stays 0 and a negative one is
    // raised to 0.
    out["reincarnation_sand"] =
        std::max<std::int64_t>(0, json::get_int(raw, "reincarnation_sand", initial_reincarnation_sand()));
    if (const Json* v = json::find(raw, ABOUT_PAGE_SAND_FLAG)) out[ABOUT_PAGE_SAND_FLAG] = json::loose_bool(*v, false);
    for (const char* key : {AD_SAND_DAY_KEY, UPDATE_SAND_VERSION_KEY, CHANGELOG_SEEN_VERSION_KEY})
      if (const Json* v = json::find(raw, key)) out[key] = json::loose_text(*v);
    out[AD_SAND_COUNT_KEY] = std::max<std::int64_t>(0, json::get_int(raw, AD_SAND_COUNT_KEY, 0));
    latched = sanitize_keys(json::find(raw, MILESTONE_LATCHED_KEYS));
    // Milestones reached under an older table stay unlocked for good.
    if (json::get_int(raw, MILESTONE_TABLE_VERSION_KEY, 1) < MILESTONE_TABLE_VERSION)
      for (const auto& key : sanitize_keys(json::find(raw, "unlocked_milestones")))
        if (!contains_key(latched, key)) latched.push_back(key);
  }
  // The defaults hold the milestones the progress unlocks; latched ones join them.
  if (latched.empty()) return out;
  // Keys earned by progress come first in milestone order, and latched extras follow in latched
  // order, so the combined list is not sorted by threshold.
  std::vector<std::string> unlocked = get_unlocked_milestone_keys(progress);
  for (const auto& key : latched)
    if (!contains_key(unlocked, key)) unlocked.push_back(key);
  out["unlocked_milestones"] = string_array(unlocked);
  out[MILESTONE_LATCHED_KEYS] = string_array(latched);
  return out;
}

// The keys are not checked against the milestone table here; normalize_meta_progression does that,
// so pass a record that went through it.
std::vector<std::string> MPD::latched_keys_of(const Json& meta) {
  return json::string_list(json::array_ref(meta, MILESTONE_LATCHED_KEYS));
}

// Both tests are needed: for origins, progress 10 without latches gives clan_branch, rural and
// hanmen, and exile_people joins at 22. Priced contents are left out even when progress has
// unlocked them.
std::vector<std::string> MPD::get_owned_content_ids(const Json& meta, std::string_view category,
                                                    std::int64_t progress) {
  std::vector<std::string> out;
  std::string c = normalize_category(category);
  if (c.empty()) return out;
  std::vector<std::string> latched = latched_keys_of(meta);
  for (const auto& row : CONTENT_MILESTONES) {
    if (row.category != c) continue;
    if (is_content_progress_unlocked(c, row.id, progress, latched) && is_free_content(c, row.id))
      out.emplace_back(row.id);
  }
  return out;
}

// The second slot must be tested first: possession_selection has threshold 0, so it already holds
// for a progress of 0 or more and would hide the larger count. Progress 32 gives 1 and 33 gives 2,
// unless a latch opens the slot sooner.
std::int64_t MPD::get_possession_slot_count(std::int64_t progress,
                                            const std::vector<std::string>& latched_keys) {
  if (is_feature_unlocked(FEATURE_SECOND_POSSESSION_SLOT, progress, latched_keys))
    return MAX_POSSESSION_SLOTS_UNLOCKED;
  if (is_feature_unlocked(FEATURE_POSSESSION_SELECTION, progress, latched_keys))
    return MAX_POSSESSION_SLOTS_DEFAULT;
  return 0;
}

// Adds a base of 2 to the realm, ending, event and mark parts. Realm 3 with foundation_success, 95
// events and 2 new marks gives 2 + 4 + 6 + 2 + 2 = 16, provided the tier's bonus is not above 6.
std::int64_t MPD::calculate_reincarnation_sand(const Json& character, const Json& ending,
                                               std::int64_t event_count,
                                               std::int64_t new_dao_marks) {
  std::int64_t realm = realm_bonus(json::get_int(character, "realm", 0));
  std::int64_t bonus = ending_bonus(ending);
  std::string type = json::get_string(ending, "type");
  if (!in_list(ENDING_BONUS_ZERO_TYPES, type)) {
    // A life that ended carries its tier; an older ending without one is
    // judged now, without mark ids (no judge registered: the lowest tier).
    std::string tier = json::get_string(ending, "fulfillment_tier");
    if (tier.empty())
      if (const auto* judge = FulfillmentTierDefinitions::tier_evaluator())
        tier = judge->evaluate_tier(character, ending, Json::array());
    // The larger of the two bonuses counts, not their sum, so a tier can raise an ending's bonus
    // but not lower it.
    bonus = std::max(bonus, FulfillmentTierDefinitions::get_sand_bonus(tier));
  }
  // Integer division gives one point per full 40 events, up to 2: 39 events give 0, 40 to 79 give
  // 1, and 80 or more give 2. A negative count is treated as 0.
  std::int64_t events = std::min<std::int64_t>(std::max<std::int64_t>(0, event_count), 80) / 40;
  std::int64_t marks = std::min<std::int64_t>(std::max<std::int64_t>(0, new_dao_marks), 3);
  // No part is negative, so the sum is at least 2; the upper limit matters only when a tier bonus
  // is large.
  return clamp_low_first<std::int64_t>(2 + realm + bonus + events + marks, 1, 24);
}

}  // namespace xianlu
