#pragma once
// RunNameSampler: narrows a long curated list to this life's share (about
// 60 %), the same share in the same order for as long as the character's
// identity holds, so the vocabulary spreads over many lives. Stateless.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "core/json.h"

namespace xianlu {

// What the name catalogues read of the life in progress. The run state
// implements it; with no view registered no life is in progress.
class NameRunView {
 public:
  virtual ~NameRunView() = default;
  // The per-life name salt; 0 while no life is in progress.
  virtual std::uint32_t get_run_name_salt() const = 0;
  // Whether the character walks the demon path.
  virtual bool is_demon_path_active() const = 0;
};

namespace RunNameSampler {

inline constexpr double SUBPOOL_RATIO = 0.6;
inline constexpr std::size_t MIN_SAMPLED_LENGTH = 8;

// Registers the live run (null: no life in progress). Not owned.
void set_run_view(const NameRunView* view);
const NameRunView* run_view();
// The salt of the life in progress; 0 without one.
std::uint32_t run_name_salt();
// Whether the life in progress walks the demon path; false without one.
bool demon_path_active();

// How many entries a sampled list of n keeps.
std::size_t retained_count(std::size_t n);
// The positions this life keeps of a list of n under `key`, in their shuffled
// order; nullopt when the whole list applies (salt 0 or fewer than 8 entries).
std::optional<std::vector<std::size_t>> subpool_indices(std::size_t n, std::string_view key);

// This life's share of `names` under `key`; the whole list when sampling does
// not apply.
template <typename T>
std::vector<T> subpool(const std::vector<T>& names, std::string_view key) {
  auto picks = subpool_indices(names.size(), key);
  if (!picks) return names;
  std::vector<T> out;
  out.reserve(picks->size());
  for (std::size_t i : *picks) out.push_back(names[i]);
  return out;
}
// The same for a JSON array of any values (texts or records).
Json subpool(const Json& names, std::string_view key);

}  // namespace RunNameSampler
}  // namespace xianlu
