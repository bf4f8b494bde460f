/*
 * Wraps one OpenAL device and context and hands out plain integer ids for buffers and sources.
 * Opening either completes the chain of device and context or returns null, and created ids are
 * recorded so that the destructor can free them in the order AL needs. File data runs from
 * libsndfile through decode into make_buffer, and play ties the resulting buffer to a source. AL
 * calls act on the current context, so methods make their own current first. A loopback output
 * advances only when render is called.
 */
#include "services/audio/audio_output.h"

#include <algorithm>

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <sndfile.h>

#include "core/log.h"

namespace xianlu {

namespace {

// The class holds its handles as void pointers, so users of the header need no OpenAL headers.
ALCdevice* dev(void* p) { return static_cast<ALCdevice*>(p); }
ALCcontext* ctx(void* p) { return static_cast<ALCcontext*>(p); }

// A decoded file as 16-bit frames.
struct Decoded {
  // Channels are interleaved, so the size is frames times channels.
  std::vector<std::int16_t> pcm;
  int channels = 0;
  int sample_rate = 0;
};

bool decode(const std::filesystem::path& path, Decoded* out) {
  // Zeroed because libsndfile wants the format field to be 0 when opening for reading.
  SF_INFO info{};
  SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
  if (!file) return false;
  // More than two channels are refused, matching the mono and stereo formats make_buffer can pass
  // on.
  const bool usable = info.channels >= 1 && info.channels <= 2 && info.samplerate > 0 && info.frames >= 0;
  if (usable && out) {
    out->channels = info.channels;
    out->sample_rate = info.samplerate;
    out->pcm.resize(static_cast<std::size_t>(info.frames) * static_cast<std::size_t>(info.channels));
    const sf_count_t read = sf_readf_short(file, out->pcm.data(), info.frames);
    // Shrinks to what was really read, counted in frames. A stereo file that announces 1000 frames
    // but yields 900 goes from 2000 samples to 1800.
    out->pcm.resize(static_cast<std::size_t>(std::max<sf_count_t>(read, 0)) * static_cast<std::size_t>(info.channels));
  }
  sf_close(file);
  return usable && (!out || !out->pcm.empty());
}

}  // namespace

std::unique_ptr<AudioOutput> AudioOutput::open(AudioOutputKind kind) {
  if (kind == AudioOutputKind::none) return nullptr;
  // Held by a unique_ptr from the start, so each early return below closes whatever was already
  // opened.
  std::unique_ptr<AudioOutput> out(new AudioOutput());
  if (kind == AudioOutputKind::loopback) {
    if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) return nullptr;
    // An extension function has to be looked up at run time.
    auto open_loopback =
        reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    if (!open_loopback) return nullptr;
    out->_device = open_loopback(nullptr);
    out->_loopback = true;
    if (!out->_device) return nullptr;
    // Plain stereo without head-related filtering, so levels read as mixed.
    const ALCint attrs[] = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_FLOAT_SOFT,
                            ALC_FREQUENCY, LOOPBACK_RATE, ALC_HRTF_SOFT, ALC_FALSE, 0};
    out->_context = alcCreateContext(dev(out->_device), attrs);
  } else {
    out->_device = alcOpenDevice(nullptr);
    if (!out->_device) {
      log_line("AudioManager: 无法打开音频输出设备");
      return nullptr;
    }
    out->_context = alcCreateContext(dev(out->_device), nullptr);
  }
  if (!out->_context) return nullptr;
  out->make_current();
  return out;
}

// Sources go before buffers, since AL refuses to delete a buffer that a source still holds. The
// context must be current for both, and is released and destroyed before its device closes.
AudioOutput::~AudioOutput() {
  if (_context) {
    make_current();
    for (Source s : _sources) {
      ALuint id = s;
      alSourceStop(id);
      alDeleteSources(1, &id);
    }
    for (Buffer b : _buffers) {
      ALuint id = b;
      alDeleteBuffers(1, &id);
    }
    if (alcGetCurrentContext() == ctx(_context)) alcMakeContextCurrent(nullptr);
    alcDestroyContext(ctx(_context));
  }
  if (_device) alcCloseDevice(dev(_device));
}

// The current context is shared by the whole process, so another output may have replaced this one
// since the last call.
void AudioOutput::make_current() const {
  if (alcGetCurrentContext() != ctx(_context)) alcMakeContextCurrent(ctx(_context));
}

bool AudioOutput::probe_file(const std::filesystem::path& path) {
  SF_INFO info{};
  SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
  if (!file) return false;
  sf_close(file);
  // Judges by what sf_open reported; no samples are read here. Unlike decode, it turns down zero
  // frames at once.
  return info.channels >= 1 && info.channels <= 2 && info.samplerate > 0 && info.frames > 0;
}

AudioOutput::Buffer AudioOutput::make_buffer(const std::vector<std::int16_t>& pcm, int channels, int sample_rate) {
  if (pcm.empty() || (channels != 1 && channels != 2) || sample_rate <= 0) return 0;
  make_current();
  ALuint id = 0;
  // Clears any earlier error, so the check below speaks only for alGenBuffers.
  alGetError();
  alGenBuffers(1, &id);
  if (alGetError() != AL_NO_ERROR) return 0;
  // AL copies the samples, so the vector may go away afterwards. The size is in bytes: one second
  // of mono at 44100 Hz is 88200.
  alBufferData(id, channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16, pcm.data(),
               static_cast<ALsizei>(pcm.size() * sizeof(std::int16_t)), sample_rate);
  if (alGetError() != AL_NO_ERROR) {
    alDeleteBuffers(1, &id);
    return 0;
  }
  _buffers.push_back(id);
  return id;
}

// The whole file is held decoded: three minutes of stereo at 44100 Hz take about 32 MB, which is
// why finished tracks are worth deleting.
AudioOutput::Buffer AudioOutput::load_file(const std::filesystem::path& path) {
  Decoded decoded;
  if (!decode(path, &decoded)) return 0;
  return make_buffer(decoded.pcm, decoded.channels, decoded.sample_rate);
}

void AudioOutput::delete_buffer(Buffer buffer) {
  if (!buffer) return;
  make_current();
  // A source still holding the buffer lets go of it first.
  for (Source s : _sources) {
    ALint held = 0;
    alGetSourcei(s, AL_BUFFER, &held);
    if (static_cast<Buffer>(held) == buffer) {
      // A playing source does not accept a change of buffer, so it is stopped first.
      alSourceStop(s);
      alSourcei(s, AL_BUFFER, 0);
    }
  }
  ALuint id = buffer;
  alDeleteBuffers(1, &id);
  // Forgotten here so that the destructor does not delete the id again.
  std::erase(_buffers, buffer);
}

AudioOutput::Source AudioOutput::make_source() {
  make_current();
  ALuint id = 0;
  alGetError();
  alGenSources(1, &id);
  if (alGetError() != AL_NO_ERROR) return 0;
  // Heard straight, at the listener, whatever the listener does.
  alSourcei(id, AL_SOURCE_RELATIVE, AL_TRUE);
  alSource3f(id, AL_POSITION, 0.f, 0.f, 0.f);
  alSourcef(id, AL_ROLLOFF_FACTOR, 0.f);
  // The default ceiling is a gain of 1. At 4, about +12 dB, an effect raised by volume_db can go
  // above full level.
  alSourcef(id, AL_MAX_GAIN, 4.f);
  _sources.push_back(id);
  return id;
}

void AudioOutput::play(Source source, Buffer buffer, double pitch, double gain) {
  if (!source || !buffer) return;
  make_current();
  // The buffer can be changed only on a source that is not playing; this also cuts off the sound
  // it had.
  alSourceStop(source);
  alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
  // Pitch also changes speed: at 2.0 a sound lasts half as long.
  alSourcef(source, AL_PITCH, static_cast<ALfloat>(pitch));
  alSourcef(source, AL_GAIN, static_cast<ALfloat>(gain));
  alSourcePlay(source);
}

void AudioOutput::stop(Source source) {
  if (!source) return;
  make_current();
  alSourceStop(source);
}

void AudioOutput::set_gain(Source source, double gain) {
  if (!source) return;
  make_current();
  alSourcef(source, AL_GAIN, static_cast<ALfloat>(gain));
}

bool AudioOutput::is_playing(Source source) const {
  if (!source) return false;
  make_current();
  // Starts as stopped, so a query that fails reads as not playing.
  ALint state = AL_STOPPED;
  alGetSourcei(source, AL_SOURCE_STATE, &state);
  return state == AL_PLAYING;
}

std::vector<float> AudioOutput::render(int frames) {
  std::vector<float> out;
  if (!_loopback || frames <= 0) return out;
  static const auto render_samples =
      reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
  if (!render_samples) return out;
  make_current();
  // Two floats per frame, matching the stereo float format requested in open: 441 frames, or 10
  // ms, fill 882 values.
  out.resize(static_cast<std::size_t>(frames) * 2);
  render_samples(dev(_device), out.data(), frames);
  return out;
}

}  // namespace xianlu
