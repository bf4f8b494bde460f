#pragma once
// The recovery cards after a failed breakthrough: per source realm a group of
// quiet ("silent") and optioned ("choice") variants.

#include <string_view>

#include "core/json.h"

namespace xianlu {

class InjuryRecoveryEvent {
 public:
  static constexpr const char* INJURY_RECOVERY_PATH = "assets/data/v19/injury_recovery.json";

  // Deep copy of the group {"silent": [...], "choice": [...]}; {} when none.
  static Json get_group(std::string_view group_id);
  // The variant as a card; in "choice" mode each option with a "rate" also
  // carries its odds hint.
  static Json build_event(std::string_view group_id, std::string_view mode, const Json& variant);

  static void reset_for_tests();
};

}  // namespace xianlu
