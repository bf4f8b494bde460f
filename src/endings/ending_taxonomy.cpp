/*
 * Sorts ending types into gallery categories and supplies the display names. Fifteen constant
 * lists hold the type ids; _table_for turns a category id into its list, all_types joins the lists
 * once, and the membership tests search the result. Names live apart in LOCKED_TYPE_NAMES, so a
 * type and its name are linked only by an identical id string in both places.
 * entry_matches_category works on a stored life instead and may also consult the character's tags.
 * Unknown ids lead to an empty list, "" or false, not to an error.
 */
#include "endings/ending_taxonomy.h"

#include <algorithm>

#include "data/rarity_table.h"

namespace xianlu::EndingTaxonomyDefinitions {

// The lists hold views of string literals, so no text is owned or freed here. They are filled
// before main starts, in an order not fixed relative to other source files, so start-up code
// elsewhere must not read them. A new type needs an entry in one list and a row in
// LOCKED_TYPE_NAMES.
const TypeList ASCEND_TYPES = {"ascended", "spouse_ascended", "heart_demon_ascension", "half_ascended"};
const TypeList DEMONIC_TYPES = {"demonic_ascension", "demonic_path_bound"};
const TypeList SANXIU_TYPES = {"sanxian_dominion", "sanxian_slaughter", "sanxian_hermit", "sanxian_truce"};
const TypeList BACKLASH_TYPES = {"demon_death", "blood_artifact_backlash"};
// The two legacy_ ids are filed here too, so category_of_type("legacy_seated") gives
// "tribulation".
const TypeList TRIBULATION_TYPES = {"karma_tribulation_failed", "heart_tribulation_failed", "tribulation_failed",
                                    "legacy_chosen", "legacy_seated"};
const TypeList XU_TYPES = {"xu_departure", "xu_ascending"};
const TypeList HANMEN_TYPES = {"hanmen_late_dao_return",    "hanmen_fame_bound",     "hanmen_martial_master",
                               "hanmen_jianghu_hero",       "hanmen_family_ancestor", "hanmen_failed_last_breath",
                               "hanmen_mortal_legacy",      "hanmen_lamp_faded",     "hanmen_school_founder",
                               "hanmen_lamplight_out"};
const TypeList RURAL_TYPES = {"rural_mountain_hermit", "rural_hermit_wanderer", "rural_vein_guardian",
                              "rural_village_elder"};
const TypeList CLAN_BRANCH_TYPES = {"clan_branch_clan_fame",   "clan_branch_genealogy_fame",
                                    "clan_branch_line_carrier", "clan_branch_restorer",
                                    "clan_branch_oath_severed", "clan_branch_debt_repaid"};
const TypeList EXILE_TYPES = {"exile_people_free_settlement", "exile_people_sand_vow", "exile_people_blood_debt",
                              "exile_people_wasteland_hero"};
const TypeList DAOIST_TYPES = {"daoist_incense_legacy", "daoist_wandering_talisman", "daoist_temple_keeper",
                               "daoist_empty_name"};
const TypeList MEDICINE_TYPES = {"medicine_child_healer_legacy", "medicine_child_life_for_all",
                                 "medicine_child_poison_backlash", "medicine_child_apothecary",
                                 "medicine_furnace_cold"};
const TypeList ROYAL_TYPES = {"royal_orphan_restored",    "royal_orphan_released",   "royal_orphan_hidden_life",
                              "royal_orphan_people_debt", "royal_orphan_unfulfilled", "royal_bloodline_ends",
                              "royal_dream_ashes"};
const TypeList TIANJIAO_TYPES = {"sect_heaven_lineage", "sect_heaven_peer_legend", "sect_heaven_name_backlash"};
// An id missing from all fifteen lists belongs to no category, not even "all". "natural_death",
// which ended_calmly recognises, is such an id.
const TypeList GENERAL_TYPES = {"mortal_old_age",       "mortal_martial_sage",   "qi_lifespan_end",
                                "foundation_lifespan_end", "golden_core_lifespan_end", "nascent_lifespan_end",
                                "spirit_lifespan_end",  "breakthrough_death",    "heng_death",
                                "pursuit_death",        "run_cap",               "heaven_envied_fall",
                                "fangu_defiant_burnout", "sword_soul_fall",      "daoti_void_passing",
                                "qiling_mourn_fall",    "destined_fate_fall",    "destined_fate_passing",
                                "mortal_luck_backlash"};

// Compares the whole id. "half_ascended" and "demonic_path_bound" share categories with departures
// but are not in the set, so years_of_life words them as deaths.
bool departed_alive(std::string_view type) {
  return std::find(DEPARTED_ALIVE_TYPES.begin(), DEPARTED_ALIVE_TYPES.end(), type) != DEPARTED_ALIVE_TYPES.end();
}

std::string years_of_life(std::string_view type, std::int64_t age) {
  const std::string years = RarityTable::age_to_chinese(age);
  // Both the opening words and the closing unit depend on the type, so they must change together.
  // An unknown or empty type gets the wording for a death.
  return departed_alive(type) ? "在人间" + years + "载" : "享年" + years + "岁";
}

// The rows follow the category lists from "ascended" to "mortal_luck_backlash". Some names, such
// as 斩断尘缘, are spelled exactly like character tags, so compare ids and not names when asking for a
// type.
const std::vector<std::pair<std::string_view, std::string_view>>& LOCKED_TYPE_NAMES() {
  // Built on the first call and kept until the program ends, so callers may hold the returned
  // reference.
  static const std::vector<std::pair<std::string_view, std::string_view>> NAMES = {
      {"ascended", "白日飞升"},
      {"spouse_ascended", "携手飞升"},
      {"heart_demon_ascension", "斩魔飞升"},
      {"half_ascended", "半步飞升"},
      {"demonic_ascension", "堕魔破界"},
      {"demonic_path_bound", "魔心成道"},
      {"sanxian_dominion", "独断万古"},
      {"sanxian_slaughter", "万宗围杀"},
      {"sanxian_hermit", "散仙遁世"},
      {"sanxian_truce", "罢兵之约"},
      {"demon_death", "走火入魔"},
      {"blood_artifact_backlash", "血祭反噬"},
      {"karma_tribulation_failed", "因果劫败"},
      {"heart_tribulation_failed", "心劫陨落"},
      {"tribulation_failed", "天门不纳"},
      {"legacy_chosen", "留道在人间"},
      {"legacy_seated", "坐化传道"},
      {"xu_departure", "兴尽归墟"},
      {"xu_ascending", "灵界一游"},
      {"hanmen_late_dao_return", "斩断尘缘"},
      {"hanmen_fame_bound", "红尘未离"},
      {"hanmen_martial_master", "武道宗师"},
      {"hanmen_jianghu_hero", "江湖大侠"},
      {"hanmen_family_ancestor", "凡族始祖"},
      {"hanmen_failed_last_breath", "最后引气"},
      {"hanmen_mortal_legacy", "一生未入道"},
      {"hanmen_lamp_faded", "残灯未灭"},
      {"hanmen_school_founder", "立派祖师"},
      {"hanmen_lamplight_out", "寒门灯尽"},
      {"rural_mountain_hermit", "归山传道"},
      {"rural_hermit_wanderer", "山水散人"},
      {"rural_vein_guardian", "护脉者"},
      {"rural_village_elder", "守村百年"},
      {"clan_branch_clan_fame", "凡族之望"},
      {"clan_branch_genealogy_fame", "谱上留名"},
      {"clan_branch_line_carrier", "一身当族"},
      {"clan_branch_restorer", "重立家法"},
      {"clan_branch_oath_severed", "了断家因"},
      {"clan_branch_debt_repaid", "偿清家因"},
      {"exile_people_free_settlement", "荒边立寨"},
      {"exile_people_sand_vow", "沙路独行"},
      {"exile_people_blood_debt", "血债成规"},
      {"exile_people_wasteland_hero", "荒原大侠"},
      {"daoist_incense_legacy", "香火传灯"},
      {"daoist_wandering_talisman", "游方符箓"},
      {"daoist_temple_keeper", "守观一生"},
      {"daoist_empty_name", "清名成执"},
      {"medicine_child_healer_legacy", "悬壶留名"},
      {"medicine_child_life_for_all", "舍寿救众"},
      {"medicine_child_poison_backlash", "丹毒反噬"},
      {"medicine_child_apothecary", "药王遗风"},
      {"medicine_furnace_cold", "药庐炉冷"},
      {"royal_orphan_restored", "故国重光"},
      {"royal_orphan_released", "斩旧国因"},
      {"royal_orphan_hidden_life", "隐姓一生"},
      {"royal_orphan_people_debt", "庇护一方"},
      {"royal_orphan_unfulfilled", "复国遗恨"},
      {"royal_bloodline_ends", "王族断脉"},
      {"royal_dream_ashes", "旧梦成灰"},
      {"sect_heaven_lineage", "山门传名"},
      {"sect_heaven_peer_legend", "同辈共席"},
      {"sect_heaven_name_backlash", "盛名成劫"},
      {"mortal_old_age", "凡人终老"},
      {"mortal_martial_sage", "凡体武圣"},
      {"qi_lifespan_end", "炼气寿尽"},
      {"foundation_lifespan_end", "筑基坐化"},
      {"golden_core_lifespan_end", "金丹坐化"},
      {"nascent_lifespan_end", "元婴坐化"},
      {"spirit_lifespan_end", "化神坐化"},
      {"breakthrough_death", "破境道陨"},
      {"heng_death", "意外身陨"},
      {"pursuit_death", "追杀身死"},
      {"run_cap", "此卷收笔"},
      {"heaven_envied_fall", "天妒其才"},
      {"fangu_defiant_burnout", "逆命燃尽"},
      {"sword_soul_fall", "剑折人殁"},
      {"daoti_void_passing", "道体归虚"},
      {"qiling_mourn_fall", "器灵殉主"},
      {"destined_fate_fall", "宿命收束·道陨"},
      {"destined_fate_passing", "宿命收束·寿尽"},
      {"mortal_luck_backlash", "香火反噬"},
  };
  return NAMES;
}

// Scans the rows and copies out the name of the first match, so the result does not depend on the
// table.
std::string locked_type_name(std::string_view type) {
  for (const auto& [t, name] : LOCKED_TYPE_NAMES())
    if (t == type) return std::string(name);
  // A type that is in a category list but has no row here would also end up with an empty name.
  return "";
}

// Unlike _table_for, this knows "all", because CATEGORY_NAMES has a row for it (全部).
std::string category_name(std::string_view category) {
  for (const auto& [id, name] : CATEGORY_NAMES)
    if (id == category) return std::string(name);
  return "";
}

// Returns a reference in every case, so the empty list must be a static that outlives the call.
const TypeList& _table_for(std::string_view category) {
  static const TypeList NONE;
  // Stores pointers instead of copies, so a lookup sees the lists themselves. The array size is
  // fixed at 15: a new category needs a larger size and a row here, plus entries in CATEGORY_ORDER
  // and CATEGORY_NAMES.
  static const std::array<std::pair<std::string_view, const TypeList*>, 15> TABLES = {{
      {"ascend", &ASCEND_TYPES},
      {"demonic", &DEMONIC_TYPES},
      {"sanxiu", &SANXIU_TYPES},
      {"backlash", &BACKLASH_TYPES},
      {"tribulation", &TRIBULATION_TYPES},
      {"xu", &XU_TYPES},
      {"hanmen", &HANMEN_TYPES},
      {"rural", &RURAL_TYPES},
      {"clan_branch", &CLAN_BRANCH_TYPES},
      {"exile", &EXILE_TYPES},
      {"daoist", &DAOIST_TYPES},
      {"medicine", &MEDICINE_TYPES},
      {"royal", &ROYAL_TYPES},
      {"tianjiao", &TIANJIAO_TYPES},
      {"general", &GENERAL_TYPES},
  }};
  for (const auto& [id, list] : TABLES)
    if (id == category) return *list;
  // Reached for "all" as well as for unknown ids. all_types relies on the first case.
  return NONE;
}

const TypeList& all_types() {
  // Joined once, on the first call, and then cached. That call must come after the lists above are
  // filled, or the incomplete result would be kept for the whole run.
  static const TypeList ALL = [] {
    TypeList out;
    // CATEGORY_ORDER starts with "all", for which _table_for gives the empty list, so that step
    // adds nothing. The other fifteen bring 4 + 2 + 4 + 2 + 5 + 2 + 10 + 4 + 6 + 4 + 4 + 5 + 7 + 3
    // + 19 = 81 types.
    for (std::string_view c : CATEGORY_ORDER) {
      const TypeList& list = _table_for(c);
      out.insert(out.end(), list.begin(), list.end());
    }
    return out;
  }();
  return ALL;
}

const TypeList& types_in_category(std::string_view category) {
  // "all" has to be caught here, because _table_for would answer it with the empty list.
  return category == "all" ? all_types() : _table_for(category);
}

// For "all" this asks whether the type is registered. An unknown category has an empty list and so
// gives false.
bool type_in_category(std::string_view type, std::string_view category) {
  const TypeList& list = types_in_category(category);
  return std::find(list.begin(), list.end(), type) != list.end();
}

std::string category_of_type(std::string_view type) {
  for (std::string_view c : CATEGORY_ORDER) {
    // "all" comes first in the order and contains every registered type, so without this skip each
    // of them would be reported as "all". With it, "xu_departure" gives "xu".
    if (c == "all") continue;
    if (type_in_category(type, c)) return std::string(c);
  }
  return "";
}

// Can be true for several categories of one life, whereas category_of_type names just one. A life
// that ended as "mortal_old_age" with the tag 散修 matches "general", "sanxiu" and "all".
bool entry_matches_category(const Json& entry, std::string_view category) {
  std::string type;
  if (const Json* ending = json::find(entry, "ending"); ending && ending->is_object())
    type = json::get_string(*ending, "type");
  // The type inside the ending record wins. The entry's own "type" field is read only if there is
  // no ending object or its type is empty.
  if (type.empty()) type = json::get_string(entry, "type");
  // A miss here is not final: an entry with no type, or an unregistered one, can still match by
  // tag below.
  if (!type.empty() && type_in_category(type, category)) return true;

  // Only two categories accept a tag in place of the type. For the others, "all" included, the
  // type test above decides alone.
  std::string_view augment;
  if (category == "demonic")
    augment = DEMONIC_AUGMENT_TAG;
  else if (category == "sanxiu")
    augment = SANXIU_AUGMENT_TAG;
  else
    return false;
  const Json* character = json::find(entry, "character");
  if (!character || !character->is_object()) return false;
  const Json* tags = json::find(*character, "tags");
  if (!tags || !tags->is_array()) return false;
  // Elements that are not strings are passed over, and the tag must match in full.
  for (const Json& t : *tags)
    if (t.is_string() && t.get_ref<const std::string&>() == augment) return true;
  return false;
}

}  // namespace xianlu::EndingTaxonomyDefinitions
