#pragma once
// What the breakthrough outcomes need of the reveal and setback line tables:
// the ceremony verse, the history line of a tier and the setback verse. The
// tables register one with GameState; with none every line is "" and the
// outcomes use their own fixed history texts.

#include <cstdint>
#include <string>
#include <string_view>

namespace xianlu {

class BreakthroughLineView {
 public:
  virtual ~BreakthroughLineView() = default;
  // One ceremony line of the tier group of the realm (drawn), or "".
  virtual std::string pick_line(std::int64_t realm_index, std::string_view tier_id) = 0;
  // The tier group's history line, or "".
  virtual std::string history_line(std::int64_t realm_index, std::string_view tier_id) = 0;
  // A setback line of the target after `failure_count` failures, cycled by the seed; or "".
  virtual std::string pick_setback_line(std::string_view target_key, std::int64_t failure_count,
                                        std::int64_t cycle_seed) = 0;
};

}  // namespace xianlu
