#pragma once

#include <string>
#include <string_view>

namespace xianlu {

// Code without its comments, so a comment that names a call or a colour does
// not count. String literals stay (a check on them errs strict); `quotes` are
// the characters that open one: C++ has only '"' (a ' may be a digit
// separator), QML has ', " and `.
inline std::string code_of(const std::string& text, std::string_view quotes = "\"") {
  std::string out;
  out.reserve(text.size());
  enum { code, line_comment, block_comment, literal } state = code;
  char quote = '\0';
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    const char next = i + 1 < text.size() ? text[i + 1] : '\0';
    switch (state) {
      case code:
        if (c == '/' && next == '/') {
          state = line_comment;
          ++i;
        } else if (c == '/' && next == '*') {
          state = block_comment;
          ++i;
        } else {
          out += c;
          if (quotes.find(c) != std::string_view::npos) {
            state = literal;
            quote = c;
          }
        }
        break;
      case line_comment:
        if (c == '\n') {
          out += c;
          state = code;
        }
        break;
      case block_comment:
        if (c == '*' && next == '/') {
          state = code;
          ++i;
        }
        break;
      case literal:
        out += c;
        if (c == '\\' && next != '\0') {
          out += next;
          ++i;
        } else if (c == quote) {
          state = code;
        }
        break;
    }
  }
  return out;
}

}  // namespace xianlu
