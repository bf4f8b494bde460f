#pragma once
// The ascension report: how ready a character stands for the heavenly
// tribulation, scored over eight dimensions, with the review lines read before
// and during the tribulation. Pure functions of the record passed in.

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "core/json.h"

namespace xianlu::LateGameDefinitions {

inline constexpr const char* DIM_REALM = "realm";
inline constexpr const char* DIM_DAO_HEART = "dao_heart";
inline constexpr const char* DIM_KARMA = "karma";
inline constexpr const char* DIM_RESOURCE = "resource";
inline constexpr const char* DIM_INHERITANCE = "inheritance";
inline constexpr const char* DIM_TRIBULATION = "tribulation";
inline constexpr const char* DIM_FATE = "fate";
inline constexpr const char* DIM_LEGACY = "legacy";

inline constexpr std::array<std::string_view, 8> ASCENSION_DIMENSIONS = {
    DIM_REALM, DIM_DAO_HEART, DIM_KARMA, DIM_RESOURCE, DIM_INHERITANCE, DIM_TRIBULATION, DIM_FATE, DIM_LEGACY};

inline constexpr std::array<std::pair<std::string_view, std::string_view>, 8> DIMENSION_LABELS = {{
    {"realm", "境界"}, {"dao_heart", "道心"}, {"karma", "因果"}, {"resource", "资源"},
    {"inheritance", "传承"}, {"tribulation", "天劫"}, {"fate", "命格"}, {"legacy", "道统"}}};

inline constexpr std::array<std::pair<std::string_view, std::string_view>, 8> DIMENSION_REASONS = {{
    {"realm", "realm_not_enough"}, {"dao_heart", "dao_heart_unstable"}, {"karma", "karma_uncleared"},
    {"resource", "resource_missing"}, {"inheritance", "inheritance_incomplete"},
    {"tribulation", "tribulation_unprepared"}, {"fate", "fate_burden"}, {"legacy", "legacy_empty"}}};

inline constexpr std::array<std::pair<std::string_view, std::string_view>, 8> ASCENSION_REASON_LABELS = {{
    {"realm_not_enough", "修行的境界终究还差着一层"},
    {"dao_heart_unstable", "道心里那点躁动始终没压下去"},
    {"karma_uncleared", "红尘因果还有未了的旧账"},
    {"resource_missing", "护道的手段终究薄了一层"},
    {"inheritance_incomplete", "所承的道统残缺了一角"},
    {"tribulation_unprepared", "劫前的筹备终究没有做全"},
    {"fate_burden", "命里劫数压得太沉"},
    {"legacy_empty", "身后的道统还没有回响"}}};

inline constexpr const char* ASCENSION_UNAVAILABLE = "unavailable";
inline constexpr const char* ASCENSION_SEEKING = "seeking";
inline constexpr const char* ASCENSION_PREPARING = "preparing";
inline constexpr const char* ASCENSION_READY = "ready";
inline constexpr const char* ASCENSION_COMPLETE = "complete";
inline constexpr const char* ASCENSION_BLOCKED = "blocked";

inline constexpr std::array<std::string_view, 3> DEMON_ATTAIN_GATE_TAGS = {"魔宗开派", "执掌魔域", "万魂之主"};

// The tags the disciple cards record: the legacy row of the review reads
// them (they weigh nothing in the score), and so does the story's fact record.
inline constexpr std::array<std::string_view, 2> DISCIPLE_TAGS = {"开山收徒", "师徒名分"};

struct FortuneRatioScore {
  double min_ratio;
  int score;
};
inline constexpr std::array<FortuneRatioScore, 3> TRIB_FORTUNE_RATIO_SCORES = {{{0.55, 1}, {0.75, 2}, {1.05, 3}}};
inline constexpr int TRIBULATION_POSSESSION_SCORE_PER = 1;
inline constexpr int TRIBULATION_POSSESSION_SCORE_CAP = 2;

struct ReviewActionableRow {
  std::string_view dim;
  std::string_view label;
  int strong_at;
  int weak_at;
  std::array<std::string_view, 3> words;  // strong, middle, weak
  std::string_view guide;
};
inline constexpr std::array<ReviewActionableRow, 5> TRIB_REVIEW_ACTIONABLE = {{
    {"dao_heart", "道心", 3, 0, {"心如磐石", "心有尘影", "心魔蚀骨"}, "收敛心魔，道心自明"},
    {"karma", "因果", 2, 0, {"因果两清", "犹有旧账", "因果缠身"}, "了结旧债，雷下方安"},
    {"resource", "劫资", 5, 2, {"劫资齐备", "半备", "劫资单薄"}, "积攒福缘，携宝赴劫"},
    {"tribulation", "对劫", 3, 0, {"严阵以待", "略有筹备", "裸身赴劫"}, "筑坛、淬骨、布阵，天门看得见准备"},
    {"legacy", "道统", 3, 0, {"道统有继", "名声在外", "身后无继"}, "传灯收徒，留道人间"},
}};

// Positive (+1 each, at most +4) and negative (-1 each, at most -3) tags of a dimension.
const std::vector<std::string_view>& POSITIVE_TAGS(std::string_view dimension);
const std::vector<std::string_view>& NEGATIVE_TAGS(std::string_view dimension);

// {state, score, dimensions, weaknesses, failure_reasons}.
Json build_ascension_report(const Json& character);
// Six lines: the five actionable rows, then the foundation.
std::vector<std::string> tribulation_review_lines(const Json& character);
// The same lines read from the character's ascension report.
std::vector<std::string> tribulation_review_lines_of(const Json& report);
// "（劫考八维——…。）"; never empty.
std::string tribulation_review_block(const Json& character);
std::string tribulation_review_block_of(const Json& report);
// Labels of the review rows at or below their weak mark.
std::vector<std::string> tribulation_weak_dimension_labels(const Json& character);
bool ascension_dimension_matches(const Json& character, std::string_view dimension, int minimum = 1);
// Reason ids to their labels, in order, each label once.
std::vector<std::string> reason_labels(const Json& reasons);

int _dimension_score(const Json& character, std::string_view dimension);
int _tag_score(const Json& tags, const std::vector<std::string_view>& candidates, int value, int cap);
std::string _reason_for_dimension(std::string_view dimension);
int _high_rarity_possession_count(const Json& character);
// Realm + fate + inheritance scores of a report, shown as "根基".
int ascension_foundation(const Json& report);

}  // namespace xianlu::LateGameDefinitions
