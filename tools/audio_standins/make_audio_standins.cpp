// Writes the stand-in music tracks and effects of the game as Ogg Vorbis, at
// the paths the audio service loads them from. Everything is synthesised:
// plucked pentatonic lines over a drone for the music, short bells, ticks and
// drips for the effects. Deterministic: the same files on every run.
//
//   make_audio_standins <content root>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include <sndfile.h>

namespace {

// Builds each sound in memory as mono float samples and encodes it to its own file. Music goes
// through track(), which lays plucked notes over a drone and fades the ends; effects go through
// effect(), which evaluates a function of time in seconds for each sample. The generators add into
// a buffer of fixed length, so that length is settled first and notes never extend it. Each effect
// starts its own noise generator, so adding or reordering effects leaves the others unchanged.
constexpr int RATE = 22050;
constexpr double TAU = 2.0 * std::numbers::pi;

// A small fixed generator, so the noise is the same on every run.
struct Noise {
  // Must not be zero: the shifts and xors below would then give zero for ever.
  std::uint32_t state = 0x9E3779B9u;
  double next() {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    // Maps the state to -1..1; the largest state, 4294967295, gives exactly 1.
    return static_cast<double>(state) / 4294967295.0 * 2.0 - 1.0;
  }
};

using Wave = std::vector<float>;

bool write_ogg(const std::filesystem::path& path, const Wave& wave, double quality) {
  // sf_open does not create folders, so they have to exist first.
  std::filesystem::create_directories(path.parent_path());
  SF_INFO info{};
  info.samplerate = RATE;
  info.channels = 1;
  info.format = SF_FORMAT_OGG | SF_FORMAT_VORBIS;
  SNDFILE* f = sf_open(path.c_str(), SFM_WRITE, &info);
  if (!f) {
    std::fprintf(stderr, "cannot write %s: %s\n", path.c_str(), sf_strerror(nullptr));
    return false;
  }
  // The quality has to be set before the first samples are written. It runs from 0 to 1, and a
  // lower value gives a smaller file.
  sf_command(f, SFC_SET_VBR_ENCODING_QUALITY, &quality, sizeof quality);
  sf_writef_float(f, wave.data(), static_cast<sf_count_t>(wave.size()));
  sf_close(f);
  return true;
}

Wave silence(double seconds) { return Wave(static_cast<std::size_t>(seconds * RATE), 0.f); }

// A plucked string: a few decaying partials with a soft attack.
void pluck(Wave& w, double start, double freq, double length, double gain, double brightness) {
  const std::size_t s0 = static_cast<std::size_t>(start * RATE);
  const std::size_t n = static_cast<std::size_t>(length * RATE);
  for (std::size_t i = 0; i < n && s0 + i < w.size(); ++i) {
    const double t = static_cast<double>(i) / RATE;
    // Rises from zero over 8 ms, about 176 samples, so that the note does not start with a click.
    const double attack = std::min(1.0, t / 0.008);
    double v = 0.0;
    // Higher partials start weaker and die sooner. At brightness 0.45 the fourth starts at 0.09 of
    // the first and decays at rate 8.6 against 3.8.
    for (int k = 1; k <= 4; ++k)
      v += std::sin(TAU * freq * k * t) * std::pow(brightness, k - 1) * std::exp(-t * (2.2 + 1.6 * k));
    w[s0 + i] += static_cast<float>(v * attack * gain);
  }
}

// A slow breathing drone under the whole track.
void drone(Wave& w, double freq, double gain) {
  for (std::size_t i = 0; i < w.size(); ++i) {
    const double t = static_cast<double>(i) / RATE;
    // Swings between 0.2 and 1.0, once in about 14 seconds.
    const double breath = 0.6 + 0.4 * std::sin(TAU * 0.07 * t);
    w[i] += static_cast<float>((std::sin(TAU * freq * t) + 0.3 * std::sin(TAU * freq * 1.5 * t)) * breath * gain);
  }
}

void fade_ends(Wave& w, double seconds) {
  // Capped at half the wave, so the two fades never overlap on a short one.
  const std::size_t n = std::min(w.size() / 2, static_cast<std::size_t>(seconds * RATE));
  for (std::size_t i = 0; i < n; ++i) {
    const float g = static_cast<float>(i) / static_cast<float>(n);
    w[i] *= g;
    w[w.size() - 1 - i] *= g;
  }
}

// A track: a pentatonic line walked by a fixed pattern over a drone.
Wave track(double root, const std::vector<int>& steps, double beat, double seconds, double brightness) {
  // Ratios to the root, running past the octave: at root 220, step 3 is 330 Hz and step 5 is 440
  // Hz.
  static const double PENTATONIC[] = {1.0, 9.0 / 8, 5.0 / 4, 3.0 / 2, 5.0 / 3, 2.0, 9.0 / 4, 5.0 / 2};
  Wave w = silence(seconds);
  drone(w, root / 2, 0.05);
  double t = 0.5;
  // Notes stop starting 3 seconds before the end, so the last one, 2.6 seconds long, rings out
  // inside the track. At beat 0.75 and 36 seconds, 44 steps are played.
  for (std::size_t i = 0; t < seconds - 3.0; ++i) {
    const int step = steps[i % steps.size()];
    // A negative step is a rest. It must be tested before the index is taken, as -1 % 8 is still
    // -1; the beat below passes either way.
    if (step >= 0) pluck(w, t, root * PENTATONIC[step % 8], 2.6, 0.18, brightness);
    t += beat;
  }
  fade_ends(w, 1.5);
  return w;
}

Wave effect(double seconds, const std::function<double(double, Noise&)>& f) {
  Wave w = silence(seconds);
  Noise noise;
  // Samples are made in time order, which the noise depends on.
  for (std::size_t i = 0; i < w.size(); ++i) w[i] = static_cast<float>(f(static_cast<double>(i) / RATE, noise));
  return w;
}

double bell(double t, std::initializer_list<double> freqs, double decay) {
  double v = 0.0;
  for (double f : freqs) v += std::sin(TAU * f * t);
  // Dividing by the number of partials keeps the level within 1 however many are passed; the 4 ms
  // rise avoids a click.
  return v / static_cast<double>(freqs.size()) * std::exp(-decay * t) * std::min(1.0, t / 0.004);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <content root>\n", argv[0]);
    return 2;
  }
  const std::filesystem::path root = argv[1];
  const std::filesystem::path music = root / "assets/audio/music";
  const std::filesystem::path sfx = root / "assets/audio/sfx";
  bool ok = true;

  // The & does not short-circuit, so after one failed write the remaining files are still tried.
  ok &= write_ogg(music / "bgm_yunshan_qingyin.ogg",
                  track(220.0, {0, 2, 3, -1, 5, 3, 2, -1, 1, 3, 4, 3, 2, -1, 0, -1}, 0.75, 36.0, 0.45), 0.1);
  ok &= write_ogg(music / "bgm_xinghe_jingye.ogg",
                  track(196.0, {4, -1, 3, -1, 2, 0, -1, -1, 5, -1, 4, 2, -1, 3, -1, -1}, 0.9, 36.0, 0.3), 0.1);
  ok &= write_ogg(music / "bgm_guzhong_yuanxiang.ogg",
                  track(174.6, {0, 0, 3, 5, -1, 6, 5, 3, -1, 2, 3, -1, 0, -1, 7, -1}, 0.6, 36.0, 0.55), 0.1);

  const double q = 0.4;
  ok &= write_ogg(sfx / "sfx_touch_feedback_soft_tap.ogg",
                  effect(0.06, [](double t, Noise& n) { return (n.next() * 0.3 + std::sin(TAU * 600 * t)) * 0.08 * std::exp(-70 * t); }), q);
  ok &= write_ogg(sfx / "sfx_button_click_wood_tick.ogg",
                  effect(0.08, [](double t, Noise& n) { return (n.next() * 0.5 + std::sin(TAU * 1200 * t) * 0.5) * 0.12 * std::exp(-90 * t); }), q);
  ok &= write_ogg(sfx / "sfx_panel_open_paper_rise.ogg", effect(0.22, [](double t, Noise& n) {
                    // The noise swells and fades over the 0.22 seconds, loudest at 0.11. The tone
                    // glides up from 500 to about 896 Hz, since the pitch heard is the slope of
                    // the phase, 500 + 1800t.
                    return n.next() * 0.06 * std::sin(std::numbers::pi * t / 0.22) + std::sin(TAU * (500 + 900 * t) * t) * 0.05 * std::exp(-8 * t);
                  }), q);
  ok &= write_ogg(sfx / "sfx_choice_confirm_jade_chime.ogg",
                  effect(0.35, [](double t, Noise&) { return bell(t, {1320, 1980, 2640}, 11) * 0.18; }), q);
  ok &= write_ogg(sfx / "sfx_tag_gain_bright_bell.ogg",
                  effect(0.45, [](double t, Noise&) { return bell(t, {2820, 4230, 5640}, 9) * 0.16; }), q);
  ok &= write_ogg(sfx / "sfx_tag_gain_water_drop_pool_drip.ogg", effect(0.3, [](double t, Noise&) {
                    // The pitch starts at 2100 Hz, dips to about 510 near 0.07 seconds and climbs
                    // back towards 700, which makes the drip.
                    return std::sin(TAU * (700 + 1400 * std::exp(-30 * t)) * t) * 0.16 * std::exp(-14 * t);
                  }), q);
  ok &= write_ogg(sfx / "sfx_dao_mark_gain_star_shimmer.ogg", effect(0.8, [](double t, Noise&) {
                    // The last factor makes the level waver between 0.5 and 1.0 nine times a
                    // second.
                    return bell(t, {2180, 3270, 4890}, 5) * 0.14 * (0.75 + 0.25 * std::sin(TAU * 9 * t));
                  }), q);
  ok &= write_ogg(sfx / "sfx_realm_up_bell_swell.ogg", effect(2.4, [](double t, Noise&) {
                    // Slower than the bell's own 4 ms rise, so the sound is loudest around 0.35
                    // seconds and not at the strike.
                    const double swell = std::min(1.0, t / 0.35);
                    return bell(t, {146.83, 293.66, 440.49, 659.25, 783.99}, 1.4) * 0.3 * swell;
                  }), q);
  return ok ? 0 : 1;
}
