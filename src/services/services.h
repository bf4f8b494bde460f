#pragma once
// Owns the long-lived services, created once at start-up in a fixed order
// (SaveManager before ThemeManager, which reads settings from it), and lets
// code reach them by name. Tests build their own with temporary folders.

#include <filesystem>
#include <memory>

namespace xianlu {

class ContentLoader;
class GameState;
class SaveManager;

struct ServicesConfig {
  std::filesystem::path data_dir;      // per-user files
  std::filesystem::path content_root;  // the folder holding assets/
  bool headless = false;               // no display: progress files go to a per-process folder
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

 private:
  ServicesConfig _config;
  std::unique_ptr<GameState> _game_state;
  std::unique_ptr<ContentLoader> _content_loader;
  std::unique_ptr<SaveManager> _save_manager;
  Services* _previous = nullptr;
};

}  // namespace xianlu
