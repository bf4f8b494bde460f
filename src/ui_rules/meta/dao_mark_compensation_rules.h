#pragma once
// What the Dao-mark compensation popup shows, without Qt: the catalogue rows
// of the granted marks (records of unknown ids dropped), the summary line,
// and the light-up after "收下": each card brightens over 0.2 s and settles
// over 0.16 s, one after another, and the popup closes 0.3 s after the last.

#include <cstdint>
#include <string>

#include "core/json.h"

namespace xianlu::DaoMarkCompensationRules {

inline constexpr int LAYER = 92;
inline constexpr const char* TITLE = "天机补录";
inline constexpr const char* SUBTITLE = "勘验累世 · 补录道痕";
inline constexpr const char* ACCEPT_TEXT = "收\u3000下";
inline constexpr const char* PUT_AWAY_TEXT = "收\u3000起";
inline constexpr double LIGHT_UP_SECONDS = 0.2;
inline constexpr double SETTLE_SECONDS = 0.16;
inline constexpr double CLOSE_DELAY = 0.3;
inline constexpr const char* RETURN_SCENE = "scenes/start_screen";

struct Tint {
  double r = 1, g = 1, b = 1, a = 1;
};
inline constexpr Tint PEAK_TINT = {1.6, 1.45, 1.0, 1.0};

// The catalogue rows of the payload's `nodes`, in order.
Json granted_rows(const Json& payload);
// "今补录道痕 %d 枚 · 计 %d 点 · 道痕录 %d/%d".
std::string summary_line(const Json& payload);
double light_up_total_seconds(std::int64_t cards);
// The tint of card `index` at `t` seconds after "收下".
Tint card_tint(std::int64_t index, double t);

}  // namespace xianlu::DaoMarkCompensationRules
