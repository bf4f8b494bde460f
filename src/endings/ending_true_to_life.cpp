/*
 * Rewrites the finished text of an ending wherever it mentions something the character no longer
 * has or never had, such as a book, a seal, a clan or an abbey. Each table pairs a clause with the
 * wording that replaces it, and true_to_the_life chooses the tables from the character's origin,
 * tags, possessions and realm and from the ending's type. The small predicates before it answer
 * those questions from the character record alone. Only the "text" field is changed, so this has
 * to run after the text is complete. ended_calmly is a separate test that changes nothing.
 */
#include "endings/ending_true_to_life.h"

#include <algorithm>

#include "core/text.h"
#include "endings/ending_judge.h"
#include "endings/late_game_review.h"

namespace xianlu::EndingJudge {

namespace {

// Each clause of a hanmen ending that has the book, and the same moment told without it.
constexpr std::array<std::pair<std::string_view, std::string_view>, 25> BOOKLESS = {{
    {"残卷仍旧摊在桌上，翻到的是讲做人的那一页", "桌上摊着一本记了半辈子的旧账，翻到的是最后一页"},
    {"当年的残卷被抄了好几份", "一生修行的心得被抄了好几份"},
    {"残卷被烧得只剩一角", "桌上的旧笔记被烧得只剩一角"},
    {"残卷也一并烧成了灰", "一生的心得也一并烧成了灰"},
    {"凭着一卷残书冲击筑基", "凭着东拼西凑的法门冲击筑基"},
    {"油灯下还摊着那卷残书", "油灯下还摊着记满心得的纸页"},
    {"只找到那卷残卷和半截灯芯", "只找到几件旧衣和半截灯芯"},
    {"那本残卷的字都快被指头磨没了", "那盏油灯的灯芯剪了又剪"},
    {"只找到一卷残书和一截烧短的灯芯", "只找到几件旧衣和一截烧短的灯芯"},
    {"在油灯下按残卷所载引气入体", "在油灯下摸索着引气入体"},
    {"残卷从膝头滑落", "灯花落了一桌"},
    {"当年在油灯下啃残卷的穷苦孩子", "当年在油灯下苦熬的穷苦孩子"},
    {"残卷被撕成碎片", "满屋的纸页被撕成碎片"},
    {"残卷翻得起了毛边", "灯芯剪了一茬又一茬"},
    {"狂笑着撕碎了残卷", "狂笑着撕碎了满桌的纸页"},
    {"残卷散落一地", "满桌的纸页散落一地"},
    {"还会翻动那半卷残书", "还会梦见那盏没熄的油灯"},
    {"照着残卷第一次引气", "头一回照着听来的法子引气"},
    {"那卷功法后来被邻人拿去垫了桌脚", "那盏油灯后来被邻人拿去，点在了自家灶前"},
    {"那盏油灯和半卷残书，还搁在", "那盏油灯，还搁在"},
    {"从油灯下的残卷走到这里", "从油灯下的破屋走到这里"},
    {"临走前把残卷压在枕下", "临走前把攒下的几枚铜板压在枕下"},
    {"残卷再无人翻", "破屋从此再无人点灯"},
    {"火舌舔上残卷", "火舌舔上满桌的纸页"},
    {"笑着合上残卷", "笑着吹熄了油灯"},
}};

// Each clause of a royal ending that has the seal in hand, and the same moment told without it.
constexpr std::array<std::pair<std::string_view, std::string_view>, 44> SEALLESS = {{
    {"临终仍攥着那半方残印", "临终仍念着故国"},
    {"残印从手中滚落，又多了一道裂痕", "故国的旧梦也跟着碎了一地"},
    {"那方残印在掌中碎成了细粉", "故国的旧梦在心里碎成了细粉"},
    {"以残印为引冲击筑基", "以故国旧念为引冲击筑基"},
    {"道基崩塌而亡，残印碎了一角", "道基崩塌而亡，故国的念想也碎了一角"},
    {"只剩残印静静躺在供桌上", "只剩一盏孤灯静静照着供桌"},
    {"可惜残印到底还是残印", "可惜旧国到底是旧国"},
    {"残印上的纹路倒是越看越熟", "故国的旧事倒是越想越清"},
    {"临终前把残印交给了最信得过的人", "临终前把身世说给了最信得过的人"},
    {"残印被扔进了河里，连同", "旧国的执念一并扔进了河里，连同"},
    {"残印滚落到了床底下，积了一层灰", "复国的念头也落了一层灰"},
    {"随身的残印被人当成破铜烂铁卖了", "随身几件旧物被人当成破烂卖了"},
    {"那方残印从此下落不明", "身世从此无人能证"},
    {"把残印封进了石中", "把身世封进了心底"},
    {"那方残印被收进一只旧木匣", "那几件旧物被收进一只木匣"},
    {"残印被供在洞壁的石龛里", "洞壁的石龛里空空荡荡"},
    {"残印压在石案上，裂纹里积满了尘", "石案上空空荡荡，积满了尘"},
    {"残印在掌中微微发热", "心口微微发热"},
    {"残印被狠狠摔在地上", "满屋的旧物被狠狠摔在地上"},
    {"夺走了最后一点清明，残印落地", "夺走了最后一点清明"},
    {"怀揣残印引气入体，王气反噬", "怀着故国旧念引气入体，心火反噬"},
    {"残印上多了一道新鲜的血痕", "衣襟上多了一道新鲜的血痕"},
    {"临终前取出残印看了最后一眼，又轻轻放回匣中", "临终前把旧事想了最后一遍，又轻轻放回心底"},
    {"握着残印第一次引气，印中残存的王气与灵气相冲", "第一次引气，胸中的故国执念与灵气相冲"},
    {"揣着那方残印熬到", "隐姓埋名熬到"},
    {"藏着那方残印修到", "隐姓埋名修到"},
    {"残印落在枕边，再无人认得", "枕边空空，旧事再无人认得"},
    {"残印被生生捏碎，故国旧梦", "故国旧梦"},
    {"残印在丹火中烧得通红，从此再无人能认出上面的字", "故国的旧念在丹火中烧得一干二净"},
    {"那方残印被烧得面目全非", "故国的旧念也烧得面目全非"},
    {"那方残印化作了一捧灰", "故国的旧念化作了一捧灰"},
    {"残印化作流光", "一缕残魂化作流光"},
    {"手里仍握着那方残印", "心里仍念着故国"},
    {"临去前元婴在残印上停了一停", "临去前元婴朝故都的方向停了一停"},
    {"残印还揣在怀里", "身世还藏在心里"},
    {"残印碎片被同族人一片片拾起", "遗物被同族人一件件拾起"},
    {"那方残印碎成了数片，散落在石案之上", "石案上的旧物碎成了数片"},
    {"临终把残印投进了井里", "临终把旧事都说给了井水听"},
    {"追兵割下那方残印带回去请功", "追兵回去请了功"},
    {"那方残印被埋进了坟里", "身世随人埋进了坟里"},
    {"残印被生生捏碎，碎片扎进掌心", "指甲掐进掌心"},
    {"残印被丢进火里", "满屋的旧物被丢进火里"},
    {"声声相逼，残印落地，人也跟着倒了下去", "声声相逼，人终于倒了下去"},
    {"枕下那方印早已锈得看不清字", "旧事在心底早已模糊得看不清了"},
}};

}  // namespace

// A clause is replaced only if it matches character for character, punctuation included. That is
// why two rows about 仙师 differ in little more than 。 and ，: each serves a different base text.
// Rows that start with 岁 follow directly on the age, so their replacement must start with 岁 too.
const std::array<std::pair<std::string_view, std::string_view>, 19> CLANLESS = {{
    {"族谱上添了一行小字，祠堂的香灰落了又落，再没人提起这个旁支族人。", "坟前的香灰落了又落，再没人提起这个人。"},
    {"在家族分给的洞府里坐化", "在自己寻来的洞府里坐化"},
    {"族人将名字添进族谱，祠堂里多了一块不大的牌位。", "来送行的人不多，坟前多了一块不大的石碑。"},
    {"族中为此开了祠堂，族谱上用朱笔写下名字。", "来吊唁的人在洞府外站了一夜。"},
    {"祠堂的烛火无风自灭，族谱那一页墨迹未干，偏院的门从此常年紧闭，再没人住进去。",
     "洞府的灯火无风自灭，那扇门从此常年紧闭，再没人住进去。"},
    {"族中将名字刻进祠堂正中，族谱从此另起一卷。", "后来的人在壁障前立了一块碑，碑上只刻了名字。"},
    {"在偏院里第一次引气入体", "在自家院里第一次引气入体"},
    {"族中嫌此事不祥，族谱上那一行只草草记了一笔。", "邻里嫌此事不祥，谁也不愿再提。"},
    {"岁殒命偏院。族中长老叹了口气，族谱上那一行再没往下写。", "岁殒命洞府。来收殓的人叹了口气，不知该往碑上写些什么。"},
    {"祠堂为其点了一盏长灯，族人说，旁支里难得出这样一个人。", "故人为其点了一盏长灯，说这一辈子难得遇上这样一个人。"},
    {"族中祠堂的供桌裂开一道缝，族谱上添了朱笔一行。", "洞府里的石案裂开一道缝，再无人来收拾。"},
    {"祠堂的牌位无火自燃，族中上下无不垂泪。", "洞府前的石灯无火自燃，认得的人无不垂泪。"},
    {"族人在偏院里找到尸身时，族谱正被撕得粉碎，散落一地。", "有人在洞府里找到尸身时，满屋的书册被撕得粉碎，散落一地。"},
    {"消息传回族里，族长在祠堂里站了很久，族谱上那个名字旁，只添了一行小字。", "消息传回故地，几个旧识替这人立了一块碑，碑上只刻了名字。"},
    {"旁支偏院里终于走出一位仙师。族长亲自开了祠堂，将名字写在了族谱最显眼的一页。", "出了族的那一支，终于走出一位仙师。"},
    {"旁支偏院里终于走出一位仙师，族长亲自开了祠堂，在族谱上添了朱笔。", "出了族的那一支，终于走出一位仙师。"},
    {"偏院里的灯还亮着，族谱上那一页，留给后来人续写。", "屋里的灯还亮着，没写完的那一页，留给后来人续写。"},
    {"在旁支偏院里度过了平淡的一生", "离了本族，在自家小院里度过了平淡的一生"},
    {"族谱上记了生卒年月，祠堂里添了一块小小的牌位，香火不断。", "坟前立了一块小小的石碑，逢年过节总有人来上一炷香。"},
}};

// Used for the hero ending once the character's realm is 1 or higher. The second row ends in a
// comma on both sides because the sentence goes on after it.
const std::array<std::pair<std::string_view, std::string_view>, 2> CULTIVATED_HERO = {{
    {"行走江湖数十年。", "修了一辈子的道，路上的不平事也管了一辈子。"},
    {"老了，把刀挂在墙上，", "晚年闭了洞府，再不下山，"},
}};
// Used when a martial master lacks the tag for a hall of their own. The teaching stays in the
// story and only the building goes.
const std::array<std::pair<std::string_view, std::string_view>, 1> HALLLESS_MASTER = {{
    {"在破庙旧址上开了一座武馆，穷人家的孩子在这里学会了第一口气、第一记拳。",
     "把一身所学传给了后来人，从第一口气教起，教到第一记拳。"},
}};
// Many rows stop at 到 or 享年, just before the age, so the number that follows still reads on from
// the new words. Keep those endings when editing a row. A changed base text needs the same change
// in its left-hand clause here, or the abbey wording stays.
const std::array<std::pair<std::string_view, std::string_view>, 51> ABBEYLESS = {{
    {"听了一辈子晨钟，到", "在山野间修了一辈子，到"},
    {"长明灯旁的蒲团还温着，磬声响过三遍，人已坐着去了。", "石洞里的蒲团还温着，山风吹过三遍，人已坐着去了。"},
    {"在观后洞府静坐而去", "在山中洞府静坐而去"},
    {"晨钟照常敲响，道童为长明灯添了油，才发觉蒲团上的人已没了气息。",
     "山下的樵夫照常送柴上来，才发觉蒲团上的人已没了气息。"},
    {"在观中坐化，享年", "在云游途中坐化，享年"},
    {"那日晨钟多敲了一响，长明灯的火苗低低地伏了一下。", "那日山风停了一刻，洞口的野草低低地伏了一下。"},
    {"在晨钟响起的那一刻元婴离体", "在天将破晓的那一刻元婴离体"},
    {"磬声未歇，长明灯的光暗了三分，观中上下无人出声，只是垂首静立。",
     "山间的雾还未散，远处的鸟鸣停了一停，四下无人，只有松风低低地响。"},
    {"观中晨钟自鸣，长明灯在那一刻亮得刺眼", "远处山寺的钟无人自鸣，天边在那一刻亮得刺眼"},
    {"在晨钟声里第一次引气", "在山野间第一次引气"},
    {"岁便在长明灯前倒下。观里的师弟们守着敲了一夜的磬。", "岁便倒在了荒山的石头上。过路的樵夫替这人合上了眼。"},
    {"在观中冲击筑基，道基崩塌时长明灯忽明忽暗", "在山中冲击筑基，道基崩塌时洞里的油灯忽明忽暗"},
    {"晨钟照旧，只是少了一人诵经。", "山中照旧，只是少了一人打坐。"},
    {"在观中闭关结丹", "在山中闭关结丹"},
    {"晨钟敲到第九下忽然哑了，长明灯也跟着灭了。", "洞外的风刮到第九阵忽然停了，洞里的油灯也跟着灭了。"},
    {"在观中破丹化婴", "在荒山里破丹化婴"},
    {"长明灯无风自灭，磬声断成了两截。", "洞里的油灯无风自灭，洞口的石头裂成了两截。"},
    {"元婴在晨钟声中化为飞灰", "元婴在破晓时化为飞灰"},
    {"长明灯从此再也点不亮了，磬声也哑了。", "那座山洞从此再没人住过，连鸟雀也不往那里落。"},
    {"长明灯被打翻，晨钟被敲裂，观中再无往日的清静", "洞里的油灯被打翻，石壁上抓满了血痕，山中再无往日的清静"},
    {"在观里修到", "在山野间修到"},
    {"那天敲完晨钟，便坐在钟下闭了眼，磬锤还握在手里。", "那天打完一遍坐，便靠着石壁闭了眼，手里还握着半块干粮。"},
    {"在长明灯下打坐到", "在一盏油灯下打坐到"},
    {"观里的小道童说，那夜的晨钟比往常早响了半个时辰。", "山下的樵夫说，那夜洞里的灯比往常早灭了半个时辰。"},
    {"在观后山洞里坐化", "在山中石洞里坐化"},
    {"晨钟传进洞府时，蒲团上只剩一副端坐的躯壳。", "晨光照进洞府时，蒲团上只剩一副端坐的躯壳。"},
    {"坐化于观后洞府", "坐化于山中洞府"},
    {"殿中那盏长明灯却是亲手点下的，如今仍亮着，晨钟也照常敲响。",
     "洞口那盏油灯却是亲手点下的，过路的人添过几回油，如今仍亮着。"},
    {"在观中以金丹之身坐化", "在云游途中以金丹之身坐化"},
    {"晨钟如常，只是磬声比往日低沉了许多，长明灯也暗了些。", "山中如常，只是那一夜的风比往日低沉了许多。"},
    {"在晨钟第一响时元婴离体", "在天边第一缕光亮起时元婴离体"},
    {"长明灯的火苗向东倾了倾，像是在给远去的元婴指路，磬声久久不歇。",
     "洞里的灯火向东倾了倾，像是在给远去的元婴指路，山风久久不歇。"},
    {"晨钟被疯狂地敲了一夜，直到钟声戛然而止，长明灯也随之熄灭。",
     "洞府的石门被疯狂地捶了一夜，直到声响戛然而止，洞里的油灯也随之熄灭。"},
    {"倒在长明灯前，手中还握着半截敲断的磬锤，晨钟再没响起。",
     "倒在洞里的油灯前，手中还攥着半截折断的拂尘，石洞里再没有声响。"},
    {"晨钟无人敲响，长明灯的火苗变成了诡异的暗红，观中弟子进殿时人已气绝。",
     "洞里油灯的火苗变成了诡异的暗红，过路的樵夫进洞时人已气绝。"},
    {"在观中引气时贪多求快", "在山中引气时贪多求快"},
    {"晨钟响起时，长明灯的火苗晃了三晃。", "天亮时，洞里的油灯晃了三晃。"},
    {"在观中闭关筑基，道基崩塌的那一刻磬声骤响", "在山中闭关筑基，道基崩塌的那一刻山石骤响"},
    {"长明灯前的香炉里，三炷香同时断了。", "洞里石案上的香炉里，三炷香同时断了。"},
    {"在晨钟声中冲击筑基", "在破晓时冲击筑基"},
    {"那日长明灯的灯花爆了三次，无人敢言。", "那日洞里的灯花爆了三次，四下无人。"},
    {"在观中结丹，丹火", "在山中结丹，丹火"},
    {"晨钟自鸣一声，长明灯的火苗在风里颤了很久。", "远处山寺的钟自鸣一声，洞里的灯火在风里颤了很久。"},
    {"在观中碎丹化婴，元婴将成时磬声忽断", "在荒山碎丹化婴，元婴将成时山风忽断"},
    {"观中长明灯从此多点了一盏。", "后来路过的人在洞口点了一盏灯。"},
    {"元婴燃尽之时晨钟自鸣九响", "元婴燃尽之时远处山寺的钟自鸣九响"},
    {"长明灯的火苗从此变成了淡金色。", "那座山的晚霞从此总带着一点淡金色。"},
    {"连晨钟也压不住", "连山风也吹不散"},
    {"长明灯被打翻，观中弟子赶到时已回天乏术。", "洞里的油灯被打翻，过路的人赶到时已回天乏术。"},
    {"晨钟响时心神俱裂，磬锤落地的声音传遍了整座道观。", "天亮时心神俱裂，一声长啸传遍了整座山谷。"},
    {"长明灯下的影子站了起来", "油灯下的影子站了起来"},
}};

// For the wasteland hero who joined a sect: the first row adds the sect, and the second puts
// joining it after the wasteland years, so the two belong together.
const std::array<std::pair<std::string_view, std::string_view>, 2> SECT_WASTELAND_HERO = {{
    {"以一副硬骨头走遍荒原。", "进了山门，荒原上长出来的那副硬骨头却一点没改，每回下山，总要往荒原走一遭。"},
    {"是荒原自己养出来的侠。", "是荒原自己养出来的侠，后来才进了仙门。"},
}};

// The clause stops before the request itself, which stays as the base text has it. This table
// serves those who joined a sect as well as those who wandered off.
const std::array<std::pair<std::string_view, std::string_view>, 1> KEEPER_GONE_FROM_THE_ABBEY = {{
    {"在旧观里过完了一生。交出钥匙时只有一个请求", "离观多年，那座旧观却在心里守了一生。临终前托人捎话回去，只有一个请求"},
}};

// Swaps fellow disciples and the sect's bell for demonic cultivators outside the hall when the
// character carries the demon path tag.
const std::array<std::pair<std::string_view, std::string_view>, 2> DEMON_IN_SECT = {{
    {"宗门敲响了长鸣钟，同门列在演武场上，剑尖一齐指向天边那道远去的微光。",
     "殿外的魔修伏了一地，直到天边那道远去的微光暗尽了，才有人敢抬起头来。"},
    {"演武场上的后辈们停了剑，同门在殿前守了一夜。", "殿外的魔修守了一夜，谁也不敢先进去。"},
}};

// Changes only the rank inside the clause, from elder (长老) to head of the sect (宗主).
const std::array<std::pair<std::string_view, std::string_view>, 1> SECT_HEADED = {{
    {"以金丹长老之身坐化", "以金丹宗主之身坐化"},
}};

// Either sign is enough: a sect name on the record or one of the member tags. A name without any
// tag therefore counts as having joined.
bool joined_a_sect(const Json& character) {
  return !json::get_string(character, "sect_name_display").empty() ||
         LateGameDefinitions::_has_any_tag(character, {SECT_MEMBER_TAGS.begin(), SECT_MEMBER_TAGS.end()});
}

// Stricter than joined_a_sect, since the sect name alone does not count here; a tag is needed. The
// gap between the two is what wandered_from_the_abbey uses to find someone who joined a sect but
// is no longer on its roll.
bool on_a_sects_roll(const Json& character) {
  return LateGameDefinitions::_has_any_tag(character, {SectDefinitions::ON_ROLL_TAG}) ||
         LateGameDefinitions::_has_any_tag(character, {SECT_MEMBER_TAGS.begin(), SECT_MEMBER_TAGS.end()});
}

// Stays true whether or not the character is still on the sect's roll.
bool left_the_abbey(const Json& character) {
  return json::get_string(character, "origin_id") == "daoist_disciple" && joined_a_sect(character);
}

// The heir of the abbey is ruled out first, whatever other tags are present.
bool wandered_from_the_abbey(const Json& character) {
  if (json::get_string(character, "origin_id") != "daoist_disciple" ||
      LateGameDefinitions::_has_any_tag(character, {ABBEY_HEIR_TAG}))
    return false;
  // Once a sect was joined, the roll alone decides. A name on the record with no roll or member
  // tag gives true; a member tag gives false, and the loose tags below are not looked at.
  if (left_the_abbey(character)) return !on_a_sects_roll(character);
  // Without any sect, it takes a loose tag to count as wandering. A disciple with neither is taken
  // to be still at the abbey and keeps the abbey wording.
  return LateGameDefinitions::_has_any_tag(character,
                                           {SectDefinitions::LOOSE_TAGS.begin(), SectDefinitions::LOOSE_TAGS.end()});
}

// The origin matters as well as the tag, because CLANLESS rewrites wording about a side branch's
// clan.
bool left_the_clan(const Json& character) {
  return json::get_string(character, "origin_id") == "clan_branch" &&
         LateGameDefinitions::_has_any_tag(character, {CLAN_LEFT_TAGS.begin(), CLAN_LEFT_TAGS.end()});
}

// The lost tag overrides the others, so a character carrying both a book tag and the lost tag no
// longer has it.
bool holds_half_book(const Json& character) {
  return LateGameDefinitions::_has_any_tag(character, {HALF_BOOK_TAGS.begin(), HALF_BOOK_TAGS.end()}) &&
         !LateGameDefinitions::_has_any_tag(character, {HALF_BOOK_LOST_TAG});
}

// Goes by the possessions and not by tags: one item must carry exactly the seal's name. An empty
// list means no seal.
bool holds_royal_seal(const Json& character) {
  const Json& held = json::array_ref(character, "possessions");
  return std::any_of(held.begin(), held.end(),
                     [](const Json& p) { return json::get_string(p, "name") == ROYAL_SEAL_POSSESSION; });
}

// True for a death of old age, judged by the type or the base type, unless the character is on the
// demon path. An ending of type "destined_fate_passing" passes only if its base type does, for
// example "qi_lifespan_end".
bool ended_calmly(const Json& ending, const Json& character) {
  const auto of_years = [](std::string_view type) {
    // The suffix covers the five lifespan ids of the registry, from "qi_lifespan_end" to
    // "spirit_lifespan_end"; the two old-age ids must match exactly.
    return type == "natural_death" || type == "mortal_old_age" || text::ends_with(type, "lifespan_end");
  };
  return (of_years(json::get_text(ending, "type")) || of_years(json::get_text(ending, "base_type"))) &&
         !LateGameDefinitions::_has_any_tag(character, {DEMON_PATH_TAG});
}

// Takes the ending by value, so the caller's record is untouched and the result must be used. The
// first two rules may both apply and add up; after them the first rule that fits returns, so the
// order of the checks is the order of priority.
Json true_to_the_life(const Json& character, Json ending) {
  if (!ending.is_object()) return ending;
  // Edits the ending in place through the reference capture and also returns a copy. This lets the
  // calls below either ignore the result and carry on or return it at once.
  const auto told_without = [&](const auto& pairs) {
    // This variable does not hide the text namespace: a name in front of :: is looked up only
    // among namespaces and types.
    std::string text = json::get_string(ending, "text");
    if (text.empty()) return ending;
    // Pairs run in table order, each on the result of the ones before. A replacement must
    // therefore not contain the left-hand clause of a later row, or it would be rewritten again.
    for (const auto& [with, without] : pairs) text = text::replace_all(text, with, without);
    ending["text"] = std::move(text);
    return ending;
  };
  // No return here or on the next rule. A sect head on the demon path gets both tables, and the
  // rules below then work on the text already changed.
  if (LateGameDefinitions::_has_any_tag(character, {SECT_HEAD_TAG})) told_without(SECT_HEADED);
  if (LateGameDefinitions::_has_any_tag(character, {DEMON_PATH_TAG})) told_without(DEMON_IN_SECT);
  const std::string origin = json::get_string(character, "origin_id");
  // An orphan who still has the seal falls through to the rules by ending type, while one without
  // it gets this table and none of those.
  if (origin == "royal_orphan" && !holds_royal_seal(character)) return told_without(SEALLESS);
  if (left_the_clan(character)) return told_without(CLANLESS);
  // Has to come before the general abbey rule, which would otherwise take a wandering keeper and
  // use the wrong table. left_the_abbey is tested too, because a disciple on a sect's roll does
  // not count as wandering.
  if (json::get_string(ending, "type") == TEMPLE_KEEPER_TYPE &&
      (left_the_abbey(character) || wandered_from_the_abbey(character)))
    return told_without(KEEPER_GONE_FROM_THE_ABBEY);
  if (wandered_from_the_abbey(character)) return told_without(ABBEYLESS);
  // The realm check keeps the base wording for a hero at realm 0, who never cultivated past it.
  if (json::get_string(ending, "type") == JIANGHU_HERO_TYPE && json::get_int(character, "realm") >= 1)
    return told_without(CULTIVATED_HERO);
  if (json::get_string(ending, "type") == MARTIAL_MASTER_TYPE &&
      !LateGameDefinitions::_has_any_tag(character, {MARTIAL_HALL_TAG}))
    return told_without(HALLLESS_MASTER);
  if (json::get_string(ending, "type") == WASTELAND_HERO_TYPE && joined_a_sect(character))
    return told_without(SECT_WASTELAND_HERO);
  // Both early returns hand back the ending with any changes the first two rules made.
  if (origin != "hanmen" || holds_half_book(character)) return ending;
  const std::string text = json::get_string(ending, "text");
  const auto names_it = [&](std::string_view w) { return text::contains(text, w); };
  // If none of the book words occurs, the ending is returned without running the 25 replacements.
  // A new BOOKLESS row takes effect only in a text that contains one of HALF_BOOK_WORDS.
  if (std::none_of(HALF_BOOK_WORDS.begin(), HALF_BOOK_WORDS.end(), names_it)) return ending;
  return told_without(BOOKLESS);
}

}  // namespace xianlu::EndingJudge
