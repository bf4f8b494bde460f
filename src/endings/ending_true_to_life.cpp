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

bool holds_half_book(const Json& character) {
  return LateGameDefinitions::_has_any_tag(character, {HALF_BOOK_TAGS.begin(), HALF_BOOK_TAGS.end()}) &&
         !LateGameDefinitions::_has_any_tag(character, {HALF_BOOK_LOST_TAG});
}

Json true_to_the_life(const Json& character, Json ending) {
  if (!ending.is_object() || json::get_string(character, "origin_id") != "hanmen" || holds_half_book(character))
    return ending;
  std::string text = json::get_string(ending, "text");
  const auto names_it = [&](std::string_view w) { return text::contains(text, w); };
  if (std::none_of(HALF_BOOK_WORDS.begin(), HALF_BOOK_WORDS.end(), names_it)) return ending;
  for (const auto& [with, without] : BOOKLESS) text = text::replace_all(text, with, without);
  ending["text"] = std::move(text);
  return ending;
}

}  // namespace xianlu::EndingJudge
