#pragma once
// printf-style templates ("%s", "%d", "%.1f") filled from arguments. Content
// and player text are only ever arguments, never the template, so a "%" in a
// name cannot misbehave; a template that does not fit its arguments comes
// back unfilled rather than throwing.

#include <string>
#include <string_view>

#include <fmt/printf.h>

namespace xianlu {

template <typename... Args>
std::string tfmt(std::string_view tmpl, const Args&... args) {
  try {
    return fmt::sprintf(tmpl, args...);
  } catch (const std::exception&) {
    return std::string(tmpl);
  }
}

}  // namespace xianlu
