#pragma once
// PillDefinitions: the curated pill names of each realm stage, from
// pill_names.json, with this life's share of each pool.

#include <string>
#include <string_view>
#include <vector>

namespace xianlu::PillDefinitions {

inline constexpr const char* PILL_NAMES_PATH = "assets/data/v19/pill_names.json";

// The pool key of a realm stage ("foundation" -> "fd"); "" for a stage without one.
std::string pool_key_for_stage(std::string_view stage);
// This life's share of the stage's pool; [] for a stage without a pool.
std::vector<std::string> curated_pill_names(std::string_view stage);
// Every name of the pool (takes the pool key, not the stage).
std::vector<std::string> raw_pill_names(std::string_view pool_key);

// Forgets the loaded pools. For tests.
void reset_for_tests();

}  // namespace xianlu::PillDefinitions
