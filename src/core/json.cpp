/*
 * Reads JSON values leniently, prepares members for writing, and closes a thread's node cache when
 * the thread ends. A keyed read takes two steps: find gives a pointer to the member or nullptr,
 * then a helper turns that pointer into a value or the caller's default, so absent and mistyped
 * members end the same way. Real-to-whole conversions meet in trunc_to_int, which holds the
 * clamping and the NaN rule. The writing side is stricter: member_for_write throws on a value that
 * is neither null nor an object, while the ensure functions replace a member of the wrong kind.
 */
#include "core/json.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "core/text.h"

namespace xianlu {

// The range tests come before the cast because casting a real outside the 64-bit range is
// undefined in C++. The limit sits a little inside the true end (about 9.223e18), so a real
// between the two also becomes the end value: 9.21e18 gives the maximum.
std::int64_t trunc_to_int(double v) {
  if (std::isnan(v)) return 0;
  constexpr double lim = 9.2e18;
  if (v >= lim) return std::numeric_limits<std::int64_t>::max();
  if (v <= -lim) return std::numeric_limits<std::int64_t>::min();
  return static_cast<std::int64_t>(v);  // truncates toward zero
}

std::int64_t round_half_away(double v) {
  if (std::isnan(v)) return 0;
  return trunc_to_int(std::round(v));  // std::round goes away from zero at .5
}

std::int64_t saturating_add(std::int64_t a, std::int64_t b) {
  std::int64_t out = 0;
  if (!__builtin_add_overflow(a, b, &out)) return out;
  // A sum overflows only when both operands have the same sign, so the sign of b alone tells which
  // end was passed: maximum + 1 has b > 0 and stays at the maximum.
  return b > 0 ? std::numeric_limits<std::int64_t>::max() : std::numeric_limits<std::int64_t>::min();
}

std::int64_t saturating_mul(std::int64_t a, std::int64_t b) {
  std::int64_t out = 0;
  if (!__builtin_mul_overflow(a, b, &out)) return out;
  // A product with a zero factor cannot overflow, so here both signs are real ones. Unlike signs
  // passed the lower end, like signs the upper: minimum * -1 gives the maximum.
  return (a < 0) != (b < 0) ? std::numeric_limits<std::int64_t>::min()
                            : std::numeric_limits<std::int64_t>::max();
}

namespace json_detail {
namespace {

// Gives a thread's kept nodes back to the heap when the thread ends; nodes
// freed after that go straight to the heap.
struct NodeCacheCloser {
  ~NodeCacheCloser() {
    NodeCache& c = node_cache;
    c.state = NodeCache::CLOSED;
    for (std::size_t cls = 0; cls < NodeCache::CLASSES; ++cls) {
      while (void* p = c.head[cls]) {
        // A kept block stores the pointer to the next one in its own first bytes, so the link must
        // be read before the block is freed.
        c.head[cls] = *static_cast<void**>(p);
        // Class cls holds blocks of (cls + 1) * 16 bytes: class 0 is 16 bytes, class 3 is 64.
        free_block(p, (cls + 1) * 16);
      }
      c.count[cls] = 0;
    }
  }
};

}  // namespace

void throw_ref_kind(const Json& obj) {
  throw nlohmann::detail::type_error::create(
      303, nlohmann::detail::concat("incompatible ReferenceType for get_ref, actual type is ", obj.type_name()), &obj);
}

Json& member_for_write(Json& obj, std::string_view key) {
  if (obj.is_null()) obj = Json::object();
  // An existing member keeps its value; a new key starts as null, ready for the caller to assign
  // through the returned reference.
  if (auto* record = obj.get_ptr<Json::object_t*>()) return record->emplace(key, nullptr).first->second;
  throw nlohmann::detail::type_error::create(
      305, nlohmann::detail::concat("cannot use operator[] with a string argument with ", obj.type_name()), &obj);
}

void open_node_cache() {
  // Constructed on the thread's first call, which is what registers its destructor to run at
  // thread exit.
  static thread_local NodeCacheCloser closer;
  (void)closer;
  // Only an unarmed cache opens, so a call made after the closer has run leaves it closed.
  if (node_cache.state == NodeCache::UNARMED) node_cache.state = NodeCache::OPEN;
}

}  // namespace json_detail

namespace json {

bool is_number(const Json& v) { return v.is_number(); }

// Values are read in place (get_ref): the generic get<> goes through a conversion switch.
double to_real(const Json& v, double def) {
  if (v.is_number_float()) return v.get_ref<const Json::number_float_t&>();
  // Unsigned is tested before integer because is_number_integer is also true for unsigned values;
  // read as signed, 2^64 - 1 would come out as -1.
  if (v.is_number_unsigned()) return static_cast<double>(v.get_ref<const Json::number_unsigned_t&>());
  if (v.is_number_integer()) return static_cast<double>(v.get_ref<const Json::number_integer_t&>());
  return def;
}

std::int64_t to_int(const Json& v, std::int64_t def) {
  if (!v.is_number()) return def;
  // Signed integers are returned exactly, since a double cannot hold every whole number above
  // 2^53. An unsigned value beyond the signed range takes the path below and clamps to the
  // maximum.
  if (v.is_number_integer() && !v.is_number_unsigned()) return v.get_ref<const Json::number_integer_t&>();
  return trunc_to_int(to_real(v));
}

std::int64_t to_int_rounded(const Json& v, std::int64_t def) {
  if (!v.is_number()) return def;
  // 2.5 gives 3 and -2.5 gives -3.
  return round_half_away(to_real(v));
}

bool to_bool(const Json& v, bool def) { return v.is_boolean() ? v.get_ref<const Json::boolean_t&>() : def; }

// Text is not interpreted: the string "true" gives the default.
bool loose_bool(const Json& v, bool def) {
  if (v.is_boolean()) return v.get_ref<const Json::boolean_t&>();
  if (v.is_number()) return to_real(v) != 0.0;
  return def;
}

std::string loose_text(const Json& v) {
  if (v.is_string()) return v.get_ref<const std::string&>();
  // 3 becomes "3" and true becomes "true"; null, arrays and objects fall through to empty text.
  if (v.is_number() || v.is_boolean()) return v.dump();
  return "";
}

std::string to_string(const Json& v, const std::string& def) {
  return v.is_string() ? v.get_ref<const std::string&>() : def;
}

// What each accessor makes of the member it found (nullptr: missing).
namespace literal {
double real_or(const Json* v, double def) { return v ? to_real(*v, def) : def; }
std::int64_t int_or(const Json* v, std::int64_t def) { return v ? to_int(*v, def) : def; }
std::int64_t rounded_or(const Json* v, std::int64_t def) { return v ? to_int_rounded(*v, def) : def; }
std::string string_or(const Json* v, const std::string& def) { return v ? to_string(*v, def) : def; }
}  // namespace literal

namespace {
using literal::int_or;
using literal::real_or;
using literal::rounded_or;
using literal::string_or;
bool bool_or(const Json* v, bool def) { return v ? to_bool(*v, def) : def; }
const Json* if_non_empty_array(const Json* v) { return (v && v->is_array() && !v->empty()) ? v : nullptr; }
}  // namespace

const Json* find(const Json& obj, std::string_view key) {
  // get_ptr gives nullptr for any other kind, so looking up a key in a list or a number reads as
  // missing instead of throwing.
  const Json::object_t* record = obj.get_ptr<const Json::object_t*>();
  return record ? record->find_value(key) : nullptr;
}

bool has(const Json& obj, std::string_view key) { return find(obj, key) != nullptr; }
double get_real(const Json& obj, std::string_view key, double def) { return real_or(find(obj, key), def); }
std::int64_t get_int(const Json& obj, std::string_view key, std::int64_t def) { return int_or(find(obj, key), def); }
std::int64_t get_int_rounded(const Json& obj, std::string_view key, std::int64_t def) {
  return rounded_or(find(obj, key), def);
}
bool get_bool(const Json& obj, std::string_view key, bool def) { return bool_or(find(obj, key), def); }
std::string get_string(const Json& obj, std::string_view key, const std::string& def) {
  return string_or(find(obj, key), def);
}
std::string_view get_text(const Json& obj, std::string_view key, std::string_view def) {
  return text_or(find(obj, key), def);
}

// Returning by value copies the referenced array, so the caller may change the result without
// touching the record or the shared empty array.
Json get_array(const Json& obj, std::string_view key) { return array_ref(obj, key); }
Json get_object(const Json& obj, std::string_view key) { return object_ref(obj, key); }

const Json* non_empty_array(const Json& obj, std::string_view key) { return if_non_empty_array(find(obj, key)); }
const Json& array_ref(const Json& obj, std::string_view key) { return array_or_empty(find(obj, key)); }
const Json& object_ref(const Json& obj, std::string_view key) { return object_or_empty(find(obj, key)); }

namespace hashed {
// The hash must be the one the index uses for this very key, as find_key computes it with
// key_index_hash_inline.
const Json* find(const Json& obj, std::string_view key, std::uint64_t hash) {
  const Json::object_t* record = obj.get_ptr<const Json::object_t*>();
  return record ? record->find_value(key, hash) : nullptr;
}
}  // namespace hashed

Json& ensure_array(Json& obj, std::string_view key) {
  Json& v = obj[std::string(key)];
  // A value of another kind is discarded: with {"a": 5}, asking for "a" leaves {"a": []}.
  if (!v.is_array()) v = Json::array();
  return v;
}

Json& ensure_object(Json& obj, std::string_view key) {
  Json& v = obj[std::string(key)];
  if (!v.is_object()) v = Json::object();
  return v;
}

namespace {

// Whether the record's first members are the form's keys, in order.
bool starts_with_form(Json::object_t& members, const Json::object_t& form) {
  // This also bounds the loop, which advances both iterators but tests only the form's end. For
  // the form {a, b}, {a, b, c} matches while {a} and {b, a} do not.
  if (members.size() < form.size()) return false;
  auto at = members.begin();
  for (auto it = form.begin(); it != form.end(); ++it, ++at)
    // The object index's inlined compare: whether the library's is inlined here moves with the program's other code.
    if (!indexed_map_detail::same_key(at->first, it->first)) return false;
  return true;
}

}  // namespace

bool keep_form_keys(Json& spent, const Json::object_t& form) {
  Json::object_t* members = spent.get_ptr<Json::object_t*>();
  if (!members || !starts_with_form(*members, form)) return false;
  members->erase(std::next(members->begin(), static_cast<std::ptrdiff_t>(form.size())), members->end());
  return true;
}

bool refill_from_form(Json& spent, const Json::object_t& form) {
  Json::object_t* members = spent.get_ptr<Json::object_t*>();
  // The whole key check finishes before the first write, which is what leaves a refused record
  // unchanged.
  if (!members || !starts_with_form(*members, form)) return false;
  auto at = members->begin();
  for (auto it = form.begin(); it != form.end(); ++it, ++at) {
    const Json& want = it->second;
    Json& have = at->second;
    // Matching strings, and containers that the form has empty, are reset within the value already
    // there; any other pairing, a non-empty form container included, is assigned whole.
    if (want.is_string() && have.is_string()) {
      // Most often the spent record holds the form's text already.
      std::string& held = have.get_ref<std::string&>();
      const std::string& text = want.get_ref<const std::string&>();
      if (!indexed_map_detail::same_key(held, text)) held = text;
    } else if (want.is_array() && want.empty() && have.is_array())
      have.get_ref<Json::array_t&>().clear();
    else if (want.is_object() && want.empty() && have.is_object())
      have.get_ref<Json::object_t&>().clear();
    else
      have = want;
  }
  // The loop has left the iterator just past the last form member, so this drops exactly the extra
  // ones.
  members->erase(at, members->end());
  return true;
}

std::vector<std::string> string_list(const Json& arr) {
  std::vector<std::string> out;
  if (!arr.is_array()) return out;
  // Skipped entries leave no gap, so positions can shift: ["a", 1, "b"] gives "a" at 0 and "b" at
  // 1.
  for (const auto& e : arr)
    if (e.is_string()) out.push_back(e.get_ref<const std::string&>());
  return out;
}

std::vector<double> real_list(const Json& arr) {
  std::vector<double> out;
  if (!arr.is_array()) return out;
  for (const auto& e : arr)
    if (e.is_number()) out.push_back(to_real(e));
  return out;
}

const Json* at_path(const Json& root, std::initializer_list<std::string_view> path) {
  // An empty path returns the root itself.
  const Json* cur = &root;
  for (auto key : path) {
    cur = find(*cur, key);
    if (!cur) return nullptr;
  }
  return cur;
}

const Json* at_path(const Json& root, const std::vector<std::string>& path) {
  const Json* cur = &root;
  for (const auto& key : path) {
    cur = find(*cur, key);
    if (!cur) return nullptr;
  }
  return cur;
}

std::optional<std::int64_t> int_key(std::string_view key) {
  std::int64_t out = 0;
  auto* end = key.data() + key.size();
  auto [p, ec] = std::from_chars(key.data(), end, out);
  // The whole text must be consumed: "-3" is accepted, while "3x", " 3", "+3", "3.0" and a number
  // beyond 64 bits give nullopt.
  if (ec != std::errc() || p != end || key.empty()) return std::nullopt;
  return out;
}

const Json& empty_object() {
  // One static object lives on after the call, so accessors can return a reference to it when a
  // member is missing.
  static const Json e = Json::object();
  return e;
}

const Json& empty_array() {
  static const Json e = Json::array();
  return e;
}

}  // namespace json
}  // namespace xianlu
