#pragma once
// Near-duplicate events: two stories with one skeleton and the names
// swapped, or two cards that offer the same choices in other words.
//
// The measure is the overlap of character trigrams (Jaccard: shared over
// all), taken over what a reader sees. Placeholders, punctuation and spaces
// are dropped first, so a swapped name or a changed comma does not hide a
// copy. Trigrams suit Chinese: one character says little, two repeat across
// any stories of one genre ("修为", "师父"), three already carry the
// sentence. Independently written events share under 6% of their trigrams
// and under 20% of their option trigrams; a copy with a few words changed
// keeps well over half. The thresholds sit between, with room either side.

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <utf8.h>

#include "core/json.h"

namespace xianlu::content_check {

inline constexpr double TEXT_OVERLAP_LIMIT = 0.30;
inline constexpr double OPTION_OVERLAP_LIMIT = 0.45;

// Keys whose strings a reader sees, at card and at option level.
inline bool is_reader_text_key(std::string_view k) {
  static constexpr std::string_view keys[] = {
      "title",          "text",        "text_variants", "variant_sets",     "text_by_tag",
      "text_by_realm",  "result_text", "result_texts",  "fail_text",        "fail_result_text",
      "fail_result_texts", "crush_text", "crush_texts", "choice_text_variants"};
  return std::find(std::begin(keys), std::end(keys), k) != std::end(keys);
}

inline void collect_strings(const Json& v, std::vector<std::string>& out) {
  if (v.is_string()) {
    out.push_back(v.get<std::string>());
  } else if (v.is_structured()) {
    for (const Json& child : v) collect_strings(child, out);
  }
}

// Every text of the card and its options, in file order.
inline std::vector<std::string> reader_texts(const Json& event) {
  std::vector<std::string> out;
  if (!event.is_object()) return out;
  for (const auto& [k, v] : event.items()) {
    if (is_reader_text_key(k)) {
      collect_strings(v, out);
    } else if (k == "choices" && v.is_array()) {
      for (const Json& option : v)
        for (std::string& s : reader_texts(option)) out.push_back(std::move(s));
    }
  }
  return out;
}

// The option labels alone.
inline std::vector<std::string> option_texts(const Json& event) {
  std::vector<std::string> out;
  for (const Json& option : json::array_ref(event, "choices"))
    if (option.is_object()) out.push_back(json::get_string(option, "text"));
  return out;
}

// Letters, digits and CJK ideographs; "{...}" placeholders dropped.
inline std::u32string kept_characters(std::string_view s) {
  std::u32string out;
  if (!utf8::is_valid(s.begin(), s.end())) return out;
  int depth = 0;
  for (auto it = s.begin(); it != s.end();) {
    const char32_t c = utf8::next(it, s.end());
    if (c == U'{') ++depth;
    else if (c == U'}') depth = std::max(0, depth - 1);
    else if (depth == 0) {
      const bool ascii = (c >= U'0' && c <= U'9') || (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z');
      const bool ideograph = (c >= 0x3400 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) || c >= 0x20000;
      if (ascii || ideograph) out.push_back(c);
    }
  }
  return out;
}

// Sorted, distinct trigram keys of the texts (each trigram packed in 63 bits).
inline std::vector<std::uint64_t> trigrams(const std::vector<std::string>& texts) {
  std::vector<std::uint64_t> out;
  for (const std::string& t : texts) {
    const std::u32string k = kept_characters(t);
    for (std::size_t i = 0; i + 3 <= k.size(); ++i)
      out.push_back((std::uint64_t(k[i]) << 42) | (std::uint64_t(k[i + 1]) << 21) | std::uint64_t(k[i + 2]));
  }
  std::sort(out.begin(), out.end());
  out.erase(std::unique(out.begin(), out.end()), out.end());
  return out;
}

// Shared over all; 0 when either side is empty.
inline double overlap(const std::vector<std::uint64_t>& a, const std::vector<std::uint64_t>& b) {
  if (a.empty() || b.empty()) return 0.0;
  std::size_t shared = 0;
  for (std::size_t i = 0, j = 0; i < a.size() && j < b.size();) {
    if (a[i] < b[j]) ++i;
    else if (b[j] < a[i]) ++j;
    else ++shared, ++i, ++j;
  }
  return double(shared) / double(a.size() + b.size() - shared);
}

struct NearDuplicate {
  std::string first, second;  // event ids
  double overlap;
  bool options;  // the option lists repeat each other (else the whole texts)
};

// Every pair of events over a limit, in input order. Events whose options
// are fewer than two are compared on their whole texts only.
inline std::vector<NearDuplicate> near_duplicates(const std::vector<const Json*>& events) {
  struct Prints {
    std::string id;
    std::vector<std::uint64_t> text, options;
  };
  std::vector<Prints> prints;
  prints.reserve(events.size());
  for (const Json* e : events) {
    const std::vector<std::string> labels = option_texts(*e);
    prints.push_back({json::get_string(*e, "id"), trigrams(reader_texts(*e)),
                      labels.size() >= 2 ? trigrams(labels) : std::vector<std::uint64_t>{}});
  }
  // Jaccard cannot reach the limit when one set is that much smaller.
  auto may_reach = [](const std::vector<std::uint64_t>& a, const std::vector<std::uint64_t>& b, double limit) {
    // std::minmax of two temporaries returns references to them: take values.
    const std::size_t lo = std::min(a.size(), b.size());
    const std::size_t hi = std::max(a.size(), b.size());
    return hi > 0 && double(lo) >= limit * double(hi);
  };
  std::vector<NearDuplicate> out;
  for (std::size_t i = 0; i < prints.size(); ++i) {
    for (std::size_t j = i + 1; j < prints.size(); ++j) {
      const Prints& a = prints[i];
      const Prints& b = prints[j];
      if (may_reach(a.text, b.text, TEXT_OVERLAP_LIMIT)) {
        const double o = overlap(a.text, b.text);
        if (o >= TEXT_OVERLAP_LIMIT) {
          out.push_back({a.id, b.id, o, false});
          continue;
        }
      }
      if (may_reach(a.options, b.options, OPTION_OVERLAP_LIMIT)) {
        const double o = overlap(a.options, b.options);
        if (o >= OPTION_OVERLAP_LIMIT) out.push_back({a.id, b.id, o, true});
      }
    }
  }
  return out;
}

}  // namespace xianlu::content_check
