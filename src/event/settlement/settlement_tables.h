/*
 * Supplies the ids, wording and numbers that the settlement works with, as compile-time constants;
 * it has no methods and no state of its own. Methods of the inheriting class read them
 * unqualified: `_resolve_silent`, for instance, compares a card's id with the event ids here to
 * choose its extra steps. Texts that hold `%s` or `%d` are patterns to be filled before they are
 * shown, and the others can stand as they are. The keyed tables are plain arrays of pairs without
 * a look-up, so the reader must handle a key that has no row.
 */
#pragma once
// The settlement's fixed tables: card kinds, card ids, texts and tunings,
// grouped by the part of the settlement that reads them. `EventSettlement`
// inherits them, so callers keep naming them `EventSettlement::NAME`.

#include <array>
#include <cstdint>
#include <string_view>
#include <utility>

namespace xianlu {

// All members are static, so inheriting them adds no data to an object. The array sizes are
// written by hand: one row too many fails to compile, but one too few compiles and leaves an empty
// entry at the end. Change the size together with the rows.
struct EventSettlementTables {
  // --- the outcomes and the card kinds
  static constexpr std::string_view INVALID_OPTION_TEXT = "无效选项";
  static constexpr std::string_view FLOW_ERROR_TEXT = "流程异常，请返回标题重新开始。";
  // The 23 card kinds, in the order of their resolvers.
  static constexpr std::array<std::string_view, 23> CARD_KINDS = {
      "silent",        "choice",           "fate_chain",          "dao_invitation",   "egg_offer",
      "breakthrough",  "breakthrough_roll", "qi_chain",           "fd_chain",         "gc_chain",
      "ys_chain",      "st_chain",         "tribulation",         "tribulation_roll", "theme_tree",
      "injury_recovery", "breakthrough_ripple", "first_whisper",  "lifespan_stage",   "sutra_choice",
      "xu_awakening",  "tian_awakening",   "sword_awakening"};

  // --- the beat pipeline
  static constexpr std::int64_t GC_POACH_TRIGGER_PERMILLE = 300;
  static constexpr double XU_ZHUANGDING_MID_PROGRESS = 0.4;
  static constexpr std::int64_t FILLER_MIN_BEAT_GAP = 2;
  // Quiet lines for a silent card that says nothing; "%s" is the years, in Chinese numerals.
  static constexpr std::array<std::string_view, 16> FILLER_YEARS_TEXTS = {
      "山中无甲子，门外的日影斜了又正，不觉已是%s年。",
      "檐下听了%s年的雨，听到檐角的铜铃都生了绿锈。",
      "灶膛里的火旺了又熄，熄了又旺，锅底熏得乌黑时，已过了%s年。",
      "山风吹过崖前那株老松，一吹便是%s年，松针落了满地。",
      "揽镜自照，镜中人的眉眼又沉静了几分，原来又是%s年过去。",
      "门前石阶被来往的脚步磨得发亮，算来已有%s年。",
      "屋后的溪水不舍昼夜，流走了%s年光阴，却流不走水底那块青石。",
      "灯芯剪了一茬又一茬，灯下的身影，一坐就是%s年。",
      "铜漏一滴一滴数着时辰，不觉数过了%s年，你才抬头望了一眼窗外。",
      "蒲团上的积尘拂了又落，落了又拂，不知不觉%s年。",
      "看了%s年的云，山头的云聚了又散，与你初来时并无两样。",
      "井绳在辘轳上磨出深深的槽，打水的日子，过去了%s年。",
      "一场雪落了，又化了，再落时，已过了%s年。",
      "日子一天叠着一天，像案头越摞越高的旧经卷，转眼便是%s年。",
      "药圃里的灵草种了又收，收了又种，算来足有%s年。",
      "案上那盏茶凉了，你才发觉，这一坐已是%s年。"};
  // Option labels that count as a retreat for the wind-walker tag.
  static constexpr std::array<std::string_view, 8> MUTANT_RETREAT_KEYWORDS = {
      "脱身", "撤退", "撤离", "退走", "遁走", "逃离", "避其锋芒", "走为上"};
  // Fortune-gate multipliers by fortune grade; any other grade counts 1.0.
  static constexpr std::array<std::pair<std::string_view, double>, 4> FORTUNE_GATE_MULTIPLIERS = {
      {{"thin", 0.7}, {"deep", 1.25}, {"fated", 1.5}, {"heaven", 1.8}}};
  static constexpr std::string_view DEFAULT_FAIL_TEXT = "这一步没能走通。";
  static constexpr std::string_view SCARECROW_RELIC_ID = "substitute_scarecrow";
  // The wording states that half of the damage was taken away. If the relic's share changes, this
  // text must change with it.
  static constexpr std::string_view SCARECROW_HISTORY_TEXT =
      "生死一线之际，怀中的替劫草人应声碎作草屑，替你挡去了一半的损伤。";
  static constexpr std::string_view DEMON_PRESSURE_HISTORY_TEXT =
      "岁月无声，劫气暗涌，心底那点魔念又深了几分。";
  // The plus sign is part of the pattern, so it suits an increase: 3 reads "+3", while -3 would
  // read "+-3".
  static constexpr std::string_view AGE_PRESSURE_CHIP = "岁月催魔 心魔+%d";
  static constexpr std::string_view JIEQI_PRESSURE_CHIP = "劫气临身 心魔+%d";
  static constexpr std::string_view CULTIVATION_GAIN_CHIP = "年岁修行·修为+%d";

  // --- history entries
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 15> MILESTONE_LABELS = {{
      {"battle", "生死一战"},
      {"fortune", "仙缘奇遇"},
      {"choice", "关键抉择"},
      {"bond", "结缘"},
      {"mentor", "拜师"},
      {"escape", "遇险脱困"},
      {"fame", "成名之战"},
      {"turning", "人生变故"},
      {"last_stand", "破釜沉舟"},
      {"refine", "心魔炼化"},
      {"tribulation", "渡劫"},
      {"finale", "人生大事"},
      {"dao", "取号定名"},
      {"shentong", "神通觉醒"},
      {"daoze", "道则觉醒"},
  }};
  // Four stages (found, core, nascent, spirit) with three lanes each (open, mid, assist) make the
  // twelve names. A new stage needs three rows and a size of 15.
  static constexpr std::array<std::string_view, 12> ASSIST_CHAIN_LANES = {
      "found_open",   "found_mid",   "found_assist",   "core_open",   "core_mid",   "core_assist",
      "nascent_open", "nascent_mid", "nascent_assist", "spirit_open", "spirit_mid", "spirit_assist"};
  static constexpr std::string_view GC_DAOHAO_EVENT_ID = "event:v19.gc.daohao";

  // --- card ids with a meaning of their own
  static constexpr std::string_view ENDING_EPILOGUE_EVENT_ID = "event:v19.ending_epilogue";
  // `_resolve_silent` sets `demon_warning_done` when it settles a card with this id. The match is
  // on the exact string, so the id in the card data must change together with this one, or the
  // card settles without leaving its mark.
  static constexpr std::string_view DEMON_WARNING_EVENT_ID = "event:v19.demon_warning";
  // While the life still runs, settling this card makes `_resolve_silent` carry out the deferred
  // demon death and put the ending, if there is one, in the outcome.
  static constexpr std::string_view DEMON_DEATH_CARD_EVENT_ID = "event:v19.demon.death_card";
  static constexpr std::string_view DEMON_PATH_CHOICE_EVENT_ID = "event:v19.demon_path.choice";
  static constexpr std::string_view DEMON_LURE_FD_EVENT_ID = "event:v19.demon.fd.lure";
  static constexpr std::string_view DEMON_LURE_GC_EVENT_ID = "event:v19.demon.gc.lure";
  // The four ids differ in the middle (mortal, qi, fd, gc) and share their tail, so a test on a
  // common prefix would not pick them out; they are listed in full.
  static constexpr std::array<std::string_view, 4> HERB_BREW_EVENT_IDS = {
      "event:v19.mortal.medicine.herb.brew", "event:v19.qi.medicine.herb.brew",
      "event:v19.fd.medicine.herb.brew", "event:v19.gc.medicine.herb.brew"};
  static constexpr std::string_view ROYAL_PRESS_EVENT_ID = "event:v19.fd.royal.hunt.press";
  static constexpr std::string_view YS_SHENTONG_EVENT_ID = "event:v19.ys.shentong";

  // --- the breakthrough card and roll
  static constexpr std::string_view BREAKTHROUGH_DELAY_DEFAULT_TEXT = "你决定再准备准备。";
  // A beginning to match, not a whole name. It has no closing separator, so a prefix test also
  // accepts longer words that start with these letters.
  static constexpr std::string_view XU_RETURN_PREFIX = "xu_return";
  static constexpr std::string_view TALISMAN_RESCUE_TEXT = "破境失控之际，破境护符自行燃尽，替你护住一线气机——%s";
  static constexpr std::string_view DIVIDEND_NOTE_TEXT = "一灵之惠：%s";
  static constexpr std::string_view RESONANCE_CHIP_TEXT = "玄机·天人感应";
  // Takes text, unlike the `%d` chips above: the amount must be turned into a string before it is
  // filled in.
  static constexpr std::string_view RESONANCE_ASSIST_CHIP = "助力 +%s";
  static constexpr std::string_view RESONANCE_TEXT =
      "功败垂成的一刹，耳边隐约一声轻响，仿佛有人在账簿上勾去一笔，把这场劫数揽了过去。修为未损，心魔未生，反倒多得了一桩机缘。";
  // Two strings go in, in this order: the number of years, which stands before 年, then the remark
  // after the dash. Both have the same type, so swapping them would still compile and only garble
  // the sentence.
  static constexpr std::string_view LIFESPAN_LOSS_TEXT = "此败折寿%s年——%s";
  static constexpr std::string_view LIFESPAN_LOSS_TAIL_DEEP = "折损虽痛，家底还厚——这样的败仗，尚经得起几场。";
  // The three tails run from mild to grave. This one tells the player that one or two more defeats
  // can be borne at most, so the choice between them has to agree with the years that are left.
  static constexpr std::string_view LIFESPAN_LOSS_TAIL_SOME = "折损不小。照这般家底，至多再有一两场可输了。";
  static constexpr std::string_view LIFESPAN_LOSS_TAIL_LAST = "寿数见底在即——再败一场，怕就真的没有了。";
  // The percentage is already spelled out as 百分之, so the argument is the bare number: "5" reads
  // well, "5%" would say it twice.
  static constexpr std::string_view YIZE_GAIN_TEXT = "此关之憾化作遗泽——来世再冲此关，把握添百分之%s。";
  static constexpr std::string_view XUAN_REFUND_TEXT =
      "鬼门关前，那缕古老的气息又响了一声，替你把寿元补上了些许。这笔账记下了，待破境之日，须连本带利还清。";
  // The first four texts name their own gate and fit that stage alone. The last speaks just of
  // "this gate", so its wording suits any stage.
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 5> BREAKTHROUGH_DEATH_TEXTS = {{
      {"foundation", "气血再也提不起来了。你倒在筑基关前，道基未成，一身修为随最后一口气散回天地。"},
      {"golden_core", "气血再也提不起来了。丹火在你体内反噬成灾，你终究没能走过结丹这道关。"},
      {"nascent_soul", "气血再也提不起来了。金丹碎了，元婴却没能生出来，你的路断在了碎丹成婴的那一刻。"},
      {"spirit_transformation", "气血再也提不起来了。元婴化神未成，神魂四散，你的道止步于化神关前。"},
      {"", "气血再也提不起来了。你倒在了这道关口前，再也没能起身。"}}};

  // --- the sect lanes of the qi chain
  static constexpr std::array<std::string_view, 3> HIDDEN_ROOT_REVEAL_LINES = {
      "入门验根那日，测灵石上浊光褪尽，透出一线纯粹的%s光——你身上的杂根，原是一层遮掩。",
      "长老按着你的脉门沉吟良久，忽然失声：“浊根之下，藏着一条%s灵根！”",
      "山门灵泉洗去一身浊气，丹田里那缕%s之气终于显出本相，清亮得叫人不敢直视。"};

  // --- the Dao-title changes
  static constexpr const char* DEMON_TITLE_HISTORY_TEXT = "魔号告天";
  // A plain `const char*`, unlike most texts here: `==` between two of these compares addresses,
  // so wrap one in a `string_view` before comparing the wording.
  static constexpr const char* DAO_TITLE_UPGRADE_HISTORY_TEXT = "新号告天";

  // --- the mortal road
  // Consolation after a missed fate riddle, when the contract compensates the miss.
  static constexpr std::array<std::string_view, 3> FATE_MISS_LINES = {
      "仙缘断在这里，你却没有断。", "这一回没接住的机缘，天地替你记着，留给后面的路。",
      "门在眼前合上了。你站了一会儿，拍拍衣上的尘土，照旧往前走。"};

  // --- the late-life Dao attempt
  static constexpr std::string_view LATE_DAO_OPENED_NOTE = "（仙门竟为你开了一条缝。）";
  // The full-width brackets belong to the note, so whoever adds it to a text must not add another
  // pair.
  static constexpr std::string_view LATE_DAO_CLOSED_NOTE = "（仙门紧闭，你叩到指节渗血，终究无应。）";

  // --- the last years
  static constexpr std::string_view LIFESPAN_RETIRED_REST_TEXT =
      "你想到这里，不由失笑：修为早已散尽，哪里还有关可冲？不如安安稳稳，把剩下的日子过完。";
  static constexpr std::string_view LIFESPAN_DEMON_REST_TEXT =
      "你刚要闭关，心魔已先一步叩响了门。这条路早就走偏了，剩下的年岁，还是留给自己吧。";

  // --- the Daoist intercept
  static constexpr std::string_view DAOIST_INTERCEPT_EVENT_ID = "event:v19.daoist.intercept";
  static constexpr std::string_view DAOIST_INTERCEPT_LATE_TEXT = "时机已过。";
  static constexpr std::string_view DAOIST_SUBSTITUTE_TEXT =
      "替身符烧成了灰，纸人替你挨下了这一劫。你踉跄几步，站住了——还活着。";
};

}  // namespace xianlu
