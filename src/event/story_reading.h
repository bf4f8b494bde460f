#pragma once
// What a close reader of whole lives counts that the fixed phrases of the
// other story tables miss: years a card says passed against the years it
// covers or the life has lived, a clan still treating as its own a life that
// left it or that it no longer is, farms, herds and halls of a home the
// origin never had, things and ties named as had, scenes of a child or of
// the old, and scenes of one kind met twice. The story check reads every life
// against these rows and the content check holds the cards to them.

#include <array>
#include <cstdint>
#include <string_view>
#include <utility>

#include "event/story_households.h"
#include "event/story_standing.h"

namespace xianlu {

// What stands right before a count of years the character spent on the
// card's own scene ("守了十年", "一守就是好几年" do not count; "守了一百年" does).
inline constexpr std::array<std::u32string_view, 4> STORY_SPAN_LEADS = {U"了", U"就是", U"整整", U"足足"};
// What stands before a count of years the character has lived or cultivated.
inline constexpr std::array<std::u32string_view, 4> STORY_LIFE_LEADS = {U"活了", U"修行", U"修了", U"浸了"};
// What stands before a count of years something has been with the character
// ("伴了你千年的心魔", "你们这两千年斗过的每一场"): within the life, so never
// more than its age.
inline constexpr std::array<std::u32string_view, 5> STORY_WITH_YOU_LEADS = {U"伴了你", U"陪了你", U"跟了你", U"你们这",
                                                                            U"你这"};
// A pastime or a labour kept up for the years ("下了一百年的棋", "撑了五年的船"): spent, not a thing's age.
inline constexpr std::u32string_view STORY_SPAN_PASTIMES = U"棋茶酒琴船";
// Another the character spends the years on ("看了他七十年").
inline constexpr std::u32string_view STORY_SPAN_OBJECTS = U"他她它";
// A spent span may round the card's own years up by this much.
inline constexpr std::int64_t STORY_SPAN_SLACK = 2;
// Shorter spans are the scene's own beats ("守了三年" on a two-year card).
inline constexpr std::int64_t STORY_SPAN_MIN = 5;

// Names of a realm told with the years spent in it ("筑基一境两百余载",
// "筑基两百余载"), with the realm's index: the count is held to the years
// since the step.
inline constexpr std::array<std::pair<std::u32string_view, int>, 10> STORY_REALM_SPAN_WORDS = {{
    {U"炼气一境", 1}, {U"筑基一境", 2}, {U"金丹一境", 3}, {U"元婴一境", 4}, {U"化神一境", 5},
    {U"炼气", 1},     {U"筑基", 2},     {U"结丹", 3},     {U"结婴", 4},     {U"化神", 5}}};

// Words that put a count of years ago at the character's birth ("二十多年前被抱出宫的孩子"),
// and how far such a count, or one since a card's cause, may be off.
inline constexpr std::array<std::u32string_view, 4> STORY_BIRTH_WORDS = {U"被抱出宫", U"你出生", U"生下你",
                                                                       U"你生下来"};
inline constexpr std::int64_t STORY_PAST_SLACK = 2;
// Deeds told as done a count of years ago ("十多年前你在某处救过他一命"),
// with the tag that recorded the deed: the count is held to the years since.
struct StoryDeedYears {
  std::u32string_view word;
  std::string_view tag;
};
inline constexpr std::array<StoryDeedYears, 1> STORY_DEED_YEARS = {{{U"救过他一命", "救人一命"}}};
// What the character was "N年前" ("当年你不过是个路过的炼气弟子"): the words that
// turn a sentence to the character then, and the realms it may be said to
// have held, each held to the realm the life had reached at that age.
inline constexpr std::array<std::u32string_view, 3> STORY_THEN_WORDS = {U"当年你", U"那时你", U"那时的你"};
inline constexpr std::array<std::pair<std::u32string_view, int>, 6> STORY_THEN_REALMS = {
    {{U"凡人", 0}, {U"炼气", 1}, {U"筑基", 2}, {U"金丹", 3}, {U"结丹", 3}, {U"元婴", 4}}};

// Tags under which a clan branch's life no longer belongs to the clan (it
// carried its tablets out, or had its name struck from the register), or the
// clan no longer stands (scattered, or the ties cut for good), and the words
// of the clan acting as its own kin.
inline constexpr std::array<std::string_view, 2> STORY_CLAN_LEFT_TAGS = {"出族自立", "断籍之人"};
inline constexpr std::array<std::string_view, 2> STORY_CLAN_GONE_TAGS = {"族祚已斩", "斩断家因"};
inline constexpr std::array<std::string_view, 8> STORY_CLAN_WORDS = {"族老", "嫡房", "本家", "家族来信",
                                                                     "族里的", "族中", "族里要乱", "回族里"};
// Words right before one of those that tell the clan missing ("没有族老"), not acting as kin.
inline constexpr std::array<std::string_view, 2> STORY_CLAN_ABSENT_LEADS = {"没有", "无"};
// Under this tag the branch went back to rule a house whose main line died out,
// and the words of that main line's head, heirs and lands still standing over it.
inline constexpr std::string_view STORY_CLAN_REGENT_TAG = "旁支摄政";
inline constexpr std::array<std::string_view, 7> STORY_MAIN_LINE_WORDS = {
    "主家的家主", "本家的嫡长孙", "嫡系三房", "本家老家主", "主家名下", "各支可送一人去本家", "派来了嫡系的家主"};

// A herd, a family field or a clan hall, which the abbey, the herb hut and
// the flight never gave.
inline constexpr std::array<std::string_view, 7> STORY_ORPHAN_HOME_WORDS = {
    "你放牛回来", "你去山坡上放牛", "你家的瓜", "你家的田", "你家的庄稼", "一起放过牛", "地里的稻子沉甸甸"};
// A neighbour's child grown up beside the character, which the abbey child and the heir in flight never had.
inline constexpr std::array<std::string_view, 2> STORY_SHELTERED_ORIGINS = {"daoist_disciple", "royal_orphan"};
// A playmate of a childhood among neighbours' children.
inline constexpr std::array<std::string_view, 5> STORY_SHELTERED_HOME_WORDS = {
    "地主家的枣", "你小时候的玩伴", "你儿时的玩伴", "小时候同你一道玩耍", "一同爬树掏鸟窝"};
// A playmate of the village lanes, which the herb hut's test child, raised
// among patients up the hill, never had (the neighbour's child of the plum
// tree is the hut's neighbour too).
inline constexpr std::array<std::string_view, 1> STORY_HERB_HUT_ORIGINS = {"medicine_child"};
inline constexpr std::array<std::string_view, 5> STORY_HERB_HUT_PLAYMATE_WORDS = {
    "你小时候的玩伴", "你儿时的玩伴", "小时候同你一道玩耍", "一同爬树掏鸟窝", "一起长大的二狗子"};
// A street home, its neighbours and a household on the levee roll, which the
// abbey on its hill never gave: the abbey child lives among its fellows.
inline constexpr std::array<std::string_view, 1> STORY_ABBEY_ORIGINS = {"daoist_disciple"};
inline constexpr std::array<std::string_view, 65> STORY_ABBEY_STREET_WORDS = {
    "隔壁新过门的媳妇", "街坊们说，一定是东头", "巷子里那条没人养的老黄狗", "隔壁的孩子采了一篮蘑菇",
    "按户派工", "买的米拿回家一称", "同住一条街", "隔着半条街", "吵得半条街都听得见", "这条街几十年前的样子",
    "每一条巷子里的狗", "第二天这事就传遍了半条街", "跟着街坊去县里求情", "邻家翻修院墙",
    // A lane's well, a street's dead, the neighbours' feasts, fields and rice, a door of one's own on a road.
    "巷口那口老井", "街尾一个独居的老人", "街坊家的后生娶亲", "请街坊来帮忙", "向邻居借半斗米", "夺了四邻的地气",
    "里正召集青壮进山打狼", "村里的老人们都搬着小板凳", "在你家门口讨水喝", "在你家门口避雨", "把她接到自己家里住",
    // The town of one's days, and a boy next door in childhood.
    "在镇上照旧过日子", "说你们小时候是隔壁邻居",
    // A town's trades, games, wells, streets and ferry lived in as one's own, with no errand to bring one down the hill.
    "镇上的茶馆里兴起了斗蟋蟀", "镇上赌坊的老板注意你很久了", "到镇上的窑口帮工", "镇上的砖窑正烧一窑好砖",
    "镇上的老石匠要收最后一个徒弟", "镇上的黄老爷听说你练过几年拳脚", "城西新开了一家武馆", "镇上起了时疫",
    "镇上那口老井的水忽然发了浑", "镇上新来的一个恶少", "街上有个拔牙的", "街口跪着一个断了腿的乞丐",
    "街口来了个摸骨的瞎子", "镇上私塾的先生有位老友", "镇上搭了个摔跤的台子", "镇上人心惶惶",
    "镇口老槐树下每天有人下棋", "赶集时有人让路", "连邻居都只知道你的假名字", "镇上的挑夫每天往山顶的庙里挑货",
    "赶集散场时", "卖布的认得你", "他把竹篙靠在你门口", "他扛着竹篙来到你门前", "对岸赶集的人挤在岸边",
    "你替东家送货", "把图送去给观里的道士", "全乡的人都推举你", "在茶馆里给人看古物", "集口摆卦摊的瞎子",
    "镇上这条船缺一个桨手", "你在集上捡到一个钱袋", "在人堆里捡到一个钱袋", "你在集上拾到一只钱袋",
    "在镇上的铁匠铺门口等人", "镇东头的武馆收徒", "镇子西头有座荒宅", "隔壁人家的土屋塌了半边"};
// The free village of the clans and farms, which a penal camp child never had.
inline constexpr std::array<std::string_view, 60> STORY_CAMP_HOME_WORDS = {
    "稻子沉甸甸地弯着腰", "一起长大的二狗子", "劝他在家安分种地", "王寡妇家的", "在祠堂前摆了", "老老实实种地",
    "在田埂上捆稻子",
    // A brother, the village school and its old folk, the village childhood.
    "你弟弟又赌输了", "村里的私塾先生", "私塾先生常说你", "村里的老人们都搬着", "你是村里最瘦的孩子",
    "一起偷过地主家的枣", "你和村里的两个后生", "村里出了怪事",
    // The village's registered households and its headman's office, which the camp has its own of.
    "每户出一个壮丁", "县里点了你暂代",
    // A village's lenders, its west end and its cliff road, and its gossip.
    "东村的赵瘸子", "村西的老孙头", "村西的鹰嘴崖", "消息传遍了村子",
    // A clan's last kinsman keeping its hall, the village's old stage and its elders' banquet.
    "守着祠堂，每天给一排排牌位上香", "村口的老戏台塌了半边", "县里办乡饮酒礼",
    // A march into the camp, which a child born in it never made; a family calf; the village's carpenter.
    "当年你被押来时", "和你一起被押来的人", "你家丢的那头小牛", "跟村里的老木匠",
    // A village neighbour's house felled by the quake; a family cellar of grain against the drought.
    "隔壁刘家的房子", "你家地窖",
    // A house with eaves, a yard, a woodshed and a roof, a childhood up the village trees, which the camp's
    // grass sheds and dugouts never were.
    "一同爬树掏鸟窝", "在你的柴房里借宿", "在你屋檐下衔泥", "檐下那窝燕子", "跑进你的院子", "一个人爬上屋顶，对着月亮",
    "在你家檐下避雨",
    // A farewell's village talk, its peach tree, swallows and lane, and the old jujube at the door.
    "名字却在乡里传了很久", "在乡里人嘴里", "院里的桃树结了果", "檐下燕子呢喃", "门前那棵老枣树",
    // A yard swept, a mother pacing a yard, eaves dripping and a night under them, and a family cellar opened.
    "你把院子扫了", "在院里来回走", "屋檐水滴个不停", "你站在院子里，仰着头", "你在檐下坐到天明", "打开自家的地窖",
    // A family cellar of grain given away, and grey hair buried in a yard under the eaves.
    "你家的地窖", "埋在了院里的树下", "只在檐下坐着",
    // An old man's first steps on a cane round his yard, and a caller at the yard gate; an old friend put out by
    // her son's wife into the woodshed off the main room.
    "拄着在院里走了两圈", "有人在院门口喊你", "被儿媳赶到了柴房里住", "你在院里跑了两圈",
    // Rain on a tiled roof, and a ferry crossed and a tavern's evening, which no one held in the camp is free for.
    "雨点打在瓦上", "渡船上两伙人为了争", "酒肆里几个脚夫",
    // A family's one laying hen stewed for a sick child, and a paper window turning pale at dawn.
    "家里唯一一只下蛋的母鸡", "想到窗纸发白"};
// The things an origin is born holding, as an ending names them, and the
// thing itself: the royal heir's seal, the camp child's iron token. An ending
// that has one in hand is told of a life that still holds it.
struct StoryBirthThing {
  std::string_view origin;
  std::string_view word;
  std::string_view possession;
};
inline constexpr std::array<StoryBirthThing, 2> STORY_BIRTH_THINGS = {{
    {"royal_orphan", "残印", "残缺王印"},
    {"exile_people", "铁牌", "锈铁号牌"},
}};
// The plain death's frame of an ending ("人生落幕"), said of a life that left
// the world alive; the tribulation review's karma row when it does not read
// clean, beside which a clean karma's line is untrue.
inline constexpr std::array<std::string_view, 2> STORY_DEATH_FRAME_WORDS = {"一生至此走到了尽头", "尘归尘"};
// A death by violence or mishap, which an ending must not tell of a life that
// ran out its years on the farewell card.
inline constexpr std::array<std::string_view, 7> STORY_VIOLENT_DEATH_WORDS = {"身陨", "身亡", "身殒", "身死",
                                                                             "横死", "遭了意外", "毒火里"};
inline constexpr std::array<std::string_view, 2> STORY_KARMA_NOT_CLEAN_ROWS = {"因果：犹有旧账", "因果：因果缠身"};
inline constexpr std::string_view STORY_KARMA_CLEAN_ROW = "因果：因果两清";
// The camp's sickbed of a death put off (a kang, the fellow exiles readying
// the mat), and the realm from which the life sits out its years in a cave abode.
inline constexpr std::array<std::string_view, 3> STORY_CAMP_SICKBED_WORDS = {"按在了炕上", "同乡连草席都备下了",
                                                                            "攥着床沿"};
inline constexpr int STORY_SECLUDED_REALM = 2;
// A sword of the life's own in an ending (its sword broken, hung up, across
// its knees), which only a sword cultivator or one holding a sword has.
inline constexpr std::array<std::string_view, 5> STORY_ENDING_SWORD_WORDS = {
    "剑断成了两截", "那柄还没开刃的剑", "佩剑横在膝上", "佩剑自行出鞘", "把剑挂在了洞府的石壁上"};
inline constexpr std::array<std::string_view, 2> STORY_SWORD_TAGS = {"剑修", "剑宗门下"};
inline constexpr std::string_view STORY_SWORD_WORD = "剑";
// Heirs of one's own to leave savings to, which only a married life has.
inline constexpr std::array<std::string_view, 2> STORY_HEIR_WORDS = {"本打算留给后人", "钱留给子孙"};

// Words that take as had something only some roads bring, with the tags any
// one of which records it (all empty: a sect of one's own, by name or rank tag).
inline constexpr std::array<StoryHeld, 19> STORY_NEEDS = {{
    {"切磋的同门", {}},
    {"你年轻时在凡间娶过妻", {"成家立业", "儿孙满堂", ""}},
    {"门下弟子已有数百", {"开山收徒", "收徒传艺", ""}},
    {"你门下一个资质平平的弟子", {"开山收徒", "收徒传艺", ""}},
    {"你考了半辈子", {"科场屡试", "秀才功名", ""}},
    {"照旧一口一口地吐纳", {"残诀夜读", "崖边吐纳", "捷径功法"}},
    {"在崖边吐过纳", {"崖边吐纳", "", ""}},
    // A sect waiting for the character, its fee and its watchers.
    {"你的宗门却在南边", {}},
    {"当年供你上山的那笔束脩", {}},
    {"你在宗门里多了几个", {}},
    {"让同门眼红", {}},
    // A sect that sends to ask whether the character will go to war, which a loose cultivator has none of.
    {"你的宗门派人来问你", {}},
    // Disciples in every sect, which a life that never taught has none of.
    {"门下弟子遍布各派", {"开山收徒", "收徒传艺", "归山传道"}},
    // A technique of one's own, which only the life that wrote one has.
    {"你开创的功法", {"自成一道", "", ""}},
    // A cave's household of disciples set in order before the tribulation.
    {"你开始打点洞府：门下的几个弟子", {"开山收徒", "收徒传艺", "归山传道"}},
    // A sect's steward and outer court to send a kneeling boy to.
    {"你让执事领他去外门登记", {}},
    // A heart tribulation in place of the thunder, which only the demon road meets: a demon sect's disciple
    // on the orthodox road is struck by thunder like any other.
    {"渡的不是雷劫", {"魔道中人", "", ""}},
    // A breathing formula said under one's breath, which only a life that found or was taught one knows.
    {"心里默念那句口诀", {"残诀夜读", "崖边吐纳", "捷径功法"}},
    // Nights of sitting to breathe kept up as before, which only a life that found or was taught a way has.
    {"夜里照旧打坐吐纳", {"残诀夜读", "崖边吐纳", "捷径功法"}},
}};

// Words that tell as the life's own a past no card records (a deed it did, a
// rival's leaving, a place it visited, years beside a beast or at a craft, a
// master waiting, a thunder taken for it, a wound of a mission): no tag can vouch for them, so a
// card brings such a past in itself, as news or as another's telling.
inline constexpr std::array<std::string_view, 71> STORY_UNRECORDED_PASTS = {
    "你当年一念之差做下的事", "你早已记不清那个人了，可他记得你", "在你筑基之前便离了宗门", "早在你筑基之前就下了山",
    "早早离宗改投邻宗", "你筑基以后回去看过一回", "你几百年前治好的第一个病人", "你看了好几眼才认出来：当年闹饥荒",
    "你走过去又走回来，才认出是他", "这些年你上工时常和它一道拉石头", "这骡子陪你拉了好些年石头",
    "这些年你常跟它一道上工", "当年笑你五行缺四的师兄", "师父在山上等着", "你练了这么多年的剑", "当年为你挡了一道天雷",
    "炼气时在一次任务里被妖兽咬穿",
    // A boyhood shared with the fellow first met grown, a talisman carried since a find no card told,
    // and beatings at the clan's drill no card gave.
    "谁小时候偷了谁家的枣", "早年在一条废矿道里", "你早年在废矿道里", "你从前挨过的那些打",
    // Years of bouts with a defecting elder, which no card of the sect gave.
    "宗里与他过招最多的，就是你",
    // A family's old charge of a tomb, a fellow porter, years at an embroidery shop, named debts, a knife and a
    // star plate from home, a register of the rescued, a vow at entry, a rival of years, a flying sword of a
    // century and furnaces of one's own, and a village of the branch's own, none of which any card records.
    "官府托你家世代看守", "从你太爷爷那辈起", "你家世代守陵", "到你已经是第四代", "跟你一起扛活的小六",
    "你在城里的绣坊做了好几年", "欠刘婶的三顿饭钱", "那把从老家带来的切菜刀", "你年轻时用过的观星玉盘",
    "册子上都记着名字", "入道时在祖师像前许过的愿", "你用了一百多年的那柄飞剑",
    "你炼的每一炉丹", "你炉中的这一炉", "进了分支的村口",
    // A strength famed, a job and a shop held before the card, friends among the immortals and a city lord,
    // claw marks no autopsy found, a pill an elder promised, a furnace put out.
    "你一身蛮力在乡里出了名", "那年你在县里的布庄", "那年你在布庄做帮工", "你在镇上开了一间杂货铺",
    "两位都是你认识的人", "献给城主", "爪印和牙印", "爪痕牙印", "当年长老许下的那枚筑基丹", "你熄了丹炉",
    // A method bought at a book stall, for a life whose method a card gave it otherwise, and the
    // fate chain's first exam told as one failed again.
    "你修的那本功法是从坊市书摊上买来的", "放榜那日，你又没有名字", "榜上依旧没有你的名字", "你从头看到尾，还是没有自己",
    // Old wounds healed by the qi, where no card gave one; a treaty between two kingdoms the life stood
    // guarantor for, which no card had it sign.
    "身上那些早年落下的旧伤", "请你做了保人", "上面的墨迹是你亲手所落",
    // The teeth marks on the dead followed after a rite that found claw prints in the ash instead, a crane
    // saved, a tablet set up for an abbot whose passing no card told, and a pill brewed before.
    "顺着牙印", "那些牙印的去向", "原来是多年前你救下的那只灵鹤", "你当年亲手为老观主立的", "你炼过，成过一回",
    // A bout told as the last with another still to come, a golden rain dated to a foundation the life may
    // have left, and a lineage's relics told found (a second one, all of them, a few on the shelf) where the
    // steps that find them were not drawn.
    "论剑台最后一场", "你筑基中期时，金雨又来了", "你找到的第二件遗物", "东西都找回来了，可这一脉没有山门",
    "遗物你找回了几件",
    // A herb field of one's own and a master's robe, which no card gave.
    "你开的那片灵田", "你把师父的道袍送给了他",
    // A snowy day knelt at a school's gate, a scroll bought at a stall years before, and a letter from home
    // left unanswered, which no card told.
    "在书院门外跪过", "多年前在坊市旧摊上淘来", "那一年家里捎信让你回去",
    // A tide heard from childhood, which only the youth card of the Xu root tells and which leaves no mark.
    "那潮声越来越近了", "你又听见了那阵潮声"};

// Words that take the character away from home for good, and words that have
// it back in the village as at home.
inline constexpr std::array<std::string_view, 1> STORY_LEFT_HOME_WORDS = {"你再也没有回去过"};
inline constexpr std::array<std::string_view, 5> STORY_HOME_AGAIN_WORDS = {"你回村", "地头的界石", "乡亲们都望着你",
                                                                         "村长听说你肯留下", "看村里的炊烟"};

// Words that tell the life it now holds a standing, with the tag that records
// it: what a card belies afterwards (STORY_BELIED) is belied by the telling too.
struct StoryTold {
  std::string_view word;
  std::string_view tag;
};
inline constexpr std::array<StoryTold, 3> STORY_TOLD_TAGS = {{
    {"入了内门名册", "内门弟子"},
    {"你进了内门", "内门弟子"},
    {"你坐上族长之位", "族中砥柱"},
}};

// Scenes only a child or only the old are in, with the ages they fit (0: open).
inline constexpr std::array<StoryAgeWord, 33> STORY_READ_AGES = {{
    {"小道长，吃了长个子", 0, 19},
    {"叫来你家大人", 0, 19},
    {"把钱一枚枚摊在桌上给你娘看", 0, 19},
    {"村里的孩子们拿树枝比剑", 0, 17},
    {"村里的孩子都管你叫", 0, 18},
    {"你是村里最瘦的孩子", 0, 18},
    {"如今都老了，还常凑在一处晒太阳", 55, 0},
    {"如今头发全白，牙也掉了一半", 55, 0},
    // Told old, and on a crutch, which the forties are not.
    {"你老了，", 50, 0},
    {"你老了。", 50, 0},
    {"你老了闲不住", 50, 0},
    {"你拄着拐", 55, 0},
    {"你每个月拄着拐", 55, 0},
    {"如今老了，村里的年轻人", 55, 0},
    {"你已经老得走不动远路了", 55, 0},
    // A wife of a lifetime gone first, which is an old man's grief.
    {"老伴走在了你前头", 50, 0},
    // A daughter married away for more than ten years; a mother fretting that her girl grows too old to wed.
    {"你的小女儿嫁到了三百里外的县城", 60, 0},
    {"年纪再大就没人要了", 0, 40},
    // A hunter telling the grown-ups about their child; a tremble of the old.
    {"这孩子身上有东西", 0, 19},
    {"你颤巍巍", 55, 0},
    // Two boys found on the hill by the grown-ups; a wanted face likened to the character when young.
    {"被砍柴的大人发现", 0, 19},
    {"像极了年轻时的你", 40, 0},
    // The entrance test still posted on the wall: a life some years into the sect, not half a century.
    {"你入门时的资质测评被", 0, 40},
    {"至今还贴着你入门那年的资质测评", 0, 40},
    // A neighbour of one's own years gone of old age.
    {"跟你一般年纪、还能隔着墙说话的人", 50, 0},
    // A pedlar telling a youth to grow up first; a first lesson in tasting herbs; a healer's lifetime of cases.
    {"他劝你等长大了再去", 0, 19},
    {"舌头就是你的第一本药书", 0, 19},
    {"你行医一辈子", 55, 0},
    // A lifetime of talismans drawn in the abbey, which a disciple of forty has not had.
    {"画了一辈子的符", 50, 0},
    {"你都在这座观里画符", 50, 0},
    // Three years of talismans, which the abbey child began at twelve.
    {"你画了三年符", 0, 17},
    // A girl at the school's window, taking her little brother his lunch: a maid told off like a child.
    {"私塾不收女孩", 0, 19},
    // A month of nights walking the streets with the clapper in a sick watchman's place, which the very old
    // are not asked to do.
    {"地保问你能不能替他打几夜更", 0, 70},
}};

// Mortals of the character's youth, or of the years before its birth, named
// alive at an age they would have outlived (0: open): a village lad of its
// own years, a prince who had a hand in the coup that unmade its house, the
// fallen court's own eunuch, ministers and colonel.
inline constexpr std::array<StoryAgeWord, 12> STORY_MORTAL_PEERS = {{
    {"早年同村的一个后生", 0, 90},
    {"这位郡王当年参与过那场宫变", 0, 70},
    {"这位郡王当年是那场宫变里的一份子", 0, 70},
    {"当年那场宫变，他也有份", 0, 70},
    {"当年那场宫变，他插过手", 0, 70},
    {"自称旧朝内侍的老人", 0, 70},
    {"自称是旧朝内侍的老人", 0, 70},
    {"说自己当年是旧朝宫里的内侍", 0, 70},
    {"自称旧朝内侍。", 0, 70},
    {"三位旧臣，", 0, 70},
    {"他年轻时曾是旧朝的校尉", 0, 70},
    {"自称前朝老宦官的人", 0, 70},
}};

// Words that open a card on a count of years gone by since the card before
// ("一年后", "第二年"): the card before closed at least a year earlier.
inline constexpr std::array<std::u32string_view, 4> STORY_YEARS_ON_LEADS = {U"又过了", U"过了", U"又", U""};
inline constexpr std::array<std::u32string_view, 3> STORY_YEARS_ON_TAILS = {U"年后", U"年之后", U"年过去"};
inline constexpr std::array<std::u32string_view, 4> STORY_NEXT_YEAR_WORDS = {U"第二年", U"次年", U"翌年", U"隔年"};

// Words counting many years since what began it ("追了你几十年"), with the
// tag that records the beginning and the fewest years the words need.
struct StoryLongSince {
  std::string_view word;
  std::string_view tag;
  std::int64_t years;
};
inline constexpr std::array<StoryLongSince, 2> STORY_LONG_SINCE = {{
    // The hunter grown old, counted from the hunt the secret realm's key or an old warrant began.
    {"追了你几十年", "追杀在身", 20},
    // The late gift of the Dao held for many years without the first qi drawn: a gift at the old abbey's
    // door comes a few years before the white hair.
    {"那份仙缘落到你身上已经很多年了", "仙缘入道", 10},
}};

// Scenes of one kind a life meets once, told by their titles or by words of
// their opening.
struct StoryReadScene {
  std::string_view family;
  std::array<std::string_view, 2> titles;
  std::array<std::string_view, 2> words;
};
inline constexpr std::array<StoryReadScene, 4> STORY_READ_SCENES = {{
    {"flood", {"山洪", ""}, {}},
    {"night_caller", {"问路的货郎", "托付"}, {}},
    // A stray yellow dog at the door in old age.
    {"stray_dog", {"黄狗", "跟路的狗"}, {}},
    // The sect's root test at enrolment: told at the gate and again on entry, it is taken twice.
    {"root_test", {"", ""}, {"验灵石", ""}},
}};

// Steps of one event told card by card (the sect contest's rounds), each with
// the card before it (or the family of its skins, "<id>.v2" on) and the most
// years they may lie apart.
struct StoryStep {
  std::string_view id;
  std::string_view after;
  std::int64_t years;
};
inline constexpr std::array<StoryStep, 3> STORY_STEPS = {{
    {"event:v19.qi.tianjiao.dabi.round", "event:v19.qi.tianjiao.dabi.open", 3},
    {"event:v19.qi.tianjiao.dabi.final", "event:v19.qi.tianjiao.dabi.round", 3},
    {"event:v19.qi.tianjiao.dabi.reward", "event:v19.qi.tianjiao.dabi.final", 3},
}};

// The fellow from home says farewell in the qi years and is away until the
// next card of his line: his advice at a realm's gate in between is a gone
// man speaking.
// A first time told after the life has done it: the first flight on a tool
// after a card that flew the character over a plain.
struct StoryFirstAfter {
  std::string_view first;
  std::array<std::string_view, 2> done;
};
// (The soul's first flight from the body is STORY_SOUL_FIRST_FLIGHT below.)
inline constexpr std::array<StoryFirstAfter, 1> STORY_FIRSTS_AFTER = {{
    {"头一回让法器稳稳托住了自己", {"你御器飞过", "你御剑飞过"}},
}};

// The nascent soul's first flight from the body, in each card's words: a
// second telling in one life is a first told twice.
inline constexpr std::array<std::string_view, 9> STORY_SOUL_FIRST_FLIGHT = {
    "元婴第一次离体",   "元婴头一回离开肉身",         "元婴初次出窍",
    "第一次让元婴离开肉身", "第一次出窍，你只走了十丈", "头一回出窍，你才走出十丈",
    "可第一次离体",     "你第一次尝试让元婴离体远游", "元婴出窍那日"};

// Words that hand a method over ("一篇功法", "口诀", "念给你听"): a late gate
// into the Dao whose success gives a technique tells it given in one of them,
// or the technique's practice later is of one the life was never handed.
inline constexpr std::array<std::string_view, 12> STORY_METHOD_WORDS = {
    "功法", "口诀", "法门", "心法", "经文", "一篇", "传你", "传了你", "授你", "念给你", "说给你听", "教你"};

// Words of a theme tree's closing that take one of its steps as taken (the
// ledger kept, the register of names written), with that step's card: the
// steps are drawn, so a close may come without it.
struct StoryStepTaken {
  std::string_view word;
  std::string_view step;
};
inline constexpr std::array<StoryStepTaken, 3> STORY_STEPS_TAKEN = {{
    {"祸簿记到一半", "event:v19.tree.heaven_ch2.support.ledger"},
    {"那本记满了名字的册子", "event:v19.tree.daoist.support.names"},
    // The northern elder whose paper crane warned the lone peak: only his letter brings him in.
    {"北地那位长老", "event:v19.tree.sanxian.support.old_friend"},
}};

// The demon road's filler, told again in its other words when it comes back:
// the same telling twice is the scene looped.
inline constexpr std::string_view STORY_DEMON_FILLER = "event:v19.demon.filler.";

inline constexpr std::string_view STORY_FELLOW_LINE = "event:v19.talent.fellow.";
inline constexpr std::string_view STORY_FELLOW_FAREWELL = "event:v19.talent.fellow.first.words";
// Words of his line that send him away for good: after them, any advice of his is a gone man's.
// (Sent word not to come again, or gone without a word.)
inline constexpr std::array<std::string_view, 3> STORY_FELLOW_GONE_WORDS = {"他再没来找过你", "他听完只点了点头",
                                                                          "那之后他再没来过"};
// The ends of his line that have him there beside the life, which one gone for good cannot come to.
inline constexpr std::array<std::string_view, 5> STORY_FELLOW_THERE_ENDS = {
    "event:v19.talent.fellow.end.同船渡", "event:v19.talent.fellow.end.潮调", "event:v19.talent.fellow.end.墟客二人",
    "event:v19.talent.fellow.end.先渡", "event:v19.talent.fellow.end.代归"};

}  // namespace xianlu
