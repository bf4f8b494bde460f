/*
 * Scores how ready a character is for the heavenly tribulation and turns the scores into review
 * text. The character's tags are first matched against a numbered index of the scoring tags, then
 * each of the eight dimensions takes a base from stats, realm, talent or possessions, adds and
 * subtracts tag points and is clamped. The report gathers the scores with weaknesses, reasons and
 * a state, and the review lines, block and weak labels are read back from that report. The sole
 * shared state is a few function-local tables, built on first use and constant afterwards, so a
 * call depends on the record passed in.
 */
#include "endings/late_game_ascension.h"

#include <algorithm>
#include <bitset>
#include <cstdlib>
#include <unordered_map>

#include "core/lookup.h"
#include "data/combat_table.h"
#include "data/fortune_table.h"
#include "data/rarity_table.h"
#include "data/realm_table.h"

namespace xianlu::LateGameDefinitions {

namespace {

// Realm 5 can reach the preparing, ready, complete and blocked states, and realm 4 reads as
// seeking. Several talent bonuses below also apply at this realm alone.
constexpr int ASCENSION_TOP_REALM = 5;

// Views into string literals, which live as long as the program, so the lists and the index built
// from them may keep the views without copying.
struct AscensionTagLists {
  std::string_view dim;
  std::vector<std::string_view> positive;
  std::vector<std::string_view> negative;
};

// The realm dimension has no entry, so its score is its base alone. A tag may stand in several
// dimensions and counts in each: 旧印归尘 gives +1 to dao_heart, karma and legacy together.
const std::vector<AscensionTagLists>& ascension_tag_lists() {
  static const std::vector<AscensionTagLists> lists = {
      {"dao_heart",
       {"道心坚定", "道心澄明", "道心稳固", "静心破疑", "看淡生死", "心性澄明", "降服心魔", "破除心魔", "斩心魔",
        "斩旧国因", "旧印归尘", "旧国心劫暂伏", "魔途问道", "一诺千金", "魔心问天"},
       {"道心裂痕", "心痕未愈", "疑心深种", "无情苗头"}},
      {"karma",
       {"清白因果", "旧债已清", "因果清算", "补偿荒村", "履秘境约", "偿还家因", "斩断家因", "斩旧国因", "斩断王因",
        "护乡善因", "人间灯火", "护旧民不复国", "旧印归尘"},
       {"情债未了", "截留遗愿", "避债修行", "家族旧债", "复国诱惑", "杀心深重", "名利缠身", "血脉旧誓"}},
      {"resource",
       {"渡劫准备", "渡劫准备完毕", "持有秘宝", "得奇丹传承", "神兵认主", "藏锋守器", "护道阵成", "天劫台", "法宝挡雷"},
       {"错过秘境", "丹毒入脉", "血祭古宝"}},
      {"inheritance",
       {"古修传承", "残诀补全", "残卷传灯", "阵法传承", "获古修秘籍", "功法自解", "道统补全", "天命线索", "破界残卷",
        "前人遗言"},
       {"残诀入门", "错过秘境"}},
      {"tribulation", {"天劫将至", "渡劫准备", "渡劫准备完毕", "天劫台", "法宝挡雷", "雷骨淬身", "护道阵成", "飞升古路"},
       {"破境受挫", "道基受损", "错失飞升契机"}},
      {"fate", {"天命线索", "旧朝命数", "山野奇缘", "护道人遗命", "龙脉残响", "斩旧国因", "飞升古路", "破界残卷", "前人遗言"},
       {"命格负担", "复国诱惑", "旧朝龙脉"}},
      {"legacy",
       {"宗门弟子", "声名初起", "承道之重", "归山传道", "武道传灯", "残卷传灯", "重立家法", "族中后辈", "人间灯火",
        "护乡善因", "道统补全", "前人遗言", "坐化传道", "护道人遗命", "护旧民不复国", "旧印归尘", "凡骨生光"},
       {"隐姓埋名", "斩断乡土"}},
  };
  return lists;
}

// The tag getters return references, so the fallback for a dimension without lists has to outlive
// the call.
const std::vector<std::string_view>& ascension_empty_tag_list() {
  static const std::vector<std::string_view> none;
  return none;
}

bool ascension_holds_tag(const Json& tags, std::string_view tag) {
  if (!tags.is_array()) return false;
  for (const auto& t : tags)
    if (t.is_string() && t.get_ref<const std::string&>() == tag) return true;
  return false;
}

// A record without a stats object reads as 0 for every stat, which for inner_demon is the best
// case: dao_heart_base then gives 4.
std::int64_t ascension_stat(const Json& character, std::string_view key) {
  const Json* stats = json::find(character, "stats");
  return stats && stats->is_object() ? json::get_int(*stats, key) : 0;
}

bool ascension_high_talent(const Json& character) {
  const std::string rank = json::get_string(character, "talent_rank");
  return rank == "red" || rank == "pink";
}

// Every tag the dimensions' lists name, numbered once, and each list as the
// numbers of its distinct tags: a report walks the held tags once instead of
// scanning them for every candidate.
constexpr std::size_t MAX_ASCENSION_TAGS = 256;
using HeldAscensionTags = std::bitset<MAX_ASCENSION_TAGS>;
constexpr std::string_view DEMON_PATH_TAG = "魔道中人";

// Maps tags to bit positions. The position lists and the held bitset make sense only together,
// since both use the numbers handed out here.
struct AscensionTagIndex {
  std::unordered_map<std::string_view, std::size_t> number;
  // By the position of the dimension in ASCENSION_DIMENSIONS.
  std::array<std::vector<std::size_t>, ASCENSION_DIMENSIONS.size()> positive, negative;
  // The three demon attainments that weigh on the legacy score, kept apart from its positive list
  // because they have their own value and cap.
  std::vector<std::size_t> gates;
  std::size_t demon_path = 0;

  std::size_t number_of(std::string_view tag) {
    const auto [it, added] = number.emplace(tag, number.size());
    // Bit positions must stay below the bitset's size. The 257th distinct tag stops the program
    // here, on the first build of the index, rather than indexing past the bitset later.
    if (added && number.size() > MAX_ASCENSION_TAGS) std::abort();  // a list grew past the index
    return it->second;
  }
  template <typename Tags>
  std::vector<std::size_t> distinct(const Tags& tags) {
    std::vector<std::size_t> out;
    for (std::string_view tag : tags) {
      const std::size_t n = number_of(tag);
      // A tag written twice in one list would otherwise score twice, since held_tag_score adds
      // once per entry.
      if (!listed(out, n)) out.push_back(n);
    }
    return out;
  }
};

const AscensionTagIndex& ascension_tag_index() {
  static const AscensionTagIndex index = [] {
    AscensionTagIndex ix;
    for (std::size_t d = 0; d < ASCENSION_DIMENSIONS.size(); ++d) {
      ix.positive[d] = ix.distinct(POSITIVE_TAGS(ASCENSION_DIMENSIONS[d]));
      ix.negative[d] = ix.distinct(NEGATIVE_TAGS(ASCENSION_DIMENSIONS[d]));
    }
    ix.gates = ix.distinct(DEMON_ATTAIN_GATE_TAGS);
    // This tag is in none of the scoring lists, so it needs its own number for dao_heart_base to
    // test it.
    ix.demon_path = ix.number_of(DEMON_PATH_TAG);
    return ix;
  }();
  return index;
}

// Tags the index does not know are skipped, and a tag the character holds twice sets the same bit,
// so it counts once.
HeldAscensionTags held_ascension_tags(const Json& tags) {
  HeldAscensionTags held;
  if (!tags.is_array()) return held;
  const auto& number = ascension_tag_index().number;
  for (const auto& t : tags) {
    if (!t.is_string()) continue;
    if (auto it = number.find(t.get_ref<const std::string&>()); it != number.end()) held.set(it->second);
  }
  return held;
}

// The cap bounds the sum from above. With value 2 and cap 6, as for the gates, two held tags give
// 4 and three give 6.
int held_tag_score(const HeldAscensionTags& held, const std::vector<std::size_t>& list, int value, int cap) {
  int total = 0;
  for (std::size_t n : list)
    if (held[n]) total += value;
  return std::min(total, cap);
}

int dao_heart_base(const Json& character, const HeldAscensionTags& held) {
  const std::int64_t demon = ascension_stat(character, "inner_demon");
  // Bands of inner_demon, lower being better: 12 gives 4, 13 gives 3, 45 gives 1 and 46 gives -1.
  int base = demon <= 12 ? 4 : demon <= 22 ? 3 : demon <= 30 ? 2 : demon <= 45 ? 1 : -1;
  // The demon path lifts the base to at least 2 while inner_demon is 45 or less: at 40 the base
  // goes from 1 to 2, at 10 it stays 4, and at 46 the path does not help.
  if (demon <= 45 && held[ascension_tag_index().demon_path]) base = std::max(base, 2);
  return base;
}

int resource_base(const Json& character, std::int64_t realm) {
  // Negative fortune is raised to 0 before the ratio is taken.
  const double ratio = FortuneTable::get_fortune_ratio(std::max<std::int64_t>(0, ascension_stat(character, "fortune")), realm);
  int band = 0;
  // The rows rise by min_ratio and the last one met wins, so their order matters. A ratio of 0.8
  // gives band 2; with three possessions of purple or higher, capped at 2 points, the score is 4.
  for (const auto& row : TRIB_FORTUNE_RATIO_SCORES)
    if (ratio >= row.min_ratio) band = row.score;
  int score = band + std::min(TRIBULATION_POSSESSION_SCORE_CAP,
                              TRIBULATION_POSSESSION_SCORE_PER * _high_rarity_possession_count(character));
  if (realm == ASCENSION_TOP_REALM && json::get_string(character, "talent_type") == "fortune" && ratio >= 1.0) score += 1;
  return score;
}

int tribulation_base(const Json& character, std::int64_t realm) {
  const auto grade =
      CombatTable::get_combat_grade(std::max<std::int64_t>(0, ascension_stat(character, "combat_power")), realm);
  int score = 0;
  // One point for each grade whose positive threshold the ratio reaches. Rows with a threshold of
  // 0 or less are left out, as they would hand a point to the weakest character.
  for (const auto& row : CombatTable::COMBAT_GRADE_DEFINITIONS)
    if (row.min_ratio > 0.0 && grade.ratio >= row.min_ratio) ++score;
  if (realm == ASCENSION_TOP_REALM && ascension_high_talent(character)) score += 1;
  return score;
}

int fate_base(const Json& character, std::int64_t realm) {
  int score = 0;
  // The fate talent and a high rank do not add up: a red fate talent gives 3, not 4.
  if (json::get_string(character, "talent_type") == "fate") score = 3;
  else if (ascension_high_talent(character)) score = 1;
  if (realm == ASCENSION_TOP_REALM && ascension_holds_tag(json::array_ref(character, "talent_content_tags"),
                                                          "aptitude_fortune_encounter"))
    score += 1;
  return score;
}

int dimension_base(const Json& character, std::string_view dim, std::int64_t realm, const HeldAscensionTags& held) {
  // At realm 5 the base is 4 once cultivation reaches the terminal cap and 2 before it. Realm 4
  // gives 1, which keeps it off the weaknesses; lower realms give 0 and are listed there.
  if (dim == DIM_REALM) {
    if (realm == ASCENSION_TOP_REALM)
      return ascension_stat(character, "cultivation") >= RealmTable::TERMINAL_PREPARATION_CAP ? 4 : 2;
    return realm == ASCENSION_TOP_REALM - 1 ? 1 : 0;
  }
  if (dim == DIM_DAO_HEART) return dao_heart_base(character, held);
  if (dim == DIM_RESOURCE) return resource_base(character, realm);
  if (dim == DIM_TRIBULATION) return tribulation_base(character, realm);
  if (dim == DIM_FATE) return fate_base(character, realm);
  if (dim == DIM_LEGACY) {
    if (realm != ASCENSION_TOP_REALM) return 0;
    return json::get_string(character, "talent_rank") == "pink" ? 2 : 1;
  }
  return 0;  // karma and inheritance: tags alone
}

// The score of the dimension at `d` of ASCENSION_DIMENSIONS.
int indexed_dimension_score(const Json& character, std::size_t d, std::int64_t realm, const HeldAscensionTags& held) {
  const AscensionTagIndex& ix = ascension_tag_index();
  const std::string_view dim = ASCENSION_DIMENSIONS[d];
  int score = dimension_base(character, dim, realm, held);
  score += held_tag_score(held, ix.positive[d], 1, 4);
  if (dim == DIM_LEGACY) score += held_tag_score(held, ix.gates, 2, 6);
  score -= held_tag_score(held, ix.negative[d], 1, 3);
  // Clamping comes last, so penalties bite on the full sum: base 4 with four good tags and three
  // bad ones is 4 + 4 - 3 = 5, where clamping to 6 first would give 3.
  return std::clamp(score, -2, 6);
}

int report_dimension(const Json& report, std::string_view dim) {
  const Json& dims = json::object_ref(report, "dimensions");
  return static_cast<int>(json::get_int(dims, dim));
}

bool took_disciples(const Json& tags) {
  return std::any_of(DISCIPLE_TAGS.begin(), DISCIPLE_TAGS.end(),
                     [&](std::string_view t) { return ascension_holds_tag(tags, t); });
}

enum class RowBand { strong, middle, weak };

// How a review row reads. The legacy row of a life with disciples reads them,
// whatever its score: the score stays what the tribulation weighs.
RowBand row_band(const Json& report, const ReviewActionableRow& row) {
  if (row.dim == DIM_LEGACY && json::get_bool(report, "legacy_heirs")) return RowBand::strong;
  // Each row has its own marks, apart from the report's weakness test of 0 or less. A resource
  // score of 2 reads weak here, 3 and 4 middle, 5 strong, though 2 is no weakness in the report.
  const int s = report_dimension(report, row.dim);
  return s >= row.strong_at ? RowBand::strong : s > row.weak_at ? RowBand::middle : RowBand::weak;
}

}  // namespace

const std::vector<std::string_view>& POSITIVE_TAGS(std::string_view dimension) {
  for (const auto& l : ascension_tag_lists())
    if (l.dim == dimension) return l.positive;
  return ascension_empty_tag_list();
}

const std::vector<std::string_view>& NEGATIVE_TAGS(std::string_view dimension) {
  for (const auto& l : ascension_tag_lists())
    if (l.dim == dimension) return l.negative;
  return ascension_empty_tag_list();
}

// Scores a tag array directly, without the index, so candidates may be tags no dimension lists.
// Repeated candidates count once.
int _tag_score(const Json& tags, const std::vector<std::string_view>& candidates, int value, int cap) {
  int total = 0;
  std::vector<std::string_view> seen;
  for (auto tag : candidates) {
    if (listed(seen, tag)) continue;
    seen.push_back(tag);
    if (ascension_holds_tag(tags, tag)) total += value;
  }
  return std::min(total, cap);
}

int _high_rarity_possession_count(const Json& character) {
  const Json& possessions = json::array_ref(character, "possessions");
  const int floor = RarityTable::rarity_rank("purple");
  int count = 0;
  for (const auto& p : possessions) {
    if (!p.is_object()) continue;
    // A possession without a rarity counts as white. Purple itself passes the test.
    if (RarityTable::rarity_rank(json::get_string(p, "rarity", "white")) >= floor) ++count;
  }
  return count;
}

int _dimension_score(const Json& character, std::string_view dimension) {
  const HeldAscensionTags held = held_ascension_tags(json::array_ref(character, "tags"));
  const std::int64_t realm = json::get_int(character, "realm");
  for (std::size_t d = 0; d < ASCENSION_DIMENSIONS.size(); ++d)
    if (ASCENSION_DIMENSIONS[d] == dimension) return indexed_dimension_score(character, d, realm, held);
  // A dimension without lists scores its base alone.
  return std::clamp(dimension_base(character, dimension, realm, held), -2, 6);
}

std::string _reason_for_dimension(std::string_view dimension) {
  const std::string reason = pair_text(DIMENSION_REASONS, dimension);
  return reason.empty() ? "unknown" : reason;
}

Json build_ascension_report(const Json& character) {
  Json dims = Json::object();
  Json weaknesses = Json::array();
  Json reasons = Json::array();
  int score = 0;
  const HeldAscensionTags held = held_ascension_tags(json::array_ref(character, "tags"));
  const std::int64_t realm = json::get_int(character, "realm");
  for (std::size_t d = 0; d < ASCENSION_DIMENSIONS.size(); ++d) {
    const std::string_view dim = ASCENSION_DIMENSIONS[d];
    // The tags and realm are read once before the loop and shared by all eight dimensions.
    const int s = indexed_dimension_score(character, d, realm, held);
    dims[std::string(dim)] = s;
    score += s;
    // Zero counts as weak, so a dimension with neither base nor tags, such as karma on a life with
    // no karma tags, is listed.
    if (s <= 0) {
      weaknesses.push_back(std::string(dim));
      const std::string reason = _reason_for_dimension(dim);
      if (!listed(reasons, Json(reason))) reasons.push_back(reason);
    }
  }
  const std::string terminal = json::get_string(character, "terminal_state", "inactive");
  std::string state = ASCENSION_UNAVAILABLE;
  if (realm == ASCENSION_TOP_REALM) {
    state = terminal == "resolved" ? ASCENSION_COMPLETE : terminal == "pending" ? ASCENSION_READY : ASCENSION_PREPARING;
    // A pending tribulation stays ready whatever the scores. Otherwise a negative dao_heart blocks
    // alone, as does having four weaknesses with a total under 12; four weaknesses with a total of
    // 12 do not. This reads dims and weaknesses, so it must come before they are moved into the
    // report.
    if (terminal != "pending" && (json::get_int(dims, DIM_DAO_HEART) < 0 || (weaknesses.size() >= 4 && score < 12)))
      state = ASCENSION_BLOCKED;
  } else if (realm == ASCENSION_TOP_REALM - 1) {
    state = ASCENSION_SEEKING;
  }
  Json report = Json::object();
  report["state"] = state;
  report["score"] = score;
  report["dimensions"] = std::move(dims);
  report["weaknesses"] = std::move(weaknesses);
  report["failure_reasons"] = std::move(reasons);
  // Kept in the report so that row_band can work from the report without the character.
  report["legacy_heirs"] = took_disciples(json::array_ref(character, "tags"));
  return report;
}

int ascension_foundation(const Json& report) {
  return report_dimension(report, DIM_REALM) + report_dimension(report, DIM_FATE) +
         report_dimension(report, DIM_INHERITANCE);
}

std::vector<std::string> tribulation_review_lines(const Json& character) {
  return tribulation_review_lines_of(build_ascension_report(character));
}

// Takes a finished report, so a caller that already has one need not score the character again.
std::vector<std::string> tribulation_review_lines_of(const Json& report) {
  std::vector<std::string> lines;
  for (const auto& row : TRIB_REVIEW_ACTIONABLE) {
    std::string line = std::string(row.label) + "：";
    switch (row_band(report, row)) {
      case RowBand::strong: line += row.words[0]; break;
      case RowBand::middle: line += row.words[1]; break;
      // Only a weak row carries its guide, the advice on how to mend it.
      case RowBand::weak: line += std::string(row.words[2]) + "——" + std::string(row.guide); break;
    }
    lines.push_back(std::move(line));
  }
  const int foundation = ascension_foundation(report);
  // At realm 5 with cultivation at the cap and a fate talent, 4 + 3 gives 7, which reads 厚实; a
  // realm 4 life with nothing else has 1 and reads 单薄.
  lines.push_back(std::string("根基：") + (foundation >= 6 ? "厚实" : foundation <= 2 ? "单薄" : "尚可"));
  return lines;
}

std::string tribulation_review_block(const Json& character) {
  return tribulation_review_block_of(build_ascension_report(character));
}

std::string tribulation_review_block_of(const Json& report) {
  std::string joined;
  for (const auto& line : tribulation_review_lines_of(report)) {
    if (!joined.empty()) joined += "。";
    joined += line;
  }
  return "（劫考八维——" + joined + "。）";
}

std::vector<std::string> tribulation_weak_dimension_labels(const Json& character) {
  const Json report = build_ascension_report(character);
  std::vector<std::string> labels;
  for (const auto& row : TRIB_REVIEW_ACTIONABLE)
    if (row_band(report, row) == RowBand::weak) labels.emplace_back(row.label);
  return labels;
}

// Builds a whole report on each call; a caller testing several dimensions does better to build one
// report and read it. An empty name matches nothing, even with a minimum of 0 or below.
bool ascension_dimension_matches(const Json& character, std::string_view dimension, int minimum) {
  if (dimension.empty()) return false;
  return report_dimension(build_ascension_report(character), dimension) >= minimum;
}

// Takes an array of ids or a single bare id; null gives an empty list.
std::vector<std::string> reason_labels(const Json& reasons) {
  std::vector<std::string> out;
  auto add = [&out](const Json& id) {
    const std::string text = id.is_string() ? id.get<std::string>() : json::loose_text(id);
    std::string label = pair_text(ASCENSION_REASON_LABELS, text);
    // An id without a label is shown as it is, which covers the "unknown" that
    // _reason_for_dimension can return.
    if (label.empty()) label = text;
    if (!listed(out, label)) out.push_back(label);
  };
  if (reasons.is_array()) {
    for (const auto& r : reasons) add(r);
  } else if (!reasons.is_null()) {
    add(reasons);
  }
  return out;
}

}  // namespace xianlu::LateGameDefinitions
