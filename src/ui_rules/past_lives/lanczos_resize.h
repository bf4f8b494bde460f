#pragma once
// Lanczos resampling (a = 3) of 32-bit ARGB pixels to an exact size, the
// aspect ratio not kept: how gallery thumbnails are made.

#include <cstdint>
#include <vector>

namespace xianlu::LanczosResize {

// `pixels` holds width * height values 0xAARRGGBB, row by row. Empty when
// either size is not positive or the input is short.
std::vector<std::uint32_t> resize(const std::vector<std::uint32_t>& pixels, int width, int height, int to_width,
                                  int to_height);

}  // namespace xianlu::LanczosResize
