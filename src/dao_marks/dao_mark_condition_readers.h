/*
 * Searches name lists and reads whole numbers from JSON records without changing either; an absent
 * key reads as 0 and an empty list matches nothing.
 */
#pragma once
// Small readers the condition compiler and the predicates share.

#include <algorithm>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "core/json.h"

namespace xianlu::DaoMarkEvaluator {

using TagListView = std::span<const std::string_view>;

inline bool in_condition_list(TagListView list, std::string_view value) {
  return std::find(list.begin(), list.end(), value) != list.end();
}

inline bool tag_contains_any(const std::string& origin_tag, TagListView parts) {
  // Empty parts are skipped because find matches them at position 0, which would make any origin
  // name pass.
  for (std::string_view part : parts)
    if (!part.empty() && origin_tag.find(part) != std::string::npos) return true;
  return false;
}

inline std::int64_t whole_under_key(const Json& record, std::string_view key) {
  const Json* v = json::find(record, key);
  return v ? json::to_int(*v, 0) : 0;
}

}  // namespace xianlu::DaoMarkEvaluator
