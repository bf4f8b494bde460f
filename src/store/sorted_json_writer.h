#pragma once
// The text of a record with every object's keys in ascending order, as
// `_file_order(record).dump(...)` writes it, compact or in the files' tab
// layout, without building the sorted copy: values are written by the
// library's own serializer, only the braces, commas, layout, plain keys,
// plain texts and whole numbers are written here.

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/json.h"

namespace xianlu {

// Whether the serializer writes the text byte for byte: well-formed UTF-8
// (the sequences the serializer's decoder accepts) with nothing to escape.
bool written_verbatim(std::string_view s);

// Text written into a buffer of its own, never cleared before it is written
// (a buffer kept for the next text is not filled again): the writer adds a
// byte at a time, with no call per byte.
class TextSink {
 public:
  explicit TextSink(std::size_t room) : _buf(new char[room]), _room(room) {}
  [[gnu::always_inline]] void put(char c) {
    if (_n == _room) grow(1);
    _buf[_n++] = c;
  }
  [[gnu::always_inline]] void put(std::string_view s) {
    if (_room - _n < s.size()) grow(s.size());
    std::memcpy(_buf.get() + _n, s.data(), s.size());
    _n += s.size();
  }
  std::string_view view() const { return {_buf.get(), _n}; }
  // Starts the next text in the same room.
  void clear() { _n = 0; }

 private:
  [[gnu::noinline]] void grow(std::size_t need) {
    const std::size_t room = std::max(_room * 2, _n + need);
    std::unique_ptr<char[]> bigger(new char[room]);
    std::memcpy(bigger.get(), _buf.get(), _n);
    _buf = std::move(bigger);
    _room = room;
  }
  std::unique_ptr<char[]> _buf;
  std::size_t _room;
  std::size_t _n = 0;
};

class SortedJsonWriter {
 public:
  enum class Layout { compact, tabbed };
  // `tabbed` is `dump(1, '\t')`: one tab a level, `"key": value`.
  SortedJsonWriter(TextSink& out, Layout layout);

  void write(const Json& v);

  // An object written member by member, for a record whose parts live in
  // different places; the caller names the members in ascending key order.
  void begin_object();
  void member(std::string_view key);
  void end_object();

 private:
  void write_key(std::string_view key);
  void newline_indent();
  void dump(const Json& v);

  TextSink& _out;
  const bool _tabbed;
  std::string _scratch;
  nlohmann::detail::serializer<Json> _values;
  // One list of members per depth, kept for the next object at that depth;
  // a deque: a deeper list added never moves the lists being walked.
  std::deque<std::vector<const Json::object_t::value_type*>> _members;
  std::size_t _depth = 0;
  // Whether each object opened by `begin_object` still has no member.
  std::vector<bool> _open_empty;
};

// The file text of a record: keys ascending, one tab a level, a final newline.
std::string sorted_file_text(const Json& record);

}  // namespace xianlu
