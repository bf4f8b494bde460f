/*
 * Wraps one PCG engine, from which the plain, bounded, real and weighted draws all take their
 * numbers. They share one stream, so an extra draw shifts the results that follow it.
 */
#include "core/random.h"

#include <random>

namespace xianlu {

Rng::Rng() : _engine(0x853c49e6748fea9bULL) {}
Rng::Rng(std::uint64_t s) : _engine(s) {}

void Rng::seed(std::uint64_t s) { _engine.seed(s); }

void Rng::randomize() {
  std::random_device rd;
  std::uint64_t s = (static_cast<std::uint64_t>(rd()) << 32) ^ rd();
  _engine.seed(s);
}

std::uint32_t Rng::next_u32() { return _engine(); }

std::uint32_t Rng::below(std::uint32_t bound) {
  if (bound == 0) return 0;
  return _engine(bound);  // pcg's unbiased rejection: same on every platform
}

std::int64_t Rng::range(std::int64_t lo, std::int64_t hi) {
  if (hi < lo) std::swap(lo, hi);
  // Unsigned arithmetic: the span of the whole range does not fit a signed value.
  const std::uint64_t base = static_cast<std::uint64_t>(lo);
  // For lo -2 and hi 3 the wrapping subtraction gives 5, so span is 6. The full 64-bit range wraps
  // to 0, which must be caught before the modulo below.
  std::uint64_t span = static_cast<std::uint64_t>(hi) - base + 1;
  if (span == 0 || span > 0xFFFFFFFFull) {
    std::uint64_t v = (static_cast<std::uint64_t>(next_u32()) << 32) | next_u32();
    return static_cast<std::int64_t>(base + (span == 0 ? v : v % span));
  }
  return static_cast<std::int64_t>(base + below(static_cast<std::uint32_t>(span)));
}

// The largest draw gives 1 - 2^-32, which a double holds exactly, so the result stays below 1.
double Rng::real() { return static_cast<double>(next_u32()) * (1.0 / 4294967296.0); }

double Rng::real_range(double lo, double hi) { return lo + (hi - lo) * real(); }

bool Rng::chance(double p) { return real() < p; }

int Rng::weighted_index(const std::vector<double>& weights) {
  double total = 0.0;
  for (double w : weights)
    if (w > 0.0) total += w;
  if (total <= 0.0) return -1;
  double roll = real() * total;
  int last = -1;
  // With weights 1, 0, 3 and a roll of 2.5, index 0 leaves 1.5, index 1 is skipped, and 1.5 < 3
  // picks index 2.
  for (std::size_t i = 0; i < weights.size(); ++i) {
    if (weights[i] <= 0.0) continue;
    last = static_cast<int>(i);
    if (roll < weights[i]) return last;
    roll -= weights[i];
  }
  return last;  // rounding left a sliver: the last positive weight takes it
}

Rng& global_rng() {
  static Rng rng = [] {
    Rng r;
    r.randomize();
    return r;
  }();
  return rng;
}

void seed_global_rng(std::uint64_t s) { global_rng().seed(s); }

}  // namespace xianlu
