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

bool left_the_clan(const Json& character) {
  return json::get_string(character, "origin_id") == "clan_branch" &&
         LateGameDefinitions::_has_any_tag(character, {CLAN_LEFT_TAGS.begin(), CLAN_LEFT_TAGS.end()});
}

bool holds_half_book(const Json& character) {
  return LateGameDefinitions::_has_any_tag(character, {HALF_BOOK_TAGS.begin(), HALF_BOOK_TAGS.end()}) &&
         !LateGameDefinitions::_has_any_tag(character, {HALF_BOOK_LOST_TAG});
}

Json true_to_the_life(const Json& character, Json ending) {
  if (!ending.is_object()) return ending;
  if (left_the_clan(character)) {
    std::string text = json::get_string(ending, "text");
    if (text.empty()) return ending;
    for (const auto& [with, without] : CLANLESS) text = text::replace_all(text, with, without);
    ending["text"] = std::move(text);
    return ending;
  }
  if (json::get_string(character, "origin_id") != "hanmen" || holds_half_book(character)) return ending;
  std::string text = json::get_string(ending, "text");
  const auto names_it = [&](std::string_view w) { return text::contains(text, w); };
  if (std::none_of(HALF_BOOK_WORDS.begin(), HALF_BOOK_WORDS.end(), names_it)) return ending;
  for (const auto& [with, without] : BOOKLESS) text = text::replace_all(text, with, without);
  ending["text"] = std::move(text);
  return ending;
}

}  // namespace xianlu::EndingJudge
