#include "core/json_text_parse.h"

#include <charconv>
#include <cstdint>
#include <cstring>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "core/text.h"

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace xianlu::json_text {
namespace {

// Bits at the bytes of a word that end a plain run of text: a quote, a
// backslash or a control byte; the lowest set bit marks the first of them.
std::uint64_t run_enders(std::uint64_t w) {
  constexpr std::uint64_t ones = 0x0101010101010101ull;
  constexpr std::uint64_t highs = 0x8080808080808080ull;
  const auto zero_byte = [](std::uint64_t v) { return (v - ones) & ~v & highs; };
  return zero_byte(w ^ (ones * '"')) | zero_byte(w ^ (ones * '\\')) | ((w - ones * 0x20) & ~w & highs);
}

// The first quote, backslash or control byte from `p` on, or `end`.
const char* first_run_ender(const char* p, const char* end) {
#ifdef __SSE2__
  while (end - p >= 16) {
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const __m128i enders =
        _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(b, _mm_set1_epi8('"')), _mm_cmpeq_epi8(b, _mm_set1_epi8('\\'))),
                     _mm_cmpeq_epi8(_mm_max_epu8(b, _mm_set1_epi8(0x1F)), _mm_set1_epi8(0x1F)));
    if (const unsigned at = static_cast<unsigned>(_mm_movemask_epi8(enders))) return p + __builtin_ctz(at);
    p += 16;
  }
#endif
  while (end - p >= 8) {
    std::uint64_t w;
    std::memcpy(&w, p, 8);
    if (const std::uint64_t at = run_enders(w)) return p + __builtin_ctzll(at) / 8;
    p += 8;
  }
  while (p != end && *p != '"' && *p != '\\' && static_cast<unsigned char>(*p) >= 0x20) ++p;
  return p;
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

void append_utf8(std::string& out, std::uint32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

struct Reader {
  const char* p;
  const char* end;
  std::size_t depth_left;
  // Whether the whole text is valid UTF-8: every run of a text then is too
  // (runs end at ASCII bytes, which are whole characters), so none is checked again.
  bool all_utf8;
  // The members of the objects being read, innermost last: an object is made
  // once at its end with room for all of them, instead of growing member by member.
  std::vector<std::pair<std::string, Json>> pending;

  void skip_space() {
    // Most calls stand on the next token already.
    if (p != end && static_cast<unsigned char>(*p) > ' ') return;
#ifdef __SSE2__
    // A line's end and its indentation, sixteen bytes a step.
    while (end - p >= 16) {
      const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
      const __m128i space =
          _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(b, _mm_set1_epi8(' ')), _mm_cmpeq_epi8(b, _mm_set1_epi8('\n'))),
                       _mm_or_si128(_mm_cmpeq_epi8(b, _mm_set1_epi8('\t')), _mm_cmpeq_epi8(b, _mm_set1_epi8('\r'))));
      if (const unsigned other = ~static_cast<unsigned>(_mm_movemask_epi8(space)) & 0xFFFFu) {
        p += __builtin_ctz(other);
        return;
      }
      p += 16;
    }
    while (p != end && (*p == ' ' || *p == '\n' || *p == '\r' || *p == '\t')) ++p;
#else
    constexpr std::uint64_t spaces = 0x2020202020202020ull;
    while (p != end) {
      if (*p == ' ') {
        // The files' indentation: runs of spaces, passed a word at a time.
        ++p;
        while (end - p >= 8) {
          std::uint64_t w;
          std::memcpy(&w, p, 8);
          if (const std::uint64_t other = w ^ spaces) {
            p += __builtin_ctzll(other) / 8;
            break;
          }
          p += 8;
        }
      } else if (*p == '\n' || *p == '\r' || *p == '\t') {
        ++p;
      } else {
        return;
      }
    }
#endif
  }

  bool value(Json& out) {
    if (p == end) return false;
    switch (*p) {
      case '{':
      case '[': {
        if (depth_left == 0) return false;
        --depth_left;
        const bool read = *p == '{' ? object(out) : array(out);
        ++depth_left;
        return read;
      }
      case '"': {
        std::string s;
        if (!string(s)) return false;
        out = std::move(s);
        return true;
      }
      case 't':
        if (!word("true")) return false;
        out = true;
        return true;
      case 'f':
        if (!word("false")) return false;
        out = false;
        return true;
      case 'n':
        if (!word("null")) return false;
        out = nullptr;
        return true;
      default:
        return number(out);
    }
  }

  template <std::size_t N>
  bool word(const char (&w)[N]) {
    if (static_cast<std::size_t>(end - p) < N - 1 || std::memcmp(p, w, N - 1) != 0) return false;
    p += N - 1;
    return true;
  }

  bool object(Json& out) {
    ++p;
    skip_space();
    if (p != end && *p == '}') {
      ++p;
      out = Json::object();
      return true;
    }
    const std::size_t first = pending.size();
    while (true) {
      if (p == end || *p != '"') return false;
      std::string key;
      if (!string(key)) return false;
      skip_space();
      if (p == end || *p != ':') return false;
      ++p;
      skip_space();
      Json v;
      if (!value(v)) return false;
      pending.emplace_back(std::move(key), std::move(v));
      skip_space();
      if (p == end) return false;
      if (*p == '}') {
        ++p;
        break;
      }
      if (*p != ',') return false;
      ++p;
      skip_space();
    }
    out = Json::object();
    Json::object_t& members = out.get_ref<Json::object_t&>();
    members.reserve(pending.size() - first);
    for (std::size_t i = first; i < pending.size(); ++i) {
      // As the library's reader: a repeated key keeps its first place and takes the last value.
      auto [at, added] = members.emplace(std::move(pending[i].first), std::move(pending[i].second));
      if (!added) at->second = std::move(pending[i].second);
    }
    pending.resize(first);
    return true;
  }

  bool array(Json& out) {
    ++p;
    out = Json::array();
    Json::array_t& items = out.get_ref<Json::array_t&>();
    skip_space();
    if (p != end && *p == ']') {
      ++p;
      return true;
    }
    while (true) {
      items.emplace_back();
      if (!value(items.back())) return false;
      skip_space();
      if (p == end) return false;
      if (*p == ']') {
        ++p;
        return true;
      }
      if (*p != ',') return false;
      ++p;
      skip_space();
    }
  }

  // The plain bytes of a text up to `p`, checked as UTF-8 as the library checks them.
  bool take_run(std::string& out, const char* from, const char* to) const {
    if (from == to) return true;
    const std::string_view run(from, static_cast<std::size_t>(to - from));
    if (!all_utf8 && !text::is_valid_utf8(run)) return false;
    out.append(run);
    return true;
  }

  bool hex4(std::uint32_t& cp) {
    if (end - p < 4) return false;
    cp = 0;
    for (int i = 0; i < 4; ++i) {
      const int d = hex_digit(p[i]);
      if (d < 0) return false;
      cp = (cp << 4) | static_cast<std::uint32_t>(d);
    }
    p += 4;
    return true;
  }

  bool string(std::string& out) {
    ++p;
    const char* run = p;
    while (true) {
      p = first_run_ender(p, end);
      if (p == end || static_cast<unsigned char>(*p) < 0x20) return false;
      if (!take_run(out, run, p)) return false;
      if (*p == '"') {
        ++p;
        return true;
      }
      ++p;  // the backslash
      if (p == end) return false;
      const char e = *p++;
      switch (e) {
        case '"': out += '"'; break;
        case '\\': out += '\\'; break;
        case '/': out += '/'; break;
        case 'b': out += '\b'; break;
        case 'f': out += '\f'; break;
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        case 't': out += '\t'; break;
        case 'u': {
          std::uint32_t cp = 0;
          if (!hex4(cp)) return false;
          if (cp >= 0xDC00 && cp <= 0xDFFF) return false;
          if (cp >= 0xD800 && cp <= 0xDBFF) {
            std::uint32_t low = 0;
            if (end - p < 2 || p[0] != '\\' || p[1] != 'u') return false;
            p += 2;
            if (!hex4(low) || low < 0xDC00 || low > 0xDFFF) return false;
            cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
          }
          append_utf8(out, cp);
          break;
        }
        default:
          return false;
      }
      run = p;
    }
  }

  // The library's number kinds: a whole number with a minus is signed, without
  // one unsigned, anything with a fraction or an exponent a real.
  bool number(Json& out) {
    const char* start = p;
    const bool negative = *p == '-';
    if (negative) ++p;
    if (p == end) return false;
    if (*p == '0') {
      ++p;
      if (p != end && is_digit(*p)) return false;
    } else if (*p >= '1' && *p <= '9') {
      while (p != end && is_digit(*p)) ++p;
    } else {
      return false;
    }
    bool real = false;
    if (p != end && *p == '.') {
      real = true;
      ++p;
      if (p == end || !is_digit(*p)) return false;
      while (p != end && is_digit(*p)) ++p;
    }
    if (p != end && (*p == 'e' || *p == 'E')) {
      real = true;
      ++p;
      if (p != end && (*p == '+' || *p == '-')) ++p;
      if (p == end || !is_digit(*p)) return false;
      while (p != end && is_digit(*p)) ++p;
    }
    // Out of range (a whole number past 64 bits, a real past the doubles) is the library's to read.
    if (real) {
      double v = 0;
      const auto r = std::from_chars(start, p, v);
      if (r.ec != std::errc() || r.ptr != p) return false;
      out = v;
    } else if (negative) {
      std::int64_t v = 0;
      const auto r = std::from_chars(start, p, v);
      if (r.ec != std::errc() || r.ptr != p) return false;
      out = v;
    } else {
      std::uint64_t v = 0;
      const auto r = std::from_chars(start, p, v);
      if (r.ec != std::errc() || r.ptr != p) return false;
      out = v;
    }
    return true;
  }
};

}  // namespace

bool parse_plain(std::string_view text, Json& out, std::size_t max_depth) {
  // A byte-order mark, or anything that may start one, is left to the library.
  if (!text.empty() && static_cast<unsigned char>(text.front()) == 0xEF) return false;
  Reader r{text.data(), text.data() + text.size(), max_depth, text::is_valid_utf8(text), {}};
  r.skip_space();
  Json v;
  if (!r.value(v)) return false;
  r.skip_space();
  if (r.p != r.end) return false;
  out = std::move(v);
  return true;
}

}  // namespace xianlu::json_text
