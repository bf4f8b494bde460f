#pragma once
// The tuning contract behind NumericModel: the file is read once per process,
// on the first lookup, and every getter falls back to its built-in value.
//
// NumericModel is a catalogue with no instances; it is a namespace so that its
// getters can live in topical file pairs (realms, checks, chains, ...).

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/json.h"

namespace xianlu::NumericModel {

inline constexpr const char* CONTRACT_PATH = "assets/data/v19/numeric_contract.json";

// Reads the contract once per process (later calls return at once).
void _load_contract();
// The value at the key path, or `fallback`; a present key wins whatever it holds.
Json _contract_value(std::initializer_list<std::string_view> path, const Json& fallback);
// Read-only view of the value at the path; nullptr when absent. Never a copy.
const Json* _contract_find(std::initializer_list<std::string_view> path);

// Typed lookups for getter rows: absent or not a number gives the fallback;
// whole numbers truncate toward zero.
double _contract_real(std::initializer_list<std::string_view> path, double fallback);
std::int64_t _contract_int(std::initializer_list<std::string_view> path, std::int64_t fallback);
bool _contract_bool(std::initializer_list<std::string_view> path, bool fallback);
std::string _contract_string(std::initializer_list<std::string_view> path, const std::string& fallback);

// Forgets the contract and every table merged from it, so the next lookup
// reads the file again. For tests only.
void reset_for_tests();
namespace detail {
inline std::uint64_t g_contract_generation = 1;
}  // namespace detail

// Bumped by each reset; merged tables rebuild when it changes. Read on every
// cached look-up, so it is read in place.
inline std::uint64_t contract_generation() { return detail::g_contract_generation; }

// A record built from the contract alone, built again only after a reset:
// getters the scheduler asks every card keep one.
struct ContractRecordCache {
  std::uint64_t generation = 0;
  Json value;
  template <typename Build>
  const Json& get(Build&& build) {
    const std::uint64_t gen = contract_generation();
    if (generation != gen) {
      value = build();
      generation = gen;
    }
    return value;
  }
};

// A number read from the contract alone, read again only after a reset: for
// getters asked every card.
template <typename T>
struct ContractValueCache {
  std::uint64_t generation = 0;
  T value{};
  template <typename Read>
  T get(Read&& read) {
    const std::uint64_t gen = contract_generation();
    if (generation != gen) {
      value = read();
      generation = gen;
    }
    return value;
  }
};

// Numbers read from the contract by a short text key (a stage, a rank), each
// read again only after a reset. Only a handful of keys exist; past that any
// other text is answered without being kept.
template <typename T>
struct ContractTextCache {
  std::uint64_t generation = 0;
  std::vector<std::pair<std::string, T>> kept;
  template <typename Read>
  T get(std::string_view key, Read&& read) {
    if (generation != contract_generation()) {
      kept.clear();
      generation = contract_generation();
    }
    for (const auto& [k, value] : kept)
      if (k == key) return value;
    const T value = read();
    if (kept.size() < 16) kept.emplace_back(std::string(key), value);
    return value;
  }
};

}  // namespace xianlu::NumericModel
