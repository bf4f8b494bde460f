#pragma once
// MD5 of a text's bytes as 32 lowercase hex digits. Only for naming cache
// files; never for anything that needs to resist tampering.

#include <string>
#include <string_view>

namespace xianlu {

std::string md5_hex(std::string_view bytes);

}  // namespace xianlu
