#pragma once
// DiagnosticsBuilder: the version label the screens show and the plain-text
// report the about screen copies for a support message (version, device,
// saves, the life in progress, cloud save, platform login, leaderboard state and the tail
// of the game's own log). It reads through the services' getters and changes
// nothing. No secret, token or account id ever enters the report.

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace xianlu {

class CloudSaveService;
class GameState;
class LeaderboardService;
class SaveManager;
class TapTapService;

// What the report reads; a null service leaves its lines at their "none" text.
struct DiagnosticsSources {
  GameState* game_state = nullptr;
  SaveManager* saves = nullptr;
  TapTapService* platform = nullptr;
  CloudSaveService* cloud_save = nullptr;
  LeaderboardService* leaderboards = nullptr;
  std::filesystem::path log_file;                     // the game's log; empty: no tail
  std::function<std::int64_t()> archived_life_count;  // null: no archive known
  std::string app_version;                            // the build's version, "" when none
  std::string os_name;
  std::string device_model;
};

namespace DiagnosticsBuilder {

inline constexpr int LOG_TAIL_LINES = 150;
inline constexpr std::size_t LOG_MAX_CHARS = 24000;
// The engine under the game: its own C++ core.
inline constexpr const char* ENGINE_NAME = "xianlu-core";
inline constexpr std::array<int, 3> ENGINE_VERSION = {0, 1, 0};

// The version text of this build: trimmed, "dev" when none, "（测试）" added in a test build.
std::string display_version();
// The same rule for any version and flavour.
std::string display_version_for(const std::string& version, bool test_channel);
// The report of the running program's services.
std::string build_diagnostics_text();
std::string build_diagnostics_text(const DiagnosticsSources& sources);

// The last LOG_TAIL_LINES pieces of the file, at most LOG_MAX_CHARS characters; "" without a file.
std::string _read_log_tail(const std::filesystem::path& log_file);
// The log text with credentials and account ids (keyed values, bearer
// tokens and every occurrence of the given ids) replaced by "***".
std::string _redact_log_text(const std::string& log_text, const std::vector<std::string>& account_ids);
// "无进行中局", or the origin, talent, realm and age of the life in progress.
std::string _current_run_line(GameState* game_state, SaveManager* saves);
// The version this build was given, "" when none.
std::string build_app_version();
// The running system's name and the machine's model.
std::string host_os_name();
std::string host_device_model();

}  // namespace DiagnosticsBuilder

}  // namespace xianlu
