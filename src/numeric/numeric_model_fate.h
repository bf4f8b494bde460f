#pragma once
// NumericModel getters that turn fortune into probabilities and pace a
// mortal's road to the Dao: fate stages and their pity, the fortune curve by
// realm, check divisors, late life, mortal growth, the dual-root ladders and
// the single-root dividend.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/json.h"

namespace xianlu::NumericModel {

// Cultivation divisor of a cultivation check, by stage id (other ids: 300).
inline constexpr std::array<std::pair<std::string_view, double>, 9> CULTIVATION_CHECK_DIVISOR_BY_STAGE = {{
    {"youth", 160}, {"mid", 160}, {"old", 160}, {"mortal", 160}, {"qi", 300},
    {"foundation", 1000}, {"golden_core", 1500}, {"nascent_soul", 2000},
    {"spirit_transformation", 2500}}};
inline constexpr double CULTIVATION_CHECK_DIVISOR_DEFAULT = 300;

inline constexpr double FATE_PITY_STEP = 0.08;
inline constexpr double FATE_PITY_MAX = 0.24;
inline constexpr std::int64_t FATE_LUCKY_MIN_FORTUNE = 25;
inline constexpr std::int64_t FATE_MIN_MORTAL_EVENTS = 3;
inline constexpr std::int64_t LATE_LIFE_STAGE_AGE = 55;
inline constexpr std::array<std::int64_t, 3> MORTAL_GROWTH_MILESTONES = {18, 35, 52};
inline constexpr std::int64_t LATE_LIFE_TRANSITION_SPACING = 5;

// Late-life Dao attempt: 0.13 + 0.02 per fortune, within 0.11..0.75.
inline constexpr double LATE_DAO_BASE = 0.13;
inline constexpr double LATE_DAO_PER_FORTUNE = 0.02;
inline constexpr double LATE_DAO_MIN = 0.11;
inline constexpr double LATE_DAO_MAX = 0.75;

// Yearly cultivation of a mortal not on the Dao, within 1..2.
inline constexpr std::int64_t MORTAL_PASSIVE_CULTIVATION_PER_YEAR = 2;
inline constexpr std::int64_t MORTAL_PASSIVE_CULTIVATION_MIN = 1;
inline constexpr std::array<std::pair<std::string_view, double>, 7> MORTAL_PASSIVE_TALENT_FACTOR = {{
    {"white", 0.6}, {"green", 0.8}, {"blue", 0.9}, {"purple", 1.0},
    {"orange", 1.1}, {"red", 1.15}, {"pink", 1.2}}};
inline constexpr double MORTAL_PASSIVE_TALENT_FACTOR_DEFAULT = 0.8;

// Dual-root ladder tag to the change of the yearly cultivation gain.
inline constexpr std::array<std::pair<std::string_view, double>, 10> DUAL_LADDER_SPEED = {{
    {"薪火不绝", 0.15}, {"肃金降润", 0.15}, {"焚炎噬根", -0.1}, {"幽澜溃钰", -0.1},
    {"水火不容", -0.05}, {"霜锋伐翠", -0.05}, {"坎离相谐", 0.1}, {"寒锋归匣", 0.1},
    {"阴阳两仪", 0.2}, {"生杀合枢", 0.2}}};

// Single-root dividend, one per element of a single-element spirit root.
inline constexpr std::int64_t SINGLE_DIVIDEND_COMBAT = 2;                // metal
inline constexpr double SINGLE_DIVIDEND_LIFESPAN_REFILL_RATIO = 0.05;    // wood
inline constexpr std::int64_t SINGLE_DIVIDEND_INNER_DEMON = 3;           // water
inline constexpr double SINGLE_DIVIDEND_THRESHOLD_RATIO = 0.1;           // fire
inline constexpr std::int64_t SINGLE_DIVIDEND_FORTUNE = 2;               // earth

// Realm index of an event stage: the mortal stages 0, a realm id its index,
// any other text (`qi` included) 1.
std::int64_t stage_realm_index(std::string_view stage_id);

// A copy of the merged fate stages (records `id`, `label`, `min_age`, `max_age`).
Json get_fate_stages();
// The stage a mortal of this age is in; "" when none.
std::string get_fate_stage_for_age(std::int64_t age);
// Display label of a stage; the id itself when no stage has it.
std::string get_fate_stage_label(std::string_view stage_id);
// Below this age the minimum count of mortal events applies.
std::int64_t get_fate_youth_max_age();
// Mortal events to show before a fate check while young.
std::int64_t get_fate_min_mortal_events();
// Fortune from which a lucky fate-chain variant may be kept.
std::int64_t get_fate_lucky_min_fortune();
// Chance that a fate stage opens the fate chain.
double get_fate_roll_probability(std::int64_t fortune, double pity_bonus = 0.0);
// Bonus after `fail_streak` failed fate checks.
double get_fate_pity_bonus(std::int64_t fail_streak);
// Fortune granted when a fate-chain step is missed; 0 grants nothing.
std::int64_t get_fate_miss_compensation(std::string_view step_name);
// Probability of a fortune-driven roll at a realm, within min and the realm's cap.
double get_fortune_probability(std::int64_t fortune, std::int64_t realm_index, double extra_bonus = 0.0);
// Fortune that counts as one full span at the realm (at least 1).
double get_fortune_judge_ref(std::int64_t realm_index);
// Highest fortune probability at the realm, within 0.5..1.
double get_fortune_judge_cap(std::int64_t realm_index);
// Divisor of the fortune stat before a fortune check at the stage.
double get_fortune_check_divisor(std::string_view stage_id);
// Divisor of the cultivation stat before a cultivation check (at least 1).
double get_cultivation_check_divisor(std::string_view stage_id);
// Age from which a mortal is in late life.
std::int64_t get_late_life_stage_age();
// Years between the late-life transition beats.
std::int64_t get_late_life_transition_spacing();
// Ages at which the mortal growth beats fall due (entries as the contract has them).
Json get_mortal_growth_milestones();
// Chance that a late-life Dao attempt succeeds.
double get_late_life_dao_probability(std::int64_t fortune, double pity_bonus = 0.0);
// Yearly cultivation of a mortal not on the Dao: 1 or 2.
std::int64_t get_mortal_passive_cultivation_per_year(std::int64_t fortune, std::string_view talent_rank);
// Yearly-gain change of the first dual-root ladder tag in `tags`; 0 without one.
double get_dual_ladder_speed_modifier(const std::vector<std::string>& tags);

}  // namespace xianlu::NumericModel
