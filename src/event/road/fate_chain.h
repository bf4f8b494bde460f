#pragma once
// The immortal-fate chain cards of a mortal life: per origin (or the default
// set), per fate stage, two steps "a1" and "a2" of parallel variants, each
// card's answers shuffled by its id and its right answer remembered.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/json.h"

namespace xianlu {

class FateChain {
 public:
  static constexpr const char* CONTENT_PATH = "assets/data/v19/fate_chain.json";
  static constexpr const char* DEFAULT_TITLE = "仙缘";

  // Deep copy of the card at the variant (clamped); {} when the step is missing or empty.
  static Json get_chain_event(std::string_view origin_id, std::string_view stage_id, std::string_view step,
                              std::int64_t variant = 0);
  // The same card read in place; nullptr when the step is missing.
  static const Json* find_chain_event(std::string_view origin_id, std::string_view stage_id, std::string_view step,
                                      std::int64_t variant = 0);
  // The card's right answer (after the shuffle) is this index.
  static bool is_correct_choice(std::string_view origin_id, std::string_view stage_id, std::string_view step,
                                std::int64_t variant, std::int64_t choice_index);
  // Whether the variant passes whatever is answered.
  static bool is_lucky_pass(std::string_view origin_id, std::string_view stage_id, std::string_view step,
                            std::int64_t variant);
  // The smaller of the "a1" and "a2" card counts; 0 for a missing stage.
  static std::int64_t get_variant_count(std::string_view origin_id, std::string_view stage_id);
  // The lucky flags of the "a1" cards.
  static std::vector<bool> get_lucky_flags(std::string_view origin_id, std::string_view stage_id);
  static std::vector<std::string> get_steps() { return {"a1", "a2"}; }
  static std::int64_t get_step_advance_years() { return 0; }
  // The card's right answer when it lies within `choices` (the next one when a
  // wrong answer is wanted), else 0.
  static std::int64_t pick_presented_choice(std::string_view card_id, const Json& choices, bool want_right);

  static void reset_for_tests();
};

}  // namespace xianlu
