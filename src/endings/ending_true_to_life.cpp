#include "endings/ending_true_to_life.h"

#include <algorithm>

#include "core/text.h"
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
    {"里面只有那卷残卷和半截灯芯", "里面只有几件旧衣和半截灯芯"},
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
    {"那方残印被好心人捡到，埋在了路边", "好心人把尸身埋在了路边"},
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

const std::array<std::pair<std::string_view, std::string_view>, 19> CLANLESS = {{
    {"族谱上添了一行小字，祠堂的香灰落了又落，再没人提起这个旁支族人。", "坟前的香灰落了又落，再没人提起这个人。"},
    {"在家族分给的洞府里坐化", "在自己寻来的洞府里坐化"},
    {"族人将名字添进族谱，祠堂里多了一块不大的牌位。", "来送行的人不多，坟前多了一块不大的石碑。"},
    {"族中为此开了祠堂，族谱上用朱笔写下名字。", "来吊唁的人在洞府外站了一夜。"},
    {"祠堂的烛火无风自灭，族谱那一页墨迹未干，偏院的门从此常年紧闭，再没人住进去。",
     "洞府的灯火无风自灭，那扇门从此常年紧闭，再没人住进去。"},
    {"族中将名字刻进祠堂正中，族谱从此另起一卷。", "后来的人在壁障前立了一块碑，碑上只刻了名字。"},
    {"在偏院里第一次引气入体", "在自家院里第一次引气入体"},
    {"族中嫌此事不祥，族谱上只记了一句早夭。", "邻里嫌此事不祥，谁也不愿再提。"},
    {"岁殒命偏院。族中长老叹了口气，族谱上那一行再没往下写。", "岁殒命洞府。来收殓的人叹了口气，不知该往碑上写些什么。"},
    {"祠堂为其点了一盏长灯，族人说，旁支里难得出这样一个人。", "故人为其点了一盏长灯，说这一辈子难得遇上这样一个人。"},
    {"族中祠堂的供桌裂开一道缝，族谱上添了朱笔一行。", "洞府里的石案裂开一道缝，再无人来收拾。"},
    {"祠堂的牌位无火自燃，族中上下无不垂泪。", "洞府前的石灯无火自燃，认得的人无不垂泪。"},
    {"族人在偏院里找到尸身时，族谱正被撕得粉碎，散落一地。", "有人在洞府里找到尸身时，满屋的书册被撕得粉碎，散落一地。"},
    {"消息传回族里已是三个月后，祠堂里只多了一块没有遗骨的牌位。", "消息传回故地已是三个月后，几个旧识替这人立了一块没有遗骨的牌位。"},
    {"旁支偏院里终于走出一位仙师。族长亲自开了祠堂，将名字写在了族谱最显眼的一页。", "出了族的那一支，终于走出一位仙师。"},
    {"旁支偏院里终于走出一位仙师，族长亲自开了祠堂，在族谱上添了朱笔。", "出了族的那一支，终于走出一位仙师。"},
    {"偏院里的灯还亮着，族谱上那一页，留给后来人续写。", "屋里的灯还亮着，没写完的那一页，留给后来人续写。"},
    {"在旁支偏院里度过了平淡的一生", "离了本族，在自家小院里度过了平淡的一生"},
    {"族谱上记了生卒年月，祠堂里添了一块小小的牌位，香火不断。", "坟前立了一块小小的石碑，逢年过节总有人来上一炷香。"},
}};

const std::array<std::pair<std::string_view, std::string_view>, 2> CULTIVATED_HERO = {{
    {"行走江湖数十年。", "修了一辈子的道，路上的不平事也管了一辈子。"},
    {"老了，把刀挂在墙上，", "坐化之前，把剑挂在了洞府的石壁上，"},
}};
bool left_the_abbey(const Json& character) {
  return json::get_string(character, "origin_id") == "daoist_disciple" &&
         (!json::get_string(character, "sect_name_display").empty() ||
          LateGameDefinitions::_has_any_tag(character, {SECT_MEMBER_TAGS.begin(), SECT_MEMBER_TAGS.end()}));
}

bool left_the_clan(const Json& character) {
  return json::get_string(character, "origin_id") == "clan_branch" &&
         LateGameDefinitions::_has_any_tag(character, {CLAN_LEFT_TAGS.begin(), CLAN_LEFT_TAGS.end()});
}

bool holds_half_book(const Json& character) {
  return LateGameDefinitions::_has_any_tag(character, {HALF_BOOK_TAGS.begin(), HALF_BOOK_TAGS.end()}) &&
         !LateGameDefinitions::_has_any_tag(character, {HALF_BOOK_LOST_TAG});
}

bool holds_royal_seal(const Json& character) {
  const Json& held = json::array_ref(character, "possessions");
  return std::any_of(held.begin(), held.end(),
                     [](const Json& p) { return json::get_string(p, "name") == ROYAL_SEAL_POSSESSION; });
}

Json true_to_the_life(const Json& character, Json ending) {
  if (!ending.is_object()) return ending;
  const auto told_without = [&](const auto& pairs) {
    std::string text = json::get_string(ending, "text");
    if (text.empty()) return ending;
    for (const auto& [with, without] : pairs) text = text::replace_all(text, with, without);
    ending["text"] = std::move(text);
    return ending;
  };
  const std::string origin = json::get_string(character, "origin_id");
  if (origin == "royal_orphan" && !holds_royal_seal(character)) return told_without(SEALLESS);
  if (left_the_clan(character)) return told_without(CLANLESS);
  if (json::get_string(ending, "type") == JIANGHU_HERO_TYPE && json::get_int(character, "realm") >= 1)
    return told_without(CULTIVATED_HERO);
  if (origin != "hanmen" || holds_half_book(character)) return ending;
  const std::string text = json::get_string(ending, "text");
  const auto names_it = [&](std::string_view w) { return text::contains(text, w); };
  if (std::none_of(HALF_BOOK_WORDS.begin(), HALF_BOOK_WORDS.end(), names_it)) return ending;
  return told_without(BOOKLESS);
}

}  // namespace xianlu::EndingJudge
