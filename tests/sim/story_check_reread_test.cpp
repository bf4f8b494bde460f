// The story check against what a further close reading of whole lives of the
// poor scholar, the farm, the clan branch and the camp counted: the camp's
// child told as marched in, a candidate of the county exams told as barely
// lettered, a new realm's news, first cave and soul told decades on, an old
// man's widowing at forty-five, the camp's amnesty for one in the
// commoners' register, and the martial hero's blade in the ending
// of a life that cultivated; an old friend long unseen that no card brought
// in, a letter read out to a man who taught children to read, and the clan's
// elders calling on one struck from its register, the sect's roll read for
// a loose cultivator, and the famine's lender begging a century on; the
// fellow from home advising while he is away, an abbey child gone loose dying
// in the abbey, a copyist untold lettered, a first flight dated from a
// foundation long past, a camp household's granary, and a woman called
// uncle; the main line heading a house its branch now rules, a thousand years
// told of a soul of five hundred, an abbey man's family, a camp child's village
// neighbour, old folk "like you" at forty-two, and the soul's news and a
// standstill told a century on; the main house's elder sent to the branch
// that rules it, a founder counted among the loose, farewells of disciples
// never taken and of the sects mourning a demon lord, a sect's master dying
// its elder, and the years left told on a card that covers more; kin thanking
// a rescue never made, and a chronicler asking a man of forty-six for a
// lifetime, a camp child's cellar of grain, the village's old folk at
// forty-four, a woman called an old farmhand;
// a card a year on told in the year the one before closed, a village lad of
// one's youth and a prince of the coup before one's birth met a century on,
// an exile pardoned by name twice, a woman called the porter's lad; the fellow
// from home advising after his line sent him off for good, parents calling a
// man of a hundred and twenty home for the harvest, and an abbey child's
// father's grave; the camp child's village tree and family land, a convict
// at the county exam, a disciple founding a gate, the foundation's news told
// long after, a thousand years of cultivation at five hundred; a poor
// scholar's half a life of books, seventy years of watching a boy and a hundred of chess on cards of a few, a master of
// disciples urged to take some, the heir on the altar asked again to be the
// banner, and the market's tale of a foundation decades on; the home district's
// squire hearing of a foundation ninety years on, two men of twenty-seven found on
// the hill by the grown-ups, a wanted face likened to one's young face at
// twenty-seven, five years of ferrying told on a card of two, and the clans'
// scorn of a core forty-nine years old sent with gifts for the core; a standing
// told and later given up, which no longer belies what follows; the elder's
// seal for an elder of long standing, the sect contest's rounds told years
// apart, and a gate's words of one try told twice; the camp child at a
// town's temple fair and given a shop by the in-laws; a gate of one's own
// founded on a sect's roll, a promise "to the one" that was the village's,
// thousands of years gone at five hundred, a companion's man asked to marry
// into a house or sent a match, a farm lad's first teacher; a clan's patronage and a
// small sect's roadside test offered to a disciple who won the ring, and the
// abbey's keeper told of one who left the abbey for the road; swallows under
// the eaves of a camp shed and the village's talk in a camp life's farewell,
// the quiet seat of one who took a sect's office and the offices laid before
// one signed for quiet cultivation, and the hunt's arrow seen by one who never
// rode to the hunt; couplets sold, IOUs and a prescription written out by
// lives that never learned to write, and a dream's source sought a decade on
// in words that say the years passed; a core of nine turns told middling, a
// hall's head offered the inner court or asked by its hall to judge, a
// betrothed come to one whose companion is lost, a herb garden and a snatched
// chance never had, a woman called the old master, a village teacher of
// letters never learned, and the main line that died out sending its head;
// a root tested twice, the true disciples' contest entered from the outer
// court, a false core told middling, an old neighbour of one's years at
// forty-one, a camp yard and eaves, a cave's disciples never taken, a domain
// and a visit home told as a step's sequel decades on, the soul's first
// journey after its first outing; pasts a card took for its premise: a
// person, a thing or a bond no earlier card gave, or one the life has since
// lost; the whole sect taught by one sworn to teach no more, a dao field
// picked out by an elder on a sect's roll, a boy sent to the outer court by a
// loose core, a loose soul sent to the allied line by a sect it never had,
// the core's third year told a century on, a village playmate told to
// the herb hut's child; a companion tried after the
// thunder took them, a small sect's master called on by a master over it, a
// demon lord on the orthodox alliance's errand, the abbey child at a town's
// boxing hall and taking in its neighbours, a man of twenty-three told to
// grow up first, a healer's lifetime at forty-six, a late gate's technique
// never handed over, half a ledger no step of the tree had kept;
// grown sons a decade after a
// wedding, a stay of days after years, a trip put off till grown at
// twenty-five, grey temples young, the sect's news and the squire's banquet
// told twice, a peak staked out from a sect's roll, a woman called a lad,
// and a drowned village told as land; a home in ashes grown into a town, a
// camp's yard and cellar, a herd boy at twenty-four, the night watch twice.

#include <gtest/gtest.h>

#include <vector>

#include "core/log.h"
#include "services/services.h"
#include "sim/story_check.h"
#include "state/game_state.h"
#include "support/story_case_life.h"
#include "support/test_env.h"

namespace xianlu {
namespace {

TEST(StoryCheck, ReadsWhatAFurtherReadingOfWholeLivesCounts) {
  test::StoryCaseRoom room;
  GameState& state = room.state;
  using K = StoryCheck::Kind;
  struct Card {
    const char* text;
    std::int64_t age;
    std::vector<const char*> tags_after;  // what the answer records
    const char* ending = nullptr;         // the farewell's ending text
    const char* id = "event:v19.mortal.regular.fixture";
    std::int64_t after = -1;  // the age once the card's years are spent (-1: the age shown)
    const char* notice = nullptr;  // a death put off on the card
    std::vector<const char*> tags_lost = {};  // what the answer takes away
    std::vector<const char*> gained = {};     // names the answer's chips give
    const char* title = "卡";
  };
  struct Case {
    const char* what;
    const char* origin;
    int realm;
    std::int64_t reached;  // the age the realm came at
    std::vector<Card> cards;
    K kind;
    std::int64_t expected;
    const char* gender = "male";
    const char* sect = nullptr;  // the sect whose roll the life is on
  };
  constexpr const char* RUSTED_SWORD = "event:v19.fd.regular.rusted_first_sword";
  constexpr const char* HARVEST_HOME = "event:v19.qi.regular.autumn_harvest_home";
  constexpr const char* COURT = "event:v19.ys.doom.haunt.court.crisis";
  constexpr const char* KNOCK = "event:v19.mortal.late_life_dao.daoist_last_knock";
  constexpr const char* LEDGER = "event:v19.tree.heaven_ch2.support.ledger";
  constexpr const char* RENAMED = "event:v19.gc.regular.village_renamed_for_you";
  const Case cases[] = {
      // What the shared echo cards claimed of the royal heir's, the herb hut's, the abbey's and the sect's pasts:
      // a childhood playmate, a realm's sequel decades on, a child's scene grown up, an old man's tremble at forty.
      {"the abbey child's playmate", "daoist_disciple", 2, 90,
       {{"坊市的人堆里钻出一个孩子，那副眉眼，活脱脱是你小时候的玩伴。", 110, {}}}, K::orphan_kin, 1},
      {"a farm child's playmate", "rural", 2, 90, {{"坊市的人堆里钻出一个孩子，那副眉眼，活脱脱是你小时候的玩伴。", 110, {}}},
       K::orphan_kin, 0},
      {"the herb hut child's tree-climbing playmate", "medicine_child", 0, 1,
       {{"你盯着那张脸看了半天，才认出是少年时一同爬树掏鸟窝的伙伴。", 40, {}}}, K::orphan_kin, 1},
      {"the herb hut child's partner who grew up beside it", "medicine_child", 0, 1,
       {{"一起长大的二狗子从南边回来，穿着绸衫。", 36, {}}}, K::orphan_kin, 1},
      {"a farm child's partner who grew up beside it", "rural", 0, 1,
       {{"一起长大的二狗子从南边回来，穿着绸衫。", 36, {}}}, K::orphan_kin, 0},
      {"a return told as the foundation's sequel forty-two years on", "daoist_disciple", 2, 106,
       {{"筑基之后你回了一趟当年落脚的镇子。", 148, {}}}, K::breakthrough_far, 1},
      {"a return three years after the foundation", "daoist_disciple", 2, 106,
       {{"筑基之后你回了一趟当年落脚的镇子。", 109, {}}}, K::breakthrough_far, 0},
      {"the council seat forty-five years after the foundation", "sect_heaven_chosen", 2, 52,
       {{"议事殿里向来只坐长老，你筑基以后，末席却多了你一把椅子。", 97, {}}}, K::breakthrough_far, 1},
      {"the first seat at the sharing of veins sixty-five years after the core", "daoist_disciple", 3, 174,
       {{"你结丹后第一次有资格列席，抽签抽到一条灵气中等的次脉。", 239, {}}}, K::breakthrough_far, 1},
      {"the first seat at the sharing of veins five years after the core", "daoist_disciple", 3, 174,
       {{"你结丹后第一次有资格列席，抽签抽到一条灵气中等的次脉。", 179, {}}}, K::breakthrough_far, 0},
      // The old abbot dreamt of at the bedside as one gone, before and after his death.
      {"the living abbot dreamt of as gone", "daoist_disciple", 0, 1,
       {{"最近夜里总梦见老观主站在床前，一言不发地看着你。", 52, {}}}, K::unintroduced, 1},
      {"the abbot dreamt of after his death", "daoist_disciple", 0, 1,
       {{"老观主坐化了。", 30, {"老观主仙去"}}, {"最近夜里总梦见老观主站在床前，一言不发地看着你。", 52, {}}}, K::unintroduced, 0},
      {"a lifetime of talismans at forty-two", "daoist_disciple", 0, 1,
       {{"这一辈子，你都在这座观里画符。", 42, {}}}, K::child_scene, 1},
      {"a lifetime of talismans at fifty-six", "daoist_disciple", 0, 1,
       {{"你在这座观里画了一辈子的符。", 56, {}}}, K::child_scene, 0},
      {"the hunter's words of a child at twenty-five", "royal_orphan", 1, 19,
       {{"隔壁的老猎户看了半晌，跟你家大人说：“这孩子身上有东西。留不住的。”", 25, {}}}, K::child_scene, 1},
      {"the hunter's words of a child at seventeen", "rural", 0, 1,
       {{"隔壁的老猎户看了半晌，跟你家大人说：“这孩子身上有东西。留不住的。”", 17, {}}}, K::child_scene, 0},
      {"an old man's tremble at forty-one", "daoist_disciple", 1, 40, {{"你颤巍巍地爬上去，把纸鸢摘了下来。", 41, {}}},
       K::child_scene, 1},
      {"an old man's tremble at sixty-seven", "royal_orphan", 0, 1, {{"你颤巍巍地爬上去，把纸鸢摘了下来。", 67, {}}},
       K::child_scene, 0},
      {"fetters worn on a march the camp child never made", "exile_people", 0, 1,
       {{"你一眼认出其中一副：那是当年你被押来时戴的。", 60, {}}}, K::orphan_kin, 1},
      {"graves of those marched in with the camp child", "exile_people", 0, 1,
       {{"营外那片坟地，埋着当年和你一起被押来的人。", 55, {}}}, K::orphan_kin, 1},
      {"a farm child's lost calf", "rural", 0, 1, {{"很多年前你家丢的那头小牛，是他偷去卖了的。", 72, {}}},
       K::orphan_kin, 0},
      {"the camp's lost calf", "exile_people", 0, 1, {{"很多年前你家丢的那头小牛，是他偷去卖了的。", 72, {}}},
       K::orphan_kin, 1},
      {"a candidate who gave up the exams, then barely lettered", "hanmen", 0, 1,
       {{"放榜那日，你又没有名字。", 26, {"科场已罢"}},
        {"你这辈子认得的字，也就够写个名字、算个账。", 51, {}}},
       K::literacy, 1},
      {"a candidate the exams made lettered", "hanmen", 0, 1,
       {{"放榜那日，你又没有名字。", 26, {"科场已罢", "识文断字"}}}, K::literacy, 0},
      {"the core's news spreading fifty-eight years on", "hanmen", 3, 180,
       {{"你结丹的消息传开，几家世家派人来贺。", 238, {}}}, K::breakthrough_far, 1},
      {"the core's news spreading two years on", "hanmen", 3, 180,
       {{"你结丹的消息传开，几家世家派人来贺。", 182, {}}}, K::breakthrough_far, 0},
      {"the foundation's news reaching the clan seventy-nine years on", "clan_branch", 2, 84,
       {{"你筑基的消息传回家族，主家的族老请你们这一支进祠堂议事。", 163, {}}}, K::breakthrough_far, 1},
      {"the first cave chosen ninety-seven years on", "clan_branch", 2, 84,
       {{"筑基后的洞府要选地方。", 181, {}}}, K::breakthrough_far, 1},
      {"the amnesty for an exile in the commoners' register", "exile_people", 0, 1,
       {{"你的名字进了良民册。", 22, {"清白"}}, {"流放地的墙上贴出了黄纸告示：流徙三代以上者，准许归籍。", 50, {}}},
       K::never_had, 1},
      {"the amnesty for an exile of the camp", "exile_people", 0, 1,
       {{"流放地的墙上贴出了黄纸告示：流徙三代以上者，准许归籍。", 50, {}}}, K::never_had, 0},
      {"a wife gone first at forty-five", "exile_people", 0, 1, {{"老伴走在了你前头。", 45, {}}}, K::child_scene, 1},
      {"a wife gone first at sixty", "exile_people", 0, 1, {{"老伴走在了你前头。", 60, {}}}, K::child_scene, 0},
      {"the soul told as just won a hundred and fifty years on", "clan_branch", 4, 300,
       {{"你在魔门里熬了这么多年，终于修成了元婴。", 449, {}}}, K::breakthrough_far, 1},
      {"the blade hung up by a golden core", "hanmen", 3, 180,
       {{"灯熄了。", 342, {}, "李月华行走江湖数十年。李月华老了，把刀挂在墙上，李月华的故事却还在传。"}},
       K::never_had, 1},
      {"the blade hung up by a mortal", "hanmen", 0, 1,
       {{"灯熄了。", 70, {}, "李月华行走江湖数十年。李月华老了，把刀挂在墙上，李月华的故事却还在传。"}},
       K::never_had, 0},
      {"a letter read out to a man who taught the poorest children himself", "hanmen", 0, 1,
       {{"你教了三个孩子，一个后来中了举。", 51, {"识文断字"}}, {"有人给你捎来一封信，你不识字，请隔壁家的孩子来念。", 98, {}}},
       K::literacy, 1},
      {"a letter read out to a man who never learned his letters", "hanmen", 0, 1,
       {{"有人给你捎来一封信，你不识字，请隔壁家的孩子来念。", 98, {}}}, K::literacy, 0},
      {"the elders call on a woman struck from the register", "clan_branch", 0, 1,
       {{"族老的手抖了半天，终究落了笔。", 38, {"断籍之人"}}, {"族老病重，叫你来替他写遗嘱。", 50, {}}}, K::gone_acting, 1},
      {"the elders send for one who carried his tablets out, on a card closed only to the clan's end", "clan_branch",
       3, 200,
       {{"你抱着祖宗的牌位走出祠堂。", 35, {"出族自立"}},
        {"族里的长老们关起门来议了三个月，派人来请你。", 330, {}, nullptr, "event:v19.gc.regular.found_own_branch"}},
       K::gone_acting, 1},
      {"the elders call on a woman of the register", "clan_branch", 0, 1,
       {{"族老病重，叫你来替他写遗嘱。", 50, {}}}, K::gone_acting, 0},
      {"a coming of age with no clan hall and no elders, told to one struck from the register", "exile_people", 0, 1,
       {{"从那天起，官府的册子上再没有你。", 16, {"断籍之人"}}, {"没有宗祠，没有族老，也没有人替你挑一个吉日。", 20, {}}},
       K::gone_acting, 0},
      {"the sect's roll read for a loose cultivator of the camp", "exile_people", 2, 82,
       {{"宗门登记弟子名册时，执事翻出你祖上的罪籍。", 101, {}}}, K::sect_standing, 1},
      {"the sect's roll read for an outer disciple of the camp", "exile_people", 2, 82,
       {{"你进了外门。", 90, {"外门弟子"}}, {"宗门登记弟子名册时，执事翻出你祖上的罪籍。", 101, {}}}, K::sect_standing, 0},
      {"the famine's lender begging at a hundred and ten", "hanmen", 0, 1,
       {{"街上有个讨饭的老汉：当年闹饥荒，是他赊给你家半袋高粱。", 110, {}}}, K::elder_age, 1},
      {"the famine's lender begging at seventy", "hanmen", 0, 1,
       {{"街上有个讨饭的老汉：当年闹饥荒，是他赊给你家半袋高粱。", 70, {}}}, K::elder_age, 0},
      {"an old friend long unseen where none was met", "rural", 2, 60,
       {{"多年未见的故友托人捎来一封信，说听闻你要结丹，愿来替你护关。", 90, {}}}, K::unintroduced, 1},
      {"an old friend long unseen after the one who kept the gate", "rural", 3, 95,
       {{"那位同道来了，坐在你洞府门口。", 94, {"故友护关"}}, {"一位多年未见的故人听闻你结丹，千里迢迢赶来一叙。", 150, {}}},
       K::unintroduced, 0},
      {"an old acquaintance long unseen where none was met", "clan_branch", 0, 1,
       {{"一个多年不见的旧交忽然找上门来，求你帮他一把。", 35, {}}}, K::unintroduced, 1},
      // A sixth reading: the fellow from home advising at the foundation's gate after his farewell, an abbey child
      // gone loose dying in the abbey's cave, a man who copies books for his bread, the first flight dated
      // from a foundation eighty years past, and the camp's granary.
      {"the fellow's advice at the foundation's gate after his farewell", "hanmen", 1, 37,
       {{"他说要走了，去哪里他也不知道。", 37, {}, nullptr, "event:v19.talent.fellow.first.words"},
        {"旁人筑基要攒丹药。\n同乡想了半天，说：“别挑最惹眼的那个。树大招风，人也一样。”", 77, {}}},
       K::gone_acting, 1},
      {"the fellow's advice once his line came back", "hanmen", 2, 101,
       {{"他说要走了，去哪里他也不知道。", 37, {}, nullptr, "event:v19.talent.fellow.first.words"},
        {"夜里他问你家门口那棵树是什么树。", 117, {}, nullptr, "event:v19.talent.fellow.talk.q1"},
        {"结丹之关。\n同乡想了半天，说：“别挑最惹眼的那个。树大招风，人也一样。”", 193, {}}},
       K::gone_acting, 0},
      {"an abbey child gone loose dying in the abbey's cave", "daoist_disciple", 2, 90,
       {{"灯熄了。", 246, {"散修"}, "贺伯言在观后洞府静坐而去，享年二百四十六岁。"}}, K::gone_acting, 1},
      {"an abbey child gone loose who took the abbey over", "daoist_disciple", 2, 90,
       {{"灯熄了。", 246, {"散修", "观主衣钵"}, "贺伯言在观后洞府静坐而去，享年二百四十六岁。"}}, K::gone_acting, 0},
      // The abbey's heir who went to a sect: on its roll the abbey's deathbed is untrue; off it, the abbey is his.
      {"the abbey's heir dying on a sect's roll at the abbey", "daoist_disciple", 4, 300,
       {{"灯熄了。", 480, {"观主衣钵", "宗门在册"}, "贺伯言在晨钟响起的那一刻元婴离体。磬声未歇，长明灯的光暗了三分。"}},
       K::gone_acting, 1, "male", "云水阁"},
      {"the abbey's heir who left the sect's roll dying at the abbey", "daoist_disciple", 4, 300,
       {{"灯熄了。", 480, {"观主衣钵"}, "贺伯言在晨钟响起的那一刻元婴离体。磬声未歇，长明灯的光暗了三分。"}},
       K::gone_acting, 0, "male", "云水阁"},
      {"a man who copies books for his bread, never told lettered", "hanmen", 0, 1,
       {{"你买不起书，便在书摊边替人抄书换饭吃。", 23, {}}}, K::literacy, 1},
      {"a man who copies books for his bread and learned his letters by it", "hanmen", 0, 1,
       {{"你买不起书，便在书摊边替人抄书换饭吃。", 23, {"识文断字"}}}, K::literacy, 0},
      {"the first flight three months after a foundation eighty years past", "rural", 2, 96,
       {{"筑基后的第三个月，你终于能让法器稳稳托住自己。", 176, {}}}, K::breakthrough_far, 1},
      {"the first flight in the foundation's first year", "rural", 2, 96,
       {{"筑基后的第三个月，你终于能让法器稳稳托住自己。", 96, {}}}, K::breakthrough_far, 0},
      {"the camp's granary", "exile_people", 0, 1, {{"院子里，你家的粮仓塌了半边。", 39, {}}}, K::orphan_kin, 1},
      {"a farm's granary", "rural", 0, 1, {{"院子里，你家的粮仓塌了半边。", 39, {}}}, K::orphan_kin, 0},
      {"a clan's juniors calling a woman their uncle", "hanmen", 3, 200,
       {{"族谱上多了一行小字，你也多了一群见面叫你族叔的人。", 239, {}}}, K::gender, 1, "female"},
      {"a clan's juniors calling a man their uncle", "hanmen", 3, 200,
       {{"族谱上多了一行小字，你也多了一群见面叫你族叔的人。", 239, {}}}, K::gender, 0, "male"},
      // A seventh reading, of the upper realms most: the main line's head writing to the branch that went back to
      // rule the house after the main line died out, a thousand years told of a soul of five hundred, an abbey
      // man calling his family to the sickbed, the camp's village neighbour, and old folk at forty-two.
      {"the main line's head writing to the branch that rules the house", "clan_branch", 2, 90,
       {{"你在祠堂里立了新的家法。", 131, {"旁支摄政"}}, {"主家的家主亲笔来信，望你出面讨回灵田。", 195, {}}},
       K::gone_acting, 1},
      {"the main line's head writing to a branch still under it", "clan_branch", 2, 90,
       {{"主家的家主亲笔来信，望你出面讨回灵田。", 195, {}}}, K::gone_acting, 0},
      {"a thousand years told of a soul of five hundred and sixty", "hanmen", 4, 348,
       {{"一千年里，你的名号从一州传到九州。", 562, {}}}, K::stated_age, 1},
      {"a thousand years told of one past a thousand", "hanmen", 5, 600,
       {{"一千年里，你的名号从一州传到九州。", 1020, {}}}, K::stated_age, 0},
      {"an abbey man calling his family to the sickbed", "daoist_disciple", 0, 1,
       {{"你把家里人挨个叫到床前，说了很多年没说的话。", 63, {}}}, K::orphan_kin, 1},
      {"a farm man calling his family to the sickbed", "rural", 0, 1,
       {{"你把家里人挨个叫到床前，说了很多年没说的话。", 63, {}}}, K::orphan_kin, 0},
      {"the camp child's village neighbour felled by the quake", "exile_people", 0, 1,
       {{"隔壁刘家的房子整个塌了，刘老汉在废墟底下喊。", 37, {}}}, K::orphan_kin, 1},
      {"the farm child's village neighbour felled by the quake", "rural", 0, 1,
       {{"隔壁刘家的房子整个塌了，刘老汉在废墟底下喊。", 37, {}}}, K::orphan_kin, 0},
      {"old folk like a man of forty-two", "exile_people", 1, 40,
       {{"破庙里住着几个和你一样的老人，白天一起晒太阳。", 42, {}}}, K::child_scene, 1},
      {"old folk like a man of seventy-seven", "daoist_disciple", 0, 1,
       {{"破庙里住着几个和你一样的老人，白天一起晒太阳。", 77, {}}}, K::child_scene, 0},
      {"the soul's news among mortals told a century on", "royal_orphan", 4, 300,
       {{"你结婴的消息传遍凡间之后，每天都有求道的凡人爬上你的山门。", 403, {}}}, K::breakthrough_far, 1},
      {"the soul's news among mortals told five years on", "royal_orphan", 4, 300,
       {{"你结婴的消息传遍凡间之后，每天都有求道的凡人爬上你的山门。", 305, {}}}, K::breakthrough_far, 0},
      {"a standstill five years after a foundation a hundred and forty years past", "sect_heaven_chosen", 2, 79,
       {{"筑基之后整整五年，你的修为几乎没有寸进。", 221, {}}}, K::breakthrough_far, 1},
      {"a standstill five years after the foundation", "sect_heaven_chosen", 2, 79,
       {{"筑基之后整整五年，你的修为几乎没有寸进。", 84, {}}}, K::breakthrough_far, 0},
      // An eighth reading: the main house's elder sent to the branch that rules it, loose cultivators counting
      // among them one who opened a gate of his own, farewells of disciples never taken and of the orthodox
      // sects mourning a demon lord, a sect's master dying its elder, and the years left told on a card that
      // covers more.
      {"the main house's elder sent to the branch that rules it", "clan_branch", 3, 200,
       {{"你在祠堂里立了新的家法。", 131, {"旁支摄政"}}, {"本家派来一位族老，带着一卷婚书和三车灵玉。", 287, {}}},
       K::never_had, 1},
      {"the main house's elder sent to a branch still under it", "clan_branch", 3, 200,
       {{"本家派来一位族老，带着一卷婚书和三车灵玉。", 287, {}}}, K::never_had, 0},
      {"the loose cultivators' strongest, who opened a gate of his own", "hanmen", 4, 348,
       {{"你在山上立了块匾，收了三个弟子。", 281, {"开山收徒"}}, {"一群散修找上你，说你是散修里修为最高的一个。", 520, {}}},
       K::never_had, 1},
      {"disciples in every sect of a core that took none", "sect_heaven_chosen", 3, 200,
       {{"几百年间，你开坛讲道，门下弟子遍布各派。", 450, {}}}, K::never_had, 1},
      {"disciples in every sect of a core that opened a gate", "sect_heaven_chosen", 3, 200,
       {{"你在山上立了块匾，收了三个弟子。", 281, {"开山收徒"}}, {"几百年间，你开坛讲道，门下弟子遍布各派。", 450, {}}},
       K::never_had, 0},
      {"the orthodox sects mourning a demon lord", "rural", 4, 300,
       {{"你踏进了魔道。", 320, {"魔道中人"}}, {"横江真人坐化的那一日，各派掌门亲至吊唁。", 555, {}}}, K::never_had, 1},
      {"the orthodox sects mourning one of their own", "rural", 4, 300,
       {{"横江真人坐化的那一日，各派掌门亲至吊唁。", 555, {}}}, K::never_had, 0},
      {"a sect's master dying an elder of it", "sect_heaven_chosen", 3, 200,
       {{"老宗主把宗主令交到你手里。", 250, {"小宗之主"}},
        {"灯熄了。", 396, {}, "林照以金丹长老之身坐化，享年三百九十六岁。"}},
       K::never_had, 1},
      {"a sect's elder dying an elder of it", "sect_heaven_chosen", 3, 200,
       {{"灯熄了。", 396, {}, "林照以金丹长老之身坐化，享年三百九十六岁。"}}, K::never_had, 0},
      {"four years left told on a card that spends eighteen", "clan_branch", 1, 20,
       {{"该做个决断了。（寿元尚余四载）", 131, {}, nullptr, "event:v19.lifespan.stage3", 149}}, K::death_near, 1},
      {"four years left told on a card that spends three", "clan_branch", 1, 20,
       {{"该做个决断了。（寿元尚余四载）", 131, {}, nullptr, "event:v19.lifespan.stage3", 134}}, K::death_near, 0},
      // A ninth reading: a boyhood of climbing trees with a neighbour's son, told of the abbey child.
      {"the abbey child's boyhood fellow of the trees", "daoist_disciple", 0, 1,
       {{"你才认出是少年时一同爬树掏鸟窝的伙伴。", 35, {}}}, K::orphan_kin, 1},
      {"the poor scholar's boyhood fellow of the trees", "hanmen", 0, 1,
       {{"你才认出是少年时一同爬树掏鸟窝的伙伴。", 35, {}}}, K::orphan_kin, 0},
      // A tenth reading: kin come to thank a rescue the life never made, and the county's chronicler asking a
      // man of forty-six for the story of a lifetime as the village's oldest.
      {"a rescued one's kin where no rescue was made", "exile_people", 1, 35,
       {{"一个中年汉子跪下磕头，他是当年你救下的那个人的家里人。", 83, {}}}, K::unintroduced, 1},
      {"a rescued one's kin after the rescue", "exile_people", 1, 35,
       {{"你把那后生从雾里拽了出来。", 60, {"救人一命"}},
        {"一个中年汉子跪下磕头，他是当年你救下的那个人的家里人。", 83, {}}},
       K::unintroduced, 0},
      // A dead pupil's letter of a debt owed since a rescue: none where no one was saved.
      {"a debtor's letter where no rescue was made", "medicine_child", 4, 278,
       {{"信上只有一行字：当年欠你的那一次，下辈子还。", 402, {}}}, K::unintroduced, 1},
      {"a debtor's letter after the rescue", "medicine_child", 4, 278,
       {{"你把那后生从雾里拽了出来。", 110, {"救人一命"}}, {"信上只有一行字：当年欠你的那一次，下辈子还。", 402, {}}},
       K::unintroduced, 0},
      {"the chronicler's lifetime asked of a man of forty-six", "clan_branch", 0, 1,
       {{"书生铺开纸笔，说：“老人家，您这一辈子，捡要紧的说。”", 46, {}}}, K::child_scene, 1},
      {"the chronicler's lifetime asked of a man of seventy", "rural", 0, 1,
       {{"书生铺开纸笔，说：“老人家，您这一辈子，捡要紧的说。”", 70, {}}}, K::child_scene, 0},
      {"a cellar of grain saved in the camp", "exile_people", 0, 1,
       {{"连着两年大旱。你家地窖里还存着三石粮。", 38, {}}}, K::orphan_kin, 1},
      {"a cellar of grain saved on the farm", "rural", 0, 1,
       {{"连着两年大旱。你家地窖里还存着三石粮。", 38, {}}}, K::orphan_kin, 0},
      {"the village's old folk in the sun at forty-four", "rural", 0, 1,
       {{"村里的老人们都搬着小板凳坐到墙根下晒太阳。你们说着几十年前的事。", 44, {}}}, K::child_scene, 1},
      {"the village's old folk in the sun at eighty-three", "rural", 0, 1,
       {{"村里的老人们都搬着小板凳坐到墙根下晒太阳。你们说着几十年前的事。", 83, {}}}, K::child_scene, 0},
      {"the headman calling a woman an old farmhand", "rural", 0, 1,
       {{"里长摆摆手：今年风调雨顺，你个老庄稼汉懂什么。", 91, {}}}, K::gender, 1, "female"},
      {"the headman calling a man an old farmhand", "rural", 0, 1,
       {{"里长摆摆手：今年风调雨顺，你个老庄稼汉懂什么。", 91, {}}}, K::gender, 0, "male"},
      // An eleventh reading, of the upper realms: a chain's second step told a year on in the year of its first, a
      // village lad of one's youth and a prince who had a hand in the coup before one's birth still at work a
      // century on, an exile the camp pardoned pardoned by name again, and a woman
      // remembered as the porter's lad.
      {"a card a year on in the year the one before closed", "hanmen", 0, 1,
       {{"老头从摊底抽出一本没有名字的册子。", 25, {}}, {"一年后，那本无名册子抄完了。", 25, {}}}, K::elapsed_claim, 1},
      {"a card a year on a year later", "hanmen", 0, 1,
       {{"老头从摊底抽出一本没有名字的册子。", 25, {}}, {"一年后，那本无名册子抄完了。", 26, {}}}, K::elapsed_claim, 0},
      {"two years on a year after the card before", "rural", 0, 1,
       {{"你在河边搭了间草棚。", 30, {}}, {"又过了两年，草棚塌了。", 31, {}}}, K::elapsed_claim, 1},
      {"a year on after a card that spent seven", "royal_orphan", 3, 227,
       {{"你在裂隙边守了一年，只等来回声。", 288, {}, nullptr, "event:v19.mortal.regular.fixture", 295},
        {"一年后，裂隙深处忽然传出一声极轻的剑鸣。", 295, {}}},
       K::elapsed_claim, 0},
      {"the second spring at the age of the first", "rural", 0, 1,
       {{"清明那天你去给父亲上坟。", 64, {}}, {"第二年清明，灰袍人果然还在。", 64, {}}}, K::elapsed_claim, 1},
      {"a village lad of one's youth at a hundred and twenty-two", "hanmen", 1, 44,
       {{"早年同村的一个后生如今在世家门下当差，捎信说可以替你引荐。", 122, {}}}, K::elapsed_claim, 1},
      {"a village lad of one's youth at sixty", "hanmen", 1, 44,
       {{"早年同村的一个后生如今在世家门下当差，捎信说可以替你引荐。", 60, {}}}, K::elapsed_claim, 0},
      {"a prince of the coup before one's birth at a hundred and forty-six", "royal_orphan", 2, 113,
       {{"皇家秋狝，一位郡王派人上山。你知道这位郡王当年参与过那场宫变。", 146, {}}}, K::elapsed_claim, 1},
      {"a prince of the coup before one's birth at fifty", "royal_orphan", 2, 45,
       {{"皇家秋狝，一位郡王派人上山。你知道这位郡王当年参与过那场宫变。", 50, {}}}, K::elapsed_claim, 0},
      {"the fallen court's own eunuch at a hundred and eighty-six", "royal_orphan", 2, 160,
       {{"这年秋天，一个自称旧朝内侍的老人寻到了你，从怀里取出一方裹了七层布的玉玺。", 186, {}}}, K::elapsed_claim, 1},
      {"the fallen court's own eunuch at forty", "royal_orphan", 2, 20,
       {{"这年秋天，一个自称旧朝内侍的老人寻到了你，从怀里取出一方裹了七层布的玉玺。", 40, {}}}, K::elapsed_claim, 0},
      {"a keeper of the seal handed down, at a hundred and eighty-six", "royal_orphan", 2, 160,
       {{"这年秋天，一个自称替旧朝守玺的老人寻到了你，说玉玺从当年抱它出宫的内侍手里辗转传到了他这里。", 186, {}}},
       K::elapsed_claim, 0},
      // The camp's sickbed of a death put off, told of a golden core in its cave abode.
      {"the camp's sickbed of a golden core", "exile_people", 3, 228,
       {{"你在洞府里闭关。", 386, {}, nullptr, "event:v19.mortal.regular.fixture", -1,
         "那一冬你病得只剩一口气，同乡连草席都备下了。垂死挣扎——阎王殿的门槛就在脚下，你硬是没有跨过去。"}},
       K::never_had, 1},
      {"the camp's sickbed of a camp man", "exile_people", 0, 1,
       {{"你在营里熬着。", 60, {}, nullptr, "event:v19.mortal.regular.fixture", -1,
         "那一冬你病得只剩一口气，同乡连草席都备下了。垂死挣扎——阎王殿的门槛就在脚下，你硬是没有跨过去。"}},
       K::never_had, 0},
      {"an exile the camp pardoned, pardoned by name again", "exile_people", 3, 205,
       {{"你在营里熬了一年，才等到那纸赦书。", 196, {"赦令之事"}},
        {"差役把一纸赦书送到了你的洞府——从今往后，你不再是罪籍。", 245, {}}},
       K::never_had, 1},
      {"an exile pardoned by name once", "exile_people", 3, 205,
       {{"差役把一纸赦书送到了你的洞府——从今往后，你不再是罪籍。", 245, {}}}, K::never_had, 0},
      {"a woman remembered as the porter's lad", "hanmen", 0, 1,
       {{"乡里人见了你都喊一声“教头”，再没人提起当年那个扛包的穷小子。", 32, {}}}, K::gender, 1, "female"},
      {"a man remembered as the porter's lad", "hanmen", 0, 1,
       {{"乡里人见了你都喊一声“教头”，再没人提起当年那个扛包的穷小子。", 32, {}}}, K::gender, 0, "male"},
      {"a woman offered a county clerk's post", "hanmen", 0, 1,
       {{"县里的主簿看中了你那一手好字，许你一个书吏的缺。", 33, {}}}, K::gender, 1, "female"},
      {"a woman hired to carry the bridal chair", "hanmen", 0, 1,
       {{"你抬的那顶花轿里，新娘子一路都在哭。", 34, {}}}, K::gender, 1, "female"},
      {"a man hired to carry the bridal chair", "hanmen", 0, 1,
       {{"你抬的那顶花轿里，新娘子一路都在哭。", 34, {}}}, K::gender, 0, "male"},
      // A twelfth reading: the fellow from home, walked past and told never to come again, advising at the golden
      // core's gate after a later card of his line; parents at a hundred and twenty-two; a father for the abbey child.
      {"the fellow's advice after he never came again", "rural", 2, 85,
       {{"你从人群边上走了过去。从那以后，他再没来找过你。", 123, {}, nullptr, "event:v19.talent.fellow.zhuangding"},
        {"他来得越来越少了。", 150, {}, nullptr, "event:v19.talent.fellow.end.孤灯"},
        {"结丹之关。\n同乡凑过来低声道：“挑最低的那个。走得慢些，回头的路才短。”", 174, {}}},
       K::gone_acting, 1},
      {"the fellow's advice after he came seldom", "rural", 2, 85,
       {{"你从人群边上走了过去。那之后，他很少再来找你。", 123, {}, nullptr, "event:v19.talent.fellow.zhuangding"},
        {"结丹之关。\n同乡凑过来低声道：“挑最低的那个。走得慢些，回头的路才短。”", 174, {}}},
       K::gone_acting, 0},
      {"parents asking a man of a hundred and twenty-two home for the harvest", "rural", 1, 37,
       {{"家里捎来口信：你娘问你秋收时能不能回来几天。", 122, {}}}, K::elder_age, 1},
      {"parents asking a man of forty home for the harvest", "rural", 1, 37,
       {{"家里捎来口信：你娘问你秋收时能不能回来几天。", 40, {}}}, K::elder_age, 0},
      {"the abbey child's father's grave", "daoist_disciple", 5, 485,
       {{"你父亲的坟，在一座早已荒废的村子后面。", 587, {}}}, K::orphan_kin, 1},
      {"the farm child's father's grave", "rural", 5, 485,
       {{"你父亲的坟，在一座早已荒废的村子后面。", 587, {}}}, K::orphan_kin, 0},
      // A thirteenth reading: the camp child's mother under a village tree and its family land, a convict at the
      // county exam, a sect's disciple founding a gate of its own, the foundation's news spreading seventeen years
      // on, and a thousand years' cultivation told of a soul of five hundred and forty.
      {"the camp child's mother under the village tree", "exile_people", 1, 40,
       {{"闭上眼，就是村口那棵老树，树下站着你娘。", 45, {}}}, K::orphan_kin, 1},
      {"the farm child's mother under the village tree", "rural", 1, 40,
       {{"闭上眼，就是村口那棵老树，树下站着你娘。", 45, {}}}, K::orphan_kin, 0},
      {"the camp child's family land for a father's medicine", "exile_people", 0, 1,
       {{"郎中说得用老山参吊着，一支就是你家半亩地的价钱。", 30, {}}}, K::orphan_kin, 1},
      {"a convict of the camp at the county exam", "exile_people", 0, 1,
       {{"你第一次进考场。号舍窄得转不开身。", 21, {}}}, K::sect_standing, 1},
      {"a farm lad at the county exam", "rural", 0, 1,
       {{"你第一次进考场。号舍窄得转不开身。", 21, {}}}, K::sect_standing, 0},
      {"an inner disciple founding a gate on the mountain", "hanmen", 3, 150,
       {{"你进了内门。", 120, {"内门弟子"}}, {"你在山上立了块匾，收了三个弟子。", 200, {}}}, K::never_had, 1},
      {"a loose cultivator founding a gate on the mountain", "hanmen", 3, 150,
       {{"你在山上立了块匾，收了三个弟子。", 200, {}}}, K::never_had, 0},
      {"a core who moved to a great sect founding a gate on the mountain", "hanmen", 3, 150,
       {{"你向师门长辈叩了三个头，随使者驾云而去。", 180, {"改投大宗"}}, {"你在山上立了块匾，收了三个弟子。", 200, {}}},
       K::never_had, 1},
      {"the foundation's news spreading seventeen years on", "rural", 2, 126,
       {{"你筑基的消息传遍合欢宗。掌门召你入殿。", 143, {}}}, K::breakthrough_far, 1},
      {"the foundation's news spreading two years on", "rural", 2, 126,
       {{"你筑基的消息传遍合欢宗。掌门召你入殿。", 128, {}}}, K::breakthrough_far, 0},
      {"a thousand years' cultivation ended at five hundred and forty", "rural", 4, 347,
       {{"千年修行到此为止，剩下的日子，只做个看山的老人。", 540, {}}}, K::stated_age, 1},
      {"a thousand years' cultivation ended past a thousand", "rural", 5, 700,
       {{"千年修行到此为止，剩下的日子，只做个看山的老人。", 1020, {}}}, K::stated_age, 0},
      {"a promise kept three thousand years at six hundred and fifty", "sect_heaven_chosen", 5, 609,
       {{"你守了一个诺，守了三千年。许诺的那个人，早已不在了。", 652, {}}}, K::stated_age, 1},
      {"a promise kept from the day it was made", "sect_heaven_chosen", 5, 609,
       {{"你守了一个诺，从许下那天起一直守到今天。", 652, {}}}, K::stated_age, 0},
      // A fourteenth reading: a poor scholar's half a life of books that no card gave, one a card taught his letters;
      // seventy years of watching a boy and a hundred of chess told on cards of nine and eight years, a thing's age
      // not counted; a master of thirty-six disciples urged to take some, an heir who stood on the altar asked again
      // to be the banner; the market's tale of a foundation thirty years on.
      {"half a life of books for a scholar never schooled", "hanmen", 0, 1,
       {{"书读了半辈子，终究没读出个功名。", 34, {"识文断字"}}}, K::literacy, 1},
      {"half a life of books for a scholar a card schooled", "hanmen", 0, 1,
       {{"你一夜之间把先生借的三本书背得一字不差。", 12, {"识文断字"}}, {"书读了半辈子，终究没读出个功名。", 34, {}}},
       K::literacy, 0},
      {"seventy years of watching a boy on a card of nine", "clan_branch", 5, 498,
       {{"你在山上看了他七十年。", 590, {}, nullptr, "event:v19.mortal.regular.fixture", 599}}, K::elapsed_claim, 1},
      {"three years of teaching a boy on a card of six", "clan_branch", 3, 237,
       {{"你耐着性子教了他三年。", 369, {}, nullptr, "event:v19.mortal.regular.fixture", 375}}, K::elapsed_claim, 0},
      {"a hundred years of chess on a card of eight", "clan_branch", 5, 498,
       {{"你们坐在一座山顶上，下了一百年的棋，谁也不说话。", 622, {}, nullptr, "event:v19.mortal.regular.fixture", 630}},
       K::elapsed_claim, 1},
      {"a thousand years' earth breath, a thing's age", "clan_branch", 5, 498,
       {{"你们坐在一座山顶上，吸了千年的地气。", 622, {}, nullptr, "event:v19.mortal.regular.fixture", 630}},
       K::elapsed_claim, 0},
      {"a master of disciples urged to take some", "clan_branch", 3, 237,
       {{"你一口气收了三十六名弟子。", 281, {"开山收徒"}}, {"劝你开宗收徒的人有，劝你闭门清修的人也有。", 304, {}}},
       K::never_had, 1},
      {"a core without disciples urged to take some", "clan_branch", 3, 237,
       {{"劝你开宗收徒的人有，劝你闭门清修的人也有。", 304, {}}}, K::never_had, 0},
      {"the heir who stood on the altar asked to be the banner again", "royal_orphan", 0, 1,
       {{"你在坛上念完了祭文。", 44, {"重登九五"}}, {"一伙起事的人找到你，说天下大乱，正是复国的时候，只缺一面旗。", 47, {}}},
       K::never_had, 1},
      {"an heir asked to be the banner once", "royal_orphan", 0, 1,
       {{"一伙起事的人找到你，说天下大乱，正是复国的时候，只缺一面旗。", 47, {}}}, K::never_had, 0},
      {"the market's tale of a foundation thirty years on", "clan_branch", 2, 96,
       {{"坊市里有人说起你筑基时天边有异光，传得神乎其神。", 126, {}}}, K::breakthrough_far, 1},
      {"the market's tale of a foundation four years on", "clan_branch", 2, 96,
       {{"坊市里有人说起你筑基时天边有异光，传得神乎其神。", 100, {}}}, K::breakthrough_far, 0},
      // A fifteenth reading: the squire's feast for a foundation ninety years old; the grown-ups who find two
      // woodcutters of twenty-seven; a wanted poster that looks like the character when young, told at twenty-seven.
      {"the squire's feast for a foundation eighty-nine years old", "hanmen", 2, 119,
       {{"会馆的伙计送来帖子，说钱老爷听闻乡里出了个筑基修士，特设一席。", 208, {}}}, K::breakthrough_far, 1},
      {"the squire's feast for a foundation three years old", "hanmen", 2, 119,
       {{"会馆的伙计送来帖子，说钱老爷听说乡里出了位筑基修士，特意摆了一桌。", 122, {}}}, K::breakthrough_far, 0},
      {"two woodcutters of twenty-seven found by the grown-ups", "clan_branch", 0, 1,
       {{"毒血吸了几口，你自己先晕了过去。两个人被砍柴的大人发现时，都只剩半口气。", 27, {}}}, K::child_scene, 1},
      {"two boys of fourteen found by the grown-ups", "clan_branch", 0, 1,
       {{"毒血吸了几口，你自己先晕了过去。两个人被砍柴的大人发现时，都只剩半口气。", 14, {}}}, K::child_scene, 0},
      {"a wanted face like one's young face, at twenty-seven", "royal_orphan", 0, 1,
       {{"城门口贴着一张缉拿告示，画像上那张脸，像极了年轻时的你。", 27, {}}}, K::child_scene, 1},
      {"a wanted face like one's young face, at fifty", "royal_orphan", 0, 1,
       {{"城门口贴着一张缉拿告示，画像上那张脸，像极了年轻时的你。", 50, {}}}, K::child_scene, 0},
      {"the clans' note on a poor man's core forty-nine years old", "hanmen", 3, 208,
       {{"礼盒里夹着一张没有署名的纸条：寒门结丹，侥幸而已，且看你能走多远。", 257, {}}}, K::breakthrough_far, 1},
      {"the clans' note on a poor man's core two years old", "hanmen", 3, 208,
       {{"礼盒里夹着一张没有署名的纸条：寒门结丹，侥幸而已，且看你能走多远。", 210, {}}}, K::breakthrough_far, 0},
      {"five years of ferrying on a card of two", "hanmen", 0, 1,
       {{"你在河上撑了五年的船，不收一文钱。", 46, {}, nullptr, "event:v19.mortal.regular.fixture", 48}}, K::elapsed_claim, 1},
      {"two years of ferrying on a card of two", "hanmen", 0, 1,
       {{"你在河上撑了两年的船，不收一文钱。", 46, {}, nullptr, "event:v19.mortal.regular.fixture", 48}}, K::elapsed_claim, 0},
      // A standing told and later given up: an inner disciple who left the sect may found a gate, a clan head who
      // stepped down is no longer one; told and still held, it is belied.
      {"an inner disciple who left the sect founding a gate", "hanmen", 3, 150,
       {{"你进了内门。", 120, {"内门弟子"}},
        {"你辞了宗门，下山去了。", 160, {}, nullptr, "event:v19.mortal.regular.fixture", -1, nullptr, {"内门弟子"}},
        {"你在山上立了块匾，收了三个弟子。", 200, {}}},
       K::never_had, 0},
      {"an inner disciple still in the sect founding a gate", "hanmen", 3, 150,
       {{"你进了内门。", 120, {"内门弟子"}}, {"你辞了宗门里的差事。", 160, {}}, {"你在山上立了块匾，收了三个弟子。", 200, {}}},
       K::never_had, 1},
      {"a clan head who stepped down asked by the elders' leave", "clan_branch", 1, 40,
       {{"你坐上族长之位。", 50, {"族中砥柱"}},
        {"你把族长之位让了出去。", 70, {}, nullptr, "event:v19.mortal.regular.fixture", -1, nullptr, {"族中砥柱"}},
        {"旁支子弟要用，得族老签字。", 80, {}}},
       K::never_had, 0},
      {"a clan head asked by the elders' leave", "clan_branch", 1, 40,
       {{"你坐上族长之位。", 50, {"族中砥柱"}}, {"旁支子弟要用，得族老签字。", 80, {}}}, K::never_had, 1},
      // The elder's seal handed as new to an elder who opened a peak of disciples a century before.
      {"the elder's seal for an elder with a peak", "sect_heaven_chosen", 3, 250,
       {{"你一口气收了三十六名弟子，峰上从此热闹起来。", 280, {"开山收徒"}},
        {"宗主亲手递来长老印信，殿下千余弟子齐齐行礼。", 380, {}}},
       K::never_had, 1},
      {"the elder's seal for a new elder", "sect_heaven_chosen", 3, 250,
       {{"宗主亲手递来长老印信，殿下千余弟子齐齐行礼。", 300, {}}}, K::never_had, 0},
      // The sect contest's rounds told years apart, as the cards between them held the next one back.
      {"the contest's final seven years after its second round", "sect_heaven_chosen", 1, 20,
       {{"宗门大比进了第二轮。", 36, {}, nullptr, "event:v19.qi.tianjiao.dabi.round"},
        {"一路连胜，你站上了大比的最后一座擂台。", 43, {}, nullptr, "event:v19.qi.tianjiao.dabi.final"}},
       K::late_follow_up, 1},
      {"the contest's final two years after its second round", "sect_heaven_chosen", 1, 20,
       {{"宗门大比进了第二轮。", 36, {}, nullptr, "event:v19.qi.tianjiao.dabi.round"},
        {"一路连胜，你站上了大比的最后一座擂台。", 38, {}, nullptr, "event:v19.qi.tianjiao.dabi.final"}},
       K::late_follow_up, 0},
      {"the second round seven years after a skin of the posting", "sect_heaven_chosen", 1, 20,
       {{"演武场东侧搭起一座木架，插满了青竹名签。", 33, {}, nullptr, "event:v19.qi.tianjiao.dabi.open.v2"},
        {"宗门大比进了第二轮。", 40, {}, nullptr, "event:v19.qi.tianjiao.dabi.round"}},
       K::late_follow_up, 1},
      // The gate's words of one try told again when the card came back after a delay.
      {"the gate's second try told twice", "rural", 0, 1,
       {{"上一回灵气在经脉里横冲直撞，疼得你半月下不了床。\n这已是第二回引气。", 40, {}, nullptr, "event:v19.breakthrough.qi"},
        {"上一回灵气在经脉里横冲直撞，疼得你半月下不了床。\n这已是第二回引气。", 44, {}, nullptr, "event:v19.breakthrough.qi"}},
       K::repeated_scene, 1},
      {"the gate's second try, then the return to it", "rural", 0, 1,
       {{"上一回灵气在经脉里横冲直撞，疼得你半月下不了床。\n这已是第二回引气。", 40, {}, nullptr, "event:v19.breakthrough.qi"},
        {"上回你在引气的关口前收了手，又把筋骨打磨了些时日。\n这已是第二回引气。", 44, {}, nullptr, "event:v19.breakthrough.qi"}},
       K::repeated_scene, 0},
      {"an inner disciple told without the roll, founding a gate", "hanmen", 3, 150,
       {{"你进了内门。", 120, {}}, {"你在山上立了块匾，收了三个弟子。", 200, {}}}, K::never_had, 1},
      // The shared mortal cards that told the camp as a town or a free village: its temple fair, its
      // threshing floor and a shop from the in-laws, against the farm's, the commoner's, the cultivator's
      // and the camp's own card of the ancestral village beyond the pass.
      {"the camp child at the temple fair", "exile_people", 0, 1,
       {{"正月十五的庙会上，你揣着攒了半年的几十文钱，从街头逛到街尾。", 19, {}}}, K::orphan_kin, 1},
      {"the farm child at the temple fair", "rural", 0, 1,
       {{"正月十五的庙会上，你揣着攒了半年的几十文钱，从街头逛到街尾。", 19, {}}}, K::orphan_kin, 0},
      {"a convict's son given a shop by his wife's kin", "exile_people", 0, 1,
       {{"岳家给了你一间铺面，你的日子宽裕了。", 31, {"成家立业"}}}, K::orphan_kin, 1},
      {"the camp child entered among the commoners, at the fair", "exile_people", 0, 1,
       {{"你的名字进了良民册，户帖上盖着县衙的红印。", 18, {"清白"}},
        {"正月十五的庙会上，你揣着攒了半年的几十文钱，从街头逛到街尾。", 19, {}}},
       K::orphan_kin, 0},
      // Struck from every register, the camp child went back to its dugout: a town is still no scene of its.
      {"the camp child struck from the registers, settling in a town", "exile_people", 0, 1,
       {{"从那天起，官府的册子上再没有你。", 18, {"断籍之人"}}, {"可今年你想在一个镇子上安下身来，买两亩地。", 39, {}}},
       K::orphan_kin, 1},
      {"a camp man risen to the foundation, in a town", "exile_people", 2, 90,
       {{"镇上的人听说来了个修士，都挤到客栈门口来看你。", 120, {}}}, K::orphan_kin, 0},
      {"the camp's own card of the ancestral village", "exile_people", 0, 1,
       {{"村子还在，村里人听你报了姓，想了半天，才说好像是有过这么一户。", 70, {}, nullptr,
         "event:v19.mortal.regular.old_amnesty"}},
       K::orphan_kin, 0},
      // A sixteenth reading: a gate of one's own founded by an elder whom an old cave's elder brought into his sect,
      // and by one a root the stone hardly lit put on a sect's roll; a promise "to the one it was made to" that was
      // the village's; thousands of years gone at five hundred; a companion's man asked to marry into a house, and a
      // soul with a companion sent a match for another; the teacher of a farm lad's first characters.
      {"a gate of one's own founded on a sect's roll", "rural", 3, 235,
       {{"你在山上立了块匾，收了三个弟子。", 293, {"宗门在册"}}}, K::sect_standing, 1, "male", "栖凤谷"},
      {"a gate of one's own founded by one who walked out of its sect", "rural", 3, 235,
       {{"你在山上立了块匾，收了三个弟子。", 293, {}}}, K::sect_standing, 0, "male", "栖凤谷"},
      {"a gate of one's own founded by a loose core", "rural", 3, 235,
       {{"你在山上立了块匾，收了三个弟子。", 293, {}}}, K::sect_standing, 0},
      {"a gate of one's own founded by one the void root's entry put on a roll", "rural", 3, 235,
       {{"执事照规矩记你为杂役弟子。", 68, {"无光入册之疑"}}, {"你在山上立了块匾，收了三个弟子。", 293, {}}},
       K::never_had, 1},
      {"the one a promise was made to, for the village's promise", "rural", 1, 45,
       {{"你留在村里，帮大家守住这个村子。", 66, {"守村之约"}},
        {"你想起了自己在凡间许过的一个约，也想起了许约的那个人。", 82, {}}},
       K::never_had, 1},
      {"the one a promise was made to, for a sweetheart's", "rural", 1, 45,
       {{"你说了一句：“我等你回来。”", 23, {"青梅之约"}},
        {"你想起了自己在凡间许过的一个约，也想起了许约的那个人。", 82, {}}},
       K::never_had, 0},
      {"thousands of years gone at five hundred and ninety-five", "sect_heaven_chosen", 5, 520,
       {{"几千年过去了，那窝麻雀还在你洞府外的树上。", 595, {}}}, K::stated_age, 1},
      {"thousands of years gone past two thousand", "sect_heaven_chosen", 5, 520,
       {{"几千年过去了，那窝麻雀还在你洞府外的树上。", 2100, {}}}, K::stated_age, 0},
      {"a companion's man asked to marry into a house", "rural", 2, 109,
       {{"你杀开重围，把她护在身后。那一夜之后，你们再没分开过。", 115, {"道侣同修"}},
        {"柳家主托媒人捎话：只要你肯入赘，柳家的灵田往后都由你做主。", 179, {}}},
       K::never_had, 1},
      {"a single man asked to marry into a house", "rural", 2, 109,
       {{"柳家主托媒人捎话：只要你肯入赘，柳家的灵田往后都由你做主。", 179, {}}}, K::never_had, 0},
      {"a soul with a companion sent a match for another", "rural", 4, 357,
       {{"你杀开重围，把她护在身后。那一夜之后，你们再没分开过。", 115, {"道侣同修"}},
        {"一位修为和你相当的元婴修士派人来提亲，说你们两人结为道侣，可以互相护法。", 400, {}}},
       K::never_had, 1},
      {"a soul who lost its companion sent a match", "rural", 4, 357,
       {{"你在洞府里枯坐了一夜。", 140, {"永失道侣"}},
        {"一位修为和你相当的元婴修士派人来提亲，说你们两人结为道侣，可以互相护法。", 400, {}}},
       K::never_had, 0},
      {"the teacher of first characters for a farm lad never schooled", "rural", 5, 494,
       {{"你忽然想起小时候教你认字的那位老先生。", 501, {}}}, K::literacy, 1},
      {"the teacher of first characters for a farm lad a card schooled", "rural", 5, 494,
       {{"先生把诗折好，递给了后院的女儿。", 25, {"识文断字"}}, {"你忽然想起当年教你认字的那位老先生。", 501, {}}},
       K::literacy, 0},
      // A sixteenth reading: the ring's disciple holds the sect's name and no rank, and is still offered a clan's
      // patronage and a place in a small sect's queue.
      {"a clan's patronage offered to a disciple who won the ring", "hanmen", 1, 50,
       {{"三场下来你衣衫破了几处，执事却亲手把入门玉牌挂在你腰间。", 56, {"黑风寨", "宗门在册"}},
        {"同村一户人家的后人如今在世家门下当差，捎信说可以替你引荐，只是往后见了世家的人，得称一声主家。", 102, {}}},
       K::never_had, 1},
      {"a clan's patronage offered to a loose cultivator", "hanmen", 1, 50,
       {{"同村一户人家的后人如今在世家门下当差，捎信说可以替你引荐，只是往后见了世家的人，得称一声主家。", 102, {}}},
       K::never_had, 0},
      {"a small sect's test queued for by a disciple who won the ring", "rural", 1, 30,
       {{"三场下来你衣衫破了几处，执事却亲手把入门玉牌挂在你腰间。", 34, {"黑风寨", "宗门在册"}},
        {"一个小宗门在坊市口摆了测灵石，招收外门弟子。排在你前头的少年一按，石头泛起淡淡的青光。", 40, {}}},
       K::never_had, 1},
      {"the abbey's keeper, of a core that went loose two hundred and sixty years before", "daoist_disciple", 3, 200,
       {{"你在断碑岭半山腰寻到一处背风的石洞。", 116, {"散修"}},
        {"灯熄了。", 375, {}, "卫长风在旧观里过完了一生。交出钥匙时只有一个请求：别让那盏灯灭了。"}},
       K::gone_acting, 1},
      {"the abbey's keeper, of a core that never left it", "daoist_disciple", 3, 200,
       {{"灯熄了。", 375, {}, "卫长风在旧观里过完了一生。交出钥匙时只有一个请求：别让那盏灯灭了。"}}, K::gone_acting, 0},
      {"a small sect's test queued for by a loose cultivator", "rural", 1, 30,
       {{"一个小宗门在坊市口摆了测灵石，招收外门弟子。排在你前头的少年一按，石头泛起淡淡的青光。", 40, {}}},
       K::never_had, 0},
      // The branch's son in the clan's chair hears of another head's birthday and another head's nod; seekers
      // gather below the cave of a sect's elder and of one sworn to teach no more.
      {"the clan head at another head's birthday", "clan_branch", 0, 1,
       {{"你坐上族长之位的第一件事，是把旁支的孩子们送进了族学。", 82, {"身为族长"}},
        {"族长做寿，摆了三十桌。", 85, {}}},
       K::never_had, 1},
      {"the branch's son at the head's birthday", "clan_branch", 0, 1,
       {{"族长做寿，摆了三十桌。", 85, {}}}, K::never_had, 0},
      {"seekers below the cave of one who opened a gate", "hanmen", 5, 500,
       {{"你在峰前挑了三个心性最稳的孩子。", 300, {"开山收徒"}},
        {"化神之后，慕名来投的修士越来越多，你洞府山下已聚起一片草庐。", 520, {}}},
       K::never_had, 1},
      {"seekers below the cave of one sworn to teach no more", "hanmen", 5, 500,
       {{"你立誓此生不再教人一字。", 330, {"誓不传法"}},
        {"化神之后，慕名来投的修士越来越多，你洞府山下已聚起一片草庐。", 520, {}}},
       K::never_had, 1},
      {"seekers below a loose cultivator's cave", "hanmen", 5, 500,
       {{"化神之后，慕名来投的修士越来越多，你洞府山下已聚起一片草庐。", 520, {}}}, K::never_had, 0},
      // The squire who lent the sick father three taels, met begging at a hundred and forty-five.
      {"the old creditor begging at a hundred and forty-five", "hanmen", 2, 75,
       {{"你回乡祭祖，在村口遇见了当年的刘员外。", 145, {}}}, K::elder_age, 1},
      {"the old creditor begging at seventy", "hanmen", 2, 60,
       {{"你回乡祭祖，在村口遇见了当年的刘员外。", 70, {}}}, K::elder_age, 0},
      // A seventeenth reading, of the camp, the heir in flight and the herb hut: swallows nesting under a camp
      // shed's eaves and the village's talk at a camp life's farewell, the quiet seat told to an envoy of the
      // sect's outer hall and the convict's bar on the inner court told to him, two tokens of office laid before
      // one who signed for quiet, and the arrow at the prince's hunt seen by one who pleaded sick.
      {"swallows under the camp's eaves", "exile_people", 0, 1,
       {{"开春时，一对燕子在你屋檐下衔泥做窝，泥点子落了一门槛。", 50, {}}}, K::orphan_kin, 1},
      {"swallows under a farm's eaves", "rural", 0, 1,
       {{"开春时，一对燕子在你屋檐下衔泥做窝，泥点子落了一门槛。", 50, {}}}, K::orphan_kin, 0},
      {"the village's talk at a camp life's farewell", "exile_people", 0, 1,
       {{"仙人的事，你这辈子多半是听来的。可在乡里人嘴里，你把日子过成了另一种传说。", 67, {}}}, K::orphan_kin, 1},
      {"the village's talk at a farm life's farewell", "rural", 0, 1,
       {{"仙人的事，你这辈子多半是听来的。可在乡里人嘴里，你把日子过成了另一种传说。", 67, {}}}, K::orphan_kin, 0},
      {"the quiet seat of the outer hall's head", "exile_people", 2, 82,
       {{"你在名册上按了手印。", 75, {"清修弟子"}}, {"外事堂迎来送往。", 82, {"执掌外事堂"}},
        {"筑基弟子的名册上，只有你那一格写着“清修”。", 140, {}}},
       K::never_had, 1},
      {"the quiet seat of one who took no office", "exile_people", 2, 82,
       {{"你在名册上按了手印。", 75, {"清修弟子"}}, {"筑基弟子的名册上，只有你那一格写着“清修”。", 140, {}}},
       K::never_had, 0},
      {"two tokens of office laid before one signed for quiet", "exile_people", 2, 82,
       {{"你在名册上按了手印。", 75, {"清修弟子"}}, {"掌门召你入殿，案上摆着两枚令符。", 82, {"执掌外事堂"}}},
       K::never_had, 1},
      {"the convict's bar on the inner court for the outer hall's head", "exile_people", 2, 82,
       {{"外事堂迎来送往。", 82, {"执掌外事堂"}},
        {"执事翻出你祖上的罪籍，说按规矩，罪籍出身的弟子不得入内门。", 102, {}}},
       K::never_had, 1},
      {"two tokens of office laid before one on duty", "exile_people", 2, 82,
       {{"掌门召你入殿，案上摆着两枚令符。", 82, {"执掌外事堂"}}}, K::never_had, 0},
      {"the hunt's arrow seen by one who pleaded sick", "royal_orphan", 2, 78,
       {{"郡王又派人来了两次，第三次来的是一封手书。", 137, {}},
        {"一支冷箭破林而出，放箭的人袖口露出一圈云纹。", 142, {}}},
       K::never_had, 1},
      {"the hunt's arrow seen by one who rode with the prince", "royal_orphan", 2, 78,
       {{"猎场上郡王始终离你三丈远。", 137, {"随驾秋狝"}},
        {"一支冷箭破林而出，放箭的人袖口露出一圈云纹。", 142, {}}},
       K::never_had, 0},
      // The same reading, of the poor scholar, the farm and the clan: couplets sold at the market by a poor scholar no card schooled, IOUs written out by
      // a farmer, and a midwife's prescription written down for the messenger by a farm wife.
      {"couplets sold by a poor scholar never schooled", "hanmen", 0, 1,
       {{"腊月里，你在集上支了张桌子替人写春联，一副两文钱。", 19, {}}}, K::literacy, 1},
      {"couplets sold by a poor scholar a card schooled", "hanmen", 0, 1,
       {{"你一夜之间把先生借的三本书背得一字不差。", 12, {"识文断字"}},
        {"腊月里，你在集上支了张桌子替人写春联，一副两文钱。", 19, {}}},
       K::literacy, 0},
      {"IOUs a farmer wrote out himself", "rural", 0, 1,
       {{"邻里有急事，常上门找你借几个钱，你随手写张字据便收进了箱子。", 62, {}}}, K::literacy, 1},
      {"IOUs a son of the clan school wrote out himself", "clan_branch", 0, 1,
       {{"邻里有急事，常上门找你借几个钱，你随手写张字据便收进了箱子。", 62, {}}}, K::literacy, 0},
      {"a prescription written down by a farm wife", "rural", 0, 1,
       {{"你把压箱底的催生方子写给来人，叫他快回。", 58, {}}}, K::literacy, 1, "female"},
      {"a prescription said over to the messenger", "rural", 0, 1,
       {{"你把压箱底的催生方子一句句说给来人，叫他记牢了快回。", 58, {}}}, K::literacy, 0, "female"},
      // A chained card a decade after its cause counts unless its own words tell of the years between.
      {"the dream's source sought a decade on", "clan_branch", 5, 480,
       {{"你梦见自己还是个凡人。", 500, {"补心痕"}, nullptr, "event:v19.st.regular.heart_demon_last_dream"},
        {"那场凡人之梦以后，你心里总留着一丝疑。", 510, {}, nullptr, "event:v19.st.regular.dream_source"}},
       K::chain_decade, 1},
      {"a grudge's end a decade on, the years only in the speech", "clan_branch", 5, 700,
       {{"一个你几乎记不起名字的人找上门来。", 713, {}, nullptr, "event:v19.st.farewell.3.open"},
        {"他在洞府外坐到天黑，临走时说：“渡劫那天，我在山下看着。挺过去了，就当我白恨了这些年。”", 723, {}, nullptr,
         "event:v19.st.farewell.3.end"}},
       K::chain_decade, 1},
      {"the dream's source sought a decade on, the years told", "clan_branch", 5, 480,
       {{"你梦见自己还是个凡人。", 500, {"补心痕"}, nullptr, "event:v19.st.regular.heart_demon_last_dream"},
        {"那场凡人之梦过去好些年了，你心里总留着一丝疑。", 510, {}, nullptr, "event:v19.st.regular.dream_source"}},
       K::chain_decade, 0},
      // A seventh reading of long lives, the core and above: a core of nine turns told middling, a hall's head
      // offered the inner court or asked by the hall to judge, a betrothed come to one whose companion is lost,
      // a herb garden and a snatched chance never had, a woman called the old master, a teacher of letters for
      // one who never learned them, and the main line died out sending its head to the regent.
      {"a core of nine turns told middling", "hanmen", 3, 179,
       {{"丹火九转，结成一颗丹光内敛的上品金丹。", 179, {"九转丹成"}},
        {"金丹结到一半，你内视丹田，品相只算中平。", 233, {}}},
       K::never_had, 1},
      {"a core of three turns told middling", "hanmen", 3, 179,
       {{"丹火三转，结成一颗匀整的金丹。", 179, {"三转丹成"}}, {"金丹结到一半，你内视丹田，品相只算中平。", 233, {}}},
       K::never_had, 0},
      {"the inner court offered to the discipline hall's head", "hanmen", 2, 104,
       {{"你接下戒律堂的差事。", 104, {"执掌戒律堂"}}, {"外门执事私下找你：内门空出一个名额。", 164, {}}},
       K::never_had, 1},
      {"the hall's head asked by the hall to judge", "clan_branch", 3, 179,
       {{"你接下戒律堂的差事。", 79, {"执掌戒律堂"}}, {"堂主请你这位金丹长老出面主审。", 206, {}}}, K::never_had, 1},
      {"an elder of no hall asked to judge", "clan_branch", 3, 179,
       {{"堂主请你这位金丹长老出面主审。", 206, {}}}, K::never_had, 0},
      {"a betrothed come to one whose companion is lost", "sect_heaven_chosen", 2, 55,
       {{"后来听说，燕暮雪再没有回来。", 79, {"永失道侣"}},
        {"一个陌生的女修拿着一纸婚书找上门。", 153, {}}},
       K::never_had, 1},
      {"a betrothed come to one who never had a companion", "sect_heaven_chosen", 2, 55,
       {{"一个陌生的女修拿着一纸婚书找上门。", 153, {}}}, K::never_had, 0},
      {"a herb garden of one who took the hall", "clan_branch", 3, 179,
       {{"戒律堂清查历年账册，查到你名下的灵药园三年少交了四十斤紫参。", 239, {}}}, K::never_had, 1},
      {"a herb garden of its keeper", "clan_branch", 3, 179,
       {{"你每日在药园里巡查。", 75, {"打理药园"}},
        {"戒律堂清查历年账册，查到你名下的灵药园三年少交了四十斤紫参。", 239, {}}},
       K::never_had, 0},
      {"a chance snatched by one who never snatched", "clan_branch", 4, 375,
       {{"很多年前，你抢在那人前头，夺走了他眼看就要到手的机缘。", 440, {}}}, K::never_had, 1},
      {"a chance snatched by one who climbed first", "clan_branch", 4, 375,
       {{"你在那人爬到一半时摘下了灵草。", 60, {"夺人机缘"}},
        {"很多年前，你抢在那人前头，夺走了他眼看就要到手的机缘。", 440, {}}},
       K::never_had, 0},
      {"a woman called the old master", "hanmen", 5, 417,
       {{"他们不知道你是谁，只知道今天来了一个白头发的老先生。", 457, {}}}, K::gender, 1, "female"},
      {"a man called the old master", "hanmen", 5, 417,
       {{"他们不知道你是谁，只知道今天来了一个白头发的老先生。", 457, {}}}, K::gender, 0},
      {"the village teacher of one who never learned letters", "hanmen", 3, 183,
       {{"当年教你认字的私塾先生早已作古。", 300, {}}}, K::literacy, 1},
      {"the village teacher of one who learned them", "hanmen", 3, 183,
       {{"你趴在窗下听了一个冬天的书。", 12, {"识文断字"}}, {"当年教你认字的私塾先生早已作古。", 300, {}}},
       K::literacy, 0},
      // The lamp a boy read by and the books read free at a stall, for a poor boy who never learned his letters.
      {"a childhood lamp of reading for one who never learned letters", "hanmen", 5, 539,
       {{"你小时候读书用的那盏油灯，你一直带在身边，带了一辈子。", 576, {}}}, K::literacy, 1},
      {"a childhood lamp of reading for one who learned them", "hanmen", 5, 539,
       {{"你一夜之间把先生借的三本书背得一字不差。", 12, {"识文断字"}},
        {"你小时候读书用的那盏油灯，你一直带在身边，带了一辈子。", 576, {}}},
       K::literacy, 0},
      {"books read free at a stall by a boy who never learned letters", "hanmen", 4, 315,
       {{"你小时候常蹲在他摊前看白书，他从不赶你。", 473, {}}}, K::literacy, 1},
      {"the main line that died out sending its head", "clan_branch", 4, 300,
       {{"你在祠堂里立了新的家法。", 101, {"旁支摄政"}},
        {"当年对你冷眼相待的本家，如今派来了嫡系的家主亲自登门。", 338, {}}},
       K::gone_acting, 1},
      {"the main line that stands sending its head", "clan_branch", 4, 300,
       {{"当年对你冷眼相待的本家，如今派来了嫡系的家主亲自登门。", 338, {}}}, K::gone_acting, 0},
      // The fellow's mortal days, a doorway swept and goods carried for copper, told to the sect's chosen one.
      {"a doorway swept by the chosen one", "sect_heaven_chosen", 1, 20,
       {{"你把门前扫了，水缸挑满，柴也劈得齐齐整整。", 22, {}}}, K::sect_standing, 1},
      {"goods carried for copper by the chosen one", "sect_heaven_chosen", 1, 20,
       {{"这天人人都忙得脚不沾地。你帮着搬了一天货。", 22, {}}}, K::sect_standing, 1},
      {"a doorway swept by a farm lad", "rural", 0, 1,
       {{"你把门前扫了，水缸挑满，柴也劈得齐齐整整。", 22, {}}}, K::sect_standing, 0},
      // The root tested at the gate and again on entry; the inner court's contest entered from the outer court.
      {"the root tested at the gate and on entry", "hanmen", 1, 36,
       {{"验灵石亮了一亮，执事在名册上添了你的名字。", 38, {}}, {"你把手按上验灵石，石头却一丝光也没有亮。", 40, {}}},
       K::repeated_scene, 1},
      {"the root tested on entry alone", "hanmen", 1, 36,
       {{"执事收下你的生辰帖，叫你明日一早再来验灵根。", 38, {}}, {"你把手按上验灵石，石头却一丝光也没有亮。", 40, {}}},
       K::repeated_scene, 0},
      {"the true disciples' contest entered from the outer court", "hanmen", 2, 94,
       {{"内门报名的筑基弟子却有三十多人。", 182, {}}}, K::sect_standing, 1, "female", "丹霞派"},
      {"the true disciples' contest entered from the inner court", "hanmen", 2, 94,
       {{"你进了内门。", 150, {"内门弟子"}}, {"内门报名的筑基弟子却有三十多人。", 182, {}}}, K::sect_standing, 0, "female",
       "丹霞派"},
      {"a false core told middling", "clan_branch", 3, 194,
       {{"勉强结成一颗假丹。", 194, {"假丹之瑕"}}, {"金丹才成半颗，品相也只是中平。", 245, {}}}, K::never_had, 1},
      // An old neighbour of one's own years at forty-one; a yard, and a night under the eaves, in the camp.
      {"an old neighbour of one's own years at forty-one", "clan_branch", 0, 1,
       {{"你发觉跟你一般年纪、还能隔着墙说话的人，又少了一个。", 41, {}}}, K::child_scene, 1},
      {"an old neighbour of one's own years at sixty-two", "clan_branch", 0, 1,
       {{"你发觉跟你一般年纪、还能隔着墙说话的人，又少了一个。", 62, {}}}, K::child_scene, 0},
      {"a camp child sweeping a yard", "exile_people", 0, 1, {{"你把院子扫了，水缸挑满。", 19, {}}}, K::orphan_kin, 1},
      {"a camp child sweeping the doorway", "exile_people", 0, 1, {{"你把门前扫了，水缸挑满。", 19, {}}}, K::orphan_kin, 0},
      {"a camp child's night under the eaves", "exile_people", 0, 1, {{"那一夜你在檐下坐到天明。", 20, {}}}, K::orphan_kin, 1},
      {"a farm lad's night under the eaves", "rural", 0, 1, {{"那一夜你在檐下坐到天明。", 20, {}}}, K::orphan_kin, 0},
      // A cave's disciples of one who never taught; a domain and a visit home told as the step's sequel decades on.
      {"a cave's disciples of one who never taught", "clan_branch", 5, 450,
       {{"你开始打点洞府：门下的几个弟子，都跟了你许多年。", 540, {}}}, K::never_had, 1},
      {"a cave's disciples of one who took them", "clan_branch", 5, 450,
       {{"你收了三个弟子。", 300, {"开山收徒"}}, {"你开始打点洞府：门下的几个弟子，都跟了你许多年。", 540, {}}},
       K::never_had, 0},
      {"a domain staked as the core's sequel ninety-five years on", "clan_branch", 3, 194,
       {{"金丹既成，你看中了一座山头，要把它圈作自己的道场。", 289, {}}}, K::breakthrough_far, 1},
      {"a visit home as the foundation's sequel seventy-nine years on", "hanmen", 2, 99,
       {{"你筑基后回乡一趟，县里的乡绅摆酒请你。", 178, {}}}, K::breakthrough_far, 1},
      {"the soul's first journey told after its first outing", "hanmen", 4, 330,
       {{"元婴第一次离体出游，你借它的眼看见了自己盘坐的身影。", 339, {}}, {"你第一次尝试让元婴离体远游。", 423, {}}},
       K::repeated_scene, 1},
      {"the soul's first journey with no outing before", "hanmen", 4, 330, {{"你第一次尝试让元婴离体远游。", 423, {}}},
       K::repeated_scene, 0},
      {"the soul's first outing after its first journey", "clan_branch", 4, 309,
       {{"可第一次离体，你只飘出十丈远就逃回了丹田。", 325, {}}, {"元婴第一次离体出游，你借它的眼看见了自己。", 333, {}}},
       K::repeated_scene, 1},
      {"a visit home three years after the foundation", "hanmen", 2, 99,
       {{"你筑基后回乡一趟，县里的乡绅摆酒请你。", 102, {}}}, K::breakthrough_far, 0},
      {"a brother's gambling debt, no brother met", "hanmen", 0, 1,
       {{"你弟弟又赌输了。这回欠的是城里金钩赌坊的五十两。", 30, {}}}, K::unintroduced, 1},
      {"a brother's gambling debt after his smallpox", "hanmen", 0, 1,
       {{"小弟才七岁，出了痘。", 14, {"家有小弟"}}, {"你弟弟又赌输了。这回欠的是城里金钩赌坊的五十两。", 30, {}}},
       K::unintroduced, 0},
      {"a lifetime at the tomb no card gave", "rural", 0, 1, {{"你守了一辈子的陵，该把长明灯的差事交出去了。", 66, {}}},
       K::unintroduced, 1},
      {"a lifetime at the tomb after the first night's lamp oil", "rural", 0, 1,
       {{"今年他把夜里添灯油的差事交给了你。", 18, {"守陵人家"}}, {"你守了一辈子的陵，该把长明灯的差事交出去了。", 66, {}}},
       K::unintroduced, 0},
      {"a daughter of one's blood from a love no card gave", "hanmen", 3, 180,
       {{"血珠落进碗里，两滴融成了一滴。", 240, {}}}, K::unintroduced, 1},
      {"a daughter of one's blood from a love left owing", "hanmen", 3, 180,
       {{"你欠下了一段情。", 60, {"情债未了"}}, {"血珠落进碗里，两滴融成了一滴。", 240, {}}}, K::unintroduced, 0},
      {"the sword sold at the market, found rusting", "hanmen", 2, 80,
       {{"掌柜收剑时多看了你一眼。", 60, {"旧剑已卖"}},
        {"整理储物袋时，你翻出了炼气那些年防身用的铁剑。", 90, {}, nullptr, RUSTED_SWORD}},
       K::gone_acting, 1},
      // The reader remembers a sale the card told, recorded or not.
      {"the sword's sale told without its record, found rusting", "hanmen", 2, 80,
       {{"掌柜收剑时多看了你一眼。", 60, {}},
        {"整理储物袋时，你翻出了炼气时用的第一柄飞剑。", 90, {}, nullptr, RUSTED_SWORD}},
       K::gone_acting, 1},
      {"the sword kept, found rusting", "hanmen", 2, 80,
       {{"整理储物袋时，你翻出了炼气那些年防身用的铁剑。", 90, {}, nullptr, RUSTED_SWORD}}, K::gone_acting, 0},
      {"the family's harvest after the village burned", "rural", 1, 40,
       {{"你家的老屋只剩半截土墙。", 70, {"故村已焚"}},
        {"家里捎来口信：今年的稻子长得好，只是家里人手紧。", 74, {}, nullptr, HARVEST_HOME}},
       K::gone_acting, 1},
      {"the family's harvest in a village that stands", "rural", 1, 40,
       {{"家里捎来口信：今年的稻子长得好，只是家里人手紧。", 74, {}, nullptr, HARVEST_HOME}}, K::gone_acting, 0},
      {"the tea of a companion lost at the vow, before any bond", "hanmen", 3, 180,
       {{"你在洞府里枯坐了一夜。后来听说，燕暮雪再没有回来。", 80, {"永失道侣"}},
        {"坊市的茶铺新到一种山茶，是燕暮雪当年最爱泡的那一种。", 190, {}}},
       K::unintroduced, 1},
      {"the tea of a companion lost after years together", "hanmen", 3, 180,
       {{"你杀开重围，把燕暮雪护在身后。", 80, {"道侣同修", "曾结道侣"}},
        {"燕暮雪的魂灯灭了。", 170, {"永失道侣"}, nullptr, "event:v19.mortal.regular.fixture", -1, nullptr, {"道侣同修"}},
        {"坊市的茶铺新到一种山茶，是燕暮雪当年最爱泡的那一种。", 190, {}}},
       K::unintroduced, 0},
      {"the first wisp of qi drawn at the gate after the entry drew it", "hanmen", 0, 1,
       {{"仙缘入道：你得授《拂柳诀》，引气入体，自此踏上修行之路。", 16, {"仙缘入道"}},
        {"丹田里那一点温热已经攒得够了。今夜月色清朗，正是引天地灵气入体的时候。", 19, {}}},
       K::never_had, 1},
      {"the gate's qi told as a sea opened after the entry", "hanmen", 0, 1,
       {{"仙缘入道：你得授《拂柳诀》，引气入体，自此踏上修行之路。", 16, {"仙缘入道"}},
        {"丹田里那一点温热已经攒得够了。今夜月色清朗，正是引天地灵气冲开气海的时候。", 19, {}}},
       K::never_had, 0},
      // One who never entered the Dao, grown to the gate by the years alone, draws its first wisp there.
      {"the first wisp drawn at the gate by one who never entered the Dao", "hanmen", 0, 1,
       {{"丹田里那一点温热已经攒得够了。今夜月色清朗，正是引天地灵气入体的时候。", 71, {}}}, K::never_had, 0},
      // A ninth reading: two grown sons eleven years after the wedding, a stay of days told after years of a
      // theme tree's steps, a trip put off "till grown" at twenty-five, grey temples at twenty-four, the sect's
      // news told in the same scene twice, the squire's banquet at home met twice, a masterless peak staked out
      // from a sect's roll, a woman called a lad, and the ruins of a village gone under a reservoir.
      {"two sons raised to manhood eleven years after the wedding", "rural", 0, 1,
       {{"成亲那天没请几个人。", 31, {"成家立业"}}, {"丈夫走后这些年，你一个人把两个儿子拉扯成人。", 42, {}}},
       K::stated_age, 1, "female"},
      {"two sons raised to manhood thirty years after the wedding", "rural", 0, 1,
       {{"成亲那天没请几个人。", 20, {"成家立业"}}, {"丈夫走后这些年，你一个人把两个儿子拉扯成人。", 50, {}}},
       K::stated_age, 0, "female"},
      {"a stay of days after the tree's steps told five years of it", "hanmen", 1, 35,
       {{"赵家供奉的老修士常在后院一个人下棋。", 65, {}, nullptr, "event:v19.tree.hanmen.support.old_retainer"},
        {"你在赵家只住了几天就走了。", 70, {}, nullptr, "event:v19.tree.hanmen.cooled.early"}},
       K::elapsed_claim, 1},
      {"a stay of days the year the tree began", "hanmen", 1, 35,
       {{"赵家的门槛很高。", 60, {}, nullptr, "event:v19.tree.hanmen.support.old_retainer"},
        {"你在赵家只住了几天就走了。", 61, {}, nullptr, "event:v19.tree.hanmen.cooled.early"}},
       K::elapsed_claim, 0},
      {"a trip put off till grown at twenty-five", "clan_branch", 0, 1, {{"他劝你等长大了再去。", 25, {}}},
       K::child_scene, 1},
      {"a trip put off till grown at twelve", "clan_branch", 0, 1, {{"他劝你等长大了再去。", 12, {}}}, K::child_scene, 0},
      {"grey temples at twenty-four", "rural", 0, 1, {{"揽镜自照，鬓边添了几点霜色，原来又是三年过去。", 24, {}}},
       K::child_scene, 1},
      {"grey temples at fifty-two", "rural", 1, 40, {{"揽镜自照，鬓边添了几点霜色，原来又是三年过去。", 52, {}}},
       K::child_scene, 0},
      {"the sect's rise told in the same scene twice", "hanmen", 2, 60,
       {{"州府论剑会上，本门弟子连挑七家。", 70, {}, nullptr, "event:v19.sect.drift.notice"},
        {"州府论剑会上，本门弟子连挑七家。", 110, {}, nullptr, "event:v19.sect.drift.notice"}},
       K::repeated_scene, 1},
      {"the sect's rise told in two scenes", "hanmen", 2, 60,
       {{"州府论剑会上，本门弟子连挑七家。", 70, {}, nullptr, "event:v19.sect.drift.notice"},
        {"北边那处灵矿，今年议定归了本门。", 110, {}, nullptr, "event:v19.sect.drift.notice"}},
       K::repeated_scene, 0},
      {"the squire's banquet at the guild hall and at the county squire's", "hanmen", 2, 90,
       {{"坊市新开了一座同乡会馆。", 150, {"乡绅旧账"}, nullptr, "event:v19.fd.hanmen.reg.open"},
        {"你回乡一趟，县里的乡绅摆酒请你。", 178, {}, nullptr, "event:v19.fd.hanmen.shame"}},
       K::repeated_scene, 1},
      {"the county squire's banquet alone", "hanmen", 2, 90,
       {{"你回乡一趟，县里的乡绅摆酒请你。", 178, {}, nullptr, "event:v19.fd.hanmen.shame"}}, K::repeated_scene, 0},
      {"the ruins of a village gone under the reservoir", "rural", 4, 340,
       {{"朝廷在下游修水库，整片山谷都要沉进水里。", 250, {"故村已沉"}},
        {"你循着一缕乡音回到故土。那里只剩几截断墙。", 388, {}, nullptr, "event:v19.ys.rural.omen"}},
       K::gone_acting, 1},
      {"a masterless peak staked out by an elder on a sect's roll", "clan_branch", 3, 200,
       {{"你把写好的名帖递了上去。", 80, {"宗门在册"}}, {"附近的散修都盯着它，只是没人敢先动手——直到你落在峰顶。", 325, {}}},
       K::never_had, 1},
      {"a masterless peak staked out by a loose core", "clan_branch", 3, 200,
       {{"附近的散修都盯着它，只是没人敢先动手——直到你落在峰顶。", 325, {}}}, K::never_had, 0},
      {"a woman let into the village school as a lad", "hanmen", 0, 1,
       {{"先生破例让你这个早过了开蒙年纪的后生进了门。", 22, {}}}, K::gender, 1, "female"},
      {"a man let into the village school as a lad", "hanmen", 0, 1,
       {{"先生破例让你这个早过了开蒙年纪的后生进了门。", 22, {}}}, K::gender, 0, "male"},
      {"the ruins of a village that still stands", "rural", 4, 340,
       {{"你循着一缕乡音回到故土。那里只剩几截断墙。", 388, {}, nullptr, "event:v19.ys.rural.omen"}}, K::gone_acting, 0},
      // An eighth reading of long lives: the whole sect taught by one sworn to teach no more, a hill picked out
      // for a dao field by an elder on a sect's roll, a kneeling boy sent to the outer court by a loose core, and
      // a companion's poison dated to the core's third year a century on.
      {"the sect's disciples taught by one sworn to teach no more", "royal_orphan", 4, 286,
       {{"你立誓此生不再教人一字。", 264, {"誓不传法"}},
        {"你送走了那位长老，回到宗门开始亲自教导每一个弟子。", 417, {}}},
       K::never_had, 1},
      {"the sect's disciples taught by one who made no vow", "royal_orphan", 4, 286,
       {{"你送走了那位长老，回到宗门开始亲自教导每一个弟子。", 417, {}}}, K::never_had, 0},
      {"a hill picked out for a dao field by an elder on a sect's roll", "medicine_child", 3, 229,
       {{"你把写好的名帖递了上去。", 80, {"宗门在册"}}, {"你看中了一座山头，要把它圈作自己的道场。", 352, {}}},
       K::never_had, 1},
      {"a hill picked out for a dao field by a loose core", "medicine_child", 3, 229,
       {{"你看中了一座山头，要把它圈作自己的道场。", 352, {}}}, K::never_had, 0},
      {"a kneeling boy sent to the outer court by a loose core", "clan_branch", 3, 206,
       {{"你让执事领他去外门登记。少年磕了三个头。", 231, {}}}, K::never_had, 1},
      {"a kneeling boy sent to the outer court by an elder on a sect's roll", "clan_branch", 3, 206,
       {{"你把写好的名帖递了上去。", 80, {"宗门在册"}}, {"你让执事领他去外门登记。少年磕了三个头。", 231, {}}},
       K::never_had, 0},
      {"a loose soul sent to the allied line by its sect", "clan_branch", 4, 389,
       {{"你的宗门派人来问你：去不去。你回到宗门的时候，身上的伤养了好几年才好。", 481, {}}}, K::never_had, 1},
      {"a sect's soul sent to the allied line by its sect", "clan_branch", 4, 389,
       {{"你把写好的名帖递了上去。", 80, {"宗门在册"}},
        {"你的宗门派人来问你：去不去。你回到宗门的时候，身上的伤养了好几年才好。", 481, {}}},
       K::never_had, 0},
      {"a poison dated to the core's third year a century on", "sect_heaven_chosen", 3, 187,
       {{"江少白体内积了多年的丹毒，在你结丹后第三年忽然发作。", 296, {}}}, K::elapsed_claim, 1, "female"},
      {"a poison dated to the core's third year in that year", "sect_heaven_chosen", 3, 187,
       {{"江少白体内积了多年的丹毒，在你结丹后第三年忽然发作。", 189, {}}}, K::elapsed_claim, 0, "female"},
      // A ninth reading of long lives: a companion tried before the court after the thunder took them, with the
      // bond's tag kept through the loss; a small sect's master called on by a master over it; the orthodox
      // alliance's errand for a demon lord; the abbey child at a town's boxing hall; a pedlar telling a man of
      // twenty-three to grow up first, a healer's lifetime at forty-six; and a late gate's technique
      // practised when the gate's words handed nothing over; the abbey child taking in the household next
      // door, and half a ledger of misfortunes that no step of the tree had kept.
      {"a companion tried before the court after the thunder took them", "medicine_child", 4, 344,
       {{"你杀开重围，把柳思归护在身后。", 115, {"道侣同修", "曾结道侣"}},
        {"阵法没能撑住。雷光散尽，原地只剩一把烧焦的拂尘。", 385, {"永失道侣"}},
        {"审到第七天，柳思归洗清了罪名，出来时对你只说了一句：辛苦了。", 391, {}, nullptr, COURT}},
       K::gone_acting, 1},
      {"a new companion tried before the court after the first was lost", "medicine_child", 4, 344,
       {{"你在洞府里枯坐了一夜。后来听说，裴知秋再没有回来。", 113, {"永失道侣"}},
        {"你杀开重围，把柳思归护在身后。", 160, {"道侣同修", "曾结道侣"}},
        {"审到第七天，柳思归洗清了罪名，出来时对你只说了一句：辛苦了。", 391, {}, nullptr, COURT}},
       K::gone_acting, 0},
      {"a small sect's master called on by its master", "medicine_child", 3, 197,
       {{"老宗主把令牌塞进你手里，便合上了眼。", 282, {"小宗之主", "老宗主仙逝"}},
        {"传功长老入了死关，宗主亲自登门相请，要你暂代讲席。", 327, {}}},
       K::never_had, 1},
      {"an elder called on by the sect's master", "medicine_child", 3, 197,
       {{"传功长老入了死关，宗主亲自登门相请，要你暂代讲席。", 327, {}}}, K::never_had, 0},
      {"the orthodox alliance's errand for a demon lord", "sect_heaven_chosen", 4, 336,
       {{"尘世再无牵挂。你仰天一笑，抬脚踏进了魔途。", 336, {"魔道中人"}},
        {"仙盟托你去典籍阁查一件陈年旧案。", 337, {}}},
       K::never_had, 1},
      {"the orthodox alliance's errand for one of its own", "sect_heaven_chosen", 4, 336,
       {{"仙盟托你去典籍阁查一件陈年旧案。", 337, {}}}, K::never_had, 0},
      {"the abbey child at a town's boxing hall", "daoist_disciple", 0, 1,
       {{"镇东头的武馆收徒，束脩是一石米。", 23, {}}}, K::orphan_kin, 1},
      {"a poor scholar at a town's boxing hall", "hanmen", 0, 1, {{"镇东头的武馆收徒，束脩是一石米。", 23, {}}},
       K::orphan_kin, 0},
      {"a pedlar telling a man of twenty-three to grow up first", "daoist_disciple", 0, 1,
       {{"他劝你等长大了再去。那条路你记在了心里。", 23, {}}}, K::child_scene, 1},
      {"a pedlar telling a boy of sixteen to grow up first", "daoist_disciple", 0, 1,
       {{"他劝你等长大了再去。那条路你记在了心里。", 16, {}}}, K::child_scene, 0},
      {"a healer's lifetime of cases at forty-six", "medicine_child", 0, 1,
       {{"你行医一辈子，攒下了三大箱医案。", 46, {}}}, K::child_scene, 1},
      {"a healer's lifetime of cases at sixty-six", "medicine_child", 0, 1,
       {{"你行医一辈子，攒下了三大箱医案。", 66, {}}}, K::child_scene, 0},
      {"the abbey child taking in the household next door", "daoist_disciple", 0, 1,
       {{"一场连阴雨下了二十多天，隔壁人家的土屋塌了半边。", 34, {}}}, K::orphan_kin, 1},
      {"a farm child taking in the household next door", "rural", 0, 1,
       {{"一场连阴雨下了二十多天，隔壁人家的土屋塌了半边。", 34, {}}}, K::orphan_kin, 0},
      {"half a ledger of misfortunes never kept", "royal_orphan", 3, 226,
       {{"祸簿记到一半，你就把它压进了箱底。", 297, {}}}, K::unintroduced, 1},
      {"half a ledger of misfortunes after keeping it", "sect_heaven_chosen", 3, 184,
       {{"你把这些年遇到的祸事一件件记下来。", 275, {}, nullptr, LEDGER},
        {"祸簿记到一半，你就把它压进了箱底。", 297, {}}},
       K::unintroduced, 0},
      {"a technique practised after a gate that handed nothing over", "daoist_disciple", 0, 1,
       {{"门无声地开了。那人静静打量了你很久，说：“原来你守的那些经，句句是真。”", 57, {}, nullptr, KNOCK, -1, nullptr,
         {}, {"开山掌"}},
        {"一次与人切磋，你随手使出《开山掌》，对方连退三步。", 61, {}, nullptr, "event:v19.mortal.regular.fixture", -1,
         nullptr, {}, {}, "开山掌·小成"}},
       K::never_had, 1},
      {"a technique practised after a gate that handed its method over", "daoist_disciple", 0, 1,
       {{"门无声地开了。那人把一篇功法一句一句念给你听。", 57, {}, nullptr, KNOCK, -1, nullptr, {}, {"开山掌"}},
        {"一次与人切磋，你随手使出《开山掌》，对方连退三步。", 61, {}, nullptr, "event:v19.mortal.regular.fixture", -1,
         nullptr, {}, {}, "开山掌·小成"}},
       K::never_had, 0},
      // A tenth reading: the home in ashes grown into a county town, grey hair buried in a camp yard, a camp
      // family's cellar, a herd boy slapped by his father at twenty-four, and the town's night watch kept twice.
      {"a home in ashes grown into a county town", "rural", 3, 216,
       {{"田地荒了，河改了道，只有村口那块刻着村名的石碑还立着。", 242, {"故土成灰"}},
        {"你出生的那个小村子，这两百年间长成了一座县城。", 256, {}, nullptr, RENAMED}},
       K::gone_acting, 1},
      {"a home still standing grown into a county town", "rural", 3, 216,
       {{"你出生的那个小村子，这两百年间长成了一座县城。", 256, {}, nullptr, RENAMED}}, K::gone_acting, 0},
      {"grey hair buried in a camp yard", "exile_people", 0, 1, {{"你把那把头发埋在了院里的树下。", 52, {}}},
       K::orphan_kin, 1},
      {"grey hair buried in a farm yard", "rural", 0, 1, {{"你把那把头发埋在了院里的树下。", 52, {}}}, K::orphan_kin, 0},
      {"a camp family's cellar given away", "exile_people", 0, 1, {{"你家的地窖空了一半，你那个冬天每天只吃一顿。", 44, {}}},
       K::orphan_kin, 1},
      {"a herd boy slapped by his father at twenty-four", "rural", 0, 1,
       {{"你给地主家放牛，中午在河边的柳树下睡着了。", 24, {}}}, K::child_scene, 1},
      {"a herd boy slapped by his father at fourteen", "rural", 0, 1,
       {{"你给地主家放牛，中午在河边的柳树下睡着了。", 14, {}}}, K::child_scene, 0},
      {"the town's night watch kept twice", "hanmen", 0, 1,
       {{"县里缺一个打更的。", 27, {"打更之事"}, nullptr, "event:v19.mortal.regular.hanmen_mid_night_watchman"},
        {"镇上打更的老更夫病倒了。", 43, {}, nullptr, "event:v19.mortal.regular.old_night_watch"}},
       K::repeated_scene, 1},
      {"the town's night watch kept once", "hanmen", 0, 1,
       {{"镇上打更的老更夫病倒了。", 43, {}, nullptr, "event:v19.mortal.regular.old_night_watch"}}, K::repeated_scene, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::start_story_case_life(state, c.origin, c.gender, c.realm, c.reached, c.sect);
    StoryCheck check;
    check.begin_life(1, state);
    for (const Card& card : c.cards) {
      state.set_age(card.age);
      state.set_stat("lifespan", 2);
      check.shown(state);
      for (const char* t : card.tags_after) state.add_tag(t);
      for (const char* t : card.tags_lost) state.remove_tag(t);
      if (card.after >= 0) state.set_age(card.after);
      Json outcome = Json::object();
      for (const char* name : card.gained) outcome["gained_names"].push_back(name);
      if (card.ending) outcome["ending"] = Json{{"text", card.ending}};
      if (card.notice) outcome["relic_save_notice_line"] = card.notice;
      check.observe(Json{{"id", card.id}, {"title", card.title}, {"text", card.text}}, card.age, 0, outcome, state);
    }
    EXPECT_EQ(check.count(c.kind), c.expected);
  }
}

}  // namespace
}  // namespace xianlu
