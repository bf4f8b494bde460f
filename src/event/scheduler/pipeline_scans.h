#pragma once
// The text pipeline's scans for pending tokens (skill, talisman and pill
// names, quality rolls, sect names) and their replacements: pure functions of
// a record, so they need no scheduler; the scheduler inherits them.

#include <cstdint>
#include <string>
#include <string_view>

#include "core/json.h"

namespace xianlu {

// The pipeline tokens a record's texts hold, one bit each, and whether any of
// its objects holds a quality roll.
enum PipelineToken : std::uint32_t {
  T_SKILL_NAME = 1u << 0,  // "{skill_name}" or "{fresh_skill_name}"
  T_TALISMAN_NAME = 1u << 1,
  T_PILL_NAME = 1u << 2,
  T_HIGH_SECT_NAME = 1u << 3,
  T_ALLIANCE_NAMES = 1u << 4,
  T_QUALITY_ROLL = 1u << 5,  // a "quality_roll" list
};

struct PipelineTokenScans {
  // The tokens held by any text of the record, at any depth, in one pass.
  static std::uint32_t _scan_pipeline_tokens(const Json& node);
  static bool _has_pending_quality_roll(const Json& event);
  static bool _effect_has_quality_roll(const Json& effect);
  // Rolls one effect in place; true when it rolled.
  static bool _resolve_quality_roll_in(Json& effect);
  static bool _has_pending_skill_name(const Json& event);
  static bool _effects_have_pending_gain(const Json& effects);
  static bool _is_pending_skill_gain_name(std::string_view name);
  static bool _has_demon_named_gain(const Json& event);
  static bool _effects_have_demon_named_gain(const Json& effects);
  static std::string _first_pending_skill_rarity(const Json& event);
  // The rarity of the first pending skill gain ("white" when it has none); "" without one.
  static std::string _first_pending_rarity_in(const Json& effects);
  static void _replace_pending_gains(Json& effects, const std::string& skill_name,
                                     const std::string& archetype = "");
  static std::string _apply_skill_placeholders(const std::string& text, const std::string& skill_name,
                                               const std::string& archetype);
  static Json _apply_skill_placeholders_array(const Json& value, const std::string& skill_name,
                                              const std::string& archetype);
  static bool _has_pending_talisman_name(const Json& event);
  static bool _effects_have_pending_talisman_gain(const Json& effects);
  static std::string _choice_talisman_role(const Json& option);
  static void _replace_high_sect_name(Json& node, const std::string& name);
  static void _replace_alliance_names(Json& node, const std::string& text);
  static bool _has_pending_pill_name(const Json& event);
  // Whether the sect-name step would write to the record (a sect or skill token where it writes).
  static bool _sect_step_writes(const Json& event);
};

}  // namespace xianlu
