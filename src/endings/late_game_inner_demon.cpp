/*
 * Reads a character's tags and turns them into inner-demon sources, recorded breakthrough failures
 * and tooltip text. The tag and label tables live in the header, and the functions here keep no
 * state between calls. Source ids from the tags can be passed on to the label lookup. A tag's
 * tooltip joins its description and modifiers with the dual-ladder note, while the royal hunt note
 * is a separate call.
 */
#include "endings/late_game_inner_demon.h"

#include <algorithm>
#include <cmath>

#include "core/text.h"
#include "data/stat_table.h"
#include "data/tag_table.h"
#include "numeric/numeric_model.h"

namespace xianlu::LateGameDefinitions {

namespace {

std::vector<std::string> tags_of(const Json& character) {
  return json::string_list(json::array_ref(character, "tags"));
}

// Keeps the order of first appearance. Dropping empty ids matters because a TagSources row with
// one source has an empty second entry.
void add_once(std::vector<std::string>& out, std::string_view id) {
  if (id.empty()) return;
  if (std::find(out.begin(), out.end(), id) == out.end()) out.emplace_back(id);
}

// Written with U+2212 for a negative number, "+" otherwise.
std::string signed_number(std::int64_t v) {
  // Zero counts as positive: 5 gives "+5" and 0 gives "+0".
  return v < 0 ? "\u2212" + std::to_string(-v) : "+" + std::to_string(v);
}

}  // namespace

// The order follows the character's tags, not the table. With 拜门被拒 before 受辱含忍 the result is
// poverty_obsession, missed_fate; the second tag's poverty_obsession is already there.
std::vector<std::string> get_inner_demon_sources(const Json& character) {
  std::vector<std::string> out;
  for (const std::string& tag : tags_of(character))
    for (const TagSources& row : TAG_INNER_DEMON_SOURCES)
      if (row.tag == tag)
        for (std::string_view s : row.sources) add_once(out, s);
  return out;
}

std::vector<std::string> source_labels(const std::vector<std::string>& source_ids) {
  std::vector<std::string> out;
  for (const std::string& id : source_ids) {
    std::string label = id;
    for (const auto& [k, v] : INNER_DEMON_SOURCE_LABELS)
      if (k == id) label = std::string(v);
    // Repeats are judged by label, so two ids worded alike would show once.
    add_once(out, label);
  }
  return out;
}

// Tested from the highest bound down, each bound belonging to the upper level: 30 is danger, 29 is
// unstable. Negative values are calm.
std::string inner_demon_level(std::int64_t inner_demon) {
  if (inner_demon >= 45) return DEMON_CRITICAL;
  if (inner_demon >= 30) return DEMON_DANGER;
  if (inner_demon >= 22) return DEMON_UNSTABLE;
  if (inner_demon >= 12) return DEMON_LATENT;
  return DEMON_CALM;
}

// Tags keep less than an attempt does, so injury and forced attempts are not reported here.
std::vector<std::string> get_breakthrough_failure_tags(const Json& character) {
  std::vector<std::string> out;
  for (const std::string& tag : tags_of(character)) {
    if (tag == "破境受挫") {
      add_once(out, "breakthrough_failed");
      add_once(out, "breakthrough_heart_demon");
    } else if (tag == "道基受损") {
      add_once(out, "breakthrough_damaged_foundation");
    } else if (tag == "道心裂痕") {
      add_once(out, "breakthrough_late_fear");
    }
  }
  return out;
}

// A severe failure at realm 5 with no method name gives the failed, injury, heart-demon and
// damaged-foundation ids, in that order. Each id is appended at one place, so no repeat check is
// needed.
std::vector<std::string> breakthrough_failure_tags(std::int64_t target_realm, std::string_view severity,
                                                   std::string_view method_name) {
  std::vector<std::string> out = {"breakthrough_failed"};
  const bool heavy = severity == "severe" || severity == "desperate";
  if (heavy) {
    out.emplace_back("breakthrough_injury");
    out.emplace_back("breakthrough_heart_demon");
    if (target_realm >= 5) out.emplace_back("breakthrough_damaged_foundation");
  }
  bool forced = severity == "desperate";
  // Matches anywhere in the name, and "force" is case-sensitive.
  for (std::string_view word : {"强", "舍命", "冲", "force"})
    if (method_name.find(word) != std::string_view::npos) forced = true;
  if (forced) out.emplace_back("breakthrough_forced_attempt");
  return out;
}

std::string tag_tooltip_text(std::string_view tag, const Json& stat_modifiers) {
  // Compared as exact text with the formatter's result, so both wordings must agree for the line
  // to be left out.
  static const std::string NO_EFFECT = "无直接属性影响";
  const std::string description = text::trim(TagTable::get_tag_description(tag));
  const std::string modifiers =
      StatTable::format_stat_modifiers(stat_modifiers.is_object() ? stat_modifiers : Json::object());
  const std::string note = dual_ladder_tooltip_note(tag);
  if (description.empty()) return "命格印记\n" + modifiers + note;
  const std::string header = "命格 · " + std::string(tag);
  if (modifiers.empty() || modifiers == NO_EFFECT) return header + "\n" + description + note;
  return header + "\n" + description + "\n" + modifiers + note;
}

// A non-empty note brings its own leading line break, which lets the tooltip append it directly.
std::string dual_ladder_tooltip_note(std::string_view tag) {
  for (const auto& [stage, fortune] : DUAL_LADDER_FORTUNE) {
    if (stage != tag) continue;
    const double speed = NumericModel::get_dual_ladder_speed_modifier({std::string(tag)});
    const std::int64_t percent = round_half_away(speed * 100.0);
    return "\n两仪阶梯：机缘累计 " + signed_number(fortune) + " · 岁月修行 " + signed_number(percent) + "%";
  }
  return "";
}

std::string origin_tag_tooltip_note(std::string_view tag, const Json& ledger) {
  if (tag != ROYAL_SEAL_TRACE_TAG) return "";
  const std::int64_t stage = json::get_int(ledger, "hunt_stage");
  // Keeps the index within the three notes: stage 2 reads entry 1.
  if (stage < 1 || stage > 3) return "";
  return std::string(ROYAL_HUNT_NOTES[static_cast<std::size_t>(stage - 1)]);
}

}  // namespace xianlu::LateGameDefinitions
