#pragma once
// WorldviewFlavor: the one worldview line a life shows while its history is
// still empty; drawn on first ask and kept until the next life resets it.

#include <string>

namespace xianlu::WorldviewFlavor {

inline constexpr const char* WORLDVIEW_PATH = "assets/data/v19/opening_worldview.json";
inline constexpr const char* FALLBACK = "此生方始，尚无可记之事";

// This life's line.
std::string pick();
// Forgets this life's line; the loaded lines stay.
void reset();

// Forgets the loaded lines as well, as at process start. For tests.
void reset_for_tests();

}  // namespace xianlu::WorldviewFlavor
