#pragma once
// The facts of a life that later cards lean on, each declared once: the tags
// that bring a person or thing in, the tag that records its death, departure,
// sale or loss, and the words by which a card names it or has it there. A
// card that names a fact stands behind a gate on one of its tags (or grants
// one, or lists one under "presupposes"); a card that has someone there and
// acting, or a thing in use, stands behind an exclude gate on the loss. The
// content check reads every card against this table and the story check
// every life.

#include <array>
#include <string_view>

#include "endings/late_game_ascension.h"

namespace xianlu {

struct StoryFact {
  std::string_view what;
  // A thing (an object owned, a technique learned) rather than a person.
  bool thing = false;
  // Tags any one of which brings it in; all empty: every life has it at birth.
  std::array<std::string_view, 3> had{};
  // Words that take it as had or known.
  std::array<std::string_view, 9> named{};
  // The tag that records it lost for good; empty when a life cannot lose it.
  std::string_view gone;
  // The tag of a new one of the same kind; empty when nothing brings it back.
  std::string_view back;
  // Words of a card that has it there and acting, or in use.
  std::array<std::string_view, 24> acting{};
  // Words that tell the loss: a card's option that says one records `gone`.
  std::array<std::string_view, 6> ends{};
};

inline constexpr std::array<StoryFact, 36> STORY_FACTS = {{
    {"disciple", false, {LateGameDefinitions::DISCIPLE_TAGS[0], LateGameDefinitions::DISCIPLE_TAGS[1], ""},
     {"你的徒弟", "你的弟子", "你的徒儿", "你的亲传", "你收的徒弟", "徒弟们也陆续下了山", "你刚收的记名弟子", "让徒弟跟去",
      "徒弟跟了你十年"},
     "", "", {}, {}},
    {"companion", false, {"道侣同修", "成家立业", ""}, {"你的道侣", "", "", "", "", "", ""}, "永失道侣", "道侣同修",
     {"{spouse_name}", "{spouse_she}", "你的道侣"}, {}},
    {"child", false, {"成家立业", "儿孙满堂", ""},
     {"你的孩子", "你的儿子", "你的女儿", "你的儿女", "你的孙儿", "", ""}, "", "", {}, {}},
    {"abbot", false, {}, {}, "老观主仙去", "",
     {"老观主病倒", "老观主临终", "老观主坐化前", "老观主把你", "老观主什么也没说", "观主出门云游", "观主醒来",
      "观主已经很老了", "观主病得起不来", "观主下葬", "老观主来信", "老观主说", "老观主问你", "老观主沉默",
      "请老观主", "老观主站在门口", "老观主在下面", "老观主笑", "观主笑着闭上眼睛"},
     {"老观主坐化", "老观主去年羽化", "老观主走后", "", "", ""}},
    // The old abbot dreamt of standing silent at the bedside: a man already gone; and the abbey's line
    // left to the character alone, which his passing leaves it.
    {"abbot_passed", false, {"老观主仙去", "", ""},
     {"梦见老观主", "你师门那一脉，如今只剩你一个人", "师父过世后，山上那座破观只剩你一个人", "你说你师门只剩你一个人",
      "你师门那一脉的科仪，如今只剩你一个人会了", "", ""},
     "", "", {}, {}},
    {"father", false, {}, {}, "父亲故去", "",
     {"你爹在旁边", "你爹一宿没睡", "你爹拍", "你爹蹲", "你爹抽", "你爹笑", "你爹叹", "你爹拉着", "你爹骂",
      "你爹带", "你爹站", "挨了爹", "你爹病倒", "你爹喝了", "你爹正"},
     {"你爹没熬过", "你爹又活了一年半", "父亲过世了", "", "", ""}},
    {"mother", false, {}, {}, "母亲故去", "",
     {"树下站着你娘", "你娘请人代写", "你娘说", "你娘哭", "你娘把"},
     {"你娘走的时候", "", "", "", "", ""}},
    // The old servant who raised the royal heir after the eunuch died.
    {"old_servant", false, {}, {}, "老仆故去", "",
     {"老仆听见了", "老仆回来", "老仆却要你", "跟在你身后的老仆", "老仆拉着你", "老仆听了消息", "老仆从茶馆", "老仆咽气前",
      "家里的老仆", "身边的老仆", "抚养你长大的老仆"},
     {"老仆在路上咳了血", "", "", "", "", ""}},
    // The royal heir's broken seal, carried on the body since the eunuch died, until sunk, buried or handed on.
    {"royal_seal", true, {}, {}, "王印离身", "",
     {"贴身藏着的那方缺角残印", "贴身藏着的那方残缺王印", "贴身藏着的那方残印", "你颈间那枚残印", "你怀里那方残印",
      "亮出了真正的残印", "临终塞给你的那方残印", "藏了多年的残印", "藏在身上的那方残印", "临终塞进你怀里的那方残印"},
     {"把玉印交给他带走", "献给官府，换后半辈子的平安", "把王印沉进井底", "把印埋在院里的桃树下", "把玉印砸碎", "把王印埋进深山"}},
    // The dying master of a small sect, who hands the sect on (or over) from his sickbed: the sect is not
    // told kept by an aged master after him.
    {"small_sect_master", false, {}, {}, "老宗主仙逝", "", {"宗主把你叫去，愁得一夜白了头", "宗主年迈"},
     {"的老宗主快不行了", "", "", "", "", ""}},
    // The clan's register, once the character has torn its own page out.
    {"clan_register", false, {}, {}, "斩断家因", "",
     {"名字能写进族谱的正页", "请你出来主持族务", "你这一支的名字一直写在最末页"},
     {"撕了族谱上自己那一页", "", "", "", "", ""}},
    {"ox", true, {}, {}, "家牛已去", "",
     {"你家那头老黄牛", "卖了家里的牛", "你家的老黄牛", "牵着你家的牛", "家里的老牛"},
     {"把它埋下去", "老黄牛卖了", "你家的牛，最后还是卖了", "打手们拿了钱走了", "", ""}},
    {"half_book", true, {"残诀夜读", "崖边吐纳", ""}, {"那半本书", "那半本残书", "半本旧书", "", "", "", ""}, "半本书已失", "",
     {"那半本书", "那半本残书", "半本旧书"}, {"给了你二十个铜板", "火苗舔过那页", "", "", "", ""}},
    // A demon cultivator the character slew, whose kin or next life may come for it
    // (not the beasts and ghosts a demon-slayer's name is made of).
    {"slain_demon", false, {"手刃魔修", "", ""},
     {"死在你剑下的一个魔修", "被你亲手斩杀的那个魔修", "死在你剑下的那个魔修", "被你斩于秘境的那个劫修"}, "", "", {}, {}},
    // The examinations, once the character has said it will sit no more.
    {"examinations", false, {}, {}, "科场已罢", "", {"你考了半辈子", "考场里的号舍你闭着眼都摸得到", "第二年放榜", "你背着书箱去省城赴考"}, {}},
    // The storyteller who walked seven days beside the character and left with its purse.
    {"swindler", false, {"同路人行骗", "", ""}, {"卷走你钱袋的那个说书人", "当年在坊市骗走你半袋灵石的摊主"}, "", "", {}, {}},
    // The loose cultivators the character fought off over a dead elder's ring.
    {"treasure_feud", false, {"夺宝结怨", "", ""}, {"那场夺宝之争", "坊市外的夺宝之争"}, "", "", {}, {}},
    // The women's circle at the market, whose sisters went into the secret realms together.
    {"circle_sister", false, {"素心旧谊", "", ""}, {"素心社里一同闯过秘境", "当年一起闯过秘境的那位女修"}, "", "", {}, {}},
    // The heaven-chosen's old rival of the same sect.
    {"sect_rival", false, {"天骄宿敌", "", ""}, {"你与那位宿敌"}, "", "", {}, {}},
    // The killer sent after the royal heir, known only where the life was hunted.
    {"hunter", false, {"追杀在身", "", ""}, {"你认得他——追了你半辈子的那个杀手"}, "", "", {}, {}},
    // The hunt on the royal heir's track, which follows the seal: once the seal leaves its hands the hunters
    // disperse (the engine closes the hunt), so none waits at a ferry, an inn or a door after it.
    {"royal_hunt", false, {}, {}, "王印离身", "",
     {"追你的人换了一拨又一拨", "问掌柜见没见过这个人", "是当年追了你半个州的人", "找到猎物时就留下它",
      "追你的人这些年手里只有这一张"},
     {}},
    // The one who gave the plum-tree vow, who may die in the life's old age.
    {"sweetheart", false, {"青梅之约", "", ""}, {"和你约好“等你回来”的人"}, "青梅已逝", "",
     {"那个人如今应当已经老了", "对方已经认不出你了", "和你约好“等你回来”的人写的", "下车的人比当年高了"},
     {"那天夜里，人就走了", "三天后就走了", "", "", "", ""}},
    // One the character once saved, whose kin (or pupil, with a letter of the debt) come back to thank it:
    // only a rescue brings them in.
    {"rescued", false, {"救人一命", "", ""},
     {"当年你救下的那个人", "当年你救下的那条命", "被你救下的那个人", "当年欠你的那一次"}, "", "", {}, {}},
    // An old friend long unseen: only the guardian who kept the core's gate or
    // a sister of the market's circle has been met and parted from.
    {"old_friend", false, {"故友护关", "素心旧谊", ""},
     {"多年未见的故友", "多年未见的故人", "多年不见的故友", "多年不见的故人", "多年没有音讯的故人", "多年没有音讯的故友",
      "久别的故人", "久别的故友", "多年不见的旧交"},
     "", "", {}, {}},
    // The little brother met at his smallpox or below the village school's window: only they bring him in.
    {"younger_brother", false, {"家有小弟", "", ""}, {"你弟弟"}, "", "", {}, {}},
    // The family's keeping of the old tomb, which a youth's first night of lamp oil or first round brings in.
    {"tomb_keeping", false, {"守陵人家", "墓中竹简", "守陵破誓"},
     {"你守了一辈子的陵", "是官府派给你家守的", "你家替官府守过陵", "你少年时守过的那座无名古陵"}, "", "", {}, {}},
    // The iron sword worn since the first steps on the road, until sold for a pill at the market.
    {"old_sword", true, {}, {}, "旧剑已卖", "", {"炼气那些年防身用的铁剑", "炼气时用的第一柄飞剑"},
     {"掌柜收剑时多看了你一眼", "", "", "", "", ""}},
    // The sword worn for years, which breaks once: in a bout or at the sword tomb's keeper; a life that broke
    // it there is not told it breaking again in a fight long after.
    {"worn_sword", true, {}, {}, "佩剑已断", "", {"你佩了多年的那柄剑"},
     {"你的剑断了", "把你手里的剑震成了两截", "", "", "", ""}},
    // A daughter of one's blood raised by a mother the life never knew: only a love left owing brings her in.
    {"unknown_daughter", false, {"情债未了", "", ""}, {"两滴融成了一滴", "你想不起她娘的样子"}, "", "", {}, {}},
    // The family house that burned with the village in two cultivators' fight: the survivors build again, the
    // old house and its fields are gone.
    {"family_house", true, {}, {}, "故村已焚", "",
     {"你出生的那间老屋要卖了", "家里的屋顶漏了", "你家的老屋要被县里拆了", "今年的稻子长得好，只是家里人手紧"},
     {"你家的老屋只剩半截土墙", "", "", "", "", ""}},
    // The home valley sunk under the reservoir: the village moved away, its ground is under water.
    {"home_valley", true, {}, {}, "故村已沉", "",
     {"你家的老屋要被县里拆了", "老家所在的方向", "扎在一座小山村的泥土里", "只剩几截断墙", "只剩几截残墙",
      "只余几段断墙", "只剩下几截断墙", "你住过的地方长满了荒草", "老家的祖坟已经很多年没人添过土了",
      "这两百年间长成了一座县城", "老家的村子要被一家宗门整个买下", "看见村口那口老井还在", "只有村口那口古井还在",
      "在老家那片早已变成荒原的土地下面", "故乡村口立着一座石牌坊", "回乡住上一年"},
     {"整片山谷都要沉进水里", "", "", "", "", ""}},
    // The home in ashes while the homeland ledger holds it so: no county town grown from the village, no
    // harvest play or well there, no village to buy out.
    {"home_ashen", true, {}, {}, "故土成灰", "",
     {"这两百年间长成了一座县城", "老家的村子要被一家宗门整个买下", "每年秋收都要唱一台戏", "看见村口那口老井还在"},
     {}},
    // Days shared with a Dao companion, which only a bond made brings in: one lost at the vow, before any
    // bond, left no tea, tune or letter to remember, and no lamp kept for them to the last night.
    {"companion_days", false, {"曾结道侣", "", ""},
     {"一封折得方方正正的旧信", "当年最爱泡的那一种", "坐在旧日的石桌旁", "当年哼过的小调", "陪你站了一整夜",
      "早年收下的记名弟子", "那个没能陪你走到最后的人"},
     "", "", {}, {}},
    // The old clan uncle who kept the main house's shrine lamp, dead on every road of his last night.
    {"shrine_keeper", false, {}, {}, "守祠族叔故去", "", {"看守祠堂的老族叔递给你", "老族叔眯着眼"},
     {"天亮时老人没再醒来", "他讲完最后一句就合了眼", "老人却在回去的路上走了", "", "", ""}},
    // The outer disciples who share one's room, left behind by one who moved out to live alone on the back hill.
    {"roommate", false, {}, {}, "后山独居", "",
     {"与你同住一屋", "同屋的师兄", "同屋的师弟", "同屋愣了", "同屋一直", "同屋被抬"},
     {"你在后山找了一间没人要的草庐", "", "", "", "", ""}},
    // The loose cultivators settled below the lone peak: only one who let them stay there brings them in.
    {"peak_squatters", false, {"散修共主", "", ""},
     {"峰下那些散修", "峰下散修", "峰下的散修", "峰下长大的少年", "散修们供的野花"}, "", "", {}, {}},
}};

// Scenes of one family a life meets at most once, told apart by their
// titles: every card of a family leaves its tag, and each one the pool deals
// excludes it (the immortal-fate chain's own steps are dealt in order).
struct StoryScene {
  std::string_view family;
  std::string_view tag;
  std::array<std::string_view, 4> titles{};
};

inline constexpr std::array<StoryScene, 21> STORY_SCENES = {{
    {"take_the_blame", "顶罪之事", {"顶罪", "", "", ""}},
    {"clan_ledger", "修谱之事", {"修谱", "", "", ""}},
    // The drought, and the villagers at the abbey gate begging its rain rite; the dry months the
    // upstream village dams the river in are the same drought.
    {"drought", "旱年之事", {"旱年", "求雨", "祈雨醮", "争水"}},
    {"sect_contest", "宗门比试", {"宗门大比", "内门考核", "", ""}},
    // The old IOUs found in the chest (the silent growth card "旧账" stands behind the tag too).
    {"old_debts", "旧账之事", {"旧账本", "", "", ""}},
    // The royal heir told who it is: by the dying foster father, or by the old servant's portrait
    // (the night lessons stand behind the tag, their title shared with a sect's lectures).
    {"royal_lineage", "身世之事", {"半方残印", "", "", ""}},
    // The pedlar's pills of long life at the market, at any age.
    {"quack_pill", "仙丹之事", {"仙丹", "长生丸", "", ""}},
    // A knock at the door on a snowed-in night: a stranger, or a neighbour come for the midwife.
    {"snow_knock", "雪夜之事", {"雪夜叩门", "雪夜逃兵", "雪夜敲门", ""}},
    // The house the character was born in, sold or torn down once.
    {"old_house", "老屋之事", {"老屋易主", "老屋", "", ""}},
    // The camp's amnesty, told by the edict or by the rumour of one: a life hears of it once.
    {"amnesty", "赦令之事", {"赦令", "大赦", "", ""}},
    // A plague in the town the herb-hut child cures in (the fate chain's remedy leaves the tag, dealt in its order).
    {"town_plague", "时疫之事", {"封城", "城里的病", "时疫残方", ""}},
    // The old ferryman who can row no more (the ferry pole handed over stands behind the tag too).
    {"old_ferry", "渡口之事", {"停渡", "", "", ""}},
    // The clan at the end of a long life: the whole clan honouring one, or a last old man at the shrine.
    {"clan_fate", "族运之事", {"宗祠首位", "最后一个族人", "", ""}},
    // A foundling left at the abbey: by a poor family at the gate, or in a basket on the threshold.
    {"foundling", "弃婴之事", {"弃婴", "山门外的襁褓", "", ""}},
    // A squire at home feasting the poor scholar who rose, over a debt of the family's poor years: the guild
    // hall's banquet, or the county squire's (which stands behind the tag, its title shared with the ledgers).
    {"squire_feast", "乡绅旧账", {"同乡会馆", "", "", ""}},
    // A nascent-soul elder of one's sect defecting with its treasure: by the sect's lane or the regular pool.
    {"elder_defects", "长老叛宗之事", {"叛出山门", "长老叛宗", "", ""}},
    // The town's night watch, eighteen streets with the clapper: a young man's second trade, a sick old
    // watchman's nights, or three years of a nascent soul hidden among mortals ("打更人").
    {"night_watch", "打更之事", {"更夫", "打更", "", ""}},
    // The camp's graves in old age: moved for the fields, marked, named for the clerk's roll, the bones the wind
    // laid bare (which stand behind the tag, their title shared with a battlefield's); the fate chain's nameless
    // graves leave the tag, dealt in their order. Told twice, one telling knows every grave and the next none.
    {"camp_graves", "营坟之事", {"头一批坟", "木牌", "无字的坟", ""}},
    // The abbey's bronze bell cracking: in the middle years or in old age, one bell and one crack a life, since
    // a second telling finds whole the bell the first recast, hooped or let fall silent.
    {"abbey_bell", "铜钟之事", {"钟裂", "哑钟", "", ""}},
    // Swallows under the eaves in old age: a pair nesting, or the old nest's pair not back; either way a
    // board is nailed under it, so a second telling nests them anew under the board the first put up.
    {"swallows", "燕巢之事", {"归燕", "檐下燕", "", ""}},
    // A mortal's whole life dreamt at the top realm, a family and an old age in a cottage: a wept-over dream
    // or a silent thousand-year one, one such dream a life.
    {"mortal_dream", "凡梦之事", {"旧梦", "千年一梦", "", ""}},
}};

}  // namespace xianlu
