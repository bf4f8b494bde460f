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

// sha256 uses the CPU's SHA instructions when the CPU has them. Both forms
// give the same digest; the tests check each against known digests.
bool sha256_cpu_form_available();
// The digest by the CPU form (when available and asked for) or the portable one.
std::array<std::uint8_t, 32> sha256_in_form(std::string_view bytes, bool cpu_form);

}  // namespace xianlu
