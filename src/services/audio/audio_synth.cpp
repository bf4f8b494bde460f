/*
 * Computes each sound sample by sample as a sum of enveloped waves in doubles, with to_sample as
 * the last step into 16 bits. Neither function keeps state between calls, so equal arguments give
 * equal buffers.
 */
#include "services/audio/audio_synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/json.h"
#include "core/random.h"

namespace xianlu::audio_synth {

namespace {

std::int16_t to_sample(double v) {
  // Clamping comes before the narrowing cast: 40000 becomes 32767, where a bare cast would wrap it
  // to -25536.
  const std::int64_t whole = trunc_to_int(v);
  return static_cast<std::int16_t>(std::clamp<std::int64_t>(whole, -32768, 32767));
}

}  // namespace

std::vector<std::int16_t> tone(const std::vector<double>& frequencies, double duration, double amplitude) {
  const std::int64_t count = std::max<std::int64_t>(1, trunc_to_int(SYNTH_RATE * duration));
  std::vector<std::int16_t> out(static_cast<std::size_t>(count));
  // Dividing by count - 1 takes p from 0 to exactly 1, so the release ends at zero; the floor of 1
  // avoids 0/0 for a single sample.
  const double last = static_cast<double>(std::max<std::int64_t>(1, count - 1));
  for (std::int64_t i = 0; i < count; ++i) {
    const double t = static_cast<double>(i) / SYNTH_RATE;
    const double p = static_cast<double>(i) / last;
    const double attack = std::clamp(p / 0.12, 0.0, 1.0);
    const double release = std::pow(1.0 - p, 2.4);
    double wave = 0.0;
    for (double f : frequencies) wave += std::sin(2.0 * std::numbers::pi * f * t);
    if (!frequencies.empty()) wave /= static_cast<double>(frequencies.size());
    out[static_cast<std::size_t>(i)] = to_sample(wave * attack * release * amplitude * 32767.0);
  }
  return out;
}

std::vector<std::int16_t> crack() {
  const std::int64_t count = trunc_to_int(SYNTH_RATE * CRACK_DURATION);
  std::vector<std::int16_t> out(static_cast<std::size_t>(count));
  Rng noise(CRACK_SEED);
  double state = 0.0;
  for (std::int64_t i = 0; i < count; ++i) {
    const double t = static_cast<double>(i) / SYNTH_RATE;
    const double crack_env = std::exp(-22.0 * t);
    const double thud_env = t < 0.06 ? 0.0 : std::exp(-9.0 * (t - 0.06));
    // One-pole low-pass whose weights sum to 1, so state stays within -1 and 1.
    state = state * 0.82 + noise.real_range(-1.0, 1.0) * 0.18;
    const double crack = state * 3.2 * crack_env;
    // The phase (72 - 34t)t has the momentary pitch 72 - 68t: about 68 Hz at 0.06 s, 35 Hz at the
    // end.
    const double thud = std::sin(2.0 * std::numbers::pi * (72.0 - 34.0 * t) * t) * 0.6 * thud_env;
    const double wave = std::clamp(crack + thud, -1.0, 1.0);
    out[static_cast<std::size_t>(i)] = to_sample(wave * 0.6 * 32767.0);
  }
  return out;
}

}  // namespace xianlu::audio_synth
