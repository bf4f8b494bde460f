#pragma once
// What the run state needs of the Dao-mark catalogue to price an origin's lit
// marks into the breakthrough rate. The catalogue registers one with GameState;
// with none registered no mark counts.

#include <cstdint>
#include <string_view>

#include "core/json.h"

namespace xianlu {

class OriginMarkCountView {
 public:
  virtual ~OriginMarkCountView() = default;
  // How many marks exclusive to the origin are keys of `lit_nodes`.
  virtual std::int64_t count_origin_exclusive_lit(std::string_view origin_id, const Json& lit_nodes) const = 0;
};

}  // namespace xianlu
