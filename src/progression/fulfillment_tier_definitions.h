#pragma once
// FulfillmentTierDefinitions: how fulfilled a finished life was, judged from
// its ending type, its Dao marks and the tags held at the realm it reached;
// the tier sets the life's sand bonus, score floor and highlighted mark axes.

#include <array>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/json.h"

namespace xianlu::FulfillmentTierDefinitions {

// Ending types that count as an ascension, in their fixed order.
inline constexpr std::array<std::string_view, 8> ASCENDED_TYPES = {
    "ascended",          "heart_demon_ascension", "demonic_ascension", "spirit_transformation_success",
    "spouse_ascended",   "xu_departure",          "xu_ascending",      "demonic_path_bound"};

inline constexpr const char* TIER_ASCENDED_DAO = "ascended_dao";
inline constexpr const char* TIER_SECT_FOUNDER = "sect_founder";
inline constexpr const char* TIER_LINEAGE = "lineage";
inline constexpr const char* TIER_RENOWN = "renown";
inline constexpr const char* TIER_CONTENT = "content";

// The five tiers, highest first.
inline constexpr std::array<std::string_view, 5> TIER_ORDER = {"ascended_dao", "sect_founder",
                                                               "lineage", "renown", "content"};
// Per tier in TIER_ORDER: sand bonus, score floor, Dao-mark axes shown first.
inline constexpr std::array<std::int64_t, 5> TIER_SAND_BONUS = {6, 4, 3, 2, 1};
inline constexpr std::array<std::int64_t, 5> TIER_SCORE_FLOOR = {88, 72, 72, 60, 0};
inline const std::array<std::vector<std::string_view>, 5> TIER_HIGHLIGHT_AXES = {
    std::vector<std::string_view>{"fate"}, std::vector<std::string_view>{"fame"},
    std::vector<std::string_view>{"fame", "dao_heart"}, std::vector<std::string_view>{"fame", "karma"},
    std::vector<std::string_view>{}};

// Ending types that decide a tier by themselves.
inline constexpr std::array<std::string_view, 2> SECT_FOUNDER_TYPES = {"hanmen_school_founder", "sanxian_dominion"};
inline constexpr std::array<std::string_view, 10> LINEAGE_TYPES = {
    "legacy_chosen",         "legacy_seated",          "half_ascended",           "ascension_unresolved",
    "sect_heaven_lineage",   "daoist_incense_legacy",  "tomb_guardian_oath_lantern", "hanmen_late_dao_return",
    "hanmen_mortal_legacy",  "mortal_martial_sage"};
inline constexpr std::array<std::string_view, 31> RENOWN_TYPES = {
    "hanmen_jianghu_hero",          "hanmen_martial_master",       "hanmen_family_ancestor",
    "exile_people_free_settlement", "exile_people_sand_vow",       "exile_people_wasteland_hero",
    "daoist_wandering_talisman",    "daoist_temple_keeper",        "tomb_guardian_hidden_tablet",
    "sect_heaven_peer_legend",      "medicine_child_healer_legacy", "medicine_child_life_for_all",
    "medicine_child_apothecary",    "rural_mountain_hermit",       "rural_village_elder",
    "rural_hermit_wanderer",        "rural_vein_guardian",         "clan_branch_restorer",
    "clan_branch_genealogy_fame",   "clan_branch_oath_severed",    "clan_branch_debt_repaid",
    "clan_branch_line_carrier",     "clan_branch_clan_fame",       "royal_orphan_released",
    "royal_orphan_hidden_life",     "royal_orphan_people_debt",    "royal_orphan_restored",
    "golden_core_success",          "foundation_success",          "sanxian_hermit",
    "sanxian_truce"};

// Tags that raise a life to a tier, with the lowest realm index they count at.
inline constexpr std::array<std::pair<std::string_view, std::int64_t>, 3> SECT_FOUNDER_TAGS = {
    {{"开宗立派", 3}, {"执掌一洲", 4}, {"仙族鼎盛", 0}}};
inline constexpr std::array<std::pair<std::string_view, std::int64_t>, 4> LINEAGE_TAGS = {
    {{"千秋道统", 0}, {"道统有人", 4}, {"道统终讲", 0}, {"末讲成脉", 0}}};
inline constexpr std::array<std::pair<std::string_view, std::int64_t>, 2> RENOWN_TAGS = {
    {{"人间灯火", 3}, {"斩妖伏魔", 3}}};

// Dao-mark ids that raise a life to a tier.
inline constexpr std::array<std::string_view, 3> SECT_FOUNDER_MARKS = {
    "sect_founder_immortal_line_founded", "nascent_dominion_unified", "clan_branch_immortal_clan_risen"};
inline constexpr std::array<std::string_view, 5> LINEAGE_MARKS = {
    "legacy_seated", "fame_seated_legacy", "nascent_lineage_inherited", "last_sermon_lineage", "fame_legacy_chosen"};
inline constexpr std::array<std::string_view, 2> RENOWN_MARKS = {"mortal_bonds_lamplight_kept",
                                                                 "war_kalpa_demon_slayer"};
// Registered tags a mortal's old age needs to count as renown.
inline constexpr std::size_t MORTAL_RENOWN_TAG_COUNT = 6;

// The tier when it is one of the five, else "content".
inline std::string normalize_tier(std::string_view tier) {
  for (auto t : TIER_ORDER)
    if (t == tier) return std::string(t);
  return "content";
}

// Sand bonus of a tier: 6, 4, 3, 2, 1; anything else counts as content.
inline std::int64_t get_sand_bonus(std::string_view tier) {
  for (std::size_t i = 0; i < TIER_ORDER.size(); ++i)
    if (TIER_ORDER[i] == tier) return TIER_SAND_BONUS[i];
  return 1;
}
// Score floor of a tier: 88, 72, 72, 60, 0; anything else counts as content.
std::int64_t get_score_floor(std::string_view tier);
// A fresh copy of the tier's highlighted Dao-mark axes.
std::vector<std::string> get_highlight_axes(std::string_view tier);

// The tier of a finished life: character (realm, tags), ending (type) and its
// Dao marks (entries with `id`, or plain ids).
std::string evaluate_tier(const Json& character, const Json& ending, const Json& dao_marks = Json::array());

// Internal steps, open for tests. The sets are asked with views of the listed texts.
using TextSet = std::set<std::string, std::less<>>;
TextSet _string_set(const Json& values);
TextSet _mark_id_set(const Json& marks);
template <std::size_t N>
bool _any_mark(const TextSet& marks, const std::array<std::string_view, N>& ids) {
  for (std::string_view id : ids)
    if (marks.count(id)) return true;
  return false;
}
template <std::size_t N>
bool _any_tag_at_realm(const TextSet& tags, const std::array<std::pair<std::string_view, std::int64_t>, N>& map,
                       std::int64_t realm) {
  for (const auto& [tag, min_realm] : map)
    if (realm >= min_realm && tags.count(tag)) return true;
  return false;
}
std::size_t _count_registered_tags(const TextSet& tags);

// Judges the tier of a finished life (character, ending, mark ids).
class TierEvaluator {
 public:
  virtual ~TierEvaluator() = default;
  virtual std::string evaluate_tier(const Json& character, const Json& ending,
                                    const Json& mark_ids) const = 0;
};

// The registered evaluator: evaluate_tier above unless another is set
// (null puts the built-in one back).
void set_tier_evaluator(const TierEvaluator* evaluator);
const TierEvaluator* tier_evaluator();

}  // namespace xianlu::FulfillmentTierDefinitions
