#pragma once
// NumericModel getters of the stat checks that event options carry (linear
// profiles, and combat against a per-stage reference that can crush), the
// losses of a failed combat check, and the pacing of the golden-core echo and
// line beats and of the theme trees.

#include <array>
#include <cstdint>
#include <string_view>
#include <utility>

#include "core/json.h"

namespace xianlu::NumericModel {

// One linear check profile: rate = base + stat × per_stat within [min, max].
struct EventCheckProfile {
  std::string_view key;
  double base = 0.0;
  double per_stat = 0.0;
  double min = 0.0;
  double max = 0.0;
};

// Built-in event-check profiles; a key is a difficulty, or a stat prefix and
// a difficulty joined by "_".
inline constexpr std::array<EventCheckProfile, 13> EVENT_CHECK_PROFILES = {{
    {"easy", 0.45, 0.05, 0.15, 1.0},
    {"normal", 0.3, 0.05, 0.1, 1.0},
    {"hard", 0.15, 0.05, 0.05, 1.0},
    {"refine", 0.05, 0.015, 0.05, 0.55},
    {"doom_gc", 0.58, 0.006, 0.35, 0.92},
    {"doom_ys", 0.34, 0.006, 0.2, 0.85},
    {"doom_st", 0.21, 0.006, 0.15, 0.78},
    {"fortune_easy", 0.45, 0.01, 0.2, 1.0},
    {"fortune_normal", 0.33, 0.007, 0.12, 1.0},
    {"fortune_hard", 0.2, 0.005, 0.06, 1.0},
    {"cultivation_easy", 0.45, 0.004, 0.2, 1.0},
    {"cultivation_normal", 0.3, 0.003, 0.12, 1.0},
    {"cultivation_hard", 0.15, 0.002, 0.06, 1.0},
}};

// One combat profile: rate = base + (combat ÷ reference) × span within [min, max].
struct CombatCheckProfile {
  std::string_view difficulty;
  double base = 0.0;
  double span = 0.0;
  double min = 0.0;
  double max = 0.0;
};

inline constexpr std::array<CombatCheckProfile, 3> COMBAT_CHECK_PROFILES = {{
    {"easy", 0.4, 0.3, 0.15, 1.0},
    {"normal", 0.25, 0.35, 0.1, 1.0},
    {"hard", 0.15, 0.32, 0.05, 1.0},
}};

inline constexpr double COMBAT_CRUSH_RATIO = 2.0;
inline constexpr double COMBAT_INNER_DEMON_PER = 0.005;
inline constexpr double COMBAT_CHECK_REFERENCE = 20.0;
inline constexpr double COMBAT_RATE_FLOOR = 0.02;
// The demonic-sect disciple tag that may raise the refine maximum, and its cap.
inline constexpr std::string_view DEMONIC_SECT_DISCIPLE_TAG = "魔门弟子";
inline constexpr double REFINE_MAX_CAP = 0.95;

// `lifespan_floor`, `injury_extra_lifespan` (injury tag → extra years),
// `injury_inner_demon_bonus`; values as the contract gives them.
using CombatFailConfig = Json;

// Success rate of a non-combat stat check. The refine profile reads whether
// the live character is a demonic-sect disciple.
double get_event_check_rate(double stat_value, std::string_view difficulty, std::string_view profile = "");
// Success rate of a combat check, within 0.02..1; a crush answers 1.
double get_combat_check_rate(double combat_abs, std::string_view stage_id, std::string_view difficulty,
                             std::int64_t inner_demon = 0, double injury_penalty = 0.0);
// Whether the combat power crushes the check at the stage.
bool is_combat_crush(double combat_abs, std::string_view stage_id);
// Combat power that counts as ratio 1 at the stage.
double get_combat_check_reference(std::string_view stage_id);
// Losses added to a failed combat check.
CombatFailConfig get_combat_fail_config();
// Lifespan lost per year while an injury tag is held (at least 0).
std::int64_t get_injury_yearly_drain();
// Smallest mitigable combat loss for which the substitute scarecrow steps in.
std::int64_t get_scarecrow_min_loss();
// Golden-core echo beats: `interval_min`, `interval_max`, `max_echoes`.
Json get_gc_echo_params();
// Openings of a golden-core line: `max_openings`, `milestones`.
Json get_gc_line_params(std::string_view line);
// Theme-tree pacing: `start_ratio`, `interval_min`, `interval_max`, `max_active_trees`.
const Json& get_theme_tree_params();

}  // namespace xianlu::NumericModel
