#pragma once
// The one stable string hash: 32-bit FNV-1a over Unicode code points, so the
// same text gives the same picks on every device and compiler.

#include <cstdint>
#include <string_view>

namespace xianlu {

std::uint32_t stable_hash(std::string_view text);

}  // namespace xianlu
