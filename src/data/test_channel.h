#pragma once
// TestChannel: whether this is a test build. The answer is fixed when the game
// is built (the XIANLU_TEST_CHANNEL build option) and cannot change at run time.

#include <cstdint>

namespace xianlu::TestChannel {

// Reincarnation sand a new profile starts with in a test build.
inline constexpr std::int64_t TEST_INITIAL_REINCARNATION_SAND = 10000;

#if defined(XIANLU_TEST_CHANNEL) && XIANLU_TEST_CHANNEL
inline constexpr bool BUILD_IS_TEST_CHANNEL = true;
#else
inline constexpr bool BUILD_IS_TEST_CHANNEL = false;
#endif

// True when this build carries the "test_channel" feature.
constexpr bool active() { return BUILD_IS_TEST_CHANNEL; }

}  // namespace xianlu::TestChannel
