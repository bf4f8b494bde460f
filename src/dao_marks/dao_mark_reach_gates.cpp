/*
 * Works out, for one life, which catalogue marks are open to it and which of those the panel
 * shows. evaluate_reach builds three sets of barred marks from the life's origin, root and
 * composite root, walks the catalogue, lets a held trigger tag rescue a barred mark and then
 * applies the fail rules. Its result is the admitted map that filter_revealed cuts down; both need
 * the same DaoMarkContext, since the trigger tags are tested again there. The one thing kept
 * between calls is the split form of TRIGGER_TAGS, built on first use.
 */
#include "dao_marks/dao_mark_reach_gates.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "core/format.h"
#include "core/hash.h"
#include "data/talent_definitions.h"
#include "dao_marks/dao_mark_definitions.h"

namespace xianlu::DaoMarkReachGates {

namespace DMD = DaoMarkDefinitions;

// Rows are looked up by id, so their order carries no meaning here, and holding one tag of a row
// is enough. A row for a mark that nothing bars still matters: it has nothing to rescue but
// reveals the mark in filter_revealed. The row count is fixed here and in the header, so adding or
// removing a row changes both numbers.
const std::array<TriggerRow, 127> TRIGGER_TAGS = {{
    {"arc_heir_bound", "师徒名分"},
    {"arc_old_paid", "旧案在身"},
    {"arc_wish_kept", "执念未了"},
    {"breakthrough_burn_crossing", "燃寿破境"},
    {"breakthrough_divine_might", "神威凛然"},
    {"breakthrough_flaw_crowned", "假丹之瑕"},
    {"breakthrough_full_infant", "圆满婴成"},
    {"breakthrough_nine_cycle", "九转丹成"},
    {"clan_branch_clan_fame_mark", "族中扬名"},
    {"clan_branch_family_law_restored", "仙族鼎盛"},
    {"clan_branch_genealogy_fame_mark", "族谱留名"},
    {"clan_branch_immortal_clan_risen", "仙族鼎盛"},
    {"clan_branch_line_carrier", "一身当族、族祚已斩"},
    {"clan_branch_severed_kin_dao", "斩断家因"},
    {"clan_branch_side_branch_to_canopy", "旁支摄政"},
    {"clan_severed_register", "断籍之人"},
    {"dao_heart_lost_spouse", "永失道侣"},
    {"dao_pressure_peers", "道压同侪"},
    {"daoist_empty_name_obsession", "清名成执"},
    {"daoist_incense_debt_stain", "香火失信"},
    {"daoist_masked_incense", "画皮魔心"},
    {"demon_banner_soul", "魔心问天、魔途问道"},
    {"demon_half_body", "半魔之躯"},
    {"demon_heart_seed", "心生魔种"},
    {"demon_ns_demon_flame", "魔焰滔天"},
    {"demon_path_choice", "魔道中人"},
    {"demon_peak_immortal", "半魔之躯、魔道中人"},
    {"demon_st_demon_heart", "魔心问天"},
    {"demonic_sect_orthodox_heart", "魔门弟子"},
    {"demonic_sect_true", "魔道中人、魔门弟子"},
    {"dragon_vein_name", "复国诱惑、旧国遗址、清白因果、龙脉残响"},
    {"dual_fallen_risen", "两仪归元、幽澜溃钰、焚炎噬根"},
    {"dual_rivers_merge", "两仪归元"},
    {"exile_border_lamp_settlement", "荒边立寨"},
    {"exile_lived_as_fiend", "活成恶鬼"},
    {"exile_new_whip_mirror", "血债成规"},
    {"exile_salt_debt_repaid", "荒边分盐"},
    {"fellow_banju", "同乡半句"},
    {"fellow_end_cangu", "同乡残局"},
    {"fellow_end_chaodiao", "同乡潮调"},
    {"fellow_end_daigui", "同乡代归"},
    {"fellow_end_gudeng", "同乡孤灯"},
    {"fellow_end_sanchang", "同乡散场"},
    {"fellow_end_tongchuandu", "同乡同渡"},
    {"fellow_end_xiandu", "同乡先渡"},
    {"fellow_end_xuker", "同乡墟客"},
    {"fellow_end_ziyi", "同乡自弈"},
    {"fellow_guoke", "同乡过客"},
    {"fellow_xiaolaoxiang", "同乡来客"},
    {"hanmen_lamp_debt_settled", "灯火不熄"},
    {"hanmen_martial_master", "武馆之主"},
    {"heart_tribulation_clear", "三尸尽斩"},
    {"heart_undimmed_through_demon", "直面恐惧、稳住心神、道心复明"},
    {"heart_wounds_mended", "补心痕、静心破疑"},
    {"heaven_ch1_fame", "锋芒初露"},
    {"heaven_ch2_above", "双骄之上"},
    {"heaven_ch3_summit", "不负众望"},
    {"heaven_fame_freedom", "无名之道"},
    {"heaven_path_capstone", "不负众望、双骄之上、锋芒初露"},
    {"karma_echo_settled", "仙债了断、因果清算、斩旧国因、旧债已清、补心痕、雷前清方"},
    {"karma_spouse_saved", "生死相护"},
    {"kingdom_restoration_unfulfilled", "复国诱惑、重登九五"},
    {"legacy_seated", "千秋道统"},
    {"lowbone_light_shone", "凡骨生光"},
    {"medicine_body_as_furnace", "丹毒入脉"},
    {"medicine_debt_settled", "以人为药、雷前清方"},
    {"medicine_healer_legacy", "悬壶留名"},
    {"medicine_herb_master", "药师之手"},
    {"medicine_plague_night", "城疫三夜"},
    {"medicine_poison_as_path", "以毒证道"},
    {"medicine_poison_fate", "毒火入脉、药毒冲关"},
    {"medicine_toxic_power", "以毒换力"},
    {"mortal_bonds_lamplight_kept", "人间灯火"},
    {"mortal_martial_sage", "凡武有成、铜皮铁骨"},
    {"mortal_trust", "民心所护"},
    {"mutant_gc_forest_escape", "脱钩断链"},
    {"mutant_path_capstone", "自成一道"},
    {"mutant_sect_genius", "异根登堂"},
    {"mutant_ys_forest_self", "自成一道"},
    {"mystic_sect_guest", "玄机客卿"},
    {"mystic_wonder_gate_mark", "众妙之门"},
    {"nascent_dominion_unified", "执掌一洲"},
    {"nascent_lineage_inherited", "道统有人"},
    {"oath_golden_word", "一诺千金"},
    {"obsession_demon_refined", "以魔证道"},
    {"obsession_last_stand", "搏命之志"},
    {"obsession_let_go", "勘破贪念、因果清算、斩断家因、斩旧国因、梦醒释然、熄了嗔火"},
    {"politics_seized", "执掌魔域"},
    {"retainer_debt_repaid", "护旧民不复国、斩旧国因、旧国户籍、旧国暗线"},
    {"royal_demon_seal_command", "魔印号令"},
    {"royal_orphan_hidden_life", "复国诱惑、王血觉醒"},
    {"royal_people_debt", "护旧民不复国、旧国户籍"},
    {"royal_restored_glory", "重登九五"},
    {"royal_seal_burned_heart", "残印在身、王血觉醒"},
    {"rural_homeland_ashen", "故土成灰"},
    {"rural_return_legacy", "山灵旧契、灵脉守护"},
    {"rural_vein_guardian", "乡土牵挂、护乡善因"},
    {"rural_village_elder", "乡土牵挂、护村善因"},
    {"sanxiu_lone_path", "散修"},
    {"sanxiu_one_sword", "入宗授法、凶名赫赫"},
    {"sanxiu_renown", "名动天下"},
    {"sanxiu_trophy_taken", "夺宝结怨"},
    {"seal_returned_to_dust", "旧印归尘"},
    {"sect_founder_immortal_line_founded", "开宗立派"},
    {"sect_gate_lasts", "山门犹在"},
    {"sect_heaven_chosen_cangzhuo_exposed", "藏拙败露"},
    {"sect_heaven_chosen_cangzhuo_first", "锋芒渐隐"},
    {"sect_heaven_chosen_clear_name_heart", "卸天骄名"},
    {"sect_heaven_chosen_guardian_thunder", "护宗承雷"},
    {"sect_heaven_chosen_lineage_legacy", "山门传名"},
    {"sect_heaven_chosen_name_backlash", "天骄宿敌、盛名成劫"},
    {"sect_heaven_chosen_peer_legend", "同辈共席、天骄宿敌"},
    {"sect_heaven_chosen_rival_lifelong", "天骄宿敌"},
    {"sect_inner_rank_risen", "内门弟子"},
    {"sect_pillar", "镇宗"},
    {"sect_sword_oath", "剑宗门下、剑意"},
    {"sect_war_shield", "大战功勋"},
    {"single_pure_lineage", "正脉翘楚"},
    {"sword_path_capstone", "剑仙、叩问剑心"},
    {"sword_st_forest_triumph", "剑压当世"},
    {"sword_title_immortal", "剑仙"},
    {"sword_trial_heart_asked", "叩问剑心"},
    {"sword_trial_sword_master", "剑修"},
    {"void_rain_mortal", "化雨人间"},
    {"void_return_joyful", "乘兴而返"},
    {"void_sect_honored", "供奉上宾"},
    {"war_kalpa_demon_slayer", "斩妖伏魔"},
}};

// An empty string pads a rule with fewer than two tags. A tag may serve in both tables: 王血觉醒
// triggers royal_orphan_hidden_life and is also among its fail tags, so the mark can be revealed
// and failed at once. _fail_reason reads the fail_specs handed to it, not this array.
const std::array<FailRule, 23> NODE_FAIL_RULES = {{
    {"demon_banner_soul", {"魔心问天", ""}, 0},
    {"royal_orphan_hidden_life", {"复国诱惑", "王血觉醒"}, 0},
    {"daoist_incense_debt_settled", {"DAOIST_INCENSE_KARMA_TAGS", "DAOIST_GHOST_DEBT_TAGS"}, 0},
    {"heart_undimmed_through_demon", {"", ""}, 12},
    {"sanxiu_one_sword", {"入宗授法", ""}, 0},
    {"hanmen_cold_lamp_jindan", {"魔道中人", ""}, 0},
    {"hanmen_nascent_soul", {"魔道中人", ""}, 0},
    {"hanmen_capstone_heart", {"魔道中人", ""}, 0},
    {"rural_golden_core", {"魔道中人", ""}, 0},
    {"rural_deep_mountain", {"魔道中人", ""}, 0},
    {"rural_capstone_wildpath", {"魔道中人", ""}, 0},
    {"clan_branch_golden_core", {"魔道中人", ""}, 0},
    {"clan_branch_capstone_sky", {"魔道中人", ""}, 0},
    {"exile_rust_bone_yuanying", {"魔道中人", ""}, 0},
    {"exile_capstone_beyond", {"魔道中人", ""}, 0},
    {"medicine_furnace_core", {"魔道中人", ""}, 0},
    {"medicine_nascent_soul", {"魔道中人", ""}, 0},
    {"medicine_capstone_herb", {"魔道中人", ""}, 0},
    {"daoist_golden_core", {"魔道中人", ""}, 0},
    {"daoist_old_scripture", {"魔道中人", ""}, 0},
    {"daoist_capstone_starriver", {"魔道中人", ""}, 0},
    {"royal_blood_unlost", {"魔道中人", ""}, 0},
    {"royal_capstone_uncrowned", {"魔道中人", ""}, 0},
}};

namespace {

using ReachIdSet = std::unordered_set<std::string_view>;

// The trigger rows split once: mark id -> its tags in row order.
const std::unordered_map<std::string_view, std::vector<std::string>>& split_trigger_rows() {
  // A static local runs the split on the first call and later calls share the map. Its keys are
  // views of the literals in TRIGGER_TAGS, which last as long as the program.
  static const auto rows = [] {
    std::unordered_map<std::string_view, std::vector<std::string>> out;
    constexpr std::string_view sep = "、";
    for (const TriggerRow& row : TRIGGER_TAGS) {
      std::vector<std::string>& tags = out[row.node_id];
      std::string_view rest = row.tags;
      while (!rest.empty()) {
        // Offsets are in bytes. For 剑宗门下、剑意 in UTF-8 the separator is found at 12, the first tag
        // is those 12 bytes, and 15 bytes are dropped (12 plus the separator's 3), leaving 剑意 for
        // the next pass.
        const std::size_t at = rest.find(sep);
        const std::string_view tag = rest.substr(0, at);
        if (!tag.empty()) tags.emplace_back(tag);
        // The last tag has no separator behind it, and substr has already taken the whole rest.
        // Leaving here keeps npos out of the sum below, which would wrap around.
        if (at == std::string_view::npos) break;
        rest.remove_prefix(at + sep.size());
      }
    }
    return out;
  }();
  return rows;
}

// Collects the life's own marks first, so a mark listed under several origins stays open to each
// of them. An origin without an entry owns nothing, which makes every origin-exclusive mark
// foreign to it.
ReachIdSet origin_foreign_set(std::string_view origin_id) {
  ReachIdSet own;
  for (const auto& entry : DMD::ORIGIN_EXCLUSIVE_NODES)
    if (entry.origin_id == origin_id) own.insert(entry.node_ids.begin(), entry.node_ids.end());
  ReachIdSet foreign;
  for (const auto& entry : DMD::ORIGIN_EXCLUSIVE_NODES)
    for (std::string_view id : entry.node_ids)
      if (!own.count(id)) foreign.insert(id);
  return foreign;
}

// Bars the marks of other roots and, for a dual root with a known line, those of the other line.
// For shuanglinggen on the sheng line, own keeps four of the six dual marks; the two dual_ke_li
// marks join the 55 of the other roots, 57 in all. talent_id and talent_root must describe the
// same root: a dual line paired with another talent_id leaves own empty.
ReachIdSet talent_foreign_set(std::string_view talent_id, const Json& talent_root) {
  const std::string line = dual_line(talent_root);
  std::span<const std::string_view> allowed{};
  for (const RootNodes& entry : DUAL_COMBO_NODES)
    if (!line.empty() && entry.root == line) allowed = entry.node_ids;
  const bool has_line = !line.empty();
  auto in_allowed = [&](std::string_view id) {
    return std::find(allowed.begin(), allowed.end(), id) != allowed.end();
  };
  std::span<const std::string_view> own_list{};
  for (const RootNodes& entry : TALENT_EXCLUSIVE_NODES)
    if (entry.root == talent_id) own_list = entry.node_ids;
  ReachIdSet own;
  // Without a line the whole list of the root is its own, so a dual root of an unknown pair keeps
  // all six marks.
  for (std::string_view id : own_list)
    if (!has_line || in_allowed(id)) own.insert(id);
  ReachIdSet foreign;
  for (const RootNodes& entry : TALENT_EXCLUSIVE_NODES)
    for (std::string_view id : entry.node_ids)
      if (!own.count(id)) {
        // Another root's marks; with a dual line, the other line's marks of one's own root too.
        if (entry.root != talent_id || has_line) foreign.insert(id);
      }
  return foreign;
}

// For zalinggen the result is empty; any other root, an unknown id included, gets the 14 composite
// marks barred.
ReachIdSet composite_foreign_set(std::string_view talent_id) {
  ReachIdSet foreign;
  for (const RootNodes& entry : COMPOSITE_TALENT_NODES)
    if (entry.root != talent_id) foreign.insert(entry.node_ids.begin(), entry.node_ids.end());
  return foreign;
}

Json reach_set_as_record(const ReachIdSet& set) {
  // Catalogue order, so the record reads the same on every run.
  Json out = Json::object();
  // Walking the catalogue instead of the set also drops ids that have no catalogue row.
  for (const Json& row : DMD::NODES()) {
    const std::string id = json::get_string(row, "id");
    if (set.count(id)) out[id] = true;
  }
  return out;
}

}  // namespace

std::vector<std::string> get_trigger_tags(std::string_view node_id) {
  const auto& rows = split_trigger_rows();
  const auto it = rows.find(node_id);
  return it == rows.end() ? std::vector<std::string>{} : it->second;
}

std::string dual_line(const Json& talent_root) {
  if (!talent_root.is_object()) return "";
  const Json combo = TalentDefinitions::dual_combo_of(talent_root);
  // An empty combo means no known pair. It must be told apart here, because the flag read below
  // defaults to false and would turn it into "ke".
  if (!combo.is_object() || combo.empty()) return "";
  return json::get_bool(combo, "sheng", false) ? "sheng" : "ke";
}

Json foreign_origin_nodes(std::string_view origin_id) { return reach_set_as_record(origin_foreign_set(origin_id)); }

Json foreign_talent_nodes(std::string_view talent_id, const Json& talent_root) {
  return reach_set_as_record(talent_foreign_set(talent_id, talent_root));
}

Json foreign_composite_nodes(std::string_view talent_id) { return reach_set_as_record(composite_foreign_set(talent_id)); }

// Composite marks are not covered: zalinggen gets an empty list, as its marks stand in
// COMPOSITE_TALENT_NODES.
std::vector<std::string> get_talent_exclusive_nodes(std::string_view root_id) {
  for (const RootNodes& entry : TALENT_EXCLUSIVE_NODES)
    if (entry.root == root_id) return {entry.node_ids.begin(), entry.node_ids.end()};
  return {};
}

// A row without an anchor, or with one that is not an object, counts as a mark of the single life.
bool is_cross_run_node(const Json& row) {
  const Json* anchor = json::find(row, "counter_anchor");
  return anchor && anchor->is_object() && json::get_string(*anchor, "scope") == "profile";
}

bool _triggered(std::string_view node_id, const DaoMarkContext& context) {
  const auto& rows = split_trigger_rows();
  const auto it = rows.find(node_id);
  if (it == rows.end()) return false;
  for (const std::string& tag : it->second)
    if (context.has_tag(tag)) return true;
  return false;
}

// The empty string doubles as "not failed", which evaluate_reach relies on. Tags are tested before
// the inner demon, so a life that breaks both parts of a rule is told of the first held tag only.
std::string _fail_reason(std::string_view node_id, const DaoMarkContext& context, const Json& fail_specs) {
  const Json* rule = fail_specs.is_object() ? json::find(fail_specs, node_id) : nullptr;
  if (!rule || !rule->is_object() || rule->empty()) return "";
  for (const Json& tag : json::array_ref(*rule, "tags")) {
    const std::string name = json::to_string(tag);
    if (!name.empty() && context.has_tag(name)) return tfmt("已持有「%s」", name);
  }
  // The ceiling itself is still allowed: with 12, an inner demon of 12 passes and 13 gives 心魔 13
  // 已过 12. A missing or zero ceiling must skip the test, or any inner demon above 0 would fail the
  // mark.
  const std::int64_t ceiling = json::get_int(*rule, "inner_demon_above", 0);
  if (ceiling > 0 && context.inner_demon > ceiling) return tfmt("心魔 %d 已过 %d", context.inner_demon, ceiling);
  return "";
}

Json evaluate_reach(const DaoMarkContext& context, const Json& fail_specs) {
  const Json& root = context.talent_root.is_object() ? context.talent_root : json::empty_object();
  const ReachIdSet foreign_origin = origin_foreign_set(context.origin_id);
  const ReachIdSet foreign_talent = talent_foreign_set(context.talent_id, root);
  const ReachIdSet foreign_composite = composite_foreign_set(context.talent_id);
  Json out = Json::object();
  for (const Json& row : DMD::NODES()) {
    const std::string id = json::get_string(row, "id");
    if (id.empty() || is_cross_run_node(row)) continue;
    const bool barred = foreign_origin.count(id) || foreign_talent.count(id) || foreign_composite.count(id);
    // A barred mark without a held trigger is left out of the map altogether, not listed as
    // failed. For a tianlinggen life sword_trial_sword_master is absent until the tag 剑修 is held.
    if (barred && !_triggered(id, context)) continue;
    Json entry = Json{{"state", "reach"}, {"reason", ""}};
    // Set only on barred marks that a tag let in; filter_revealed reads a missing key as false.
    if (barred) entry["rescued"] = true;
    // Rescue does not shield from the fail rules: a rescued mark can end as failed and keeps its
    // rescued flag.
    const std::string reason = _fail_reason(id, context, fail_specs);
    if (!reason.empty()) {
      entry["state"] = "failed";
      entry["reason"] = reason;
    }
    out[id] = std::move(entry);
  }
  return out;
}

// Part of the hashed text, so another format or order of the fields would reshuffle which marks a
// life is shown.
std::string _run_key(const DaoMarkContext& context) {
  return tfmt("%s|%s|%s", context.name, context.origin_id, TalentDefinitions::talent_root_display(context.talent_root));
}

// Ranks the marks by a hash of run key and mark id, takes the first `count`, then adds the
// triggered ones on top. Failed marks compete like the rest, since the state is not looked at.
Json filter_revealed(const Json& admitted, const DaoMarkContext& context, std::int64_t count) {
  if (count <= 0 || !admitted.is_object() || admitted.empty()) return admitted;
  const std::string run_key = _run_key(context);
  struct Pick {
    std::uint32_t hash;
    std::string id;
  };
  std::vector<Pick> arena;
  // Rescued marks take no place in the draw; the trigger pass below reveals them. As tags decide
  // only who is rescued, gaining one does not push an already drawn mark out while name, origin
  // and root stay the same.
  for (auto it = admitted.begin(); it != admitted.end(); ++it)
    if (!json::get_bool(it.value(), "rescued", false))
      arena.push_back({stable_hash(run_key + "|" + it.key()), it.key()});
  // The id breaks equal hashes, and ids are unique as keys of the map, so the ranking does not
  // depend on the input order.
  std::sort(arena.begin(), arena.end(), [](const Pick& a, const Pick& b) {
    return a.hash != b.hash ? a.hash < b.hash : a.id < b.id;
  });
  std::unordered_set<std::string> revealed;
  for (std::size_t i = 0; i < arena.size() && i < static_cast<std::size_t>(count); ++i) revealed.insert(arena[i].id);
  // Adds beyond the count: with 10 drawn and 3 triggered marks, one of them among the 10, the
  // result holds 12.
  for (auto it = admitted.begin(); it != admitted.end(); ++it)
    if (_triggered(it.key(), context)) revealed.insert(it.key());
  Json out = Json::object();
  for (auto it = admitted.begin(); it != admitted.end(); ++it)
    if (revealed.count(it.key())) out[it.key()] = it.value();
  return out;
}

}  // namespace xianlu::DaoMarkReachGates
