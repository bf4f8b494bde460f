#pragma once
// The answer order of quiz-like cards (the fate chain, the Dao invitation):
// fixed by the card's id alone, so a card reads the same on every device.

#include <cstdint>
#include <string_view>

#include "core/json.h"

namespace xianlu::choice_shuffle {

// FNV-1a 32 over the id's UTF-8 bytes (not the project hash over code points).
std::uint32_t seed_of(std::string_view id);
// One xorshift32 step; a zero state restarts at the FNV offset.
std::uint32_t xorshift32(std::uint32_t x);
// Reorders `choices` in place by the id; answers the new index of `correct`.
// Fewer than two choices, or no right answer marked: nothing moves.
std::int64_t shuffle(std::string_view id, Json& choices, std::int64_t correct);

// A card as it is served: only object choices kept, the first marked
// `correct` one is the right answer, the marks removed, the rest shuffled.
struct PreparedCard {
  Json card;
  std::int64_t correct = -1;
};
PreparedCard prepare(Json raw);

}  // namespace xianlu::choice_shuffle
