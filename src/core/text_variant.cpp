/*
 * Keeps one generator and the last index drawn, both shared by all callers, so a draw made by one
 * shifts the picks that follow for the others.
 */
#include "core/text_variant.h"

#include <memory>

namespace xianlu::TextVariantRng {

namespace {

std::unique_ptr<Rng> g_rng;
int g_last_roll = -1;

Rng& ensure() {
  if (!g_rng) {
    g_rng = std::make_unique<Rng>();
    g_rng->randomize();
  }
  return *g_rng;
}

}  // namespace

int roll_index(int size) {
  if (size <= 0) {
    g_last_roll = 0;
    return 0;
  }
  g_last_roll = static_cast<int>(ensure().next_u32() % static_cast<std::uint32_t>(size));
  return g_last_roll;
}

int last_roll() { return g_last_roll; }

Rng& rng() { return ensure(); }

void reseed(std::uint64_t seed) {
  // Goes round ensure(), as a random seeding would be overwritten at once; g_last_roll keeps its
  // old value.
  if (!g_rng) g_rng = std::make_unique<Rng>();
  g_rng->seed(seed);
}

void reset_for_tests() {
  g_rng.reset();
  g_last_roll = -1;
}

}  // namespace xianlu::TextVariantRng
