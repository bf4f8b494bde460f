#pragma once
// What follows a breakthrough roll: the ceremony line and history text of a
// success (BreakthroughReveals), the line of a failure (BreakthroughSetbacks)
// and the short ripple events of the turns after a success
// (BreakthroughRippleEvent). Static catalogues, each over one content file
// read once per process.

#include <cstdint>
#include <string>
#include <string_view>

#include "core/json.h"
#include "state/breakthrough_line_view.h"

namespace xianlu {

class GameState;

class BreakthroughReveals {
 public:
  static constexpr const char* CONTENT_PATH = "assets/data/v19/breakthrough_reveals.json";
  // "qi" for realm 1 .. "spirit_transformation" for realm 5; "" otherwise.
  static std::string target_key_for_realm(std::int64_t realm_index);
  // A drawn ceremony line of the tier group (its "default" when the tier is not listed), or "".
  static std::string pick_line(std::int64_t realm_index, std::string_view tier_id);
  static std::string history_line(std::int64_t realm_index, std::string_view tier_id);
  static void reset_for_tests();
};

class BreakthroughSetbacks {
 public:
  static constexpr const char* CONTENT_PATH = "assets/data/v19/breakthrough_setbacks.json";
  // The same failure at the same point of a life always gives the same line.
  static std::string pick_line(std::string_view target_key, std::int64_t failure_count, std::int64_t cycle_seed = 0);
  static void reset_for_tests();
};

class BreakthroughRippleEvent {
 public:
  static constexpr const char* CONTENT_PATH = "assets/data/v19/breakthrough_ripples.json";
  static Json get_group(std::string_view group_id);
  // The group in place; an empty list for an unknown group.
  static const Json& group_ref(std::string_view group_id);
  // The first entry with the id over the groups in file order, or {}.
  static Json find_entry(std::string_view entry_id);
  // Tag and quality gates; `tiers` maps a target key to the tier id reached there.
  static bool passes_gates(const GameState& game, const Json& entry, const Json& tiers);
  static Json build_event(const Json& entry);
  static Json build_event(Json&& entry);
  static void reset_for_tests();
};

// The line tables as GameState reads them for its ceremonies.
class BreakthroughLineTables final : public BreakthroughLineView {
 public:
  std::string pick_line(std::int64_t realm_index, std::string_view tier_id) override {
    return BreakthroughReveals::pick_line(realm_index, tier_id);
  }
  std::string history_line(std::int64_t realm_index, std::string_view tier_id) override {
    return BreakthroughReveals::history_line(realm_index, tier_id);
  }
  std::string pick_setback_line(std::string_view target_key, std::int64_t failure_count,
                                std::int64_t cycle_seed) override {
    return BreakthroughSetbacks::pick_line(target_key, failure_count, cycle_seed);
  }
};

}  // namespace xianlu
