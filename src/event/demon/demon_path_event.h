#pragma once
// DemonPathEvent: the two fixed cards of the fall to the demon path, the
// choice at the death line and the seed's earlier advance offer. Holds no
// state; every call builds a new record.

#include <string_view>

#include "core/json.h"

namespace xianlu {

class DemonPathEvent {
 public:
  static constexpr const char* EVENT_ID = "event:v19.demon_path.choice";
  static constexpr const char* ADVANCE_EVENT_ID = "event:v19.demon_path.advance";
  static constexpr const char* CHOICE_HOLD = "hold";
  static constexpr const char* CHOICE_EMBRACE = "embrace";
  static constexpr const char* CHOICE_REFUSE = "refuse";

  // "spouse", "sect", "clan", "demonic_sect"; anything else reads as "none".
  static Json build_choice_event(std::string_view variant = "none");
  // "stage2", "stage1_sect"; anything else reads as "stage3".
  static Json build_advance_event(std::string_view text_variant = "stage3");
  // The embrace line of a variant, "none"'s for one not in the table.
  static const char* embrace_result_text(std::string_view variant);
};

}  // namespace xianlu
