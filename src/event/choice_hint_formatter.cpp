// The danger level of an option, from its failure effects, its requirement
// margin, its combat check and its costs; and the words its button shows.

#include "event/choice_hint_formatter.h"

#include <algorithm>
#include <array>
#include <string>
#include <utility>

#include "core/format.h"
#include "core/text.h"
#include "data/combat_table.h"
#include "data/fortune_table.h"
#include "data/origin_ledger_display.h"
#include "event/breakthrough/breakthrough_event.h"
#include "numeric/numeric_model.h"

namespace xianlu::ChoiceHintFormatter {

namespace {

// Sorted from the largest penalty down, because hint_injury_penalty stops at the first tag the
// character holds. Someone with both 根基受损 and 经脉受损 gets 0.08, not 0.13, so a new entry must go in
// by size.
constexpr std::array<std::pair<std::string_view, double>, 3> HINT_INJURY_PENALTIES = {
    {{"根基受损", 0.08}, {"婴伤", 0.06}, {"经脉受损", 0.05}}};

// A single forced_ending entry is enough, wherever it stands in the list. Anything that is not an
// array counts as having none.
bool hint_effects_force_ending(const Json& effects) {
  if (!effects.is_array()) return false;
  return std::any_of(effects.begin(), effects.end(),
                     [](const Json& e) { return json::get_string(e, "type") == "forced_ending"; });
}

// The count is raised to at least 1 so that the upper bound count - 1 cannot drop below 0, which
// std::clamp does not allow.
std::int64_t hint_realm(const Json& character) {
  const std::int64_t count = std::max<std::int64_t>(1, NumericModel::get_realm_count());
  return std::clamp<std::int64_t>(json::get_int(character, "realm"), 0, count - 1);
}

// Combat power as the hints judge it. When stats_are_live is set the stat is taken as it stands;
// otherwise each possession's base_combat is scaled by the realm and added. Rounding is done per
// possession, not on the sum: at scale 1.3, two possessions of base 2 give 2.6 each, so 3 + 3 = 6
// rather than 5.
double hint_combat_with_possessions(const Json& character) {
  const Json& stats = json::object_ref(character, "stats");
  double combat = static_cast<double>(json::get_int(stats, "combat_power"));
  if (json::get_bool(character, "stats_are_live")) return combat;
  double k = NumericModel::get_combat_scale_for_realm(hint_realm(character));
  if (k <= 0.0) k = 1.0;
  for (const Json& p : json::array_ref(character, "possessions"))
    if (json::has(p, "base_combat")) combat += static_cast<double>(round_half_away(json::get_real(p, "base_combat") * k));
  return combat;
}

bool hint_tags_hold(const Json& character, std::string_view tag) {
  for (const Json& t : json::array_ref(character, "tags"))
    if (t.is_string() && t.get_ref<const std::string&>() == tag) return true;
  return false;
}

double hint_injury_penalty(const Json& character) {
  for (const auto& [tag, penalty] : HINT_INJURY_PENALTIES)
    if (hint_tags_hold(character, tag)) return penalty;
  return 0.0;
}

// The card's stage decides the scale when it names one, otherwise the character's realm does. The
// result is kept above zero because hint_requirement_margin divides by it.
double hint_combat_scale(const Json& character, const Json& card) {
  const std::string stage = json::get_string(card, "stage");
  const double scale = stage.empty() ? NumericModel::get_combat_scale_for_realm(hint_realm(character))
                                     : NumericModel::get_combat_scale_for_stage(stage);
  return scale > 0.0 ? scale : 1.0;
}

// With a stage on the card, its own divisor is used. Without one, the scale is the realm's
// reference relative to reference 1.
double hint_fortune_scale(const Json& character, const Json& card) {
  const std::string stage = json::get_string(card, "stage");
  double scale = 1.0;
  if (!stage.empty()) {
    scale = NumericModel::get_fortune_check_divisor(stage);
  } else {
    const std::int64_t realm = json::get_int(character, "realm");
    // Realms 2 to 5 have a reference of their own here; every other value, out-of-range ones
    // included, reads reference 0.
    const std::int64_t r = realm >= 2 && realm <= 5 ? realm : 0;
    const double ref1 = NumericModel::get_fortune_judge_ref(1);
    scale = ref1 > 0.0 ? NumericModel::get_fortune_judge_ref(r) / ref1 : 1.0;
  }
  return scale > 0.0 ? scale : 1.0;
}

// How far the character is above (positive) or below (negative) the requirement, in the units of
// gte. Combat power and fortune are divided down by their scale first: power 500 at scale 100
// against gte 3 gives a margin of 2. Other stats are compared raw.
std::int64_t hint_requirement_margin(const Json& require, const Json& character, const Json& card) {
  const std::string stat = json::get_string(require, "stat");
  const std::int64_t gte = json::get_int(require, "gte");
  const Json& stats = json::object_ref(character, "stats");
  if (stat == "combat_power")
    return round_half_away(hint_combat_with_possessions(character) / hint_combat_scale(character, card)) - gte;
  if (stat == "fortune")
    return round_half_away(static_cast<double>(json::get_int(stats, "fortune")) / hint_fortune_scale(character, card)) -
           gte;
  // A stat the character lacks counts as -1, so even a requirement of 0 is unmet, with margin -1.
  // requirement_met uses the same value.
  return (json::has(stats, stat) ? json::get_int(stats, stat) : -1) - gte;
}

// Takes the power unscaled and lets the stage tell the model what to measure it against. A card
// without a stage falls back to the id of the character's realm, and a check without a difficulty
// counts as normal.
double hint_combat_check_rate(const Json& check, const Json& character, const Json& card) {
  std::string stage = json::get_string(card, "stage");
  if (stage.empty()) stage = NumericModel::get_realm_id(hint_realm(character));
  return NumericModel::get_combat_check_rate(hint_combat_with_possessions(character), stage,
                                             json::get_string(check, "difficulty", "normal"),
                                             json::get_int(json::object_ref(character, "stats"), "inner_demon"),
                                             hint_injury_penalty(character));
}

// Failure effects can stand in two places on an option, fail_effects or on_failure.effects, and a
// forced ending in either one counts.
bool hint_forced_ending_on_failure(const Json& option) {
  return hint_effects_force_ending(json::array_ref(option, "fail_effects")) ||
         hint_effects_force_ending(json::array_ref(json::object_ref(option, "on_failure"), "effects"));
}

// Each stat_delta is judged alone and nothing is summed: one loss of 3 lifespan is significant,
// two losses of 2 are not. Inner demon works the other way round, since there a gain is the cost.
bool hint_significant_cost(const Json& option) {
  for (const Json& e : json::array_ref(option, "effects")) {
    if (json::get_string(e, "type") != "stat_delta") continue;
    const std::string stat = json::get_string(e, "stat");
    const std::int64_t delta = json::get_int(e, "delta");
    if (stat == "inner_demon" && delta >= 3) return true;
    if ((stat == "lifespan" || stat == "cultivation" || stat == "combat_power") && delta <= -3) return true;
  }
  return false;
}

constexpr std::string_view CERTAIN_WIN_WORD = "碾压";
constexpr std::string_view FORTUNE_HINT = "机缘牵动";
constexpr std::string_view FORTUNE_ECHO_LABEL = "或有额外回响";
constexpr std::string_view FORTUNE_ECHO_HINT = "机缘牵动，或有余获";
constexpr std::string_view LETHAL_HINT = "失败则身死";
constexpr std::string_view HINT_SEPARATOR = "；";
constexpr std::string_view ROUTE_LABEL_SEPARATOR = " · ";

// Requirement margins share the odds words at thresholds of their own.
std::string margin_word(std::int64_t margin) {
  // Tested from the top down, so each line relies on the ones before it: by the time margin >= -2
  // is asked, just -1 and -2 can still match, and -3 or lower falls to the last word.
  if (margin >= 5) return "胜券在握";
  if (margin >= 3) return "胸有成竹";
  if (margin == 2) return "胜负可期";
  if (margin == 1) return "小有把握";
  if (margin == 0) return "艰险难料";
  if (margin >= -2) return "凶多吉少";
  return "九死一生";
}

// Route requirement keys and the reason each gives, tested in this order.
struct RouteReason {
  // Shorter key lists are padded with empty strings to fill the three slots. No key stands in two
  // rows, so a requirement key leads to one label at most.
  std::array<std::string_view, 3> keys;
  std::string_view label;
};
constexpr std::array<RouteReason, 5> ROUTE_REASONS = {{
    {{"combat_power_state", "combat_power_states", ""}, "战力路线"},
    {{"fortune_abundant", "fortune_grade", "fortune_grades"}, "机缘路线"},
    {{"cultivation_progress_min", "", ""}, "修为进度达标"},
    {{"lifespan_state", "", ""}, "寿元状态路线"},
    {{"inner_demon_state", "inner_demon_states", ""}, "道心状态路线"},
}};

// The full-width bracket is also a marker: format_choice_parts looks for it to tell whether the
// text already carries a word.
std::string bracketed(std::string_view text, std::string_view word) {
  return tfmt("%s（%s）", std::string(text), std::string(word));
}

// The separator goes in without a look at the piece, so callers must not pass an empty one onto a
// filled hint, or it would end in a bare separator.
void append_hint(std::string& hint, std::string_view piece) {
  if (hint.empty()) {
    hint = std::string(piece);
    return;
  }
  hint = text::trim(hint);
  hint += HINT_SEPARATOR;
  hint += piece;
}

// Whether the requirement is met, by the stat the requirement names.
bool requirement_met(const Json& require, const Json& character, const Json& card, bool as_combat) {
  // Scales gte up to the character's numbers, where hint_requirement_margin scales the stat down
  // and rounds it, so the two can differ near the line. Power 260 at scale 100 against gte 3 has
  // margin 0 (2.6 rounds to 3), yet is not met here, as 260 is below 300.
  const std::string stat = json::get_string(require, "stat");
  const double gte = static_cast<double>(json::get_int(require, "gte"));
  // as_combat measures combat power whatever stat the requirement names; base_text_and_hint asks
  // for it when the option's check is a combat one.
  if (as_combat || stat == "combat_power")
    return hint_combat_with_possessions(character) >=
           static_cast<double>(round_half_away(gte * hint_combat_scale(character, card)));
  const Json& stats = json::object_ref(character, "stats");
  const double value = json::has(stats, stat) ? static_cast<double>(json::get_int(stats, stat)) : -1.0;
  if (stat == "fortune") return value >= static_cast<double>(round_half_away(gte * hint_fortune_scale(character, card)));
  return value >= gte;
}

// The lethal or lifespan warning under an unmet requirement; fail_effects only.
std::string margin_hint(const Json& option, std::int64_t margin) {
  if (margin >= 0) return "";
  const Json& fail = json::array_ref(option, "fail_effects");
  // Death is looked for across the whole list before any lifespan loss, so the graver warning wins
  // whatever the order of effects. A loss of exactly 15 years already warns; 14 does not.
  if (hint_effects_force_ending(fail)) return std::string(LETHAL_HINT);
  for (const Json& e : fail)
    if (json::get_string(e, "stat") == "lifespan" &&
        json::get_int(e, "delta") <= -BreakthroughEvent::FAILURE_LIFESPAN_PREVIEW_THRESHOLD)
      return std::string(BreakthroughEvent::FAILURE_LIFESPAN_PREVIEW_TEXT);
  return "";
}

std::string odds_form(const std::string& text, const Json& check, const Json& character, const Json& card) {
  const double rate = hint_combat_check_rate(check, character, card);
  // A rate of 1 or more gets its own word instead of one from the odds table.
  return bracketed(text, rate >= 1.0 ? std::string(CERTAIN_WIN_WORD) : CombatTable::odds_label(rate));
}

// The text and first hint, by the first case of the option's shape that applies.
std::pair<std::string, std::string> base_text_and_hint(const Json& option, const Json& character, const Json& card) {
  const std::string text = json::get_string(option, "text");
  // A breakthrough rate outranks the requirement and the check. If the rate is missing or
  // negative, the text stays bare and the extra words are dropped too.
  if (const Json* rate_hint = json::find(option, "breakthrough_rate_hint"); rate_hint && rate_hint->is_object()) {
    const double rate = json::get_real(*rate_hint, "rate", -1.0);
    if (rate < 0.0) return {text, ""};
    return {bracketed(text, CombatTable::odds_band_label(rate)), text::trim(json::get_string(*rate_hint, "extra"))};
  }
  const Json* require = json::find(option, "require");
  const Json* check = json::find(option, "check");
  const bool check_is_record = check && check->is_object();
  const std::string check_stat = check_is_record ? json::get_string(*check, "stat") : "";
  if (require && require->is_object()) {
    // Once the requirement is met, what matters is the fight, so the odds of the check are shown.
    // If it is not met, the code falls through to the margin word below.
    const bool met_as_combat = check_stat == "combat_power" && requirement_met(*require, character, card, true);
    if (met_as_combat) return {odds_form(text, *check, character, card), ""};
    if (check_stat == "fortune" && requirement_met(*require, character, card, false))
      return {text, std::string(FORTUNE_HINT)};
    // Reached by unmet requirements and also by met ones whose check is neither combat nor
    // fortune, so a plain requirement passed by 3 still shows its word.
    const std::int64_t margin = hint_requirement_margin(*require, character, card);
    return {bracketed(text, margin_word(margin)), margin_hint(option, margin)};
  }
  if (check_stat == "combat_power") return {odds_form(text, *check, character, card), ""};
  if (!check_is_record) return {text, ""};
  const Json* adjust = json::find(*check, "fortune_adjust");
  // A random chance counts as touched by fortune just when its adjust profile is one the fortune
  // table knows.
  if (json::get_string(*check, "type") == "random_chance" && adjust && adjust->is_string() &&
      FortuneTable::is_valid_fortune_adjust_profile(adjust->get_ref<const std::string&>()))
    return {text, std::string(FORTUNE_HINT)};
  if (check_stat == "fortune") return {text, std::string(FORTUNE_HINT)};
  return {text, ""};
}

std::vector<std::string> route_labels(const Json& preview) {
  std::vector<std::string> labels;
  for (const Json& matched : json::array_ref(preview, "matched")) {
    const Json& requirements = json::object_ref(matched, "requirements");
    for (auto it = requirements.begin(); it != requirements.end(); ++it) {
      for (const RouteReason& reason : ROUTE_REASONS) {
        if (std::find(reason.keys.begin(), reason.keys.end(), it.key()) == reason.keys.end()) continue;
        // Several keys can share a reason, such as fortune_grade and fortune_abundant, so each
        // label is listed once, at its first match.
        if (std::find(labels.begin(), labels.end(), reason.label) == labels.end())
          labels.emplace_back(reason.label);
        break;
      }
    }
  }
  return labels;
}

}  // namespace

// Builds the hint in a set order: the base hint, the fortune echo, the route reasons, then the
// lethal warning put in front and the resource note at the end. Moving a step changes what the
// player reads first.
ChoiceParts format_choice_parts(const Json& option, const Json& character, const Json& card) {
  auto [text, hint] = base_text_and_hint(option, character, card);
  if (const Json* echo = json::find(option, "fortune_feedback"); echo && echo->is_object()) {
    std::string label = text::trim(json::get_string(*echo, "display_hint"));
    if (label.empty()) label = std::string(FORTUNE_ECHO_LABEL);
    // A text that already has a bracket keeps it, so odds or margin words are not followed by a
    // second bracket; the echo then shows in the hint alone.
    if (!text::contains(text, "（")) text = bracketed(text, label);
    if (hint.empty())
      hint = std::string(FORTUNE_ECHO_HINT);
    else if (!text::contains(hint, FORTUNE_ECHO_HINT))
      append_hint(hint, FORTUNE_ECHO_HINT);
  }
  if (const Json* preview = json::find(option, "route_capability_preview");
      preview && preview->is_object() && json::get_bool(*preview, "declared")) {
    const std::vector<std::string> labels = route_labels(*preview);
    if (!labels.empty()) append_hint(hint, tfmt("可选原因：%s", text::join(labels, ROUTE_LABEL_SEPARATOR)));
  }
  ChoiceParts parts;
  parts.danger_level = choice_danger_level(option, character, card);
  const Json* rate_hint = json::find(option, "breakthrough_rate_hint");
  // Breakthrough options skip both the lethal warning and the resource note; their hint starts
  // from the extra words of the rate record.
  if (!(rate_hint && rate_hint->is_object())) {
    // The search for 身死 avoids saying it twice, since margin_hint may have put the lethal warning
    // in already. This test also covers on_failure effects, which margin_hint does not read.
    if (json::has(option, "check") && hint_forced_ending_on_failure(option) && !text::contains(hint, "身死"))
      hint = hint.empty() ? std::string(LETHAL_HINT) : std::string(LETHAL_HINT) + std::string(HINT_SEPARATOR) + hint;
    const std::string resource = OriginLedgerDisplay::choice_hint(option, character);
    if (!resource.empty()) append_hint(hint, resource);
  }
  parts.text = std::move(text);
  parts.hint = std::move(hint);
  return parts;
}

// The level before the character's origin counts: 0, 1 or 2, with the gravest cases tested first.
// A margin of -2 or lower gives 2, while -1 and 0 give 1. A positive margin decides nothing, and
// the check and the costs are still looked at.
std::int64_t choice_danger_level_base(const Json& option, const Json& character, const Json& card) {
  if (hint_forced_ending_on_failure(option)) return 2;
  const Json& require = json::object_ref(option, "require");
  if (!json::get_string(require, "stat").empty()) {
    const std::int64_t margin = hint_requirement_margin(require, character, card);
    if (margin <= -2) return 2;
    if (margin <= 0) return 1;
  }
  // A combat check adds danger just when it is marked hard and can still be lost; a rate of 1 or
  // more passes on to the costs.
  const Json& check = json::object_ref(option, "check");
  if (json::get_string(check, "stat") == "combat_power" && json::get_string(check, "difficulty") == "hard" &&
      hint_combat_check_rate(check, character, card) < 1.0)
    return 1;
  return hint_significant_cost(option) ? 1 : 0;
}

// For the rural origin a level of 1 becomes 2, and 2 stays at the cap. A level of 0 is not raised,
// so harmless options look the same for every origin.
std::int64_t choice_danger_level(const Json& option, const Json& character, const Json& card) {
  const std::int64_t base = choice_danger_level_base(option, character, card);
  if (base >= 1 && json::get_string(character, "origin_id") == "rural") return std::min<std::int64_t>(2, base + 1);
  return base;
}

}  // namespace xianlu::ChoiceHintFormatter
