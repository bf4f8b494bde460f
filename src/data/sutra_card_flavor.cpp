/*
 * Picks each flavour line by hashing a seed text into a generator made for that one call, so the
 * same arguments lead to the same text. The four public functions differ in how they build the
 * seed and in the three-line set they draw from; candidate_line first looks its sets up by
 * archetype and rarity.
 */
#include "data/sutra_card_flavor.h"

#include <array>
#include <utility>

#include "core/format.h"
#include "core/hash.h"
#include "core/random.h"

namespace xianlu::SutraCardFlavor {

namespace {

using Lines = std::array<std::string_view, 3>;

constexpr Lines INTRO_LINES = {
    "无字经卷缓缓展开，空白的纸页上浮出几道流光，各自化作一门法诀。",
    "你以神识探入无字天书，书页无风自动，数门功法的轮廓次第浮现。",
    "经卷上本无一字，此刻却有数行金篆隐隐亮起，各指一条道途。",
};

constexpr Lines TAIL_LINES = {
    "诸法并陈，择其一而修，其余便随光散去。",
    "经卷只容你取一门，何去何从，全凭本心。",
    "流光将散，你须在此刻作出抉择。",
};

constexpr std::array<std::pair<std::string_view, Lines>, 8> ARCHETYPE_LINES = {{
    {"gongfa",
     {"锋芒外露，一招一式皆为克敌而生", "运转之时气血奔涌，出手便是杀招", "以力破巧，专走刚猛一路"}},
    {"gangti",
     {"以筋骨为炉，锤炼肉身至金石难伤", "不求神通外放，只求一身铜皮铁骨", "每练一层，皮肉便沉厚一分"}},
    {"yangsheng",
     {"吐纳绵长，如春雨润物，细水长流", "重在养元固本，可延年益寿", "行功温和，最宜调理旧伤"}},
    {"wudao",
     {"不重招式，只问本心，一念通则百脉通", "字句之间暗藏玄理，参得越深，心境越明", "静坐观想，以悟入道"}},
    {"cangfeng",
     {"敛息藏锋，出手之前无人察觉", "身法如雾中行影，来去不留痕迹", "讲究后发制人，一击即退"}},
    {"tianji",
     {"推演星象卦理，可窥祸福一二", "以神识算尽变数，趋吉避凶", "观天象而知人事，步步先人一着"}},
    {"yushou",
     {"通晓百兽之性，可驭灵禽异兽为用", "以心契兽，人兽同息，进退如一", "借妖兽之力，补自身之短"}},
    {"wuming",
     {"经文残缺，字迹随看随变，似有若无", "无名无相，不知出自何人之手", "通篇不著一字，只余一道若隐若现的气机"}},
}};

constexpr std::array<std::pair<std::string_view, Lines>, 2> RARITY_TAILS = {{
    {"red", {"灵光内蕴，堪称一派镇山之学", "纸页生辉，绝非寻常传承", "字里行间灵韵流转，可遇不可求"}},
    {"pink", {"古意苍茫，疑是上古遗篇", "一字千钧，似与天地同寿", "气象万千，当世罕有其匹"}},
}};

// Each holds one "%s" for the technique's name.
constexpr Lines RESOLVE_TEMPLATES = {
    "你心意一定，《%s》的字句便烙入识海，余下光影悄然隐去。",
    "经卷合拢，唯有《%s》的法诀留在你心头，清晰如刻。",
    "你选定《%s》，无字经卷上的微光尽数没入眉心。",
};

constexpr std::string_view FALLBACK_BODY = "文字古奥难辨，只能读懂寥寥数句";

// The returned view points into the constant tables, so it stays valid after the call. One draw
// modulo 3 gives index 0, 1 or 2; reordering or adding lines therefore changes what an existing
// seed reads as.
std::string_view seeded_pick(const Lines& lines, std::string_view seed) {
  Rng rng(stable_hash(seed));
  return lines[rng.next_u32() % lines.size()];
}

// Returns null for a key that is not listed, which candidate_line treats as a normal case.
template <typename Table>
const Lines* lines_for(const Table& table, std::string_view key) {
  for (const auto& [k, lines] : table)
    if (k == key) return &lines;
  return nullptr;
}

}  // namespace

std::string candidate_line(std::string_view skill_name, std::string_view theme,
                           std::string_view archetype, std::string_view rarity) {
  std::string seed = std::string(skill_name) + "|" + std::string(archetype) + "|" + std::string(rarity);
  const Lines* bodies = lines_for(ARCHETYPE_LINES, archetype);
  // An unknown archetype still gets a readable body instead of an empty one.
  std::string_view body = bodies ? seeded_pick(*bodies, seed) : FALLBACK_BODY;
  std::string line = tfmt("《%s》·%s——%s", skill_name, theme, body);
  if (const Lines* tails = lines_for(RARITY_TAILS, rarity))
    return line + tfmt("；%s。", seeded_pick(*tails, seed + "|tail"));
  return line + "。";
}

std::string intro_line(std::string_view draw_seed) {
  return std::string(seeded_pick(INTRO_LINES, draw_seed));
}

std::string tail_line(std::string_view draw_seed) {
  // The suffix gives the closing line a seed of its own, so it does not simply follow the index
  // that intro_line picks for the same draw_seed.
  return std::string(seeded_pick(TAIL_LINES, std::string(draw_seed) + "|tail"));
}

std::string resolve_line(std::string_view skill_name, std::string_view draw_seed) {
  std::string seed = std::string(skill_name) + std::string(draw_seed);
  return tfmt(seeded_pick(RESOLVE_TEMPLATES, seed), skill_name);
}

}  // namespace xianlu::SutraCardFlavor
