// RunScoreDefinitions: the short comments, one line each, and the families
// the ending types fall into.

#include "progression/run_score_definitions.h"

namespace xianlu::RunScoreDefinitions {

// Holds the wording of a life's one-line comment as constant tables. The scoring code reads them
// in two steps: COMMENT_FAMILIES turns an ending type into a family, then the family and the
// score's band pick lines from SHORT_COMMENT and SHORT_COMMENT_EXTRA. The family strings are the
// only link between the tables, so a misspelt one raises no error and simply finds no row. Each
// table is built on its first call and then shared by reference. DEFAULT_COMMENT is what remains
// when a family has no row in SHORT_COMMENT.
const std::string_view DEFAULT_COMMENT = "一生落幕，自有其意义。";

// Each row gives a family, then its high, mid and low lines in that order. A COMMENT_PLACEHOLDER
// is not shown: short_comment puts the mid line in its place and _comment_pool leaves it out. A
// "natural" life scoring 85 therefore has the mid line as its base text, while its pool holds just
// the extra lines.
const std::vector<FamilyComments>& SHORT_COMMENT() {
  static const std::vector<FamilyComments> COMMENTS = {
      {"ascended", "白日飞升，此生圆满无憾。", "飞升虽成，回望仍有遗珠。", "侥幸登天，根基尚欠火候。"},
      {"spouse_ascended", "携手登天，道侣同证长生。", "双双飞升，一路相扶至此。", "同登仙门，只是来路坎坷。"},
      {"heart_demon_ascension", "斩尽心魔，一念清明登天。", "心魔虽斩，飞升略显仓促。", "与心魔同归天门，险之又险。"},
      {"demonic_ascension", "以魔破界，天道亦为之让。", "堕魔登天，毁誉皆由后人。", "魔焰冲霄，破界而去。"},
      {"legacy_chosen", "道留人间，薪火自有传人。", "未登天门，道已托付后人。", "留道于世，可惜所托平平。"},
      {"legacy_seated", "坐化传道，一讲成千秋。", "坐化讲道，余音尚在山中。", "临终传道，听者寥寥。"},
      {"half_ascended", "半步飞升，已见天门一角。", "天门半开，终究留在人间。", "差之半步，憾意难平。"},
      {"tribulation_fail", COMMENT_PLACEHOLDER, "天门不纳，雷火中陨落。", "劫云压顶，终究未能挺过。"},
      {"demonic", COMMENT_PLACEHOLDER, "心魔噬主，一念成灰。", "执念太深，终被心魔吞没。"},
      {"natural", COMMENT_PLACEHOLDER, "寿元耗尽，平静落幕。", "岁月无情，修行未竟。"},
      {"unfinished", COMMENT_PLACEHOLDER, "故事未完，留待下回分解。", "卷已收笔，路才走到一半。"},
      {"worldly", COMMENT_PLACEHOLDER, "名利缠身，红尘未离。", "困于红尘，道心蒙尘。"},
      {"violent", COMMENT_PLACEHOLDER, "横祸临身，壮志未酬。", "死于非命，令人扼腕。"},
      {"sanxian", "散仙之身，逍遥天地间。", "不入天门，自在人间称仙。", "散仙之路，孤寂漫长。"},
      {"dao_fall", COMMENT_PLACEHOLDER, "道途中断，功亏一篑。", "破境失败，身死道消。"},
      {"origin_legacy", "出身成就一生，名留一方。", "不负来处，留下一段佳话。", "出身的路走完了，未尽其才。"},
      {"foundation", "破境功成，前程不可限量。", "境界已成，仙途初启。", "勉强破境，根基尚浅。"},
  };
  return COMMENTS;
}

// Alternatives that join the SHORT_COMMENT line of the same family and band. A pair without a row
// yields an empty pool and so a fixed comment: "ascended" has no rows, and "worldly" varies in the
// mid band alone. Keep one row per pair, because _comment_pool uses the last match and would drop
// the lines of an earlier one. Text order matters too, since the seed's hash picks by position.
const std::vector<ExtraComments>& SHORT_COMMENT_EXTRA() {
  static const std::vector<ExtraComments> EXTRA = {
      {"legacy_chosen", "high", {"一身道果，尽数留与人间。", "天门在前，回身把道交出。"}},
      {"legacy_chosen", "mid", {"道统未绝，足慰平生。", "把路让给后人，也是一种成全。"}},
      {"legacy_seated", "high", {"最后一讲，满山皆是弟子。", "坐化之时，道音绕梁三日。"}},
      {"legacy_seated", "mid", {"传道一场，也算不负此生。", "话说完了，人也安心走了。"}},
      {"half_ascended", "high", {"离天只差半步，亦是传奇。", "半只脚已踏进了天门。"}},
      {"half_ascended", "mid", {"门已推开，人未走进。", "只差一步，留给下一世。"}},
      {"tribulation_fail", "high", {"渡劫虽败，此生已至绝顶。", "雷劫之下，虽败犹荣。", "敢迎天劫者，本就不凡。"}},
      {"tribulation_fail", "mid", {"九重雷劫，差了最后一道。", "天雷落下，道果成灰。"}},
      {"tribulation_fail", "low", {"劫数未满，强渡而亡。", "未做准备，便迎了天雷。"}},
      {"demonic", "high", {"走到魔道尽头，也算一种道。", "魔心成道，世人不敢轻议。", "纵是入魔，也入得惊天动地。"}},
      {"demonic", "mid", {"心魔压不住，前功尽弃。", "一念之差，堕入魔障。"}},
      {"demonic", "low", {"心魔早生，无人点醒。", "未修心性，先被心吞。"}},
      {"natural", "high", {"寿终正寝，一生无愧于心。", "岁月尽处，回首皆是风景。", "善始善终，此生足矣。"}},
      {"natural", "mid", {"寿数到头，不悲不喜。", "光阴用尽，余温尚存。"}},
      {"natural", "low", {"匆匆一生，来不及回头。", "修行未成，寿元先尽。"}},
      {"unfinished", "high", {"正当盛时，卷册先满。", "未尽之篇，最是引人遐想。", "人还在路上，卷先合上。"}},
      {"unfinished", "mid", {"此卷已满，前路犹长。", "写到这里，墨已用尽。"}},
      {"unfinished", "low", {"才起了头，便已收尾。", "草草一卷，尚待续写。"}},
      {"worldly", "mid", {"一生浮名，终是过眼云烟。", "红尘太暖，舍不得离开。"}},
      {"violent", "mid", {"刀光之下，一生戛然而止。", "意外来得太快，来不及告别。"}},
      {"violent", "low", {"仇家未散，命丧途中。", "未及成名，先遭横死。"}},
      {"sanxian", "high", {"无拘无束，独立于天道之外。", "散仙一怒，万宗噤声。"}},
      {"sanxian", "mid", {"不求飞升，只求自在。", "天门不去，人间自留。"}},
      {"sanxian", "low", {"散仙虽成，心中仍有憾。", "孤身散仙，无人同行。"}},
      {"dao_fall", "mid", {"冲关太急，道基难承。", "一步之差，前功尽弃。"}},
      {"dao_fall", "low", {"根基未稳，强行破境。", "天不假年，道陨中途。"}},
      {"origin_legacy", "mid", {"来处的故事，由这一生写完。", "没走远，却走得扎实。"}},
  };
  return EXTRA;
}

// Searched from the front by _family_from_type, so a type entered under two families would keep
// the earlier one. Types and families are separate names even where they look alike: the type
// "tribulation_failed" belongs to the family "tribulation_fail".
const std::vector<std::pair<std::string_view, std::string_view>>& COMMENT_FAMILIES() {
  static const std::vector<std::pair<std::string_view, std::string_view>> FAMILIES = [] {
    // Grouped by family for easier editing. A family named here needs a row in SHORT_COMMENT, or
    // its lives fall back to DEFAULT_COMMENT.
    const std::pair<std::string_view, std::vector<std::string_view>> rows[] = {
        {"ascended", {"ascended"}},
        {"spouse_ascended", {"spouse_ascended"}},
        {"heart_demon_ascension", {"heart_demon_ascension"}},
        {"demonic_ascension", {"demonic_ascension"}},
        {"legacy_chosen", {"legacy_chosen"}},
        {"legacy_seated", {"legacy_seated"}},
        {"half_ascended", {"half_ascended", "ascension_unresolved"}},
        {"tribulation_fail", {"karma_tribulation_failed", "heart_tribulation_failed", "tribulation_failed"}},
        {"demonic", {"demon_death", "demonic_path_bound", "inner_demon_death"}},
        {"natural",
         {"mortal_old_age", "qi_lifespan_end", "foundation_lifespan_end", "lifespan_exhausted", "old_age",
          "dao_stagnation", "dao_faded", "golden_core_lifespan_end", "nascent_lifespan_end", "spirit_lifespan_end",
          "daoti_void_passing", "destined_fate_passing", "mortal_martial_sage", "hanmen_lamplight_out",
          "medicine_furnace_cold", "rural_vein_guardian"}},
        {"unfinished", {"run_cap", "late_path_unfinished"}},
        {"worldly", {"hanmen_fame_bound"}},
        {"violent", {"heng_death", "killed_by_enemy", "battle_death", "sanxian_slaughter", "pursuit_death"}},
        {"sanxian", {"sanxian_dominion", "sanxian_hermit", "sanxian_truce"}},
        {"dao_fall",
         {"breakthrough_death", "heaven_envied_fall", "sword_soul_fall", "qiling_mourn_fall", "royal_bloodline_ends",
          "royal_dream_ashes", "destined_fate_fall"}},
        {"origin_legacy",
         {"clan_branch_line_carrier", "hanmen_jianghu_hero", "hanmen_martial_master", "hanmen_school_founder",
          "hanmen_family_ancestor", "hanmen_late_dao_return", "rural_mountain_hermit", "rural_village_elder",
          "rural_hermit_wanderer", "clan_branch_restorer", "royal_orphan_released", "royal_orphan_hidden_life",
          "royal_orphan_people_debt", "royal_orphan_unfulfilled", "royal_orphan_restored",
          "exile_people_free_settlement", "exile_people_sand_vow", "exile_people_wasteland_hero",
          "daoist_incense_legacy", "daoist_wandering_talisman", "daoist_temple_keeper", "tomb_guardian_oath_lantern",
          "tomb_guardian_hidden_tablet", "sect_heaven_lineage", "sect_heaven_peer_legend",
          "medicine_child_healer_legacy", "medicine_child_life_for_all", "medicine_child_apothecary",
          "exile_people_blood_debt", "daoist_empty_name", "sect_heaven_name_backlash", "hanmen_mortal_legacy",
          "hanmen_lamp_faded", "hanmen_failed_last_breath", "tomb_guardian_oath_buried",
          "medicine_child_poison_backlash", "clan_branch_clan_fame", "clan_branch_genealogy_fame",
          "clan_branch_oath_severed", "clan_branch_debt_repaid", "mortal_luck_backlash", "blood_artifact_backlash"}},
        {"foundation", {"golden_core_success", "foundation_success"}},
    };
    // Flattened to one pair per type, in row order. The views point at string literals, which
    // outlive the local rows, so they stay valid after the lambda returns.
    std::vector<std::pair<std::string_view, std::string_view>> out;
    for (const auto& [family, types] : rows)
      for (std::string_view t : types) out.emplace_back(t, family);
    return out;
  }();
  return FAMILIES;
}

}  // namespace xianlu::RunScoreDefinitions
