#pragma once
// Sounds built in memory: 16-bit signed mono PCM at SYNTH_RATE. The tone
// stands in for an effect whose file is missing; the crack is the failed
// breakthrough's own sound, the same at every start.

#include <cstdint>
#include <vector>

namespace xianlu::audio_synth {

constexpr int SYNTH_RATE = 22050;
constexpr std::uint64_t CRACK_SEED = 20260905;
constexpr double CRACK_DURATION = 0.55;

// The mean of sines at the frequencies under an attack-release envelope.
std::vector<std::int16_t> tone(const std::vector<double>& frequencies, double duration, double amplitude);
// A low-passed noise crack over a falling 72 Hz thud.
std::vector<std::int16_t> crack();

}  // namespace xianlu::audio_synth
