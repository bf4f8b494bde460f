#pragma once
// NumericModel getters that price a failed breakthrough (posture cost, the
// contract's per-target override, escalation over consecutive failures) and
// that value breakthrough assists from the four assist catalogues, plus the
// small weights of event picks and assist-chain openings.
//
// Each catalogue is read once, on first use, and the assist name map built
// once; both start over after NumericModel::reset_for_tests().

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/json.h"
#include "numeric/tag_texts.h"

namespace xianlu::NumericModel {

// The assist catalogues, one per breakthrough target (content paths).
inline constexpr const char* FOUNDATION_ASSISTS_PATH = "assets/data/v19/foundation_assists.json";
inline constexpr const char* GOLDEN_CORE_ASSISTS_PATH = "assets/data/v19/golden_core_assists.json";
inline constexpr const char* NASCENT_SOUL_ASSISTS_PATH = "assets/data/v19/nascent_soul_assists.json";
inline constexpr const char* SPIRIT_ASSISTS_PATH = "assets/data/v19/spirit_assists.json";

// Cost of a posture id that names no posture.
inline constexpr double UNKNOWN_POSTURE_RETENTION = 0.6;
inline constexpr std::int64_t UNKNOWN_POSTURE_INNER_DEMON = 10;
inline constexpr std::int64_t UNKNOWN_POSTURE_LIFESPAN = 3;

inline constexpr double ASSIST_MIN_DIFFICULTY_WEIGHT = 0.05;

// `failure_cultivation_retention` (share kept), `failure_inner_demon`,
// `failure_lifespan` (years lost).
using BreakthroughFailureParams = Json;
// A catalogue category: `id`, `name`, `rate_bonus`, optional `tag`, `variants`.
using AssistCategory = Json;
// `target`, `category_id`, `rate_bonus` of an assist named by a tag.
using AssistVariantInfo = Json;

// --- Failure cost ---

// What a failed breakthrough with the posture costs at the target, after
// `failures` earlier consecutive failures there.
BreakthroughFailureParams get_breakthrough_failure_params(std::string_view option_id,
                                                          std::string_view target = "qi",
                                                          std::int64_t failures = 0);
// The escalation record when the target is at or above its lowest realm,
// else an empty record.
const Json& get_failure_escalation(std::string_view target);

// --- Catalogues (deep copies, in file order) ---

// Categories of the foundation catalogue.
Json get_assist_categories();
// Categories of the golden-core catalogue.
Json get_core_assist_categories();
// Categories of the nascent-soul catalogue.
Json get_nascent_assist_categories();
// Categories of the spirit-transformation catalogue.
Json get_spirit_assist_categories();

// One summary row {`id`, `name`, `rate_bonus`} per category of each catalogue.
Json get_breakthrough_assists();
Json get_core_breakthrough_assists();
Json get_nascent_breakthrough_assists();
Json get_spirit_breakthrough_assists();

// --- Assist sums ---

// Rate bonus of one held assist: the variant's own, else the category's.
double get_variant_rate_bonus(std::string_view category_id, std::string_view variant_id,
                              std::string_view target = "foundation");
// The multiplier of the assist sums at a target (1.0 built in) and their cap
// (0.2 built in), from the merged breakthrough table.
double get_assist_rate_scale(std::string_view target);
double get_assist_rate_bonus_cap();
// Scaled and capped sum over the held categories (`assist_variants`: category
// id → variant id). `talent_rank` has no effect.
double get_assists_rate_bonus(const Json& assists, std::string_view talent_rank = "normal",
                              std::string_view target = "foundation",
                              const Json& assist_variants = Json::object());
// Scaled and capped sum over the tags that name an assist of the target whose
// category is not in `registered`. `talent_rank` has no effect.
double get_tag_breakthrough_bonus(const TagTexts& tags, std::string_view target,
                                  const Json& registered = Json::array(),
                                  std::string_view talent_rank = "normal");
// The assist a tag names (exactly that text), or an empty record.
AssistVariantInfo get_assist_variant_info(std::string_view variant_name);
// The assist's scaled bonus in whole percent, for the inventory tooltip.
std::int64_t get_assist_variant_display_rate(std::string_view variant_name);

// --- Weights ---

// The fortune weighting of event picks handed to the scheduler; may be empty.
Json get_event_forest_params();
// Weight of an assist-chain opening of the difficulty at the fortune.
double get_assist_difficulty_weight(std::string_view difficulty, std::int64_t fortune);
// Extra probability of the chain milestone rolls.
double get_assist_milestone_fortune_bonus();

}  // namespace xianlu::NumericModel
