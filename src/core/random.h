#pragma once
// The game's random numbers: PCG32 engines with one fixed mapping to ranges
// and reals, so a seed gives the same draws with every compiler and library.

#include <cstdint>
#include <utility>
#include <vector>

#include <pcg_random.hpp>

namespace xianlu {

class Rng {
 public:
  Rng();
  explicit Rng(std::uint64_t seed);

  void seed(std::uint64_t seed);
  // Seeds from the operating system's entropy.
  void randomize();

  std::uint32_t next_u32();
  // Whole number in [0, bound); 0 when bound is 0.
  std::uint32_t below(std::uint32_t bound);
  // Whole number in [lo, hi], ends swapped when reversed.
  std::int64_t range(std::int64_t lo, std::int64_t hi);
  // Real in [0, 1).
  double real();
  // Real in [lo, hi).
  double real_range(double lo, double hi);
  // True with probability p.
  bool chance(double p);
  // Index picked by weight (non-positive weights never win); -1 when none can.
  int weighted_index(const std::vector<double>& weights);

  template <typename T>
  void shuffle(std::vector<T>& items) {
    for (std::size_t i = items.size(); i > 1; --i) {
      std::size_t j = below(static_cast<std::uint32_t>(i));
      std::swap(items[i - 1], items[j]);
    }
  }

 private:
  pcg32 _engine;
};

// The process-wide generator for ordinary draws; tests and the batch
// simulator seed it.
Rng& global_rng();
void seed_global_rng(std::uint64_t seed);

}  // namespace xianlu
