/*
 * Turns mark counts and ending scores into the items a submission carries, holding values and tier
 * indexes in range first. build_daohen_items() combines encode_daohen() and board_for_tier(); no
 * state is kept.
 */
#include "platform/leaderboard_score_codec.h"

#include <string_view>

namespace xianlu::LeaderboardScoreCodec {

std::int64_t encode_daohen(std::int64_t count) { return clamp_low_first<std::int64_t>(count, 0, DAOHEN_COUNT_MAX); }

Json decode_daohen(std::int64_t value) {
  return Json{{"count", clamp_low_first<std::int64_t>(value, 0, DAOHEN_COUNT_MAX)}};
}

std::string board_for_tier(std::int64_t tier_index) {
  // Holding the index keeps the array access in bounds: 7 gives entry 4, -1 gives entry 0.
  return NEW_TIER_BOARD_IDS[static_cast<std::size_t>(clamp_low_first<std::int64_t>(tier_index, 0, 4))];
}

Json build_daohen_items(std::int64_t count, std::int64_t /*points*/, std::int64_t tier_index) {
  const std::int64_t value = encode_daohen(count);
  return Json::array({Json{{"leaderboard_id", BOARD_DAOHEN_TOTAL}, {"score", value}},
                      Json{{"leaderboard_id", board_for_tier(tier_index)}, {"score", value}}});
}

Json build_ending_item(std::int64_t score) {
  // Unlike a mark count, this score has no upper limit here.
  return Json{{"leaderboard_id", BOARD_ENDING_SCORE}, {"score", score < 0 ? 0 : score}};
}

bool has_placeholder_board_ids() {
  return std::string_view(BOARD_DAOHEN_TOTAL).find("PENDING_") != std::string_view::npos ||
         std::string_view(NEW_TIER_BOARD_IDS[0]).find("PENDING_") != std::string_view::npos;
}

}  // namespace xianlu::LeaderboardScoreCodec
