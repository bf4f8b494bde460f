#pragma once
// AudioManager: all sound. Background music on the music bus, shuffled from
// the built-in tracks and any further file of the music folder, faded in,
// ducked under ceremonies and switched on the ending screen; named effects on
// the effects bus from a pool of ten players with a small random variation;
// a click for every button of a screen. The two buses are levels kept here
// and applied as source gains. The player's settings live in the profile.
// Without a display it stays silent; settings still read, change and save.

#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/json.h"
#include "core/random.h"
#include "core/signal.h"
#include "services/audio/audio_output.h"
#include "services/audio/ui_node_tree.h"

namespace xianlu {

class PreferenceStore;

class AudioManager {
 public:
  static constexpr const char* MUSIC_BUS = "Music";
  static constexpr const char* SFX_BUS = "SFX";
  static constexpr double MUSIC_BUS_TRIM_DB = -8.0;
  static constexpr double SILENT_DB = -80.0;
  static constexpr int SFX_POOL_SIZE = 10;
  static constexpr const char* MUSIC_DIR = "assets/audio/music";
  static constexpr const char* SFX_DIR = "assets/audio/sfx";
  static constexpr const char* BUTTON_SFX_META = "audio_sfx_bound";
  static constexpr const char* BUTTON_SFX_SKIP_META = "audio_sfx_skip";
  static constexpr const char* BREAKTHROUGH_FAIL_SFX = "breakthrough_fail";
  // Part of the program: always at the head of the track list.
  static constexpr std::array<std::string_view, 3> BUILTIN_TRACKS = {
      "bgm_yunshan_qingyin.ogg", "bgm_xinghe_jingye.ogg", "bgm_guzhong_yuanxiang.ogg"};

  struct SfxFile {
    std::string_view id, file;
    // The tone made when the file does not load.
    std::array<double, 5> frequencies;
    int frequency_count;
    double duration, amplitude;
  };
  static constexpr std::array<SfxFile, 8> SFX_FILES = {{
      {"touch_feedback", "sfx_touch_feedback_soft_tap.ogg", {620}, 1, 0.04, 0.05},
      {"button_click", "sfx_button_click_wood_tick.ogg", {220, 440, 880}, 3, 0.07, 0.045},
      {"panel_open", "sfx_panel_open_paper_rise.ogg", {520, 780}, 2, 0.1, 0.07},
      {"choice_confirm", "sfx_choice_confirm_jade_chime.ogg", {660, 990}, 2, 0.1, 0.08},
      {"tag_gain", "sfx_tag_gain_bright_bell.ogg", {2820, 4230, 5640}, 3, 0.18, 0.05},
      {"tag_gain_water_drop", "sfx_tag_gain_water_drop_pool_drip.ogg", {980, 1320}, 2, 0.12, 0.035},
      {"dao_mark_gain", "sfx_dao_mark_gain_star_shimmer.ogg", {2180, 3270, 4890}, 3, 0.42, 0.052},
      {"realm_up", "sfx_realm_up_bell_swell.ogg", {146.83, 293.66, 440.49, 659.25, 783.99}, 5, 1.8, 0.065},
  }};
  struct SfxAlias {
    std::string_view id, target;
  };
  static constexpr std::array<SfxAlias, 2> SFX_ALIASES = {{{"ui_tap", "button_click"}, {"history_chip", "tag_gain"}}};
  struct SfxVariation {
    std::string_view id;
    double pitch_from, pitch_to, volume_db_from, volume_db_to;
  };
  static constexpr std::array<SfxVariation, 2> SFX_VARIATION = {{
      {"tag_gain", 0.97, 1.045, -1.2, 0.3},
      {"dao_mark_gain", 0.965, 1.035, -0.8, 0.5},
  }};

  // `output` none means no display. Starts at once: reads the settings,
  // builds the players and effect streams, scans the music folder, applies
  // the buses; no music plays until a screen asks. Without `find_music` the
  // folder is not scanned (nothing will play; each probe opens and decodes a file).
  AudioManager(PreferenceStore& store, std::filesystem::path content_root, AudioOutputKind output,
               bool find_music = true);
  ~AudioManager();
  AudioManager(const AudioManager&) = delete;
  AudioManager& operator=(const AudioManager&) = delete;

  // What the display system's name means for sound: "headless" never plays,
  // the offscreen and minimal test platforms only when `offscreen_plays`.
  static AudioOutputKind output_for_display(std::string_view platform_name, bool offscreen_plays = false);
  // The bus levels of a setting, in dB.
  static double sfx_level_db(double volume);
  static double music_level_db(double volume);

  // A copy of the settings after every change and every reload.
  Signal<const Json&> settings_changed;

  Json get_audio_settings() const;
  void reload_settings();
  void set_music_enabled(bool enabled);
  void set_sfx_enabled(bool enabled);
  void set_music_volume(double volume);
  void set_sfx_volume(double volume);

  void ensure_bgm_playing();
  void start_bgm_fade_in(double duration = 3.0);
  // Options: `pitch` (real), `volume_db` (real), `variation` (bool, true by default).
  void play_sfx(std::string_view id, const Json& options = Json::object());
  // Gives every button under `root` (itself included) its click, once per button.
  void bind_tree_ui_sfx(UiNodeTree& tree, UiNodeTree::Node root);
  void duck_bgm(double factor = 0.3, double fade_in = 0.5, double hold = 0.0, double fade_out = 1.6);
  void restore_bgm(double fade_out = 1.6);
  void switch_bgm_track(double delay = 0.0);

  // One frame: the music bus animation, delayed switches, the next track
  // when one ends.
  void process_frame(double delta_sec);

  bool is_headless() const { return _headless; }
  double bus_level_db(std::string_view bus) const;
  bool is_bus_muted(std::string_view bus) const;
  bool is_bgm_playing() const;
  std::vector<std::filesystem::path> music_tracks() const { return _tracks; }
  int current_track_index() const { return _current_track; }
  // What one play_sfx did: the player taken, the stream's id, pitch and level.
  struct SfxPlay {
    int player = -1;
    std::string stream;
    double pitch = 1.0, volume_db = 0.0;
  };
  SfxPlay last_sfx_play() const { return _last_play; }
  bool is_sfx_player_playing(int index) const;
  // Whether the effect's stream came from its file (false: made in memory or none).
  bool sfx_stream_from_file(std::string_view id) const;
  // The output under the service; null without one. Tests render a loopback through it.
  AudioOutput* output() { return _output.get(); }
  // Draws of picks and variations from here on follow the seed.
  void seed_for_tests(std::uint64_t seed) { _rng.seed(seed); }

 private:
  struct Settings {
    bool music_enabled = true, sfx_enabled = true;
    double music_volume = 0.65, sfx_volume = 0.75;
  };
  struct Stream {
    AudioOutput::Buffer buffer = 0;
    bool from_file = false;
  };
  struct Player {
    AudioOutput::Source source = 0;
    double volume_db = 0.0;
    std::string stream;
  };
  // One stretch of the music bus animation, starting from the level it finds.
  struct Segment {
    double to_db, duration;
    bool sine;
  };

  void read_settings();
  void save_and_signal();
  void apply_buses();
  void apply_gains();
  void build_players();
  void build_streams();
  void scan_music();
  bool start_random_track();
  int pick_track();
  void stop_music();
  void do_switch();
  void cancel_duck() { _duck.clear(); _duck_elapsed = 0.0; }
  void animate_music(std::vector<Segment> segments);
  bool has_music_player() const { return _music.source != 0; }
  const Stream* stream_for(std::string_view id, std::string* name) const;

  PreferenceStore& _store;
  std::filesystem::path _content_root;
  bool _headless = true;
  std::unique_ptr<AudioOutput> _output;
  Rng _rng;
  Settings _settings;
  double _music_db = 0.0, _sfx_db = 0.0;
  bool _music_muted = false, _sfx_muted = false;
  Player _music;
  AudioOutput::Buffer _music_buffer = 0;
  bool _music_running = false;  // a track was started and not stopped on purpose
  std::vector<Player> _pool;
  std::map<std::string, Stream, std::less<>> _streams;
  std::vector<std::filesystem::path> _tracks;
  int _current_track = -1;
  std::vector<Segment> _duck;
  double _duck_elapsed = 0.0, _duck_from_db = 0.0;
  std::vector<double> _pending_switches;  // seconds left
  SfxPlay _last_play;
};

}  // namespace xianlu
