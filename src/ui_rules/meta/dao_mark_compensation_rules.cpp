/*
 * Turns a compensation payload into catalogue rows and a summary text, and times the light-up that
 * runs card by card. The total duration and the tint of a single card build on the same step
 * length, so the closing delay starts exactly when the last card has settled.
 */
#include "ui_rules/meta/dao_mark_compensation_rules.h"

#include <algorithm>

#include "core/format.h"
#include "dao_marks/dao_mark_definitions.h"

namespace xianlu::DaoMarkCompensationRules {

namespace {
constexpr double STEP = LIGHT_UP_SECONDS + SETTLE_SECONDS;
double lerp(double a, double b, double f) { return a + (b - a) * f; }
}  // namespace

Json granted_rows(const Json& payload) {
  Json out = Json::array();
  for (const Json& record : json::array_ref(payload, "nodes")) {
    Json row = DaoMarkDefinitions::get_node(json::get_string(record, "id"));
    if (!row.empty()) out.push_back(std::move(row));
  }
  return out;
}

std::string summary_line(const Json& payload) {
  return tfmt("今补录道痕 %d 枚 · 计 %d 点 · 道痕录 %d/%d",
              static_cast<std::int64_t>(json::array_ref(payload, "nodes").size()),
              json::get_int(payload, "granted_points"), json::get_int(payload, "to_progress"),
              static_cast<std::int64_t>(DaoMarkDefinitions::NODES().size()));
}

double light_up_total_seconds(std::int64_t cards) { return STEP * static_cast<double>(std::max<std::int64_t>(0, cards)) + CLOSE_DELAY; }

// Plain white (factor 1) outside the card's own window; inside it f climbs to 1, then falls back
// to 0. Card 1 at t = 0.46 has local 0.1, so f = 0.5 and red is 1.3.
Tint card_tint(std::int64_t index, double t) {
  const double local = t - STEP * static_cast<double>(index);
  double f = 0;
  if (local > 0 && local < LIGHT_UP_SECONDS) f = local / LIGHT_UP_SECONDS;
  else if (local >= LIGHT_UP_SECONDS && local < STEP) f = 1 - (local - LIGHT_UP_SECONDS) / SETTLE_SECONDS;
  return Tint{lerp(1, PEAK_TINT.r, f), lerp(1, PEAK_TINT.g, f), lerp(1, PEAK_TINT.b, f), 1};
}

}  // namespace xianlu::DaoMarkCompensationRules
