#pragma once
// The words a card says that lean on who the life is: kin and a family home,
// children of its own, letters, and an age. The story check reads lives
// against them, and the content check holds every card's gates to them.

#include <array>
#include <cstdint>
#include <string_view>

namespace xianlu {

// The origins raised without a family home: an abbey, a herb hut, a flight.
inline constexpr std::array<std::string_view, 3> STORY_ORPHAN_ORIGINS = {"daoist_disciple", "royal_orphan",
                                                                         "medicine_child"};
// The origins raised in a penal camp: parents, but no clan, ancestral hall or village fields.
inline constexpr std::array<std::string_view, 1> STORY_CAMP_ORIGINS = {"exile_people"};
// Words of the clan village a camp child never had.
inline constexpr std::array<std::string_view, 14> STORY_VILLAGE_WORDS = {
    "族里的老人", "族老让你", "聚在祠堂", "祠堂里", "按乡里的规矩", "蚕房", "你家的田", "你出生的那间老屋",
    "教你认字的那位私塾先生", "地头的界石",
    // A family granary (its cellar of grain is a camp home word).
    "你家的粮仓",
    // A mother waiting under the village tree, and family land to sell for a father's medicine.
    "村口那棵老树", "你家半亩地",
    // A home clan whose juniors write to the old ancestor.
    "老家同宗"};
// Words of a town, or of a free village's common ground, that set a scene
// where a mortal of the penal camp lives; the camp's own cards may speak of
// the ancestral village beyond the pass.
inline constexpr std::array<std::string_view, 20> STORY_CAMP_TOWN_WORDS = {
    "城隍庙", "庙会", "打谷场", "镇上", "镇口", "镇子", "镇外", "镇东头", "赶集", "集上",
    "村里", "村口", "全村", "满村", "街坊", "铺面", "老槐", "私塾", "县城里", "街上"};
// The tag of a camp child off the camp's roll, entered among the commoners. One struck from every
// register ("断籍之人") still lives in the camp: the burnt roll and the caravan both bring it back.
inline constexpr std::array<std::string_view, 1> STORY_CAMP_LEFT_TAGS = {"清白"};
// The origins that learn their letters as children (scripture, prescriptions, the clan school).
inline constexpr std::array<std::string_view, 5> STORY_LETTERED_ORIGINS = {
    "clan_branch", "daoist_disciple", "medicine_child", "royal_orphan", "sect_heaven_chosen"};
// The hidden tag of a life that learned to read and write since.
inline constexpr std::string_view STORY_LETTERED_TAG = "识文断字";
// Tags under which a life has a spouse and children of its own.
inline constexpr std::array<std::string_view, 2> STORY_MARRIED_TAGS = {"成家立业", "儿孙满堂"};

// Words that put the character's parents in the scene.
inline constexpr std::array<std::string_view, 15> STORY_PARENT_WORDS = {
    "你娘", "你爹", "娘把你", "爹把你", "娘说你", "挨了爹", "爹娘说", "你爹娘", "跟着娘去", "娘喊你", "娘以为你",
    "娘给了",
    // A father's grave and a mother left in the world, remembered after centuries.
    "你父亲的坟", "你在凡间有一个母亲",
    // One grave of both parents, which the heir in flight was never shown.
    "你父母的坟"};
// Words of kin at home: the clan the character was raised in, a family to shield.
inline constexpr std::array<std::string_view, 26> STORY_KIN_WORDS = {
    "族里的老人", "族里有人上门", "你的族人", "一家老小", "全家老小", "自家侄子", "你侄子", "家里人说",
    "你家里人",   "你弟弟",       "你哥哥",   "你姐姐",   "你妹妹",   "你媳妇",   "你男人",
    "家里的大人", "家里的活",     "家里的日子",
    // A home and a village school the abbey, the herb hut and the flight never gave.
    "你出生的那间老屋", "教你认字的那位私塾先生",
    // Kin down in the world whose descendants come to the mountain.
    "你凡俗远亲",
    // A clan's later generations, and a family granary.
    "你族中的后人", "你家的粮仓",
    // A betrothal made by a grandfather that nobody at home spoke of.
    "家里从没人跟你提过",
    // Kin called to the sickbed.
    "你把家里人",
    // A home village to go back to, which the abbey child was never born in.
    "当年的村子"};
// Words of children and grandchildren of one's own.
inline constexpr std::array<std::string_view, 11> STORY_CHILDREN_WORDS = {
    "儿孙们",     "宅子、儿孙", "最小的孙女", "你的孙子", "儿子们都成了家",
    "你的小女儿", "你儿子",     "你女儿",     "儿女们",   "老伴",
    "传给了后人"};

// Grandchildren of one's own, who come a generation and more after the marriage.
inline constexpr std::array<std::string_view, 6> STORY_GRANDCHILD_WORDS = {
    "儿孙们", "最小的孙女", "你的孙", "孙儿绕膝", "儿子们都成了家", "儿女们都成了家"};
inline constexpr std::int64_t STORY_GRANDCHILD_YEARS = 20;
// Children of one's own raised to adulthood, with wives of their own, who come that long after the marriage.
inline constexpr std::array<std::string_view, 2> STORY_GROWN_CHILD_WORDS = {"拉扯成人", "你的两个儿媳"};
inline constexpr std::int64_t STORY_GROWN_CHILD_YEARS = 16;
// One's own child still small, hiding behind the door from a parent come home: that many years after the
// wedding it has grown.
inline constexpr std::array<std::string_view, 1> STORY_SMALL_CHILD_WORDS = {"孩子躲在门后"};
inline constexpr std::int64_t STORY_SMALL_CHILD_YEARS = 15;
// The latest age a mortal life marries at: the middle years end at forty, and
// their last card may pass three more.
inline constexpr std::int64_t STORY_LAST_WEDDING_AGE = 43;

// Words that say the character can barely read, and ones that say it reads and writes.
inline constexpr std::array<std::string_view, 7> STORY_UNLETTERED_WORDS = {
    "认得的字，也就够写个名字", "认得的字不多", "还能请先生教你识字", "大字不识", "目不识丁", "你不识字",
    // A husband teaching his bride her first characters.
    "在灯下教你认字"};
inline constexpr std::array<std::string_view, 17> STORY_LETTERED_WORDS = {
    "你识字，", "替人写状纸", "给城里的书坊抄书", "替大家写一封陈情书", "替人抄书换饭吃",
    // Failing the county exams again: a candidate who sat them.
    "放榜那日，你又没有名字", "榜上依旧没有你的名字", "你从头看到尾，还是没有自己", "榜上没有你的名字",
    "你从头看到尾，没有自己的名字",
    // IOUs one writes out oneself, a prescription written down for a messenger.
    "随手写张字据", "方子写给来人",
    // Rules carved in words on a stone at the salt road.
    "把规矩刻进石头",
    // Names written on a river lantern, words cut in a stone for the forefathers.
    "你写下了几个名字", "给祖宗们立了一块碑，碑上刻着",
    // A name read off a river lantern.
    "你愣住了：灯上写的名字",
    // A hand at the brush hired to copy out a temple's scriptures.
    "你的字算不上好"};

// Words that give the life a schooling before the card ("书读了半辈子", a
// fine hand), which only a life that had learned its letters by then had.
inline constexpr std::array<std::string_view, 19> STORY_STUDIED_WORDS = {
    "书读了半辈子",       "你那一手好字",         "夜里读书靠的是",         "念过一阵子书的那间乡塾",
    "念过书的乡塾", "读过书的那间乡塾", "在那里念过一阵书",
    // A living made by the brush before the card, and the teacher of one's first characters.
    "你在县衙门口摆摊替人写状纸", "教你认字的那位老先生",
    // Couplets written for sale at the market, a trade of the brush.
    "替人写春联",
    // The village teacher who taught one to read, and the lines one wrote outside his window.
    "当年教你认字的私塾先生", "你少年时在先生窗外偷听",
    // The lamp a child read by, and the books read free at a stall as a boy.
    "读书用的那盏油灯", "你小时候常蹲在他摊前看白书",
    // A schoolmaster's quietest pupil, who sat at his lessons.
    "他教过最静的孩子",
    // A candidate on the road to the provincial exam, who studied for it.
    "你背着书箱去省城赴考",
    // A teacher to go over one's essays, which only one who writes them needs.
    "指点你的文章",
    // The old teacher who taught one to read, come to his deathbed, and the first county exam sat.
    "教你识字的老先生", "你第一次进考场"};
// The origins that learn no letters as children.
inline constexpr std::array<std::string_view, 3> STORY_UNLETTERED_ORIGINS = {"hanmen", "rural", "exile_people"};
// Words that put the life's schooling in its childhood, which a life of those
// origins had only if a card taught it its letters by this age.
inline constexpr std::array<std::string_view, 7> STORY_CHILDHOOD_STUDY_WORDS = {
    "小时候教你认字",         "你小时候念过一阵子书", "你幼时念过书的乡塾",         "你小时候读过书的那间乡塾",
    "你小时候在那里念过一阵书", "你小时候读书用的那盏油灯", "你小时候常蹲在他摊前看白书"};
inline constexpr std::int64_t STORY_CHILDHOOD_LETTERS_AGE = 19;

// Words with the ages they fit, both inclusive (0: open).
struct StoryAgeWord {
  std::string_view word;
  std::int64_t min_age;
  std::int64_t max_age;
};
// Scenes only a child or only the old can be in.
// A card's title is held to them too ("及笄" is the fifteenth year).
inline constexpr std::array<StoryAgeWord, 39> STORY_SCENE_AGES = {{
    {"及笄", 0, 16},
    {"摸着你的头笑你", 0, 14},
    {"说给大人听", 0, 14},
    {"不比别的孩子", 0, 15},
    {"捡回去刮了蜡", 0, 15},
    {"满了十二岁的孩子", 0, 15},
    {"他教过最静的孩子", 0, 18},
    {"笑着摸了摸你的头", 0, 18},
    {"想找个识字的孩子", 0, 18},
    {"先生把所有学生", 0, 17},
    {"族学年底小考", 0, 22},
    {"今年族学小考", 0, 22},
    {"娘喊你进屋", 0, 14},
    {"你和几个半大孩子", 0, 17},
    {"孩子们打赌", 0, 17},
    {"攒了半年的十几文钱", 0, 18},
    // A herd boy asleep by the river, slapped by his father for the landlord's lost ox.
    {"你给地主家放牛", 0, 20},
    {"千叟宴", 60, 0},
    {"没满二十岁的少年挨个", 0, 19},
    {"如今你老了", 55, 0},
    {"你的手早没了力气", 55, 0},
    {"你跟着村里的孩子下河摸鱼", 0, 17},
    // The elders' seat at the county banquet, and a boy of one's own age in town.
    {"德高望重的老人坐宾位", 55, 0},
    {"跟你差不多大的货郎家孩子", 0, 18},
    // Old folk sheltering in the temple "like you".
    {"几个和你一样的老人", 50, 0},
    // The county's chronicler asking the village's oldest for a lifetime's story.
    {"您这一辈子，捡要紧的说", 55, 0},
    // The village's old folk in the winter sun, and its longest farmer.
    {"你们说着几十年前的事", 55, 0},
    {"村里就数你种地最久", 60, 0},
    // The county's spirit test the young are brought to, a coffin made ready for old age, and a job,
    // a ladder and a roof taken on while the body still bears them.
    {"你把手按上测灵石的那一刻", 0, 19},
    {"给自己打一口寿材", 55, 0},
    {"去官仓上找份差事", 0, 80},
    {"自己爬上去补", 0, 90},
    // Grey at the temples.
    {"鬓边添了几点霜色", 40, 0},
    // The camp's girls of marrying age matched by the roll.
    {"到了岁数的姑娘", 0, 30},
    // The rite that makes a boy a man, and a first harvest that makes him a hand in the fields.
    {"到了成丁的年纪", 0, 21},
    {"往后能顶一个劳力了", 0, 18},
    // A death written down as one that came young, which a first qi-drawing in middle age is not.
    {"早夭", 0, 25},
    // A cousin still at his books for the county exam, with his parents selling land for it; and the rice
    // shop's keeper who knew one's grandfather, still at his counter to know one again.
    {"你堂弟不肯再念书了", 0, 40},
    {"米铺的钱掌柜还认得你", 0, 70},
}};
// The character's age said in words, where they open a sentence or follow "你".
inline constexpr std::array<StoryAgeWord, 11> STORY_AGE_WORDS = {{
    {"年过六旬", 60, 0},
    {"年过六十", 60, 0},
    {"年过花甲", 60, 0},
    {"年过半百", 50, 0},
    {"年过七旬", 70, 0},
    {"年逾古稀", 70, 0},
    {"人到中年", 30, 60},
    // A thousand years lived or spent cultivating, which no soul or spirit life reaches.
    {"一千年里", 1000, 0},
    {"千年修行", 1000, 0},
    // Thousands of years gone since a day of one's own.
    {"几千年过去了", 2000, 0},
    // A promise kept three thousand years, by a life far short of that.
    {"守了一个诺，守了三千年", 3000, 0},
}};

inline bool story_age_fits(std::int64_t min_age, std::int64_t max_age, std::int64_t age) {
  return (min_age <= 0 || age >= min_age) && (max_age <= 0 || age <= max_age);
}

}  // namespace xianlu
