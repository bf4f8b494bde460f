/*
 * Turns the live game state into what the character panel shows: texts, colours, tooltips and bar
 * values. Each function reads the state through a const reference and keeps nothing between calls,
 * so a result describes only the moment it was asked for. stat_tooltip hands lifespan and
 * cultivation to builders of their own, and realm_bar takes its colour from terminal_fill. At the
 * end of the realm ladder the wording splits between the demon path, the xu talent and the
 * ordinary ending.
 */
#include "ui_rules/run/character_panel_rules.h"

#include <algorithm>
#include <vector>

#include "core/format.h"
#include "core/json.h"
#include "core/text.h"
#include "data/combat_table.h"
#include "data/fortune_table.h"
#include "data/rarity_table.h"
#include "data/realm_table.h"
#include "state/game_state.h"
#include "endings/late_game_ascension.h"
#include "endings/late_game_tribulation.h"
#include "numeric/numeric_model_chains.h"
#include "numeric/numeric_model_quality.h"
#include "numeric/numeric_model_realms.h"

namespace xianlu::CharacterPanelRules {

namespace {

// Text that does not parse gives a default Rgba instead of an error.
Rgba hex(std::string_view text) { return Rgba::parse(text).value_or(Rgba{}); }

bool is_xu(const GameState& state) {
  return json::get_text(state.get_character_summary(), "talent_id") == XU_TALENT_ID;
}

// Realm indices count from 0, so with ten realms index 9 is the top; an index beyond it also
// counts as top.
bool at_top_realm(const GameState& state) { return state.get_realm_index() >= NumericModel::get_realm_count() - 1; }

// Blends all four channels, alpha included; the clamp keeps the result between the two colours.
Rgba mix(Rgba a, Rgba b, double t) {
  t = std::clamp(t, 0.0, 1.0);
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

std::string join(const std::vector<std::string>& parts, std::string_view sep) {
  std::string out;
  for (const std::string& p : parts) {
    if (!out.empty()) out += sep;
    out += p;
  }
  return out;
}

std::string lifespan_tooltip(const GameState& state) {
  const std::int64_t bonus = state.get_hard_limit_bonus();
  const std::int64_t current = state.get_realm_index();
  std::vector<std::string> limits;
  for (std::int64_t i = 0; i < NumericModel::get_realm_count(); ++i) {
    const std::string name = NumericModel::get_realm_name(i);
    const std::int64_t limit = NumericModel::get_hard_age_limit(i);
    // The bonus shows only on the current realm's entry: a limit of 100 with a bonus of 20 reads
    // 120 followed by +20, while the other realms keep their plain limits.
    limits.push_back(i == current && bonus > 0 ? tfmt("%s %d（逆天 +%d）", name, limit + bonus, bonus)
                                               : tfmt("%s %d", name, limit));
  }
  std::string tip = "剩余寿命（年）。事件、突破失败与燃寿会折损；耗尽即寿终正寝。\n各境硬寿限：" +
                    join(limits, " / ") + "。";
  if (bonus > 0) tip += tfmt("\n本境硬限已被顶高 %d 年——这笔账，破境时从下一境的寿元里还。", bonus);
  return tip;
}

std::string cultivation_tooltip(const GameState& state) {
  const std::int64_t realm = state.get_realm_index();
  const bool initiated = state.is_dao_initiated();
  // This comes before the threshold lookup: a mortal who is not yet initiated sees only the
  // foundation text, while an initiated one goes on to the normal progress line.
  if (realm == 0 && !initiated) return "根基积累（凡人期未入道）。机缘具足时，它是叩问仙门的底气。";
  const std::int64_t value = state.get_stat("cultivation");
  const std::int64_t threshold = NumericModel::get_transition_cultivation_threshold(realm, initiated);
  // A positive threshold means there is a next breakthrough to count towards. Everything below
  // handles the case without one, where progress is measured against the terminal cap.
  if (threshold > 0)
    return tfmt("距下次突破的进度（%d / %d）。突破成功后清零，寿元按新境界回填。", value, threshold);

  // The summary is a copy: held here, or the loop would read its freed tags.
  const Json summary = state.get_character_summary();
  const std::vector<std::string> tags = json::string_list(json::array_ref(summary, "tags"));
  const std::string name = RealmTable::get_display_name(realm, tags);
  const std::int64_t cap = NumericModel::get_st_terminal_cap();
  std::string tip = state.is_demon_path_active()
                        ? tfmt("%s无下一境：修为蓄至 %d 方可问天——登台、立统、割据，都排在这一线之后。", name, cap)
                    : is_xu(state) ? tfmt("%s无下一境：修为蓄至 %d 渐闻潮声——归墟或灵界一游，去留在你。", name, cap)
                                   : tfmt("%s无下一境：修为蓄至 %d 引动天劫，渡劫飞升收官。", name, cap);
  const Json live = state.get_character_with_live_stats();
  // Reaching the cap brings the full review with the guarantee line and its gap line; one point
  // short of it, the tooltip only names the weak dimensions.
  if (value >= cap) {
    std::string review = LateGameDefinitions::tribulation_review_block(live);
    if (review.empty()) review = "渡劫总评：八维暂无单薄处。";
    // Both lines keep their place even when one is empty.
    tip += "\n" + review + "\n" + LateGameDefinitions::tribulation_guarantee_line(live) + "\n" +
           LateGameDefinitions::tribulation_guarantee_gap_line(live);
  } else {
    const std::vector<std::string> weak = LateGameDefinitions::tribulation_weak_dimension_labels(live);
    tip += weak.empty() ? "\n渡劫总评：八维暂无单薄处。" : "\n渡劫总评（稍显单薄处：" + join(weak, "、") + "）。";
  }
  return tip;
}

}  // namespace

std::string age_badge_text(std::int64_t age) { return tfmt("%d岁", std::max<std::int64_t>(0, age)); }

std::string name_text(const GameState& state) {
  const std::string name = GameState::resolve_display_name(state.get_character_summary());
  return name.empty() ? "---" : name;
}

// Terminal readiness has three wordings, with the xu talent tested before the demon path. A phase
// not listed here, including an empty one, reads as the first stage.
std::string phase_label(const GameState& state) {
  const Json stage = state.get_realm_stage_state();  // a copy: the view below reads into it
  const std::string_view phase = json::get_text(stage, "phase");
  if (phase == "middle") return "中境";
  if (phase == "late") return "后境";
  if (phase == "breakthrough_ready") return "待破境";
  if (phase == "terminal_ready") {
    if (is_xu(state)) return "潮声渐近";
    return state.is_demon_path_active() ? "问天之期" : "天劫将至";
  }
  return "初境";
}

std::string realm_badge_text(const GameState& state) {
  std::string realm = json::get_string(state.get_character_summary(), "realm");
  if (realm.empty()) realm = "凡人";
  return realm + "·" + phase_label(state);
}

Rgba realm_badge_colour(const GameState& state, const Theme& theme) {
  const std::string rarity = RarityTable::get_realm_rarity(state.get_realm_index());
  // The first table entry is the fallback, kept when no id in the table matches the realm's
  // rarity.
  Rgba colour = Rgba::from_rgb(RarityTable::RARITY_COLORS[0].second);
  for (const auto& [id, rgb] : RarityTable::RARITY_COLORS)
    if (id == rarity) colour = Rgba::from_rgb(rgb);
  return theme.ink ? colour.mixed(theme.primary_text, REALM_BADGE_INK_MIX) : colour;
}

// The warning reds are tested first, so they win over the theme: a lifespan of 14 is red and 15 is
// not, while inner demon turns red at exactly 20. Stats without a rule, and combat power that is
// not strong for the realm, end at the body text colour.
Rgba stat_colour(const GameState& state, std::string_view stat_name, const Theme& theme) {
  const std::int64_t value = state.get_stat(stat_name);
  const std::int64_t realm = state.get_realm_index();
  if (stat_name == "lifespan" && value < LIFESPAN_RED_BELOW) return hex("#D86A5F");
  if (stat_name == "inner_demon" && value >= INNER_DEMON_RED_THRESHOLD) return hex("#D86A5F");
  if (stat_name == "fortune") {
    // The grade is relative to the realm, so the same fortune value can lose this colour after a
    // breakthrough. A ratio of exactly 1 already counts as fated, matching the extra line in the
    // tooltip.
    if (FortuneTable::get_fortune_grade(value, realm).ratio >= 1.0)
      return hex(theme.ink ? FORTUNE_FATED_COLOR_JIAOMO : FORTUNE_FATED_COLOR);
    return hex(theme.ink ? "#287A6E" : "#53C6B8");
  }
  if (stat_name == "cultivation") return hex(theme.ink ? "#8A5E28" : "#F0D58C");
  if (stat_name == "combat_power" && CombatTable::is_combat_strong_in_realm(value, realm))
    return hex(theme.ink ? COMBAT_STRONG_COLOR_JIAOMO : COMBAT_STRONG_COLOR);
  return theme.ink ? theme.primary_text : hex("#F1E8D0");
}

// Uses the same fortune ratio and combat strength tests as stat_colour, so a highlighted value and
// its extra sentence appear together; change both in step.
std::string stat_tooltip(const GameState& state, std::string_view stat_name) {
  const std::int64_t realm = state.get_realm_index();
  if (stat_name == "fortune") {
    const FortuneTable::FortuneGrade grade = FortuneTable::get_fortune_grade(state.get_stat("fortune"), realm);
    std::string tip = tfmt("本境参考机缘 %d。天时随境而异：机缘愈近本境之望，仙缘愈盛；入境后需再积累方回盛境。",
                           FortuneTable::get_fortune_reference(realm));
    tip += "\n当前档位：" + (grade.label.empty() ? std::string("有缘") : grade.label);
    if (grade.ratio >= 1.0) tip += "\n" + std::string(FORTUNE_FATED_LINE);
    return tip;
  }
  if (stat_name == "lifespan") return lifespan_tooltip(state);
  if (stat_name == "cultivation") return cultivation_tooltip(state);
  if (stat_name == "combat_power") {
    const std::int64_t power = state.get_stat("combat_power");
    std::string tip = "武斗与冒险的底气。部分选项要求战力达标（不达标可避开，或赌失败后果）。";
    // Without a positive combat reference the realm has nothing to grade against, so the tooltip
    // stops at the general text.
    if (CombatTable::get_combat_reference(realm) > 0) {
      tip += "\n当前战力档位：" + CombatTable::get_combat_grade_label(power, realm) + "。";
      if (CombatTable::is_combat_strong_in_realm(power, realm)) tip += "\n放眼本境已属强者，直面争斗更有底气。";
    }
    return tip;
  }
  if (stat_name == "inner_demon") return "道心的裂痕。事件与突破失败会累积；逢心魔试炼可大幅化解，积重难返则走火入魔。";
  return "";
}

// Visibility depends only on the inner demon value, which must be at least 20; the tint is worked
// out even for a hidden badge.
CapBadge cap_badge(const GameState& state) {
  CapBadge badge;
  badge.visible = state.get_stat("inner_demon") >= INNER_DEMON_RED_THRESHOLD;
  // On the demon path the badge takes its own tint and returns early, so no death threshold is
  // shown and the number stays 0.
  if (state.is_demon_path_active()) {
    badge.tint = CAP_BADGE_TINT_DEMON;
    return badge;
  }
  const std::int64_t stage = state.demon_stain_stage();
  // A lower grey level is darker: stages below 2 keep 1.0, stage 2 gives 0.72, and stage 3 or
  // above gives 0.5.
  badge.tint = stage >= 3 ? CAP_BADGE_TINT_STAGE3 : stage >= 2 ? CAP_BADGE_TINT_STAGE2 : 1.0;
  badge.number_visible = true;
  // The threshold is looked up only for a visible badge; a hidden one leaves the number at 0
  // although number_visible is true.
  if (badge.visible) badge.number = state.get_effective_demon_death_threshold();
  return badge;
}

// Each half of the bar runs its own blend, and both meet at pure ink at 0.5. A ratio of 0.25 lies
// halfway from mist to ink, and 0.75 halfway from ink to storm. Ratios outside 0 to 1 take the end
// colours.
Rgba terminal_fill(double ratio) {
  const double r = std::clamp(ratio, 0.0, 1.0);
  if (r <= 0.5) return mix(hex(TERMINAL_FILL_MIST), hex(TERMINAL_FILL_INK), r / 0.5);
  return mix(hex(TERMINAL_FILL_INK), hex(TERMINAL_FILL_STORM), (r - 0.5) / 0.5);
}

RealmBar realm_bar(const GameState& state) {
  RealmBar bar;
  const std::int64_t d = state.get_realm_progress_denominator();
  const double r = state.get_realm_progress_ratio();
  bar.visible = d > 0;
  bar.value = r * 100.0;
  // Below the top realm the bar keeps its defaults: empty tooltip, theme fill and no pulse. A
  // denominator of 0 or less also hides it.
  if (d <= 0 || !at_top_realm(state)) return bar;

  const std::int64_t c = state.get_stat("cultivation");
  // Here the xu talent is tested before the demon path, so a character with both gets the xu
  // tooltip. `full` switches the wording at a ratio of 1; the demon tooltip has one wording for
  // both.
  const bool xu = is_xu(state), demon = state.is_demon_path_active(), full = r >= 1.0;
  if (xu)
    bar.tooltip = tfmt("潮声渐近 %d / %d\n", c, d) +
                  (full ? std::string("去留之间，天也不催你：兴尽则返，未尽便去灵界接着逛。")
                        : tfmt("%s无下一境——修为攒的是归期。攒满之日，潮声可闻。", state.get_realm_name()));
  else if (demon)
    bar.tooltip = tfmt("魔功渐盛 %d / %d\n天魔之境无下一境。问天之期渐近，终局将启。", c, d);
  else
    bar.tooltip = tfmt("终局准备 %d / %d\n", c, d) +
                  (full ? "劫云已停在天上。渡劫窗口将启，岁月每过一分，心魔便深一分。"
                        : "化神无下一境——修为攒的是终局准备。攒满之日，劫云停在天上。");
  bar.terminal_fill = true;
  bar.fill = terminal_fill(r);
  // Only the ordinary ending pulses, and only while the bar is full and the terminal state is
  // still pending; any other state ends the pulse at the next call.
  bar.pulse = full && !demon && !xu && state.breakthroughs().get_terminal_state() == "pending";
  return bar;
}

}  // namespace xianlu::CharacterPanelRules
