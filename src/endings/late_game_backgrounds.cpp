/*
 * Turns an ending type into the paths of the pictures that can stand behind it. The names come
 * from static tables built on first use, and the lookups return fresh strings that share nothing
 * with those tables. The plain lookup tries a pinned list first and otherwise builds numbered
 * names from the type's slot. The demon lookup answers from its own override table and returns an
 * empty list when it has nothing to offer. The female variant works on a finished path, so it is
 * applied after a path has been picked.
 */
#include "endings/late_game_backgrounds.h"

#include "core/content.h"
#include "core/lookup.h"
#include "core/text.h"

namespace xianlu::LateGameDefinitions {

// The table is built on the first call and kept for the life of the program. Its views refer to
// string literals, so they stay valid after the local grouping they are copied from is destroyed;
// a view of a temporary string here would dangle.
const std::vector<std::pair<std::string_view, std::string_view>>& ENDING_BACKGROUND_SLOT_BY_TYPE() {
  static const std::vector<std::pair<std::string_view, std::string_view>> table = [] {
    // Grouped by slot, the reverse of how it is looked up, so types sharing pictures sit together.
    // Nothing merges repeats: a type written under two slots would become two pairs with the same
    // key.
    const std::vector<std::pair<std::string_view, std::vector<std::string_view>>> by_slot = {
        {"bg_ending_ascend",
         {"golden_core_success", "nascent_soul_success", "spirit_transformation_success", "foundation_success",
          "ascended"}},
        {"bg_ending_natural_golden", {"golden_core_lifespan_end"}},
        {"bg_ending_natural_nascent", {"nascent_lifespan_end"}},
        {"bg_ending_natural_spirit", {"spirit_lifespan_end"}},
        {"bg_ending_natural_mortal", {"mortal_old_age"}},
        {"bg_ending_worldly", {"mortal_martial_sage", "hanmen_fame_bound"}},
        {"bg_ending_natural_qi", {"qi_lifespan_end"}},
        {"bg_ending_natural_foundation", {"foundation_lifespan_end"}},
        {"bg_ending_demonic_fall", {"demon_death", "inner_demon_death"}},
        {"bg_ending_violent", {"heng_death", "pursuit_death", "killed_by_enemy", "battle_death"}},
        {"bg_ending_dao_fall", {"breakthrough_death"}},
        {"bg_ending_unfinished", {"run_cap", "late_path_unfinished", "core_failure_stop"}},
        {"bg_ending_ascend_spouse", {"spouse_ascended"}},
        {"bg_ending_xu_departure", {"xu_departure"}},
        {"bg_ending_xu_ascending", {"xu_ascending"}},
        {"bg_ending_slay_demon", {"heart_demon_ascension"}},
        {"bg_ending_demonic", {"demonic_ascension"}},
        {"bg_ending_half_step", {"half_ascended", "ascension_unresolved"}},
        {"bg_ending_legacy", {"legacy_chosen", "legacy_seated"}},
        {"bg_ending_karma_fall", {"karma_tribulation_failed"}},
        {"bg_ending_heart_fall", {"heart_tribulation_failed"}},
        {"bg_ending_tribulation_fall", {"tribulation_failed"}},
        {"bg_ending_demonic_bound", {"demonic_path_bound"}},
        {"bg_ending_sanxian_dominion", {"sanxian_dominion"}},
        {"bg_ending_sanxian_slaughter", {"sanxian_slaughter"}},
        {"bg_ending_sanxian_hermit", {"sanxian_hermit"}},
        {"bg_ending_sanxian_truce", {"sanxian_truce"}},
        {"bg_ending_natural_end", {"lifespan_exhausted", "old_age", "dao_stagnation", "dao_faded"}},
        {"bg_ending_hanmen",
         {"hanmen_jianghu_hero", "hanmen_martial_master", "hanmen_school_founder", "hanmen_family_ancestor",
          "hanmen_late_dao_return", "hanmen_mortal_legacy", "hanmen_lamp_faded", "hanmen_failed_last_breath"}},
        {"bg_ending_homecoming", {"rural_mountain_hermit"}},
        {"bg_ending_rural", {"rural_village_elder", "rural_hermit_wanderer", "rural_vein_guardian"}},
        {"bg_ending_clan",
         {"clan_branch_restorer", "clan_branch_genealogy_fame", "clan_branch_oath_severed", "clan_branch_debt_repaid",
          "clan_branch_clan_fame"}},
        {"bg_ending_clan_broken", {"clan_branch_line_carrier"}},
        {"bg_ending_royal",
         {"royal_orphan_released", "royal_orphan_hidden_life", "royal_orphan_people_debt", "royal_orphan_unfulfilled"}},
        {"bg_ending_restoration", {"royal_orphan_restored"}},
        {"bg_ending_settlement", {"exile_people_free_settlement"}},
        {"bg_ending_exile", {"exile_people_sand_vow", "exile_people_wasteland_hero", "exile_people_blood_debt"}},
        {"bg_ending_incense", {"daoist_incense_legacy"}},
        {"bg_ending_daoist", {"daoist_wandering_talisman", "daoist_empty_name", "daoist_temple_keeper"}},
        {"bg_ending_tomb", {"tomb_guardian_oath_lantern", "tomb_guardian_hidden_tablet", "tomb_guardian_oath_buried"}},
        {"bg_ending_sect", {"sect_heaven_lineage", "sect_heaven_peer_legend", "sect_heaven_name_backlash"}},
        {"bg_ending_apothecary", {"medicine_child_healer_legacy"}},
        {"bg_ending_medicine",
         {"medicine_child_life_for_all", "medicine_child_poison_backlash", "medicine_child_apothecary"}},
        {"bg_ending_backlash", {"mortal_luck_backlash"}},
        {"bg_ending_heaven_envy", {"heaven_envied_fall"}},
        {"bg_ending_fangu_blaze", {"fangu_defiant_burnout"}},
        {"bg_ending_sword_fall", {"sword_soul_fall"}},
        {"bg_ending_daoti_void", {"daoti_void_passing"}},
        {"bg_ending_qiling_mourn", {"qiling_mourn_fall"}},
        {"bg_ending_blood_artifact", {"blood_artifact_backlash"}},
        {"bg_ending_hanmen_lamp_out", {"hanmen_lamplight_out"}},
        {"bg_ending_royal_bloodline", {"royal_bloodline_ends"}},
        {"bg_ending_medicine_cold", {"medicine_furnace_cold"}},
        {"bg_ending_destined_fall", {"destined_fate_fall"}},
        {"bg_ending_destined_passing", {"destined_fate_passing"}},
        {"bg_ending_royal_dream", {"royal_dream_ashes"}},
    };
    std::vector<std::pair<std::string_view, std::string_view>> out;
    // Flattens the grouping to one pair per type. The bg_ending_worldly row, for example, becomes
    // mortal_martial_sage -> bg_ending_worldly and hanmen_fame_bound -> bg_ending_worldly.
    for (const auto& [slot, types] : by_slot)
      for (std::string_view t : types) out.emplace_back(t, slot);
    return out;
  }();
  return table;
}

// Full paths that replace the numbered names. royal_orphan_restored also has the slot
// bg_ending_restoration, but the pin is tried first, so it gets this single picture instead of six
// numbered names.
const std::vector<std::pair<std::string_view, std::vector<std::string_view>>>& ENDING_BACKGROUND_PINNED_BY_TYPE() {
  static const std::vector<std::pair<std::string_view, std::vector<std::string_view>>> table = {
      {"royal_orphan_restored", {"assets/ui/backgrounds/bg_ending_restoration_v1.png"}}};
  return table;
}

// Full paths, handed out as written with no directory or number added. Where a row holds two,
// their order is kept in the result, so v2 comes ahead of v1. These types have ordinary slots too;
// this table does not change what the plain lookup returns for them.
const std::vector<std::pair<std::string_view, std::vector<std::string_view>>>& DEMON_ENDING_BG_OVERRIDES() {
  static constexpr std::string_view FALL_V2 = "assets/ui/backgrounds/bg_ending_demonic_fall_v2.png";
  static constexpr std::string_view FALL_V1 = "assets/ui/backgrounds/bg_ending_demonic_fall_v1.png";
  static const std::vector<std::pair<std::string_view, std::vector<std::string_view>>> table = {
      {"spirit_lifespan_end", {"assets/ui/backgrounds/bg_ending_demonic_twilight_v1.png"}},
      {"tribulation_failed", {"assets/ui/backgrounds/bg_ending_demonic_trib_fall_v1.png"}},
      {"heart_tribulation_failed", {FALL_V2, FALL_V1}},
      {"karma_tribulation_failed", {FALL_V2, FALL_V1}},
      {"half_ascended", {FALL_V2, FALL_V1}},
  };
  return table;
}

// Consulted by ending_tier_background for the content tier alone. Membership is independent of the
// slot table: heng_death and battle_death share the slot bg_ending_violent, but just the first is
// listed here. A new ending type therefore has to be considered for both tables.
const std::vector<std::string_view>& CONTENT_DEATH_ENDING_TYPES() {
  static const std::vector<std::string_view> types = {
      "breakthrough_death",      "heng_death",           "pursuit_death",          "demon_death",
      "run_cap",                 "qi_lifespan_end",      "foundation_lifespan_end", "golden_core_lifespan_end",
      "nascent_lifespan_end",    "spirit_lifespan_end",  "karma_tribulation_failed", "heart_tribulation_failed",
      "tribulation_failed",      "mortal_luck_backlash", "daoist_empty_name",      "exile_people_blood_debt",
      "sect_heaven_name_backlash", "hanmen_fame_bound",  "hanmen_lamp_faded",      "hanmen_failed_last_breath",
      "royal_orphan_unfulfilled", "medicine_child_poison_backlash", "heaven_envied_fall", "fangu_defiant_burnout",
      "sword_soul_fall",         "daoti_void_passing",   "qiling_mourn_fall",      "blood_artifact_backlash",
      "sanxian_slaughter",       "hanmen_lamplight_out", "royal_bloodline_ends",   "medicine_furnace_cold",
      "destined_fate_fall",      "destined_fate_passing", "royal_dream_ashes"};
  return types;
}

namespace {
// Linear search where the first matching key wins. The pointer leads into the table itself, which
// works because the loop binds by reference and the tables passed in are function statics; a table
// passed as a temporary would leave it dangling. Null means the type has no row, as distinct from
// a row with an empty list.
template <typename Table>
const std::vector<std::string_view>* background_row(const Table& table, std::string_view type) {
  for (const auto& [k, v] : table)
    if (k == type) return &v;
  return nullptr;
}
}  // namespace

// For golden_core_success the slot is bg_ending_ascend, so the result runs from
// assets/ui/backgrounds/bg_ending_ascend_v1.png to bg_ending_ascend_v6.png in rising order. These
// are candidate names, built without asking whether a picture exists under them.
std::vector<std::string> ending_background_candidates(std::string_view ending_type) {
  if (const auto* pinned = background_row(ENDING_BACKGROUND_PINNED_BY_TYPE(), ending_type))
    return {pinned->begin(), pinned->end()};
  const std::string slot = pair_text(ENDING_BACKGROUND_SLOT_BY_TYPE(), ending_type);
  // Without a slot the loop would build names that start at "_v1", so the answer is an empty list
  // instead.
  if (slot.empty()) return {};
  std::vector<std::string> out;
  for (int v = 1; v <= ENDING_BACKGROUND_VARIANTS; ++v)
    out.push_back(std::string(ENDING_BACKGROUND_DIR) + slot + "_v" + std::to_string(v) + ".png");
  return out;
}

// Tags that are not an array, or that lack an element equal to the demon tag, give an empty list,
// as does a type without an override row. Elements of another JSON type simply compare unequal. An
// empty result thus means no override, not that the ending has no picture.
std::vector<std::string> demon_ending_background_candidates(std::string_view ending_type, const Json& tags) {
  if (!tags.is_array() || std::find(tags.begin(), tags.end(), Json(DEMON_BACKGROUND_TAG)) == tags.end()) return {};
  const auto* row = background_row(DEMON_ENDING_BG_OVERRIDES(), ending_type);
  return row ? std::vector<std::string>(row->begin(), row->end()) : std::vector<std::string>{};
}

// For a female character, bg_ending_ascend_v1.png becomes bg_ending_ascend_v1_f.png if that file
// exists, and otherwise the given path comes back unchanged. A path without ".png" is left as it
// was by the replacement, so both outcomes are then the same. Male and empty input return before
// the disk is touched.
std::string gendered_background_path(std::string_view path, bool female) {
  if (!female || path.empty()) return std::string(path);
  const std::string variant = text::replace_all(std::string(path), ".png", "_f.png");
  return ContentDir::exists(variant) ? variant : std::string(path);
}

// The content tier has two pictures: the fixed v2 one for the listed ending types and
// bg_ending_tier_content_v1.png for the rest. Other tier ids go into the name unchecked, and the
// ending type plays no part for them. An empty tier gives an empty path rather than a name with a
// gap in it.
std::string ending_tier_background(std::string_view tier_id, std::string_view ending_type) {
  if (tier_id.empty()) return "";
  if (tier_id == "content" && listed(CONTENT_DEATH_ENDING_TYPES(), ending_type)) return CONTENT_DEATH_TIER_BACKGROUND;
  return std::string(ENDING_BACKGROUND_DIR) + "bg_ending_tier_" + std::string(tier_id) + "_v1.png";
}

}  // namespace xianlu::LateGameDefinitions
