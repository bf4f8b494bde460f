#include "data/rarity_table.h"

#include <algorithm>
#include <charconv>
#include <vector>

#include "core/indexed_map.h"
#include "core/log.h"
#include "core/text.h"

namespace xianlu::RarityTable {

namespace {

constexpr std::array<std::string_view, 9> DIGIT_CHARS = {"一", "二", "三", "四", "五",
                                                         "六", "七", "八", "九"};
constexpr std::array<std::string_view, 4> PLACE_CHARS = {"", "十", "百", "千"};
constexpr std::string_view ZERO_CHAR = "零";

int rank_of_id(std::string_view id) {
  for (std::size_t i = 0; i < RARITIES.size(); ++i)
    if (RARITIES[i] == id) return static_cast<int>(i);
  return 0;
}

struct SortKey {
  int rank = 0;
  std::int64_t obtained_at = 0;
  std::string name;
  std::size_t index = 0;
};

SortKey key_of(const Json& entry, std::size_t index) {
  SortKey k;
  k.index = index;
  if (!entry.is_object()) return k;
  k.rank = rarity_rank(json::get_string(entry, "rarity", "white"));
  k.obtained_at = json::get_int(entry, "obtained_at", 0);
  if (json::has(entry, "name")) k.name = json::get_string(entry, "name");
  else k.name = json::get_string(entry, "id");
  return k;
}

}  // namespace

std::string normalize_rarity(std::string_view rarity) {
  if (rarity.empty()) return "white";
  for (auto id : RARITIES)
    if (id == rarity) return std::string(id);
  for (const auto& [alias, id] : LEGACY_RARITY_MAP)
    if (alias == rarity) return std::string(id);
  logf("RarityTable: 未知稀有度 '%s'，fallback 到 white", std::string(rarity));
  return "white";
}

int rarity_rank(std::string_view rarity) {
  // An id is its own normal form: only aliases and odd texts are normalised.
  // The ids differ in their first letter and length, so one compare finds one.
  int at = -1;
  if (!rarity.empty()) switch (rarity[0]) {
      case 'w': at = 0; break;
      case 'g': at = 1; break;
      case 'b': at = 2; break;
      case 'p': at = rarity.size() == RARITIES[3].size() ? 3 : 6; break;
      case 'o': at = 4; break;
      case 'r': at = 5; break;
      default: break;
    }
  if (at >= 0 && indexed_map_detail::same_key(RARITIES[static_cast<std::size_t>(at)], rarity)) return at;
  return rank_of_id(normalize_rarity(rarity));
}

Json sort_by_rarity_and_recent(const Json& entries) {
  if (!entries.is_array()) return Json::array();
  // Keys are read once per element, so an odd rarity warns once, not per comparison.
  std::vector<SortKey> keys;
  keys.reserve(entries.size());
  for (std::size_t i = 0; i < entries.size(); ++i) keys.push_back(key_of(entries[i], i));
  std::stable_sort(keys.begin(), keys.end(), [](const SortKey& a, const SortKey& b) {
    if (a.rank != b.rank) return a.rank > b.rank;
    if (a.obtained_at != b.obtained_at) return a.obtained_at > b.obtained_at;
    return a.name < b.name;  // byte order of UTF-8 is code-point order
  });
  Json out = Json::array();
  for (const auto& k : keys) out.push_back(entries[k.index]);
  return out;
}

std::string get_realm_rarity(std::int64_t realm_index) {
  if (realm_index < 0 || realm_index >= static_cast<std::int64_t>(REALM_RARITIES.size()))
    return "white";
  return std::string(REALM_RARITIES[static_cast<std::size_t>(realm_index)]);
}

std::string get_skill_gain_target_rarity(std::int64_t realm_index) {
  if (realm_index <= 0) return "green";
  return get_realm_rarity(realm_index);
}

Json get_dynamic_weights(std::int64_t realm_index) {
  static constexpr std::array<std::array<double, 7>, 3> BANDS = {{
      {1.0, 0.35, 0.08, 0.02, 0.005, 0.0, 0.0},
      {0.8, 0.45, 0.2, 0.06, 0.015, 0.003, 0.0},
      {0.5, 0.45, 0.35, 0.15, 0.05, 0.01, 0.003},
  }};
  const auto& band = realm_index <= 1 ? BANDS[0] : (realm_index <= 3 ? BANDS[1] : BANDS[2]);
  Json out = Json::object();
  for (std::size_t i = 0; i < RARITIES.size(); ++i) out[std::string(RARITIES[i])] = band[i];
  return out;
}

namespace {

std::string compose_age(std::int64_t age) {
  if (age <= 0) return std::string(ZERO_CHAR);
  if (age > 9999) return std::to_string(age);
  std::string digits = std::to_string(age);
  std::string out;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    int d = digits[i] - '0';
    std::size_t place = digits.size() - 1 - i;
    if (d == 0) {
      if (!out.empty() && !text::ends_with(out, ZERO_CHAR)) out += ZERO_CHAR;
    } else if (d == 1 && place == 1 && out.empty()) {
      out += PLACE_CHARS[1];  // 10..19 read 十, 十五
    } else {
      out += DIGIT_CHARS[static_cast<std::size_t>(d - 1)];
      out += PLACE_CHARS[place];
    }
  }
  if (text::ends_with(out, ZERO_CHAR)) out.resize(out.size() - ZERO_CHAR.size());
  return out;
}

}  // namespace

std::string age_to_chinese(std::int64_t age) {
  if (age <= 0 || age > 9999) return compose_age(age);
  // A life's chronicle writes an age on every line, mostly the same few:
  // the last text of each age is kept, by its low bits.
  struct Kept {
    std::int64_t age = 0;
    std::string text;
  };
  thread_local std::array<Kept, 256> kept;
  Kept& slot = kept[static_cast<std::size_t>(age) & 255];
  if (slot.age != age) {
    slot.text = compose_age(age);
    slot.age = age;
  }
  return slot.text;
}

std::int64_t chinese_to_age(std::string_view input) {
  std::string t = text::trim(input);
  if (t.empty() || t == ZERO_CHAR) return 0;
  // Ages above 9999 are written as plain digits; read those back too.
  if (std::all_of(t.begin(), t.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    std::int64_t v = 0;
    auto [ptr, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
    return (ec == std::errc() && ptr == t.data() + t.size()) ? v : 0;
  }
  // Anything outside the numerals reads as 0; a place with no digit before it
  // counts one of that place, as a leading 十 does.
  std::int64_t total = 0;
  int pending = -1;
  for (const auto& ch : text::chars(t)) {
    auto dit = std::find(DIGIT_CHARS.begin(), DIGIT_CHARS.end(), ch);
    if (dit != DIGIT_CHARS.end()) {
      pending = static_cast<int>(dit - DIGIT_CHARS.begin()) + 1;
      continue;
    }
    if (ch == ZERO_CHAR) {
      pending = -1;
      continue;
    }
    auto pit = std::find(PLACE_CHARS.begin() + 1, PLACE_CHARS.end(), ch);
    if (pit == PLACE_CHARS.end()) return 0;
    std::int64_t place = 1;
    for (auto p = PLACE_CHARS.begin() + 1; p <= pit; ++p) place *= 10;
    total += (pending < 0 ? 1 : pending) * place;
    pending = -1;
  }
  if (pending > 0) total += pending;
  return total;
}

}  // namespace xianlu::RarityTable
