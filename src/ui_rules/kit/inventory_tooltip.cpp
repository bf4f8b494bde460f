/*
 * Composes the tooltip texts of tags and possessions, one fact per line. possession_tooltip picks
 * the layout by content type, and whatever has no layout of its own goes to the general one;
 * tag_tooltip sets the breakthrough-assist line above the tag's own text. The layouts read the
 * current run through _state and wording from the definition tables, then join their lines with
 * newlines. Optional parts come back as empty strings when they do not apply, and the caller
 * leaves their line out.
 */
#include "ui_rules/kit/inventory_tooltip.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/format.h"
#include "core/text.h"
#include "data/possession_definitions.h"
#include "data/rarity_table.h"
#include "data/skill_archetypes.h"
#include "data/stat_table.h"
#include "state/game_state.h"
#include "endings/late_game_ascension.h"
#include "endings/late_game_inner_demon.h"
#include "endings/late_game_tribulation.h"
#include "numeric/numeric_model.h"

namespace xianlu {

namespace {

constexpr std::string_view DOT = " · ";

std::string rarity_of(const Json& possession) {
  // An absent rarity and an empty one both count as white before the name is normalised.
  const std::string raw = json::get_string(possession, "rarity", "white");
  return RarityTable::normalize_rarity(raw.empty() ? "white" : raw);
}

std::string rarity_name(const std::string& rarity) {
  return std::string(RarityTable::table_get(RarityTable::RARITY_DISPLAY_NAMES, rarity, std::string_view("凡品")));
}

// The modifier lines, or nothing for an empty record.
void add_modifier_lines(std::vector<std::string>& lines, const Json& modifiers) {
  if (modifiers.is_object() && !modifiers.empty()) lines.push_back(StatTable::format_stat_modifiers(modifiers));
}

std::string percent_part(const char* label, double fraction) {
  // A fraction of practically zero gives no text, which format_trio_parts takes as a part to skip.
  // Otherwise 0.125 becomes 12.5 and is shown rounded as "+13%".
  if (std::fabs(fraction) <= 0.0001) return "";
  return tfmt("%s +%d%%", label, round_half_away(fraction * 100.0));
}

}  // namespace

// The consumed state is asked first, so a spent assist never shows the pending line. An empty
// result means that the tag has no assist line at all.
std::string InventoryTooltip::assist_line(const std::string& tag) const {
  if (_state.gate_assists().is_assist_consumed(tag)) {
    for (const Json& entry : _state.gate_assists().get_consumed_assists()) {
      // The entry of this tag names the gate it was spent on. When no entry matches or the gate
      // has no display name, the wording without a gate is used.
      if (json::get_string(entry, "name") != tag) continue;
      const std::string realm = GateAssists::assist_gate_display_name(json::get_string(entry, "target"));
      return realm.empty() ? "已用于破境" : tfmt("已用于%s破境", realm);
    }
    return "已用于破境";
  }
  // Tags without assist data stop here, before the pending summary is fetched.
  if (NumericModel::get_assist_variant_info(tag).empty()) return "";
  const Json summary = _state.gate_assists().get_pending_assist_summary();
  const std::string gate = json::get_string(summary, "gate_name");
  const std::vector<std::string> names = json::string_list(json::array_ref(summary, "names"));
  // The promise of a bonus is shown only when a gate is pending and this tag is among the assists
  // listed for it.
  if (gate.empty() || std::find(names.begin(), names.end(), tag) == names.end()) return "";
  return tfmt("破境助力（%s）：冲关时耗尽，把握 +%d%%", gate, NumericModel::get_assist_variant_display_rate(tag));
}

std::string InventoryTooltip::tag_tooltip(const std::string& tag) const {
  std::vector<std::string> lines;
  if (std::string assist = assist_line(tag); !assist.empty()) lines.push_back(std::move(assist));
  lines.push_back(LateGameDefinitions::tag_tooltip_text(tag, _state.get_tag_applied_modifiers(tag)));
  if (std::string note = LateGameDefinitions::origin_tag_tooltip_note(tag, _state.ledgers().get_royal_seal_ledger());
      !note.empty())
    lines.push_back(std::move(note));
  return text::join(lines, "\n");
}

std::string InventoryTooltip::possession_tooltip(const Json& possession) const {
  const std::string type = json::get_string(possession, "content_type");
  if (type == "possessions") {
    const std::string relic_id = PossessionDefinitions::resolve_setup_id_for_possession(possession);
    // A possession that resolves to no relic leaves the chain here and gets the general tooltip at
    // the end.
    if (!PossessionDefinitions::is_none(relic_id)) return relic_tooltip(possession, relic_id);
  } else if (type == "skills") {
    return skill_tooltip(possession);
  } else if (type == "talismans") {
    return talisman_tooltip(possession);
  }
  return other_tooltip(possession);
}

std::string InventoryTooltip::relic_tooltip(const Json& possession, const std::string& relic_id) const {
  const Json use = _state.relics().get_prelude_relic_state(relic_id);
  // The bounds make an absent use record read as a relic with one use, none of it spent.
  const std::int64_t total = std::max<std::int64_t>(1, json::get_int(use, "uses_total", 1));
  const std::int64_t used = std::max<std::int64_t>(0, json::get_int(use, "uses_used", 0));
  std::string status = "尚可护身";
  // The triggered flag outranks the counts. A partial count appears only for relics with several
  // uses: 1 of 3 gives "已用 1/3".
  if (json::get_bool(use, "triggered"))
    status = "已用尽";
  else if (total > 1 && used > 0)
    status = tfmt("已用 %d/%d", used, total);
  const Json def = PossessionDefinitions::get_definition(relic_id);
  std::vector<std::string> lines = {"所持", rarity_name(rarity_of(possession)) + std::string(DOT) + status,
                                    json::get_string(def, "effect_text")};
  const std::string limit = json::get_string(def, "limit_text");
  // The limit text is left out for passive relics even when the definition has one.
  if (!limit.empty() && !PossessionDefinitions::is_passive_relic(relic_id)) lines.push_back(limit);
  add_modifier_lines(lines, _state.get_possession_stat_modifiers(possession));
  return text::join(lines, "\n");
}

std::string InventoryTooltip::skill_tooltip(const Json& possession) const {
  const std::string stage = json::get_string(possession, "stage");
  // An empty stage or archetype gets a fixed label here, so the lookups are made only with a real
  // key.
  const std::string stage_label = stage.empty() ? "未入阶" : SkillDefinitions::get_stage_label(stage);
  const std::string archetype = json::get_string(possession, "archetype");
  const std::string theme = archetype.empty() ? "无名功法" : SkillDefinitions::get_archetype_theme(archetype);
  std::vector<std::string> lines;
  lines.push_back(_state.skills_held().is_active_skill(possession) ? "功法 · 主修" : "功法");
  lines.push_back(stage_label + std::string(DOT) + theme + std::string(DOT) + rarity_name(rarity_of(possession)));
  // Rewards that are absent or no object are replaced by an empty object, so the value line is
  // always computed from an object.
  const Json* rewards = json::find(possession, "stage_rewards");
  const std::string value_line = SkillDefinitions::current_stage_value_line(
      archetype, stage, json::get_real(possession, "passive_scale", 1.0),
      NumericModel::get_combat_scale_for_realm(_state.get_realm_index()),
      rewards && rewards->is_object() ? *rewards : Json::object(), json::get_bool(possession, "stage_rewards_base"));
  lines.push_back(value_line.empty() ? "无被动加成" : value_line);
  const double scale = json::get_real(possession, "cultivation_scale", 1.0);
  // A scale of 1 is neutral and also the default; differences up to 0.005 get no line. A scale of
  // 1.2 shows "易修" with +20%, one of 0.9 shows "难修" with -10%, where the minus comes from the
  // number itself.
  if (std::fabs(scale - 1.0) > 0.005) {
    const std::int64_t p = round_half_away((scale - 1.0) * 100.0);
    lines.push_back(tfmt("%s：岁月修行速度 %s%d%%", scale > 1.0 ? "易修" : "难修", p > 0 ? "+" : "", p));
  }
  add_modifier_lines(lines, _state.get_possession_stat_modifiers(possession));
  std::string out = text::join(lines, "\n");
  // An empty contribution means the skill is outside the three counted slots. A weight of 1 or
  // more marks the full-value slot, whose tooltip also lists what the side skills add; a smaller
  // weight shows this skill's own reduced share.
  const Json contribution = _state.skills_held().get_skill_trio_contribution(possession);
  if (contribution.empty())
    out += "\n未入前三槽，不计入修行加成";
  else if (json::get_real(contribution, "weight") >= 1.0)
    out += skill_side_lines();
  else
    out += "\n副修位折算：" + format_trio_parts(contribution);
  return out;
}

std::string InventoryTooltip::talisman_tooltip(const Json& possession) const {
  return talisman_text(possession, _state.get_possession_stat_modifiers(possession));
}

// Takes the modifiers as an argument and reads no run state, so the text depends on its two inputs
// and the shared tables alone.
std::string InventoryTooltip::talisman_text(const Json& possession, const Json& modifiers) {
  const std::string rarity = rarity_of(possession);
  std::vector<std::string> lines = {"法宝", rarity_name(rarity) + std::string(DOT) + json::get_string(possession, "name")};
  add_modifier_lines(lines, modifiers);
  // Rarities are compared by rank, so purple and everything above it gets the tribulation lines.
  // Their figures come from the rule constants and follow when those change.
  if (RarityTable::rarity_rank(rarity) >= RarityTable::rarity_rank("purple")) {
    if (std::string bonus = NumericModel::format_talisman_bonus_line(rarity); !bonus.empty())
      lines.push_back(std::move(bonus));
    lines.push_back(tfmt("渡劫之资：『以物挡劫』渡劫成功率 +%d%%（未持上乘以上法宝则 −%d%%）；渡劫总评每件 +%d（至多 %d）。",
                         round_half_away(LateGameDefinitions::TRIBULATION_ARTIFACT_BONUS * 100.0),
                         round_half_away(LateGameDefinitions::TRIBULATION_ARTIFACT_EMPTY_PENALTY * 100.0),
                         LateGameDefinitions::TRIBULATION_POSSESSION_SCORE_PER,
                         LateGameDefinitions::TRIBULATION_POSSESSION_SCORE_CAP));
  }
  return text::join(lines, "\n");
}

std::string InventoryTooltip::other_tooltip(const Json& possession) const {
  const std::string type = json::get_string(possession, "content_type");
  // The display table answers an unlisted type with the type itself.
  const std::string type_name(
      RarityTable::table_get(StatTable::CONTENT_TYPE_DISPLAY_NAMES, type, std::string_view("遗物")));
  std::vector<std::string> lines = {"随身遗物", type_name + std::string(DOT) + rarity_name(rarity_of(possession))};
  // Creatures have their own source of displayed modifiers; every other type uses the common
  // possession modifiers.
  add_modifier_lines(lines, type == "creatures" ? _state.get_creature_display_modifiers(possession)
                                                : _state.get_possession_stat_modifiers(possession));
  if (std::string hint = StatTable::get_content_type_hint(type); !hint.empty()) lines.push_back(std::move(hint));
  return text::join(lines, "\n");
}

// Each entry begins with its own newline, because skill_tooltip appends the result to text that is
// already joined. With fewer than two skills held the result is empty.
std::string InventoryTooltip::skill_side_lines() const {
  const Json top = _state.skills_held().get_top_skills(3);
  std::string out;
  // Index 0 is the leading skill, whose tooltip this extends, so only the second and third are
  // listed.
  for (std::size_t i = 1; i < top.size() && i < 3; ++i) {
    const Json& skill = top[i];
    const std::string parts = format_trio_parts(_state.skills_held().get_skill_trio_contribution(skill));
    // This must match the fallback text of format_trio_parts exactly; if only one of them is
    // reworded, side skills without a bonus would be listed.
    if (parts == "无加成") continue;
    const std::string stage = json::get_string(skill, "stage");
    out += tfmt("\n副修《%s·%s》：%s", json::get_string(skill, "name"),
                stage.empty() ? std::string("未入阶") : SkillDefinitions::get_stage_label(stage), parts);
  }
  return out;
}

// Both values are fractions, and one that is absent or near zero is left out: 0.1 and 0.05 give
// "岁月修行 +10% · 突破把握 +5%".
std::string InventoryTooltip::format_trio_parts(const Json& contribution) {
  std::vector<std::string> parts;
  if (std::string p = percent_part("岁月修行", json::get_real(contribution, "cultivation_mult")); !p.empty())
    parts.push_back(std::move(p));
  if (std::string p = percent_part("突破把握", json::get_real(contribution, "breakthrough_bonus")); !p.empty())
    parts.push_back(std::move(p));
  return parts.empty() ? "无加成" : text::join(parts, DOT);
}

}  // namespace xianlu
