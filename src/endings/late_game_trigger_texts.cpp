// Wordings of the trigger endings.
#include "endings/late_game_trigger_endings.h"

namespace xianlu::LateGameDefinitions {

namespace {
// One-letter names keep the slot lists in the catalogue rows short enough to compare with the "%s"
// marks beside them. They are private to this file.
constexpr TriggerSlot N = TriggerSlot::Name;
constexpr TriggerSlot A = TriggerSlot::Age;
// The cause is a whole clause ending in a comma, or nothing at all, so its slot must stand where
// the sentence also reads well without it.
constexpr TriggerSlot C = TriggerSlot::Cause;
}  // namespace

// Each wording holds exactly two slots, the name first and the age second, because the catalogue
// entry gives one slot list for the whole set. A sentence that put the age first would print the
// name where the age belongs. One of the nine is picked by position, so a wording added at the end
// leaves the places of the others unchanged.
const std::vector<std::string_view>& SANXIAN_DOMINION_TEXTS() {
  static const std::vector<std::string_view> texts = {
      "%s在%s岁那年打完了最后一战。各宗掌门聚于废墟之上，立誓此后永不召唤、永不收编这位散仙。",
      "最后一剑落下时，%s已%s岁。群宗退兵百里，在山门石上刻下同一句话：此人不可招，不可惹。",
      "那一战之后，%s年届%s岁，身后再无追兵。诸宗合议，凡门下弟子，不得向此人递一张请帖。",
      "血雨停歇，%s独立峰顶，时年%s岁。各派长老低头离去，从此宗门谱上，多了一个不可提的名字。",
      "世人记得，%s在%s岁时以一人之身压服诸宗。此后千年，没有哪座山门敢说要收编散修。",
      "最后一名围攻者弃剑跪地时，%s已经%s岁。诸宗立约：此人来去，不问不拦，不召不收。",
      "群山之间，%s以%s岁之龄赢下终局。各宗盟书上只写了一行字——永不与此人为敌。",
      "当年散修，终成孤峰。%s在%s岁这年收剑，诸宗遣使赔礼，誓言再不以门规相缚。",
      "一战定乾坤，%s时年%s岁。从此各派招徒之前，都要先问一句：此人可曾与那位散仙有旧。",
  };
  return texts;
}

// The hero dies in each of these five, so the age slot is the age at death. The slots are again
// name, then age.
const std::vector<std::string_view>& SANXIAN_SLAUGHTER_TEXTS() {
  static const std::vector<std::string_view> texts = {
      "万宗合围，%s力战至灵力枯竭，殁于%s岁。此后各宗讳言其名，民间却把这一战传成了神话。",
      "%s在%s岁那年被诸宗围于绝谷，一人一剑战到最后一口气。那个名字成了禁忌，也成了传说。",
      "围山三月，%s终于倒下，年仅%s岁。宗门典籍撕去了那一页，说书人却讲了整整一百年。",
      "诸宗齐出，%s背水死战，陨于%s岁。胜者不敢立碑，败者不敢提名，只有山风记得。",
      "那一夜火光照彻千里，%s战至%s岁的最后一刻。各宗从此禁说此名，孩童却在巷口偷偷念。",
  };
  return texts;
}

// The cultivator leaves alive in these, so the age marks the year of the departure and no wording
// should speak of a death.
const std::vector<std::string_view>& SANXIAN_HERMIT_TEXTS() {
  static const std::vector<std::string_view> texts = {
      "%s在%s岁时收剑入鞘，悄然远去。围山的人冲上峰顶，只看见一座空山和一壶凉茶。",
      "大军压境的前一夜，%s已不知所踪，时年%s岁。诸宗搜遍群山，只找到一张写着「不奉陪」的字条。",
      "据说%s离开那天正满%s岁，连脚印都没留下。围剿的人面对空山，不知该向谁拔剑。",
      "剑收了，人也走了。%s在%s岁这年遁入云海，诸宗只围住了一座什么也没有的山。",
      "%s于%s岁时隐去行迹。追兵到时，洞府门开着，石桌上落满了叶子。",
  };
  return texts;
}

// The age here is that of the truce, not of a death. Any new wording must keep the name ahead of
// it, as in 停战之约由%s亲手写成，那年%s岁.
const std::vector<std::string_view>& SANXIAN_TRUCE_TEXTS() {
  static const std::vector<std::string_view> texts = {
      "%s在%s岁时收剑，与诸宗划界立约。那一道界线守了千年，无人敢越一步。",
      "最后一战没有打响。%s时年%s岁，与各宗掌门在界碑前对坐一夜，换来千年太平。",
      "%s以%s岁之龄与诸宗罢兵。界碑立在半山，碑上两行字，一行是宗门的，一行是散修的。",
      "停战之约由%s亲手写成，那年%s岁。此后千年，界碑两侧各自修行，相安无事。",
      "%s在%s岁这年放下了剑，也放下了仇。诸宗与之划山为界，约成之日，山中落了一场雪。",
  };
  return texts;
}

// The position carries the meaning: lineage_wording takes index 0 for an expectation of 3 or less,
// 1 for 8 or more, and 2 for the rest, so reordering the texts would hand players the wrong life
// story. Each text names the character twice and gives no age, matching the {N, N} of the
// sect_heaven_lineage entry. The array size is fixed at three; a text left out would leave an
// empty view in its place.
const std::array<std::string_view, 3>& SECT_HEAVEN_LINEAGE_TEXTS() {
  static const std::array<std::string_view, 3> texts = {
      "%s一生藏锋，新入门的弟子只当是位寻常师长。直到%s的名字被刻进山门石壁，才有人知道那是当年的天骄。",
      "%s从未让天骄之名落地，剑始终出鞘在前。后来山门传名，人人都说%s是宗门最锋利的那把刀。",
      "%s把半生盛名还给了宗门。此后每个新弟子入门，听的第一段门训，都出自%s之口。",
  };
  return texts;
}

// The table is built on the first call and then shared. Building it calls the loose-immortal and
// lineage functions, and since those keep their texts in function-local statics, the texts are
// ready whatever order the program's files are initialised in. The entries copy those lists of
// views, but the characters themselves stay in string literals, so no view can outlive its text.
const std::vector<TriggerEntry>& trigger_catalogue() {
  // A row reads type, title, slots, wordings. The slots must match the "%s" marks of each wording
  // in number and order, and nothing at compile time checks this: core_failure_stop needs {N, A,
  // N} because its sentence returns to the name after the age. The type is the lookup key and must
  // be unique, since the search returns at the first match and would never reach a second row.
  // Titles may repeat, as killed_by_enemy and battle_death show. A type of the tribulation family
  // placed here would be used only when no route answers for it.
  static const std::vector<TriggerEntry> catalogue = {
      // General ends of a life.
      {"lifespan_exhausted", "寿终正寝", {N, A}, {"%s于%s岁寿元耗尽，灯油燃尽之时，双目安然合上。"}},
      {"old_age", "天年已尽", {N, A},
       {"%s活过了两百年仍未飞升，%s岁时静静离世，邻里都说那是一场安静的坐化。"}},
      {"dao_stagnation", "道途渐尽", {N, A},
       {"%s在%s岁时做完最后一次功课，洞府石门从里面合上，再也没有打开。"}},
      {"core_failure_stop", "丹门止步", {N, A, N},
       {"结丹失败后，%s在%s岁那年亲手划去了这个目标。%s说，路是自己停下的，不是败下的。"}},
      {"dao_faded", "无垢无成", {N, A},
       {"%s在%s岁时收拾行囊离去，命灯再没亮过，仿佛从没有人记挂过这一生。"}},
      // Violent deaths and backlashes.
      {"inner_demon_death", "走火入魔", {C, N, A},
       {"%s%s真气逆行，经脉自内寸寸崩裂，殁于%s岁。"}},
      {"killed_by_enemy", "横死仇杀", {N, A},
       {"%s修为散尽，仇家寻上门来，一剑横过咽喉，终年%s岁。"}},
      {"battle_death", "横死仇杀", {N, A},
       {"%s卷入一场不死不休的厮杀，退路已断，战至%s岁的最后一刻。"}},
      {"mortal_luck_backlash", "香火反噬", {N, A},
       {"%s借凡人气运与香火续命多年，%s岁那年，这笔债连本带利被收了回去。"}},
      {"blood_artifact_backlash", "血祭反噬", {N, A},
       {"%s想斩断器灵，古宝却反饮其血。%s岁这年众人才明白，这具身子本就是它等候已久的祭品。"}},
      // Demon path and loose immortal.
      {"demonic_path_bound", "魔心成道", {N, A},
       {"%s在%s岁时认定魔心即是大道，开创一脉魔门，门下弟子学的第一件事，便是记住这个名字。"}},
      {"sanxian_dominion", "独断万古", {N, A}, SANXIAN_DOMINION_TEXTS()},
      {"sanxian_slaughter", "万宗围杀", {N, A}, SANXIAN_SLAUGHTER_TEXTS()},
      {"sanxian_hermit", "散仙遁世", {N, A}, SANXIAN_HERMIT_TEXTS()},
      {"sanxian_truce", "罢兵之约", {N, A}, SANXIAN_TRUCE_TEXTS()},
      // hanmen
      {"hanmen_mortal_legacy", "一生未入道", {N},
       {"%s终生未能引气入体，却留下一份凡人手录的残法。多年后，一个后人正是凭它踏上了仙途。"}},
      {"hanmen_lamp_faded", "残灯未灭", {N},
       {"%s到最后也没能引气。最后一夜仍在灯下翻那本残诀，书页停在「引气」那一篇。"}},
      {"hanmen_failed_last_breath", "最后引气", {N},
       {"最后一次引气还是失败了。%s笑着合上残卷，和命数吵了一辈子的架，到此为止。"}},
      {"hanmen_jianghu_hero", "江湖大侠", {N, N, N, N, N},
       {"%s行走江湖数十年。提起%s，村村都有人记得；说起%s，酒肆里总有人举杯。%s老了，把刀挂在墙上，%s的故事却还在传。"}},
      {"hanmen_martial_master", "武道宗师", {N},
       {"%s在破庙旧址上开了一座武馆，穷人家的孩子在这里学会了第一口气、第一记拳。"}},
      {"hanmen_school_founder", "立派祖师", {N, N},
       {"%s把走过的路交给了后来人。门派立起来后，弟子们每逢初一，都要为祖师%s上一炷香。"}},
      {"hanmen_family_ancestor", "凡族始祖", {N, N, N},
       {"%s白手起家，成了一族之祖。族谱第一页写着%s的名字，可夜深时，%s想的仍是那半页残法。"}},
      {"hanmen_fame_bound", "红尘未离", {N, N},
       {"%s有了宅院、徒弟和儿孙，再不提成仙二字。只是梦里，%s还会翻动那半卷残书。"}},
      {"hanmen_late_dao_return", "斩断尘缘", {N},
       {"%s放下名利，回到那盏旧灯前。这一回，比年少时更看得清脚下的路。"}},
      // rural
      {"rural_mountain_hermit", "归山传道", {N},
       {"%s在旧村外搭了间草屋，把一身本事教给上门求教的人，从此那座山上再没闹过妖祟。"}},
      {"rural_village_elder", "守村百年", {N, N, N},
       {"%s走得再远，心也一直系在故村。村里人说，%s在，村子的魂就在；%s走了，村口那棵树也落了一夜的叶。"}},
      {"rural_hermit_wanderer", "山水散人", {N, N},
       {"%s斩断乡土牵挂，一颗心早已走在千山万水之间。最后关于%s的，只剩樵夫口中的一段闲话。"}},
      {"rural_vein_guardian", "护脉者", {N},
       {"世人当%s是个隐者，其实这些年，是这人守着养活全村的那条地脉。"}},
      // clan_branch
      {"clan_branch_restorer", "重立家法", {N, N},
       {"%s晚年重立家法，偏院一脉从此挺直了腰。再没人说%s只是活在主家影子里的旁支。"}},
      {"clan_branch_line_carrier", "一身当族", {N, N},
       {"%s把族谱带进洞府的暗室，一人便是一族。只要%s还在，这个姓氏就没有断。"}},
      {"clan_branch_genealogy_fame", "谱上留名", {N},
       {"%s的名字留在了族谱上，族学里的孩子翻到这里，总要问一句这是谁。"}},
      {"clan_branch_oath_severed", "了断家因", {N, N},
       {"%s与家族断得干干净净。此后凡是写着家族事的信，%s一封也没再拆开。"}},
      {"clan_branch_debt_repaid", "偿清家因", {N},
       {"%s连本带利还清了家族旧债，那日祠堂古钟自鸣三声。"}},
      {"clan_branch_clan_fame", "凡族之望", {N, N},
       {"%s当年在演武场挣下的体面，一生都没褪色。主家的席上，始终给%s留着一个上座。"}},
      // royal_orphan
      {"royal_orphan_released", "斩旧国因", {N, N},
       {"%s亲手放下了那方王印。追杀的人一夜散去，从此再没有人叫%s一声殿下。"}},
      {"royal_orphan_hidden_life", "隐姓一生", {N},
       {"%s把旧姓藏了一辈子，枕下那方印早已磨得看不清字。"}},
      {"royal_orphan_people_debt", "庇护一方", {N},
       {"%s没有复国，却开了一座粮仓，养活了三千旧民。"}},
      {"royal_orphan_unfulfilled", "复国遗恨", {N},
       {"%s临终仍攥着那半方残印，复国的大业终究没能成。"}},
      {"royal_orphan_restored", "故国重光", {N},
       {"%s重开太庙，以帝礼告祭先祖。后来人们发现，那张龙椅早被改成了一方蒲团。"}},
      // exile_people
      {"exile_people_free_settlement", "荒边立寨", {N},
       {"%s在旧矿场外立起一座新寨，寨规第一条便是：不许随手抽鞭。"}},
      {"exile_people_wasteland_hero", "荒原大侠", {N, N, N, N, N},
       {"%s以一副硬骨头走遍荒原。马匪见了%s要让路，骨市里提到%s要举杯。有人问%s是谁，老人只说：%s是荒原自己养出来的侠。"}},
      {"exile_people_blood_debt", "血债成规", {N, N},
       {"%s以铁律治理荒边，那些规矩比当年的鞭子还冷。后来的人只记得%s定下的法，不记得那些法是拿什么换来的。"}},
      {"exile_people_sand_vow", "沙路独行", {N, N},
       {"%s不称王，也不求人。那块锈牌挂在界碑上，%s独自往天门的方向走去。"}},
      // daoist_disciple
      {"daoist_incense_legacy", "香火传灯", {N},
       {"%s走后，旧观的钟声依旧，照着迷路的人找到一盏灯。"}},
      {"daoist_wandering_talisman", "游方符箓", {N, N},
       {"%s背着旧经和符水云游四方。风雨夜里，总有人说听见了%s的诵经声。"}},
      {"daoist_empty_name", "清名成执", {N},
       {"%s一生守着“清名”二字，也封住了所有尘世的念想。那盏灯，从此再照不出回去的路。"}},
      {"daoist_temple_keeper", "守观一生", {N},
       {"%s在旧观里过完了一生。交出钥匙时只有一个请求：别让那盏灯灭了。"}},
      // tomb_guardian
      {"tomb_guardian_oath_lantern", "守灯传誓", {N},
       {"%s守着古墓与长明灯直到最后，把誓言交到了下一个人手里。"}},
      {"tomb_guardian_hidden_tablet", "碑阴留名", {N, N},
       {"%s没有拿古墓的秘密换一条捷径。石碑背面，只刻了小小一行%s的名字。"}},
      {"tomb_guardian_oath_buried", "破誓入冢", {N},
       {"%s推开了那扇不该开的石门。从那以后，墓道里少了一盏灯。"}},
      // sect_heaven_chosen
      {"sect_heaven_lineage", "山门传名", {N, N}, {SECT_HEAVEN_LINEAGE_TEXTS()[2]}},
      {"sect_heaven_peer_legend", "同辈共席", {N},
       {"%s晚年与同代的对手们共坐一席讲道，当年争过的名次，谁也不再提起。"}},
      {"sect_heaven_name_backlash", "盛名成劫", {N, N},
       {"%s被来得太早的盛名困住了一生。「天骄」二字，最终成了%s解不开的心劫。"}},
      // medicine_child
      {"medicine_child_healer_legacy", "悬壶留名", {N, N},
       {"%s以药救人无数。医馆那盏灯从没熄过，病人进门，先念一声%s的名字。"}},
      {"medicine_child_poison_backlash", "丹毒反噬", {N},
       {"%s与毒斗了一辈子，积在骨血里的丹毒却一年年反噬回来，耗尽了最后的寿数。走的那夜，旧炉还温着，案上还有半张解方没写完。"}},
      {"medicine_child_apothecary", "药王遗风", {N},
       {"%s守着一间药庐，每味药都熬到恰好的火候。人走了，屋里只剩满室药香。"}},
      {"medicine_child_life_for_all", "舍寿救众", {N},
       {"大疫最深时，%s燃尽寿元，换回了万家重新点亮的灯火。"}},
  };
  // The reference stays valid until the program ends, so the builder can walk the entries without
  // copying them. Row order affects only how long the linear search takes, so a new row can join
  // its family anywhere.
  return catalogue;
}

}  // namespace xianlu::LateGameDefinitions
