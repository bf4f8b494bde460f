#pragma once
// Whether a record member's key is a literal name, for the walks that find a
// record's members in one pass instead of a look-up each.

#include <cstddef>
#include <cstring>
#include <string_view>

namespace xianlu::text {

// A compare of fixed size, which the compiler does in place.
template <std::size_t N>
[[gnu::always_inline]] inline bool same_name(std::string_view key, const char (&name)[N]) {
  return key.size() == N - 1 && std::memcmp(key.data(), name, N - 1) == 0;
}

}  // namespace xianlu::text
