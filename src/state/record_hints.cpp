/*
 * Finds a member by its key and records its place, so the next look-up can try there first.
 */
#include "state/record_hints.h"

namespace xianlu {

// A miss leaves `at` unchanged.
const Json* MemberHints::search(const Json& record, std::string_view key, std::size_t& at) {
  if (!record.is_object()) return nullptr;
  const Json::object_t& members = record.get_ref<const Json::object_t&>();
  const auto it = members.find(key);
  if (it == members.end()) return nullptr;
  at = static_cast<std::size_t>(it - members.begin());
  return &it->second;
}

}  // namespace xianlu
