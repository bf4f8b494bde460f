#pragma once
// UTF-8 text helpers: every length, cut and trim works on code points.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace xianlu::text {

// Number of code points; invalid bytes count one each.
std::size_t length(std::string_view s);
// `count` code points from code point `start` (clamped to the text).
std::string substr(std::string_view s, std::size_t start, std::size_t count = std::string::npos);
// The code points of the text.
std::u32string to_u32(std::string_view s);
std::string from_u32(std::u32string_view s);
// One string per code point.
std::vector<std::string> chars(std::string_view s);
// Strips whitespace at both ends, the ideographic space (U+3000) included.
std::string trim(std::string_view s);
// `s` as trim() gives it, without a copy when there is nothing to cut: `s`
// itself, else the trimmed text, kept in `buffer`.
std::string_view trim_into(std::string_view s, std::string& buffer);
bool is_ascii(std::string_view s);
// Well-formed UTF-8: no overlong form, surrogate, stray or missing continuation byte, nothing past U+10FFFF.
bool is_valid_utf8(std::string_view s);
// The text with A-Z lowered; every other byte kept (names, extensions).
std::string ascii_lower(std::string_view s);
bool contains(std::string_view hay, std::string_view needle);
// The same text kept for the whole process: equal texts share one copy, so a
// getter can hand out a view of a short id that no later edit moves or frees.
std::string_view interned(std::string_view s);
// Equality for hot look-ups over many texts of one length (record keys, held
// tags): the first bytes tell most of them apart before a full compare.
inline bool same_text(std::string_view a, std::string_view b) {
  const std::size_t n = a.size();
  if (b.size() != n) return false;
  if (n >= 8) {
    std::uint64_t x = 0, y = 0;
    std::memcpy(&x, a.data(), 8);
    std::memcpy(&y, b.data(), 8);
    if (x != y) return false;
  } else if (n > 0 && a[0] != b[0]) {
    return false;
  }
  return n == 0 || std::memcmp(a.data(), b.data(), n) == 0;
}
bool starts_with(std::string_view s, std::string_view prefix);
bool ends_with(std::string_view s, std::string_view suffix);
std::string join(const std::vector<std::string>& parts, std::string_view sep);
std::vector<std::string> split(std::string_view s, std::string_view sep);
// Replaces every occurrence of `from` with `to`.
std::string replace_all(std::string s, std::string_view from, std::string_view to);

}  // namespace xianlu::text
