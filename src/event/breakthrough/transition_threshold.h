#pragma once
// The cultivation a realm's breakthrough asks, kept per realm and Dao start:
// the rows and the phase checks ask it several times a card, and it comes
// from the contract alone, so it is read again only after the contract changes.

#include <array>
#include <cstdint>

#include "systems/numeric_contract.h"
#include "systems/numeric_model.h"

namespace xianlu {

inline std::int64_t transition_threshold(std::int64_t realm_index, bool dao_initiated) {
  constexpr std::int64_t KEPT_REALMS = 8;
  if (realm_index < 0 || realm_index >= KEPT_REALMS)
    return NumericModel::get_transition_cultivation_threshold(realm_index, dao_initiated);
  struct Kept {
    std::uint64_t generation = 0;
    std::array<std::int64_t, 2 * KEPT_REALMS> value{};
    std::array<bool, 2 * KEPT_REALMS> known{};
  };
  static thread_local Kept kept;
  if (kept.generation != NumericModel::contract_generation()) {
    kept.known.fill(false);
    kept.generation = NumericModel::contract_generation();
  }
  const auto slot = static_cast<std::size_t>(realm_index * 2 + (dao_initiated ? 1 : 0));
  if (!kept.known[slot]) {
    kept.value[slot] = NumericModel::get_transition_cultivation_threshold(realm_index, dao_initiated);
    kept.known[slot] = true;
  }
  return kept.value[slot];
}

}  // namespace xianlu
