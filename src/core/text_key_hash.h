#pragma once
// The object index's hash, for hashed sets and maps of short texts (held
// tags, ids): a word or two of the key instead of a byte loop.

#include <cstddef>
#include <string_view>

#include "core/indexed_map.h"

namespace xianlu {

struct TextKeyHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view s) const noexcept {
    return static_cast<std::size_t>(indexed_map_detail::key_index_hash(s));
  }
};

}  // namespace xianlu
