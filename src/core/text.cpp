#include "core/text.h"

#include <cstdint>
#include <cstring>
#include <iterator>
#include <mutex>
#include <set>

#include <utf8.h>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace xianlu::text {

namespace {

bool is_space(char32_t c) {
  return c == U' ' || c == U'\t' || c == U'\n' || c == U'\r' || c == U'\v' || c == U'\f' ||
         c == 0x3000 || c == 0x00A0 || c == 0xFEFF;
}

// Whether every byte is ASCII, eight at a time.
bool all_ascii(std::string_view s) {
  std::size_t i = 0;
  for (; i + 8 <= s.size(); i += 8) {
    std::uint64_t w;
    std::memcpy(&w, s.data() + i, 8);
    if (w & 0x8080808080808080ull) return false;
  }
  for (; i < s.size(); ++i)
    if (static_cast<unsigned char>(s[i]) >= 0x80) return false;
  return true;
}

// Ids and keys are ASCII: nothing to cut, and no decoding at all, when both
// ends are printable ASCII (above the space, below 0x80). A control byte at an
// end takes the decoding path, which answers the same.
bool ascii_untrimmable(std::string_view s) {
  const auto printable = [](char c) {
    const auto b = static_cast<unsigned char>(c);
    return b > 0x20 && b < 0x80;
  };
  return !s.empty() && printable(s.front()) && printable(s.back()) && all_ascii(s);
}

}  // namespace

bool is_valid_utf8(std::string_view s) {
  const auto* p = reinterpret_cast<const unsigned char*>(s.data());
  const std::size_t n = s.size();
  const auto cont = [&](std::size_t at) { return at < n && (p[at] & 0xC0) == 0x80; };
  std::size_t i = 0;
  while (i < n) {
#ifdef __SSE2__
    // Sixteen bytes at a time: all ASCII; ASCII up to the first other byte;
    // or five whole characters of the common three-byte leads in the first
    // fifteen, the bulk of the game's Chinese text.
    if (i + 16 <= n) {
      const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
      const unsigned high = static_cast<unsigned>(_mm_movemask_epi8(b));
      if (high == 0) {
        i += 16;
        continue;
      }
      if ((high & 1u) == 0) {
        i += static_cast<unsigned>(__builtin_ctz(high));
        continue;
      }
      const auto bits_where = [](__m128i eq) { return static_cast<unsigned>(_mm_movemask_epi8(eq)); };
      const unsigned tails =
          bits_where(_mm_cmpeq_epi8(_mm_and_si128(b, _mm_set1_epi8(char(0xC0))), _mm_set1_epi8(char(0x80))));
      const unsigned leads =
          bits_where(_mm_cmpeq_epi8(_mm_and_si128(b, _mm_set1_epi8(char(0xF0))), _mm_set1_epi8(char(0xE0)))) &
          ~bits_where(
              _mm_or_si128(_mm_cmpeq_epi8(b, _mm_set1_epi8(char(0xE0))), _mm_cmpeq_epi8(b, _mm_set1_epi8(char(0xED)))));
      // Leads at bytes 0, 3, 6, 9 and 12, each followed by two tails.
      constexpr unsigned LEADS = 0x1249, TAILS = 0x6DB6, FIFTEEN = 0x7FFF;
      if ((leads & FIFTEEN) == LEADS && (tails & FIFTEEN) == TAILS) {
        i += 15;
        continue;
      }
    }
#endif
    if (i + 8 <= n) {
      std::uint64_t w;
      std::memcpy(&w, p + i, 8);
      if ((w & 0x8080808080808080ull) == 0) {
        i += 8;
        continue;
      }
    }
    // A run of three-byte characters whose lead needs no special second byte
    // (E1..EC, EE, EF: most of the game's text) is checked in a tight loop.
    while (i + 3 <= n) {
      const unsigned lead = p[i];
      if (lead - 0xE1u > 0xECu - 0xE1u && lead - 0xEEu > 1u) break;
      if (((p[i + 1] & 0xC0) != 0x80) | ((p[i + 2] & 0xC0) != 0x80)) return false;
      i += 3;
    }
    if (i >= n) break;
    const unsigned char c = p[i];
    if (c < 0x80) {
      ++i;
    } else if (c < 0xC2) {  // a continuation byte, or the lead of an overlong pair
      return false;
    } else if (c < 0xE0) {
      if (!cont(i + 1)) return false;
      i += 2;
    } else if (c < 0xF0) {
      // E0 needs A0..BF (no overlong form), ED 80..9F (no surrogate).
      const unsigned char lo = c == 0xE0 ? 0xA0 : 0x80;
      const unsigned char hi = c == 0xED ? 0x9F : 0xBF;
      if (i + 1 >= n || p[i + 1] < lo || p[i + 1] > hi || !cont(i + 2)) return false;
      i += 3;
    } else if (c < 0xF5) {
      // F0 needs 90..BF (no overlong form), F4 80..8F (nothing past U+10FFFF).
      const unsigned char lo = c == 0xF0 ? 0x90 : 0x80;
      const unsigned char hi = c == 0xF4 ? 0x8F : 0xBF;
      if (i + 1 >= n || p[i + 1] < lo || p[i + 1] > hi || !cont(i + 2) || !cont(i + 3)) return false;
      i += 4;
    } else {
      return false;
    }
  }
  return true;
}

std::u32string to_u32(std::string_view s) {
  std::u32string out;
  out.reserve(s.size());
  auto it = s.begin();
  while (it != s.end()) {
    try {
      out.push_back(static_cast<char32_t>(utf8::next(it, s.end())));
    } catch (const utf8::exception&) {
      out.push_back(0xFFFD);  // a broken byte stands for one replacement char
      ++it;
    }
  }
  return out;
}

std::string from_u32(std::u32string_view s) {
  std::string out;
  out.reserve(s.size() * 3);
  for (char32_t c : s) {
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = 0xFFFD;
    utf8::append(static_cast<std::uint32_t>(c), std::back_inserter(out));
  }
  return out;
}

std::size_t length(std::string_view s) { return to_u32(s).size(); }

std::string substr(std::string_view s, std::size_t start, std::size_t count) {
  std::u32string u = to_u32(s);
  if (start >= u.size()) return "";
  return from_u32(std::u32string_view(u).substr(start, count));
}

std::vector<std::string> chars(std::string_view s) {
  std::vector<std::string> out;
  for (char32_t c : to_u32(s)) out.push_back(from_u32(std::u32string(1, c)));
  return out;
}

std::string trim(std::string_view s) {
  // Most texts have nothing to cut: their first and last characters tell,
  // without decoding the rest.
  if (ascii_untrimmable(s)) return std::string(s);
  if (!s.empty() && is_valid_utf8(s)) {
    auto head = s.begin();
    auto tail = s.end();
    if (!is_space(utf8::unchecked::next(head)) && !is_space(utf8::unchecked::prior(tail))) return std::string(s);
  }
  std::u32string u = to_u32(s);
  std::size_t b = 0, e = u.size();
  while (b < e && is_space(u[b])) ++b;
  while (e > b && is_space(u[e - 1])) --e;
  if (b == 0 && e == u.size() && is_valid_utf8(s)) return std::string(s);
  return from_u32(std::u32string_view(u).substr(b, e - b));
}

std::string_view trim_into(std::string_view s, std::string& buffer) {
  if (ascii_untrimmable(s)) return s;
  buffer = trim(s);
  return buffer;
}

bool is_ascii(std::string_view s) { return all_ascii(s); }

std::string ascii_lower(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

bool contains(std::string_view hay, std::string_view needle) {
  return hay.find(needle) != std::string_view::npos;
}

bool starts_with(std::string_view s, std::string_view prefix) { return s.starts_with(prefix); }
bool ends_with(std::string_view s, std::string_view suffix) { return s.ends_with(suffix); }

std::string join(const std::vector<std::string>& parts, std::string_view sep) {
  std::string out;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (i) out += sep;
    out += parts[i];
  }
  return out;
}

std::vector<std::string> split(std::string_view s, std::string_view sep) {
  std::vector<std::string> out;
  if (sep.empty()) {
    out.emplace_back(s);
    return out;
  }
  std::size_t pos = 0;
  while (true) {
    std::size_t next = s.find(sep, pos);
    if (next == std::string_view::npos) {
      out.emplace_back(s.substr(pos));
      return out;
    }
    out.emplace_back(s.substr(pos, next - pos));
    pos = next + sep.size();
  }
}

std::string replace_all(std::string s, std::string_view from, std::string_view to) {
  if (from.empty()) return s;
  std::size_t pos = 0;
  while ((pos = s.find(from, pos)) != std::string::npos) {
    s.replace(pos, from.size(), to);
    pos += to.size();
  }
  return s;
}

std::string_view interned(std::string_view s) {
  // Asked only when a kept answer moves on; the set's nodes never move.
  static std::mutex lock;
  static auto* kept = new std::set<std::string, std::less<>>;  // outlives every static reader
  const std::lock_guard<std::mutex> hold(lock);
  auto it = kept->find(s);
  if (it == kept->end()) it = kept->emplace(s).first;
  return *it;
}

}  // namespace xianlu::text
