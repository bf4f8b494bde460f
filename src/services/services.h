#pragma once
// Owns the long-lived services, created once at start-up in a fixed order
// (SaveManager before ThemeManager, which reads settings from it), and lets
// code reach them by name. Tests build their own with temporary folders.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>

#include "services/audio/audio_output.h"

namespace xianlu {

class AchievementService;
class AudioManager;
class CloudSaveService;
class ContentLoader;
class GameState;
class LeaderboardService;
class PlatformClock;
class PlatformHost;
class PreferenceStore;
class SaveManager;
class SavePlatformLink;
class ServiceViewsImpl;
class TapTapService;
class ThemeManager;

struct ServicesConfig {
  std::filesystem::path data_dir;      // per-user files
  std::filesystem::path content_root;  // the folder holding assets/
  bool headless = false;               // no display: progress files go to a per-process folder
  PlatformHost* platform_host = nullptr;          // null: the desktop, no native bridge
  const PlatformClock* platform_clock = nullptr;  // null: the steady clock
  // Where sound goes: none without a display (and in tests unless one asks).
  AudioOutputKind audio_output = AudioOutputKind::none;
  bool in_memory = false;  // the progress files stay in memory: no folder, no file, no log file
  bool find_music = true;  // false: the music folder is not scanned (a batch of lives plays none)
};

class Services {
 public:
  explicit Services(ServicesConfig config);
  ~Services();
  Services(const Services&) = delete;
  Services& operator=(const Services&) = delete;

  // The services of the running program; null when none is alive.
  static Services* current();
  // Data dir from the environment, content root found beside `exe_dir`.
  static ServicesConfig default_config(const std::filesystem::path& exe_dir);

  const std::filesystem::path& data_dir() const { return _config.data_dir; }
  const std::filesystem::path& content_root() const { return _config.content_root; }

  // The one life in progress.
  GameState& game_state() { return *_game_state; }
  // The generated content lists; the names are loaded when this starts.
  ContentLoader& content_loader() { return *_content_loader; }
  // The progress files: run save, profile, archive.
  SaveManager& save_manager() { return *_save_manager; }
  // Music, effects and button clicks; silent without a display.
  AudioManager& audio_manager() { return *_audio; }
  // The visual theme and font-size mode, read from the profile at start.
  ThemeManager& theme_manager() { return *_theme; }
  // The phone platform: consent, sign-in, analytics, ads and the wrappers.
  TapTapService& taptap_service() { return *_taptap; }
  LeaderboardService& leaderboard_service() { return *_leaderboards; }
  AchievementService& achievement_service() { return *_achievements; }
  // The cloud archive of the three progress files (inert off the phone platform).
  CloudSaveService& cloud_save_service() { return *_cloud_save; }

  // One frame of the main loop: the platform's timers and polling, the
  // cloud save's timers, the leaderboard time limits, the music's fades.
  void process_frame();

  // How many finished lives the archive holds; answers 0 until the archive
  // store registers its count.
  void set_archived_life_count(std::function<std::int64_t()> count) { _archived_count = std::move(count); }
  std::int64_t archived_life_count() const { return _archived_count ? _archived_count() : 0; }

 private:
  ServicesConfig _config;
  // The narrow views the floors below take of these services.
  std::unique_ptr<ServiceViewsImpl> _views;
  std::unique_ptr<GameState> _game_state;
  std::unique_ptr<ContentLoader> _content_loader;
  std::unique_ptr<SaveManager> _save_manager;
  std::unique_ptr<PreferenceStore> _preferences;
  std::unique_ptr<AudioManager> _audio;
  std::unique_ptr<ThemeManager> _theme;
  std::unique_ptr<TapTapService> _taptap;
  std::unique_ptr<LeaderboardService> _leaderboards;
  std::unique_ptr<AchievementService> _achievements;
  std::unique_ptr<CloudSaveService> _cloud_save;
  std::function<std::int64_t()> _archived_count;
  std::unique_ptr<SavePlatformLink> _save_platform;
  double _last_frame_sec = -1.0;
  std::filesystem::path _previous_log_file;
  Services* _previous = nullptr;
};

}  // namespace xianlu
