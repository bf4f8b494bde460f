/*
 * Judges how a character fares under the heavenly tribulation and tells the player what still
 * stands between them and a certain pass. An ascension report is built once per call and handed
 * down to the helpers, so report and character must describe the same life. The outcome function
 * turns the report into a chance, rolls once, then reads the ending type and the failure reasons
 * from the same numbers. Meeting the guarantee does not change the roll by itself: the caller
 * passes it in as a flag.
 */
#include "endings/late_game_tribulation.h"

#include <algorithm>
#include <vector>

#include "core/format.h"
#include "core/lookup.h"
#include "core/random.h"
#include "core/text.h"
#include "data/fortune_table.h"
#include "endings/late_game_ascension.h"
#include "numeric/numeric_model_quality.h"

namespace xianlu::LateGameDefinitions {

namespace {

bool trib_holds_tag(const Json& character, std::string_view tag) {
  for (const auto& t : json::array_ref(character, "tags"))
    if (t.is_string() && t.get_ref<const std::string&>() == tag) return true;
  return false;
}

int trib_dim(const Json& report, std::string_view dim) {
  return static_cast<int>(json::get_int(json::object_ref(report, "dimensions"), dim));
}

// A character without a stats object reads as 0, which keeps the inner demon and fortune rules on
// their lowest branch.
std::int64_t trib_stat(const Json& character, std::string_view key) {
  const Json* stats = json::find(character, "stats");
  return stats && stats->is_object() ? json::get_int(*stats, key) : 0;
}

// Either stage of preparation counts here, while the guarantee accepts only the finished one.
bool trib_prepared(const Json& character) {
  return trib_holds_tag(character, "渡劫准备完毕") || trib_holds_tag(character, "渡劫准备");
}

// Review labels below their strong mark, then "根基" when the foundation is thin.
std::vector<std::string> trib_missing_names(const Json& report) {
  std::vector<std::string> names;
  // These marks and the foundation limit of 6 are repeated in guarantee_qualified_by. Change both
  // together, or a life could be refused the guarantee with no missing name to show for it.
  for (const auto& row : TRIB_REVIEW_ACTIONABLE)
    if (trib_dim(report, row.dim) < row.strong_at) names.emplace_back(row.label);
  if (ascension_foundation(report) < 6) names.emplace_back("根基");
  return names;
}

bool guarantee_qualified_by(const Json& report, const Json& character) {
  for (const auto& row : TRIB_REVIEW_ACTIONABLE)
    if (trib_dim(report, row.dim) < row.strong_at) return false;
  if (ascension_foundation(report) < 6) return false;
  return trib_holds_tag(character, "渡劫准备完毕");
}

// The gap line of a life short of the guarantee.
std::string gap_line_of(const Json& report, const Json& character) {
  const auto names = trib_missing_names(report);
  // Called only for a life that fails the guarantee, so with no name missing the
  // finished-preparation tag is the one condition left.
  if (names.empty()) return TRIBULATION_GAP_ONLY_PREP_TEXT;
  std::string shown = names[0];
  // At most two names are shown, in table order, so the foundation appears only when fewer than
  // two dimensions fall short.
  if (names.size() > 1) shown += "、" + names[1];
  std::string line = tfmt(TRIBULATION_GAP_TEXT, shown);
  if (!trib_prepared(character)) line += "——渡劫准备也未毕";
  // Closes the bracket that TRIBULATION_GAP_TEXT opens. Lacking A and B with no preparation gives
  // （距周全尚差：A、B——渡劫准备也未毕。）
  return line + "。）";
}

}  // namespace

// Only this check trims. The chance and outcome functions compare the method exactly as given, so
// a caller should pass on the trimmed form.
bool is_valid_terminal_method(std::string_view method) {
  return listed(TERMINAL_METHODS, std::string_view(text::trim(std::string(method))));
}

double _tribulation_chance(const Json& character, std::string_view method, const Json& report, double extra_delta) {
  // Score 35 gives 0.1 + 35/70 = 0.6; a steady method and finished preparation raise it to 0.74.
  double chance = TRIB_CHANCE_BASE + static_cast<double>(json::get_int(report, "score")) / TRIB_CHANCE_SCORE_DIVISOR;
  if (method == "steady") {
    chance += TRIBULATION_STEADY_BONUS;
  } else if (method == "artifact") {
    chance += _high_rarity_possession_count(character) > 0 ? TRIBULATION_ARTIFACT_BONUS
                                                           : -TRIBULATION_ARTIFACT_EMPTY_PENALTY;
  } else if (method == "demonic") {
    chance += NumericModel::get_demonic_trib_heart_bonus(trib_stat(character, "inner_demon"));
  } else if (method == "ascension_gap") {
    // Negative fortune is raised to 0 before the ratio is taken; 0.75 itself already earns the
    // bonus.
    const double ratio = FortuneTable::get_fortune_ratio(std::max<std::int64_t>(0, trib_stat(character, "fortune")),
                                                         json::get_int(character, "realm"));
    chance += ratio >= 0.75 ? TRIBULATION_GAP_BONUS : -TRIBULATION_GAP_PENALTY;
  }
  if (trib_dim(report, DIM_DAO_HEART) <= 0) chance -= 0.12;
  if (trib_dim(report, DIM_KARMA) <= 0) chance -= 0.08;
  // The two preparation tags do not add up: a character holding both gets 0.1, not 0.16.
  if (trib_holds_tag(character, "渡劫准备完毕")) chance += 0.1;
  else if (trib_holds_tag(character, "渡劫准备")) chance += 0.06;
  chance += extra_delta;
  // Clamped last, after the caller's delta, so no bonus can lift a roll past 0.85. Score 70 with
  // finished preparation would reach 1.2 and still fails in about 15 of 100 rolls unless
  // guaranteed.
  return std::clamp(chance, TRIB_CHANCE_CLAMP_MIN, TRIB_CHANCE_CLAMP_MAX);
}

bool tribulation_guarantee_qualified(const Json& character) {
  return guarantee_qualified_by(build_ascension_report(character), character);
}

std::string tribulation_guarantee_line(const Json& character) {
  return tribulation_guarantee_qualified(character) ? TRIBULATION_GUARANTEE_TEXT : "";
}

std::string tribulation_guarantee_gap_line(const Json& character) {
  const Json report = build_ascension_report(character);
  return guarantee_qualified_by(report, character) ? "" : gap_line_of(report, character);
}

TribulationReview tribulation_review(const Json& character) {
  const Json report = build_ascension_report(character);
  TribulationReview review;
  review.block = tribulation_review_block_of(report);
  if (guarantee_qualified_by(report, character)) review.guarantee = TRIBULATION_GUARANTEE_TEXT;
  else review.gap = gap_line_of(report, character);
  return review;
}

// An unbroken dao heart is tested first and outranks the gate tags. Tags that are not an array
// hold nothing and end in the lifespan route.
std::string demon_attain_route(const Json& tags) {
  auto holds = [&tags](std::string_view tag) {
    if (!tags.is_array()) return false;
    for (const auto& t : tags)
      if (t.is_string() && t.get_ref<const std::string&>() == tag) return true;
    return false;
  };
  if (holds("道心未泯")) return "demon_death";
  for (auto gate : DEMON_ATTAIN_GATE_TAGS)
    if (holds(gate)) return "demonic_path_bound";
  return "spirit_lifespan_end";
}

Json get_tribulation_outcome(const Json& character, std::string_view method, double extra_delta, bool guaranteed) {
  const Json report = build_ascension_report(character);
  Json outcome = Json::object();
  const std::int64_t score = json::get_int(report, "score");
  // Staying is a choice, not a failure, so it returns before the draw with no reasons and with the
  // voluntary flag.
  if (method == "stay") {
    outcome["ending_type"] = "legacy_chosen";
    outcome["success"] = false;
    outcome["chance"] = 0.0;
    outcome["score"] = score;
    outcome["dimensions"] = json::get_object(report, "dimensions");
    outcome["failure_reasons"] = Json::array();
    outcome["voluntary"] = true;
    return outcome;
  }
  const double chance = _tribulation_chance(character, method, report, extra_delta);
  // The draw stands left of the || so that a guaranteed pass still consumes one number; swapped,
  // the guarantee would shift every later roll of the run. The recorded chance stays the computed
  // one.
  const bool success = global_rng().real() < chance || guaranteed;
  const std::int64_t demon = trib_stat(character, "inner_demon");
  const bool demon_path = trib_holds_tag(character, "魔道中人");
  std::string type;
  Json reasons = Json::array();
  if (success) {
    // A demon-path life using the demonic method keeps its own ending even when its inner demon is
    // 22 or more.
    if (method == "demonic" && demon_path) type = "demonic_ascension";
    else if (demon >= 22) type = "heart_demon_ascension";
    else type = "ascended";
  } else {
    const int heart = trib_dim(report, DIM_DAO_HEART);
    const int karma = trib_dim(report, DIM_KARMA);
    std::vector<std::string> real;
    if (heart <= 0) real.emplace_back("dao_heart_unstable");
    if (!trib_prepared(character)) real.emplace_back("tribulation_unprepared");
    if (karma <= 0) real.emplace_back("karma_uncleared");
    // Keeps the first two in the order pushed, so karma gives way when all three apply.
    if (real.size() > 2) real.resize(2);
    std::vector<std::string> fallback;
    // The order of these tests decides the ending: heart, then karma, then score. A score of 18
    // cannot reach half_ascended while karma is at 0 or below.
    if (demon >= 45 || heart < 0) {
      type = "heart_tribulation_failed";
      fallback = {"dao_heart_unstable"};
    } else if (karma <= 0) {
      type = "karma_tribulation_failed";
      fallback = {"karma_uncleared"};
    } else if (score >= 18) {
      type = "half_ascended";
    } else if (trib_dim(report, DIM_LEGACY) >= 3 && heart >= 1 && !demon_path) {
      type = "legacy_seated";
    } else {
      type = "tribulation_failed";
      fallback = {"resource_missing"};
    }
    // The fallback speaks only when no real reason was found. An inner demon of 45 with good
    // heart, karma and preparation reports dao_heart_unstable; half_ascended and legacy_seated may
    // report nothing.
    for (const auto& r : real.empty() ? fallback : real) reasons.push_back(r);
  }
  outcome["ending_type"] = type;
  outcome["success"] = success;
  outcome["chance"] = chance;
  outcome["score"] = score;
  outcome["dimensions"] = json::get_object(report, "dimensions");
  outcome["failure_reasons"] = std::move(reasons);
  return outcome;
}

}  // namespace xianlu::LateGameDefinitions
