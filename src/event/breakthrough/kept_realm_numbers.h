#pragma once
// Realm numbers the rows and phase checks ask several times a card, kept per
// realm: they come from the contract alone, so each is read again only after
// the contract changes.

#include <array>
#include <cstddef>
#include <cstdint>

#include "numeric/numeric_contract.h"
#include "numeric/numeric_model.h"

namespace xianlu {

// One number per slot, read through `read` the first time a slot is asked
// under the current contract.
template <std::size_t N, typename T = std::int64_t>
struct KeptRealmNumbers {
  std::uint64_t generation = 0;
  std::array<T, N> value{};
  std::array<bool, N> known{};

  template <typename Read>
  T get(std::size_t slot, Read&& read) {
    if (generation != NumericModel::contract_generation()) {
      known.fill(false);
      generation = NumericModel::contract_generation();
    }
    if (!known[slot]) {
      value[slot] = read();
      known[slot] = true;
    }
    return value[slot];
  }
};

inline constexpr std::int64_t KEPT_REALMS = 8;

// The cultivation a realm's breakthrough asks, by realm and Dao start.
inline std::int64_t transition_threshold(std::int64_t realm_index, bool dao_initiated) {
  if (realm_index < 0 || realm_index >= KEPT_REALMS)
    return NumericModel::get_transition_cultivation_threshold(realm_index, dao_initiated);
  static thread_local KeptRealmNumbers<2 * KEPT_REALMS> kept;
  return kept.get(static_cast<std::size_t>(realm_index * 2 + (dao_initiated ? 1 : 0)), [&] {
    return NumericModel::get_transition_cultivation_threshold(realm_index, dao_initiated);
  });
}

// The longest step of years one card of the realm takes.
inline std::int64_t realm_beat_years(std::int64_t realm_index) {
  if (realm_index < 0 || realm_index >= KEPT_REALMS) return NumericModel::get_year_interval(realm_index).second;
  static thread_local KeptRealmNumbers<KEPT_REALMS> kept;
  return kept.get(static_cast<std::size_t>(realm_index),
                  [&] { return NumericModel::get_year_interval(realm_index).second; });
}

}  // namespace xianlu
