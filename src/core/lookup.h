#pragma once
// Look-ups in the built-in tables of (key, value) pairs.

#include <algorithm>
#include <string>
#include <string_view>

namespace xianlu {

// The value stored for `key`, or `def`.
template <typename Table, typename Value>
Value pair_value(const Table& table, std::string_view key, Value def) {
  for (const auto& [k, v] : table)
    if (k == key) return v;
  return def;
}

// The text stored for `key`, or "".
template <typename Table>
std::string pair_text(const Table& table, std::string_view key) {
  for (const auto& [k, v] : table)
    if (k == key) return std::string(v);
  return "";
}

// Whether a list (array or vector) holds the value.
template <typename List, typename Value>
bool listed(const List& list, const Value& value) {
  return std::find(list.begin(), list.end(), value) != list.end();
}

}  // namespace xianlu
