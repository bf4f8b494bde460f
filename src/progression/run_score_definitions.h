#pragma once
// RunScoreDefinitions: settles a finished life into its score out of 100, a
// grade, a percentile, its key tags and possessions and a one-line comment.
// Endgame lives are scored by a ten-question challenge instead. Pure: the
// same inputs give the same settlement, the comment included.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/json.h"

namespace xianlu::RunScoreDefinitions {

inline constexpr std::int64_t DEFAULT_ENDING_WEIGHT = 8;
// Ending type -> weight (96 types; unlisted types weigh 8).
const std::vector<std::pair<std::string_view, std::int64_t>>& ENDING_SCORE_WEIGHT();

inline constexpr std::array<std::string_view, 11> ENDGAME_CHALLENGE_TYPES = {
    "ascended",       "heart_demon_ascension", "spouse_ascended", "demonic_ascension",
    "demonic_path_bound", "xu_departure",      "xu_ascending",    "sanxian_dominion",
    "sanxian_truce",  "sanxian_hermit",        "spirit_transformation_success"};
inline constexpr std::array<std::string_view, 2> DEMONIC_CHALLENGE_TYPES = {"demonic_ascension",
                                                                            "demonic_path_bound"};
inline constexpr std::array<std::string_view, 10> POSITIVE_KARMA_TAGS = {
    "清白因果", "旧债已清", "因果清算", "救人一命", "悬壶留名",
    "城疫三夜", "舍寿救众", "护乡善因", "斩旧国因", "旧印归尘"};
inline constexpr std::array<std::string_view, 3> NEGATIVE_KARMA_TAGS = {"杀心深重", "夺宝者", "趁危取利"};

inline constexpr std::int64_t CHALLENGE_BASE = 70;
inline constexpr std::array<std::int64_t, 7> CHALLENGE_COMBAT_LADDER = {4000, 5000, 6000, 7200, 8500, 9800, 11000};
inline constexpr std::array<std::int64_t, 5> CHALLENGE_FORTUNE_LADDER = {120, 145, 165, 185, 200};
inline constexpr std::array<std::int64_t, 4> CHALLENGE_TAG_LADDER = {11, 13, 16, 19};
inline constexpr std::array<std::int64_t, 4> CHALLENGE_TALISMAN_LADDER = {1, 2, 3, 4};
inline constexpr std::int64_t Q_HEART_DEMON_LINE = 5;
inline constexpr std::int64_t Q_HEART_DEMON_LINE_DEMONIC = 40;
inline constexpr std::int64_t Q_TALISMAN_COUNT = 3;
inline constexpr std::int64_t Q_FAME_TAG_COUNT = 8;
inline constexpr std::int64_t Q_FORTUNE = 185;
inline constexpr std::int64_t Q_TROVE_PINK = 2;
inline constexpr std::int64_t Q_KARMA_COUNT = 2;
inline constexpr std::int64_t Q_MIGHT_COMBAT = 10500;
inline constexpr std::int64_t Q_REGALIA_RED = 5;
inline constexpr std::int64_t Q_WHOLE_QUALITY = 15;
inline constexpr std::int64_t Q_ZENITH_COMBAT = 12000;

// Score -> percentile anchors.
inline constexpr std::array<std::pair<double, double>, 11> PERCENTILE_ANCHORS = {{
    {0, 1.0}, {10, 5.0}, {25, 15.0}, {40, 30.0}, {55, 45.0}, {60, 50.0},
    {70, 58.0}, {79, 70.0}, {85, 88.0}, {90, 96.0}, {100, 99.9}}};

// --- comments (run_score_comments.cpp)
inline constexpr std::string_view COMMENT_PLACEHOLDER = "—";
struct FamilyComments {
  std::string_view family;
  std::string_view high, mid, low;
};
struct ExtraComments {
  std::string_view family;
  std::string_view band;
  std::vector<std::string_view> texts;
};
const std::vector<FamilyComments>& SHORT_COMMENT();
const std::vector<ExtraComments>& SHORT_COMMENT_EXTRA();
extern const std::string_view DEFAULT_COMMENT;
// Ending type -> comment family (92 types; every other type is "natural").
const std::vector<std::pair<std::string_view, std::string_view>>& COMMENT_FAMILIES();

// The settlement {score, grade, percentile, key_tags, key_tag_entries,
// key_possession_entries, short_comment, challenge (endgame types only)}.
Json evaluate_run(const Json& character, const Json& ending, const Json& dao_marks, std::int64_t age);
// Its score alone.
std::int64_t score_run(const Json& character, const Json& ending, const Json& dao_marks, std::int64_t age);
// Share of lives the score beats, 1.0..99.9.
double score_to_percentile(std::int64_t score);
// Up to two tags, possessions up to four names, then the best mark's title.
std::vector<std::string> pick_key_tags(const Json& character, const Json& dao_marks);
// The best five visible tags {name, rarity, obtained_at}.
Json pick_key_tag_entries(const Json& character);
// Copies of the best five possessions.
Json pick_key_possession_entries(const Json& character);
// The comment of the score's band for the ending's family; seeded among its
// alternatives while variants are on.
std::string short_comment(std::int64_t score, const Json& ending, std::string_view seed = "");

// Internal steps, open for tests.
Json _challenge_evaluate(const Json& character, std::string_view ending_type);
// Stored combat plus every possession's base_combat at the stored realm.
std::int64_t _combat_total_stored_realm(const Json& character);
template <std::size_t N>
std::int64_t _ladder_points(std::int64_t value, const std::array<std::int64_t, N>& ladder) {
  std::int64_t points = 0;
  for (std::int64_t threshold : ladder) {
    if (value < threshold) break;
    ++points;
  }
  return points;
}
std::int64_t _realm_score(std::int64_t realm);
std::int64_t _ending_score(std::string_view type);
std::int64_t _dao_mark_score(const Json& dao_marks);
std::int64_t _age_score(std::int64_t age);
std::int64_t _karma_score(const Json& character);
std::int64_t _ending_floor(std::string_view type);
std::string _grade(std::int64_t score);
std::string _comment_seed(std::string_view type, std::int64_t age, std::int64_t mark_count);
std::vector<std::string> _comment_pool(std::string_view family, std::string_view band);
std::string _family_from_type(std::string_view type);

}  // namespace xianlu::RunScoreDefinitions
