#pragma once
// The record type of the whole game and the one way to read it.
//
// Reading rules: a missing or mistyped key gives its default; every JSON
// number is a real; "nearest whole number" rounds half away from zero; every
// other real-to-whole conversion truncates toward zero; clamps test the lower
// bound first.

#include <algorithm>
#include <cassert>
#include <cstdint>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/indexed_map.h"
#include "core/json_nodes.h"

namespace xianlu {

namespace json_detail {
// Arrays are plain vectors of values: the node allocator serves only nodes.
template <class T, class Ignored = void>
using JsonArray = std::vector<T>;
}  // namespace json_detail

// nlohmann's ordered object with a hash index beside its members, its nodes from a per-thread cache.
using Json = nlohmann::basic_json<IndexedMap, json_detail::JsonArray, std::string, bool, std::int64_t, std::uint64_t,
                                  double, json_detail::NodeAllocator, nlohmann::adl_serializer,
                                  std::vector<std::uint8_t>>;

namespace json_detail {
// Containers are freed by recursion down to this depth; a deeper part is
// flattened onto a heap stack, so a deeply nested value cannot overflow the
// call stack.
inline constexpr unsigned RECURSE_DEPTH = 64;
// How many parts this thread flattened (tests read it).
inline thread_local std::size_t flattened_parts = 0;
// Ends and frees one node as nlohmann allocates them.
// Object, array, string and binary values hold a node; the rest are a word in place.
constexpr bool holds_node(nlohmann::detail::value_t t) {
  using V = nlohmann::detail::value_t;
  constexpr unsigned held = (1u << static_cast<unsigned>(V::object)) | (1u << static_cast<unsigned>(V::array)) |
                            (1u << static_cast<unsigned>(V::string)) | (1u << static_cast<unsigned>(V::binary));
  return ((1u << static_cast<unsigned>(t)) & held) != 0;
}
template <class C>
void free_node(C* p) {
  NodeAllocator<C> alloc;
  std::allocator_traits<NodeAllocator<C>>::destroy(alloc, p);
  std::allocator_traits<NodeAllocator<C>>::deallocate(alloc, p, 1);
}
// Frees a node whose value was already taken apart (no destructor runs).
template <class C>
void free_bare_node(C* p) {
  NodeAllocator<C> alloc;
  std::allocator_traits<NodeAllocator<C>>::deallocate(alloc, p, 1);
}
}  // namespace json_detail

}  // namespace xianlu

// Members of nlohmann's value, specialised for `Json` before any use so every
// source sees them. Freeing: the library flattens every non-empty container onto
// a heap stack (a vector and two moves per child) even for the shallow records a
// card builds and drops; here a tree is freed by recursion and flattened only
// past RECURSE_DEPTH.
template <>
inline void xianlu::Json::json_value::destroy(nlohmann::detail::value_t t) {
  using V = nlohmann::detail::value_t;
  using J = xianlu::Json;
  struct Tree {
    // Object, array, string and binary values hold a node; the rest free nothing.
    [[gnu::noinline]] static void free_held(V t, json_value v) {
      switch (t) {
        case V::object:
        case V::array:
          release(t, v, 0);
          break;
        case V::string:
          xianlu::json_detail::free_node(v.string);
          break;
        case V::binary:
          xianlu::json_detail::free_node(v.binary);
          break;
        default:
          break;
      }
    }
    // Frees the nodes below `v`, then `v`'s own; its children are left null, so
    // their own destructors, run as the node goes, have nothing to do.
    // The container's own storage goes back in the same walk: its members are
    // left with nothing to free, so no destructor walks them a second time.
    [[gnu::noinline]] static void release(V type, json_value v, unsigned depth) {
      if (type == V::object) {
        v.object->dissolve([depth](J& value) { drop(value, depth); });
        xianlu::json_detail::free_bare_node(v.object);
      } else {
        array_t* a = v.array;
        for (J& e : *a) drop(e, depth);
        if (J* first = a->data()) std::allocator<J>().deallocate(first, a->capacity());
        xianlu::json_detail::free_bare_node(a);
      }
    }
    [[gnu::always_inline]] static void drop(J& c, unsigned depth) {
      switch (c.m_type) {
        case V::object:
        case V::array:
          strip(c, depth);
          break;
        case V::string:
          xianlu::json_detail::free_node(c.m_value.string);
          c.m_type = V::null;
          break;
        case V::binary:
          xianlu::json_detail::free_node(c.m_value.binary);
          c.m_type = V::null;
          break;
        default:
          break;
      }
    }
    // Frees a child container and leaves the child null.
    static void strip(J& c, unsigned depth) {
      if (depth < xianlu::json_detail::RECURSE_DEPTH) {
        release(c.m_type, c.m_value, depth + 1);
      } else {
        ++xianlu::json_detail::flattened_parts;
        std::vector<J> stack;
        move_children(c, stack);
        while (!stack.empty()) {
          J current(std::move(stack.back()));
          stack.pop_back();
          move_children(current, stack);
        }  // `current` leaves with an empty container: no recursion
        release(c.m_type, c.m_value, 0);
      }
      c.m_type = V::null;
    }
    static void move_children(J& c, std::vector<J>& stack) {
      if (c.m_type == V::object) {
        for (auto& member : *c.m_value.object) stack.push_back(std::move(member.second));
        c.m_value.object->clear();
      } else if (c.m_type == V::array) {
        std::move(c.m_value.array->begin(), c.m_value.array->end(), std::back_inserter(stack));
        c.m_value.array->clear();
      }
    }
  };
  // Most values freed are numbers, flags and nulls: one test, no call.
  if (xianlu::json_detail::holds_node(t)) Tree::free_held(t, *this);
}

// A copy: a number, flag or null is copied in place with no call; only a
// value with a node copies it out of line (the library switches on every kind).
template <>
inline xianlu::Json::basic_json(const basic_json& other) : m_type(other.m_type) {
  other.assert_invariant();
  struct Node {
    [[gnu::noinline]] static json_value copy(value_t t, const json_value& v) {
      switch (t) {
        case value_t::object:
          return json_value(*v.object);
        case value_t::array:
          return json_value(*v.array);
        case value_t::string:
          return json_value(*v.string);
        default:
          return json_value(*v.binary);
      }
    }
  };
  if (xianlu::json_detail::holds_node(m_type))
    m_value = Node::copy(m_type, other.m_value);
  else
    m_value = other.m_value;
  set_parents();
  assert_invariant();
}

// A braced list as the library reads it (a list of [text, value] pairs is an
// object), with room for all the members made at once instead of growing the
// object one member at a time.
template <>
inline xianlu::Json::basic_json(initializer_list_t init, bool type_deduction, value_t manual_type) {
  bool is_an_object = std::all_of(init.begin(), init.end(), [](const nlohmann::detail::json_ref<basic_json>& e) {
    // Read as the list it is, without the library's checked size and index.
    const array_t* pair = e->m_type == value_t::array ? e->m_value.array : nullptr;
    return pair && pair->size() == 2 && (*pair)[0].is_string();
  });
  if (!type_deduction) {
    if (manual_type == value_t::array) is_an_object = false;
    if (manual_type == value_t::object && !is_an_object)
      throw nlohmann::detail::type_error::create(301, "cannot create object from initializer list", nullptr);
  }
  if (is_an_object) {
    m_type = value_t::object;
    m_value = value_t::object;
    m_value.object->reserve(init.size());
    for (auto& element_ref : init) {
      auto element = element_ref.moved_or_copied();
      m_value.object->emplace(std::move(*((*element.m_value.array)[0].m_value.string)),
                              std::move((*element.m_value.array)[1]));
    }
  } else {
    m_type = value_t::array;
    m_value.array = create<array_t>(init.begin(), init.end());
  }
  set_parents();
}

// `get_ref<T&>()`: the library's form carries its throw inline and so is never
// inlined itself; here the test and the read are inline, and a wrong kind
// throws the library's error from out of line.
namespace xianlu::json_detail {
[[noreturn, gnu::cold, gnu::noinline]] void throw_ref_kind(const xianlu::Json& obj);
}  // namespace xianlu::json_detail
#define XIANLU_JSON_GET_REF(KIND)                                                                       \
  template <>                                                                                          \
  template <>                                                                                          \
  inline xianlu::Json::KIND& xianlu::Json::get_ref_impl<xianlu::Json::KIND&, xianlu::Json>(             \
      xianlu::Json & obj) {                                                                            \
    if (auto* p = obj.get_ptr<KIND*>()) [[likely]]                                                     \
      return *p;                                                                                       \
    xianlu::json_detail::throw_ref_kind(obj);                                                          \
  }                                                                                                    \
  template <>                                                                                          \
  template <>                                                                                          \
  inline const xianlu::Json::KIND& xianlu::Json::get_ref_impl<const xianlu::Json::KIND&, xianlu::Json>( \
      xianlu::Json & obj) {                                                                            \
    if (auto* p = obj.get_ptr<const KIND*>()) [[likely]]                                               \
      return *p;                                                                                       \
    xianlu::json_detail::throw_ref_kind(obj);                                                          \
  }                                                                                                    \
  template <>                                                                                          \
  template <>                                                                                          \
  inline const xianlu::Json::KIND& xianlu::Json::get_ref_impl<const xianlu::Json::KIND&, const xianlu::Json>( \
      const xianlu::Json& obj) {                                                                       \
    if (auto* p = obj.get_ptr<const KIND*>()) [[likely]]                                               \
      return *p;                                                                                       \
    xianlu::json_detail::throw_ref_kind(obj);                                                          \
  }
XIANLU_JSON_GET_REF(object_t)
XIANLU_JSON_GET_REF(array_t)
XIANLU_JSON_GET_REF(string_t)
XIANLU_JSON_GET_REF(boolean_t)
XIANLU_JSON_GET_REF(number_integer_t)
XIANLU_JSON_GET_REF(number_unsigned_t)
XIANLU_JSON_GET_REF(number_float_t)
#undef XIANLU_JSON_GET_REF

// A literal key (`j["name"]`) went through a std::string temporary built before
// the look-up; it is now looked up as a view, measured where it is written, and
// copied only when inserted.
namespace xianlu::json_detail {
// The member `key` for writing: null becomes an object, any other kind than an object throws the library's error.
xianlu::Json& member_for_write(xianlu::Json& obj, std::string_view key);
}  // namespace xianlu::json_detail
template <>
template <>
[[gnu::always_inline]] inline xianlu::Json::reference xianlu::Json::operator[]<const char>(const char* key) {
  return xianlu::json_detail::member_for_write(*this, std::string_view(key));
}

template <>
template <>
inline xianlu::Json::const_reference xianlu::Json::operator[]<const char>(const char* key) const {
  if (is_object()) {
    auto it = m_value.object->find(std::string_view(key));
    assert(it != m_value.object->end());  // the library's rule: a const look-up names a present key
    return it->second;
  }
  throw nlohmann::detail::type_error::create(
      305, nlohmann::detail::concat("cannot use operator[] with a string argument with ", type_name()), this);
}

namespace xianlu {

namespace json {

// True for any JSON number (integer, unsigned or real).
bool is_number(const Json& v);

// The value as a real, or `def` when it is not a number.
double to_real(const Json& v, double def = 0.0);
// The value truncated toward zero, or `def` when it is not a number.
std::int64_t to_int(const Json& v, std::int64_t def = 0);
// The value rounded half away from zero, or `def` when it is not a number.
std::int64_t to_int_rounded(const Json& v, std::int64_t def = 0);
bool to_bool(const Json& v, bool def = false);
std::string to_string(const Json& v, const std::string& def = "");
// Looser readings for normalising stored files: a number counts as a bool
// (non-zero is true), and numbers and bools read as their JSON text.
bool loose_bool(const Json& v, bool def);
std::string loose_text(const Json& v);

// Pointer to the member `key` of an object, or nullptr.
const Json* find(const Json& obj, std::string_view key);
bool has(const Json& obj, std::string_view key);

double get_real(const Json& obj, std::string_view key, double def = 0.0);
std::int64_t get_int(const Json& obj, std::string_view key, std::int64_t def = 0);
std::int64_t get_int_rounded(const Json& obj, std::string_view key, std::int64_t def = 0);
bool get_bool(const Json& obj, std::string_view key, bool def = false);
std::string get_string(const Json& obj, std::string_view key, const std::string& def = "");
// The member text without a copy, or `def`; the view lives as long as `obj` is unchanged.
std::string_view get_text(const Json& obj, std::string_view key, std::string_view def = {});
// Copies of a member array / object, or an empty one when missing or mistyped.
Json get_array(const Json& obj, std::string_view key);
Json get_object(const Json& obj, std::string_view key);
// Read-only view of a member array / object; a shared empty one when missing.
const Json& array_ref(const Json& obj, std::string_view key);
const Json& object_ref(const Json& obj, std::string_view key);
// The member array when it holds at least one entry, else nullptr.
const Json* non_empty_array(const Json& obj, std::string_view key);
// The writable member array / object; a missing or mistyped one becomes empty.
Json& ensure_array(Json& obj, std::string_view key);
Json& ensure_object(Json& obj, std::string_view key);
// Makes `spent` equal to `form` in its own storage when its first members are
// the form's keys in order (a record copied from the form and grown after):
// their values are reset to the form's, containers emptied in place, and the
// members after them dropped. False, with `spent` untouched, when they are not.
bool refill_from_form(Json& spent, const Json::object_t& form);
// The same check, keeping the values of the form's members for a writer that
// sets every one; only the members after them are dropped.
bool keep_form_keys(Json& spent, const Json::object_t& form);

// The strings of an array (non-strings skipped).
std::vector<std::string> string_list(const Json& arr);
std::vector<double> real_list(const Json& arr);

// Walks a key path through nested objects; nullptr when any step is missing
// or passes through a non-object. A path never indexes a list.
const Json* at_path(const Json& root, std::initializer_list<std::string_view> path);
const Json* at_path(const Json& root, const std::vector<std::string>& path);

// Integer-keyed maps come back from saves with text keys ("3"): read such a
// key as a whole number, nullopt when it is not one.
std::optional<std::int64_t> int_key(std::string_view key);

const Json& empty_object();
const Json& empty_array();

// What the accessors make of a member found by pointer (nullptr: missing),
// for callers that find a record's members once and read them after.
inline const Json& array_or_empty(const Json* v) { return v && v->is_array() ? *v : empty_array(); }
inline const Json& object_or_empty(const Json* v) { return v && v->is_object() ? *v : empty_object(); }
inline std::string_view text_or(const Json* v, std::string_view def = {}) {
  return v && v->is_string() ? std::string_view(v->get_ref<const std::string&>()) : def;
}

// Almost every key is a literal: these forms hash it inline, where the
// literal's length and index hash fold to constants, and look it up in a walk
// made for that length, one per length in the program (an indexed object skips
// hashing the key again). What the member is read as stays inline where it is
// short. Any other key takes the forms above.
namespace hashed {
const Json* find(const Json& obj, std::string_view key, std::uint64_t hash);
}  // namespace hashed

namespace literal {
template <std::size_t L>
[[gnu::noinline]] const Json* find(const Json& obj, const char* key, std::uint64_t hash) noexcept {
  const Json::object_t* record = obj.get_ptr<const Json::object_t*>();
  return record ? record->template find_value_of_length<L>(key, hash) : nullptr;
}
template <std::size_t N>
[[gnu::always_inline]] inline const Json* find_key(const Json& obj, const char (&key)[N]) {
  const std::string_view k(key);  // a buffer may hold a shorter text than N - 1
  const std::uint64_t h = indexed_map_detail::key_index_hash_inline(k);
  if (k.size() == N - 1) return literal::find<N - 1>(obj, key, h);  // always, for a literal
  return hashed::find(obj, k, h);
}
// The slower readings of a found member, out of line.
double real_or(const Json* v, double def);
std::int64_t int_or(const Json* v, std::int64_t def);
std::int64_t rounded_or(const Json* v, std::int64_t def);
std::string string_or(const Json* v, const std::string& def);
}  // namespace literal

template <std::size_t N>
[[gnu::always_inline]] inline const Json* find(const Json& obj, const char (&key)[N]) {
  return literal::find_key(obj, key);
}
template <std::size_t N>
[[gnu::always_inline]] inline bool has(const Json& obj, const char (&key)[N]) {
  return literal::find_key(obj, key) != nullptr;
}
template <std::size_t N>
[[gnu::always_inline]] inline double get_real(const Json& obj, const char (&key)[N], double def = 0.0) {
  const Json* v = literal::find_key(obj, key);
  if (v && v->is_number_float()) return v->get_ref<const Json::number_float_t&>();
  return literal::real_or(v, def);
}
template <std::size_t N>
[[gnu::always_inline]] inline std::int64_t get_int(const Json& obj, const char (&key)[N], std::int64_t def = 0) {
  const Json* v = literal::find_key(obj, key);
  if (v && v->type() == nlohmann::detail::value_t::number_integer) return v->get_ref<const Json::number_integer_t&>();
  return literal::int_or(v, def);
}
template <std::size_t N>
[[gnu::always_inline]] inline std::int64_t get_int_rounded(const Json& obj, const char (&key)[N], std::int64_t def = 0) {
  return literal::rounded_or(literal::find_key(obj, key), def);
}
template <std::size_t N>
[[gnu::always_inline]] inline bool get_bool(const Json& obj, const char (&key)[N], bool def = false) {
  const Json* v = literal::find_key(obj, key);
  return v && v->is_boolean() ? v->get_ref<const Json::boolean_t&>() : def;
}
template <std::size_t N>
[[gnu::always_inline]] inline std::string get_string(const Json& obj, const char (&key)[N],
                                                     const std::string& def = "") {
  return literal::string_or(literal::find_key(obj, key), def);
}
template <std::size_t N>
[[gnu::always_inline]] inline std::string_view get_text(const Json& obj, const char (&key)[N],
                                                        std::string_view def = {}) {
  return text_or(literal::find_key(obj, key), def);
}
template <std::size_t N>
[[gnu::always_inline]] inline const Json& array_ref(const Json& obj, const char (&key)[N]) {
  return array_or_empty(literal::find_key(obj, key));
}
template <std::size_t N>
[[gnu::always_inline]] inline const Json& object_ref(const Json& obj, const char (&key)[N]) {
  return object_or_empty(literal::find_key(obj, key));
}
template <std::size_t N>
[[gnu::always_inline]] inline const Json* non_empty_array(const Json& obj, const char (&key)[N]) {
  const Json* v = literal::find_key(obj, key);
  return v && v->is_array() && !v->empty() ? v : nullptr;
}

}  // namespace json

// Real-to-whole conversions of the reading rules; reals beyond the whole
// range (and infinities) clamp to its ends, NaN gives 0.
std::int64_t round_half_away(double v);
std::int64_t trunc_to_int(double v);

// Counters and sums built from stored numbers stop at the ends of the whole
// range instead of overflowing.
std::int64_t saturating_add(std::int64_t a, std::int64_t b);
std::int64_t saturating_mul(std::int64_t a, std::int64_t b);

// Clamp that tests the lower bound first: below `lo` gives `lo` even when lo > hi.
template <typename T>
constexpr T clamp_low_first(T v, T lo, T hi) {
  if (v < lo) return lo;
  if (v > hi) return hi;
  return v;
}

}  // namespace xianlu
