#pragma once
// TextVariantRng: the one shared stream for text-variant picks and a few
// small draws of the event flow, apart from the process-wide generator so it
// can be reseeded as a whole. Lives for the process; never reset between lives.

#include "core/random.h"

namespace xianlu::TextVariantRng {

// Index in [0, size): the next draw modulo size; stored in last_roll().
// A size of 0 or less returns 0, sets last_roll to 0 and draws nothing.
int roll_index(int size);
// The latest roll_index result; -1 before the first call.
int last_roll();
// The generator itself (seeded at random on first use).
Rng& rng();
// Creates the generator if needed and seeds it, so later picks repeat.
void reseed(std::uint64_t seed);

// Drops the generator and last_roll, as at process start. For tests.
void reset_for_tests();

}  // namespace xianlu::TextVariantRng
