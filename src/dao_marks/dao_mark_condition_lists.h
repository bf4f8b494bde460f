/*
 * Supplies fixed tables of names as compile-time arrays over string literals, so their text lives
 * for the whole run and a TagListView made from one can be held in a compiled condition without a
 * copy. Mark ids, tags, origin ids and ending types are all plain string views, so the type does
 * not tell them apart: hanmen_martial_master is both a mark id and an ending type. Entries must
 * stay distinct because can_come_out counts list entries, and a repeat would count twice. Each
 * array size must follow its initialisers: one too many fails to compile, one too few leaves an
 * empty view at the end.
 */
#pragma once
// The constant tag and id lists of DaoMarkDefinitions that the mark
// conditions, progress displays, reach gates and the profile read by name:
// the marks exclusive to each origin, the origin recognition lists, the
// path-tag lists of the origins' story lines and two ending-type lists.
// Every list is ordered and holds no repeats.

#include <array>
#include <string_view>

namespace xianlu::DaoMarkDefinitions {

// --- marks exclusive to one origin (110, no id under two origins) ---
inline constexpr std::array<std::string_view, 14> HANMEN_EXCLUSIVE_NODES = {
    "hanmen_cold_lamp_jindan",  "hanmen_nascent_soul",        "hanmen_capstone_heart",
    "hanmen_lamp_debt_settled", "hanmen_lamp_path_lit",       "hanmen_wuxia_hero_legacy",
    "hanmen_martial_master",    "hanmen_school_founder",      "hanmen_grievance_fueled",
    "hanmen_resolve_burnthrough", "hanmen_unspent_resolve",   "hanmen_mortal_flame_legacy",
    "hanmen_zalinggen_ascend",  "hanmen_zalinggen_demon_ascend"};
// rural_return_legacy is also spelled out in TERMINAL_EVIDENCE_ROWS. A rename made here alone
// would part the two, since that table is searched by exact id.
inline constexpr std::array<std::string_view, 13> RURAL_EXCLUSIVE_NODES = {
    "rural_deep_mountain",   "rural_golden_core",           "rural_capstone_wildpath",
    "rural_village_elder",   "rural_hermit_wanderer",       "rural_vein_guardian",
    "rural_return_legacy",   "rural_mountain_signs",        "rural_homeland_first_return",
    "rural_homeland_ashen",  "rural_homeland_keeper",       "rural_zalinggen_ascend",
    "rural_zalinggen_demon_ascend"};
// The last four ids do not share one prefix: clan_pillar_of_family and clan_severed_register lack
// "clan_branch_". A mark's origin therefore has to be looked up in the list and cannot be cut from
// its id.
inline constexpr std::array<std::string_view, 14> CLAN_BRANCH_EXCLUSIVE_NODES = {
    "clan_branch_immortal_clan_risen",      "clan_branch_line_carrier",
    "clan_branch_family_law_restored",      "clan_branch_golden_core",
    "clan_branch_capstone_sky",             "clan_branch_ancestral_path_completed",
    "clan_branch_side_branch_to_canopy",    "clan_branch_severed_kin_dao",
    "clan_branch_genealogy_fame_mark",      "clan_branch_clan_fame_mark",
    "clan_pillar_of_family",                "clan_severed_register",
    "clan_branch_zalinggen_ascend",         "clan_branch_zalinggen_demon_ascend"};
inline constexpr std::array<std::string_view, 14> EXILE_PEOPLE_EXCLUSIVE_NODES = {
    "exile_rust_bone_yuanying",     "exile_capstone_beyond",  "exile_new_whip_mirror",
    "exile_salt_debt_repaid",       "exile_border_lamp_settlement",
    "exile_rust_token_path_completed", "exile_wasteland_hero", "exile_people_sand_vow",
    "exile_market_veteran",         "exile_last_breath",      "exile_lived_as_fiend",
    "exile_mortal_lifetime",        "exile_zalinggen_ascend", "exile_zalinggen_demon_ascend"};
// Four ids carry no "royal" at all, such as dragon_vein_name and retainer_debt_repaid, so a prefix
// test would miss them.
inline constexpr std::array<std::string_view, 15> ROYAL_ORPHAN_EXCLUSIVE_NODES = {
    "royal_seal_burned_heart", "royal_blood_unlost",     "kingdom_restoration_unfulfilled",
    "seal_returned_to_dust",   "retainer_debt_repaid",   "dragon_vein_name",
    "royal_people_debt",       "royal_restored_glory",   "royal_orphan_hidden_life",
    "royal_capstone_uncrowned", "royal_first_reveal",    "royal_army_at_gates",
    "royal_demon_seal_command", "royal_zalinggen_ascend", "royal_zalinggen_demon_ascend"};
inline constexpr std::array<std::string_view, 15> MEDICINE_CHILD_EXCLUSIVE_NODES = {
    "medicine_furnace_core",   "medicine_nascent_soul",  "medicine_capstone_herb",
    "medicine_poison_as_path", "medicine_debt_settled",  "medicine_healer_legacy",
    "medicine_poison_fate",    "medicine_life_for_all",  "medicine_plague_night",
    "medicine_apothecary",     "medicine_herb_master",   "medicine_body_as_furnace",
    "medicine_toxic_power",    "medicine_zalinggen_ascend", "medicine_zalinggen_demon_ascend"};
inline constexpr std::array<std::string_view, 14> DAOIST_DISCIPLE_EXCLUSIVE_NODES = {
    "daoist_golden_core",           "daoist_old_scripture",
    "daoist_incense_debt_settled",  "daoist_scripture_path_completed",
    "daoist_empty_name_obsession",  "daoist_wandering_talisman_legacy",
    "daoist_incense_lamp_passed",   "daoist_temple_keeper_legacy",
    "daoist_capstone_starriver",    "daoist_talisman_arsenal",
    "daoist_incense_debt_stain",    "daoist_masked_incense",
    "daoist_zalinggen_ascend",      "daoist_zalinggen_demon_ascend"};
// These 11 complete the total in the section heading: 14 + 13 + 14 + 14 + 15 + 15 + 14 + 11 = 110.
// A new mark changes its array size and that total. The seven lists above each end in a zalinggen
// pair; this one has none.
inline constexpr std::array<std::string_view, 11> SECT_HEAVEN_CHOSEN_EXCLUSIVE_NODES = {
    "sect_heaven_chosen_clear_name_heart",    "sect_heaven_chosen_name_backlash",
    "sect_heaven_chosen_rival_lifelong",      "sect_heaven_chosen_master_debt_returned",
    "sect_heaven_chosen_guardian_thunder",    "sect_heaven_chosen_lineage_legacy",
    "sect_heaven_chosen_peer_legend",         "sect_heaven_chosen_true_transmission",
    "sect_heaven_chosen_path_completed",      "sect_heaven_chosen_cangzhuo_first",
    "sect_heaven_chosen_cangzhuo_exposed"};

// --- origin recognition: an origin id in the list, or a text inside the origin name ---
inline constexpr std::array<std::string_view, 1> HANMEN_ORIGIN_IDS = {"hanmen"};
// Ids are compared whole by in_condition_list, so "rural" does not cover "rural_fisher" and each
// variant needs its own entry.
inline constexpr std::array<std::string_view, 4> RURAL_ORIGIN_IDS = {
    "rural", "rural_village", "rural_fisher", "rural_hunter"};
// Texts like these suit tag_contains_any, which finds a part anywhere in the origin name, so a
// longer name holding one of them still matches. A very short entry would match too widely.
inline constexpr std::array<std::string_view, 6> RURAL_ORIGIN_TAGS = {
    "乡野出身", "山村少年", "山村子弟", "渔家子弟", "猎户之子", "猎户后人"};
inline constexpr std::array<std::string_view, 3> EXILE_ORIGIN_IDS = {
    "exile_people", "exile_people_campborn", "exile_people_mineborn"};
inline constexpr std::array<std::string_view, 3> EXILE_ORIGIN_TAGS = {"流放之民", "苦役营之子",
                                                                      "荒边矿民"};
// The second id does not extend the first, so even a prefix test on royal_orphan would miss it.
inline constexpr std::array<std::string_view, 2> ROYAL_ORPHAN_ORIGIN_IDS = {"royal_orphan",
                                                                           "royal_hidden"};
inline constexpr std::array<std::string_view, 1> ROYAL_ORPHAN_ORIGIN_TAGS = {"王族遗孤"};
inline constexpr std::array<std::string_view, 1> MEDICINE_CHILD_ORIGIN_IDS = {"medicine_child"};
inline constexpr std::array<std::string_view, 1> MEDICINE_CHILD_ORIGIN_TAGS = {"药庐童子"};
// The two texts differ in their second character, so neither contains the other and a substring
// search needs both.
inline constexpr std::array<std::string_view, 2> DAOIST_ORIGIN_TAGS = {"道门弟子", "道家弟子"};
inline constexpr std::array<std::string_view, 2> SECT_HEAVEN_CHOSEN_ORIGIN_IDS = {
    "sect_heaven_chosen", "sect_heaven_chosen_core"};
inline constexpr std::array<std::string_view, 1> SECT_HEAVEN_CHOSEN_ORIGIN_TAGS = {"宗门天骄"};

// --- path tags of the origins' story lines ---
inline constexpr std::array<std::string_view, 10> RURAL_NATURE_TAGS = {
    "山河直觉", "草木亲近", "古井灵光", "山灵旧契", "灵脉守护",
    "山野奇缘", "自然感悟", "自然入道", "江河听潮", "猎山胆气"};
// All four tags also stand in RURAL_NATURE_TAGS. A life with 山灵旧契 and 草木亲近 thus has two tags of
// the wide list and one of this; keep the subset when editing either.
inline constexpr std::array<std::string_view, 4> RURAL_DEEP_NATURE_TAGS = {"山灵旧契", "灵脉守护",
                                                                           "自然入道", "江河听潮"};
inline constexpr std::array<std::string_view, 8> HANMEN_LAMP_PATH_TAGS = {
    "残诀自证", "旧恩得报", "残诀勘误", "仙债了断", "残灯传薪", "残诀下卷", "来历坦荡", "残诀补全"};
// 荒边传诀 and 折鞭立誓 are also in EXILE_RUST_TOKEN_PATH_TAGS, so one held tag can serve both story
// lines.
inline constexpr std::array<std::string_view, 5> EXILE_SALT_DEBT_REPAID_TAGS = {
    "苦营旧众", "荒边传诀", "折鞭立誓", "荒边新规", "荒边立寨"};
inline constexpr std::array<std::string_view, 9> EXILE_RUST_TOKEN_PATH_TAGS = {
    "废矿灵光", "断鞭在手", "焦符入怀", "骨市旧识", "独入矿缝",
    "折鞭立誓", "荒边传诀", "沙路界碑", "骨市话事"};
inline constexpr std::array<std::string_view, 10> CLAN_BRANCH_ANCESTRAL_PATH_TAGS = {
    "祖祠残卷", "血脉旧誓", "血脉秘辛", "截留遗愿", "藏书楼令",
    "嫡房借读", "笔墨通玄", "薪火相传", "收徒",     "旁支同盟"};
inline constexpr std::array<std::string_view, 2> MEDICINE_CHILD_CLEAN_POISON_TAGS = {"药毒尽清",
                                                                                     "化毒高手"};
inline constexpr std::array<std::string_view, 3> DAOIST_SCRIPTURE_PATH_TAGS = {"旧经异文", "异文入符",
                                                                               "旧经照夜"};
// 清修 is the beginning of 清修入道. They are separate entries for whole-value comparison; a substring
// search would take the longer tag for the shorter.
inline constexpr std::array<std::string_view, 3> DAOIST_TEMPLE_TAGS = {"道观", "清修", "清修入道"};
inline constexpr std::array<std::string_view, 2> DAOIST_INCENSE_KARMA_TAGS = {"香火旧愿", "乡愿入簿"};
inline constexpr std::array<std::string_view, 3> DAOIST_INCENSE_FULFILLED_TAGS = {
    "香火护民", "开院接愿", "香火传灯"};
inline constexpr std::array<std::string_view, 3> DAOIST_GHOST_DEBT_TAGS = {"未度之魂", "妖物记恨",
                                                                           "邪祟缠身"};
inline constexpr std::array<std::string_view, 5> SECT_HEAVEN_CHOSEN_PATH_LIVE_TAGS = {
    "宗门授法", "传功通悟", "魁首", "试剑夺魁", "真传弟子"};
inline constexpr std::array<std::string_view, 5> SECT_HEAVEN_CHOSEN_CLEAR_NAME_TAGS = {
    "焚帖守心", "承认惧败", "卸天骄名", "破除心魔", "降服心魔"};
// 同辈守阵 is shared with SECT_HEAVEN_CHOSEN_RESPONSIBILITY_TAGS, so holding it adds to a count over
// either list.
inline constexpr std::array<std::string_view, 10> SECT_HEAVEN_CHOSEN_PEER_RIVAL_TAGS = {
    "同辈在目", "同席留路", "天骄宿敌", "同辈论道", "分灯同席",
    "同辈守阵", "同辈承道", "同辈共席", "同辈注目", "同辈竞逐"};
inline constexpr std::array<std::string_view, 6> SECT_HEAVEN_CHOSEN_RESPONSIBILITY_TAGS = {
    "长老押注", "山门支柱", "执掌一脉", "护宗承雷", "同辈守阵", "山门传名"};
// Both tags are the first two of the responsibility list and neither is in
// SECT_HEAVEN_CHOSEN_MASTER_RETURN_TAGS, so one tag cannot stand for the debt and its return at
// once.
inline constexpr std::array<std::string_view, 2> SECT_HEAVEN_CHOSEN_MASTER_DEBT_TAGS = {"长老押注",
                                                                                        "山门支柱"};
// The first two tags come from the responsibility list, but 名动仙盟 does not, so this list is not a
// subset of it.
inline constexpr std::array<std::string_view, 3> SECT_HEAVEN_CHOSEN_MASTER_RETURN_TAGS = {
    "执掌一脉", "山门传名", "名动仙盟"};

// --- ending types ---
// Endings whose title stands as the evidence of hanmen_mortal_flame_legacy.
inline constexpr std::array<std::string_view, 5> HANMEN_MORTAL_FLAME_ENDINGS = {
    "hanmen_mortal_legacy", "hanmen_jianghu_hero", "hanmen_martial_master",
    "hanmen_school_founder", "hanmen_family_ancestor"};
// A natural death of old age, one type per realm from the mortal realm up.
inline constexpr std::array<std::string_view, 6> LIFESPAN_NATURAL_ENDINGS = {
    "mortal_old_age",           "qi_lifespan_end",      "foundation_lifespan_end",
    "golden_core_lifespan_end", "nascent_lifespan_end", "spirit_lifespan_end"};

}  // namespace xianlu::DaoMarkDefinitions
