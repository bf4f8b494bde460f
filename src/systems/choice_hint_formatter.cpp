// The danger level of an option, from its failure effects, its requirement
// margin, its combat check and its costs.

#include "systems/choice_hint_formatter.h"

#include <algorithm>
#include <array>
#include <string>
#include <utility>

#include "systems/numeric_model.h"

namespace xianlu::ChoiceHintFormatter {

namespace {

// hint_injury_penalty returns the first tag that matches, so the order decides: entries run from
// the largest penalty down, and a character with both 婴伤 and 经脉受损 gets 0.06, neither 0.05 nor a
// sum. Place a new entry by its size.
constexpr std::array<std::pair<std::string_view, double>, 3> HINT_INJURY_PENALTIES = {
    {{"根基受损", 0.08}, {"婴伤", 0.06}, {"经脉受损", 0.05}}};

bool hint_effects_force_ending(const Json& effects) {
  if (!effects.is_array()) return false;
  return std::any_of(effects.begin(), effects.end(),
                     [](const Json& e) { return json::get_string(e, "type") == "forced_ending"; });
}

// The count is held to at least 1 because std::clamp needs an upper bound no lower than its lower
// one; a count of 0 leaves the range 0 to 0.
std::int64_t hint_realm(const Json& character) {
  const std::int64_t count = std::max<std::int64_t>(1, NumericModel::get_realm_count());
  return std::clamp<std::int64_t>(json::get_int(character, "realm"), 0, count - 1);
}

double hint_combat_with_possessions(const Json& character) {
  const Json& stats = json::object_ref(character, "stats");
  double combat = static_cast<double>(json::get_int(stats, "combat_power"));
  if (json::get_bool(character, "stats_are_live")) return combat;
  double k = NumericModel::get_combat_scale_for_realm(hint_realm(character));
  if (k <= 0.0) k = 1.0;
  // Each possession is rounded on its own before it is added: at a scale of 1, two with a base of
  // 1.4 add 1 + 1 = 2, where rounding their sum would give 3.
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

// How far the character stands above the required amount, negative when short. The scaled stat is
// rounded before gte is taken off: combat 124 at scale 10 against gte 15 gives 12 - 15 = -3. A
// scale of zero or less counts as 1, which keeps the division defined.
std::int64_t hint_requirement_margin(const Json& require, const Json& character, const Json& card) {
  const std::string stat = json::get_string(require, "stat");
  const std::int64_t gte = json::get_int(require, "gte");
  const std::string stage = json::get_string(card, "stage");
  const Json& stats = json::object_ref(character, "stats");
  if (stat == "combat_power") {
    const double scale = stage.empty() ? NumericModel::get_combat_scale_for_realm(hint_realm(character))
                                       : NumericModel::get_combat_scale_for_stage(stage);
    return round_half_away(hint_combat_with_possessions(character) / (scale > 0.0 ? scale : 1.0)) - gte;
  }
  if (stat == "fortune") {
    double scale = 1.0;
    if (!stage.empty()) {
      scale = NumericModel::get_fortune_check_divisor(stage);
    } else {
      const std::int64_t realm = json::get_int(character, "realm");
      // Realms 2 to 5 read their own reference and every other value reads entry 0. The scale is
      // relative to entry 1, so references of 30 and 10 divide the fortune by 3.
      const std::int64_t r = realm >= 2 && realm <= 5 ? realm : 0;
      const double ref1 = NumericModel::get_fortune_judge_ref(1);
      scale = ref1 > 0.0 ? NumericModel::get_fortune_judge_ref(r) / ref1 : 1.0;
    }
    return round_half_away(static_cast<double>(json::get_int(stats, "fortune")) / (scale > 0.0 ? scale : 1.0)) - gte;
  }
  // A stat the character lacks counts as -1, so even gte 0 leaves a margin of -1.
  return (json::has(stats, stat) ? json::get_int(stats, stat) : -1) - gte;
}

bool hint_significant_cost(const Json& option) {
  for (const Json& e : json::array_ref(option, "effects")) {
    if (json::get_string(e, "type") != "stat_delta") continue;
    const std::string stat = json::get_string(e, "stat");
    const std::int64_t delta = json::get_int(e, "delta");
    // Inner demon harms by rising, the other three by falling. Each effect is judged alone: two
    // lifespan losses of 2 do not add up to a significant cost.
    if (stat == "inner_demon" && delta >= 3) return true;
    if ((stat == "lifespan" || stat == "cultivation" || stat == "combat_power") && delta <= -3) return true;
  }
  return false;
}

}  // namespace

// The tests run in order and the first that holds decides, so a forced ending outranks a
// requirement that is comfortably met. Failure effects are looked for in both places an option may
// keep them.
std::int64_t choice_danger_level_base(const Json& option, const Json& character, const Json& card) {
  if (hint_effects_force_ending(json::get_array(option, "fail_effects")) ||
      hint_effects_force_ending(json::get_array(json::object_ref(option, "on_failure"), "effects")))
    return 2;
  const Json& require = json::object_ref(option, "require");
  if (!json::get_string(require, "stat").empty()) {
    const std::int64_t margin = hint_requirement_margin(require, character, card);
    // With gte 10, a scaled stat of 8 gives level 2, while 9 and 10 give 1; from 11 on, the combat
    // check and the costs still have their say.
    if (margin <= -2) return 2;
    if (margin <= 0) return 1;
  }
  const Json& check = json::object_ref(option, "check");
  if (json::get_string(check, "stat") == "combat_power" && json::get_string(check, "difficulty") == "hard") {
    std::string stage = json::get_string(card, "stage");
    if (stage.empty()) stage = NumericModel::get_realm_id(hint_realm(character));
    const double rate = NumericModel::get_combat_check_rate(
        hint_combat_with_possessions(character), stage, "hard",
        json::get_int(json::object_ref(character, "stats"), "inner_demon"), hint_injury_penalty(character));
    if (rate < 1.0) return 1;
  }
  return hint_significant_cost(option) ? 1 : 0;
}

std::int64_t choice_danger_level(const Json& option, const Json& character, const Json& card) {
  const std::int64_t base = choice_danger_level_base(option, character, card);
  // Only a level already at 1 or more is raised: 1 becomes 2, 2 stays at the cap, and 0 stays 0.
  if (base >= 1 && json::get_string(character, "origin_id") == "rural") return std::min<std::int64_t>(2, base + 1);
  return base;
}

}  // namespace xianlu::ChoiceHintFormatter
