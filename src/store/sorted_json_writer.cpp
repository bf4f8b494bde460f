/*
 * Writes a Json value as text into a TextSink, the keys of each object in byte order, either
 * compact or with one tab per level. write() recurses through the value and puts integers and
 * strings that need no escaping directly; floats and the remaining strings go through the
 * library's serializer by way of a scratch string. begin_object, member and end_object stream an
 * object piece by piece in the caller's own order, sharing the depth counter with write(), so the
 * two can be nested.
 */
#include "store/sorted_json_writer.h"

#include <algorithm>
#include <charconv>
#include <cstdint>

#include "store/save_manager.h"

namespace xianlu {

// True when `s` can stand between quotes byte for byte: well-formed UTF-8 without control bytes
// below 0x20, quotes or backslashes. An empty string passes.
bool written_verbatim(std::string_view s) {
  const auto* p = reinterpret_cast<const unsigned char*>(s.data());
  const auto* end = p + s.size();
  const auto tail = [](unsigned char c) { return c >= 0x80 && c <= 0xBF; };
  // Eight bytes at a time: whether any is below 0x20 (of bytes below 0x80),
  // or is a quote or a backslash.
  constexpr std::uint64_t ONES = 0x0101010101010101ULL, HIGHS = 0x8080808080808080ULL;
  // A byte below n borrows and sets its high bit: 0x1F - 0x20 gives 0xFF. A borrow can spoil the
  // next byte's result, but only after a real hit, so the yes or no stays exact. The XOR below
  // turns a sought character into zero, the one value below 1.
  const auto any_below = [](std::uint64_t x, std::uint64_t n) { return ((x - ONES * n) & ~x & HIGHS) != 0; };
  while (p < end) {
    if (end - p >= 8) {
      std::uint64_t x;
      std::memcpy(&x, p, sizeof x);
      if ((x & HIGHS) == 0) {
        if (any_below(x, 0x20) || any_below(x ^ (ONES * '"'), 1) || any_below(x ^ (ONES * '\\'), 1)) return false;
        p += 8;
        continue;
      }
    }
    const unsigned char c = *p;
    // A run of the common three-byte sequence (no boundary lead byte), as
    // Chinese text is: both tails in one test, no word tried between them.
    const auto common_lead = [](unsigned char b) { return static_cast<unsigned char>(b - 0xE1) <= 0xEC - 0xE1; };
    if (common_lead(c) && end - p >= 3) {
      do {
        std::uint16_t tails;
        std::memcpy(&tails, p + 1, sizeof tails);
        // Both bytes must have the form 10xxxxxx; the mask is symmetric, so byte order does not
        // matter.
        if ((tails & 0xC0C0) != 0x8080) return false;
        p += 3;
      } while (end - p >= 3 && common_lead(*p));
      continue;
    }
    if (c < 0x80) {
      if (c < 0x20 || c == '"' || c == '\\') return false;
      ++p;
      continue;
    }
    std::size_t n;
    unsigned char lo = 0x80, hi = 0xBF;  // the second byte's range
    // 0xC0 and 0xC1 could only start overlong forms, and a stray tail byte ends in the last
    // branch. The narrowed second-byte ranges refuse overlong forms, surrogates (ED A0 80 would be
    // U+D800) and code points above U+10FFFF.
    if (c >= 0xC2 && c <= 0xDF) n = 2;
    else if (c >= 0xE0 && c <= 0xEF) {
      n = 3;
      if (c == 0xE0) lo = 0xA0;
      if (c == 0xED) hi = 0x9F;
    } else if (c >= 0xF0 && c <= 0xF4) {
      n = 4;
      if (c == 0xF0) lo = 0x90;
      if (c == 0xF4) hi = 0x8F;
    } else {
      return false;
    }
    // The length test comes first, so a sequence cut off at the end is refused before p[1] is
    // read.
    if (static_cast<std::size_t>(end - p) < n || p[1] < lo || p[1] > hi) return false;
    for (std::size_t i = 2; i < n; ++i)
      if (!tail(p[i])) return false;
    p += n;
  }
  return true;
}

SortedJsonWriter::SortedJsonWriter(TextSink& out, Layout layout)
    : _out(out),
      _tabbed(layout == Layout::tabbed),
      _values(nlohmann::detail::output_adapter<char, std::string>(_scratch), ' ', Json::error_handler_t::replace) {}

void SortedJsonWriter::newline_indent() {
  // The newline and the indent of any usual depth in one copy.
  static constexpr std::string_view LINE_START =
      "\n\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t";
  if (_depth < LINE_START.size()) {
    _out.put(LINE_START.substr(0, _depth + 1));
    return;
  }
  _out.put(LINE_START);
  // LINE_START already gave size() - 1 tabs, so counting resumes there.
  for (std::size_t i = LINE_START.size() - 1; i < _depth; ++i) _out.put('\t');
}

void SortedJsonWriter::write(const Json& v) {
  using V = nlohmann::detail::value_t;
  switch (v.type()) {
    case V::object: {
      const Json::object_t& in = v.get_ref<const Json::object_t&>();
      if (in.empty()) {
        _out.put("{}");
        return;
      }
      while (_members.size() <= _depth) _members.emplace_back();
      // One list per depth, so a nested object cannot overwrite its parent's. The recursion below
      // may grow _members while this reference is in use, so growing must not move its elements.
      std::vector<const Json::object_t::value_type*>& entries = _members[_depth];
      entries.clear();
      for (const auto& entry : in) entries.push_back(&entry);
      const auto by_key = [](const auto* a, const auto* b) { return SaveManager::_key_before(a->first, b->first); };
      if (!std::is_sorted(entries.begin(), entries.end(), by_key)) std::sort(entries.begin(), entries.end(), by_key);
      _out.put('{');
      ++_depth;
      for (std::size_t i = 0; i < entries.size(); ++i) {
        if (i) _out.put(',');
        if (_tabbed) newline_indent();
        write_key(entries[i]->first);
        write(entries[i]->second);
      }
      --_depth;
      if (_tabbed) newline_indent();
      _out.put('}');
      return;
    }
    case V::array: {
      const Json::array_t& in = v.get_ref<const Json::array_t&>();
      if (in.empty()) {
        _out.put("[]");
        return;
      }
      _out.put('[');
      ++_depth;
      for (std::size_t i = 0; i < in.size(); ++i) {
        if (i) _out.put(',');
        if (_tabbed) newline_indent();
        write(in[i]);
      }
      --_depth;
      if (_tabbed) newline_indent();
      _out.put(']');
      return;
    }
    case V::string: {
      const std::string& s = v.get_ref<const std::string&>();
      if (!written_verbatim(s)) break;
      _out.put('"');
      _out.put(s);
      _out.put('"');
      return;
    }
    case V::number_integer:
    case V::number_unsigned: {
      // The longest 64-bit integer takes 20 characters, sign included, so the conversion always
      // fits.
      char digits[24];
      const auto done = v.is_number_unsigned() ? std::to_chars(digits, digits + sizeof digits, v.get<std::uint64_t>())
                                               : std::to_chars(digits, digits + sizeof digits, v.get<std::int64_t>());
      _out.put(std::string_view(digits, static_cast<std::size_t>(done.ptr - digits)));
      return;
    }
    case V::boolean:
      _out.put(v.get<bool>() ? std::string_view("true") : std::string_view("false"));
      return;
    case V::null:
      _out.put("null");
      return;
    default:
      break;
  }
  dump(v);
}

void SortedJsonWriter::begin_object() {
  _out.put('{');
  ++_depth;
  _open_empty.push_back(true);
}

// Needs an open begin_object, and exactly one value must be written after each call.
void SortedJsonWriter::member(std::string_view key) {
  if (!_open_empty.back()) _out.put(',');
  _open_empty.back() = false;
  if (_tabbed) newline_indent();
  write_key(key);
}

void SortedJsonWriter::end_object() {
  // An object without members closes as {} on one line, as in write().
  const bool empty = _open_empty.back();
  _open_empty.pop_back();
  --_depth;
  if (!empty && _tabbed) newline_indent();
  _out.put('}');
}

// `"key":` (and a space in the tabbed layout); a key that needs escaping is
// written as the serializer writes a string.
void SortedJsonWriter::write_key(std::string_view key) {
  if (written_verbatim(key)) {
    _out.put('"');
    _out.put(key);
    _out.put('"');
  } else {
    dump(Json(std::string(key)));
  }
  _out.put(_tabbed ? std::string_view(": ") : std::string_view(":"));
}

// A value as the library's serializer writes it.
void SortedJsonWriter::dump(const Json& v) {
  // The serializer appends to _scratch, so the previous value must go first.
  _scratch.clear();
  _values.dump(v, false, false, 0);
  _out.put(_scratch);
}

std::string sorted_file_text(const Json& record) {
  TextSink text(16 * 1024);
  SortedJsonWriter writer(text, SortedJsonWriter::Layout::tabbed);
  writer.write(record);
  text.put('\n');
  return std::string(text.view());
}

}  // namespace xianlu
