/*
 * Looks a target id up in a fixed five-row table and returns a copy of its remark, or one default
 * remark when no row matches.
 */
#include "data/xu_commentary.h"

#include <array>
#include <utility>

#include "core/lookup.h"

namespace xianlu::XuCommentary {

namespace {
constexpr std::array<std::pair<std::string_view, std::string_view>, 5> XU_NOTES = {{
    {"qi", "论门：此界把引气当作仙凡之隔，在我来处，这不过是推开自家院门。"},
    {"foundation", "论基：这里筑基要闭关数年，我家乡的人说，地基打歪了，拆了重来便是。"},
    {"golden_core", "论丹：此界以金丹为尊，在我那边，丹只是把散乱的心事收成一粒。"},
    {"nascent_soul", "论婴：他们说元婴是第二条命，我倒觉得，是终于肯见一见自己。"},
    {"spirit_transformation", "论神：化神在此界已近通天，可在我来处，神不过是走得远一点的念头。"},
}};
constexpr std::string_view XU_DEFAULT_NOTE = "论归途：此界的路都往天上修，我的路却一直往回走，走到哪里算家，还没想好。";
}  // namespace

std::string note_for(std::string_view target) {
  // The match is exact, so "Qi" or an empty id gets the default remark.
  for (const auto& [k, v] : XU_NOTES)
    if (k == target) return std::string(v);
  return std::string(XU_DEFAULT_NOTE);
}

}  // namespace xianlu::XuCommentary
