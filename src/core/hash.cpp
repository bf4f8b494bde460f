/*
 * Mixes in whole code points, xor before multiply; without any, the result is 2166136261.
 */
#include "core/hash.h"

#include "core/text.h"

namespace xianlu {

std::uint32_t stable_hash(std::string_view text) {
  std::uint32_t h = 2166136261u;
  for (char32_t c : text::to_u32(text)) {
    h ^= static_cast<std::uint32_t>(c);
    h *= 16777619u;  // wraps modulo 2^32
  }
  return h;
}

}  // namespace xianlu
