#pragma once
// What a card's words take for granted about where the life stands: a realm
// reached not long ago, a rank in a sect, elders still alive, a craft or a
// thing the life holds, death close at hand. Each row names the words and
// what makes them true; the content check holds every card's gates to them
// and the story check reads every life against them.

#include <array>
#include <cstdint>
#include <string_view>

#include "data/sect_definitions.h"

namespace xianlu {

// Words told of a realm's first days, with the realm (foundation 2, golden
// core 3, nascent soul 4) and the most years after reaching it they fit. A
// card that says one is gated "max_realm" at most that realm and
// "within_years_of_breakthrough" at most that long.
struct StoryBreakthroughWord {
  std::string_view word;
  int realm;
  std::int64_t years;
};
inline constexpr std::array<StoryBreakthroughWord, 53> STORY_BREAKTHROUGH_WORDS = {{
    {"结丹那夜，山中的灵禽", 3, 5},
    {"结丹后的第三个春天", 3, 4},
    {"你引气入体的消息传遍", 1, 3},
    // The herb hut's old poisons woken by the first qi, which stirs them in the first years of drawing it.
    {"你入了炼气以后", 1, 20},
    // A heaven's root that ran in a few years as far as others in a dozen.
    {"你入炼气不过几年", 1, 10},
    {"入体的灵气顺着经脉游走", 1, 5},
    {"筑基的消息传开，几个", 2, 5},
    {"金丹初成", 3, 3},
    {"碎丹成婴的动静", 4, 10},
    {"筑基大典", 2, 2},
    {"筑基宴", 2, 2},
    {"你筑基的第二个月", 2, 1},
    {"你筑基的消息传开", 2, 5},
    {"你筑基的消息传遍", 2, 5},
    {"新晋金丹", 3, 3},
    {"元婴初成", 4, 10},
    {"你刚筑基", 2, 3},
    {"你刚结丹", 3, 3},
    // The first cave of one's own, which the foundation brings.
    {"开一座自己的洞府", 2, 10},
    {"筑基那年，一个", 2, 1},
    // A core or a foundation told as new, and the days counted from it.
    {"初成的金丹光晕", 3, 3},
    {"筑基满一年", 2, 2},
    {"结丹百日后", 3, 1},
    {"第三个春天来时，你的金丹", 3, 4},
    // The name taken on the day of the core.
    {"丹成一刻", 3, 3},
    // The news of a new realm reaching the clans, and the first cave chosen after the foundation.
    {"你结丹的消息传开，几家世家", 3, 5},
    {"你筑基的消息传回家族", 2, 5},
    {"筑基后的洞府要选地方", 2, 10},
    {"终于修成了元婴", 4, 10},
    // A return, a council seat and a first seat at the sharing of veins told as the step's sequel.
    {"筑基之后你回了一趟", 2, 10},
    {"你筑基以后，宗门议事殿", 2, 10},
    {"你筑基之后，宗门议事殿", 2, 10},
    {"你筑基以后，议事殿", 2, 10},
    {"你筑基以后，末席", 2, 10},
    {"你结丹后第一次有资格", 3, 10},
    // The first flight on a tool, dated from the foundation.
    {"筑基后的第三个月", 2, 1},
    // The soul's news spreading among mortals, and a decree dated from it.
    {"你结婴的消息传遍", 4, 10},
    {"你结婴的消息传出不到十年", 4, 10},
    // A standstill counted from the foundation.
    {"筑基之后整整五年", 2, 7},
    // The market's tale of the foundation's omen, which is told while it is news.
    {"说起你筑基时天边有异光", 2, 10},
    {"说你筑基那日天边亮起一道异光", 2, 10},
    {"讲你筑基时的天象", 2, 10},
    {"讲你筑基那天天降异光", 2, 10},
    {"把你筑基的事编成了段子", 2, 10},
    // The home district's squire hearing that one of its own reached the foundation.
    {"乡里出了个筑基修士", 2, 10},
    {"乡里出了位筑基修士", 2, 10},
    {"乡里出了筑基修士", 2, 10},
    // The clans' gifts, and their note scorning a poor man's core, sent while the core is news.
    {"寒门结丹，侥幸而已", 3, 10},
    // A domain staked as the core's sequel, and a visit home as the foundation's.
    {"金丹既成，你看中了一座山头", 3, 10},
    {"你筑基后回乡一趟", 2, 10},
    // A sword heard calling every night since the foundation, the sword tree's first call.
    {"筑基之后，你每晚", 2, 10},
    // A core not yet settled, told as a few years old.
    {"你结丹才几年", 3, 10},
    // The first of nine dream doors opening as the core forms.
    {"金丹成时，梦里的第一道门开了", 3, 5},
}};

// Words of the first steps on the road, with the highest realm they are true in.
struct StoryFirstStep {
  std::string_view word;
  int realm;
};
inline constexpr std::array<StoryFirstStep, 5> STORY_FIRST_STEPS = {{
    {"身体里有了一样攒得住的东西", 1},
    // A roll of the young below the golden core, which a core is no longer on.
    {"只录金丹以下", 2},
    {"只收金丹以下", 2},
    // The eve of the core, which a life that holds one is past.
    {"结丹前夕", 2},
    // A core not yet reached, which the thunder root's trial may meet after it formed.
    {"你还没到结丹", 2},
}};

// Words of a core or a soul of the character's own, or of its divine sense,
// with the realm that first has one.
inline constexpr std::array<StoryFirstStep, 5> STORY_REALM_FLOORS = {{
    {"你的金丹", 3},
    {"你的元婴", 4},
    {"你以神识", 2},
    // A core told formed and brightening, which the dual root's late trial may meet at the foundation.
    {"凝成一颗透亮的丹", 3},
    {"金丹越来越亮", 3},
}};

// Words that give the character a rank in a sect, with the tags any one of
// which grants that rank (or a higher one), and the realm from which any
// member of a sect holds it (a golden core sits among the elders; 0: none).
struct StoryRankWord {
  std::string_view word;
  int member_realm;
  std::array<std::string_view, 6> tags;
};
inline constexpr const auto& STORY_SECT_MEMBER_TAGS = SectDefinitions::MEMBER_RANK_TAGS;
inline constexpr std::array<StoryRankWord, 26> STORY_RANK_WORDS = {{
    {"执事在丹房门口贴出告示", 1, {"外门弟子", "内门弟子", "真传弟子", "宗门弟子", "宗门执事", "魔门弟子"}},
    // The sect's own roll of a generation: any member's, from the first realm on.
    {"宗门新刻了一块石碑", 1, {"外门弟子", "内门弟子", "真传弟子", "宗门弟子", "宗门执事", "魔门弟子"}},
    // The chances of one's own sect, missed while away from it.
    {"门中的机缘", 1, {"外门弟子", "内门弟子", "真传弟子", "宗门弟子", "宗门执事", "魔门弟子"}},
    {"你这个内门弟子", 0, {"内门弟子", "真传弟子", "宗门执事", "", "", ""}},
    {"你是内门弟子", 0, {"内门弟子", "真传弟子", "宗门执事", "", "", ""}},
    {"你这位金丹长老", 3, {"宗门护法", "执掌戒律堂", "执掌外事堂", "执掌一脉", "少宗主", "小宗之主"}},
    {"你这位元婴长老", 4, {"宗门护法", "执掌戒律堂", "执掌外事堂", "执掌一脉", "少宗主", "小宗之主"}},
    {"你作为本宗的金丹长老", 3, {"宗门护法", "执掌戒律堂", "执掌外事堂", "执掌一脉", "少宗主", "小宗之主"}},
    {"以金丹长老的身份作保", 3, {"宗门护法", "执掌戒律堂", "执掌外事堂", "执掌一脉", "少宗主", "小宗之主"}},
    // Fellows, a generation and merit of one's own sect: a loose cultivator has none.
    {"同门送来", 1, {"外门弟子", "内门弟子", "真传弟子", "宗门弟子", "宗门执事", "魔门弟子"}},
    {"同批筑基", 1, {"外门弟子", "内门弟子", "真传弟子", "宗门弟子", "宗门执事", "魔门弟子"}},
    {"贡献点", 1, {"外门弟子", "内门弟子", "真传弟子", "宗门弟子", "宗门执事", "魔门弟子"}},
    {"宗门准了你的请", 1, {"外门弟子", "内门弟子", "真传弟子", "宗门弟子", "宗门执事", "魔门弟子"}},
    // The sect's roll of its disciples, which holds no loose cultivator's name.
    {"宗门登记弟子名册时", 1, {"外门弟子", "内门弟子", "真传弟子", "宗门弟子", "宗门执事", "魔门弟子"}},
    // An elder brother of the gate to envy: a loose cultivator has none.
    {"那个师兄凭什么", 1, {"外门弟子", "内门弟子", "真传弟子", "宗门弟子", "宗门执事", "魔门弟子"}},
    // The inner court's own contest for the true disciples' places, which no one outside it enters.
    {"内门筑基的弟子却有三十多人报了名", 0, {"内门弟子", "", "", "", "", ""}},
    {"内门报名的筑基弟子", 0, {"内门弟子", "", "", "", "", ""}},
    {"内门里报名的筑基弟子", 0, {"内门弟子", "", "", "", "", ""}},
    // A sect to stay behind in, and its grand elders to call on: a loose cultivator has neither.
    {"你留守宗门", 1, {"外门弟子", "内门弟子", "真传弟子", "宗门弟子", "宗门执事", "魔门弟子"}},
    {"请宗门太上长老", 1, {"外门弟子", "内门弟子", "真传弟子", "宗门弟子", "宗门执事", "魔门弟子"}},
    // A sect's forbidden ground, its old ancestor's pill room and its scripture hall, told as one's own to reach for.
    {"宗门禁地", 1, {"外门弟子", "内门弟子", "真传弟子", "宗门弟子", "宗门执事", "魔门弟子"}},
    {"听说宗门老祖", 1, {"外门弟子", "内门弟子", "真传弟子", "宗门弟子", "宗门执事", "魔门弟子"}},
    {"翻遍了藏经阁的典籍", 1, {"外门弟子", "内门弟子", "真传弟子", "宗门弟子", "宗门执事", "魔门弟子"}},
    // A sect's own way of cultivating to keep to: a loose cultivator was taught none.
    {"按宗门的法子修", 1, {"外门弟子", "内门弟子", "真传弟子", "宗门弟子", "宗门执事", "魔门弟子"}},
    // A sect's pill king to ask, and its library to leave one's notes in.
    {"请宗门丹王出手", 1, {"外门弟子", "内门弟子", "真传弟子", "宗门弟子", "宗门执事", "魔门弟子"}},
    {"藏进宗门书阁", 1, {"外门弟子", "内门弟子", "真传弟子", "宗门弟子", "宗门执事", "魔门弟子"}},
}};

// Words that put the character beneath or outside where its origin stands,
// with the origin they are false of (a sect's chosen one is nobody's errand
// runner from the outer court; a convict of the camp sits no county exam): a
// card that says one excludes that origin.
struct StoryBeneathOrigin {
  std::string_view word;
  std::string_view origin;
};
inline constexpr std::array<StoryBeneathOrigin, 53> STORY_BENEATH_ORIGIN = {{
    {"从外门挑一个炼气弟子", "sect_heaven_chosen"},
    // Nor did a child the sect watched over from the cradle sit at a loom.
    {"你确实织过布，在你很小的时候", "sect_heaven_chosen"},
    // Nor does it sweep a town yard, carry goods for copper or lie awake to a child crying below in the night.
    {"水缸挑满，柴也劈得齐齐整整", "sect_heaven_chosen"},
    {"你帮着搬了一天货", "sect_heaven_chosen"},
    {"不知谁家的孩子哭了半夜", "sect_heaven_chosen"},
    // The chosen one keeps a cave of its own from childhood, shares no room, and is picked from no outer court.
    {"同屋的师兄", "sect_heaven_chosen"},
    {"和你同屋的师弟", "sect_heaven_chosen"},
    {"几位峰主在外门挑弟子", "sect_heaven_chosen"},
    {"和你同住一间屋的同门", "sect_heaven_chosen"},
    {"藏经阁做洒扫杂役", "sect_heaven_chosen"},
    {"外门弟子人人都要轮差", "sect_heaven_chosen"},
    {"要找几个炼气弟子试药", "sect_heaven_chosen"},
    {"要你替他打理洞府", "sect_heaven_chosen"},
    {"回自己的破洞府", "sect_heaven_chosen"},
    // Nor is the chosen one paid, tested, drawn by lot or set to a rota with the outer court.
    {"外门每月发一次月例", "sect_heaven_chosen"},
    {"外门小比，前十名", "sect_heaven_chosen"},
    {"今年轮到外门弟子也能去听", "sect_heaven_chosen"},
    {"外门里流传着一个赌", "sect_heaven_chosen"},
    {"分给外门弟子自种", "sect_heaven_chosen"},
    {"外门弟子要凭斗法争夺", "sect_heaven_chosen"},
    {"长老召集外门弟子连夜去搬阵石", "sect_heaven_chosen"},
    {"你在外门里说话有人听了", "sect_heaven_chosen"},
    {"外门粮仓闹耗子", "sect_heaven_chosen"},
    {"才能留在外门", "sect_heaven_chosen"},
    {"你在外门的差事", "sect_heaven_chosen"},
    {"宗门每月抽签分派差事", "sect_heaven_chosen"},
    {"你轮值守宗门的药田", "sect_heaven_chosen"},
    {"每日都有弟子轮值上香", "sect_heaven_chosen"},
    {"和你同院住的", "sect_heaven_chosen"},
    {"满身是伤的散修叩门求救", "sect_heaven_chosen"},
    {"上个月守夜的功劳", "sect_heaven_chosen"},
    // Nor does the chosen one sit among the qi disciples at the foot of a feast, or fill a place as an apprentice.
    {"炼气弟子坐在最末几席", "sect_heaven_chosen"},
    {"丹房缺一名学徒", "sect_heaven_chosen"},
    // Nor waits at the foot of the pill roll, rents a cave, or petitions for an elder's guard in vain.
    {"名册末尾", "sect_heaven_chosen"},
    {"才在最末一行看见自己的名字", "sect_heaven_chosen"},
    {"名册上你排在最后", "sect_heaven_chosen"},
    {"自己的名字垫在末尾", "sect_heaven_chosen"},
    {"只租不卖", "sect_heaven_chosen"},
    {"洞只往外租", "sect_heaven_chosen"},
    {"递上去的帖子都石沉大海", "sect_heaven_chosen"},
    // Nor rents a cave beside a loose cultivator's, nor owes a market living and meals on tick.
    {"你租的洞府", "sect_heaven_chosen"},
    {"坊市的生计、欠着的人情债", "sect_heaven_chosen"},
    {"欠刘婶的三顿饭钱", "sect_heaven_chosen"},
    // Nor is the sect that hailed its birth and fields hundreds at its contest a poor hill of twenty, one
    // furnace and one robe a head, in debt for its rice and sending to town to beg for pupils.
    {"全宗二十几个弟子", "sect_heaven_chosen"},
    {"只有一尊丹炉", "sect_heaven_chosen"},
    {"掌门派你去镇上摆摊", "sect_heaven_chosen"},
    {"孩子却哭着说这里太破", "sect_heaven_chosen"},
    {"道袍只发一件", "sect_heaven_chosen"},
    {"欠了山下米行半年的米钱", "sect_heaven_chosen"},
    {"连一株像样的疗伤灵草都买不起", "sect_heaven_chosen"},
    // Nor, given the sect's best cave as a child, does its merit reach only the last cave on the vein, nor is
    // it slower than the disciples who entered with it.
    {"你的功绩刚好够上最末一间", "sect_heaven_chosen"},
    {"你的进境不算快，甚至有些慢", "sect_heaven_chosen"},
    {"你第一次进考场", "exile_people"},
}};

// The elders who raise a life, born well before it and living a mortal span:
// the oldest the character can be while they are still there to speak. The
// words are the ones that have them there, speaking or acting.
struct StoryElder {
  std::string_view who;
  std::int64_t oldest;  // the character's age by which they are surely gone
  std::array<std::string_view, 16> words;
};
inline constexpr std::array<StoryElder, 14> STORY_ELDERS = {{
    // Parents some twenty years older, who live at most to a hundred.
    {"father", 80,
     {"你爹在旁边", "你爹一宿没睡", "你爹拍", "你爹蹲", "你爹抽", "你爹笑", "你爹叹", "你爹拉着", "你爹骂",
      "你爹站", "你爹病倒", "你爹喝了", "你爹正", "你爹说", "你陪父亲", ""}},
    {"mother", 80,
     {"你娘说", "你娘拉着", "娘把你", "娘喊你", "你娘站", "你娘笑", "你娘哭", "你娘正", "你娘端", "你娘把",
      "你娘病倒", "你娘在灯下", "爹娘都还在", "你娘来信", "说娘今年", "树下站着你娘"}},
    // A mother at the door, or asking the child home for the harvest.
    {"mother", 80,
     {"母亲拉着你的手", "母亲站在门口", "你娘问你", "", "", "", "", "", "", "", "", "", "", "", "", ""}},
    // News of the father's death, a letter from the parents' house, his bad back.
    {"father", 80,
     {"家里捎来信，父亲过世了", "二叔家添了个小子", "你爹的腰伤", "", "", "", "", "", "", "", "", "", "", "", "",
      ""}},
    // The old abbot, old already when the child came to the abbey: gone before the child is past seventy-five.
    {"abbot", 75,
     {"老观主病倒", "老观主临终", "老观主把你", "观主醒来", "观主已经很老了", "观主病得起不来", "老观主来信",
      "老观主说", "老观主问你", "老观主站在门口", "老观主笑", "观主笑着闭上眼睛", "请老观主", "老观主自知时日无多",
      "", ""}},
    // The village schoolmaster, grey already when he taught the child its first characters.
    {"schoolmaster", 60,
     {"老先生托人带信", "老先生已经认不得人", "想在闭眼前见你一面", "当年教你认字的私塾先生还活着", "", "", "", "", "", "", "", "", "", "",
      "", ""}},
    // The old shopkeeper of the medicine child's town, already old when the child learned there.
    {"old_shopkeeper", 70,
     {"药铺的老掌柜来信", "老掌柜却说", "老掌柜推辞不过", "", "", "", "", "", "", "", "", "", "", "", "", ""}},
    // Village playmates, who marry young and grow old at a mortal's pace.
    {"playmate", 40, {"小时候一起放牛的那个伙伴要成亲了", "", "", "", "", "", "", "", "", "", "", "", "", "", "", ""}},
    {"mortal_peer", 90,
     {"同年在凡间的玩伴，如今该都当了祖父", "当年常和你一起掏鸟窝的那个孩子", "", "", "", "", "", "", "", "", "", "", "", "",
      "", ""}},
    // A friend of the first steps who stayed in the qi realm, whose span is some hundred and fifty years.
    {"qi_peer", 140, {"他困在炼气九层一辈子", "", "", "", "", "", "", "", "", "", "", "", "", "", "", ""}},
    // The grain-shop keeper who lent the family grain in a famine of the character's youth.
    {"famine_lender", 85,
     {"是他赊给你家半袋高粱", "他赊给你家半袋高粱", "", "", "", "", "", "", "", "", "", "", "", "", "", ""}},    // The squire who lent the sick father three taels in the character's childhood, met begging at the village gate.
    {"old_creditor", 80,
     {"遇见了当年的刘员外", "", "", "", "", "", "", "", "", "", "", "", "", "", "", ""}},
    // The outer court's old steward who swept the hall's steps the day the character came, a qi man's span on.
    {"old_steward", 150,
     {"是他替你扫的殿前台阶", "", "", "", "", "", "", "", "", "", "", "", "", "", "", ""}},
    // The herb hut's master, a grown man when he took the child in: his last days come while it is not yet old.
    {"herb_master", 75,
     {"把你养大的老药师过世了", "", "", "", "", "", "", "", "", "", "", "", "", "", "", ""}},
}};

// Words that take as had a craft, a thing or a tie the life gains only on
// some roads, with the tags any one of which records it. A card that says
// one lists those tags under "presupposes" (or grants, or is gated on one).
struct StoryHeld {
  std::string_view word;
  std::array<std::string_view, 3> tags;
};
inline constexpr std::array<StoryHeld, 10> STORY_HELD = {{
    {"你年轻时学过几年木匠手艺", {"木匠手艺", "", ""}},
    // A promise made down in the world: to a childhood sweetheart, to the village.
    {"在凡间许过的一个约", {"青梅之约", "守村之约", ""}},
    // The one it was made to: a sweetheart, not the village.
    {"许约的那个人", {"青梅之约", "", ""}},
    // The arrow loosed at the prince on the hunt, seen only by one who rode with him.
    {"一圈云纹", {"随驾秋狝", "", ""}},
    // A herb garden of one's own in the sect, which only its keeper has; a chance snatched from another.
    {"你名下的灵药园", {"打理药园", "", ""}},
    {"夺走了他眼看就要到手的机缘", {"夺人机缘", "", ""}},
    // A peak of one's own in the sect, which only a peak master's pick or an elder's on entry gives.
    {"隔壁峰", {"峰主门下", "随长老上峰", ""}},
    // The provincial examination, which only a county's degree lets one sit.
    {"去省城赴考", {"秀才功名", "", ""}},
    // The sword light over the harvest field, and the pine needle picked up where it cut a pine on the hill:
    // only the youth who saw it, and the one who chased it to the top, have them to remember.
    {"你少年时在田埂上看见的那道", {"田埂剑光", "", ""}},
    {"和你当年捡到的一模一样的松针", {"松下寒针", "", ""}},
}};

// Words a fact of the life makes false, with the tag that records the fact
// (a seal kept hidden all its life, once it was shown at the pawnshop): a
// card that says one excludes the tag or keeps a text of its own for it.
struct StoryBelied {
  std::string_view word;
  std::string_view tag;
};
inline constexpr std::array<StoryBelied, 249> STORY_BELIED = {{
    {"从没拿出来给人看过", "残印示人"},
    // Nor by the heir who stood on the altar before the old dynasty's host.
    {"从没拿出来给人看过", "重登九五"},
    // A root the stone hardly lit is not posted on the wall for all to read.
    {"的资质测评", "无光入册之疑"},
    // The inner court, once the contest or the test let the character in.
    {"这些年你的名字一直记在外门的册子上", "内门弟子"},
    // Nor is it offered the inner court, or told the court is barred to it, again.
    {"内门空出一个名额", "内门弟子"},
    {"外门弟子要进内门", "内门弟子"},
    {"罪籍出身的弟子不得入内门", "内门弟子"},
    // Nor is a vacancy told as news to one the inner court already turned away: that one has waited since.
    {"内门空出一个名额", "内门落选"},
    // Nor is the head of a hall the sect's master appointed kept from it.
    {"罪籍出身的弟子不得入内门", "执掌戒律堂"},
    {"罪籍出身的弟子不得入内门", "执掌外事堂"},
    // Nor is it barred from the inner court once an elder took it up to his own peak on entry.
    {"罪籍出身的弟子不得入内门", "随长老上峰"},
    // Nor does the main line seat as its head one who split off a hall of its own.
    {"不如请那位结了丹的旁支来做家主", "分宗另立"},
    // The clan's head asks no elder's leave, nor waits to be chosen by them.
    {"旁支子弟要用，得族老签字", "族中砥柱"},
    {"按规矩旁支用不得", "族中砥柱"},
    {"分支的族老们看了一圈，目光落在你身上", "族中砥柱"},
    // Nor borrows the main house's name in the market: it heads that house.
    {"你若报出主家的名号", "族中砥柱"},
    // The camp's amnesty, for an exile written into the commoners' register.
    {"准许归籍", "清白"},
    {"准其归籍", "清白"},
    {"许归原籍", "清白"},
    {"年老体弱的犯人都能放出营去", "清白"},
    // Nor is one already pardoned, or already in that register, pardoned by name again.
    {"你不再是罪籍", "赦令之事"},
    {"你不再是罪籍", "清白"},
    {"罪籍两个字与你无关了", "赦令之事"},
    {"罪籍两个字与你无关了", "清白"},
    // The main house sends no elder to the branch that now rules the house.
    {"本家派来一位族老", "旁支摄政"},
    // One who opened a gate of its own and took disciples is no longer counted among the loose.
    {"你是散修里修为最高的一个", "开山收徒"},
    // A farewell that says the life founded nothing and taught no one.
    {"你没开宗，没收徒", "开山收徒"},
    {"你没开宗，没收徒", "收徒传艺"},
    {"你没留下传人", "开山收徒"},
    {"你没留下传人", "收徒传艺"},
    // The orthodox sects mourn no demon lord.
    {"各派掌门亲至吊唁", "魔道中人"},
    {"各派修士齐聚，为你立下", "魔道中人"},
    // Nor do mortals hail it as an immortal gone home, or the immortals' crane wait three days for it.
    {"凡人都说那是仙人归位", "魔道中人"},
    {"来引路的仙鹤在天上等了三日", "魔道中人"},
    // A sect's disciple or elder founds no gate of its own on the mountain.
    {"你在山上立了块匾", "外门弟子"},
    {"你在山上立了块匾", "内门弟子"},
    {"你在山上立了块匾", "真传弟子"},
    {"你在山上立了块匾", "宗门弟子"},
    {"你在山上立了块匾", "宗门执事"},
    {"你在山上立了块匾", "魔门弟子"},
    {"你在山上立了块匾", "宗门护法"},
    {"你在山上立了块匾", "执掌戒律堂"},
    {"你在山上立了块匾", "执掌外事堂"},
    {"你在山上立了块匾", "执掌一脉"},
    {"你在山上立了块匾", "少宗主"},
    {"你在山上立了块匾", "小宗之主"},
    // Nor one who took a great sect's letter and moved to it.
    {"你在山上立了块匾", "改投大宗"},
    // Nor one a sect took in on the qi road, whose entry leaves no rank yet.
    {"你在山上立了块匾", "外门杂役之始"},
    {"你在山上立了块匾", "异根留院之约"},
    {"你在山上立了块匾", "单根抄本之赐"},
    {"你在山上立了块匾", "长老夜授之约"},
    {"你在山上立了块匾", "无光入册之疑"},
    {"你在山上立了块匾", "异光入门之兆"},
    {"你在山上立了块匾", "受箓之日"},
    // Nor one on a sect's roll without a rank, as the ring's disciple is.
    {"你在山上立了块匾", SectDefinitions::ON_ROLL_TAG},
    // Nor is the mantle of the line left behind handed to it, nor its master's class.
    {"是第九代", "改投大宗"},
    {"替他给外门弟子", "改投大宗"},
    {"代他给外门弟子", "改投大宗"},
    {"把外门的课托给了你", "改投大宗"},
    // A master with disciples of its own is not urged to take some, nor told the path to its cave grew over.
    {"劝你开宗收徒的人有", "开山收徒"},
    {"劝你开一座山门，收几个弟子", "开山收徒"},
    {"劝你立一座山门、收几名弟子", "开山收徒"},
    {"劝你开山立门，收几个弟子", "开山收徒"},
    {"洞府外的山路都长满了草", "开山收徒"},
    // Nor one who took an heir to carry its lineage urged to raise a gate for the followers at its cave.
    {"也有人劝你立起山门", "承道之重"},
    // A life already wed, or bound to a companion, is not offered a house to marry into.
    {"只要你肯入赘", "成家立业"},
    {"只要你肯入赘", "道侣同修"},
    {"只要你肯入赘", "入赘周家"},
    // Nor one who heads its own clan, whose firstborn carries the clan's name.
    {"只要你肯入赘", "身为族长"},
    {"只要你肯入赘", "旁支摄政"},
    // Nor is a cultivator who has a companion at its side asked to take another.
    {"派人来提亲", "道侣同修"},
    // The heir who stood on the altar before the old dynasty's host is not asked again to be its banner.
    {"正是复国的时候，只缺一面旗", "重登九五"},
    // An elder who opened a peak of its own long since is not handed the elder's seal as new.
    {"长老印信", "开山收徒"},
    // A clan's patronage and a small sect's roadside test, offered to one already on a sect's roll.
    {"捎信说可以替你引荐", SectDefinitions::ON_ROLL_TAG},
    {"排在你前头的少年一按", SectDefinitions::ON_ROLL_TAG},
    // Nor is one already a house's retainer offered another house's patronage or its register,
    // nor one on a sect's roll a clan's register or a demon sect's elder seat.
    {"捎信说可以替你引荐", "赵家门客"},
    {"把你的名字写进族谱旁支", "世家门下"},
    {"把你的名字写进族谱旁支", "赵家门客"},
    {"把你的名字写进族谱旁支", SectDefinitions::ON_ROLL_TAG},
    {"一座魔宗派人来请你做太上长老", SectDefinitions::ON_ROLL_TAG},
    {"一座魔宗派人来请你做太上长老", "魔门弟子"},
    // A demon sect's peaks are not besieged by "the demon cultivators".
    {"魔修大举犯境", "魔门弟子"},
    // The branch's son who took the clan's chair hears of no other head.
    {"族长请你", "身为族长"},
    {"族长想起你", "身为族长"},
    {"族长召集各房", "身为族长"},
    {"族长说，要么全族凑钱", "身为族长"},
    {"嫡房的族长", "身为族长"},
    {"族长做寿", "身为族长"},
    {"族长过寿", "身为族长"},
    // Nor are the juniors of the clan it headed strangers to it.
    {"老家同宗的后辈", "身为族长"},
    // Nor is the head kept under the main line, sent to watch its library, recalled to a clan it already runs,
    // asked into the main hall as a branch, written to by another head, offered the empty chair or begged of.
    {"这些年嫡房处处压旁支一头", "身为族长"},
    {"主家愿意出面调停", "身为族长"},
    {"族里的藏经阁缺一个守夜的", "身为族长"},
    {"族里的藏经阁缺一个守夜的", "族中砥柱"},
    {"最后想起了你这个旁支出身的筑基", "身为族长"},
    {"主家的族老破天荒请你们这一支", "身为族长"},
    {"主家的家主亲笔来信", "身为族长"},
    {"不如请那位结了丹的旁支来做家主", "身为族长"},
    {"当年对你冷眼相待的本家", "身为族长"},
    // A clan risen to an immortal house, its cores and foundations many, is not down to its last old man.
    {"只剩一个了", "仙族鼎盛"},
    {"只剩下一个人了", "仙族鼎盛"},
    {"就剩一个病恹恹的老人守着祠堂", "仙族鼎盛"},
    // Nor is a clan whose hall the character sat in as its ancestor, its name heading the register, a stranger to it.
    {"只剩一个了", "一族老祖"},
    {"只剩下一个人了", "一族老祖"},
    {"就剩一个病恹恹的老人守着祠堂", "一族老祖"},
    // Nor does a branch that went back to rule the house, or heads the clan, suffer the main line inside it.
    {"在族里受嫡房的气", "旁支摄政"},
    {"在族里受嫡房的气", "身为族长"},
    // Seekers gather below no sect member's cave, nor below a founder's, nor one sworn to teach no more.
    {"你洞府山下已聚起一片草庐", "外门弟子"},
    {"你洞府山下已聚起一片草庐", "内门弟子"},
    {"你洞府山下已聚起一片草庐", "真传弟子"},
    {"你洞府山下已聚起一片草庐", "宗门弟子"},
    {"你洞府山下已聚起一片草庐", "宗门执事"},
    {"你洞府山下已聚起一片草庐", "魔门弟子"},
    {"你洞府山下已聚起一片草庐", "宗门护法"},
    {"你洞府山下已聚起一片草庐", "执掌戒律堂"},
    {"你洞府山下已聚起一片草庐", "执掌外事堂"},
    {"你洞府山下已聚起一片草庐", "执掌一脉"},
    {"你洞府山下已聚起一片草庐", "少宗主"},
    {"你洞府山下已聚起一片草庐", "小宗之主"},
    {"你洞府山下已聚起一片草庐", "开山收徒"},
    {"你洞府山下已聚起一片草庐", "改投大宗"},
    {"你洞府山下已聚起一片草庐", "誓不传法"},
    {"你洞府山下已聚起一片草庐", SectDefinitions::ON_ROLL_TAG},
    // A seat of quiet cultivation, once the life took an office of the sect; and
    // the offices offered as to anyone, to one who had signed for quiet cultivation.
    {"只有你那一格写着", "执掌戒律堂"},
    {"只有你那一格写着", "执掌外事堂"},
    {"只有你那一格写着", "打理药园"},
    {"只有你那一格写着", "照看灵兽"},
    {"只有你那一格写着", "外门教习"},
    {"不受礼，不领差", "执掌戒律堂"},
    {"不受礼，不领差", "执掌外事堂"},
    {"不受礼，不领差", "打理药园"},
    {"不受礼，不领差", "照看灵兽"},
    {"不受礼，不领差", "外门教习"},
    {"两枚令符", "清修弟子"},
    {"替他打理峰上的药园", "清修弟子"},
    // Nor does a life that keeps a rented lair live at the inn.
    {"你住了几年的客栈", "租借灵穴"},
    // Nor does a life on a sect's roll lodge at an inn.
    {"你暂住的客栈", SectDefinitions::ON_ROLL_TAG},
    {"你租住的那间小屋", SectDefinitions::ON_ROLL_TAG},
    {"巷口的孙老太太", SectDefinitions::ON_ROLL_TAG},
    {"和你同在坊市租洞府", SectDefinitions::ON_ROLL_TAG},
    // A core of nine turns is no middling grade.
    {"只是中平", "九转丹成"},
    {"只算中平", "九转丹成"},
    {"不过中平", "九转丹成"},
    {"成色中平", "九转丹成"},
    {"成色却平平无奇", "九转丹成"},
    // Nor is a false core, hollow under its shell.
    {"只是中平", "假丹之瑕"},
    {"只算中平", "假丹之瑕"},
    {"不过中平", "假丹之瑕"},
    {"成色中平", "假丹之瑕"},
    {"成色却平平无奇", "假丹之瑕"},
    // Nor the true core recast from it, its grain clear of any flaw.
    {"只是中平", "真丹重铸"},
    {"只算中平", "真丹重铸"},
    {"不过中平", "真丹重铸"},
    {"成色中平", "真丹重铸"},
    {"成色却平平无奇", "真丹重铸"},
    // A hall's head is no outer disciple waiting on a seat in the inner court.
    {"内门空出一个名额", "执掌戒律堂"},
    {"内门空出一个名额", "执掌外事堂"},
    // Nor is the discipline hall's head asked by its head to sit in judgement.
    {"请你这位金丹长老出面主审", "执掌戒律堂"},
    {"请你以金丹长老的身份主审", "执掌戒律堂"},
    // A betrothed come to one whose companion is lost for good: the lost one's name would stand for her after.
    {"拿着一纸婚书找上门", "永失道侣"},
    // The first wisp of qi drawn into the body at the realm's gate: the entry into the Dao drew it already.
    {"正是引天地灵气入体的时候", "仙缘入道"},
    {"今夜便试着引灵气入体", "仙缘入道"},
    {"正好引天地灵气入体", "仙缘入道"},
    {"要引第一缕灵气入体", "仙缘入道"},
    // Nor does one who has entered the Dao go to learn a trade in the county town.
    {"拜师学一门手艺", "仙缘入道"},
    {"拜个师傅学门手艺", "仙缘入道"},
    {"手艺师傅肯收徒", "仙缘入道"},
    // One sworn to teach no more does not take the whole sect's disciples in hand.
    {"开始亲自教导每一个弟子", "誓不传法"},
    // A life on a sect's roll is given its hill by the sect: it does not pick one out as a loose core would.
    {"你择定了一座山头作道场", SectDefinitions::ON_ROLL_TAG},
    {"要把它圈作自己的道场", SectDefinitions::ON_ROLL_TAG},
    {"在群山间选定一处山头落脚", SectDefinitions::ON_ROLL_TAG},
    // The master of a small sect, handed its token from the old master's sickbed, has no master over it
    // to call on it, crown it an elder, send it out or sit in judgement at its head's request.
    {"宗主亲自登门", "小宗之主"},
    {"宗主亲自来你洞府", "小宗之主"},
    {"宗主亲自来到你的洞府", "小宗之主"},
    {"宗主在山门前迎你", "小宗之主"},
    {"宗主亲手递来长老印信", "小宗之主"},
    {"宗主亲手把长老印信交到你手中", "小宗之主"},
    {"宗主捧着长老印信", "小宗之主"},
    {"宗主年迈", "小宗之主"},
    {"宗主让你代表宗门", "小宗之主"},
    {"宗主闭关未出", "小宗之主"},
    {"宗主把这件事", "小宗之主"},
    {"宗主把一张北境舆图", "小宗之主"},
    {"宗主派你去追", "小宗之主"},
    {"你的宗主说你差点坏了大事", "小宗之主"},
    {"宗主重伤闭关", "小宗之主"},
    {"宗主传令", "小宗之主"},
    {"宗主问你要灵石", "小宗之主"},
    {"宗主要吞并", "小宗之主"},
    {"宗主把卦盘摔在地上", "小宗之主"},
    {"宗主命你", "小宗之主"},
    {"宗主要你去阵前劝降", "小宗之主"},
    {"宗主按战册分赃", "小宗之主"},
    {"宗主大为满意", "小宗之主"},
    {"宗主罚你闭门思过", "小宗之主"},
    {"宗主要你这位元婴长老主持", "小宗之主"},
    {"宣布你为下一任宗主", "小宗之主"},
    {"这是宗主亲点的美差", "小宗之主"},
    {"请你这位金丹长老出面主审", "小宗之主"},
    {"请你以金丹长老的身份主审", "小宗之主"},
    // Nor is its master the elder its elders push a ten years' watch in the array's eye on.
    {"几位长老互相推让", "小宗之主"},
    {"几位长老推来推去", "小宗之主"},
    {"长老们谁也不肯接", "小宗之主"},
    // Nor is its master made an elder by a master of the demon gate over it.
    {"门主要封你做长老", "小宗之主"},
    // Nor is its master seated as an elder who may open a peak of the sect.
    {"长老可开一峰", "小宗之主"},
    {"做了长老便可开一座峰", "小宗之主"},
    {"的长老能开峰收徒", "小宗之主"},
    // One sworn to teach no more is not sought at its peak by boys who would be its disciples.
    {"都想拜在你门下", "誓不传法"},
    {"都盼着拜进你门下", "誓不传法"},
    {"都想拜进你门下做弟子", "誓不传法"},
    // Nor asked to lecture in the sect's hall, to a mortal academy, or to coach the elders sealing a rift.
    {"传功殿的讲席", "誓不传法"},
    {"传功殿一时无人主讲", "誓不传法"},
    {"讲到金丹九转", "誓不传法"},
    {"金丹九转讲到一半", "誓不传法"},
    {"说到金丹九转之理", "誓不传法"},
    {"请你去讲一次学", "誓不传法"},
    {"指点后辈布阵", "誓不传法"},
    // Nor sought out by a boy with his teacher's gift, a pine wood of seekers, a class, young daoists kneeling for
    // their registers or a letter of disciples; nor does it lecture a village school or take a sect's first disciples.
    {"给仙长的拜师礼", "誓不传法"},
    {"只等你开一次口", "誓不传法"},
    {"请你给新入门的杂灵根弟子讲一课", "誓不传法"},
    {"求你为他们开坛", "誓不传法"},
    {"杂灵根是怎么化神的", "誓不传法"},
    {"在山下的私塾里讲了一堂课", "誓不传法"},
    {"你收了第一批弟子", "誓不传法"},
    // A demon lord is no errand-runner of the orthodox alliance, nor a peacemaker of its wars.
    {"仙盟托你去典籍阁", "魔道中人"},
    {"主持过数次大战，也平息过无数纷争", "魔道中人"},
    // Nor does it land on a masterless peak to stake it out before the loose cultivators round it.
    {"直到你落在峰顶", SectDefinitions::ON_ROLL_TAG},
    // Nor is a match made for the clan of one already wed or bound to a Dao companion.
    {"族里已经替你答应了一半", "成家立业"},
    {"族里已经替你答应了一半", "儿孙满堂"},
    {"族里已经替你答应了一半", "道侣同修"},
    {"城东一户修真世家愿与你联姻", "成家立业"},
    {"城东一户修真世家愿与你联姻", "儿孙满堂"},
    {"城东一户修真世家愿与你联姻", "道侣同修"},
    // Nor do the peak masters pick in the outer court one an elder took up to his own peak on entry.
    {"几位峰主在外门挑弟子", "随长老上峰"},
    // Nor is one who followed a peak master, or an elder up to his peak, told it belongs to no peak.
    {"不属任何一峰", "峰主门下"},
    {"不属任何一峰", "随长老上峰"},
    // Nor is one an elder took up to his own peak told to wait in the outer court for an elder's nod.
    {"内门长老点头", "随长老上峰"},
    {"在外门熬了这些年", "随长老上峰"},
    // Nor does one who has a house, silver and standing watch a wall of its mud hut fall in, or pawn its
    // winter robe to see the year out.
    {"你住的土屋塌了半面墙", "名利缠身"},
    {"棉袍还值几个钱", "名利缠身"},
    // Nor is one sent word to come home who stays in the village to hold it against the bandits, nor is
    // one a clan house's man took in told that no one recommended him.
    {"问你几时回去看看", "守村之约"},
    {"循着炊烟下山，回家住几天", "守村之约"},
    {"也没有人引荐", "世家门下"},
    // Nor is a man who served years in the border army, rode with raiders or carries a killer's heart told
    // that a robber on the road is the first life it ever took.
    {"这是你头一回杀人", "行伍出身"},
    {"这是你头一回杀人", "荒边刀客"},
    {"这是你头一回杀人", "杀心深重"},
    // Nor does one sworn never to teach again coach the young at their swords.
    {"看年轻人练剑，指点他们", "誓不传法"},
    // An elder who opened a peak and took its disciples is not given an empty hill as a new seat, nor is
    // a soul that has left the body told standing up in the dantian for the first time.
    {"宗门把后山一座无人的山头拨给你作道场", "开山收徒"},
    {"第一次在你的丹田里站了起来", "元婴离体"},
}};

// Words of a gate founded on one's own mountain, which a life on a sect's roll
// does not found, whatever rank it holds there.
inline constexpr std::array<std::string_view, 1> STORY_OWN_GATE_WORDS = {"你在山上立了块匾"};

// Words that tell the character's death within the year or two: a card that
// says one is gated "max_years_left" at most two.
inline constexpr std::array<std::string_view, 4> STORY_DEATH_NEAR = {"大夫说你过不了明年开春", "你自知大限将至",
                                                                      "你只剩最后一口气", "你知道自己的日子不多了"};
inline constexpr std::int64_t STORY_DEATH_NEAR_YEARS = 2;
// A death told near that the life outlives by more than this reads false, whatever the years left then.
inline constexpr std::int64_t STORY_DEATH_NEAR_OUTLIVED = 5;
// Words that tell the Dao companion's years nearly spent, with the most years
// they leave: no companion lifespan is kept, so the bond still held well past
// them is that death told near and outlived.
struct StoryCompanionEnd {
  std::string_view word;
  std::int64_t years;
};
inline constexpr std::array<StoryCompanionEnd, 3> STORY_COMPANION_NEAR_END = {{
    {"寿限只剩不到二十载", 20},
    {"只多得了几年寿数", 10},
    // Held at the foundation's peak for years while the character's core lengthens its span by centuries.
    {"困在筑基巅峰多年", 100},
}};
inline constexpr std::string_view STORY_COMPANION_BOND = "道侣同修";
// The companion's step to a new realm told on the card, which lifts its span.
inline constexpr std::array<std::string_view, 1> STORY_COMPANION_SPAN_LIFTED = {"眉心多了一粒金芒"};
// Words that count a sect's disciples at a ceremony in the thousands, with the
// lowest tier of sect that has so many: a small sect's hall holds a few hundred.
struct StorySectSize {
  std::string_view word;
  std::string_view min_tier;
};
inline constexpr std::array<StorySectSize, 3> STORY_SECT_SIZE_WORDS = {{
    {"殿下千余弟子", "purple"},
    {"殿下一千多名弟子", "purple"},
    {"殿前千余弟子", "purple"},
}};
// The years left told on the last choice of a lifespan ("（寿元尚余四载）"): the
// card that tells them covers no more years than that.
inline constexpr std::u32string_view STORY_YEARS_LEFT_LEAD = U"寿元尚余";

}  // namespace xianlu
