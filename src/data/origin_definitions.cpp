/*
 * Keeps the playable origins as typed literals, turns them once into a JSON table keyed by id, and
 * answers every query from that table. A query first resolves its text, an id or an older name, to
 * an id and then reads that row; unknown text mostly gives empty results, while
 * character_origin_data falls back to hanmen. The table and the cached character records are not
 * written again once built, which is why references to them can be handed out. Variant and
 * biography draws use the shared global_rng, so the number and order of those calls affect later
 * draws.
 */
#include "data/origin_definitions.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <utility>

#include "core/random.h"
#include "core/text.h"

namespace xianlu {

namespace {

using Strings = std::vector<std::string>;
using StatList = std::vector<std::pair<std::string, int>>;

// legacy_origin is more than a label: variant_in accepts it as a way to ask for this variant, and
// the character record stores it.
struct VariantRow {
  std::string id, name, legacy_origin, description;
};

// Holds just the texts that differ between possessions; build_row adds the shared content_type and
// an empty stat_modifiers object.
struct PossessionRow {
  std::string id, name, rarity;
};

// One origin as written below; turned into its JSON row once.
struct OriginRow {
  // The id is the table key and is also built into the icon path and the first content tag.
  // build_row compares it with literals too, so renaming an origin touches all of these.
  std::string id, name, rarity;
  // When the row has none, character_origin_data reports "white", as for royal_orphan and
  // medicine_child.
  std::string talent_rank_floor;  // "" = the row has none
  std::string unlock_state, unlock_label, unlock_hint;  // hint "" = absent
  std::string difficulty, power;
  // The same pair that get_age_range falls back to for an unknown origin.
  int age_lo = 14, age_hi = 18;
  // format_stat_modifiers prints a stat only if its name is in that method's own list; a new stat
  // name must be added there to be shown.
  StatList modifiers;
  Strings positioning_tags;
  Strings extra_visible_tags;  // shown between the name and the positioning tags
  Strings hidden_traits;
  Strings content_tags;  // after "origin_<id>"
  Strings core_advantages, core_costs, route_tendencies, immortal_fate_bias;
  Strings play_features, restrictions;
  std::string setup_flavor, description;
  std::string karma_axis, demon_axis, life_echo, content_direction;
  Strings biography_openings;  // the first is biography_opening
  std::vector<VariantRow> variants;
  PossessionRow possession;  // id "" = none
};

// The rows are built on the first call and live until the process ends. Designated initializers
// must follow the order of the fields in OriginRow, and a field left out silently takes its
// default. The order of rows here does not decide the order of origin names; ALL_ORIGIN_IDS does.
const std::vector<OriginRow>& origin_rows() {
  static const std::vector<OriginRow> rows = {
      {
          .id = "hanmen", .name = "寒门", .rarity = "green", .talent_rank_floor = "green",
          .unlock_state = "initial", .unlock_label = "初始可选", .unlock_hint = "",
          .difficulty = "难", .power = "最弱", .age_lo = 14, .age_hi = 18,
          .modifiers = {},
          .positioning_tags = {"苦修", "清白", "逆命"},
          .extra_visible_tags = {},
          .hidden_traits = {"贫寒", "无家族", "无师承", "清白因果", "苦修命", "高波动逆命"},
          .content_tags = {"hardship", "clean_karma", "low_resource", "fate_breakthrough", "fate_benefactor",
                           "karma_poverty", "demon_poverty_obsession", "origin_immortal_fate_guidance"},
          .core_advantages = {"韧性", "贵人", "苦修补救", "清白因果"},
          .core_costs = {"资源贫乏", "早期艰难", "容易被轻视", "贫弱执念"},
          .route_tendencies = {"苦修", "宗门逆袭", "功德", "散修", "凡俗名利诱惑"},
          .immortal_fate_bias = {"高人点化", "破庙奇遇", "生死大劫", "苦修入道"},
          .play_features = {"苦修补短", "贵人相助", "逆命破局"},
          .restrictions = {"家族庇护", "祖传法器", "藏书楼", "商路资源", "门第婚约", "长辈供奉"},
          .setup_flavor = "你生在漏雨的茅屋里，灯油要省着点，书要借着读。没有家族可依，也没有师门可投，你只有一身不肯低头的骨头。",
          .description = "出身贫寒，无依无靠，唯有苦修与一身清白因果可恃。",
          .karma_axis = "清白因果是底色，一饭之恩与一眼之辱都记得分明。",
          .demon_axis = "贫弱的执念在心底生根，最怕再回到一无所有。",
          .life_echo = "从寒门走出的人，一生都在回答自己配不配。",
          .content_direction = "苦修逆袭、贵人点化，以及凡俗名利的诱惑与取舍。",
          .biography_openings = {"{name}生于寒门，幼时家徒四壁，靠一盏借来的油灯认字。",
                                 "{name}出身寒微，少年时常饿着肚子去听村塾的读书声。",
                                 "{name}本是寒门子弟，父母早亡，凭一口硬气撑到了少年。"},
          .variants = {{"hanmen_plain", "寒门子弟", "寒门", "柴门陋巷里长大，吃过的苦比读过的书多。"}},
          .possession = {},
      },
      {
          .id = "rural", .name = "乡野出身", .rarity = "green", .talent_rank_floor = "white",
          .unlock_state = "initial", .unlock_label = "初始推荐", .unlock_hint = "",
          .difficulty = "普通", .power = "弱", .age_lo = 14, .age_hi = 18,
          .modifiers = {{"lifespan", 3}, {"combat_power", 3}},
          .positioning_tags = {"山河", "朴实", "乡土"},
          .extra_visible_tags = {},
          .hidden_traits = {"乡土牵挂", "熟悉山野", "民间异闻", "低阶出身", "自然亲近"},
          .content_tags = {"village", "wilderness", "folk_tale", "fate_wilderness", "fate_spirit_beast", "fate_herb",
                           "karma_hometown", "demon_hometown_attachment", "origin_immortal_fate_nature"},
          .core_advantages = {"山野直觉", "灵草妖物", "自然异象", "故土善缘"},
          .core_costs = {"规矩薄弱", "社会资源少", "容易被秩序排斥", "乡土牵绊"},
          .route_tendencies = {"散修", "隐修", "御兽", "采药", "故土守护"},
          .immortal_fate_bias = {"山野奇遇", "古井异光", "灵兽引路", "自然感悟"},
          .play_features = {"山野奇遇", "灵兽引路", "采药识草"},
          .restrictions = {"宗门举荐", "家族资源", "藏书楼", "门第婚约"},
          .setup_flavor = "你在山脚的村子里长大，认得每一条溪涧和每一种野果。夜里听老人讲山中精怪，你总觉得那些故事不全是假的。",
          .description = "山野乡土出身，熟悉草木鸟兽，常能撞见民间异闻。",
          .karma_axis = "故土人情与乡亲的托付，是走多远都放不下的牵挂。",
          .demon_axis = "对故乡的执念，最怕归来时山河依旧而故人不在。",
          .life_echo = "山风里长大的少年，终要在某处寻回自己的根。",
          .content_direction = "山野奇遇、灵兽灵草、民间异闻与故土守护。",
          .biography_openings = {"{name}生在山脚的小村，自幼随长辈上山采药打柴。",
                                 "{name}是乡野人家的孩子，从小在溪边和林间野惯了。",
                                 "{name}出身乡野，少年时曾在深山里迷路三日，归来后便有些不同。"},
          .variants = {{"rural_village", "山村子弟", "山村少年", "山村里长大，见惯了炊烟与山雾。"},
                       {"rural_fisher", "渔家子弟", "渔家子弟", "江边渔家的孩子，识得水性与风浪。"},
                       {"rural_hunter", "猎户后人", "猎户之子", "猎户门第，弓箭与山林是自小的功课。"}},
          .possession = {},
      },
      {
          .id = "clan_branch", .name = "世家旁支", .rarity = "blue", .talent_rank_floor = "green",
          .unlock_state = "initial", .unlock_label = "初始可选", .unlock_hint = "",
          .difficulty = "容易", .power = "中等偏强", .age_lo = 16, .age_hi = 22,
          .modifiers = {{"fortune", 5}},
          .positioning_tags = {"家族", "旁支", "因果"},
          .extra_visible_tags = {},
          .hidden_traits = {"家族背景", "旁支身份", "基础资源", "家族因果", "社交入口", "规训压力"},
          .content_tags = {"family", "debt", "pressure", "fate_bloodline", "fate_family_secret", "fate_clan_trial",
                           "karma_family", "demon_family_resentment", "origin_immortal_fate_clan"},
          .core_advantages = {"家族资源", "基础修行认知", "秘传入口", "宗门人脉"},
          .core_costs = {"嫡庶压制", "族规束缚", "资源不自由", "家族因果重"},
          .route_tendencies = {"家族争夺", "宗门借力", "离族自立", "重建道统"},
          .immortal_fate_bias = {"家族秘传", "祖祠残卷", "血脉觉醒", "宗族试炼"},
          .play_features = {"家族差事", "族中人脉", "嫡庶之争"},
          .restrictions = {"自由拜师", "散修身份", "轻易离族"},
          .setup_flavor = "你是修真世家的旁支子弟，能进族学，却坐不上前排。嫡系的目光总在你身上停留片刻，又若无其事地移开。",
          .description = "世家旁支出身，有资源也有规矩，家族因果如影随形。",
          .karma_axis = "族中恩怨与嫡庶之分，欠下的与被欠的都要清算。",
          .demon_axis = "对家族的怨怼与被认可的渴望，常在深夜里互相撕扯。",
          .life_echo = "族谱上那一行小字，终要由自己写成一整页。",
          .content_direction = "家族争夺、族规束缚、离族自立与血脉秘传。",
          .biography_openings = {"{name}出身世家旁支，自幼在族学的末座听讲。",
                                 "{name}是世家旁支所出，少年时便懂得看嫡系的脸色行事。",
                                 "{name}生于修真世家的偏院，家族给的不多，要的却不少。"},
          .variants = {},
          .possession = {},
      },
      {
          .id = "exile_people", .name = "流放之民", .rarity = "white", .talent_rank_floor = "white",
          .unlock_state = "milestone", .unlock_label = "道痕 10 解锁（免费）", .unlock_hint = "",
          .difficulty = "极难", .power = "低资源高韧性", .age_lo = 12, .age_hi = 18,
          .modifiers = {{"lifespan", -5}, {"fortune", -5}, {"inner_demon", 3}},
          .positioning_tags = {"法外", "求活", "荒边"},
          .extra_visible_tags = {},
          .hidden_traits = {"流放地出生", "苦役营童年", "以物易物", "拳头规矩", "荒边求活", "不信宗法"},
          .content_tags = {"lawless_border", "barter", "mine_camp", "survival", "fate_wasteland",
                           "fate_scavenged_fragment", "karma_exile_debt", "demon_survival_brutality",
                           "origin_immortal_fate_outlaw"},
          .core_advantages = {"求活本能", "荒边武勇", "不惧脏活", "法外人脉"},
          .core_costs = {"寿元折损", "机缘稀薄", "心魔起点高", "很难相信秩序"},
          .route_tendencies = {"散修", "荒野入道", "血债清算", "立寨护边", "法外成名"},
          .immortal_fate_bias = {"荒原奇遇", "捡来的残诀", "市井异人", "绝境枯木"},
          .play_features = {"以物易物", "黑市交易", "绝境求活"},
          .restrictions = {"宗门正统", "家族庇护", "清白名声", "官府照拂"},
          .setup_flavor = "你生在流放地的苦役营边，拳头比道理管用，一块干饼能换半条命。没人教你规矩，你只学会了怎样活下去。",
          .description = "流放之地出身，法外求活，不信宗法也不信天命。",
          .karma_axis = "流放的旧债与荒边的血仇，总有一天要亲手清算。",
          .demon_axis = "求活时沾上的狠戾，稍不留神便会吞掉本心。",
          .life_echo = "荒边长大的人，最懂得一口气有多珍贵。",
          .content_direction = "荒野求生、以物易物、法外人脉与血债清算。",
          .biography_openings = {"{name}生在流放地的苦役营旁，幼时便学会了抢食与躲鞭。",
                                 "{name}是流放之民的后代，在荒边的矿坑里熬过了童年。",
                                 "{name}出身流放之地，少年时已见惯了生死与背叛。"},
          .variants = {{"exile_people_campborn", "苦役营之子", "流放之民", "苦役营里出生，自小伴着监工的鞭声长大。"},
                       {"exile_people_mineborn", "荒边矿民", "流放之民", "荒边矿坑里刨食，见过太多塌方。"}},
          .possession = {"origin_exile_rust_token", "锈铁号牌", "green"},
      },
      {
          .id = "royal_orphan", .name = "王族遗孤", .rarity = "orange", .talent_rank_floor = "",
          .unlock_state = "locked", .unlock_label = "后续解锁", .unlock_hint = "特殊出身，后续解锁",
          .difficulty = "高波动", .power = "强但高风险", .age_lo = 14, .age_hi = 18,
          .modifiers = {{"fortune", 9}},
          .positioning_tags = {"宿命", "旧国", "追杀", "传奇"},
          .extra_visible_tags = {},
          .hidden_traits = {"王族血脉", "故国遗脉", "被追杀", "旧臣牵连", "身份秘密", "宿命出身"},
          .content_tags = {"old_kingdom", "bloodline", "pursuit", "fate_old_dynasty", "fate_protector",
                           "fate_dragon_vein", "karma_old_dynasty", "demon_revenge_obsession",
                           "origin_immortal_fate_dynasty"},
          .core_advantages = {"命格密度", "旧朝秘藏", "护道人", "传奇事件"},
          .core_costs = {"身份危险", "追杀压力", "仇恨易深", "旧朝因果沉重"},
          .route_tendencies = {"隐姓求道", "旧朝秘藏", "复仇", "放下旧国", "国运铸道"},
          .immortal_fate_bias = {"护道人传法", "旧朝龙脉", "追杀劫难", "命格觉醒"},
          .play_features = {"护道人", "旧朝秘藏", "命格觉醒"},
          .restrictions = {"公开身份", "安稳定居", "官府照拂"},
          .setup_flavor = "你是亡国王族最后的血脉，被旧臣抱出宫门时尚在襁褓。改名换姓活到今日，追兵的影子却从未走远。",
          .description = "亡国王族的遗孤，命格奇重，身负旧朝因果与追杀。",
          .karma_axis = "旧朝的血债与忠臣的托付，压在肩上不得不扛。",
          .demon_axis = "复仇的执念一旦扎根，便会长成遮天的荆棘。",
          .life_echo = "故国已成尘土，血脉里的潮声却一刻未停。",
          .content_direction = "旧朝秘藏、护道之人、追杀劫难与复国之问。",
          .biography_openings = {"{name}本是亡国王族的遗孤，被旧臣隐姓埋名抚养长大。",
                                 "{name}身上流着旧朝王族的血，自幼便在逃亡中辗转。",
                                 "{name}是故国最后的血脉，襁褓中便被抱出了燃烧的宫城。"},
          .variants = {{"royal_hidden", "王族遗孤", "孤儿", "隐姓埋名的王孙，身世只有老仆知道。"}},
          .possession = {"origin_royal_broken_seal", "残缺王印", "orange"},
      },
      {
          .id = "medicine_child", .name = "药庐童子", .rarity = "purple", .talent_rank_floor = "",
          .unlock_state = "locked", .unlock_label = "后续解锁", .unlock_hint = "道痕点亮后可用",
          .difficulty = "高波动", .power = "医毒偏强", .age_lo = 12, .age_hi = 17,
          .modifiers = {{"lifespan", 5}, {"fortune", 3}},
          .positioning_tags = {"医者", "药香", "丹毒"},
          .extra_visible_tags = {},
          .hidden_traits = {"识药", "试药旧伤", "医者因果", "丹毒隐患", "救命债"},
          .content_tags = {"medicine", "alchemy", "healing", "poison", "life_debt", "fate_medicine_cauldron",
                           "karma_medicine_debt", "demon_medicine_poison", "origin_immortal_fate_medicine"},
          .core_advantages = {"识药救人", "丹毒化用", "寿元缓冲", "医者善缘"},
          .core_costs = {"试药旧伤", "救命债缠身", "禁丹诱惑", "丹毒心劫"},
          .route_tendencies = {"悬壶济世", "丹道入门", "化毒修行", "禁丹捷径", "舍寿救众"},
          .immortal_fate_bias = {"药炉残火", "市井异人", "残诀传承"},
          .play_features = {"识药救人", "炼药化毒", "救命之债"},
          .restrictions = {"家族庇护", "宗门举荐", "无伤之身"},
          .setup_flavor = "你在药庐里长大，替师父试过上百种草药，身上留着几处旧伤。你识得救命的方子，也识得害命的毒。",
          .description = "药庐童子出身，识药救人，也身负试药旧伤与丹毒隐患。",
          .karma_axis = "救过的人与没救回的人，都在医者因果里记着账。",
          .demon_axis = "丹毒入骨，禁丹的诱惑总在最难熬时低语。",
          .life_echo = "药香里长大的人，一生都在救人与自救之间。",
          .content_direction = "悬壶济世、丹道入门、以毒化毒与救命之债。",
          .biography_openings = {"{name}自幼在药庐里打杂，替师父试药尝毒。",
                                 "{name}是药庐收养的童子，认得的草药比认得的字还多。",
                                 "{name}在药庐的炉火边长大，身上总带着洗不掉的药香。"},
          .variants = {{"medicine_apprentice", "药庐童子", "药庐童子", "药庐里烧火捣药，一身草药气味。"}},
          .possession = {"origin_medicine_charred_pestle", "焦黑药杵", "blue"},
      },
      {
          .id = "daoist_disciple", .name = "道门弟子", .rarity = "blue", .talent_rank_floor = "green",
          .unlock_state = "initial", .unlock_label = "初始可选", .unlock_hint = "",
          .difficulty = "适中", .power = "稳", .age_lo = 12, .age_hi = 18,
          .modifiers = {{"lifespan", 6}, {"cultivation", 6}, {"fortune", 6}},
          .positioning_tags = {"道观", "清修", "符箓"},
          .extra_visible_tags = {},
          .hidden_traits = {"凡间道观", "早课斋醮", "粗通符箓", "清修底色", "不属仙门"},
          .content_tags = {"mortal_taoist", "ritual", "talisman_seed", "quiet_mind", "fate_taoist_scripture",
                           "karma_temple_incense", "demon_empty_name", "origin_immortal_fate_guidance"},
          .core_advantages = {"心性平稳", "符箓常识", "凡间香火", "清修底色"},
          .core_costs = {"缺少仙门资源", "经义与真法有隔", "容易守旧", "虚名误身"},
          .route_tendencies = {"经义入道", "符箓试探", "清修守心", "香火因果"},
          .immortal_fate_bias = {"旧观藏经", "斋醮异象", "道士点化", "清静悟道"},
          .play_features = {"香火积累", "画符试法", "经义顿悟"},
          .restrictions = {"仙门资源", "家族庇护", "世俗婚嫁"},
          .setup_flavor = "你在凡间道观里长大，晨钟暮鼓，早课斋醮从未落下。你画得出几道符，却不知经上的仙法是真是假。",
          .description = "凡间道观的弟子，心性清静，粗通符箓却不入仙门。",
          .karma_axis = "道观的香火与信众的祈愿，都是欠下的因果。",
          .demon_axis = "怕一生诵经到头，求来的不过是一场虚名。",
          .life_echo = "经文念过千遍，终要在某一刻真正读懂一句。",
          .content_direction = "经义入道、符箓试探、香火因果与清修守心。",
          .biography_openings = {"{name}自幼在凡间道观修行，每日晨钟暮鼓从不间断。",
                                 "{name}是道观里长大的孩子，早课晚课都背得滚瓜烂熟。",
                                 "{name}出身凡间道门，少年时已能画出几道像样的符。"},
          .variants = {{"daoist_mortal_temple", "道门弟子", "道家弟子", "山间小观里长大，与香灰经卷作伴。"}},
          .possession = {},
      },
      {
          .id = "tomb_guardian", .name = "守陵人", .rarity = "purple", .talent_rank_floor = "white",
          .unlock_state = "initial", .unlock_label = "初始可选", .unlock_hint = "",
          .difficulty = "高压", .power = "偏守成", .age_lo = 14, .age_hi = 20,
          .modifiers = {{"fortune", 7}},
          .positioning_tags = {"陵寝", "守秘", "阴德"},
          .extra_visible_tags = {},
          .hidden_traits = {"陵寝守夜", "阴冷体质", "守秘旧誓", "墓道机关", "祖陵因果"},
          .content_tags = {"tomb", "grave", "secret_keeper", "yin_debt", "fate_ancient_tomb", "karma_tomb_oath",
                           "demon_grave_shadow", "origin_immortal_fate_tomb"},
          .core_advantages = {"守夜胆气", "墓道见识", "旧物线索", "阴德回响"},
          .core_costs = {"阴气入身", "守秘压力", "旧誓难违", "容易招惹盗墓因果"},
          .route_tendencies = {"古墓残卷", "守誓破誓", "阴德护身", "机关秘藏"},
          .immortal_fate_bias = {"墓中残简", "长明灯异象", "古碑开裂", "守誓得法"},
          .play_features = {"墓道探秘", "守誓抉择", "阴德回响"},
          .restrictions = {"远行游历", "公开秘密", "家族庇护"},
          .setup_flavor = "你守着一座无名古陵长大，长明灯不灭，守秘的旧誓代代相传。夜里墓道深处偶有响动，你从不回头。",
          .description = "世代守陵之人，阴气入身，守着一个不能说的秘密。",
          .karma_axis = "守陵的旧誓与墓主的因果，一诺便是一生。",
          .demon_axis = "墓中的阴影会随着守夜的年头一点点长进心里。",
          .life_echo = "守了一辈子陵的人，终要问自己守的是什么。",
          .content_direction = "古墓残卷、守誓破誓、阴德护身与机关秘藏。",
          .biography_openings = {"{name}世代守陵，自幼便在长明灯下守夜。",
                                 "{name}是守陵人的后代，少年时已熟知墓道里的每一处机关。",
                                 "{name}生在古陵旁的石屋里，听着墓道里的风声长大。"},
          .variants = {{"tomb_oath_keeper", "守陵人", "守陵人", "守着古陵旧誓，夜夜与长明灯为伴。"}},
          .possession = {},
      },
      {
          .id = "sect_heaven_chosen", .name = "宗门天骄", .rarity = "pink", .talent_rank_floor = "blue",
          .unlock_state = "locked", .unlock_label = "后续解锁", .unlock_hint = "特殊出身，道痕点亮后解锁",
          .difficulty = "高压", .power = "最高", .age_lo = 12, .age_hi = 18,
          .modifiers = {{"cultivation", 8}, {"combat_power", 8}, {"fortune", 8}, {"inner_demon", 8}},
          .positioning_tags = {"天骄", "师门", "盛名"},
          .extra_visible_tags = {"宗门弟子"},
          .hidden_traits = {"宗门核心", "同辈注目", "长老期待", "天才名声", "高压出身"},
          .content_tags = {"sect_core", "genius", "sect_pressure", "peer_rivalry", "fate_sect_heir",
                           "karma_sect_expectation", "demon_genius_pride", "origin_immortal_fate_sect"},
          .core_advantages = {"师门资源", "修行起点高", "同辈名声", "高阶入口"},
          .core_costs = {"期待沉重", "同辈嫉妒", "失败代价高", "天才执念"},
          .route_tendencies = {"宗门竞逐", "名师传承", "同辈宿敌", "道心高压"},
          .immortal_fate_bias = {"名师传法", "宗门秘境", "同辈大比", "天才劫数"},
          .play_features = {"宗门大比", "名师传法", "同辈宿敌"},
          .restrictions = {"散修身份", "自由游历", "隐姓埋名"},
          .setup_flavor = "你自幼被宗门收入门下，测灵那日满堂皆惊，长老们的期待从此压在你肩上。同辈看你的眼神，有敬也有恨。",
          .description = "宗门寄予厚望的天骄，起点极高，盛名与期待同样沉重。",
          .karma_axis = "师门的栽培与长老的期许，是必须偿还的恩情。",
          .demon_axis = "天才的骄傲容不得一次失败，心魔便由此而生。",
          .life_echo = "被众人仰望的人，最难的是看清自己。",
          .content_direction = "宗门竞逐、名师传承、同辈宿敌与道心高压。",
          .biography_openings = {"{name}自幼被宗门收为弟子，测灵之日便名动一方。",
                                 "{name}是宗门寄予厚望的天骄，少年时已在同辈中独占鳌头。",
                                 "{name}生来便被长老们看中，在宗门的期待里长大。"},
          .variants = {{"sect_heaven_chosen_core", "宗门天骄", "宗门天骄", "宗门核心弟子，在万众瞩目下长大。"}},
          .possession = {},
      },
  };
  return rows;
}

// Starts from an explicit array so that an empty list becomes [] rather than null, and keeps the
// order of the items.
Json string_array_json(const Strings& items) {
  Json out = Json::array();
  for (const auto& s : items) out.push_back(s);
  return out;
}

// An empty list gives {}, as for hanmen. If a stat were listed twice, the later value would
// replace the earlier one, not add to it.
Json stat_map_json(const StatList& stats) {
  Json out = Json::object();
  for (const auto& [stat, value] : stats) out[stat] = value;
  return out;
}

// Writes one table row. Optional parts (hint, rank floor, possession, policies, variants) are left
// out when absent instead of being stored empty, so that readers can tell them by the absent key
// and use their own defaults.
Json build_row(const OriginRow& s) {
  Json row = Json::object();
  row["id"] = s.id;
  row["name"] = s.name;
  // Derived from the id, so "rural" gives ui_origin_rural.png; whether the image exists is not
  // checked here.
  row["icon_path"] = "assets/ui/icons/origins/ui_origin_" + s.id + ".png";
  row["unlock_state"] = s.unlock_state;
  row["unlock_label"] = s.unlock_label;
  if (!s.unlock_hint.empty()) row["unlock_hint"] = s.unlock_hint;
  row["difficulty"] = s.difficulty;
  row["power"] = s.power;
  row["rarity"] = s.rarity;
  if (!s.talent_rank_floor.empty()) row["talent_rank_floor"] = s.talent_rank_floor;
  row["positioning_tags"] = string_array_json(s.positioning_tags);
  row["setup_flavor"] = s.setup_flavor;
  row["description"] = s.description;
  // The setup screen asks for a short description; no origin has one of its own.
  row["short_description"] = s.description;
  // A list of exactly two numbers, low then high; get_age_range reads them by position.
  row["age_range"] = Json::array({s.age_lo, s.age_hi});
  row["initial_stat_modifiers"] = stat_map_json(s.modifiers);

  // The display name comes first, then the extra tags, then the positioning tags. For
  // sect_heaven_chosen that gives 宗门天骄, 宗门弟子, 天骄, 师门, 盛名; for hanmen, with no extras, 寒门, 苦修, 清白,
  // 逆命.
  Strings visible = {s.name};
  visible.insert(visible.end(), s.extra_visible_tags.begin(), s.extra_visible_tags.end());
  visible.insert(visible.end(), s.positioning_tags.begin(), s.positioning_tags.end());
  row["visible_tags"] = string_array_json(visible);
  row["hidden_traits"] = string_array_json(s.hidden_traits);
  // The generated tag leads the list, so rural starts with "origin_rural", "village",
  // "wilderness". It lets content ask for a whole origin through the same tag test as for a theme.
  Strings content = {"origin_" + s.id};
  content.insert(content.end(), s.content_tags.begin(), s.content_tags.end());
  row["content_tags"] = string_array_json(content);

  row["core_advantages"] = string_array_json(s.core_advantages);
  row["core_costs"] = string_array_json(s.core_costs);
  row["route_tendencies"] = string_array_json(s.route_tendencies);
  row["immortal_fate_bias"] = string_array_json(s.immortal_fate_bias);
  row["play_features"] = string_array_json(s.play_features);
  row["restrictions"] = string_array_json(s.restrictions);
  row["karma_axis"] = s.karma_axis;
  row["demon_axis"] = s.demon_axis;
  row["life_echo"] = s.life_echo;
  row["content_direction"] = s.content_direction;
  // front() on an empty vector is undefined behaviour, hence the test for empty first.
  row["biography_opening"] = s.biography_openings.empty() ? "" : s.biography_openings.front();
  row["biography_opening_variants"] = string_array_json(s.biography_openings);

  // True for exile_people, royal_orphan and medicine_child. The item's stat_modifiers object is
  // empty, so this entry itself carries no stat change.
  if (!s.possession.id.empty()) {
    row["starting_possession"] = Json{{"id", s.possession.id},
                                      {"name", s.possession.name},
                                      {"content_type", "origin_possession"},
                                      {"rarity", s.possession.rarity},
                                      {"stat_modifiers", Json::object()}};
  }
  // Bound to the literal id: if the row were renamed, the policy would drop out without an error
  // and get_initial_skill_policy would return {}.
  if (s.id == "clan_branch") {
    row["initial_skill_policy"] = Json{{"source", "clan_basic_skill"},
                                       {"selection", "fixed"},
                                       {"fallback_skill_id", "skill:tortoise_breath"},
                                       {"rarity_floor", "white"},
                                       {"rarity_ceiling", "green"},
                                       {"max_skills", 1}};
  }
  // The one origin that starts with a sect affiliation and an immortal fate as well as a skill
  // policy. These too hang on the literal id.
  if (s.id == "sect_heaven_chosen") {
    row["initial_skill_policy"] = Json{{"source", "sect_core_skill"},
                                       {"selection", "highest_rarity"},
                                       {"fallback_skill_id", "skill_taiyi"},
                                       {"rarity_floor", "green"},
                                       {"rarity_ceiling", "purple"},
                                       {"history_tag", "宗门授法"},
                                       {"qi_gate_bypass_tag", "有师承"}};
    row["initial_sect_affiliation"] = Json{{"state", "member"},
                                           {"rank", "core"},
                                           {"purpose", "join"},
                                           {"contribution", 8},
                                           {"reputation", 12}};
    row["initial_immortal_fate"] = Json{{"path_id", "sect_heaven_chosen"},
                                        {"state", "clue"},
                                        {"clue", "真传授法"},
                                        {"display", "宗门授法"},
                                        {"first_chain_delay_min", 8},
                                        {"first_chain_delay_max", 12},
                                        {"expire_after", 80}};
  }
  // clan_branch has no variants, so its row has no such key; variant_in then yields null for it.
  if (!s.variants.empty()) {
    Json variants = Json::array();
    for (const auto& v : s.variants) {
      variants.push_back(Json{{"id", v.id},
                              {"name", v.name},
                              {"legacy_origin", v.legacy_origin},
                              {"description", v.description}});
    }
    // Moved because the local array is not needed again; this spares a deep copy.
    row["variants"] = std::move(variants);
  }
  return row;
}

// The row of a resolved id, or nullptr.
const Json* origin_row_of(std::string_view origin) {
  // Resolves the text first, so every accessor built on this takes ids and older names alike. The
  // pointer leads into the static table and stays valid for the life of the process.
  std::string id = OriginDefinitions::get_origin_id(origin);
  if (id.empty()) return nullptr;
  return json::find(OriginDefinitions::DEFINITIONS(), id);
}

// An exact comparison without trimming or alias lookup. It tells a real id from a name that merely
// resolves to one, a difference both character_origin_data and character_matches_origin depend on.
bool is_origin_id(std::string_view text) {
  return std::find(OriginDefinitions::ALL_ORIGIN_IDS.begin(), OriginDefinitions::ALL_ORIGIN_IDS.end(), text) !=
         OriginDefinitions::ALL_ORIGIN_IDS.end();
}

// Returns a copy, so the caller may change it without touching the table. An unknown origin, an
// absent key and a value that is not an object all give {}, and the caller cannot tell them apart.
Json field_copy(std::string_view origin, std::string_view key) {
  const Json* row = origin_row_of(origin);
  if (!row) return Json::object();
  const Json* v = json::find(*row, key);
  return (v && v->is_object()) ? *v : Json::object();
}

// The list counterpart of field_copy: an unknown origin gives an empty list, and the result is the
// caller's own copy.
std::vector<std::string> origin_list_field(std::string_view origin, std::string_view key) {
  const Json* row = origin_row_of(origin);
  if (!row) return {};
  return OriginDefinitions::_string_array(json::array_ref(*row, key));
}

// Compares whole texts exactly, after any entry that is not a string has been turned into its JSON
// text.
bool list_holds(const Json& list, const std::string& item) {
  for (const auto& s : OriginDefinitions::_string_array(list))
    if (s == item) return true;
  return false;
}

}  // namespace

// A function-local static is initialised once, even when several threads arrive together. It is
// const from then on, and the pointers kept by origin_row_of, variant_in and the record cache rely
// on its rows never moving. Two rows with the same id would leave just the later one.
const Json& OriginDefinitions::DEFINITIONS() {
  static const Json table = [] {
    Json t = Json::object();
    for (const auto& row : origin_rows()) t[row.id] = build_row(row);
    return t;
  }();
  return table;
}

// Turns any accepted spelling into an id: "  hanmen " becomes "hanmen". Returns "" for empty or
// unknown text and does not fall back to a default origin, so callers can use the empty result as
// their test for "unknown".
std::string OriginDefinitions::get_origin_id(std::string_view origin) {
  std::string trimmed = text::trim(origin);
  if (trimmed.empty()) return "";
  // Ids are tested before the older names, so a name that equals an id could never redirect it.
  if (is_origin_id(trimmed)) return trimmed;
  for (const auto& [name, id] : LEGACY_TO_MAIN)
    if (name == trimmed) return std::string(id);
  return "";
}

// Gives a reference instead of a copy, valid as long as the process runs; unknown text gives an
// empty object. Use json::find or defaults on it, since the optional keys may be absent.
const Json& OriginDefinitions::get_definition(std::string_view origin) {
  const Json* row = origin_row_of(origin);
  return row ? *row : json::empty_object();
}

// "white" is also a real rarity, that of exile_people, so this result does not show whether the
// origin is known; is_known_origin does.
std::string OriginDefinitions::get_rarity(std::string_view origin) {
  const Json* row = origin_row_of(origin);
  return row ? json::get_string(*row, "rarity", "white") : "white";
}

bool OriginDefinitions::is_known_origin(std::string_view origin) { return !get_origin_id(origin).empty(); }

// Goes by the separate PLAYABLE_ORIGIN_IDS list and does not look at unlock_state. An origin can
// thus be playable here and still not be initially unlocked.
bool OriginDefinitions::is_playable_origin(std::string_view origin) {
  std::string id = get_origin_id(origin);
  if (id.empty()) return false;
  return std::find(PLAYABLE_ORIGIN_IDS.begin(), PLAYABLE_ORIGIN_IDS.end(), id) != PLAYABLE_ORIGIN_IDS.end();
}

// Just the exact state "initial" counts. Both "milestone", used by exile_people, and "locked" give
// false, as does an unknown origin.
bool OriginDefinitions::is_initially_unlocked(std::string_view origin) {
  const Json* row = origin_row_of(origin);
  return row && json::get_string(*row, "unlock_state") == "initial";
}

// Follows the order of ALL_ORIGIN_IDS, not that of the rows, so a selection list keeps its order
// when rows are moved.
std::vector<std::string> OriginDefinitions::get_main_origin_names(bool include_locked) {
  std::vector<std::string> out;
  for (auto id : ALL_ORIGIN_IDS) {
    const Json& row = json::object_ref(DEFINITIONS(), id);
    if (!include_locked && json::get_string(row, "unlock_state") != "initial") continue;
    out.push_back(json::get_string(row, "name"));
  }
  return out;
}

std::vector<std::string> OriginDefinitions::get_initial_origin_names() { return get_main_origin_names(false); }

// Display names come first, locked origins included, and then the older names in the order of
// LEGACY_TO_MAIN.
std::vector<std::string> OriginDefinitions::get_known_origin_names() {
  std::vector<std::string> out = get_main_origin_names(true);
  for (const auto& [name, id] : LEGACY_TO_MAIN) {
    (void)id;
    // An older name can equal a display name or occur twice; it is added just once. The list is
    // short enough for a linear search.
    if (std::find(out.begin(), out.end(), name) == out.end()) out.emplace_back(name);
  }
  return out;
}

// For example, clan_branch gives {16, 22}. An unknown origin gets {14, 18}.
std::pair<int, int> OriginDefinitions::get_age_range(std::string_view origin) {
  const Json* row = origin_row_of(origin);
  if (!row) return {14, 18};
  const Json& range = json::array_ref(*row, "age_range");
  // Both positions are read below, and indexing a const JSON array past its end is undefined, so a
  // shorter list takes the default.
  if (range.size() < 2) return {14, 18};
  return {static_cast<int>(json::to_int(range[0], 14)), static_cast<int>(json::to_int(range[1], 18))};
}

// {} is a normal answer here: hanmen has no modifiers, and an unknown origin looks the same.
Json OriginDefinitions::get_initial_stat_modifiers(std::string_view origin) {
  return field_copy(origin, "initial_stat_modifiers");
}

std::vector<std::string> OriginDefinitions::get_visible_tags(std::string_view origin) {
  return origin_list_field(origin, "visible_tags");
}

std::vector<std::string> OriginDefinitions::get_hidden_traits(std::string_view origin) {
  return origin_list_field(origin, "hidden_traits");
}

std::vector<std::string> OriginDefinitions::get_content_tags(std::string_view origin) {
  return origin_list_field(origin, "content_tags");
}

// Falls back to short_description when the flavor is blank; build_row fills that with the full
// description, so a known origin still shows some text.
std::string OriginDefinitions::get_setup_flavor(std::string_view origin) {
  const Json* row = origin_row_of(origin);
  if (!row) return "";
  std::string flavor = text::trim(json::get_string(*row, "setup_flavor"));
  if (!flavor.empty()) return flavor;
  return text::trim(json::get_string(*row, "short_description"));
}

Json OriginDefinitions::get_starting_possession(std::string_view origin) {
  return field_copy(origin, "starting_possession");
}

Json OriginDefinitions::get_initial_sect_affiliation(std::string_view origin) {
  return field_copy(origin, "initial_sect_affiliation");
}

Json OriginDefinitions::get_initial_skill_policy(std::string_view origin) {
  return field_copy(origin, "initial_skill_policy");
}

Json OriginDefinitions::get_initial_immortal_fate(std::string_view origin) {
  return field_copy(origin, "initial_immortal_fate");
}

// Copies the variants in table order into a new array. The caller owns the result, and it is empty
// for clan_branch and for an unknown origin.
Json OriginDefinitions::get_variants(std::string_view origin) {
  const Json* row = origin_row_of(origin);
  Json out = Json::array();
  if (!row) return out;
  for (const auto& v : json::array_ref(*row, "variants"))
    if (v.is_object()) out.push_back(v);
  return out;
}

namespace {

// The variant of `row` that get_variant picks, read in place (null when the row
// has none): the same draw, from the same count of variants.
const Json* variant_in(const Json* row, std::string_view variant_id) {
  if (!row) return nullptr;
  // Collects pointers into the table, not copies, because character_origin_data uses the address
  // of the picked variant as part of its cache key.
  std::vector<const Json*> variants;
  for (const auto& v : json::array_ref(*row, "variants"))
    if (v.is_object()) variants.push_back(&v);
  if (variants.empty()) return nullptr;
  // An empty id means "draw one". For rural with three variants, a raw draw of 7 gives 7 % 3 = 1,
  // which is rural_fisher. One number is consumed even when there is a single variant and the
  // index can only be 0; skipping that draw would shift every later result of the shared
  // generator.
  if (variant_id.empty()) {
    auto index = global_rng().next_u32() % static_cast<std::uint32_t>(variants.size());
    return variants[index];
  }
  // The first variant that matches by any of the three texts wins. Both variants of exile_people
  // have the legacy name 流放之民, so asking for that name gives exile_people_campborn.
  for (const Json* v : variants) {
    if (json::get_text(*v, "id") == variant_id || json::get_text(*v, "name") == variant_id ||
        json::get_text(*v, "legacy_origin") == variant_id)
      return v;
  }
  // A name that was given but matches nothing yields the first variant, without using a random
  // number.
  return variants[0];
}

// A list of texts as the character keeps it: the table's lists hold only
// texts and are taken as they stand; any other list is read as _string_array reads it.
Json texts_json(const Json& list) {
  // all_of is true for an empty list, so [] also takes the direct path and comes back unchanged.
  if (list.is_array() && std::all_of(list.begin(), list.end(), [](const Json& v) { return v.is_string(); }))
    return list;
  return string_array_json(OriginDefinitions::_string_array(list));
}

}  // namespace

// Returns a copy, or {} when the origin is unknown or has no variants. With an empty variant_id,
// two calls may return different variants, so a caller that needs one choice must keep the result.
Json OriginDefinitions::get_variant(std::string_view origin, std::string_view variant_id) {
  const Json* picked = variant_in(origin_row_of(origin), variant_id);
  return picked ? *picked : Json::object();
}

// Hands the caller its own copy of the shared record, to be changed freely.
Json OriginDefinitions::build_character_origin_data(std::string_view origin, std::string_view variant_id) {
  return character_origin_data(origin, variant_id);
}

// Builds the origin part of a character once for each pair of row and variant and returns a
// reference to the stored record. The reference stays valid until the process ends, and later
// calls for the same pair give the same object.
const Json& OriginDefinitions::character_origin_data(std::string_view origin, std::string_view variant_id) {
  std::string id = get_origin_id(origin);
  const Json* row = id.empty() ? nullptr : json::find(DEFINITIONS(), id);
  // Unknown text gets the hanmen row, so row is not null from here on. An unknown name is still
  // passed on as the requested variant; matching none, it takes hanmen's first variant, while an
  // empty origin leads to a draw.
  if (!row) {
    id = ORIGIN_HANMEN;
    row = json::find(DEFINITIONS(), id);
  }
  const std::string display = json::get_string(*row, "name");

  // An older name such as "山村少年" also names the childhood it stands for.
  std::string requested(variant_id);
  // Applies just when the caller named no variant. An id or the row's own display name leaves the
  // request empty, so the variant is drawn; an older name selects its matching variant instead,
  // since 山村少年 is the legacy name of rural_village.
  if (requested.empty() && !is_origin_id(origin) && origin != display) requested = std::string(origin);

  // Done before the cache is consulted, because the chosen variant is half of the key. A draw
  // therefore happens whether or not the record already exists, and the random sequence does not
  // depend on what was built earlier.
  const Json* picked = variant_in(origin_row_of(id), requested);
  // The rows and variants stay put in the table: their places name a record.
  static std::mutex guard;
  // For clan_branch the second pointer is null, which is a key like any other, so that origin has
  // one record.
  static std::map<std::pair<const Json*, const Json*>, Json> built;  // nodes stay put: references stay valid
  const std::lock_guard lock(guard);
  // try_emplace adds an empty value if the key is new and otherwise leaves the stored one alone.
  // The lock is held until the return, so another thread cannot find the entry before it has been
  // filled.
  const auto [it, added] = built.try_emplace({row, picked});
  if (!added) return it->second;
  const Json& variant = picked ? *picked : json::empty_object();
  Json& data = it->second;
  // Must come before the reserve: get_ref to the object type throws unless the value already is an
  // object.
  data = Json::object();
  // Matches the twelve keys written below, so the storage need not grow while they are added.
  data.get_ref<Json::object_t&>().reserve(12);
  data["origin_id"] = id;
  data["origin_tag"] = display;
  // The whole variant is nested here and its id and name are repeated below;
  // character_matches_origin reads both places. Without a variant this is {}.
  data["origin_variant"] = variant;
  data["origin_variant_id"] = json::get_string(variant, "id");
  data["origin_variant_name"] = json::get_string(variant, "name");
  // Without a variant the display name stands in, so clan_branch records 世家旁支. With one, the older
  // name is kept: royal_hidden records 孤儿.
  data["legacy_origin"] = json::get_string(variant, "legacy_origin", display);
  data["hidden_origin_traits"] = texts_json(json::array_ref(*row, "hidden_traits"));
  data["origin_content_tags"] = texts_json(json::array_ref(*row, "content_tags"));
  data["origin_unlock_state"] = json::get_string(*row, "unlock_state");
  data["origin_difficulty"] = json::get_string(*row, "difficulty");
  data["origin_power"] = json::get_string(*row, "power");
  // The character always gets a floor, even where the row omits the key.
  data["talent_rank_floor"] = json::get_string(*row, "talent_rank_floor", "white");
  return data;
}

// Decides whether a character meets an origin condition. An empty condition is met by everyone.
// Otherwise an id or display name can match the whole origin, and any other text must equal one of
// the names stored on the character.
bool OriginDefinitions::character_matches_origin(const Json& character, std::string_view expected_origin) {
  std::string expected = text::trim(expected_origin);
  if (expected.empty()) return true;
  std::string expected_id = get_origin_id(expected);
  std::string actual_id = json::get_string(character, "origin_id");
  // A character without an origin_id is identified through its origin_tag, which is resolved like
  // any other name.
  if (actual_id.empty()) actual_id = get_origin_id(json::get_string(character, "origin_tag"));

  // True only for an id or the main display name, not for an older name that merely resolves to
  // the same id. Otherwise asking for 渔家子弟 could match every rural character, even a rural_hunter
  // whose own names do not include it.
  bool whole_origin = is_origin_id(expected);
  if (!whole_origin && !expected_id.empty()) {
    const Json& row = json::object_ref(DEFINITIONS(), expected_id);
    whole_origin = json::get_string(row, "name") == expected;
  }
  if (whole_origin && !expected_id.empty() && expected_id == actual_id) return true;

  // Whole-origin matching did not succeed, so the text is now compared with the names on the
  // character and in its nested variant. A royal_orphan with variant royal_hidden matches 孤儿 here
  // through legacy_origin.
  const Json& variant = json::object_ref(character, "origin_variant");
  for (const std::string& candidate :
       {json::get_string(character, "origin_tag"), json::get_string(character, "origin_variant_id"),
        json::get_string(character, "origin_variant_name"), json::get_string(variant, "legacy_origin"),
        json::get_string(variant, "name"), json::get_string(variant, "id")}) {
    // expected is known to be non-empty by now, so a field that reads as "" cannot match by
    // accident.
    if (candidate == expected) return true;
  }
  return false;
}

// Looks at the list stored on the character, not at the table, so the answer depends on what the
// character holds now. An empty trait counts as no condition and gives true.
bool OriginDefinitions::character_has_origin_trait(const Json& character, std::string_view trait) {
  std::string t = text::trim(trait);
  if (t.empty()) return true;
  return list_holds(json::array_ref(character, "hidden_origin_traits"), t);
}

// Follows the same rules as the trait test. As the stored list also begins with the generated tag,
// "origin_rural" can be asked for here.
bool OriginDefinitions::character_has_origin_content_tag(const Json& character, std::string_view tag) {
  std::string t = text::trim(tag);
  if (t.empty()) return true;
  return list_holds(json::array_ref(character, "origin_content_tags"), t);
}

// Prints stats in the order given below, whatever order the JSON has, and leaves out zeros and
// names it does not list. exile_people, with lifespan -5, fortune -5 and inner_demon 3, becomes
// "寿元-5，机缘-5，心魔+3".
std::string OriginDefinitions::format_stat_modifiers(const Json& modifiers) {
  static const std::array<std::pair<const char*, const char*>, 5> order = {{
      {"lifespan", "寿元"},
      {"cultivation", "修为"},
      {"combat_power", "战力"},
      {"fortune", "机缘"},
      {"inner_demon", "心魔"},
  }};
  std::vector<std::string> parts;
  for (const auto& [stat, label] : order) {
    const Json* v = json::find(modifiers, stat);
    if (!v) continue;
    std::int64_t n = json::to_int(*v, 0);
    if (n == 0) continue;
    // to_string writes the minus sign itself, so only a positive value needs one added.
    parts.push_back(std::string(label) + (n > 0 ? "+" : "") + std::to_string(n));
  }
  // Reached for {} as well as for modifiers that are all zero; hanmen shows this text.
  if (parts.empty()) return "无初始属性加成";
  return text::join(parts, "，");
}

// Each call may pick another sentence and advances the shared generator, so a caller that wants a
// stable biography must store the text. The search goes from a drawn variant to the single opening
// and then to a generic sentence.
std::string OriginDefinitions::biography_opening(const Json& character) {
  std::string origin = json::get_string(character, "origin_id");
  if (origin.empty()) origin = json::get_string(character, "origin_tag");
  const Json* row = origin_row_of(origin);
  std::string name = json::get_string(character, "name", "无名修士");
  if (row) {
    const Json& variants = json::array_ref(*row, "biography_opening_variants");
    // Keeps below() from being called with 0, for which no valid index exists.
    if (!variants.empty()) {
      // The rows above have three openings each, so the index here is 0, 1 or 2.
      std::string pick = json::to_string(variants[global_rng().below(static_cast<std::uint32_t>(variants.size()))]);
      if (!pick.empty()) return text::replace_all(pick, "{name}", name);
    }
    // Reached when the list is empty or the drawn text is blank.
    std::string opening = json::get_string(*row, "biography_opening");
    if (!opening.empty()) return text::replace_all(opening, "{name}", name);
  }
  // Used for an origin that does not resolve or has no opening text. A character with neither a
  // name nor an origin reads "无名修士，来历不明出身。"
  return name + "，" + json::get_string(character, "origin_tag", "来历不明") + "出身。";
}

// Anything but an array gives an empty list. Items that are not strings are kept as their JSON
// text, so ["a", 5] becomes "a" and "5"; the count and the positions stay those of the input.
std::vector<std::string> OriginDefinitions::_string_array(const Json& value) {
  std::vector<std::string> out;
  if (!value.is_array()) return out;
  for (const auto& item : value) out.push_back(item.is_string() ? item.get<std::string>() : item.dump());
  return out;
}

}  // namespace xianlu
