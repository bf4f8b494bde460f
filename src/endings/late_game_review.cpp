/*
 * Composes the echo passage of a late-realm ending from what the character's tags and chain flags
 * record. Fixed rows of conditions are tested in order, and each row that holds adds one sentence
 * until the line limit is reached. Rows and plain sentences are tied by position, while the
 * alternative wordings are found by the text of the plain sentence. The group index selects among
 * wordings, so the same character and index give the same passage.
 */
#include "endings/late_game_review.h"

#include <algorithm>

#include "core/lookup.h"
#include "core/text.h"
#include "endings/late_game_ascension.h"

namespace xianlu::LateGameDefinitions {

namespace {

// A row holds when at least one tag or one chain id is present; the two lists are alternatives,
// not joint conditions. An empty list never matches.
struct ReviewRow {
  std::vector<std::string_view> tags;
  std::vector<std::string_view> chains;
};

// Plain wordings of the 26 echo lines, in the order the review tests them.
constexpr std::array<std::string_view, 26> REVIEW_ANCHORS = {
    "九雷经文在台边一闪而亮。",
    "天门外有一道影子，在门槛前停了一停。",
    "末讲的余音随雷声一同升起。",
    "界边的风仍从袖间穿过。",
    "域外封痕在电光里隐隐显形。",
    "故人留下的旧灯，在雷外亮了一息。",
    "土炉的灰印在台上一点点凉下去。",
    "血钟的回响越过了山门。",
    "镜湖的倒影在雷下冷冷一闪。",
    "未了的因果随最后一道雷散去。",
    "偏院的旧债，已在祠堂前算清。",
    "宗门旧担在钟声里压下又松开。",
    "此生伤过的每一张脸，都在雷中掠过。",
    "旧日杀业化作一道影子，立在电光里。",
    // The companion lost for good, by death as often as by parting.
    "再也见不到的那个人，仍站在旧山道上。",
    "旧日同门与后辈随钟声列于台侧。",
    "祠堂偏院那盏灯，是一步步挣来的位置。",
    "被救过的人点起一盏不灭的灯。",
    "故国的影子翻过一页，那方印不再讨命。",
    "故乡的灵脉在脚下轻轻一动。",
    "前人的遗言与无名老者的一点火，照亮了雷路。",
    "白手起家的族人与拳馆，还记得来时的路。",
    "故人与旧乡的名字，在雷纹里重新写正。",
    CLEAN_KARMA_ANCHOR,
    "曾经守过的长明灯，在天门外依旧亮着。",
    "曾拒绝坐化传法的人，如今天门自开。",
};

// Row i is worded by REVIEW_ANCHORS[i], so both lists must be reordered together. The order is
// also a priority, because earlier rows fill the limited lines first. One flag may serve two rows:
// clan_line satisfies the settled clan debt row and the ancestral hall row.
const std::array<ReviewRow, 26>& review_rows() {
  static const std::array<ReviewRow, 26> rows = {{
      {{"九雷终章", "九雷成文"}, {}},
      {{"全步入门", "半步留痕", "退门讲章", "天门回声"}, {}},
      {{"末讲成脉", "道统终讲"}, {}},
      {{"法身答界终", "天地答辞"}, {}},
      {{"域外封痕终", "界痕入雷", "域外封痕"}, {}},
      {{"故人皆尘终", "故人尘入雷", "故人尘归城", "故人尘成灯"}, {}},
      {{"无为灰印", "承债灰印", "断因灰印"}, {}},
      {{"血钟谢礼", "修阵旧客", "香火自断"}, {}},
      {{"镜湖入法", "镜湖还愿", "拒照镜湖"}, {}},
      {{}, {"karma_ascension_burden"}},
      {{}, {"clan_debt_cleared", "clan_line"}},
      {{}, {"sect_heaven_burden_03", "sect_heaven_burden_04"}},
      {{}, {"killing_karma"}},
      {{"杀心深重", "夺宝者", "趁危取利"}, {}},
      {{"永失道侣"}, {"partner_separate"}},
      {{"山门传名", "同门信赖", "护幼撤山"},
       {"sect_heaven_master_debt", "sect_heaven_lineage", "sect_heaven_peer_legacy", "rescued_junior_karma"}},
      {{"族谱留名", "旁支同盟"},
       {"clan_branch_karma", "clan_old_debt", "clan_departed", "clan_descendants", "clan_line"}},
      {{"救人一命", "悬壶留名", "城疫三夜", "舍寿救众"}, {"medicine_child_clear_debt", "medicine_line"}},
      {{"斩旧国因", "旧印归尘", "旧国密诏"},
       {"royal_release", "royal_hidden_life", "royal_people_debt", "royal_protector_bond", "royal_line"}},
      {{"龙脉感应", "故土灵脉", "护乡善因"}, {"rural_hometown", "rural_spirit_contract"}},
      {{"残卷传灯", "无名授法", "古修传承", "道统补全"}, {"master_karma"}},
      {{"凡族之长", "武馆之主", "江湖侠名"}, {"hanmen_family_head", "hanmen_hero_path"}},
      {{"乡土牵挂", "无声香火", "旧梦未灭"}, {}},
      {{"清白因果", "旧债已清", "因果清算"}, {"good_karma"}},
      {{}, {"tomb_guardian_lantern_ending", "tomb_guardian_buried_ending", "tomb_guardian_oath_path"}},
      {{}, {"refuse_legacy_for_ascension"}},
  }};
  return rows;
}

// Zero-based positions in review_rows(), one less than the line numbers beside them. Inserting a
// row further up means raising these too, or the special rules would attach to other sentences.
constexpr std::size_t KILLING_KARMA_ROW = 12;  // line 13
constexpr std::size_t KILLING_TAGS_ROW = 13;   // line 14, only without line 13's flag
constexpr std::size_t CLEAN_KARMA_ROW = 23;    // line 24, worded by the karma row of the review

// The karma the tribulation review reads as clean: the row the echo line must
// not contradict.
bool karma_reads_clean(const Json& character) {
  // Taking the bound from the tribulation review's own table keeps both readings of karma in step
  // if the bound changes. The table must keep a DIM_KARMA row, since the search result is
  // dereferenced directly.
  const auto row = std::find_if(TRIB_REVIEW_ACTIONABLE.begin(), TRIB_REVIEW_ACTIONABLE.end(),
                                [](const ReviewActionableRow& r) { return r.dim == DIM_KARMA; });
  return _dimension_score(character, DIM_KARMA) >= row->strong_at;
}

}  // namespace

// Wordings by anchor, with the anchor itself first so that index 0 gives the plain sentence. The
// anchor must match REVIEW_ANCHORS exactly, which is why it is taken from there and not typed
// again. The number of wordings may differ between entries; _echo_skin takes the index modulo that
// number.
const std::vector<EchoSkin>& ECHO_SKINS() {
  static const std::vector<EchoSkin> skins = {
      {REVIEW_ANCHORS[0], {REVIEW_ANCHORS[0], "九道雷纹落成经文，在台沿亮了一瞬。"}},
      {REVIEW_ANCHORS[1], {REVIEW_ANCHORS[1], "门外那道影子，迟迟没有跨过门槛。"}},
      {REVIEW_ANCHORS[2], {REVIEW_ANCHORS[2], "最后一讲的话音，被雷声托上了云端。"}},
      {REVIEW_ANCHORS[3], {REVIEW_ANCHORS[3], "袖口仍带着界边吹来的风。"}},
      {REVIEW_ANCHORS[4], {REVIEW_ANCHORS[4], "电光照出域外留下的道道封痕。"}},
      {REVIEW_ANCHORS[5], {REVIEW_ANCHORS[5], "一盏故人之灯，在雷外亮起又熄。"}},
      {REVIEW_ANCHORS[6], {REVIEW_ANCHORS[6], "台上那枚土炉灰印，渐渐没了温度。"}},
      {REVIEW_ANCHORS[7], {REVIEW_ANCHORS[7], "山门那头，血钟的余响久久不散。"}},
      {REVIEW_ANCHORS[8], {REVIEW_ANCHORS[8], "雷光下，镜湖里的影子冷得发亮。"}},
      {REVIEW_ANCHORS[9], {REVIEW_ANCHORS[9], "最后一道雷落下，旧账也跟着散了。"}},
      {REVIEW_ANCHORS[10],
       {REVIEW_ANCHORS[10], "祠堂前那笔偏院旧账，终于一笔勾销。", "偏院欠下的，到底在祖宗牌位前还清了。"}},
      {REVIEW_ANCHORS[11],
       {REVIEW_ANCHORS[11], "钟声一响，压在肩上的宗门旧担轻了几分。", "宗门的旧担随钟声沉下，又缓缓卸去。"}},
      {REVIEW_ANCHORS[12],
       {REVIEW_ANCHORS[12], "雷光里一张张旧面孔闪过，都是此生伤过的人。", "这一生伤过的人，一个不落地从雷中走过。"}},
      {REVIEW_ANCHORS[13],
       {REVIEW_ANCHORS[13], "电光之中，旧杀业站成了一道黑影。", "那些年造下的杀孽，正在雷光里等着。"}},
      {REVIEW_ANCHORS[14],
       {REVIEW_ANCHORS[14], "旧山道上，那个再也见不到的人没有走远。", "山道尽头，仍站着当年同行的那个人。"}},
      {REVIEW_ANCHORS[15],
       {REVIEW_ANCHORS[15], "钟声里，同门与后辈排在台下，一个不缺。", "旧日师兄弟和晚辈们，随钟声站到了台边。"}},
      {REVIEW_ANCHORS[16],
       {REVIEW_ANCHORS[16], "偏院的灯火是自己挣来的，没有人能再夺走。", "祠堂一角那盏灯，照着一个挣来的名分。"}},
      {REVIEW_ANCHORS[17],
       {REVIEW_ANCHORS[17], "那些被救回来的人，替你守着一盏长明灯。", "当年救下的人，点灯的手没有停过。"}},
      {REVIEW_ANCHORS[18],
       {REVIEW_ANCHORS[18], "故国旧影终于翻篇，那方印不再向人讨命。", "亡国的影子合上了书页，旧印也就安静了。"}},
      {REVIEW_ANCHORS[19],
       {REVIEW_ANCHORS[19], "脚下故土的灵脉，像认出了归人一般微微发热。", "远方的故乡灵脉，在雷声里轻轻应了一声。"}},
      {REVIEW_ANCHORS[20],
       {REVIEW_ANCHORS[20], "前辈的遗言和老者留下的火种，一同照着雷路。", "无名老者当年那一点火，今天照亮了整条雷路。"}},
      {REVIEW_ANCHORS[21],
       {REVIEW_ANCHORS[21], "一穷二白撑起的族人与拳馆，都没忘来路。", "从泥里立起来的家族和武馆，还记着当初那条路。"}},
      {REVIEW_ANCHORS[22],
       {REVIEW_ANCHORS[22], "雷纹里，故人和旧乡的名字被一笔一笔写正。", "那些旧名字在雷光中重新端正起来。"}},
      {REVIEW_ANCHORS[23],
       {REVIEW_ANCHORS[23], "一身因果干干净净，收成笔直的一线。", "不欠天地，不欠旁人，因果在此收束成线。"}},
      {REVIEW_ANCHORS[24], {REVIEW_ANCHORS[24], "守过的那盏长明灯，隔着天门仍未熄灭。"}},
      {REVIEW_ANCHORS[25], {REVIEW_ANCHORS[25], "当年不肯坐化传法，今日天门不叩自开。"}},
  };
  return skins;
}

// The position in this list is the group index at which that anchor keeps its plain wording, so
// reordering it changes the text that groups 0 to 2 see.
const std::array<std::string_view, 3>& ECHO_SKIN_GROUPS() {
  static const std::array<std::string_view, 3> groups = {REVIEW_ANCHORS[17], REVIEW_ANCHORS[19],
                                                         REVIEW_ANCHORS[21]};
  return groups;
}

// An anchor usually takes wording g % n. The three in ECHO_SKIN_GROUPS are staggered so that for
// groups 0, 1 and 2 exactly one of them is plain. An anchor without an entry is returned as it
// stands, and a negative group counts as 0.
std::string _echo_skin(std::string_view anchor, int group_index) {
  const EchoSkin* skin = nullptr;
  for (const EchoSkin& s : ECHO_SKINS())
    if (s.anchor == anchor) skin = &s;
  if (!skin || skin->wordings.empty()) return std::string(anchor);
  const int n = static_cast<int>(skin->wordings.size());
  const int g = group_index < 0 ? 0 : group_index;
  int index = g % n;
  const auto& groups = ECHO_SKIN_GROUPS();
  for (int k = 0; k < static_cast<int>(groups.size()); ++k) {
    if (groups[static_cast<std::size_t>(k)] != anchor) continue;
    // For the anchor at k = 0 with three wordings, groups 0, 1, 2 and 3 give wordings 0, 2, 1 and
    // 2. With a single wording, max keeps the divisor from being zero and this yields 1, which the
    // final modulo brings back to 0.
    index = k == g ? 0 : 1 + (g % std::max(1, n - 1));
    break;
  }
  return std::string(skin->wordings[static_cast<std::size_t>(index % n)]);
}

// Lists tags in row order, first appearance first; chain ids are left out. The views refer to
// literals and outlive the call.
std::vector<std::string_view> late_review_tested_tags() {
  std::vector<std::string_view> out;
  for (const ReviewRow& row : review_rows())
    for (std::string_view t : row.tags)
      if (!listed(out, t)) out.push_back(t);
  return out;
}

// Returns an empty string below the minimum realm and also when no row holds, so a caller cannot
// tell the two apart from the result.
std::string late_tree_ending_review(const Json& character, int group_index) {
  if (json::get_int(character, "realm") < LATE_REVIEW_MIN_REALM) return "";
  std::vector<std::string> lines;
  const auto& rows = review_rows();
  // The held tags, sorted once: each row's few tags are looked up in them
  // instead of each row walking every held tag.
  std::vector<std::string_view> held;
  // Missing or non-array tags leave the list empty, and rows can still hold through their chains.
  // The views point into the character's own strings, which stay unchanged during the call.
  if (const Json* tags = json::find(character, "tags"); tags && tags->is_array()) {
    held.reserve(tags->size());
    for (const Json& t : *tags)
      if (t.is_string()) held.push_back(t.get_ref<const std::string&>());
    // The binary search below needs this order; unsorted, it could miss tags that are held.
    std::sort(held.begin(), held.end());
  }
  const auto holds_any = [&held](const std::vector<std::string_view>& wanted) {
    return std::any_of(wanted.begin(), wanted.end(),
                       [&held](std::string_view w) { return std::binary_search(held.begin(), held.end(), w); });
  };
  bool killing_karma = false;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    // With both the killing_karma flag and the tag 杀心深重, just the flag's sentence appears. This
    // relies on the flag's row being visited first.
    if (i == KILLING_TAGS_ROW && killing_karma) continue;
    const bool hit = (!rows[i].tags.empty() && holds_any(rows[i].tags)) ||
                     (!rows[i].chains.empty() && _has_any_chain(character, rows[i].chains));
    if (i == KILLING_KARMA_ROW) killing_karma = hit;
    if (!hit) continue;
    // Here the row holds but the karma score is below the clean bound, so a partly settled
    // sentence takes the place of the clean one.
    if (i == CLEAN_KARMA_ROW && !karma_reads_clean(character)) {
      // Clamped before the conversion, since a negative index would turn into a huge unsigned
      // number.
      const std::size_t g = static_cast<std::size_t>(std::max(0, group_index));
      _append_late_review(lines, std::string(KARMA_PARTLY_SETTLED[g % KARMA_PARTLY_SETTLED.size()]));
      continue;
    }
    _append_late_review(lines, _echo_skin(REVIEW_ANCHORS[i], group_index));
  }
  // No separator is needed, as each anchor and wording ends with its own full stop.
  return text::join(lines, "");
}

bool _has_any_tag(const Json& character, const std::vector<std::string_view>& wanted) {
  const Json* tags = json::find(character, "tags");
  if (!tags || !tags->is_array()) return false;
  for (const Json& t : *tags)
    if (t.is_string() && listed(wanted, std::string_view(t.get_ref<const std::string&>()))) return true;
  return false;
}

// Accepts a flag stored either as an object with a chain_id or as a bare value read as text.
// Presence is enough: an object's other fields are not looked at.
bool _has_any_chain(const Json& character, const std::vector<std::string_view>& wanted) {
  const Json* flags = json::find(character, "chain_flags");
  if (!flags || !flags->is_array()) return false;
  for (const Json& f : *flags) {
    const std::string id = f.is_object() ? json::get_string(f, "chain_id") : json::loose_text(f);
    if (listed(wanted, std::string_view(id))) return true;
  }
  return false;
}

// Past the limit, or for a sentence already present, the call does nothing and reports nothing.
// Later rows are still tested but cannot push out earlier sentences.
void _append_late_review(std::vector<std::string>& lines, const std::string& text) {
  if (lines.size() >= LATE_REVIEW_MAX_LINES || listed(lines, text)) return;
  lines.push_back(text);
}

// An empty needle is found in every text and so makes this true; an empty needle list gives false.
bool _text_has_any(std::string_view text, const std::vector<std::string_view>& needles) {
  for (std::string_view n : needles)
    if (text.find(n) != std::string_view::npos) return true;
  return false;
}

// Null becomes an empty list, and a value that is not an array becomes a list of one. Array
// elements keep their order, repeats included.
std::vector<std::string> _string_array(const Json& value) {
  if (value.is_null()) return {};
  if (value.is_array()) {
    std::vector<std::string> out;
    for (const Json& v : value) out.push_back(json::loose_text(v));
    return out;
  }
  return {json::loose_text(value)};
}

// Compares exact text and skips empty values; unlike _append_late_review it sets no limit on
// length.
void _append_unique(std::vector<std::string>& list, const std::string& value) {
  if (!value.empty() && !listed(list, value)) list.push_back(value);
}

}  // namespace xianlu::LateGameDefinitions
