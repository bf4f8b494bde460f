#pragma once
// The sound output under the audio service: an OpenAL Soft device and
// context, PCM buffers made from memory or decoded from Ogg Vorbis and WAV
// files with libsndfile, and sources that play them at a pitch and gain.
// A loopback output mixes nothing by itself: its owner renders the mix into
// memory, which is how tests listen without a sound card.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

namespace xianlu {

enum class AudioOutputKind {
  none,      // no display: nothing is opened, nothing plays
  device,    // the system's default sound output
  loopback,  // rendered on request into memory
};

class AudioOutput {
 public:
  using Buffer = unsigned;  // 0 is no buffer
  using Source = unsigned;
  static constexpr int LOOPBACK_RATE = 44100;

  // Null for `none`, or when no output could be opened.
  static std::unique_ptr<AudioOutput> open(AudioOutputKind kind);
  ~AudioOutput();
  AudioOutput(const AudioOutput&) = delete;
  AudioOutput& operator=(const AudioOutput&) = delete;

  // Whether libsndfile reads the file as audio of one or two channels.
  static bool probe_file(const std::filesystem::path& path);

  // A buffer of 16-bit mono or stereo frames; 0 when refused.
  Buffer make_buffer(const std::vector<std::int16_t>& pcm, int channels, int sample_rate);
  // The whole file decoded into a buffer; 0 when it does not read.
  Buffer load_file(const std::filesystem::path& path);
  void delete_buffer(Buffer buffer);

  Source make_source();
  // Stops the source, gives it the buffer, pitch and gain, and starts it.
  void play(Source source, Buffer buffer, double pitch, double gain);
  void stop(Source source);
  void set_gain(Source source, double gain);
  bool is_playing(Source source) const;

  // The next `frames` stereo frames of the mix, interleaved, at LOOPBACK_RATE;
  // empty unless this is a loopback output.
  std::vector<float> render(int frames);
  bool is_loopback() const { return _loopback; }

 private:
  AudioOutput() = default;
  void make_current() const;

  void* _device = nullptr;   // ALCdevice
  void* _context = nullptr;  // ALCcontext
  bool _loopback = false;
  std::vector<Source> _sources;
  std::vector<Buffer> _buffers;
};

}  // namespace xianlu
