#pragma once
// SkillDefinitions, archetype half: what kind of technique a skill is, its
// four mastery stages with their passives, stage-up effects and practice
// texts, the archetype roll and name routing, the per-skill scale roll and
// the tooltip value line. Static operations over skill_archetypes.json and a
// few keys of the numeric contract.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/json.h"

namespace xianlu {

class Rng;

namespace SkillDefinitions {

inline constexpr const char* ARCHETYPE_PATH = "assets/data/v19/skill_archetypes.json";

inline constexpr std::array<std::string_view, 4> STAGE_ORDER = {"chukui", "xiaocheng", "dacheng",
                                                                "yuanman"};
inline constexpr std::array<std::pair<std::string_view, std::string_view>, 4> STAGE_LABELS = {{
    {"chukui", "初窥"}, {"xiaocheng", "小成"}, {"dacheng", "大成"}, {"yuanman", "圆满"}}};

// Maximum level of a skill by rarity; a new skill starts at level 1.
inline constexpr std::array<std::pair<std::string_view, int>, 7> RARITY_MAX_LEVEL = {{
    {"white", 2}, {"green", 4}, {"blue", 5}, {"purple", 5}, {"orange", 6}, {"red", 7}, {"pink", 9}}};

inline constexpr const char* TYPE_BALANCED = "balanced";
// The nameless archetype: never rolled or routed, only offered by the sutra.
inline constexpr const char* ARCHETYPE_WUMING = "wuming";

struct ArchetypeWeight {
  std::string_view id;
  double weight;
};
inline constexpr std::array<ArchetypeWeight, 7> ARCHETYPE_ROLL_WEIGHTS = {{
    {"gongfa", 1.0}, {"wudao", 1.0}, {"cangfeng", 1.2}, {"tianji", 0.8},
    {"yangsheng", 1.0}, {"yushou", 0.9}, {"gangti", 0.9}}};
// Applied to wudao and tianji at blue or better.
inline constexpr double HIGH_RARITY_BOOST = 1.25;

struct SkillScales {
  double passive_scale = 1.0;
  double cultivation_scale = 1.0;
};

// Position in STAGE_ORDER; -1 for any other text.
int stage_index(std::string_view stage);
// The stage after `stage`; "" after yuanman and for any other text.
std::string next_stage(std::string_view stage);
// The stage's Chinese label; any other text comes back unchanged.
std::string get_stage_label(std::string_view stage);

// The archetype's display theme; "" when the file lacks it.
std::string get_archetype_theme(std::string_view archetype);
// {"stat", "value"} per key of the archetype's bonus profile, in file order.
Json get_archetype_bonus_profile(std::string_view archetype);
// Copy of the stage passive {cultivation_mult, breakthrough_bonus}; {} when missing.
Json get_stage_passive(std::string_view archetype, std::string_view stage);
// The same record without a copy (a shared empty one when there is none).
const Json& stage_passive_ref(std::string_view archetype, std::string_view stage);
// Copy of the effects applied when a skill reaches the stage; [] when missing.
Json get_stage_up_effects(std::string_view archetype, std::string_view stage);
// A weighted practice-card variant for reaching the stage (demon skills also
// draw the shared demon variants); {} when there is none. From realm index 3
// on, a variant's text_high replaces its text.
Json roll_stage_event(std::string_view archetype, std::string_view stage, bool is_demon,
                      Rng* rng = nullptr, int realm_index = -1);
// The file's demon_name_keywords (non-empty texts).
std::vector<std::string> demon_name_keywords();

// A weighted archetype for a new skill of the rarity.
std::string roll_archetype(std::string_view rarity, Rng* rng = nullptr);
// The archetype a skill name's keywords point to; "" when none does.
std::string route_archetype_for_name(std::string_view skill_name);
// Combat value of a nameless-sutra candidate.
int get_sutra_candidate_combat(std::string_view archetype, std::string_view rarity);

// Both quality scales of a new skill, sharing one jitter factor.
SkillScales bake_skill_scales(std::string_view rarity, Rng* rng = nullptr);
// The passive half of bake_skill_scales alone.
double roll_passive_scale(std::string_view rarity, Rng* rng = nullptr);
// Contract values (rarity keys as written) with their defaults.
double get_rarity_passive_scale(std::string_view rarity);
double get_skill_cultivation_scale(std::string_view rarity);
double get_passive_scale_jitter();
double get_demon_variant_weight();

// Tooltip line of a skill at its stage, e.g. "岁月修行 +10% · 战力 +6".
// `granted_rewards` (stat -> whole number) are the rewards recorded when the
// stage was reached; when given they are shown instead of the stage effects.
std::string current_stage_value_line(std::string_view archetype, std::string_view current_stage,
                                     double passive_scale = 1.0, double combat_scale = 1.0,
                                     const Json& granted_rewards = Json::object(),
                                     bool granted_is_base = false);

// The archetype file as loaded ({} when missing or malformed).
const Json& archetype_file();
// Forgets the loaded archetype file. For tests.
void reset_archetypes_for_tests();
// How many times the archetype file was read: what was worked out from it is
// stale once this moves.
std::uint64_t archetype_reads();

}  // namespace SkillDefinitions
}  // namespace xianlu
