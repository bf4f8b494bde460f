#pragma once
// FulfillmentTierDefinitions: how fulfilled a finished life was. The tier
// ids, their order and sand bonus live here; judging a life's tier belongs to
// the ending rules, which register their evaluator once they exist.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/json.h"

namespace xianlu::FulfillmentTierDefinitions {

// Ending types that count as an ascension, in their fixed order.
inline constexpr std::array<std::string_view, 8> ASCENDED_TYPES = {
    "ascended",          "heart_demon_ascension", "demonic_ascension", "spirit_transformation_success",
    "spouse_ascended",   "xu_departure",          "xu_ascending",      "demonic_path_bound"};

// The five tiers, highest first.
inline constexpr std::array<std::string_view, 5> TIER_ORDER = {"ascended_dao", "sect_founder",
                                                               "lineage", "renown", "content"};

// The tier when it is one of the five, else "content".
inline std::string normalize_tier(std::string_view tier) {
  for (auto t : TIER_ORDER)
    if (t == tier) return std::string(t);
  return "content";
}

// Sand bonus of a tier: 6, 4, 3, 2, 1; anything else counts as content.
inline std::int64_t get_sand_bonus(std::string_view tier) {
  static constexpr std::array<std::int64_t, 5> BONUS = {6, 4, 3, 2, 1};
  for (std::size_t i = 0; i < TIER_ORDER.size(); ++i)
    if (TIER_ORDER[i] == tier) return BONUS[i];
  return 1;
}

// Judges the tier of a finished life (character, ending, mark ids).
class TierEvaluator {
 public:
  virtual ~TierEvaluator() = default;
  virtual std::string evaluate_tier(const Json& character, const Json& ending,
                                    const Json& mark_ids) const = 0;
};

// The registered evaluator (null until the ending rules register one).
void set_tier_evaluator(const TierEvaluator* evaluator);
const TierEvaluator* tier_evaluator();

}  // namespace xianlu::FulfillmentTierDefinitions
