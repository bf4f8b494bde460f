#pragma once
// LeaderboardScoreCodec: the board ids, the value a Dao-mark board stores for
// a count of lit marks (the count itself, never the points) and back, and the
// score items a submission carries. Constants and pure functions only.

#include <array>
#include <cstdint>
#include <string>

#include "core/json.h"

namespace xianlu {

// {leaderboard_id, score}: one score to submit; a submission is a list of them.
using LeaderboardItem = Json;
// {op, ok, code, message?, response}: a receipt of the leaderboard_result signal.
using LeaderboardResult = Json;
// One row of a board's `scores` ({rank, name, score, ...}), passed on untouched.
using BoardEntry = Json;

}  // namespace xianlu

namespace xianlu::LeaderboardScoreCodec {

// The platform issues the real ids per project; until a build fills them in,
// these stand in and has_placeholder_board_ids() says so.
inline constexpr const char* BOARD_DAOHEN_TOTAL = "PENDING_DH_TOTAL00";
inline constexpr std::array<const char*, 5> NEW_TIER_BOARD_IDS = {
    "PENDING_DH_TIER000", "PENDING_DH_TIER001", "PENDING_DH_TIER002", "PENDING_DH_TIER003", "PENDING_DH_TIER004"};
inline constexpr const char* BOARD_ENDING_SCORE = "PENDING_END_SCORE0";
// Retired boards, kept beside the live ids; nothing reads them.
inline constexpr const char* LEGACY_DAOHEN_TOTAL = "PENDING_OLD_TOTAL0";
inline constexpr std::array<const char*, 5> LEGACY_TIER_BOARD_IDS = {
    "PENDING_OLD_TIER00", "PENDING_OLD_TIER01", "PENDING_OLD_TIER02", "PENDING_OLD_TIER03", "PENDING_OLD_TIER04"};

// The largest value a Dao-mark board receives.
inline constexpr std::int64_t DAOHEN_COUNT_MAX = 9999;

// The count held to 0..9999.
std::int64_t encode_daohen(std::int64_t count);
// {count}: the board value held to 0..9999.
Json decode_daohen(std::int64_t value);
// The tier board of the index held to 0..4.
std::string board_for_tier(std::int64_t tier_index);
// Two items of the same value: the total board, then the tier board. The points are not used.
Json build_daohen_items(std::int64_t count, std::int64_t points, std::int64_t tier_index);
// The item of the ending-score board, the score raised to at least 0.
LeaderboardItem build_ending_item(std::int64_t score);
// True while the total or the tier-0 id is still a stand-in.
bool has_placeholder_board_ids();

}  // namespace xianlu::LeaderboardScoreCodec
