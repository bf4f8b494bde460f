/*
 * Turns the stored audio settings into two bus levels in decibels and pushes them, as linear
 * gains, to one music source and a pool of effect sources. The constructor sets the order the rest
 * relies on: output, settings, sources, effect buffers, track list, then gains. Setters change a
 * setting, recompute the levels, then save and signal. Fades and ducks become a queue of segments
 * that process_frame walks, so animations, delayed switches and the move to the next track advance
 * only while it is being called. Playback paths check for a missing output, and settings work
 * without one.
 */
#include "services/audio/audio_manager.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/text.h"
#include "services/audio/audio_synth.h"
#include "services/preference_store.h"

namespace xianlu {

namespace {

// Volume changes no larger than this are dropped by take_volume, so they cause no save and no
// signal.
constexpr double VOLUME_TOLERANCE = 1e-4;

// Amplitude decibels: 0 dB gives 1.0, -20 dB gives 0.1 and -80 dB gives 0.0001.
double db_to_gain(double db) { return std::pow(10.0, db / 20.0); }

// Eases at both ends: 0 maps to 0, 0.5 to 0.5 and 1 to 1, with the steepest change in the middle.
double sine_in_out(double t) { return -(std::cos(std::numbers::pi * t) - 1.0) / 2.0; }

bool is_track_extension(const std::filesystem::path& p) {
  const std::string ext = text::ascii_lower(p.extension().string());
  return ext == ".ogg" || ext == ".wav";
}

}  // namespace

// _headless follows the kind asked for, not the result of opening it. When a device fails to open,
// _headless is false and _output is null, so methods that touch the output need their own check
// for null.
AudioManager::AudioManager(PreferenceStore& store, std::filesystem::path content_root, AudioOutputKind output,
                           bool find_music)
    : _store(store), _content_root(std::move(content_root)), _headless(output == AudioOutputKind::none) {
  // Picks and variations draw from a generator of their own, so a click never
  // moves the seeded draws of a life.
  _rng.randomize();
  _output = AudioOutput::open(output);
  read_settings();
  // Sources must exist before apply_buses, which sets a gain on each of them.
  build_players();
  build_streams();
  if (find_music) scan_music();
  apply_buses();
}

// The output goes last because its destructor frees the AL sources and buffers; the ids kept in
// the pool and stream map mean nothing after that.
AudioManager::~AudioManager() {
  if (_output) {
    _output->stop(_music.source);
    for (const Player& p : _pool) _output->stop(p.source);
  }
  _pending_switches.clear();
  _streams.clear();
  _tracks.clear();
  _pool.clear();
  _output.reset();
}

// Names are compared in lower case, and a name that is not listed here means a real device.
AudioOutputKind AudioManager::output_for_display(std::string_view platform_name, bool offscreen_plays) {
  const std::string name = text::ascii_lower(platform_name);
  if (name == "headless") return AudioOutputKind::none;
  if ((name == "offscreen" || name == "minimal") && !offscreen_plays) return AudioOutputKind::none;
  return AudioOutputKind::device;
}

// The floor keeps log10 away from zero, where it would give minus infinity. A volume of 0.75 gives
// about -2.5 dB, and anything above 1 is held at 0 dB.
double AudioManager::sfx_level_db(double volume) {
  if (volume <= 0.001) return SILENT_DB;
  return 20.0 * std::log10(std::clamp(volume, 0.0, 1.0));
}

double AudioManager::music_level_db(double volume) {
  // Tested here as well so that silence stays at -80 dB and is not trimmed to -88. Above the
  // floor, 0.65 gives -3.7 - 8 = about -11.7 dB.
  if (volume <= 0.001) return SILENT_DB;
  return sfx_level_db(volume) + MUSIC_BUS_TRIM_DB;
}

// --- settings ---

void AudioManager::read_settings() {
  // Each key falls back to its own default, so a partly filled record still loads. Volumes are not
  // clamped here; sfx_level_db bounds them when the level is computed.
  const Json stored = _store.get_audio_settings();
  const Settings defaults;
  _settings.music_enabled = json::get_bool(stored, "music_enabled", defaults.music_enabled);
  _settings.sfx_enabled = json::get_bool(stored, "sfx_enabled", defaults.sfx_enabled);
  _settings.music_volume = json::get_real(stored, "music_volume", defaults.music_volume);
  _settings.sfx_volume = json::get_real(stored, "sfx_volume", defaults.sfx_volume);
}

Json AudioManager::get_audio_settings() const {
  return Json{{"music_enabled", _settings.music_enabled},
              {"sfx_enabled", _settings.sfx_enabled},
              {"music_volume", _settings.music_volume},
              {"sfx_volume", _settings.sfx_volume}};
}

void AudioManager::reload_settings() {
  read_settings();
  apply_buses();
  settings_changed.emit(get_audio_settings());
}

void AudioManager::save_and_signal() {
  _store.save_audio_settings(get_audio_settings());  // a failed save keeps the setting for this run
  settings_changed.emit(get_audio_settings());
}

void AudioManager::set_music_enabled(bool enabled) {
  if (enabled == _settings.music_enabled) return;
  _settings.music_enabled = enabled;
  // A queued animation would overwrite _music_db on the next frame, so it is dropped before the
  // level is recomputed.
  cancel_duck();
  apply_buses();
  // Listeners hear of the new setting before the music starts or stops. The setting itself must
  // already be stored, since ensure_bgm_playing reads it.
  save_and_signal();
  if (enabled)
    ensure_bgm_playing();
  else
    stop_music();
}

void AudioManager::set_sfx_enabled(bool enabled) {
  if (enabled == _settings.sfx_enabled) return;
  _settings.sfx_enabled = enabled;
  apply_buses();
  save_and_signal();
}

namespace {
// Stores a clamped volume unless it is within the tolerance of the stored one.
bool take_volume(double& stored, double volume) {
  volume = clamp_low_first(volume, 0.0, 1.0);
  // Compared after clamping, so asking for 1.2 while 1.0 is stored changes nothing. With 0.65
  // stored, 0.65005 is also ignored.
  if (std::abs(volume - stored) <= VOLUME_TOLERANCE) return false;
  stored = volume;
  return true;
}
}  // namespace

void AudioManager::set_music_volume(double volume) {
  if (!take_volume(_settings.music_volume, volume)) return;
  // The targets of a running fade or duck were computed from the old volume, so it is dropped and
  // the level goes straight to the new setting.
  cancel_duck();
  apply_buses();
  save_and_signal();
}

void AudioManager::set_sfx_volume(double volume) {
  if (!take_volume(_settings.sfx_volume, volume)) return;
  apply_buses();
  save_and_signal();
}

// --- buses and players ---

void AudioManager::apply_buses() {
  // Levels are computed even while a bus is muted; muting is a separate flag, so lifting it brings
  // back the right level.
  _music_db = music_level_db(_settings.music_volume);
  _sfx_db = sfx_level_db(_settings.sfx_volume);
  _music_muted = !_settings.music_enabled;
  _sfx_muted = !_settings.sfx_enabled;
  apply_gains();
}

void AudioManager::apply_gains() {
  if (!_output) return;
  // Muting sets the gain to zero and leaves the source running.
  _output->set_gain(_music.source, _music_muted ? 0.0 : db_to_gain(_music_db));
  // Adding decibels multiplies gains: a bus at -2.5 dB and an effect at -1.2 dB give -3.7 dB, a
  // gain of about 0.65.
  for (const Player& p : _pool) _output->set_gain(p.source, _sfx_muted ? 0.0 : db_to_gain(_sfx_db + p.volume_db));
}

double AudioManager::bus_level_db(std::string_view bus) const {
  if (bus == MUSIC_BUS) return _music_db;
  if (bus == SFX_BUS) return _sfx_db;
  // An unknown bus name reads as 0 dB here and as not muted in is_bus_muted.
  return 0.0;
}

bool AudioManager::is_bus_muted(std::string_view bus) const {
  if (bus == MUSIC_BUS) return _music_muted;
  if (bus == SFX_BUS) return _sfx_muted;
  return false;
}

void AudioManager::build_players() {
  if (!_output) return;
  _music.source = _output->make_source();
  for (int i = 0; i < SFX_POOL_SIZE; ++i) {
    Player p;
    p.source = _output->make_source();
    // A source that could not be made is left out, so the pool may be smaller than SFX_POOL_SIZE,
    // or empty.
    if (p.source) _pool.push_back(p);
  }
}

void AudioManager::build_streams() {
  if (!_output) return;
  const std::filesystem::path dir = _content_root / SFX_DIR;
  for (const SfxFile& f : SFX_FILES) {
    Stream s;
    s.buffer = _output->load_file(dir / f.file);
    s.from_file = s.buffer != 0;
    if (!s.buffer) {
      // The frequency array has five slots, padded with zeros; only the first frequency_count are
      // real. For button_click that is 220, 440 and 880.
      const std::vector<double> freqs(f.frequencies.begin(), f.frequencies.begin() + f.frequency_count);
      s.buffer = _output->make_buffer(audio_synth::tone(freqs, f.duration, f.amplitude), 1, audio_synth::SYNTH_RATE);
    }
    if (s.buffer) _streams.emplace(std::string(f.id), s);
  }
  // Runs after the files are loaded, because an alias copies the entry of its target. Both names
  // then share one buffer id and the same from_file flag.
  for (const SfxAlias& a : SFX_ALIASES)
    if (auto it = _streams.find(a.target); it != _streams.end()) _streams.emplace(std::string(a.id), it->second);
  Stream crack;
  crack.buffer = _output->make_buffer(audio_synth::crack(), 1, audio_synth::SYNTH_RATE);
  if (crack.buffer) _streams.emplace(BREAKTHROUGH_FAIL_SFX, crack);
}

bool AudioManager::sfx_stream_from_file(std::string_view id) const {
  auto it = _streams.find(id);
  return it != _streams.end() && it->second.from_file;
}

bool AudioManager::is_sfx_player_playing(int index) const {
  // The range is checked while the index is still signed; a negative one would turn huge in the
  // cast.
  if (!_output || index < 0 || index >= static_cast<int>(_pool.size())) return false;
  return _output->is_playing(_pool[static_cast<std::size_t>(index)].source);
}

// --- music ---

void AudioManager::scan_music() {
  _tracks.clear();
  const std::filesystem::path dir = _content_root / MUSIC_DIR;
  auto add = [&](const std::filesystem::path& path) {
    // The built-in tracks turn up again in the folder listing, and an import side file can name a
    // track already added.
    if (std::find(_tracks.begin(), _tracks.end(), path) != _tracks.end()) return;
    if (!AudioOutput::probe_file(path)) return;
    _tracks.push_back(path);
  };
  for (std::string_view name : BUILTIN_TRACKS) add(dir / name);
  // With an error code, a missing music folder gives an empty loop and no exception.
  std::error_code ec;
  std::vector<std::filesystem::path> entries;
  for (const auto& entry : std::filesystem::directory_iterator(dir, ec))
    if (!entry.is_directory(ec)) entries.push_back(entry.path());
  // Directory order is unspecified; sorting gives the same folder the same track indexes each
  // time.
  std::sort(entries.begin(), entries.end());
  for (std::filesystem::path path : entries) {
    const std::string ext = text::ascii_lower(path.extension().string());
    // Import side files stand for the track they were made from.
    if (ext == ".import" || ext == ".remap") path.replace_extension();
    if (is_track_extension(path)) add(path);
  }
}

bool AudioManager::is_bgm_playing() const { return _output && _output->is_playing(_music.source); }

int AudioManager::pick_track() {
  const int count = static_cast<int>(_tracks.size());
  if (count == 0) return -1;
  // With two or more tracks the draw repeats until it differs from the current one. A single track
  // may follow itself, and the first pick is never redrawn because _current_track starts at -1.
  int pick = static_cast<int>(_rng.below(static_cast<std::uint32_t>(count)));
  while (count >= 2 && pick == _current_track) pick = static_cast<int>(_rng.below(static_cast<std::uint32_t>(count)));
  return pick;
}

bool AudioManager::start_random_track() {
  if (!_output || !has_music_player()) return false;
  const int pick = pick_track();
  if (pick < 0) return false;
  // Set before loading, so a file that fails to load is not the very next pick when there are
  // others.
  _current_track = pick;
  _output->stop(_music.source);
  // The old track is freed first, so two decoded tracks are not held at once.
  if (_music_buffer) _output->delete_buffer(_music_buffer);
  _music_buffer = _output->load_file(_tracks[static_cast<std::size_t>(pick)]);
  if (!_music_buffer) {
    // Cleared so that process_frame does not try a failing file again on each frame.
    _music_running = false;
    return false;
  }
  _output->play(_music.source, _music_buffer, 1.0, _music_muted ? 0.0 : db_to_gain(_music_db));
  _music_running = true;
  return true;
}

void AudioManager::stop_music() {
  // Without this, process_frame would take the silence for a finished track and start another.
  _music_running = false;
  if (_output) _output->stop(_music.source);
}

void AudioManager::ensure_bgm_playing() {
  if (_headless || !_settings.music_enabled || is_bgm_playing()) return;
  // An empty list is scanned on demand, which also covers a manager built with find_music false.
  if (_tracks.empty()) scan_music();
  start_random_track();
}

void AudioManager::start_bgm_fade_in(double duration) {
  if (_headless || !_settings.music_enabled || !has_music_player() || is_bgm_playing()) return;
  cancel_duck();
  _music_muted = false;
  // Must come before start_random_track, which starts the source at the gain of _music_db;
  // otherwise the track would open at full level.
  _music_db = SILENT_DB;
  apply_gains();
  const double level = music_level_db(_settings.music_volume);
  if (!start_random_track()) {
    // No track started, so the bus goes back to the level of the setting instead of staying
    // silent.
    _music_db = level;
    apply_gains();
    return;
  }
  // From -80 dB to -11.7 dB over 3 seconds, the level at 1.5 seconds is about -45.9 dB.
  animate_music({{level, std::max(0.0, duration), true}});
}

void AudioManager::duck_bgm(double factor, double fade_in, double hold, double fade_out) {
  if (_headless || !has_music_player()) return;
  cancel_duck();
  const double normal = music_level_db(_settings.music_volume);
  // The factor scales the volume, not the decibels: 0.65 * 0.3 = 0.195, or about -22.2 dB against
  // the normal -11.7.
  const double lowered = music_level_db(_settings.music_volume * factor);
  std::vector<Segment> segments = {{lowered, fade_in, false}};
  // Without a hold the music stays lowered until restore_bgm or another level change. With one, a
  // flat segment at the lowered level waits before the rise.
  if (hold > 0.0) {
    segments.push_back({lowered, hold, false});
    segments.push_back({normal, fade_out, false});
  }
  animate_music(std::move(segments));
}

void AudioManager::restore_bgm(double fade_out) {
  if (_headless) return;
  // Only the queue is cleared; _music_db keeps its present value, so the rise starts from whatever
  // level a half-finished duck had reached.
  cancel_duck();
  animate_music({{music_level_db(_settings.music_volume), fade_out, false}});
}

void AudioManager::switch_bgm_track(double delay) {
  if (_headless || !has_music_player()) return;
  if (_tracks.empty()) scan_music();
  if (delay > 0.0)
    _pending_switches.push_back(delay);
  else
    do_switch();
}

void AudioManager::do_switch() {
  // With fewer than two tracks a switch could only restart the same one.
  if (!is_bgm_playing() || _tracks.size() < 2) return;
  start_random_track();
}

void AudioManager::animate_music(std::vector<Segment> segments) {
  _duck = std::move(segments);
  _duck_elapsed = 0.0;
  _duck_from_db = _music_db;
  process_frame(0.0);  // a stretch of no length lands at once
}

void AudioManager::process_frame(double delta_sec) {
  delta_sec = std::max(0.0, delta_sec);
  // The music bus animation: each stretch starts from where the last one ended.
  double left = delta_sec;
  // Time left over from a finished segment flows into the next. With a 0.5 second fade and a hold
  // after it, a first frame of 0.7 seconds ends the fade and spends 0.2 on the hold.
  while (!_duck.empty()) {
    const Segment& seg = _duck.front();
    const double step = std::min(left, seg.duration - _duck_elapsed);
    _duck_elapsed += std::max(0.0, step);
    left -= std::max(0.0, step);
    if (_duck_elapsed >= seg.duration) {
      // Read before the erase, which leaves seg dangling; continue then fetches the new front.
      _music_db = seg.to_db;
      _duck_from_db = seg.to_db;
      _duck.erase(_duck.begin());
      _duck_elapsed = 0.0;
      continue;
    }
    // The duration is above the elapsed time here, hence above zero, so the division is sound even
    // when zero-length segments are queued.
    const double t = _duck_elapsed / seg.duration;
    _music_db = _duck_from_db + (seg.to_db - _duck_from_db) * (seg.sine ? sine_in_out(t) : t);
    break;
  }
  apply_gains();

  for (std::size_t i = 0; i < _pending_switches.size();) {
    _pending_switches[i] -= delta_sec;
    if (_pending_switches[i] <= 0.0) {
      // The erase moves the next entry into slot i, so i only advances in the other branch.
      _pending_switches.erase(_pending_switches.begin() + static_cast<std::ptrdiff_t>(i));
      do_switch();  // does nothing once the music has stopped
    } else {
      ++i;
    }
  }

  // A track that ran out gives way to the next pick.
  if (_music_running && _settings.music_enabled && !_headless && !is_bgm_playing()) start_random_track();
}

// --- effects ---

const AudioManager::Stream* AudioManager::stream_for(std::string_view id, std::string* name) const {
  // An unknown id falls back to the click, then to the tap. The name returned is that of the
  // stream found, not the one asked for.
  for (std::string_view candidate : {id, std::string_view("button_click"), std::string_view("touch_feedback")}) {
    if (auto it = _streams.find(candidate); it != _streams.end()) {
      *name = std::string(candidate);
      return &it->second;
    }
  }
  return nullptr;
}

void AudioManager::play_sfx(std::string_view id, const Json& options) {
  // A pool that is not empty implies an output, since build_players fills it only with one;
  // _output is used below without a check for that reason.
  if (_headless || !_settings.sfx_enabled || _pool.empty()) return;
  std::string stream_name;
  const Stream* stream = stream_for(id, &stream_name);
  if (!stream) return;

  std::size_t chosen = 0;
  for (std::size_t i = 0; i < _pool.size(); ++i)
    if (!_output->is_playing(_pool[i].source)) {
      chosen = i;
      break;
    } else if (i + 1 == _pool.size()) {
      chosen = 0;  // every player busy: the first is cut off
    }

  const Json* pitch_opt = json::find(options, "pitch");
  const Json* db_opt = json::find(options, "volume_db");
  double pitch = pitch_opt ? json::to_real(*pitch_opt, 1.0) : 1.0;
  double volume_db = db_opt ? json::to_real(*db_opt, 0.0) : 0.0;
  // A given pitch or volume_db wins over the random draw, each on its own, even when it equals the
  // default.
  if (json::get_bool(options, "variation", true)) {
    std::string_view row_id = id;
    // Rows are looked up by the requested id after alias resolution, so history_chip varies like
    // tag_gain. An id that fell back to the click has no row and is not varied.
    for (const SfxAlias& a : SFX_ALIASES)
      if (a.id == id) row_id = a.target;
    for (const SfxVariation& v : SFX_VARIATION) {
      if (v.id != row_id) continue;
      if (!pitch_opt) pitch = _rng.real_range(v.pitch_from, v.pitch_to);
      if (!db_opt) volume_db = _rng.real_range(v.volume_db_from, v.volume_db_to);
    }
  }
  pitch = std::clamp(pitch, 0.5, 2.0);

  Player& player = _pool[chosen];
  // Kept with the player so that apply_gains can rebuild this gain when the bus level changes
  // mid-sound.
  player.volume_db = volume_db;
  player.stream = stream_name;
  _output->play(player.source, stream->buffer, pitch, _sfx_muted ? 0.0 : db_to_gain(_sfx_db + volume_db));
  _last_play = SfxPlay{static_cast<int>(chosen), stream_name, pitch, volume_db};
}

void AudioManager::bind_tree_ui_sfx(UiNodeTree& tree, UiNodeTree::Node root) {
  if (!root) return;
  // The mark prevents a second handler when the same tree is bound again. A skipped button still
  // has its children visited.
  if (tree.is_button(root) && !tree.has_mark(root, BUTTON_SFX_SKIP_META) && !tree.has_mark(root, BUTTON_SFX_META)) {
    tree.set_mark(root, BUTTON_SFX_META);
    // The handler captures this manager, which must therefore outlive the last press.
    tree.on_press(root, [this] { play_sfx("button_click"); });
  }
  for (UiNodeTree::Node child : tree.children(root)) bind_tree_ui_sfx(tree, child);
}

}  // namespace xianlu
