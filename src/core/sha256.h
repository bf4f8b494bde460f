#pragma once
// SHA-256 of a byte string, for the secrets the game must compare without
// holding them in clear (the redeem codes). Not the stable string hash: that
// one picks content, this one keeps a text unrecoverable.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace xianlu {

std::array<std::uint8_t, 32> sha256(std::string_view bytes);
// The digest as 64 lower-case hex digits.
std::string sha256_hex(std::string_view bytes);

}  // namespace xianlu
