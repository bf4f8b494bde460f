#pragma once
// What the audio tests share: a profile that counts its saves, small WAV
// files written on the spot, a content folder to hold them, and a service on
// a loopback output that is listened to frame by frame.

#include <cmath>
#include <cstdint>
#include <fstream>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "services/audio/audio_manager.h"
#include "services/preference_store.h"
#include "support/test_env.h"

namespace xianlu::test {

class FakePreferences : public PreferenceStore {
 public:
  Json audio = Json::object();
  std::vector<Json> audio_saves;

  std::string get_visual_theme() override { return "qingluan_jinxi"; }
  bool save_visual_theme(std::string_view) override { return true; }
  std::string get_font_size() override { return "normal"; }
  bool save_font_size(std::string_view) override { return true; }
  Json get_audio_settings() override { return audio; }
  bool save_audio_settings(const Json& settings) override {
    audio_saves.push_back(settings);
    audio = settings;
    return true;
  }
};

// A mono 16-bit WAV of a sine at `freq` Hz.
inline void write_sine_wav(const std::filesystem::path& path, double freq, double seconds, double amplitude = 0.5,
                           int rate = 22050) {
  std::filesystem::create_directories(path.parent_path());
  const auto frames = static_cast<std::uint32_t>(seconds * rate);
  std::ofstream out(path, std::ios::binary);
  auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
  out.write("RIFF", 4);
  u32(36 + frames * 2);
  out.write("WAVEfmt ", 8);
  u32(16);
  u16(1);
  u16(1);
  u32(static_cast<std::uint32_t>(rate));
  u32(static_cast<std::uint32_t>(rate) * 2);
  u16(2);
  u16(16);
  out.write("data", 4);
  u32(frames * 2);
  for (std::uint32_t i = 0; i < frames; ++i)
    u16(static_cast<std::uint16_t>(static_cast<std::int16_t>(
        std::sin(2.0 * std::numbers::pi * freq * i / rate) * amplitude * 32767.0)));
}

// Levels and pitch read off rendered samples.
inline double rms(const std::vector<float>& s, std::size_t from = 0, std::size_t to = SIZE_MAX) {
  to = std::min(to, s.size());
  if (from >= to) return 0.0;
  double sum = 0.0;
  for (std::size_t i = from; i < to; ++i) sum += static_cast<double>(s[i]) * s[i];
  return std::sqrt(sum / static_cast<double>(to - from));
}
inline double zero_crossing_hz(const std::vector<float>& s, int rate, std::size_t from = 0,
                               std::size_t to = SIZE_MAX) {
  to = std::min(to, s.size());
  int crossings = 0;
  for (std::size_t i = from + 1; i < to; ++i)
    if ((s[i - 1] < 0.f) != (s[i] < 0.f)) ++crossings;
  return crossings / 2.0 / (static_cast<double>(to - from) / rate);
}

// A service on a loopback output over a content folder of the test's own.
struct LoopbackAudio {
  TempDir content;
  FakePreferences prefs;
  std::unique_ptr<AudioManager> audio;
  static constexpr int RATE = AudioOutput::LOOPBACK_RATE;
  static constexpr double FRAME = 1.0 / 60.0;

  std::filesystem::path music(const std::string& name) const { return content / ("assets/audio/music/" + name); }
  std::filesystem::path sfx(const std::string& name) const { return content / ("assets/audio/sfx/" + name); }

  void start(AudioOutputKind kind = AudioOutputKind::loopback) {
    audio = std::make_unique<AudioManager>(prefs, content.path(), kind);
    audio->seed_for_tests(7);
  }
  // Plays `seconds` of frames: each frame advances the service, then mixes.
  // The left channel of the mix comes back.
  std::vector<float> run(double seconds) {
    std::vector<float> left;
    const int frames = static_cast<int>(std::lround(seconds / FRAME));
    for (int f = 0; f < frames; ++f) {
      audio->process_frame(FRAME);
      const std::vector<float> mix = audio->output()->render(RATE / 60);
      for (std::size_t i = 0; i < mix.size(); i += 2) left.push_back(mix[i]);
    }
    return left;
  }
};

}  // namespace xianlu::test
