#pragma once
// The quiz cards the Dao invitation carries: each card's answers shuffled by
// its id, its right answer remembered.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/json.h"

namespace xianlu {

class DaoInitiation {
 public:
  static constexpr const char* CONTENT_PATH = "assets/data/v19/dao_initiation.json";
  static constexpr const char* DEFAULT_TITLE = "仙缘";

  // Ids of the loaded cards in file order.
  static std::vector<std::string> get_event_ids();
  // Deep copy of the first card with the id; {} when none.
  static Json get_event(std::string_view id);
  static bool is_correct_choice(std::string_view id, std::int64_t choice_index);
  // The right answer's index after the shuffle; -1 for an unknown id or a card without one.
  static std::int64_t get_correct_index(std::string_view id);
  static std::int64_t get_event_count();

  static void reset_for_tests();
};

}  // namespace xianlu
