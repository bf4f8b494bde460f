#pragma once
// CloudSaveService: mirrors the run save, the profile and the ending archive
// into the player's one cloud archive. It never merges: a sync uploads the
// three stores as one pack, downloads a pack over them after backing them up,
// or stops in a conflict for the player. Which side is newer is told by a
// revision kept in the archive's metadata and in cloud_save_state.json;
// whether this side changed, by the store files' fingerprints and the five
// summary counters. Off the phone platform (and in a test build) it is inert.
//
// Topics: cloud_save_service.cpp (start-up, triggers, state, queries,
// commands), cloud_save_service_sync.cpp (listing, upload, download, the
// restore of a pack, platform results and failures).

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "core/json.h"
#include "core/signal.h"
#include "platform/platform_bridge.h"
#include "platform/cloud_pack_builder.h"

namespace xianlu {

class SaveManager;
class TapTapService;

// A conflict waiting for the player: the cloud archive's extra record, its revision and ids.
struct CloudConflictInfo {
  CloudMetaExtra extra = Json::object();
  std::int64_t cloud_revision = 0;
  std::string uuid;
  std::string file_id;
};

// {ok, code, message?}: the answer of a player-facing command.
using CloudOpResult = Json;
// {enabled, revision, uuid, file_id, dirty, last_sync_unix, fingerprints}: cloud_save_state.json.
using CloudSaveStateRecord = Json;

class CloudSaveService {
 public:
  static constexpr const char* STATE_DISABLED = "disabled";
  static constexpr const char* STATE_IDLE = "idle";
  static constexpr const char* STATE_DIRTY = "dirty";
  static constexpr const char* STATE_SYNCING = "syncing";
  static constexpr const char* STATE_FAILED = "failed";
  static constexpr const char* STATE_CONFLICT = "conflict";

  static constexpr double COLD_START_DELAY_SECONDS = 5.0;
  static constexpr double HEARTBEAT_SECONDS = 60.0;
  static constexpr double DEBOUNCE_SECONDS = 30.0;
  static constexpr double RUN_END_DELAY_SECONDS = 8.0;
  static constexpr double OP_TIMEOUT_SECONDS = 25.0;
  static constexpr int SYNC_FAILED_EVENT_CAP = 3;
  static constexpr std::size_t SHORT_ERROR_CHARS = 24;
  static constexpr std::size_t PACK_HEAD_BYTES = 24;

  static constexpr const char* STATE_FILE = "cloud_save_state.json";
  static constexpr const char* PACK_FILE = "cloud_pack.json";
  static constexpr const char* BACKUP_DIR = "cloud_conflict_backup";
  // The stores in the order every walk over them keeps.
  static constexpr std::array<std::string_view, 3> STORE_KEYS = {"run", "profile", "archive"};

  // Both services outlive this one. Nothing runs until start().
  CloudSaveService(TapTapService& platform, SaveManager& saves);
  ~CloudSaveService();
  CloudSaveService(const CloudSaveService&) = delete;
  CloudSaveService& operator=(const CloudSaveService&) = delete;

  // Start-up: off the phone platform (or in a test build) nothing happens;
  // else the state file, the signals (`game_ended` of the run state when
  // given) and the timers.
  void start(Signal<const Json&>* game_ended = nullptr);
  // One frame: the cold start, heartbeat, debounce and watchdog.
  void process_frame();
  // Whether start() found the service inert.
  bool is_inert() const { return _inert; }

  // --- signals ---
  Signal<const std::string&> state_changed;
  Signal<> cloud_summary_updated;
  Signal<const CloudConflictInfo&> conflict_detected;
  Signal<const Json&> restore_needs_confirm;
  Signal<> restored_from_cloud;

  // --- queries ---
  bool is_enabled() const { return _enabled; }
  std::string get_state() const { return _state; }
  bool has_pending_conflict() const { return _pending_conflict; }
  std::string get_last_error() const { return _last_error; }
  // What the settings row and the diagnostics report show for the state.
  std::string get_state_line() const;
  // The local date and time of a Unix time, "YYYY-MM-DD HH:MM:SS".
  static std::string format_local_datetime(std::int64_t unix);
  // The same with a given time-zone bias in minutes.
  static std::string format_datetime_with_bias(std::int64_t unix, std::int64_t bias_minutes);
  // The five counters of the local stores and `last_played_unix`.
  Json get_local_summary();
  std::string get_local_summary_line();
  std::string get_cloud_summary_line() const { return _cloud_summary_text; }
  bool has_cloud_archive() const { return !_cloud_uuid.empty(); }
  std::int64_t get_cloud_updated_unix() const { return _cloud_updated_unix; }
  CloudConflictInfo get_conflict_info() const { return _conflict_info; }
  // Byte counts of the last listing and download; "" when none is known.
  std::string get_pack_forensics_line() const;

  // --- commands ---
  void set_enabled(bool enabled);
  CloudOpResult upload_now();
  CloudOpResult restore_from_cloud();
  CloudOpResult resolve_conflict_keep_local();
  CloudOpResult resolve_conflict_use_cloud();
  CloudOpResult confirm_older_restore();
  void cancel_older_restore();
  CloudOpResult delete_cloud_archive();
  // After a wipe of the local data: this device counts as fresh again.
  void on_local_data_wiped();
  // The app was sent to the background: a pending change goes at once.
  void on_app_paused();

  // The screens open the conflict ("conflict") and older-version ("older")
  // dialog through this; without it nothing opens and the choice stays pending.
  void set_dialog_hook(std::function<void(const std::string& mode)> hook) { _dialog_hook = std::move(hook); }

  // {run_save, user_profile, ending_archive}: each store file as a JSON object, or {}.
  Json _read_local_stores();
  // Store key -> "mtime:size" or "missing".
  Json _current_fingerprints();
  std::filesystem::path _store_path(std::string_view key) const;
  std::filesystem::path _state_path() const;
  std::filesystem::path _pack_path() const;

  // Test hooks: the writes (pack, state file, staged stores) and the renames
  // that put restored stores in place. Null: the facade's atomic writer and
  // the file system's rename.
  using WriteFn = std::function<bool(const std::filesystem::path&, std::string_view)>;
  using RenameFn = std::function<bool(const std::filesystem::path& from, const std::filesystem::path& to)>;
  void set_file_hooks_for_tests(WriteFn write, RenameFn rename) {
    _write_hook = std::move(write);
    _rename_hook = std::move(rename);
  }
  // Test hook: the platform name start() reads (empty: the platform service's).
  void set_platform_name_for_tests(std::string name) { _platform_name_override = std::move(name); }
  std::string _sync_phase_for_tests() const { return _sync_phase; }
  std::int64_t _cloud_revision_for_tests() const { return _cloud_revision; }
  bool _dirty_for_tests() const { return _dirty; }

 private:
  // --- state (cloud_save_service.cpp) ---
  void _load_state();
  void _save_state();
  void _recompute_dirty();
  void _refresh_state();
  void _set_state(const std::string& state);
  void _spawn_dialog(const std::string& mode);
  void _start_debounce(double wait_sec);
  void _on_heartbeat();
  void _on_debounce_timeout();
  void _on_game_ended();
  void _on_auth_state_changed(const std::string& state);
  void _take_current_baseline();
  bool _write(const std::filesystem::path& path, std::string_view text);
  std::int64_t _now_unix() const;

  // --- sync (cloud_save_service_sync.cpp) ---
  void _sync();
  void _on_cloud_result(const Json& result);
  void _handle_list_result(const Json& result);
  void _begin_upload(std::int64_t revision);
  void _finish_upload(const Json& result);
  void _begin_download();
  void _apply_downloaded_pack();
  // Backs up, stages and puts the pack's stores in place; on any failure the
  // local files are as they were.
  bool _restore_stores(const Json& stores);
  void _finish_op_failed(const std::string& message);
  void _begin_phase(const std::string& phase);
  static std::string _error_text(const Json& result);

  TapTapService& _platform;
  SaveManager& _saves;
  bool _inert = true;
  bool _started = false;
  std::string _platform_name_override;
  std::function<void(const std::string&)> _dialog_hook;
  WriteFn _write_hook;
  RenameFn _rename_hook;
  std::uint64_t _result_connection = 0;
  std::uint64_t _auth_connection = 0;
  std::uint64_t _game_ended_connection = 0;
  Signal<const Json&>* _game_ended = nullptr;

  std::string _state = STATE_DISABLED;
  bool _enabled = false;
  bool _dirty = false;
  bool _last_op_failed = false;
  std::int64_t _cloud_revision = 0;
  std::string _cloud_uuid;
  std::string _cloud_file_id;
  std::string _cloud_summary_text;
  std::int64_t _cloud_updated_unix = 0;
  std::int64_t _last_sync_unix = 0;
  std::string _last_error;
  Json _last_fingerprints = Json::object();
  Json _saved_fingerprints = Json::object();
  std::string _sync_phase;
  bool _pending_conflict = false;
  CloudConflictInfo _conflict_info;
  bool _force_download_pending = false;
  bool _awaiting_older_confirm = false;
  // The player said "restore anyway": only then does an older pack get written.
  bool _older_restore_confirmed = false;
  std::int64_t _pending_cloud_revision = 0;
  std::int64_t _uploading_revision = 0;
  std::string _pending_upload_summary;
  std::int64_t _pending_upload_updated = 0;
  std::int64_t _cloud_save_size = -1;
  std::int64_t _last_download_server_bytes = -1;
  std::int64_t _last_pack_file_bytes = -1;
  std::string _last_pack_head_hex;
  // An archive whose deletion this process asked for is never downloaded.
  std::string _deleting_uuid;

  PlatformTimer _cold_start{COLD_START_DELAY_SECONDS};
  PlatformTimer _heartbeat{HEARTBEAT_SECONDS, true};
  PlatformTimer _debounce{DEBOUNCE_SECONDS};
  PlatformTimer _watchdog{OP_TIMEOUT_SECONDS};
};

}  // namespace xianlu
