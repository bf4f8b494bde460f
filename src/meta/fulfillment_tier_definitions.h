#pragma once
// FulfillmentTierDefinitions: how fulfilled a finished life was. For now only
// the ending types that count as an ascension, which the realm names need.

#include <array>
#include <string_view>

namespace xianlu::FulfillmentTierDefinitions {

// Ending types that count as an ascension, in their fixed order.
inline constexpr std::array<std::string_view, 8> ASCENDED_TYPES = {
    "ascended",          "heart_demon_ascension", "demonic_ascension", "spirit_transformation_success",
    "spouse_ascended",   "xu_departure",          "xu_ascending",      "demonic_path_bound"};

}  // namespace xianlu::FulfillmentTierDefinitions
