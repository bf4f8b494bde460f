/*
 * Removes control characters from UTF-8 text, either in one string or in every string value of a
 * JSON tree. All of it rests on control_at, which tells how many bytes to skip at a position;
 * bytes it does not recognise are kept as they are. In JSON, the key decides whether line breaks
 * and tabs survive.
 */
#include "core/text_controls.h"

#include <cstddef>
#include <utility>

namespace xianlu::text {

namespace {

// The byte length of a control at `i` (0: none): C0 and DEL, C1 (U+0080..U+009F)
// and the bidirectional controls (U+061C, U+200E, U+200F, U+202A..U+202E, U+2066..U+2069).
std::size_t control_at(const unsigned char* p, std::size_t n, std::size_t i, bool keep_line_breaks) {
  const unsigned c = p[i];
  // A carriage return goes even when line breaks are kept, so "\r\n" becomes "\n".
  if (c < 0x20) return keep_line_breaks && (c == '\n' || c == '\t') ? 0 : 1;
  if (c == 0x7F) return 1;
  // A sequence cut off by the end of the text counts as no control, so no read passes n.
  if (c < 0xC2 || i + 1 >= n) return 0;
  const unsigned d = p[i + 1];
  if (c == 0xC2) return d >= 0x80 && d <= 0x9F ? 2 : 0;
  if (c == 0xD8) return d == 0x9C ? 2 : 0;
  if (c != 0xE2 || i + 2 >= n) return 0;
  const unsigned e = p[i + 2];
  if (d == 0x80) return e == 0x8E || e == 0x8F || (e >= 0xAA && e <= 0xAE) ? 3 : 0;
  if (d == 0x81) return e >= 0xA6 && e <= 0xA9 ? 3 : 0;
  return 0;
}

}  // namespace

// Returns whether anything was removed; when false, s is untouched.
bool strip_controls(std::string& s, bool keep_line_breaks) {
  const auto* p = reinterpret_cast<const unsigned char*>(s.data());
  const std::size_t n = s.size();
  std::size_t i = 0;
  // Most texts hold none: find the first without writing anything.
  for (; i < n; ++i)
    if ((p[i] < 0x20 || p[i] == 0x7F || p[i] == 0xC2 || p[i] == 0xD8 || p[i] == 0xE2) && control_at(p, n, i, keep_line_breaks))
      break;
  if (i == n) return false;
  std::string out(s, 0, i);
  while (i < n) {
    if (const std::size_t skip = control_at(p, n, i, keep_line_breaks)) {
      i += skip;
      continue;
    }
    out.push_back(static_cast<char>(p[i++]));
  }
  s = std::move(out);
  return true;
}

std::string without_controls(std::string_view s, bool keep_line_breaks) {
  std::string out(s);
  strip_controls(out, keep_line_breaks);
  return out;
}

namespace {

bool is_name_key(std::string_view key) { return key == "name" || key.ends_with("_name"); }

// Arrays hand the flag on to their elements, while an object sets it afresh from each key. So a
// list under "name" loses its line breaks, but a "desc" inside an object under "name" keeps them.
// Keys themselves are not changed.
void strip_controls_below(Json& v, bool name) {
  if (v.is_string()) {
    strip_controls(v.get_ref<std::string&>(), !name);
  } else if (v.is_object()) {
    for (auto& entry : v.get_ref<Json::object_t&>())
      if (entry.second.is_structured() || entry.second.is_string()) strip_controls_below(entry.second, is_name_key(entry.first));
  } else if (v.is_array()) {
    for (Json& e : v.get_ref<Json::array_t&>())
      if (e.is_structured() || e.is_string()) strip_controls_below(e, name);
  }
}

}  // namespace

void strip_controls_in(Json& record) { strip_controls_below(record, false); }

}  // namespace xianlu::text
