/*
 * Resizes in two passes, first along the rows into floating point values, then down the columns
 * into packed pixels. Both passes use the same kind of table, which gives each output position its
 * first input pixel and the weights from there on. Keeping the middle result in reals means
 * rounding happens only once.
 */
#include "ui_rules/past_lives/lanczos_resize.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace xianlu::LanczosResize {

namespace {

constexpr double A = 3.0;
constexpr double PI = 3.14159265358979323846;

double kernel(double x) {
  // The limit at 0 is 1, but the formula below would divide 0 by 0.
  if (x == 0) return 1;
  if (x <= -A || x >= A) return 0;
  const double px = PI * x;
  return A * std::sin(px) * std::sin(px / A) / (px * px);
}

struct Tap {
  int first = 0;
  std::vector<double> weights;
};

// For every output index, the input span and its normalised weights.
std::vector<Tap> taps(int from, int to) {
  std::vector<Tap> out(static_cast<std::size_t>(to));
  const double scale = static_cast<double>(from) / to;
  // When shrinking, the kernel is widened by the scale so that every input pixel has a share. From
  // 400 to 100 the scale is 4 and the support 12: output 0 has its centre at 1.5 and reads inputs
  // 0 to 14.
  const double support = scale > 1 ? A * scale : A;
  const double stretch = scale > 1 ? scale : 1;
  for (int i = 0; i < to; ++i) {
    // Pixel centres lie at half positions, so the halves keep the image from shifting.
    const double centre = (i + 0.5) * scale - 0.5;
    const int lo = std::max(0, static_cast<int>(std::floor(centre - support)));
    const int hi = std::min(from - 1, static_cast<int>(std::ceil(centre + support)));
    Tap& t = out[static_cast<std::size_t>(i)];
    t.first = lo;
    double sum = 0;
    for (int j = lo; j <= hi; ++j) {
      const double w = kernel((j - centre) / stretch);
      t.weights.push_back(w);
      sum += w;
    }
    // Spans cut off at the edges lose weights; dividing by the sum keeps the brightness there.
    if (sum != 0)
      for (double& w : t.weights) w /= sum;
  }
  return out;
}

}  // namespace

std::vector<std::uint32_t> resize(const std::vector<std::uint32_t>& pixels, int width, int height, int to_width,
                                  int to_height) {
  if (width <= 0 || height <= 0 || to_width <= 0 || to_height <= 0) return {};
  if (pixels.size() < static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) return {};
  // Horizontal pass into reals, then vertical into pixels.
  const std::vector<Tap> hx = taps(width, to_width);
  const std::vector<Tap> vy = taps(height, to_height);
  std::vector<std::array<double, 4>> mid(static_cast<std::size_t>(to_width) * static_cast<std::size_t>(height));
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < to_width; ++x) {
      const Tap& t = hx[static_cast<std::size_t>(x)];
      std::array<double, 4> acc{};
      for (std::size_t k = 0; k < t.weights.size(); ++k) {
        const std::uint32_t p = pixels[static_cast<std::size_t>(y) * width + t.first + k];
        // c = 0 is the top byte, and packing below uses the same shift.
        for (int c = 0; c < 4; ++c) acc[c] += t.weights[k] * ((p >> (24 - 8 * c)) & 0xFF);
      }
      mid[static_cast<std::size_t>(y) * to_width + x] = acc;
    }
  std::vector<std::uint32_t> out(static_cast<std::size_t>(to_width) * static_cast<std::size_t>(to_height));
  for (int y = 0; y < to_height; ++y) {
    const Tap& t = vy[static_cast<std::size_t>(y)];
    for (int x = 0; x < to_width; ++x) {
      std::array<double, 4> acc{};
      for (std::size_t k = 0; k < t.weights.size(); ++k) {
        const auto& m = mid[(static_cast<std::size_t>(t.first) + k) * to_width + x];
        for (int c = 0; c < 4; ++c) acc[c] += t.weights[k] * m[c];
      }
      std::uint32_t p = 0;
      // The kernel has negative lobes, so sums can fall below 0 or above 255 near hard edges;
      // unclamped they would spill into other channels.
      for (int c = 0; c < 4; ++c)
        p |= static_cast<std::uint32_t>(std::clamp(std::lround(acc[c]), 0L, 255L)) << (24 - 8 * c);
      out[static_cast<std::size_t>(y) * to_width + x] = p;
    }
  }
  return out;
}

}  // namespace xianlu::LanczosResize
